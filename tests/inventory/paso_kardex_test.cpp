// The one rule by which a movement changes a scope's existence, cost and value.

#include <gtest/gtest.h>

#include "inventory/kardex/paso_kardex.h"

using namespace provexa;

namespace {

// Figures are given as text so that a decimal such as 7.3333 does not pass through a double before
// it becomes money.
Moneda M(const char* texto) { return TextoAMoneda(QString::fromLatin1(texto)); }
// Filled by position: existence, cost, value. The value is stated and not derived, so a case can
// start from figures that do not multiply out, such as existence 5, cost 0, value 0.
EstadoKardex Estado(const char* e, const char* c, const char* v) { return {M(e), M(c), M(v)}; }
// Joins the three figures into one text, so a failed case prints the whole state obtained beside
// the whole state expected.
QString Texto(const EstadoKardex& e)
{
    // For a double, arg shows six significant digits by default. Figures in the table should stay
    // within that, since 12345.67 and 12345.71 would both read 12345.7 and compare equal.
    return QStringLiteral("%1 %2 %3").arg(e.existencia.ADoble()).arg(e.costo.ADoble()).arg(e.importe.ADoble());
}

TEST(PasoKardex, TablaDeMovimientos)
{
    struct Caso {
        const char* que;
        EstadoKardex antes;
        // By position: type, quantity, unit cost, amount, and whether an entry averages the cost.
        // A purchase averages with the flag false as well: 10 at 100 plus 10 at 120 gives 2200 /
        // 20 = 110.
        MovimientoKardex mov;
        // The scope decides what an exit does where existence, cost and value are all 0: over all
        // warehouses it takes the line's cost (4 at 5 leaves -4, 5, -20), while a single warehouse
        // stays at cost 0 and value 0.
        AmbitoKardex ambito;
        // Counted minus recorded, not 0 only in the two count cases. With 8 counted against 10 the
        // warehouse becomes 8, while the all-warehouses scope moves by -2, from 0 to -2.
        const char* diferencia;
        // The value after an entry that does not average is existence × cost, not a running sum:
        // 20 × 5 = 100, although 50 + 70 is 120. An entry on existence 0 differs and takes the
        // line's amount, so 2 units for 18 give value 18 beside the kept cost 5. Averages are
        // rounded first and then multiplied: 4.7 / 4 = 1.175 becomes 1.18, and 4 × 1.18 = 4.72.
        // After a negative existence the sizes are averaged: (25 + 80) / (5 + 10) = 7.
        EstadoKardex despues;
    };
    const auto A = AmbitoKardex::Almacen;
    const auto T = AmbitoKardex::Almacenes;
    const Caso casos[] = {
        {"entrada que promedia", Estado("10", "5", "50"), {kKardexEntrada, M("10"), M("7"), M("70"), true}, A, "0",
         Estado("20", "6", "120")},
        {"entrada que no promedia", Estado("10", "5", "50"), {kKardexEntrada, M("10"), M("7"), M("70"), false}, A, "0",
         Estado("20", "5", "100")},
        {"cantidad 0 solo fija el costo", Estado("10", "5", "50"), {kKardexEntrada, M("0"), M("7.5"), M("0"), true}, A,
         "0", Estado("10", "7.5", "75")},
        {"promedio a dos decimales, mitad hacia arriba", Estado("3", "1", "3"),
         {kKardexEntrada, M("1"), M("1.7"), M("1.7"), true}, A, "0", Estado("4", "1.18", "4.72")},
        {"salida mayor que la existencia", Estado("10", "5", "50"), {kKardexSalida, M("15"), M("5"), M("75"), false},
         A, "0", Estado("-5", "5", "-25")},
        {"ámbito sin nada empieza con la línea", Estado("0", "0", "0"),
         {kKardexEntrada, M("10"), M("7"), M("70"), false}, T, "0", Estado("10", "7", "70")},
        {"salida sin nada: todos los almacenes al costo de la línea", Estado("0", "0", "0"),
         {kKardexSalida, M("4"), M("5"), M("20"), false}, T, "0", Estado("-4", "5", "-20")},
        {"salida de un almacén sin nada: costo y valor 0", Estado("0", "0", "0"),
         {kKardexSalida, M("3"), M("5"), M("15"), false}, A, "0", Estado("-3", "0", "0")},
        {"ámbito en 0 conserva su costo y toma el importe", Estado("0", "5", "0"),
         {kKardexEntrada, M("2"), M("9"), M("18"), false}, A, "0", Estado("2", "5", "18")},
        // Back at 0, the line's amount to the cent, in either scope; its cost where the type updates it.
        {"existencia en 0: el importe de la línea", Estado("0", "7", "0"),
         {kKardexEntrada, M("1000"), M("7.3333"), M("7333.30"), true}, T, "0", Estado("1000", "7.3333", "7333.3")},
        {"existencia en 0 en el almacén", Estado("0", "7", "0"),
         {kKardexEntrada, M("1000"), M("7.3333"), M("7333.30"), true}, A, "0", Estado("1000", "7.3333", "7333.3")},
        {"existencia en 0, cantidad 0", Estado("0", "7", "0"), {kKardexEntrada, M("0"), M("8"), M("0"), true}, A, "0",
         Estado("0", "8", "0")},
        // A receipt keeps its own rule at 0: the cost from its amount, the value cost × existence.
        {"compra sobre existencia 0", Estado("0", "7", "0"),
         {kKardexCompra, M("1000"), M("7.3333"), M("7333.30"), false}, A, "0", Estado("1000", "7.333", "7333")},
        {"salida tras existencia en 0 conserva el costo", Estado("0", "7", "0"),
         {kKardexSalida, M("2"), M("9"), M("18"), false}, A, "0", Estado("-2", "7", "-14")},
        {"después de negativo promedia con |E|", Estado("-5", "5", "-25"),
         {kKardexEntrada, M("10"), M("8"), M("80"), true}, A, "0", Estado("5", "7", "35")},
        {"compra que promedia a tres decimales", Estado("10", "100", "1000"),
         {kKardexCompra, M("10"), M("120"), M("1200"), false}, A, "0", Estado("20", "110", "2200")},
        {"compra sobre existencia y valor negativos", Estado("-4", "100", "-400"),
         {kKardexCompra, M("10"), M("100"), M("1000"), false}, A, "0", Estado("6", "100", "600")},
        {"compra sobre valor 0 toma L/q", Estado("5", "0", "0"), {kKardexCompra, M("10"), M("100"), M("1000"), false},
         A, "0", Estado("15", "100", "1500")},
        {"compra de tres decimales", Estado("3", "1", "3"), {kKardexCompra, M("4"), M("1.2345"), M("4.938"), false}, A,
         "0", Estado("7", "1.134", "7.94")},
        {"conteo: el almacén toma lo contado", Estado("10", "10", "100"),
         {kKardexAjuste, M("8"), M("10"), M("0"), false}, A, "-2", Estado("8", "10", "80")},
        {"conteo: todos los almacenes se mueven por la diferencia", Estado("0", "10", "0"),
         {kKardexAjuste, M("8"), M("10"), M("0"), false}, T, "-2", Estado("-2", "10", "-20")},
    };
    // EXPECT and not ASSERT, so one broken rule does not hide the cases after it; the text of the
    // case names the row.
    for (const Caso& c : casos)
        EXPECT_EQ(Texto(PasoKardex(c.antes, c.mov, c.ambito, M(c.diferencia))), Texto(c.despues)) << c.que;
}

TEST(PasoKardex, PeriodoAcumulaEntradasSalidasYUltimos)
{
    AcumuladoPeriodo p;
    // The two origins differ in every field, so the comparisons below can tell which movement was
    // kept as the last one.
    const OrigenMovimiento uno{QDate(2026, 3, 2), 7, 19}, dos{QDate(2026, 3, 9), 8, 20};
    AcumulaPeriodo(p, {kKardexEntrada, M("10"), M("7"), M("70"), true}, uno, Estado("20", "6", "120"));
    AcumulaPeriodo(p, {kKardexSalida, M("3"), M("6"), M("18"), false}, dos, Estado("17", "6", "102"));
    // An entry of quantity 0 adds nothing to the sums, which stay at 10 and 70, yet it still
    // becomes the last entry and its cost 8 the last entry cost.
    AcumulaPeriodo(p, {kKardexEntrada, M("0"), M("8"), M("0"), true}, dos, Estado("17", "8", "136"));
    EXPECT_EQ(p.cantidadEntrada, M("10"));
    EXPECT_EQ(p.importeEntrada, M("70"));
    EXPECT_EQ(p.cantidadSalida, M("3"));
    EXPECT_EQ(p.importeSalida, M("18"));
    EXPECT_EQ(p.ultimaEntrada, dos);
    EXPECT_EQ(p.costoUltimaEntrada, M("8"));
    EXPECT_EQ(p.ultimaSalida, dos);
    EXPECT_EQ(p.costoUltimaSalida, M("6"));
    EXPECT_FALSE(p.hayAjuste);
    // A negative month amount is given as 0.
    EXPECT_EQ(ImporteMes(M("-25")), M("0"));
}

// A running figure whose exact result leaves the money type is never taken as 0: it stays
// beyond every column (with its sign), where the posting's and the rebuild's checks refuse it.
TEST(PasoKardex, UnaCifraFueraDelTipoNoSeVuelveCero)
{
    const Moneda limite = Moneda::MaximoColumna();
    // The lower bound is the column maximum negated through its ten-thousandths. Both bounds
    // themselves count as inside.
    const auto fuera = [&](Moneda m) { return m > limite || m < Moneda::DeDiezmilesimos(-limite.Diezmilesimos()); };
    struct Caso {
        const char* que;
        EstadoKardex antes;
        MovimientoKardex mov;
        // Each figure is judged apart, as one may leave while the others fit: 90000000000000 over
        // 0.0002 gives a cost of 4.5e17, but the existence is only 0.0002.
        bool existencia, costo, importe;  // which figures leave the type
    };
    const Caso casos[] = {
        // |E| + q is 0.0002: the average is a value over two ten-thousandths.
        {"promedio sobre un diezmilésimo", Estado("0.0001", "0", "0"),
         {kKardexEntrada, M("0.0001"), M("1"), M("90000000000000"), true}, false, true, false},
        {"compra de un diezmilésimo", Estado("0", "0", "0"),
         {kKardexCompra, M("0.0001"), M("1"), M("90000000000000"), false}, false, true, false},
        // Beyond the column already (only SQLite stores it) and moved further out.
        {"salida desde una existencia fuera del tipo", Estado("-900000000000000", "1", "0"),
         {kKardexSalida, M("900000000000000"), M("1"), M("1"), false}, true, false, true},
    };
    for (const Caso& c : casos) {
        // The count difference is left at its default, since none of these movements is a count.
        const EstadoKardex e = PasoKardex(c.antes, c.mov, AmbitoKardex::Almacen);
        EXPECT_EQ(fuera(e.existencia), c.existencia) << c.que;
        EXPECT_EQ(fuera(e.costo), c.costo) << c.que;
        EXPECT_EQ(fuera(e.importe), c.importe) << c.que;
    }
    // The subtraction is also checked alone: the exact result, -1800000000000000, has to come out
    // beyond the lower bound and not as 0.
    EXPECT_TRUE(fuera(RestaKardex(M("-900000000000000"), M("900000000000000"))));
}

}  // namespace
