#include "platform/sql/backup/mantenimiento_bd.h"

#include "platform/log.h"
#include "platform/programa/archivos_propios.h"
#include "platform/programa/escritura_archivo.h"
#include "platform/sql/backup/capa_bloques_sqlite.h"
#include "platform/sql/backup/suma_tramos.h"
#include "platform/sql/estadisticas.h"
#include "platform/sql/transaccion.h"

#include <QCoreApplication>
#include <QDateTime>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace provexa::sql {
namespace {

constexpr int kMilisegundosProcesoMantenimiento = 3600 * 1000;
constexpr int kMilisegundosEsperaBloqueo = 15000;

ObservadorProcesos& ObservadorMantenimiento()
{
    static ObservadorProcesos observador;
    return observador;
}

// The files of an embedded database: the file itself and its journals.
const char* const kSufijosBaseSQLite[] = {"", "-wal", "-shm", "-journal"};

// An embedded database is a file that starts with the SQLite header.
bool EmpiezaComoSQLite(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

QString TextoSQLite(sqlite3* db, int codigo)
{
    const char* texto = db ? sqlite3_errmsg(db) : sqlite3_errstr(codigo);
    return QString::fromUtf8(texto ? texto : sqlite3_errstr(codigo));
}

// Copies the live database `origen` into the new file `destino` through the online backup, on
// handles of their own: the copy is one snapshot of the source, whatever other connections
// write meanwhile. With `desde`, the copy starts at that byte of `destino` (what precedes it is
// the caller's); `suma` hears every write of the copy.
bool CopiaEnLineaSQLite(const QString& origen, const QString& destino, QString* error, qint64 desde = 0,
                        SumaPorTramos* suma = nullptr)
{
    const auto falla = [error](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    if (!QFileInfo(origen).isFile()) return falla(QStringLiteral("No se encontró la base de datos ") + origen);
    sqlite3* fuente = nullptr;
    sqlite3* copia = nullptr;
    const auto cierra = [&] {
        sqlite3_close_v2(copia);
        sqlite3_close_v2(fuente);
    };
    // Both files through the layer that reads and writes them in large blocks rather than page
    // by page: the pace of a plain copy of the bytes.
    int rc = sqlite3_open_v2(QFile::encodeName(origen).constData(), &fuente, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             NombreCapaEnBloquesSQLite());
    if (rc != SQLITE_OK) {
        const QString m = TextoSQLite(fuente, rc);
        cierra();
        return falla(m);
    }
    sqlite3_busy_timeout(fuente, kMilisegundosEsperaBloqueo);
    // Every page passes once: a small page cache on either side stays in the processor's cache
    // and spares allocating one for each page.
    sqlite3_exec(fuente, "PRAGMA cache_size=64", nullptr, nullptr, nullptr);
    rc = sqlite3_open_v2(QFile::encodeName(destino).constData(), &copia, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                         NombreCapaEnBloquesSQLite());
    if (rc != SQLITE_OK) {
        const QString m = TextoSQLite(copia, rc);
        cierra();
        return falla(m);
    }
    if ((desde > 0 || suma) && !DesplazaYSumaEscrituras(copia, desde, suma)) {
        cierra();
        return falla(QStringLiteral("No se pudo preparar la copia en ") + destino);
    }
    // The new file needs no journal of its own: it replaces the destination only when whole,
    // and it is synced before that.
    sqlite3_exec(copia, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=64", nullptr, nullptr, nullptr);
    sqlite3_backup* respaldo = sqlite3_backup_init(copia, "main", fuente, "main");
    if (!respaldo) {
        const QString m = TextoSQLite(copia, sqlite3_errcode(copia));
        cierra();
        return falla(m);
    }
    // All pages in one step: one read transaction, so one snapshot. A writer that holds the
    // file locked at the start is waited for a while.
    int esperas = 0;
    do {
        rc = sqlite3_backup_step(respaldo, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++esperas * 100 > kMilisegundosEsperaBloqueo) break;
            QThread::msleep(100);
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(respaldo);
    if (rc != SQLITE_DONE) {
        const QString m = QString::fromUtf8(sqlite3_errstr(rc));
        cierra();
        return falla(m);
    }
    // The last block is written here: a full disk must fail the copy, not pass unseen at the close.
    rc = VaciaEscrituraAgrupada(copia);
    if (rc != SQLITE_OK) {
        cierra();
        return falla(QString::fromUtf8(sqlite3_errstr(rc)));
    }
    rc = sqlite3_close(copia);
    copia = nullptr;
    if (rc != SQLITE_OK) {
        cierra();
        return falla(QString::fromUtf8(sqlite3_errstr(rc)));
    }
    cierra();
    return true;
}

// Runs a PostgreSQL client program to its end: the password only in its environment, the
// reason of a failure (its error output) in `error`.
bool EjecutaProgramaPG(const QString& programa, const QStringList& args, const QString& contrasena, QString* error)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PGPASSWORD"));
    if (!contrasena.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), contrasena);
    p.setProcessEnvironment(env);
    if (ObservadorMantenimiento()) ObservadorMantenimiento()(programa, args);
    p.start(programa, args);
    const bool termino = p.waitForFinished(kMilisegundosProcesoMantenimiento);
    if (termino && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    if (!termino) p.kill();
    QString motivo = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (motivo.isEmpty()) motivo = p.errorString();
    if (error) *error = motivo;
    return false;
}

// pg_dump reports a full disk or a lost server only on its error output and exit code.
bool DumpPostgreSQL(const DatosConexion& datos, const QString& programa, const QString& destino, QString* error)
{
    QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                     QStringLiteral("--file=") + destino};
    if (!datos.servidor.isEmpty()) args << QStringLiteral("--host=") + datos.servidor;
    args << QStringLiteral("--port=") + QString::number(datos.puerto);
    if (!datos.usuario.isEmpty()) args << QStringLiteral("--username=") + datos.usuario;
    args << QStringLiteral("--dbname=") + datos.base;
    if (!EjecutaProgramaPG(programa, args, datos.contrasena, error)) {
        // The server stopped or ran out of room while it was read: said in the user's words.
        if (error) {
            const QString espanol = TextoFallaServidorMantenimiento(*error);
            if (!espanol.isEmpty()) *error = espanol;
        }
        return false;
    }
    if (QFileInfo(destino).size() > 0) return true;
    if (error) *error = QStringLiteral("El respaldo quedó vacío.");
    return false;
}

// A backup file starts with a short text head that says what follows it: the engine, the size
// and the checksum of the database copy or dump written after the blank line that ends it. A
// restore reads the whole copy against them before it touches any database, so a cut or
// altered file is refused as such rather than restored with other data. The head names the
// kind of its checksum: "sha256-por-mib" (the SHA-256 of the SHA-256 of every MiB of the
// content, which the copy sums as it writes it) in the backups written now, "sha256" (of the
// whole content) in older ones, which are still read.
const QByteArray kMarcaSobreRespaldo("PROVEXA RESPALDO 1\n");
const QByteArray kClaveSumaPorTramos("sha256-por-mib");
const QByteArray kClaveSumaEntera("sha256");
constexpr qint64 kBloqueSobreRespaldo = 1 << 20;
constexpr int kLargoMaximoSobre = 512;

QByteArray CabeceraSobreRespaldo(Motor motor, qint64 bytes, const QByteArray& sumaHex)
{
    return kMarcaSobreRespaldo + QByteArrayLiteral("motor=") +
           (motor == Motor::SQLite ? QByteArrayLiteral("sqlite") : QByteArrayLiteral("postgresql")) +
           QByteArrayLiteral("\nbytes=") + QByteArray::number(bytes).rightJustified(20, '0') + '\n' + kClaveSumaPorTramos +
           '=' + sumaHex + QByteArrayLiteral("\n\n");
}

// The head of a backup whose content is `bytes` long, with the checksum as yet blank: the same
// length as the final one.
QByteArray CabeceraProvisionalRespaldo(Motor motor, qint64 bytes = 0)
{
    return CabeceraSobreRespaldo(motor, bytes, QByteArray(64, '0'));
}

// Reads the content of the backup file `archivo` (opened) behind its head of `cabecera` bytes.
SumaPorTramos::LectorContenido LectorTrasCabecera(QFile& archivo, qint64 cabecera)
{
    return [&archivo, cabecera](qint64 desde, char* destino, qint64 bytes) {
        return archivo.seek(cabecera + desde) && archivo.read(destino, bytes) == bytes;
    };
}

// Writes the final head over the provisional one of `archivo`.
bool EscribeCabeceraRespaldo(QFile& archivo, const QByteArray& cabecera, QString* error)
{
    if (archivo.seek(0) && archivo.write(cabecera) == cabecera.size() && archivo.flush()) return true;
    if (error) *error = archivo.errorString();
    return false;
}

// Writes `contenido` (the copy or the dump) into `destino` behind its head. The head is written
// first with a blank checksum and rewritten in place once the content has been read through.
bool EnsobraRespaldo(const QString& contenido, const QString& destino, Motor motor, QString* error)
{
    const auto falla = [error](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    QFile entrada(contenido);
    QFile salida(destino);
    if (!entrada.open(QIODevice::ReadOnly)) return falla(entrada.errorString());
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) return falla(salida.errorString());
    const qint64 bytes = entrada.size();
    const QByteArray provisional = CabeceraProvisionalRespaldo(motor, bytes);
    if (salida.write(provisional) != provisional.size()) return falla(salida.errorString());
    SumaPorTramos suma;
    qint64 copiados = 0;
    while (!entrada.atEnd()) {
        const QByteArray bloque = entrada.read(kBloqueSobreRespaldo);
        if (bloque.isEmpty()) return falla(entrada.errorString());
        suma.Escrito(bloque.constData(), bloque.size(), copiados);
        if (salida.write(bloque) != bloque.size()) return falla(salida.errorString());
        copiados += bloque.size();
    }
    if (copiados != bytes) return falla(QStringLiteral("El respaldo cambió mientras se escribía."));
    const QByteArray hex = suma.Resultado(bytes, LectorTrasCabecera(entrada, 0));
    if (hex.isEmpty()) return falla(entrada.errorString());
    if (!EscribeCabeceraRespaldo(salida, CabeceraSobreRespaldo(motor, bytes, hex), error)) return false;
    salida.close();
    if (salida.error() != QFileDevice::NoError) return falla(salida.errorString());
    return true;
}

// The backup's content is made in a file of its own beside the temporary one, then put behind
// its head; the content file never outlives the writing.
bool EscribeRespaldoEnsobrado(const QString& temporal, Motor motor,
                              const std::function<bool(const QString&, QString*)>& escribeContenido, QString* error)
{
    const QString contenido = temporal + QStringLiteral(".contenido");
    QFile::remove(contenido);
    // It holds the whole company: its OS user's alone from its first byte.
    bool ok = CreaArchivoPropio(contenido);
    if (!ok && error) *error = QStringLiteral("No se pudo crear el archivo ") + contenido;
    ok = ok && escribeContenido(contenido, error) && EnsobraRespaldo(contenido, temporal, motor, error);
    QFile::remove(contenido);
    return ok;
}

// The copy of a live embedded database written straight behind the head of the backup file
// `temporal`, summed as it is written; the head is then written in place.
bool EscribeRespaldoSQLite(const QString& origen, const QString& temporal, QString* error)
{
    const QByteArray provisional = CabeceraProvisionalRespaldo(Motor::SQLite);
    {
        QFile f(temporal);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(provisional) != provisional.size() || !f.flush()) {
            if (error) *error = f.errorString();
            return false;
        }
    }
    SumaPorTramos suma;
    if (!CopiaEnLineaSQLite(origen, temporal, error, provisional.size(), &suma)) return false;
    QFile f(temporal);
    if (!f.open(QIODevice::ReadWrite)) {
        if (error) *error = f.errorString();
        return false;
    }
    const qint64 bytes = f.size() - provisional.size();
    const QByteArray hex = suma.Resultado(bytes, LectorTrasCabecera(f, provisional.size()));
    if (hex.isEmpty()) {
        if (error) *error = f.errorString();
        return false;
    }
    if (!EscribeCabeceraRespaldo(f, CabeceraSobreRespaldo(Motor::SQLite, bytes, hex), error)) return false;
    f.close();
    if (f.error() == QFileDevice::NoError) return true;
    if (error) *error = f.errorString();
    return false;
}

}  // namespace

bool NombreBaseDatosValido(Motor motor, const QString& nombre)
{
    static const QRegularExpression servidor(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    static const QRegularExpression archivo(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z0-9_]+)?$"));
    return (motor == Motor::PostgreSQL ? servidor : archivo).match(nombre).hasMatch();
}

QString ContenidoDeRespaldo(Motor motor)
{
    return motor == Motor::SQLite ? QStringLiteral("la base de datos SQLite: se abre con sqlite3")
                                  : QStringLiteral("el volcado de PostgreSQL: se restaura con pg_restore");
}

bool NombreBaseDatosValidoEnTodoMotor(const QString& nombre) { return NombreBaseDatosValido(Motor::PostgreSQL, nombre); }

bool EsBaseDatosDelSistema(const QString& nombre)
{
    static const QStringList sistema = {
        QStringLiteral("MASTER"),   QStringLiteral("MODEL"),     QStringLiteral("MSDB"),
        QStringLiteral("NORTHWIND"), QStringLiteral("PUBS"),     QStringLiteral("TEMPDB"),
        QStringLiteral("POSTGRES"), QStringLiteral("TEMPLATE0"), QStringLiteral("TEMPLATE1")};
    return sistema.contains(nombre.trimmed().toUpper());
}

QStringList ArchivosBaseDatosDeCarpeta(const QString& archivoPropio, bool soloLegibles)
{
    if (archivoPropio.isEmpty() || archivoPropio == QLatin1String(":memory:")) return {};
    const QFileInfo propio(archivoPropio);
    QStringList nombres;
    const QFileInfoList archivos = propio.absoluteDir().entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : archivos) {
        const bool esPropio = fi.absoluteFilePath() == propio.absoluteFilePath();
        if (!esPropio && !EmpiezaComoSQLite(fi.absoluteFilePath())) continue;
        if (soloLegibles && !fi.isReadable()) continue;
        nombres << fi.fileName();
    }
    return nombres;
}

QStringList BasesDeDatos(const DatosConexion& datos, bool* ok, QString* error)
{
    if (ok) *ok = false;
    QStringList todos;
    if (datos.motor == Motor::SQLite) {
        todos = ArchivosBaseDatosDeCarpeta(datos.archivo, false);
    } else {
        DatosConexion d = datos;
        if (d.base.isEmpty()) d.base = QStringLiteral("postgres");
        Conexion con(d);
        const RecordsetRef rs =
            con.Abre() ? con.Ejecuta(QStringLiteral("SELECT datname FROM pg_database WHERE datallowconn ORDER BY datname"))
                       : RecordsetRef();
        if (!rs) {
            if (error) *error = con.DescripcionError();
            return {};
        }
        for (; !rs->EOF_(); rs->MoveNext()) todos << rs->Campo(QStringLiteral("datname")).toString();
    }
    QStringList nombres;
    for (const QString& n : todos)
        if (!EsBaseDatosDelSistema(n) && NombreBaseDatosValido(datos.motor, n)) nombres << n;
    if (ok) *ok = true;
    return nombres;
}

DatosConexion DatosDeBase(const DatosConexion& datos, const QString& nombre)
{
    DatosConexion d = datos;
    if (d.motor == Motor::SQLite) d.archivo = QFileInfo(datos.archivo).absoluteDir().filePath(nombre);
    else d.base = nombre;
    return d;
}

QStringList NombresDeBases(Conexion& con, bool soloAccesibles, bool* ok)
{
    if (ok) *ok = true;
    if (con.motor() == Motor::SQLite) return ArchivosBaseDatosDeCarpeta(con.datos().archivo, soloAccesibles);
    QString texto = QStringLiteral("SELECT datname AS name FROM pg_database");
    if (soloAccesibles) texto += QStringLiteral(" WHERE datallowconn AND has_database_privilege(datname, 'CONNECT')");
    texto += QStringLiteral(" ORDER BY datname");
    const RecordsetRef rs = con.Ejecuta(texto);
    if (ok) *ok = rs != nullptr;
    QStringList nombres;
    for (; rs && !rs->EOF_(); rs->MoveNext()) nombres << rs->Campo(QStringLiteral("name")).toString();
    return nombres;
}

QString NombreDeBase(const DatosConexion& datos)
{
    return datos.motor == Motor::SQLite ? QFileInfo(datos.archivo).fileName() : datos.base;
}

namespace {
QString ArchivoComparable(const QString& archivo)
{
    const QFileInfo fi(archivo);
    const QString canonico = fi.canonicalFilePath();
    return canonico.isEmpty() ? fi.absoluteFilePath() : canonico;
}
}  // namespace

bool MismaBaseDatos(const DatosConexion& a, const DatosConexion& b)
{
    if (a.motor != b.motor) return false;
    if (a.motor == Motor::SQLite) return ArchivoComparable(a.archivo) == ArchivoComparable(b.archivo);
    return a.servidor == b.servidor && a.puerto == b.puerto && a.base == b.base;
}

QString ArchivoDeBase(const DatosConexion& actual, const QString& nombre)
{
    if (nombre.trimmed().isEmpty() || actual.motor != Motor::SQLite) return {};
    if (!NombreBaseDatosValido(Motor::SQLite, nombre.trimmed())) return {};
    return DatosDeBase(actual, nombre.trimmed()).archivo;
}

bool ExisteBaseDatos(const DatosConexion& actual, const QString& nombre, bool* ok)
{
    *ok = true;
    if (actual.motor == Motor::SQLite) return QFileInfo(DatosDeBase(actual, nombre).archivo).isFile();
    return BasesDeDatos(actual, ok).contains(nombre);
}

QString NombreBaseDatosCompleto(Motor motor, const QString& tecleado)
{
    const QString nombre = tecleado.trimmed();
    if (motor == Motor::SQLite && !nombre.isEmpty() && !nombre.contains(QLatin1Char('.')))
        return nombre + QStringLiteral(".db");
    return nombre;
}

int VersionMayorServidor(Conexion& con)
{
    const RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT current_setting('server_version_num') AS version"));
    if (!rs || rs->EOF_()) return 0;
    return rs->Campo(QStringLiteral("version")).toString().toInt() / 10000;
}

QString ProgramaPostgreSQL(const QString& programa, int versionMayor, QString* error)
{
    const QString propio =
        QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(QString::number(versionMayor), programa);
    if (versionMayor > 0 && QFileInfo(propio).isExecutable()) return propio;
    const QString enRuta = QStandardPaths::findExecutable(programa);
    if (versionMayor > 0 && !enRuta.isEmpty()) {
        // "pg_dump (PostgreSQL) 15.4": the first number after the name is the major version.
        QProcess p;
        p.start(enRuta, {QStringLiteral("--version")});
        if (p.waitForFinished(30000) && p.exitCode() == 0) {
            static const QRegularExpression numero(QStringLiteral("\\)\\s*(\\d+)"));
            const auto m = numero.match(QString::fromLocal8Bit(p.readAllStandardOutput()));
            if (m.hasMatch() && m.captured(1).toInt() == versionMayor) return enRuta;
        }
    }
    if (error)
        *error = QStringLiteral("No se encontró el programa %1 de la versión %2 de PostgreSQL, la del servidor.")
                     .arg(programa, QString::number(versionMayor));
    return {};
}

ObservadorProcesos InstalaObservadorProcesos(ObservadorProcesos observador)
{
    ObservadorProcesos anterior = std::move(ObservadorMantenimiento());
    ObservadorMantenimiento() = std::move(observador);
    return anterior;
}

bool RespaldaBD(const DatosConexion& datos, const QString& archivo, QString* error)
{
    if (datos.motor == Motor::SQLite) {
        // A backup file is no database: written over the database it copies (or over one of its
        // journal files), it would leave the company without its data.
        const QString propio = QFileInfo(datos.archivo).canonicalFilePath();
        const QFileInfo info(archivo);
        const QString destino = info.exists() ? info.canonicalFilePath()
                                              : QFileInfo(info.absolutePath()).canonicalFilePath() + QLatin1Char('/') + info.fileName();
        for (const char* sufijo : kSufijosBaseSQLite)
            if (!propio.isEmpty() && destino == propio + QLatin1String(sufijo)) {
                if (error) *error = QStringLiteral("El respaldo no puede escribirse sobre la base de datos que respalda: ") + archivo;
                return false;
            }
        return GrabaArchivoCompleto(
            archivo,
            [&datos](const QString& temporal, QString* motivo) { return EscribeRespaldoSQLite(datos.archivo, temporal, motivo); },
            error, LecturaArchivo::GrupoDeCarpeta);
    }
    if (!NombreBaseDatosValido(Motor::PostgreSQL, datos.base)) {
        if (error) *error = QStringLiteral("Nombre de base de datos no válido: ") + datos.base;
        return false;
    }
    QString programa;
    {
        Conexion con(datos);
        if (!con.Abre()) {
            if (error) {
                const QString servidor = con.DescripcionError();
                const QString espanol = TextoFallaServidorMantenimiento(servidor);
                *error = espanol.isEmpty() ? servidor : espanol;
            }
            return false;
        }
        programa = ProgramaPostgreSQL(QStringLiteral("pg_dump"), VersionMayorServidor(con), error);
    }
    if (programa.isEmpty()) return false;
    return GrabaArchivoCompleto(
        archivo,
        [&](const QString& temporal, QString* motivo) {
            return EscribeRespaldoEnsobrado(
                temporal, Motor::PostgreSQL,
                [&](const QString& contenido, QString* m) { return DumpPostgreSQL(datos, programa, contenido, m); }, motivo);
        },
        error, LecturaArchivo::GrupoDeCarpeta);
}

}  // namespace provexa::sql

namespace provexa::sql {
namespace {

bool SincronizaArchivoMantenimiento(const QString& ruta)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

PasoRestauracion& PasoTrasApartarRestauracion()
{
    static PasoRestauracion paso;
    return paso;
}

ResultadoMantenimientoBD FallaRestauracion(FallaMantenimiento falla, const QString& error)
{
    return {false, falla, error};
}

QString IdentificadorMantenimiento(const QString& nombre) { return QLatin1Char('"') + nombre + QLatin1Char('"'); }

// What a backup file holds: a backup with its head (and the engine it names), a bare copy or
// dump as backups were written before they carried one, or nothing a restore can take.
enum class ClaseRespaldo { Ninguna, Vacio, SobreDanado, SQLite, PostgreSQL };
struct DescripcionRespaldo {
    ClaseRespaldo clase = ClaseRespaldo::Ninguna;
    bool ensobrado = false;
    qint64 inicio = 0;  // where the content starts
    qint64 bytes = 0;
    QByteArray suma;  // hex
    bool sumaPorTramos = false;  // else the SHA-256 of the whole content
};

DescripcionRespaldo DescribeRespaldo(const QString& archivo)
{
    DescripcionRespaldo d;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return d;
    if (f.size() == 0) {
        d.clase = ClaseRespaldo::Vacio;
        return d;
    }
    const QByteArray inicio = f.read(kLargoMaximoSobre);
    if (inicio.startsWith(QByteArray("SQLite format 3\0", 16))) d.clase = ClaseRespaldo::SQLite;
    else if (inicio.startsWith("PGDMP")) d.clase = ClaseRespaldo::PostgreSQL;
    if (!inicio.startsWith(kMarcaSobreRespaldo)) return d;
    // From here on it is one of this program's backups: anything out of place in its head is
    // damage, never another kind of file.
    d.ensobrado = true;
    d.clase = ClaseRespaldo::SobreDanado;
    const qsizetype fin = inicio.indexOf("\n\n");
    if (fin < 0) return d;
    QByteArray motor;
    bool conBytes = false;
    for (const QByteArray& linea : inicio.left(fin).mid(kMarcaSobreRespaldo.size()).split('\n')) {
        const qsizetype igual = linea.indexOf('=');
        if (igual <= 0) return d;
        const QByteArray clave = linea.left(igual);
        const QByteArray valor = linea.mid(igual + 1);
        if (clave == "motor") motor = valor;
        else if (clave == "bytes") d.bytes = valor.toLongLong(&conBytes);
        else if (clave == kClaveSumaEntera || clave == kClaveSumaPorTramos) {
            if (!d.suma.isEmpty()) return d;
            d.suma = valor;
            d.sumaPorTramos = clave == kClaveSumaPorTramos;
        }
    }
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (!conBytes || d.bytes < 0 || !hex.match(QString::fromLatin1(d.suma)).hasMatch()) return d;
    d.inicio = fin + 2;
    if (motor == "sqlite") d.clase = ClaseRespaldo::SQLite;
    else if (motor == "postgresql") d.clase = ClaseRespaldo::PostgreSQL;
    return d;
}

// Copies the content of backup `archivo` into `destino`, reading it whole against the size and
// checksum of its head. RespaldoDanado when they do not match or the backup cannot be read;
// Otra when the copy could not be written (a full disk says nothing of the backup).
// `salida` is open for writing, empty.
FallaMantenimiento ExtraeContenidoRespaldo(const QString& archivo, const DescripcionRespaldo& d, QFile& salida,
                                           QString* error)
{
    const auto falla = [error](FallaMantenimiento f, const QString& motivo) {
        if (error) *error = motivo;
        return f;
    };
    constexpr FallaMantenimiento danado = FallaMantenimiento::RespaldoDanado;
    constexpr FallaMantenimiento escritura = FallaMantenimiento::Otra;
    QFile entrada(archivo);
    if (!entrada.open(QIODevice::ReadOnly)) return falla(danado, entrada.errorString());
    if (entrada.size() - d.inicio != d.bytes)
        return falla(danado, QStringLiteral("El respaldo debe tener %1 bytes de datos y tiene %2.")
                                 .arg(d.bytes)
                                 .arg(entrada.size() - d.inicio));
    if (!entrada.seek(d.inicio)) return falla(danado, entrada.errorString());
    SumaPorTramos porTramos;
    Sha256Flujo entera;
    qint64 leidos = 0;
    while (!entrada.atEnd()) {
        const QByteArray bloque = entrada.read(kBloqueSobreRespaldo);
        if (bloque.isEmpty()) return falla(danado, entrada.errorString());
        if (d.sumaPorTramos) porTramos.Escrito(bloque.constData(), bloque.size(), leidos);
        else entera.Agrega(bloque.constData(), bloque.size());
        leidos += bloque.size();
        if (salida.write(bloque) != bloque.size()) return falla(escritura, salida.errorString());
    }
    if (!salida.flush()) return falla(escritura, salida.errorString());
    salida.close();
    if (salida.error() != QFileDevice::NoError) return falla(escritura, salida.errorString());
    const QByteArray suma =
        d.sumaPorTramos ? porTramos.Resultado(leidos, LectorTrasCabecera(entrada, d.inicio)) : entera.Resultado().toHex();
    if (suma != d.suma) return falla(danado, QStringLiteral("La suma de verificación del respaldo no coincide."));
    return FallaMantenimiento::Ninguna;
}

FallaMantenimiento ExtraeContenidoRespaldo(const QString& archivo, const DescripcionRespaldo& d, const QString& destino,
                                           QString* error)
{
    QFile salida(destino);
    if (!CreaArchivoPropio(destino) || !salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) *error = salida.errorString();
        return FallaMantenimiento::Otra;
    }
    return ExtraeContenidoRespaldo(archivo, d, salida, error);
}

bool VerificaBaseRestaurada(const DatosConexion& datos, const VerificacionRestauracion& verifica, QString* motivo)
{
    if (!verifica) return true;
    // The check only looks: the copy keeps the journal mode and the rows the backup gave it.
    DatosConexion d = datos;
    d.propia = false;
    d.soloLectura = true;
    Conexion con(d);
    if (!con.Abre()) {
        if (motivo) *motivo = con.DescripcionError();
        return false;
    }
    const bool ok = verifica(con, motivo);
    con.Cierra();
    return ok;
}

void BorraBaseSQLite(const QString& archivo)
{
    for (const char* sufijo : kSufijosBaseSQLite) QFile::remove(archivo + QLatin1String(sufijo));
}

// The full check of a restored file: every page and table, and every index entry against its
// row. A cut or damaged backup fails it. On a company of real size it costs several times the
// copy itself (the index entries are looked up one by one), far more than the structure alone.
QString IntegridadSQLite(const QString& archivo)
{
    sqlite3* db = nullptr;
    QString r;
    // Read-write: a copy in write-ahead mode gets its -wal and -shm on opening, and only a
    // connection that may write removes them at its close.
    if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // The index entries are looked up all over the file: a page cache that holds a large
        // index spares reading its pages again and again.
        sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else r = TextoSQLite(db, sqlite3_errcode(db));
        sqlite3_finalize(st);
    } else {
        r = TextoSQLite(db, sqlite3_errcode(db));
    }
    sqlite3_close_v2(db);
    return r;
}

// Holds a database file to itself while it is replaced or removed: a connection still open on
// it (another workstation's, or one of this program) makes the hold fail at once, and one that
// comes while it lasts is refused. Its journal stays in memory, so letting go removes no file by
// the name the restored database then holds.
class ExclusivoSQLite {
public:
    ExclusivoSQLite() = default;
    ExclusivoSQLite(const ExclusivoSQLite&) = delete;
    ExclusivoSQLite& operator=(const ExclusivoSQLite&) = delete;
    ~ExclusivoSQLite() { Suelta(); }
    bool Toma(const QString& archivo, QString* error)
    {
        Suelta();
        int rc = sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db_, 2000);
            rc = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=MEMORY; BEGIN EXCLUSIVE; COMMIT",
                              nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) return true;
        if (error) *error = TextoSQLite(db_, rc);
        Suelta();
        return false;
    }
    void Suelta()
    {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

ResultadoMantenimientoBD RestauraSQLite(const DatosConexion& datos, const QString& archivo, const DescripcionRespaldo& respaldo,
                                        const QString& nombre, bool reemplaza, const VerificacionRestauracion& verifica)
{
    const QString destino = DatosDeBase(datos, nombre).archivo;
    const bool existe = QFileInfo::exists(destino);
    if (existe && !reemplaza) return FallaRestauracion(FallaMantenimiento::YaExiste, destino);
    const QString temporal = destino + QStringLiteral(".restaurando");
    const QString apartado = destino + QStringLiteral(".anterior");
    BorraBaseSQLite(temporal);
    QString error;
    if (respaldo.ensobrado) {
        const FallaMantenimiento falla = ExtraeContenidoRespaldo(archivo, respaldo, temporal, &error);
        if (falla != FallaMantenimiento::Ninguna) {
            BorraBaseSQLite(temporal);
            return FallaRestauracion(falla, error);
        }
    } else {
        CreaArchivoPropio(temporal);
        if (!CopiaEnLineaSQLite(archivo, temporal, &error)) {
            BorraBaseSQLite(temporal);
            return FallaRestauracion(FallaMantenimiento::RespaldoDanado, error);
        }
    }
    const QString integridad = IntegridadSQLite(temporal);
    if (integridad != QLatin1String("ok")) {
        BorraBaseSQLite(temporal);
        return FallaRestauracion(FallaMantenimiento::RespaldoDanado, integridad);
    }
    if (!VerificaBaseRestaurada(DatosConexion::SQLite(temporal), verifica, &error)) {
        BorraBaseSQLite(temporal);
        return FallaRestauracion(FallaMantenimiento::ArchivoNoValido, error);
    }
    // The checks opened the copy: whatever its journal took goes into the file, and no journal
    // stays beside it under a name no database has.
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(temporal).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
    if (QFileInfo(temporal + QStringLiteral("-wal")).size() == 0)
        for (const char* sufijo : {"-wal", "-shm"}) QFile::remove(temporal + QLatin1String(sufijo));
    if (!SincronizaArchivoMantenimiento(temporal)) {
        BorraBaseSQLite(temporal);
        return FallaRestauracion(FallaMantenimiento::Otra, QString::fromLocal8Bit(std::strerror(errno)));
    }
    // The restored file takes the name in one rename, so a crash at any moment leaves a whole
    // database under it: the old one until then. Before that the old file is held to itself (no
    // other connection may go on writing into a file about to lose its name), which folds its
    // write-ahead log into the file and removes it; the journal files still there step aside,
    // so none of them is ever read as the restored file's.
    ExclusivoSQLite exclusivo;
    QStringList apartados;
    const auto devuelveApartados = [&] {
        for (const QString& sufijo : apartados)
            std::rename(QFile::encodeName(apartado + sufijo).constData(), QFile::encodeName(destino + sufijo).constData());
    };
    if (existe) {
        if (!exclusivo.Toma(destino, &error)) {
            BorraBaseSQLite(temporal);
            return FallaRestauracion(FallaMantenimiento::EnUso, error);
        }
        // A log the hold could not fold in holds rows of the old file: it is not set aside.
        if (QFileInfo(destino + QStringLiteral("-wal")).size() > 0) {
            BorraBaseSQLite(temporal);
            return FallaRestauracion(FallaMantenimiento::EnUso, QStringLiteral("El registro de escritura de ") + destino +
                                                                    QStringLiteral(" no se pudo integrar."));
        }
        BorraBaseSQLite(apartado);
        for (const char* sufijo : {"-wal", "-shm", "-journal"}) {
            const QString s = QLatin1String(sufijo);
            if (!QFile::exists(destino + s)) continue;
            if (std::rename(QFile::encodeName(destino + s).constData(), QFile::encodeName(apartado + s).constData()) != 0) {
                const QString motivo = QString::fromLocal8Bit(std::strerror(errno));
                devuelveApartados();
                BorraBaseSQLite(temporal);
                return FallaRestauracion(FallaMantenimiento::EnUso, motivo);
            }
            apartados << s;
        }
    }
    const bool paso = !PasoTrasApartarRestauracion() || PasoTrasApartarRestauracion()();
    if (!paso || std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) != 0) {
        const QString motivo = paso ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("Restauración interrumpida.");
        devuelveApartados();
        BorraBaseSQLite(temporal);
        return FallaRestauracion(FallaMantenimiento::Otra, motivo);
    }
    if (existe) BorraBaseSQLite(apartado);
    return {true, FallaMantenimiento::Ninguna, {}};
}

bool SentenciaMantenimiento(Conexion& servidor, const QString& sentencia, QString* error)
{
    if (servidor.EjecutaCambio(sentencia) >= 0) return true;
    if (error) *error = servidor.DescripcionError();
    return false;
}

bool ExisteBasePG(Conexion& servidor, const QString& nombre, bool* ok)
{
    const RecordsetRef rs = servidor.Ejecuta(QStringLiteral("SELECT COUNT(*) AS n FROM pg_database WHERE datname = ?"), {nombre});
    *ok = rs && !rs->EOF_();
    return *ok && rs->Campo(QStringLiteral("n")).toLongLong() > 0;
}

ResultadoMantenimientoBD RestauraPG(const DatosConexion& datos, const QString& archivo, const DescripcionRespaldo& respaldo,
                                    const QString& nombre, bool reemplaza, const VerificacionRestauracion& verifica)
{
    // The dump is read whole against its head before any database is created: pg_restore gets
    // a checked copy of it.
    QTemporaryFile dump(QDir::temp().filePath(QStringLiteral("provexa-restauracion-XXXXXX.dump")));
    QString entrada = archivo;
    if (respaldo.ensobrado) {
        QString motivo;
        if (!dump.open()) return FallaRestauracion(FallaMantenimiento::Otra, dump.errorString());
        dump.close();
        const FallaMantenimiento falla = ExtraeContenidoRespaldo(archivo, respaldo, dump.fileName(), &motivo);
        if (falla != FallaMantenimiento::Ninguna) return FallaRestauracion(falla, motivo);
        entrada = dump.fileName();
    }
    Conexion servidor(DatosDeBase(datos, QStringLiteral("postgres")));
    if (!servidor.Abre())
        return FallaRestauracion(FallaMantenimiento::Otra,
                                 servidor.DescripcionError());
    bool ok = false;
    const bool existe = ExisteBasePG(servidor, nombre, &ok);
    if (!ok) return FallaRestauracion(FallaMantenimiento::Otra, servidor.DescripcionError());
    if (existe && !reemplaza) return FallaRestauracion(FallaMantenimiento::YaExiste, nombre);
    QString error;
    const QString programa = ProgramaPostgreSQL(QStringLiteral("pg_restore"), VersionMayorServidor(servidor), &error);
    if (programa.isEmpty()) return FallaRestauracion(FallaMantenimiento::Otra, error);
    const QString sufijo = QString::number(QCoreApplication::applicationPid()) + QLatin1Char('_') +
                           QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
    const QString temporal = (nombre.left(40) + QStringLiteral("_rst_") + sufijo).toLower();
    const QString apartado = (nombre.left(40) + QStringLiteral("_ant_") + sufijo).toLower();
    if (!SentenciaMantenimiento(servidor, SentenciaCreaBaseDatosPG(temporal), &error))
        return FallaRestauracion(FallaMantenimiento::Otra, error);
    const auto descarta = [&](FallaMantenimiento falla, const QString& motivo) {
        servidor.EjecutaCambio(QStringLiteral("DROP DATABASE IF EXISTS ") + IdentificadorMantenimiento(temporal));
        return FallaRestauracion(falla, motivo);
    };
    const DatosConexion d = DatosDeBase(datos, temporal);
    QStringList args{QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"), QStringLiteral("--no-password"),
                     QStringLiteral("--port=") + QString::number(d.puerto)};
    if (!d.servidor.isEmpty()) args << QStringLiteral("--host=") + d.servidor;
    if (!d.usuario.isEmpty()) args << QStringLiteral("--username=") + d.usuario;
    args << QStringLiteral("--dbname=") + temporal << QStringLiteral("--") << entrada;
    // A dump that matched its checksum is whole: pg_restore failing on it is the server's or the
    // disk's trouble, not the backup's.
    if (!EjecutaProgramaPG(programa, args, d.contrasena, &error))
        return descarta(respaldo.ensobrado ? FallaMantenimiento::Otra : FallaMantenimiento::RespaldoDanado, error);
    if (!VerificaBaseRestaurada(d, verifica, &error)) return descarta(FallaMantenimiento::ArchivoNoValido, error);
    // pg_restore fills every table in bulk and counts none: the server counts them before the
    // first workstation's statements plan on them.
    {
        Conexion restaurada(d);
        const bool contadas = restaurada.Abre() && ActualizaEstadisticas(restaurada);
        if (!contadas) error = restaurada.DescripcionError();
        restaurada.Cierra();
        if (!contadas) return descarta(FallaMantenimiento::Otra, error);
    }
    // The old database steps aside and the restored one takes its name in one transaction: the
    // server commits both renames or neither, so a program that dies between them leaves the old
    // database under the name. The old one goes last.
    const QString renombra = QStringLiteral("ALTER DATABASE %1 RENAME TO %2");
    Transaccion t(servidor);
    if (!t) return descarta(FallaMantenimiento::Otra, servidor.DescripcionError());
    if (existe && !SentenciaMantenimiento(servidor, renombra.arg(IdentificadorMantenimiento(nombre), IdentificadorMantenimiento(apartado)), &error)) {
        t.Deshace();
        return descarta(FallaMantenimiento::EnUso, error);
    }
    const bool paso = !PasoTrasApartarRestauracion() || PasoTrasApartarRestauracion()();
    bool hecho = paso && SentenciaMantenimiento(servidor, renombra.arg(IdentificadorMantenimiento(temporal), IdentificadorMantenimiento(nombre)), &error);
    if (hecho && !t.Confirma()) {
        hecho = false;
        error = servidor.DescripcionError();
    }
    if (!hecho) {
        t.Deshace();
        return descarta(FallaMantenimiento::Otra, paso ? error : QStringLiteral("Restauración interrumpida."));
    }
    // A drop that fails leaves the old data under the set-aside name: recorded, not lost.
    if (existe && !SentenciaMantenimiento(servidor, QStringLiteral("DROP DATABASE ") + IdentificadorMantenimiento(apartado), &error))
        EscribeLog(QStringLiteral("La base de datos anterior quedó como ") + apartado + QStringLiteral(": ") + error);
    return {true, FallaMantenimiento::Ninguna, {}};
}

// The file an extraction writes before it is whole and checked. Where the file system allows it,
// it has no name at all until it is complete, so a run killed half way leaves nothing behind;
// elsewhere it is a name this run made for itself, exclusively. Either way the only name it ever
// removes is one it created.
class ArchivoExtraccion {
public:
    ArchivoExtraccion() = default;
    ArchivoExtraccion(const ArchivoExtraccion&) = delete;
    ArchivoExtraccion& operator=(const ArchivoExtraccion&) = delete;
    ~ArchivoExtraccion()
    {
        if (!propio_.isEmpty()) ::unlink(propio_.constData());
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

    bool Crea(const QString& destino, mode_t modo, QString* error)
    {
        const QFileInfo info(destino);
        const QByteArray carpeta = QFile::encodeName(info.absolutePath());
#ifdef O_TMPFILE
        if (QFileInfo(QStringLiteral("/proc/self/fd")).isDir()) {
            fd_ = ::open(carpeta.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, modo);
            if (fd_ >= 0) return Permisos(modo, error);
        }
#endif
        QByteArray plantilla = carpeta + '/' + QFile::encodeName(info.fileName()) + ".XXXXXX.parcial";
        fd_ = ::mkostemps(plantilla.data(), int(std::strlen(".parcial")), O_CLOEXEC);
        if (fd_ < 0) {
            if (error) *error = QStringLiteral("No se pudo crear un archivo en %1: %2")
                                    .arg(info.absolutePath(), QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        propio_ = plantilla;
        return Permisos(modo, error);
    }

    // Gives the whole file the name `destino`; fails (EEXIST) if something took that name meanwhile.
    bool Nombra(const QString& destino, int* codigo)
    {
        const QByteArray nombre = QFile::encodeName(destino);
        int r;
        if (propio_.isEmpty()) {
            const QByteArray fd = "/proc/self/fd/" + QByteArray::number(fd_);
            r = ::linkat(AT_FDCWD, fd.constData(), AT_FDCWD, nombre.constData(), AT_SYMLINK_FOLLOW);
        } else {
            r = ::link(propio_.constData(), nombre.constData());
        }
        if (r != 0) {
            *codigo = errno;
            return false;
        }
        return true;
    }

private:
    bool Permisos(mode_t modo, QString* error)
    {
        if (::fchmod(fd_, modo) == 0) return true;
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }

    int fd_ = -1;
    QByteArray propio_;
};

}  // namespace

QString SentenciaCreaBaseDatosPG(const QString& nombre)
{
    return QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' "
                          "LC_CTYPE 'C.UTF-8'")
        .arg(IdentificadorMantenimiento(nombre));
}

PasoRestauracion InstalaPasoTrasApartar(PasoRestauracion paso)
{
    PasoRestauracion anterior = std::move(PasoTrasApartarRestauracion());
    PasoTrasApartarRestauracion() = std::move(paso);
    return anterior;
}

ResultadoMantenimientoBD RestauraBD(const DatosConexion& datos, const QString& archivo, const QString& nombre,
                                    bool reemplaza, const VerificacionRestauracion& verifica)
{
    if (!NombreBaseDatosValido(datos.motor, nombre) || EsBaseDatosDelSistema(nombre))
        return FallaRestauracion(FallaMantenimiento::NombreNoValido, nombre);
    const DescripcionRespaldo respaldo = DescribeRespaldo(archivo);
    if (respaldo.clase == ClaseRespaldo::Vacio)
        return FallaRestauracion(FallaMantenimiento::RespaldoDanado, QStringLiteral("El archivo %1 está vacío.").arg(archivo));
    if (respaldo.clase == ClaseRespaldo::SobreDanado)
        return FallaRestauracion(FallaMantenimiento::RespaldoDanado,
                                 QStringLiteral("La cabecera del respaldo %1 no se puede leer.").arg(archivo));
    if (respaldo.clase != (datos.motor == Motor::SQLite ? ClaseRespaldo::SQLite : ClaseRespaldo::PostgreSQL))
        return FallaRestauracion(FallaMantenimiento::ArchivoNoValido,
                                 QStringLiteral("El archivo %1 no es un respaldo de este tipo de base de datos.").arg(archivo));
    // A backup written before they carried a head has no checksum to read it against: only the
    // engine's own checks and `verifica` stand between it and the database.
    if (!respaldo.ensobrado)
        EscribeLog(QStringLiteral("El respaldo %1 no tiene suma de verificación; se restaura con las comprobaciones del motor.")
                       .arg(archivo));
    return datos.motor == Motor::SQLite ? RestauraSQLite(datos, archivo, respaldo, nombre, reemplaza, verifica)
                                        : RestauraPG(datos, archivo, respaldo, nombre, reemplaza, verifica);
}

ResultadoMantenimientoBD ExtraeRespaldo(const QString& archivo, const QString& destino, Motor* motor)
{
    if (!QFileInfo(archivo).isFile())
        return FallaRestauracion(FallaMantenimiento::NoExiste, QStringLiteral("No existe el archivo %1.").arg(archivo));
    const DescripcionRespaldo respaldo = DescribeRespaldo(archivo);
    if (respaldo.clase == ClaseRespaldo::Vacio)
        return FallaRestauracion(FallaMantenimiento::RespaldoDanado, QStringLiteral("El archivo %1 está vacío.").arg(archivo));
    if (respaldo.clase == ClaseRespaldo::SobreDanado)
        return FallaRestauracion(FallaMantenimiento::RespaldoDanado,
                                 QStringLiteral("La cabecera del respaldo %1 no se puede leer.").arg(archivo));
    if (respaldo.clase == ClaseRespaldo::Ninguna)
        return FallaRestauracion(FallaMantenimiento::ArchivoNoValido,
                                 QStringLiteral("El archivo %1 no es un respaldo de Provexa.").arg(archivo));
    if (!respaldo.ensobrado)
        return FallaRestauracion(FallaMantenimiento::ArchivoNoValido,
                                 QStringLiteral("El archivo %1 no tiene cabecera: ya es %2 y se usa tal cual.")
                                     .arg(archivo, respaldo.clase == ClaseRespaldo::SQLite
                                                       ? QStringLiteral("el archivo de la base de datos")
                                                       : QStringLiteral("el volcado del servidor")));
    // Nothing is written over: the file appears under its name only once it is whole and checked.
    if (QFileInfo::exists(destino))
        return FallaRestauracion(FallaMantenimiento::YaExiste, QStringLiteral("Ya existe el archivo %1.").arg(destino));
    // It holds the whole company, as the backup does: readable as a backup written in the same
    // folder would be, from its first byte.
    struct stat carpeta {};
    const bool deGrupo = ::stat(QFile::encodeName(QFileInfo(destino).absolutePath()).constData(), &carpeta) == 0 &&
                         (carpeta.st_mode & S_ISGID);
    ArchivoExtraccion parcial;
    QString motivo;
    if (!parcial.Crea(destino, deGrupo ? 0640 : 0600, &motivo)) return FallaRestauracion(FallaMantenimiento::Otra, motivo);
    QFile salida;
    if (!salida.open(parcial.fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return FallaRestauracion(FallaMantenimiento::Otra, salida.errorString());
    const FallaMantenimiento falla = ExtraeContenidoRespaldo(archivo, respaldo, salida, &motivo);
    if (falla != FallaMantenimiento::Ninguna) return FallaRestauracion(falla, motivo);
    // A link fails on an existing name: another process that made `destino` meanwhile keeps it.
    int codigo = 0;
    if (!parcial.Nombra(destino, &codigo))
        return FallaRestauracion(codigo == EEXIST ? FallaMantenimiento::YaExiste : FallaMantenimiento::Otra,
                                 QStringLiteral("No se pudo escribir %1: %2")
                                     .arg(destino, QString::fromLocal8Bit(std::strerror(codigo))));
    if (motor) *motor = respaldo.clase == ClaseRespaldo::SQLite ? Motor::SQLite : Motor::PostgreSQL;
    return {true, FallaMantenimiento::Ninguna, {}};
}

ResultadoMantenimientoBD EliminaBD(const DatosConexion& datos, const QString& nombre)
{
    if (!NombreBaseDatosValido(datos.motor, nombre) || EsBaseDatosDelSistema(nombre))
        return FallaRestauracion(FallaMantenimiento::NombreNoValido, nombre);
    if (datos.motor == Motor::SQLite) {
        const QString archivo = DatosDeBase(datos, nombre).archivo;
        if (!QFileInfo::exists(archivo)) return FallaRestauracion(FallaMantenimiento::NoExiste, nombre);
        ExclusivoSQLite exclusivo;
        QString error;
        if (!exclusivo.Toma(archivo, &error)) return FallaRestauracion(FallaMantenimiento::EnUso, error);
        if (!QFile::remove(archivo)) return FallaRestauracion(FallaMantenimiento::Otra, QFile(archivo).errorString());
        BorraBaseSQLite(archivo);
        return {true, FallaMantenimiento::Ninguna, {}};
    }
    Conexion servidor(DatosDeBase(datos, QStringLiteral("postgres")));
    if (!servidor.Abre())
        return FallaRestauracion(FallaMantenimiento::Otra, servidor.DescripcionError());
    bool ok = false;
    if (!ExisteBasePG(servidor, nombre, &ok))
        return FallaRestauracion(ok ? FallaMantenimiento::NoExiste : FallaMantenimiento::Otra,
                                 ok ? nombre : servidor.DescripcionError());
    QString error;
    if (!SentenciaMantenimiento(servidor, QStringLiteral("DROP DATABASE ") + IdentificadorMantenimiento(nombre), &error)) {
        const bool enUso = !servidor.Errors().isEmpty() && servidor.Errors().constFirst().nativo == nativo::kBaseDatosEnUso;
        return FallaRestauracion(enUso ? FallaMantenimiento::EnUso : FallaMantenimiento::Otra, error);
    }
    return {true, FallaMantenimiento::Ninguna, {}};
}

}  // namespace provexa::sql
