// The printed classification tree read back from its PDF: lists and order, nested levels with
// their counts, the title's conjunctions and the notice of an empty selection.

#include "catalogs/impresion_lineas.h"
#include "impresion_base.h"

using namespace provexa;
using namespace provexa::catalogos;
using namespace provexa::pruebas;

namespace {

// Compared with the whole text of the message box, including the "Aviso: " in front.
const QString kAviso = QStringLiteral("Aviso: No se encontraron registros por mostrar");
// Passed in as the window name and expected back as the title of the notice.
const QString kVentana = QStringLiteral("Catálogo de LINEAS");

}  // namespace

// Adds nothing to the shared fixture; it gives these tests a suite name of their own, which the
// last line of the file instantiates.
class ArbolLineasImpreso : public PruebaImpresionCatalogos {};

TEST_P(ArbolLineasImpreso, ListasNivelesYCuentas)
{
    struct Caso {
        const char* nombre;
        // Typed key lists, from line down to the fourth level. An empty one sets no limit at its
        // level.
        std::array<QString, 4> listas;
        std::array<bool, 4> incluye;
        // Applies at all printed levels: under 2110, CONSUMIBLES (2) then comes before PAPELERIA
        // (1), and 2120 MATERIAL DE LIMPIEZA before 2110 MATERIALES DE OFICINA.
        bool alfabetico;
        QString titulo;          // before " al "
        // Ranges are put in order and single keys keep their place, so "1,5-3" returns as "1,3-5".
        QString listaEscrita;    // the line list as written back
        QStringList cuerpo;      // the body, lines with blanks collapsed, in order
    } const casos[] = {
        {"todas las lineas, numerico",
         {},
         {true, false, false, false},
         false,
         QStringLiteral("CATALOGO DE CAPITULO"),
         QString(),
         {QStringLiteral("1 MATERIALES Y SUMINISTROS SI"), QStringLiteral("2 MOBILIARIO Y EQUIPO SI"),
          QStringLiteral("3 ALIMENTOS SI"), QStringLiteral("4 BIENES INMUEBLES NO"), QStringLiteral("5 COMBUSTIBLES SI"),
          QStringLiteral("REGISTROS DE CAPITULO: 5")}},
        {"lista y rango, alfabetico",
         {QStringLiteral("1,5-3")},
         {true, false, false, false},
         true,
         QStringLiteral("CATALOGO DE CAPITULO"),
         QStringLiteral("1,3-5"),
         {QStringLiteral("3 ALIMENTOS SI"), QStringLiteral("4 BIENES INMUEBLES NO"), QStringLiteral("5 COMBUSTIBLES SI"),
          QStringLiteral("1 MATERIALES Y SUMINISTROS SI"), QStringLiteral("REGISTROS DE CAPITULO: 4")}},
        {"uno y dos hijos",
         {QStringLiteral("1-2")},
         {true, true, false, false},
         false,
         QStringLiteral("CATALOGO DE CAPITULO y PARTIDA"),
         QStringLiteral("1-2"),
         {QStringLiteral("1 MATERIALES Y SUMINISTROS SI"), QStringLiteral("2110 MATERIALES DE OFICINA SI"),
          QStringLiteral("2120 MATERIAL DE LIMPIEZA NO"), QStringLiteral("PARTIDA: 2"),
          QStringLiteral("2 MOBILIARIO Y EQUIPO SI"), QStringLiteral("5110 MUEBLES DE OFICINA SI"),
          QStringLiteral("REGISTROS DE CAPITULO: 2"), QStringLiteral("REGISTROS DE PARTIDA: 3")}},
        {"cajas anidadas, tercer nivel con e",
         {QStringLiteral("1,2"), QString(), QStringLiteral("1-9")},
         {true, true, true, false},
         true,
         QStringLiteral("CATALOGO DE CAPITULO,PARTIDA e INCISO"),
         QStringLiteral("1,2"),
         {QStringLiteral("1 MATERIALES Y SUMINISTROS SI"), QStringLiteral("2120 MATERIAL DE LIMPIEZA NO"),
          QStringLiteral("2110 MATERIALES DE OFICINA SI"), QStringLiteral("2 CONSUMIBLES SI"),
          QStringLiteral("1 PAPELERIA SI"), QStringLiteral("INCISO: 2"), QStringLiteral("PARTIDA: 2"),
          QStringLiteral("2 MOBILIARIO Y EQUIPO SI"), QStringLiteral("5110 MUEBLES DE OFICINA SI"),
          QStringLiteral("1 ESCRITORIOS SI"), QStringLiteral("REGISTROS DE CAPITULO: 2"),
          QStringLiteral("REGISTROS DE PARTIDA: 3"), QStringLiteral("REGISTROS DE INCISO: 3")}},
        {"cuatro niveles",
         {QStringLiteral("1"), QStringLiteral("2110")},
         {true, true, true, true},
         false,
         QStringLiteral("CATALOGO DE CAPITULO,PARTIDA,INCISO y RUBRO"),
         QStringLiteral("1"),
         {QStringLiteral("1 MATERIALES Y SUMINISTROS SI"), QStringLiteral("2110 MATERIALES DE OFICINA SI"),
          QStringLiteral("1 PAPELERIA SI"), QStringLiteral("1 BOND SI"), QStringLiteral("2 RECICLADO SI"),
          QStringLiteral("RUBRO: 2"), QStringLiteral("2 CONSUMIBLES SI"), QStringLiteral("INCISO: 2"),
          QStringLiteral("REGISTROS DE CAPITULO: 1"), QStringLiteral("REGISTROS DE PARTIDA: 1"),
          QStringLiteral("REGISTROS DE INCISO: 2"), QStringLiteral("REGISTROS DE RUBRO: 2")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FiltroArbolLineas f;
        f.listas = c.listas;
        f.incluye = c.incluye;
        f.alfabetico = c.alfabetico;
        const ResultadoArbolLineas r = ImprimeArbolLineas(con, f, kVentana);
        // Stops the test on failure, because without a printed document there would be no PDF to
        // read below.
        ASSERT_EQ(r.estado, EstadoImpresion::Impreso);
        EXPECT_TRUE(r.entregado);
        // The normalised lists come back in the result, and the caller can show them in its
        // fields.
        EXPECT_EQ(r.listas[0], c.listaEscrita);
        EXPECT_TRUE(dialogos.mostrados.empty());
        // Reading also removes the file, so the next case cannot pass on the printout of this one.
        const QStringList lineas = LineasPdf();
        ASSERT_GE(lineas.size(), 5);
        // The running head: institution, tax id, title with today's date, the headings.
        EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("MUNICIPIO DE PRUEBA")));
        EXPECT_EQ(lineas[1], QStringLiteral("MPR010101AB1"));
        EXPECT_EQ(lineas[2], c.titulo + QStringLiteral(" al ") + FechaDiaMesAnio(QDate::currentDate()));
        EXPECT_EQ(lineas[3], QStringLiteral("CAPITULO D e s c r i p c i ó n Vigente"));
        EXPECT_EQ(lineas[4], QString(67, QLatin1Char('-')));
        // The five heading lines checked above are skipped, and the rest must match whole and in
        // order, so an extra or missing row fails too.
        EXPECT_EQ(lineas.mid(5), c.cuerpo);
    }
}

TEST_P(ArbolLineasImpreso, CuentasEnSuColumnaYSinClavesCero)
{
    FiltroArbolLineas f;
    // No lists are set, so the complete tree is printed with all its levels.
    f.incluye = {true, true, true, true};
    const ResultadoArbolLineas r = ImprimeArbolLineas(con, f, kVentana);
    ASSERT_EQ(r.estado, EstadoImpresion::Impreso);
    // Reserved rows of every level are neither printed nor counted.
    EXPECT_EQ(r.registros, (std::array<int, 4>{5, 3, 3, 2}));
    // Taken from the character grid because the PDF reader collapses blanks and would hide a
    // shifted column.
    const QStringList rejilla = LineasRejilla();
    // The cut word matches both RESERVADA and RESERVADO.
    EXPECT_FALSE(rejilla.join(QLatin1Char('\n')).contains(QStringLiteral("RESERVAD")));
    // Each level in its column, each count under its parent after its own blanks.
    const QString margen(34, QLatin1Char(' '));
    // After the margin, key and name start further right at each deeper level, but SI or NO stays
    // in one column. The widths before it add up to the same sum: 7 + 41 + 15 = 63 for a line, 12
    // + 40 + 11 = 63 for a subline and 17 + 39 + 7 = 63 for the level below. Changing one width
    // means adjusting the blanks that follow it.
    EXPECT_TRUE(rejilla.contains(margen + QStringLiteral("   1   ") +
                                 QStringLiteral("MATERIALES Y SUMINISTROS").leftJustified(41) + QString(15, QLatin1Char(' ')) +
                                 QStringLiteral("SI")));
    EXPECT_TRUE(rejilla.contains(margen + QStringLiteral("      2120  ") +
                                 QStringLiteral("MATERIAL DE LIMPIEZA").leftJustified(40) + QString(11, QLatin1Char(' ')) +
                                 QStringLiteral("NO")));
    EXPECT_TRUE(rejilla.contains(margen + QStringLiteral("              1  ") +
                                 QStringLiteral("PAPELERIA").leftJustified(39) + QString(7, QLatin1Char(' ')) +
                                 QStringLiteral("SI")));
    EXPECT_TRUE(rejilla.contains(margen + QStringLiteral("                   2 ") +
                                 QStringLiteral("RECICLADO").leftJustified(40) + QString(2, QLatin1Char(' ')) +
                                 QStringLiteral("SI")));
    // The count moves five columns left for each level up: 52, 47, 42. contains() on a list
    // compares entire entries, so one blank more or less fails.
    for (const auto& [cuenta, blancos] : {std::pair{QStringLiteral("RUBRO: 2"), 52}, std::pair{QStringLiteral("INCISO: 2"), 47},
                                          std::pair{QStringLiteral("PARTIDA: 2"), 42}})
        EXPECT_TRUE(rejilla.contains(QString(blancos, QLatin1Char(' ')) + cuenta)) << cuenta.toStdString();
    // The closing totals all start at the margin, unlike the counts inside the tree.
    EXPECT_TRUE(rejilla.contains(QString(34, QLatin1Char(' ')) + QStringLiteral("REGISTROS DE RUBRO: 2")));
    // A parent with exactly one child gets no count: line 2 has one subline, which has one
    // sub-subline.
    EXPECT_EQ(rejilla.filter(QRegularExpression(QStringLiteral("^ +PARTIDA: "))).size(), 1);
    EXPECT_EQ(rejilla.filter(QRegularExpression(QStringLiteral("^ +INCISO: "))).size(), 1);
}

TEST_P(ArbolLineasImpreso, SinCoincidenciasAvisaYNoImprime)
{
    // The first list names keys that do not exist. The second names key 0, which does exist as a
    // reserved row and must still count as no match.
    for (const QString& lista : {QStringLiteral("7-9"), QStringLiteral("0")}) {
        SCOPED_TRACE(lista.toStdString());
        // Clears the notice of the previous round, since exactly one is expected in each.
        dialogos.Limpia();
        FiltroArbolLineas f;
        f.listas[0] = lista;
        f.incluye = {true, true, false, false};
        const ResultadoArbolLineas r = ImprimeArbolLineas(con, f, kVentana);
        EXPECT_EQ(r.estado, EstadoImpresion::SinRegistros);
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_EQ(dialogos.mostrados[0].texto, kAviso);
        EXPECT_EQ(dialogos.mostrados[0].titulo, kVentana);
        EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Informacion);
        EXPECT_FALSE(HayDocumento());
        // The printer must not be left with a document open, or the next print would not start
        // from a clean state.
        EXPECT_FALSE(gImpresora.EnDocumento());
    }
}

TEST_P(ArbolLineasImpreso, TituloConLosNivelesIncluidos)
{
    // Names for levels 2 to 4, the levels included and the title they must give; the first level
    // keeps the name CAPITULO from SetUp.
    struct Caso {
        const char* n2;
        const char* n3;
        const char* n4;
        std::array<bool, 4> incluye;
        const char* titulo;
    } const casos[] = {
        {"PARTIDA", "INCISO", "RUBRO", {true, false, true, true}, "CATALOGO DE CAPITULO"},  // level 2 off: none below
        {"Insumos", "INCISO", "RUBRO", {true, true, false, false}, "CATALOGO DE CAPITULO e Insumos"},
        {" imagen", "INCISO", "RUBRO", {true, true, false, false}, "CATALOGO DE CAPITULO e imagen"},
        {"PARTIDA", "", "RUBRO", {true, true, true, true}, "CATALOGO DE CAPITULO y PARTIDA"},  // a level without a name
        {"PARTIDA", "INCISO", "INDICE", {true, true, true, true}, "CATALOGO DE CAPITULO,PARTIDA,INCISO e INDICE"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        // Changes the globals alone, not the parameters, because the title takes its names from
        // there.
        gNomSLinea = QString::fromUtf8(c.n2);
        gNomSSLinea = QString::fromUtf8(c.n3);
        gNomSSSLinea = QString::fromUtf8(c.n4);
        // The last name is joined with "e" when it begins with an i sound and with "y" otherwise.
        // Case and a leading blank do not matter, as Insumos and " imagen" show. Names before the
        // last are separated by commas without a space. A level that is off or has no name ends
        // the title, even if deeper levels are included.
        EXPECT_EQ(TituloArbolLineas(c.incluye), QString::fromUtf8(c.titulo));
    }
}

TEST_P(ArbolLineasImpreso, ListaMalFormadaNoLlegaAlTextoSQL)
{
    // A typed quote or statement ends as a number: nothing typed reaches the statement.
    FiltroArbolLineas f;
    f.listas[0] = QStringLiteral("1'; DROP TABLE GEN_Linea");
    const ResultadoArbolLineas r = ImprimeArbolLineas(con, f, kVentana);
    EXPECT_EQ(r.estado, EstadoImpresion::Impreso);
    EXPECT_EQ(r.listas[0], QStringLiteral("1"));
    // The query can succeed only if the table still exists.
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Linea")));
}

// Without this line the tests above would be defined but not run.
PROVEXA_INSTANCIA_MOTORES(ArbolLineasImpreso);
