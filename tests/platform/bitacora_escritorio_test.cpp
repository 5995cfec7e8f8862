// The program log turned over at its limit, and the desktop entry and icon a user's first start
// installs (checked with desktop-file-validate where the machine has it).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/programa/bitacora_programa.h"
#include "platform/programa/entrada_escritorio.h"

using namespace provexa;

namespace {

QByteArray LeeArchivoBitacora(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(BitacoraPrograma, PasadoElLimiteGuardaLasCopiasYEmpiezaOtra)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("Provexa.log"));
    {
        BitacoraPrograma b(ruta, 100, 2);
        for (int i = 0; i < 12; ++i) b.Escribe(QStringLiteral("linea %1 de la bitacora ....\n").arg(i, 2, 10, QLatin1Char('0')).toUtf8());
    }
    // 30 bytes a line, three to a log: the last lines in the log, the two before in .1 and .2.
    EXPECT_EQ(LeeArchivoBitacora(ruta).count('\n'), 3);
    EXPECT_TRUE(LeeArchivoBitacora(ruta).startsWith("linea 09"));
    EXPECT_TRUE(LeeArchivoBitacora(ruta + QStringLiteral(".1")).startsWith("linea 06"));
    EXPECT_TRUE(LeeArchivoBitacora(ruta + QStringLiteral(".2")).startsWith("linea 03"));
    EXPECT_FALSE(QFile::exists(ruta + QStringLiteral(".3")));
    for (const QString& r : {ruta, ruta + QStringLiteral(".1"), ruta + QStringLiteral(".2")}) EXPECT_LE(QFileInfo(r).size(), 100);

    // Another process turned it over meanwhile: the next line goes to the new log, not the copy.
    BitacoraPrograma una(ruta, 1000, 2);
    una.Escribe("de una\n");
    QFile::remove(ruta + QStringLiteral(".1"));
    ASSERT_TRUE(QFile::rename(ruta, ruta + QStringLiteral(".1")));
    una.Escribe("tras girar\n");
    EXPECT_EQ(LeeArchivoBitacora(ruta), QByteArray("tras girar\n"));
}

bool GrabaIconoPropio(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("propio") == 6;
}

TEST(EntradaEscritorio, SeInstalaUnaVezYSigueAlPrograma)
{
    QTemporaryDir carpeta;
    const QString entrada = carpeta.filePath(QStringLiteral("applications/provexa.desktop"));
    const QString icono = carpeta.filePath(QStringLiteral("icons/hicolor/scalable/apps/provexa.svg"));
    QString error;
    ASSERT_TRUE(InstalaEntradaEscritorio(carpeta.path(), QStringLiteral("/opt/Provexa 2018/bin/provexa"), &error))
        << error.toStdString();
    EXPECT_TRUE(LeeArchivoBitacora(icono).contains("<svg"));
    const QString texto = QString::fromUtf8(LeeArchivoBitacora(entrada));
    EXPECT_TRUE(texto.contains(QStringLiteral("\nExec=\"/opt/Provexa 2018/bin/provexa\"\n"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("\nIcon=provexa\n")));

    const QString valida = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!valida.isEmpty()) {
        QProcess p;
        p.start(valida, {entrada});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(p.readAllStandardOutput() + p.readAllStandardError(), QByteArray());
    }

    // A path with the characters the key escapes, and the program moved: the entry follows it;
    // an icon the user replaced stays.
    ASSERT_TRUE(GrabaIconoPropio(icono));
    ASSERT_TRUE(InstalaEntradaEscritorio(carpeta.path(), QStringLiteral("/home/ana/$dir \"x\"/50%/provexa"), &error));
    EXPECT_TRUE(QString::fromUtf8(LeeArchivoBitacora(entrada))
                    .contains(QStringLiteral("\nExec=\"/home/ana/\\\\$dir \\\\\"x\\\\\"/50%%/provexa\"\n")))
        << LeeArchivoBitacora(entrada).toStdString();
    EXPECT_EQ(LeeArchivoBitacora(icono), QByteArray("propio"));
    if (!valida.isEmpty()) {
        QProcess p;
        p.start(valida, {entrada});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0) << (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
    }
}

}  // namespace
