// The printed product catalogue read back from its PDF: code ranges of two-segment codes,
// criteria, orders, grouping (a product of two suppliers under each, missing and empty group
// values as one group), the three lines of "Todos", the headings by the levels in use, a cancel
// after the first group; and the rebuilding of the typed lists.

#include "catalogs/impresion_productos.h"
#include "impresion_base.h"

using namespace provexa;
using namespace provexa::catalogos;
using namespace provexa::pruebas;

namespace {

// A product line with blanks collapsed: code, description, unit, registration date, the
// supplier's code for it and the supplier's name.
QString Linea(const char* codigo, const char* descripcion, const char* proveedor, const char* unidad = "PIEZA")
{
    const QString prov = QString::fromUtf8(proveedor);
    // The five texts go into one arg call, which fills the places in a single pass, so a percent
    // sign inside a supplier's name can't be taken for a place marker. PROV- is followed by the
    // first three characters of the code. For 001 002, TONER NEGRO and kOffice the result is 001
    // 002 TONER NEGRO PIEZA 01/Feb/2023 PROV-001 OFFICE 100% MAYOREO; with an empty supplier the
    // line ends right after the PROV- part, with no trailing blank.
    return QStringLiteral("%1 %2 %3 01/Feb/2023 PROV-%4%5")
        .arg(QString::fromLatin1(codigo), QString::fromLatin1(descripcion), QString::fromLatin1(unidad),
             QString::fromLatin1(codigo).left(3), prov.isEmpty() ? QString() : QLatin1Char(' ') + prov);
}

// These must match the names stored for the suppliers, since they are compared with the printed
// text. The second carries a percent sign, which has to come through the lines, the group heading
// and the group total unchanged.
const char* const kNorte = "PAPELERIA DEL NORTE";
const char* const kOffice = "OFFICE 100% MAYOREO";

// Cancels the job as soon as it begins: the listing stops after its first group.
class CancelaAlIniciar final : public impresion::ObservadorImpresion {
public:
    void Inicia() override { gImpresora.Cancela(); }
};

}  // namespace

class CatalogoProductosImpreso : public PruebaImpresionCatalogos {
protected:
    // The body: what follows the running head (institution, tax id, title, three criteria
    // lines, column line and rule).
    QStringList Cuerpo()
    {
        // Indexes 0 to 7 are the running head, so the first product line or group heading is at 8.
        // On a shorter document mid gives an empty list, and the comparison then fails with a
        // readable difference instead of an index out of range.
        const QStringList l = LineasPdf();
        return l.mid(8);
    }
};

// Each case prints once with its own filter and compares the whole body, so an extra line, a
// missing one or a changed order fails just as a wrong total does.
TEST_P(CatalogoProductosImpreso, CodigosCriteriosOrdenYAgrupacion)
{
    struct Caso {
        const char* nombre;
        FiltroCatalogoProductos f;
        QStringList cuerpo;
    };
    // Starts from a default filter and lets the case change the fields it is about, so what a case
    // leaves alone keeps its default and can't leak in from the case before.
    auto filtro = [](auto&& ajusta) {
        FiltroCatalogoProductos f;
        ajusta(f);
        return f;
    };
    // BOND CARTA has two suppliers and so gives two lines, while DETERGENTE has none and still
    // gives one. An unfiltered listing therefore has five product lines for four products, and the
    // total must be 4.
    const QString bondNorte = Linea("001 001", "BOND CARTA", kNorte);
    const QString bondOffice = Linea("001 001", "BOND CARTA", kOffice);
    const QString toner = Linea("001 002", "TONER NEGRO", kOffice);
    const QString escritorio = Linea("002 001", "ESCRITORIO EJECUTIVO", kNorte);
    const QString detergente = Linea("003 001", "DETERGENTE", "");
    auto total = [](int n) { return QStringLiteral("TOTAL DE PRODUCTOS: %1").arg(n); };
    // The short range 1 1-1 2 has to be read as 001 001 to 001 002, which takes in BOND CARTA and
    // TONER NEGRO. A list of codes doesn't set the order: 003 001 is asked for first but prints
    // last. Under supplier grouping the group totals are 1, 2 and 2, which add up to 5, while the
    // final total stays 4, because BOND CARTA counts in both of its groups but once in the
    // catalogue.
    const Caso casos[] = {
        {"todos por codigo: una linea por proveedor, cada producto contado una vez", filtro([](auto&) {}),
         {bondNorte, bondOffice, toner, escritorio, detergente, total(4)}},
        {"rango de codigos de dos segmentos tecleados cortos",
         filtro([](auto& f) { f.productos = QStringLiteral("1 1-1 2"); }), {bondNorte, bondOffice, toner, total(2)}},
        {"lista de codigos guardados", filtro([](auto& f) { f.productos = QStringLiteral("003 001,001 002"); }),
         {toner, detergente, total(2)}},
        {"alfabetico", filtro([](auto& f) { f.alfabetico = true; }),
         {bondNorte, bondOffice, detergente, escritorio, toner, total(4)}},
        {"por proveedor", filtro([](auto& f) { f.criterios[kCritProveedor] = QStringLiteral("2"); }),
         {bondOffice, toner, total(2)}},
        {"ubicacion", filtro([](auto& f) { f.criterios[kCritUbicacion] = QStringLiteral("A1"); }),
         {bondNorte, bondOffice, detergente, total(2)}},
        {"rango de tipos por numero", filtro([](auto& f) { f.criterios[kCritTipo] = QStringLiteral("2-10"); }),
         {bondNorte, bondOffice, toner, escritorio, total(3)}},
        {"niveles", filtro([](auto& f) {
             // The three levels apply together: a product must satisfy all of them, and that
             // leaves TONER NEGRO alone.
             f.criterios[kCritNivel1] = QStringLiteral("1");
             f.criterios[kCritNivel2] = QStringLiteral("2110");
             f.criterios[kCritNivel3] = QStringLiteral("2");
         }),
         {toner, total(1)}},
        {"agrupado por proveedor: el de dos proveedores bajo cada uno con su nombre",
         filtro([](auto& f) { f.agrupar = kCritProveedor; }),
         {QStringLiteral("Proveedor: Sin proveedor"), detergente, QStringLiteral("TOTAL POR Sin proveedor: 1"),
          QStringLiteral("Proveedor: OFFICE 100% MAYOREO"), bondOffice, toner,
          QStringLiteral("TOTAL POR OFFICE 100% MAYOREO: 2"), QStringLiteral("Proveedor: PAPELERIA DEL NORTE"), bondNorte,
          escritorio, QStringLiteral("TOTAL POR PAPELERIA DEL NORTE: 2"), total(4)}},
        {"agrupador nulo y vacio: un grupo con su total, alfabetico",
         filtro([](auto& f) {
             // Alphabetical order works inside each group and doesn't mix the groups: ESCRITORIO
             // and TONER come under the heading for no grouping product, then BOND and DETERGENTE
             // under OFICINA. BOND CARTA prints two lines there but adds one to the group's total
             // of 2.
             f.agrupar = kCritAgrupador;
             f.alfabetico = true;
         }),
         {QStringLiteral("Agrupador De Productos: Sin Producto Agrupador"), escritorio, toner,
          QStringLiteral("TOTAL POR Sin Producto Agrupador: 2"), QStringLiteral("Agrupador De Productos: OFICINA"),
          bondNorte, bondOffice, detergente, QStringLiteral("TOTAL POR OFICINA: 2"), total(4)}},
        {"agrupado por nivel 1", filtro([](auto& f) {
             // Grouping and a filter on another criterion work together. TONER NEGRO is in neither
             // B2 nor A1, so it is missing from its chapter and the final total is 3 instead of 4.
             f.agrupar = kCritNivel1;
             f.criterios[kCritUbicacion] = QStringLiteral("B2,A1");
         }),
         {QStringLiteral("CAPITULO MATERIALES Y SUMINISTROS"), bondNorte, bondOffice, detergente,
          QStringLiteral("TOTAL POR MATERIALES Y SUMINISTROS: 2"), QStringLiteral("CAPITULO MOBILIARIO Y EQUIPO"),
          escritorio, QStringLiteral("TOTAL POR MOBILIARIO Y EQUIPO: 1"), total(3)}},
    };
    // A print that doesn't reach Impreso ends the whole test, since there would be no document to
    // read; a wrong body is reported under the case's name and the loop goes on.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ResultadoCatalogoProductos r = ImprimeCatalogoProductos(con, c.f);
        ASSERT_EQ(r.estado, EstadoImpresion::Impreso);
        EXPECT_TRUE(r.entregado);
        EXPECT_FALSE(r.cancelado);
        EXPECT_EQ(Cuerpo(), c.cuerpo);
    }
    // Checked once after the loop: none of the prints above may have shown a message.
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(CatalogoProductosImpreso, TodosImprimeTresLineas)
{
    // The code is typed short, as 2 1, and must find 002 001. In this layout the unit's place on
    // the first line holds 2 where the normal listing has PIEZA, and PIEZA appears on the second
    // line as the purchase unit. Three lines are printed for one product, and the total still
    // counts 1.
    FiltroCatalogoProductos f;
    f.todos = true;
    f.productos = QStringLiteral("2 1");
    const ResultadoCatalogoProductos r = ImprimeCatalogoProductos(con, f);
    ASSERT_EQ(r.estado, EstadoImpresion::Impreso);
    EXPECT_EQ(Cuerpo(),
              (QStringList{Linea("002 001", "ESCRITORIO EJECUTIVO", kNorte, "2"),
                           QStringLiteral("Tipo Costeo : 1 Factor : 1.5 Unidad Compra : PIEZA Minimo : 10 Maximo: 250"),
                           QStringLiteral("CAPITULO: MOBILIARIO Y EQUIPO PARTIDA: MUEBLES DE OFICINA INCISO: ESCRITORIOS "
                                          "RUBRO: RESERVADA"),
                           QStringLiteral("TOTAL DE PRODUCTOS: 1")}));
}

TEST_P(CatalogoProductosImpreso, EncabezadosApaisadoYListasDeVuelta)
{
    // The criteria are chosen for how they print and come back, yet they must still match a
    // product or there would be no headings to read. TONER NEGRO fits them all; BOND CARTA also
    // has supplier 2 but belongs to the OFICINA grouping, so the 0 leaves it out.
    FiltroCatalogoProductos f;
    f.criterios[kCritProveedor] = QStringLiteral("2");
    f.criterios[kCritAgrupador] = QStringLiteral("0");
    f.criterios[kCritNivel1] = QStringLiteral("9-1");
    f.criterios[kCritTipo] = QStringLiteral("10,2,3,4,5,6,7,8,9,11,12,13,14");
    const ResultadoCatalogoProductos r = ImprimeCatalogoProductos(con, f);
    ASSERT_EQ(r.estado, EstadoImpresion::Impreso);
    EXPECT_EQ(r.criterios[kCritProveedor], QStringLiteral("2"));
    EXPECT_EQ(r.criterios[kCritNivel1], QStringLiteral("1-9"));
    EXPECT_EQ(r.criterios[kCritUbicacion], QString());
    EXPECT_TRUE(gImpresora.UltimoDocumento().diseno.orientation() == QPageLayout::Landscape);
    const QStringList l = LineasPdf();
    // Guards the fixed indexes below: eight lines of running head, one product line and the total
    // make ten.
    ASSERT_GE(l.size(), 10);
    EXPECT_TRUE(l[2].startsWith(QStringLiteral("CATALOGO DE PRODUCTOS al ") + FechaDiaMesAnio(QDate::currentDate())));
    // The first 25 characters of a long list; the filter's own text for "0"; "TODOS" for blanks.
    EXPECT_EQ(l[3], QStringLiteral("Proveedores: 2 Tipo De Producto: 10,2,3,4,5,6,7,8,9,11,12, INCISO : TODOS"));
    EXPECT_EQ(l[4], QStringLiteral("Ubicacion : TODOS CAPITULO : 1-9 RUBRO : TODOS"));
    EXPECT_EQ(l[5], QStringLiteral("Agrupador : Sin Producto Agrupador PARTIDA : TODOS"));
    // The column line, on the printer's grid (pdftotext joins its spaced letters).
    EXPECT_TRUE(LineasRejilla().contains(QString(10, QLatin1Char(' ')) + QStringLiteral("C l a v e  ") +
                                         QStringLiteral(" N  o  m  b  r  e ") + QString(55, QLatin1Char(' ')) +
                                         QStringLiteral(" Unidad Vta     Fecha De Alta  Codigo proveedor   "
                                                        "         NOMBRE PROVEEDOR")));
    // The rule is as wide as the landscape line, 174 characters.
    EXPECT_EQ(l[7], QString(174, QLatin1Char('-')));
    EXPECT_EQ(l.mid(8), (QStringList{Linea("001 002", "TONER NEGRO", kOffice), QStringLiteral("TOTAL DE PRODUCTOS: 1")}));
}

TEST_P(CatalogoProductosImpreso, CancelarDespuesDelPrimerGrupo)
{
    CancelaAlIniciar cancela;
    // The observer is set before the loop and stays for both passes, so the grouped and the
    // ungrouped listing are cancelled in the same way.
    gImpresora.EstableceObservador(&cancela);
    // Here -1 stands for no grouping, and the stop then comes after the first line instead of
    // after a complete group.
    for (const int agrupar : {int(kCritProveedor), -1}) {
        SCOPED_TRACE(agrupar);
        FiltroCatalogoProductos f;
        f.agrupar = agrupar;
        const ResultadoCatalogoProductos r = ImprimeCatalogoProductos(con, f);
        ASSERT_EQ(r.estado, EstadoImpresion::Impreso);
        EXPECT_TRUE(r.cancelado);
        // A cancelled listing is still closed and delivered with what it had printed; no document
        // may stay open in the printer.
        EXPECT_TRUE(r.entregado);
        EXPECT_FALSE(gImpresora.EnDocumento());
        // A group that has begun is finished with its own total before the notice, and the final
        // total counts what was printed. Without grouping, BOND CARTA prints its first supplier's
        // line and not its second, and still counts as 1.
        const QStringList esperado =
            agrupar < 0 ? QStringList{Linea("001 001", "BOND CARTA", kNorte),
                                      QStringLiteral("** IMPRESION CANCELADA POR EL USUARIO **"),
                                      QStringLiteral("TOTAL DE PRODUCTOS: 1")}
                        : QStringList{QStringLiteral("Proveedor: Sin proveedor"), Linea("003 001", "DETERGENTE", ""),
                                      QStringLiteral("TOTAL POR Sin proveedor: 1"),
                                      QStringLiteral("** IMPRESION CANCELADA POR EL USUARIO **"),
                                      QStringLiteral("TOTAL DE PRODUCTOS: 1")};
        EXPECT_EQ(Cuerpo(), esperado);
    }
}

TEST_P(CatalogoProductosImpreso, SinCoincidenciasAvisaYNoImprime)
{
    FiltroCatalogoProductos f;
    f.criterios[kCritProveedor] = QStringLiteral("0");  // no product is linked to the reserved supplier
    const ResultadoCatalogoProductos r = ImprimeCatalogoProductos(con, f);
    EXPECT_EQ(r.estado, EstadoImpresion::SinRegistros);
    // The size is asserted before the first message is indexed. An empty selection must give one
    // notice, leave no document behind and no job open.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Aviso: No se encontraron registros por mostrar"));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Catálogo de Productos"));
    EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Informacion);
    EXPECT_FALSE(HayDocumento());
    EXPECT_FALSE(gImpresora.EnDocumento());
}

TEST_P(CatalogoProductosImpreso, LineasDeCriteriosPorNivelesEnUso)
{
    // LineasCriterios is called directly with ready texts, so the exact blanks can be compared;
    // the lines read from the PDF have theirs collapsed.
    std::array<QString, kCriterios> t;
    t.fill(QStringLiteral("TODOS"));
    t[kCritProveedor] = QStringLiteral("12");
    t[kCritNivel1] = QStringLiteral("1-9");
    const QString S(10, QLatin1Char(' '));
    const QString prov = S + QStringLiteral("Proveedores: 12") + QString(24, QLatin1Char(' ')) + QStringLiteral("Tipo De Producto: TODOS");
    const QString ubic0 = S + QStringLiteral("Ubicacion  : TODOS");
    const QString ubic = ubic0 + QString(21, QLatin1Char(' '));
    const QString agru = S + QStringLiteral("Agrupador  : TODOS");
    const QString relleno28(28, QLatin1Char(' '));
    // Levels fill the lines in the order second, third, first, second, and the padding before a
    // level is there even when the level is not. With one level the first line ends in 28 blanks
    // and the third in 21; with none, nothing is padded at the end. The second column's value
    // takes 33 places, so 1-9 is followed by 30 blanks.
    struct Caso {
        int niveles;
        std::array<QString, 3> lineas;
    } const casos[] = {
        {0, {prov, ubic0, agru}},
        {1, {prov + relleno28, ubic + QStringLiteral("CAPITULO        : 1-9"), agru + QString(21, QLatin1Char(' '))}},
        {2,
         {prov + relleno28, ubic + QStringLiteral("CAPITULO        : 1-9"),
          agru + QString(21, QLatin1Char(' ')) + QStringLiteral("PARTIDA         : TODOS")}},
        {4,
         {prov + relleno28 + QStringLiteral("INCISO          : TODOS"),
          ubic + QStringLiteral("CAPITULO        : 1-9") + QString(30, QLatin1Char(' ')) + QStringLiteral("RUBRO           : TODOS"),
          agru + QString(21, QLatin1Char(' ')) + QStringLiteral("PARTIDA         : TODOS")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.niveles);
        const auto l = LineasCriterios(t, c.niveles);
        EXPECT_EQ(l[0], c.lineas[0]);
        EXPECT_EQ(l[1], c.lineas[1]);
        EXPECT_EQ(l[2], c.lineas[2]);
    }
    // A level name longer than its room is followed directly by its list.
    gNomLinea = QStringLiteral("CLASIFICACION PRINCIPAL");
    // Level names are padded to 16 characters, as CAPITULO is with 8 blanks. This one has 23, so
    // no blank is added before the colon, and the name isn't cut.
    EXPECT_EQ(LineasCriterios(t, 1)[1], ubic + QStringLiteral("CLASIFICACION PRINCIPAL: 1-9"));
}

TEST(ListaTecleada, SeReconstruyeEnSeparadoresYEnter)
{
    // The code formatter works from the global mask segments, so the test sets them itself: 999
    // 999 gives two segments of three digits, which is why 1 1 becomes 001 001.
    SegmentosMascara mascaras;
    int n = 0;
    DivideSegmentos(QStringLiteral("999 999"), mascaras, n);
    gSegmentosProducto = mascaras;
    // The key is the one just pressed. A comma or dash is added at the end of the rebuilt list,
    // while Enter completes it and adds nothing: 001 001,2 5 with a dash gives 001 001,002 005-.
    struct Caso {
        const char* texto;
        char tecla;
        bool codigos;
        const char* esperado;
    } const casos[] = {
        {"1 1", ',', true, "001 001,"},
        {"001 001,2 5", '-', true, "001 001,002 005-"},
        {"001 001,002 005-3 1", '\r', true, "001 001,002 005-003 001"},
        {"  1 1", '\r', true, "001 001"},
        {"1 1,,2 2", ',', true, "001 001,"},  // a doubled separator ends the rebuilt list
        {"", ',', true, ""},
        {"3", ',', false, "3,"},  // the product-type list keeps its keys
        {"3,5", '-', false, "3,5-"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // The formatter is passed as a function, so the same rebuilding serves both kinds of list:
        // codes are padded to the mask, simple elements stay as typed.
        const auto formato = c.codigos ? FormatoCodigoProducto : FormatoElementoSimple;
        EXPECT_EQ(ReconstruyeLista(QString::fromLatin1(c.texto), QLatin1Char(c.tecla), formato), QString::fromLatin1(c.esperado));
    }
    // 21 elements and more are rebuilt whole.
    QStringList muchos;
    for (int i = 1; i <= 25; ++i) muchos << QStringLiteral("%1 1").arg(i);
    const QString r = ReconstruyeLista(muchos.join(QLatin1Char(',')), QLatin1Char(','), FormatoCodigoProducto);
    // Joining 25 codes gives 24 commas, and the key just pressed adds the last one.
    EXPECT_EQ(r.count(QLatin1Char(',')), 25);
    EXPECT_TRUE(r.endsWith(QStringLiteral("025 001,")));
    // Lists for the printout: each code as stored, ranges kept, empty items dropped.
    EXPECT_EQ(FormateaListaCodigos(QStringLiteral("1 1, ,2 5-3 1,-4 4")), QStringLiteral("001 001,002 005-003 001,004 004"));
}

// Parameterised tests run only when their suite is instantiated, and the name here must be that of
// the fixture class. The typed-list test is a plain one and doesn't depend on this.
PROVEXA_INSTANCIA_MOTORES(CatalogoProductosImpreso);
