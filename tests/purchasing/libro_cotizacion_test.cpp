// The quotation workbooks: the cells and page set-up of one sheet, the rows that move with the
// lines and with the client's footer, and the files written (read back unzipped).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "purchasing/libro_cotizacion.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::compras;

namespace {

// Builds the data that the tests share: quotation 57 of group 2 with three suppliers, of which the
// second has a name written as a formula. The trailing blank in each code shows that the sheet
// trims it, since A15 is expected as P-001. The specification has 110 + 130 + 3 characters, so
// that its split over the rows can be read by letter: the a's beside the label, the b's on the row
// below. With lineas at 0 the order of the fields stays the same and only the list of lines is
// empty.
DocumentosCotizacion Documentos(int lineas)
{
    DocumentosCotizacion d;
    d.consecCOM = 57;
    d.grupo = 2;
    d.urgente = true;
    d.proveedores = {{QStringLiteral("Papelera del Norte"), QStringLiteral("Av. Juárez 120"), QStringLiteral("Monterrey"),
                      QStringLiteral("81 8340 1122  81 8340 1123")},
                     {QStringLiteral("=HYPERLINK(\"http://x\")"), {}, {}, {}},
                     {QStringLiteral("Ferretería Ruiz"), {}, {}, {}}};
    for (int i = 0; i < lineas; ++i) {
        LineaCotizacion l;
        l.codigo = QStringLiteral("P-00%1 ").arg(i + 1);
        l.descripcion = QStringLiteral("Papel bond");
        l.cantidad = Moneda::DeDoble(1234.5);
        l.unidad = QStringLiteral("PAQUETE");
        l.marcaProducto = QStringLiteral("Scribe");
        d.lineas.push_back(l);
    }
    d.especificacion = QString(110, QLatin1Char('a')) + QString(130, QLatin1Char('b')) + QStringLiteral("ccc");
    d.elaboro = QStringLiteral("Ana Ruiz");
    d.empresa.institucion = QStringLiteral("MUNICIPIO DE PRUEBA");
    d.empresa.oficina = QStringLiteral("Zaragoza 1000");
    d.ahora = QDateTime(QDate(2026, 12, 14), QTime(9, 5));
    return d;
}

// Reads a cell of the active sheet as text, whichever kind it holds, so a number 57 and a text 57
// compare equal here; the kind needs a check of its own. The address must be a valid one, because
// the parsed range is used without a test. A cell that was never written gives an empty text, the
// same as a cell written empty. QString::number keeps six significant digits by default, enough
// for 1234.5 but not for a long amount.
QString TextoDeCelda(LibroExcel& libro, const QString& direccion)
{
    const auto r = RangoCeldas::DeDireccion(direccion);
    const Celda* c = libro.HojaActiva().Busca(r->fila1, r->columna1);
    if (!c) return {};
    return c->tipo == Celda::Tipo::Numero ? QString::number(c->numero) : c->texto;
}

// Pipes one part of the workbook to standard output through the external unzip program, which must
// be on the path of the machine that runs the tests. EXPECT is used since a function that returns
// a value cannot hold an ASSERT. The exit code is not looked at: a part that is absent comes back
// as an empty text and the caller's search in it fails.
QString Unzip(const QString& archivo, const QString& parte)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archivo, parte});
    EXPECT_TRUE(p.waitForFinished());
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(LibrosCotizacion, CeldasDeUnaHoja)
{
    LibroExcel libro;
    const DocumentosCotizacion d = Documentos(1);
    // The 3 is the supplier's number counted from 1: it picks the third supplier for A6 and is
    // also the last part of the key, in D4.
    LlenaLibroCotizacion(libro, d, 3);
    const struct {
        const char* celda;
        QString texto;
    } celdas[] = {{"A1", QStringLiteral("MUNICIPIO DE PRUEBA")}, {"A2", QStringLiteral("SOLICITUD DE COTIZACION")},
                  {"F3", QStringLiteral("14/Dic/2026 09:05")},   {"A4", QStringLiteral("Cotización No.")},
                  {"B4", QStringLiteral("57")},                  {"C4", QStringLiteral("2")},
                  {"D4", QStringLiteral("3")},                   {"G4", QStringLiteral("URGENTE.")},
                  {"A6", QStringLiteral("Ferretería Ruiz")},     {"B14", QStringLiteral("P R O D U C T O")},
                  {"A15", QStringLiteral("P-001")},              {"C15", QStringLiteral("1234.5")},
                  {"A17", QStringLiteral("ESPECIFICACIONES:")},  {"B17", QString(110, QLatin1Char('a'))},
                  {"A18", QString(130, QLatin1Char('b'))},       {"G18", QStringLiteral("SUBTOTAL :")},
                  {"A23", QStringLiteral("OBSERVACIONES:")},     {"A27", QStringLiteral("AGRADECEMOS SU ATENCION")},
                  {"A30", QStringLiteral("Zaragoza 1000")},      {"A32", QStringLiteral("ATENTAMENTE:   DEPARTAMENTO DE COMPRAS.")},
                  {"A33", QStringLiteral("ELABORO: Ana Ruiz")}};
    // With one line the table heading is in row 14, the line in row 15 and the specification label
    // in row 17. The addresses below the table hold for one line only, so a change in the rows of
    // the sheet moves them together.
    for (const auto& c : celdas) EXPECT_EQ(TextoDeCelda(libro, QString::fromLatin1(c.celda)), c.texto) << c.celda;
    const HojaExcel& h = libro.HojaActiva();
    // Busca counts rows and columns from 0, so 14 and 2 are C15, the quantity, and the 0, 0 of the
    // next checks is A1.
    EXPECT_EQ(h.Busca(14, 2)->estilo.formatoNumero, QStringLiteral("#,###,##0.00"));
    EXPECT_EQ(h.Busca(0, 0)->estilo.tamano, 11);
    EXPECT_TRUE(h.Busca(0, 0)->estilo.negrita);
    EXPECT_EQ(h.Busca(3, 0)->estilo.fuente, QStringLiteral("Arial"));
    EXPECT_FALSE(h.Cuadricula());
    EXPECT_EQ(h.Pagina().paginasAncho, 1);
    EXPECT_EQ(h.Pagina().paginasAlto, 1);
    EXPECT_TRUE(h.Pagina().centraHorizontal);
    // ASSERT, because the next line dereferences the optional width.
    ASSERT_TRUE(h.Ancho(1));
    EXPECT_EQ(*h.Ancho(1), 36);

    // A name that reads as a formula stays a text.
    LibroExcel otro;
    // Supplier 2 is the one whose name starts with an equals sign. It lands in A6, which is row 5
    // and column 0 for Busca, and it has to be stored as text so that a spreadsheet shows it
    // instead of evaluating it.
    LlenaLibroCotizacion(otro, d, 2);
    EXPECT_EQ(otro.HojaActiva().Busca(5, 0)->tipo, Celda::Tipo::Texto);
}

// Without lines the label and the subtotal stand one row higher than in the sheet of one line: A16
// instead of A17 and G17 instead of G18. The second workbook reuses the same data and changes only
// the client's part, so the differences below row 17 come from the footer.
TEST(LibrosCotizacion, SinLineasYConPieDelCliente)
{
    LibroExcel libro;
    DocumentosCotizacion d = Documentos(0);
    LlenaLibroCotizacion(libro, d, 1);
    EXPECT_EQ(TextoDeCelda(libro, QStringLiteral("A16")), QStringLiteral("ESPECIFICACIONES:"));
    EXPECT_EQ(TextoDeCelda(libro, QStringLiteral("G17")), QStringLiteral("SUBTOTAL :"));

    d.empresa.nelvaro = true;
    // Ten footer entries with only the first filled: the text is expected in A27 and the closing
    // line in A38, which leaves the rows for all ten. Blank entries therefore keep their place,
    // and A33, inside that stretch, reads as empty.
    d.empresa.pie = QStringList(10, QString());
    d.empresa.pie[0] = QStringLiteral("Entregar en Tesorería");
    LibroExcel cliente;
    LlenaLibroCotizacion(cliente, d, 1);
    EXPECT_EQ(TextoDeCelda(cliente, QStringLiteral("A22")), QStringLiteral("Vigencia de la cotización:"));
    EXPECT_EQ(TextoDeCelda(cliente, QStringLiteral("A23")), QStringLiteral("OBSERVACIONES:"));
    EXPECT_EQ(TextoDeCelda(cliente, QStringLiteral("A27")), QStringLiteral("Entregar en Tesorería"));
    EXPECT_EQ(TextoDeCelda(cliente, QStringLiteral("A38")), QStringLiteral("ATENTAMENTE:   DEPARTAMENTO DE COMPRAS."));
    EXPECT_TRUE(TextoDeCelda(cliente, QStringLiteral("A33")).isEmpty());
}

TEST(LibrosCotizacion, ArchivosEscritosYUnoQueNoSePuede)
{
    // Has to exist before the first GenerarArchivos, as it collects the messages that the call
    // shows.
    pruebas::DialogosGuionados dialogos;
    QTemporaryDir carpeta;
    const DocumentosCotizacion d = Documentos(1);
    // The folder is created on the first workbook; an old file of the same name is replaced.
    const QStringList escritos = GenerarArchivos(d, carpeta.path());
    // ASSERT, because the loop and the checks after it index up to the third path. There is one
    // file for each supplier, in their order, and the name ends in the supplier's number from 1.
    ASSERT_EQ(escritos.size(), 3);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(escritos[n - 1], carpeta.filePath(QStringLiteral("Solicitudes de Cotizacion/Cotizacion No. 57-2-%1.xlsx").arg(n)));
    const QString hoja = Unzip(escritos[0], QStringLiteral("xl/worksheets/sheet1.xml"));
    for (const char* m : {"A1:H1", "A2:H2", "F3:G3"})
        EXPECT_TRUE(hoja.contains(QStringLiteral("<mergeCell ref=\"%1\"/>").arg(QString::fromLatin1(m)))) << m;
    // Looks at the raw XML: the quantity must be a plain number in its v element, without
    // thousands separators, while the pattern allows other attributes such as the style between
    // the address and the value.
    EXPECT_TRUE(hoja.contains(QRegularExpression(QStringLiteral("<c r=\"C15\"[^>]*><v>1234.5</v>")))) << hoja.toStdString();
    EXPECT_TRUE(Unzip(escritos[0], QStringLiteral("xl/styles.xml")).contains(QStringLiteral("formatCode=\"#,###,##0.00\"")));
    EXPECT_TRUE(dialogos.mostrados.empty());

    // A workbook that cannot be written is named and the next one is still written.
    QFile::remove(escritos[1]);
    // A folder with the workbook's own name makes the write fail whatever the user's permissions
    // are. The file must be removed first, or the folder could not be created.
    ASSERT_TRUE(QDir().mkpath(escritos[1]));
    const QStringList otra = GenerarArchivos(d, carpeta.path());
    // The list returned holds only what was written, so the second path is left out and the third
    // follows the first. A single message names the path that failed.
    EXPECT_EQ(otra, QStringList({escritos[0], escritos[2]}));
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::cotizacion::kLibroNoGuardado + escritos[1]});
}
