/*
 * Keeps the supplier invoice log in COM_BitacoraFacturas and prints its list. A save goes through
 * GuardaFacturaBitacora, which checks supplier, folio and order in that order before a single
 * guarded INSERT or UPDATE, and its result becomes text in MensajeBitacora. For the list,
 * RevisaRangosBitacora has to run on the criteria first: ConsultaBitacora tests just the start of
 * each range, and ImprimeBitacora does not check the ranges itself. Reads that can fail keep
 * "failed" apart from "not found" with a nested optional or an enum value. The printout goes to
 * the shared gImpresora, which is opened once a row is known to exist.
 */
#include "treasury/solicitudes_pago/bitacora_facturas.h"

#include "budget/cabeza_reportes.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/seguimiento_orden.h"
#include "requests/condiciones_colas.h"

namespace provexa::solicitudes_pago {

namespace {

// An invalid date gives an empty text, so an invoice without a date leaves its column blank
// instead of spoiling the line.
QString FechaBitacora(const QDate& f) { return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// A valid date is bound as the start of its day; an invalid one goes as an empty variant, not as
// an invalid date-time.
QVariant FechaOpcionalBitacora(const QDate& f) { return f.isValid() ? QVariant(f.startOfDay()) : QVariant(); }

// The empty value still carries the Int type, so the parameter of BF_OrdenCompra has the same type
// with or without an order.
QVariant OrdenOpcionalBitacora(const std::optional<int32_t>& o) { return o ? QVariant(*o) : QVariant(QMetaType(QMetaType::Int)); }

}  // namespace

const std::vector<std::pair<QString, QString>>& EstadosBitacora()
{
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid for callers that hold it.
    static const std::vector<std::pair<QString, QString>> estados = {
        {QStringLiteral("R"), QStringLiteral("Recibida")}, {QStringLiteral("F"), QStringLiteral("En Firma")},
        {QStringLiteral("O"), QStringLiteral("Oficial")},  {QStringLiteral("E"), QStringLiteral("Enviada")},
        {QStringLiteral("C"), QStringLiteral("Cancelada")}};
    return estados;
}

QString NombreEstadoBitacora(const QString& codigo)
{
    // The code is trimmed, so "R " from a padded column still finds "Recibida"; case counts, and
    // "r" finds nothing.
    for (const auto& [c, nombre] : EstadosBitacora())
        if (c == codigo.trimmed()) return nombre;
    return {};
}

QString textos::FacturaRegistrada(const QDate& fecha)
{
    return QStringLiteral("La Factura ya está registrada el ") + FechaBitacora(fecha) + QLatin1Char('.');
}

QString textos::CargarFacturaRegistrada(const QDate& fecha)
{
    return QStringLiteral("La Factura ya está registrada el ") + FechaBitacora(fecha) + QStringLiteral(". ¿Desea cargarla?");
}

// The folio is trimmed here just as GuardaFacturaBitacora trims it before storing, so blanks typed
// around it do not hide a logged invoice.
std::optional<std::optional<FacturaBitacora>> BuscaFacturaBitacora(const ConexionRef& con, int32_t proveedor,
                                                                   const QString& folio)
{
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT BF_Fecha, BF_Proveedor, BF_FolioFac, BF_FechaFac, BF_TotalFac, BF_Observaciones, BF_Estatus, "
                       "BF_OrdenCompra FROM COM_BitacoraFacturas WHERE BF_Proveedor = ? AND BF_FolioFac = ?"),
        {proveedor, folio.trimmed()});
    if (!rs) return std::nullopt;
    // The typed empty optional fills the outer level: read well, no such invoice. Returning
    // std::nullopt here would tell the caller that the read failed.
    if (rs->EOF_()) return std::optional<FacturaBitacora>();
    FacturaBitacora f;
    f.fecha = NuloAFecha(rs->Campo(QStringLiteral("BF_Fecha")));
    f.proveedor = NuloALargo(rs->Campo(QStringLiteral("BF_Proveedor")));
    f.folio = NuloATexto(rs->Campo(QStringLiteral("BF_FolioFac"))).trimmed();
    f.fechaFac = NuloAFecha(rs->Campo(QStringLiteral("BF_FechaFac")));
    f.total = LeeMoneda(rs->Campo(QStringLiteral("BF_TotalFac")));
    f.observaciones = NuloATexto(rs->Campo(QStringLiteral("BF_Observaciones"))).trimmed();
    f.estatus = NuloATexto(rs->Campo(QStringLiteral("BF_Estatus"))).trimmed();
    // Null is tested on the field itself, so an invoice without an order keeps `orden` empty
    // instead of holding some number that ValidaOrdenBitacora would then look up.
    if (!rs->Campo(QStringLiteral("BF_OrdenCompra")).isNull()) f.orden = NuloALargo(rs->Campo(QStringLiteral("BF_OrdenCompra")));
    return std::optional<FacturaBitacora>(f);
}

QString NombreProveedorBitacora(const ConexionRef& con, int32_t proveedor)
{
    // A key of 0 or less, such as the default of FacturaBitacora, is answered without a query.
    if (proveedor <= 0) return {};
    const RecordsetRef rs =
        LeeConReintento(con, QStringLiteral("SELECT PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave = ?"), {proveedor});
    return rs && !rs->EOF_() ? NuloATexto(rs->Campo(0)).trimmed() : QString();
}

std::optional<std::optional<QDate>> FechaSolicitudPagoBitacora(const ConexionRef& con, int32_t orden)
{
    const RecordsetRef rs =
        LeeConReintento(con, QStringLiteral("SELECT SPA_Fecha FROM COM_OrdenCompraSolPago WHERE SPA_FolioOC = ?"), {orden});
    if (!rs) return std::nullopt;
    // Same two levels as in BuscaFacturaBitacora: the order has no payment request, which differs
    // from the failed read above.
    if (rs->EOF_()) return std::optional<QDate>();
    return std::optional<QDate>(NuloAFecha(rs->Campo(0)));
}

// Compares just the supplier of the order; its state is not looked at. The failed read is told
// apart first, so a database error is not taken for a missing order.
OrdenBitacora ValidaOrdenBitacora(const ConexionRef& con, int32_t orden, int32_t proveedor)
{
    const RecordsetRef rs =
        LeeConReintento(con, QStringLiteral("SELECT PRO_Clave FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"), {orden});
    if (!rs) return OrdenBitacora::Falla;
    if (rs->EOF_()) return OrdenBitacora::NoExiste;
    return NuloALargo(rs->Campo(0)) == proveedor ? OrdenBitacora::Aceptada : OrdenBitacora::OtroProveedor;
}

FinBitacora GuardaFacturaBitacora(const ConexionRef& con, const FacturaBitacora& f, bool nueva, QDate* registrada)
{
    // The first refusal ends the save, and nothing has been written by then. The catalogue is
    // asked even for a positive key, because a number typed by hand may belong to no supplier.
    if (f.proveedor <= 0 || NombreProveedorBitacora(con, f.proveedor).isEmpty()) return FinBitacora::SinProveedor;
    const QString folio = f.folio.trimmed();
    if (folio.isEmpty()) return FinBitacora::SinFactura;
    // The order is optional: without one the check is skipped and Null is stored.
    if (f.orden) {
        switch (ValidaOrdenBitacora(con, *f.orden, f.proveedor)) {
        case OrdenBitacora::Aceptada: break;
        case OrdenBitacora::NoExiste: return FinBitacora::OrdenNoExiste;
        case OrdenBitacora::OtroProveedor: return FinBitacora::OrdenOtroProveedor;
        case OrdenBitacora::Falla: return FinBitacora::Falla;
        }
    }
    // The amount is bound as text, so no binary floating value comes between Moneda and the
    // column.
    const QString total = f.total.Texto();
    if (nueva) {
        // Only while no row holds the supplier and folio; the key guards it too.
        const int n = con->EjecutaCambio(
            QStringLiteral("INSERT INTO COM_BitacoraFacturas (BF_Fecha, BF_Proveedor, BF_FolioFac, BF_FechaFac, BF_TotalFac, "
                           "BF_Observaciones, BF_Estatus, BF_OrdenCompra) SELECT ?, ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS "
                           "(SELECT 1 FROM COM_BitacoraFacturas WHERE BF_Proveedor = ? AND BF_FolioFac = ?)"),
            {FechaOpcionalBitacora(f.fecha), f.proveedor, folio, FechaOpcionalBitacora(f.fechaFac), total,
             f.observaciones.trimmed(), f.estatus, OrdenOpcionalBitacora(f.orden), f.proveedor, folio});
        // The count of inserted rows tells the outcome: negative is an error, 1 is stored, and 0
        // means the NOT EXISTS found the supplier and folio taken.
        if (n < 0) return FinBitacora::Falla;
        if (n == 1) return FinBitacora::Guardada;
        // A second read fetches the date for the message. If it fails, or the row has gone
        // meanwhile, `registrada` keeps the caller's value and the answer is still YaRegistrada.
        const auto ya = BuscaFacturaBitacora(con, f.proveedor, folio);
        if (registrada && ya && *ya) *registrada = (*ya)->fecha;
        return FinBitacora::YaRegistrada;
    }
    // Supplier and folio locate the row and are not changed by this statement; a loaded invoice
    // given another folio would be looked for under the new one.
    const int n = con->EjecutaCambio(
        QStringLiteral("UPDATE COM_BitacoraFacturas SET BF_FechaFac = ?, BF_TotalFac = ?, BF_Observaciones = ?, "
                       "BF_Estatus = ?, BF_OrdenCompra = ? WHERE BF_Proveedor = ? AND BF_FolioFac = ?"),
        {FechaOpcionalBitacora(f.fechaFac), total, f.observaciones.trimmed(), f.estatus, OrdenOpcionalBitacora(f.orden),
         f.proveedor, folio});
    if (n < 0) return FinBitacora::Falla;
    return n == 0 ? FinBitacora::NoRegistrada : FinBitacora::Guardada;
}

QString MensajeBitacora(FinBitacora fin, const QDate& registrada)
{
    // `registrada` matters for YaRegistrada alone; an invalid date there leaves the date out of
    // the sentence.
    switch (fin) {
    case FinBitacora::SinProveedor: return textos::kFaltaProveedor;
    case FinBitacora::SinFactura: return textos::kFaltaFactura;
    case FinBitacora::OrdenNoExiste: return compras::seguimiento::textos::kNoExiste;
    case FinBitacora::OrdenOtroProveedor: return textos::kOrdenOtroProveedor;
    case FinBitacora::YaRegistrada: return textos::FacturaRegistrada(registrada);
    case FinBitacora::NoRegistrada: return kDocumentoModificado;
    default: return {};
    }
}

RangoBitacora RevisaRangosBitacora(FiltroBitacora& f)
{
    // The arrays decay to pointers into `f`, so clearing an end changes the caller's criteria: an
    // end of 31/01 without a start is gone afterwards.
    for (QDate* r : {f.recepcion, f.factura})
        if (!r[0].isValid()) r[1] = QDate();
    // Both missing ends are looked for before either inverted range. Reception 10/05 to 01/05
    // together with an invoice start without end gives FaltaFinFactura, not InvertidoRecepcion.
    // Equal dates pass as a range of one day.
    if (f.recepcion[0].isValid() && !f.recepcion[1].isValid()) return RangoBitacora::FaltaFinRecepcion;
    if (f.factura[0].isValid() && !f.factura[1].isValid()) return RangoBitacora::FaltaFinFactura;
    if (f.recepcion[0].isValid() && f.recepcion[0] > f.recepcion[1]) return RangoBitacora::InvertidoRecepcion;
    if (f.factura[0].isValid() && f.factura[0] > f.factura[1]) return RangoBitacora::InvertidoFactura;
    return RangoBitacora::Correcto;
}

QString MensajeRangoBitacora(RangoBitacora r)
{
    // The two ranges share their texts; the enum value still tells the caller which range was
    // refused.
    switch (r) {
    case RangoBitacora::FaltaFinRecepcion:
    case RangoBitacora::FaltaFinFactura: return textos::kFaltaRango;
    case RangoBitacora::InvertidoRecepcion:
    case RangoBitacora::InvertidoFactura: return textos::kRangoIncorrecto;
    default: return {};
    }
}

CondicionSQL ConsultaBitacora(const FiltroBitacora& f, QString* proveedores, QString* facturas)
{
    // Conditions and their values gather here in the same order, which keeps each ? matched with
    // its value.
    CondicionSQL where;
    if (f.recepcion[0].isValid())
        where.Y(solicitudes::CondicionDiasCompletos(QStringLiteral("B.BF_Fecha"), f.recepcion[0], f.recepcion[1]));
    if (f.factura[0].isValid())
        where.Y(solicitudes::CondicionDiasCompletos(QStringLiteral("B.BF_FechaFac"), f.factura[0], f.factura[1]));
    // CondicionLista adds its condition to `where` and returns the list as text. The last argument
    // is false for the numeric supplier key and true for the folio, which is text.
    const QString listaProveedores = CondicionLista(where, QStringLiteral("B.BF_Proveedor"), f.proveedores, false);
    const QString listaFacturas = CondicionLista(where, QStringLiteral("B.BF_FolioFac"), f.facturas, true);
    if (proveedores) *proveedores = listaProveedores;
    if (facturas) *facturas = listaFacturas;
    if (f.estado.trimmed() != QLatin1String("T")) where.Y(CondicionSQL(QStringLiteral("B.BF_Estatus = ?"), {f.estado.trimmed()}));
    // The inner join gives the name for the headings and leaves out invoices whose supplier is not
    // in the catalogue. The text holds no ? of its own, so the values of `where` are the whole
    // list.
    CondicionSQL c(QStringLiteral("SELECT B.*, P.PRO_Nombre FROM COM_BitacoraFacturas B "
                                  "INNER JOIN GEN_Proveedor P ON B.BF_Proveedor = P.PRO_Clave"));
    if (!where.Vacia()) {
        c.texto += QStringLiteral(" WHERE ") + where.texto;
        c.valores << where.valores;
    }
    // Both orders begin with the supplier because ImprimeBitacora starts a heading at each change
    // of supplier. With Ninguno nothing is sorted, so one supplier may get several headings. Under
    // Fecha, invoices without a date come first.
    if (f.orden == FiltroBitacora::Orden::Factura)
        c.texto += QStringLiteral(" ORDER BY B.BF_Proveedor, B.BF_FolioFac COLLATE ESPANOL");
    else if (f.orden == FiltroBitacora::Orden::Fecha)
        c.texto += QStringLiteral(" ORDER BY B.BF_Proveedor, B.BF_FechaFac NULLS FIRST");
    return c;
}

FinReporteBitacora ImprimeBitacora(const ConexionRef& con, const FiltroBitacora& f, const QString& titulo)
{
    const CondicionSQL consulta = ConsultaBitacora(f);
    const RecordsetRef rs = EjecutaSP(con, false, consulta.texto, consulta.valores);
    if (!rs) return FinReporteBitacora::Falla;
    // Tested before the printer is touched, so an empty result leaves no open document behind.
    if (rs->EOF_()) {
        Mensaje(textos::kSinRegistros, Icono::Informacion, titulo);
        return FinReporteBitacora::SinDatos;
    }
    const QString margen(5, QLatin1Char(' '));
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(QStringLiteral("BITACORA DE FACTURAS"));
    gImpresora.AgregaEncabezado(LineaColumnas()
                                    .En(6, QStringLiteral("Factura"))
                                    .En(28, QStringLiteral("Fecha"))
                                    .En(49, QStringLiteral("Total"))
                                    .En(56, QStringLiteral("Estado"))
                                    .En(68, QStringLiteral("Recibida"))
                                    .En(80, QStringLiteral("Observaciones")));
    gImpresora.AgregaEncabezado(QString(124, QLatin1Char('-')));
    // The amount image has 13 characters from column 41 and ends at 53, where the heading "Total"
    // (49 to 53) ends too. Change both together.
    const QString plantilla = LineaColumnas()
                                  .Campo(6, 26)
                                  .Campo(28, 38)
                                  .En(41, QStringLiteral("##,###,##0.00"))
                                  .Campo(56, 65)
                                  .Campo(68, 78)
                                  .Campo(80, 129);
    int registros = 0;
    // Empty at the start, so it differs from whatever supplier comes first, even 0, and the first
    // row gets its heading.
    std::optional<int32_t> anterior;
    for (; !rs->EOF_(); rs->MoveNext(), ++registros) {
        const int32_t proveedor = NuloALargo(rs->Campo(QStringLiteral("BF_Proveedor")));
        if (anterior != proveedor) {
            gImpresora.ImprimeLinea();
            gImpresora.ImprimeLinea(margen + QStringLiteral("Proveedor: ") + QString::number(proveedor) +
                                    QStringLiteral(" - ") + NuloATexto(rs->Campo(QStringLiteral("PRO_Nombre"))).trimmed());
            anterior = proveedor;
        }
        // The values follow the fields of `plantilla` from left to right: the reception date comes
        // after the state, as in the headings.
        gImpresora.ImprimeFormato(plantilla, NuloATexto(rs->Campo(QStringLiteral("BF_FolioFac"))).trimmed(),
                                  FechaBitacora(NuloAFecha(rs->Campo(QStringLiteral("BF_FechaFac")))),
                                  LeeMoneda(rs->Campo(QStringLiteral("BF_TotalFac"))),
                                  NombreEstadoBitacora(NuloATexto(rs->Campo(QStringLiteral("BF_Estatus")))),
                                  FechaBitacora(NuloAFecha(rs->Campo(QStringLiteral("BF_Fecha")))),
                                  NuloATexto(rs->Campo(QStringLiteral("BF_Observaciones"))).trimmed());
    }
    gImpresora.ImprimeLinea();
    gImpresora.ImprimeLinea(QString(10, QLatin1Char(' ')) + QStringLiteral("TOTAL DE REGISTROS: ") + QString::number(registros));
    gImpresora.SaltoPagina();
    // A document that does not finish counts as Falla even though its lines were already sent.
    return gImpresora.TerminaDocumento() ? FinReporteBitacora::Impreso : FinReporteBitacora::Falla;
}

}  // namespace provexa::solicitudes_pago
