#include "inventory/receipts/guarda_entrada.h"

#include "accountinglink/clave_documento_poliza.h"
#include "accountinglink/poliza_de_documento.h"
#include "core/bitacora.h"
#include "core/clave_supervisor.h"
#include "core/codigo_segmentado.h"
#include "core/consultas_empresa.h"
#include "core/espera_bloqueo.h"
#include "core/folios.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/parametros.h"
#include "core/redondeo.h"
#include "core/textos_moneda.h"
#include "core/version_documento.h"
#include "inventory/kardex/afecta_existencias.h"
#include "inventory/kardex/descriptor_documento.h"
#include "inventory/kardex/plegado_kardex.h"
#include "inventory/kardex/regenera_kardex.h"
#include "inventory/receipts/orden_entrada.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/lote_filas.h"
#include "platform/sql/procedimientos.h"
#include "platform/sql/transaccion.h"

namespace provexa::entradas {

namespace {

const QString kCuerpo = QStringLiteral("INV_CuerpoEntradaCompra");
const Moneda kCienGuardado = Moneda::DeDiezmilesimos(1000000);

// Only for two figures each within a column's range (stored, or checked before the write), added
// once: their sum always fits the money type.
Moneda SumaGuardado(Moneda a, Moneda b) { return Moneda::Suma(a, b).value_or(a); }

// The header's columns and values.
void ColumnasCuerpo(const DocumentoEntrada& d, int empresa, int32_t folio, sql::Motor motor, QStringList& columnas,
                    QVariantList& valores)
{
    const auto num = [&](const QString& c, Moneda m) {
        columnas << c;
        valores << ValorMoneda(m, motor);
    };
    const auto val = [&](const QString& c, const QVariant& v) {
        columnas << c;
        valores << v;
    };
    val(QStringLiteral("EMP_Clave"), empresa);
    val(QStringLiteral("CEC_ForClave"), kForClaveEntrada);
    val(QStringLiteral("CEC_Folio"), folio);
    val(QStringLiteral("CEC_Fecha"), d.fecha);
    val(QStringLiteral("CEC_Referencia"), d.referencia.trimmed().left(50));
    val(QStringLiteral("CEC_ObservacionesAdic"), d.observaciones.trimmed().left(255));
    val(QStringLiteral("COC_Folio"), d.orden);
    val(QStringLiteral("PRO_Clave"), d.proveedor);
    for (int k = 0; k < 6; ++k) num(QStringLiteral("CEC_Descuento%1").arg(k + 1), d.descuentos[size_t(k)]);
    if (d.flete != Flete::Ninguno) {
        const bool facturado = d.flete == Flete::Facturado;
        num(facturado ? QStringLiteral("CEC_FleteFacturado") : QStringLiteral("CEC_FleteXPagar"), d.gastos[0]);
        num(facturado ? QStringLiteral("CEC_IVAFleteFacturado") : QStringLiteral("CEC_IVAFleteXPagar"), d.gastos[1]);
        num(facturado ? QStringLiteral("CEC_FleteXPagar") : QStringLiteral("CEC_FleteFacturado"), Moneda());
        num(facturado ? QStringLiteral("CEC_IVAFleteXPagar") : QStringLiteral("CEC_IVAFleteFacturado"), Moneda());
    }
    const char* gastos[] = {"CEC_Maniobras",           "CEC_IVAManiobras",   "CEC_OtrosGastos",
                            "CEC_IVAOtrosGastos",      "CEC_GastosdeImportacion", "CEC_IVAGastosdeImportacion",
                            "CEC_AgenciaAduanal",      "CEC_IVAAgenciaAduanal"};
    for (int i = 0; i < 8; ++i) num(QString::fromLatin1(gastos[i]), d.gastos[size_t(2 + i)]);
    // A label without a figure stores 0.
    num(QStringLiteral("CEC_ImporteProductos"), d.subtotal.value_or(Moneda()));
    num(QStringLiteral("CEC_Impuesto1Productos"), d.impuestos.value_or(Moneda()));
    num(QStringLiteral("CEC_Impuesto2Productos"), Moneda());
    num(QStringLiteral("CEC_PorcentajeVenta"), d.porcentajeVenta);
    val(QStringLiteral("CEC_Estatus"), QStringLiteral(""));
}

// The unit cost of a line from its product's tax rate; the grid's unit price when the tax type
// has no row (`sinImpuesto`). The column keeps three decimals, so the cost is worked out to three
// and the line shows and prints that figure afterwards, never a finer one it does not store.
// `cabe` is false when the cost (or the amount with its tax) leaves the money type or its column.
std::optional<Moneda> CostoUnitario(sql::Conexion& con, const QString& codigo, Moneda cantidad, Moneda importe,
                                    Moneda precio, bool& sinImpuesto, bool& cabe)
{
    sinImpuesto = false;
    cabe = true;
    const RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT TII.TII_Porcentaje FROM GEN_Producto PRD INNER JOIN "
                                                       "GEN_TipoImpuesto TII ON PRD.TII_Clave = TII.TII_Clave "
                                                       "WHERE PRD.PRD_Codigo = ?"),
                                        {codigo});
    if (!rs) return std::nullopt;
    if (rs->EOF_()) {
        sinImpuesto = true;
        return Redondea3Moneda(precio);
    }
    std::optional<Moneda> base = importe;
    if (!Parametros().PAR_SepararIVA) {
        // A stored rate of at most 99,999,999,999,999.9999 % over 100, plus one, fits the type.
        const Moneda factor =
            SumaGuardado(Moneda::DeDiezmilesimos(10000), DivideMoneda(LeeMoneda(rs->Campo(0)), kCienGuardado, 4));
        base = Moneda::Producto(importe, factor);
    }
    // The division gives 0 outside the type: the cost is checked against the column from the
    // amount, cost × quantity, instead (a quantity is at least 0.0001, so a cost past the column is
    // an amount past the column times the quantity).
    const std::optional<Moneda> tope = Moneda::Producto(Moneda::MaximoColumna(), cantidad);
    if (!base || (tope && (*base > *tope || *base < Moneda::DeDiezmilesimos(-tope->Diezmilesimos())))) {
        cabe = false;
        return Moneda();
    }
    return DivideMoneda(*base, cantidad, 3);
}

// The order line a receipt line moves: its own (while it is a line of the same product: rows
// moved in the grid do not carry theirs along), or the first of its product with a quantity
// pending, or the first of its product; 0 when the order has no line of it.
std::optional<int32_t> RenglonOrden(sql::Conexion& con, int32_t orden, const QString& codigo, int32_t propio)
{
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT ORDC_Renglon FROM COM_OrdenCOMPRAD WHERE SMSC_FolioORC = ? AND PRD_Codigo = ? "
                       "ORDER BY CASE WHEN ORDC_Renglon = ? THEN 0 WHEN ") +
            ExpresionPendienteOrden() + QStringLiteral(" > 0.001 THEN 1 ELSE 2 END, ORDC_Renglon"),
        {orden, codigo, propio});
    if (!rs) return std::nullopt;
    return rs->EOF_() ? 0 : NuloALargo(rs->Campo(0));
}

struct MovimientoOrden {
    Moneda entrada;    // DOC_CantEntrada after this line
    Moneda pendiente;  // what was pending before this line
};

// The order line takes the line's quantity; what it holds then is read back under the lock the
// update took.
std::optional<MovimientoOrden> MueveRenglonOrden(sql::Conexion& con, int32_t orden, int32_t renglon, Moneda cantidad,
                                                 const QDate& fecha, int32_t folio)
{
    const QVariant q = ValorMoneda(cantidad, con.motor());
    if (con.EjecutaCambio(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET DOC_FechaUltEntrada = ?, DOC_FolioUltEntrada = ?, "
                                         "DOC_CantEntrada = ROUND(COALESCE(DOC_CantEntrada, 0) + ?, 4), "
                                         "DOC_CantSaldo = ROUND(") +
                              ExpresionPendienteOrden() +
                              QStringLiteral(" - ?, 4) WHERE SMSC_FolioORC = ? AND ORDC_Renglon = ?"),
                          {fecha, folio, q, q, orden, renglon}) < 0)
        return std::nullopt;
    const RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT DOC_CantEntrada, DOC_CantSaldo FROM COM_OrdenCOMPRAD "
                                                       "WHERE SMSC_FolioORC = ? AND ORDC_Renglon = ?"),
                                        {orden, renglon});
    if (!rs || rs->EOF_()) return std::nullopt;
    // A stored quantity and one checked against its column added once fit the money type.
    return MovimientoOrden{LeeMoneda(rs->Campo(0)), SumaGuardado(LeeMoneda(rs->Campo(1)), cantidad)};
}

// The kardex of every product of the receipt's lines from its date, posted or not.
bool RegeneraKardexEntrada(sql::Conexion& con, int empresa, int32_t folio)
{
    const QVariantList llave{empresa, kForClaveEntrada, folio};
    const RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT DISTINCT D.PRD_Codigo, H.CEC_Fecha FROM "
                                                       "INV_DetalleEntradaCompra D INNER JOIN INV_CuerpoEntradaCompra H "
                                                       "ON H.EMP_Clave = D.EMP_Clave AND H.CEC_ForClave = D.CEC_ForClave "
                                                       "AND H.CEC_Folio = D.CEC_Folio WHERE H.EMP_Clave = ? AND "
                                                       "H.CEC_ForClave = ? AND H.CEC_Folio = ?"),
                                        llave);
    if (!rs) return false;
    QStringList productos;
    QDate desde;
    for (; !rs->EOF_(); rs->MoveNext()) {
        productos << NuloATexto(rs->Campo(0)).trimmed();
        desde = NuloAFecha(rs->Campo(1));
    }
    return productos.isEmpty() || RecalculaKardex(con, empresa, productos, desde);
}

QString TextoBitacora(const QString& prefijo, const DocumentoEntrada& d, int32_t folio)
{
    return prefijo + QString::number(folio) + DatosBITdeEXC(d);
}

// A line (1 on) or a total (0) past its column, told.
ResultadoGuardado Excede(ResultadoGuardado r, int renglon)
{
    Mensaje(renglon > 0 ? textos::RenglonExcede(renglon) : textos::kTotalExcede, Icono::Informacion,
            QStringLiteral("Entrada Por Compra"));
    r.renglonExcedido = renglon;
    r.fin = FinGuardado::Excede;
    return r;
}

}  // namespace

CondicionSQL LlaveEntrada(int empresa, int32_t folio)
{
    return CondicionSQL(QStringLiteral("EMP_Clave = ? AND CEC_ForClave = ? AND CEC_Folio = ?"),
                        {empresa, kForClaveEntrada, folio});
}

bool AlmacenesDelUsuario(const EntradaCompra& e)
{
    for (const RenglonEntrada& r : e.renglones)
        if (!ValidaAlmacenUsuario(int(ValorNumerico(r[col::kAlmacen])))) return false;
    return true;
}

QString DatosBITdeEXC(const DocumentoEntrada& d)
{
    int n = 0;
    // A sum that leaves the money type has no figure: the text leaves it blank, never short.
    std::optional<Moneda> cantidad = Moneda();
    TotalExacto importe;
    for (const std::optional<LineaEntrada>& l : d.renglones) {
        if (!l || l->producto.trimmed().isEmpty() || l->recibido <= Moneda()) continue;
        ++n;
        // Each partial sum is a whole number, halves to the even one.
        if (cantidad) cantidad = Moneda::Suma(*cantidad, l->recibido);
        if (cantidad) cantidad = EnteroPar(*cantidad);
        importe.Agrega(l->importe);
    }
    return QStringLiteral(" con Renglones = ") + QString::number(n) + QStringLiteral(" Cantidad de Prods: ") +
           TextoCeldaNumero(cantidad) + QStringLiteral("  Importe Total ENT = $ ") + TextoCeldaNumero(importe.Valor()) +
           QStringLiteral(" + Impuestos: ") + TextoImporteEntrada(d.impuestos) + QStringLiteral("  OC : ") +
           d.mostrada.orden + QStringLiteral(" Prov : ") + d.mostrada.proveedor + QStringLiteral(" Ref : ") +
           d.mostrada.referencia;
}

bool ActualizaRestantesOC(sql::Conexion& con, int empresa, int32_t folio)
{
    // Each stored line goes back to the order line it moved; a line stored without one (older
    // receipts) to the first line of its product.
    const QString suma = QStringLiteral(
        "(SELECT SUM(COALESCE(D.DEC_Cantidad, 0)) FROM INV_DetalleEntradaCompra D INNER JOIN INV_CuerpoEntradaCompra H "
        "ON H.EMP_Clave = D.EMP_Clave AND H.CEC_ForClave = D.CEC_ForClave AND H.CEC_Folio = D.CEC_Folio "
        "WHERE H.EMP_Clave = ? AND H.CEC_ForClave = 1 AND H.CEC_Folio = ? "
        "AND H.COC_Folio = COM_OrdenCOMPRAD.SMSC_FolioORC AND (D.ORDC_Renglon = COM_OrdenCOMPRAD.ORDC_Renglon OR "
        "(D.ORDC_Renglon IS NULL AND D.PRD_Codigo = COM_OrdenCOMPRAD.PRD_Codigo AND COM_OrdenCOMPRAD.ORDC_Renglon = "
        "(SELECT MIN(O.ORDC_Renglon) FROM COM_OrdenCOMPRAD O WHERE O.SMSC_FolioORC = COM_OrdenCOMPRAD.SMSC_FolioORC "
        "AND O.PRD_Codigo = D.PRD_Codigo))))");
    const QString sql = QStringLiteral("UPDATE COM_OrdenCOMPRAD SET DOC_CantEntrada = ROUND(COALESCE(DOC_CantEntrada, 0) - ") +
                        suma + QStringLiteral(", 4), DOC_CantSaldo = ROUND(COALESCE(DOC_CantSaldo, 0) + ") + suma +
                        QStringLiteral(", 4) WHERE SMSC_FolioORC = (SELECT COC_Folio FROM INV_CuerpoEntradaCompra "
                                       "WHERE EMP_Clave = ? AND CEC_ForClave = 1 AND CEC_Folio = ?) AND ") +
                        suma + QStringLiteral(" IS NOT NULL");
    return con.EjecutaCambio(sql, {empresa, folio, empresa, folio, empresa, folio, empresa, folio}) >= 0;
}

bool ActualizaEstatusOrden(sql::Conexion& con, int32_t orden)
{
    const QString lineas = QStringLiteral("SELECT 1 FROM COM_OrdenCOMPRAD D WHERE D.SMSC_FolioORC = ? AND ");
    return con.EjecutaCambio(QStringLiteral("UPDATE COM_OrdenCompra SET ORDC_EstatusC = CASE WHEN NOT EXISTS (") +
                                 lineas + QStringLiteral("COALESCE(D.ORDC_Importe, 0) > 0 AND ") +
                                 ExpresionPendienteOrden(QStringLiteral("D")) +
                                 QStringLiteral(" > 0.001) THEN 'T' WHEN EXISTS (") + lineas +
                                 QStringLiteral("COALESCE(D.DOC_CantEntrada, 0) > 0.001) THEN 'P' ELSE '' END "
                                                "WHERE SMSC_FolioORC = ? AND COALESCE(ORDC_EstatusC, '') <> 'C'"),
                             {orden, orden, orden}) >= 0;
}

ResultadoGuardado GuardaEntrada(sql::Conexion& con, int empresa, long usuario, DocumentoEntrada& d, bool nueva,
                                const FacturasEntrada& facturas)
{
    // Refused before anything is written, as the window refuses its texts.
    if (const std::optional<int> renglon = FueraDeColumna(d)) return Excede({}, *renglon);
    ResultadoGuardado r;
    const sql::Motor motor = con.motor();
    int32_t folio = d.folio;
    const int32_t orden = d.orden;
    const QDate fecha = d.fecha;
    const auto excede = [&r](int renglon) { return Excede(r, renglon); };
    sql::Transaccion t(con);
    if (!t) return r;
    const auto modificada = [&con, &r, &t] {
        t.Deshace();
        RegistraDocumentoModificado(con);
        r.fin = FinGuardado::Modificada;
        return r;
    };

    int32_t ordenAnterior = 0;
    if (nueva) {
        // The folio shown, unless another workstation saved it meanwhile.
        if (!BloqueaEleccionFolio(con, kCuerpo)) return r;
        const auto ocupacion = LeeOcupacionFolio(con, QStringLiteral("INV_CuerpoEntradaCompra"), QStringLiteral("CEC_Folio"),
                                                 QStringLiteral("EMP_Clave = ? AND CEC_ForClave = ?"),
                                                 {empresa, kForClaveEntrada}, folio);
        if (!ocupacion) return r;
        if (ocupacion->tomado) {
            folio = int32_t(ocupacion->ultimo + 1);
            r.folioMovido = true;
        }
    } else {
        switch (ReclamaVersion(con, kCuerpo, LlaveEntrada(empresa, folio), d.version)) {
        case ReclamoVersion::Hecho: break;
        case ReclamoVersion::Falla: return r;
        default: return modificada();
        }
        const RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT CEC_Estatus, COC_Folio FROM INV_CuerpoEntradaCompra "
                                                           "WHERE EMP_Clave = ? AND CEC_ForClave = ? AND CEC_Folio = ?"),
                                            {empresa, kForClaveEntrada, folio});
        if (!rs || rs->EOF_()) return r;
        // Posted or cancelled since the load.
        if (!NuloATexto(rs->Campo(0)).trimmed().isEmpty()) return modificada();
        ordenAnterior = NuloALargo(rs->Campo(1));
        if (!ActualizaRestantesOC(con, empresa, folio)) return r;
    }

    QStringList columnas;
    QVariantList valores;
    ColumnasCuerpo(d, empresa, folio, motor, columnas, valores);
    if (nueva) {
        columnas << kColumnaVersion;
        valores << qlonglong(VersionInicial());
        QStringList marcas;
        for (int i = 0; i < columnas.size(); ++i) marcas << QStringLiteral("?");
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (") + columnas.join(QStringLiteral(", ")) +
                                  QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")"),
                              valores) != 1)
            return r;
    } else {
        const CondicionSQL llave = LlaveEntrada(empresa, folio);
        if (con.EjecutaCambio(QStringLiteral("UPDATE INV_CuerpoEntradaCompra SET ") +
                                  columnas.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ? WHERE ") + llave.texto,
                              valores + llave.valores) != 1)
            return r;
    }
    if (con.EjecutaCambio(QStringLiteral("DELETE FROM INV_DetalleEntradaCompra WHERE EMP_Clave = ? AND CEC_ForClave = ? "
                                         "AND CEC_Folio = ?"),
                          {empresa, kForClaveEntrada, folio}) < 0)
        return r;

    // The lines: each moves its order line, then is written with what that line holds.
    using T = TipoValor;
    LoteFilas lote(con,
                   QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                                  "DEC_Consecutivo, PRD_Codigo, DEC_Cantidad, DEC_CostoUnitario, DEC_Subtotal, "
                                  "DEC_Impuesto1, DEC_Impuesto2, DEC_Total, DEC_Estatus, ALM_Clave, DEC_PorImpuesto1, "
                                  "DEC_PorImpuesto2, DEC_ClaveImpuesto1, DEC_ClaveImpuesto2, DEC_CantEntrada, "
                                  "DEC_CantSaldo, DEC_PorDesc, DEC_PrecioVenta, ORDC_Renglon) VALUES "),
                   {T::Entero, T::Entero, T::Entero, T::Fecha, T::Entero, T::Texto, T::Decimal, T::Decimal, T::Decimal,
                    T::Decimal, T::Decimal, T::Decimal, T::Texto, T::Entero, T::Decimal, T::Decimal, T::Entero,
                    T::Entero, T::Decimal, T::Decimal, T::Decimal, T::Decimal, T::Entero});
    std::vector<std::pair<size_t, Moneda>> costos;
    std::vector<int32_t> renglonesOrden(d.renglones.size());
    int consecutivo = 0;
    for (size_t i = 0; i < d.renglones.size(); ++i) {
        if (!d.renglones[i]) continue;
        const LineaEntrada& g = *d.renglones[i];
        renglonesOrden[i] = g.renglonOrden;
        const Moneda q = g.recibido;
        if (q <= Moneda()) continue;
        QString codigo = g.producto.trimmed();
        int16_t modo = 0;
        codigo = ValidaCodigoSegmentado(codigo, modo, gSegmentosProducto);
        const Moneda importe = g.importe;
        const Moneda iva = g.iva;
        bool sinImpuesto = false, cabe = true;
        const std::optional<Moneda> costo = CostoUnitario(con, codigo, q, importe, g.costo, sinImpuesto, cabe);
        if (!costo) return r;
        if (!cabe || !CabeEnColumna(*costo)) {
            t.Deshace();
            return excede(int(i) + 1);
        }
        const std::optional<int32_t> renglon = RenglonOrden(con, orden, codigo, g.renglonOrden);
        if (!renglon) return r;
        // Both figures were checked against their columns: added once they fit the money type.
        MovimientoOrden mov{SumaGuardado(g.acumulado, q), g.pendiente};
        if (*renglon > 0) {
            const std::optional<MovimientoOrden> m = MueveRenglonOrden(con, orden, *renglon, q, fecha, folio);
            if (!m) return r;
            mov = *m;
        }
        if (!CabeEnColumna(mov.entrada) || !CabeEnColumna(mov.pendiente)) {
            t.Deshace();
            return excede(int(i) + 1);
        }
        // A tax type without its row is not referenced from the line.
        const int claveIva = sinImpuesto ? 0 : g.claveIva;
        if (!lote.Agrega({empresa, kForClaveEntrada, folio, TextoFecha(fecha), consecutivo++, codigo,
                          ValorMoneda(q, motor), ValorMoneda(*costo, motor), ValorMoneda(Redondea2Moneda(importe), motor),
                          ValorMoneda(Redondea2Moneda(iva), motor), ValorMoneda(Moneda(), motor),
                          // The amount with its tax was checked against its column before the write.
                          ValorMoneda(Redondea2Moneda(SumaGuardado(importe, iva)), motor), g.estatus.trimmed(),
                          g.almacen, ValorMoneda(g.porIva, motor), ValorMoneda(Moneda(), motor),
                          claveIva > 0 ? QVariant(claveIva) : QVariant(), 0, ValorMoneda(mov.entrada, motor),
                          ValorMoneda(mov.pendiente, motor), ValorMoneda(g.porDescuento, motor),
                          ValorMoneda(g.precioVenta, motor), *renglon > 0 ? QVariant(*renglon) : QVariant()}))
            return r;
        costos.emplace_back(i, *costo);
        renglonesOrden[i] = *renglon;
    }
    if (!lote.Termina()) return r;

    if (Parametros().PAR_CapturaFacturas && !EscribeFacturas(con, 1, folio, facturas)) return r;
    if (orden > 0 && !ActualizaEstatusOrden(con, orden)) return r;
    if (ordenAnterior > 0 && ordenAnterior != orden && !ActualizaEstatusOrden(con, ordenAnterior)) return r;

    bool ok = true;
    const std::optional<int64_t> version = LeeVersion(con, kCuerpo, LlaveEntrada(empresa, folio), ok);
    if (!ok || !version) return r;
    // The audit entry runs in a savepoint: its failure is shown and does not undo the save.
    RecordTrace(con, usuario, modulo_bitacora::kEntradaCompra,
                nueva ? accion_bitacora::kNuevo : accion_bitacora::kCambio,
                TextoBitacora(nueva ? textos::kBitacoraAlta : textos::kBitacoraCambio, d, folio));
    if (!t.Confirma()) return r;

    d.folio = folio;
    for (const auto& [i, costo] : costos) {
        d.renglones[i]->costo = costo;
        r.costosNuevos.push_back(i);
    }
    for (size_t i = 0; i < d.renglones.size(); ++i)
        if (d.renglones[i]) d.renglones[i]->renglonOrden = renglonesOrden[i];
    d.version = version;
    r.fin = FinGuardado::Hecho;
    r.folio = folio;
    return r;
}

namespace {

// What an entry booked of the receipt, read inside the cancel under its claim: nothing when the
// receipt may be cancelled, else the refusal to show. `asentada`: the entry the accounting
// database holds for the receipt (looked up before the transaction).
std::optional<QString> PolizaQueImpideLaBaja(sql::Conexion& con, const CondicionSQL& llave, int32_t folio,
                                             const std::optional<PolizaAsentada>& asentada, bool& ok)
{
    namespace tp = textos_poliza_documento;
    const QString documento = QStringLiteral("la Entrada por Compra ") + QString::number(folio);
    ok = false;
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT CEC_PolizaGenerada, CEC_Fecha, COALESCE(COC_Folio, 0) FROM INV_CuerpoEntradaCompra WHERE ") +
            llave.texto,
        llave.valores);
    if (!rs || rs->EOF_()) return std::nullopt;
    const long marca = NuloALargo(rs->Campo(0));
    const QDate dia = NuloAFecha(rs->Campo(1));
    // A live paid mark of its order that records this receipt was written by the entry that booked it.
    const RecordsetRef orden = con.Ejecuta(
        QStringLiteral("SELECT PAG_Tipo, PAG_Poliza, PAG_Fecha FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ? "
                       "AND COALESCE(PAG_Estatus, '') <> 'C' AND PAG_ForClaveEntrada = ? AND PAG_FolioEntrada = ? "
                       "ORDER BY PAG_Consecutivo DESC"),
        {NuloALargo(rs->Campo(2)), kForClaveEntrada, folio});
    if (!orden) return std::nullopt;
    ok = true;
    if (asentada) return tp::BajaRegistrada(documento, tp::NombrePoliza(*asentada), textos::kEnLugarDeBajaEntrada);
    if (!orden->EOF_())
        return tp::BajaRegistrada(documento,
                                  tp::NombrePoliza(NuloATexto(orden->Campo(0)), int32_t(NuloALargo(orden->Campo(1))),
                                                   NuloAFecha(orden->Campo(2))),
                                  textos::kEnLugarDeBajaEntrada);
    if (marca == 1)
        return tp::BajaRegistrada(documento, QStringLiteral("del día ") + dia.toString(QStringLiteral("dd/MM/yyyy")),
                                  textos::kEnLugarDeBajaEntrada);
    if (marca != 0) return tp::BajaEnProceso(documento, dia, textos::kEnLugarDeBajaEntrada);
    return std::nullopt;
}

}  // namespace

// A receipt that a day's entry booked (or whose day's run has claimed it) is never cancelled:
// the entry would stay booked, and the paid mark it left on the order with it. The cancel is
// refused, naming the entry; the goods go back through another movement and the entry is
// corrected in the accounting product.
FinGuardado CancelaEntrada(sql::Conexion& con, const ConexionRef& contable, int empresa, long usuario,
                           const EntradaCompra& e)
{
    const int32_t folio = e.Folio();
    const CondicionSQL llave = LlaveEntrada(empresa, folio);
    // The entry a run committed for it, even one that died before marking it.
    std::optional<PolizaAsentada> asentada;
    {
        const RecordsetRef rs =
            con.Ejecuta(QStringLiteral("SELECT CEC_Fecha FROM INV_CuerpoEntradaCompra WHERE ") + llave.texto, llave.valores);
        if (!rs) return FinGuardado::Falla;
        if (!rs->EOF_()) {
            const PolizaBuscada b = PolizaDelDocumento(contable, kOrigenPolizaEntradas, NuloAFecha(rs->Campo(0)),
                                                       ClaveDocumentoPoliza{{kForClaveEntrada, folio}, std::nullopt}.Texto());
            if (!b.leida) return FinGuardado::Registrada;
            asentada = b.poliza;
        }
    }
    // A day's run that holds the company database is waited for, on SQLite as on a server.
    std::optional<sql::Transaccion> transaccion;
    if (!AbreEsperandoBloqueo(transaccion, con)) return FinGuardado::Falla;
    sql::Transaccion& t = *transaccion;
    const auto modificada = [&con, &t] {
        t.Deshace();
        RegistraDocumentoModificado(con);
        return FinGuardado::Modificada;
    };
    switch (ReclamaVersion(con, kCuerpo, llave, e.version)) {
    case ReclamoVersion::Hecho: break;
    case ReclamoVersion::Falla: return FinGuardado::Falla;
    default: return modificada();
    }
    {
        bool ok = false;
        const std::optional<QString> rechazo = PolizaQueImpideLaBaja(con, llave, folio, asentada, ok);
        if (!ok) return FinGuardado::Falla;
        if (rechazo) {
            t.Deshace();
            Mensaje(*rechazo, Icono::Exclamacion, QStringLiteral("BORRAR"));
            return FinGuardado::Registrada;
        }
    }
    const int marcadas = con.EjecutaCambio(QStringLiteral("UPDATE INV_CuerpoEntradaCompra SET CEC_Estatus = 'B' WHERE ") +
                                               llave.texto + QStringLiteral(" AND COALESCE(CEC_Estatus, '') <> 'B'"),
                                           llave.valores);
    if (marcadas < 0) return FinGuardado::Falla;
    if (marcadas == 0) return modificada();
    if (!ActualizaRestantesOC(con, empresa, folio)) return FinGuardado::Falla;
    if (Parametros().PAR_CapturaFacturas &&
        con.EjecutaCambio(QStringLiteral("UPDATE CXP_DetalleFacturas SET CXP_Estatus = 'B' WHERE CXP_Tipo = 1 AND "
                                         "CXP_Folio = ?"),
                          {folio}) < 0)
        return FinGuardado::Falla;
    const RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT COC_Folio FROM INV_CuerpoEntradaCompra WHERE ") + llave.texto,
                                        llave.valores);
    if (!rs || rs->EOF_()) return FinGuardado::Falla;
    if (!ActualizaEstatusOrden(con, NuloALargo(rs->Campo(0)))) return FinGuardado::Falla;
    // The kardex of its products, from its date, in the same transaction.
    if (!RegeneraKardexEntrada(con, empresa, folio)) return FinGuardado::Falla;
    RecordTrace(con, usuario, modulo_bitacora::kEntradaCompra, accion_bitacora::kCancelacion,
                TextoBitacora(textos::kBitacoraBaja, DocumentoDe(e), folio));
    if (!t.Confirma()) return FinGuardado::Falla;
    return FinGuardado::Hecho;
}

bool ConfirmaBajaEntrada(const EntradaCompra& e, const QDate& fechaProceso)
{
    if (!AlmacenesDelUsuario(e)) return false;
    if (Pregunta(textos::PreguntaBajaEntrada(e.campos[campo::kFolio]), QStringLiteral("BORRAR"), Botones::SiNo,
                 Icono::Pregunta, 1) != Respuesta::Si)
        return false;
    const QDate fecha = NuloAFecha(e.campos[campo::kFecha].trimmed());
    if (fechaProceso.isValid() && fecha.isValid() && fechaProceso > fecha) {
        // Only offers to move the process date; the user presses the button again.
        if (Pregunta(textos::kFechaMinimaProceso, {}, Botones::SiNoCancelar, Icono::Pregunta) == Respuesta::Si)
            PideCambioFechaProceso();
        return false;
    }
    Mensaje(textos::kClaveBaja, Icono::Informacion);
    return PideClaveSupervisor();
}

QString textos::PreguntaBajaEntrada(const QString& folio)
{
    return QStringLiteral("¿Desea eliminar la Entrada por Compra ") + folio +
           QStringLiteral("  ?. Una vez eliminado no se podrá recuperar ");
}

}  // namespace provexa::entradas
