// The login window: a user reaches the main window with the menu, a refused user stays in the
// login, Enter in the user name moves on to the password, a second click while an accept runs
// does nothing, Cancel goes back to the chooser.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "base_login.h"
#include "shell/actualizacion_bd.h"
#include "shell/forms/enlaces_empresas.h"
#include "shell/forms/frm_inicio_sesion.h"
#include "shell/forms/frm_login.h"
#include "shell/forms/frm_main.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class Login : public PruebaLogin {
protected:
    void SetUp() override
    {
        PruebaLogin::SetUp();
        if (IsSkipped()) return;
        // The database is already at the program's script.
        ASSERT_TRUE(EscribeMarcadorActualizacion(*con, GuionInstalacion()));
        anteriorNueva = gAbreNuevaEmpresa;
        gAbreNuevaEmpresa = [](QWidget*) {};
        fondo = new FrmInicioSesion;
        fondo->show();
        QApplication::processEvents();
        QApplication::processEvents();
        // The chooser (with no company list) has cleared the current company: choose it again.
        gEmpresaActual = empresa;
        login = new FrmLogin(fondo);
        login->pausaAnimacion = 0;
        login->show();
    }
    void TearDown() override
    {
        if (IsSkipped()) {
            PruebaLogin::TearDown();
            return;
        }
        QList<QPointer<frmMAIN>> ventanas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frmMAIN*>(w)) ventanas << v;
        for (const QPointer<frmMAIN>& v : ventanas)
            if (v) v->close();
        QApplication::processEvents();
        delete login;
        delete fondo;
        QApplication::processEvents();
        gAbreNuevaEmpresa = anteriorNueva;
        PruebaLogin::TearDown();
    }

    void Teclea(const QString& usuario, const QString& clave)
    {
        login->findChild<QLineEdit*>(QStringLiteral("TxtUserNM"))->setText(usuario);
        login->findChild<QLineEdit*>(QStringLiteral("PwCompany"))->setText(clave);
    }
    void Acepta() { QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("btnACEPTAR")), Qt::LeftButton); }
    frmMAIN* Ventana() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frmMAIN*>(w); v && v->isVisible()) return v;
        return nullptr;
    }

    std::function<void(QWidget*)> anteriorNueva;
    FrmInicioSesion* fondo = nullptr;
    FrmLogin* login = nullptr;
};

TEST_P(Login, ElUsuarioLlegaALaVentanaPrincipalConSuMenu)
{
    Teclea(QStringLiteral("Supervisor"), QStringLiteral("clave1"));
    Acepta();

    frmMAIN* v = Ventana();
    ASSERT_TRUE(v) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(v->windowTitle(), kNombreProducto + QStringLiteral(" - Municipio de prueba"));
    EXPECT_FALSE(v->menuBar()->actions().isEmpty());
    // It opens filling the screen, so its menu bar fits.
    EXPECT_TRUE(v->isMaximized());
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_FALSE(fondo->isVisible());
    EXPECT_FALSE(fondo->Selector() && fondo->Selector()->isVisible());
    EXPECT_EQ(Cuenta(QStringLiteral("AU_Usuario_Hostname")), 1);
}

TEST_P(Login, UnaClaveEquivocadaSeQuedaEnElLoginYLuegoEntra)
{
    Teclea(QStringLiteral("Supervisor"), QStringLiteral("otra"));
    Acepta();

    EXPECT_EQ(dialogos->Textos(), QStringList{textos::kUsuarioIncorrecto});
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(login->Ocupado());
    EXPECT_FALSE(Ventana());
    EXPECT_FALSE(fondo->Selector() && fondo->Selector()->isVisible());

    Teclea(QStringLiteral("Supervisor"), QStringLiteral("clave1"));
    Acepta();
    EXPECT_TRUE(Ventana());
}

// The clerk types the name, Enter, the password, Enter, each key to the control holding the focus:
// the first Enter moves on to the password (no refusal for an empty one), the second enters.
TEST_P(Login, EnterEnElUsuarioPasaALaClave)
{
    QApplication::setActiveWindow(login);
    login->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(login));
    const auto teclea = [this](const QString& texto) {
        for (const QChar c : texto) QTest::keyClicks(login->focusWidget(), QString(c));
        QTest::keyClick(login->focusWidget(), Qt::Key_Return);
    };
    ASSERT_EQ(login->focusWidget(), login->findChild<QLineEdit*>(QStringLiteral("TxtUserNM")));
    teclea(QStringLiteral("Supervisor"));
    EXPECT_TRUE(dialogos->Textos().isEmpty());
    EXPECT_EQ(login->focusWidget(), login->findChild<QLineEdit*>(QStringLiteral("PwCompany")));
    EXPECT_FALSE(Ventana());
    teclea(QStringLiteral("clave1"));
    EXPECT_FALSE(dialogos->Textos().contains(textos::kUsuarioIncorrecto));
    EXPECT_TRUE(Ventana());
}

// Clicks the accept again while the first accept is asking its question.
class DialogosQueReentran : public Dialogos {
public:
    explicit DialogosQueReentran(FrmLogin* l) : login(l) { anterior = InstalaDialogos(this); }
    ~DialogosQueReentran() override { InstalaDialogos(anterior); }
    Respuesta Muestra(const MensajeCaja& m) override
    {
        textos << m.texto;
        login->Aceptar();
        return Respuesta::No;
    }
    std::optional<QString> PideTexto(const QString&, const QString&, const QString&) override { return {}; }
    FrmLogin* login;
    Dialogos* anterior = nullptr;
    QStringList textos;
};

TEST_P(Login, UnSegundoClicMientrasCorreNoHaceNada)
{
    // The script differs: a user who is not an administrator is told who can update it, and
    // the click during that message is ignored.
    ASSERT_TRUE(EscribeMarcadorActualizacion(*con, QStringLiteral("viejo\n")));
    Teclea(QStringLiteral("Ana"), QStringLiteral("ana"));
    {
        DialogosQueReentran reentra(login);
        login->Aceptar();
        EXPECT_EQ(reentra.textos.size(), 1);
    }
    EXPECT_TRUE(Ventana());
    EXPECT_EQ(Cuenta(QStringLiteral("AU_Usuario_Hostname")), 1);
}

TEST_P(Login, CancelarVuelveAlSelector)
{
    ASSERT_TRUE(fondo->Selector());
    fondo->Selector()->hide();
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("btnCANCELAR")), Qt::LeftButton);
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(fondo->Selector()->isVisible());
    EXPECT_FALSE(Ventana());
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(Login);
