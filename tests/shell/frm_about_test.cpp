/*
 * Checks the about window: the update line and credits it builds from two files in the program
 * folder, the scrolling of those credits, and the ways to close it. The fixture removes both files
 * around each test, so a test sees only what it writes itself. Files must be written before the
 * form is created, and the scrolling test stops the form's timer to drive the steps by hand.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/programa/carpeta.h"
#include "shell/forms/animacion.h"
#include "shell/forms/frm_about.h"

using namespace provexa;

namespace {

class Acerca : public ::testing::Test {
protected:
    void SetUp() override { Limpia(); }
    void TearDown() override
    {
        // The tests leave their forms open, so they are closed here.
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
        // Deletions put off with deleteLater may outlast processEvents when no event loop is
        // running; sending them explicitly destroys the forms before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Limpia();
    }
    void Limpia()
    {
        // The name is appended directly, so CarpetaPrograma() has to end in a separator.
        QFile::remove(CarpetaPrograma() + QStringLiteral("version.dat"));
        QFile::remove(CarpetaPrograma() + QStringLiteral("distribu.ido"));
    }
    void Escribe(const char* nombre, const QByteArray& bytes)
    {
        QFile f(CarpetaPrograma() + QLatin1String(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

}  // namespace

TEST_F(Acerca, SinArchivosMuestraLoPropio)
{
    auto* a = new FrmAbout;
    a->show();
    EXPECT_EQ(a->TextoActualizacion(), QStringLiteral("Última Actualización: No disponible"));
    EXPECT_TRUE(a->Creditos().startsWith(QStringLiteral("CONTROL PRESUPUESTAL, COMPRAS E INVENTARIOS.\nVersión 2018\n")));
    EXPECT_TRUE(a->Creditos().contains(QStringLiteral("Visitenos en Internet:\n")));
    EXPECT_TRUE(a->Creditos().contains(QStringLiteral("ó escríbanos a:\n")));
    EXPECT_TRUE(AnimacionActiva());
    EXPECT_TRUE(a->Timer()->isActive());
    EXPECT_EQ(a->Timer()->interval(), 40);
}

TEST_F(Acerca, CreditosDelArchivoPartidosEnTresBlancos)
{
    Escribe("version.dat", "2018,04\r\n");
    // Windows-1252 text: "Pérez" with é as one byte.
    Escribe("distribu.ido", "Distribuidor Norte\r\nLic. Juan P\xE9rez    (662) 555 1234\r\n  Sin corte  de tres\r\n");
    auto* a = new FrmAbout;
    a->show();
    EXPECT_EQ(a->TextoActualizacion(), QStringLiteral("Última Actualización: 06 Abr 2018 : Ver. 2018"));
    EXPECT_EQ(a->Creditos(), QStringLiteral("Distribuidor Norte\nLic. Juan Pérez\n(662) 555 1234\n  Sin corte  de tres\n"));
}

TEST_F(Acerca, LosCreditosSubenYVuelvenAEmpezar)
{
    auto* a = new FrmAbout;
    a->show();
    // Stopped before any event is processed: on a busy machine the first tick could already
    // have moved the credits.
    a->Timer()->stop();
    QApplication::processEvents();
    const int inicio = a->Posicion();
    // They start at the bottom edge of their window as shown, not yet visible.
    auto* ventana = a->findChild<QWidget*>(QStringLiteral("Picture2"));
    auto* marco = a->findChild<QWidget*>(QStringLiteral("Frame1"));
    ASSERT_TRUE(ventana && marco);
    EXPECT_GE(ventana->height(), 180);
    EXPECT_EQ(inicio, a->AltoVentanaCreditos());
    EXPECT_GE(marco->y(), ventana->height() - 1);
    a->Avanza();
    EXPECT_EQ(a->Posicion(), inicio - 1);
    // Once the credits have left the top completely they start again from the bottom edge.
    int pasos = 0;
    // The cap keeps a position that stops falling from hanging the test.
    while (a->Posicion() > -a->AltoCreditos() && pasos < 100000) {
        a->Avanza();
        ++pasos;
    }
    EXPECT_EQ(a->Posicion(), -a->AltoCreditos());
    a->Avanza();
    // The return to the bottom and the next step happen in one call: with a window 180 high, the
    // position goes to 179, not 180.
    EXPECT_EQ(a->Posicion(), a->AltoVentanaCreditos() - 1);
}

TEST_F(Acerca, TeclasYBotonCierran)
{
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) {
        // QPointer turns null if closing deletes the form, so the check below never touches a dead
        // object.
        QPointer<FrmAbout> a = new FrmAbout;
        a->show();
        QTest::keyClick(a, k);
        QApplication::processEvents();
        EXPECT_TRUE(!a || !a->isVisible()) << k;
        EXPECT_FALSE(AnimacionActiva());
    }
    QPointer<FrmAbout> a = new FrmAbout;
    a->show();
    a->findChild<QPushButton*>(QStringLiteral("sButton1"))->click();
    QApplication::processEvents();
    // Stricter than for the keys: the button must destroy the form, not just hide it.
    EXPECT_TRUE(!a);
}
