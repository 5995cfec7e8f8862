// The supervisor password (asked, checked, changed) and the process date it guards.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "base_menus.h"
#include "catalogs/productos.h"
#include "core/basedatos.h"
#include "core/cifrado.h"
#include "core/clave_supervisor.h"
#include "core/hash_clave.h"
#include "core/procedimientos_nucleo.h"
#include "support/configuracion_prueba.h"
#include "platform/controls/stext.h"
#include "platform/sql/guion.h"
#include "shell/clave_supervisor.h"
#include "shell/inicio_sesion.h"
#include "shell/forms/formas_usuarios.h"
#include "shell/forms/frm_clave_supervisor.h"

using namespace provexa;
using namespace provexa::pruebas;
using controles::sText;

namespace {

// An earlier installation's settings keep the supervisor key its values were enciphered under;
// its companies started with that key itself as the password.
const QByteArray kAjustesAnteriores = "[Cifrado]\nSupervisor=BrintoQuelmaDovex\n";
// The same text as the Supervisor key in the settings above, which is why a test below passes it
// to Cifra as both value and key.
const QString kClaveDeFabrica = QStringLiteral("BrintoQuelmaDovex");
// A password an administrator of such a company set.
const QString kClaveInicial = QStringLiteral("Bodega2019x");

// Gives each test a fresh session on company 1, whose password is stored in the enciphered form,
// plus helpers to read that column and drive dialogs. The tests are TEST_P, so each runs once for
// every parameter instantiated at the end.
class ClaveSupervisor : public PruebaMenus {
protected:
    void SetUp() override
    {
        PruebaMenus::SetUp();
        // A skip in the base SetUp returns only from that function; without this check the rest of
        // the set-up would still run.
        if (IsSkipped()) return;
        // An earlier test that ended the program (the chooser's close) leaves every new event
        // loop returning at once; one pass of the application's own loop clears that, so the
        // modal dialogs below really wait.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        // The quit has to be queued before this call, or the loop would have nothing to end it.
        QCoreApplication::exec();
        const auto r = sql::EjecutaArchivoGuion(*con, QStringLiteral(":/db/instalacion/010-nucleo.sql"), true);
        ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
        RegistraProcedimientosSupervisor();
        RegistraProcedimientosInicioSesion();
        RegistraFormasUsuarios();
        gEmpClave = 1;
        gFechaProceso = QDate(2026, 1, 2);
        // The settings go in before the INSERT, which enciphers the password under
        // ClaveCifradoSupervisor().
        ajustes_.emplace(kAjustesAnteriores);
        // A company as an older version left it: the password in its enciphered form.
        ASSERT_GE(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre, "
                                                    "EMP_ClaveSupervisorBodega) VALUES (1, 'Municipio', ?)"),
                                     {Cifra(kClaveInicial, ClaveCifradoSupervisor())}),
                  1);
    }
    // The session values and the product window's check are global to the process, so they are put
    // back here or they would reach the next test.
    void TearDown() override
    {
        gEmpClave = 0;
        gFechaProceso = QDate();
        gClaveSupervisorOK = false;
        PideClaveSupervisorProducto() = {};
        ajustes_.reset();
        PruebaMenus::TearDown();
    }
    // Optional so that SetUp and TearDown decide when the settings apply, instead of the fixture's
    // construction and destruction.
    std::optional<ConfiguracionDePrueba> ajustes_;

    // Reads company 1 whatever gEmpClave says. A failed query or a missing row also gives an empty
    // string, the same as no password.
    QString Almacenada()
    {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT EMP_ClaveSupervisorBodega FROM GEN_Empresa WHERE EMP_Clave = 1"));
        return rs && !rs->EOF_() ? rs->Campo(0).toString() : QString();
    }

    // Runs `accion` on the modal dialog as soon as it shows.
    static void AlMostrarse(std::function<void(QDialog*)> accion)
    {
        // The timer only queues the action, which then runs inside the dialog's own event loop. So
        // this is called before the call that blocks, and `accion` is captured by copy because
        // this function has returned by then. The action must close the dialog, or the blocked
        // call never returns.
        QTimer::singleShot(0, [accion] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            // Keyboard focus needs an active window, and the actions check hasFocus().
            QApplication::setActiveWindow(d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(d)) << "la ventana de la clave no quedó activa";
            accion(d);
        });
    }

    // Selecting everything first makes the text replace what the field held. The closing key
    // matters too: Tab leaves the field, which brings out the notices and corrections the tests
    // look for. A missing field ends only this helper, not the calling test.
    static void Teclea(QWidget* d, const char* campo, const QString& texto, Qt::Key fin = Qt::Key_Tab)
    {
        auto* t = d->findChild<sText*>(QString::fromLatin1(campo));
        ASSERT_NE(t, nullptr) << campo;
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, texto);
        QTest::keyClick(t, fin);
    }
};

TEST_P(ClaveSupervisor, LaFormaAnteriorSeAceptaUnaVezYQuedaComoHash)
{
    EXPECT_FALSE(ComparaClaveSupervisor(ContextoSesion(), QStringLiteral("bodega2019x")));  // case-sensitive
    EXPECT_FALSE(ComparaClaveSupervisor(ContextoSesion(), QString()));
    EXPECT_FALSE(EsHashClave(Almacenada()));  // a refusal changes nothing

    // Starts false so that a true afterwards can only come from the call.
    bool ok = false;
    EXPECT_TRUE(ComparaClaveSupervisor(ContextoSesion(), kClaveInicial, &ok));
    EXPECT_TRUE(ok);
    const QString hash = Almacenada();
    EXPECT_TRUE(EsHashClave(hash));
    EXPECT_TRUE(VerificaHashClave(hash, kClaveInicial));

    EXPECT_TRUE(ComparaClaveSupervisor(ContextoSesion(), kClaveInicial));
    EXPECT_FALSE(ComparaClaveSupervisor(ContextoSesion(), QStringLiteral("otra")));
    // The conversion happens once: neither the later acceptance nor the refusal rewrote the stored
    // hash.
    EXPECT_EQ(Almacenada(), hash);

    // Another company's row is not this one's password.
    gEmpClave = 2;
    // SetUp inserted only company 1. Finding no password for company 2 is an ordinary refusal: the
    // answer is false while `ok` stays true.
    EXPECT_FALSE(ComparaClaveSupervisor(ContextoSesion(), kClaveInicial, &ok));
    EXPECT_TRUE(ok);
}

// The value every company of earlier versions started with opens nothing, in either stored form,
// and goes when typed; a company without a password says who sets it.
TEST_P(ClaveSupervisor, LaDeFabricaNoAbreYSinClaveSeDiceQuienLaFija)
{
    for (const QString& deFabrica : {Cifra(kClaveDeFabrica, kClaveDeFabrica), HashClave(kClaveDeFabrica)}) {
        ASSERT_GE(con->EjecutaCambio(QStringLiteral("UPDATE GEN_Empresa SET EMP_ClaveSupervisorBodega = ?"), {deFabrica}), 1);
        bool ok = false;
        EXPECT_FALSE(ComparaClaveSupervisor(ContextoSesion(), kClaveDeFabrica, &ok));
        EXPECT_TRUE(ok);
        // Typing the value emptied the column; trimmed() lets a column of blanks count as empty
        // too.
        EXPECT_EQ(Almacenada().trimmed(), QString());
        EXPECT_FALSE(ClaveSupervisorFijada(ContextoSesion(), &ok));
        EXPECT_TRUE(ok);
    }
    // With no password stored the answer is SinFijar, even though the new password and its
    // confirmation match and are long enough.
    EXPECT_EQ(CambiaClaveSupervisor(ContextoSesion(), kClaveDeFabrica, QStringLiteral("nueva5"), QStringLiteral("nueva5")),
              CambioClaveSupervisor::SinFijar);
    {
        // The notice depends on what is stored when the window is built. This one is built with
        // the column empty; the one after the UPDATE finds a hash and has no such label.
        FrmConfirmarClaveSupervisor f;
        const auto* aviso = f.findChild<QLabel*>(QStringLiteral("lblSinFijar"));
        ASSERT_NE(aviso, nullptr);
        EXPECT_EQ(aviso->text(), textos::kClaveSupervisorSinFijar);
    }
    ASSERT_GE(con->EjecutaCambio(QStringLiteral("UPDATE GEN_Empresa SET EMP_ClaveSupervisorBodega = ?"),
                                 {HashClave(kClaveInicial)}),
              1);
    FrmConfirmarClaveSupervisor f;
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("lblSinFijar")), nullptr);
}

TEST_P(ClaveSupervisor, PideClaveSupervisorCorrectaIncorrectaYEsc)
{
    struct Caso {
        const char* nombre;
        QString clave;  // empty: Esc
        bool aceptada;
    };
    // The order matters: the last case repeats the right password after a refusal and an Esc, to
    // show that neither carries over.
    const Caso casos[] = {
        {"correcta", kClaveInicial, true},
        {"incorrecta", QStringLiteral("nada de eso"), false},
        {"Esc", QString(), false},
        {"correcta de nuevo: la anterior no cuenta", kClaveInicial, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos->Limpia();
        gClaveSupervisorOK = true;  // a value left over never counts
        AlMostrarse([c](QDialog* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("frmConfirmarClaveSupervisor"));
            auto* aceptar = d->findChild<QPushButton*>(QStringLiteral("btnAceptar"));
            // The button is off while the field is empty and turns on as soon as there is text,
            // right or wrong.
            EXPECT_FALSE(aceptar->isEnabled());
            if (c.clave.isEmpty()) {
                QTest::keyClick(d->findChild<sText*>(QStringLiteral("txtPass")), Qt::Key_Escape);
                return;
            }
            auto* t = d->findChild<sText*>(QStringLiteral("txtPass"));
            EXPECT_EQ(t->echoMode(), QLineEdit::Password);
            t->setFocus();
            QTest::keyClicks(t, c.clave);
            EXPECT_TRUE(aceptar->isEnabled());
            // Return only moves the focus to the button; it doesn't accept, so the click is
            // needed.
            QTest::keyClick(t, Qt::Key_Return);
            EXPECT_TRUE(aceptar->hasFocus());
            aceptar->click();
        });
        EXPECT_EQ(PideClaveSupervisor(), c.aceptada);
        // The flag ends false even after an acceptance, so the answer is in the return value alone
        // and can't serve for a later request.
        EXPECT_FALSE(gClaveSupervisorOK);
        if (c.aceptada) {
            EXPECT_TRUE(dialogos->mostrados.empty());
        } else {
            // Esc counts as a wrong password: both give the same single notice.
            ASSERT_EQ(dialogos->mostrados.size(), 1u);
            EXPECT_EQ(dialogos->mostrados[0].texto, textos::kClaveSupervisorIncorrecta);
            EXPECT_EQ(dialogos->mostrados[0].icono, Icono::Informacion);
        }
    }
}

TEST_P(ClaveSupervisor, ElProductoPideLaMismaClaveDelSupervisor)
{
    // The product window's check is the shell's dialog, installed with the user windows.
    ASSERT_TRUE(PideClaveSupervisorProducto());
    const struct {
        const char* nombre;
        QString clave;
        bool aceptada;
    } casos[] = {
        {"correcta", kClaveInicial, true},
        {"incorrecta", QStringLiteral("otra"), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos->Limpia();
        const QString clave = c.clave;
        AlMostrarse([clave](QDialog* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("frmConfirmarClaveSupervisor"));
            auto* t = d->findChild<sText*>(QStringLiteral("txtPass"));
            t->setFocus();
            QTest::keyClicks(t, clave);
            d->findChild<QPushButton*>(QStringLiteral("btnAceptar"))->click();
        });
        // The first pair of parentheses gets the installed function, the second runs it and blocks
        // until the queued action clicks.
        EXPECT_EQ(PideClaveSupervisorProducto()(), c.aceptada);
        EXPECT_FALSE(gClaveSupervisorOK);
        EXPECT_EQ(dialogos->Cuenta(textos::kClaveSupervisorIncorrecta), c.aceptada ? 0 : 1);
    }
}

TEST_P(ClaveSupervisor, SinDialogoInstaladoNadaSeAcepta)
{
    // Empty functions take the place of both dialogs. With nobody to ask, the flag left at true
    // must not pass for an acceptance.
    InstalaDialogosSupervisor({}, {});
    gClaveSupervisorOK = true;
    EXPECT_FALSE(PideClaveSupervisor());
    EXPECT_EQ(dialogos->Cuenta(textos::kClaveSupervisorIncorrecta), 1);
}

TEST_P(ClaveSupervisor, CambioDeClaveComoTabla)
{
    struct Caso {
        const char* actual;
        const char* nueva;
        const char* confirmacion;
        CambioClaveSupervisor resultado;
    };
    // The rows run in order on one stored password. The first three leave it alone, which is why
    // the fourth can still give the initial one as current. "abcd" matches its confirmation but is
    // too short with 4 characters, while "nueva5" passes with 6. The fifth row runs against the
    // password the fourth stored.
    const Caso casos[] = {
        {"equivocada", "nueva5", "nueva5", CambioClaveSupervisor::ActualIncorrecta},
        {"Bodega2019x", "nueva5", "nueva6", CambioClaveSupervisor::NoCoinciden},
        {"Bodega2019x", "abcd", "abcd", CambioClaveSupervisor::MuyCorta},
        {"Bodega2019x", "nueva5", "nueva5", CambioClaveSupervisor::Cambiada},
        {"BrintoQuelmaDovex", "otra55", "otra55", CambioClaveSupervisor::ActualIncorrecta},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nueva);
        EXPECT_EQ(CambiaClaveSupervisor(ContextoSesion(), QString::fromUtf8(c.actual), QString::fromUtf8(c.nueva),
                                        QString::fromUtf8(c.confirmacion)),
                  c.resultado);
    }
    EXPECT_TRUE(ComparaClaveSupervisor(ContextoSesion(), QStringLiteral("nueva5")));
    EXPECT_FALSE(ComparaClaveSupervisor(ContextoSesion(), kClaveInicial));
    EXPECT_TRUE(EsHashClave(Almacenada()));
    // The procedure itself refuses a short password.
    EXPECT_FALSE(EjecutaSP(gConexion, true, QStringLiteral("GEN_NuevaClaveSupervisor"), {QStringLiteral("abc")}));
    // The password of the fourth row still opens, so the refused call wrote nothing.
    EXPECT_TRUE(ComparaClaveSupervisor(ContextoSesion(), QStringLiteral("nueva5")));
}

TEST_P(ClaveSupervisor, VentanaDeCambioLimpiaLosCamposSegunElError)
{
    // Made with new because WA_DeleteOnClose deletes the window when it closes. The QPointer turns
    // null at that moment, so the last checks can ask about the window without touching a deleted
    // object.
    auto* f = new FrmPasswordSupervisor;
    f->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<FrmPasswordSupervisor> d = f;
    f->show();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    auto* aceptar = f->findChild<QPushButton*>(QStringLiteral("btnAceptar"));
    // Field 0 is the current password, 1 the new one and 2 its confirmation.
    auto campo = [&](int i) { return f->findChild<sText*>(QStringLiteral("txtPass(%1)").arg(i)); };
    EXPECT_FALSE(aceptar->isEnabled());

    // A short text is only noticed.
    Teclea(f, "txtPass(0)", QStringLiteral("mal"));
    EXPECT_EQ(dialogos->Cuenta(textos::kClaveSupervisorLongitud), 1);
    Teclea(f, "txtPass(1)", QStringLiteral("nueva5"));
    // Two filled fields are not enough; the button turns on once the confirmation has text as
    // well.
    EXPECT_FALSE(aceptar->isEnabled());
    Teclea(f, "txtPass(2)", QStringLiteral("nueva5"), Qt::Key_Return);
    EXPECT_TRUE(aceptar->isEnabled());
    EXPECT_TRUE(aceptar->hasFocus());
    aceptar->click();
    EXPECT_EQ(dialogos->Cuenta(textos::kContrasenaSupervisorIncorrecta), 1);
    // A wrong current password clears all three fields and goes back to the first. A confirmation
    // that doesn't match, tried next, keeps the current password and clears only the other two.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(campo(i)->text().isEmpty()) << i;
    EXPECT_TRUE(campo(0)->hasFocus());
    EXPECT_FALSE(aceptar->isEnabled());

    Teclea(f, "txtPass(0)", kClaveInicial);
    Teclea(f, "txtPass(1)", QStringLiteral("nueva5"));
    Teclea(f, "txtPass(2)", QStringLiteral("nueva6"));
    aceptar->click();
    EXPECT_EQ(dialogos->Cuenta(textos::kConfirmacionNoCoincide), 1);
    EXPECT_EQ(campo(0)->text(), kClaveInicial);
    EXPECT_TRUE(campo(1)->text().isEmpty());
    EXPECT_TRUE(campo(2)->text().isEmpty());
    EXPECT_TRUE(campo(1)->hasFocus());

    // Esc asks; No stays, Yes leaves without changing anything.
    dialogos->respuestas = {Respuesta::No, Respuesta::Si};
    QTest::keyClick(campo(1), Qt::Key_Escape);
    EXPECT_EQ(dialogos->Cuenta(textos::kSalirSinCambiarContrasena), 1);
    EXPECT_TRUE(f->isVisible());
    QTest::keyClick(campo(1), Qt::Key_Escape);
    QApplication::processEvents();
    // Closing only queues the deletion, and processEvents() may leave it waiting; this delivers
    // it. From here on `f` may be gone, so only `d` is used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!d || !d->isVisible());
    EXPECT_TRUE(ComparaClaveSupervisor(ContextoSesion(), kClaveInicial));
}

TEST_P(ClaveSupervisor, VentanaDeCambioGuarda)
{
    // On the stack and without WA_DeleteOnClose, so the object outlives its closing and
    // isVisible() can still be asked.
    FrmPasswordSupervisor f;
    f.show();
    Teclea(&f, "txtPass(0)", kClaveInicial);
    Teclea(&f, "txtPass(1)", QStringLiteral("Nueva-5"));
    Teclea(&f, "txtPass(2)", QStringLiteral("Nueva-5"));
    f.findChild<QPushButton*>(QStringLiteral("btnAceptar"))->click();
    EXPECT_EQ(dialogos->Cuenta(textos::kContrasenaSupervisorModificada), 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(ComparaClaveSupervisor(ContextoSesion(), QStringLiteral("Nueva-5")));
}

TEST_P(ClaveSupervisor, FechaDeProcesoFuturaQuedaEnHoy)
{
    // Taken once, so that the calls and the expected values share the same day.
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(FechaProcesoPermitida(hoy.addDays(1), hoy), hoy);
    EXPECT_EQ(FechaProcesoPermitida(hoy, hoy), hoy);
    EXPECT_EQ(FechaProcesoPermitida(hoy.addDays(-30), hoy), hoy.addDays(-30));

    FrmCambiaFechaProceso f;
    f.show();
    auto* fecha = f.findChild<sText*>(QStringLiteral("txtFecha"));
    EXPECT_EQ(fecha->Text().toDate(), gFechaProceso);  // none stored yet: the session's
    struct Caso {
        QDate tecleada;
        QDate queda;
        bool aviso;
    };
    // One window serves the three rounds. Tomorrow is replaced by today with a notice when Tab
    // leaves the field; today and three days ago stay as typed, without one.
    for (const Caso& c : {Caso{hoy.addDays(1), hoy, true}, Caso{hoy, hoy, false}, Caso{hoy.addDays(-3), hoy.addDays(-3), false}}) {
        SCOPED_TRACE(c.tecleada.toString(Qt::ISODate).toStdString());
        dialogos->Limpia();
        Teclea(&f, "txtFecha", c.tecleada.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(fecha->Text().toDate(), c.queda);
        EXPECT_EQ(dialogos->Cuenta(textos::kFechaProcesoFutura), c.aviso ? 1 : 0);
    }
}

TEST_P(ClaveSupervisor, LaFechaCambiaSoloConLaClave)
{
    // Yesterday, because a future date would be turned into today and the test would no longer
    // follow the date it typed.
    const QDate nueva = QDate::currentDate().addDays(-1);
    FrmCambiaFechaProceso f;
    f.show();
    Teclea(&f, "txtFecha", nueva.toString(QStringLiteral("dd/MM/yyyy")));
    Teclea(&f, "txtMotivo", QStringLiteral("Cierre de mes"));
    Teclea(&f, "txtPass", QStringLiteral("equivocada"));
    auto* aceptar = f.findChild<QPushButton*>(QStringLiteral("btnAceptar"));
    EXPECT_TRUE(aceptar->isEnabled());
    aceptar->click();
    EXPECT_EQ(dialogos->Cuenta(textos::kContrasenaIncorrecta), 1);
    EXPECT_EQ(dialogos->mostrados.back().icono, Icono::Critico);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.findChild<sText*>(QStringLiteral("txtPass"))->text().isEmpty());
    EXPECT_EQ(gFechaProceso, QDate(2026, 1, 2));
    bool ok = false;
    // An invalid date with `ok` true means that nothing is stored yet, as opposed to a read that
    // failed.
    EXPECT_FALSE(LeeFechaProceso(&ok).isValid());
    EXPECT_TRUE(ok);

    // Only the password is typed again: the refusal cleared that field, while the date and the
    // reason stayed.
    Teclea(&f, "txtPass", kClaveInicial);
    aceptar->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(gFechaProceso, nueva);
    EXPECT_EQ(LeeFechaProceso(), nueva);
    const auto rs = con->Ejecuta(QStringLiteral("SELECT FPR_Motivo, FPR_FechaCambio FROM GEN_FechaProceso"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(QStringLiteral("FPR_Motivo")).toString(), QStringLiteral("Cierre de mes"));
    EXPECT_EQ(rs->Campo(QStringLiteral("FPR_FechaCambio")).toDate(), QDate::currentDate());

    // Opened again (as a document form does), the dialog shows the date in force; Esc keeps it.
    gFechaProceso = QDate(2020, 1, 1);
    // The session's date was just set to one that differs from the stored date, so seeing `nueva`
    // here proves that the dialog reads the stored one.
    AlMostrarse([nueva](QDialog* d) {
        EXPECT_EQ(d->findChild<sText*>(QStringLiteral("txtFecha"))->Text().toDate(), nueva);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    PideCambioFechaProceso();
    // Esc leaves both dates as they were: the session keeps 2020 and the table keeps `nueva`,
    // although the dialog was showing a different date from the session's.
    EXPECT_EQ(gFechaProceso, QDate(2020, 1, 1));
    EXPECT_EQ(LeeFechaProceso(), nueva);
}

}  // namespace

// Supplies the parameters for the suite; googletest doesn't run TEST_P bodies without an
// instantiation.
PROVEXA_INSTANCIA_MOTORES(ClaveSupervisor);
