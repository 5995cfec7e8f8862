// The authorisation passwords, kept by the company: own password and master of each dialog,
// letter case and blanks, a change that counts from the next opening and is logged, a dialog
// that nothing opens until the master is set, files of the program folder that open nothing,
// and refusals logged without what was typed; the dialog's three attempts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "core/archivo_psw.h"
#include "core/bitacora.h"
#include "core/claves_empresa.h"
#include "core/hash_clave.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/programa/carpeta.h"
#include "requests/claves_autorizacion.h"
#include "requests/forms/dialogos_autorizacion.h"
#include "support/base_prueba.h"
#include "support/claves_prueba.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

// The program log's lines while the test runs.
QStringList gBitacora;
// Qt takes a plain function pointer here, so the handler cannot reach the fixture and stores its
// lines in a file-level list. It does not call the handler it replaces, and it drops the message
// type, so the tests can check a line's text but not its level.
void Captura(QtMsgType, const QMessageLogContext&, const QString& m) { gBitacora << m; }

// Fixture that points process-wide state (the connection, the user and Qt's message handler) at
// one test and puts it back afterwards. The tests then build ClaveAutorizacion objects directly,
// with no dialog on screen.
class ClavesAutorizacion : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        // A skip inside the base SetUp returns only from that function, so it has to be asked
        // about here. Without the check the next lines would use a connection that may not exist.
        if (IsSkipped()) return;
        const auto r = CopiaEsquemaInstalado();
        ASSERT_TRUE(r.ok) << r.error.descripcion.toStdString();
        gConexion = con;
        usuarioAntes_ = gUsuarioID;
        // The log checks expect this number in BCL_Usuario. Clave() reads the global each time it
        // is called, so the value has to be in place before the first password object is built.
        gUsuarioID = 5;
        gBitacora.clear();
        // Installed last, after the list is emptied, so that gBitacora holds neither the lines of
        // an earlier test nor those of the schema copy above.
        anterior_ = qInstallMessageHandler(Captura);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a skipped or failed SetUp. In that case anterior_ is
        // still null, which qInstallMessageHandler takes as a request for Qt's default handler.
        qInstallMessageHandler(anterior_);
        gUsuarioID = usuarioAntes_;
        // The global lets go of the connection before the base class tears down its own side, so
        // it does not carry this test's database into the next one.
        gConexion.reset();
        for (const QString& f : archivos_) QFile::remove(f);
        PruebaConMotor::TearDown();
    }
    // A file of the program folder, removed when the test ends.
    void EscribeArchivo(const QString& nombre, const QByteArray& contenido)
    {
        // The name is appended with nothing in between, so this relies on CarpetaPrograma() ending
        // in a separator.
        const QString ruta = CarpetaPrograma() + nombre;
        QFile f(ruta);
        // An ASSERT in a helper leaves only the helper: the test that called it goes on, with the
        // failure recorded. A file that could not be opened is not added to the removal list.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        archivos_ << ruta;
    }
    // Each call builds a new object, which is how these tests stand for a new opening of the
    // dialog: an object keeps the passwords it read, and only the next one sees a change.
    // Direction 0 goes with the dialogs whose password is not kept by direction.
    ClaveAutorizacion Clave(ClaveDialogo d, int direccion = 0) { return ClaveAutorizacion(*con, d, direccion, gUsuarioID); }
    QtMessageHandler anterior_ = nullptr;
    long usuarioAntes_ = 0;
    QStringList archivos_;
};

}  // namespace

// Runs without FijaMaestrasDePrueba, so the company has no master at all. Passwords are planted in
// the places outside the database, and each of them must be refused when typed.
TEST_P(ClavesAutorizacion, SinMaestraNadaAbreLaAutorizacionNiLosArchivosDeLaCarpeta)
{
    // What older versions read: a conf hash of "INTRUSA" as the prefix, a direction's file.
    ASSERT_TRUE(GuardaConfiguracion(QStringLiteral("Autorizacion/PrefijoDireccion"), HashClave(QStringLiteral("INTRUSA"))));
    // The two files differ in form: this one holds a bare hash, the next a ciphered line with its
    // line end. The plain text of each is typed further down, so a refusal shows that the file was
    // not consulted.
    EscribeArchivo(QStringLiteral("AutDIR1.PSW"), HashClave(QStringLiteral("Intrusa")).toUtf8());
    EscribeArchivo(QStringLiteral("AutCOMPRAS.PSW"), CifraLineaPSW(QStringLiteral("Vieja")) + "\r\n");
    // In order: the planted prefix followed by key 1, the text behind the planted file, the master
    // that would open direction 1 if the test masters were set, the key alone, and a null string.
    // The last two would get through if a missing master were treated as an empty prefix.
    for (const QString& tecleado : {QStringLiteral("INTRUSA1"), QStringLiteral("Intrusa"), QStringLiteral("QDIRECC1"),
                                    QStringLiteral("1"), QString()}) {
        SCOPED_TRACE(tecleado.toStdString());
        ClaveAutorizacion clave = Clave(ClaveDialogo::Direccion, 1);
        EXPECT_TRUE(clave.Cerrado());
        EXPECT_FALSE(clave.Acepta(tecleado));
    }
    // The purchasing password is not kept by direction, so it is checked apart: it must refuse the
    // content of its own planted file too, and its help text must say that nothing opens it.
    ClaveAutorizacion compras = Clave(ClaveDialogo::Compras);
    EXPECT_FALSE(compras.Acepta(QStringLiteral("Vieja")));
    EXPECT_FALSE(compras.Acepta(QStringLiteral("MBLYQDTE")));  // the value older versions shipped
    EXPECT_TRUE(compras.AyudaPrimeraContrasena().contains(QStringLiteral("nada abre esta autorización")))
        << compras.AyudaPrimeraContrasena().toStdString();
    // The planted prefix lives in the configuration file, which EscribeArchivo did not write and
    // TearDown therefore does not remove. Left there, it would be present in the tests that
    // follow.
    QFile::remove(CarpetaPrograma() + QStringLiteral("Provexa.conf"));
}

// Table test of what each dialog accepts. The own password is compared exactly after its outer
// blanks are trimmed, while the master is compared without regard to letter case. For a direction
// or sub-direction the master is a prefix followed by the key.
TEST_P(ClavesAutorizacion, CadaDialogoAceptaSuClaveYSuMaestra)
{
    // The masters come first because an opening reads them when it is built, and the loop below
    // builds one opening for each case.
    FijaMaestrasDePrueba(*con);
    // Own passwords of the dialogs that have one in this test.
    ASSERT_TRUE(Clave(ClaveDialogo::Stock).Cambia(QStringLiteral("Almacen9")));
    ASSERT_TRUE(Clave(ClaveDialogo::Direccion, 12).Cambia(QStringLiteral("Dir12")));
    // One attempt: the dialog and direction that are opened, the text typed, and whether it must
    // be accepted. The name is used only to tell a failing row apart.
    struct Caso {
        const char* nombre;
        ClaveDialogo dialogo;
        int direccion;
        QString tecleado;
        bool acepta;
    };
    // The refused rows keep neighbours apart. The prefix of the sub-direction does not open the
    // direction, nor the other way round, and direction 12's own password does not open
    // sub-direction 12 although the key is the same. The last row types the master of direction 21
    // at direction 1: the whole key has to match, not just its final digit.
    const Caso casos[] = {
        {"compras sin la suya: maestra en minúsculas", ClaveDialogo::Compras, 0, QStringLiteral("mblyqdte"), true},
        {"compras sin la suya: otra clave", ClaveDialogo::Compras, 0, QStringLiteral("otra"), false},
        {"compras sin la suya: vacía", ClaveDialogo::Compras, 0, QString(), false},
        {"stock: la guardada con blancos alrededor", ClaveDialogo::Stock, 0, QStringLiteral("  Almacen9 "), true},
        {"stock: la guardada en otras mayúsculas", ClaveDialogo::Stock, 0, QStringLiteral("almacen9"), false},
        {"stock: su maestra", ClaveDialogo::Stock, 0, QStringLiteral("QrVwPz"), true},
        {"stock: la maestra de compras", ClaveDialogo::Stock, 0, QStringLiteral("MBLYQDTE"), false},
        {"subdirección 12: prefijo y clave", ClaveDialogo::Subdireccion, 12, QStringLiteral("qsubdir12"), true},
        {"subdirección 12: la de otra dirección", ClaveDialogo::Subdireccion, 12, QStringLiteral("QSUBDIR7"), false},
        {"subdirección 12: el prefijo solo", ClaveDialogo::Subdireccion, 12, QStringLiteral("QSUBDIR"), false},
        {"subdirección 12: la maestra de dirección", ClaveDialogo::Subdireccion, 12, QStringLiteral("QDIRECC12"), false},
        {"subdirección 12: la clave de dirección no vale", ClaveDialogo::Subdireccion, 12, QStringLiteral("Dir12"), false},
        {"dirección 12: su clave", ClaveDialogo::Direccion, 12, QStringLiteral("Dir12"), true},
        {"dirección 12: su maestra", ClaveDialogo::Direccion, 12, QStringLiteral("QDirecc12"), true},
        {"dirección 7: la clave de la 12", ClaveDialogo::Direccion, 7, QStringLiteral("Dir12"), false},
        {"dirección 7: su maestra", ClaveDialogo::Direccion, 7, QStringLiteral("QDIRECC7"), true},
        {"dirección 1: la maestra de la 21", ClaveDialogo::Direccion, 1, QStringLiteral("QDIRECC21"), false},
    };
    // A new object for each row keeps the cases independent of their order: no row depends on what
    // an earlier one typed.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Clave(c.dialogo, c.direccion).Acepta(c.tecleado), c.acepta);
    }
    // No file of the program folder is made or read.
    EXPECT_TRUE(QDir(CarpetaPrograma()).entryList({QStringLiteral("*.PSW")}, QDir::Files).isEmpty());
}

// Follows one password through three openings. Each ClaveAutorizacion object works with what it
// read when built, and the log table is compared at the end with the whole sequence.
TEST_P(ClavesAutorizacion, ElCambioValeDesdeLaSiguienteAperturaYQuedaEnLaBitacora)
{
    FijaMaestrasDePrueba(*con);
    ClaveAutorizacion abierta = Clave(ClaveDialogo::Compras);
    ASSERT_TRUE(abierta.Acepta(QStringLiteral("MBLYQDTE")));
    // Stored without its outer blanks: the next opening accepts the same word typed without them.
    ASSERT_TRUE(abierta.Cambia(QStringLiteral("  Nueva1 ")));
    EXPECT_FALSE(abierta.Acepta(QStringLiteral("Nueva1")));  // this opening keeps what it read
    bool ok = false;
    // Reads the stored value straight from the company's data, past the ClaveAutorizacion object.
    // An Argon2id hash carries its own salt, so the test checks the prefix and the absence of the
    // typed word, not a fixed text.
    const QString hash = HashClaveEmpresa(*con, QStringLiteral("AutCOMPRAS"), ok);
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(hash.contains(QStringLiteral("Nueva1")));

    // The second opening takes both the new password and the master: setting an own password does
    // not retire the master.
    ClaveAutorizacion siguiente = Clave(ClaveDialogo::Compras);
    EXPECT_TRUE(siguiente.Acepta(QStringLiteral("Nueva1")));
    EXPECT_TRUE(siguiente.Acepta(QStringLiteral("mblyqdte")));
    ASSERT_TRUE(siguiente.Cambia(QStringLiteral("Otra2")));
    ClaveAutorizacion tercera = Clave(ClaveDialogo::Compras);
    EXPECT_FALSE(tercera.Acepta(QStringLiteral("Nueva1")));
    EXPECT_TRUE(tercera.Acepta(QStringLiteral("Otra2")));
    // Blanks alone are trimmed to nothing, and an empty password is refused. The log below has no
    // entry for this call.
    EXPECT_FALSE(tercera.Cambia(QStringLiteral("   ")));

    // Who changed it, from where and when; never the value.
    const auto rs = con->Ejecuta(QStringLiteral("SELECT BCL_Accion, BCL_Usuario, BCL_Estacion, BCL_Fecha FROM "
                                                "GEN_BitacoraClaves WHERE BCL_Clave = 'AutCOMPRAS' ORDER BY BCL_ID"));
    ASSERT_TRUE(rs);
    // Four entries are expected, by BCL_ID: the first password set, its refusal by the opening
    // that had not read it, the change made by the second opening, and the refusal of the replaced
    // password by the third. Accepted passwords leave no entry.
    QStringList acciones;
    // With no rows the loop would check nothing and pass in silence; the comparison of the whole
    // list after it is what catches that.
    for (; !rs->EOF_(); rs->MoveNext()) {
        acciones << rs->Campo(QStringLiteral("BCL_Accion")).toString();
        EXPECT_EQ(rs->Campo(QStringLiteral("BCL_Usuario")).toInt(), 5);
        EXPECT_EQ(rs->Campo(QStringLiteral("BCL_Estacion")).toString(), NombreEstacionSistema());
        // Two minutes either way leave room for a slow run and for a small difference between the
        // clocks of the program and the database.
        EXPECT_LE(qAbs(rs->Campo(QStringLiteral("BCL_Fecha")).toDateTime().secsTo(QDateTime::currentDateTime())), 120);
    }
    // The refused "Nueva1" of the third opening is there too.
    EXPECT_EQ(acciones, (QStringList{accion_clave::kFijada, accion_clave::kNoAceptada, accion_clave::kCambiada,
                                     accion_clave::kNoAceptada}));
}

// A refusal leaves two traces, one in the program log caught by Captura and one in the company's
// table. The first must name the password concerned without repeating the text that was typed.
TEST_P(ClavesAutorizacion, UnRechazoQuedaEnLaBitacoraSinLoTecleado)
{
    FijaMaestrasDePrueba(*con);
    ClaveAutorizacion clave = Clave(ClaveDialogo::Stock);
    EXPECT_FALSE(clave.Acepta(QStringLiteral("Intento-Secreto")));
    ASSERT_FALSE(gBitacora.isEmpty());
    EXPECT_TRUE(gBitacora.join(QLatin1Char('\n')).contains(QStringLiteral("AutSTOCK")));
    EXPECT_FALSE(gBitacora.join(QLatin1Char('\n')).contains(QStringLiteral("Intento-Secreto")));
    // The company's log says who was refused, where and when.
    const auto rs = con->Ejecuta(QStringLiteral("SELECT BCL_Usuario, BCL_Estacion, BCL_Fecha FROM GEN_BitacoraClaves "
                                                "WHERE BCL_Clave = 'AutSTOCK' AND BCL_Accion = ?"),
                                 {accion_clave::kNoAceptada});
    // Both parts are needed before the fields are read: the query has to have run, and it has to
    // have returned a row. The fields are then read by position, in the order of the SELECT.
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(0).toInt(), 5);
    EXPECT_EQ(rs->Campo(1).toString(), NombreEstacionSistema());
    EXPECT_LE(qAbs(rs->Campo(2).toDateTime().secsTo(QDateTime::currentDateTime())), 120);
}

namespace {

// Adds the stock dialog on screen to the password fixture, with the test masters set. Message
// boxes and status-line notices are collected in dialogos, so no test waits for a person to
// answer.
class DialogoStock : public ClavesAutorizacion {
protected:
    void SetUp() override
    {
        ClavesAutorizacion::SetUp();
        // A fatal failure in the parent SetUp also returns only from there, so it is checked along
        // with the skip before a dialog is opened over a missing schema.
        if (IsSkipped() || HasFatalFailure()) return;
        FijaMaestrasDePrueba(*con);
        d = new SolicAutSTOCK(45);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->show();
        QApplication::setActiveWindow(d);
        // Focus and key events depend on the window being active, and activation arrives through
        // the event loop, so the tests must not type before this wait ends.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    }
    void TearDown() override
    {
        if (d) d->close();
        QApplication::processEvents();
        // processEvents alone does not deliver deferred deletions when called outside a running
        // event loop. They are sent by hand so that the dialog is gone before the parent TearDown
        // takes the connection away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClavesAutorizacion::TearDown();
    }
    // Types as a user does and ends with a key that leaves or confirms the field, which is what
    // triggers the password check. Clearing first stops the text of a refused attempt from being
    // joined to the new one.
    void Teclea(QLineEdit* t, const QString& texto, Qt::Key fin = Qt::Key_Return)
    {
        t->setFocus();
        t->clear();
        QTest::keyClicks(t, texto);
        QTest::keyClick(t, fin);
    }
    // With WA_DeleteOnClose the dialog destroys itself after closing; the QPointer then becomes
    // null, and TearDown can tell that there is nothing left to close.
    QPointer<SolicAutSTOCK> d;
    DialogosGuionados dialogos;
};

}  // namespace

// Return and Tab must each count as one attempt, so the second password is ended with Tab. The
// first two refusals show no box; the third shows one and closes the dialog as rejected.
TEST_P(DialogoStock, TresIntentosCierranSinAceptar)
{
    EXPECT_EQ(d->lblSolicitud->text(), QStringLiteral("45"));
    EXPECT_FALSE(d->btnACEPTAR->isEnabled());
    Teclea(d->txtCONTRASENA, QStringLiteral("uno"));
    Teclea(d->txtCONTRASENA, QStringLiteral("dos"), Qt::Key_Tab);
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(d->Intentos(), 2);
    // Each refusal is told in the status line, not only by a beep.
    EXPECT_EQ(dialogos.avisos, (QStringList{QStringLiteral("Contraseña incorrecta: intento 1 de 3."),
                                            QStringLiteral("Contraseña incorrecta: intento 2 de 3.")}));
    Teclea(d->txtCONTRASENA, QStringLiteral("tres"));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, solicitudes::textos::claves::kTresIntentos);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("CONTRASEÑA"));
    // Closing only posts the deletion, so the object is still there and its result can be read.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_FALSE(d->isVisible());
}

// Goes through the whole change: one refusal, the master, a mismatched pair, a matching pair, and
// acceptance of the dialog. One earlier failure must not stand in the way of the master.
TEST_P(DialogoStock, AceptaConLaMaestraYCambiaLaClaveParaLaSiguienteVez)
{
    Teclea(d->txtCONTRASENA, QStringLiteral("mal"));
    Teclea(d->txtCONTRASENA, QStringLiteral("qrvwpz"));
    EXPECT_FALSE(d->txtCONTRASENA->isEnabled());
    ASSERT_TRUE(d->btnACEPTAR->isEnabled());
    QTest::mouseClick(d->btnCONTRASENA, Qt::LeftButton);
    ASSERT_TRUE(d->FrameCONTRASENA->isVisible());
    Teclea(d->txtCONTRASENA1, QStringLiteral("Stock7"));
    Teclea(d->txtCONTRASENA2, QStringLiteral("Stock8"));
    // The size is asserted, not just expected, because the next line reads the first element. At
    // this point the mismatch is the only box shown.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, solicitudes::textos::claves::kContrasenaDistinta);
    // Leaving the check with Tab puts the focus on the frame's Aceptar, where Return stores it.
    Teclea(d->txtCONTRASENA2, QStringLiteral("Stock7"), Qt::Key_Tab);
    ASSERT_TRUE(d->btnACEPTAR1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), d->btnACEPTAR1);
    QTest::keyClick(d->btnACEPTAR1, Qt::Key_Return);
    EXPECT_FALSE(d->FrameCONTRASENA->isVisible());
    EXPECT_EQ(dialogos.Textos().value(dialogos.Textos().size() - 1), solicitudes::textos::claves::kContrasenaGrabada);
    QTest::mouseClick(d->btnACEPTAR, Qt::LeftButton);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // A new object reads the password back from the database, so this checks that it was stored
    // and not merely accepted by the open dialog.
    EXPECT_TRUE(Clave(ClaveDialogo::Stock).Acepta(QStringLiteral("Stock7")));
}

// The change frame opens inside a dialog that grows to hold it: on a 1366x768 screen its fields
// take a password's width and its buttons are whole; hiding it gives the room back.
TEST_P(DialogoStock, ElMarcoDeCambioCabeEntero)
{
    Teclea(d->txtCONTRASENA, QStringLiteral("qrvwpz"));
    QTest::mouseClick(d->btnCONTRASENA, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(d->FrameCONTRASENA->isVisible());
    // Height with the frame open, kept to check at the end that the dialog really shrinks.
    const int abierto = d->height();
    EXPECT_LE(d->frameGeometry().width(), 1366);
    EXPECT_LE(d->frameGeometry().height(), 768);
    for (QLineEdit* t : {d->txtCONTRASENA1, d->txtCONTRASENA2}) {
        EXPECT_GE(t->width(), 150) << t->objectName().toStdString();
        EXPECT_GE(t->height(), t->sizeHint().height()) << t->objectName().toStdString();
    }
    for (QWidget* b : {static_cast<QWidget*>(d->btnACEPTAR1), static_cast<QWidget*>(d->btnCANCELAR1)}) {
        // The button sits inside the frame, so its own position is relative to that frame. mapTo
        // turns it into dialog coordinates before it is compared with the dialog's rectangle.
        const QRect enDialogo(b->mapTo(d.data(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(d->rect().contains(enDialogo)) << b->objectName().toStdString();
        EXPECT_GE(b->height(), b->sizeHint().height()) << b->objectName().toStdString();
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
    }
    // With the variable set the frame is closed by storing the password, which gives two pictures;
    // without it, by its Cancelar button. Both ways must leave the frame hidden, so the checks
    // after the branch hold for either.
    if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
        Teclea(d->txtCONTRASENA1, QStringLiteral("Stock7"));
        // Typed without an ending key, so that the picture shows both fields filled before Return
        // stores the password and hides the frame.
        QTest::keyClicks(d->txtCONTRASENA2, QStringLiteral("Stock7"));
        EXPECT_TRUE(d->grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QStringLiteral("/SolicAut_cambio.png")));
        QTest::keyClick(d->txtCONTRASENA2, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(d->grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QStringLiteral("/SolicAut_grabada.png")));
    } else {
        QTest::mouseClick(d->btnCANCELAR1, Qt::LeftButton);
    }
    QApplication::processEvents();
    EXPECT_FALSE(d->FrameCONTRASENA->isVisible());
    EXPECT_LT(d->height(), abierto);
}

// The third password is typed but never confirmed. The click on Cancelar takes the focus from the
// field, and that exit must not be judged as a third attempt: the count stays at 2 and no box
// appears.
TEST_P(DialogoStock, CancelarConElRatonNoCuentaUnIntento)
{
    Teclea(d->txtCONTRASENA, QStringLiteral("uno"));
    Teclea(d->txtCONTRASENA, QStringLiteral("dos"));
    QTest::keyClicks(d->txtCONTRASENA, QStringLiteral("tres"));
    QTest::mouseClick(d->btnCANCELAR, Qt::LeftButton);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(d->Intentos(), 2);
}

// A new site: until the administrator sets the master the direction's dialog says that nothing
// opens it; then it says how its first password is set (the master of the directions followed
// by the direction's key), the master opens it, "Cambiar contraseña" sets the direction's own,
// and the next opening no longer shows the hint and takes the new password.
TEST_P(ClavesAutorizacion, LaPrimeraContrasenaDeUnaDireccionSeExplicaYSeFija)
{
    // This test uses the plain fixture and its own script of answers, because it needs an opening
    // made before the masters exist, which DialogoStock does not allow.
    DialogosGuionados dialogos;
    // The lambda returns a value, so it can only use EXPECT: a failing ASSERT contains a return
    // with no value and would not compile here. The second argument, 12, is the direction that the
    // hint names.
    auto abre = [] {
        auto* d = new SolicAutDIRECCION1(3, 12);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->show();
        QApplication::setActiveWindow(d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        return QPointer<SolicAutDIRECCION1>(d);
    };
    auto teclea = [](QLineEdit* t, const QString& texto) {
        t->setFocus();
        t->clear();
        QTest::keyClicks(t, texto);
        QTest::keyClick(t, Qt::Key_Return);
    };
    QPointer<SolicAutDIRECCION1> d = abre();
    ASSERT_TRUE(d->lblPrimeraContrasena->isVisible());
    EXPECT_TRUE(d->lblPrimeraContrasena->text().contains(QStringLiteral("un administrador de la empresa fije la maestra")))
        << d->lblPrimeraContrasena->text().toStdString();
    // The notice is read whole, inside the dialog.
    QApplication::processEvents();
    const QRect aviso(d->lblPrimeraContrasena->mapTo(d.data(), QPoint(0, 0)), d->lblPrimeraContrasena->size());
    EXPECT_TRUE(d->rect().contains(aviso));
    // The label wraps its text, so the height it needs depends on its width. A smaller height
    // would cut the last lines.
    EXPECT_GE(aviso.height(), d->lblPrimeraContrasena->heightForWidth(aviso.width()));
    if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
        EXPECT_TRUE(d->grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QStringLiteral("/SolicAut_sin_maestra.png")));
    }
    // The text that will open the dialog once the masters are set is refused here, which shows
    // that the later success comes from setting them.
    teclea(d->txtCONTRASENA, QStringLiteral("qdirecc12"));
    EXPECT_FALSE(d->btnACEPTAR->isEnabled());
    d->close();
    // The first dialog is fully destroyed before the masters are set; an opening keeps what it
    // read, so only a new one can show the second hint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    FijaMaestrasDePrueba(*con);
    dialogos.Limpia();
    d = abre();
    ASSERT_TRUE(d->lblPrimeraContrasena->isVisible());
    const QString ayuda = d->lblPrimeraContrasena->text();
    for (const char* parte : {"La dirección 12 aún no tiene contraseña", "seguida de la clave de la dirección (12)",
                              "\"Cambiar contraseña\""})
        EXPECT_TRUE(ayuda.contains(QString::fromUtf8(parte))) << parte << "\n" << ayuda.toStdString();
    teclea(d->txtCONTRASENA, QStringLiteral("qdirecc12"));
    ASSERT_TRUE(d->btnACEPTAR->isEnabled());
    QTest::mouseClick(d->btnCONTRASENA, Qt::LeftButton);
    teclea(d->txtCONTRASENA1, QStringLiteral("Obras12"));
    // Return on the confirmed password stores it, and the dialog says so.
    teclea(d->txtCONTRASENA2, QStringLiteral("Obras12"));
    EXPECT_FALSE(d->FrameCONTRASENA->isVisible());
    EXPECT_EQ(dialogos.Textos(), QStringList{solicitudes::textos::claves::kContrasenaGrabada});
    dialogos.Limpia();
    // The hint disappears in the opening that stored the password, without waiting for the next
    // one.
    EXPECT_FALSE(d->lblPrimeraContrasena->isVisible());
    QTest::mouseClick(d->btnACEPTAR, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(d);

    d = abre();
    EXPECT_FALSE(d->lblPrimeraContrasena->isVisible());
    teclea(d->txtCONTRASENA, QStringLiteral("Obras12"));
    EXPECT_TRUE(d->btnACEPTAR->isEnabled());
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A TEST_P suite runs only where it is instantiated, and GoogleTest does so by suite name. The
// derived fixture therefore needs its own line, although it inherits everything from the first.
PROVEXA_INSTANCIA_MOTORES(ClavesAutorizacion);
PROVEXA_INSTANCIA_MOTORES(DialogoStock);
