// The printed supplier catalogue read back from its PDF: filters (fragments taken literally,
// kinds alone and with other filters, dates and ranges, postal codes by number), both layouts,
// both orders and the total; an empty selection prints nothing.

#include "catalogs/impresion_proveedores.h"
#include "core/textos_fecha.h"
#include "impresion_base.h"

using namespace provexa;
using namespace provexa::catalogos;
using namespace provexa::pruebas;

// Four lines come before the body: the title is the third and the rule the fourth. The helper
// takes lines already read, so a test can check the head and the body from a single reading of the
// PDF.
class CatalogoProveedoresImpreso : public PruebaImpresionCatalogos {
protected:
    // The body of the short layout: the supplier lines (they begin with the key) and the total.
    static QStringList Cuerpo(const QStringList& lineas) { return lineas.mid(4); }
};

TEST_P(CatalogoProveedoresImpreso, FiltrosOrdenYTotalEnLaVersionCorta)
{
    // Supplier 4 has no telephone, so its line ends at the city. Suppliers 2 and 5 differ in 100%
    // against 1000, which is what shows whether the percent sign is taken literally.
    const QString fila1 = QStringLiteral("1 PAPELERIA DEL NORTE AV. JUAREZ 101 CENTRO CIUDAD DE MEXICO 55 1234 5678");
    const QString fila2 = QStringLiteral("2 OFFICE 100% MAYOREO AV. JUAREZ 102 CENTRO MONTERREY 81 8888 0000");
    const QString fila3 = QStringLiteral("3 O'HIGGINS COMERCIAL AV. JUAREZ 103 CENTRO CIUDAD DE MEXICO 44 20 7946");
    const QString fila4 = QStringLiteral("4 DISTRIBUIDORA SUR AV. JUAREZ 104 CENTRO CIUDAD DE MEXICO");
    const QString fila5 = QStringLiteral("5 OFFICE 1000 MAYOREO AV. JUAREZ 105 CENTRO CIUDAD DE MEXICO 33 3333 3333");
    auto total = [](int n) { return QStringLiteral("Total Registros : %1").arg(n); };
    struct Caso {
        const char* nombre;
        FiltroCatalogoProveedores f;
        QStringList cuerpo;
    };
    // The short layout is set before the case makes its changes, so all the cases here share it.
    auto filtro = [](auto&& ajusta) {
        FiltroCatalogoProveedores f;
        f.completo = false;
        ajusta(f);
        return f;
    };
    // In alphabetical order the apostrophe puts O'HIGGINS before OFFICE, and 100% comes before
    // 1000. As a wildcard, the percent sign in the name filter would also bring in supplier 5. The
    // reversed date range 25/01/24-18/01/24 must still include supplier 4, registered on 20
    // January, and the single date brings in supplier 1. Postal codes compare as numbers, so 6600
    // finds the stored 06600.
    const Caso casos[] = {
        {"sin filtros", filtro([](auto&) {}), {fila1, fila2, fila3, fila4, fila5, total(5)}},
        {"alfabetico", filtro([](auto& f) { f.alfabetico = true; }), {fila4, fila3, fila2, fila5, fila1, total(5)}},
        {"nombre con %", filtro([](auto& f) { f.nombre = QStringLiteral(" 100% "); }), {fila2, total(1)}},
        {"nombre con comilla", filtro([](auto& f) { f.nombre = QStringLiteral("o'h"); }), {fila3, total(1)}},
        {"tipos solos", filtro([](auto& f) { f.local = f.extranjero = true; }), {fila1, fila3, fila4, total(3)}},
        {"tipos con otro filtro",
         filtro([](auto& f) {
             // The two kinds add to each other, but the group narrows the result: the kinds alone
             // give suppliers 1, 3 and 4, and group 1 leaves out supplier 3.
             f.local = f.extranjero = true;
             f.grupo = QStringLiteral("1");
         }),
         {fila1, fila4, total(2)}},
        {"rango de alta con otro filtro",
         filtro([](auto& f) {
             // Both conditions must hold. Supplier 1 was registered in January 2024 but falls
             // outside keys 2 to 5; suppliers 3 and 5 are inside the keys but not in the year.
             f.altaDesde = QDate(2024, 1, 1);
             f.altaHasta = QDate(2024, 12, 31);
             f.clave = QStringLiteral("2-5");
         }),
         {fila2, fila4, total(2)}},
        {"fechas de alta", filtro([](auto& f) { f.fechasAlta = QStringLiteral("15/01/24,25/01/24-18/01/24"); }),
         {fila1, fila4, total(2)}},
        {"codigo postal por su numero", filtro([](auto& f) { f.codigoPostal = QStringLiteral("6600,64000"); }),
         {fila1, fila2, total(2)}},
        {"rango de codigos postales", filtro([](auto& f) { f.codigoPostal = QStringLiteral("06000-06999"); }),
         {fila1, fila4, total(2)}},
        {"ciudad, municipio y pais",
         filtro([](auto& f) {
             // Names of places match by fragment and without regard to case: monte finds
             // MONTERREY.
             f.ciudad = QStringLiteral("monte");
             f.municipio = QStringLiteral("CUAUH");
             f.pais = QStringLiteral("MEX");
         }),
         {fila2, total(1)}},
        {"entidad, persona y grupo",
         filtro([](auto& f) {
             f.entidad = QStringLiteral("9");
             f.tipoPersona = QStringLiteral("1");
             f.grupo = QStringLiteral("2-3");
         }),
         {fila3, fila5, total(2)}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ResultadoCatalogoProveedores r = ImprimeCatalogoProveedores(con, c.f);
        ASSERT_EQ(r.estado, EstadoImpresion::Impreso);
        EXPECT_TRUE(r.entregado);
        // The expected body ends with the total line, which is not a supplier, hence one less.
        EXPECT_EQ(r.registros, c.cuerpo.size() - 1);
        const QStringList lineas = LineasPdf();
        ASSERT_GE(lineas.size(), 4);
        EXPECT_EQ(lineas[2], QStringLiteral("Catálogo de Proveedores al ") +
                                 TextoRangoFechas(QDate::currentDate(), QDate::currentDate()));
        // The short layout has neither criteria nor a column line; its rule is 134 characters
        // wide.
        EXPECT_EQ(lineas[3], QString(134, QLatin1Char('-')));
        EXPECT_EQ(Cuerpo(lineas), c.cuerpo);
    }
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(CatalogoProveedoresImpreso, ListasNormalizadasParaLosCampos)
{
    FiltroCatalogoProveedores f;
    // Each list is typed in a form that has to change on its way back: 5-1 turns into 1-5, 09
    // loses its zero, 06999-06000 is put in order and becomes 6000-6999, and the dates come back
    // in order as six digits without slashes, 150124-250124.
    f.clave = QStringLiteral("5-1");
    f.entidad = QStringLiteral("09");
    f.codigoPostal = QStringLiteral("06999-06000");
    f.fechasAlta = QStringLiteral("25/01/24-15/01/24");
    f.tipoPersona = QStringLiteral("1,2");
    f.grupo = QStringLiteral("1");
    const ResultadoCatalogoProveedores r = ImprimeCatalogoProveedores(con, f);
    ASSERT_EQ(r.estado, EstadoImpresion::Impreso);
    EXPECT_EQ(r.clave, QStringLiteral("1-5"));
    EXPECT_EQ(r.entidad, QStringLiteral("9"));
    EXPECT_EQ(r.codigoPostal, QStringLiteral("6000-6999"));
    EXPECT_EQ(r.fechasAlta, QStringLiteral("150124-250124"));
    EXPECT_EQ(r.tipoPersona, QStringLiteral("1,2"));
    EXPECT_EQ(r.grupo, QStringLiteral("1"));
    EXPECT_EQ(r.registros, 1);  // supplier 1; supplier 4 has no person type
}

TEST_P(CatalogoProveedoresImpreso, VersionCompletaDeCincoYSeisLineas)
{
    FiltroCatalogoProveedores f;
    // One supplier with contact data and one without, so both heights of the block appear in a
    // single document. The last line of the block is left out when it would be empty, not printed
    // blank.
    f.clave = QStringLiteral("1,4");
    f.completo = true;
    const ResultadoCatalogoProveedores r = ImprimeCatalogoProveedores(con, f);
    ASSERT_EQ(r.estado, EstadoImpresion::Impreso);
    EXPECT_EQ(LineasPdf().mid(4),
              (QStringList{
                  QStringLiteral("1 PAPELERIA DEL NORTE Local"),
                  QStringLiteral("AV. JUAREZ 101 CENTRO"),
                  QStringLiteral("C.Postal 06600 CIUDAD DE MEXICO CUAUHTEMOC CDMX MEXICO"),
                  QStringLiteral("RFC: RFC1 Alta: 15/Ene/2024 Tipo Persona: Empresa Grupo: Proveedor de Bienes"),
                  QStringLiteral("Clabe Bancaria: 01218000000000001 Banco: BANCO UNO Sucursal: SUC 1"),
                  QStringLiteral("55 1234 5678 ventas@norte.mx"),
                  // No telephone, fax, e-mail or web page: five lines; person type 0 prints nothing.
                  QStringLiteral("4 DISTRIBUIDORA SUR Local"),
                  QStringLiteral("AV. JUAREZ 104 CENTRO"),
                  QStringLiteral("C.Postal 06700 CIUDAD DE MEXICO CUAUHTEMOC CDMX MEXICO"),
                  QStringLiteral("RFC: RFC4 Alta: 20/Ene/2024 Tipo Persona: Grupo: Proveedor de Bienes"),
                  QStringLiteral("Clabe Bancaria: 01218000000000004 Banco: BANCO UNO Sucursal: SUC 4"),
                  QStringLiteral("Total Registros : 2"),
              }));
    // Each supplier is followed by a blank line, the total by two.
    const QStringList rejilla = LineasRejilla();
    // Searching a string list by regular expression needs the whole line to match, so the pattern
    // allows the left margin in front and the rest of the line behind. The grid is used because
    // the blank lines don't appear among the lines read as text.
    const int fin4 = int(rejilla.indexOf(QRegularExpression(QStringLiteral("^ +Clabe Bancaria: 01218000000000004.*"))));
    // A search without a match gives -1, and the slice below would then compare the wrong lines.
    ASSERT_GT(fin4, 0);
    EXPECT_EQ(rejilla.mid(fin4 + 1, 4),
              (QStringList{QString(), QString(), QString(), QStringLiteral(" Total Registros :       2")}));
}

TEST_P(CatalogoProveedoresImpreso, SinCoincidenciasAvisaYNoImprime)
{
    // Taken as a wildcard, the underscore in 1_0 would match the 100 of suppliers 2 and 5, so an
    // empty result shows that it was read literally.
    for (const char* nombre : {"1_0", "%", "ZZZ"}) {
        SCOPED_TRACE(nombre);
        // The messages are cleared on each pass, so the count of one below belongs to the current
        // name.
        dialogos.Limpia();
        FiltroCatalogoProveedores f;
        f.nombre = QString::fromUtf8(nombre);
        // A literal percent sign does occur in supplier 2's name, so that pass needs a second
        // condition to come out empty.
        if (f.nombre == QLatin1String("%")) f.clave = QStringLiteral("0");  // the reserved row is never listed
        const ResultadoCatalogoProveedores r = ImprimeCatalogoProveedores(con, f);
        EXPECT_EQ(r.estado, EstadoImpresion::SinRegistros);
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_EQ(dialogos.mostrados[0].texto,
                  QStringLiteral("No se encontraron REGISTROS con los criterios seleccionados, verifique...."));
        EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR FACTURAS"));
        EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Critico);
        EXPECT_FALSE(HayDocumento());
        EXPECT_FALSE(gImpresora.EnDocumento());
    }
}

// Without this the tests of the fixture above would be defined but never run.
PROVEXA_INSTANCIA_MOTORES(CatalogoProveedoresImpreso);
