// The database initialisation window: its password exactly as set (any other text or letter
// case changes nothing), the step and progress shown only while the work runs, the outcome
// messages; a picture mid-run at 1366x768 is written when PROVEXA_CAPTURAS names a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStringList>
#include <QTest>
#include <vector>

#include "../assets/pantalla_activos.h"
#include "admin/forms/formas_admin.h"
#include "admin/forms/frm_inicializar_base_datos.h"
#include "admin/inicializa_bd.h"
#include "base_inicializacion.h"
#include "core/forms/registro_formas.h"
#include "core/claves_empresa.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/programa/carpeta.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Mixing upper and lower case makes toUpper and toLower give two different strings, INI-PRUEBA7
// and ini-prueba7, so the letter-case attempts below really differ from the stored password.
const QString kClaveVentanaInicializacion = QStringLiteral("Ini-Prueba7");

// Every test starts with the forms registered and a known password stored. A test about a missing
// password therefore has to remove it first.
class VentanaInicializacion : public PruebaInicializacion {
protected:
    void SetUp() override
    {
        PruebaInicializacion::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this check the lines below would still run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraFormasAdministracion();
        ASSERT_TRUE(GuardaClaveEmpresa(*con, admin::kAjusteClaveInicializacion, kClaveVentanaInicializacion,
                                       accion_clave::kFijada, 1));
    }
    // EXPECT is used because a fatal ASSERT cannot appear in a function that returns a value. A
    // missing form, or one of another type, comes back as null, so each caller asserts the pointer
    // before using it.
    frmInicializarBaseDatos* Abre()
    {
        auto* f = qobject_cast<frmInicializarBaseDatos*>(AbreForma(QStringLiteral("frmInicializarBaseDatos")));
        EXPECT_TRUE(f);
        return f;
    }
};

// No value is shipped: until the administrator sets one, nothing initialises the database.
TEST_P(VentanaInicializacion, SinClaveFijadaNadaInicializa)
{
    ASSERT_TRUE(QuitaClaveEmpresa(*con, admin::kAjusteClaveInicializacion, accion_clave::kQuitada, 1));
    EXPECT_FALSE(ValorConfiguracionEnviado(admin::kAjusteClaveInicializacion).isValid());
    EXPECT_FALSE(admin::ClaveInicializacionCorrecta(*con, kClaveVentanaInicializacion, gUsuarioID));
    // With no password stored, an empty entry must not pass as equal to the absent one.
    EXPECT_FALSE(admin::ClaveInicializacionCorrecta(*con, QString(), gUsuarioID));
    // The window says that no password is set and who sets it, not that it was wrong.
    auto* f = Abre();
    ASSERT_TRUE(f);
    // Row count before the click. The same count afterwards shows that the refused attempt deleted
    // nothing.
    const long kardex = Cuenta(QStringLiteral("INV_Kardex"));
    f->txtContrasena->setText(kClaveVentanaInicializacion);
    f->btnAceptar->click();
    // Fatal, because front() on an empty list would be undefined behaviour.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    const QString dicho = dialogos.mostrados.front().texto;
    EXPECT_TRUE(dicho.startsWith(QStringLiteral("Aún no hay contraseña de inicialización de la base de datos"))) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains(QStringLiteral("administrador"))) << dicho.toStdString();
    EXPECT_TRUE(dicho.contains(admin::kAjusteClaveInicializacion)) << dicho.toStdString();
    EXPECT_EQ(Cuenta(QStringLiteral("INV_Kardex")), kardex);
    f->close();
}

TEST_P(VentanaInicializacion, OtraClaveOLaMismaEnOtrasLetrasNoCambiaNada)
{
    auto* f = Abre();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Inicializar Base de Datos"));
    EXPECT_EQ(f->txtContrasena->echoMode(), QLineEdit::Password);
    // isVisible would be false for any control in a window not yet shown and so prove nothing.
    // isVisibleTo(f) asks whether the control would appear once f is shown.
    EXPECT_FALSE(f->lblProceso->isVisibleTo(f));
    EXPECT_FALSE(f->PBMenu->isVisibleTo(f));
    const long kardex = Cuenta(QStringLiteral("INV_Kardex"));
    // The attempts are empty text, another word, the password in capitals, in small letters, and
    // with one space added. The last fails only if the entry is compared without trimming.
    for (const QString& tecleada : {QString(), QStringLiteral("otra"), kClaveVentanaInicializacion.toUpper(),
                                    kClaveVentanaInicializacion.toLower(), kClaveVentanaInicializacion + u' '}) {
        SCOPED_TRACE(tecleada.toStdString());
        // The recorded dialogs add up, so without this the second attempt would find two messages
        // where exactly one is expected.
        dialogos.Limpia();
        f->txtContrasena->setText(tecleada);
        f->btnAceptar->click();
        ASSERT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Contraseña incorrecta")});
        EXPECT_EQ(dialogos.mostrados.front().titulo, f->windowTitle());
        EXPECT_EQ(dialogos.mostrados.front().icono, Icono::Informacion);
        // A refusal empties the field, which is why each pass types its text again.
        EXPECT_TRUE(f->txtContrasena->text().isEmpty());
        EXPECT_EQ(Cuenta(QStringLiteral("INV_Kardex")), kardex);
    }
    f->close();
}

TEST_P(VentanaInicializacion, LaClaveExactaVaciaLaBaseMostrandoElAvance)
{
    auto* f = Abre();
    ASSERT_TRUE(f);
    QMainWindow ventana;
    // The form must really be on screen here, since the pause handler checks isVisible, which
    // needs every parent window shown as well.
    QMdiSubWindow* sub = MuestraActivosEn1366x768(ventana, f);
    QApplication::processEvents();
    EXPECT_LE(sub->sizeHint().width(), 1366);
    EXPECT_LE(sub->sizeHint().height(), 728);

    // No real waits: each pause looks at the window instead.
    std::vector<int> valores;
    // Once false it stays false, so a single pause with a hidden control or an enabled button
    // fails the test. It would also stay true if no pause ever ran; the check that valores is not
    // empty covers that.
    bool visibles = true;
    bool capturada = false;
    // Runs inside click(), while the work is under way, and ignores the requested wait. It
    // captures locals by reference, so the form must not call it after this test ends.
    f->pausa = [&](int) {
        visibles = visibles && f->lblProceso->isVisible() && f->PBMenu->isVisible() && !f->btnAceptar->isEnabled();
        valores.push_back(f->PBMenu->value());
        if (!capturada && f->lblProceso->text() == QStringLiteral("Proceso: Borrando existencias")) {
            capturada = true;
            // Lets pending repaints happen first, so the picture shows the current step and
            // progress.
            QApplication::processEvents();
            GuardaCapturaActivos(ventana.grab(), QStringLiteral("frmInicializarBaseDatos"));
        }
    };
    f->txtContrasena->setText(kClaveVentanaInicializacion);
    f->btnAceptar->click();
    EXPECT_TRUE(capturada);
    EXPECT_TRUE(visibles);
    // Equal neighbours pass: 100, 100, 250 is accepted, while 250, 100 is not. The bar may stand
    // still but never go back.
    EXPECT_TRUE(std::is_sorted(valores.begin(), valores.end()));
    ASSERT_FALSE(valores.empty());
    // The value is read during the last pause, so the bar must reach 1000 while it is still on
    // view, before the window hides it.
    EXPECT_EQ(valores.back(), 1000);
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Proceso concluido satisfactoriamente")});
    EXPECT_FALSE(f->lblProceso->isVisible());
    EXPECT_FALSE(f->PBMenu->isVisible());
    EXPECT_TRUE(f->btnAceptar->isEnabled());
    EXPECT_TRUE(f->txtContrasena->text().isEmpty());
    for (const QString& t : admin::TablasInicializadas()) EXPECT_EQ(Cuenta(t), 0) << t.toStdString();

    // Another workstation connected: the refusal, with nothing deleted.
    InstalaEstacionesDePrueba();
    Sql(QStringLiteral("INSERT INTO AU_Usuario_Hostname (Usuario_ID, HostName, UltimaActividad) VALUES (2, 'OTRA', ?)"),
        {QDateTime::currentDateTime()});
    // The single row gives the refused run something to delete. Finding exactly 1 afterwards also
    // shows that the first run left this table empty.
    Sql(QStringLiteral("INSERT INTO GEN_FolioUtilizado (EMP_Clave, FOU_NombreComputadora, FOU_ForClave, FOU_Folio) VALUES "
                       "(1, 'OTRA', 1, 5)"));
    dialogos.Limpia();
    // The finished run emptied the field. The correct password is typed again, so the refusal can
    // come only from the other workstation.
    f->txtContrasena->setText(kClaveVentanaInicializacion);
    f->btnAceptar->click();
    ASSERT_EQ(dialogos.Textos(), QStringList{admin::textos_inicializacion::kEstacionesConectadas});
    EXPECT_EQ(Cuenta(QStringLiteral("GEN_FolioUtilizado")), 1);
    EXPECT_FALSE(f->lblProceso->isVisible());
    f->close();
}

}  // namespace

// TEST_P bodies run only for the parameters an instantiation supplies, so without this line none
// of the tests above would execute.
PROVEXA_INSTANCIA_MOTORES(VentanaInicializacion);
