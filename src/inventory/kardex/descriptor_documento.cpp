/*
 * Builds the SQL pieces that turn four kinds of inventory document into one common list of stock
 * movements. Each descriptor starts as a header table, a line table, their shared key and a set of
 * column expressions; ConLectura joins these into a FROM clause and a select list whose names and
 * positions are the same for every kind. The finished descriptors are constants created on first
 * use, and callers reach them one by one, through the list or by class number. Readers of many
 * documents can ask for another join form or for a subset of the columns, both made from the same
 * parts, so the expressions stay written in one place.
 */
#include "inventory/kardex/descriptor_documento.h"

#include "inventory/kardex/plegado_kardex.h"
#include "platform/sql/capacidades.h"

namespace provexa {

namespace {

// The expression may name H and the look-ups T, O or P, but not D: a reading that takes the
// headers apart from their lines has no D to resolve it.
ColumnaMovimiento DeCabecera(const char* nombre, const QString& expresion)
{
    return {QString::fromLatin1(nombre), expresion, false};
}
// The counterpart for values that can differ between lines of one document. Marking such a value
// as the header's would give every line of the document the same one when the two are read apart.
ColumnaMovimiento DeLinea(const char* nombre, const QString& expresion)
{
    return {QString::fromLatin1(nombre), expresion, true};
}

// The movement types' look-ups of a document with a movement type and an origin or destination.
const QString kBusquedasTipo = QStringLiteral(
    "LEFT JOIN INV_TipoEntradaSalida T ON T.TES_Tipo = H.TES_Tipo AND T.TES_Clave = H.TES_Clave "
    "LEFT JOIN INV_TipoOrigenDestino O ON O.TOD_Clave = H.TOD_Clave");

// The movement columns of a document with a movement type (other entries and exits,
// requisitions and their returns): the header's date, folio, observations and moment of
// processing and the lines' quantity, cost, amount and number, under the kind's column prefixes
// (header `cab`, lines `lin`); which warehouse a line moves and the kardex text (cut at 120
// characters) are the kind's.
std::vector<ColumnaMovimiento> ColumnasConTipo(const char* cab, const char* lin, const ColumnaMovimiento& almacen,
                                               const QString& observacion)
{
    // With `cab` "CES", h("OrdenKardex") gives "H.CES_OrdenKardex". The prefix has to fit every
    // header column asked for below, since no name is checked until the statement runs.
    const auto h = [&](const char* columna) { return QStringLiteral("H.%1_%2").arg(QLatin1String(cab), QLatin1String(columna)); };
    // A line without quantity, cost or amount counts as 0 rather than NULL, so with `lin` "DES"
    // the quantity is "COALESCE(D.DES_Cantidad, 0)".
    const auto d = [&](const char* columna) {
        return QStringLiteral("COALESCE(D.%1_%2, 0)").arg(QLatin1String(lin), QLatin1String(columna));
    };
    // Any movement type other than 'E', NULL included, falls to the ELSE and becomes kind 12, an
    // exit. T comes from a LEFT JOIN, so a document whose movement type has no row still gives its
    // lines, with ActualizaCosto 0. The order here is free for `columnas`, which ConLectura
    // arranges by name.
    return {DeLinea("PRD_Codigo", QStringLiteral("D.PRD_Codigo")),
            almacen,
            DeCabecera("KAR_Fecha", h("Fecha")),
            DeCabecera("KAR_ForClave", QStringLiteral("H.FOR_Clave")),
            DeCabecera("KAR_Folio", h("Folio")),
            DeCabecera("KAR_Tipo", QStringLiteral("CASE WHEN H.TES_Tipo = 'E' THEN 2 ELSE 12 END")),
            DeCabecera("TES_Clave", QStringLiteral("H.TES_Clave")),
            DeCabecera("TOD_Clave", QStringLiteral("H.TOD_Clave")),
            DeCabecera("KAR_Observacion", QStringLiteral("SUBSTR(%1, 1, 120)").arg(observacion)),
            DeLinea("KAR_Cantidad", d("Cantidad")),
            DeLinea("KAR_Costo", d("Costo")),
            DeLinea("KAR_Importe", d("Importe")),
            DeCabecera("KAR_VendidoOCompradoA", h("Observaciones")),
            DeCabecera("KAR_FechaProcesada", h("FechaProcesada")),
            DeCabecera("ActualizaCosto",
                       QStringLiteral("CASE WHEN COALESCE(T.TES_ActualizaCosto, 0) <> 0 THEN 1 ELSE 0 END")),
            DeCabecera("KAR_Orden", h("OrdenKardex")),
            DeLinea("Renglon", QStringLiteral("D.%1_Consecutivo").arg(QLatin1String(lin)))};
}

// Joins header and lines with the words in `union_`. A requisition gives "INV_CuerpoRequisicion H
// INNER JOIN INV_DetalleRequisicion D ON D.EMP_Clave = H.EMP_Clave AND ...", with one equality for
// each of its four key columns, and then the look-ups.
QString Origen(const DescriptorDocumentoStock& d, const QString& union_)
{
    const LecturaDocumento& l = d.lectura;
    QStringList cruce;
    // Both tables must name their key columns alike, since one name serves the two sides. A key
    // column left out of `llave` would pair lines with headers of other documents.
    for (const QString& c : d.llave) cruce << QStringLiteral("D.") + c + QStringLiteral(" = H.") + c;
    // The condition goes into the ON clause, which leaves the WHERE to whoever completes the
    // select.
    if (!l.condicionLineas.isEmpty()) cruce << l.condicionLineas;
    QString r = d.tablaCuerpo + QStringLiteral(" H ") + union_ + QLatin1Char(' ') + d.tablaDetalle +
                QStringLiteral(" D ON ") + cruce.join(QStringLiteral(" AND "));
    // The look-ups come last because they are further joins on H. Being LEFT JOINs, they keep a
    // line whose type, destination or supplier is not found.
    if (!l.busquedas.isEmpty()) r += QLatin1Char(' ') + l.busquedas;
    return r;
}

}  // namespace

QString OrigenPorCabeceras(const DescriptorDocumentoStock& d, sql::Motor motor)
{
    // Without column parts the descriptor was given its `origen` by hand, and rebuilding it from
    // an empty `lectura` would lose what that text holds.
    if (!sql::CruceEnOrdenEscrito(motor) || d.lectura.columnas.empty()) return d.origen;
    // SQLite never reorders the tables of a CROSS JOIN, so H stays the outer loop; the ON clause
    // still limits each header to its own lines, and the rows are those of the INNER JOIN.
    return Origen(d, QStringLiteral("CROSS JOIN"));
}

// Works on its own copy and overwrites any `origen` and `columnas` it came with, so `lectura`, the
// tables and the key must be complete before the call.
DescriptorDocumentoStock ConLectura(DescriptorDocumentoStock d)
{
    d.origen = Origen(d, QStringLiteral("INNER JOIN"));
    QStringList columnas;
    // The outer loop runs over the fixed names, not over the descriptor's columns. A column whose
    // name is not among them is left out without notice, so a misspelt name shows up as NULL under
    // the right one.
    for (const QString& nombre : kColumnasMovimiento + QStringList{QStringLiteral("Renglon")}) {
        // A kind that lacks a column still fills its place; skipping it would shift the later
        // columns and break a union by position.
        QString expresion = QStringLiteral("NULL");
        for (const ColumnaMovimiento& c : d.lectura.columnas)
            if (c.nombre == nombre) expresion = c.expresion;
        columnas << expresion + QStringLiteral(" AS ") + nombre;
    }
    d.columnas = columnas.join(QStringLiteral(", "));
    return d;
}

// The columns come in the order of `lectura.columnas`, not in the fixed order of `columnas`, so
// callers should read the result by name. When `incluye` takes none the text is empty, which is no
// valid select list.
QString ColumnasMovimiento(const DescriptorDocumentoStock& d,
                           const std::function<bool(const ColumnaMovimiento&)>& incluye)
{
    if (d.lectura.columnas.empty()) return d.columnas;
    QStringList r;
    for (const ColumnaMovimiento& c : d.lectura.columnas)
        if (incluye(c)) r << c.expresion + QStringLiteral(" AS ") + c.nombre;
    return r.join(QStringLiteral(", "));
}

// Names that match no column are passed over, and the order of `nombres` has no effect on the
// result.
QString ColumnasMovimiento(const DescriptorDocumentoStock& d, const QStringList& nombres)
{
    return ColumnasMovimiento(d, [&](const ColumnaMovimiento& c) { return nombres.contains(c.nombre); });
}

const DescriptorDocumentoStock& DescriptorOtrasEntradasSalidas()
{
    // The values are matched to the struct's fields by position, so a field inserted in the middle
    // shifts all that follow. The two empty strings after the date are `origen` and `columnas`,
    // which ConLectura fills. The texts of T and O need their COALESCE because joining a NULL with
    // || would make the whole kardex text NULL.
    static const DescriptorDocumentoStock d = ConLectura({
        2,
        QStringLiteral("INV_CuerpoEntradaSalida"),
        QStringLiteral("INV_DetalleEntradaSalida"),
        {QStringLiteral("EMP_Clave"), QStringLiteral("FOR_Clave"), QStringLiteral("CES_Folio")},
        QStringLiteral("CES_Estatus"),
        QStringLiteral("CES_FechaProcesada"),
        QStringLiteral("H.CES_Fecha"),
        QString(),
        QString(),
        QStringLiteral("D.PRD_Codigo"),
        14,
        QStringLiteral("Otra Entrada/Salida - Procesar -  Folio.  "),
        // The kardex text: "Entrada:" or "Salida:", the movement type, "/" and the origin or
        // destination, at most 120 characters.
        {kBusquedasTipo, QString(),
         ColumnasConTipo("CES", "DES", DeCabecera("ALM_Clave", QStringLiteral("H.ALM_Clave")),
                         QStringLiteral("CASE WHEN H.TES_Tipo = 'E' THEN 'Entrada:' ELSE 'Salida:' END || "
                                        "TRIM(COALESCE(T.TES_Descripcion, '')) || '/' || "
                                        "TRIM(COALESCE(O.TOD_Descripcion, ''))"))},
        QStringLiteral("CES_OrdenKardex"),
        QStringLiteral("DES_Cantidad"),
        QStringLiteral("DES_Costo"),
    });
    return d;
}

const DescriptorDocumentoStock& DescriptorEntradaCompra()
{
    // The supplier takes the place of the origin, so TOD_Clave carries PRO_Clave. A supplier
    // without a row, or with a NULL name, reads '** NO EXISTE **', while a blank name stays blank.
    // Quantity, cost and amount are taken without a COALESCE, unlike the other kinds.
    static const DescriptorDocumentoStock d = ConLectura({
        1,
        QStringLiteral("INV_CuerpoEntradaCompra"),
        QStringLiteral("INV_DetalleEntradaCompra"),
        {QStringLiteral("EMP_Clave"), QStringLiteral("CEC_ForClave"), QStringLiteral("CEC_Folio")},
        QStringLiteral("CEC_Estatus"),
        QStringLiteral("CEC_FechaProcesada"),
        QStringLiteral("H.CEC_Fecha"),
        QString(),
        QString(),
        QStringLiteral("D.PRD_Codigo"),
        6,
        QStringLiteral("Entrada - Procesar - Folio: "),
        {QStringLiteral("LEFT JOIN GEN_Proveedor P ON P.PRO_Clave = H.PRO_Clave"),
         // Only the lines the posting gave a net amount move stock.
         QStringLiteral("D.DEC_ImporteKardex IS NOT NULL"),
         {DeLinea("PRD_Codigo", QStringLiteral("D.PRD_Codigo")),
          DeLinea("ALM_Clave", QStringLiteral("D.ALM_Clave")),
          DeCabecera("KAR_Fecha", QStringLiteral("H.CEC_Fecha")),
          DeCabecera("KAR_ForClave", QStringLiteral("H.CEC_ForClave")),
          DeCabecera("KAR_Folio", QStringLiteral("H.CEC_Folio")),
          DeCabecera("KAR_Tipo", QStringLiteral("1")),
          DeCabecera("TES_Clave", QStringLiteral("0")),
          DeCabecera("TOD_Clave", QStringLiteral("H.PRO_Clave")),
          DeCabecera("KAR_Observacion", QStringLiteral("'Entrada por Compra'")),
          DeLinea("KAR_Cantidad", QStringLiteral("D.DEC_Cantidad")),
          DeLinea("KAR_Costo", QStringLiteral("D.DEC_CostoKardex")),
          DeLinea("KAR_Importe", QStringLiteral("D.DEC_ImporteKardex")),
          DeCabecera("KAR_VendidoOCompradoA", QStringLiteral("COALESCE(TRIM(P.PRO_Nombre), '** NO EXISTE **')")),
          DeCabecera("KAR_FechaProcesada", QStringLiteral("H.CEC_FechaProcesada")),
          DeCabecera("ActualizaCosto", QStringLiteral("0")),
          DeCabecera("KAR_Orden", QStringLiteral("H.CEC_OrdenKardex")),
          DeLinea("Renglon", QStringLiteral("D.DEC_Consecutivo"))}},
        QStringLiteral("CEC_OrdenKardex"),
    });
    return d;
}

const DescriptorDocumentoStock& DescriptorDevolucionRequisicion()
{
    // Shares the CRQ and DRQ prefixes with requisitions but has its own tables and a key without
    // warehouse. Since ALM_Clave is the line's, one return can move several warehouses.
    static const DescriptorDocumentoStock d = ConLectura({
        4,
        QStringLiteral("INV_CuerpoDEVRequisicion"),
        QStringLiteral("INV_DetalleDEVRequisicion"),
        {QStringLiteral("EMP_Clave"), QStringLiteral("FOR_Clave"), QStringLiteral("CRQ_Folio")},
        QStringLiteral("CRQ_Estatus"),
        QStringLiteral("CRQ_FechaProcesada"),
        QStringLiteral("H.CRQ_Fecha"),
        QString(),
        QString(),
        QStringLiteral("D.PRD_Codigo"),
        0,  // returns write no audit entry
        QString(),
        // The kardex text names the kind of return, not its movement type: "Entrada:Dev.Requisición/"
        // or "Salida:Requisición/" and the destination, at most 120 characters. Each line moves the
        // warehouse it carries.
        {kBusquedasTipo, QString(),
         ColumnasConTipo("CRQ", "DRQ", DeLinea("ALM_Clave", QStringLiteral("D.ALM_Clave")),
                         QStringLiteral("CASE WHEN H.TES_Tipo = 'E' THEN 'Entrada:Dev.Requisición/' ELSE "
                                        "'Salida:Requisición/' END || TRIM(COALESCE(O.TOD_Descripcion, ''))"))},
        QStringLiteral("CRQ_OrdenKardex"),
        QStringLiteral("DRQ_Cantidad"),
        QStringLiteral("DRQ_Costo"),
    });
    return d;
}

const DescriptorDocumentoStock& DescriptorRequisicion()
{
    // The warehouse is the header's and also part of the key, so all the lines of a requisition
    // move the same one.
    static const DescriptorDocumentoStock d = ConLectura({
        3,
        QStringLiteral("INV_CuerpoRequisicion"),
        QStringLiteral("INV_DetalleRequisicion"),
        // Folios repeat across warehouses: the lines join on the whole key.
        {QStringLiteral("EMP_Clave"), QStringLiteral("FOR_Clave"), QStringLiteral("CRQ_Folio"), QStringLiteral("ALM_Clave")},
        QStringLiteral("CRQ_Estatus"),
        QStringLiteral("CRQ_FechaProcesada"),
        QStringLiteral("H.CRQ_Fecha"),
        QString(),
        QString(),
        QStringLiteral("D.PRD_Codigo"),
        3,
        QStringLiteral("Requisicion de Almacen - Procesar -  Folio.  "),
        // An entry names its movement type, an exit the fixed word "Requisición", then "/" and the
        // destination, at most 120 characters. Whether an entry moves the average cost is the
        // requisition's own movement type's flag.
        {kBusquedasTipo, QString(),
         ColumnasConTipo("CRQ", "DRQ", DeCabecera("ALM_Clave", QStringLiteral("H.ALM_Clave")),
                         QStringLiteral("CASE WHEN H.TES_Tipo = 'E' THEN 'Entrada:' || "
                                        "TRIM(COALESCE(T.TES_Descripcion, '')) ELSE 'Salida:Requisición' END || '/' || "
                                        "TRIM(COALESCE(O.TOD_Descripcion, ''))"))},
        QStringLiteral("CRQ_OrdenKardex"),
        QStringLiteral("DRQ_Cantidad"),
        QStringLiteral("DRQ_Costo"),
    });
    return d;
}

const std::vector<const DescriptorDocumentoStock*>& DescriptoresStock()
{
    // Holds the addresses of the functions' static objects, so the pointers stay valid while the
    // program runs and nobody may delete them. A new descriptor must be added here for
    // DescriptorDeClase to find it.
    static const std::vector<const DescriptorDocumentoStock*> todos{&DescriptorOtrasEntradasSalidas(),
                                                                    &DescriptorEntradaCompra(),
                                                                    &DescriptorDevolucionRequisicion(),
                                                                    &DescriptorRequisicion()};
    return todos;
}

// Compares the class number, not the place in the list: 3 is found in the fourth entry. A number
// no entry has, such as 0, gives nullptr, which the caller must check for.
const DescriptorDocumentoStock* DescriptorDeClase(int clase)
{
    for (const auto* d : DescriptoresStock())
        if (d->clase == clase) return d;
    return nullptr;
}

}  // namespace provexa
