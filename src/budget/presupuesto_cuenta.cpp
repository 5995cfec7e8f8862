#include "budget/presupuesto_cuenta.h"

#include <QDate>
#include <QHash>
#include <QtGlobal>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "budget/comprometido.h"
#include "accountinglink/consulta_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/parametros.h"
#include "core/redondeo.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/errores.h"
#include "platform/texto/decimal.h"

namespace provexa {
namespace {

const QString kTituloValidacion = QStringLiteral("VALIDACION DE PRESUPUESTO");

// A key bound as text: right-trimmed, and an empty key as an empty text, never Null.
QString Clave(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QStringLiteral("") : t;
}

QString Mes2(int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); }

int ModoComparacion() { return Parametros().EMP_ComparaPresupuestoAcumulado; }

// The month a figure is compared up to: mode 2 always takes the whole year.
int MesComparado(int mes) { return ModoComparacion() == 2 ? 12 : mes; }

// The budget expression of month m (01 to 12): its own column in mode 0 (or less), the sum of
// January to the month otherwise. Only month numbers go into the text.
QString ExpresionPresupuesto(int mes)
{
    mes = qBound(1, MesComparado(mes), 12);
    if (ModoComparacion() <= 0) return QStringLiteral("PPVAL") + Mes2(mes);
    QStringList t;
    for (int i = 1; i <= mes; ++i) t << QStringLiteral("(PPVAL%1)").arg(Mes2(i));
    return QStringLiteral("(") + t.join(QLatin1Char('+')) + QStringLiteral(")");
}

// The exercised expression by the account's nature: debit minus credit for D, credit minus
// debit for A; empty for any other nature.
QString ExpresionEjercido(const QString& naturaleza, int mes)
{
    QString a, b;
    if (naturaleza == QLatin1String("D")) a = QStringLiteral("EEMOVD"), b = QStringLiteral("EEMOVH");
    else if (naturaleza == QLatin1String("A")) a = QStringLiteral("EEMOVH"), b = QStringLiteral("EEMOVD");
    else return {};
    mes = qBound(1, MesComparado(mes), 12);
    if (ModoComparacion() <= 0) return QStringLiteral("%1%2 - %3%2").arg(a, Mes2(mes), b);
    QStringList t;
    for (int i = 1; i <= mes; ++i) t << QStringLiteral("(%1%2 - %3%2)").arg(a, Mes2(i), b);
    return t.join(QLatin1Char('+'));
}

// A statement on the accounting connection whose failure the caller reports itself.
struct Resultado {
    RecordsetRef rs;
    QString error;
    bool ok() const { return rs != nullptr; }
};

Resultado EjecutaContable(const ConexionRef& con, const QString& sql, const QVariantList& valores)
{
    if (!con || !con->EstaAbierta())
        return {nullptr, QStringLiteral("La operación no está permitida si el objeto está cerrado.")};
    con->LimpiaErrores();
    RecordsetRef rs = con->Ejecuta(sql, valores);
    if (rs) return {rs, {}};
    return {nullptr, con->Errors().isEmpty() ? QStringLiteral("Error desconocido") : con->Errors().first().descripcion};
}

// The first row's value as an amount: each figure is taken to four decimals as it is read, and
// everything added or compared afterwards is exact.
Moneda PrimerImporte(const Resultado& r)
{
    return r.rs && !r.rs->EOF_() ? LeeMoneda(r.rs->Campo(0)) : Moneda();
}

enum class Tipo { P, R, Todos };

// The budget statement of one type: FROM Presupuestos by account, FROM [Presupuestos
// Adicionales] by account and cost centre; `soloRegistrados` adds PPREG = 'S'.
Resultado LeePresupuesto(const ConexionRef& con, const QString& expresion, bool porCCosto, const QString& cuenta,
                         const QString& ccosto, Tipo tipo, bool soloRegistrados, bool suma)
{
    QString sql = QStringLiteral("SELECT ") +
                  (expresion == QLatin1String("*") ? expresion
                   : suma                          ? QStringLiteral("SUM(%1) AS PPTO").arg(expresion)
                                                   : expresion + QStringLiteral(" AS PPTO")) +
                  QStringLiteral(" FROM ");
    QVariantList v{Clave(cuenta)};
    if (porCCosto) {
        sql += QStringLiteral("[Presupuestos Adicionales] WHERE PCTAS = ? AND PCONTAD = ?");
        v << Clave(ccosto);
    } else {
        sql += QStringLiteral("Presupuestos WHERE PCTAS = ?");
    }
    if (soloRegistrados) sql += QStringLiteral(" AND PPREG = 'S'");
    if (tipo != Tipo::Todos) {
        sql += QStringLiteral(" AND PPTIPO = ?");
        v << (tipo == Tipo::P ? QStringLiteral("P") : QStringLiteral("R"));
    }
    return EjecutaContable(con, sql, v);
}

// Assigned = type P + type R for the month, by the budget key rule, read on the accounting
// connection `con`. `ok` false after a failure, whose description is left in `error`.
Moneda AsignadoPR(const ConexionRef& con, const QString& cuenta, const QString& ccosto, int mes, bool soloRegistrados,
                  bool suma, bool& ok, QString& error)
{
    const bool porCC = PresupuestoPorCCosto(CuentaUsaCCosto(con, cuenta));
    const QString expr = ExpresionPresupuesto(mes);
    const Resultado p = LeePresupuesto(con, expr, porCC, cuenta, ccosto, Tipo::P, soloRegistrados, suma);
    if (!p.ok()) { ok = false; error = p.error; return {}; }
    const Resultado r = LeePresupuesto(con, expr, porCC, cuenta, ccosto, Tipo::R, soloRegistrados, suma);
    if (!r.ok()) { ok = false; error = r.error; return {}; }
    ok = true;
    // Two amounts each read from a NUMERIC(18,4) column (or its sum, which the engine already
    // refuses past the column): at most twice the column's maximum, far inside the money type.
    return Mas(PrimerImporte(p), PrimerImporte(r));
}

// Nature of the account in upper case; `existe` false when CUENTAS has no row.
QString Naturaleza(const ConexionRef& con, const QString& cuenta, bool& existe, bool& ok, QString& error)
{
    const Resultado r = EjecutaContable(con, QStringLiteral("SELECT CNAT FROM CUENTAS WHERE CCTAS = ?"), {Clave(cuenta)});
    ok = r.ok();
    error = r.error;
    existe = ok && !r.rs->EOF_();
    return existe ? NuloATexto(r.rs->Campo(0)).trimmed().toUpper() : QString();
}

// Exercised amount up to the month; 0 for an account missing from CUENTAS. A nature other than
// D and A has no expression and fails.
Moneda Ejercido(const ConexionRef& con, const QString& cuenta, const QString& ccosto, int mes, bool& ok,
                QString& error)
{
    bool existe = false;
    const QString nat = Naturaleza(con, cuenta, existe, ok, error);
    if (!ok || !existe) return {};
    const QString expr = ExpresionEjercido(nat, mes);
    if (expr.isEmpty()) {
        ok = false;
        error = QStringLiteral("La naturaleza de la cuenta no es válida: ") + nat;
        return {};
    }
    const bool porCC = PresupuestoPorCCosto(CuentaUsaCCosto(con, cuenta));
    Resultado r = porCC ? EjecutaContable(con, QStringLiteral("SELECT (%1) AS PPTOEjercido FROM [Saldos Mensuales CA] "
                                                              "WHERE EECTAS = ? AND EECONTAD = ?").arg(expr),
                                          {Clave(cuenta), Clave(ccosto)})
                        : EjecutaContable(con, QStringLiteral("SELECT (%1) AS PPTOEjercido FROM [Saldos Mensuales] "
                                                         "WHERE EECTAS = ?").arg(expr),
                                          {Clave(cuenta)});
    ok = r.ok();
    error = r.error;
    return PrimerImporte(r);
}

void MensajeError(const QString& error, const QString& titulo)
{
    Mensaje(QStringLiteral("Error: ") + error, Icono::Critico, titulo);
}

// Reports a failure through the handler on the accounting connection (the error recorded there).
void ManejaContable(const ConexionRef& con) { ManejaErrorBD(con); }

int MesActual() { return QDate::currentDate().month(); }

// One amount check: the accounting side, then the committed sum on the main connection.
// `var` selects the rules of ValidaImportePorCuentaVar for the committed sum. Answers nullopt
// after a failure (its description in `error`).
std::optional<QString> ValidaImporte(const ContextoSesion& ctx, int mes, const QString& cuenta, Moneda importe,
                                     const QString& ccosto, bool var, QString& error)
{
    const auto cifras = LeeCifrasContables(ctx.contable, mes, cuenta, ccosto, error);
    if (!cifras) return std::nullopt;
    if (!cifras->hayPresupuesto || !cifras->hayNaturaleza) {
        AvisaSinCifras(*cifras);
        return QStringLiteral("NO,") + NumeroRespuesta(importe);
    }
    bool ok = true;
    if (!ctx.empresa) return std::nullopt;
    const Moneda comprometido = ComprometidoPresupuesto(*ctx.empresa, cuenta, ccosto, *cifras, var, ok);
    if (!ok) {
        error = ctx.empresa->Errors().isEmpty() ? QString() : ctx.empresa->Errors().first().descripcion;
        return std::nullopt;
    }
    return RespuestaImporte(*cifras, importe, comprometido);
}

int MesDeFecha(const QVariant& fecha)
{
    bool ok = true;
    const QDate d = NuloAFecha(fecha, {}, &ok);
    return d.isValid() ? d.month() : MesActual();
}

QString SinComillas(const QVariant& v) { return NuloATexto(v).remove(QLatin1Char('\'')); }

}  // namespace

std::optional<CifrasContables> LeeCifrasContables(const ConexionRef& contable, int mes, const QString& cuenta,
                                                  const QString& ccosto, QString& error)
{
    CifrasContables c;
    bool ok = true;
    c.porCCosto = PresupuestoPorCCosto(CuentaUsaCCosto(contable, cuenta));
    c.asignado = AsignadoPR(contable, cuenta, ccosto, mes, false, false, ok, error);
    if (!ok) return std::nullopt;
    c.hayPresupuesto = c.asignado > Moneda();
    if (!c.hayPresupuesto) return c;
    Naturaleza(contable, cuenta, c.hayNaturaleza, ok, error);
    if (!ok) return std::nullopt;
    if (!c.hayNaturaleza) return c;
    c.ejercido = Ejercido(contable, cuenta, ccosto, mes, ok, error);
    if (!ok) return std::nullopt;
    return c;
}

void AvisaSinCifras(const CifrasContables& c)
{
    if (!c.hayPresupuesto)
        Mensaje(QStringLiteral("No existe un registro de presupuesto para la cuenta especificada"), Icono::Informacion,
                QStringLiteral("PRESUPUESTOS"));
    else if (!c.hayNaturaleza)
        Mensaje(QStringLiteral("No se ha podido determinar la naturaleza de la cuenta"), Icono::Informacion,
                QStringLiteral("PRESUPUESTOS"));
}

Moneda ComprometidoPresupuesto(sql::Conexion& con, const QString& cuenta, const QString& ccosto,
                               const CifrasContables& cifras, bool var, bool& ok)
{
    std::vector<Moneda> sumas;
    ok = ComprometidosPresupuesto(con, {{cuenta, ccosto, &cifras}}, var, sumas);
    return ok ? sumas.front() : Moneda();
}

bool ComprometidosPresupuesto(sql::Conexion& con, const std::vector<ConsultaComprometido>& consultas, bool var,
                              std::vector<Moneda>& sumas)
{
    // How each account's rows are taken: 0 all of the account, 1 its cost centre (with every
    // budget item of it for a coupled account), 2 only the rows without cost centre. The rows
    // of the accounts asked about are read once, by key, and summed here: a list of every
    // question joined in the statement cost more to plan than the rows cost to read.
    const bool soloCuenta = Parametros().EMP_PttosValidarSoloCuenta;
    constexpr int kPorLectura = 500;
    sumas.assign(consultas.size(), Moneda());
    con.LimpiaErrores();
    // Sums of many rows: one that leaves the money type is refused naming the account, never
    // carried wrapped around into the answer.
    struct FilasCuenta {
        TotalExacto todas, sinCCosto;
        QHash<QString, TotalExacto> porCCosto;
        bool acoplada = false;
    };
    QHash<QString, FilasCuenta> cuentas;
    for (const ConsultaComprometido& q : consultas) cuentas.insert(Clave(q.cuenta), {});
    const QStringList claves = cuentas.keys();
    for (qsizetype inicio = 0; inicio < claves.size(); inicio += kPorLectura) {
        const QStringList lote = claves.mid(inicio, kPorLectura);
        QVariantList v;
        for (const QString& c : lote) v << c;
        const RecordsetRef rs = con.Ejecuta(
            QStringLiteral("SELECT t.PRE_Cuenta, t.PRE_CCosto, t.PRE_Importe, CASE WHEN %1 THEN 1 ELSE 0 END "
                           "FROM COM_VDPresupuestoComprometido t WHERE t.PRE_Cuenta IN (")
                    .arg(ExpresionCuentaAcoplada(QStringLiteral("t.PRE_Cuenta"))) +
                QStringLiteral("?, ").repeated(int(lote.size()) - 1) + QStringLiteral("?)"),
            v);
        if (!rs) return false;
        for (; !rs->EOF_(); rs->MoveNext()) {
            FilasCuenta& f = cuentas[NuloATexto(rs->Campo(0))];
            const QString ccosto = NuloATexto(rs->Campo(1));
            const Moneda importe = LeeMoneda(rs->Campo(2));
            f.todas.Agrega(importe);
            if (ccosto.isEmpty()) f.sinCCosto.Agrega(importe);
            f.porCCosto[ccosto].Agrega(importe);
            f.acoplada = NuloALargo(rs->Campo(3)) != 0;
        }
    }
    for (size_t i = 0; i < consultas.size(); ++i) {
        const ConsultaComprometido& q = consultas[i];
        const FilasCuenta& f = cuentas[Clave(q.cuenta)];
        TotalExacto suma;
        if (!q.cifras->porCCosto) {
            suma = var && soloCuenta ? f.sinCCosto : f.todas;
        } else {
            // The cost centre itself, and for a coupled account each of its budget items (the
            // cost centre, a blank and an item without blanks).
            const QString cc = Clave(q.ccosto);
            suma = f.porCCosto.value(cc);
            if (f.acoplada && !cc.isEmpty()) {
                const QString prefijo = cc + QLatin1Char(' ');
                for (auto it = f.porCCosto.cbegin(); it != f.porCCosto.cend(); ++it)
                    if (it.key().startsWith(prefijo) && !it.key().mid(prefijo.size()).contains(QLatin1Char(' ')))
                        suma.Agrega(it.value().Valor());
            }
        }
        if (!suma.Valor()) {
            con.RegistraError(sql::nativo::kErrorGeneral,
                              QStringLiteral("El comprometido de la cuenta %1 no cabe en su columna.").arg(q.cuenta),
                              sql::hresult::kErroresEnComando);
            return false;
        }
        sumas[i] = *suma.Valor();
    }
    return true;
}

QString RespuestaImporte(const CifrasContables& c, Moneda importe, Moneda comprometido)
{
    // Worked wider than the money type: a large committed sum plus the amount may pass it, and
    // the answer must still be NO with the shortfall whole, never a wrapped-around SI.
    const __int128 total = __int128(importe.Diezmilesimos()) + c.ejercido.Diezmilesimos() + comprometido.Diezmilesimos();
    const __int128 falta = total - c.asignado.Diezmilesimos();
    const QString signo = falta <= 0 ? QStringLiteral("SI,") : QStringLiteral("NO,");
    if (falta >= INT64_MIN && falta <= INT64_MAX) return signo + NumeroRespuesta(Moneda::DeDiezmilesimos(int64_t(falta)));
    // Past the money type (always a shortfall): its digits written out, as the answer writes
    // any amount (no trailing zeros of the decimals).
    unsigned __int128 u = falta < 0 ? static_cast<unsigned __int128>(-falta) : static_cast<unsigned __int128>(falta);
    QString digitos;
    do {
        digitos.prepend(QChar(u'0' + int(u % 10)));
        u /= 10;
    } while (u != 0);
    while (digitos.size() < 5) digitos.prepend(QLatin1Char('0'));
    QString decimales = digitos.right(4);
    while (decimales.endsWith(QLatin1Char('0'))) decimales.chop(1);
    QString t = digitos.left(digitos.size() - 4);
    if (!decimales.isEmpty()) t += QLatin1Char('.') + decimales;
    return signo + (falta < 0 ? QStringLiteral("-") : QString()) + t;
}

QString NumeroRespuesta(Moneda valor)
{
    // From the exact amount: a double would answer a wide figure with other last digits.
    QString t = valor.Texto();
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t;
}

bool PresupuestoPorCCosto(bool cuentaUsaCCosto)
{
    const CParametros& p = Parametros();
    if (p.EMP_PttosValidarSoloCuenta) return false;
    return p.EMP_PttosValidarCuentayCCosto || cuentaUsaCCosto;
}

std::optional<Moneda> AsignadoLeido(const ConexionRef& contable, const QString& cuenta, const QString& ccosto,
                                    int mes)
{
    bool ok = true;
    QString error;
    const Moneda v = AsignadoPR(contable, cuenta, ccosto, mes <= 0 ? 12 : mes, false, false, ok, error);
    if (!ok) {
        ManejaContable(contable);
        return std::nullopt;
    }
    return v;
}

Moneda PresupuestoAutorizado(const ConexionRef& contable, const QString& cuenta, const QString& ccosto, int mes)
{
    return AsignadoLeido(contable, cuenta, ccosto, mes).value_or(Moneda());
}

namespace {

// The bodies of the budget figures below, on the accounting connection given; `ok` false after a
// failure (reported as each says).
Moneda AutorizadoSumado(const ConexionRef& contable, const QString& cuenta, const QString& ccosto, int mes, bool& ok)
{
    QString error;
    const Moneda v = AsignadoPR(contable, cuenta, ccosto, mes <= 0 ? 12 : mes, false, true, ok, error);
    if (!ok) {
        sql::Err().Raise(sql::hresult::kErroresEnComando, error);
        return {};
    }
    return v;
}

Moneda TotalCuenta(const ConexionRef& contable, const QString& cuenta, const QString& ccosto, int mes, bool& ok)
{
    const bool porCC = PresupuestoPorCCosto(CuentaUsaCCosto(contable, cuenta));
    const Resultado r = LeePresupuesto(contable, ExpresionPresupuesto(mes <= 0 ? 12 : mes), porCC, cuenta, ccosto,
                                       Tipo::Todos, false, true);
    ok = r.ok();
    if (!ok) {
        ManejaContable(contable);
        return {};
    }
    return PrimerImporte(r);
}

bool HayPresupuestoCuenta(const ConexionRef& contable, const QString& cuenta, const QString& ccosto, bool& ok)
{
    ok = true;
    const bool porCC = PresupuestoPorCCosto(CuentaUsaCCosto(contable, cuenta));
    for (Tipo t : {Tipo::P, Tipo::R}) {
        const Resultado r = LeePresupuesto(contable, QStringLiteral("*"), porCC, cuenta, ccosto, t, false, false);
        if (!r.ok()) {
            ManejaContable(contable);
            ok = false;
            return false;
        }
        if (!r.rs->EOF_()) return true;
    }
    return false;
}

}  // namespace

Moneda PresupuestoAutorizadoSuma(const ConexionRef& contable, const QString& cuenta, const QString& ccosto, int mes)
{
    bool ok = true;
    return AutorizadoSumado(contable, cuenta, ccosto, mes, ok);
}

Moneda PresupuestoTotalCuenta(const ConexionRef& contable, const QString& cuenta, const QString& ccosto, int mes)
{
    bool ok = true;
    return TotalCuenta(contable, cuenta, ccosto, mes, ok);
}

Moneda AsignacionAnual(const ConexionRef& contable, const QString& cuenta, const QString& ccosto)
{
    const bool porCC = PresupuestoPorCCosto(CuentaUsaCCosto(contable, cuenta));
    const Resultado r = LeePresupuesto(contable, ExpresionPresupuesto(12), porCC, cuenta, ccosto, Tipo::P, false, false);
    if (!r.ok()) {
        MensajeError(r.error, QStringLiteral("ASIGNACION ANUAL"));
        return {};
    }
    return PrimerImporte(r);
}

Moneda PresupuestoAnualCuenta(const ConexionRef& contable, const QString& cuenta, const QString& ccosto)
{
    const bool porCC = PresupuestoPorCCosto(CuentaUsaCCosto(contable, cuenta));
    const Resultado r =
        LeePresupuesto(contable, ExpresionPresupuesto(12), porCC, cuenta, ccosto, Tipo::Todos, false, false);
    if (!r.ok()) {
        MensajeError(r.error, kTituloValidacion);
        return {};
    }
    return PrimerImporte(r);
}

bool ExistePresupuestoCuenta(const ConexionRef& contable, const QString& cuenta, const QString& ccosto)
{
    bool ok = true;
    return HayPresupuestoCuenta(contable, cuenta, ccosto, ok);
}

Moneda PresupuestoEjercido(const ConexionRef& contable, const QString& cuenta, const QString& ccosto)
{
    bool ok = true;
    QString error;
    const Moneda v = Ejercido(contable, cuenta, ccosto, MesActual(), ok, error);
    if (!ok) {
        MensajeError(error, QStringLiteral("PRESUPUESTO EJERCIDO"));
        return {};
    }
    return v;
}

SaldoCuenta CalculaDisponibleCuenta(const ConexionRef& contable, const QString& cuenta, const QString& ccosto,
                                    Moneda comprometido, int mes)
{
    if (mes == 0) mes = MesActual();
    bool ok = true;
    QString error;
    const Moneda asignado = AsignadoPR(contable, cuenta, ccosto, mes, true, false, ok, error);
    Moneda ejercido;
    if (ok) ejercido = Ejercido(contable, cuenta, ccosto, mes, ok, error);
    if (!ok) {
        MensajeError(error, kTituloValidacion);
        return {};
    }
    SaldoCuenta s;
    s.Encontrado = true;
    s.Cuenta = cuenta;
    s.CCosto = ccosto;
    s.Asignado = asignado;
    s.Ejercido = ejercido;
    s.Comprometido = comprometido;
    // The committed figure is a sum of many rows: what is available past the money type is
    // told, never a wrapped-around amount taken as available.
    const std::optional<Moneda> gastado = Moneda::Suma(s.Ejercido, s.Comprometido);
    const std::optional<Moneda> disponible = gastado ? Moneda::Resta(s.Asignado, *gastado) : std::nullopt;
    if (!disponible) {
        MensajeError(QStringLiteral("El disponible de la cuenta %1 no cabe en su columna.").arg(cuenta), kTituloValidacion);
        SaldoCuenta excedido;
        excedido.DisponibleExcedido = true;
        return excedido;
    }
    s.Disponible = *disponible;
    return s;
}

SaldoMensualCuenta PresupuestoMensualCuenta(const ConexionRef& contable, const QString& cuenta, const QString& ccosto)
{
    SaldoMensualCuenta s;
    s.Cuenta = cuenta;
    s.CCosto = ccosto;
    std::array<Moneda, 14>& asignado = s.Asignado;
    std::array<Moneda, 14>& ejercido = s.Ejercido;

    // Each step is repeated after a failure, a bounded number of times; then the record is
    // given as far as it got, with Encontrado false.
    auto paso = [](const std::function<Resultado()>& f, Resultado& r) {
        for (int i = 0; i < kMaxReintentos; ++i) {
            r = f();
            if (r.ok()) return true;
            MensajeError(r.error, kTituloValidacion);
        }
        return false;
    };

    bool completo = true;
    const bool porCC = PresupuestoPorCCosto(CuentaUsaCCosto(contable, cuenta));
    for (Tipo t : {Tipo::P, Tipo::R}) {
        Resultado r;
        if (!paso([&] { return LeePresupuesto(contable, QStringLiteral("*"), porCC, cuenta, ccosto, t, true, false); }, r)) {
            completo = false;
            break;
        }
        if (r.rs->EOF_()) continue;
        // One row of each type: two column amounts, far inside the money type.
        for (int m = 1; m <= 12; ++m)
            asignado[m] = Mas(asignado[m], LeeMoneda(r.rs->Campo(QStringLiteral("PPVAL") + Mes2(m))));
    }
    bool existe = false;
    QString nat;
    if (completo) {
        Resultado r;
        completo = paso([&] { return EjecutaContable(contable, QStringLiteral("SELECT CNAT FROM CUENTAS WHERE CCTAS = ?"),
                                                     {Clave(cuenta)}); }, r);
        if (completo && !r.rs->EOF_()) {
            existe = true;
            nat = NuloATexto(r.rs->Campo(0)).trimmed().toUpper();
        }
    }
    if (completo && existe) {
        const QString a = nat == QLatin1String("A") ? QStringLiteral("EEMOVH") : QStringLiteral("EEMOVD");
        const QString b = nat == QLatin1String("A") ? QStringLiteral("EEMOVD") : QStringLiteral("EEMOVH");
        QStringList cols;
        for (int m = 1; m <= 12; ++m) cols << QStringLiteral("%1%2 - %3%2 AS EEMOV%2").arg(a, Mes2(m), b);
        const QString sel = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", "));
        Resultado r;
        completo = paso([&] {
            return porCC ? EjecutaContable(contable, sel + QStringLiteral(" FROM [Saldos Mensuales CA] WHERE EECTAS = ? AND "
                                                                          "EECONTAD = ? AND EEREG = 'S'"),
                                           {Clave(cuenta), Clave(ccosto)})
                         : EjecutaContable(contable, sel + QStringLiteral(" FROM [Saldos Mensuales] WHERE EECTAS = ? AND EEREG = 'S'"),
                                           {Clave(cuenta)});
        }, r);
        if (completo && !r.rs->EOF_()) {
            for (int m = 1; m <= 12; ++m) ejercido[m] = LeeMoneda(r.rs->Campo(QStringLiteral("EEMOV") + Mes2(m)));
            s.Encontrado = true;
        }
    }
    // Twelve months of figures as large as their columns pass the money type: such a year is
    // told and the record not taken as found, never a wrapped-around year total.
    TotalExacto anualAsignado, anualEjercido;
    for (int m = 1; m <= 12; ++m) {
        anualAsignado.Agrega(asignado[m]);
        anualEjercido.Agrega(ejercido[m]);
    }
    if (anualAsignado.Valor() && anualEjercido.Valor()) {
        asignado[13] = *anualAsignado.Valor();
        ejercido[13] = *anualEjercido.Valor();
    } else {
        MensajeError(QStringLiteral("El total anual de la cuenta %1 no cabe en su columna.").arg(cuenta), kTituloValidacion);
        s.Encontrado = false;
    }
    s.NombreCuenta = BuscaNombreCuenta(contable, cuenta);
    s.NombreCCosto = BuscaNombreCCosto(contable, ccosto);
    return s;
}

Moneda ObtenImporteCuenta(const QString& cuenta, const QString& ccosto) { return ObtenImporteCuenta(gConexion, cuenta, ccosto); }

Moneda ObtenImporteCuenta(const sql::ConexionRef& con, const QString& cuenta, const QString& ccosto)
{
    const RecordsetRef rs = EjecutaSP(con, true, QStringLiteral("COM_CuentasImportes"), {cuenta, ccosto});
    if (!rs || rs->EOF_()) return {};
    return LeeMoneda(rs->Campo(QStringLiteral("Importe")));
}

QString ValidaImportePorCuenta(const ContextoSesion& ctx, const QString& fechaDocumento, const QString& cuenta,
                               Moneda importe, const QString& ccosto)
{
    const int mes = MesDeFecha(fechaDocumento);
    QString error;
    const auto r = ValidaImporte(ctx, mes, cuenta, importe, ccosto, false, error);
    if (!r) {
        MensajeError(error, QStringLiteral("VALIDACION DE IMPORTE POR CUENTA"));
        return {};
    }
    return *r;
}

QString ValidaImportePorCuentaVar(const ContextoSesion& ctx, const QVariant& fechaDocumento, const QVariant& cuenta,
                                  const QVariant& importe, const QVariant& ccosto)
{
    const int mes = MesDeFecha(fechaDocumento);
    const QString cta = SinComillas(cuenta);
    const QString cc = SinComillas(ccosto);
    for (int i = 0; i < kMaxReintentos; ++i) {
        QString error;
        const auto r = ValidaImporte(ctx, mes, cta, LeeMoneda(importe), cc, true, error);
        if (r) return *r;
        MensajeError(error, QStringLiteral("VALIDACION DE IMPORTE POR CUENTA"));
    }
    return {};
}

}  // namespace provexa
