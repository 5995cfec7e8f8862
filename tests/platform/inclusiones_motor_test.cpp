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

namespace {

// The lines of the program outside platform/ that ask which engine they run on by name
// ("Motor::SQLite", "Motor::PostgreSQL"), as "file:line".
QStringList PreguntasDeMotorFueraDePlatform(const QString& fuentes)
{
    static const QRegularExpression pregunta(QStringLiteral(R"(\bMotor::(SQLite|PostgreSQL)\b)"));
    const QString platform = QDir(fuentes).filePath(QStringLiteral("platform")) + QLatin1Char('/');
    QStringList r;
    QDirIterator it(fuentes, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        if (ruta.startsWith(platform)) continue;
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) continue;
        int numero = 0;
        for (const QByteArray& linea : f.readAll().split('\n')) {
            ++numero;
            if (pregunta.match(QString::fromUtf8(linea)).hasMatch())
                r << QStringLiteral("%1:%2").arg(QDir(fuentes).relativeFilePath(ruta)).arg(numero);
        }
    }
    return r;
}

}  // namespace

// A rule asks what an engine can do by its name in platform/sql (capacidades.h, dialecto.h, the
// whole-database work of backup/), never which engine it runs on. The stock posting's and the
// kardex's plans are the one accepted exception: they choose their statements by the engine's
// own bulk paths, which have no question of their own yet.
TEST(CarasDeSql, FueraDePlatformSoloLosPlanesDelKardexPreguntanPorElMotor)
{
    const QStringList lineas = PreguntasDeMotorFueraDePlatform(QStringLiteral(PROVEXA_FUENTES));
    QStringList otras;
    for (const QString& l : lineas)
        if (!l.startsWith(QLatin1String("inventory/kardex/")) && !l.startsWith(QLatin1String("inventory/receipts/procesa_entrada.cpp:")))
            otras << l;
    EXPECT_TRUE(otras.isEmpty()) << "ask platform/sql by what the engine can do instead: "
                                 << otras.join(QStringLiteral(", ")).toStdString();
    EXPECT_LE(lineas.size(), 9) << lineas.join(QStringLiteral(", ")).toStdString();
}
