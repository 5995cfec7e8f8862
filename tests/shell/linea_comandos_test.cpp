// The program's command line: which command it names, what it refuses, and what the program
// itself prints and returns for them, run as the clerk's terminal runs it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/sql/backup/mantenimiento_bd.h"
#include "platform/sql/conexion.h"
#include "shell/linea_comandos.h"

using namespace provexa;

namespace {

using T = OrdenLinea::Tipo;

// Calls the parser directly, with no process. The arguments come without the program's name, as
// LeeLineaComandos expects them.
TEST(LineaComandos, CadaOrdenConSusValoresYLoQueFaltaOSobra)
{
    struct Caso {
        QStringList argumentos;
        T tipo;
        // Empty for a refused line even when part of it was good: "--extrae-respaldo a.BAK" lacks
        // its destination, and a.BAK is not kept.
        QStringList valores;
    };
    // The less obvious rows: "-platform xcb" is let through to the program, but "-platform"
    // without its value is refused; "--version" wins over a "--clave x" before it, whose value is
    // dropped; and "--importa-contable --clave x" is an error because an option is not taken for
    // the missing folder.
    const Caso casos[] = {
        {{}, T::Programa, {}},
        {{"-platform", "xcb"}, T::Programa, {}},
        {{"--style=fusion"}, T::Error, {}},
        {{"-reverse"}, T::Programa, {}},
        {{"--help"}, T::Ayuda, {}},
        {{"-h"}, T::Ayuda, {}},
        {{"--clave", "x", "--version"}, T::Version, {}},
        {{"-v"}, T::Version, {}},
        {{"--clave", "Autorizacion/MaestraCompras"}, T::Clave, {"Autorizacion/MaestraCompras"}},
        {{"--clave", "Autorizacion/MaestraCompras", "ALAMOS"}, T::Clave, {"Autorizacion/MaestraCompras", "ALAMOS"}},
        {{"--restablece-clave", "AutDIR1"}, T::RestableceClave, {"AutDIR1"}},
        {{"--restablece-clave"}, T::Error, {}},
        {{"--importa-contable", "/datos"}, T::ImportaContable, {"/datos"}},
        {{"--importa-contable", "/datos", "ALAMOS"}, T::ImportaContable, {"/datos", "ALAMOS"}},
        {{"--importa-contable"}, T::Error, {}},
        {{"--importa-contable", "--clave", "x"}, T::Error, {}},
        {{"--respaldos-programados", "ALAMOS"}, T::RespaldosProgramados, {"ALAMOS"}},
        {{"--respaldos-programados"}, T::Error, {}},
        {{"--extrae-respaldo", "a.BAK", "a.db"}, T::ExtraeRespaldo, {"a.BAK", "a.db"}},
        {{"--extrae-respaldo", "a.BAK"}, T::Error, {}},
        {{"--clave", "a", "--clave", "b"}, T::Error, {}},
        {{"--desconocida"}, T::Error, {}},
        {{"archivo.txt"}, T::Error, {}},
        {{"-platform"}, T::Error, {}},
    };
    for (const Caso& c : casos) {
        const OrdenLinea o = LeeLineaComandos(c.argumentos);
        EXPECT_EQ(o.tipo, c.tipo) << c.argumentos.join(' ').toStdString();
        EXPECT_EQ(o.valores, c.valores) << c.argumentos.join(' ').toStdString();
        // Checks both directions: a refused line must carry a message, and an accepted one must
        // carry none.
        EXPECT_EQ(o.error.isEmpty(), c.tipo != T::Error) << c.argumentos.join(' ').toStdString();
    }
}

struct SalidaPrograma {
    // Stays -1 when the program did not finish or crashed, so it cannot be mistaken for the 0, 1
    // or 2 the tests expect.
    int codigo = -1;
    QString salida, error;
};

// The program itself with `argumentos`; one that started its windows instead of ending would
// not finish in time.
SalidaPrograma CorrePrograma(const QStringList& argumentos, const QString& carpeta)
{
    QProcess p;
    // Starts from the caller's environment and replaces three entries: offscreen needs no display,
    // and the two folders point the program at the test's own directory.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PROVEXA_DIR"), carpeta);
    env.insert(QStringLiteral("XDG_DATA_HOME"), carpeta + QStringLiteral("/datos"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PROVEXA_PROGRAMA), argumentos);
    SalidaPrograma r;
    // Also false, without the wait, when the program could not be started at all; both cases are
    // reported with the same message.
    if (!p.waitForFinished(20000)) {
        p.kill();
        // Waits for the killed process to end, so that p is not destroyed while it still runs.
        p.waitForFinished();
        // gtest's fatal checks need a function that returns void, so the failure is added here and
        // the -1 result is returned.
        ADD_FAILURE() << "el programa no terminó con " << argumentos.join(' ').toStdString();
        return r;
    }
    // exitCode() means something only after a normal exit; a crash is turned into -1.
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.salida = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.error = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

TEST(LineaComandosDelPrograma, AyudaVersionYErroresTerminanSinAbrirElPrograma)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    for (const char* a : {"--help", "-h"}) {
        const SalidaPrograma r = CorrePrograma({QString::fromLatin1(a)}, carpeta.path());
        EXPECT_EQ(r.codigo, 0) << a;
        EXPECT_TRUE(r.salida.startsWith(QStringLiteral("Uso: provexa"))) << r.salida.toStdString();
        EXPECT_TRUE(r.salida.contains(QStringLiteral("--extrae-respaldo")));
    }
    for (const char* a : {"--version", "-v"}) {
        const SalidaPrograma r = CorrePrograma({QString::fromLatin1(a)}, carpeta.path());
        EXPECT_EQ(r.codigo, 0) << a;
        EXPECT_EQ(r.salida.trimmed(), QStringLiteral("Provexa %1").arg(QStringLiteral(PROVEXA_VERSION)));
    }
    // The expected messages hold accents and are read as UTF-8 below; the arguments are plain
    // ASCII.
    const struct {
        const char* argumento;
        const char* dice;
    } errores[] = {{"--no-existe", "Opción desconocida: --no-existe"},
                   {"--importa-contable", "Falta la carpeta de los archivos CSV después de --importa-contable"}};
    for (const auto& e : errores) {
        const SalidaPrograma r = CorrePrograma({QString::fromLatin1(e.argumento)}, carpeta.path());
        EXPECT_EQ(r.codigo, 2) << e.argumento;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(e.dice))) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QStringLiteral("Uso: provexa")));
        // The message and the usage text go to the error stream alone, so a caller that captures
        // the output receives nothing.
        EXPECT_TRUE(r.salida.isEmpty());
    }
    // Nothing was set up for a program that never started.
    EXPECT_FALSE(QFile::exists(carpeta.filePath(QStringLiteral("Provexa.log"))));
}

// A backup made by the program, handed to sqlite3 through the command.
TEST(LineaComandosDelPrograma, ExtraeRespaldoDejaUnaBaseQueSqlite3Abre)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString base = carpeta.filePath(QStringLiteral("muni.db"));
    {
        // The connection is closed and gone before the backup reads the file.
        sql::Conexion con(sql::DatosConexion::SQLite(base));
        ASSERT_TRUE(con.Abre());
        // EjecutaCambio reports failure with a negative number; zero is accepted because creating
        // a table changes no rows.
        ASSERT_GE(con.EjecutaCambio(QStringLiteral("CREATE TABLE GEN_Prueba (PRU_Clave INT PRIMARY KEY, PRU_Nombre TEXT)")), 0);
        // The accented name is there to show that the text survives the backup and the extraction
        // unchanged; it is compared at the end.
        ASSERT_GE(con.EjecutaCambio(QStringLiteral("INSERT INTO GEN_Prueba VALUES (1, 'ÁLAMOS'), (2, 'NAVOJOA')")), 0);
        con.Cierra();
    }
    const QString respaldo = carpeta.filePath(QStringLiteral("muni_2026_May_07_0905PMBAK"));
    QString error;
    ASSERT_TRUE(sql::RespaldaBD(sql::DatosConexion::SQLite(base), respaldo, &error)) << error.toStdString();
    const QString destino = carpeta.filePath(QStringLiteral("muni_restaurada.db"));
    const SalidaPrograma r = CorrePrograma({QStringLiteral("--extrae-respaldo"), respaldo, destino}, carpeta.path());
    EXPECT_EQ(r.codigo, 0) << r.salida.toStdString() << r.error.toStdString();
    EXPECT_TRUE(r.salida.contains(QStringLiteral("sqlite3"))) << r.salida.toStdString();
    // The same command again: the destination now exists and must not be overwritten. This refusal
    // returns 1, apart from the 2 of a wrong command line, and its message goes to the normal
    // output.
    const SalidaPrograma otra = CorrePrograma({QStringLiteral("--extrae-respaldo"), respaldo, destino}, carpeta.path());
    EXPECT_EQ(otra.codigo, 1);
    EXPECT_TRUE(otra.salida.contains(QStringLiteral("Ya existe"))) << otra.salida.toStdString();

    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    // Skipping ends the test here, after the command's own results have been checked, so those
    // still count on a machine without sqlite3.
    if (sqlite3.isEmpty()) GTEST_SKIP() << "sin sqlite3 (scripts/deps lo instala)";
    QProcess p;
    // Both statements run in one call: integrity_check prints a single "ok" for a sound database,
    // and the names follow in the order of their key.
    p.start(sqlite3, {destino, QStringLiteral("PRAGMA integrity_check; SELECT PRU_Nombre FROM GEN_Prueba ORDER BY PRU_Clave;")});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("ok\nÁLAMOS\nNAVOJOA\n"));
}

}  // namespace
