// The authorisation passwords: kept password and master of each dialog, letter case and blanks,
// a change that counts from the next opening, an older scrambled file accepted once and
// replaced, and refusals logged without what was typed; the dialog's three attempts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "core/archivo_psw.h"
#include "platform/controls/controles_basicos.h"
#include "platform/programa/carpeta.h"
#include "requests/claves_autorizacion.h"
#include "requests/forms/dialogos_autorizacion.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

QString Ruta(ClaveDialogo d, int direccion = 0) { return CarpetaPrograma() + ClaveAutorizacion::NombreArchivo(d, direccion); }

void Borra()
{
    for (auto [d, dir] : {std::pair{ClaveDialogo::Compras, 0}, std::pair{ClaveDialogo::Stock, 0},
                          std::pair{ClaveDialogo::Subdireccion, 12}, std::pair{ClaveDialogo::Direccion, 12},
                          std::pair{ClaveDialogo::Subdireccion, 7}, std::pair{ClaveDialogo::Direccion, 7}})
        QFile::remove(Ruta(d, dir));
}

QByteArray Contenido(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program log's lines while the test runs.
QStringList gBitacora;
void Captura(QtMsgType, const QMessageLogContext&, const QString& m) { gBitacora << m; }

class ClavesAutorizacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        Borra();
        gBitacora.clear();
        anterior_ = qInstallMessageHandler(Captura);
    }
    void TearDown() override
    {
        qInstallMessageHandler(anterior_);
        Borra();
    }
    QtMessageHandler anterior_ = nullptr;
};

}  // namespace

TEST_F(ClavesAutorizacion, CadaDialogoAceptaSuClaveYSuMaestra)
{
    // Kept passwords of the dialogs that have one in this test.
    ClaveAutorizacion(ClaveDialogo::Stock).Cambia(QStringLiteral("Almacen9"));
    ClaveAutorizacion(ClaveDialogo::Direccion, 12).Cambia(QStringLiteral("Dir12"));
    struct Caso {
        const char* nombre;
        ClaveDialogo dialogo;
        int direccion;
        QString tecleado;
        bool acepta;
    };
    const Caso casos[] = {
        {"compras sin archivo: maestra en minúsculas", ClaveDialogo::Compras, 0, QStringLiteral("mblyqdte"), true},
        {"compras sin archivo: otra clave", ClaveDialogo::Compras, 0, QStringLiteral("otra"), false},
        {"compras sin archivo: vacía", ClaveDialogo::Compras, 0, QString(), false},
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
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ClaveAutorizacion clave(c.dialogo, c.direccion);
        EXPECT_EQ(clave.Acepta(c.tecleado), c.acepta);
    }
    EXPECT_TRUE(QFile::exists(Ruta(ClaveDialogo::Compras)));  // created empty by the first opening
    EXPECT_TRUE(Contenido(Ruta(ClaveDialogo::Compras)).isEmpty());
    QFile::remove(CarpetaPrograma() + QStringLiteral("AutDIR1.PSW"));
    QFile::remove(CarpetaPrograma() + QStringLiteral("AutDIR7.PSW"));
}

TEST_F(ClavesAutorizacion, ElCambioValeDesdeLaSiguienteApertura)
{
    ClaveAutorizacion abierta(ClaveDialogo::Compras);
    ASSERT_TRUE(abierta.Acepta(QStringLiteral("MBLYQDTE")));
    ASSERT_TRUE(abierta.Cambia(QStringLiteral("  Nueva1 ")));
    EXPECT_FALSE(abierta.Acepta(QStringLiteral("Nueva1")));  // this opening keeps what it read
    EXPECT_TRUE(Contenido(abierta.Archivo()).startsWith("$argon2id$"));
    EXPECT_FALSE(Contenido(abierta.Archivo()).contains("Nueva1"));

    ClaveAutorizacion siguiente(ClaveDialogo::Compras);
    EXPECT_TRUE(siguiente.Acepta(QStringLiteral("Nueva1")));
    EXPECT_TRUE(siguiente.Acepta(QStringLiteral("mblyqdte")));
    ASSERT_TRUE(siguiente.Cambia(QStringLiteral("Otra2")));
    ClaveAutorizacion tercera(ClaveDialogo::Compras);
    EXPECT_FALSE(tercera.Acepta(QStringLiteral("Nueva1")));
    EXPECT_TRUE(tercera.Acepta(QStringLiteral("Otra2")));
    EXPECT_FALSE(tercera.Cambia(QStringLiteral("   ")));
}

TEST_F(ClavesAutorizacion, UnArchivoAntiguoSeAceptaUnaVezYSeReemplaza)
{
    const QString ruta = Ruta(ClaveDialogo::Direccion, 12);
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(CifraLineaPSW(QStringLiteral("Vieja")) + "\r\n");
    }
    ClaveAutorizacion primera(ClaveDialogo::Direccion, 12);
    EXPECT_FALSE(primera.Acepta(QStringLiteral("vieja")));
    EXPECT_EQ(Contenido(ruta), CifraLineaPSW(QStringLiteral("Vieja")) + "\r\n");  // a refusal changes nothing
    EXPECT_TRUE(primera.Acepta(QStringLiteral("Vieja")));
    EXPECT_TRUE(Contenido(ruta).startsWith("$argon2id$"));

    ClaveAutorizacion despues(ClaveDialogo::Direccion, 12);
    EXPECT_TRUE(despues.Acepta(QStringLiteral("Vieja")));
    EXPECT_FALSE(despues.Acepta(QStringLiteral("VIEJA")));
}

TEST_F(ClavesAutorizacion, UnRechazoQuedaEnLaBitacoraSinLoTecleado)
{
    ClaveAutorizacion clave(ClaveDialogo::Stock);
    EXPECT_FALSE(clave.Acepta(QStringLiteral("Intento-Secreto")));
    ASSERT_FALSE(gBitacora.isEmpty());
    EXPECT_TRUE(gBitacora.join(QLatin1Char('\n')).contains(QStringLiteral("AutSTOCK.PSW")));
    EXPECT_FALSE(gBitacora.join(QLatin1Char('\n')).contains(QStringLiteral("Intento-Secreto")));
}

namespace {

class DialogoStock : public ::testing::Test {
protected:
    void SetUp() override
    {
        Borra();
        d = new SolicAutSTOCK(45);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->show();
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    }
    void TearDown() override
    {
        if (d) d->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Borra();
    }
    void Teclea(QLineEdit* t, const QString& texto, Qt::Key fin = Qt::Key_Return)
    {
        t->setFocus();
        t->clear();
        QTest::keyClicks(t, texto);
        QTest::keyClick(t, fin);
    }
    QPointer<SolicAutSTOCK> d;
    DialogosGuionados dialogos;
};

}  // namespace

TEST_F(DialogoStock, TresIntentosCierranSinAceptar)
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
    ASSERT_TRUE(d);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(DialogoStock, AceptaConLaMaestraYCambiaLaClaveParaLaSiguienteVez)
{
    Teclea(d->txtCONTRASENA, QStringLiteral("mal"));
    Teclea(d->txtCONTRASENA, QStringLiteral("qrvwpz"));
    EXPECT_FALSE(d->txtCONTRASENA->isEnabled());
    ASSERT_TRUE(d->btnACEPTAR->isEnabled());
    QTest::mouseClick(d->btnCONTRASENA, Qt::LeftButton);
    ASSERT_TRUE(d->FrameCONTRASENA->isVisible());
    Teclea(d->txtCONTRASENA1, QStringLiteral("Stock7"));
    Teclea(d->txtCONTRASENA2, QStringLiteral("Stock8"));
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
    EXPECT_TRUE(ClaveAutorizacion(ClaveDialogo::Stock).Acepta(QStringLiteral("Stock7")));
}

// The change frame opens inside a dialog that grows to hold it: on a 1366x768 screen its fields
// take a password's width and its buttons are whole; hiding it gives the room back.
TEST_F(DialogoStock, ElMarcoDeCambioCabeEntero)
{
    Teclea(d->txtCONTRASENA, QStringLiteral("qrvwpz"));
    QTest::mouseClick(d->btnCONTRASENA, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(d->FrameCONTRASENA->isVisible());
    const int abierto = d->height();
    EXPECT_LE(d->frameGeometry().width(), 1366);
    EXPECT_LE(d->frameGeometry().height(), 768);
    for (QLineEdit* t : {d->txtCONTRASENA1, d->txtCONTRASENA2}) {
        EXPECT_GE(t->width(), 150) << t->objectName().toStdString();
        EXPECT_GE(t->height(), t->sizeHint().height()) << t->objectName().toStdString();
    }
    for (QWidget* b : {static_cast<QWidget*>(d->btnACEPTAR1), static_cast<QWidget*>(d->btnCANCELAR1)}) {
        const QRect enDialogo(b->mapTo(d.data(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(d->rect().contains(enDialogo)) << b->objectName().toStdString();
        EXPECT_GE(b->height(), b->sizeHint().height()) << b->objectName().toStdString();
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
    }
    if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
        Teclea(d->txtCONTRASENA1, QStringLiteral("Stock7"));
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

TEST_F(DialogoStock, CancelarConElRatonNoCuentaUnIntento)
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

// A new site: the direction's dialog says how its first password is set (the master of the
// directions followed by the direction's key, set by the administrator with the command), the
// master opens it, "Cambiar contraseña" sets the direction's own, and the next opening no longer
// shows the hint and takes the new password.
TEST_F(ClavesAutorizacion, LaPrimeraContrasenaDeUnaDireccionSeExplicaYSeFija)
{
    DialogosGuionados dialogos;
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
    const QString ayuda = d->lblPrimeraContrasena->text();
    for (const char* parte : {"La dirección 12 aún no tiene contraseña", "seguida de la clave de la dirección (12)",
                              "\"Cambiar contraseña\"", "provexa --clave Autorizacion/PrefijoDireccion"})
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
