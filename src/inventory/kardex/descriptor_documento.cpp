#include "inventory/kardex/descriptor_documento.h"

namespace provexa {

namespace {

// The movement columns of a requisition or of a return of one (both carry the requisition's
// header and line columns): which warehouse a line moves and the kardex text (cut at 120
// characters) are theirs.
QString ColumnasDeRequisicion(const char* almacen, const char* observacion)
{
    return QStringLiteral("D.PRD_Codigo AS PRD_Codigo, %1 AS ALM_Clave, H.CRQ_Fecha AS KAR_Fecha, "
                          "H.FOR_Clave AS KAR_ForClave, H.CRQ_Folio AS KAR_Folio, "
                          "CASE WHEN H.TES_Tipo = 'E' THEN 2 ELSE 12 END AS KAR_Tipo, H.TES_Clave AS TES_Clave, "
                          "H.TOD_Clave AS TOD_Clave, SUBSTR(%2, 1, 120) AS KAR_Observacion, "
                          "COALESCE(D.DRQ_Cantidad, 0) AS KAR_Cantidad, COALESCE(D.DRQ_Costo, 0) AS KAR_Costo, "
                          "COALESCE(D.DRQ_Importe, 0) AS KAR_Importe, H.CRQ_Observaciones AS KAR_VendidoOCompradoA, "
                          "H.CRQ_FechaProcesada AS KAR_FechaProcesada, "
                          "CASE WHEN COALESCE(T.TES_ActualizaCosto, 0) <> 0 THEN 1 ELSE 0 END AS ActualizaCosto, "
                          "D.DRQ_Consecutivo AS Renglon")
        .arg(QString::fromUtf8(almacen), QString::fromUtf8(observacion));
}

}  // namespace

const DescriptorDocumentoStock& DescriptorOtrasEntradasSalidas()
{
    static const DescriptorDocumentoStock d{
        2,
        QStringLiteral("INV_CuerpoEntradaSalida"),
        QStringLiteral("INV_DetalleEntradaSalida"),
        {QStringLiteral("EMP_Clave"), QStringLiteral("FOR_Clave"), QStringLiteral("CES_Folio")},
        QStringLiteral("CES_Estatus"),
        QStringLiteral("CES_FechaProcesada"),
        QStringLiteral("H.CES_Fecha"),
        QStringLiteral("INV_CuerpoEntradaSalida H "
                       "INNER JOIN INV_DetalleEntradaSalida D ON D.EMP_Clave = H.EMP_Clave AND D.FOR_Clave = H.FOR_Clave "
                       "AND D.CES_Folio = H.CES_Folio "
                       "LEFT JOIN INV_TipoEntradaSalida T ON T.TES_Tipo = H.TES_Tipo AND T.TES_Clave = H.TES_Clave "
                       "LEFT JOIN INV_TipoOrigenDestino O ON O.TOD_Clave = H.TOD_Clave"),
        // The kardex text: "Entrada:" or "Salida:", the movement type, "/" and the origin or
        // destination, at most 120 characters.
        QStringLiteral("D.PRD_Codigo AS PRD_Codigo, H.ALM_Clave AS ALM_Clave, H.CES_Fecha AS KAR_Fecha, "
                       "H.FOR_Clave AS KAR_ForClave, H.CES_Folio AS KAR_Folio, "
                       "CASE WHEN H.TES_Tipo = 'E' THEN 2 ELSE 12 END AS KAR_Tipo, H.TES_Clave AS TES_Clave, "
                       "H.TOD_Clave AS TOD_Clave, "
                       "SUBSTR(CASE WHEN H.TES_Tipo = 'E' THEN 'Entrada:' ELSE 'Salida:' END || "
                       "TRIM(COALESCE(T.TES_Descripcion, '')) || '/' || TRIM(COALESCE(O.TOD_Descripcion, '')), 1, 120) "
                       "AS KAR_Observacion, "
                       "COALESCE(D.DES_Cantidad, 0) AS KAR_Cantidad, COALESCE(D.DES_Costo, 0) AS KAR_Costo, "
                       "COALESCE(D.DES_Importe, 0) AS KAR_Importe, H.CES_Observaciones AS KAR_VendidoOCompradoA, "
                       "H.CES_FechaProcesada AS KAR_FechaProcesada, "
                       "CASE WHEN COALESCE(T.TES_ActualizaCosto, 0) <> 0 THEN 1 ELSE 0 END AS ActualizaCosto, "
                       "D.DES_Consecutivo AS Renglon"),
        QStringLiteral("D.PRD_Codigo"),
        14,
        QStringLiteral("Otra Entrada/Salida - Procesar -  Folio.  "),
    };
    return d;
}

const DescriptorDocumentoStock& DescriptorEntradaCompra()
{
    static const DescriptorDocumentoStock d{
        1,
        QStringLiteral("INV_CuerpoEntradaCompra"),
        QStringLiteral("INV_DetalleEntradaCompra"),
        {QStringLiteral("EMP_Clave"), QStringLiteral("CEC_ForClave"), QStringLiteral("CEC_Folio")},
        QStringLiteral("CEC_Estatus"),
        QStringLiteral("CEC_FechaProcesada"),
        QStringLiteral("H.CEC_Fecha"),
        // Only the lines the posting gave a net amount move stock.
        QStringLiteral("INV_CuerpoEntradaCompra H "
                       "INNER JOIN INV_DetalleEntradaCompra D ON D.EMP_Clave = H.EMP_Clave "
                       "AND D.CEC_ForClave = H.CEC_ForClave AND D.CEC_Folio = H.CEC_Folio "
                       "AND D.DEC_ImporteKardex IS NOT NULL "
                       "LEFT JOIN GEN_Proveedor P ON P.PRO_Clave = H.PRO_Clave"),
        QStringLiteral("D.PRD_Codigo AS PRD_Codigo, D.ALM_Clave AS ALM_Clave, H.CEC_Fecha AS KAR_Fecha, "
                       "H.CEC_ForClave AS KAR_ForClave, H.CEC_Folio AS KAR_Folio, 1 AS KAR_Tipo, 0 AS TES_Clave, "
                       "H.PRO_Clave AS TOD_Clave, 'Entrada por Compra' AS KAR_Observacion, "
                       "D.DEC_Cantidad AS KAR_Cantidad, D.DEC_CostoKardex AS KAR_Costo, "
                       "D.DEC_ImporteKardex AS KAR_Importe, "
                       "COALESCE(TRIM(P.PRO_Nombre), '** NO EXISTE **') AS KAR_VendidoOCompradoA, "
                       "H.CEC_FechaProcesada AS KAR_FechaProcesada, 0 AS ActualizaCosto, D.DEC_Consecutivo AS Renglon"),
        QStringLiteral("D.PRD_Codigo"),
        6,
        QStringLiteral("Entrada - Procesar - Folio: "),
    };
    return d;
}

const DescriptorDocumentoStock& DescriptorDevolucionRequisicion()
{
    static const DescriptorDocumentoStock d{
        4,
        QStringLiteral("INV_CuerpoDEVRequisicion"),
        QStringLiteral("INV_DetalleDEVRequisicion"),
        {QStringLiteral("EMP_Clave"), QStringLiteral("FOR_Clave"), QStringLiteral("CRQ_Folio")},
        QStringLiteral("CRQ_Estatus"),
        QStringLiteral("CRQ_FechaProcesada"),
        QStringLiteral("H.CRQ_Fecha"),
        QStringLiteral("INV_CuerpoDEVRequisicion H "
                       "INNER JOIN INV_DetalleDEVRequisicion D ON D.EMP_Clave = H.EMP_Clave AND D.FOR_Clave = H.FOR_Clave "
                       "AND D.CRQ_Folio = H.CRQ_Folio "
                       "LEFT JOIN INV_TipoEntradaSalida T ON T.TES_Tipo = H.TES_Tipo AND T.TES_Clave = H.TES_Clave "
                       "LEFT JOIN INV_TipoOrigenDestino O ON O.TOD_Clave = H.TOD_Clave"),
        // The kardex text names the kind of return, not its movement type: "Entrada:Dev.Requisición/"
        // or "Salida:Requisición/" and the destination, at most 120 characters. Each line moves the
        // warehouse it carries.
        ColumnasDeRequisicion("D.ALM_Clave",
                              "CASE WHEN H.TES_Tipo = 'E' THEN 'Entrada:Dev.Requisición/' ELSE 'Salida:Requisición/' "
                              "END || TRIM(COALESCE(O.TOD_Descripcion, ''))"),
        QStringLiteral("D.PRD_Codigo"),
        0,  // returns write no audit entry
        QString(),
    };
    return d;
}

const DescriptorDocumentoStock& DescriptorRequisicion()
{
    static const DescriptorDocumentoStock d{
        3,
        QStringLiteral("INV_CuerpoRequisicion"),
        QStringLiteral("INV_DetalleRequisicion"),
        {QStringLiteral("EMP_Clave"), QStringLiteral("FOR_Clave"), QStringLiteral("CRQ_Folio"), QStringLiteral("ALM_Clave")},
        QStringLiteral("CRQ_Estatus"),
        QStringLiteral("CRQ_FechaProcesada"),
        QStringLiteral("H.CRQ_Fecha"),
        // Folios repeat across warehouses: the lines join on the whole key.
        QStringLiteral("INV_CuerpoRequisicion H "
                       "INNER JOIN INV_DetalleRequisicion D ON D.EMP_Clave = H.EMP_Clave AND D.FOR_Clave = H.FOR_Clave "
                       "AND D.CRQ_Folio = H.CRQ_Folio AND D.ALM_Clave = H.ALM_Clave "
                       "LEFT JOIN INV_TipoEntradaSalida T ON T.TES_Tipo = H.TES_Tipo AND T.TES_Clave = H.TES_Clave "
                       "LEFT JOIN INV_TipoOrigenDestino O ON O.TOD_Clave = H.TOD_Clave"),
        // An entry names its movement type, an exit the fixed word "Requisición", then "/" and the
        // destination, at most 120 characters. Whether an entry moves the average cost is the
        // requisition's own movement type's flag.
        ColumnasDeRequisicion("H.ALM_Clave",
                              "CASE WHEN H.TES_Tipo = 'E' THEN 'Entrada:' || TRIM(COALESCE(T.TES_Descripcion, '')) "
                              "ELSE 'Salida:Requisición' END || '/' || TRIM(COALESCE(O.TOD_Descripcion, ''))"),
        QStringLiteral("D.PRD_Codigo"),
        3,
        QStringLiteral("Requisicion de Almacen - Procesar -  Folio.  "),
    };
    return d;
}

const std::vector<const DescriptorDocumentoStock*>& DescriptoresStock()
{
    static const std::vector<const DescriptorDocumentoStock*> todos{&DescriptorOtrasEntradasSalidas(),
                                                                    &DescriptorEntradaCompra(),
                                                                    &DescriptorDevolucionRequisicion(),
                                                                    &DescriptorRequisicion()};
    return todos;
}

const DescriptorDocumentoStock* DescriptorDeClase(int clase)
{
    for (const auto* d : DescriptoresStock())
        if (d->clase == clase) return d;
    return nullptr;
}

}  // namespace provexa
