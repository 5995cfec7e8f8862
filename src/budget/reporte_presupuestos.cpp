/*
 * Fills a worksheet with one row per account, month by month, and saves it under a name made from
 * the date and time. The main function reads the selected account and cost-centre keys, fetches
 * the figures of each from the accounting and company connections, and writes them at a running
 * row counter shared by headings, account rows and subtotals. Differences, available amounts,
 * subtotals and the grand total are formulas, so their addresses must match the rows really used.
 * The grand total is built from the subtotal rows noted on the way, so the last group must be
 * closed before it is written.
 */
#include "budget/reporte_presupuestos.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>

#include "accountinglink/contexto_sesion.h"
#include "budget/ccostos_usuario.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "budget/presupuesto_disponible.h"
#include "core/basedatos.h"
#include "core/hoja_calculo.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"
#include "platform/texto/decimal.h"

namespace provexa {
namespace {

const QString kCaption = QStringLiteral("Reporte de Presupuestos");
// Rows 1 to 6 belong to the titles and the two-row column head written by Encabezados.
constexpr int kPrimeraFila = 7;
// Column numbers count from 0 for A: D is 3, AN is 26 + 13 = 39 and AQ is 42. Month m starts at
// column 3 * m, so January takes D to F and December, from 36, takes AK to AM, just before AN.
constexpr int kColD = 3, kColAN = 39, kColAQ = 42;

QString Col(int c) { return LetraColumna(c); }
QString Dir(int c, int fila) { return Col(c) + QString::number(fila); }
QString Rango(int c1, int f1, int c2, int f2) { return Dir(c1, f1) + QLatin1Char(':') + Dir(c2, f2); }
QString Numero(const Moneda& m) { return m.Texto(); }  // every digit, as the cell takes it

const char* const kMeses[] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO",
                              "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};

bool Texto(LibroExcel& l, const QString& celda, const QString& t, float tamano, bool negrita)
{
    return FuenteCeldas(l, celda, t, tamano, negrita, false, xl::Ninguno);
}

void Encabezados(LibroExcel& l)
{
    HojaExcel& h = l.HojaActiva();
    h.MuestraCuadricula(false);
    AnchoColumnas(l, QStringLiteral("A1"), 1);
    AnchoColumnas(l, QStringLiteral("B1"), 18);
    AnchoColumnas(l, QStringLiteral("C1"), 37);
    for (int c = kColD; c <= kColAQ; ++c) AnchoColumnas(l, Dir(c, 1), c < kColAN ? 12 : 16);
    Texto(l, QStringLiteral("B1"), DBINSGRAL().CIANOM, 11, true);
    AlineaCeldas(l, QStringLiteral("B1"), xl::Izquierda, xl::Abajo);
    Texto(l, QStringLiteral("B2"), QStringLiteral(" OFICINA DE CONTROL PRESUPUESTAL "), 10, false);
    AlineaCeldas(l, QStringLiteral("B2"), xl::Izquierda, xl::Abajo);
    Texto(l, QStringLiteral("B3"), QStringLiteral(" REPORTE DE PRESUPUESTOS "), 10, false);
    AlineaCeldas(l, QStringLiteral("B3"), xl::Izquierda, xl::Abajo);
    Texto(l, QStringLiteral("B5"), QStringLiteral("CUENTA"), 10, true);
    BordesCeldas(l, QStringLiteral("B5:B6"), xl::Continua, xl::Delgada, xl::Ninguno, xl::Ninguno);
    Texto(l, QStringLiteral("C5"), QStringLiteral("NOMBRE"), 10, true);
    BordesCeldas(l, QStringLiteral("C5:C6"), xl::Continua, xl::Delgada, xl::Ninguno, xl::Ninguno);
    for (int m = 1; m <= 12; ++m) {
        const int c = 3 * m;
        Texto(l, Dir(c, 5), QString::fromLatin1(kMeses[m - 1]), 10, true);
        Texto(l, Dir(c, 6), QStringLiteral("ASIGNADO"), 10, true);
        Texto(l, Dir(c + 1, 6), QStringLiteral("EJERCIDO"), 10, true);
        Texto(l, Dir(c + 2, 6), QStringLiteral("DIFERENCIA"), 10, true);
        // A merged range shows its top-left cell, so the month's name was written in the first of
        // its three columns.
        CombinaCeldas(l, Rango(c, 5, c + 2, 5), xl::Centro, xl::Centro);
        BordesCeldas(l, Rango(c, 5, c + 2, 5), xl::Continua, xl::Delgada, xl::Ninguno, xl::Continua);
    }
    Texto(l, Dir(kColAN, 5), QStringLiteral("TOTAL"), 10, true);
    const char* const totales[] = {"ASIGNADO", "EJERCIDO", "COMPROMETIDO", "DISPONIBLE"};
    for (int i = 0; i < 4; ++i) Texto(l, Dir(kColAN + i, 6), QString::fromLatin1(totales[i]), 10, true);
    CombinaCeldas(l, Rango(kColAN, 5, kColAQ, 5), xl::Centro, xl::Centro);
    BordesCeldas(l, Rango(kColAN, 5, kColAQ, 5), xl::Continua, xl::Delgada, xl::Ninguno, xl::Continua);
    // The titles of B and C have no second line, so each is merged over both rows of the column
    // head.
    CombinaCeldas(l, QStringLiteral("B5:B6"), xl::Centro, xl::Centro);
    CombinaCeldas(l, QStringLiteral("C5:C6"), xl::Centro, xl::Centro);
    ColorFondoCeldas(l, QStringLiteral("B5:AQ6"), 65535);
    BordesCeldas(l, QStringLiteral("D6:AQ6"), xl::Continua, xl::Delgada, xl::Ninguno, xl::Continua);
}

// The subtotal of a group: each column from D to AQ summed from the group's first row.
void Subtotal(LibroExcel& l, int fila, int inicio, QStringList& subtotales)
{
    // With accounts on rows 8 and 9 and the subtotal on row 10, column D gets =SUMA(D8:D9). The
    // range ends on the row just above, so the subtotal must directly follow the last account of
    // its group.
    for (int c = kColD; c <= kColAQ; ++c)
        Texto(l, Dir(c, fila), QStringLiteral("=SUMA(%1%2:%1%3)").arg(Col(c)).arg(inicio).arg(fila - 1), 10, true);
    // Only the reference to column D is kept; the grand total rewrites it for the other columns.
    subtotales << QStringLiteral("+D%1").arg(fila);
}

void RenglonCuenta(LibroExcel& l, int fila, const SaldoMensualCuenta& s, Moneda comprometido)
{
    Texto(l, Dir(1, fila), s.Cuenta, 10, false);
    Texto(l, Dir(2, fila), s.NombreCuenta, 10, false);
    for (int m = 1; m <= 12; ++m) {
        const int c = 3 * m;
        // The months are elements 1 to 12, so the index is m itself and not m - 1 as for kMeses.
        Texto(l, Dir(c, fila), Numero(s.Asignado[size_t(m)]), 10, false);
        Texto(l, Dir(c + 1, fila), Numero(s.Ejercido[size_t(m)]), 10, false);
        Texto(l, Dir(c + 2, fila), QStringLiteral("=%1 - %2").arg(Dir(c, fila), Dir(c + 1, fila)), 10, false);
        FormatoNumeroCeldas(l, Rango(c, fila, c + 2, fila), kFormatoImportesPresupuesto);
    }
    // Element 13 fills the TOTAL columns. It comes with the figures and is not a formula over the
    // month cells.
    Texto(l, Dir(kColAN, fila), Numero(s.Asignado[13]), 10, false);
    Texto(l, Dir(kColAN + 1, fila), Numero(s.Ejercido[13]), 10, false);
    Texto(l, Dir(kColAN + 2, fila), Numero(comprometido), 10, false);
    // Assigned less exercised less committed: on row 8 the formula is =AN8 - AO8 - AP8, and 1000,
    // 300 and 200 give 500.
    Texto(l, Dir(kColAQ, fila), QStringLiteral("=AN%1 - AO%1 - AP%1").arg(fila), 10, false);
    FormatoNumeroCeldas(l, Rango(kColAN, fila, kColAQ, fila), kFormatoImportesPresupuesto);
}

}  // namespace

// An early return after the column head leaves libro partly filled and unsaved, so the caller must
// go by the result and not by the contents of the workbook.
FinReportePresupuestos GenerarReportePresupuestos(const ContextoSesion& ctx, ReportePresupuestos& reporte,
                                                  LibroExcel& libro, const std::function<void()>& alRenglon)
{
    const CParametros& p = Parametros();
    const CondicionSQL consulta = ConsultaClavesPresupuesto(reporte.nivelesCuenta, reporte.nivelesCCosto, true);
    const RecordsetRef rs = ctx.contable && ctx.contable->EstaAbierta()
                                ? EjecutaSP(ctx.contable, false, consulta.texto, consulta.valores)
                                : nullptr;
    if (!rs) return FinReportePresupuestos::Falla;
    if (rs->EOF_()) {
        Mensaje(QStringLiteral("No se encontro información que mostrar."), Icono::Informacion, kCaption);
        return FinReportePresupuestos::SinDatos;
    }

    Encabezados(libro);
    int fila = kPrimeraFila;
    int inicioGrupo = 0;  // none until the first cost-centre heading
    QString clavePrevia;
    QStringList subtotales;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString cuenta = NuloATexto(rs->Campo(QStringLiteral("PCTAS"))).trimmed();
        // Under the account-only rule the key stays empty, never differs from clavePrevia, and so
        // no cost-centre heading is written.
        const QString pcontad =
            p.EMP_PttosValidarSoloCuenta ? QString() : NuloATexto(rs->Campo(QStringLiteral("PCONTAD"))).trimmed();
        const bool usaCC = CuentaUsaCCosto(ctx.contable, cuenta);
        // The account-only rule excludes cost centres for every account, the account-and-centre
        // rule includes them for every account, and otherwise each account decides. The flag
        // chooses the arguments of both reads below, so the committed and the monthly amounts are
        // asked for on the same basis.
        const bool porCC = !p.EMP_PttosValidarSoloCuenta && (p.EMP_PttosValidarCuentayCCosto || usaCC);
        const RecordsetRef imp = EjecutaSP(ctx.empresa, true, QStringLiteral("COM_CuentasImportes"),
                                           porCC ? QVariantList{cuenta, pcontad}
                                                 : QVariantList{cuenta, QString(), QStringLiteral("%")});
        if (!imp) return FinReportePresupuestos::Falla;
        // No row means nothing committed, which counts as zero and not as a failure.
        const Moneda comprometido = imp->EOF_() ? Moneda() : LeeMoneda(imp->Campo(QStringLiteral("Importe")));
        const SaldoMensualCuenta s = PresupuestoMensualCuenta(ctx.contable, cuenta, porCC ? pcontad : QString());
        // The access check waits until here because the centre it tests comes with the figures in
        // s.
        if (p.EMP_PttosValidarCuentayCCosto) {
            if (ctx.ccostosUsuario.isEmpty()) {
                Mensaje(kSinCCostosAutorizados,
                        Icono::Critico, kCaption);
                return FinReportePresupuestos::SinCCostosUsuario;
            }
            // A refused row is skipped before any heading is written, so a centre whose rows are
            // all refused leaves neither heading nor subtotal.
            if (AccesoCCostoUsuario(ctx, s.CCosto) != AccesoCCosto::Permitido) continue;
        }
        // A change of key closes the open group and starts the next. This relies on the rows of a
        // centre arriving together: a key that came back later would open a second group.
        if (pcontad != clavePrevia) {
            if (!clavePrevia.isEmpty()) {
                Subtotal(libro, fila, inicioGrupo, subtotales);
                ++fila;
            }
            Texto(libro, Dir(1, fila), QStringLiteral("CC: ") + s.CCosto + QStringLiteral(" - ") + s.NombreCCosto, 11, true);
            ++fila;
            // The heading row stays out of the sum: with the heading on row 7 the group starts on
            // row 8.
            inicioGrupo = fila;
            clavePrevia = pcontad;
        }
        RenglonCuenta(libro, fila, s, comprometido);
        ++fila;
        if (alRenglon) alRenglon();
    }

    // The last group's subtotal; without any cost-centre heading it sums every account row.
    Subtotal(libro, fila, inicioGrupo > 0 ? inicioGrupo : kPrimeraFila, subtotales);
    // Leaves one blank row between the last subtotal and the grand total.
    fila += 2;
    Texto(libro, Dir(2, fila), QStringLiteral("T O T A L"), 11, true);
    // With subtotals on rows 10 and 13 this is =+D10+D13, and for column AN the replacement below
    // makes it =+AN10+AN13. Adding subtotals instead of the whole column keeps the account rows
    // from counting twice.
    const QString sumaD = QLatin1Char('=') + subtotales.join(QString());
    for (int c = kColD; c <= kColAQ; ++c) {
        QString suma = sumaD;
        suma.replace(QStringLiteral("+D"), QStringLiteral("+") + Col(c));
        Texto(libro, Dir(c, fila), suma, 11, true);
    }
    ColorFondoCeldas(libro, Rango(2, fila, kColAQ, fila), 65535);
    BordesCeldas(libro, Rango(2, fila, kColAQ, fila), xl::Continua, xl::Delgada, xl::Ninguno, xl::Continua);

    ConfiguraPaginaExcel(libro, true, false, xl::Apaisada, xl::PapelCarta, reporte.paginasAncho, reporte.paginasAlto);
    // One clock reading serves both parts of the name, so date and time cannot fall on different
    // sides of midnight. The month is written in the system's language, and 09:15:30 becomes
    // 091530.
    const QDateTime ahora = QDateTime::currentDateTime();
    reporte.archivo = QDir(reporte.carpeta)
                          .filePath(QStringLiteral("REP DE PPTOS ") +
                                    QLocale::system().toString(ahora.date(), QStringLiteral("dd MMM yyyy ")) +
                                    ahora.toString(QStringLiteral("HHmmss")) + QStringLiteral(".xlsx"));
    QString error;
    // reporte.archivo is already set at this point, so only the result Guardado tells the caller
    // that the file was written.
    if (!libro.Guarda(reporte.archivo, &error)) {
        Mensaje(QStringLiteral("Error: ") + error, Icono::Critico, kCaption);
        return FinReportePresupuestos::Falla;
    }
    return FinReportePresupuestos::Guardado;
}

}  // namespace provexa
