/*
 * Decides whether a purchase order may go ahead, checking each of its budget lines against the
 * accounting budget. One check receives the lines from its caller; the other two read them with
 * COM_CuentasImportesOC. Each collects the refused lines, and only after the last line shows one
 * message and prints one list of them. True means that no line was refused; false covers both a
 * refusal and a failure, and a failure prints no list.
 */
#include "budget/validacion_orden.h"

#include "budget/comprometido.h"
#include "accountinglink/consulta_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"

namespace provexa {
namespace {

// Used for failures only; the refusal messages are shown without a title.
const QString kTitulo = QStringLiteral("VALIDAR PRESUPUESTO");

// The row the printout works with, whichever check refused the line.
struct Rechazada {
    QString cuenta;
    QString ccosto;
    QString faltante;  // the number of the check's answer; empty for accounts without budget
};

// How a printout describes a cost centre and lays out its lines.
enum class FormatoValidacion { Orden, OrdenCompra, Registradas };

// A text field of a print template, `ancho` characters wide counting both backslashes.

QString Plantilla(FormatoValidacion f)
{
    // Each template is as wide as the rule printed above it: 26 + 31 + 1 + 20 + 37 + 1 + 14 = 130
    // for the order, and 134 for the unregistered accounts. A change in one field must be made up
    // in another, or the columns leave their headings.
    const QString importe = QStringLiteral("###,###,##0.00");
    switch (f) {
    case FormatoValidacion::Orden:
        return impresion::CampoTexto(26) + impresion::CampoTexto(31) + QLatin1Char(' ') + impresion::CampoTexto(20) + impresion::CampoTexto(37) + QLatin1Char(' ') + importe;
    case FormatoValidacion::OrdenCompra:
        return impresion::CampoTexto(25) + QLatin1Char(' ') + impresion::CampoTexto(31) + QLatin1Char(' ') + impresion::CampoTexto(17) + QLatin1Char(' ') + impresion::CampoTexto(39) +
               QLatin1Char(' ') + importe;
    case FormatoValidacion::Registradas:
        return impresion::CampoTexto(18) + QLatin1Char(' ') + impresion::CampoTexto(40) + QStringLiteral("   ") + impresion::CampoTexto(17) + QLatin1Char(' ') +
               impresion::CampoTexto(40) + QStringLiteral("  #,###,##0.00");
    }
    return {};
}

// The column heading: "Cuenta" at the first column, the other two at the columns given (1 the
// first), padded to the width.
QString Encabezado(int ancho, int columnaCC, int columnaFaltante)
{
    // Padding to one column less than the target makes the next word start on it: 58 characters
    // for a heading at column 59. leftJustified does not cut, so a text already longer would push
    // the rest to the right.
    QString t = QStringLiteral("Cuenta");
    t = t.leftJustified(columnaCC - 1, QLatin1Char(' ')) + QStringLiteral("Centro de Costo");
    t = t.leftJustified(columnaFaltante - 1, QLatin1Char(' ')) + QStringLiteral("Faltante");
    return t.leftJustified(ancho, QLatin1Char(' '));
}

// The name of the cost centre's first level, read on the accounting connection given.
QString NombrePrimerNivel(const ConexionRef& contable, const QString& clave, bool& hay)
{
    // An empty key answers at once, without a query. The caller must look at `hay`, since an empty
    // name alone does not tell a missing row from a blank name.
    hay = false;
    if (clave.isEmpty()) return {};
    bool ok = true;
    const QVariant v =
        contable::Valor(contable, QStringLiteral("SELECT CCTO_NOM FROM [Centros de Costo] WHERE CCTO_CVE = ?"), {clave}, ok);
    // A failed query and a NULL name both count as no row, which sends the caller to the whole
    // name alone.
    hay = ok && !v.isNull();
    return NuloATexto(v).trimmed();
}

// The description of a refused line's cost centre: its first level's name, ", " and the whole
// cost centre's name; the whole name alone when the first level has no row.
QString DescripcionCCosto(const ConexionRef& contable, const QString& ccosto, FormatoValidacion f)
{
    // The list of unregistered accounts takes two characters whatever the mask says; the others
    // use the mask's first level. Without a mask the width is 0, the key is empty and only the
    // whole name is printed.
    const int ancho = f == FormatoValidacion::Registradas ? 2 : (gLongitudesCCosto.empty() ? 0 : gLongitudesCCosto.front());
    bool hay = false;
    const QString primero = NombrePrimerNivel(contable, ccosto.left(ancho).trimmed(), hay);
    if (!hay) return BuscaNombreCCosto(contable, ccosto);
    // With a single level in the mask, the first level is already the whole cost centre, so its
    // name is not printed twice.
    if (f == FormatoValidacion::OrdenCompra && gLongitudesCCosto.size() <= 1) return primero;
    return primero + QStringLiteral(", ") + BuscaNombreCCosto(contable, ccosto);
}

// Looks up the names while printing, on the accounting connection given, so the lines need to
// carry only keys and the shortfall.
void ImprimeRechazadas(const ConexionRef& contable, const QString& titulo, const QString& encabezado, FormatoValidacion f, const std::vector<Rechazada>& lineas)
{
    const bool registradas = f == FormatoValidacion::Registradas;
    // Must agree with the width of the templates and with the heading columns below: "Faltante"
    // has 8 letters and ends at the edge, from column 123 to 130 or from 127 to 134.
    const int ancho = registradas ? 134 : 130;
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(titulo);
    if (!encabezado.isEmpty()) gImpresora.AgregaEncabezado(encabezado);
    gImpresora.AgregaEncabezado(Encabezado(ancho, registradas ? 63 : 59, registradas ? 127 : 123));
    gImpresora.AgregaEncabezado(QString(ancho, QLatin1Char('-')));
    const QString plantilla = Plantilla(f);
    for (const Rechazada& r : lineas) {
        const QString descripcion = DescripcionCCosto(contable, r.ccosto, f);
        // An account without budget has no shortfall to show, so no value is passed for the
        // amount.
        if (registradas)
            gImpresora.ImprimeFormato(plantilla, r.cuenta, BuscaNombreCuenta(contable, r.cuenta), r.ccosto, descripcion);
        else
            gImpresora.ImprimeFormato(plantilla, r.cuenta, BuscaNombreCuenta(contable, r.cuenta), r.ccosto, descripcion,
                                      r.faltante);
    }
    if (f != FormatoValidacion::Orden) gImpresora.SaltoPagina();
    gImpresora.TerminaDocumento();
}

// Returns false so that a check can report the failure and leave in one statement.
bool Falla(const QString& descripcion)
{
    Mensaje(QStringLiteral("Error: ") + descripcion, Icono::Critico, kTitulo);
    return false;
}

const QString kSinPresupuesto =
    QStringLiteral("No hay suficiente presupuesto para una o mas de las cuentas. La orden de compra no puede ser generada.");

// "SI," or "NO," and the number: whether the line was refused, and its number.
bool EsNo(const QString& respuesta, QString& numero)
{
    // Takes everything after the first comma, so a number with its own commas stays whole:
    // "NO,1,500.00" gives "1,500.00". The number is filled in for "SI" too; the result is true
    // only for an exact "NO".
    numero = respuesta.section(QLatin1Char(','), 1);
    return respuesta.section(QLatin1Char(','), 0, 0) == QLatin1String("NO");
}

// The order's budget lines as COM_CuentasImportesOC gives them; false after a failure (already
// reported by the database-error handler).
bool LineasDeLaOrden(const ConexionRef& empresa, long consecutivo, long grupo, long numero,
                     std::vector<LineaPresupuestoOrden>& lineas)
{
    // The long arguments are converted because QVariant has no constructor for long, and the call
    // would be ambiguous.
    const RecordsetRef rs = EjecutaSP(empresa, true, QStringLiteral("COM_CuentasImportesOC"),
                                      {qlonglong(consecutivo), qlonglong(grupo), qlonglong(numero)});
    if (!rs) return false;
    // Rows are added to the vector without clearing it, so callers pass an empty one. The fields
    // stay variants, and each check converts them as it needs.
    for (; !rs->EOF_(); rs->MoveNext())
        lineas.push_back({rs->Campo(QStringLiteral("Cuenta")), rs->Campo(QStringLiteral("CCosto")),
                          rs->Campo(QStringLiteral("Importe"))});
    return true;
}

}  // namespace

// Works on lines the caller already holds, so the order need not be stored yet.
bool ValidaPresupuestoOrden(const ContextoSesion& ctx, int renglones, const QVariant& fechaDocumento, long cotizacion, long grupo, long numero,
                            long folioSolicitud, const std::vector<LineaPresupuestoOrden>& lineas)
{
    std::vector<LineaRechazada> rechazadas;
    // The smaller of the two counts keeps the index inside the vector; lines past `renglones` are
    // not checked.
    const int n = std::min<int>(renglones, int(lineas.size()));
    for (int i = 0; i < n; ++i) {
        const LineaPresupuestoOrden& l = lineas[size_t(i)];
        const QString respuesta = ValidaImportePorCuentaVar(ctx, fechaDocumento, l.Cuenta, l.Importe, l.CCosto);
        // An empty answer means the check itself failed. It ends the validation at once, and lines
        // refused before it are not printed.
        if (respuesta.isEmpty())
            return Falla(QStringLiteral("No se pudo validar el presupuesto de la cuenta ") + NuloATexto(l.Cuenta));
        QString faltante;
        // Account and cost centre may arrive in quotes; these are removed because the keys are
        // later used to look up names.
        if (EsNo(respuesta, faltante))
            rechazadas.push_back({NuloATexto(l.Cuenta).remove(QLatin1Char('\'')).trimmed(),
                                  NuloATexto(l.CCosto).remove(QLatin1Char('\'')).trimmed(), faltante});
    }
    if (rechazadas.empty()) return true;
    AvisaOrdenSinPresupuesto(ctx.contable, cotizacion, grupo, numero, folioSolicitud, rechazadas);
    return false;
}

// Makes no check of its own: it takes lines already refused, shows the message and then prints
// them.
void AvisaOrdenSinPresupuesto(const ConexionRef& contable, long cotizacion, long grupo, long numero, long folioSolicitud,
                              const std::vector<LineaRechazada>& lineas)
{
    std::vector<Rechazada> rechazadas;
    for (const LineaRechazada& l : lineas) rechazadas.push_back({l.cuenta, l.ccosto, l.faltante});
    Mensaje(kSinPresupuesto, Icono::Informacion);
    ImprimeRechazadas(contable, QStringLiteral("Cuentas Sin Presupuesto para la solicitud ") + QString::number(folioSolicitud),
                      QStringLiteral("Cotización: %1, Grupo: %2 y No.: %3").arg(cotizacion).arg(grupo).arg(numero),
                      FormatoValidacion::Orden, rechazadas);
}

// Reads the lines from the database by request, group and number; `consecutivoCompras` serves only
// for the heading of the printout.
bool ValidaPresupuestoOrdenCompra(const ContextoSesion& ctx, int renglones, const QString& ccostoDocumento, const QVariant& fechaDocumento,
                                  long consecutivoSolicitud, long grupo, long numero, long consecutivoCompras)
{
    // The cost centre of each line is used, not the one of the document.
    Q_UNUSED(ccostoDocumento);
    std::vector<LineaPresupuestoOrden> lineas;
    // The failure has already been reported, so no second message is shown.
    if (!LineasDeLaOrden(ctx.empresa, consecutivoSolicitud, grupo, numero, lineas)) return false;
    const QString fecha = NuloATexto(fechaDocumento);
    std::vector<Rechazada> rechazadas;
    for (const LineaPresupuestoOrden& l : lineas) {
        const QString cuenta = NuloATexto(l.Cuenta).trimmed();
        const QString ccosto = NuloATexto(l.CCosto).trimmed();
        // The cost centre is sent to the check only if the account's budget is kept by cost
        // centre; otherwise an empty one is sent. The printout still shows the line's own.
        const QString cc = PresupuestoPorCCosto(CuentaUsaCCosto(ctx.contable, cuenta)) ? ccosto : QString();
        const QString respuesta = ValidaImportePorCuenta(ctx, fecha, cuenta, LeeMoneda(l.Importe), cc);
        if (respuesta.isEmpty())
            return Falla(QStringLiteral("No se pudo validar el presupuesto de la cuenta ") + cuenta);
        QString faltante;
        if (!EsNo(respuesta, faltante)) continue;
        // Up to one refused line more than `renglones` is accepted: with 3, a fourth still enters
        // the list and a fifth ends the check as a failure, without a printout.
        if (int(rechazadas.size()) >= renglones + 1)
            return Falla(QStringLiteral("Hay más cuentas sin presupuesto que renglones en la orden"));
        rechazadas.push_back({cuenta, ccosto, faltante});
    }
    // An order for which the procedure gave no lines also passes here.
    if (rechazadas.empty()) return true;
    Mensaje(kSinPresupuesto, Icono::Informacion);
    ImprimeRechazadas(ctx.contable, QStringLiteral("Cuentas Sin Presupuesto para la solicitud ") +
                                        QString::number(consecutivoSolicitud),
                      QStringLiteral("Consecutivo de Compras: ") + QString::number(consecutivoCompras),
                      FormatoValidacion::OrdenCompra, rechazadas);
    return false;
}

// Asks only whether each account and cost centre has a budget; neither amounts nor a date take
// part.
bool ValidaCuentasRegistradas(const ContextoSesion& ctx, int renglones, long consecutivoSolicitud, long grupo, long numero)
{
    Q_UNUSED(renglones);
    std::vector<LineaPresupuestoOrden> lineas;
    if (!LineasDeLaOrden(ctx.empresa, consecutivoSolicitud, grupo, numero, lineas)) return false;
    std::vector<Rechazada> rechazadas;
    for (const LineaPresupuestoOrden& l : lineas) {
        const QString cuenta = NuloATexto(l.Cuenta).trimmed();
        const QString ccosto = NuloATexto(l.CCosto).trimmed();
        // The shortfall stays empty, as there is no budget to measure it against.
        if (!ExistePresupuestoCuenta(ctx.contable, cuenta, ccosto)) rechazadas.push_back({cuenta, ccosto, {}});
    }
    if (rechazadas.empty()) return true;
    Mensaje(QStringLiteral("Una o mas de las cuentas no esta registrada en Presupuestos. La orden de compra no puede ser "
                           "generada."),
            Icono::Informacion);
    // Request, group and number already stand in the title, so the extra heading is passed empty
    // and no line is added for it.
    ImprimeRechazadas(ctx.contable, QStringLiteral("Cuentas sin Registro en Presupuesto %1, grupo %2 y numero %3")
                          .arg(consecutivoSolicitud)
                          .arg(grupo)
                          .arg(numero),
                      {}, FormatoValidacion::Registradas, rechazadas);
    return false;
}

}  // namespace provexa
