// A secret typed at the workstation: held in one buffer that is wiped after use, never in a
// line edit's own texts, in a process its OS user's other programs cannot dump or trace.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <sys/prctl.h>

#include "platform/forms/campo_secreto.h"
#include "platform/programa/secreto.h"

using namespace provexa;

TEST(Secreto, BorrarUnTextoLoBorraEnCadaCopiaQueLoComparte)
{
    const QString escrito = QString::fromLatin1("Dueno2026x");
    const QString copia = escrito;  // shares the characters
    const QString propia = CopiaPropia(escrito);
    EXPECT_NE(propia.constData(), escrito.constData());
    BorraTexto(copia);
    EXPECT_EQ(escrito, QString(10, QChar(0)));
    EXPECT_EQ(propia, QStringLiteral("Dueno2026x"));
    // A text compiled into the program is never written to.
    const QString literal = QStringLiteral("fijo");
    BorraTexto(literal);
    EXPECT_EQ(literal, QStringLiteral("fijo"));
    {
        const QString guardada = CopiaPropia(propia);
        const BorraAlSalir borra(guardada);
        EXPECT_EQ(guardada, propia);
    }
}

TEST(Secreto, ElProcesoNoSePuedeVolcarNiRastrear)
{
    ASSERT_EQ(::prctl(PR_GET_DUMPABLE), 1);
    ASSERT_TRUE(ProtegeProcesoDeVolcados());
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 0);
    ::prctl(PR_SET_DUMPABLE, 1);
}

TEST(Secreto, ElCampoGuardaLoTecleadoSoloEnSuBuffer)
{
    CampoSecreto campo;
    campo.show();
    QTest::keyClicks(&campo, QStringLiteral("Dueno2026x"));
    EXPECT_EQ(campo.Secreto(), QStringLiteral("Dueno2026x"));
    // The line edit itself holds only as many fillers as there are characters.
    EXPECT_EQ(campo.text().size(), 10);
    EXPECT_FALSE(campo.text().contains(QStringLiteral("Dueno")));
    struct Caso {
        const char* nombre;
        std::function<void()> accion;
        const char* queda;
    };
    const Caso casos[] = {
        {"retroceso", [&] { QTest::keyClick(&campo, Qt::Key_Backspace); }, "Dueno2026"},
        {"cursor", [&] { QTest::keyClick(&campo, Qt::Key_Left); QTest::keyClicks(&campo, QStringLiteral("!")); }, "Dueno2026!"},
        {"pegar", [&] { QApplication::clipboard()->setText(QStringLiteral("#7")); QTest::keySequence(&campo, QKeySequence::Paste); }, "Dueno2026!#7"},
        {"suprimir", [&] { QTest::keyClick(&campo, Qt::Key_Delete); }, ""},
        {"de nuevo", [&] { QTest::keyClicks(&campo, QStringLiteral("otra")); }, "otra"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.accion();
        EXPECT_EQ(campo.Secreto(), QLatin1String(c.queda));
        EXPECT_EQ(campo.text().size(), qsizetype(qstrlen(c.queda)));
    }
    QApplication::clipboard()->clear();
}
