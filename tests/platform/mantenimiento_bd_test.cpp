// Backups of whole databases: a consistent copy of a live database, written whole or not at all,
// by the server's own tools on PostgreSQL with the password kept out of their arguments.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>

#include <sys/stat.h>

#include "core/disco_lleno.h"
#include "platform/programa/escritura_archivo.h"
#include "platform/sql/backup/mantenimiento_bd.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::sql;
using namespace provexa::pruebas;

namespace {

// Packs row count and sum into one number to compare: 500 rows adding up to 1252500 give
// 501252500. The sum can exceed a million, so the digits do not split back into the two parts. An
// empty table gives 0 thanks to COALESCE, and a failed query gives -1.
long long CuentaFilasRespaldo(Conexion& c, const QString& tabla)
{
    const auto rs = c.Ejecuta(QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(RES_Valor), 0) AS s FROM ") + tabla);
    return rs && !rs->EOF_() ? rs->Campo(QStringLiteral("n")).toLongLong() * 1000000 + rs->Campo(QStringLiteral("s")).toLongLong()
                             : -1;
}

QByteArray LeeArchivoRespaldo(const QString& ruta)
{
    // A file that cannot be opened and an empty one both read as no bytes, so tests that care
    // about the difference also check that the file exists.
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a backup holds behind its head: the engine's copy or dump.
QByteArray ContenidoRespaldo(const QString& ruta)
{
    const QByteArray todo = LeeArchivoRespaldo(ruta);
    EXPECT_TRUE(todo.startsWith("PROVEXA RESPALDO 1\n")) << ruta.toStdString();
    // The head is lines of text closed by an empty line, so the first double line feed is its end
    // and the content starts two bytes later. Later double line feeds in the binary content do not
    // matter.
    const qsizetype fin = todo.indexOf("\n\n");
    return fin < 0 ? QByteArray() : todo.mid(fin + 2);
}

// The checksum a backup's head gives its content: the SHA-256 of the SHA-256 of every MiB.
QByteArray SumaPorMibRespaldo(const QByteArray& contenido)
{
    // The outer hash takes the raw 32-byte digests, not their hexadecimal text. The last piece may
    // be shorter: 2.5 MiB make three digests, 96 bytes hashed again. Empty content gives the hash
    // of nothing.
    QCryptographicHash externa(QCryptographicHash::Sha256);
    for (qsizetype i = 0; i < contenido.size(); i += 1 << 20)
        externa.addData(QCryptographicHash::hash(contenido.mid(i, 1 << 20), QCryptographicHash::Sha256));
    return externa.result().toHex();
}

// The content of a backup as a file of its own, to open with the engine's tools.
QString ArchivoContenidoRespaldo(const QString& ruta)
{
    // The file lands beside the backup and nobody deletes it here, so a test that lists the folder
    // afterwards has to remove it first.
    const QString contenido = ruta + QStringLiteral(".contenido");
    EXPECT_TRUE(GrabaArchivoCompleto(contenido, ContenidoRespaldo(ruta)));
    return contenido;
}

}  // namespace

TEST(NombresDeBaseDatos, SoloLetrasDigitosYGuionBajoSinEmpezarConDigito)
{
    struct Caso {
        Motor motor;
        const char* nombre;
        bool valido;
    };
    // The two engines differ over the dot: a PostgreSQL name may have none, while a SQLite name
    // may carry the .db extension. A path such as "../muni.db" would leave the folder and is
    // refused.
    const Caso casos[] = {
        {Motor::PostgreSQL, "muni_2024", true}, {Motor::PostgreSQL, "_Muni", true},
        {Motor::PostgreSQL, "1abc", false},     {Motor::PostgreSQL, "x;DROP", false},
        {Motor::PostgreSQL, "a b", false},      {Motor::PostgreSQL, "muni.db", false},
        {Motor::PostgreSQL, "", false},         {Motor::SQLite, "muni.db", true},
        {Motor::SQLite, "muni", true},          {Motor::SQLite, "../muni.db", false},
        {Motor::SQLite, "1abc.db", false},      {Motor::SQLite, "x;DROP.db", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NombreBaseDatosValido(c.motor, QString::fromUtf8(c.nombre)), c.valido) << c.nombre;
    // PostgreSQL identifiers hold at most 63 bytes and the server cuts longer ones, so 63 letters
    // are accepted and 64 refused.
    EXPECT_TRUE(NombreBaseDatosValido(Motor::PostgreSQL, QString(63, QLatin1Char('a'))));
    EXPECT_FALSE(NombreBaseDatosValido(Motor::PostgreSQL, QString(64, QLatin1Char('a'))));
}

TEST(ProgramasPostgreSQL, UnaVersionSinProgramaLoDiceConSuNumero)
{
    QString error;
    // An empty path is the sign that no program was found; the message then has to name both the
    // program and the version looked for.
    EXPECT_TRUE(ProgramaPostgreSQL(QStringLiteral("pg_dump"), 99, &error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("pg_dump"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("versión 99"))) << error.toStdString();
}

TEST(ArchivoCompletoPorFuncion, UnEscritorQueFallaDejaElArchivoAnteriorYNingunTemporal)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("respaldo.BAK"));
    // The file must exist beforehand, or the failing writer would have nothing to spoil.
    ASSERT_TRUE(GrabaArchivoCompleto(ruta, QByteArrayLiteral("anterior")));
    QString error;
    // The writer gets the path of a temporary file and a place for its reason. Returning false
    // must discard that file and hand the reason on unchanged, even though part of the content was
    // already written.
    EXPECT_FALSE(GrabaArchivoCompleto(
        ruta,
        [](const QString& temporal, QString* motivo) {
            QFile f(temporal);
            if (f.open(QIODevice::WriteOnly)) f.write("a medias");
            *motivo = QStringLiteral("cortado");
            return false;
        },
        &error));
    EXPECT_EQ(error, QStringLiteral("cortado"));
    EXPECT_EQ(LeeArchivoRespaldo(ruta), QByteArrayLiteral("anterior"));
    // Hidden files are listed as well, so a temporary file whose name starts with a dot would show
    // up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("respaldo.BAK")});
    // A writer that replaces the temporary file by a file of its own is taken too.
    EXPECT_TRUE(GrabaArchivoCompleto(ruta, [](const QString& temporal, QString*) {
        // What counts is the file found under the temporary path when the writer returns, not the
        // one that was there when it was called. Programs that delete and recreate their output
        // depend on this.
        QFile::remove(temporal);
        QFile f(temporal);
        return f.open(QIODevice::WriteOnly) && f.write("nuevo") == 5;
    }));
    EXPECT_EQ(LeeArchivoRespaldo(ruta), QByteArrayLiteral("nuevo"));
}

// A backup that meets the server down or out of a resource says so in Spanish, never in the
// client library's words; a full disk of the workstation's own output is told by whoever writes it.
TEST(RespaldoSinServidor, ElServidorApagadoOSinRecursosSeDiceEnEspanol)
{
    // The text for a simple refusal serves as the expected one for the other ways of losing the
    // server, such as a connection closed in the middle of a dump.
    const QString caido = TextoFallaServidorMantenimiento(QStringLiteral("connection refused"));
    const struct {
        // The same "No space left on device" has two meanings: with "could not extend file" the
        // server's disk is full and gets the text of SQLSTATE 53100, while "could not write to
        // output file" is the workstation's disk and gives an empty answer here. A denied
        // permission is no server failure and also gives an empty answer.
        const char* salida;
        QString esperado;
    } casos[] = {
        {"pg_dump: error: connection to server at \"10.0.0.5\", port 5432 failed: Connection refused", caido},
        {"pg_dump: error: Dumping the contents of table \"gen_x\" failed: server closed the connection unexpectedly", caido},
        {"pg_dump: error: query failed: ERROR:  could not extend file \"base/1/2\": No space left on device",
         TextoRecursoAgotado(Motor::PostgreSQL, QStringLiteral("53100"))},
        {"FATAL:  sorry, too many clients already", TextoRecursoAgotado(Motor::PostgreSQL, QStringLiteral("53300"))},
        {"pg_dump: error: could not write to output file: No space left on device", QString()},
        {"pg_dump: error: permission denied for table gen_x", QString()},
    };
    // The other comparisons use caido on both sides and would pass with any text, even an empty
    // one, so its wording is pinned here.
    EXPECT_TRUE(caido.startsWith(QStringLiteral("No se pudo llegar al servidor de la base de datos")));
    for (const auto& c : casos)
        EXPECT_EQ(TextoFallaServidorMantenimiento(QString::fromUtf8(c.salida)), c.esperado) << c.salida;

    // A real refused connection: nothing listens on port 1 of this machine.
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("muni.BAK"));
    QString error;
    // The address carries the port after a colon. The backup must fail with the same Spanish text
    // as the simulated outputs and must not create the file.
    EXPECT_FALSE(RespaldaBD(DatosConexion::Servidor(QStringLiteral("127.0.0.1:1"), QStringLiteral("muni"),
                                                    QStringLiteral("estacion"), QStringLiteral("x")),
                            archivo, &error));
    EXPECT_EQ(error, caido);
    EXPECT_FALSE(QFile::exists(archivo));
}

// Gives each test a database with a known table, GEN_Respaldo, on either engine. On SQLite it is
// the base fixture's own database; on PostgreSQL a new one is created through an administrative
// connection and dropped at the end. Tests change it through propia and hand datos to the
// functions under test.
class RespaldoBD : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        // The base fixture may have skipped the test, and then its connection is not to be relied
        // on. TearDown still runs, which is why it checks propia and admin before using them.
        if (IsSkipped()) return;
        if (!EsPostgres()) {
            // Here propia and con are the same connection. Tests that need the file free close
            // con, and closing propia separately is left to PostgreSQL.
            datos = base->Datos();
            propia = con;
        } else {
            // A database of its own: a dump takes whole databases.
            admin = ConexionAdministrativaPG();
            ASSERT_TRUE(admin);
            // The process number keeps apart test programs running at the same time on one server,
            // and the random part keeps apart the tests within one.
            nombre = QStringLiteral("resp_%1_%2").arg(QCoreApplication::applicationPid()).arg(std::rand() % 100000);
            // A database name cannot be sent as a bound parameter, so it is joined to the
            // statement; it is made of letters, digits and underscores only.
            ASSERT_GE(admin->EjecutaCambio(QStringLiteral("CREATE DATABASE ") + nombre), 0);
            datos = DatosDeBase(admin->datos(), nombre);
            propia = std::make_shared<Conexion>(datos);
            ASSERT_TRUE(propia->Abre());
        }
        ASSERT_GE(propia->EjecutaCambio(QStringLiteral("CREATE TABLE GEN_Respaldo (RES_Clave INT PRIMARY KEY, RES_Valor INT)")), 0);
        // The recursive query counts from 1 to 500 and stores ten times each key, so the sum is 10
        // * 125250 = 1252500. The same statement runs on both engines.
        ASSERT_GE(propia->EjecutaCambio(QStringLiteral(
                      "INSERT INTO GEN_Respaldo SELECT n, n * 10 FROM (WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL "
                      "SELECT n + 1 FROM s WHERE n < 500) SELECT n FROM s) AS t")),
                  0);
    }
    void TearDown() override
    {
        // PostgreSQL refuses to drop a database while somebody is connected to it, so the test's
        // connection closes before the DROP. On SQLite propia is con, which is left to the base
        // fixture.
        if (propia && propia != con) propia->Cierra();
        if (admin) {
            // Names that were not used are empty and skipped, and IF EXISTS covers a database
            // whose creation failed or that the test has already deleted.
            for (const QString& b : {nombre, restaurada})
                if (!b.isEmpty()) admin->EjecutaCambio(QStringLiteral("DROP DATABASE IF EXISTS ") + b);
        }
        PruebaConMotor::TearDown();
    }
    // The backup opened as a database: the file itself, or (PostgreSQL) restored into a new one.
    ConexionRef AbreRespaldo(const QString& respaldo)
    {
        // Any failure returns a null reference, so callers check it with ASSERT before use. Since
        // the backup has a head in front, the engine's tools need the content taken out first.
        const QString archivo = ArchivoContenidoRespaldo(respaldo);
        if (!EsPostgres()) {
            auto c = std::make_shared<Conexion>(DatosConexion::SQLite(archivo));
            return c->Abre() ? c : nullptr;
        }
        // The name is kept before the database is created, so TearDown removes it whatever fails
        // afterwards.
        restaurada = nombre + QStringLiteral("_r");
        if (admin->EjecutaCambio(QStringLiteral("CREATE DATABASE ") + restaurada) < 0) return nullptr;
        // This connection exists to ask the server for its major version, so that the pg_restore
        // chosen matches the server that made the dump.
        Conexion version(datos);
        if (!version.Abre()) return nullptr;
        const QString programa = ProgramaPostgreSQL(QStringLiteral("pg_restore"), VersionMayorServidor(version));
        const DatosConexion d = DatosDeBase(datos, restaurada);
        QProcess p;
        // With --no-owner the restored tables belong to the user who connects, so the roles of the
        // original need not exist.
        QStringList args{QStringLiteral("--no-owner"), QStringLiteral("--port=") + QString::number(d.puerto),
                         QStringLiteral("--dbname=") + restaurada, archivo};
        // Host and user are left out when empty, and pg_restore then falls back on its own
        // defaults.
        if (!d.servidor.isEmpty()) args << QStringLiteral("--host=") + d.servidor;
        if (!d.usuario.isEmpty()) args << QStringLiteral("--username=") + d.usuario;
        p.start(programa, args);
        // Two minutes at most. A timeout counts as a failure just like a non-zero exit code, and
        // the program's own error output goes into the test report.
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            ADD_FAILURE() << p.readAllStandardError().toStdString();
            return nullptr;
        }
        auto c = std::make_shared<Conexion>(d);
        return c->Abre() ? c : nullptr;
    }

    // The database to be backed up, as the functions under test receive it. It is not the
    // administrative connection, which on PostgreSQL points to another database.
    DatosConexion datos;
    // The connection that prepares and changes the rows: con itself on SQLite, a separate one on
    // PostgreSQL.
    ConexionRef propia;
    // Null on SQLite. On PostgreSQL it stays connected to another database, so it can create, drop
    // and look at databases while the test's own is closed.
    ConexionRef admin;
    QString nombre;
    // Filled by AbreRespaldo on PostgreSQL alone; an empty name tells TearDown that there is
    // nothing to drop.
    QString restaurada;
    QTemporaryDir carpeta;
};

TEST_P(RespaldoBD, ElRespaldoLeidoDeVueltaTieneLasMismasFilasYLaListaNombraLaBase)
{
    // A copy of several MiB, whose first page the engine rewrites after the others.
    if (!EsPostgres()) {
        ASSERT_GE(propia->EjecutaCambio(QStringLiteral("CREATE TABLE GEN_Relleno (REL_Datos BLOB)")), 0);
        // About 3 MB of random blobs, so that the checksum by MiB has several blocks to go through
        // and not just one.
        ASSERT_GE(propia->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Relleno WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL "
                                                       "SELECT n + 1 FROM s WHERE n < 3000) SELECT randomblob(1000) FROM s")),
                  0);
    }
    const QString archivo = carpeta.filePath(QStringLiteral("muni_2026.BAK"));
    QString error;
    ASSERT_TRUE(RespaldaBD(datos, archivo, &error)) << error.toStdString();
    auto copia = AbreRespaldo(archivo);
    ASSERT_TRUE(copia);
    // 500 rows with a sum of 1252500, packed as CuentaFilasRespaldo does.
    EXPECT_EQ(CuentaFilasRespaldo(*copia, QStringLiteral("GEN_Respaldo")), 500LL * 1000000 + 1252500);
    copia->Cierra();
    // The extracted content was made by the test. Once it is gone, the backup must be the only
    // file in the folder, hidden ones included.
    QFile::remove(archivo + QStringLiteral(".contenido"));
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("muni_2026.BAK")});
    // The head says what follows it: the engine, the size and the checksum of the content.
    const QByteArray contenido = ContenidoRespaldo(archivo);
    // The length 16 is given because the signature of a SQLite file ends in a zero byte, which a
    // plain C string would lose.
    EXPECT_TRUE(contenido.startsWith(EsPostgres() ? QByteArray("PGDMP") : QByteArray("SQLite format 3\0", 16)));
    // The size is padded to 20 digits, so the head has the same length whatever the size: 3145728
    // is written as 00000000000003145728.
    EXPECT_TRUE(LeeArchivoRespaldo(archivo).startsWith(
        QByteArray("PROVEXA RESPALDO 1\nmotor=") + (EsPostgres() ? "postgresql" : "sqlite") + "\nbytes=" +
        QByteArray::number(contenido.size()).rightJustified(20, '0') + "\nsha256-por-mib=" + SumaPorMibRespaldo(contenido) +
        "\n\n"));
    if (!EsPostgres()) {
        // Above 2 MiB the content covers at least three blocks, so a checksum over the first one
        // or two would not match.
        EXPECT_GT(contenido.size(), 2 << 20);
    }

    bool ok = false;
    const QStringList bases = BasesDeDatos(datos, &ok, &error);
    ASSERT_TRUE(ok) << error.toStdString();
    EXPECT_TRUE(bases.contains(EsPostgres() ? nombre : QFileInfo(datos.archivo).fileName())) << bases.join(',').toStdString();
    // The server's own databases must not be offered in the list, where a user could choose them
    // to be replaced or deleted.
    EXPECT_FALSE(bases.contains(QStringLiteral("postgres")));
    EXPECT_FALSE(bases.contains(QStringLiteral("template1")));
}

// The engine's own file out of a backup, for its own tools: read whole against the head first,
// never written over an existing file, and nothing left of a backup that does not check.
TEST_P(RespaldoBD, ExtraeLoQueGuardaParaLasHerramientasDelMotor)
{
    // The name has no dot before BAK; the extraction has to go by the head and not by the
    // extension.
    const QString archivo = carpeta.filePath(QStringLiteral("muni_2026_May_07_0905PMBAK"));
    QString error;
    ASSERT_TRUE(RespaldaBD(datos, archivo, &error)) << error.toStdString();
    const QString destino = carpeta.filePath(EsPostgres() ? QStringLiteral("muni.dump") : QStringLiteral("muni.db"));
    // It starts as the wrong engine on purpose, so the check below proves that the call wrote the
    // right one.
    Motor motor = EsPostgres() ? Motor::SQLite : Motor::PostgreSQL;
    const ResultadoMantenimientoBD r = ExtraeRespaldo(archivo, destino, &motor);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(motor, EsPostgres() ? Motor::PostgreSQL : Motor::SQLite);
    EXPECT_EQ(LeeArchivoRespaldo(destino), ContenidoRespaldo(archivo));
    // The extracted file holds the same data as the backup, so neither the group nor other users
    // may read it.
    EXPECT_EQ(QFileInfo(destino).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // The tools users open it with take it.
    QProcess p;
    if (EsPostgres()) {
        Conexion version(datos);
        ASSERT_TRUE(version.Abre());
        p.start(ProgramaPostgreSQL(QStringLiteral("pg_restore"), VersionMayorServidor(version)),
                {QStringLiteral("--list"), destino});
    } else {
        // The sqlite3 shell may not be installed. The process is then left unstarted and this part
        // of the check is passed over.
        const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (!sqlite3.isEmpty())
            p.start(sqlite3, {destino, QStringLiteral("SELECT COUNT(*), SUM(RES_Valor) FROM GEN_Respaldo;")});
    }
    // A process that was not started is not running and has UnknownError, its initial value. One
    // that was started but failed at once has another error, so it enters here and the wait
    // reports it.
    if (p.state() != QProcess::NotRunning || p.error() != QProcess::UnknownError) {
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QString salida = QString::fromUtf8(p.readAllStandardOutput());
        // Unquoted names are folded to lower case by PostgreSQL, so its listing shows
        // gen_respaldo. The SQLite shell prints the row count and the sum separated by a bar.
        EXPECT_TRUE(EsPostgres() ? salida.contains(QStringLiteral("gen_respaldo")) : salida == QStringLiteral("500|1252500\n"))
            << salida.toStdString();
    }

    // An existing file is never written over.
    const QByteArray antes = LeeArchivoRespaldo(destino);
    EXPECT_EQ(ExtraeRespaldo(archivo, destino).falla, FallaMantenimiento::YaExiste);
    EXPECT_EQ(LeeArchivoRespaldo(destino), antes);

    // An altered backup, an empty file and a file that is no backup: nothing is written.
    QByteArray alterado = LeeArchivoRespaldo(archivo);
    // The tenth byte from the end lies in the content and the size stays the same, so the checksum
    // is what gives it away.
    alterado[alterado.size() - 10] = char(alterado[alterado.size() - 10] ^ 0x55);
    const QString malo = carpeta.filePath(QStringLiteral("alterado.BAK"));
    ASSERT_TRUE(GrabaArchivoCompleto(malo, alterado));
    const QString vacio = carpeta.filePath(QStringLiteral("vacio.BAK"));
    ASSERT_TRUE(GrabaArchivoCompleto(vacio, QByteArray()));
    const QString texto = carpeta.filePath(QStringLiteral("texto.BAK"));
    ASSERT_TRUE(GrabaArchivoCompleto(texto, QByteArray("no es un respaldo\n")));
    // An empty file counts as a damaged backup, while a text without the head or an engine's
    // signature is no backup at all. The user gets a different failure for each.
    const struct {
        QString archivo;
        FallaMantenimiento falla;
    } casos[] = {{malo, FallaMantenimiento::RespaldoDanado},
                 {vacio, FallaMantenimiento::RespaldoDanado},
                 {texto, FallaMantenimiento::ArchivoNoValido},
                 {carpeta.filePath(QStringLiteral("falta.BAK")), FallaMantenimiento::NoExiste}};
    for (const auto& c : casos) {
        // The same output name serves all the cases, so a file left by one would also be noticed
        // in the next.
        const QString salida = carpeta.filePath(QStringLiteral("salida"));
        const ResultadoMantenimientoBD f = ExtraeRespaldo(c.archivo, salida);
        EXPECT_FALSE(f.ok) << c.archivo.toStdString();
        EXPECT_EQ(f.falla, c.falla) << c.archivo.toStdString() << ": " << f.error.toStdString();
        EXPECT_FALSE(QFile::exists(salida));
        EXPECT_FALSE(QFile::exists(salida + QStringLiteral(".parcial")));
    }
}

namespace {

// A backup written by hand: the head over `contenido`, checked by the SHA-256 of the whole.
QByteArray RespaldoHechoAMano(const QByteArray& contenido)
{
    // This head carries "sha256=" with one hash of the whole content, not the "sha256-por-mib="
    // form that RespaldaBD writes, and readers must accept both.
    return "PROVEXA RESPALDO 1\nmotor=sqlite\nbytes=" + QByteArray::number(contenido.size()).rightJustified(20, '0') +
           "\nsha256=" + QCryptographicHash::hash(contenido, QCryptographicHash::Sha256).toHex() + "\n\n" + contenido;
}

// Hidden and system entries are included so that leftovers of any kind count, and the order by
// name makes two lists comparable.
QStringList ArchivosDeCarpetaRespaldo(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

// The extraction writes under no name but its destination's, and removes no name it did not
// make: a user's file called like a partial copy, or the backup itself so called, stay; a run
// that fails leaves the folder as it was.
TEST(ExtraccionDeRespaldo, NoTocaNingunNombreQueNoHayaCreado)
{
    QTemporaryDir carpeta;
    // The signature makes it look like a SQLite file, but the rest is filler that no engine could
    // open. That is enough here, since extracting copies bytes and does not open a database.
    const QByteArray contenido = QByteArray("SQLite format 3\0", 16) + QByteArray(5000, 'd');
    const QByteArray delUsuario("notas del usuario\n");
    struct Caso {
        const char* respaldo;
        const char* destino;
        // Three collisions: a stranger's file named like the destination plus ".parcial", the
        // backup itself under that name, and a file that looks like a temporary one with random
        // letters. A null means that the folder holds only the backup.
        const char* ajeno;  // a file already in the folder, not the command's
    };
    const Caso casos[] = {
        {"muni.BAK", "muni.db", "muni.db.parcial"},
        {"muni.db.parcial", "muni.db", nullptr},
        {"uno.BAK", "uno.db", "uno.db.0Xa9Zq.parcial"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.respaldo) + " -> " + c.destino);
        // The whole folder is deleted and made again, so each case starts empty and the files of
        // the previous one cannot hide a leftover.
        QDir(carpeta.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(carpeta.path()));
        const QString respaldo = carpeta.filePath(QString::fromUtf8(c.respaldo));
        const QString destino = carpeta.filePath(QString::fromUtf8(c.destino));
        ASSERT_TRUE(GrabaArchivoCompleto(respaldo, RespaldoHechoAMano(contenido)));
        if (c.ajeno) {
            ASSERT_TRUE(GrabaArchivoCompleto(carpeta.filePath(QString::fromUtf8(c.ajeno)), delUsuario));
        }
        const QStringList antes = ArchivosDeCarpetaRespaldo(carpeta.path());
        const ResultadoMantenimientoBD r = ExtraeRespaldo(respaldo, destino);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(LeeArchivoRespaldo(destino), contenido);
        // Rebuilding the backup gives the same bytes each time, so this also shows that the source
        // was not changed, even when its name looks like a temporary file.
        EXPECT_EQ(LeeArchivoRespaldo(respaldo), RespaldoHechoAMano(contenido));
        if (c.ajeno) {
            EXPECT_EQ(LeeArchivoRespaldo(carpeta.filePath(QString::fromUtf8(c.ajeno))), delUsuario);
        }
        // The only allowed difference is the destination itself. Both lists have to be in order of
        // name before they are compared.
        QStringList despues = antes;
        despues << QString::fromUtf8(c.destino);
        despues.sort();
        EXPECT_EQ(ArchivosDeCarpetaRespaldo(carpeta.path()), despues);
    }

    // A backup that does not check, and a disk that fills half way: nothing new in the folder.
    QByteArray alterado = RespaldoHechoAMano(contenido);
    // The last byte goes from 'd' to 'x': the size still agrees with the head and the hash does
    // not.
    alterado[alterado.size() - 1] = 'x';
    const QString malo = carpeta.filePath(QStringLiteral("alterado.BAK"));
    ASSERT_TRUE(GrabaArchivoCompleto(malo, alterado));
    // The files of the last case are still in the folder, so the comparison is with this list and
    // not with an empty one.
    const QStringList antes = ArchivosDeCarpetaRespaldo(carpeta.path());
    const ResultadoMantenimientoBD f = ExtraeRespaldo(malo, carpeta.filePath(QStringLiteral("alterado.db")));
    EXPECT_EQ(f.falla, FallaMantenimiento::RespaldoDanado) << f.error.toStdString();
    EXPECT_EQ(ArchivosDeCarpetaRespaldo(carpeta.path()), antes);

    const QString bueno = carpeta.filePath(QStringLiteral("grande.BAK"));
    ASSERT_TRUE(GrabaArchivoCompleto(bueno, RespaldoHechoAMano(QByteArray("SQLite format 3\0", 16) + QByteArray(200000, 'g'))));
    CarpetaLlena disco;
    // The limit starts after the backup exists and in another folder, so reading the source works
    // and only writing the destination runs out of room.
    disco.Limita(2, 8192);
    const ResultadoMantenimientoBD lleno = ExtraeRespaldo(bueno, disco.Ruta() + QStringLiteral("grande.db"));
    // Freed before the folder is listed; what counts is that no part of the failed extraction
    // remains.
    disco.Libera();
    EXPECT_EQ(lleno.falla, FallaMantenimiento::Otra) << lleno.error.toStdString();
    EXPECT_FALSE(lleno.error.isEmpty());
    EXPECT_EQ(ArchivosDeCarpetaRespaldo(disco.Ruta()), QStringList());
}

TEST_P(RespaldoBD, LaContrasenaSoloVaEnElEntornoDelProgramaHijo)
{
    if (!EsPostgres()) GTEST_SKIP() << "an embedded database starts no program";
    QStringList vistos;
    // The observer receives the program and the arguments of each process started, and installing
    // one returns the one before. It holds a reference to vistos, so it has to be replaced before
    // this test ends.
    auto anterior = InstalaObservadorProcesos([&](const QString& programa, const QStringList& args) {
        vistos << programa << args;
    });
    DatosConexion d = datos;
    d.contrasena = QStringLiteral("Secreta-8734");  // the test cluster trusts the loopback
    QString error;
    EXPECT_TRUE(RespaldaBD(d, carpeta.filePath(QStringLiteral("con_clave.BAK")), &error)) << error.toStdString();
    InstalaObservadorProcesos(anterior);
    ASSERT_FALSE(vistos.isEmpty());
    // The program's path comes first in the list. This also shows that the observer really saw
    // pg_dump, without which the next check would prove nothing.
    EXPECT_TRUE(vistos.first().endsWith(QStringLiteral("pg_dump")));
    // Looking for a part of the password finds it too when it is embedded in a longer argument,
    // such as a connection string.
    for (const QString& a : vistos) EXPECT_FALSE(a.contains(QStringLiteral("Secreta"))) << a.toStdString();
}

TEST_P(RespaldoBD, UnaBaseQueOtraConexionEscribeSeCopiaCompletaYConsistente)
{
    if (EsPostgres()) GTEST_SKIP() << "pg_dump's snapshot is the server's";
    // Every transaction of the other workstation moves 1 from one row to another: any snapshot
    // keeps the total.
    std::atomic<bool> sigue{true};
    // Counts committed transactions. It tells the test when the writer is under way and, at the
    // end, whether it kept writing during the backups.
    std::atomic<int> escrituras{0};
    std::thread escritor([&] {
        Conexion otra(datos);
        if (!otra.Abre()) return;
        for (int i = 0; sigue; ++i) {
            otra.BeginTrans();
            // One row loses what another gains: with i = 0 it is 1 from key 1 to key 4. A copy
            // taken between the two updates would have a sum one lower than 1252500.
            otra.EjecutaCambio(QStringLiteral("UPDATE GEN_Respaldo SET RES_Valor = RES_Valor - 1 WHERE RES_Clave = ?"),
                               {1 + i % 500});
            otra.EjecutaCambio(QStringLiteral("UPDATE GEN_Respaldo SET RES_Valor = RES_Valor + 1 WHERE RES_Clave = ?"),
                               {1 + (i * 7 + 3) % 500});
            otra.CommitTrans();
            ++escrituras;
        }
        otra.Cierra();
    });
    while (escrituras < 5) QThread::msleep(1);
    // Several backups in a row give the copy more chances of meeting a write halfway, since the
    // writer does not pause between them.
    for (int i = 0; i < 5; ++i) {
        const QString archivo = carpeta.filePath(QStringLiteral("vivo_%1.BAK").arg(i));
        QString error;
        ASSERT_TRUE(RespaldaBD(datos, archivo, &error)) << error.toStdString();
        Conexion copia(DatosConexion::SQLite(ArchivoContenidoRespaldo(archivo)));
        ASSERT_TRUE(copia.Abre());
        // The engine walks through its own pages and answers with the single word "ok" when they
        // agree. This catches a copy with mixed pages, which the sum alone might not show.
        const auto rs = copia.Ejecuta(QStringLiteral("PRAGMA integrity_check"));
        ASSERT_TRUE(rs && !rs->EOF_());
        EXPECT_EQ(rs->Campo(0).toString(), QStringLiteral("ok"));
        EXPECT_EQ(CuentaFilasRespaldo(copia, QStringLiteral("GEN_Respaldo")), 500LL * 1000000 + 1252500);
        copia.Cierra();
    }
    // The flag ends the writer's loop after the transaction in progress, and the join has to come
    // before the thread object and the variables it refers to go away.
    sigue = false;
    escritor.join();
    // The first five were written before any backup began, so a higher number means that the
    // writer went on afterwards.
    EXPECT_GT(escrituras.load(), 5);
}

TEST_P(RespaldoBD, EnUnDiscoLlenoElRespaldoAnteriorQuedaYLaFallaSeDice)
{
    CarpetaLlena disco;
    const QString archivo = disco.Ruta() + QStringLiteral("muni.BAK");
    const QByteArray anterior("respaldo de ayer");
    // Any bytes will do as yesterday's backup, since they are only compared afterwards and not
    // restored.
    ASSERT_TRUE(GrabaArchivoCompleto(archivo, anterior));
    // A database larger than the room left, even compressed (as a dump is).
    ASSERT_GE(propia->EjecutaCambio(QStringLiteral("CREATE TABLE GEN_Relleno (REL_Texto VARCHAR(4000))")), 0);
    // Each row is 1500 random bytes written as 3000 hexadecimal digits, which fits the column.
    // Compression can at best halve the digits, so 80 rows keep about 120000 bytes.
    for (int i = 0; i < 80; ++i) {
        QByteArray azar(1500, Qt::Uninitialized);
        for (char& c : azar) c = char(QRandomGenerator::global()->bounded(256));
        ASSERT_GE(propia->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Relleno VALUES (?)"), {QString::fromLatin1(azar.toHex())}), 0);
    }
    // The limit comes after the old backup and the filler rows are in place, so it is the new
    // backup that meets the full disk.
    disco.Limita(2, 8192);
    QString error;
    EXPECT_FALSE(RespaldaBD(datos, archivo, &error));
    disco.Libera();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(LeeArchivoRespaldo(archivo), anterior);
    // Hidden files are listed too. The entry "relleno" is not counted, and the old backup must be
    // the only other file: no half-written copy may remain.
    QStringList quedan = QDir(disco.Ruta()).entryList(QDir::Files | QDir::Hidden);
    quedan.removeAll(QStringLiteral("relleno"));
    EXPECT_EQ(quedan, QStringList{QStringLiteral("muni.BAK")});
}

TEST_P(RespaldoBD, ElRespaldoSoloLoLeeSuUsuario)
{
    // The whole company is in it: an earlier backup of that name that anybody could read does
    // not hand its permissions on.
    const QString archivo = carpeta.filePath(QStringLiteral("muni.BAK"));
    ASSERT_TRUE(GrabaArchivoCompleto(archivo, QByteArrayLiteral("respaldo de ayer")));
    // Anybody may read the old file now. Replacing it must not take over these permissions, as
    // writing into the same file would.
    ASSERT_EQ(::chmod(QFile::encodeName(archivo).constData(), 0644), 0);
    QString error;
    ASSERT_TRUE(RespaldaBD(datos, archivo, &error)) << error.toStdString();
    // For a file of one's own Qt reports the owner and the user flags together. The comparison is
    // exact, so any right of the group or of others fails it.
    EXPECT_EQ(QFile::permissions(archivo), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

PROVEXA_INSTANCIA_MOTORES(RespaldoBD);

// An embedded database of a few pages reaches the disk in one block, only as the copy ends: a
// full disk then must fail the backup all the same, never pass as done with the file cut.
TEST(RespaldoSQLiteEnDiscoLleno, UnaBaseDePocasPaginasTampocoSeDaPorRespaldada)
{
    QTemporaryDir origen;
    const QString base = origen.filePath(QStringLiteral("chica.db"));
    {
        Conexion c(DatosConexion::SQLite(base));
        ASSERT_TRUE(c.Abre());
        ASSERT_GE(c.EjecutaCambio(QStringLiteral("CREATE TABLE GEN_Chica (CHI_Texto VARCHAR(4000))")), 0);
        // Six rows of 3000 letters, from 'a' to 'f': more than one page, yet small enough to be
        // held back in memory until the copy is closed.
        for (int i = 0; i < 6; ++i)
            ASSERT_GE(c.EjecutaCambio(QStringLiteral("INSERT INTO GEN_Chica VALUES (?)"), {QString(3000, QChar(u'a' + i))}), 0);
        c.Cierra();
    }
    CarpetaLlena disco;
    const QString archivo = disco.Ruta() + QStringLiteral("chica.BAK");
    const QByteArray anterior("respaldo de ayer");
    ASSERT_TRUE(GrabaArchivoCompleto(archivo, anterior));
    disco.Limita(2, 8192);
    QString error;
    // The error may come no sooner than when the last block is flushed or the file closed, so a
    // backup that checks its writes alone would report success here.
    EXPECT_FALSE(RespaldaBD(DatosConexion::SQLite(base), archivo, &error));
    disco.Libera();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(LeeArchivoRespaldo(archivo), anterior);
}

// A backup chosen to be written over the very database it copies (the file, by another path to
// it, or its log) is refused: the database keeps its data and stays a database.
TEST(RespaldoSQLiteSobreSiMismo, SeRechazaYLaBaseQuedaIntacta)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("muni.db"));
    // This connection stays open during the four attempts, as in a program that backs up the
    // company it is working with.
    Conexion c(DatosConexion::SQLite(base));
    ASSERT_TRUE(c.Abre());
    ASSERT_GE(c.EjecutaCambio(QStringLiteral("CREATE TABLE GEN_Propia (RES_Valor INT)")), 0);
    ASSERT_GE(c.EjecutaCambio(QStringLiteral("INSERT INTO GEN_Propia VALUES (1), (2)")), 0);
    // The folder has to exist for the path "sub/../muni.db" to lead back to the database.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(base, dir.filePath(QStringLiteral("enlace.BAK"))));
    // Four names for the same danger: the file itself, a roundabout path, a symbolic link, and the
    // write-ahead log, whose loss could take committed rows with it. Comparing the paths as text
    // would catch only the first.
    for (const QString& destino : {base, dir.filePath(QStringLiteral("sub/../muni.db")), dir.filePath(QStringLiteral("enlace.BAK")),
                                   base + QStringLiteral("-wal")}) {
        QString error;
        EXPECT_FALSE(RespaldaBD(DatosConexion::SQLite(base), destino, &error)) << destino.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("no puede escribirse sobre la base de datos"))) << error.toStdString();
    }
    // Two rows with the sum 3 give 2000003. It is read through the open connection and again after
    // reopening, because an open connection could still answer from pages it holds in memory.
    EXPECT_EQ(CuentaFilasRespaldo(c, QStringLiteral("GEN_Propia")), 2000003);
    c.Cierra();
    Conexion otra(DatosConexion::SQLite(base));
    ASSERT_TRUE(otra.Abre());
    EXPECT_EQ(CuentaFilasRespaldo(otra, QStringLiteral("GEN_Propia")), 2000003);
    otra.Cierra();
}

// A restore into a company folder whose disk is full fails before the database is touched: it
// keeps its rows, and nothing of the restore stays beside it.
TEST(RestauracionSQLiteEnDiscoLleno, LaBaseQuedaComoEstabaSinSobrantes)
{
    CarpetaLlena disco;
    const QString base = disco.Ruta() + QStringLiteral("chica.db");
    // Without a write-ahead log and its index, the database fits the small disk.
    DatosConexion datosBase = DatosConexion::SQLite(base);
    datosBase.propia = false;
    // Opens a connection for each count and closes it again, so that the restore does not find the
    // database in use. It returns -1 when the database cannot be opened or read.
    const auto filas = [&datosBase] {
        Conexion c(datosBase);
        const auto rs = c.Abre() ? c.Ejecuta(QStringLiteral("SELECT COUNT(*) AS n FROM GEN_Chica")) : RecordsetRef();
        const int n = rs && !rs->EOF_() ? rs->Campo(QStringLiteral("n")).toInt() : -1;
        c.Cierra();
        return n;
    };
    {
        Conexion c(datosBase);
        ASSERT_TRUE(c.Abre());
        ASSERT_GE(c.EjecutaCambio(QStringLiteral("CREATE TABLE GEN_Chica (CHI_Texto VARCHAR(4000))")), 0);
        for (int i = 0; i < 6; ++i)
            ASSERT_GE(c.EjecutaCambio(QStringLiteral("INSERT INTO GEN_Chica VALUES (?)"), {QString(1500, QChar(u'a' + i))}), 0);
        c.Cierra();
    }
    // The backup is kept outside the small disk, so that it takes none of its room and reading it
    // cannot fail there.
    QTemporaryDir fuera;
    const QString archivo = fuera.filePath(QStringLiteral("chica.BAK"));
    QString error;
    ASSERT_TRUE(RespaldaBD(DatosConexion::SQLite(base), archivo, &error)) << error.toStdString();
    {
        // One of the six rows goes, so the database and its backup differ: 5 rows afterwards mean
        // it was left alone and 6 that it was replaced.
        Conexion c(datosBase);
        ASSERT_TRUE(c.Abre());
        ASSERT_GE(c.EjecutaCambio(QStringLiteral("DELETE FROM GEN_Chica WHERE CHI_Texto LIKE 'a%'")), 0);
        c.Cierra();
    }
    // Taken before the limit, so it holds the database's own files and nothing of the restore.
    const QStringList antes = QDir(disco.Ruta()).entryList(QDir::Files | QDir::Hidden);
    disco.Limita(2, 8192);
    const auto r = RestauraBD(DatosConexion::SQLite(base), archivo, QStringLiteral("chica.db"), true);
    // Listed before the disk is freed, to see the folder just as the failed restore left it.
    QStringList despues = QDir(disco.Ruta()).entryList(QDir::Files | QDir::Hidden);
    disco.Libera();
    despues.removeAll(QStringLiteral("relleno"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.falla, FallaMantenimiento::Otra) << r.error.toStdString();
    EXPECT_EQ(despues, antes);
    EXPECT_EQ(filas(), 5);
}

// Restore and deletion of whole databases, on the same fixture.
class RestauracionBD : public RespaldoBD {
protected:
    void TearDown() override
    {
        // The step is installed for the whole process and may refer to a test's local variables.
        // An ASSERT can leave a test before it takes the step away, so it is removed here in any
        // case.
        InstalaPasoTrasApartar({});
        // Dropped before the base class runs, which handles the other databases. On SQLite there
        // is no admin connection and nothing to drop.
        if (admin)
            for (const QString& b : {nueva})
                if (!b.isEmpty()) admin->EjecutaCambio(QStringLiteral("DROP DATABASE IF EXISTS ") + b);
        RespaldoBD::TearDown();
    }
    // Opens the database by name, counts and closes. Leaving the connection open would make the
    // next restore or deletion fail because the database is in use. A database that does not open
    // gives -1.
    long long Filas(const QString& base)
    {
        Conexion c(DatosDeBase(datos, base));
        if (!c.Abre()) return -1;
        const long long n = CuentaFilasRespaldo(c, QStringLiteral("GEN_Respaldo"));
        c.Cierra();
        return n;
    }
    // The name by which the functions under test know the current database: the one on the server,
    // or the file's name without its folder.
    QString Actual() const { return EsPostgres() ? nombre : QFileInfo(datos.archivo).fileName(); }
    // The extra database a test restores into. A test sets it before the restore so that TearDown
    // removes it even after a failure.
    QString nueva;
};

TEST_P(RestauracionBD, RestauraConOtroNombreOReemplazaYUnaFallaDejaLaAnterior)
{
    const long long original = 500LL * 1000000 + 1252500;
    const QString archivo = carpeta.filePath(QStringLiteral("r.BAK"));
    QString error;
    ASSERT_TRUE(RespaldaBD(datos, archivo, &error)) << error.toStdString();
    // Keys 1 to 100 remain, with a sum of 10 * 5050 = 50500, so the changed database packs to
    // 100050500 and cannot be taken for the original 501252500.
    propia->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Respaldo WHERE RES_Clave > 100"));
    const long long cambiada = 100LL * 1000000 + 50500;
    if (propia != con) propia->Cierra();

    nueva = EsPostgres() ? nombre + QStringLiteral("_n") : QStringLiteral("nueva.db");
    auto r = RestauraBD(datos, archivo, nueva, false);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(Filas(nueva), original);
    // Without replacing, an existing database is refused.
    r = RestauraBD(datos, archivo, nueva, false);
    EXPECT_EQ(r.falla, FallaMantenimiento::YaExiste);

    // Replacing the changed database; a failure after it stepped aside puts it back.
    if (!EsPostgres()) con->Cierra();
    // The step runs in the middle of the replacement, and returning false stands for a failure at
    // that point. The rows deleted above show that it is the previous database that came back, not
    // the one from the backup.
    InstalaPasoTrasApartar([] { return false; });
    r = RestauraBD(datos, archivo, Actual(), true);
    EXPECT_FALSE(r.ok);
    // Without this the next restore, which must succeed, would be cut short as well.
    InstalaPasoTrasApartar({});
    EXPECT_EQ(Filas(Actual()), cambiada);
    r = RestauraBD(datos, archivo, Actual(), true);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(Filas(Actual()), original);

    // A cut backup, a file that is none, and one of the other engine are refused; nothing changes.
    const QByteArray entero = LeeArchivoRespaldo(archivo);
    // The cut file keeps a good head, so it is recognised as a backup and reported as damaged, not
    // as something else.
    ASSERT_TRUE(GrabaArchivoCompleto(carpeta.filePath(QStringLiteral("cortado.BAK")), entero.left(entero.size() / 2)));
    ASSERT_TRUE(GrabaArchivoCompleto(carpeta.filePath(QStringLiteral("texto.BAK")), QByteArrayLiteral("no es respaldo")));
    ASSERT_TRUE(GrabaArchivoCompleto(carpeta.filePath(QStringLiteral("otro.BAK")),
                                     EsPostgres() ? QByteArray("SQLite format 3\0xxxxxxxx", 24) : QByteArray("PGDMP\1\16\0")));
    const struct {
        const char* archivo;
        FallaMantenimiento falla;
    } malos[] = {{"cortado.BAK", FallaMantenimiento::RespaldoDanado},
                 {"texto.BAK", FallaMantenimiento::ArchivoNoValido},
                 {"otro.BAK", FallaMantenimiento::ArchivoNoValido}};
    for (const auto& malo : malos) {
        // Replacing is allowed here, so the file itself is the only reason to refuse, and the
        // database must come through with its rows.
        r = RestauraBD(datos, carpeta.filePath(QLatin1String(malo.archivo)), nueva, true);
        EXPECT_FALSE(r.ok) << malo.archivo;
        EXPECT_EQ(r.falla, malo.falla) << malo.archivo;
        EXPECT_EQ(Filas(nueva), original) << malo.archivo;
    }
    // The user may have chosen the wrong file, so the message has to say which one it was.
    r = RestauraBD(datos, carpeta.filePath(QStringLiteral("texto.BAK")), nueva, true);
    EXPECT_TRUE(r.error.contains(QStringLiteral("texto.BAK"))) << r.error.toStdString();

    // Names that are no database name are refused before anything runs.
    for (const char* n : {"x;DROP", "1abc", "postgres"})
        EXPECT_EQ(RestauraBD(datos, archivo, QLatin1String(n), true).falla, FallaMantenimiento::NombreNoValido) << n;
}

// A backup cut or altered anywhere is refused before the database is touched, and leaves nothing
// behind; a whole one replaces the database and leaves nothing behind either.
TEST_P(RestauracionBD, UnRespaldoCortadoOAlteradoSeRechazaSinTocarLaBase)
{
    // A text with nothing else like it, so that its place in an uncompressed backup can be found
    // by searching the bytes.
    const QByteArray marca("PROVEEDOR DEL MUNICIPIO 7731");
    ASSERT_GE(propia->EjecutaCambio(QStringLiteral("CREATE TABLE GEN_Marca (MAR_Texto VARCHAR(40))")), 0);
    ASSERT_GE(propia->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Marca VALUES (?)"), {QString::fromLatin1(marca)}), 0);
    const QString archivo = carpeta.filePath(QStringLiteral("d.BAK"));
    QString error;
    ASSERT_TRUE(RespaldaBD(datos, archivo, &error)) << error.toStdString();
    // The database has to differ from its backup, or an unwanted restore could not be told from
    // none.
    ASSERT_GE(propia->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Respaldo WHERE RES_Clave > 100")), 0);
    const long long cambiada = 100LL * 1000000 + 50500;
    if (propia != con) propia->Cierra();
    if (!EsPostgres()) con->Cierra();

    const QByteArray entero = LeeArchivoRespaldo(archivo);
    // When no double line feed is found, indexOf gives -1 and the sum is 1, so the check below
    // also covers a backup without a head.
    const qsizetype inicio = entero.indexOf("\n\n") + 2;
    ASSERT_GT(inicio, 2);
    // A row's bytes, where they can be seen (a dump is compressed: any byte of its data then).
    qsizetype fila = entero.indexOf(marca, inicio);
    // In a compressed dump the text is not found, and the middle of the content serves as the byte
    // to alter.
    if (fila < 0) fila = inicio + (entero.size() - inicio) / 2;
    // A SQLite file keeps its page size in bytes 16 and 17, the high one first: 0x10 and 0x00 make
    // 4096. The second page then starts that far into the content. The value is of no use for a
    // dump, where a fixed offset is taken.
    const int tamPagina = (uchar(entero[inicio + 16]) << 8) | uchar(entero[inicio + 17]);
    // Works on a copy, so entero stays whole for the next case. Flipping one bit gives a different
    // byte whatever its value was.
    const auto cambia = [&entero](qsizetype en) {
        QByteArray b = entero;
        b[en] = char(b[en] ^ 0x01);
        return b;
    };
    const struct {
        // The damage goes from the last byte to the checksum itself: "sha256-por-mib=" has 15
        // characters, so 17 further on is the third digit of the hash. There the content is whole
        // and the head is wrong, and the backup must be refused just the same.
        const char* caso;
        QByteArray bytes;
    } casos[] = {
        {"cortado un byte", entero.left(entero.size() - 1)},
        {"un byte de una fila", cambia(fila + 3)},
        // A page's header (SQLite: the kind of the second page; a dump: its format version).
        {"un byte de la cabecera de página", cambia(inicio + (EsPostgres() ? 6 : tamPagina))},
        {"un byte de la suma", cambia(entero.indexOf("sha256-por-mib=") + 17)},
        {"vacío", QByteArray()},
    };
    // Lists what a restore might leave. On SQLite these are working files and logs in the
    // database's folder; on PostgreSQL, other databases whose names begin like the test's own,
    // asked for through admin because the test's connection is closed.
    const auto sobrantes = [&] {
        if (!EsPostgres()) {
            QStringList l = QDir(QFileInfo(datos.archivo).absolutePath()).entryList(QDir::Files | QDir::Hidden);
            return l.filter(QStringLiteral("restaurando")) + l.filter(QStringLiteral("anterior")) +
                   l.filter(QStringLiteral("-wal")) + l.filter(QStringLiteral("-shm"));
        }
        QStringList l;
        const auto rs = admin->Ejecuta(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE ? ORDER BY 1"),
                                       {nombre + QStringLiteral("%")});
        for (; rs && !rs->EOF_(); rs->MoveNext())
            if (rs->Campo(0).toString() != nombre) l << rs->Campo(0).toString();
        return l;
    };
    for (const auto& c : casos) {
        const QString malo = carpeta.filePath(QStringLiteral("malo.BAK"));
        ASSERT_TRUE(GrabaArchivoCompleto(malo, c.bytes));
        const auto r = RestauraBD(datos, malo, Actual(), true);
        EXPECT_FALSE(r.ok) << c.caso;
        // Even the empty file counts as damaged. The database's rows and the absence of leftovers
        // are checked after each case, so a case cannot hide what the previous one did.
        EXPECT_EQ(r.falla, FallaMantenimiento::RespaldoDanado) << c.caso << ": " << r.error.toStdString();
        EXPECT_EQ(Filas(Actual()), cambiada) << c.caso;
        EXPECT_EQ(sobrantes(), QStringList()) << c.caso;
    }

    // A whole backup that the caller's check refuses changes nothing either.
    QString visto;
    // The caller's check gets a connection to the restored data before it takes the old database's
    // place. Returning false refuses the backup, and its reason becomes the error of the whole
    // operation.
    auto r = RestauraBD(datos, archivo, Actual(), true, [&visto](Conexion& c, QString* motivo) {
        const auto rs = c.Ejecuta(QStringLiteral("SELECT MAR_Texto FROM GEN_Marca"));
        visto = rs && !rs->EOF_() ? rs->Campo(0).toString() : QString();
        *motivo = QStringLiteral("no es de empresa");
        return false;
    });
    EXPECT_EQ(r.falla, FallaMantenimiento::ArchivoNoValido);
    EXPECT_EQ(r.error, QStringLiteral("no es de empresa"));
    // The check could read the marked row, so it was given a database with its contents already in
    // place, not an empty one.
    EXPECT_EQ(visto, QString::fromLatin1(marca));
    EXPECT_EQ(Filas(Actual()), cambiada);
    EXPECT_EQ(sobrantes(), QStringList());

    // The same backup, now without the check, succeeds, so the refusals above did not leave
    // anything that blocks a later restore.
    r = RestauraBD(datos, archivo, Actual(), true);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(Filas(Actual()), 500LL * 1000000 + 1252500);
    EXPECT_EQ(sobrantes(), QStringList());
}

// A crash while the restored database takes the old one's place finds, on the next start, a
// whole database under the name: the old one until the restored one holds it. What a crash at
// the last step leaves is seen from outside: the files under the name as they are on disk, or
// the names the server has committed.
TEST_P(RestauracionBD, UnaCaidaEnMedioDelReemplazoDejaUnaBaseEnteraConSuNombre)
{
    const long long original = 500LL * 1000000 + 1252500;
    const QString archivo = carpeta.filePath(QStringLiteral("c.BAK"));
    QString error;
    ASSERT_TRUE(RespaldaBD(datos, archivo, &error)) << error.toStdString();
    ASSERT_GE(propia->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Respaldo WHERE RES_Clave > 100")), 0);
    const long long cambiada = 100LL * 1000000 + 50500;
    if (propia != con) propia->Cierra();
    if (!EsPostgres()) con->Cierra();

    QTemporaryDir caida;
    const QString copia = caida.filePath(QStringLiteral("tras_la_caida.db"));
    // Stays at -1 if the step does not run or the query fails, so neither can pass for the
    // expected 1.
    long long conSuNombre = -1;
    InstalaPasoTrasApartar([&] {
        if (EsPostgres()) {
            // It asks through another connection, which sees what the server has committed and
            // nothing of a transaction still open. That is what would remain after a crash.
            const auto rs = admin->Ejecuta(QStringLiteral("SELECT COUNT(*) AS n FROM pg_database WHERE datname = ?"), {nombre});
            conSuNombre = rs && !rs->EOF_() ? rs->Campo(QStringLiteral("n")).toLongLong() : -1;
        } else {
            // The database file is copied with its log and its journal, because after a crash the
            // engine needs them beside it, under matching names, to recover the data.
            for (const char* sufijo : {"", "-wal", "-journal"})
                if (QFile::exists(datos.archivo + QLatin1String(sufijo)))
                    QFile::copy(datos.archivo + QLatin1String(sufijo), copia + QLatin1String(sufijo));
        }
        // Returning true lets the replacement go on, so the same run also shows that it ends well.
        return true;
    });
    const auto r = RestauraBD(datos, archivo, Actual(), true);
    // The step refers to variables of this test and would otherwise also run in later restores.
    InstalaPasoTrasApartar({});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(Filas(Actual()), original);
    if (EsPostgres()) {
        // Exactly one database has the name at that moment: there is no gap between setting the
        // old one aside and naming the new one.
        EXPECT_EQ(conSuNombre, 1);
        return;
    }
    ASSERT_TRUE(QFile::exists(copia));
    // Opening the copy makes the engine recover it as it would at the next start. It must then
    // have the rows from before the restore, the 100 that were left.
    Conexion c(DatosConexion::SQLite(copia));
    ASSERT_TRUE(c.Abre());
    EXPECT_EQ(CuentaFilasRespaldo(c, QStringLiteral("GEN_Respaldo")), cambiada);
    c.Cierra();
}

// The backups written before: the bare copy or dump (taken with the engine's own checks) and
// the head whose checksum is the SHA-256 of the whole content. Each is still restored; cut or
// altered, it is refused as damaged and changes nothing.
TEST_P(RestauracionBD, UnRespaldoDeAntesSeRestauraYCortadoOAlteradoSeRechaza)
{
    const long long original = 500LL * 1000000 + 1252500;
    const QString archivo = carpeta.filePath(QStringLiteral("antes.BAK"));
    QString error;
    ASSERT_TRUE(RespaldaBD(datos, archivo, &error)) << error.toStdString();
    const QByteArray bare = ContenidoRespaldo(archivo);
    // The hash is taken over sumado and not over contenido. With equal arguments the backup is
    // good; with altered content and the hash of the intact one it is damaged, though its size is
    // right.
    const auto conSumaEntera = [](const QByteArray& motor, const QByteArray& contenido, const QByteArray& sumado) {
        return QByteArray("PROVEXA RESPALDO 1\nmotor=") + motor + "\nbytes=" +
               QByteArray::number(contenido.size()).rightJustified(20, '0') + "\nsha256=" +
               QCryptographicHash::hash(sumado, QCryptographicHash::Sha256).toHex() + "\n\n" + contenido;
    };
    const QByteArray motor = EsPostgres() ? "postgresql" : "sqlite";
    QByteArray alterado = bare;
    // One bit in the middle of the content, so head, size and signature stay as they were.
    alterado[bare.size() / 2] = char(alterado[bare.size() / 2] ^ 0x01);
    const struct {
        const char* caso;
        QByteArray entero;
        // The bare content has no head to compare with, so its damaged form is cut in half, which
        // the engine's own checks can tell. With a head, one changed bit is enough.
        QByteArray danado;
    } casos[] = {
        {"sin cabecera", bare, bare.left(bare.size() / 2)},
        {"con la suma del contenido entero", conSumaEntera(motor, bare, bare), conSumaEntera(motor, alterado, bare)},
    };
    nueva = EsPostgres() ? nombre + QStringLiteral("_v") : QStringLiteral("vieja.db");
    for (const auto& c : casos) {
        const QString danado = carpeta.filePath(QStringLiteral("antes_danado.BAK"));
        ASSERT_TRUE(GrabaArchivoCompleto(archivo, c.entero));
        ASSERT_TRUE(GrabaArchivoCompleto(danado, c.danado));
        // Replacing is allowed because the second case finds the database that the first one
        // restored.
        auto r = RestauraBD(datos, archivo, nueva, true);
        ASSERT_TRUE(r.ok) << c.caso << ": " << r.error.toStdString();
        EXPECT_EQ(Filas(nueva), original) << c.caso;
        r = RestauraBD(datos, danado, nueva, true);
        EXPECT_EQ(r.falla, FallaMantenimiento::RespaldoDanado) << c.caso << ": " << r.error.toStdString();
        // The damaged file was to replace the database just restored, so its rows show that the
        // refusal came before any change.
        EXPECT_EQ(Filas(nueva), original) << c.caso;
    }
}

TEST_P(RestauracionBD, EliminaLaBaseYUnaQueNoEstaLoDice)
{
    const QString archivo = carpeta.filePath(QStringLiteral("e.BAK"));
    ASSERT_TRUE(RespaldaBD(datos, archivo));
    nueva = EsPostgres() ? nombre + QStringLiteral("_e") : QStringLiteral("borrar.db");
    // Makes a second database to delete, so the one the fixture works with is not at risk.
    ASSERT_TRUE(RestauraBD(datos, archivo, nueva, false).ok);
    bool ok = false;
    EXPECT_TRUE(BasesDeDatos(datos, &ok).contains(nueva));
    const auto r = EliminaBD(datos, nueva);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(BasesDeDatos(datos, &ok).contains(nueva));
    if (!EsPostgres()) {
        // A write-ahead log or its index left behind could be taken up by a new database of the
        // same name, so they must go with the file.
        for (const char* s : {"", "-wal", "-shm"}) EXPECT_FALSE(QFile::exists(DatosDeBase(datos, nueva).archivo + QLatin1String(s)));
    }
    // Deleting twice tells a name that is valid but not there from one that is not a name at all,
    // which the next line checks.
    EXPECT_EQ(EliminaBD(datos, nueva).falla, FallaMantenimiento::NoExiste);
    EXPECT_EQ(EliminaBD(datos, QStringLiteral("x;DROP")).falla, FallaMantenimiento::NombreNoValido);
}

TEST_P(RestauracionBD, UnaEstacionQueTieneLaBaseAbiertaImpideReemplazarlaYEliminarla)
{
    const long long original = 500LL * 1000000 + 1252500;
    const QString archivo = carpeta.filePath(QStringLiteral("u.BAK"));
    ASSERT_TRUE(RespaldaBD(datos, archivo));
    // The test's own connections are closed first, so that the other workstation's is the one
    // reason for the refusal.
    if (propia != con) propia->Cierra();
    con->Cierra();
    // Another workstation, idle but connected.
    Conexion otra(datos);
    ASSERT_TRUE(otra.Abre());
    EXPECT_EQ(RestauraBD(datos, archivo, Actual(), true).falla, FallaMantenimiento::EnUso);
    EXPECT_EQ(EliminaBD(datos, Actual()).falla, FallaMantenimiento::EnUso);
    // The other workstation's connection still works and sees its rows: being refused must not
    // have cut it off.
    EXPECT_EQ(CuentaFilasRespaldo(otra, QStringLiteral("GEN_Respaldo")), original);
    otra.Cierra();
    EXPECT_EQ(Filas(Actual()), original);
    // The same call succeeds once the connection is closed, which shows that it was what stood in
    // the way.
    ASSERT_TRUE(RestauraBD(datos, archivo, Actual(), true).ok);
    EXPECT_EQ(Filas(Actual()), original);
}

PROVEXA_INSTANCIA_MOTORES(RestauracionBD);
