/*
 * Loads a stored purchase receipt, decides from its order's quantities whether it is partial, and
 * sets or removes its payment-request mark. Loading only reads; its result supplies the amounts
 * and version that the marking step later takes back in a request. Marking and unmarking each run
 * in one transaction, so the mark, the order's instalment and the audit entry are confirmed
 * together. The same quantity difference decides both whether a receipt loads as partial and
 * whether marking adds an instalment.
 */
#include "inventory/receipts/solicitud_pago_entrada.h"

#include "core/bitacora.h"
#include "core/folios.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/parametros.h"
#include "core/redondeo.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "inventory/kardex/afecta_existencias.h"
#include "inventory/receipts/guarda_entrada.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/transaccion.h"

namespace provexa::entradas {
namespace {

// Table whose row is claimed by version when marking; ValidaEntradaParcial reads the receipt's
// header from the same one.
const QString kCuerpoEntrada = QStringLiteral("INV_CuerpoEntradaCompra");
// The choice of an order's next instalment is serialised among workstations under this name.
const QString kTurnoParcialidad = QStringLiteral("COM_OrdenCompraParcialidades");

// Builds the audit text for both operations; only the action word differs. Receipt 120 of order 45
// starts "Entrada X Compra No. 120 Marcada con Solicitud de Pago. OC. 45". The action is read as
// Latin-1.
QString TextoBitacoraSolicitud(const SolicitudPagoEntrada& s, const char* accion)
{
    return QStringLiteral("Entrada X Compra No. ") + QString::number(s.folio) + QLatin1Char(' ') +
           QString::fromLatin1(accion) + QStringLiteral(" con Solicitud de Pago. OC. ") + QString::number(s.orden) +
           QStringLiteral(" Fecha: ") + s.fecha.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(" Fac.") +
           s.factura;
}

// Keeps two outcomes apart: an empty optional means the query failed, while a value with marcada
// false means the receipt has no mark.
std::optional<MarcaSolicitudPago> LeeMarca(sql::Conexion& con, int32_t folio)
{
    const RecordsetRef rs =
        con.Ejecuta(QStringLiteral("SELECT * FROM COM_EntradaSolPago WHERE SPE_FolioEnt = ?"), {folio});
    if (!rs) return std::nullopt;
    MarcaSolicitudPago m;
    if (rs->EOF_()) return m;
    m.marcada = true;
    m.factura = NuloATexto(rs->Campo(QStringLiteral("SPE_Factura")));
    m.fecha = NuloAFecha(rs->Campo(QStringLiteral("SPE_FechaSol")));
    return m;
}

}  // namespace

// The left join keeps order lines this receipt did not deliver, counting them as 0 received. With
// 10 and 5 ordered and 10 and 2 received, the sum is 0 + 3 = 3. Only the net sum is returned, not
// the difference per product.
std::optional<Moneda> DiferenciaOrden(sql::Conexion& con, int empresa, int32_t folio, int32_t orden)
{
    // Only this receipt's lines (company, format and folio) are taken from the order.
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT SUM(O.ORDC_Cantidad - COALESCE(E.DEC_Cantidad, 0)) AS Diferencia "
                       "FROM COM_OrdenCOMPRAD O LEFT JOIN INV_DetalleEntradaCompra E ON O.PRD_Codigo = E.PRD_Codigo "
                       "AND E.EMP_Clave = ? AND E.CEC_ForClave = ? AND E.CEC_Folio = ? WHERE O.SMSC_FolioORC = ?"),
        {empresa, kForClaveEntrada, folio, orden});
    if (!rs) return std::nullopt;
    return rs->EOF_() ? Moneda() : Redondea3Moneda(LeeMoneda(rs->Campo(QStringLiteral("Diferencia"))));
}

EntradaParcial ValidaEntradaParcial(const ConexionRef& con, int empresa, int32_t folio)
{
    // The result starts as Falla, so each bare return below reports a failure, even when some
    // fields are already filled. Callers must check fin before using the rest.
    EntradaParcial r;
    if (!con) return r;
    const RecordsetRef rs = con->Ejecuta(
        QStringLiteral("SELECT * FROM INV_CuerpoEntradaCompra WHERE CEC_Folio = ? AND CEC_ForClave = ? AND EMP_Clave = ?"),
        {folio, kForClaveEntrada, empresa});
    if (!rs) return r;
    if (rs->EOF_()) {
        r.fin = CargaParcial::NoExiste;
        return r;
    }
    const std::optional<Moneda> diferencia =
        DiferenciaOrden(*con, empresa, folio, NuloALargo(rs->Campo(QStringLiteral("COC_Folio"))));
    if (!diferencia) return r;
    // The test is for exactly zero after rounding; a negative difference also goes on as partial.
    if (*diferencia == Moneda()) {
        r.fin = CargaParcial::NoParcial;
        return r;
    }
    const LecturaEntradaGuardada l = LeeDocumentoEntrada(con, rs);
    if (!l.ok || !l.documento) return r;
    // Without lines the figures keep their defaults, and the mark and invoices below are not read
    // either.
    if (l.documento->lineas > 0) {
        const TotalesEntrada t = TotalesDocumento(*l.documento);
        const auto mostrada = [](const std::optional<Moneda>& m) { return Redondea2Moneda(m.value_or(Moneda())); };
        r.cifras = {mostrada(t.subtotal), mostrada(t.impuestos), mostrada(t.total)};
    }
    r.entrada = PantallaDe(*l.documento);
    // This window shows no accumulated receipts.
    for (RenglonEntrada& f : r.entrada.renglones) f[col::kAcumulado] = QStringLiteral("0");
    if (r.entrada.lineas > 0) {
        const std::optional<MarcaSolicitudPago> marca = LeeMarca(*con, folio);
        if (!marca) return r;
        r.marca = *marca;
        // With this parameter off, facturas stays empty and the load still succeeds; with it on,
        // empty means the read failed.
        if (Parametros().PAR_CapturaFacturas) {
            r.facturas = LeeFacturasEntrada(con, folio);
            if (!r.facturas) return r;
        }
    }
    // Set last, once every read has succeeded.
    r.fin = CargaParcial::Cargada;
    return r;
}

FinSolicitudPago GrabaSolicitudPago(sql::Conexion& con, int empresa, long usuario, const SolicitudPagoEntrada& s)
{
    // Refused alike on both engines: SQLite would store the figure past its column.
    if (!CabeEnColumna(s.importe) || !CabeEnColumna(s.impuesto) || !CabeEnColumna(s.total)) {
        Mensaje(textos::kTotalExcede, Icono::Informacion, QStringLiteral("Entrada Por Compra"));
        return FinSolicitudPago::Excede;
    }
    // Opened after the column check, so a refused amount leaves no transaction to undo.
    sql::Transaccion t(con);
    if (!t) return FinSolicitudPago::Falla;
    // Undoes the transaction first, so that what RegistraDocumentoModificado does is not rolled
    // back with it.
    const auto modificada = [&con, &t] {
        t.Deshace();
        RegistraDocumentoModificado(con);
        return FinSolicitudPago::Modificada;
    };
    // Must come before the highest instalment is read: two workstations reading the same maximum
    // would both insert the same next number.
    if (!BloqueaEleccionFolio(con, kTurnoParcialidad)) return FinSolicitudPago::Falla;
    // Claims the receipt at the version it was loaded with; any outcome other than success or
    // failure counts as a change made elsewhere.
    switch (ReclamaVersion(con, kCuerpoEntrada, LlaveEntrada(empresa, s.folio), s.version)) {
        case ReclamoVersion::Hecho: break;
        case ReclamoVersion::Falla: return FinSolicitudPago::Falla;
        default: return modificada();
    }
    // The mark only goes on an unmarked receipt.
    const int marcadas = con.EjecutaCambio(
        QStringLiteral("INSERT INTO COM_EntradaSolPago (SPE_FolioEnt, SPE_FolioOC, SPE_FechaSol, SPE_Factura) "
                       "SELECT ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM COM_EntradaSolPago WHERE SPE_FolioEnt = ?)"),
        {s.folio, s.orden, s.fecha, s.factura, s.folio});
    if (marcadas < 0) return FinSolicitudPago::Falla;
    // No row inserted means the NOT EXISTS found a mark already there, so the claim above is
    // undone too.
    if (marcadas == 0) return modificada();
    // Recalculated inside the transaction instead of trusting what was loaded. At zero the receipt
    // gets its mark but no instalment.
    const std::optional<Moneda> diferencia = DiferenciaOrden(con, empresa, s.folio, s.orden);
    if (!diferencia) return FinSolicitudPago::Falla;
    if (*diferencia != Moneda()) {
        const RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT COALESCE(MAX(OCP_Parcialidad), 0) AS Ultima "
                                                           "FROM COM_OrdenCompraParcialidades WHERE OCP_Folio = ?"),
                                            {s.orden});
        if (!rs) return FinSolicitudPago::Falla;
        // Instalments are numbered per order from 1: with none stored COALESCE gives 0 and this
        // receipt takes 1; with a highest of 2 it takes 3.
        const int32_t ultima = rs->EOF_() ? 0 : NuloALargo(rs->Campo(QStringLiteral("Ultima")));
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO COM_OrdenCompraParcialidades (OCP_Folio, OCP_Parcialidad, "
                                             "OCP_Entrada, OCP_Importe, OCP_Impuesto, OCP_Total) VALUES (?, ?, ?, ?, ?, ?)"),
                              {s.orden, ultima + 1, s.folio, s.importe.Texto(), s.impuesto.Texto(), s.total.Texto()}) != 1)
            return FinSolicitudPago::Falla;
    }
    // The audit entry runs in a savepoint: its failure is shown and does not undo the mark.
    RecordTrace(con, usuario, modulo_bitacora::kSolicitudPagoParcialidad, accion_bitacora::kNuevo,
                TextoBitacoraSolicitud(s, "Marcada"));
    if (!t.Confirma()) return FinSolicitudPago::Falla;
    return FinSolicitudPago::Hecho;
}

// The deleted mark row itself tells whether the request still stands; the version in the request
// is not used here.
FinSolicitudPago CancelaSolicitudPago(sql::Conexion& con, long usuario, const SolicitudPagoEntrada& s)
{
    sql::Transaccion t(con);
    if (!t) return FinSolicitudPago::Falla;
    const auto modificada = [&con, &t] {
        t.Deshace();
        RegistraDocumentoModificado(con);
        return FinSolicitudPago::Modificada;
    };
    const int quitadas = con.EjecutaCambio(QStringLiteral("DELETE FROM COM_EntradaSolPago WHERE SPE_FolioEnt = ?"), {s.folio});
    if (quitadas < 0) return FinSolicitudPago::Falla;
    // Removed elsewhere since the load.
    if (quitadas == 0) return modificada();
    // Zero rows is accepted, because a receipt marked with no difference has no instalment.
    // Matching on the receipt as well leaves the order's other instalments and their numbers
    // untouched.
    if (con.EjecutaCambio(QStringLiteral("DELETE FROM COM_OrdenCompraParcialidades WHERE OCP_Folio = ? AND OCP_Entrada = ?"),
                          {s.orden, s.folio}) < 0)
        return FinSolicitudPago::Falla;
    RecordTrace(con, usuario, modulo_bitacora::kSolicitudPagoParcialidad, accion_bitacora::kCancelacion,
                TextoBitacoraSolicitud(s, "Desmarcada"));
    // Until this succeeds neither deletion is final, so a failure here is reported as Falla.
    if (!t.Confirma()) return FinSolicitudPago::Falla;
    return FinSolicitudPago::Hecho;
}

}  // namespace provexa::entradas
