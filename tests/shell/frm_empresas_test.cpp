#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <functional>

#include "core/archivo_psw.h"
#include "core/forms/formas.h"
#include "platform/programa/carpeta.h"
#include "shell/empresas.h"
#include "shell/forms/animacion.h"
#include "shell/forms/enlaces_empresas.h"
#include "shell/forms/frm_about.h"
#include "shell/forms/frm_aut_usuario_caja.h"
#include "shell/forms/frm_cambia_icono.h"
#include "shell/forms/frm_empresas.h"
#include "shell/forms/frm_inicio_sesion.h"
#include "shell/forms/vista_empresas.h"
#include "shell/preferencias.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

const QByteArray kDosEmpresas =
    "Municipio de \xC1lamos;ALAMOS;sqlite:alamos;alamos.db; 1;alamos.jpg;;;\r\n"
    "Organismo de Agua;AGUA;localhost:5432;agua; 2;;;;\r\n";

// Answers the next modal password dialog: types each text in turn (Enter after each), then
// presses Aceptar when it is enabled.
void ContestaClave(QStringList textos, bool aceptar = true)
{
    QTimer::singleShot(0, [textos, aceptar] {
        auto* d = qobject_cast<FrmAutUsuarioCaja*>(QApplication::activeModalWidget());
        if (!d) return;
        auto* caja = d->findChild<QLineEdit*>(QStringLiteral("txtContrasena"));
        for (const QString& t : textos) {
            if (!d->isVisible()) return;
            caja->setText(t);
            QTest::keyClick(caja, Qt::Key_Return);
        }
        auto* boton = d->findChild<QPushButton*>(QStringLiteral("btnAceptar"));
        if (d->isVisible() && aceptar && boton->isEnabled()) boton->click();
        if (d->isVisible()) d->reject();
    });
}

class Selector : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta = CarpetaPrograma();
        QDir().mkpath(carpeta);
        BorraArchivos();
        GuardaUltimaEmpresa(QString());
        GuardaUltimaVista(QStringLiteral(" 0"));
        gEmpresas.Clear();
        gEmpresaActual.reset();
        anteriorNueva = gAbreNuevaEmpresa;
        anteriorAcceso = gAbreAcceso;
        gAbreNuevaEmpresa = [this](QWidget*) { ++asistentes; };
        gAbreAcceso = [this](QWidget*) { accesos << EmpresaActual().NombreCorto; };
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gAbreNuevaEmpresa = anteriorNueva;
        gAbreAcceso = anteriorAcceso;
        gEmpresas.Clear();
        gEmpresaActual.reset();
        // The next test of the program finds the folder as it was: no company list of ours.
        BorraArchivos();
    }
    void BorraArchivos()
    {
        for (const char* f : {"Provexa.MNU", "MNUResp.mnu", "AutUsuarioCaja.PSW", "alamos.jpg", "agua.jpg"})
            QFile::remove(carpeta + QLatin1String(f));
    }
    // The workstation's password for adding and deleting companies.
    void FijaClave() { ASSERT_TRUE(GrabaClavePSW(carpeta + QStringLiteral("AutUsuarioCaja.PSW"), QStringLiteral("Caja-77"))); }
    void EscribeLista(const QByteArray& contenido)
    {
        QFile f(carpeta + QStringLiteral("Provexa.MNU"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    void Imagen(const char* nombre, QColor color)
    {
        QImage i(32, 32, QImage::Format_RGB32);
        i.fill(color);
        ASSERT_TRUE(i.save(carpeta + QLatin1String(nombre)));
    }
    QByteArray Lee(const char* nombre)
    {
        QFile f(carpeta + QLatin1String(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    FrmEmpresas* Abre()
    {
        auto* s = new FrmEmpresas;
        s->show();
        QApplication::setActiveWindow(s);
        s->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(s));
        QApplication::processEvents();
        s->Lista()->VistaIconos()->doItemsLayout();
        return s;
    }
    void Tecla(FrmEmpresas* s, Qt::Key k) { QTest::keyClick(s->Lista()->VistaActual(), k); }

    QString carpeta;
    DialogosGuionados dialogos;
    int asistentes = 0;
    QStringList accesos;
    std::function<void(QWidget*)> anteriorNueva, anteriorAcceso;
};

}  // namespace

TEST_F(Selector, ListaLasEmpresasConSusImagenesYLaUltimaElegida)
{
    EscribeLista(kDosEmpresas);
    Imagen("alamos.jpg", Qt::red);
    Imagen("agua.jpg", Qt::blue);
    GuardaUltimaEmpresa(QStringLiteral("AGUA"));
    GuardaUltimaVista(QStringLiteral(" 2"));
    FrmEmpresas* s = Abre();
    VistaEmpresas* lista = s->Lista();
    ASSERT_EQ(lista->Count(), 2);
    EXPECT_EQ(lista->Texto(0), QStringLiteral("ALAMOS"));
    EXPECT_EQ(lista->Texto(1), QStringLiteral("AGUA"));
    // Pictures: the default first, then the .jpg files by name; a company without one shows
    // the default.
    EXPECT_EQ(s->ImageList1().Count(), 3);
    EXPECT_EQ(s->ImageList1().Clave(2), QStringLiteral("agua.jpg"));
    EXPECT_EQ(lista->IndiceImagen(0), s->ImageList1().Indice(QStringLiteral("alamos.jpg")));
    EXPECT_EQ(lista->IndiceImagen(1), 1);
    EXPECT_EQ(lista->Seleccionado(), 1);
    EXPECT_EQ(EmpresaActual().NombreCorto, QStringLiteral("AGUA"));
    EXPECT_EQ(lista->Vista(), 2);
    EXPECT_EQ(lista->currentWidget(), lista->VistaDetalles());
    EXPECT_TRUE(s->Boton(1)->isEnabled());
    EXPECT_TRUE(s->Boton(3)->isEnabled());
    EXPECT_EQ(asistentes, 0);
    EXPECT_EQ(s->Boton(0)->text(), QStringLiteral("&Agregar"));
    EXPECT_EQ(s->Boton(5)->text(), QStringLiteral("In&fo"));
}

TEST_F(Selector, SinEmpresasAbreElAsistenteUnaVez)
{
    FrmEmpresas* s = Abre();
    QApplication::processEvents();
    EXPECT_EQ(s->Lista()->Count(), 0);
    EXPECT_FALSE(s->Boton(1)->isEnabled());
    EXPECT_FALSE(s->Boton(3)->isEnabled());
    EXPECT_EQ(asistentes, 1);
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(s);
    QApplication::processEvents();
    EXPECT_EQ(asistentes, 1);
    // The Delete key does nothing on an empty list.
    Tecla(s, Qt::Key_Delete);
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// The wizard of a fresh installation adds the first company: the reloaded list has it chosen,
// so Enter enters it; a wizard closed without adding one leaves the choice as it was.
TEST_F(Selector, EnterTrasElAsistenteEntraALaEmpresaNueva)
{
    gAbreNuevaEmpresa = [this](QWidget*) {
        ++asistentes;
        QFile f(carpeta + QStringLiteral("Provexa.MNU"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("Junta de Caminos;JUNTA;sqlite:junta;junta.db;3;;;;\r\n");
    };
    FrmEmpresas* s = Abre();
    QApplication::processEvents();
    ASSERT_EQ(asistentes, 1);
    ASSERT_EQ(s->Lista()->Count(), 1);
    EXPECT_EQ(s->Lista()->Seleccionado(), 0);
    Tecla(s, Qt::Key_Return);
    EXPECT_EQ(accesos, QStringList{QStringLiteral("JUNTA")});

    gAbreNuevaEmpresa = [this](QWidget*) { ++asistentes; };
    FijaClave();
    ContestaClave({QStringLiteral("Caja-77")});
    Tecla(s, Qt::Key_Insert);
    EXPECT_EQ(asistentes, 2);
    EXPECT_EQ(s->Lista()->Seleccionado(), 0);
    Tecla(s, Qt::Key_Return);
    EXPECT_EQ(accesos.size(), 2);
}

// A display without a window manager shows the chooser but never activates it: the wizard of a
// fresh installation opens all the same, once.
TEST_F(Selector, SinActivacionElAsistenteTambienSeAbre)
{
    struct SinActivar : QObject {
        bool eventFilter(QObject*, QEvent* e) override
        {
            return e->type() == QEvent::ActivationChange || e->type() == QEvent::WindowActivate;
        }
    } sinActivar;
    auto* s = new FrmEmpresas;
    s->installEventFilter(&sinActivar);
    s->show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(asistentes, 1);
    s->removeEventFilter(&sinActivar);
    QApplication::setActiveWindow(s);
    QApplication::processEvents();
    EXPECT_EQ(asistentes, 1);
}

TEST_F(Selector, F2RecorreLasVistasYLasRecuerda)
{
    EscribeLista(kDosEmpresas);
    FrmEmpresas* s = Abre();
    EXPECT_EQ(s->Lista()->Vista(), 0);
    Tecla(s, Qt::Key_F2);
    EXPECT_EQ(s->Lista()->Vista(), 1);
    EXPECT_EQ(LeeUltimaVista(), QStringLiteral(" 1"));
    Tecla(s, Qt::Key_F2);
    EXPECT_EQ(s->Lista()->Vista(), 2);
    Tecla(s, Qt::Key_F2);
    EXPECT_EQ(s->Lista()->Vista(), 0);
    EXPECT_EQ(LeeUltimaVista(), QStringLiteral(" 0"));
    s->Boton(2)->click();
    EXPECT_EQ(s->Lista()->Tag(), QStringLiteral(" 1"));
    EXPECT_EQ(LeeUltimaVista(), QStringLiteral(" 1"));
}

TEST_F(Selector, UltimaEmpresaQueYaNoExiste)
{
    EscribeLista(kDosEmpresas);
    GuardaUltimaEmpresa(QStringLiteral("BORRADA"));
    FrmEmpresas* s = Abre();
    EXPECT_EQ(s->Lista()->Seleccionado(), -1);
    EXPECT_FALSE(gEmpresaActual);
    EXPECT_TRUE(EmpresaActual().NombreCorto.isEmpty());
    // Enter with nothing selected opens nothing.
    Tecla(s, Qt::Key_Return);
    EXPECT_TRUE(accesos.isEmpty());
}

TEST_F(Selector, EnterAbreLaEmpresaYLaRecuerda)
{
    EscribeLista(kDosEmpresas);
    FrmEmpresas* s = Abre();
    s->Lista()->Selecciona(1);
    Tecla(s, Qt::Key_Return);
    EXPECT_EQ(accesos, QStringList{QStringLiteral("AGUA")});
    EXPECT_EQ(LeeUltimaEmpresa(), QStringLiteral("AGUA"));
    EXPECT_EQ(gEmpresaActual->Nombre, QStringLiteral("Organismo de Agua"));
    // A double-click does the same.
    QListView* iconos = s->Lista()->VistaIconos();
    const QRect r = iconos->visualRect(iconos->model()->index(0, 0));
    QTest::mouseClick(iconos->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(EmpresaActual().NombreCorto, QStringLiteral("ALAMOS"));  // a click chooses
    EXPECT_EQ(accesos.size(), 1);
    QTest::mouseDClick(iconos->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(accesos.size(), 2);
    EXPECT_EQ(accesos.last(), QStringLiteral("ALAMOS"));
    EXPECT_EQ(LeeUltimaEmpresa(), QStringLiteral("ALAMOS"));
}

TEST_F(Selector, EliminarConClaveYDosConfirmaciones)
{
    EscribeLista(kDosEmpresas);
    FijaClave();
    FrmEmpresas* s = Abre();
    dialogos.porOmision = Respuesta::Si;

    // A wrong password three times: nothing happens.
    s->Lista()->Selecciona(0);
    ContestaClave({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    Tecla(s, Qt::Key_Delete);
    EXPECT_EQ(s->Lista()->Count(), 2);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kTresIntentos});
    EXPECT_TRUE(s->lblEntrada()->text().isEmpty());

    dialogos.Limpia();
    ContestaClave({QStringLiteral("Caja-77")});
    Tecla(s, Qt::Key_Delete);
    EXPECT_EQ(s->lblEntrada()->text(), QStringLiteral("1"));
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Desea eliminar: ALAMOS?"));
    ASSERT_EQ(s->Lista()->Count(), 1);
    EXPECT_EQ(s->Lista()->Texto(0), QStringLiteral("AGUA"));
    EXPECT_EQ(Lee("MNUResp.mnu"), kDosEmpresas);
    EXPECT_TRUE(s->Boton(1)->isEnabled());

    // The only company left: afterwards Eliminar and Iconos are disabled.
    s->Lista()->Selecciona(0);
    ContestaClave({QStringLiteral("Caja-77")});
    s->Boton(1)->click();
    EXPECT_EQ(s->Lista()->Count(), 0);
    EXPECT_FALSE(s->Boton(1)->isEnabled());
    EXPECT_FALSE(s->Boton(3)->isEnabled());
    EXPECT_TRUE(Lee("MNUResp.mnu").startsWith("Organismo de Agua;AGUA;"));
    EXPECT_TRUE(Lee("Provexa.MNU").isEmpty());
}

TEST_F(Selector, AgregarPideLaClaveYRecargaLaLista)
{
    EscribeLista(kDosEmpresas);
    FijaClave();
    FrmEmpresas* s = Abre();
    ContestaClave({QStringLiteral("no")}, true);  // one wrong attempt, then the dialog is cancelled
    s->Boton(0)->click();
    EXPECT_EQ(asistentes, 0);

    // The wizard appends a company to the file; the chooser lists it afterwards.
    gAbreNuevaEmpresa = [this](QWidget*) {
        ++asistentes;
        QFile f(carpeta + QStringLiteral("Provexa.MNU"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("Junta de Caminos;JUNTA;sqlite:junta;junta.db;3;;;;\r\n");
    };
    ContestaClave({QStringLiteral("Caja-77")});
    Tecla(s, Qt::Key_Insert);
    EXPECT_EQ(asistentes, 1);
    ASSERT_EQ(s->Lista()->Count(), 3);
    EXPECT_EQ(s->Lista()->Texto(2), QStringLiteral("JUNTA"));
}

// No password ships: the first one to add a company is told so, sets it twice and goes on to the
// wizard; from then on it is asked.
TEST_F(Selector, SinClaveQuienAgregaLaFijaPrimero)
{
    EscribeLista(kDosEmpresas);
    FrmEmpresas* s = Abre();
    QString aviso;
    QTimer::singleShot(0, [&aviso] {
        auto* d = qobject_cast<FrmAutUsuarioCaja*>(QApplication::activeModalWidget());
        if (!d) return;
        aviso = d->findChild<QLabel*>(QStringLiteral("lblSinClave"))->text();
        // Typed into whatever has the dialog's focus, as a user does.
        for (const char* t : {"Nueva-5", "Nueva-5"}) {
            QTest::keyClicks(d->focusWidget(), QString::fromLatin1(t));
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        }
        if (d->isVisible()) d->reject();
    });
    Tecla(s, Qt::Key_Insert);
    EXPECT_EQ(aviso, textos::kSinClaveCaja);
    EXPECT_EQ(asistentes, 1);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kContrasenaGrabada});

    ContestaClave({QStringLiteral("otra"), QStringLiteral("Nueva-5")});
    Tecla(s, Qt::Key_Insert);
    EXPECT_EQ(asistentes, 2);
}

TEST_F(Selector, ArrastrarUnaImagenCambiaElIconoDeLaEmpresa)
{
    EscribeLista(kDosEmpresas);
    Imagen("alamos.jpg", Qt::red);
    Imagen("agua.jpg", Qt::blue);
    FrmEmpresas* s = Abre();

    s->MuestraFrmCambiaIcono();
    QPointer<FrmCambiaIcono> picker = s->IconoPicker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Iconos"));
    ASSERT_EQ(picker->Lista()->count(), 2);  // the pictures above the default
    // The picker's drag carries the picture's key.
    QListWidgetItem* agua = picker->Lista()->item(0);
    std::unique_ptr<QMimeData> datos(picker->Lista()->model()->mimeData({picker->Lista()->indexFromItem(agua)}));
    ASSERT_TRUE(datos && datos->hasFormat(kFormatoImagenEmpresa));
    EXPECT_EQ(datos->data(kFormatoImagenEmpresa), QByteArray("agua.jpg"));

    // Dropped on the second company (AGUA), which had no picture of its own.
    QListView* iconos = s->Lista()->VistaIconos();
    const QPoint punto = iconos->visualRect(iconos->model()->index(1, 0)).center();
    QDragEnterEvent entra(punto, Qt::CopyAction, datos.get(), Qt::LeftButton, {});
    QApplication::sendEvent(iconos->viewport(), &entra);
    EXPECT_EQ(s->Lista()->DestinoArrastre(), 1);
    QDropEvent suelta(QPointF(punto), Qt::CopyAction, datos.get(), Qt::LeftButton, {});
    QApplication::sendEvent(iconos->viewport(), &suelta);
    EXPECT_EQ(s->Lista()->DestinoArrastre(), -1);
    EXPECT_EQ(s->Lista()->IndiceImagen(1), s->ImageList1().Indice(QStringLiteral("agua.jpg")));
    EXPECT_EQ(gEmpresas.Item(QStringLiteral("AGUA"))->ImageFile, QStringLiteral("agua.jpg"));
    EXPECT_EQ(EmpresaActual().NombreCorto, QStringLiteral("AGUA"));
    EXPECT_TRUE(Lee("Provexa.MNU").contains("Organismo de Agua;AGUA;localhost:5432;agua; 2;agua.jpg;"));
    EXPECT_EQ(Lee("MNUResp.mnu"), kDosEmpresas);

    // The file cannot be rewritten: a warning, the new icon stays on screen.
    QFile::remove(carpeta + QStringLiteral("MNUResp.mnu"));
    ASSERT_TRUE(QDir(carpeta).mkdir(QStringLiteral("MNUResp.mnu")));
    s->CambiaIconoEmpresa(0, QStringLiteral("agua.jpg"));
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kNoSeGraboIcono});
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Cambiar Icono"));
    EXPECT_EQ(s->Lista()->IndiceImagen(0), s->ImageList1().Indice(QStringLiteral("agua.jpg")));
    QDir(carpeta).rmdir(QStringLiteral("MNUResp.mnu"));

    // The button toggles the picker.
    s->MuestraFrmCambiaIcono();
    QApplication::processEvents();
    EXPECT_TRUE(!picker || !picker->isVisible());
}

TEST_F(Selector, ConElFondoAyudasInfoYEsc)
{
    EscribeLista(kDosEmpresas);
    auto* fondo = new FrmInicioSesion;
    fondo->show();
    QApplication::processEvents();
    auto* s = qobject_cast<FrmEmpresas*>(fondo->Selector());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(VentanaPrincipal(), fondo);  // until a main window registers itself
    auto* panel = fondo->findChild<QLabel*>(QStringLiteral("Panel1"));
    EXPECT_EQ(panel->text(), textos::kSeleccioneEmpresa);

    // Info: the About box, owned by the backdrop.
    s->Boton(5)->click();
    QWidget* acerca = fondo->findChild<QWidget*>(QStringLiteral("FrmAbout"));
    ASSERT_NE(acerca, nullptr);
    EXPECT_TRUE(acerca->isVisible());
    acerca->close();

    // The icon picker writes its hint; closing it clears it.
    s->MuestraFrmCambiaIcono();
    EXPECT_EQ(panel->text(), textos::kArrastreIcono);
    s->MuestraFrmCambiaIcono();
    EXPECT_TRUE(panel->text().isEmpty());

    // Esc on the list closes the backdrop, and with it the chooser.
    QPointer<FrmInicioSesion> vivo = fondo;
    QTest::keyClick(s->Lista()->VistaActual(), Qt::Key_Escape);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(vivo);
}

TEST_F(Selector, EscEnUnBotonNoTerminaElPrograma)
{
    EscribeLista(kDosEmpresas);
    auto* fondo = new FrmInicioSesion;
    fondo->show();
    QApplication::processEvents();
    auto* s = qobject_cast<FrmEmpresas*>(fondo->Selector());
    ASSERT_NE(s, nullptr);
    QPointer<FrmInicioSesion> vivo = fondo;
    for (int i : {0, 2, 5}) {
        s->Boton(i)->setFocus();
        QTest::keyClick(s->Boton(i), Qt::Key_Escape);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(vivo) << i;
        EXPECT_TRUE(s->isVisible()) << i;
    }
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// The close box and "Salir" both end the program: the backdrop closes and the event loop ends.
TEST_F(Selector, LaCajaDeCierreYSalirTerminanElPrograma)
{
    EscribeLista(kDosEmpresas);
    for (bool conCaja : {true, false}) {
        auto* fondo = new FrmInicioSesion;
        fondo->show();
        QApplication::processEvents();
        auto* s = qobject_cast<FrmEmpresas*>(fondo->Selector());
        ASSERT_NE(s, nullptr);
        QPointer<FrmInicioSesion> vivo = fondo;
        QTimer::singleShot(0, s, [s, conCaja] {
            if (conCaja) s->windowHandle()->close();  // what the window system sends
            else s->Boton(4)->click();
        });
        QTimer guarda;
        guarda.setSingleShot(true);
        QObject::connect(&guarda, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guarda.start(5000);
        EXPECT_EQ(QApplication::exec(), 0) << conCaja;
        guarda.stop();
        // Closing the last window posted the application's own quit as well; the loop it was
        // meant for has ended, and delivered later it would leave the process quitting, so that
        // every later modal dialog of the test program returns at once.
        QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(vivo) << conCaja;
    }
}

TEST_F(Selector, InfoMuestraUnaSolaCajaAcercaDe)
{
    EscribeLista(kDosEmpresas);
    auto* fondo = new FrmInicioSesion;
    fondo->show();
    QApplication::processEvents();
    auto* s = qobject_cast<FrmEmpresas*>(fondo->Selector());
    ASSERT_NE(s, nullptr);
    s->Boton(5)->click();
    s->Boton(5)->click();
    QApplication::processEvents();
    const auto cajas = fondo->findChildren<FrmAbout*>();
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_TRUE(cajas[0]->isVisible());
    EXPECT_TRUE(AnimacionActiva());
    // Closed, the next click opens a new one.
    cajas[0]->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s->Boton(5)->click();
    QApplication::processEvents();
    ASSERT_EQ(fondo->findChildren<FrmAbout*>().size(), 1);
    EXPECT_TRUE(AnimacionActiva());
}

TEST_F(Selector, UnaImagenConPuntoYComaNoEntraEnLaLista)
{
    EscribeLista(kDosEmpresas);
    Imagen("logo;2024.jpg", Qt::green);
    FrmEmpresas* s = Abre();
    const int indice = s->ImageList2().Indice(QStringLiteral("logo;2024.jpg"));
    ASSERT_GT(indice, 1);
    s->CambiaIconoEmpresa(1, QStringLiteral("logo;2024.jpg"));
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kImagenNoValida});
    EXPECT_EQ(dialogos.mostrados[0].titulo, textos::kTituloCambiarIcono);
    EXPECT_EQ(s->Lista()->IndiceImagen(1), 1);
    EXPECT_EQ(gEmpresas.Item(QStringLiteral("AGUA"))->ImageFile, QStringLiteral("default"));
    EXPECT_EQ(Lee("Provexa.MNU"), kDosEmpresas);
    QFile::remove(carpeta + QStringLiteral("logo;2024.jpg"));
}
