/*
 * Checks the ledger account and cost centre of the request's lines against the accounting
 * database, and carries changes of the header down to the lines. Each check has three outcomes:
 * accepted, refused, or nothing when the database could not answer, and that third one has to
 * survive up to ValidaRenglones so that a failure is not announced as wrong data. The validations
 * walk the rows in order and stop at the first that does not pass. The cost centre check also
 * edits the line, so it is more than a query.
 */
#include "requests/cuentas_renglones.h"

#include "accountinglink/consulta_contable.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "platform/dialogs/dialogos.h"
#include "requests/controlador_solicitud.h"
#include "requests/reglas_renglones.h"
#include "requests/validaciones_solicitud.h"

namespace provexa::solicitudes {

namespace {

// The line's account formatted; nothing after a failure of the accounting database (reported).
std::optional<QString> Cuenta(const ConexionRef& contable, const ModeloLineasSMS& lineas, int fila)
{
    // A row that does not exist gives an empty key, which CuentaUnica refuses, and not the empty
    // optional reserved for failures.
    const LineaSolicitud* l = lineas.FilaSiExiste(fila);
    if (!l) return QString();
    return LecturaContable([&] { return ClaveDeNiveles(contable, l->nivelesCuenta, kTipoCuenta).trimmed(); });
}

// The checks of one line; nothing when the accounting database could not answer (reported),
// which is no verdict on the line.
std::optional<bool> CuentaExiste(const ConexionRef& contable, const ModeloLineasSMS& lineas, int fila)
{
    const std::optional<QString> cuenta = Cuenta(contable, lineas, fila);
    if (!cuenta) return std::nullopt;
    return CuentaUnica(contable, *cuenta);
}

// Besides judging the line, this empties its cost centre levels when the account uses none, and
// then accepts it. That is why the model is not const here.
std::optional<bool> CuentaUsaCC(const ConexionRef& contable, ModeloLineasSMS& lineas, int fila)
{
    const std::optional<QString> cuenta = Cuenta(contable, lineas, fila);
    if (!cuenta) return std::nullopt;
    LineaSolicitud& l = lineas.Fila(fila);
    const std::optional<QString> cc = LecturaContable([&] { return ClaveDeNiveles(contable, l.nivelesCCosto, kTipoCCosto).trimmed(); });
    if (!cc) return std::nullopt;
    const std::optional<CCostoLinea> r = RevisaCCostoLinea(contable, *cuenta, *cc);
    if (!r) return std::nullopt;
    if (*r == CCostoLinea::NoUsa)
        for (QString& t : l.nivelesCCosto) t.clear();
    return *r != CCostoLinea::Rechaza;
}

}  // namespace

// The account must match exactly one key by prefix. No match means it does not exist; several mean
// longer keys hang below it, so a key that begins three accounts is refused just like an unknown
// one.
std::optional<bool> CuentaUnica(const ConexionRef& contable, const QString& cuenta)
{
    // A blank key would become the bare pattern "%" and count the whole catalogue.
    if (cuenta.trimmed().isEmpty()) return false;
    bool ok = false;
    const QVariant n = contable::Valor(contable, QStringLiteral("SELECT count(*) AS Cuantos FROM CUENTAS WHERE CCTAS LIKE ? ESCAPE '!'"),
                                       {PatronPrefijoCuenta(cuenta.trimmed())}, ok);
    if (!ok) return std::nullopt;
    return NuloALargo(n) == 1;
}

// The cost centre is looked at only if the account uses one; then it must be given and be of the
// last level. Whatever was typed is irrelevant for NoUsa, and the caller decides whether to clear
// it.
std::optional<CCostoLinea> RevisaCCostoLinea(const ConexionRef& contable, const QString& cuenta, const QString& ccosto)
{
    const std::optional<bool> usa = LecturaContable([&] { return CuentaUsaCCosto(contable, cuenta); });
    if (!usa) return std::nullopt;
    if (!*usa) return CCostoLinea::NoUsa;
    if (ccosto.trimmed().isEmpty()) return CCostoLinea::Rechaza;
    const std::optional<bool> ultimo = LecturaContable([&] { return EsUltimoNivel(contable, ccosto.trimmed(), kTipoCCosto); });
    if (!ultimo) return std::nullopt;
    return *ultimo ? CCostoLinea::Acepta : CCostoLinea::Rechaza;
}

// The wildcards and the escape sign itself are preceded by "!", so "50_1" becomes "50!_1%" and its
// underscore matches only an underscore. Queries using the pattern must declare ESCAPE '!'.
QString PatronPrefijoCuenta(const QString& inicio)
{
    QString p;
    for (const QChar c : inicio) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!')) p += QLatin1Char('!');
        p += c;
    }
    return p + QLatin1Char('%');
}

std::optional<ui::BusquedaCatalogo> BusquedaCuentaNivel(int nivel, const QString& superiores)
{
    if (nivel < 1 || nivel > int(gLongitudesCuenta.size())) return std::nullopt;
    // The level's segment inside the key, whose levels are separated by one blank.
    int inicio = 1;
    // With level widths of 4, 3 and 3, level 3 starts at 1 + 5 + 4 = 10, each earlier level adding
    // its width and one blank.
    for (int k = 1; k < nivel; ++k) inicio += gLongitudesCuenta[size_t(k - 1)] + 1;
    const int ancho = gLongitudesCuenta[size_t(nivel - 1)];
    ui::BusquedaCatalogo b;
    b.BDConta = 1;
    b.TipoBD = TipoBaseContable() == 1;
    b.FldTipoDB = true;
    b.TipoFldCve = 1;
    b.FldEnca = QStringLiteral("Catálogo de CUENTAS");
    b.DabaseName = QStringLiteral("Cuentas");
    b.FldName = QStringLiteral("CNOM");
    b.FldCve = QStringLiteral("SUBSTRING(CCTAS, %1, %2)").arg(inicio).arg(ancho);
    b.FldCveMaxLen = ancho;
    b.FldFind = 1;
    b.FldFiltro = QStringLiteral("NIVEL = ?");
    b.FldFiltroValores = {nivel};
    // Below the first level the list is narrowed to accounts under the levels already chosen. The
    // values must be added in the order of the markers in the filter.
    if (nivel > 1) {
        b.FldFiltro += QStringLiteral(" AND CCTAS LIKE ? ESCAPE '!'");
        b.FldFiltroValores << PatronPrefijoCuenta(superiores);
    }
    return b;
}

void RecalculaCuentasRenglones(const ConexionRef& contable, ControladorSolicitud& ctl)
{
    ReglasRenglonesSMS reglas(ctl);
    // Goes one column past the account levels: with 4 levels, columns 1 to 5 are revalidated.
    const int ultimaColumna = ctl.lineas.disposicion.nivelesCuenta + 1;
    for (int fila = 1; fila <= ctl.lineas.RenglonesSMS; ++fila) {
        const LineaSolicitud* l = ctl.lineas.FilaSiExiste(fila);
        if (!l || l->Vacia()) continue;
        // A line whose check failed has been told once; its other levels wait for the user.
        for (int columna = 1; columna <= ultimaColumna; ++columna)
            if (reglas.RevalidaCelda(contable, fila, columna).fallida) break;
    }
}

// The order matters: emptying the accounts clears the cost centres too, so the header's cost
// centre has to be applied last to remain. The result tells whether the effect asked for anything,
// not whether a line really changed.
bool AplicaEfectoRenglones(const ConexionRef& contable, ControladorSolicitud& ctl, const EfectoEncabezado& efecto)
{
    if (efecto.revalidaCuentas) RecalculaCuentasRenglones(contable, ctl);
    if (efecto.vaciaCuentasRenglones) VaciaCuentasRenglones(ctl.lineas);
    if (efecto.ccostoRenglones) AplicaCCostoRenglones(ctl.lineas, *efecto.ccostoRenglones);
    return efecto.revalidaCuentas || efecto.vaciaCuentasRenglones || efecto.ccostoRenglones;
}

// Only the texts are emptied; each list keeps its number of levels.
void VaciaCuentasRenglones(ModeloLineasSMS& lineas)
{
    for (LineaSolicitud& l : lineas.Todas()) {
        for (QString& t : l.nivelesCuenta) t.clear();
        for (QString& t : l.nivelesCCosto) t.clear();
    }
}

void AplicaCCostoRenglones(ModeloLineasSMS& lineas, const QString& centroCosto)
{
    // Without this company parameter the lines keep their own cost centres.
    if (!Parametros().EMP_PttosValidarCuentayCCosto) return;
    const int niveles = std::max(1, lineas.disposicion.nivelesCCosto);
    for (int fila = 1; fila <= lineas.Filas(); ++fila) {
        LineaSolicitud& l = lineas.Fila(fila);
        while (l.nivelesCCosto.size() < niveles) l.nivelesCCosto << QString();
        for (int i = 0; i < l.nivelesCCosto.size(); ++i) l.nivelesCCosto[i] = ExtraeNivel(centroCosto, i + 1, kTipoCCosto);
        if (l.cantidad == Moneda()) break;
    }
}

// A line with data but a zero quantity does not count as a product, and a request without lines
// answers true.
bool SinProductosSMS(const ModeloLineasSMS& lineas)
{
    for (const LineaSolicitud& l : lineas.Todas())
        if (!l.Vacia() && l.cantidad != Moneda()) return false;
    return true;
}

// For callers that need a plain yes or no: a database failure becomes false, indistinguishable
// here from a wrong account.
bool VerificaCuentaExiste(const ConexionRef& contable, const ModeloLineasSMS& lineas, int fila)
{
    return CuentaExiste(contable, lineas, fila).value_or(false);
}

// Like CuentaUsaCC, it may empty the cost centre of the line it checks.
bool VerificaCuentaUsaCC(const ConexionRef& contable, ModeloLineasSMS& lineas, int fila)
{
    return CuentaUsaCC(contable, lineas, fila).value_or(false);
}

namespace {

template <class F>
bool ValidaRenglones(ModeloLineasSMS& lineas, const QString& titulo, F&& verifica)
{
    // The message names the grid row, blank rows included: with row 2 empty, a fault in the second
    // real line is reported as row 3.
    for (int fila = 1; fila <= lineas.RenglonesSMS; ++fila) {
        // A blank row between lines is no line.
        const LineaSolicitud* l = lineas.FilaSiExiste(fila);
        if (!l || l->Vacia()) continue;
        const std::optional<bool> bien = verifica(fila);
        // An empty result also falls through to the return, so a failed check blocks the
        // validation without the message about wrong data.
        if (bien && *bien) continue;
        // A database failure was reported as such: the line's data are not called wrong.
        if (bien) Mensaje(textos::kDatosContablesRenglon.arg(fila), Icono::Informacion, titulo);
        return false;
    }
    return true;
}

}  // namespace

bool ValidaCuentasSMS(const ConexionRef& contable, ModeloLineasSMS& lineas)
{
    return ValidaCuentasSMS(contable, lineas, ControladorSolicitud::Titulo());
}

// The title is a parameter so that another window can use the same check under its own name.
bool ValidaCuentasSMS(const ConexionRef& contable, ModeloLineasSMS& lineas, const QString& titulo)
{
    return ValidaRenglones(lineas, titulo, [&](int fila) { return CuentaExiste(contable, lineas, fila); });
}

bool ValidaCuentasCCostoSMS(const ConexionRef& contable, ModeloLineasSMS& lineas)
{
    return ValidaCuentasCCostoSMS(contable, lineas, ControladorSolicitud::Titulo());
}

// Lines accepted before the refused one keep any cost centre clearing already done to them.
bool ValidaCuentasCCostoSMS(const ConexionRef& contable, ModeloLineasSMS& lineas, const QString& titulo)
{
    return ValidaRenglones(lineas, titulo, [&](int fila) { return CuentaUsaCC(contable, lineas, fila); });
}

}  // namespace provexa::solicitudes
