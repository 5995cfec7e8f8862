// The exchange windows: the default path in the program folder, "..." and the 3-character
// rule, a run that ends with "Proceso terminado con exito." and one refused with its line named;
// pictures at 1366x768 are written when PROVEXA_CAPTURAS names a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "exchange/forms/formas_intercambio.h"
#include "exchange/forms/frm_intercambio.h"
#include "intercambio_base.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/programa/carpeta.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Drives the real exchange windows against two databases, con for the office and sitio for a site.
// Each test points gConexion at one of them before opening a window, sets a path and clicks
// Procesar, then reads the dialogs gathered in dialogos. Files in carpeta carry the rows from one
// side to the other, and Volcado of both databases shows whether they arrived whole. The last two
// tests queue a zero timer before the click, so that its work runs in the middle of an import.
class FormasIntercambio : public PruebaIntercambio {
protected:
    void SetUp() override
    {
        PruebaIntercambio::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraFormasIntercambio();
    }
    void TearDown() override
    {
        // The global shares ownership of a test's connection; it lets go before the base class
        // takes its databases down.
        gConexion.reset();
        PruebaIntercambio::TearDown();
    }
    frmIntercambio* Abre(const QString& nombre)
    {
        // The cast gives null for a missing form or one of another class. A helper that returns a
        // value cannot use ASSERT, so each caller checks the pointer itself.
        auto* f = qobject_cast<frmIntercambio*>(AbreForma(nombre));
        EXPECT_TRUE(f) << nombre.toStdString();
        return f;
    }
    // The window inside a 1366x768 main window, pictured when asked.
    void Captura(frmIntercambio* f, const QString& archivo)
    {
        QMainWindow ventana;
        auto* area = new QMdiArea(&ventana);
        ventana.setCentralWidget(area);
        ventana.resize(1366, 728);
        ventana.show();
        QMdiSubWindow* sub = area->addSubWindow(f);
        // The larger of the hint and the form's own size wins in each dimension, with 8 by 30
        // pixels added for the frame: a 400x300 form gets at least 408x330.
        sub->resize(sub->sizeHint().expandedTo(f->size() + QSize(8, 30)));
        sub->move((area->width() - sub->width()) / 2, (area->height() - sub->height()) / 2);
        sub->show();
        // Pending show and layout events run here, so that the sizes checked and the picture taken
        // are the final ones.
        QApplication::processEvents();
        EXPECT_LE(sub->width(), 1366);
        EXPECT_LE(sub->height(), 728);
        if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
            EXPECT_TRUE(ventana.grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QLatin1Char('/') + archivo));
        }
        // The form is taken out before ventana goes out of scope, since a parent deletes its
        // children. The caller gets it back without a parent and must delete it.
        sub->setWidget(nullptr);
        f->setParent(nullptr);
    }
    // The office's sample rows exported to a file; its path, empty when it could not be written.
    QString ArchivoDeLaOficina()
    {
        LlenaOficina();
        const QByteArray bytes = Exporta(*con, ArchivoOficinaASitio());
        const QString ruta = carpeta.filePath(QStringLiteral("oficina-sitio.exp"));
        QFile f(ruta);
        // An empty export or a short write counts as a failure too. On success f closes on return,
        // so the bytes are on disk before a window opens the path.
        if (bytes.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
        return ruta;
    }
    DialogosGuionados dialogos;
};

TEST_P(FormasIntercambio, ExportarEnLaOficinaEImportarEnElSitio)
{
    LlenaOficina();
    gConexion = con;
    auto* exporta = Abre(QStringLiteral("frmExportacionDatos"));
    ASSERT_TRUE(exporta);
    EXPECT_EQ(exporta->windowTitle(), QStringLiteral("Exportación de datos para sitios remotos"));
    EXPECT_EQ(exporta->txtRuta->objectName(), QStringLiteral("txtDestino"));
    EXPECT_EQ(exporta->Label2->text(), QStringLiteral("&Destino"));
    EXPECT_EQ(exporta->txtRuta->text(), CarpetaPrograma() + QStringLiteral("EnviarASitioRemoto.exp"));
    EXPECT_TRUE(exporta->btnPROCESAR->isEnabled());

    // "...": a path of fewer than 3 characters (blanks not counted) leaves Procesar off.
    exporta->ElegirArchivo = [](const QString&) { return std::optional<QString>(QStringLiteral(" ab ")); };
    // " ab " has 4 characters but only 2 once the blanks are cut, so a plain length check would
    // wrongly leave the button on.
    exporta->cmdExaminar->click();
    EXPECT_FALSE(exporta->btnPROCESAR->isEnabled());
    const QString ruta = carpeta.filePath(QStringLiteral("oficina.exp"));
    exporta->ElegirArchivo = [&](const QString&) { return std::optional<QString>(ruta); };
    exporta->cmdExaminar->click();
    EXPECT_TRUE(exporta->btnPROCESAR->isEnabled());
    // The window is sized with its progress rows from the start: showing them during the run
    // needs no more room, so they are not drawn over the destination.
    const QSize tamano = exporta->sizeHint();
    // click() runs the whole export before it returns, so the results can be checked on the next
    // line.
    exporta->btnPROCESAR->click();
    // Comparing the whole list also proves that no other dialog came up, and stopping here
    // protects the front() calls below.
    ASSERT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Proceso terminado con exito.")});
    // isVisibleTo asks about the label relative to its window, so the answer does not depend on
    // the window being on screen.
    EXPECT_TRUE(exporta->lblProceso->isVisibleTo(exporta));
    EXPECT_EQ(exporta->sizeHint(), tamano);
    EXPECT_EQ(dialogos.mostrados.front().titulo, exporta->windowTitle());
    EXPECT_EQ(dialogos.mostrados.front().icono, Icono::Informacion);
    EXPECT_TRUE(QFile::exists(ruta));
    exporta->close();

    // The export's message is dropped first, or the import's check would find two texts.
    dialogos.Limpia();
    gConexion = sitio;
    auto* importa = Abre(QStringLiteral("frmImportacionDatos"));
    ASSERT_TRUE(importa);
    EXPECT_EQ(importa->windowTitle(), QStringLiteral("Importación de datos en sitios remotos"));
    EXPECT_EQ(importa->txtRuta->objectName(), QStringLiteral("txtOrigen"));
    EXPECT_EQ(importa->Label2->text(), QStringLiteral("&Origen"));
    importa->txtRuta->setText(ruta);
    importa->btnPROCESAR->click();
    ASSERT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Proceso terminado con exito.")});
    EXPECT_EQ(Volcado(*sitio, ArchivoOficinaASitio()), Volcado(*con, ArchivoOficinaASitio()));
    // A child of a hidden window reports itself as not visible, so the bar is required to show
    // only when the window does.
    EXPECT_TRUE(importa->PBMenu->isVisible() || !importa->isVisible());
    EXPECT_TRUE(importa->lblProceso->text().startsWith(QStringLiteral("Proceso: Importando")));
    EXPECT_TRUE(importa->btnPROCESAR->isEnabled());
    Captura(importa, QStringLiteral("frmImportacionDatos.png"));
    delete importa;
}

TEST_P(FormasIntercambio, UnArchivoRechazadoNombraSuLineaYNoDiceQueTermino)
{
    gConexion = sitio;
    const QString ruta = carpeta.filePath(QStringLiteral("malo.exp"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1,1,PIEZA,1\r\n1,X,CAJA,1\r\n");
    // Closing flushes the buffered text before the window reads the file.
    f.close();
    auto* importa = Abre(QStringLiteral("frmImportacionDatos"));
    ASSERT_TRUE(importa);
    importa->txtRuta->setText(ruta);
    importa->btnPROCESAR->click();
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(dialogos.mostrados.front().texto.contains(QStringLiteral("Línea 2: el campo 1 (UNI_Clave)")))
        << dialogos.mostrados.front().texto.toStdString();
    EXPECT_EQ(dialogos.mostrados.front().icono, Icono::Critico);
    EXPECT_EQ(ValorEn(*sitio, QStringLiteral("SELECT COUNT(*) FROM GEN_Unidad")).toInt(), 0);
    EXPECT_TRUE(importa->btnPROCESAR->isEnabled());
    importa->close();
}

TEST_P(FormasIntercambio, ExportarEnElSitioEImportarEnLaOficina)
{
    LlenaDocumentosSitio(*sitio);
    LlenaCatalogosDocumentos(*con);
    gConexion = sitio;
    auto* exporta = Abre(QStringLiteral("frmExportacionDatos2"));
    ASSERT_TRUE(exporta);
    EXPECT_EQ(exporta->windowTitle(), QStringLiteral("Exportación de datos para oficina central"));
    EXPECT_EQ(exporta->txtRuta->text(), CarpetaPrograma() + QStringLiteral("EnviarAOficina.exp"));
    const QString ruta = carpeta.filePath(QStringLiteral("sitio.exp"));
    exporta->txtRuta->setText(ruta);
    exporta->btnPROCESAR->click();
    ASSERT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Proceso terminado con exito.")});
    // The label keeps the text of the last step after the run, so this also checks which type is
    // exported last.
    EXPECT_EQ(exporta->lblProceso->text(), QStringLiteral("Proceso: Exportando Detalles de Entrada/Salida"));
    EXPECT_EQ(exporta->PBMenu->value(), exporta->PBMenu->maximum());
    Captura(exporta, QStringLiteral("frmExportacionDatos2.png"));
    delete exporta;

    dialogos.Limpia();
    gConexion = con;
    auto* importa = Abre(QStringLiteral("frmImportacionDatos2"));
    ASSERT_TRUE(importa);
    EXPECT_EQ(importa->windowTitle(), QStringLiteral("Importación de datos en oficina central"));
    importa->txtRuta->setText(ruta);
    importa->btnPROCESAR->click();
    ASSERT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Proceso terminado con exito.")});
    EXPECT_EQ(importa->lblProceso->text(), QStringLiteral("Proceso: Importando Detalles de Entrada/Salida"));
    EXPECT_EQ(importa->PBMenu->value(), 10);
    EXPECT_EQ(Volcado(*con, ArchivoSitioAOficina()), Volcado(*sitio, ArchivoSitioAOficina()));
    importa->close();
}

TEST_P(FormasIntercambio, SalirDuranteUnaImportacionEsperaAQueTermine)
{
    const QString ruta = ArchivoDeLaOficina();
    ASSERT_FALSE(ruta.isEmpty());
    gConexion = sitio;
    // A QPointer turns null when its window is destroyed, so the checks below can detect a
    // deletion without touching freed memory.
    QPointer<frmIntercambio> importa = Abre(QStringLiteral("frmImportacionDatos"));
    ASSERT_TRUE(importa);
    importa->txtRuta->setText(ruta);
    // The user clicks Salir and closes the window while the progress of the run is drawn.
    QTimer::singleShot(0, importa, [&] {
        importa->btnSALIR->click();
        importa->close();
    });
    // The click returns only when the import is over. The timer queued above can fire during it
    // only if the run handles events while drawing its progress.
    importa->btnPROCESAR->click();
    ASSERT_TRUE(importa);
    // Deletions asked for with deleteLater wait for the event loop; forcing them now would expose
    // one scheduled by the clicks made during the run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(importa);
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Proceso terminado con exito.")});
    EXPECT_EQ(Volcado(*sitio, ArchivoOficinaASitio()), Volcado(*con, ArchivoOficinaASitio()));
    // Once the run is over Salir works again.
    EXPECT_TRUE(importa->btnSALIR->isEnabled());
    importa->btnSALIR->click();
    // This time the window must go: Salir schedules its deletion, and forcing it turns the pointer
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(importa);
}

TEST_P(FormasIntercambio, OtroTrabajoQueDeshaceLaTransaccionDuranteLaImportacionNoDejaNadaAMedias)
{
    const QString ruta = ArchivoDeLaOficina();
    ASSERT_FALSE(ruta.isEmpty());
    gConexion = sitio;
    const QStringList antes = Volcado(*sitio, ArchivoOficinaASitio());
    auto* importa = Abre(QStringLiteral("frmImportacionDatos"));
    ASSERT_TRUE(importa);
    importa->txtRuta->setText(ruta);
    // While the progress is drawn, other work of this workstation fails and rolls back on the
    // same connection.
    QTimer::singleShot(0, [] {
        // gConexion is sitio here, so this failing update and its rollback act on the very
        // connection the import is using.
        gConexion->BeginTrans();
        gConexion->EjecutaCambio(QStringLiteral("UPDATE TablaQueNoExiste SET X = 1"));
        gConexion->RollbackTrans();
    });
    importa->btnPROCESAR->click();
    // Exactly one dialog, and not the success text: the import has to notice that its transaction
    // was undone under it.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_NE(dialogos.mostrados.front().texto, QStringLiteral("Proceso terminado con exito."));
    EXPECT_EQ(Volcado(*sitio, ArchivoOficinaASitio()), antes);
    // A transaction left open would take in whatever this connection did next.
    EXPECT_FALSE(sitio->EnTransaccion());
    importa->close();
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(FormasIntercambio);
