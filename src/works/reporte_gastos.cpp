/*
 * Builds the spending report of a set of accounts as a workbook and saves it. GeneraReporteGastos
 * drives the work: it writes the heading, stores the report's data, asks the accounting database
 * for the accounts in order, and writes one line for each with its assigned, exercised, committed
 * and available amounts. Lines are grouped by budget item, with a title above and a subtotal
 * below, and a grand total adds up the subtotals. The row counter and the formulas under
 * construction travel in one CuerpoGastos, so the order in which rows are written is what keeps
 * the formulas right. Committed sums come from the main database, budget rows and account names
 * from the accounting one.
 */
#include "works/reporte_gastos.h"

#include <QHash>
#include <QLocale>
#include <limits>
#include <optional>

#include "accountinglink/consulta_contable.h"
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
#include "platform/sql/errores.h"
#include "works/cifras_obra.h"
#include "works/libro_obras.h"

namespace provexa::obras {

namespace {

const QString kFormatoReporteGastos = QStringLiteral("#,###,##0.00");
constexpr int kPrimeraColumnaGastos = col_libro_obras::kD;  // D to G: assigned, exercised, committed, available

void EnmarcaReporteGastos(LibroExcel& libro, int fila)
{
    EnmarcaLibroObras(libro, RangoLibroObras(col_libro_obras::kB, col_libro_obras::kG, fila));
}

// Edges only: thin continuous outline, no inside lines.
void BordeExteriorGastos(LibroExcel& libro, const QString& rango)
{
    BordesCeldas(libro, rango, xl::Continua, xl::Delgada, xl::Ninguno, xl::Ninguno);
}

// The month is spelled out in the language of the system, as in "05/marzo/2024" on a Spanish one.
// An invalid date leaves the cell blank.
QString FechaLargaGastos(const QDate& d)
{
    return d.isValid() ? QLocale::system().toString(d, QStringLiteral("dd/MMMM/yyyy")) : QString();
}

// The running values of a build.
struct CuerpoGastos {
    // Last row of the heading. The loop adds 1 before writing, so the body starts at row 12.
    int fila = 11;
    // Lines written since the last subtotal; it sets how far up the next subtotal reaches.
    int renglonesPartida = 0;
    // Empty until a first item has been opened, which is how the loop knows there is no earlier
    // group to close.
    QString partidaPrevia;
    bool hayRenglones = false;  // a line was written
    // One formula for each of the columns D to G, grown by a term at every subtotal, as in
    // "=+D15+D18", and written in the TOTAL row.
    QString sumas[4] = {QStringLiteral("="), QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")};
};

// Writes the subtotal in the current row, adding up the renglonesPartida rows right above it. At
// row 15 with 2 lines counted, column D gets "=SUMA(D13:D14)". The caller must already have moved
// to a free row, and must reset the line count afterwards if another group follows.
void SubtotalGastos(LibroExcel& libro, CuerpoGastos& c, float tamanoSuma)
{
    using namespace col_libro_obras;
    const int r = c.fila;
    TextoLibroObras(libro, CeldaLibroObras(kC, r), QStringLiteral("SUMA"), tamanoSuma, true);
    for (int i = 0; i < 4; ++i) {
        const QString x = ColumnaLibroObras(kPrimeraColumnaGastos + i);
        TextoLibroObras(libro, x + QString::number(r),
                        QStringLiteral("=SUMA(%1%2:%1%3)").arg(x).arg(r - c.renglonesPartida).arg(r - 1), 11, true);
        // The grand total refers to the subtotal cells and not to the lines, so no amount is
        // counted twice.
        c.sumas[i] += QStringLiteral("+") + x + QString::number(r);
    }
    FormatoNumeroCeldas(libro, RangoLibroObras(kD, kG, r), kFormatoReporteGastos);
    EnmarcaReporteGastos(libro, r);
}

// Fills rows 1 to 11: titles, the data of the report and the column headings. It prints the dates
// as they stand in the report, so any replacement of missing dates has to be done before the call.
void EncabezadoGastos(LibroExcel& libro, const ReporteGastos& r)
{
    using namespace col_libro_obras;
    EncabezaLibroObras(libro, {1, 22, 50, 17, 17, 17, 17, 17},
                       {{DBINSGRAL().CIANOM, 11, true},
                        {QStringLiteral(" OFICINA DE CONTROL PRESUPUESTAL "), 10, false},
                        {QStringLiteral(" REPORTE DE GASTOS "), 10, false}},
                       kG);
    const DatosRepGastos& d = r.datos;
    const struct {
        const char* celda;
        QString texto;
        bool negrita;
    } datos[] = {
        {"B4", QStringLiteral("CUENTA: ") + d.cuenta + QStringLiteral(" - ") + r.nombreCuenta, true},
        {"B5", QStringLiteral("PROGRAMA/C.COSTO ") + d.ccostos + QStringLiteral(" - ") + r.nombreCCosto, false},
        {"B6", QStringLiteral("OFICIO DE AUTORIZACION: ") + d.oficioAutorizacion, true},
        {"F6", QStringLiteral("ENCARGADO: "), false},
        {"B7", QStringLiteral("TIPO DE INVERSION: ") + d.tipoInversion, true},
        {"F7", QStringLiteral("PERIODO DE EJECUCION: "), false},
        {"G7", FechaLargaGastos(d.fechaIni), false},
        {"B8", QStringLiteral("ACUERDO: ") + d.acuerdo, false},
        {"G8", FechaLargaGastos(d.fechaFin), false},
        {"B9", QStringLiteral("FECHA: ") + QLocale::system().toString(r.fechaImp, QStringLiteral("MMMM yyyy")), true},
        {"F9", QStringLiteral("REPROGRAMACION: "), false},
        {"G9", FechaLargaGastos(d.fechaFinRep), false},
    };
    for (const auto& c : datos) {
        TextoLibroObras(libro, QString::fromLatin1(c.celda), c.texto, 8, c.negrita);
        if (QLatin1String(c.celda) == QLatin1String("B4")) AltoFilas(libro, QStringLiteral("B5:G9"), 10);
    }
    AlineaCeldas(libro, QStringLiteral("B10:G11"), xl::Centro, xl::Abajo);
    ColorFondoCeldas(libro, QStringLiteral("B10:G11"), 65535);
    const std::pair<const char*, const char*> cabezas[] = {{"B10", "PARTIDAS"},      {"C10", "CONCEPTO"},
                                                           {"D10", "IMPORTE"},       {"D11", "ASIGNADO"},
                                                           {"E11", "EJERCIDO"},      {"F11", "COMPROMETIDO"},
                                                           {"G11", "DISPONIBLE"}};
    for (const auto& [celda, texto] : cabezas)
        TextoLibroObras(libro, QString::fromLatin1(celda), QString::fromLatin1(texto), 10, true);
    // Each heading text sits in the top left cell of its range, the one whose content a merge
    // keeps. D10 spans the four amounts, whose own names are in row 11.
    for (const char* rango : {"B10:B11", "C10:C11", "D10:G10"})
        CombinaCeldas(libro, QString::fromLatin1(rango), xl::Centro, xl::Centro);
    BordeExteriorGastos(libro, QStringLiteral("B10:B11"));
    BordeExteriorGastos(libro, QStringLiteral("C10:C11"));
    EnmarcaLibroObras(libro, QStringLiteral("B11:G11"));
    EnmarcaLibroObras(libro, QStringLiteral("D10:G10"));
}

// The name carries the moment of the build down to the second, as in "REP DE GASTOS 5100 - 21 (05
// mar 2024 143005)", so builds of the same account at different seconds do not share a file.
QString NombreArchivoGastos(const ReporteGastos& r)
{
    return QStringLiteral("REP DE GASTOS ") + r.datos.cuenta + QStringLiteral(" - ") + r.datos.ccostos +
           QStringLiteral(" (") + QLocale::system().toString(r.ahora.date(), QStringLiteral("dd MMM yyyy ")) +
           r.ahora.toString(QStringLiteral("HHmmss")) + QLatin1Char(')');
}

}  // namespace

// The date that stands for "not given" in the execution period of the report.
QDate FechaVaciaGastos() { return QDate(1900, 1, 1); }

// Keeps one row per account and cost centre: the first save inserts it, and a later one replaces
// all its other columns. ON CONFLICT needs a unique key on exactly those two columns. Invalid
// dates are stored as NULL, and the caller reports a failure.
bool GrabaDatosRepGastos(sql::Conexion& con, const DatosRepGastos& d)
{
    const auto fecha = [](const QDate& f) { return f.isValid() ? QVariant(f) : QVariant(); };
    return con.Ejecuta(
               QStringLiteral("INSERT INTO COM_VDDatosRepGastos (Cuenta, CCostos, Acuerdo, FechaIni, FechaFin, "
                              "TipoInversion, OficioAutorizacion, FechaIniRep, FechaFinRep, Ministrado) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (Cuenta, CCostos) DO UPDATE SET "
                              "Acuerdo = excluded.Acuerdo, FechaIni = excluded.FechaIni, FechaFin = excluded.FechaFin, "
                              "TipoInversion = excluded.TipoInversion, OficioAutorizacion = excluded.OficioAutorizacion, "
                              "FechaIniRep = excluded.FechaIniRep, FechaFinRep = excluded.FechaFinRep, "
                              "Ministrado = excluded.Ministrado"),
               {ClaveObra(d.cuenta.trimmed()), ClaveObra(d.ccostos.trimmed()), ClaveObra(d.acuerdo.trimmed()),
                fecha(d.fechaIni), fecha(d.fechaFin), ClaveObra(d.tipoInversion), ClaveObra(d.oficioAutorizacion),
                fecha(d.fechaIniRep), fecha(d.fechaFinRep), d.ministrado.Texto()}) != nullptr;
}

// Tells a missing title from a failed query: without a row it answers the "not registered" text
// with `ok` true, and only a failed query sets `ok` false. The configured level of the item within
// the account chooses the catalogue.
QString BuscaTituloPartida(sql::Conexion& con, int32_t partida, bool& ok)
{
    ok = true;
    QString tabla;
    switch (Parametros().EMP_PttosNivelPartidaenCuenta) {
    case 2: tabla = QStringLiteral("SELECT LIN_Descripcion FROM GEN_Linea WHERE LIN_Clave = ?"); break;
    case 3: tabla = QStringLiteral("SELECT SLI_Descripcion FROM GEN_SubLinea WHERE SLI_Clave = ?"); break;
    case 4: tabla = QStringLiteral("SELECT SSL_Descripcion FROM GEN_SubSubLinea WHERE SSL_Clave = ?"); break;
    // Other levels have no catalogue here, so no query is run and `ok` stays true.
    default: return textos_reporte_gastos::kNoRegistrado;
    }
    const auto rs = con.Ejecuta(tabla, {partida});
    if (!rs) {
        ok = false;
        return {};
    }
    return rs->EOF_() ? textos_reporte_gastos::kNoRegistrado : NuloATexto(rs->Campo(0));
}

// Gives the text by which the lines are grouped. Normally it is the account's level just above the
// item's level, or empty when there is none. With `torvale` it is the item's first digit filled
// with zeros to the length of its level: item "2611" in a level of 4 gives "2000".
QString PartidaCuentaGastos(const QString& cuenta, bool torvale)
{
    const int k = NivelPartidaEnCuenta(Parametros().EMP_PttosNivelPartidaenCuenta);
    if (!torvale) return k - 1 >= 1 ? ExtraeNivel(cuenta, k - 1, kTipoCuenta) : QString();
    // Levels count from 1 and the lengths from 0; this check is what keeps the index k - 1 below
    // within the list.
    if (k < 1 || k > int(gLongitudesCuenta.size())) return {};
    const QString nivel = ExtraeNivel(cuenta, k, kTipoCuenta);
    if (nivel.isEmpty() || !nivel[0].isDigit()) return {};
    qint64 valor = nivel[0].digitValue();
    // Multiplies once for each digit after the first, by the configured length of the level and
    // not by the length of the text found: length 4 turns 2 into 20, 200 and 2000.
    for (int i = 1; i < gLongitudesCuenta[size_t(k - 1)]; ++i) valor *= 10;
    return QString::number(valor);
}

// Chooses the accounts of the report. When only the account is validated, the cost centre filter
// is ignored and no PCONTAD column is returned; when the cost centre counts or was filtered, only
// the table that holds it is read; otherwise both tables are joined, with an empty cost centre for
// the plain accounts. The ordering by account matters to GeneraReporteGastos, which closes a group
// as soon as the item changes.
CondicionSQL ConsultaPresupuestoGastos(const QStringList& nivelesCuenta, const QStringList& nivelesCCosto)
{
    const CParametros& p = Parametros();
    const CondicionSQL cta = CondicionNivelesCuenta(nivelesCuenta);
    const CondicionSQL cc = CondicionNivelesCCosto(nivelesCCosto);
    // An empty filter must leave out the WHERE altogether, or the SQL would end in a bare keyword.
    const auto donde = [](const CondicionSQL& c) { return c.Vacia() ? QString() : QStringLiteral(" WHERE ") + c.texto; };
    // One line per account (and cost centre): the type P and R rows of a key give one line, whose
    // figures already add both.
    if (p.EMP_PttosValidarSoloCuenta)
        return CondicionSQL(QStringLiteral("SELECT DISTINCT PCTAS FROM [Presupuestos]") + donde(cta) +
                                QStringLiteral(" ORDER BY PCTAS ASC"),
                            cta.valores);
    if (p.EMP_PttosValidarCuentayCCosto || !cc.Vacia()) {
        CondicionSQL ambas = cta;
        ambas.Y(cc);
        return CondicionSQL(QStringLiteral("SELECT DISTINCT PCTAS, PCONTAD FROM [Presupuestos Adicionales]") +
                                donde(ambas) + QStringLiteral(" ORDER BY PCTAS ASC, PCONTAD ASC"),
                            ambas.valores);
    }
    // The account filter appears in both halves of the UNION, so its values are bound twice, in
    // the same order.
    QVariantList v = cta.valores;
    v << cta.valores;
    return CondicionSQL(QStringLiteral("SELECT DISTINCT PCTAS, PCONTAD FROM [Presupuestos Adicionales]") + donde(cta) +
                            QStringLiteral(" UNION ALL SELECT DISTINCT PCTAS, '' AS PCONTAD FROM [Presupuestos]") +
                            donde(cta) + QStringLiteral(" ORDER BY PCTAS ASC, PCONTAD ASC"),
                        v);
}

// Writes the whole report into `libro` and saves it. On any failure it stops at once and
// `reporte.archivo` is left empty, while the workbook keeps what was written so far. The report's
// data are stored before the figures are read, and a later failure does not undo that here.
// `alRenglon`, when given, is called after each account line, so a caller can show progress.
FinReporteGastos GeneraReporteGastos(sql::Conexion& con, const sql::ConexionRef& contable, ReporteGastos& reporte, LibroExcel& libro,
                                     const std::function<void()>& alRenglon)
{
    using namespace col_libro_obras;
    reporte.archivo.clear();
    // Done before the heading and the save, so both show the same period: a missing start or end
    // is printed and stored as 1 January 1900. The rescheduled dates are not replaced and stay
    // blank in the sheet and NULL in the table.
    if (!reporte.datos.fechaIni.isValid()) reporte.datos.fechaIni = FechaVaciaGastos();
    if (!reporte.datos.fechaFin.isValid()) reporte.datos.fechaFin = FechaVaciaGastos();
    const ConexionRef principal = gConexion;
    const auto fallaPrincipal = [&] {
        ManejaErrorBD(principal);
        return FinReporteGastos::Falla;
    };
    EncabezadoGastos(libro, reporte);
    if (!GrabaDatosRepGastos(con, reporte.datos)) return fallaPrincipal();

    const CParametros& p = Parametros();
    const CondicionSQL consulta = ConsultaPresupuestoGastos(reporte.nivelesCuenta, reporte.nivelesCCosto);
    // The link to accounting may be absent or closed. This case, like a failed accounting query
    // below, returns Falla without showing a message here.
    if (!contable || !contable->EstaAbierta()) return FinReporteGastos::Falla;
    const RecordsetRef rs = contable::Consulta(contable, consulta.texto, consulta.valores);
    if (!rs) return FinReporteGastos::Falla;

    // Names and titles are read once per key in a build.
    QHash<QString, QString> nombres;
    // Keyed by the number of the item, the same value used to look up its title.
    QHash<qint64, QString> titulos;
    CuerpoGastos c;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString cuenta = NuloATexto(rs->Campo(QStringLiteral("PCTAS"))).trimmed();
        QString ccosto;
        // PCONTAD may only be read when the query returned it, which it does not when only the
        // account is validated. In the mixed case the cost centre is kept only for accounts that
        // use one, so the others are looked up by account alone.
        if (!p.EMP_PttosValidarSoloCuenta) {
            const QString pcontad = NuloATexto(rs->Campo(QStringLiteral("PCONTAD"))).trimmed();
            if (p.EMP_PttosValidarCuentayCCosto || CuentaUsaCCosto(contable, cuenta)) ccosto = pcontad;
        }
        const RecordsetRef imp = EjecutaSP(principal, true, QStringLiteral("COM_CuentasImportes"), {cuenta, ccosto});
        if (!imp) return FinReporteGastos::Falla;
        // A committed sum past the money type stops the report, told, never a row taking it as 0.
        const std::optional<Moneda> comprometido =
            imp->EOF_() ? Moneda() : ImporteSumadoLeido(imp->Campo(QStringLiteral("Importe")));
        if (!comprometido) {
            // The error is placed on the main connection because fallaPrincipal reports whatever
            // that connection holds.
            principal->RegistraError(sql::nativo::kErrorGeneral,
                                     QStringLiteral("El comprometido de la cuenta %1 no cabe en su columna.").arg(cuenta),
                                     sql::hresult::kErroresEnComando);
            return fallaPrincipal();
        }
        const SaldoCuenta saldo = CalculaDisponibleCuenta(contable, cuenta, ccosto, *comprometido, 0);
        // An account whose balance was not found ends the report, so a line of made-up zeros never
        // enters the totals.
        if (!saldo.Encontrado) return FinReporteGastos::Falla;
        auto nombre = nombres.find(cuenta);
        // In the query order an account may come up several times, once per cost centre, and its
        // name is read only the first time. An account without a name gets a fixed text and the
        // report goes on; only a failed query stops it.
        if (nombre == nombres.end()) {
            bool ok = true;
            const QVariant v = contable::Valor(contable, QStringLiteral("SELECT CNOM FROM CUENTAS WHERE CCTAS = ?"), {cuenta}, ok);
            if (!ok) return FinReporteGastos::Falla;
            nombre = nombres.insert(cuenta, v.isNull() ? textos_reporte_gastos::kCuentaNoEncontrada : NuloATexto(v));
        }
        const QString partida = PartidaCuentaGastos(cuenta, reporte.torvale);

        c.fila += 1;
        // A change of item closes the open group and opens the next. Example: title in row 12,
        // lines in 13 and 14; the third account has another item, so row 15 takes the subtotal,
        // row 16 the new title and row 17 the account's line.
        if (partida != c.partidaPrevia) {
            if (!c.partidaPrevia.isEmpty()) {
                SubtotalGastos(libro, c, 11);
                c.fila += 1;
                // Reset after the subtotal has used the count; doing it earlier would leave its
                // formula without rows.
                c.renglonesPartida = 0;
            }
            // A text that is not a number gives 0, and leading zeros are lost: "0510" is shown and
            // searched as 510.
            const qint64 clave = partida.toLongLong();
            auto titulo = titulos.find(clave);
            if (titulo == titulos.end()) {
                QString t = textos_reporte_gastos::kNoRegistrado;
                // The catalogues are searched with a 32-bit key. A larger item is shown as not
                // registered instead of being cut down to some other item's number.
                if (clave >= std::numeric_limits<int32_t>::min() && clave <= std::numeric_limits<int32_t>::max()) {
                    bool ok = true;
                    t = BuscaTituloPartida(con, int32_t(clave), ok);
                    if (!ok) return fallaPrincipal();
                }
                titulo = titulos.insert(clave, t);
            }
            TextoLibroObras(libro, CeldaLibroObras(kB, c.fila), QString::number(clave), 10, true);
            TextoLibroObras(libro, CeldaLibroObras(kC, c.fila), *titulo, 10, true);
            BordeExteriorGastos(libro, RangoLibroObras(kB, kG, c.fila));
            c.fila += 1;
            c.partidaPrevia = partida;
        }
        const int r = c.fila;
        const QString valores[] = {cuenta, *nombre, saldo.Asignado.Texto(), saldo.Ejercido.Texto(),
                                   saldo.Comprometido.Texto(), saldo.Disponible.Texto()};
        // The six values go to columns B to G in this order, so the amounts start at D, the first
        // column that the subtotals add up.
        for (int i = 0; i < 6; ++i) TextoLibroObras(libro, CeldaLibroObras(kB + i, r), valores[i], 10, false);
        FormatoNumeroCeldas(libro, RangoLibroObras(kD, kG, r), kFormatoReporteGastos);
        EnmarcaReporteGastos(libro, r);
        c.renglonesPartida += 1;
        c.hayRenglones = true;
        if (alRenglon) alRenglon();
    }

    // Moves past the last line; the last group has no following item to close it, so its subtotal
    // is written here.
    c.fila += 1;
    // Without a line there is nothing to add up: no closing subtotal, a total of zeros.
    if (c.hayRenglones) SubtotalGastos(libro, c, 10);
    // Leaves one empty row before the total: a closing subtotal in row 18 puts TOTAL in row 20.
    // Without lines the total lands in row 14.
    c.fila += 2;
    const int t = c.fila;
    TextoLibroObras(libro, CeldaLibroObras(kC, t), QStringLiteral("TOTAL"), 12, true);
    // With no subtotal the formula would still be a lone "=", so a plain 0 is written instead.
    for (int i = 0; i < 4; ++i)
        TextoLibroObras(libro, CeldaLibroObras(kPrimeraColumnaGastos + i, t),
                        c.hayRenglones ? c.sumas[i] : QStringLiteral("0"), 12, true);
    FormatoNumeroCeldas(libro, RangoLibroObras(kD, kG, t), kFormatoReporteGastos);
    EnmarcaReporteGastos(libro, t);
    ColorFondoCeldas(libro, RangoLibroObras(kB, kG, t), 65535);
    ConfiguraPaginaExcel(libro, true, false, xl::Vertical, xl::PapelCarta, 1, 1);

    QString error;
    reporte.archivo = ArchivoLibroObras(reporte.carpeta, NombreArchivoGastos(reporte));
    // A failed save is about the file and not the database, so its own text is shown here. The
    // name is cleared again because a name left in the report means that the file exists.
    if (!libro.Guarda(reporte.archivo, &error)) {
        reporte.archivo.clear();
        Mensaje(QStringLiteral("Error: ") + error, Icono::Critico, textos_reporte_gastos::kTitulo);
        return FinReporteGastos::Falla;
    }
    return FinReporteGastos::Guardado;
}

}  // namespace provexa::obras
