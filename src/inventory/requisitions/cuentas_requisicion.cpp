/*
 * Works out the account of a requisition line and whether it has a budget. DerivaCuentaRq fills
 * the level cells, and ArmaCuenta pads and joins such cells into the formatted account that the
 * budget look-ups match as a prefix. RevisaPresupuestoExtendida and RevisaCCostoEstandar turn
 * those look-ups into a PresupuestoRq, which MensajePresupuesto and TituloPresupuesto put into
 * words. Budgets are read on the accounting connection and exempt major accounts on the other one,
 * and a failed read is kept apart from a missing row throughout.
 */
#include "inventory/requisitions/cuentas_requisicion.h"

#include "accountinglink/consulta_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "requests/cuentas_renglones.h"

namespace provexa::requisiciones {

QString PrimerNivelDePartida(const QString& partida)
{
    // Item 411 gives 5241 and item 210 gives 5121; a blank item still gives 51.
    return QStringLiteral("5") + (partida.startsWith(QLatin1Char('4')) ? QStringLiteral("2") : QStringLiteral("1")) +
           partida.left(2);
}

// Works by precedence: in mode Ninguna the cells come back untouched even with an alternate item;
// in the other modes an alternate item beats the product, whose keys count only after that.
QStringList DerivaCuentaRq(const ConfiguracionRequisicion& config, const std::vector<int>& anchos, QStringList celdas,
                           const ClavesProductoRq& producto, const QString& departamento,
                           const QString& partidaAlterna)
{
    using D = ConfiguracionRequisicion::Derivacion;
    const D modo = config.DerivacionCuenta();
    if (modo == D::Ninguna) return celdas;
    auto ancho = [&](int nivel) { return nivel >= 1 && nivel <= int(anchos.size()) ? anchos[nivel - 1] : 0; };
    auto rellena = [&](const QString& clave, int nivel) {
        const QString t = clave.trimmed();
        const QString r = ancho(nivel) > 0 && !t.isEmpty() ? RellenaCeros(t, ancho(nivel)) : t;
        return r.isEmpty() ? t : r;
    };
    // Levels count from 1, so a level configured as 0, or past the last cell, switches its key
    // off. With siempre false, a cell that already holds text keeps it.
    auto pon = [&](int nivel, const QString& valor, bool siempre) {
        if (nivel < 1 || nivel > celdas.size()) return;
        if (siempre || celdas[nivel - 1].trimmed().isEmpty()) celdas[nivel - 1] = valor;
    };
    const QString alterna = partidaAlterna.trimmed();
    // Item 4110 puts 5241, 411 and 4110 on levels 1 to 3 whatever they held; deeper levels keep
    // their text.
    if (!alterna.isEmpty()) {
        pon(1, PrimerNivelDePartida(alterna), true);
        pon(2, rellena(alterna.left(3), 2), true);
        pon(3, alterna, true);
        return celdas;
    }
    if (modo == D::VaciaNivel1) {
        pon(1, QString(), true);
        return celdas;
    }
    const bool siempre = modo == D::Sobrescribe;
    pon(config.nivelLinea, rellena(producto.linea, config.nivelLinea), siempre);
    pon(config.nivelSubLinea, rellena(producto.subLinea, config.nivelSubLinea), siempre);
    pon(config.nivelSubSubLinea, rellena(producto.subSubLinea, config.nivelSubSubLinea), siempre);
    // This key and the department are written whatever the mode, so a blank one empties its cell.
    pon(config.nivelSubSubSubLinea, rellena(producto.subSubSubLinea, config.nivelSubSubSubLinea), true);
    pon(config.nivelDepto, rellena(departamento, config.nivelDepto), true);
    QString partida;
    switch (config.nivelPartida) {
    case 1: partida = rellena(producto.linea, config.nivelLinea); break;
    case 2: partida = rellena(producto.subLinea, config.nivelSubLinea); break;
    case 3: partida = rellena(producto.subSubLinea, config.nivelSubSubLinea); break;
    case 4: partida = rellena(producto.subSubSubLinea, config.nivelSubSubSubLinea); break;
    default: break;
    }
    // Comes last, so in Sobrescribe mode it replaces a key that was placed on level 1.
    pon(1, PrimerNivelDePartida(partida), siempre);
    return celdas;
}

QString ArmaCuenta(const ConexionRef& contable, QStringList& celdas, const std::vector<int>& anchos)
{
    QString crudo;
    for (int i = 0; i < celdas.size(); ++i) {
        const QString t = celdas[i].trimmed();
        // A gap ends the account: cells 5, blank and 21 give only the first, and the later one is
        // neither padded nor joined.
        if (t.isEmpty()) break;
        const QString r = i < int(anchos.size()) ? RellenaCeros(t, anchos[i]) : t;
        celdas[i] = r.isEmpty() ? t : r;
        crudo += celdas[i];
    }
    return crudo.isEmpty() ? QString() : FormateaCuenta(contable, crudo);
}

std::optional<bool> CuentaMayorSeValida(const ConexionRef& con, const QString& cuentaMayor)
{
    // The text is turned into a number and back, so 0500 is looked up as 500, and a text that is
    // no number as 0.
    const RecordsetRef rs =
        LeeConReintento(con, QStringLiteral("SELECT 1 FROM GEN_Empresa_CuentaNoValidar WHERE EMP_Cuenta = ?"),
                        {QString::number(ValorNumerico(cuentaMayor))});
    if (!rs) return std::nullopt;
    return rs->EOF_();
}

namespace {

std::optional<bool> HayFilaContableRq(const ConexionRef& contable, const QString& sql, const QVariantList& valores)
{
    bool ok = false;
    const QVariant n = contable::Valor(contable, sql, valores, ok);
    if (!ok) return std::nullopt;
    return NuloALargo(n) > 0;
}

}  // namespace

std::optional<bool> HayPresupuestoCuenta(const ConexionRef& contable, const QString& cuenta)
{
    return HayFilaContableRq(contable, QStringLiteral("SELECT COUNT(*) FROM [Presupuestos] WHERE PCTAS LIKE ? ESCAPE '!' AND "
                                            "PPREG = 'S'"),
                             {solicitudes::PatronPrefijoCuenta(cuenta)});
}

std::optional<bool> HayPresupuestoCCosto(const ConexionRef& contable, const QString& cuenta, const QString& ccosto)
{
    return HayFilaContableRq(contable, QStringLiteral("SELECT COUNT(*) FROM [Presupuestos Adicionales] WHERE PCTAS LIKE ? ESCAPE "
                                            "'!' AND PCONTAD = ? AND PPREG = 'S'"),
                             {solicitudes::PatronPrefijoCuenta(cuenta), ccosto.trimmed()});
}

// The flags are tried in order and the first one set decides; with none set, nothing is read and
// the line is accepted. A blank cost centre is accepted unread wherever the cost centre would be
// looked up.
PresupuestoRq RevisaPresupuestoExtendida(const ConexionRef& contable, const ConfiguracionRequisicion& config, const QString& cuenta,
                                         const QString& ccosto, bool usaCCosto)
{
    auto veredicto = [&](std::optional<bool> hay, PresupuestoRq sin) {
        // Tested first, so a failed read gives Falla even where sinPresupuesto would let a missing
        // budget pass.
        if (!hay) return PresupuestoRq::Falla;
        if (*hay || config.sinPresupuesto) return PresupuestoRq::Acepta;
        return sin;
    };
    const bool conCCosto = !ccosto.trimmed().isEmpty();
    if (config.soloCuenta) return veredicto(HayPresupuestoCuenta(contable, cuenta), PresupuestoRq::SinPresupuestoCuenta);
    if (config.cuentaYCCosto) {
        if (!conCCosto) return PresupuestoRq::Acepta;
        return veredicto(HayPresupuestoCCosto(contable, cuenta, ccosto), PresupuestoRq::SinPresupuestoCCosto);
    }
    if (config.mixto) {
        if (usaCCosto)
            return conCCosto ? veredicto(HayPresupuestoCCosto(contable, cuenta, ccosto), PresupuestoRq::SinPresupuestoCCosto)
                             : PresupuestoRq::Acepta;
        return veredicto(HayPresupuestoCuenta(contable, cuenta), PresupuestoRq::SinPresupuestoCuenta);
    }
    return PresupuestoRq::Acepta;
}

PresupuestoRq RevisaCCostoEstandar(const ConexionRef& contable, const ConfiguracionRequisicion& config, const ConexionRef& con,
                                   const QString& cuenta, const QString& ccosto, const QString& cuentaMayor)
{
    const auto hay = config.soloCuenta ? HayPresupuestoCuenta(contable, cuenta) : HayPresupuestoCCosto(contable, cuenta, ccosto);
    if (!hay) return PresupuestoRq::Falla;
    if (*hay) return PresupuestoRq::Acepta;
    // The exemption is read only once no budget was found. A miss by account alone also ends in
    // SinPresupuestoCCosto.
    const auto seValida = CuentaMayorSeValida(con, cuentaMayor);
    if (!seValida) return PresupuestoRq::Falla;
    return *seValida ? PresupuestoRq::SinPresupuestoCCosto : PresupuestoRq::Acepta;
}

QString MensajePresupuesto(PresupuestoRq r, bool extendida, const QString& cuenta, const QString& ccosto)
{
    switch (r) {
    case PresupuestoRq::SinPresupuestoCuenta: return QStringLiteral("NO EXISTE PRESUPUESTO para la cuenta ") + cuenta;
    case PresupuestoRq::SinPresupuestoCCosto:
        if (!extendida) return QStringLiteral("No existe el CENTRO DE COSTO para la cuenta ") + cuenta + QStringLiteral(", Verifique...");
        return QStringLiteral("No existe presupuesto para el CENTRO DE COSTO ") + ccosto.trimmed() +
               QStringLiteral(" y la CUENTA ") + cuenta + QStringLiteral(", Verifique...");
    default: return {};
    }
}

QString TituloPresupuesto(PresupuestoRq r)
{
    return r == PresupuestoRq::SinPresupuestoCuenta ? textos::kTituloPresupuesto : textos::kTituloCentroCosto;
}

}  // namespace provexa::requisiciones
