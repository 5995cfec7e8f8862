// The warehouse request printout through a request layout, printed to PDF and read back.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/printing/documento.h"
#include "platform/printing/impresora.h"
#include "platform/programa/carpeta.h"
#include "requests/base_solicitudes.h"
#include "requests/impresion_almacen.h"
#include "requests/contexto_abierto.h"

namespace provexa::pruebas {

namespace {

namespace sai = provexa::solicitudes::almacen;

// Header codes of the warehouse request, their counterparts of the request, codes without data
// (27 type, 46 subtotal, 65 purchasing number) and a block of 5 lines with prices and amounts.
const QByteArray kLayoutImpresionAlmacen =
    "LASER\r\n"
    "01,  1, ,\"####\"\r\n16, 10,7,\"X11\"\r\n@\r\n"
    "99,  1, ,\"ALM:\"\r\n08,  5, ,\"#\"\r\n99, 10, ,\"NOM:\"\r\n09, 15, ,\"X20\"\r\n@\r\n"
    "99,  1, ,\"CC:\"\r\n31,  5, ,\"X12\"\r\n99, 20, ,\"DES:\"\r\n32, 25, ,\"X12\"\r\n99, 40, ,\"DES2:\"\r\n35, 46, ,\"X12\"\r\n@\r\n"
    "99,  1, ,\"REC:\"\r\n33,  6, ,\"X30\"\r\n99, 40, ,\"NUMDES:\"\r\n34, 48, ,\"###\"\r\n@\r\n"
    "99,  1, ,\"SIT:\"\r\n48,  6, ,\"X20\"\r\n99, 30, ,\"TIT:\"\r\n19, 35, ,\"X20\"\r\n@\r\n"
    "99,  1, ,\"USR:\"\r\n69,  6, ,\"X20\"\r\n99, 30, ,\"RECIBIO:\"\r\n25, 39, ,\"X20\"\r\n@\r\n"
    "99,  1, ,\"VACIOS:\"\r\n27, 10, ,\"X10\"\r\n46, 22, ,\"###,###.##\"\r\n65, 36, ,\"######\"\r\n99, 50, ,\"FIN\"\r\n@\r\n"
    "77,  5, ,\"\"\r\n02,  1, ,\"X8\"\r\n05, 12, ,\"####.##\"\r\n06, 24, ,\"###,###.##\"\r\n07, 38, ,\"###,###.##\"\r\n"
    "88,   , ,\"\"\r\n"
    "99,  1, ,\"PIE\"\r\n@\r\n"
    "/*\r\n";

// Saves a warehouse request, prints it through a small layout to a PDF and checks the text that
// comes back. A test first calls GuardadaConLineas, then ImprimeAlmacen, which sets the path in
// pdf, and last PaginasPdfAlmacen, which reads that path. SetUp writes the layout file and the
// user, warehouse and destination rows whose names the checks expect; TearDown deletes the layout
// again.
class ImpresionAlmacenPrueba : public PruebaSolicitudes {
protected:
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it must be
        // tested here before the database is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(dir.isValid());
        Parametros().EMP_Logotipo.clear();
        // GuardadaConLineas saves with usuario 7, so this name is the one expected after "USR:".
        Inserta(QStringLiteral("AU_Usuario"), {{QStringLiteral("Usuario_ID"), 7},
                                               {QStringLiteral("Usuario_Nombre"), QStringLiteral("María López")}});
        Inserta(QStringLiteral("INV_Almacen"),
                {{QStringLiteral("ALM_Clave"), 4}, {QStringLiteral("ALM_Nombre"), QStringLiteral("Almacén Norte")}});
        Inserta(QStringLiteral("INV_TipoOrigenDestino"), {{QStringLiteral("TOD_Clave"), 12},
                                                          {QStringLiteral("TOD_Descripcion"), QStringLiteral("Talleres")},
                                                          {QStringLiteral("TOD_Direccion"), 0}});
        ASSERT_TRUE(QDir().mkpath(CarpetaPrograma()));
        // The base name must match the gFormatoImpresion set in ImprimeAlmacen. The file is
        // closed, and so flushed, when f goes out of scope, before a test body prints.
        QFile f(CarpetaPrograma() + QStringLiteral("Prueba Almacen.SOL"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kLayoutImpresionAlmacen);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp; removing a file that was never written just
        // returns false.
        QFile::remove(CarpetaPrograma() + QStringLiteral("Prueba Almacen.SOL"));
        PruebaSolicitudes::TearDown();
    }

    // A saved warehouse request of direction 3, department 1, from warehouse 4 for destination 12,
    // with `lineas` lines of 1.5, 2.5, 3.5 ... units.
    sai::SolicitudAlmacen GuardadaConLineas(int lineas)
    {
        sai::SolicitudAlmacen s;
        s.lineas.disposicion = sai::DisponeRejillaAlmacen(false, {}, {}, true, false, 12000);
        sai::EncabezadoAlmacen& e = s.encabezado;
        e.folio = 1;
        e.fecha = QDate(2026, 3, 2);
        e.direccion = 3;
        e.departamento = 1;
        e.almacen = 4;
        e.nombreAlmacen = QStringLiteral("Almacén Norte");
        e.destino = 12;
        e.etiquetaDestino = QStringLiteral("Talleres");
        e.recibe = QStringLiteral("Juan Pérez");
        e.centroCosto = QStringLiteral("01-02");
        // The printout is expected to show only the part before the dash, "Ing. Ruiz", after
        // "TIT:".
        e.etiquetaDire = QStringLiteral("Ing. Ruiz - Obras Públicas");
        e.fechaSituacion = QDate(2026, 3, 2);
        const QStringList productos = {QStringLiteral("P-001"), QStringLiteral("P-002"), QStringLiteral("P-016")};
        for (int i = 1; i <= lineas; ++i) {
            // Rows are numbered from 1, while the product list starts at 0, hence the (i - 1) % 3
            // below. Row 12 gives 11 % 3 = 2, so P-016, with a quantity of 12.50.
            solicitudes::LineaSolicitud& l = s.lineas.Fila(i);
            l.codigo = productos[(i - 1) % 3];
            l.cantidad = Moneda::DeDoble(i + 0.5);
            l.unidad = QStringLiteral("PIEZA");
        }
        // The row count is set by hand and has to agree with the rows filled above.
        s.lineas.RenglonesSMS = lineas;
        sai::ConfiguracionAlmacen config;
        config.usuario = 7;
        // EXPECT and not ASSERT, because ASSERT macros need a function that returns void. A failed
        // save is therefore reported, but the test goes on with s.
        EXPECT_TRUE(sai::GuardaDATOS(pruebas::ContextoAbierto(), con, s, solicitudes::AperturaSolicitud::Captura(), config).guardada);
        return s;
    }
    bool ImprimeAlmacen(const sai::SolicitudAlmacen& s)
    {
        // Kept in the member so that PaginasPdfAlmacen opens the file just printed; a second print
        // in the same test would use the same path.
        pdf = dir.filePath(QStringLiteral("almacen.pdf"));
        imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
        // usuario is not set here, unlike in the save, so the user name on paper is expected to
        // come from the saved request.
        sai::ConfiguracionAlmacen config;
        return sai::ImprimeSolicitudAlmacen(pruebas::ContextoAbierto().contable, con, s, config,
                                            [] {
                                                // The callback makes the choice of printer and
                                                // layout by filling these two globals, so no user
                                                // input is needed.
                                                gNombreImpresora = QStringLiteral("PDF");
                                                gFormatoImpresion = QStringLiteral("Prueba Almacen");
                                                return true;
                                            },
                                            imp);
    }
    // The PDF read back, one text per page.
    QStringList PaginasPdfAlmacen() const
    {
        QProcess p;
        // "-layout" keeps the columns of a row on one text line, which LineaAlmacenCon relies on,
        // and the final "-" sends the text to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
        // pdftotext ends each page with a form feed, so one page splits into two pieces, the last
        // one blank. Dropping it makes the list size equal the page count.
        if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
        return paginas;
    }
    static QString LineaAlmacenCon(const QString& pagina, const QString& texto)
    {
        // Answers the first matching line with runs of spaces reduced to one, so the checks do not
        // depend on exact columns. No match gives an empty string, which the page test uses to
        // tell whether a text is present.
        for (const QString& l : pagina.split(QLatin1Char('\n')))
            if (l.contains(texto)) return l.simplified();
        return {};
    }

    // The folder and the PDF in it are deleted when the fixture is destroyed.
    QTemporaryDir dir;
    QString pdf;
    impresion::Impresora imp;
};

TEST_P(ImpresionAlmacenPrueba, LosCodigosDelEncabezadoSalenDeLaFormaYDeLaSolicitudGuardada)
{
    const sai::SolicitudAlmacen s = GuardadaConLineas(2);
    ASSERT_TRUE(ImprimeAlmacen(s));
    const QStringList paginas = PaginasPdfAlmacen();
    // Must stop the test on a mismatch, since the next line takes the first page.
    ASSERT_EQ(paginas.size(), 1);
    const QString& p = paginas[0];
    SCOPED_TRACE(p.toStdString());
    EXPECT_TRUE(LineaAlmacenCon(p, QStringLiteral("02/03/2026")).startsWith(QStringLiteral("1 02/03/2026"))) << p.toStdString();
    EXPECT_EQ(LineaAlmacenCon(p, QStringLiteral("ALM:")), QStringLiteral("ALM:4 NOM:Almacén Norte"));
    EXPECT_EQ(LineaAlmacenCon(p, QStringLiteral("CC:")), QStringLiteral("CC: 01-02 DES: Talleres DES2: Talleres"));
    EXPECT_EQ(LineaAlmacenCon(p, QStringLiteral("REC:")), QStringLiteral("REC: Juan Pérez NUMDES: 12"));
    // Only the two ends of this row are checked; the situation text between the date and "TIT:" is
    // left open.
    EXPECT_TRUE(LineaAlmacenCon(p, QStringLiteral("SIT:")).startsWith(QStringLiteral("SIT: 02/03/2026 ")));
    EXPECT_TRUE(LineaAlmacenCon(p, QStringLiteral("SIT:")).endsWith(QStringLiteral("TIT: Ing. Ruiz")));
    EXPECT_EQ(LineaAlmacenCon(p, QStringLiteral("USR:")), QStringLiteral("USR: María López RECIBIO: Juan Pérez"));
    // Type, subtotal and purchasing number have no data: blank.
    EXPECT_EQ(LineaAlmacenCon(p, QStringLiteral("VACIOS:")), QStringLiteral("VACIOS: FIN"));
    // Lines: code and quantity; unit price and amount empty.
    EXPECT_EQ(LineaAlmacenCon(p, QStringLiteral("P-001")), QStringLiteral("P-001 1.50"));
    EXPECT_EQ(LineaAlmacenCon(p, QStringLiteral("P-002")), QStringLiteral("P-002 2.50"));
}

TEST_P(ImpresionAlmacenPrueba, DoceRenglonesDeCincoPorHojaSonTresPaginasQueRepitenElFormato)
{
    const sai::SolicitudAlmacen s = GuardadaConLineas(12);
    ASSERT_TRUE(ImprimeAlmacen(s));
    const QStringList paginas = PaginasPdfAlmacen();
    ASSERT_EQ(paginas.size(), 3);
    // The layout holds 5 lines a page, so 12 lines fill two pages and leave 2 for the third.
    const int porPagina[] = {5, 5, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(LineaAlmacenCon(paginas[i], QStringLiteral("ALM:")).isEmpty()) << i;
        EXPECT_FALSE(LineaAlmacenCon(paginas[i], QStringLiteral("PIE")).isEmpty()) << i;
        // Each product code starts with "P-0" and the layout's fixed texts do not contain it, so
        // the count is the number of lines on the page.
        EXPECT_EQ(paginas[i].count(QStringLiteral("P-0")), porPagina[i]) << i;
    }
    EXPECT_EQ(LineaAlmacenCon(paginas[2], QStringLiteral("12.50")), QStringLiteral("P-016 12.50"));
}

TEST_P(ImpresionAlmacenPrueba, FueraDeComprasUnaSolicitudAutorizadaSeLimpiaTrasImprimir)
{
    // Nothing is saved or printed here: the rule is asked directly, and only the situation and the
    // way of opening vary. Situations 2 and 5 clear the form, 1 and 3 do not, and opening from
    // purchasing keeps even situation 2.
    sai::SolicitudAlmacen s;
    struct Caso {
        int situacion;
        bool compras;
        bool limpia;
    };
    for (const Caso c : {Caso{1, false, false}, Caso{2, false, true}, Caso{5, false, true}, Caso{2, true, false},
                         Caso{3, false, false}}) {
        s.encabezado.situacion = c.situacion;
        const auto a = c.compras ? solicitudes::AperturaSolicitud::MenuCompras() : solicitudes::AperturaSolicitud::Captura();
        EXPECT_EQ(sai::LimpiaTrasImprimir(s, a), c.limpia) << c.situacion << c.compras;
    }
}

PROVEXA_INSTANCIA_MOTORES(ImpresionAlmacenPrueba);

}  // namespace

}  // namespace provexa::pruebas
