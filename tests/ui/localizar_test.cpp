// The search dialogs on screen: the first search on activation, typed words, the count shown,
// choosing a row by Enter, a blank row, the accounting connection and the product search.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/basedatos.h"
#include "core/sesion.h"
#include "impresion_qt.h"
#include "platform/controls/ayuda.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/localizar.h"

using namespace provexa;
using namespace provexa::ui;
using namespace provexa::pruebas;

namespace {

// Runs the search dialogs against real databases, once for each engine the suite is instantiated
// with. SetUp fills a warehouse, a unit and a product table in the main database and an accounts
// table in a second one, then publishes both connections through gConexion and gConexionContable.
// The tests set a dialog's fields, call show(), which runs the first search, and read the count
// and the grid. Escribe and EligeConEnter play the user. A choice comes back in CodigoSalida and
// Descripcion, so the tests give CodigoSalida a value first to see whether it changed.
class DialogosDeBusqueda : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here before con is used.
        if (IsSkipped()) return;
        // Key 0 is the row the searches must leave out. Two names share Almacen and Norte, so that
        // searches by words have more than one match. The product columns are CHAR and can come
        // back padded with blanks.
        Ejecuta(QStringLiteral(
            "CREATE TABLE INV_Almacen (ALM_Clave INT PRIMARY KEY, ALM_Nombre VARCHAR(60));"
            "INSERT INTO INV_Almacen VALUES (0, 'RESERVADO');"
            "INSERT INTO INV_Almacen VALUES (1, 'Almacen General Norte');"
            "INSERT INTO INV_Almacen VALUES (2, 'Almacen de Obras Norte');"
            "INSERT INTO INV_Almacen VALUES (3, 'Bodega Sur');"
            "CREATE TABLE GEN_Unidad (UNI_Clave SMALLINT PRIMARY KEY, UNI_Descripcion VARCHAR(20));"
            "CREATE TABLE GEN_Producto (PRD_Codigo CHAR(24) PRIMARY KEY, PRD_Descripcion CHAR(100), "
            "PRD_UnidadCompra SMALLINT);"
            "INSERT INTO GEN_Unidad VALUES (1, 'PIEZA');"
            "INSERT INTO GEN_Producto VALUES ('00123', 'TUBO PVC', 1);"
            "INSERT INTO GEN_Producto VALUES ('00124', 'TUBO COBRE', 1)"));
        gConexion = con;
        // The accounting database: a second database of the same engine.
        contable_ = std::make_unique<BaseDePrueba>(GetParam());
        gConexionContable = contable_->Abre();
        ASSERT_TRUE(gConexionContable);
        // Key 0 must be left out here too, and CAJA GENERAL is at level 2 so that a filter on
        // NIVEL has a row to drop.
        for (const char* s : {"CREATE TABLE CUENTAS (CCTAS VARCHAR(30) PRIMARY KEY, CNOM VARCHAR(60), NIVEL INT)",
                              "INSERT INTO CUENTAS VALUES ('0', 'SIN CUENTA', 1)",
                              "INSERT INTO CUENTAS VALUES ('1101', 'CAJA', 1)",
                              "INSERT INTO CUENTAS VALUES ('1101 001', 'CAJA GENERAL', 2)",
                              "INSERT INTO CUENTAS VALUES ('1102', 'BANCOS', 1)"})
            ASSERT_TRUE(gConexionContable->Ejecuta(QString::fromLatin1(s)));
        controles::InstalaLineaAyuda([this](const QString& t) { ayuda_ = t; });
    }
    void TearDown() override
    {
        // The help callback holds this, so it goes first. The connections are released before the
        // databases they belong to. This also runs after a skipped SetUp, when resetting the empty
        // pointers does nothing.
        controles::InstalaLineaAyuda({});
        gConexion.reset();
        gConexionContable.reset();
        contable_.reset();
        PruebaConMotor::TearDown();
    }

    // Selecting the old text first makes the typed words replace it instead of adding to it.
    static void Escribe(BaseLocalizar& d, const QString& texto)
    {
        d.rtxtbox1->setFocus();
        d.rtxtbox1->selectAll();
        QTest::keyClicks(d.rtxtbox1, texto);
        QTest::mouseClick(d.Command1, Qt::LeftButton);
    }
    // The row counts from 0 and may be a blank filler row; Enter on one closes the dialog without
    // a choice.
    static void EligeConEnter(BaseLocalizar& d, int fila)
    {
        d.Fg->setFocus();
        d.Fg->setCurrentIndex(d.Fg->model()->index(fila, 0));
        QTest::keyClick(d.Fg, Qt::Key_Return);
    }

    // Owns the second database, so it must outlive gConexionContable.
    std::unique_ptr<BaseDePrueba> contable_;
    QString ayuda_;
};

TEST_P(DialogosDeBusqueda, BuscaYEligeUnAlmacen)
{
    Localizar dlg;
    dlg.FldEnca = QStringLiteral("Catálogo de Almacenes");
    dlg.DabaseName = QStringLiteral("INV_Almacen");
    dlg.FldName = QStringLiteral("ALM_Nombre");
    dlg.FldCve = QStringLiteral("ALM_Clave");
    dlg.OrderBy = QStringLiteral("ALM_Clave");
    dlg.FldCveMaxLen = 3;
    dlg.FldFind = 1;
    dlg.FldFiltro = QStringLiteral("ALM_Clave < 100");
    dlg.CodigoSalida = 0;
    dlg.show();
    // The first search runs on activation: every row but key 0, ten data rows at least.
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Catálogo de Almacenes"));
    EXPECT_EQ(dlg.Cantidad->text(), QStringLiteral("3"));
    EXPECT_EQ(dlg.Fg->model()->rowCount(), 10);
    EXPECT_EQ(dlg.TextoCelda(0, 0), QStringLiteral("1"));
    // Agrees with counting cells row by row over two columns: 2 * 2 + 1 = 5.
    EXPECT_EQ(dlg.faIndice(2, 1), 5);

    // Word order, letter case and repeated blanks do not matter: both Norte warehouses match, and
    // Bodega Sur does not.
    Escribe(dlg, QStringLiteral("norte   almacen"));
    EXPECT_EQ(dlg.Cantidad->text(), QStringLiteral("2"));
    EXPECT_EQ(dlg.TextoCelda(1, 1), QStringLiteral("Almacen de Obras Norte"));
    EXPECT_EQ(dlg.Fg->model()->index(1, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("Almacen de Obras Norte"));
    EXPECT_EQ(ayuda_, QString());  // the box's help line went when it lost the focus
    EligeConEnter(dlg, 1);
    EXPECT_FALSE(dlg.isVisible());
    // The key comes back as text even though the column is an INT.
    EXPECT_EQ(dlg.CodigoSalida, QVariant(QStringLiteral("2")));
    EXPECT_EQ(dlg.Descripcion, QStringLiteral("Almacen de Obras Norte"));
    // Unloading cleared the one-search fields and kept the others.
    EXPECT_TRUE(dlg.FldFiltro.isEmpty());
    EXPECT_EQ(dlg.DabaseName, QStringLiteral("INV_Almacen"));
}

TEST_P(DialogosDeBusqueda, SinCoincidenciasUnRenglonVacioNoEligeNada)
{
    Localizar dlg;
    dlg.DabaseName = QStringLiteral("INV_Almacen");
    dlg.FldName = QStringLiteral("ALM_Nombre");
    dlg.FldCve = QStringLiteral("ALM_Clave");
    // The initial text is used up by the first search: it moves to the box and the field is left
    // empty.
    dlg.FldTxtBUS = QStringLiteral("inexistente");
    dlg.CodigoSalida = 0;
    dlg.show();
    EXPECT_EQ(dlg.rtxtbox1->CurrentText(), QStringLiteral("inexistente"));
    EXPECT_TRUE(dlg.FldTxtBUS.isEmpty());
    EXPECT_EQ(dlg.Cantidad->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg.Fg->model()->rowCount(), 10);
    EXPECT_EQ(dlg.FldCveMaxLen, 2);  // text typed with no key width
    EligeConEnter(dlg, 0);
    EXPECT_FALSE(dlg.isVisible());
    // The blank row leaves the caller's 0 in place, which is how a caller can tell that nothing
    // was chosen.
    EXPECT_EQ(dlg.CodigoSalida, QVariant(0));
}

TEST_P(DialogosDeBusqueda, CuentasDeLaBaseContable)
{
    Localizar dlg;
    dlg.FldEnca = QStringLiteral("Catálogo de CUENTAS");
    dlg.DabaseName = QStringLiteral("CUENTAS");
    dlg.FldName = QStringLiteral("CNOM");
    dlg.FldCve = QStringLiteral("CCTAS");
    // Sends the search to the connection in contable; the CUENTAS table exists only in that
    // database.
    dlg.BDConta = 1;
    dlg.contable = gConexionContable;
    dlg.TipoFldCve = 1;
    dlg.FldCveMaxLen = 15;
    dlg.FldFiltro = QStringLiteral("NIVEL = 1");
    dlg.FldFind = 1;
    dlg.CodigoSalida = 0;
    dlg.show();
    // The count is of the rows listed, not of the whole table.
    EXPECT_EQ(dlg.Cantidad->text(), QStringLiteral("2"));
    // The filter still applies to a second search in the same dialog: CAJA GENERAL also has the
    // word but is at level 2.
    Escribe(dlg, QStringLiteral("caja"));
    EXPECT_EQ(dlg.Cantidad->text(), QStringLiteral("1"));
    EligeConEnter(dlg, 0);
    EXPECT_EQ(dlg.CodigoSalida, QVariant(QStringLiteral("1101")));
    EXPECT_EQ(dlg.Descripcion, QStringLiteral("CAJA"));
}

TEST_P(DialogosDeBusqueda, UnaFallaSeReportaYElDialogoSigueAbierto)
{
    // Declared before the dialog so that it is already there to take the message raised during
    // show().
    DialogosGuionados guion;
    Localizar dlg;
    dlg.DabaseName = QStringLiteral("CUENTAS_NO_EXISTE");
    dlg.FldName = QStringLiteral("CNOM");
    dlg.FldCve = QStringLiteral("CCTAS");
    dlg.BDConta = 1;
    dlg.contable = gConexionContable;
    dlg.CodigoSalida = 0;
    dlg.show();
    EXPECT_FALSE(guion.mostrados.empty());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.CodigoSalida, QVariant(0));
    dlg.reject();
}

// A long list is read a page at a time as the grid scrolls: the first page with the search,
// the next ones when the view reaches the end of what was read, in the list's order, with no
// row twice and none missed even when every description is the same.
TEST_P(DialogosDeBusqueda, LasListasLargasSeLeenPorPaginas)
{
    con->BeginTrans();
    // Keys start at 10, clear of the rows from SetUp. The total makes two full pages and a last
    // one of 50 rows, so a partly filled page is read as well.
    for (int i = 10; i < 10 + 2 * kFilasPorPagina + 50; ++i) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO INV_Almacen VALUES (?, 'Almacen de paso')"), {i}));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Producto VALUES (?, 'CLAVO', 1)"),
                                 {QString::number(10000 + i)}));
    }
    con->CommitTrans();
    const int total = 2 * kFilasPorPagina + 50;

    // Fetches the remaining pages straight from the model, without scrolling, and returns the
    // first column. It takes the base class, so it serves both dialogs.
    const auto leeTodo = [](BaseLocalizar& d) {
        QAbstractItemModel* m = d.Fg->model();
        while (m->canFetchMore({})) m->fetchMore({});
        QStringList claves;
        for (int f = 0; f < m->rowCount(); ++f) claves << d.TextoCelda(f, 0);
        return claves;
    };

    Localizar dlg;
    dlg.DabaseName = QStringLiteral("INV_Almacen");
    dlg.FldName = QStringLiteral("ALM_Nombre");
    dlg.FldCve = QStringLiteral("ALM_Clave");
    dlg.FldTxtBUS = QStringLiteral("paso");
    dlg.CodigoSalida = 0;
    dlg.show();
    // The count covers all the matches from the start, while the grid holds just the first page.
    EXPECT_EQ(dlg.Cantidad->text(), QString::number(total));
    EXPECT_EQ(dlg.Fg->model()->rowCount(), kFilasPorPagina);
    // Scrolling to the end of the list reads the next page.
    dlg.Fg->scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(dlg.Fg->model()->rowCount(), 2 * kFilasPorPagina);
    QStringList claves = leeTodo(dlg);
    ASSERT_EQ(claves.size(), total);
    claves.removeDuplicates();
    // Nothing was dropped as a duplicate, so no row was read twice across the page limits.
    EXPECT_EQ(claves.size(), total);
    EXPECT_EQ(claves.first(), QStringLiteral("10"));  // equal descriptions go by key
    EligeConEnter(dlg, total - 1);
    // Keys run from 10 to 10 + total - 1, so the last row must carry the highest one.
    EXPECT_EQ(dlg.CodigoSalida, QVariant(QString::number(10 + total - 1)));

    LocalizarProd prod;
    prod.FldTxtBUS = QStringLiteral("clavo");
    prod.CodigoSalida = 0;
    prod.show();
    EXPECT_EQ(prod.Cantidad->text(), QString::number(total));
    EXPECT_EQ(prod.Fg->model()->rowCount(), kFilasPorPagina);
    const QStringList codigos = leeTodo(prod);
    ASSERT_EQ(codigos.size(), total);
    // Trimmed because the code is CHAR(24). The first code is 10000 + 10, and codes of equal
    // length sort as text in the same order as their numbers.
    EXPECT_EQ(codigos.first().trimmed(), QStringLiteral("10010"));
    EXPECT_EQ(codigos.last().trimmed(), QString::number(10000 + 10 + total - 1));
    prod.reject();
}

TEST_P(DialogosDeBusqueda, ProductoPorCodigoExactoYPorDescripcion)
{
    LocalizarProd dlg;
    // The whole code finds its own product and not 00124, which differs in the last digit.
    dlg.FldTxtBUS = QStringLiteral("00123");
    dlg.CodigoSalida = 0;
    dlg.show();
    EXPECT_EQ(dlg.Cantidad->text(), QStringLiteral("1"));
    EXPECT_EQ(dlg.Fg->model()->columnCount(), 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(dlg.Fg->model()->headerData(c, Qt::Horizontal).toString(),
                  (QStringList{QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Unidad")}[c]));
    EXPECT_EQ(dlg.TextoCelda(0, 2), QStringLiteral("PIEZA"));
    Escribe(dlg, QStringLiteral("tubo"));
    EXPECT_EQ(dlg.Cantidad->text(), QStringLiteral("2"));
    // The product grid has just the rows found; it is not filled up to ten with blank ones as the
    // other dialog's is.
    EXPECT_EQ(dlg.Fg->model()->rowCount(), 2);
    Escribe(dlg, QStringLiteral("cobre"));
    EligeConEnter(dlg, 0);
    // Both CHAR values are returned without their padding.
    EXPECT_EQ(dlg.CodigoSalida, QVariant(QStringLiteral("00124")));
    EXPECT_EQ(dlg.Descripcion, QStringLiteral("TUBO COBRE"));
}

TEST_P(DialogosDeBusqueda, BusquedaDeUnCampoDeClaveDeCatalogo)
{
    // The definition gives the table, then the key and the description, each with its width.
    auto cat = datos::InterpretaDefinicionCatalogo(QStringLiteral("INV_Almacen|ALM_Clave,3|ALM_Nombre,60"));
    ASSERT_TRUE(cat);
    cat->titulo = QStringLiteral("Almacenes");
    controles::PeticionBusqueda p;
    // The request keeps a pointer into cat, so cat must live through both searches below.
    p.catalogo = &*cat;
    p.textoInicial = QStringLiteral("obras");
    // The modal dialog is answered from the event loop: Enter on the first row.
    QTimer::singleShot(0, [this] {
        auto* d = qobject_cast<Localizar*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // What the user reads: the catalogue's own title and plain column titles, the key's
        // whole, not the table's and columns' names.
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Catálogo de Almacenes"));
        const QAbstractItemModel* m = d->Fg->model();
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Clave"));
        EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
        // Wider than its title, so the title is not cut.
        EXPECT_GT(d->Fg->columnWidth(0), d->Fg->fontMetrics().horizontalAdvance(QStringLiteral("Clave")));
        const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS");
        // The picture is saved only when the variable names a folder, and not in the PostgreSQL
        // run, which would write to the same file name.
        if (!carpeta.isEmpty() && !EsPostgres()) d->grab().save(carpeta + QStringLiteral("/Localizar.png"));
        EXPECT_EQ(d->Cantidad->text(), QStringLiteral("1"));
        d->Fg->setCurrentIndex(d->Fg->model()->index(0, 0));
        QTest::keyClick(d->Fg, Qt::Key_Return);
    });
    EXPECT_EQ(BuscaCatalogoConLocalizar(p), std::optional<QString>(QStringLiteral("2")));
    p.textoInicial = QStringLiteral("nada");
    // Closing the dialog without a choice has to give no value, rather than an empty key.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(BuscaCatalogoConLocalizar(p), std::nullopt);
}

// A connection lost with its server process: only PostgreSQL has one to lose.
class BusquedaSinConexion : public DialogosDeBusqueda {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from this function, so on other engines no tables are created.
        if (!EsPostgres()) GTEST_SKIP() << "sólo en PostgreSQL";
        DialogosDeBusqueda::SetUp();
    }
    // Asks the connection for its own server process and ends that process from a separate
    // administrative connection. The victim is not told: the next statement sent through it is the
    // one that fails.
    static void TerminaServidorDe(const ConexionRef& c)
    {
        auto pid = c->Ejecuta(QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_TRUE(pid);
        auto admin = ConexionAdministrativaPG();
        ASSERT_TRUE(admin);
        ASSERT_TRUE(admin->Ejecuta(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid->Campo(0)}));
    }
    static void Almacenes(Localizar& dlg)
    {
        dlg.DabaseName = QStringLiteral("INV_Almacen");
        dlg.FldName = QStringLiteral("ALM_Nombre");
        dlg.FldCve = QStringLiteral("ALM_Clave");
        dlg.CodigoSalida = 0;
    }
};

TEST_P(BusquedaSinConexion, SiReconectaYLaBusquedaTermina)
{
    DialogosGuionados guion;
    // A single yes is scripted, and the checks below expect a single question.
    guion.respuestas = {Respuesta::Si};
    // Done before show(), so the first search is what meets the dead connection.
    TerminaServidorDe(gConexion);
    Localizar dlg;
    Almacenes(dlg);
    dlg.show();
    // One question, the connection opened again, and the list on screen.
    EXPECT_EQ(guion.Cuenta(provexa::textos::kConexionPerdida), 1);
    EXPECT_EQ(guion.mostrados.size(), 1u);
    EXPECT_EQ(dlg.Cantidad->text(), QStringLiteral("3"));
    EXPECT_FALSE(dlg.TextoCelda(0, 0).isEmpty());
    dlg.reject();
}

TEST_P(BusquedaSinConexion, ConElServidorCaidoTerminaTrasDiezReintentos)
{
    // A database that stops accepting connections stands for a server that stays down.
    auto admin = ConexionAdministrativaPG();
    ASSERT_TRUE(admin);
    // A random suffix keeps runs on the same server from using the same database name.
    const QString nombre = QStringLiteral("pvx_busqueda_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
    ASSERT_TRUE(admin->Ejecuta(QStringLiteral("CREATE DATABASE ") + nombre));
    {
        // A copy of the test database's settings; the changes below do not touch the original.
        sql::DatosConexion datos = base->Datos();
        datos.base = nombre;
        datos.opciones.clear();
        auto caida = std::make_shared<sql::Conexion>(datos);
        ASSERT_TRUE(caida->Abre());
        ASSERT_TRUE(caida->Ejecuta(QStringLiteral("CREATE TABLE INV_Almacen (ALM_Clave INT, ALM_Nombre VARCHAR(60))")));
        gConexion = caida;
        // New connections are refused before the current one is ended; in the other order a retry
        // could still get in.
        ASSERT_TRUE(admin->Ejecuta(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(nombre)));
        TerminaServidorDe(caida);
        DialogosGuionados guion;
        // Answers yes to each question, so the dialog itself has to stop at kMaxReintentos.
        guion.porOmision = Respuesta::Si;
        Localizar dlg;
        Almacenes(dlg);
        dlg.show();
        EXPECT_EQ(guion.Cuenta(provexa::textos::kConexionPerdida), kMaxReintentos);
        ASSERT_FALSE(guion.mostrados.empty());
        // The closing message must come after the questions, hence the last one shown is read.
        EXPECT_EQ(guion.mostrados.back().texto,
                  QStringLiteral("Se perdió la conexión con el servidor, imposible terminar la operación.  "
                                 "Favor de verificar la conexión de su red."));
        EXPECT_EQ(guion.mostrados.back().titulo, QStringLiteral("ERROR DE CONEXIÓN"));
        EXPECT_TRUE(dlg.isVisible());
        dlg.reject();
        // Drops the global reference; caida goes at the end of the block. Both must be gone before
        // DROP DATABASE, which PostgreSQL refuses while a session is using the database.
        gConexion.reset();
    }
    admin->Ejecuta(QStringLiteral("DROP DATABASE ") + nombre);
}

PROVEXA_INSTANCIA_MOTORES(DialogosDeBusqueda);
// The derived fixture needs its own line, because GoogleTest instantiates parameterised tests by
// suite and does not pass that on to subclasses.
PROVEXA_INSTANCIA_MOTORES(BusquedaSinConexion);

}  // namespace
