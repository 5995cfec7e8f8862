// The program folder's first start: the shipped files are copied in whole or not at all.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include "core/disco_lleno.h"
#include "platform/programa/carpeta.h"

using namespace provexa;

TEST(CarpetaPrograma, EnUnDiscoLlenoNingunArchivoQuedaCortado)
{
    pruebas::CarpetaLlena disco;
    const QByteArray anterior = qgetenv("PROVEXA_DIR");
    qputenv("PROVEXA_DIR", QFile::encodeName(disco.Ruta()));
    disco.Limita(8, 8192);
    EXPECT_FALSE(PreparaCarpetaPrograma());
    disco.Libera();
    // Every file that is there is the shipped one; the rest come at the next start.
    int copiados = 0;
    for (QDirIterator it(disco.Ruta(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString archivo = it.next();
        const QString relativo = archivo.mid(disco.Ruta().size());
        if (relativo == QLatin1String("relleno")) continue;
        QFile copia(archivo), embebido(QStringLiteral(":/db/") + relativo);
        ASSERT_TRUE(copia.open(QIODevice::ReadOnly) && embebido.open(QIODevice::ReadOnly)) << relativo.toStdString();
        EXPECT_EQ(copia.readAll(), embebido.readAll()) << relativo.toStdString();
        ++copiados;
    }
    qputenv("PROVEXA_DIR", anterior);
    EXPECT_GT(copiados, 0);
}
