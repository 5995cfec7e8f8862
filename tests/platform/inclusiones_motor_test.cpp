#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

// The engines' own folders under platform/sql are reached only through the headers at the top of
// that folder: a file of the program elsewhere that includes one of them ties its area to one
// engine's paths. Tests and benches may still reach in (they test those paths themselves).

namespace {

struct Inclusiones {
    int archivos = 0;          // the source files read
    QStringList dentroDeSql;   // files of platform/sql that reach into an engine's folder
    QStringList fueraDeSql;    // any other file that does
};

Inclusiones InclusionesDeMotor(const QString& fuentes)
{
    static const QRegularExpression inclusion(
        QStringLiteral(R"(^\s*#\s*include\s*["<]platform/sql/(sqlite|postgres)/)"),
        QRegularExpression::MultilineOption);
    const QString sql = QDir(fuentes).filePath(QStringLiteral("platform/sql")) + QLatin1Char('/');
    Inclusiones r;
    QDirIterator it(fuentes, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) continue;
        ++r.archivos;
        if (!inclusion.match(QString::fromUtf8(f.readAll())).hasMatch()) continue;
        (ruta.startsWith(sql) ? r.dentroDeSql : r.fueraDeSql) << QDir(fuentes).relativeFilePath(ruta);
    }
    return r;
}

}  // namespace

TEST(CarasDeSql, FueraDePlatformSqlNingunArchivoIncluyeLasRutasDeUnMotor)
{
    const Inclusiones r = InclusionesDeMotor(QStringLiteral(PROVEXA_FUENTES));
    ASSERT_GT(r.archivos, 0) << "no source read under " << PROVEXA_FUENTES;
    // The scan sees the folder's own use of those paths: an include it misses would pass unseen.
    EXPECT_FALSE(r.dentroDeSql.isEmpty());
    EXPECT_TRUE(r.fueraDeSql.isEmpty())
        << "include platform/sql/sqlite/ or platform/sql/postgres/ outside platform/sql "
           "(use the headers at the top of platform/sql): "
        << r.fueraDeSql.join(QStringLiteral(", ")).toStdString();
}
