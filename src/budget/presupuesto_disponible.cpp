/*
 * Lists the budgeted keys that match a filter by levels, works out the available budget of each
 * one and prints the resulting rows. The enquiry reads the keys and the assigned and exercised
 * figures on `ctx.contable` and the committed amounts on `ctx.empresa`, then hands each finished
 * row to a callback. The printout works from rows already gathered, and its summary relies on the
 * order the key query gave them. The company's budget rule in Parametros() shapes the key query,
 * the committed amount and the figures alike, so a change to the rule's handling has to be made in
 * all three.
 */
#include "budget/presupuesto_disponible.h"

#include <QDateTime>
#include <optional>

#include "accountinglink/contexto_sesion.h"
#include "budget/ccostos_usuario.h"
#include "accountinglink/consulta_contable.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/textos_fecha.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"

namespace provexa {

CondicionSQL CondicionNivelesColumna(const QStringList& niveles, const std::vector<int>& anchos, const QString& columna)
{
    // Positions count from 1, as SUBSTRING does. With widths 4 and 3, level one is characters 1 to
    // 4, the separating blank is 5 and level two starts at 1 + 4 + 1 = 6.
    CondicionSQL c;
    int inicio = 1;
    // The widths drive the loop, not the boxes: a box beyond the last width is ignored, and a
    // missing one restricts nothing. With no widths the condition stays empty and matches every
    // key.
    for (int i = 0; i < int(anchos.size()); ++i) {
        const int ancho = anchos[size_t(i)];
        const QString texto = i < niveles.size() ? niveles[i].trimmed() : QString();
        if (!texto.isEmpty())
            CondicionLista(c, QStringLiteral("SUBSTRING(%1, %2, %3)").arg(columna).arg(inicio).arg(ancho), texto, true);
        // Advances for an empty box too, so a filter on level three alone still looks at the right
        // characters.
        inicio += ancho + 1;
    }
    return c;
}

namespace {

const QString kTitulo = QStringLiteral("VALIDAR PRESUPUESTO");

}  // namespace

CondicionSQL ConsultaClavesPresupuesto(const QStringList& nivelesCuenta, const QStringList& nivelesCCosto,
                                       bool porCCosto)
{
    const CParametros& p = Parametros();
    const CondicionSQL cta = CondicionNivelesCuenta(nivelesCuenta);
    const CondicionSQL cc = CondicionNivelesCCosto(nivelesCCosto);
    const auto donde = [](const CondicionSQL& c) { return c.Vacia() ? QString() : QStringLiteral(" WHERE ") + c.texto; };
    // Held by account only: the cost centre filter is ignored and the rows carry no PCONTAD
    // column, which is why the enquiry must not read it under this rule.
    if (p.EMP_PttosValidarSoloCuenta)
        return CondicionSQL(QStringLiteral("SELECT DISTINCT PCTAS FROM [Presupuestos]") + donde(cta) +
                                QStringLiteral(" ORDER BY PCTAS ASC"),
                            cta.valores);
    const QString orden = porCCosto ? QStringLiteral(" ORDER BY PCONTAD ASC, PCTAS ASC")
                                      : QStringLiteral(" ORDER BY PCTAS ASC, PCONTAD ASC");
    // A cost centre filter also leads here under the mixed rule, because [Presupuestos] rows have
    // no cost centre to compare. There is no join to CUENTAS in this case, so a key is listed
    // whatever its CCCTO says.
    if (p.EMP_PttosValidarCuentayCCosto || !cc.Vacia()) {
        CondicionSQL ambas = cta;
        ambas.Y(cc);
        return CondicionSQL(QStringLiteral("SELECT DISTINCT PCTAS, PCONTAD FROM [Presupuestos Adicionales]") +
                                donde(ambas) + orden,
                            ambas.valores);
    }
    // Only the account condition is needed from here on: a filter with cost centres has already
    // returned above.
    const auto y = [&](const QString& base) {
        return cta.Vacia() ? base : base + QStringLiteral(" WHERE ") + cta.texto;
    };
    // The account condition is written once in each half of the union, so its values are bound
    // twice, in the same order. One copy would leave the second half's placeholders without
    // values.
    QVariantList v = cta.valores;
    v << cta.valores;
    // Accounts with CCCTO 'S' come from the table with cost centres and those with 'N' from the
    // other with an empty PCONTAD, so both halves have the same columns. The inner joins drop
    // budgeted accounts that are not in CUENTAS. The ORDER BY at the end sorts the whole union.
    return CondicionSQL(
        y(QStringLiteral("SELECT DISTINCT PCTAS, PCONTAD FROM [Presupuestos Adicionales] "
                         "INNER JOIN CUENTAS ON PCTAS = CCTAS AND CCCTO = 'S'")) +
            QStringLiteral(" UNION ALL ") +
            y(QStringLiteral("SELECT DISTINCT PCTAS, '' AS PCONTAD FROM [Presupuestos] "
                             "INNER JOIN CUENTAS ON PCTAS = CCTAS AND CCCTO = 'N'")) +
            orden,
        v);
}

namespace {

// The committed amount of a row: COM_CuentasImportes with the account, the cost centre and the
// pattern the company's budget rule asks for. Accounts without cost centre take every cost
// centre ("%") whether or not a month was given. `ok` false after a failure (reported);
// `excede` true when the sum lies past the money type (never taken as 0).
Moneda Comprometido(const ConexionRef& empresa, const QString& cuenta, const QString& ccosto, bool usaCC, bool conMes, bool& ok, bool& excede)
{
    const CParametros& p = Parametros();
    QVariantList v{cuenta};
    // An empty cost centre makes COM_CuentasImportes sum the whole account, with or without the
    // pattern.
    if (p.EMP_PttosValidarSoloCuenta) {
        v << QString();
        if (conMes) v << QStringLiteral("%");
    } else if (p.EMP_PttosValidarCuentayCCosto) {
        v << ccosto;
    } else if (usaCC) {
        // Without a month the cost centre is sent empty, so the amount is that of the whole
        // account and not of the row's cost centre.
        v << (conMes ? ccosto : QString());
    } else {
        v << QString() << QStringLiteral("%");
    }
    const RecordsetRef rs = EjecutaSP(empresa, true, QStringLiteral("COM_CuentasImportes"), v);
    ok = rs != nullptr;
    // Both cases give zero, and `ok` tells them apart: no row means nothing committed, while a
    // failed call must not be used as a figure.
    if (!rs || rs->EOF_()) return Moneda();
    const std::optional<Moneda> importe = ImporteSumadoLeido(rs->Campo(QStringLiteral("Importe")));
    excede = !importe;
    return importe.value_or(Moneda());  // not used when it exceeds: the enquiry stops
}

// Two blanks and a 14-character picture. Guiones() has the same 2 + 14 layout, so dashes and blank
// totals take up as much room as an amount.
const QString kImporte = QStringLiteral("  ###,###,###.#0");
QString Importes() { return kImporte + kImporte + kImporte + kImporte; }
QString Guiones() { return QStringLiteral("  ") + impresion::CampoTexto(14); }

// The four columns' totals, summed exactly: one whose sum leaves the money type has no value.
struct SumasDisponible {
    TotalExacto a, e, c, d;
    void Agrega(const RenglonDisponible& r)
    {
        a.Agrega(r.asignado);
        e.Agrega(r.ejercido);
        c.Agrega(r.comprometido);
        d.Agrega(r.disponible);
    }
    void Agrega(const SumasDisponible& s)
    {
        // A group total may have no value. It is passed on as it is, not replaced by zero.
        a.Agrega(s.a.Valor());
        e.Agrega(s.e.Valor());
        c.Agrega(s.c.Valor());
        d.Agrega(s.d.Valor());
    }
};

// Prints `inicio` (its fields given in `valores`) followed by the four totals in the amount
// pictures; a total without value leaves its picture blank. True when one was left blank.
bool ImprimeSumasDisponible(const QString& inicio, QVariantList valores, const SumasDisponible& s)
{
    QString plantilla = inicio;
    bool blanco = false;
    // The order has to match the printed headings: assigned, exercised, committed, available. Each
    // turn adds one field and one value, which keeps the template and the list in step.
    for (const TotalExacto* t : {&s.a, &s.e, &s.c, &s.d}) {
        if (const auto v = t->Valor()) {
            plantilla += kImporte;
            valores << v->Texto();
        } else {
            plantilla += QStringLiteral("  ") + impresion::CampoTexto(14);
            valores << QString();
            blanco = true;
        }
    }
    gImpresora.ImprimeFormato(plantilla, valores);
    return blanco;
}

}  // namespace

CondicionSQL CondicionNivelesCuenta(const QStringList& niveles)
{
    return CondicionNivelesColumna(niveles, gLongitudesCuenta, QStringLiteral("PCTAS"));
}

CondicionSQL CondicionNivelesCCosto(const QStringList& niveles)
{
    return CondicionNivelesColumna(niveles, gLongitudesCCosto, QStringLiteral("PCONTAD"));
}

FinConsulta ConsultarPresupuestoDisponible(const ContextoSesion& ctx, const FiltroPresupuestoDisponible& filtro,
                                           const std::function<bool(const RenglonDisponible&)>& alRenglon)
{
    const CParametros& p = Parametros();
    const CondicionSQL consulta = ConsultaClavesPresupuesto(filtro.nivelesCuenta, filtro.nivelesCCosto, filtro.porCCosto);

    RecordsetRef rs;
    // A missing or closed connection counts as a failed attempt like a failed query, and each
    // attempt shows its own message.
    for (int i = 0; i < kMaxReintentos && !rs; ++i) {
        const ConexionRef& con = ctx.contable;
        if (con) con->LimpiaErrores();
        rs = con && con->EstaAbierta() ? con->Ejecuta(consulta.texto, consulta.valores) : nullptr;
        if (!rs)
            Mensaje(QStringLiteral("Error: ") +
                        (!con || con->Errors().isEmpty() ? MensajeConexionContable() : con->Errors().first().descripcion),
                    Icono::Critico, kTitulo);
    }
    if (!rs) return FinConsulta::Falla;

    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString cuenta = NuloATexto(rs->Campo(QStringLiteral("PCTAS"))).trimmed();
        const QString cc = p.EMP_PttosValidarSoloCuenta ? QString()
                                                        : NuloATexto(rs->Campo(QStringLiteral("PCONTAD"))).trimmed();
        const bool usaCC = CuentaUsaCCosto(ctx.contable, cuenta);
        SaldoCuenta s;
        // `s.Encontrado` ends the attempts. The committed amount is read again on each one, since
        // the available figure is computed from it.
        for (int i = 0; i < kMaxReintentos && !s.Encontrado; ++i) {
            bool ok = true, excede = false;
            const Moneda comprometido = Comprometido(ctx.empresa, cuenta, cc, usaCC, filtro.mes != 0, ok, excede);
            // Tested before the amount is used, because the zero returned with it would overstate
            // the available budget. The enquiry ends here without another attempt.
            if (excede) {
                Mensaje(QStringLiteral("El comprometido de la cuenta %1 no cabe en su columna.").arg(cuenta), Icono::Critico,
                        kTitulo);
                return FinConsulta::Falla;
            }
            if (!ok) continue;
            // An account that does not use cost centres is asked by account alone under the mixed
            // rule, even if its key came with a cost centre because the filter had one.
            const QString ccFiguras =
                p.EMP_PttosValidarSoloCuenta ? QString() : (p.EMP_PttosValidarCuentayCCosto || usaCC ? cc : QString());
            s = CalculaDisponibleCuenta(ctx.contable, cuenta, ccFiguras, comprometido, filtro.mes);
            // Told once: trying again would read the same figures and tell it again.
            if (s.DisponibleExcedido) return FinConsulta::Falla;
        }
        if (!s.Encontrado) return FinConsulta::Falla;
        if (p.EMP_PttosValidarCuentayCCosto) {
            // Checked inside the loop, so a user without cost centres gets this message only when
            // some budgeted key matched the filter.
            if (ctx.ccostosUsuario.isEmpty()) {
                Mensaje(kSinCCostosAutorizados,
                        Icono::Critico, kTitulo);
                return FinConsulta::SinCCostosUsuario;
            }
            if (AccesoCCostoUsuario(ctx, s.CCosto) != AccesoCCosto::Permitido) continue;
        }
        const RenglonDisponible r{s.Cuenta, s.CCosto, s.Asignado, s.Ejercido, s.Comprometido, s.Disponible};
        // Rows are delivered one by one, so the caller may already hold some when the enquiry
        // later ends in Falla or Detenida. Without a callback the rows are computed and dropped.
        if (alRenglon && !alRenglon(r)) return FinConsulta::Detenida;
    }
    return FinConsulta::Completa;
}

void ImprimirPresupuestoDisponible(const ConexionRef& contable, const std::vector<RenglonDisponible>& renglones,
                                   bool resumen, bool porCCosto, const QString& mesTexto)
{
    if (renglones.empty()) return;
    const QString m3 = QStringLiteral("   ");
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.ConfiguraPagina(12, 8, 2, 0);
    QString encabezado;
    if (resumen) {
        gImpresora.Titulo(QStringLiteral("RESUMEN DE PRESUPUESTO DISPONIBLE"));
        encabezado = porCCosto ? QStringLiteral("Centro de Costo                               ASIGNADO        EJERCIDO    "
                                                "COMPROMETIDO      DISPONIBLE")
                               : QStringLiteral("Cuenta contable                                          ASIGNADO        "
                                                "EJERCIDO    COMPROMETIDO      DISPONIBLE");
    } else {
        gImpresora.Titulo(QStringLiteral("PRESUPUESTO DISPONIBLE"));
        encabezado = QStringLiteral("CUENTA                    NOMBRE                        C. Costo                "
                                    "ASIGNADO        EJERCIDO    COMPROMETIDO      DISPONIBLE");
    }
    // One reading of the clock serves both the date and the time, so they cannot fall on different
    // sides of midnight.
    const QDateTime ahora = QDateTime::currentDateTime();
    const QDate hoy = ahora.date();
    gImpresora.AgregaEncabezado(m3 + QStringLiteral("Impreso el:") + DiaSemanaCorto(hoy).toUpper() + QStringLiteral(" - ") +
                                QStringLiteral("%1/%2/%3")
                                    .arg(hoy.day(), 2, 10, QLatin1Char('0'))
                                    .arg(Mes2Letra(hoy.month(), 1).toUpper())
                                    .arg(hoy.year()) +
                                QString(47, QLatin1Char(' ')) + QStringLiteral("  Mes de Proceso : ") + mesTexto);
    gImpresora.AgregaEncabezado(m3 + QStringLiteral("A las     :           ") + ahora.toString(QStringLiteral("hh:mm:ss")));
    gImpresora.AgregaEncabezado(m3 + encabezado);
    gImpresora.AgregaEncabezado(m3 + QString(136, QLatin1Char('-')));

    SumasDisponible total;
    bool excedido = false;
    if (!resumen) {
        const QString plantilla = m3 + impresion::CampoTexto(26) + impresion::CampoTexto(29) + QLatin1Char(' ') + impresion::CampoTexto(16) + Importes();
        for (const RenglonDisponible& r : renglones) {
            gImpresora.ImprimeFormato(plantilla, r.cuenta, BuscaNombreCuenta(contable, r.cuenta), r.ccosto,
                                      r.asignado, r.ejercido, r.comprometido, r.disponible);
            total.Agrega(r);
        }
    } else {
        // Consecutive rows of one account (or cost centre) make one line.
        const auto clave = [&](const RenglonDisponible& r) { return porCCosto ? r.ccosto : r.cuenta; };
        // The fields before the amounts must match `rotulos` below: one for a cost centre (key and
        // name together), two for an account.
        const QString inicio = porCCosto ? m3 + impresion::CampoTexto(38) : m3 + impresion::CampoTexto(27) + impresion::CampoTexto(22);
        size_t i = 0;
        // Only neighbouring rows are joined: keys A, A, B, A would print three lines. The rows
        // must therefore come ordered by the same `porCCosto` given here. The inner loop takes at
        // least the row that supplied the key, so the outer one advances.
        while (i < renglones.size()) {
            SumasDisponible grupo;
            const QString k = clave(renglones[i]);
            for (; i < renglones.size() && clave(renglones[i]) == k; ++i) grupo.Agrega(renglones[i]);
            const QVariantList rotulos = porCCosto ? QVariantList{k + QLatin1Char(' ') + BuscaNombreCCosto(contable, k)}
                                                   : QVariantList{k, BuscaNombreCuenta(contable, k)};
            // The call stands before `|| excedido` on purpose: the other way round, one blank
            // total would stop the later groups from being printed.
            excedido = ImprimeSumasDisponible(inicio, rotulos, grupo) || excedido;
            total.Agrega(grupo);
        }
    }
    const QString guion = QStringLiteral("--------------");
    const QString margen = resumen ? m3 : QStringLiteral("     ");
    // Puts the totals under the amounts. In detail 5 + 70 equals the 3 + 26 + 29 + 1 + 16 = 75
    // characters before them; in the summary by account 49 equals 27 + 22.
    const QString rotulo = resumen ? impresion::CampoTexto(49) : impresion::CampoTexto(70);
    const QString rayas = resumen ? rotulo + Guiones() + Guiones() + Guiones() + Guiones()
                                  : rotulo + QLatin1Char(' ') + Guiones() + Guiones() + Guiones() + Guiones();
    gImpresora.ImprimeFormato(margen + rayas, QString(), guion, guion, guion, guion);
    excedido = ImprimeSumasDisponible(margen + rotulo, {QStringLiteral("TOTAL:")}, total) || excedido;
    const bool entregado = gImpresora.TerminaDocumento();
    // The notice explains totals left blank on the paper, so it is shown only when the document
    // was delivered.
    if (entregado && excedido) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, kTitulo);
}

}  // namespace provexa
