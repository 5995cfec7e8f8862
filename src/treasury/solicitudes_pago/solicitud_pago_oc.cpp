/*
 * Decides whether a purchase order may carry a payment request, and writes or removes that request
 * with its supplier invoices. Loading runs the folio checks first, then reads the order, its mark
 * and the company name, and ends with the checks that need those data. Marking and unmarking share
 * one frame: a transaction opens, the payouts' turn is taken, the order is claimed at the version
 * shown, and the outcome decides between commit and rollback. A lookup that fails while unmarking
 * stops the removal instead of counting as "nothing found".
 */
#include "treasury/solicitudes_pago/solicitud_pago_oc.h"

#include "accountinglink/clave_documento_poliza.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/poliza_de_documento.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/consultas_empresa.h"
#include "core/folios.h"
#include "core/parametros.h"
#include "core/version_documento.h"
#include "inventory/receipts/orden_entrada.h"
#include "inventory/receipts/solicitud_pago_entrada.h"
#include "platform/sql/transaccion.h"
#include "purchasing/acciones_orden_seguimiento.h"
#include "treasury/pagos/documentos_pago.h"

namespace provexa::solicitudes_pago {

namespace {

namespace sg = compras::seguimiento;

// Every payout save and the marks of its documents take this turn.
const QString kTurnoPagosSolicitud = QStringLiteral("CXP_Pagos");
// First date that counts as a release: 01/01/1900 is still "not released", 02/01/1900 is released.
const QDate kSinLiberacionSolicitud(1900, 1, 2);

// Folio 512, "Marcada", "20240305" and "A77" give "OC No. 512 Marcada con Solicitud de Pago.
// Fecha: 20240305 Fac.A77". The action is read as Latin-1, so it must be a plain literal; an empty
// date or invoice just leaves its place blank.
QString TextoBitacoraSolicitud(int32_t folio, const char* accion, const QString& fecha, const QString& factura)
{
    return QStringLiteral("OC No. ") + QString::number(folio) + QLatin1Char(' ') + QLatin1String(accion) +
           QStringLiteral(" con Solicitud de Pago. Fecha: ") + fecha + QStringLiteral(" Fac.") + factura;
}

ResultadoMarca FinSolicitud(FinMarca fin, int fila = 0, const QString& mensaje = {})
{
    return {fin, fila, mensaje};
}

// Ends the transaction of a marking or unmarking: committed when done; anything else is rolled
// back when the guard ends.
ResultadoMarca TerminaSolicitud(sql::Transaccion& t, ResultadoMarca r)
{
    // Only Hecha reaches the commit, and a commit that fails turns into Falla, so a caller is not
    // told of a mark that was not stored.
    if (r.fin == FinMarca::Hecha && !t.Confirma()) r.fin = FinMarca::Falla;
    return r;
}

// Inside the marking's transaction: the payouts' turn and the order claimed as shown.
FinMarca IniciaSolicitud(sql::Conexion& con, int32_t folio, std::optional<int64_t> version)
{
    // Both operations take the turn before the order. Keeping that sequence stops a marking and an
    // unmarking from each holding what the other waits for.
    if (!BloqueaEleccionFolio(con, kTurnoPagosSolicitud)) return FinMarca::Falla;
    switch (sg::ReclamaOrdenSeguimiento(con, folio, std::nullopt, version)) {
    case sg::FinAccionOC::Hecha: return FinMarca::Hecha;
    case sg::FinAccionOC::Modificada: return FinMarca::Modificada;
    // Any other outcome of the claim is reported as a failure, and the caller returns without
    // confirming, which rolls the transaction back.
    default: return FinMarca::Falla;
    }
}

}  // namespace

// Ninguno and Falla share the default and give an empty message, so a failed read is not announced
// a second time here.
AvisoSolicitud AvisoRechazo(RechazoSolicitud r)
{
    const QString error = sg::textos::kTituloError;
    const QString mensaje = sg::textos::kTituloMensaje;
    switch (r) {
    case RechazoSolicitud::SinFolio: return {sg::textos::kFaltaFolio, Icono::Critico, error};
    case RechazoSolicitud::NoExiste: return {sg::textos::kNoExiste, Icono::Critico, error};
    case RechazoSolicitud::NoEntregaDirecta: return {textos::kNoEntregaDirecta, Icono::Critico, error};
    case RechazoSolicitud::SinRenglones: return {sg::textos::kSinRenglones, Icono::Critico, error};
    case RechazoSolicitud::Cancelada: return {sg::textos::kCancelada, Icono::Exclamacion, mensaje};
    case RechazoSolicitud::NoLiberada: return {textos::kNoLiberada, Icono::Exclamacion, mensaje};
    default: return {};
    }
}

// The delivery place is compared before the lack of lines is told: an order without lines for
// another warehouse is refused as NoEntregaDirecta, not as SinRenglones.
RechazoSolicitud RevisaFolioSolicitud(const sg::FolioValidado& v, int32_t almacenEntregaDirecta)
{
    using Fin = sg::FolioValidado::Fin;
    switch (v.fin) {
    case Fin::SinFolio: return RechazoSolicitud::SinFolio;
    case Fin::NoExiste: return RechazoSolicitud::NoExiste;
    case Fin::Falla: return RechazoSolicitud::Falla;
    case Fin::Aceptado:
    // An order without lines was still found and has its delivery place, so it goes on to the
    // comparison below.
    case Fin::SinRenglones: break;
    }
    if (v.entregarEn != almacenEntregaDirecta) return RechazoSolicitud::NoEntregaDirecta;
    return v.fin == Fin::SinRenglones ? RechazoSolicitud::SinRenglones : RechazoSolicitud::Ninguno;
}

// Cancellation is tested first, so a cancelled order that was never released is told as cancelled.
// Spaces around the status do not hide the "C".
RechazoSolicitud RevisaOrdenCargada(const QString& estatus, const QDate& fechaLib, const QString& nombreEmpresa)
{
    if (estatus.trimmed() == QLatin1String("C")) return RechazoSolicitud::Cancelada;
    const bool liberada = fechaLib.isValid() && fechaLib >= kSinLiberacionSolicitud;
    // The name is matched with its exact upper and lower case, anywhere in the text. For other
    // companies the release date has no effect.
    if (nombreEmpresa.contains(QStringLiteral("Nelvaro DE Torvale")) && !liberada) return RechazoSolicitud::NoLiberada;
    return RechazoSolicitud::Ninguno;
}

// The left join keeps the order's row when it has no mark. An order that does not exist is not a
// failure: the result then has an invalid release date and no mark.
std::optional<DatosSolicitud> LeeDatosSolicitud(const ConexionRef& con, int32_t folio, bool conFacturas)
{
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT o.ORDC_FechaLib, s.SPA_FolioOC, s.SPA_Fecha, s.SPA_Factura FROM COM_OrdenCOMPRA o "
                       "LEFT JOIN COM_OrdenCompraSolPago s ON s.SPA_FolioOC = o.SMSC_FolioORC WHERE o.SMSC_FolioORC = ?"),
        {folio});
    if (!rs) return std::nullopt;
    DatosSolicitud d;
    if (!rs->EOF_()) {
        d.fechaLib = NuloAFecha(rs->Campo(QStringLiteral("ORDC_FechaLib")));
        // The joined folio tells whether a mark row matched; the date and the invoice may be Null
        // in a row that does exist.
        if (!rs->Campo(QStringLiteral("SPA_FolioOC")).isNull())
            d.marca = MarcaSolicitud{NuloAFecha(rs->Campo(QStringLiteral("SPA_Fecha"))),
                                     NuloATexto(rs->Campo(QStringLiteral("SPA_Factura")))};
    }
    if (conFacturas) {
        // The 3 is the CXP_Tipo under which the invoices of orders are kept; unmarking deletes by
        // the same value.
        auto facturas = entradas::LeeFacturasDocumento(con, 3, folio);
        if (!facturas) return std::nullopt;
        d.facturas = std::move(*facturas);
    }
    return d;
}

OrdenSolicitud CargaOrdenSolicitud(const ConexionRef& con, int empresa, int32_t folio, bool conFacturas)
{
    OrdenSolicitud r;
    r.rechazo = RevisaFolioSolicitud(sg::ValidaFolioOrden(con, folio, sg::VentanaSeguimiento::SolicitudPago),
                                     Parametros().PAR_AlmacenEntregaDirecta);
    if (r.rechazo != RechazoSolicitud::Ninguno) return r;
    // From here each early return means a failed read, so the refusal is set to Falla beforehand
    // and replaced only at the end.
    r.rechazo = RechazoSolicitud::Falla;
    auto orden = sg::CargaOrdenCompra(con, folio);
    if (!orden) return r;
    auto datos = LeeDatosSolicitud(con, folio, conFacturas);
    if (!datos) return r;
    bool ok = true;
    const QString nombreEmpresa = NombreEmpresa(con, empresa, &ok);
    if (!ok) return r;
    // Order and data are moved in only once all the reads have succeeded, so a Falla carries no
    // half-filled order. A cancelled or unreleased order does come back filled, with its refusal.
    r.orden = std::move(*orden);
    r.datos = std::move(*datos);
    r.totales = sg::CalculaTotales(r.orden.renglones, sg::VentanaSeguimiento::SolicitudPago, 2);
    r.rechazo = RevisaOrdenCargada(r.orden.estatus, r.datos.fechaLib, nombreEmpresa);
    return r;
}

// RevisaMarca checks the invoices with this same policy, so a change here also changes what the
// save accepts.
entradas::PoliticaFacturas PoliticaFacturasSolicitud()
{
    entradas::PoliticaFacturas p;
    p.titulo = textos::kCaption;
    p.importeEntero = false;
    p.uuidEditable = true;
    return p;
}

bool FechaSolicitudAceptada(const QDate& fecha, const QDate& hoy)
{
    if (!fecha.isValid()) return false;
    // The date stands only when the rule keeps it and the process date no longer comes after it.
    // The rule's question may have moved the session's process date (the supervisor's dialog
    // sets it): the date in force is read after it, not a context's taken before.
    return entradas::ReglaFechaProceso(fecha, false, hoy, textos::kFechaMinimaProceso) == fecha &&
           !(gFechaProceso.isValid() && gFechaProceso > fecha);
}

ResultadoMarca RevisaMarca(const MarcaAGrabar& m)
{
    // The window refuses a mark without a date before it saves; so does the save, for any caller.
    if (!m.fecha.isValid()) return FinSolicitud(FinMarca::FechaInvalida, 0, entradas::textos::kFechaSolicitudInvalida);
    // Without invoice capture neither the rows nor the total are looked at; the date alone
    // decides.
    if (!m.conFacturas) return FinSolicitud(FinMarca::Hecha);
    const entradas::RevisionFacturas r = entradas::RevisaFacturas(m.facturas, m.total, PoliticaFacturasSolicitud());
    // An incomplete row is told before a wrong total, since completing it may change the sum. Zero
    // means no such row.
    if (r.filaIncompleta > 0) return FinSolicitud(FinMarca::FilaIncompleta, r.filaIncompleta);
    if (r.totalDistinto) return FinSolicitud(FinMarca::TotalDistinto);
    return FinSolicitud(FinMarca::Hecha);
}

ResultadoMarca GrabaMarcaSolicitud(sql::Conexion& con, long usuario, const MarcaAGrabar& m)
{
    // Checked before the transaction opens, so refused data neither takes the payouts' turn nor
    // claims the order.
    if (const ResultadoMarca r = RevisaMarca(m); r.fin != FinMarca::Hecha) return r;
    sql::Transaccion t(con);
    if (!t) return FinSolicitud(FinMarca::Falla);
    if (const FinMarca fin = IniciaSolicitud(con, m.folio, m.version); fin != FinMarca::Hecha) return FinSolicitud(fin);
    const auto termina = [&t](FinMarca fin) { return TerminaSolicitud(t, FinSolicitud(fin)); };
    // The invoices of an order not yet marked are no payout's: they are replaced whole.
    const int marcadas = con.EjecutaCambio(
        QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha, SPA_Factura) SELECT ?, ?, ? "
                       "WHERE NOT EXISTS (SELECT 1 FROM COM_OrdenCompraSolPago WHERE SPA_FolioOC = ?)"),
        {m.folio, m.fecha.startOfDay(), m.factura.isNull() ? QStringLiteral("") : m.factura, m.folio});
    // The insert answers with its row count: negative is a failure, 0 means a mark already
    // existed, 1 is the new mark. A null invoice text is stored as an empty one.
    if (marcadas < 0) return termina(FinMarca::Falla);
    if (marcadas == 0) {
        RegistraDocumentoModificado(con);
        return termina(FinMarca::Modificada);
    }
    // The mark goes in first, so marking an order twice stops above, before the invoices stored
    // with the first mark are touched.
    if (m.conFacturas && !entradas::EscribeFacturas(con, 3, m.folio, m.facturas)) return termina(FinMarca::Falla);
    // The trace shows the date as typed, which may be empty or differ from the SPA_Fecha stored.
    // It is written before the commit, on the same connection.
    RecordTrace(con, usuario, modulo_bitacora::kSolicitudPagoOrden, accion_bitacora::kNuevo,
                TextoBitacoraSolicitud(m.folio, "Marcada", m.fechaTecleada, m.factura));
    return termina(FinMarca::Hecha);
}

// All the refusals come before the first delete. Only the work on `con` belongs to the
// transaction; `contable` is just read.
ResultadoMarca QuitaMarcaSolicitud(const ConexionRef& contable, const ConexionRef& con, long usuario, int32_t folio,
                                   std::optional<int64_t> version, bool conFacturas, const QString& factura,
                                   const QDate& hoy)
{
    sql::Transaccion t(*con);
    if (!t) return FinSolicitud(FinMarca::Falla);
    if (const FinMarca fin = IniciaSolicitud(*con, folio, version); fin != FinMarca::Hecha) return FinSolicitud(fin);
    const auto termina = [&t](FinMarca fin, const QString& mensaje = {}) {
        return TerminaSolicitud(t, FinSolicitud(fin, 0, mensaje));
    };
    // A payout that pays the order has marked its invoices paid: the mark stays while it lives.
    bool ok = true;
    const std::optional<QString> vigente =
        pagos::PagoVigente(con, pagos::tipo_documento::kOrden, 0, QString::number(folio), ok);
    // The flag is tested before the value: a failed search also returns no payout and would
    // otherwise let the mark go.
    if (!ok) return termina(FinMarca::Falla);
    if (vigente) return termina(FinMarca::EnPago, *vigente);
    // A day's run that lists the order through this request and has not finished keeps it.
    const std::optional<QString> enPoliza = sg::OrdenEnPolizaPendiente(*con, folio, ok);
    if (!ok) return termina(FinMarca::Falla);
    if (enPoliza) return termina(FinMarca::EnPago, *enPoliza);
    // The direct orders' entry of the request's day books the order under that day: while it
    // stands the request stays, or it could be marked again on another day and the company would
    // date the order on a day whose entry does not hold it.
    {
        // The day comes from the stored mark, not from the window. The block also lets go of the
        // recordset before the deletes run on the same connection.
        const RecordsetRef marca =
            con->Ejecuta(QStringLiteral("SELECT SPA_Fecha FROM COM_OrdenCompraSolPago WHERE SPA_FolioOC = ?"), {folio});
        if (!marca) return termina(FinMarca::Falla);
        // With no mark there is no day to search by; the delete further down then finds nothing
        // and ends as Modificada.
        if (!marca->EOF_()) {
            const PolizaBuscada b =
                PolizaDelDocumento(contable, sg::kClasePolizaOCDirectas, NuloAFecha(marca->Campo(0)), ClaveDeFolio(folio));
            // An entry that could not be read may exist, so the request stays, with a message that
            // claims no more than that.
            if (!b.leida) return termina(FinMarca::EnPago, textos::SinQuitar(folio));
            if (b.poliza)
                return termina(FinMarca::EnPago,
                               textos::SolicitudAsentada(folio, textos_poliza_documento::NombrePoliza(*b.poliza)));
        }
    }
    // Zero invoices deleted is accepted, since an order may have none; only a negative count is a
    // failure.
    if (conFacturas &&
        con->EjecutaCambio(QStringLiteral("DELETE FROM CXP_DetalleFacturas WHERE CXP_Tipo = 3 AND CXP_Folio = ?"),
                           {folio}) < 0)
        return termina(FinMarca::Falla);
    const int quitadas =
        con->EjecutaCambio(QStringLiteral("DELETE FROM COM_OrdenCompraSolPago WHERE SPA_FolioOC = ?"), {folio});
    if (quitadas < 0) return termina(FinMarca::Falla);
    // Someone else removed the mark first. The rollback also brings back any invoices deleted just
    // above.
    if (quitadas == 0) {
        RegistraDocumentoModificado(*con);
        return termina(FinMarca::Modificada);
    }
    // Dated with the day of the unmarking, not with the day of the request that was removed.
    RecordTrace(*con, usuario, modulo_bitacora::kSolicitudPagoOrden, accion_bitacora::kCancelacion,
                TextoBitacoraSolicitud(folio, "Desmarcada", hoy.toString(QStringLiteral("yyyyMMdd")), factura));
    return termina(FinMarca::Hecha);
}

// The entry's name is filled in last, so a "%1" inside it would stay as text and not be taken for
// a place to fill.
QString textos::SolicitudAsentada(int32_t folio, const QString& poliza)
{
    return QStringLiteral("No se puede quitar la solicitud de pago de la orden de compra %1: la póliza %2 ya la registró "
                          "en Vantrel con el día de la solicitud.\n\nSi la solicitud no procede, corrija la póliza en "
                          "Vantrel.")
        .arg(folio)
        .arg(poliza);
}

QString textos::SinQuitar(int32_t folio)
{
    return QStringLiteral("No se quitó la solicitud de pago de la orden de compra %1.").arg(folio);
}

}  // namespace provexa::solicitudes_pago
