// The selection block of the stock reports: lists into bound conditions written back
// normalised, warehouses, existence classes, the group mode, and the field aids.

#include "base_reportes_stock.h"
#include "core/consultas_empresa.h"
#include "inventory/reports/consulta_existencias.h"

using namespace provexa;
using namespace provexa::inventario;
using namespace provexa::pruebas;

namespace {

// The kardex rows are laid out around the fixed query date of Filas, 15 March 2024, so that stock
// on that day differs from the latest stock.
class FiltroStockPrueba : public PruebaReportesStock {
protected:
    void SetUp() override
    {
        PruebaReportesStock::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The query date lies between these two movements of the same product and warehouse. The
        // expected stock is therefore 5; a 9 would mean that the movement of 20 March had been
        // counted.
        Kardex("001 001", 1, QDate(2024, 3, 10), 7, "5", "2");
        Kardex("001 001", 1, QDate(2024, 3, 20), 8, "9", "3");
        Kardex("001 002", 3, QDate(2024, 3, 1), 1, "4", "10");
        Kardex("002 001", 6, QDate(2024, 3, 1), 1, "-2", "10");
        // The doubled quote is SQL's way to write one, so the stored location is X'%. This product
        // gets no movement and stands for those without kardex, shown as warehouse 0 with stock 0.
        CambiaProducto("003 001", "PRD_Ubicacion = 'X''%'");
    }
    // "code@warehouse:existence" of each row, in the statement's order.
    QStringList Filas(FiltroStock& f)
    {
        const auto filas = ConsultaExistencias(ContextoSesion(), f, QDate(2024, 3, 15));
        // The marker keeps a failed query apart from one that finds nothing, since one of the
        // cases expects an empty list.
        if (!filas) return {QStringLiteral("<fallo>")};
        QStringList r;
        for (const FilaExistencia& x : *filas)
            r << QStringLiteral("%1@%2:%3").arg(x.codigo).arg(x.almacen).arg(x.existencia.ADoble());
        return r;
    }
};

TEST_P(FiltroStockPrueba, ListasCondicionesYOrden)
{
    struct Caso {
        const char* nombre;
        std::function<void(FiltroStock&)> prepara;
        QString normalizada;  // the list written back (warehouse or the field changed)
        QStringList filas;
    };
    // With the three marks set, the stock class excludes nothing and the list under test decides
    // alone. The middle mark admits products without kardex: the case that turns it off loses 003
    // 001.
    const auto todas = [](FiltroStock& f) { f.existencia = {true, true, true}; };
    const std::vector<Caso> casos = {
        {"almacenes en lista y rango",
         [&](FiltroStock& f) { todas(f); f.almacen = QStringLiteral("1,3,5-12"); },
         QStringLiteral("1,3,5-12"),
         {"003 001@0:0", "001 001@1:5", "001 002@3:4", "002 001@6:-2"}},
        {"rango al revés",
         [&](FiltroStock& f) { todas(f); f.almacen = QStringLiteral("12-5"); },
         QStringLiteral("5-12"),
         {"001 001@0:0", "003 001@0:0", "001 002@0:0", "002 001@6:-2"}},
        {"ubicación con comilla y por ciento, literal",
         [&](FiltroStock& f) { todas(f); f.listas[Ubicacion] = QStringLiteral("X'%"); },
         QStringLiteral("X'%"),
         {"003 001@0:0"}},
        {"por ciento no es comodín",
         [&](FiltroStock& f) { todas(f); f.listas[Ubicacion] = QStringLiteral("X%"); },
         QStringLiteral("X%"),
         {}},
        {"códigos numéricos: la lista sigue al código guardado",
         [&](FiltroStock& f) {
             todas(f);
             Parametros().EMP_TipoCodigoProducto = true;
             // The list is typed without leading zeros and has to be brought to the stored form, 1
             // 1 to 001 001, before it can match.
             f.listas[inventario::Producto] = QStringLiteral("1 1-1 2");
         },
         QStringLiteral("001 001-001 002"),
         {"001 001@1:5", "001 002@3:4"}},
        {"género por número",
         [&](FiltroStock& f) { todas(f); f.listas[Genero] = QStringLiteral("10"); },
         QStringLiteral("10"),
         {"001 002@3:4"}},
        {"nivel 3 filtra aunque su campo esté deshabilitado",
         [&](FiltroStock& f) { todas(f); f.listas[SubSubLinea] = QStringLiteral("2"); },
         QStringLiteral("2"),
         {"001 002@3:4"}},
        {"proveedor: una fila por producto, unida por la relación",
         [&](FiltroStock& f) { todas(f); f.listas[Proveedor] = QStringLiteral("2"); },
         QStringLiteral("2"),
         {"001 001@1:5", "001 002@3:4"}},
        {"sin marca de existencia no hay condición",
         [&](FiltroStock& f) { f.existencia = {false, false, false}; },
         QString(),
         {"003 001@0:0", "001 001@1:5", "001 002@3:4", "002 001@6:-2"}},
        {"con existencia y negativos, sin los que no tienen kardex",
         [&](FiltroStock& f) { f.existencia = {true, false, true}; },
         QString(),
         {"001 001@1:5", "001 002@3:4", "002 001@6:-2"}},
        {"agrupado por género (la marca más alta), numérico",
         [&](FiltroStock& f) {
             f.existencia = {true, true, true};
             f.marcas = {};
             // With both marks on, the highest one decides the grouping, so the product mark must
             // have no effect.
             f.marcas[PorProducto] = f.marcas[PorGenero] = true;
             f.alfabetico = false;
             f.almacen = QStringLiteral("0");
         },
         QStringLiteral("0"),
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The parameters are shared by all the cases, and one of them turns on numeric codes;
        // without this reset the later cases would read their lists that way too.
        Parametros().EMP_TipoCodigoProducto = false;
        FiltroStock f = Filtro(FormaStock::Existencias);
        c.prepara(f);
        // The query has to run before the lists are compared, because it is what writes them back
        // into f in normalised form.
        QStringList filas = Filas(f);
        // The start of the case's name chooses the checks, here and for the warehouse lists below,
        // so renaming a case can change what it verifies. The rows and list given in the table for
        // this case are not used.
        if (QString::fromUtf8(c.nombre).startsWith(QStringLiteral("agrupado"))) {
            // Warehouse 0 has no rows: every product shows without stock, by genre (0, 2, 2, 10)
            // and by code within it.
            EXPECT_EQ(ModoGrupoDe(f), PorGenero);
            EXPECT_EQ(filas, QStringList({"003 001@0:0", "001 001@0:0", "002 001@0:0", "001 002@0:0"}));
            continue;
        }
        EXPECT_EQ(filas, c.filas);
        if (c.normalizada.isEmpty()) continue;
        // Each of these cases fills a single list and the others stay empty, so the joined text is
        // that list.
        const QString escrita = QString::fromUtf8(c.nombre).startsWith(QStringLiteral("almacenes")) ||
                                        QString::fromUtf8(c.nombre).startsWith(QStringLiteral("rango"))
                                    ? f.almacen
                                    : f.listas[Ubicacion] + f.listas[inventario::Producto] + f.listas[Genero] +
                                          f.listas[SubSubLinea] + f.listas[Proveedor];
        EXPECT_EQ(escrita, c.normalizada);
    }
}

// A user bound to a warehouse sees only his: an empty field or 0 means his own, and a list that
// reaches another one is refused with its message.
TEST_P(FiltroStockPrueba, AlmacenesDelUsuario)
{
    // The ranges 3-6 and 2-3 contain the user's own warehouse and are still refused: one other
    // warehouse is enough. A refused list is left as typed, not cut down to warehouse 3.
    gAlmacenUsuario = 3;
    struct Caso {
        const char* almacen;
        bool admite;
        const char* queda;
    } const casos[] = {{"", true, "3"}, {"0", true, "3"}, {"3", true, "3"}, {"3-3", true, "3-3"},
                       {"1,3", false, "1,3"}, {"3-6", false, "3-6"}, {"2-3", false, "2-3"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.almacen);
        // The messages add up in a shared record, so it is cleared for the count below to belong
        // to this case.
        dialogos.Limpia();
        FiltroStock f = Filtro(FormaStock::Existencias, c.almacen);
        EXPECT_EQ(RevisaAlmacenes(f), c.admite);
        EXPECT_EQ(f.almacen, QString::fromLatin1(c.queda));
        EXPECT_EQ(dialogos.Cuenta(provexa::textos::kAlmacenNoAutorizado), c.admite ? 0 : 1);
    }
    // The count sheet does not check the warehouse.
    FiltroStock toma = Filtro(FormaStock::TomaFisica, "1");
    EXPECT_TRUE(RevisaAlmacenes(toma));
}

// Runs the parameterised tests above on the engines; the plain TESTs that follow need no database.
PROVEXA_INSTANCIA_MOTORES(FiltroStockPrueba);

// A month gives its last day, leap years included: 29 February for 2024 and 28 for 2023.
TEST(FiltroStockAyudas, MesFijaLaFecha)
{
    const QDate hoy(2026, 12, 14);
    EXPECT_EQ(FechaDeMes(QStringLiteral("02"), QStringLiteral("2024"), hoy), QDate(2024, 2, 29));
    EXPECT_EQ(FechaDeMes(QStringLiteral("2"), QStringLiteral("2023"), hoy), QDate(2023, 2, 28));
    EXPECT_EQ(FechaDeMes(QStringLiteral("04"), QStringLiteral("2025"), hoy), QDate(2025, 4, 30));
    // December is the current month of hoy, and the answer is no value even for 2020. That is not
    // the same as the blank month below, which does give a value, an invalid date; a caller has to
    // tell the two apart.
    EXPECT_EQ(FechaDeMes(QStringLiteral("12"), QStringLiteral("2020"), hoy), std::nullopt);
    const auto vacio = FechaDeMes(QStringLiteral(" "), QStringLiteral("2024"), hoy);
    ASSERT_TRUE(vacio.has_value());
    EXPECT_FALSE(vacio->isValid());
}

TEST(FiltroStockAyudas, TecleoDeCodigos)
{
    // The segments are global, so they are kept here and put back at the end. The loop uses
    // EXPECT, not ASSERT, so that a mismatch cannot leave before they are restored.
    const auto guardados = gSegmentosProducto;
    int n = 0;
    // The mask has a segment of letters and one of three digits. Letters go to capitals unpadded
    // and digits are filled with zeros: "ab 1" becomes AB 001, and "ab1", without a second
    // segment, AB1 000.
    DivideSegmentos(QStringLiteral("XXX 999"), gSegmentosProducto, n);
    struct Caso {
        const char* texto;
        int tecla;
        int queda;
        const char* resultado;
    } const casos[] = {
        {"ab1", ',', 0, "AB1 000,"},
        {"ab 1", '-', 0, "AB 001-"},
        {"ab1,c 2", 13, 13, "AB1 000,C 002"},
        {"ab1", '+', 0, "ab1"},
        {"ab1", 'z', 'z', "ab1"},
        {"", '+', '+', ""},
        {"ab 1,", ',', 0, "AB 001,"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const Tecleo t = TecleoProducto(QString::fromLatin1(c.texto), c.tecla);
        // A 0 means the key was used up: the comma or hyphen is already in the text, or the "+"
        // was dropped after a code. Enter (13) completes the codes and is still passed on.
        EXPECT_EQ(t.tecla, c.queda);
        EXPECT_EQ(t.texto, QString::fromLatin1(c.resultado));
    }
    gSegmentosProducto = guardados;
}

TEST(FiltroStockAyudas, CascadaDeNiveles)
{
    const std::array<bool, 4> todos{true, true, true, true};
    using A = std::array<bool, 4>;
    // A blank level does not close those after it; only a list or a range does, as it leaves no
    // single parent for them. The parentheses round A{...} keep the macro from splitting it at its
    // commas.
    EXPECT_EQ(NivelesHabilitados({"1", "2", "", ""}, todos), (A{true, true, true, true}));
    EXPECT_EQ(NivelesHabilitados({"1-4", "2", "3", ""}, todos), (A{true, false, false, false}));
    EXPECT_EQ(NivelesHabilitados({"1", "2,5", "", ""}, todos), (A{true, true, false, false}));
    EXPECT_EQ(NivelesHabilitados({"1", "2", "3,4", ""}, todos), (A{true, true, true, false}));
    // A level that is off in the second argument stays off, whatever the lists hold.
    EXPECT_EQ(NivelesHabilitados({"1", "", "", ""}, {true, true, false, false}), (A{true, true, false, false}));
}

}  // namespace
