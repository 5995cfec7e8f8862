/*
 * Opens forms by name through AbreForma and checks where each one lands, when an open one is
 * reused, when the opening context is applied and when a closed one stops counting as loaded. Most
 * tests build a VentanaConArea first, because the registered main window decides where a form
 * goes, and then a FabricaAnotada, whose forms write into its diary so that the order of calls can
 * be compared as text. Closed forms are freed by deferred deletion, so the tests deliver those
 * events by hand at the point where memory has to be gone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStringList>

#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"

using namespace provexa;

namespace {

// A main window with its MDI area, registered as the session's main window while it lives.
struct VentanaConArea {
    QMainWindow ventana;
    QMdiArea* area;

    VentanaConArea()
    {
        // The area belongs to the window, which frees it; this pointer is only for looking.
        area = new QMdiArea(&ventana);
        ventana.setCentralWidget(area);
        ventana.resize(900, 700);
        // Must be shown: a form inside the area reports isVisible() only while its ancestors are
        // visible, and the diary records that value.
        ventana.show();
        RegistraVentanaPrincipal(&ventana);
    }
    ~VentanaConArea()
    {
        // Unregistered before anything is torn down, so that the registry does not keep a pointer
        // to a dying window.
        RegistraVentanaPrincipal(nullptr);
        area->closeAllSubWindows();
        // Closing only queues the deletion of forms marked delete-on-close; this frees them while
        // the area still exists.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// A form that writes down what its opener did to it, in order.
class FormaAnotada : public QWidget, public FormaConContexto {
public:
    explicit FormaAnotada(QStringList* diario) : diario_(diario) { resize(300, 200); }

    void AplicaAntesDeMostrar(const ContextoApertura& c) override
    {
        // The last figure is 0 or 1 for visibility. A context without a report type is written as
        // -1.
        diario_->append(QStringLiteral("antes %1 %2").arg(c.tipoReporte.value_or(-1)).arg(isVisible()));
    }
    void AplicaDespuesDeMostrar(const ContextoApertura& c) override
    {
        diario_->append(QStringLiteral("despues %1 %2").arg(c.usuarioComun).arg(isVisible()));
    }

    bool negarCierre = false;

protected:
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        diario_->append(QStringLiteral("mostrada"));
    }
    void closeEvent(QCloseEvent* e) override
    {
        // An ignored event makes close() return false and leaves the window open. Nothing goes
        // into the diary here, which matters because forms still open at the end of a test are
        // closed by VentanaConArea after the factory's diary is gone.
        if (negarCierre) e->ignore();
        else e->accept();
    }

private:
    // Not owned; it has to outlive each call that writes to it.
    QStringList* diario_;
};

// Registers a factory of FormaAnotada under `nombre` for the life of the object.
struct FabricaAnotada {
    QString nombre;
    QStringList diario;
    QStringList claves;
    int hechas = 0;

    explicit FabricaAnotada(const QString& n) : nombre(n)
    {
        // The factory captures this object's address, so the object must stay where it is until
        // the destructor removes the registration.
        RegistraForma(nombre, [this](const QString& clave, const ContextoApertura&) {
            ++hechas;
            claves.append(clave);
            return new FormaAnotada(&diario);
        });
    }
    ~FabricaAnotada() { QuitaRegistroForma(nombre); }
};

// Null for a null form and also for one whose parent is not an MDI frame, such as a form opened as
// its own window.
QMdiSubWindow* Marco(QWidget* forma) { return forma ? qobject_cast<QMdiSubWindow*>(forma->parentWidget()) : nullptr; }

}  // namespace

TEST(RegistroFormas, UnaFormaSinFabricaAbreLaVentanaDeNoDisponible)
{
    VentanaConArea v;
    EXPECT_FALSE(FormaRegistrada(QStringLiteral("frmSinConstruir")));
    QWidget* forma = AbreForma(QStringLiteral("frmSinConstruir"), QStringLiteral("CLAVE"));
    ASSERT_NE(forma, nullptr);
    EXPECT_TRUE(EsFormaNoDisponible(forma));
    EXPECT_EQ(forma->objectName(), QStringLiteral("frmSinConstruir"));
    // Opened with no menu caption: the program's name, never the internal form name.
    EXPECT_EQ(forma->windowTitle(), QStringLiteral("Provexa"));
    auto* texto = forma->findChild<QLabel*>(QStringLiteral("lblNoDisponible"));
    ASSERT_NE(texto, nullptr);
    EXPECT_EQ(texto->text(), QStringLiteral("Esta ventana aún no está disponible."));
    // Inside the main window's MDI area, active, and found by name.
    ASSERT_NE(Marco(forma), nullptr);
    EXPECT_EQ(v.area->activeSubWindow(), Marco(forma));
    // Loaded forms are found whatever the case of the name.
    EXPECT_TRUE(FormaCargada(QStringLiteral("FRMSINCONSTRUIR")));
    // Centred in the client area.
    const QRect marco = Marco(forma)->geometry();
    // The tolerance absorbs integer rounding: a 300-wide frame at x = 300 has its centre at 449,
    // while half of a 900-wide viewport is 450.
    EXPECT_NEAR(marco.center().x(), v.area->viewport()->width() / 2, 1);
    EXPECT_NEAR(marco.center().y(), v.area->viewport()->height() / 2, 1);
}

TEST(RegistroFormas, LaFabricaRecibeLaClaveYLaFormaTomaElNombreRegistrado)
{
    VentanaConArea v;
    FabricaAnotada f(QStringLiteral("frmTipoMoneda"));
    EXPECT_TRUE(FormaRegistrada(QStringLiteral("FRMTIPOMONEDA")));
    // Asked for in capitals, yet the form must carry the name as it was registered.
    QWidget* forma = AbreForma(QStringLiteral("FRMTIPOMONEDA"), QStringLiteral("TIPOMON1"));
    ASSERT_NE(forma, nullptr);
    EXPECT_EQ(f.hechas, 1);
    EXPECT_EQ(f.claves, QStringList{QStringLiteral("TIPOMON1")});
    EXPECT_EQ(forma->objectName(), QStringLiteral("frmTipoMoneda"));
    EXPECT_FALSE(EsFormaNoDisponible(forma));
    // FormaAnotada does not set this itself; it comes from the opening.
    EXPECT_TRUE(forma->testAttribute(Qt::WA_DeleteOnClose));
}

TEST(RegistroFormas, UnaFormaAbiertaSeTraeAlFrenteSinDuplicarse)
{
    VentanaConArea v;
    FabricaAnotada f(QStringLiteral("frmUno"));
    QWidget* uno = AbreForma(QStringLiteral("frmUno"));
    QWidget* otra = AbreForma(QStringLiteral("frmOtra"));
    ASSERT_TRUE(uno && otra);
    EXPECT_EQ(v.area->activeSubWindow(), Marco(otra));
    // A position away from the centre reveals any recentring, and minimising forces the reopening
    // to restore the window.
    Marco(uno)->move(10, 20);
    Marco(uno)->showMinimized();

    // Neither the different case nor the new key makes a second form: the factory is not called,
    // so the new key never reaches it.
    EXPECT_EQ(AbreForma(QStringLiteral("frmuno"), QStringLiteral("OTRACLAVE")), uno);
    EXPECT_EQ(f.hechas, 1);
    EXPECT_EQ(v.area->subWindowList().size(), 2);
    EXPECT_EQ(v.area->activeSubWindow(), Marco(uno));
    EXPECT_FALSE(Marco(uno)->isMinimized());
    // Brought forward where the user left it, not centred again.
    EXPECT_EQ(Marco(uno)->pos(), QPoint(10, 20));
    // The stand-in window is not duplicated either.
    EXPECT_EQ(AbreForma(QStringLiteral("FRMOTRA")), otra);
    EXPECT_EQ(v.area->subWindowList().size(), 2);
}

TEST(RegistroFormas, UnaFormaQueSeCierraSolaSeLlevaSuMarco)
{
    VentanaConArea v;
    FabricaAnotada f(QStringLiteral("frmUno"));
    QPointer<QWidget> uno = AbreForma(QStringLiteral("frmUno"));
    ASSERT_TRUE(uno);
    QPointer<QMdiSubWindow> marco = Marco(uno);
    ASSERT_TRUE(marco);
    uno->close();  // the form's own "Salir"
    // One round can post events that only the next delivers, so form and frame get several rounds
    // to disappear.
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    EXPECT_FALSE(uno);
    EXPECT_FALSE(marco);
    EXPECT_TRUE(v.area->subWindowList().isEmpty());
}

TEST(RegistroFormas, UnaFormaCerradaQueAunNoSeLiberaNoSeReutiliza)
{
    VentanaConArea v;
    FabricaAnotada f(QStringLiteral("frmUno"));
    QPointer<QWidget> uno = AbreForma(QStringLiteral("frmUno"));
    ASSERT_TRUE(uno);
    Marco(uno)->close();
    // Still in memory until the event loop frees it, but no longer loaded.
    ASSERT_TRUE(uno);
    EXPECT_FALSE(FormaCargada(QStringLiteral("frmUno")));
    // Two forms with the same name now exist at once; the closed one must not be handed back.
    QWidget* nueva = AbreForma(QStringLiteral("frmUno"));
    EXPECT_NE(nueva, uno.data());
    EXPECT_EQ(f.hechas, 2);
    EXPECT_TRUE(nueva->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(uno);
    // Freeing the old form must not take the name away from the new one.
    EXPECT_EQ(FormaPorNombre(QStringLiteral("frmUno")), nueva);
}

TEST(RegistroFormas, ElContextoSeAplicaAntesYDespuesDeMostrarEnCadaApertura)
{
    VentanaConArea v;
    FabricaAnotada f(QStringLiteral("frmGenAutoSMS_Reporte"));
    ContextoApertura c;
    c.tipoReporte = 2;
    c.usuarioComun = true;
    ASSERT_NE(AbreForma(QStringLiteral("frmGenAutoSMS_Reporte"), {}, c), nullptr);
    // First entry: report type 2, not yet visible. Last entry: usuarioComun true, already visible.
    EXPECT_EQ(f.diario, (QStringList{QStringLiteral("antes 2 0"), QStringLiteral("mostrada"), QStringLiteral("despues 1 1")}));

    // Brought forward: the values are applied again, the form is not shown anew.
    f.diario.clear();
    c.tipoReporte = 1;
    c.usuarioComun = false;
    ASSERT_NE(AbreForma(QStringLiteral("frmGenAutoSMS_Reporte"), {}, c), nullptr);
    // Now the first entry ends in 1 because the form was already visible, and no "mostrada" stands
    // between the two.
    EXPECT_EQ(f.diario, (QStringList{QStringLiteral("antes 1 1"), QStringLiteral("despues 0 1")}));
}

TEST(RegistroFormas, PresentacionesPropiaYModal)
{
    VentanaConArea v;
    // A window of its own that still has the main window as parent, so it never enters the MDI
    // area.
    QWidget* propia = AbreForma(QStringLiteral("SQLServer"), {}, {}, Presentacion::Propia);
    ASSERT_NE(propia, nullptr);
    EXPECT_TRUE(propia->isWindow());
    EXPECT_EQ(propia->parentWidget(), &v.ventana);
    EXPECT_EQ(propia->windowModality(), Qt::NonModal);
    EXPECT_TRUE(v.area->subWindowList().isEmpty());

    // The call returns with the form still visible: modality blocks input to the other windows,
    // not the caller.
    QWidget* modal = AbreForma(QStringLiteral("frmActivo_Movimientos"), {}, {}, Presentacion::Modal);
    ASSERT_NE(modal, nullptr);
    EXPECT_TRUE(modal->isWindow());
    EXPECT_EQ(modal->parentWidget(), &v.ventana);
    EXPECT_EQ(modal->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(modal->isVisible());
    // Closed by hand because closeAllSubWindows reaches only windows inside the area.
    modal->close();
    propia->close();
}

TEST(RegistroFormas, SinVentanaPrincipalLaFormaEsUnaVentanaSobreElFondo)
{
    QWidget fondo;
    fondo.resize(800, 600);
    fondo.show();
    RegistraVentanaRespaldo(&fondo);
    QPointer<QWidget> forma = AbreForma(QStringLiteral("frmSinSesion"));
    ASSERT_TRUE(forma);
    EXPECT_TRUE(forma->isWindow());
    EXPECT_EQ(forma->parentWidget(), &fondo);
    // The form is a child of a local window, so it is closed and freed before that window goes out
    // of scope.
    forma->close();
    RegistraVentanaRespaldo(nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forma);
}

TEST(RegistroFormas, UnaFabricaQueNoHaceNadaNoAbreNada)
{
    VentanaConArea v;
    RegistraForma(QStringLiteral("frmQueFalla"), [](const QString&, const ContextoApertura&) { return nullptr; });
    EXPECT_EQ(AbreForma(QStringLiteral("frmQueFalla")), nullptr);
    EXPECT_TRUE(v.area->subWindowList().isEmpty());
    QuitaRegistroForma(QStringLiteral("frmQueFalla"));
    EXPECT_FALSE(FormaRegistrada(QStringLiteral("frmQueFalla")));
    EXPECT_EQ(AbreForma(QStringLiteral("  ")), nullptr);
}

TEST(FormaCargada, UnaVentanaCerradaDejaDeContarAunqueSigaEnMemoria)
{
    QStringList diario;
    // Deleted on close: gone from the loaded forms at once, freed later.
    QPointer<FormaAnotada> borrable = new FormaAnotada(&diario);
    borrable->setObjectName(QStringLiteral("frmBorrable"));
    borrable->setAttribute(Qt::WA_DeleteOnClose);
    borrable->show();
    EXPECT_TRUE(FormaCargada(QStringLiteral("frmBorrable")));
    borrable->close();
    ASSERT_TRUE(borrable);
    EXPECT_FALSE(FormaCargada(QStringLiteral("frmBorrable")));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(borrable);

    // A window that refuses to close stays loaded.
    FormaAnotada terca(&diario);
    terca.setObjectName(QStringLiteral("frmTerca"));
    terca.negarCierre = true;
    terca.show();
    EXPECT_FALSE(terca.close());
    EXPECT_TRUE(FormaCargada(QStringLiteral("frmTerca")));

    // Kept in memory after a close: loaded again once it is shown again; a hidden one that was
    // never closed is still loaded.
    FormaAnotada guardada(&diario);
    guardada.setObjectName(QStringLiteral("frmGuardada"));
    guardada.show();
    guardada.close();
    EXPECT_FALSE(FormaCargada(QStringLiteral("frmGuardada")));
    guardada.show();
    EXPECT_TRUE(FormaCargada(QStringLiteral("frmGuardada")));
    // Hidden here and hidden after close() above, but with opposite answers, so visibility alone
    // cannot decide whether a form is loaded.
    guardada.hide();
    EXPECT_TRUE(FormaCargada(QStringLiteral("frmGuardada")));
    // A hidden window closed is no longer loaded either.
    guardada.close();
    EXPECT_FALSE(FormaCargada(QStringLiteral("frmGuardada")));
}
