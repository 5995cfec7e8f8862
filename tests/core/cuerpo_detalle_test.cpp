/*
 * Tests cCuerpoDetalle, the engine that loads, edits and saves a document made of one header row
 * and its detail lines. Hosts name the tables, relate reference columns to their catalogues, call
 * INICIALIZA, and then navigate or search; the engine reports each navigation or search through
 * the DatosNuevos signal. The fixture keeps one prepared engine, doc, and the list of codes it
 * emitted. The tests follow a document through loading, line editing, folio choice, saving,
 * cancelling, and conflicts with other connections, and check the stored rows as well as the
 * dialogs shown.
 */
#include "core/cuerpo_detalle.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "base_nucleo.h"
#include "documento_fixture.h"
#include "core/version_documento.h"
#include "support/planes_observados.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// The filter that most navigation calls share: company 1, format 1. Documents stored under another
// format are there to be left out by it.
const CondicionSQL kFiltro(QStringLiteral("EMP_Clave = ? AND FOR_Clave = ?"), {1, 1});

// Warnings the program's libraries write to the terminal while it is alive (the database
// driver's, among others), from every thread.
class AvisosDeBibliotecas {
public:
    AvisosDeBibliotecas()
    {
        // The list is static and outlives each object, so it is emptied before the handler goes
        // in; emptied afterwards, it could lose a warning already collected.
        Avisos().clear();
        anterior_ = qInstallMessageHandler(&AvisosDeBibliotecas::Recoge);
    }
    // Puts back the handler that was active before, so objects of this class must end in the
    // reverse order of their creation.
    ~AvisosDeBibliotecas() { qInstallMessageHandler(anterior_); }
    // Returns a copy made under the lock, so the caller can read it while other threads go on
    // writing warnings.
    QStringList Recogidos()
    {
        QMutexLocker l(&Candado());
        return Avisos();
    }

private:
    static QMutex& Candado()
    {
        static QMutex m;
        return m;
    }
    static QStringList& Avisos()
    {
        static QStringList a;
        return a;
    }
    // Static because Qt takes a plain function pointer as its message handler; for the same reason
    // the list and its mutex are reached through static functions.
    static void Recoge(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
    {
        // Debug and information messages are not warnings and would make the empty-list check fail
        // for no reason.
        if (tipo == QtDebugMsg || tipo == QtInfoMsg) return;
        QMutexLocker l(&Candado());
        Avisos() << texto;
    }
    QtMessageHandler anterior_ = nullptr;
};

// Prepares an engine over the stock-document tables as the hosting screens do.
void Prepara(cCuerpoDetalle& d, const ConexionRef& c)
{
    d.TablaCuerpo = QStringLiteral("INV_CuerpoEntradaSalida");
    d.TablaDetalle = QStringLiteral("INV_DetalleEntradaSalida");
    // The detail reference is declared before INICIALIZA and the header reference after it, the
    // order used throughout these tests. The last argument names a second column, which comes back
    // as Descripcion2.
    d.RelacionaFKDetalle(QStringLiteral("PRD_Codigo"), QStringLiteral("PRD_Descripcion"), QStringLiteral("INV_Producto"),
                         QStringLiteral("PRD_Unidad"));
    // A failed ASSERT here leaves this helper alone and not the test that called it, which would
    // continue with an engine that is not fully prepared.
    ASSERT_TRUE(d.INICIALIZA(c));
    d.CampoFOLIOCuerpo = QStringLiteral("CES_Folio");
    d.CampoORDENDetalle = QStringLiteral("DES_Consecutivo");
    d.RelacionaFK(QStringLiteral("TES_Clave"), QStringLiteral("TES_Descripcion"), QStringLiteral("INV_TipoEntradaSalida"));
}

// A document of company 1, format 1 with `lineas` lines of product P1, marked new.
void NuevoDocumento(cCuerpoDetalle& d, int folio, int lineas, const QVariant& fecha = QStringLiteral("20180315"))
{
    d.Restaura();
    // The mark decides what a save does with an occupied folio: marked new, the document takes
    // another folio; unmarked, the stored document with that key is updated.
    d.EstableceDocumentoNuevo(true);
    d.Campo(QStringLiteral("EMP_Clave"))->ValorActual = 1;
    d.Campo(QStringLiteral("FOR_Clave"))->ValorActual = 1;
    d.Campo(QStringLiteral("CES_Folio"))->ValorActual = folio;
    d.Campo(QStringLiteral("CES_Fecha"))->ValorActual = fecha;
    d.Campo(QStringLiteral("TES_Clave"))->ValorActual = 2;
    // Line keys run from Row0 and the order value equals the index, so three lines have orders 0,
    // 1, 2 and quantities 1.5, 2.5, 3.5. CES_Folio is not set on the lines: the save copies it
    // from the header.
    for (int i = 0; i < lineas; ++i) {
        const QString k = QStringLiteral("Row%1").arg(i);
        d.AgregaDetalle(k);
        d.SetCampoDetalle(k, QStringLiteral("EMP_Clave"), 1);
        d.SetCampoDetalle(k, QStringLiteral("FOR_Clave"), 1);
        d.SetCampoDetalle(k, QStringLiteral("DES_Consecutivo"), i);
        d.SetCampoDetalle(k, QStringLiteral("PRD_Codigo"), QStringLiteral("P1"));
        d.SetCampoDetalle(k, QStringLiteral("DES_Cantidad"), QStringLiteral("%1.5").arg(i + 1));
    }
}

}  // namespace

// Builds the stock-document tables with a few products and types, and prepares doc over them. Its
// helpers store documents directly with SQL, so a load can be tested without relying on a save.
class Documento : public PruebaNucleo {
protected:
    void SetUp() override
    {
        PruebaNucleo::SetUp();
        if (IsSkipped()) return;
        Ejecuta(GuionDocumentoInventario(EsPostgres()));
        // Type 2 exists for companies 1 and 2 under different descriptions, which shows whether a
        // look-up uses the whole key. The product name is padded so that trimming can be seen.
        Ejecuta(QStringLiteral("INSERT INTO INV_Producto VALUES (1, 'P1', 'Tornillo  ', 'PZA');"
                               "INSERT INTO INV_Producto VALUES (1, 'P2', 'Tuerca', 'PZA');"
                               "INSERT INTO INV_TipoEntradaSalida VALUES (1, 2, 'Donación', 'E');"
                               "INSERT INTO INV_TipoEntradaSalida VALUES (2, 2, 'Otra empresa', 'E')"));
        Prepara(doc, con);
        // Keeps every code the engine emits, in order; Ultimo then reads the one of the latest
        // call.
        QObject::connect(&doc, &cCuerpoDetalle::DatosNuevos, [this](long c) { codigos.push_back(c); });
    }
    // Headers of company 1 with two lines each (order values `primerRenglon` and the next).
    void Documentos(std::initializer_list<int> folios, int formato = 1, int primerRenglon = 6)
    {
        for (int f : folios) {
            // The folio, padded to two digits, is also the day of March, so folio 3 is dated
            // 2018-03-03 and a higher folio is a later document. Folios passed here must therefore
            // be valid days, 1 to 31.
            Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, FOR_Clave, CES_Folio, CES_Fecha, "
                                   "TES_Clave, CES_Estatus) VALUES (1, %1, %2, '2018-03-%3 00:00:00', 2, '')")
                        .arg(formato)
                        .arg(f)
                        .arg(f, 2, 10, QLatin1Char('0')));
            // Two lines, P1 and then P2, with quantity folio times ten plus the line index: folio
            // 3 has 30 and 31. Their order values start at primerRenglon, and the loaded line keys
            // are made from those.
            for (int r = 0; r < 2; ++r)
                Ejecuta(QStringLiteral("INSERT INTO INV_DetalleEntradaSalida VALUES (1, %1, %2, %3, '%4', %5, 1, "
                                       "'2018-03-%6 00:00:00')")
                            .arg(formato)
                            .arg(f)
                            .arg(r + primerRenglon)
                            .arg(r ? QStringLiteral("P2") : QStringLiteral("P1"))
                            .arg(f * 10 + r)
                            .arg(f, 2, 10, QLatin1Char('0')));
        }
    }
    int Folio() { return doc.Campo(QStringLiteral("CES_Folio"))->ValorActual.toInt(); }
    // `estaciones` workstations, each with its own connection in its own thread, save
    // `porEstacion` new documents each, all proposing folio 1.
    // No save runs a statement that fails (a folio tried and refused as taken, say), and the
    // driver has nothing to warn about.
    void GuardanALaVez(int estaciones, int porEstacion)
    {
        // Atomic because all the station threads add to them.
        std::atomic<int> fallas{0}, sentenciasFallidas{0};
        AvisosDeBibliotecas avisos;
        auto estacion = [&] {
            // Each thread opens its own connection, as a separate workstation would; the fixture's
            // con stays with the main thread.
            auto propia = std::make_shared<sql::Conexion>(base->Datos());
            if (!propia->Abre()) {
                ++fallas;
                return;
            }
            {
                // The inner block destroys the engine before the connection it uses is closed.
                cCuerpoDetalle d;
                d.TablaCuerpo = QStringLiteral("INV_CuerpoEntradaSalida");
                d.TablaDetalle = QStringLiteral("INV_DetalleEntradaSalida");
                if (!d.INICIALIZA(propia)) {
                    ++fallas;
                    return;
                }
                d.CampoFOLIOCuerpo = QStringLiteral("CES_Folio");
                d.CampoORDENDetalle = QStringLiteral("DES_Consecutivo");
                for (int i = 0; i < porEstacion; ++i) {
                    // Every document proposes folio 1, so at most one save can keep it and all the
                    // others have to move on.
                    NuevoDocumento(d, 1, 3);
                    if (!d.ActualizaDocumento()) ++fallas;
                    // Counts statements refused inside the save even when the save as a whole
                    // succeeds, so trying a folio and retrying after an error would show up here.
                    sentenciasFallidas += int(propia->ErroresTransaccion().size());
                }
            }
            propia->Cierra();
        };
        std::vector<std::thread> hilos;
        for (int i = 0; i < estaciones; ++i) hilos.emplace_back(estacion);
        // All threads must have ended before the counters, the warnings and the tables are read.
        for (auto& h : hilos) h.join();
        const int total = estaciones * porEstacion;
        EXPECT_EQ(fallas.load(), 0);
        EXPECT_EQ(sentenciasFallidas.load(), 0);
        EXPECT_EQ(avisos.Recogidos(), QStringList());
        EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaSalida")).toInt(), total);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT CES_Folio) FROM INV_CuerpoEntradaSalida")).toInt(), total);
        // As many headers as saves, all with different folios and with the highest equal to their
        // number: together these mean folios 1 to total without a gap.
        EXPECT_EQ(Valor(QStringLiteral("SELECT MAX(CES_Folio) FROM INV_CuerpoEntradaSalida")).toInt(), total);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida")).toInt(), total * 3);
        // No line without its header.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida d WHERE NOT EXISTS (SELECT 1 "
                                       "FROM INV_CuerpoEntradaSalida c WHERE c.EMP_Clave = d.EMP_Clave AND "
                                       "c.FOR_Clave = d.FOR_Clave AND c.CES_Folio = d.CES_Folio)"))
                      .toInt(),
                  0);
    }
    long Ultimo() { return codigos.empty() ? -1 : codigos.back(); }
    // A second workstation's connection, open for the rest of the test.
    ConexionRef OtraConexion()
    {
        // Opened on first use, so tests that need a single workstation never pay for a second
        // connection.
        if (!otra) {
            otra = std::make_shared<sql::Conexion>(base->Datos());
            EXPECT_TRUE(otra->Abre());
        }
        return otra;
    }
    void TearDown() override
    {
        // The second connection is closed before the base class takes its own environment down.
        if (otra) otra->Cierra();
        PruebaNucleo::TearDown();
    }

    cCuerpoDetalle doc;
    // The codes seen in these tests: 0 nothing found, 1 a document loaded, 2 nothing before the
    // current one, 3 no latest document, 4 nothing after the current one.
    std::vector<long> codigos;
    ConexionRef otra;
};

TEST_P(Documento, NavegacionConTablasVaciasYLlenas)
{
    // On empty tables the calls still return true: finding nothing is an answer, given by the
    // code, and false is kept for failures. Inicio says 0, while Fin says 4, the same as stepping
    // past the end.
    ASSERT_TRUE(doc.Inicio(kFiltro));
    EXPECT_EQ(Ultimo(), 0);
    ASSERT_TRUE(doc.Fin(kFiltro));
    EXPECT_EQ(Ultimo(), 4);
    ASSERT_TRUE(doc.Anterior(kFiltro));
    EXPECT_EQ(Ultimo(), 2);
    ASSERT_TRUE(doc.Siguiente(kFiltro));
    EXPECT_EQ(Ultimo(), 4);

    Documentos({3, 5, 8});
    Documentos({4}, 2);  // another format, outside the filter
    // Clears the current key, so the next two calls start from a blank document and not from one
    // loaded earlier.
    doc.Restaura();
    ASSERT_TRUE(doc.Anterior(kFiltro));  // a new, empty document has nothing before it
    EXPECT_EQ(Ultimo(), 2);
    ASSERT_TRUE(doc.Siguiente(kFiltro));  // ... and the lowest folio after it
    EXPECT_EQ(Ultimo(), 1);
    EXPECT_EQ(Folio(), 3);
    EXPECT_EQ(doc.CountDetalle(), 2);
    ASSERT_TRUE(doc.Siguiente(kFiltro));
    EXPECT_EQ(Folio(), 5);
    ASSERT_TRUE(doc.Anterior(kFiltro));
    EXPECT_EQ(Folio(), 3);
    ASSERT_TRUE(doc.Anterior(kFiltro));
    EXPECT_EQ(Ultimo(), 2);
    EXPECT_EQ(Folio(), 3);  // the current document stays
    ASSERT_TRUE(doc.Fin(kFiltro));
    EXPECT_EQ(Folio(), 8);
    ASSERT_TRUE(doc.Siguiente(kFiltro));
    // Past the last folio the code changes to 4 but folio 8 stays loaded, so a host can leave its
    // screen as it is.
    EXPECT_EQ(Ultimo(), 4);
    EXPECT_EQ(Folio(), 8);
    ASSERT_TRUE(doc.Inicio(kFiltro));
    EXPECT_EQ(Ultimo(), 1);
    EXPECT_EQ(Folio(), 3);
    // Folio 8 is dated 8 March, the latest of the three stored under format 1; the engine loads
    // its lines too.
    ASSERT_TRUE(doc.UltimoDocumento(kFiltro, QStringLiteral("CES_Fecha"), QStringLiteral("FOR_Clave")))
        << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(Ultimo(), 1);
    EXPECT_EQ(Folio(), 8);
    EXPECT_EQ(doc.CountDetalle(), 2);
    // A document still without a date is not the latest one, on either engine.
    Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, FOR_Clave, CES_Folio) VALUES (1, 1, 9)"));
    // Moves to folio 3 first, so that finding folio 8 afterwards is the work of the call and not
    // what was already loaded.
    ASSERT_TRUE(doc.Inicio(kFiltro));
    ASSERT_TRUE(doc.UltimoDocumento(kFiltro, QStringLiteral("CES_Fecha"), QStringLiteral("FOR_Clave")));
    EXPECT_EQ(Ultimo(), 1);
    EXPECT_EQ(Folio(), 8);
    ASSERT_TRUE(doc.UltimoDocumento(CondicionSQL(QStringLiteral("EMP_Clave = ?"), {9}), QStringLiteral("CES_Fecha"),
                                    QStringLiteral("FOR_Clave")));
    EXPECT_EQ(Ultimo(), 3);
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(Documento, BuscarCargaCamposRenglonesYDescripciones)
{
    Documentos({3});
    // Folio 9 has no lines and its type 7 is not in the catalogue, for the later check that
    // nothing remains from folio 3.
    Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, FOR_Clave, CES_Folio, TES_Clave) VALUES (1, 1, 9, 7)"));
    ASSERT_TRUE(doc.Buscar(CondicionSQL(QStringLiteral("EMP_Clave = ? AND FOR_Clave = ? AND CES_Folio = ?"), {1, 1, 3})));
    EXPECT_EQ(Ultimo(), 1);
    EXPECT_EQ(doc.Campo(QStringLiteral("ces_fecha"))->ValorActual.toDateTime(), QDateTime(QDate(2018, 3, 3), QTime(0, 0)));
    // The type catalogue is keyed by company and type: this company's description.
    EXPECT_EQ(doc.Campo(QStringLiteral("TES_Clave"))->Descripcion, QStringLiteral("Donación"));
    // Line keys are ROW plus the stored order value, here 6 and 7, and not a count from zero. They
    // come in upper case, but look-ups accept any case, as the next line shows.
    EXPECT_EQ(doc.ClavesDetalle(), (QStringList{QStringLiteral("ROW6"), QStringLiteral("ROW7")}));
    const cCampo* prd = doc.GetCampoDetalle(QStringLiteral("Row7"), QStringLiteral("prd_codigo"));
    EXPECT_FALSE(prd->CampoNoExiste);
    EXPECT_EQ(prd->ValorActual.toString(), QStringLiteral("P2"));
    EXPECT_EQ(prd->Descripcion, QStringLiteral("Tuerca"));
    EXPECT_EQ(prd->Descripcion2, QStringLiteral("PZA"));
    // The catalogue holds the name with two trailing blanks; the description arrives without them.
    EXPECT_EQ(doc.GetCampoDetalle(QStringLiteral("Row6"), QStringLiteral("PRD_Codigo"))->Descripcion, QStringLiteral("Tornillo"));
    // An unknown line or column returns a field marked CampoNoExiste, so the result can be used
    // without a null check.
    EXPECT_TRUE(doc.GetCampoDetalle(QStringLiteral("Row9"), QStringLiteral("PRD_Codigo"))->CampoNoExiste);
    EXPECT_TRUE(doc.GetCampoDetalle(QStringLiteral("Row6"), QStringLiteral("XX"))->CampoNoExiste);

    // A header without lines, whose type is missing from the catalogue: no description lingers.
    ASSERT_TRUE(doc.Buscar(CondicionSQL(QStringLiteral("EMP_Clave = ? AND CES_Folio = ?"), {1, 9})));
    EXPECT_EQ(Ultimo(), 1);
    EXPECT_EQ(doc.CountDetalle(), 0);
    EXPECT_EQ(doc.Campo(QStringLiteral("TES_Clave"))->Descripcion, QString());

    // No header: code 0 and the previous document stays.
    ASSERT_TRUE(doc.Buscar(CondicionSQL(QStringLiteral("CES_Observaciones = ?"), {QStringLiteral("x' OR '1'='1")})));
    EXPECT_EQ(Ultimo(), 0);
    EXPECT_EQ(Folio(), 9);

    // A setting on a column the header lacks changes nothing.
    doc.RelacionaFK(QStringLiteral("XX_NoExiste"), QStringLiteral("A"), QStringLiteral("B"));
    // Setting a reference in a row looks its description up at once.
    doc.AgregaDetalle(QStringLiteral("Row0"));
    // The company goes in before the product because products are stored per company, and the
    // description is looked up as soon as the product is set.
    doc.SetCampoDetalle(QStringLiteral("Row0"), QStringLiteral("EMP_Clave"), 1);
    doc.SetCampoDetalle(QStringLiteral("Row0"), QStringLiteral("PRD_Codigo"), QStringLiteral("P1 "));
    EXPECT_EQ(doc.GetCampoDetalle(QStringLiteral("ROW0"), QStringLiteral("PRD_Codigo"))->Descripcion, QStringLiteral("Tornillo"));
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(Documento, UnaColumnaInexistenteDaUnCampoEnBlancoMarcado)
{
    // Each entry is a way of asking for a column that is not there. They are functions, so the
    // same request can be repeated after its result has been written to.
    const std::pair<const char*, std::function<cCampo*()>> casos[] = {
        {"Campo por nombre", [&] { return doc.Campo(QStringLiteral("NoExiste")); }},
        {"Campo en la posición 0", [&] { return doc.Campo(0); }},
        {"Campo tras la última", [&] { return doc.Campo(99); }},
        {"Registro", [&] { return doc.Registro(QStringLiteral("NoExiste")); }},
    };
    for (const auto& [nombre, campo] : casos) {
        SCOPED_TRACE(nombre);
        cCampo* c = campo();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->CampoNoExiste);
        EXPECT_TRUE(c->Nombre.isEmpty());
        EXPECT_FALSE(c->ValorActual.isValid());
        c->ValorActual = 5;  // a host writing into it changes nothing
        // Asked for again, the field is blank: the 5 written above did not stay for the next
        // caller.
        EXPECT_FALSE(campo()->ValorActual.isValid());
    }
    EXPECT_EQ(sql::Err().Number, 0);
    EXPECT_FALSE(doc.Campo(QStringLiteral("ces_folio"))->CampoNoExiste);
    // Positions start at 1, so 0 and 99 above are both outside, and CES_Folio is the third column.
    EXPECT_EQ(doc.Campo(3)->Nombre.toLower(), QStringLiteral("ces_folio"));
    EXPECT_FALSE(doc.Registro(QStringLiteral("PRD_Codigo"))->CampoNoExiste);
}

TEST_P(Documento, LosRenglonesSonLosDeLaLlaveCompletaDelEncabezadoCargado)
{
    // Folio 5 under two formats; a user bound to no warehouse searches without the format.
    Documentos({5});
    // The second document's lines start at order 8, so the two sets have different keys, ROW6 and
    // ROW7 against ROW8 and ROW9. Lines chosen by company and folio alone would therefore appear
    // as four instead of overwriting each other.
    Documentos({5}, 2, 8);
    const CondicionSQL sinFormato(QStringLiteral("EMP_Clave = ? AND CES_Folio = ?"), {1, 5});
    const CondicionSQL empresa(QStringLiteral("EMP_Clave = ?"), {1});
    // All five ways of loading must pick the lines by the header's complete key, even though the
    // given condition leaves the format out. Siguiente is called after Restaura, so it starts from
    // a blank document.
    const std::pair<const char*, std::function<bool()>> cargas[] = {
        {"Buscar", [&] { return doc.Buscar(sinFormato); }},
        {"Inicio", [&] { return doc.Inicio(empresa); }},
        {"Fin", [&] { return doc.Fin(empresa); }},
        {"Siguiente", [&] { doc.Restaura(); return doc.Siguiente(empresa); }},
        {"UltimoDocumento",
         [&] { return doc.UltimoDocumento(empresa, QStringLiteral("CES_Fecha"), QStringLiteral("FOR_Clave")); }},
    };
    for (const auto& [nombre, carga] : cargas) {
        SCOPED_TRACE(nombre);
        ASSERT_TRUE(carga());
        ASSERT_EQ(Ultimo(), 1);
        EXPECT_EQ(Folio(), 5);
        // Which of the two formats is loaded is left open; what matters is that each line has the
        // same format as the header.
        const int formato = doc.Campo(QStringLiteral("FOR_Clave"))->ValorActual.toInt();
        ASSERT_EQ(doc.CountDetalle(), 2);
        for (const QString& k : doc.ClavesDetalle())
            EXPECT_EQ(doc.GetCampoDetalle(k, QStringLiteral("FOR_Clave"))->ValorActual.toInt(), formato);
    }
    // Saving what was loaded leaves each header with its own lines.
    ASSERT_TRUE(doc.Buscar(sinFormato));
    ASSERT_TRUE(doc.ActualizaDocumento());
    // With lines of the other format mixed in, the save would have stored them under the wrong
    // header or removed them; two and two means neither happened.
    for (int formato : {1, 2})
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida WHERE FOR_Clave = ?"), {formato}).toInt(), 2)
            << formato;
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
}

TEST_P(Documento, ElDocumentoSiguienteNoHeredaValoresDelAnterior)
{
    // Folio 3 has two full lines; folio 4 one line under the same order value whose quantity,
    // cost and date are Null.
    Documentos({3});
    // The single line uses order 6 again, so it gets the key ROW6 that folio 3 also used. A value
    // left over from that document would show in the three Null columns.
    Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, FOR_Clave, CES_Folio, CES_Fecha, TES_Clave, "
                           "CES_Estatus) VALUES (1, 1, 4, '2018-03-04 00:00:00', 2, '');"
                           "INSERT INTO INV_DetalleEntradaSalida VALUES (1, 1, 4, 6, 'P2', NULL, NULL, NULL)"));
    const auto busca = [&](int folio) {
        return doc.Buscar(CondicionSQL(QStringLiteral("EMP_Clave = ? AND FOR_Clave = ? AND CES_Folio = ?"), {1, 1, folio}));
    };
    const auto campo = [&](const char* fila, const char* columna) {
        return doc.GetCampoDetalle(QString::fromLatin1(fila), QString::fromLatin1(columna));
    };
    // Loads full, sparse, full, sparse: the second round shows that saving the sparse document did
    // not disturb the next load either.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        ASSERT_TRUE(busca(3));
        ASSERT_EQ(doc.CountDetalle(), 2);
        // Folio 3 times ten plus line index 0.
        EXPECT_DOUBLE_EQ(campo("ROW6", "DES_Cantidad")->ValorActual.toDouble(), 30);
        EXPECT_EQ(campo("ROW7", "PRD_Codigo")->Descripcion, QStringLiteral("Tuerca"));

        ASSERT_TRUE(busca(4));
        EXPECT_EQ(doc.ClavesDetalle(), QStringList{QStringLiteral("ROW6")});
        for (const char* c : {"DES_Cantidad", "DES_Costo", "CES_Fecha"}) EXPECT_TRUE(campo("ROW6", c)->ValorActual.isNull()) << c;
        EXPECT_EQ(campo("ROW6", "PRD_Codigo")->ValorActual.toString(), QStringLiteral("P2"));
        // Both documents use the key ROW6, with P1 in folio 3 and P2 here, so the description has
        // to be looked up again and not carried over.
        EXPECT_EQ(campo("ROW6", "PRD_Codigo")->Descripcion, QStringLiteral("Tuerca"));
        EXPECT_EQ(campo("ROW6", "PRD_Codigo")->Descripcion2, QStringLiteral("PZA"));
        EXPECT_TRUE(campo("ROW7", "PRD_Codigo")->CampoNoExiste);
        // Saved as loaded: the line keeps its Nulls, the other document its lines.
        ASSERT_TRUE(doc.ActualizaDocumento());
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida WHERE CES_Folio = 4 AND "
                                       "DES_Cantidad IS NULL AND DES_Costo IS NULL AND CES_Fecha IS NULL")).toInt(),
                  1);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida WHERE CES_Folio = 3")).toInt(), 2);
    }
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
}

TEST_P(Documento, UnaDescripcionQueNoSePuedeLeerNoImpideCargar)
{
    Documentos({3});
    // Header reference: the look-up fails and is reported; the document and its rows load.
    doc.RelacionaFK(QStringLiteral("TES_Clave"), QStringLiteral("TES_NoExiste"), QStringLiteral("INV_TipoEntradaSalida"));
    ASSERT_TRUE(doc.Buscar(CondicionSQL(QStringLiteral("CES_Folio = ?"), {3})));
    EXPECT_EQ(Ultimo(), 1);
    EXPECT_EQ(Folio(), 3);
    EXPECT_EQ(doc.CountDetalle(), 2);
    EXPECT_EQ(doc.GetCampoDetalle(QStringLiteral("Row6"), QStringLiteral("PRD_Codigo"))->Descripcion, QStringLiteral("Tornillo"));
    // One dialog for the header reference; the product look-ups still work and add none.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Error de Acceso a la Base de Datos"));

    // Detail reference: the same, the rows load without their description.
    dialogos.Limpia();
    cCuerpoDetalle otro;
    otro.TablaCuerpo = QStringLiteral("INV_CuerpoEntradaSalida");
    otro.TablaDetalle = QStringLiteral("INV_DetalleEntradaSalida");
    // A separate engine, because the detail reference is declared before INICIALIZA and doc
    // already has a working one.
    otro.RelacionaFKDetalle(QStringLiteral("PRD_Codigo"), QStringLiteral("PRD_NoExiste"), QStringLiteral("INV_Producto"));
    ASSERT_TRUE(otro.INICIALIZA(con));
    otro.CampoFOLIOCuerpo = QStringLiteral("CES_Folio");
    otro.CampoORDENDetalle = QStringLiteral("DES_Consecutivo");
    ASSERT_TRUE(otro.Fin(kFiltro));
    EXPECT_EQ(otro.Campo(QStringLiteral("CES_Folio"))->ValorActual.toInt(), 3);
    EXPECT_EQ(otro.CountDetalle(), 2);
    EXPECT_EQ(otro.GetCampoDetalle(QStringLiteral("Row7"), QStringLiteral("PRD_Codigo"))->ValorActual.toString(),
              QStringLiteral("P2"));
    EXPECT_EQ(otro.GetCampoDetalle(QStringLiteral("Row7"), QStringLiteral("PRD_Codigo"))->Descripcion, QString());
    // Two lines need the failing look-up, yet one dialog is shown for the load: the user is not
    // told once per line.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Error de Acceso a la Base de Datos"));
}

TEST_P(Documento, DescripcionDeUnCatalogoConLlaveDeOtroTipo)
{
    // Numeric catalogue keys referred to from text columns holding "01".
    Ejecuta(QStringLiteral("CREATE TABLE CAT_Motivo (CES_Observaciones INT PRIMARY KEY, MOT_Nombre VARCHAR(20));"
                           "INSERT INTO CAT_Motivo VALUES (1, 'Reposición');"
                           "CREATE TABLE CAT_Clave (PRD_Codigo INT PRIMARY KEY, CLA_Nombre VARCHAR(20));"
                           "INSERT INTO CAT_Clave VALUES (1, 'Clave uno');"
                           "INSERT INTO INV_Producto VALUES (1, '01', 'Uno', 'PZA')"));
    Documentos({3});
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Observaciones = '01';"
                           "UPDATE INV_DetalleEntradaSalida SET PRD_Codigo = '01'"));
    // The text "01" must match the number 1 in the catalogue for both a header and a detail
    // reference. Comparing as text would fail, since 1 is written without the zero.
    cCuerpoDetalle d;
    d.TablaCuerpo = QStringLiteral("INV_CuerpoEntradaSalida");
    d.TablaDetalle = QStringLiteral("INV_DetalleEntradaSalida");
    d.RelacionaFKDetalle(QStringLiteral("PRD_Codigo"), QStringLiteral("CLA_Nombre"), QStringLiteral("CAT_Clave"));
    ASSERT_TRUE(d.INICIALIZA(con));
    d.CampoFOLIOCuerpo = QStringLiteral("CES_Folio");
    d.CampoORDENDetalle = QStringLiteral("DES_Consecutivo");
    d.RelacionaFK(QStringLiteral("CES_Observaciones"), QStringLiteral("MOT_Nombre"), QStringLiteral("CAT_Motivo"));
    ASSERT_TRUE(d.Buscar(CondicionSQL(QStringLiteral("CES_Folio = ?"), {3})));
    EXPECT_EQ(d.Campo(QStringLiteral("CES_Observaciones"))->Descripcion, QStringLiteral("Reposición"));
    ASSERT_EQ(d.CountDetalle(), 2);
    for (const QString& k : d.ClavesDetalle())
        EXPECT_EQ(d.GetCampoDetalle(k, QStringLiteral("PRD_Codigo"))->Descripcion, QStringLiteral("Clave uno")) << k.toStdString();
    // Typed in a line, "001" is the same key.
    d.SetCampoDetalle(QStringLiteral("ROW6"), QStringLiteral("PRD_Codigo"), QStringLiteral("2"));
    EXPECT_EQ(d.GetCampoDetalle(QStringLiteral("ROW6"), QStringLiteral("PRD_Codigo"))->Descripcion, QString());
    d.SetCampoDetalle(QStringLiteral("ROW6"), QStringLiteral("PRD_Codigo"), QStringLiteral("001"));
    EXPECT_EQ(d.GetCampoDetalle(QStringLiteral("ROW6"), QStringLiteral("PRD_Codigo"))->Descripcion, QStringLiteral("Clave uno"));
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
}

TEST_P(Documento, UnCatalogoMalNombradoSeReportaYElDocumentoCarga)
{
    Documentos({3});
    // Header reference.
    doc.RelacionaFK(QStringLiteral("TES_Clave"), QStringLiteral("TES_Descripcion"), QStringLiteral("INV_NoExiste"));
    ASSERT_TRUE(doc.Buscar(CondicionSQL(QStringLiteral("CES_Folio = ?"), {3})));
    EXPECT_EQ(Ultimo(), 1);
    EXPECT_EQ(doc.CountDetalle(), 2);
    EXPECT_EQ(doc.Campo(QStringLiteral("TES_Clave"))->Descripcion, QString());
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Error de Acceso a la Base de Datos"));
    // The message names the missing table, which tells the maintainer which reference is wrong.
    EXPECT_TRUE(dialogos.mostrados[0].texto.contains(QStringLiteral("INV_NoExiste"))) << dialogos.mostrados[0].texto.toStdString();

    // Detail reference: on loading, and on setting a line's key.
    dialogos.Limpia();
    cCuerpoDetalle otro;
    otro.TablaCuerpo = QStringLiteral("INV_CuerpoEntradaSalida");
    otro.TablaDetalle = QStringLiteral("INV_DetalleEntradaSalida");
    otro.RelacionaFKDetalle(QStringLiteral("PRD_Codigo"), QStringLiteral("PRD_Descripcion"), QStringLiteral("INV_NoExiste"));
    ASSERT_TRUE(otro.INICIALIZA(con));
    otro.CampoFOLIOCuerpo = QStringLiteral("CES_Folio");
    otro.CampoORDENDetalle = QStringLiteral("DES_Consecutivo");
    ASSERT_TRUE(otro.Fin(kFiltro));
    EXPECT_EQ(otro.CountDetalle(), 2);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Error de Acceso a la Base de Datos"));
    // Setting a line's key repeats the look-up, and the failure is reported again, for a second
    // dialog in all. The global error is left at 0, so code that tests it later does not take this
    // for its own failure.
    otro.SetCampoDetalle(QStringLiteral("ROW6"), QStringLiteral("PRD_Codigo"), QStringLiteral("P2"));
    EXPECT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(sql::Err().Number, 0);
}

TEST_P(Documento, CondicionDeReferenciaPorLlaveCompuestaConFechas)
{
    Ejecuta(QStringLiteral("CREATE TABLE GEN_Tarifa (EMP_Clave SMALLINT NOT NULL, TAR_Codigo VARCHAR(5) NOT NULL, "
                           "CES_Fecha DATETIME NOT NULL, TAR_Nota VARCHAR(10), PRIMARY KEY (EMP_Clave, TAR_Codigo, CES_Fecha))"));
    // The condition is built from the fields of any collection, not from the loaded document, so
    // the test makes one by hand.
    ColeccionCampos campos;
    auto agrega = [&](const char* n, int tipo, QVariant v) {
        auto c = std::make_unique<cCampo>();
        c->Nombre = QString::fromLatin1(n);
        c->tipo = tipo;
        c->ValorActual = v;
        campos.Agrega(std::move(c));
    };
    // A number field takes the leading digits, so "12abc" becomes 12. The quote in A'1 stays as it
    // is because the value is bound.
    agrega("EMP_Clave", 1, QStringLiteral("12abc"));
    agrega("TAR_Codigo", 2, QStringLiteral("A'1"));
    agrega("CES_Fecha", 3, QStringLiteral("20180315 13:45:00"));
    const CondicionSQL c = doc.CondicionReferencia(QStringLiteral("GEN_Tarifa"), campos);
    // The catalogue's primary key decides which columns enter the condition; TAR_Nota is outside
    // the key and does not appear.
    EXPECT_EQ(c.texto, QStringLiteral("EMP_Clave = ? AND TAR_Codigo = ? AND CES_Fecha = ?"));
    ASSERT_EQ(c.valores.size(), 3);
    EXPECT_EQ(c.valores[0].toInt(), 12);
    EXPECT_EQ(c.valores[1].toString(), QStringLiteral("A'1"));
    EXPECT_EQ(c.valores[2].toDateTime(), QDateTime(QDate(2018, 3, 15), QTime(13, 45)));
    // Without a time the date stands for midnight of that day.
    campos.Busca(QStringLiteral("CES_Fecha"))->ValorActual = QStringLiteral("20180315");
    EXPECT_EQ(doc.CondicionReferencia(QStringLiteral("GEN_Tarifa"), campos).valores[2].toDateTime(),
              QDateTime(QDate(2018, 3, 15), QTime(0, 0)));
}

TEST_P(Documento, InsertarYEliminarRenglonesRenumera)
{
    NuevoDocumento(doc, 1, 3);
    // Inserts before position 1 by moving the later lines up, last one first: Row2 becomes Row3,
    // Row1 becomes Row2, and a blank Row1 is added. That is why the keys come out as Row0, Row3,
    // Row2, Row1: the order of the collection is not the order of the document, which the
    // renumbered DES_Consecutivo gives.
    doc.InsertaDetalle(QStringLiteral("Row1"), 1);
    EXPECT_EQ(doc.CountDetalle(), 4);
    EXPECT_EQ(doc.ClavesDetalle(), (QStringList{QStringLiteral("Row0"), QStringLiteral("Row3"), QStringLiteral("Row2"),
                                                QStringLiteral("Row1")}));
    EXPECT_EQ(doc.GetCampoDetalle(QStringLiteral("Row2"), QStringLiteral("DES_Consecutivo"))->ValorActual.toInt(), 2);
    EXPECT_EQ(doc.GetCampoDetalle(QStringLiteral("Row2"), QStringLiteral("DES_Cantidad"))->ValorActual.toString(),
              QStringLiteral("2.5"));  // the former row 1
    EXPECT_EQ(doc.GetCampoDetalle(QStringLiteral("Row3"), QStringLiteral("DES_Consecutivo"))->ValorActual.toInt(), 3);
    // The inserted line starts without values; it does not copy the line whose place it takes.
    EXPECT_EQ(doc.GetCampoDetalle(QStringLiteral("Row1"), QStringLiteral("DES_Cantidad"))->ValorActual.toString(), QString());
    // A key in use adds nothing.
    doc.AgregaDetalle(QStringLiteral("ROW1"));
    EXPECT_EQ(doc.CountDetalle(), 4);

    // The reverse of the insertion: the blank line goes and the later ones move down one key and
    // one order value, so Row1 has quantity 2.5 again and Row3 no longer exists.
    doc.EliminaDetalle(QStringLiteral("Row1"), 1);
    EXPECT_EQ(doc.CountDetalle(), 3);
    EXPECT_EQ(doc.GetCampoDetalle(QStringLiteral("Row1"), QStringLiteral("DES_Cantidad"))->ValorActual.toString(),
              QStringLiteral("2.5"));
    EXPECT_EQ(doc.GetCampoDetalle(QStringLiteral("Row1"), QStringLiteral("DES_Consecutivo"))->ValorActual.toInt(), 1);
    EXPECT_EQ(doc.GetCampoDetalle(QStringLiteral("Row2"), QStringLiteral("DES_Consecutivo"))->ValorActual.toInt(), 2);
    EXPECT_TRUE(doc.GetCampoDetalle(QStringLiteral("Row3"), QStringLiteral("DES_Consecutivo"))->CampoNoExiste);
}

TEST_P(Documento, GuardarNuevoYExistenteConFechasReales)
{
    // The date is typed as text of eight digits, the observation contains a quote, and the
    // quantities have decimals: three values that would suffer if they were written into the
    // statement as text.
    NuevoDocumento(doc, 10, 3, QStringLiteral("20180315"));
    doc.Campo(QStringLiteral("CES_Observaciones"))->ValorActual = QStringLiteral("Entrega de O'Brien");
    ASSERT_TRUE(doc.ActualizaDocumento());
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida WHERE CES_Folio = 10")).toInt(), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CES_Fecha FROM INV_CuerpoEntradaSalida")).toDateTime(),
              QDateTime(QDate(2018, 3, 15), QTime(0, 0)));
    EXPECT_EQ(Valor(QStringLiteral("SELECT CES_Observaciones FROM INV_CuerpoEntradaSalida")).toString(),
              QStringLiteral("Entrega de O'Brien"));
    // The third line has order 2 and quantity 3.5.
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT DES_Cantidad FROM INV_DetalleEntradaSalida WHERE DES_Consecutivo = 2"))
                         .toDouble(),
                     3.5);
    // The field keeps the date as a date after the save.
    EXPECT_EQ(doc.Campo(QStringLiteral("CES_Fecha"))->ValorActual.toDateTime(), QDateTime(QDate(2018, 3, 15), QTime(0, 0)));

    // Existing document: one line removed in memory, a date of 1999 and one of 2000 kept as they are.
    ASSERT_TRUE(doc.Buscar(CondicionSQL(QStringLiteral("CES_Folio = ?"), {10})));
    // Loading clears the new mark, so the saves below update document 10 instead of looking for
    // another folio.
    EXPECT_FALSE(doc.DocumentoNuevo());
    // The removal is made in memory; the stored line goes when the document is saved.
    doc.EliminaDetalle(QStringLiteral("ROW1"), 1);
    // Three accepted spellings: eight digits, eight digits with a time, and day/month/year. The
    // three saves must leave one header and two lines, and the date read afterwards is that of the
    // last one.
    for (const char* fecha : {"19991231", "20000101 08:30:00", "15/03/2018"}) {
        doc.Campo(QStringLiteral("CES_Fecha"))->ValorActual = QString::fromLatin1(fecha);
        ASSERT_TRUE(doc.ActualizaDocumento()) << fecha;
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaSalida")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida")).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CES_Fecha FROM INV_CuerpoEntradaSalida")).toDateTime(),
              QDateTime(QDate(2018, 3, 15), QTime(0, 0)));
    // Saved once more on its own, because the loop checks the stored value of its last date alone:
    // here the time 08:30 must survive too.
    doc.Campo(QStringLiteral("CES_Fecha"))->ValorActual = QStringLiteral("20000101 08:30:00");
    ASSERT_TRUE(doc.ActualizaDocumento());
    EXPECT_EQ(Valor(QStringLiteral("SELECT CES_Fecha FROM INV_CuerpoEntradaSalida")).toDateTime(),
              QDateTime(QDate(2000, 1, 1), QTime(8, 30)));
    // An empty date is no date.
    doc.Campo(QStringLiteral("CES_Fecha"))->ValorActual = QString();
    ASSERT_TRUE(doc.ActualizaDocumento());
    EXPECT_TRUE(Valor(QStringLiteral("SELECT CES_Fecha FROM INV_CuerpoEntradaSalida")).isNull());
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(Documento, UnDocumentoNuevoConFolioOcupadoTomaElSiguienteLibre)
{
    Documentos({10, 11});
    NuevoDocumento(doc, 10, 2);
    ASSERT_TRUE(doc.ActualizaDocumento());
    // Folio 10 is taken, and so is 11; the new document goes after the highest, to 12, and the
    // field shows the folio it was given.
    EXPECT_EQ(Folio(), 12);
    // The lines in memory take the new folio too; with the old one they would belong to the stored
    // document 10.
    EXPECT_EQ(doc.GetCampoDetalle(QStringLiteral("Row1"), QStringLiteral("CES_Folio"))->ValorActual.toInt(), 12);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida WHERE CES_Folio = 10")).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida WHERE CES_Folio = 12")).toInt(), 2);
    // Without a folio: the highest plus one.
    NuevoDocumento(doc, 0, 1);
    ASSERT_TRUE(doc.ActualizaDocumento());
    EXPECT_EQ(Folio(), 13);
    // A free folio below the highest is kept as typed.
    NuevoDocumento(doc, 5, 1);
    ASSERT_TRUE(doc.ActualizaDocumento());
    EXPECT_EQ(Folio(), 5);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida WHERE CES_Folio = 5")).toInt(), 1);
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// The free-folio check of a new document reads the folio and the highest of its company and
// format by seeks on a history never analysed, never a walk over every document of the kind:
// a hole kept, a taken folio moved past the highest, a folio taken only in another format kept.
TEST_P(Documento, ElFolioLibreDeUnDocumentoNuevoNoRecorreLaHistoria)
{
    // Autovacuum could gather statistics in the middle of the test and change the plans; switched
    // off, PostgreSQL has to plan without them.
    if (EsPostgres())
        Ejecuta(QStringLiteral("ALTER TABLE INV_CuerpoEntradaSalida SET (autovacuum_enabled = false)"));
    // Format 1 gets folios 1 to 3000 except 1500, and format 2 gets 1 to 8000. The larger format
    // shares the company, so a search that ignores the format finds the wrong highest folio.
    Ejecuta(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 8000) "
                           "INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, FOR_Clave, CES_Folio) SELECT 1, 1, i FROM s "
                           "WHERE i <= 3000 AND i <> 1500 UNION ALL SELECT 1, 2, i FROM s"));
    // Typed folio and saved folio, in order, since each save changes the highest. 1500 is a hole
    // and is kept; 10 is taken and goes to 3001; 0 asks for the next, 3002; 8000 is taken in
    // format 2 alone and is kept, which makes it the highest; 3003 is free and kept; the last 0
    // gives 8001.
    const struct {
        int tecleado, guardado;
    } casos[] = {{1500, 1500}, {10, 3001}, {0, 3002}, {8000, 8000}, {3003, 3003}, {0, 8001}};
    PlanesObservados planes(*con, QStringLiteral("INV_CuerpoEntradaSalida"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        NuevoDocumento(doc, c.tecleado, 1);
        ASSERT_TRUE(doc.ActualizaDocumento());
        EXPECT_EQ(Folio(), c.guardado);
    }
    // Ends the observation before the plans are read.
    planes.Termina();
    EXPECT_TRUE(dialogos.mostrados.empty());
    // Plan lines that mean reading a whole table or sorting it. The first pattern is worded as
    // PostgreSQL writes it and the second as SQLite does; SCAN CONSTANT ROW reads no table and is
    // let through.
    static const QRegularExpression recorre(QStringLiteral("Seq Scan on|^\\W*SCAN (?!CONSTANT ROW)|TEMP B-TREE|Sort"),
                                            QRegularExpression::CaseInsensitiveOption);
    // An index condition that fixes the folio itself is a seek to one row; an index condition
    // without it covers the whole format.
    static const QRegularExpression porFolio(QStringLiteral("Index Cond: .*\\bces_folio = "),
                                             QRegularExpression::CaseInsensitiveOption);
    int revisadas = 0;
    for (const auto& [sentencia, plan] : planes.planes) {
        // The folio check is recognised by its COUNT(*); the save's other statements on the table
        // are not examined.
        if (!sentencia.contains(QStringLiteral("COUNT(*)"))) continue;
        ++revisadas;
        const std::string texto = sentencia.toStdString() + "\n" + plan.join(QLatin1Char('\n')).toStdString();
        for (qsizetype i = 0; i < plan.size(); ++i) {
            EXPECT_FALSE(recorre.match(plan[i]).hasMatch()) << texto;
            // On the server the highest is the first row of the format's range read backwards.
            if (EsPostgres() && plan[i].contains(QStringLiteral("Index Cond:")) && !porFolio.match(plan[i]).hasMatch()) {
                // In PostgreSQL's plan text the line before the index condition names the scan.
                // Read backwards, the range gives its highest folio first and the scan can stop
                // there.
                EXPECT_TRUE(plan[i - 1].contains(QStringLiteral("Backward"))) << texto;
            }
        }
    }
    // Without this the test would pass with nothing examined if the check were ever written
    // without COUNT(*).
    EXPECT_GT(revisadas, 0);
}

// A new document whose folio is free but which another unique key refuses is not saved under a
// further folio: the save fails whole with the database-error message.
TEST_P(Documento, UnDocumentoNuevoQueOtraLlaveUnicaRechazaNoSeGuarda)
{
    Ejecuta(QStringLiteral("CREATE UNIQUE INDEX UX_Prueba_Observaciones ON INV_CuerpoEntradaSalida (CES_Observaciones)"));
    Documentos({10});
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Observaciones = 'UNICA'"));
    // 11 is free, 10 is taken and 0 asks for the next folio, so the save reaches the insert by
    // each route. All three meet the same repeated observation, which no other folio would cure.
    for (const int propuesto : {11, 10, 0}) {
        SCOPED_TRACE(propuesto);
        dialogos.Limpia();
        NuevoDocumento(doc, propuesto, 2);
        doc.Campo(QStringLiteral("CES_Observaciones"))->ValorActual = QStringLiteral("UNICA");
        EXPECT_FALSE(doc.ActualizaDocumento());
        // The save has to close its own transaction when it fails, or the next statement on this
        // connection would run inside it.
        EXPECT_FALSE(con->EnTransaccion());
        ASSERT_FALSE(dialogos.mostrados.empty());
        EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Error de Acceso a la Base de Datos"));
        // The stored document and its two lines are all that exists: neither a header nor a line
        // of the refused one remains.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaSalida")).toInt(), 1);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida")).toInt(), 2);
    }
}

TEST_P(Documento, LaClaveTecleadaTrasRestauraActualizaSuDocumento)
{
    Documentos({3});
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Observaciones = 'orig'"));
    // The host clears the screen and the user types the key of the existing document 3.
    ASSERT_TRUE(doc.Buscar(CondicionSQL(QStringLiteral("CES_Folio = ?"), {3})));
    // Runs with an engine that had document 3 loaded and with one that never loaded anything.
    // Typing the key has to work in both, so the save cannot depend on a version remembered from
    // an earlier load.
    for (bool antesCargado : {true, false}) {
        SCOPED_TRACE(antesCargado ? "tras cargar" : "sin cargar");
        cCuerpoDetalle otro;
        cCuerpoDetalle& d = antesCargado ? doc : otro;
        if (!antesCargado) Prepara(otro, con);
        d.Restaura();
        // Restaura leaves the document unmarked, so the typed key means the stored document.
        EXPECT_FALSE(d.DocumentoNuevo());
        d.Campo(QStringLiteral("EMP_Clave"))->ValorActual = 1;
        d.Campo(QStringLiteral("FOR_Clave"))->ValorActual = 1;
        d.Campo(QStringLiteral("CES_Folio"))->ValorActual = 3;
        d.Campo(QStringLiteral("CES_Observaciones"))->ValorActual = antesCargado ? QStringLiteral("uno") : QStringLiteral("dos");
        d.AgregaDetalle(QStringLiteral("Row0"));
        d.SetCampoDetalle(QStringLiteral("Row0"), QStringLiteral("EMP_Clave"), 1);
        d.SetCampoDetalle(QStringLiteral("Row0"), QStringLiteral("FOR_Clave"), 1);
        d.SetCampoDetalle(QStringLiteral("Row0"), QStringLiteral("DES_Consecutivo"), 0);
        d.SetCampoDetalle(QStringLiteral("Row0"), QStringLiteral("PRD_Codigo"), QStringLiteral("P2"));
        ASSERT_TRUE(d.ActualizaDocumento());
        EXPECT_EQ(d.Campo(QStringLiteral("CES_Folio"))->ValorActual.toInt(), 3);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaSalida")).toInt(), 1);
        EXPECT_EQ(Valor(QStringLiteral("SELECT CES_Observaciones FROM INV_CuerpoEntradaSalida WHERE CES_Folio = 3")).toString(),
                  antesCargado ? QStringLiteral("uno") : QStringLiteral("dos"));
        // The two stored lines are replaced by the one in memory; a save does not add to what was
        // there.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida")).toInt(), 1);
    }

    // A key not stored yet is inserted as it is, without choosing another folio.
    doc.Restaura();
    doc.Campo(QStringLiteral("EMP_Clave"))->ValorActual = 1;
    doc.Campo(QStringLiteral("FOR_Clave"))->ValorActual = 1;
    doc.Campo(QStringLiteral("CES_Folio"))->ValorActual = 20;
    // The document is not marked new, so folio 20 is used as typed although the highest stored is
    // 3.
    ASSERT_TRUE(doc.ActualizaDocumento());
    EXPECT_EQ(Folio(), 20);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaSalida WHERE CES_Folio = 20")).toInt(), 1);

    // Marked new by the host, the same typed folio 3 is a document of its own with the next
    // free folio; the existing one stays as it was. Saving clears the mark.
    NuevoDocumento(doc, 3, 1);
    ASSERT_TRUE(doc.ActualizaDocumento());
    // Folio 3 is occupied and the highest is now 20, hence 21. With 3 and 20 that makes the three
    // headers counted below.
    EXPECT_EQ(Folio(), 21);
    EXPECT_FALSE(doc.DocumentoNuevo());
    EXPECT_EQ(Valor(QStringLiteral("SELECT CES_Observaciones FROM INV_CuerpoEntradaSalida WHERE CES_Folio = 3")).toString(),
              QStringLiteral("dos"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaSalida")).toInt(), 3);
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
}

TEST_P(Documento, CancelarEscribeBEnElEstatus)
{
    Documentos({3});
    ASSERT_TRUE(doc.Buscar(CondicionSQL(QStringLiteral("CES_Folio = ?"), {3})));
    // Cancelling writes B into the named status column, in memory and in the table, and deletes
    // nothing: both lines are still there.
    ASSERT_TRUE(doc.Eliminar(QStringLiteral("CES_Estatus")));
    EXPECT_EQ(doc.Campo(QStringLiteral("CES_Estatus"))->ValorActual.toString(), QStringLiteral("B"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT CES_Estatus FROM INV_CuerpoEntradaSalida")).toString(), QStringLiteral("B"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida")).toInt(), 2);
    EXPECT_FALSE(con->EnTransaccion());
}

TEST_P(Documento, ConflictoDeReferenciaDeshaceTodoConSuMensaje)
{
    Documentos({3});
    ASSERT_TRUE(doc.Buscar(CondicionSQL(QStringLiteral("CES_Folio = ?"), {3})));
    doc.Campo(QStringLiteral("CES_Observaciones"))->ValorActual = QStringLiteral("cambio");
    // The product does not exist, so the database refuses the line while the header is being saved
    // with a change of its own. That change must be undone as well.
    doc.SetCampoDetalle(QStringLiteral("ROW7"), QStringLiteral("PRD_Codigo"), QStringLiteral("NO-EXISTE"));
    EXPECT_FALSE(doc.ActualizaDocumento());
    // Two dialogs in a fixed order: first the database error with its number, then the explanation
    // for the user.
    ASSERT_EQ(dialogos.mostrados.size(), 2u) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Error de Acceso a la Base de Datos"));
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Error número: ")));
    EXPECT_EQ(dialogos.mostrados[1].titulo, QStringLiteral("BORRAR / CAMBIAR"));
    EXPECT_TRUE(dialogos.mostrados[1].texto.startsWith(QStringLiteral("La clave del Formato seleccionado")));
    // Nothing of the save stays: the old lines and header are there, the connection is usable.
    EXPECT_FALSE(con->EnTransaccion());
    // The observation is Null again in the table, and the old P2 line is back, so the deletion or
    // change of lines was rolled back with the header.
    EXPECT_TRUE(Valor(QStringLiteral("SELECT CES_Observaciones FROM INV_CuerpoEntradaSalida")).isNull());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida WHERE PRD_Codigo = 'P2'")).toInt(), 1);
    dialogos.Limpia();
    // The document in memory is still usable after the failure: correcting the product is enough
    // to save it, without loading it again.
    doc.SetCampoDetalle(QStringLiteral("ROW7"), QStringLiteral("PRD_Codigo"), QStringLiteral("P1"));
    EXPECT_TRUE(doc.ActualizaDocumento());
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(Documento, LosRenglonesSiguenAlEncabezadoQueElAnfitrionCambiaDeLlave)
{
    // The host loads document 1/1/3 and moves it to company 2, format 2, folio 9: the lines it
    // loaded still say company 1, format 1, folio 3, yet they are saved under the new header.
    Ejecuta(QStringLiteral("INSERT INTO INV_Producto VALUES (2, 'P1', 'Tornillo', 'PZA');"
                           "INSERT INTO INV_Producto VALUES (2, 'P2', 'Tuerca', 'PZA')"));
    Documentos({3});
    ASSERT_TRUE(doc.Buscar(CondicionSQL(QStringLiteral("EMP_Clave = ? AND FOR_Clave = ? AND CES_Folio = ?"), {1, 1, 3})));
    doc.Campo(QStringLiteral("EMP_Clave"))->ValorActual = 2;
    doc.Campo(QStringLiteral("FOR_Clave"))->ValorActual = 2;
    doc.Campo(QStringLiteral("CES_Folio"))->ValorActual = 9;
    // No document 2/2/9 is stored, so the save creates it. The original is not moved or deleted,
    // and both now have two lines.
    ASSERT_TRUE(doc.ActualizaDocumento()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida WHERE EMP_Clave = 2 AND "
                                   "FOR_Clave = 2 AND CES_Folio = 9"))
                  .toInt(),
              2);
    // The document it came from keeps its own lines, and no line is under any other header.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida WHERE EMP_Clave = 1 AND "
                                   "FOR_Clave = 1 AND CES_Folio = 3"))
                  .toInt(),
              2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida")).toInt(), 4);
    // After the save the lines in memory have the key of the new header, so a further save starts
    // from matching data.
    for (const QString& k : doc.ClavesDetalle()) {
        SCOPED_TRACE(k.toStdString());
        EXPECT_EQ(doc.GetCampoDetalle(k, QStringLiteral("EMP_Clave"))->ValorActual.toInt(), 2);
        EXPECT_EQ(doc.GetCampoDetalle(k, QStringLiteral("FOR_Clave"))->ValorActual.toInt(), 2);
        EXPECT_EQ(doc.GetCampoDetalle(k, QStringLiteral("CES_Folio"))->ValorActual.toInt(), 9);
    }
    // Saved again after a line is dropped in memory, it holds exactly the lines left.
    doc.EliminaDetalle(QStringLiteral("Row6"), 0);
    ASSERT_TRUE(doc.ActualizaDocumento());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida WHERE EMP_Clave = 2")).toInt(), 1);
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(Documento, UnDocumentoCambiadoEnOtraEstacionNoSeGuardaEncima)
{
    // Workstation A holds document 3 open while something else writes its row; A's save is
    // refused with the message, writes nothing, keeps what A typed, and leaves the row as the
    // other write left it. Each case is one kind of write by another workstation.
    struct Caso {
        const char* nombre;
        std::function<void()> escribe;
    };
    // A save from another engine, a direct update that raises the row version, and a cancellation.
    // The version check has to notice all three, whichever columns they changed.
    const std::vector<Caso> casos = {
        {"otra estación guarda el documento",
         [this] {
             cCuerpoDetalle b;
             Prepara(b, OtraConexion());
             ASSERT_TRUE(b.Buscar(CondicionSQL(QStringLiteral("CES_Folio = ?"), {3})));
             b.Campo(QStringLiteral("CES_Observaciones"))->ValorActual = QStringLiteral("de B");
             ASSERT_TRUE(b.ActualizaDocumento());
         }},
        {"una marca fuera de la forma",
         [this] {
             // SumaVersion gives the assignment that raises the row version, here added to the SET
             // list. A direct write has to include it for open documents to notice the change.
             Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Observaciones = 'de B', ") + SumaVersion() +
                       QStringLiteral(" WHERE CES_Folio = 3"));
         }},
        {"otra estación lo cancela",
         [this] {
             cCuerpoDetalle b;
             Prepara(b, OtraConexion());
             ASSERT_TRUE(b.Buscar(CondicionSQL(QStringLiteral("CES_Folio = ?"), {3})));
             ASSERT_TRUE(b.Eliminar(QStringLiteral("CES_Estatus")));
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleEntradaSalida; DELETE FROM INV_CuerpoEntradaSalida"));
        Documentos({3});
        dialogos.Limpia();
        ASSERT_TRUE(doc.Buscar(CondicionSQL(QStringLiteral("CES_Folio = ?"), {3})));
        caso.escribe();
        // Read after the other write and before A's save, so they are exactly what the refused
        // save must leave in place.
        const QVariant observaciones = Valor(QStringLiteral("SELECT CES_Observaciones FROM INV_CuerpoEntradaSalida"));
        const QVariant estatus = Valor(QStringLiteral("SELECT CES_Estatus FROM INV_CuerpoEntradaSalida"));
        const QVariant version = Valor(QStringLiteral("SELECT VersionFila FROM INV_CuerpoEntradaSalida"));
        doc.Campo(QStringLiteral("CES_Observaciones"))->ValorActual = QStringLiteral("de A");
        // A also drops a line, so two stored lines at the end prove that the refusal came before
        // the lines were touched.
        doc.EliminaDetalle(QStringLiteral("Row6"), 0);
        EXPECT_FALSE(doc.ActualizaDocumento());
        ASSERT_EQ(dialogos.mostrados.size(), 1u) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
        // The full text is spelled out once, which ties the wording the user sees to this test;
        // later checks use the constant.
        EXPECT_EQ(dialogos.mostrados[0].texto,
                  QStringLiteral("El documento fue modificado en otra estación desde que lo abrió; vuelva a cargarlo."));
        EXPECT_FALSE(con->EnTransaccion());
        EXPECT_EQ(Valor(QStringLiteral("SELECT CES_Observaciones FROM INV_CuerpoEntradaSalida")), observaciones);
        EXPECT_EQ(Valor(QStringLiteral("SELECT CES_Estatus FROM INV_CuerpoEntradaSalida")), estatus);
        EXPECT_EQ(Valor(QStringLiteral("SELECT VersionFila FROM INV_CuerpoEntradaSalida")), version);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida")).toInt(), 2);
        // What A typed is still there; nor can A cancel the document it holds.
        EXPECT_EQ(doc.Campo(QStringLiteral("CES_Observaciones"))->ValorActual.toString(), QStringLiteral("de A"));
        EXPECT_EQ(doc.CountDetalle(), 1);
        dialogos.Limpia();
        // Cancelling checks the version as a save does, because it too writes to the header on the
        // strength of what was loaded.
        EXPECT_FALSE(doc.Eliminar(QStringLiteral("CES_Estatus")));
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_EQ(dialogos.mostrados[0].texto, kDocumentoModificado);
        EXPECT_EQ(Valor(QStringLiteral("SELECT CES_Estatus FROM INV_CuerpoEntradaSalida")), estatus);
        // Loaded again, A's change goes in.
        dialogos.Limpia();
        // A new search is what brings the expected version up to date; repeating the save without
        // it would be refused again.
        ASSERT_TRUE(doc.Buscar(CondicionSQL(QStringLiteral("CES_Folio = ?"), {3})));
        doc.Campo(QStringLiteral("CES_Observaciones"))->ValorActual = QStringLiteral("de A");
        EXPECT_TRUE(doc.ActualizaDocumento());
        EXPECT_EQ(Valor(QStringLiteral("SELECT CES_Observaciones FROM INV_CuerpoEntradaSalida")).toString(),
                  QStringLiteral("de A"));
        EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    }
}

TEST_P(Documento, LasEscriturasPropiasNoVuelvenViejoAlDocumento)
{
    Documentos({3});
    ASSERT_TRUE(doc.Buscar(CondicionSQL(QStringLiteral("CES_Folio = ?"), {3})));
    // Saved twice in a row, and inside a host's transaction confirmed after its commit.
    doc.Campo(QStringLiteral("CES_Observaciones"))->ValorActual = QStringLiteral("uno");
    ASSERT_TRUE(doc.ActualizaDocumento());
    doc.Campo(QStringLiteral("CES_Observaciones"))->ValorActual = QStringLiteral("dos");
    ASSERT_TRUE(doc.ActualizaDocumento());
    ASSERT_TRUE(con->BeginTrans());
    // GuardaEnTransaccion leaves the commit to the host, so the engine cannot yet count on its new
    // version. ConfirmaGuardado accepts it and belongs after a successful CommitTrans.
    ASSERT_TRUE(doc.GuardaEnTransaccion());
    ASSERT_TRUE(con->CommitTrans());
    doc.ConfirmaGuardado();
    // A rolled-back save leaves the version the form expects as it was.
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(doc.GuardaEnTransaccion());
    // The rollback takes the row back to its former version, and ConfirmaGuardado is not called,
    // so the engine goes on expecting that one.
    con->RollbackTrans();
    // A field this workstation wrote itself outside the save, counted.
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Estatus = 'A', ") + SumaVersion());
    // Tells the engine that the version rose by this workstation's own write; without the call the
    // next save would take it for another station's change.
    doc.CuentaEscrituraPropia();
    doc.Campo(QStringLiteral("CES_Observaciones"))->ValorActual = QStringLiteral("tres");
    ASSERT_TRUE(doc.ActualizaDocumento());
    EXPECT_EQ(Valor(QStringLiteral("SELECT CES_Observaciones FROM INV_CuerpoEntradaSalida")).toString(), QStringLiteral("tres"));
    // Five writes remain: two plain saves, the one in the host's transaction, the counted update
    // and the last save. Each adds one, so a row that began at version 1 ends at 6; the
    // rolled-back save adds nothing.
    EXPECT_EQ(Valor(QStringLiteral("SELECT VersionFila FROM INV_CuerpoEntradaSalida")).toInt(), 6);
    // A new document starts at a version of its own and its next save expects that.
    NuevoDocumento(doc, 0, 1);
    ASSERT_TRUE(doc.ActualizaDocumento());
    // Folio 4 is the highest, 3, plus one. Its first version is read and not assumed, since the
    // next save has to add just one to it.
    const int inicial = Valor(QStringLiteral("SELECT VersionFila FROM INV_CuerpoEntradaSalida WHERE CES_Folio = 4")).toInt();
    ASSERT_TRUE(doc.ActualizaDocumento());
    EXPECT_EQ(Valor(QStringLiteral("SELECT VersionFila FROM INV_CuerpoEntradaSalida WHERE CES_Folio = 4")).toInt(), inicial + 1);
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
}

TEST_P(Documento, UnDocumentoBorradoNoVuelveNiPisaAlQueTomoSuFolio)
{
    for (bool reusado : {false, true}) {
        SCOPED_TRACE(reusado ? "otro documento tomó el folio" : "borrado");
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleEntradaSalida; DELETE FROM INV_CuerpoEntradaSalida"));
        Documentos({3});
        dialogos.Limpia();
        ASSERT_TRUE(doc.Buscar(CondicionSQL(QStringLiteral("CES_Folio = ?"), {3})));
        // Another workstation deletes document 3; a third one may then save a new document 3.
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleEntradaSalida; DELETE FROM INV_CuerpoEntradaSalida"));
        // The same deletion with and without a newcomer: an absent row must not be inserted again,
        // and a different document under the same key must not be overwritten.
        if (reusado) {
            cCuerpoDetalle b;
            Prepara(b, OtraConexion());
            NuevoDocumento(b, 3, 1);
            b.Campo(QStringLiteral("CES_Observaciones"))->ValorActual = QStringLiteral("nuevo");
            ASSERT_TRUE(b.ActualizaDocumento());
            // Confirms that the newcomer really took folio 3; with another folio this round would
            // repeat the first one.
            ASSERT_EQ(b.Campo(QStringLiteral("CES_Folio"))->ValorActual.toInt(), 3);
        }
        doc.Campo(QStringLiteral("CES_Observaciones"))->ValorActual = QStringLiteral("viejo");
        // Both rounds end with the message about a document changed elsewhere. In the second the
        // key matches a stored row, so it is the version that tells the documents apart.
        EXPECT_FALSE(doc.ActualizaDocumento());
        ASSERT_EQ(dialogos.mostrados.size(), 1u) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(dialogos.mostrados[0].texto, kDocumentoModificado);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaSalida")).toInt(), reusado ? 1 : 0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida")).toInt(), reusado ? 1 : 0);
        if (reusado) {
            EXPECT_EQ(Valor(QStringLiteral("SELECT CES_Observaciones FROM INV_CuerpoEntradaSalida")).toString(),
                      QStringLiteral("nuevo"));
        }
        dialogos.Limpia();
        // Cancelling is refused in the same way, whether the row is gone or belongs to the
        // newcomer.
        EXPECT_FALSE(doc.Eliminar(QStringLiteral("CES_Estatus")));
        EXPECT_EQ(dialogos.Textos(), QStringList{kDocumentoModificado});
    }
}

TEST_P(Documento, DosEstacionesGuardandoALaVezObtienenFoliosDistintos)
{
    // Two stations with 15 saves each: 30 headers with folios 1 to 30 and 90 lines.
    GuardanALaVez(2, 15);
}

TEST_P(Documento, MuchasEstacionesGuardandoALaVezNingunaFalla)
{
    // Sixteen workstations proposing the same folio at once: every save gets a folio of its
    // own, none fails because the others took folios meanwhile.
    GuardanALaVez(16, 100);
}

// What a column cannot hold is refused before anything is written, with the same Spanish
// message on both engines (SQLite would store it, PostgreSQL refuse it in English); what fits
// to the last character or digit is stored.
TEST_P(Documento, LoQueNoCabeEnSuColumnaSeRechazaIgualEnAmbosMotores)
{
    const QString cien(100, QLatin1Char('a'));
    // Each case pairs an observation with a quantity, at most one of them wrong. Blanks at the end
    // do not count towards the 100 characters. The quantity holds 14 whole digits and 4 decimals,
    // and it is checked after rounding: 99999999999999.99995 has 14 whole digits as typed but
    // becomes 100000000000000, which has 15.
    struct Caso {
        const char* nombre;
        QVariant observaciones;
        QVariant cantidad;
        QString rechazo;  // empty: stored
    } casos[] = {
        {"101 caracteres en VARCHAR(100)", cien + QLatin1Char('b'), QStringLiteral("1"),
         QStringLiteral("El campo Observaciones admite hasta 100 caracteres y tiene 101. Acórtelo para guardar. No se "
                        "guardó nada.")},
        {"100 caracteres y blancos al final", cien + QStringLiteral("   "), QStringLiteral("1"), QString()},
        {"un carácter nulo", QStringLiteral("abc") + QChar(0) + QStringLiteral("def"), QStringLiteral("1"),
         QStringLiteral("El campo Observaciones contiene un carácter nulo (código 0), que no se puede guardar. Bórrelo y "
                        "vuelva a escribir el texto. No se guardó nada.")},
        {"15 cifras enteras", QStringLiteral("x"), QStringLiteral("123456789012345"),
         QStringLiteral("El campo Cantidad del renglón 1 no cabe: admite hasta 14 cifras enteras (hasta "
                        "99,999,999,999,999.9999). No se guardó nada.")},
        {"15 cifras como número", QStringLiteral("x"), 1.0e15,
         QStringLiteral("El campo Cantidad del renglón 1 no cabe: admite hasta 14 cifras enteras (hasta "
                        "99,999,999,999,999.9999). No se guardó nada.")},
        {"redondeo que pasa a 15 cifras", QStringLiteral("x"), QStringLiteral("99999999999999.99995"),
         QStringLiteral("El campo Cantidad del renglón 1 no cabe: admite hasta 14 cifras enteras (hasta "
                        "99,999,999,999,999.9999). No se guardó nada.")},
        {"14 cifras enteras", QStringLiteral("x"), QStringLiteral("99999999999999.9999"), QString()},
    };
    int folio = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.Limpia();
        // Every case has a folio of its own, so the counts below concern this document alone, even
        // after earlier cases were stored.
        NuevoDocumento(doc, ++folio, 1);
        doc.Campo(QStringLiteral("CES_Observaciones"))->ValorActual = c.observaciones;
        doc.SetCampoDetalle(QStringLiteral("Row0"), QStringLiteral("DES_Cantidad"), c.cantidad);
        const bool guardado = doc.ActualizaDocumento();
        const int guardados =
            Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaSalida WHERE CES_Folio = ?"), {folio}).toInt();
        if (c.rechazo.isEmpty()) {
            EXPECT_TRUE(guardado);
            EXPECT_EQ(guardados, 1);
            EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
        } else {
            EXPECT_FALSE(guardado);
            EXPECT_EQ(guardados, 0);
            EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleEntradaSalida WHERE CES_Folio = ?"), {folio})
                          .toInt(),
                      0);
            // The message must be the only dialog; a further one would mean that the value had
            // reached the database.
            EXPECT_EQ(dialogos.Textos(), QStringList{c.rechazo});
        }
    }
    // Several fields that do not fit are named in one message.
    dialogos.Limpia();
    NuevoDocumento(doc, ++folio, 2);
    doc.Campo(QStringLiteral("CES_Observaciones"))->ValorActual = cien + cien;
    // The minus sign is not a digit: the 15 digits are refused on the negative side too.
    doc.SetCampoDetalle(QStringLiteral("Row1"), QStringLiteral("DES_Cantidad"), QStringLiteral("-123456789012345"));
    EXPECT_FALSE(doc.ActualizaDocumento());
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("No se guardó nada:\n- El campo Observaciones")))
        << dialogos.mostrados[0].texto.toStdString();
    // Messages count lines from 1, so the line with key Row1 is named as renglón 2.
    EXPECT_TRUE(dialogos.mostrados[0].texto.contains(QStringLiteral("- El campo Cantidad del renglón 2 no cabe")));
}

// Characters are counted as the engines count them, integer columns take whole numbers within
// their range and dates the years both engines read back; a wrong value is named by its field.
TEST_P(Documento, EnterosFechasYCaracteresSeRevisanComoLosGuardanLosMotores)
{
    // One character outside the basic plane, held by QString as two units. 99 letters and the
    // emoji are 101 units but 100 characters, and they fit; a check based on QString's size would
    // refuse them.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The label in a message is the column name without its table prefix, so TES_Clave is shown as
    // Clave. An integer with decimals is refused even when they are zeros, as in 2.000. Text dates
    // must exist in the calendar: 29/02/2020 is stored, while 31/02/2020 is refused and not
    // carried into March. An empty date is stored.
    const struct {
        const char* nombre;
        const char* columna;  // of the header
        QVariant valor;
        const char* rechazo;  // empty: stored
    } casos[] = {
        {"99 letras y un emoji en VARCHAR(100)", "CES_Observaciones", QString(99, u'a') + emoji, ""},
        {"100 letras y un emoji", "CES_Observaciones", QString(100, u'a') + emoji,
         "El campo Observaciones admite hasta 100 caracteres y tiene 101. Acórtelo para guardar. No se guardó nada."},
        {"1.5 en un entero", "TES_Clave", QStringLiteral("1.5"),
         "El campo Clave admite solo números enteros; 1.5 tiene decimales. No se guardó nada."},
        {"2.5 como número en un entero", "TES_Clave", 2.5,
         "El campo Clave admite solo números enteros; 2.5 tiene decimales. No se guardó nada."},
        {"2^63 en un entero", "TES_Clave", QStringLiteral("9223372036854775808"),
         "El campo Clave no cabe: admite valores de -2147483648 a 2147483647. No se guardó nada."},
        {"año 10000", "CES_Fecha", QVariant(QDate(10000, 1, 1)),
         "El campo Fecha tiene una fecha fuera de las que se pueden guardar (años 1 a 9999). No se guardó nada."},
        {"año 0 como texto", "CES_Fecha", QStringLiteral("00000101"),
         "El campo Fecha no tiene una fecha válida («00000101»). No se guardó nada."},
        {"30 de febrero", "CES_Fecha", QStringLiteral("20180230"),
         "El campo Fecha no tiene una fecha válida («20180230»). No se guardó nada."},
        {"año 10000 como texto", "CES_Fecha", QStringLiteral("10000-01-01"),
         "El campo Fecha no tiene una fecha válida («10000-01-01»). No se guardó nada."},
        {"31 de febrero como texto", "CES_Fecha", QStringLiteral("31/02/2020"),
         "El campo Fecha no tiene una fecha válida («31/02/2020»). No se guardó nada."},
        {"30 de febrero de 2020", "CES_Fecha", QStringLiteral("20200230"),
         "El campo Fecha no tiene una fecha válida («20200230»). No se guardó nada."},
        {"29 de febrero de 2021 como fecha", "CES_Fecha", QVariant(QDate(2021, 2, 29)),
         "El campo Fecha no tiene una fecha válida. No se guardó nada."},
        {"2.000 en un entero", "TES_Clave", QStringLiteral("2.000"),
         "El campo Clave admite solo números enteros; 2.000 tiene decimales. No se guardó nada."},
        {"año 9999", "CES_Fecha", QVariant(QDate(9999, 12, 31)), ""},
        {"fecha como texto", "CES_Fecha", QStringLiteral("29/02/2020"), ""},
        {"fecha vacía", "CES_Fecha", QVariant(QMetaType(QMetaType::QDate)), ""},
    };
    int folio = 100;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.Limpia();
        NuevoDocumento(doc, ++folio, 1);
        // Replaces one valid value of the new document, so a refusal can come from this column
        // alone.
        doc.Campo(QString::fromLatin1(c.columna))->ValorActual = c.valor;
        const QString rechazo = QString::fromUtf8(c.rechazo);
        EXPECT_EQ(doc.ActualizaDocumento(), rechazo.isEmpty());
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaSalida WHERE CES_Folio = ?"), {folio}).toInt(),
                  rechazo.isEmpty() ? 1 : 0);
        // Comparing the whole list of texts also catches an unexpected second dialog, or any
        // dialog on a save that succeeds.
        EXPECT_EQ(dialogos.Textos(), rechazo.isEmpty() ? QStringList{} : QStringList{rechazo});
    }
}

// A quantity with more decimals than its column keeps is stored rounded half away from zero on
// both engines (SQLite would keep every decimal).
TEST_P(Documento, LosDecimalesDeMasSeRedondeanIgualEnAmbosMotores)
{
    // 1.00005 has its fifth decimal exactly halfway and goes up to 1.0001, both as text and as a
    // double; the negative goes away from zero to -1.0001. 2.99995 carries through to 3.0000, and
    // 1.00004 falls to 1.0000.
    const struct {
        QVariant cantidad;
        const char* guardada;
    } casos[] = {
        {QStringLiteral("1.00005"), "1.0001"},  {1.00005, "1.0001"},          {QStringLiteral("-1.00005"), "-1.0001"},
        {QStringLiteral("2.99995"), "3.0000"},  {QStringLiteral("1.00004"), "1.0000"},
    };
    int folio = 200;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cantidad.toString().toStdString());
        dialogos.Limpia();
        NuevoDocumento(doc, ++folio, 1);
        doc.SetCampoDetalle(QStringLiteral("Row0"), QStringLiteral("DES_Cantidad"), c.cantidad);
        ASSERT_TRUE(doc.ActualizaDocumento()) << dialogos.Textos().join(u'|').toStdString();
        const QVariant v =
            Valor(QStringLiteral("SELECT DES_Cantidad FROM INV_DetalleEntradaSalida WHERE CES_Folio = ?"), {folio});
        // Compared as text with four decimals, so that the engines may hand the number back in
        // different types.
        EXPECT_EQ(QString::number(v.toDouble(), 'f', 4), QString::fromLatin1(c.guardada));
        // The document holds what was stored.
        EXPECT_EQ(doc.GetCampoDetalle(QStringLiteral("Row0"), QStringLiteral("DES_Cantidad"))->ValorActual.toDouble(),
                  QString::fromLatin1(c.guardada).toDouble());
    }
}

// Statements that reach the server with what their columns cannot hold speak Spanish too.
TEST_P(Documento, ElServidorNoDevuelveSuTextoEnIngles)
{
    // A NUL is refused by the connection itself on both engines, as a failed statement.
    EXPECT_LT(con->EjecutaCambio(QStringLiteral("UPDATE INV_Producto SET PRD_Descripcion = ? WHERE PRD_Codigo = 'P1'"),
                                 {QStringLiteral("a") + QChar(0)}),
              0);
    ASSERT_FALSE(con->Errors().isEmpty());
    EXPECT_EQ(con->Errors().first().nativo, sql::nativo::kValorNoCabe);
    EXPECT_TRUE(con->Errors().first().descripcion.contains(QStringLiteral("carácter nulo")));
    // The product keeps its name, so the refused text was not stored cut short at the NUL.
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRD_Descripcion FROM INV_Producto WHERE PRD_Codigo = 'P1'")).toString().trimmed(),
              QStringLiteral("Tornillo"));
    if (!EsPostgres()) return;  // SQLite stores the rest as it comes: the saves check first
    // One text that is too long and one amount that is too large. The second is multiplied inside
    // the statement, where 99999999999999 times ten reaches 15 digits, so it is the server that
    // finds it too big and not a check on the bound value.
    const struct {
        const char* sentencia;
        QVariant valor;
        const char* dice;
    } casos[] = {
        {"UPDATE INV_Producto SET PRD_Descripcion = ? WHERE PRD_Codigo = 'P1'", QString(61, QLatin1Char('x')),
         "Un texto es más largo"},
        {"UPDATE INV_CuerpoEntradaSalida SET CES_Total = CAST(? AS NUMERIC) * 10", QStringLiteral("99999999999999"),
         "Una cantidad es mayor"},
    };
    // The second statement changes headers; with no header stored it would touch no row and could
    // not fail.
    Documentos({1});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sentencia);
        EXPECT_LT(con->EjecutaCambio(QString::fromLatin1(c.sentencia), {c.valor}), 0);
        ASSERT_FALSE(con->Errors().isEmpty());
        EXPECT_EQ(con->Errors().first().nativo, sql::nativo::kValorNoCabe);
        // The start of the text is compared, which is enough to show that the description is the
        // program's own Spanish and not the server's message.
        EXPECT_TRUE(con->Errors().first().descripcion.startsWith(QString::fromUtf8(c.dice)))
            << con->Errors().first().descripcion.toStdString();
    }
}

// Tests written with TEST_P do not run until they are instantiated; this line gives them the
// engines to run on.
PROVEXA_INSTANCIA_MOTORES(Documento);
