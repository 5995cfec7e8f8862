/*
 * Backs the windows that follow up an existing purchase order: it checks a folio, works out the
 * order's totals, reads and saves its release, and looks up its payment mark and the name of an
 * accounting voucher type. The functions keep no state between calls; figures travel in the
 * caller's vector of lines, which the totals fill in place and DatosBITdeOC reads afterwards, so
 * the totals must run first. Readers tell a failed read from an empty result where their return
 * type allows it. GrabaLiberacion changes the order, inside one transaction.
 */
#include "purchasing/seguimiento_orden.h"

#include "accountinglink/consulta_contable.h"
#include "core/basedatos.h"
#include "core/redondeo.h"
#include "core/version_documento.h"
#include "platform/sql/transaccion.h"
#include "requests/impuestos_solicitud.h"

namespace provexa::compras::seguimiento {

namespace {

// A release date on or before this one marks the order but keeps no release row.
const QDate kLimiteRenglonLiberacion(1999, 1, 1);
// Stands for "no release" in the date checks below, and is also the date part stored with
// ORDC_HoraLib, where just the time counts.
const QDate kSinLiberacion(1900, 1, 1);

}  // namespace

// Cancellation and payment request use the simple sums, which ignore `decimales`; the other
// windows go through the order module's own calculation, with its last argument true for a reprint
// alone. Either way the lines are passed by reference to be filled in.
TotalesOrden CalculaTotales(std::vector<RenglonOrden>& renglones, VentanaSeguimiento ventana, int decimales)
{
    if (ventana == VentanaSeguimiento::Cancelacion || ventana == VentanaSeguimiento::SolicitudPago)
        return CalculaTotalesSimple(renglones);
    return orden::CalculaTotales(renglones, decimales, ventana == VentanaSeguimiento::Reimpresion);
}

// Fills amount, tax and total of each line and adds them up. A line of 3 at 10.50 gets 31.50; with
// a tax of 5.04 its total is 36.54. An empty vector gives zero totals, provided the empty sums
// have a value.
TotalesOrden CalculaTotalesSimple(std::vector<RenglonOrden>& renglones)
{
    TotalesOrden t;
    // A line's amount or a sum past the money type makes the order's figures no amount (`cabe`
    // false, every figure 0): never a line taken as 0.00 or a total short of a line.
    TotalExacto subtotal, impuestos, totales;
    for (RenglonOrden& r : renglones) {
        const std::optional<Moneda> importe = Moneda::Producto(r.cantidad, r.precio);
        if (!importe) t.cabe = false;
        // The line still needs some value here because the tax below is computed from it; the flag
        // set above is what marks it as not real.
        r.importe = importe.value_or(Moneda());  // no amount: `cabe` is false
        // The order's own tax routine, in cents, so that these windows show the tax the order has.
        const std::optional<Moneda> impuesto = r.tasa ? orden::ImpuestoOrden(r.importe, *r.tasa, 2) : Moneda();
        if (!impuesto) t.cabe = false;
        r.impuesto = impuesto.value_or(Moneda());  // no amount: `cabe` is false
        // A line without a rate has a tax of 0 and so still gets a total; a tax that does not fit
        // leaves the total without a value too.
        const std::optional<Moneda> total = impuesto ? Moneda::Suma(r.importe, r.impuesto) : std::nullopt;
        if (!total) t.cabe = false;
        r.total = total.value_or(Moneda());  // no amount: `cabe` is false
        subtotal.Agrega(r.importe);
        impuestos.Agrega(r.impuesto);
        totales.Agrega(total);
    }
    // Every line may fit by itself while their sum does not, so the sums are checked separately
    // from the lines.
    if (!subtotal.Valor() || !impuestos.Valor() || !totales.Valor()) t.cabe = false;
    if (!t.cabe) {
        // Starting again from a fresh object clears any figure already set. The lines keep what
        // the loop wrote to them, so callers have to look at `cabe` and not at the lines.
        t = TotalesOrden();
        t.cabe = false;
        return t;
    }
    t.sumaSubtotal = t.subtotal = *subtotal.Valor();
    t.sumaImpuesto = t.impuesto = *impuestos.Valor();
    t.sumaTotal = t.total = *totales.Valor();
    return t;
}

Moneda AjusteCentavo(Moneda& importe, Moneda neto, Moneda impuesto)
{
    return solicitudes::BalanceaCentavoRedondeado(importe, neto, impuesto);
}

// Lines with a blank code are left out of the count and of both sums. The amount adds the stored
// `importe` and `impuesto`, so it is right only after the totals have filled them; the product is
// recomputed just to learn whether it fits.
QString DatosBITdeOC(const std::vector<RenglonOrden>& renglones)
{
    int n = 0;
    TotalExacto cantidad, importe;
    for (const RenglonOrden& r : renglones) {
        if (r.codigo.trimmed().isEmpty()) continue;
        ++n;
        cantidad.Agrega(r.cantidad);
        // A line whose quantity × price does not fit holds 0 (the totals have no figures): no amount.
        importe.Agrega(Moneda::Producto(r.cantidad, r.precio) ? Moneda::Suma(r.importe, r.impuesto) : std::nullopt);
    }
    // A sum past the money type is written as no figure, never as a smaller one.
    return orden::TextoDatosBITdeOC(n, cantidad.Valor(), importe.Valor());
}

// Outcomes not listed here, acceptance among them, give an empty text.
QString FolioValidado::Mensaje() const
{
    switch (fin) {
    case Fin::SinFolio: return textos::kFaltaFolio;
    case Fin::NoExiste: return textos::kNoExiste;
    case Fin::SinRenglones: return textos::kSinRenglones;
    default: return {};
    }
}

// Checks run from cheapest to dearest: the number itself, the header, then the existence of lines.
// When a read fails, `fin` keeps the value it was constructed with; if that happens on the last
// query the header fields are already filled, so `fin` must be checked before they are used.
FolioValidado ValidaFolioOrden(const ConexionRef& con, int32_t folio, VentanaSeguimiento ventana)
{
    using Fin = FolioValidado::Fin;
    FolioValidado v;
    if (folio < 1) {
        v.fin = Fin::SinFolio;
        return v;
    }
    // An order whose delivery warehouse is not in the catalogue reads as not existing.
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT O.ORDC_TipoORDEN, O.ORDC_EntregarEN, O.ORDC_FechaELAB, O.SMSC_ConsecCOM, O.SCOC_Grupo, "
                       "O.SCOC_Numero, O.ORDC_EstatusC, A.ALM_Nombre FROM COM_OrdenCOMPRA O INNER JOIN INV_Almacen A "
                       "ON O.ORDC_EntregarEN = A.ALM_Clave WHERE O.SMSC_FolioORC = ?"),
        {folio});
    if (!rs) return v;
    if (rs->EOF_()) {
        v.fin = Fin::NoExiste;
        return v;
    }
    v.tipoOrden = NuloAEntero(rs->Campo(QStringLiteral("ORDC_TipoORDEN")));
    v.entregarEn = NuloALargo(rs->Campo(QStringLiteral("ORDC_EntregarEN")));
    if (v.entregarEn > 0) v.nombreAlmacen = NuloATexto(rs->Campo(QStringLiteral("ALM_Nombre")));
    v.fechaElab = NuloAFecha(rs->Campo(QStringLiteral("ORDC_FechaELAB")));
    v.consecCOM = NuloALargo(rs->Campo(QStringLiteral("SMSC_ConsecCOM")));
    v.grupo = NuloALargo(rs->Campo(QStringLiteral("SCOC_Grupo")));
    v.numero = NuloALargo(rs->Campo(QStringLiteral("SCOC_Numero")));
    v.estatus = NuloATexto(rs->Campo(QStringLiteral("ORDC_EstatusC")));
    const auto lineas =
        ExisteConReintento(con, QStringLiteral("SELECT 1 FROM COM_OrdenCOMPRAD WHERE SMSC_FolioORC = ?"), {folio});
    if (!lineas) return v;
    v.fin = *lineas ? Fin::Aceptado : Fin::SinRenglones;
    return v;
}

// No value means the read failed. An order that is not released, or does not exist, gives a state
// with `liberada` false; a released one may still carry a null date.
std::optional<EstadoLiberacion> LeeLiberacion(const ConexionRef& con, int32_t folio)
{
    const RecordsetRef rs = LeeConReintento(
        con, QStringLiteral("SELECT ORDC_FechaLib FROM COM_OrdenCOMPRA WHERE ORDC_Liberada = 1 AND SMSC_FolioORC = ?"),
        {folio});
    if (!rs) return std::nullopt;
    EstadoLiberacion e;
    if (!rs->EOF_()) {
        e.liberada = true;
        e.fecha = NuloAFecha(rs->Campo(0));
    }
    return e;
}

// True only when both dates are real and the order is strictly later: released on 4 March and
// ordered on 5 March gives true, the same day gives false. A missing date or the 1900-01-01 marker
// gives false.
bool LiberacionAnteriorAOrden(const QDate& liberacion, const QDate& fechaOrden)
{
    return liberacion.isValid() && liberacion > kSinLiberacion && fechaOrden.isValid() && fechaOrden > liberacion;
}

// Header and release row are saved together, and Grabada is returned only once the commit has
// succeeded; the failure exits leave before Confirma.
FinLiberacion GrabaLiberacion(sql::Conexion& con, int32_t folio, const QDate& fecha, const QDateTime& ahora)
{
    if (!fecha.isValid() || fecha <= kSinLiberacion) return FinLiberacion::SinFecha;
    sql::Transaccion t(con);
    if (!t) return FinLiberacion::Falla;
    // The header first: it locks the order, and a cancelled one stops the save before the
    // release row is touched.
    const int marcadas = con.EjecutaCambio(
        QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_FechaLib = ?, ORDC_HoraLib = ?, ORDC_Liberada = 1, ") +
            SumaVersion() + QStringLiteral(" WHERE SMSC_FolioORC = ? AND COALESCE(ORDC_EstatusC, '') <> 'C'"),
        {fecha.startOfDay(), QDateTime(kSinLiberacion, ahora.time()), folio});
    if (marcadas < 0) return FinLiberacion::Falla;
    // No row matched: the order is cancelled or the folio does not exist, and both come back as
    // Cancelada. COALESCE lets an order with a null status through.
    if (marcadas == 0) {
        t.Deshace();
        RegistraDocumentoModificado(con);
        return FinLiberacion::Cancelada;
    }
    const int cambiadas = con.EjecutaCambio(
        QStringLiteral("UPDATE COM_LiberacionORDENCOMPRA SET COM_FechaLIBERACION = ? WHERE SMSC_FolioORC = ?"),
        {fecha.startOfDay(), folio});
    if (cambiadas < 0) return FinLiberacion::Falla;
    // The row is inserted only when the update found none, which avoids a second one. A date such
    // as 1998-05-01 updates an existing row but does not create one.
    if (cambiadas == 0 && fecha > kLimiteRenglonLiberacion &&
        con.EjecutaCambio(QStringLiteral("INSERT INTO COM_LiberacionORDENCOMPRA (SMSC_FolioORC, COM_FechaLIBERACION) "
                                         "VALUES (?, ?)"),
                          {folio, fecha.startOfDay()}) != 1)
        return FinLiberacion::Falla;
    if (!t.Confirma()) return FinLiberacion::Falla;
    return FinLiberacion::Grabada;
}

// Two levels of optional: the outer one is empty when the read failed, the inner one when the
// order has no payment mark in force. Of several marks not cancelled, the one with the highest
// PAG_Consecutivo is taken.
std::optional<std::optional<MarcaPagada>> LeeMarcaPagada(const ConexionRef& con, int32_t folio)
{
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT PAG_Poliza, PAG_Tipo, PAG_Fecha FROM COM_OrdenCompraPagada "
                       "WHERE PAG_FolioOC = ? AND COALESCE(PAG_Estatus, '') <> 'C' ORDER BY PAG_Consecutivo DESC"),
        {folio});
    if (!rs) return std::nullopt;
    if (rs->EOF_()) return std::optional<MarcaPagada>();
    MarcaPagada m;
    m.poliza = NuloALargo(rs->Campo(QStringLiteral("PAG_Poliza")));
    m.tipo = NuloATexto(rs->Campo(QStringLiteral("PAG_Tipo")));
    m.fecha = NuloAFecha(rs->Campo(QStringLiteral("PAG_Fecha")));
    return std::optional<MarcaPagada>(m);
}

// Cuts a fixed-width text into slots: the first non-blank character is the letter, the rest the
// name. With width 12 and name width 11, "DDIARIO     EEGRESOS" gives D with DIARIO and E with
// EGRESOS.
std::vector<TipoPoliza> TiposPoliza(const QString& valor, int ancho, int anchoNombre)
{
    std::vector<TipoPoliza> tipos;
    // Keeps the default name width, `ancho - 4`, at 1 or more, and stops a width of 0 from looping
    // forever.
    if (ancho < 5) return tipos;
    if (anchoNombre < 0) anchoNombre = ancho - 4;
    for (int p = 0; p < valor.size(); p += ancho) {
        const QString letra = valor.mid(p, ancho - 1).trimmed().left(1).toUpper();
        // Blank slots are dropped, so an index in the result is not the slot's position in the
        // text.
        if (letra.isEmpty()) continue;
        tipos.push_back({letra, valor.mid(p, anchoNombre).trimmed().mid(1)});
    }
    return tipos;
}

// An empty type, a failed read, no row and an unlisted letter all return no value. The whole
// trimmed type is compared with a single letter, so a longer one finds nothing; if a letter is
// repeated, the first slot wins.
std::optional<QString> NombreTipoPoliza(const ConexionRef& contable, const QString& tipo, ListaTiposPoliza lista)
{
    const QString buscado = tipo.trimmed().toUpper();
    if (buscado.isEmpty()) return std::nullopt;
    const bool registro = lista == ListaTiposPoliza::Registro;
    const RecordsetRef rs =
        registro ? contable::Consulta(contable, QStringLiteral("SELECT VALOR FROM REGISTRO WHERE CLAVE = ?"),
                                      {QStringLiteral("TPOL1")})
                 : contable::Consulta(contable, QStringLiteral("SELECT TIPPOL1 AS VALOR FROM TIPOPOL"), {});
    if (!rs || rs->EOF_()) return std::nullopt;
    // Read as stored: the slots count from the first character.
    const QString valor = rs->Campo(QStringLiteral("VALOR")).toString();
    // The two sources are laid out differently: the registry value uses the default widths, the
    // TIPOPOL column 12 characters per slot with the name within the first 11.
    for (const TipoPoliza& t : registro ? TiposPoliza(valor) : TiposPoliza(valor, 12, 11))
        if (t.letra == buscado) return t.nombre;
    return std::nullopt;
}

}  // namespace provexa::compras::seguimiento
