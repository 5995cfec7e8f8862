// The budget lines of an official receipt without a window: leaving a cell of a line (padding,
// names, duplicates, refusals, figures), where the cursor goes next, the check of an amount and
// the receipt total. The look-ups are a small catalogue held in the test.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "accountinglink/mascaras_contables.h"
#include "core/valores.h"
#include "treasury/recibos/guarda_recibo.h"
#include "treasury/recibos/lineas_recibo.h"
#include "treasury/recibos/rejilla_lineas_recibo.h"

namespace provexa::pruebas {
namespace {

using namespace recibos;

// Accounts "5101 01 001" (posting, needs a cost centre), "5101 01 002" (posting, none), "5101"
// (not posting); cost centre "01 02 03" (posting); goal 4 and activity 2 of cost centre "01".
BusquedasLineas BusquedasDePrueba()
{
    // Static, so the look-ups can go on using the maps after this function has returned; the
    // lambdas copy `busca` but not the maps.
    static const std::map<QString, QString> cuentas = {{QStringLiteral("5101"), QStringLiteral("MATERIALES")},
                                                       {QStringLiteral("5101 01"), QStringLiteral("OFICINA")},
                                                       {QStringLiteral("5101 01 001"), QStringLiteral("PAPELERIA")},
                                                       {QStringLiteral("5101 01 002"), QStringLiteral("LIMPIEZA")}};
    static const std::map<QString, QString> ccostos = {{QStringLiteral("01"), QStringLiteral("PRESIDENCIA")},
                                                       {QStringLiteral("01 02"), QStringLiteral("TESORERIA")},
                                                       {QStringLiteral("01 02 03"), QStringLiteral("CAJA")}};
    // An unknown key gives an empty name, and that is how the code under test learns that an
    // account or cost centre does not exist.
    const auto busca = [](const std::map<QString, QString>& m, const QString& k) {
        const auto i = m.find(k);
        return i == m.end() ? QString() : i->second;
    };
    BusquedasLineas b;
    // The key ends at the first level that is empty, zero or not a number: 5101, blank, 001 gives
    // "5101". Levels are joined as they stand, without padding, so "5101 01 1" is not found until
    // the last level has become 001.
    b.clave = [](const QStringList& niveles, int) {
        QStringList r;
        for (const QString& n : niveles) {
            if (n.trimmed().isEmpty() || n.toInt() == 0) break;
            r << n;
        }
        return r.join(QLatin1Char(' '));
    };
    b.nombreCuenta = [=](const QString& c) { return busca(cuentas, c); };
    b.nombreCCosto = [=](const QString& c) { return busca(ccostos, c); };
    b.cuentaUsaCCosto = [](const QString& c) { return c == QLatin1String("5101 01 001"); };
    // An account counts as posting with 11 characters (4 + 2 + 3 and two blanks) and a name in the
    // catalogue. "5101 01 009" has the length but no name, so it fails here; "5101" has a name but
    // not the length.
    b.esUltimoNivel = [=](const QString& c, int tipo) {
        return tipo == kTipoCuenta ? c.size() == 11 && !busca(cuentas, c).isEmpty() : c == QLatin1String("01 02 03");
    };
    // Goals hang from the first level of the cost centre, "01", not from the full key "01 02 03".
    b.meta = [](const QString& cc, int meta) {
        return cc == QLatin1String("01") && meta == 4 ? std::optional<QString>(QStringLiteral("CAPACITAR")) : std::nullopt;
    };
    b.actividad = [](const QString& cc, int meta, int act) {
        return cc == QLatin1String("01") && meta == 4 && act == 2 ? std::optional<QString>(QStringLiteral("CURSOS"))
                                                                   : std::nullopt;
    };
    // Account 002 has no budget at all. Any other account gets 1,000 assigned, 200 exercised and
    // 300 committed, whatever the cost centre and month.
    b.cifras = [](const QString& cuenta, const QString& cc, int mes) {
        if (cuenta == QLatin1String("5101 01 002")) return CifrasBase{};
        return CifrasBase{TextoAMoneda(QStringLiteral("1000")), TextoAMoneda(QStringLiteral("200")),
                          TextoAMoneda(QStringLiteral("300"))};
    };
    return b;
}

// The three ways a company can check its lines; ConfigDePrueba turns the chosen one into exactly
// one flag set.
enum class Validacion { SoloCuenta, CuentaYCCosto, Mixto };

ConfiguracionLineas ConfigDePrueba(Validacion v, bool metas = false)
{
    ConfiguracionLineas c;
    // The widths set the padding and must match the catalogue: 4, 2 and 3 characters for "5101 01
    // 001", and 2 each for "01 02 03".
    c.anchosCuenta = {4, 2, 3};
    c.anchosCCosto = {2, 2, 2};
    // With goals there are extra columns before the figures, so the position of the amount shifts.
    // That is why tests ask cfg.columnas for it instead of writing a number.
    c.columnas = {3, 3, metas};
    c.validacion.soloCuenta = v == Validacion::SoloCuenta;
    c.validacion.cuentaYCCosto = v == Validacion::CuentaYCCosto;
    c.validacion.mixto = v == Validacion::Mixto;
    return c;
}

QStringList Linea(const ConfiguracionLineas& cfg, const char* cuenta, const char* cc, const char* importe = "")
{
    // Builds a row from keys separated by blanks, leaving missing levels empty: "01 02" fills two
    // cost-centre cells and not the third. Nothing is padded, so a test can hand over a level as
    // the user typed it. Each key must have at most three levels, or it would run into the columns
    // after it.
    QStringList r;
    for (int i = 0; i < cfg.columnas.Total(); ++i) r << QString();
    const QStringList cs = QString::fromLatin1(cuenta).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < cs.size(); ++i) r[i] = cs[i];
    const QStringList cc2 = QString::fromLatin1(cc).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < cc2.size(); ++i) r[cfg.columnas.PrimeraCCosto() + i] = cc2[i];
    r[cfg.columnas.Importe()] = QString::fromLatin1(importe);
    return r;
}

// Tells a cell that was emptied (empty text) from one the decision does not mention ("<sin
// cambio>"). Comparing with an empty text would otherwise pass when nothing was decided.
QString Celda(const DecisionMovimiento& d, int c)
{
    for (const auto& [col, texto] : d.celdas)
        if (col == c) return texto;
    return QStringLiteral("<sin cambio>");
}

TEST(LineasRecibo, LaCeldaDejadaSeRellenaOSeVacia)
{
    const ConfiguracionLineas cfg = ConfigDePrueba(Validacion::CuentaYCCosto);
    const BusquedasLineas b = BusquedasDePrueba();
    struct Caso {
        const char* texto;
        const char* queda;
    };
    // In a level of four characters 12 is padded to 0012, while zero, a negative and a letter
    // leave the cell empty. For 5101 the decision still names the cell, with the same text.
    for (const Caso& c : {Caso{"12", "0012"}, Caso{"0", ""}, Caso{"-5", ""}, Caso{"A", ""}, Caso{"5101", "5101"}}) {
        RenglonesLineas r{Linea(cfg, "", "")};
        r[0][0] = QString::fromLatin1(c.texto);
        // The movement reads row and column left, then row and column entered: here from the first
        // cell to the one on its right.
        const DecisionMovimiento d = DecideMovimiento(cfg, b, r, {0, 0, 0, 1}, 1, 3);
        EXPECT_EQ(Celda(d, 0), QString::fromLatin1(c.queda)) << c.texto;
    }
    // A level of three characters: 1 becomes 001 and names the account so far.
    RenglonesLineas r{Linea(cfg, "5101 01 1", "")};
    // The name can only be found if the key is built after the padding, since the catalogue knows
    // "5101 01 001" and not "5101 01 1".
    const DecisionMovimiento d = DecideMovimiento(cfg, b, r, {0, 2, 0, 3}, 1, 3);
    EXPECT_EQ(Celda(d, 2), QStringLiteral("001"));
    EXPECT_EQ(d.lblCuentaCentroCosto.value_or(QString()), QStringLiteral("PAPELERIA"));
}

TEST(LineasRecibo, RechazosYCifrasPorValidacionYTipo)
{
    const BusquedasLineas b = BusquedasDePrueba();
    // `desde` and `hacia` are columns of the one row. A case ends in one of three ways: refused,
    // accepted with figures, or neither, when the key isn't complete enough to judge.
    struct Caso {
        const char* nombre;
        Validacion v;
        int tipo;
        const char* cuenta;
        const char* cc;
        int desde, hacia;
        bool rechaza;
        const char* asignado;  // nullptr: no figures
    };
    // The same wrong account 009 is refused when moving right but not when moving left, so the
    // user can go back and correct it. An account that needs a cost centre is refused without one
    // for type 1 and accepted for type 6. In mixed mode account 002 needs none; its assigned
    // figure is zero and shows as "0", not "0.00".
    const std::vector<Caso> casos = {
        // Account only: the last account level completes the key.
        {"solo cuenta, existe", Validacion::SoloCuenta, 1, "5101 01 001", "", 2, 3, false, "1,000.00"},
        {"solo cuenta, no existe", Validacion::SoloCuenta, 1, "5101 01 009", "", 2, 3, true, nullptr},
        {"solo cuenta, hacia la izquierda", Validacion::SoloCuenta, 1, "5101 01 009", "", 2, 1, false, nullptr},
        {"solo cuenta, no de registro", Validacion::SoloCuenta, 1, "5101", "", 2, 3, false, nullptr},
        // Account and cost centre.
        {"cuenta y cc, completa", Validacion::CuentaYCCosto, 1, "5101 01 001", "01 02 03", 5, 6, false, "1,000.00"},
        {"cuenta y cc, cc no existe", Validacion::CuentaYCCosto, 1, "5101 01 001", "01 02 09", 5, 6, true, nullptr},
        {"cuenta y cc, sin cc tipo 1", Validacion::CuentaYCCosto, 1, "5101 01 001", "", 2, 6, true, nullptr},
        {"cuenta y cc, sin cc tipo 6", Validacion::CuentaYCCosto, 6, "5101 01 001", "", 2, 6, false, "1,000.00"},
        {"cuenta y cc, cuenta no existe", Validacion::CuentaYCCosto, 1, "5101 01 009", "01 02 03", 2, 3, true, nullptr},
        // Mixed: the cost centre only for an account that needs one.
        {"mixto, cuenta sin cc", Validacion::Mixto, 1, "5101 01 002", "", 2, 3, false, "0"},
        {"mixto, cuenta con cc sin cc", Validacion::Mixto, 1, "5101 01 001", "", 2, 6, true, nullptr},
        {"mixto, cuenta con cc, cc a medias", Validacion::Mixto, 1, "5101 01 001", "01 02", 4, 5, false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ConfiguracionLineas cfg = ConfigDePrueba(c.v);
        // The amount starts as "100"; the cases that bring figures expect it back as "100.00".
        RenglonesLineas r{Linea(cfg, c.cuenta, c.cc, "100")};
        const DecisionMovimiento d = DecideMovimiento(cfg, b, r, {0, c.desde, 0, c.hacia}, c.tipo, 3);
        EXPECT_EQ(d.rechaza, c.rechaza);
        if (c.rechaza) {
            EXPECT_EQ(d.mensaje.value_or(QString()), recibos::textos::kCuentasIncorrectas + QLatin1Char('\n') + recibos::textos::kSegundoTexto);
            EXPECT_EQ(d.titulo, recibos::textos::kTituloCuentas);
            // A refusal sends the cursor to the first column and empties the figures, so numbers
            // of an earlier key don't stay beside a wrong one.
            EXPECT_EQ(d.columna.value_or(-1), 0);
            EXPECT_EQ(Celda(d, cfg.columnas.Asignado()), QString());
        } else if (c.asignado) {
            EXPECT_EQ(Celda(d, cfg.columnas.Asignado()), QString::fromLatin1(c.asignado));
            EXPECT_EQ(Celda(d, cfg.columnas.Importe()), QStringLiteral("100.00"));
        } else {
            // An unfinished key must leave the figures untouched, neither filled nor emptied.
            EXPECT_EQ(Celda(d, cfg.columnas.Asignado()), QStringLiteral("<sin cambio>"));
        }
    }
}

TEST(LineasRecibo, MetaYActividadSeRevisanConElCentroDeCosto)
{
    // Goals are switched on here; the goal and activity columns are then part of what a line is
    // checked for.
    const ConfiguracionLineas cfg = ConfigDePrueba(Validacion::CuentaYCCosto, true);
    const BusquedasLineas b = BusquedasDePrueba();
    const ColumnasLineas& col = cfg.columnas;
    struct Caso {
        const char* meta;
        const char* actividad;
        bool rechaza;
        QString titulo;
    };
    // The goal is looked at before the activity: 5 with 2 is reported under the goals title, and
    // the activities title appears when the goal exists but the activity does not, as in 4 with 3.
    for (const Caso& c : {Caso{"4", "2", false, QString()}, Caso{"5", "2", true, recibos::textos::kTituloMetas},
                          Caso{"4", "3", true, recibos::textos::kTituloActividades}}) {
        RenglonesLineas r{Linea(cfg, "5101 01 001", "01 02 03", "10")};
        r[0][col.Meta()] = QString::fromLatin1(c.meta);
        r[0][col.Actividad()] = QString::fromLatin1(c.actividad);
        // Leaving the activity for the amount is the step at which goal and activity are checked
        // together.
        const DecisionMovimiento d = DecideMovimiento(cfg, b, r, {0, col.Actividad(), 0, col.Importe()}, 1, 3);
        EXPECT_EQ(d.rechaza, c.rechaza) << c.meta << "/" << c.actividad;
        EXPECT_EQ(d.titulo, c.titulo);
    }
    // Leaving a goal that is not there names it in the label.
    RenglonesLineas r{Linea(cfg, "5101 01 001", "01 02 03")};
    r[0][col.Meta()] = QStringLiteral("9");
    // Moving from the goal to the activity does not wait for the whole line: the label already
    // says what is missing, naming the first level of the cost centre.
    const DecisionMovimiento d = DecideMovimiento(cfg, b, r, {0, col.Meta(), 0, col.Actividad()}, 1, 3);
    EXPECT_EQ(d.lblCuentaCentroCosto.value_or(QString()),
              QStringLiteral("No existe la Meta 9 para el Centro de costos 01"));
}

TEST(LineasRecibo, UnaLineaRepetidaSeAtrapaAlSalirHaciaAbajo)
{
    const ConfiguracionLineas cfg = ConfigDePrueba(Validacion::CuentaYCCosto);
    const BusquedasLineas b = BusquedasDePrueba();
    // The amounts differ, 5 and 6, so the lines repeat by their keys alone.
    RenglonesLineas r{Linea(cfg, "5101 01 001", "01 02 03", "5"), Linea(cfg, "5101 01 001", "01 02 03", "6"),
                      Linea(cfg, "", "")};
    // The check runs for the row being left, the second one, when the cursor goes down to the
    // third.
    const DecisionMovimiento abajo = DecideMovimiento(cfg, b, r, {1, 5, 2, 5}, 1, 3);
    EXPECT_TRUE(abajo.rechaza);
    EXPECT_TRUE(abajo.duplicado);
    EXPECT_EQ(abajo.mensaje.value_or(QString()), recibos::textos::kDuplicado);
    EXPECT_EQ(abajo.titulo, recibos::textos::kTituloDuplicado);
    // Not from the first line, not within the row, not from the amount column, not with goals.
    EXPECT_FALSE(DecideMovimiento(cfg, b, r, {0, 5, 1, 5}, 1, 3).duplicado);
    EXPECT_FALSE(DecideMovimiento(cfg, b, r, {1, 5, 1, 6}, 1, 3).duplicado);
    // Leaving from the amount column is a different path even though it also ends in the next row.
    EXPECT_FALSE(DecideMovimiento(cfg, b, r, {1, cfg.columnas.Importe(), 2, 0}, 1, 3).duplicado);
    const ConfiguracionLineas conMetas = ConfigDePrueba(Validacion::CuentaYCCosto, true);
    // The same repeated keys as above, but with goal columns in the grid; there the rows are not
    // taken as duplicates on leaving.
    RenglonesLineas rm{Linea(conMetas, "5101 01 001", "01 02 03"), Linea(conMetas, "5101 01 001", "01 02 03")};
    EXPECT_FALSE(DecideMovimiento(conMetas, b, rm, {1, 5, 2, 5}, 1, 3).duplicado);
}

TEST(LineasRecibo, LaNavegacionSaltaLoQueNoSeTeclea)
{
    const BusquedasLineas b = BusquedasDePrueba();
    const ConfiguracionLineas cyc = ConfigDePrueba(Validacion::CuentaYCCosto);
    const ColumnasLineas& col = cyc.columnas;
    // An empty result means the cursor goes where it was sent; a value is the cell it is sent to
    // instead. By default the receipt is type 1 and checking is on.
    const auto navega = [&](const ConfiguracionLineas& cfg, const RenglonesLineas& r, Movimiento m, int tipo = 1,
                            bool noValidar = false) { return NavegaLinea(cfg, b, r, m, tipo, noValidar); };
    RenglonesLineas conCifras{Linea(cyc, "5101 01 001", "01 02 03", "10"), Linea(cyc, "", "")};
    // The assigned figure is filled in so that the line counts as one with budget; otherwise the
    // amount would be closed to the cursor.
    conCifras[0][col.Asignado()] = QStringLiteral("1,000.00");
    // Right from the last key column into the figures: to the amount.
    auto d = navega(cyc, conCifras, {0, 5, 0, 6});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->col, col.Importe());
    // Left into a figure: back to the first column.
    d = navega(cyc, conCifras, {0, col.Importe(), 0, col.Comprometido()});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->col, 0);
    // An unfinished line is not left downwards: no account, then no cost centre (not for type 7).
    RenglonesLineas sinCC{Linea(cyc, "5101 01 001", ""), Linea(cyc, "", "")};
    // The cursor stays on the line and goes to the first thing missing, here the first cost-centre
    // column since the account is complete.
    d = navega(cyc, sinCC, {0, 2, 1, 2});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fila, 0);
    EXPECT_EQ(d->col, col.PrimeraCCosto());
    // Type 7 needs no cost centre, so the same movement is let through.
    EXPECT_FALSE(navega(cyc, sinCC, {0, 2, 1, 2}, 7));
    d = navega(cyc, RenglonesLineas{Linea(cyc, "", ""), Linea(cyc, "", "")}, {0, 1, 1, 1});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->col, 0);
    // The amount of a line without budget is not entered, unless NO VALIDAR.
    RenglonesLineas sinAsignado{Linea(cyc, "5101 01 001", "01 02 03")};
    // The assigned cell holds "0", as a line without budget shows it, and that text is what closes
    // the amount.
    sinAsignado[0][col.Asignado()] = QStringLiteral("0");
    // The amount is approached from the committed figure beside it; the cursor is sent back to the
    // first column.
    d = navega(cyc, sinAsignado, {0, col.Comprometido(), 0, col.Importe()});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->col, 0);
    EXPECT_FALSE(navega(cyc, sinAsignado, {0, col.Comprometido(), 0, col.Importe()}, 1, true));
    // Mixed, an account without cost centre: from the account straight to the amount.
    const ConfiguracionLineas mixto = ConfigDePrueba(Validacion::Mixto);
    // Column 2 is the last account level and column 3 the first cost-centre one, so the jump
    // passes over the cost centre and the figures at once.
    d = navega(mixto, RenglonesLineas{Linea(mixto, "5101 01 002", "")}, {0, 2, 0, 3});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->col, mixto.columnas.Importe());
    // A company with none of the three flags checks as mixed: the cost centre is skipped too.
    ConfiguracionLineas ninguna = mixto;
    // Clearing the one flag that was set leaves a configuration with all three off.
    ninguna.validacion.mixto = false;
    d = navega(ninguna, RenglonesLineas{Linea(ninguna, "5101 01 002", "")}, {0, 2, 0, 3});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->col, ninguna.columnas.Importe());
}

TEST(LineasRecibo, ChequeoDelImporte)
{
    const ConfiguracionLineas cfg = ConfigDePrueba(Validacion::CuentaYCCosto);
    // What is left to spend is 1,000 - 200 - 300 = 500, and the balance is that less the amount.
    // Each case moves the amount around 500; the fifth text is the balance cell, left empty
    // because the check works it out itself.
    const auto cifras = [](const char* importe, const char* asignado = "1,000.00", const char* ejercido = "200.00") {
        return CifrasLinea{QString::fromLatin1(asignado), QString::fromLatin1(ejercido), QStringLiteral("300.00"),
                           QString::fromLatin1(importe), QString()};
    };
    // `normal` stays with the default modes; each of the other three differs from it in a single
    // flag.
    EstadoModos normal, anterior, saldos, noValidar;
    anterior.modoAnterior = true;
    saldos.modoSaldosIniciales = true;
    noValidar.modoNoValidar = true;
    struct Caso {
        const char* nombre;
        CifrasLinea c;
        int tipo;
        EstadoModos modos;
        bool aceptado;
        // Without a value the check hands back no balance to show. That happens when the amount is
        // refused and in the two modes that accept it without looking at the balance.
        std::optional<QString> saldo;
        bool sinRetenciones;
    };
    // 500 leaves exactly zero and is taken; 500.01 leaves -0.01 and is refused for type 1. Types
    // 6, 7 and 9 and the no-check mode take the same amount and show the negative balance. A
    // negative amount adds to it: 500 + 50 = 550.
    const std::vector<Caso> casos = {
        {"justo", cifras("500"), 1, normal, true, QStringLiteral("0"), false},
        {"un centavo de mas", cifras("500.01"), 1, normal, false, std::nullopt, false},
        {"tipo 6", cifras("500.01"), 6, normal, true, QStringLiteral("-0.01"), false},
        {"tipo 7", cifras("500.01"), 7, normal, true, QStringLiteral("-0.01"), false},
        {"tipo 9", cifras("500.01"), 9, normal, true, QStringLiteral("-0.01"), false},
        {"no validar", cifras("500.01"), 1, noValidar, true, QStringLiteral("-0.01"), false},
        {"anterior", cifras("500.01"), 1, anterior, true, std::nullopt, true},
        {"saldos", cifras("500.01"), 1, saldos, true, std::nullopt, true},
        {"negativo", cifras("-50"), 1, normal, true, QStringLiteral("550.00"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ChequeoImporteLinea r = ChequeoImporte(cfg, c.c, c.tipo, c.modos);
        EXPECT_TRUE(r.revisado);
        EXPECT_EQ(r.aceptado, c.aceptado);
        EXPECT_EQ(r.saldo, c.saldo);
        EXPECT_EQ(r.totalSinRetenciones, c.sinRetenciones);
        // Acceptance and emptying go in opposite directions: a refused amount is removed from its
        // cell, an accepted one is never touched.
        EXPECT_EQ(r.vaciaImporte, !c.aceptado);
        if (!c.aceptado) {
            EXPECT_EQ(r.mensaje.value_or(QString()), recibos::textos::kNoEsSuficiente);
        }
    }
    // Neither assigned nor exercised: the amount goes, in any mode.
    for (const EstadoModos& m : {normal, noValidar, anterior}) {
        // This check comes before the modes are considered, which is why the no-check mode doesn't
        // get around it. The 300 committed does not count as budget.
        const ChequeoImporteLinea r = ChequeoImporte(cfg, cifras("10", "0", "0"), 1, m);
        EXPECT_FALSE(r.aceptado);
        EXPECT_TRUE(r.vaciaImporte);
        EXPECT_EQ(r.mensaje.value_or(QString()), recibos::textos::kSinPresupuestoCuenta);
        EXPECT_EQ(r.titulo, recibos::textos::kTituloVerificacion);
    }
    ConfiguracionLineas sinRegistro = cfg;
    sinRegistro.capturaSinRegistro = true;
    // Accounts without budget may be captured: the balance then decides.
    const ChequeoImporteLinea sinBudget = ChequeoImporte(sinRegistro, cifras("10", "0", "0"), 1, normal);
    EXPECT_FALSE(sinBudget.aceptado);
    EXPECT_EQ(sinBudget.mensaje.value_or(QString()), recibos::textos::kNoEsSuficiente);
    // Type 7 may go below zero, so the same -310 is accepted.
    EXPECT_TRUE(ChequeoImporte(sinRegistro, cifras("10", "0", "0"), 7, normal).aceptado);
    // An empty amount is not checked.
    EXPECT_FALSE(ChequeoImporte(cfg, cifras(""), 1, normal).revisado);
}

// Budget figures whose balance passes the money type on the way: the balance is worked exactly, so
// its sign decides (never a figure left out of it), and one past the type is shown blank and told.
TEST(LineasRecibo, ElSaldoSeCalculaExactoConCifrasGrandes)
{
    const ConfiguracionLineas cfg = ConfigDePrueba(Validacion::CuentaYCCosto);
    const EstadoModos normal;
    // The money type counts ten-thousandths in 64 bits and ends a little above 922 trillion. 900
    // trillion fits by itself, but two such figures added do not.
    const char* const g = "900,000,000,000,000.00";
    const char* const menosG = "-900,000,000,000,000.00";
    const char* const menosH = "-800,000,000,000,000.00";
    const struct {
        const char* nombre;
        const char *asignado, *ejercido, *comprometido, *importe;
        bool aceptado;
        std::optional<QString> saldo, mensaje;
    } casos[] = {
        {"alcanza", g, menosH, g, "1", true, QStringLiteral("799,999,999,999,999.00"), std::nullopt},
        {"no alcanza", "1", g, g, menosG, false, std::nullopt, recibos::textos::kNoEsSuficiente},
        {"asignado y ejercido fuera del tipo", g, g, menosG, "1", true, QStringLiteral("899,999,999,999,999.00"),
         std::nullopt},
        {"saldo fuera del tipo", g, menosH, "0", "1", true, QString(), textos_importes::kTotalExcedido},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const CifrasLinea cifras{QString::fromLatin1(c.asignado), QString::fromLatin1(c.ejercido),
                                 QString::fromLatin1(c.comprometido), QString::fromLatin1(c.importe), QString()};
        const ChequeoImporteLinea r = ChequeoImporte(cfg, cifras, 1, normal);
        EXPECT_EQ(r.aceptado, c.aceptado);
        // An empty text and no value are different results here: the first is a balance too large
        // to show, the second a refused amount.
        EXPECT_EQ(r.saldo, c.saldo);
        EXPECT_EQ(r.mensaje, c.mensaje);
        // The figures of the line as the grid shows them agree.
        const CifrasLinea f = CalculaCifrasLinea(
            {TextoAMoneda(cifras.asignado), TextoAMoneda(cifras.ejercido), TextoAMoneda(cifras.comprometido)},
            cifras.importe);
        if (c.saldo && c.saldo->isEmpty()) {
            EXPECT_EQ(f.saldo, QString());
        }
        // The grid and the check have to agree on the sign. For the blank balance this holds as
        // well, since an empty text has no minus and the amount was accepted.
        EXPECT_EQ(f.saldo.startsWith(QLatin1Char('-')), !c.aceptado);
    }
}

TEST(LineasRecibo, TotalDelRecibo)
{
    const QStringList importes{QStringLiteral("1,000.00"), QStringLiteral("500.00"), QString()};
    // The last argument says whether withholdings are taken off: 1,500 - 100 + 160 = 1,560 with
    // it, 1,500 + 160 = 1,660 without. The empty amount adds nothing.
    EXPECT_EQ(TextoTotalLineas(TotalRecibo(importes, QStringLiteral("100.00"), QStringLiteral("160.00"), true)),
              QStringLiteral("1,560.00"));
    EXPECT_EQ(TextoTotalLineas(TotalRecibo(importes, QStringLiteral("100.00"), QStringLiteral("160.00"), false)),
              QStringLiteral("1,660.00"));
    // Figures as the grid shows them.
    const CifrasLinea c = CalculaCifrasLinea(
        {TextoAMoneda(QStringLiteral("1000")), TextoAMoneda(QStringLiteral("200")), Moneda()}, QStringLiteral("900"));
    EXPECT_EQ(c.asignado, QStringLiteral("1,000.00"));
    EXPECT_EQ(c.comprometido, QStringLiteral("0"));
    // 1,000 - 200 - 0 - 900 = -100. Zero shows as "0" and this negative whole figure without
    // decimals, while the positive balance checked next keeps two.
    EXPECT_EQ(c.saldo, QStringLiteral("-100"));
    EXPECT_EQ(TextoSaldo(TextoAMoneda(QStringLiteral("1234.5"))), QStringLiteral("1,234.50"));
}

// Each line fits its column, but enough of them sum past the money type: the total shown and the
// one logged are blank, never what was left of the sum.
TEST(LineasRecibo, TotalMasAllaDelTipoQuedaEnBlanco)
{
    // One hundredth below 100 trillion. Nine of these make 899,999,999,999,999.91 and still fit
    // the type; the tenth takes the sum to almost 1,000 trillion, past its limit.
    const QString maximo = QStringLiteral("99,999,999,999,999.99");
    const struct {
        const char* caso;
        int lineas;
        const char* retenciones;
        const char* iva;
        // The total in ten-thousandths, so the expected figure is exact to the last digit; no
        // value means that it doesn't fit.
        std::optional<int64_t> total;
    } casos[] = {
        {"nueve lineas caben", 9, "0", "0", 8999999999999999100},
        {"nueve lineas menos retenciones", 9, "0.91", "0", 8999999999999990000},
        {"diez lineas no", 10, "0", "0", std::nullopt},
        // The tax pushes a total that fits past the type.
        {"el impuesto la saca del tipo", 9, "0", "50,000,000,000,000.00", std::nullopt},
    };
    for (const auto& c : casos) {
        // With 0.91 withheld, the nine lines give the round 899,999,999,999,999.00. With 50
        // trillion of tax they would reach almost 950, past the type even though the lines alone
        // fit.
        const QStringList importes(c.lineas, maximo);
        const std::optional<Moneda> total = TotalRecibo(importes, QString::fromLatin1(c.retenciones),
                                                        QString::fromLatin1(c.iva), true);
        const std::optional<Moneda> esperado =
            c.total ? std::optional<Moneda>(Moneda::DeDiezmilesimos(*c.total)) : std::nullopt;
        EXPECT_EQ(total, esperado) << c.caso;
        // A total without a value must come out as an empty text and not as a zero, which would
        // read as a real amount.
        if (!c.total) {
            EXPECT_EQ(TextoTotalLineas(total), QString()) << c.caso;
        }
    }

    std::vector<LineaRecibo> lineas(10);
    for (LineaRecibo& l : lineas) l.importe = TextoAMoneda(maximo);
    // Ten lines are past the type here as well, so the log has nothing between "$ " and " Tipo",
    // hence the two blanks in the expected text.
    EXPECT_TRUE(TextoBitacoraRecibo(7, QStringLiteral("R-1"), false, false, lineas, 1)
                    .endsWith(QStringLiteral("Importe Total RO = $  Tipo 1")));
    // Down to two lines, the same text does carry its total: twice 1,000.25 is 2,000.50.
    lineas.resize(2);
    for (LineaRecibo& l : lineas) l.importe = TextoAMoneda(QStringLiteral("1,000.25"));
    EXPECT_TRUE(TextoBitacoraRecibo(7, QStringLiteral("R-1"), false, false, lineas, 1)
                    .endsWith(QStringLiteral("Importe Total RO = $ 2,000.50 Tipo 1")));
    // A reference that looks like a placeholder is written as typed.
    EXPECT_EQ(TextoBitacoraRecibo(7, QStringLiteral("R%1"), true, false, lineas, 3),
              QStringLiteral("Recibo Oficial Folio/Ref.  7/R%1 Status  Ejercido con Renglones = 2  Importe Total RO = $ 2,000.50 Tipo 3"));
}

TEST(LineasRecibo, ChequeosAntesDeGuardar)
{
    const BusquedasLineas b = BusquedasDePrueba();
    // A receipt that passes every check, as the test confirms after the loop. Each case then
    // spoils one thing, so the message it gets can be put down to that change. The two amounts add
    // up to the 150.00 of the total, and the blank third line is there to show that such rows are
    // passed over.
    const auto base = [] {
        PantallaRecibo p;
        p.cfg = ConfigDePrueba(Validacion::Mixto);
        p.recibo.fecha = QDate(2026, 1, 15);
        p.recibo.cuentaProv = QStringLiteral("2101 01");
        p.recibo.tipo = 1;
        p.lineas = {Linea(p.cfg, "5101 01 001", "01 02 03", "100"), Linea(p.cfg, "5101 01 002", "", "50"),
                    Linea(p.cfg, "", "")};
        p.totalRecibo = TextoAMoneda(QStringLiteral("150.00"));
        return p;
    };
    // A complete invoice for 140, on purpose not the 150 of the receipt, so it serves both as
    // valid content and as a total that does not match.
    const RenglonFacturaRecibo factura{QStringLiteral("F-1"), QStringLiteral("10/01/2026"), QStringLiteral("10/02/2026"),
                                       QStringLiteral("16"), QStringLiteral("No"), QStringLiteral("140"),
                                       QStringLiteral("7"), QString()};
    struct Caso {
        const char* que;
        std::function<void(PantallaRecibo&)> cambia;
        QString mensaje;
        FocoRecibo foco;
        int fila;
    };
    const std::vector<Caso> casos{
        {"sin fecha", [](PantallaRecibo& p) { p.fechaVacia = true; }, recibos::textos::kCapturarFecha, FocoRecibo::Fecha, -1},
        {"fecha 1900", [](PantallaRecibo& p) { p.recibo.fecha = QDate(1900, 5, 1); }, recibos::textos::kCapturarFecha,
         FocoRecibo::Fecha, -1},
        {"sin proveedor", [](PantallaRecibo& p) { p.recibo.cuentaProv.clear(); }, recibos::textos::kCapturarCuentaProveedor,
         FocoRecibo::CuentaProveedor, -1},
        {"tipo 2 sin cuenta", [](PantallaRecibo& p) { p.recibo.tipo = 2; }, recibos::textos::kCapturarCuentaXComprobar,
         FocoRecibo::CuentaXComprobar, -1},
        {"sin cuenta de iva", [](PantallaRecibo& p) { p.separarIva = true; }, recibos::textos::kCapturarCuentaIva,
         FocoRecibo::CuentaIva, -1},
        // The folio and VAT boxes again at save, whatever let a text through to it.
        {"folio que no cabe", [](PantallaRecibo& p) { p.textoFolio = QStringLiteral("99999999999"); },
         recibos::textos::kFolioNoValido, FocoRecibo::Folio, -1},
        {"folio negativo", [](PantallaRecibo& p) { p.textoFolio = QStringLiteral("-3"); }, recibos::textos::kFolioNoValido,
         FocoRecibo::Folio, -1},
        {"iva 1.2.3", [](PantallaRecibo& p) { p.textoIva = QStringLiteral("1.2.3"); }, recibos::textos::kIvaNoEsImporte,
         FocoRecibo::ImporteIva, -1},
        {"iva 12abc", [](PantallaRecibo& p) { p.textoIva = QStringLiteral("12abc"); }, recibos::textos::kIvaNoEsImporte,
         FocoRecibo::ImporteIva, -1},
        {"iva negativo", [](PantallaRecibo& p) { p.textoIva = QStringLiteral("-5"); }, recibos::textos::kIvaNegativo,
         FocoRecibo::ImporteIva, -1},
        {"iva de un mil billones", [](PantallaRecibo& p) { p.textoIva = QStringLiteral("1,000,000,000,000,000"); },
         recibos::textos::kIvaExcede, FocoRecibo::ImporteIva, -1},
        {"iva justo pasado la columna", [](PantallaRecibo& p) { p.textoIva = QStringLiteral("100000000000000"); },
         recibos::textos::kIvaExcede, FocoRecibo::ImporteIva, -1},
        {"iva con centavos de mas", [](PantallaRecibo& p) { p.textoIva = QStringLiteral("123,456,789,012,345.67"); },
         recibos::textos::kIvaExcede, FocoRecibo::ImporteIva, -1},
        {"retencion mala tras una vacia",
         [](PantallaRecibo& p) {
             p.recibo.tipo = 3;
             p.retenciones = {{"", "", "", ""}, {"9999", "", "", "10"}};
         },
         recibos::textos::RenglonIncorrecto(2), FocoRecibo::Retenciones, 1},
        {"retencion sin importe",
         [](PantallaRecibo& p) {
             p.recibo.tipo = 5;
             // The account exists, so it is the zero amount that gets refused, and the message
             // names the account instead of the row.
             p.retenciones = {{"5101", "01", "001", "0"}};
         },
         recibos::textos::SinImporte(QStringLiteral("5101 01 001")), FocoRecibo::Retenciones, 0},
        {"retencion negativa",
         [](PantallaRecibo& p) {
             p.recibo.tipo = 3;
             p.retenciones = {{"5101", "01", "001", "-10.00"}};
         },
         recibos::textos::RetencionNegativa(1), FocoRecibo::Retenciones, 0},
        {"cuenta que no existe", [](PantallaRecibo& p) { p.lineas[0] = Linea(p.cfg, "5101 01 009", "01 02 03", "1"); },
         recibos::textos::RenglonIncorrecto(1), FocoRecibo::Lineas, 0},
        {"centro de costo que no existe",
         [](PantallaRecibo& p) { p.lineas[0] = Linea(p.cfg, "5101 01 001", "01 02 09", "1"); },
         recibos::textos::RenglonIncorrecto(1), FocoRecibo::Lineas, 0},
        {"linea repetida", [](PantallaRecibo& p) { p.lineas[1] = p.lineas[0]; }, recibos::textos::kDuplicado,
         FocoRecibo::Lineas, 1},
        {"linea sin importe", [](PantallaRecibo& p) { p.lineas[1] = Linea(p.cfg, "5101 01 002", "", "0"); },
         recibos::textos::SinImporte(QStringLiteral("5101 01 002")), FocoRecibo::Lineas, 1},
        // A line's figures are stored in columns of 18 digits: a blank balance (past the money type)
        // would be stored as 0, one past the column would not be stored whole.
        {"saldo en blanco que no cabe",
         [](PantallaRecibo& p) {
             // Each figure fits its column, but the balance does not: 99,999,999,999,999.99 three
             // times, less the 50 of the line, is almost 300 trillion. The balance cell is blank,
             // so the check has to work the figure out to notice.
             const ColumnasLineas& c = p.cfg.columnas;
             p.lineas[1][c.Asignado()] = QStringLiteral("99,999,999,999,999.99");
             p.lineas[1][c.Ejercido()] = QStringLiteral("-99,999,999,999,999.99");
             p.lineas[1][c.Comprometido()] = QStringLiteral("-99,999,999,999,999.99");
         },
         recibos::textos::CifrasExcedidas(2), FocoRecibo::Lineas, 1},
        {"saldo pasado la columna",
         [](PantallaRecibo& p) { p.lineas[0][p.cfg.columnas.Saldo()] = QStringLiteral("100,000,000,000,000.00"); },
         recibos::textos::CifrasExcedidas(1), FocoRecibo::Lineas, 0},
        {"asignado pasado la columna",
         [](PantallaRecibo& p) { p.lineas[1][p.cfg.columnas.Asignado()] = QStringLiteral("500,000,000,000,000"); },
         recibos::textos::CifrasExcedidas(2), FocoRecibo::Lineas, 1},
        {"factura incompleta",
         [&](PantallaRecibo& p) {
             p.capturaFacturas = true;
             p.facturas.filas[1] = factura;
             // One missing cell is enough to refuse the invoice, and the check for it comes before
             // any total is compared.
             p.facturas.filas[1][colfac::kDirectorio].clear();
         },
         recibos::textos::FacturaIncorrecta(1), FocoRecibo::Facturas, 1},
        {"tipo 1 con otro total de facturas",
         [&](PantallaRecibo& p) {
             p.capturaFacturas = true;
             p.facturas.filas[1] = factura;
         },
         recibos::textos::kTotalFacturasDistinto, FocoRecibo::Facturas, 1},
        {"facturas cuya suma no cabe en el tipo",
         [&](PantallaRecibo& p) {
             // Ten invoices of 99 trillion: the sum that left the tenth out equalled this total.
             p.capturaFacturas = true;
             // Eleven rows make ten invoices, since row 0 is not one of them. Each gets its own
             // number in the loop, so they don't repeat one another.
             p.facturas.filas.assign(11, factura);
             for (size_t i = 1; i < p.facturas.filas.size(); ++i) {
                 p.facturas.filas[i][colfac::kFactura] = QStringLiteral("F-%1").arg(i);
                 p.facturas.filas[i][colfac::kImporte] = QStringLiteral("99,999,999,999,999.99");
             }
             // This equals nine invoices of 99,999,999,999,999.99. The tenth takes the sum past
             // the money type, and a sum that can't be held must count as different from any
             // total.
             p.totalRecibo = TextoAMoneda(QStringLiteral("899,999,999,999,999.91"));
         },
         recibos::textos::kTotalFacturasDistinto, FocoRecibo::Facturas, 1},
        {"anterior sin datos de poliza", [](PantallaRecibo& p) { p.modos.modoAnterior = true; },
         recibos::textos::kIndicarDatosPoliza, FocoRecibo::Ejercer, -1},
        {"anterior sin poliza",
         [](PantallaRecibo& p) {
             // With the policy data marked as given, the check gets past the previous case's
             // message and stops at the policy itself.
             p.modos.modoAnterior = true;
             p.saldoEjercido = true;
         },
         recibos::textos::kIndicarPoliza, FocoRecibo::Poliza, -1},
    };
    for (const Caso& c : casos) {
        // Every case starts from a new copy of the valid receipt.
        PantallaRecibo p = base();
        c.cambia(p);
        const ChequeoRecibo r = ValidaRecibo(p, b);
        EXPECT_FALSE(r.ok) << c.que;
        EXPECT_EQ(r.mensaje.value_or(QString()), c.mensaje) << c.que;
        EXPECT_EQ(r.foco, c.foco) << c.que;
        EXPECT_EQ(r.fila, c.fila) << c.que;
    }
    EXPECT_TRUE(ValidaRecibo(base(), b).ok);
    // The largest amount the column holds, and a folio an INT column holds, are taken.
    PantallaRecibo mayores = base();
    // Fourteen digits and four decimals, the 18 that the column holds; one ten-thousandth more is
    // 100,000,000,000,000, refused above.
    mayores.textoIva = QStringLiteral("99,999,999,999,999.9999");
    mayores.textoFolio = QStringLiteral("2147483647");
    EXPECT_TRUE(ValidaRecibo(mayores, b).ok);
    // A balance the column holds is taken, whether shown or left blank by an earlier screen.
    for (const char* saldo : {"99,999,999,999,999.99", ""}) {
        PantallaRecibo cabe = base();
        cabe.lineas[1][cabe.cfg.columnas.Asignado()] = QStringLiteral("99,999,999,999,999.99");
        cabe.lineas[1][cabe.cfg.columnas.Saldo()] = QString::fromLatin1(saldo);
        EXPECT_TRUE(ValidaRecibo(cabe, b).ok) << saldo;
    }
    // The grids' "too large" check compares exactly: a double takes 100,000,000,000,000 for the
    // column's largest amount.
    for (const auto& [texto, excede] : std::initializer_list<std::pair<const char*, bool>>{
             {"99,999,999,999,999.9999", false}, {"-99999999999999.9999", false}, {"100,000,000,000,000", true},
             {"-100000000000000", true}, {"99999999999999.99995", true}, {"1E20", true}, {"abc", false}})
        EXPECT_EQ(ImporteReciboExcede(QString::fromLatin1(texto)), excede) << texto;

    // Type 4 does not compare the invoices' total; "150" and "150.00" are one total.
    PantallaRecibo facturas = base();
    facturas.capturaFacturas = true;
    facturas.facturas.filas[1] = factura;
    // The invoice says 140 and the receipt 150; type 1 was refused for this in the cases above.
    facturas.recibo.tipo = 4;
    EXPECT_TRUE(ValidaRecibo(facturas, b).ok);
    facturas.recibo.tipo = 1;
    // Back to type 1 with matching amounts: "150" without decimals must equal 150.00, so the
    // comparison is between amounts and not between texts.
    facturas.facturas.filas[1][colfac::kImporte] = QStringLiteral("150");
    EXPECT_TRUE(ValidaRecibo(facturas, b).ok);

    // A negative amount asks for the key; once given, the rows after it are checked too.
    PantallaRecibo negativa = base();
    negativa.lineas[1] = Linea(negativa.cfg, "5101 01 002", "", "-50");
    // A second fault after the negative line. It shows how far the check got: it stays unreported
    // until the authorization is given.
    negativa.lineas[2] = Linea(negativa.cfg, "5101 01 009", "", "5");
    const ChequeoRecibo pide = ValidaRecibo(negativa, b);
    // Asking for the key is not a refusal with a message: the flag is set, the row is given and
    // the message stays empty. The window is expected to ask and call again with the third
    // argument true.
    EXPECT_TRUE(pide.pideAutorizacion);
    EXPECT_FALSE(pide.mensaje);
    EXPECT_EQ(pide.fila, 1);
    const ChequeoRecibo sigue = ValidaRecibo(negativa, b, true);
    EXPECT_EQ(sigue.mensaje.value_or(QString()), recibos::textos::RenglonIncorrecto(3));

    // With goals: a goal that does not exist refuses the row even when an activity matches.
    PantallaRecibo metas = base();
    // The configuration changes before the row is built, because Linea takes the number of cells
    // and the place of the amount from it. The old rows have no goal columns and are replaced by
    // this one.
    metas.cfg = ConfigDePrueba(Validacion::Mixto, true);
    QStringList linea = Linea(metas.cfg, "5101 01 001", "01 02 03", "100");
    linea[metas.cfg.columnas.Meta()] = QStringLiteral("5");
    linea[metas.cfg.columnas.Actividad()] = QStringLiteral("2");
    metas.lineas = {linea};
    EXPECT_EQ(ValidaRecibo(metas, b).mensaje.value_or(QString()), recibos::textos::RenglonIncorrecto(1));
    // With goal 4 the same row is complete: goal 4 and activity 2 both exist under cost centre
    // "01".
    metas.lineas[0][metas.cfg.columnas.Meta()] = QStringLiteral("4");
    EXPECT_TRUE(ValidaRecibo(metas, b).ok);
}

}  // namespace
}  // namespace provexa::pruebas
