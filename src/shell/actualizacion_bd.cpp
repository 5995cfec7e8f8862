#include "shell/actualizacion_bd.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>

#include "core/basedatos.h"
#include "core/esquema.h"
#include "core/rol_estaciones.h"
#include "core/esquema_tabla.h"
#include "core/login_dueno.h"
#include "core/rutas.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/log.h"
#include "platform/programa/bloqueo_archivo.h"
#include "platform/programa/carpeta.h"
#include "platform/programa/escritura_archivo.h"
#include "platform/sql/backup/mantenimiento_bd.h"
#include "platform/sql/bloqueos.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/estadisticas.h"
#include "platform/sql/sesiones_servidor.h"
#include "platform/sql/transaccion.h"
#include "shell/sesiones.h"
#include "shell/restos_actualizacion.h"
#include "shell/siembra_datos.h"

namespace provexa {

using sql::Conexion;
using sql::ConexionRef;

namespace {

// Rows a multi-row insert of the PostgreSQL copy carries at most (its values stay well under
// the server's limit of bound values per statement).
constexpr int kValoresPorLote = 30000;
constexpr int kFilasPorLote = 500;

// What went wrong during one run, in the layout of the error log.
class RegistroErrores {
public:
    void Agrega(const QString& lote, long numero, const QString& descripcion)
    {
        if (!texto_.contains(textos::kEncabezadoErrores, Qt::CaseInsensitive))
            texto_ = textos::kEncabezadoErrores + QStringLiteral("\r\n\r\n");
        texto_ += lote + QStringLiteral("\r\n") + QString::number(numero) + QLatin1Char(' ') + descripcion +
                  QStringLiteral("\r\n\r\n\r\n");
    }
    void Agrega(const QString& lote, const Conexion& con)
    {
        if (con.Errors().isEmpty()) Agrega(lote, sql::Err().Number, sql::Err().Description);
        for (const sql::ErrorBD& e : con.Errors()) Agrega(lote, e);
    }
    void Agrega(const QString& lote, const sql::ErrorBD& e)
    {
        Agrega(lote, e.nativo, e.descripcion);
        discoLleno_ = discoLleno_ || sql::EsDiscoLleno(e);
    }
    // A run that failed for want of room says so in words, with the file (or server database)
    // it could not write; the engine's own text only names a page or a statement.
    void AnotaDiscoLleno(const QString& archivo)
    {
        if (discoLleno_) Agrega(archivo, 0, textos::kDiscoLleno.arg(archivo));
        discoLleno_ = false;
    }
    const QString& Texto() const { return texto_; }
    bool Vacio() const { return texto_.isEmpty(); }

private:
    QString texto_;
    bool discoLleno_ = false;
};

QString EscribeBitacora(const QString& texto)
{
    const QString archivo = CarpetaPrograma() + QStringLiteral("ActErrLog_") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".log");
    QString error;
    if (GrabaArchivoCompleto(archivo, (texto + QStringLiteral("\r\n")).toUtf8(), &error)) return archivo;
    EscribeLog(QStringLiteral("No se pudo escribir la bitácora de la actualización %1: %2").arg(archivo, error));
    return {};
}

void Avanza(const AvanceActualizacion& avance, int porcentaje, const QString& etiqueta = {})
{
    if (avance) avance(porcentaje, etiqueta);
}

bool Contiene(const QStringList& lista, const QString& nombre)
{
    return lista.contains(nombre, Qt::CaseInsensitive);
}

// The backup folder of the company (company 1's setting); the program folder when none is set.
QString CarpetaRespaldo(Conexion& con)
{
    const sql::RecordsetRef rs =
        con.Ejecuta(QStringLiteral("SELECT EMP_RutaFisicaRespaldo FROM GEN_Empresa WHERE EMP_Clave = 1"));
    QString carpeta;
    if (rs && !rs->EOF_()) carpeta = NuloATexto(rs->Campo(0)).trimmed();
    if (carpeta.isEmpty()) {
        Mensaje(textos::kConfigureRutas, Icono::Informacion, textos::kTituloAcceso);
        carpeta = CarpetaPrograma();
    }
    return NormalizaSeparadores(carpeta);
}

// Other workstations with a live session, or (on PostgreSQL) other client connections to the
// database; the server's own workers (autovacuum) come and go on their own and are not users.
// `ok` false when it could not be asked. Who they are goes to `quienes` when given.
bool HayOtrosConectados(Conexion& con, bool& ok, std::vector<OcupanteBase>* quienes = nullptr)
{
    const std::vector<OcupanteBase> otros = OcupantesDeBase(con, &ok);
    if (quienes) *quienes = otros;
    return ok && !otros.empty();
}

// Whether a column holds exact decimals (amounts): read as text, never through a double.
bool EsDecimalExacto(const ColumnaEsquema& c)
{
    const QString t = c.tipoDeclarado.trimmed().toLower();
    return t.startsWith(QLatin1String("numeric")) || t.startsWith(QLatin1String("decimal"));
}

// The columns of a table that the copy carries: all of the old table's; false when the new
// table lacks one of them (that table's rows could not be carried whole). `lectura` holds what
// each column is read as when its rows pass through the program: exact decimals as their text.
bool ColumnasDeCopia(Conexion& vieja, Conexion& nueva, const QString& tabla, QStringList& columnas, QStringList& lectura,
                     QString& falta)
{
    EsquemaTabla ev, en;
    if (!LeeEsquemaTabla(vieja, tabla, ev) || !LeeEsquemaTabla(nueva, tabla, en)) return false;
    QStringList nuevas;
    for (const auto& c : en.columnas) nuevas << c.nombre;
    columnas.clear();
    lectura.clear();
    for (const auto& c : ev.columnas) {
        if (!sql::EsIdentificador(c.nombre)) {
            falta = c.nombre;
            return false;
        }
        if (!Contiene(nuevas, c.nombre)) {
            falta = c.nombre;
            return false;
        }
        columnas << c.nombre;
        lectura << (EsDecimalExacto(c) ? QStringLiteral("CAST(%1 AS TEXT)").arg(c.nombre) : c.nombre);
    }
    return true;
}

// Numbers that a unique index of the current script guards but that a database made before the
// index may repeat. The copy keeps the number of the first row in the order of `orden` and
// gives every repeat the next number after the highest; 0 is "none" and stays.
struct NumeroUnicoDeCopia {
    const char* tabla;
    const char* columna;
    const char* orden;
};
constexpr NumeroUnicoDeCopia kNumerosUnicosDeCopia[] = {
    {"GEN_Producto", "PRD_Clave", "PRD_Codigo"},
};

// Marks only one row of a table may hold (value 1), which older databases did not guard: the
// row first in `orden` keeps it, the others are copied without it.
struct MarcaUnicaDeCopia {
    const char* tabla;
    const char* columna;
    const char* orden;
};
constexpr MarcaUnicaDeCopia kMarcasUnicasDeCopia[] = {
    {"GEN_TipoMoneda", "TIM_Activo", "TIM_Clave"},  // the base currency
};

// The select list and the source a table's rows are read with: its columns from `origen` as
// `lectura` says, except a number of the list above, renumbered where it repeats, and a mark
// of the list above kept by one row.
void LecturaDeCopia(const QString& tabla, const QStringList& columnas, const QStringList& lectura, const QString& origen,
                    QString& seleccion, QString& desde)
{
    QStringList items = lectura;
    for (const MarcaUnicaDeCopia& m : kMarcasUnicasDeCopia) {
        const QString columna = QLatin1String(m.columna), orden = QLatin1String(m.orden);
        const int i = int(std::find_if(columnas.begin(), columnas.end(),
                                       [&](const QString& c) { return c.compare(columna, Qt::CaseInsensitive) == 0; }) -
                          columnas.begin());
        if (tabla.compare(QLatin1String(m.tabla), Qt::CaseInsensitive) != 0 || i >= columnas.size() ||
            !Contiene(columnas, orden))
            continue;
        items[i] = QStringLiteral("CASE WHEN %1 = 1 AND %2 <> (SELECT MIN(%2) FROM %3 WHERE %1 = 1) THEN 0 ELSE %1 END")
                       .arg(columna, orden, origen);
    }
    seleccion = items.join(QStringLiteral(", "));
    desde = origen;
    for (const NumeroUnicoDeCopia& n : kNumerosUnicosDeCopia) {
        const QString columna = QLatin1String(n.columna), orden = QLatin1String(n.orden);
        const auto posicion = std::find_if(columnas.begin(), columnas.end(), [&](const QString& c) {
            return c.compare(columna, Qt::CaseInsensitive) == 0;
        });
        if (tabla.compare(QLatin1String(n.tabla), Qt::CaseInsensitive) != 0 || posicion == columnas.end() ||
            !Contiene(columnas, orden))
            continue;
        QStringList lista = items;
        lista[int(posicion - columnas.begin())] =
            QStringLiteral("CASE WHEN provexa_repeticion > 1 THEN provexa_mayor + SUM(CASE WHEN provexa_repeticion > 1 "
                           "THEN 1 ELSE 0 END) OVER (ORDER BY %1 ROWS UNBOUNDED PRECEDING) ELSE %2 END")
                .arg(orden, columna);
        seleccion = lista.join(QStringLiteral(", "));
        desde = QStringLiteral("(SELECT *, CASE WHEN COALESCE(%1, 0) = 0 THEN 1 ELSE ROW_NUMBER() OVER (PARTITION BY %1 "
                               "ORDER BY %2) END AS provexa_repeticion, MAX(%1) OVER () AS provexa_mayor FROM %3) "
                               "provexa_origen")
                    .arg(columna, orden, origen);
    }
}

// Copies every table the old database and the new one both have. SQLite: the old file attached
// to the new database, one INSERT ... SELECT a table. PostgreSQL: the rows read from the old
// database and written in multi-row inserts. One transaction, constraints checked at its end.
bool CopiaDatosTablas(Conexion& vieja, Conexion& nueva, RegistroErrores& errores, const AvanceActualizacion& avance)
{
    QStringList viejas, nuevas;
    if (!LeeTablas(vieja, viejas) || !LeeTablas(nueva, nuevas)) {
        errores.Agrega(QStringLiteral("Lectura del catálogo de tablas"), vieja.Errors().isEmpty() ? nueva : vieja);
        return false;
    }
    const bool sqlite = nueva.motor() == sql::Motor::SQLite;
    if (sqlite && !nueva.Ejecuta(QStringLiteral("ATTACH DATABASE ? AS viejo"), {vieja.datos().archivo})) {
        errores.Agrega(QStringLiteral("ATTACH"), nueva);
        return false;
    }
    sql::Transaccion t(nueva);
    bool ok = t && nueva.DifiereRelaciones(false);
    int hechas = 0;
    for (const QString& tabla : viejas) {
        if (!ok) break;
        ++hechas;
        if (!Contiene(nuevas, tabla) || !sql::EsIdentificador(tabla)) continue;
        Avanza(avance, 40 + 40 * hechas / std::max<qsizetype>(1, viejas.size()), tabla);
        QStringList columnas, lectura;
        QString falta;
        if (!ColumnasDeCopia(vieja, nueva, tabla, columnas, lectura, falta)) {
            errores.Agrega(tabla, 207, QStringLiteral("La columna %1 no existe en la tabla nueva.").arg(falta));
            ok = false;
            break;
        }
        const QString lista = columnas.join(QStringLiteral(", "));
        QString seleccion, desde;
        // Inside SQLite the rows go from file to file as they are; read by the program, an amount
        // passes as its text, so 12345678901234.5678 is not rounded through a double.
        LecturaDeCopia(tabla, columnas, sqlite ? columnas : lectura, (sqlite ? QStringLiteral("viejo.") : QString()) + tabla,
                       seleccion, desde);
        if (sqlite) {
            const QString sentencia =
                QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM %4").arg(tabla, lista, seleccion, desde);
            if (nueva.EjecutaCambio(sentencia) < 0) {
                errores.Agrega(sentencia, nueva);
                ok = false;
            }
            continue;
        }
        const sql::RecordsetRef rs = vieja.Ejecuta(QStringLiteral("SELECT %1 FROM %2").arg(seleccion, desde));
        if (!rs) {
            errores.Agrega(tabla, vieja);
            ok = false;
            break;
        }
        const int porLote = std::max<int>(1, std::min<int>(kFilasPorLote, kValoresPorLote / int(columnas.size())));
        const QString marcas = QStringLiteral("(") + QStringList(columnas.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                               QStringLiteral(")");
        while (ok && !rs->EOF_()) {
            QVariantList valores;
            QStringList filas;
            for (int n = 0; n < porLote && !rs->EOF_(); ++n, rs->MoveNext()) {
                for (int i = 0; i < columnas.size(); ++i) valores << rs->Campo(i);
                filas << marcas;
            }
            const QString sentencia =
                QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(tabla, lista, filas.join(QStringLiteral(", ")));
            if (nueva.EjecutaCambio(sentencia, valores) < 0) {
                errores.Agrega(QStringLiteral("INSERT INTO %1 (%2) ...").arg(tabla, lista), nueva);
                ok = false;
            }
        }
    }
    if (ok && !sqlite) {
        // Identity columns go on after the highest key copied.
        const sql::RecordsetRef rs = nueva.Ejecuta(QStringLiteral(
            "SELECT table_name, column_name FROM information_schema.columns WHERE table_schema = current_schema() "
            "AND is_identity = 'YES'"));
        ok = rs != nullptr;
        if (!ok) errores.Agrega(QStringLiteral("information_schema.columns"), nueva);
        for (; ok && !rs->EOF_(); rs->MoveNext()) {
            const QString tabla = rs->Campo(0).toString();
            const QString columna = rs->Campo(1).toString();
            if (!sql::EsIdentificador(tabla) || !sql::EsIdentificador(columna)) continue;
            const QString sentencia =
                QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE((SELECT MAX(%2) FROM %1), 0) + 1, "
                               "false)")
                    .arg(tabla, columna);
            if (!nueva.Ejecuta(sentencia, {tabla, columna})) {
                errores.Agrega(sentencia, nueva);
                ok = false;
            }
        }
    }
    if (ok) {
        ok = t.Confirma();
        if (!ok) errores.Agrega(QStringLiteral("COMMIT"), nueva);
    } else {
        t.Deshace();
    }
    if (sqlite) nueva.Ejecuta(QStringLiteral("DETACH DATABASE viejo"));
    return ok;
}

// The script, every area's seed and the session rows of the rebuilt database.
bool PreparaBaseNueva(Conexion& vieja, Conexion& nueva, const QString& guion, RegistroErrores& errores,
                      const AvanceActualizacion& avance)
{
    Avanza(avance, 10, QStringLiteral("Base de datos..."));
    const sql::ResultadoGuion r = sql::EjecutaGuion(nueva, guion, true);
    if (!r.ok) {
        // No statement failed: its commit did, and the connection holds why.
        if (r.sentenciaFallida.isEmpty()) errores.Agrega(QStringLiteral("COMMIT"), nueva);
        else errores.Agrega(r.sentenciaFallida, r.error);
        return false;
    }
    Avanza(avance, 40, QStringLiteral("Actualizando..."));
    if (!CopiaDatosTablas(vieja, nueva, errores, avance)) return false;
    Avanza(avance, 85, QStringLiteral("Verificando datos, espere por favor..."));
    if (!SiembraDatosDelSistema(nueva)) {
        errores.Agrega(QStringLiteral("Datos iniciales"), nueva);
        return false;
    }
    // The sessions of other workstations ended before the update (it does not run while any is
    // live); this workstation's own row is kept.
    if (nueva.EjecutaCambio(QStringLiteral("DELETE FROM AU_Usuario_Hostname WHERE HostName <> ?"), {EstacionActual()}) <
        0) {
        errores.Agrega(QStringLiteral("DELETE FROM AU_Usuario_Hostname"), nueva);
        return false;
    }
    // Every table was filled in bulk: the server counts them before the first workstation's
    // statements plan on them.
    if (!sql::ActualizaEstadisticas(nueva)) {
        errores.Agrega(QStringLiteral("ANALYZE"), nueva);
        return false;
    }
    return true;
}

// Frees every connection of this program to the company database (a previous session's), so
// that nothing of ours holds it during the swap.
void CierraConexionesPropias()
{
    if (gConexion) gConexion->Cierra();
    if (gConexionMenu) gConexionMenu->Cierra();
    LiberaRecordsetGlobal();
}

// ---- SQLite ----

// The change counter of the database file as `con` sees it: it moves whenever another
// connection commits into the file. -1 when it could not be read.
long long VersionDatos(Conexion& con)
{
    const sql::RecordsetRef rs = con.Ejecuta(QStringLiteral("PRAGMA data_version"));
    return rs && !rs->EOF_() ? rs->Campo(0).toLongLong() : -1;
}

ResultadoRebuild ReconstruyeSQLite(const CEmpresa& e, const QString& guion, const AvanceActualizacion& avance,
                                   RegistroErrores& errores)
{
    ResultadoRebuild r;
    const QString archivo = DatosConexionEmpresa(e).archivo;
    const QFileInfo info(archivo);
    const QDateTime momento = QDateTime::currentDateTime();
    const QString base = NombreBaseSinFecha(e.NombreBD.trimmed());
    const QString copia = info.dir().filePath(NombreCopiaBase(info.completeBaseName(), momento) +
                                              (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix()));
    ConexionRef vieja;
    if (!AbreConexionEmpresa(e, vieja)) {
        errores.Agrega(archivo, *vieja);
        return r;
    }
    // Other workstations stay out for the whole run: their login finds the lock file held. The
    // copy itself holds the old file's write lock while it reads, so another program's save
    // waits (and is refused with its message); one saved at any other moment moves the file's
    // change counter, and the old file is then kept as it is.
    const bool avisoDejado = QFile::exists(ArchivoAvisoActualizacion(archivo));
    const BloqueoArchivo aviso(ArchivoAvisoActualizacion(archivo));
    if (!aviso.Tomado()) {
        r.estado = EstadoActualizacion::UsuariosConectados;
        vieja->Cierra();
        return r;
    }
    RetiraRestosSQLite(archivo, avisoDejado);
    bool ok = false;
    if (HayOtrosConectados(*vieja, ok, &r.conectados) || !ok) {
        if (!ok) errores.Agrega(QStringLiteral("AU_Usuario_Hostname"), *vieja);
        r.estado = ok ? EstadoActualizacion::UsuariosConectados : EstadoActualizacion::Fallida;
        vieja->Cierra();
        return r;
    }
    const long long version = VersionDatos(*vieja);
    // The backup: a consistent copy of the old file, whatever its journal holds.
    QString carpeta = CarpetaRespaldo(*vieja);
    RetiraRespaldosCortados(carpeta, base);
    RetiraRespaldosCortados(CarpetaPrograma(), base);
    r.respaldo = ArchivoRespaldo(carpeta, base, momento);
    QString error;
    if (!QFileInfo(carpeta).isDir() || !sql::RespaldaBD(vieja->datos(), r.respaldo, &error)) {
        Mensaje(QStringLiteral("Rutas del respaldo incorrectas.\r") + textos::kConfigureRutas.trimmed(),
                Icono::Informacion, textos::kTituloAcceso);
        r.respaldo = ArchivoRespaldo(CarpetaPrograma(), base, momento);
        if (!sql::RespaldaBD(vieja->datos(), r.respaldo, &error)) {
            errores.Agrega(QStringLiteral("Respaldo ") + r.respaldo, 0, error);
            vieja->Cierra();
            r.respaldo.clear();
            return r;
        }
    }
    Avanza(avance, 5, QStringLiteral("Base de datos..."));
    QFile::remove(copia);
    auto nueva = std::make_shared<Conexion>(sql::DatosConexion::SQLite(copia));
    ok = nueva->Abre() && PreparaBaseNueva(*vieja, *nueva, guion, errores, avance);
    if (!ok && nueva->Errors().size() && errores.Vacio()) errores.Agrega(copia, *nueva);
    errores.AnotaDiscoLleno(copia);
    nueva->Cierra();
    // Anything saved into the old file since the check would not be in the copy.
    if (ok && (version < 0 || VersionDatos(*vieja) != version)) {
        errores.Agrega(archivo, sql::nativo::kBaseDatosEnUso, textos::kBaseUsadaDuranteCopia);
        ok = false;
    }
    vieja->Cierra();
    // The swap: the rebuilt file takes the old one's name in one step. A journal of the old
    // file still there means another program holds it: nothing is replaced then.
    if (ok && (QFile::exists(archivo + QStringLiteral("-wal")) || QFile::exists(copia + QStringLiteral("-wal")))) {
        errores.Agrega(archivo, sql::nativo::kBaseDatosEnUso, textos::kBaseUsadaDuranteCopia);
        ok = false;
    }
    if (ok && std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(archivo).constData()) != 0) {
        errores.Agrega(archivo, sql::nativo::kBaseDatosEnUso, QStringLiteral("No se pudo reemplazar el archivo."));
        ok = false;
    }
    if (!ok) {
        for (const char* sufijo : {"", "-wal", "-shm", "-journal"}) QFile::remove(copia + QLatin1String(sufijo));
        return r;
    }
    Avanza(avance, 100);
    r.estado = EstadoActualizacion::Ejecutada;
    return r;
}

// ---- PostgreSQL ----

sql::DatosConexion DatosServidor(const CEmpresa& e, const QString& base)
{
    sql::DatosConexion d = DatosConexionEmpresa(e);
    d.base = base;
    return d;
}

// Runs a database-level statement on the server, tried again while the database is in use.
bool SentenciaServidor(Conexion& servidor, const QString& sentencia, RegistroErrores& errores, bool reintenta)
{
    for (int intento = 0;; ++intento) {
        if (servidor.EjecutaCambio(sentencia) >= 0) return true;
        const bool enUso = !servidor.Errors().isEmpty() && servidor.Errors().constFirst().nativo == sql::nativo::kBaseDatosEnUso;
        if (!reintenta || !enUso || intento + 1 >= kMaxReintentos) {
            errores.Agrega(sentencia, servidor);
            return false;
        }
        QThread::msleep(300);
    }
}

QString Identificador(const QString& nombre) { return QLatin1Char('"') + nombre + QLatin1Char('"'); }

bool PermiteConexiones(Conexion& servidor, const QString& base, bool permite, RegistroErrores& errores)
{
    return SentenciaServidor(servidor,
                             QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                                 .arg(Identificador(base), permite ? QStringLiteral("true") : QStringLiteral("false")),
                             errores, false);
}

// Keeps every new connection out of the company's database (whatever it holds at the time)
// from its making until its end, on every way out of the run. A program that dies meanwhile
// leaves the database shut; the next login opens it (ReabreBaseDeActualizacionInterrumpida).
class CierreEntradasPG {
public:
    CierreEntradasPG(Conexion& servidor, const QString& base, RegistroErrores& errores)
        : servidor_(servidor), base_(base), errores_(errores)
    {
        cerrada_ = PermiteConexiones(servidor_, base_, false, errores_);
    }
    ~CierreEntradasPG()
    {
        if (cerrada_ && !PermiteConexiones(servidor_, base_, true, errores_))
            EscribeLog(QStringLiteral("La base de datos %1 quedó sin admitir conexiones tras la actualización.").arg(base_));
    }
    CierreEntradasPG(const CierreEntradasPG&) = delete;
    CierreEntradasPG& operator=(const CierreEntradasPG&) = delete;
    explicit operator bool() const { return cerrada_; }

private:
    Conexion& servidor_;
    QString base_;
    RegistroErrores& errores_;
    bool cerrada_ = false;
};

bool RespaldaPG(const CEmpresa& e, const QString& base, const QString& archivo, RegistroErrores& errores)
{
    QString error;
    if (sql::RespaldaBD(DatosServidor(e, base), archivo, &error)) return true;
    errores.Agrega(QStringLiteral("pg_dump ") + base, 0, error);
    return false;
}

// Renames `de` to `a` and `segunda` to `de` in one transaction: the server commits both or
// neither, so the company's name always names one whole database.
bool IntercambiaNombres(Conexion& servidor, const QString& de, const QString& a, const QString& segunda,
                        RegistroErrores& errores)
{
    const QString renombra = QStringLiteral("ALTER DATABASE %1 RENAME TO %2");
    for (int intento = 0;; ++intento) {
        sql::Transaccion t(servidor);
        bool ok = t && servidor.EjecutaCambio(renombra.arg(Identificador(de), Identificador(a))) >= 0 &&
                  servidor.EjecutaCambio(renombra.arg(Identificador(segunda), Identificador(de))) >= 0 && t.Confirma();
        if (ok) return true;
        const QList<sql::ErrorBD> fallas = t.Errores().isEmpty() ? servidor.Errors() : t.Errores();
        t.Deshace();
        const bool enUso = !fallas.isEmpty() && fallas.constFirst().nativo == sql::nativo::kBaseDatosEnUso;
        if (!enUso || intento + 1 >= kMaxReintentos) {
            errores.Agrega(renombra.arg(Identificador(de), Identificador(a)), servidor);
            return false;
        }
        QThread::msleep(300);
    }
}

// Takes, for the session of `servidor`, the lock that marks an update of database `nombre` in
// progress; `tomado` false when another session holds it. False when it could not be asked.
bool TomaTurnoActualizacion(Conexion& servidor, const QString& nombre, bool& tomado)
{
    const sql::RecordsetRef rs = servidor.Ejecuta(QStringLiteral("SELECT pg_try_advisory_lock(hashtext(?))"),
                                                  {QStringLiteral("provexa-actualizacion:") + nombre});
    if (!rs || rs->EOF_()) return false;
    tomado = rs->Campo(0).toBool();
    return true;
}

ResultadoRebuild ReconstruyePG(const CEmpresa& e, const QString& guion, const AvanceActualizacion& avance,
                               RegistroErrores& errores)
{
    ResultadoRebuild r;
    const QDateTime momento = QDateTime::currentDateTime();
    const QString nombre = e.NombreBD.trimmed();
    const QString base = NombreBaseSinFecha(nombre);
    const QString copia = NombreCopiaBase(base, momento);
    const QString apartada = NombreCopiaBase(base + QStringLiteral("_ant"), momento);
    if (!NombreBaseValido(nombre) || !NombreBaseValido(copia) || !NombreBaseValido(apartada)) {
        errores.Agrega(nombre, 0, QStringLiteral("Nombre de base de datos no válido."));
        return r;
    }
    Conexion servidor(DatosServidor(e, QStringLiteral("postgres")));
    if (!servidor.Abre()) {
        errores.Agrega(QStringLiteral("postgres"), servidor);
        return r;
    }
    // Held by this session until the run ends, however it ends: another workstation's update
    // of the same database waits its turn, and a login that finds the database shut can tell
    // a run going on from one that died.
    bool propia = false;
    if (!TomaTurnoActualizacion(servidor, nombre, propia)) {
        errores.Agrega(QStringLiteral("pg_try_advisory_lock"), servidor);
        return r;
    }
    if (!propia) {
        r.estado = EstadoActualizacion::UsuariosConectados;
        return r;
    }
    RetiraRestosPG(servidor, nombre);
    ConexionRef vieja;
    if (!AbreConexionEmpresa(e, vieja)) {
        errores.Agrega(nombre, *vieja);
        return r;
    }
    // From here to the end no workstation enters: one that logs in meanwhile is told why, and
    // nothing can be saved into the old database after its rows were read. The sessions already
    // there are looked for once the door is shut, so none slips in between.
    const CierreEntradasPG cierre(servidor, nombre, errores);
    if (!cierre) {
        errores.Agrega(nombre, 0, textos::kSinBloqueoEntradas);
        vieja->Cierra();
        return r;
    }
    bool ok = false;
    if (HayOtrosConectados(*vieja, ok, &r.conectados) || !ok) {
        if (!ok) errores.Agrega(QStringLiteral("AU_Usuario_Hostname"), *vieja);
        r.estado = ok ? EstadoActualizacion::UsuariosConectados : EstadoActualizacion::Fallida;
        vieja->Cierra();
        return r;
    }
    const QString carpeta = CarpetaRespaldo(*vieja);
    RetiraRespaldosCortados(carpeta, base);
    RetiraRespaldosCortados(CarpetaPrograma(), base);
    Avanza(avance, 5, QStringLiteral("Base de datos..."));
    if (!SentenciaServidor(servidor, SentenciaCreaBasePG(copia), errores, false)) {
        vieja->Cierra();
        return r;
    }
    {
        Conexion nueva(DatosServidor(e, copia));
        ok = nueva.Abre();
        if (!ok) errores.Agrega(copia, nueva);
        // Every table is read as of one moment, so a document's lines meet the state of its own
        // header.
        sql::Transaccion lectura(*vieja);
        ok = ok && lectura && sql::LeeDeUnMomento(*vieja);
        if (!ok && errores.Vacio()) errores.Agrega(nombre, *vieja);
        ok = ok && PreparaBaseNueva(*vieja, nueva, guion, errores, avance);
        if (ok && !OtorgaDerechosEstaciones(nueva, nombre)) {
            errores.Agrega(QStringLiteral("GRANT"), nueva);
            ok = false;
        }
        errores.AnotaDiscoLleno(QStringLiteral("la base de datos %1 del servidor").arg(copia));
        lectura.Deshace();
        nueva.Cierra();
    }
    // Nobody should have got in; a session found now would be left on a database about to go.
    bool preguntado = false;
    if (ok && (HayOtrosConectados(*vieja, preguntado) || !preguntado)) {
        errores.Agrega(nombre, sql::nativo::kBaseDatosEnUso, textos::kBaseUsadaDuranteCopia);
        ok = false;
    }
    vieja->Cierra();
    // The swap: the rebuilt database takes the name (still shut, like the old one) and the old
    // one steps aside, in one transaction.
    ok = ok && PermiteConexiones(servidor, copia, false, errores) && IntercambiaNombres(servidor, nombre, apartada, copia, errores);
    if (!ok) {
        SentenciaServidor(servidor, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Identificador(copia)), errores, true);
        return r;
    }
    // The backup of the old database, under the name nobody else knows. Without it the old
    // database takes its name back and the rebuilt one goes.
    ok = PermiteConexiones(servidor, apartada, true, errores);
    if (ok) {
        r.respaldo = ArchivoRespaldo(carpeta, base, momento);
        if (!QFileInfo(carpeta).isDir() || !RespaldaPG(e, apartada, r.respaldo, errores)) {
            Mensaje(QStringLiteral("Rutas del respaldo incorrectas.\r") + textos::kConfigureRutas.trimmed(),
                    Icono::Informacion, textos::kTituloAcceso);
            r.respaldo = ArchivoRespaldo(CarpetaPrograma(), base, momento);
            ok = RespaldaPG(e, apartada, r.respaldo, errores);
        }
    }
    if (!ok) {
        r.respaldo.clear();
        if (IntercambiaNombres(servidor, nombre, copia, apartada, errores))
            SentenciaServidor(servidor, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Identificador(copia)), errores, true);
        else
            EscribeLog(QStringLiteral("La base de datos anterior quedó como %1.").arg(apartada));
        return r;
    }
    // A drop that fails leaves the old data under the set-aside name: recorded, not lost.
    if (!SentenciaServidor(servidor, QStringLiteral("DROP DATABASE %1").arg(Identificador(apartada)), errores, true))
        EscribeLog(QStringLiteral("La base de datos anterior quedó como %1.").arg(apartada));
    Avanza(avance, 100);
    r.estado = EstadoActualizacion::Ejecutada;
    return r;
}

}  // namespace

QString EtiquetaServidor(const QString& dataSource)
{
    QString t = dataSource.trimmed();
    t.remove(QRegularExpression(QStringLiteral("[.\\\\/:]")));
    return t;
}

QString ArchivoMarcadorActualizacion(const QString& dataSource, const QString& nombreBD)
{
    return CarpetaPrograma() + EtiquetaServidor(dataSource) + QLatin1Char('_') + nombreBD.trimmed() +
           QStringLiteral(".SQL");
}

QString ArchivoMarcadorActualizacion(const CEmpresa& e) { return ArchivoMarcadorActualizacion(e.DataSource, e.NombreBD); }

bool ActualizacionNecesaria(const QString& archivoMarcador, const QString& guion)
{
    QFile f(archivoMarcador);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return true;
    QTextStream marcador(&f);
    QString texto = guion;
    QTextStream script(&texto, QIODevice::ReadOnly);
    for (;;) {
        const bool finMarcador = marcador.atEnd();
        const bool finScript = script.atEnd();
        if (finMarcador || finScript) return finMarcador != finScript;
        if (marcador.readLine().trimmed() != script.readLine().trimmed()) return true;
    }
}

bool EscribeMarcadorActualizacion(const QString& archivoMarcador, const QString& guion)
{
    QString error;
    if (GrabaArchivoCompleto(archivoMarcador, guion.toUtf8(), &error)) return true;
    EscribeLog(QStringLiteral("No se pudo escribir el marcador de actualización %1: %2").arg(archivoMarcador, error));
    return false;
}

QString NombreBaseSinFecha(const QString& nombre)
{
    const qsizetype i = nombre.indexOf(QLatin1Char('#'));
    return i < 0 ? nombre : nombre.left(i);
}

QString NombreCopiaBase(const QString& base, const QDateTime& momento)
{
    const QString sufijo = QLatin1Char('_') + momento.toString(QStringLiteral("ddMMyyyy_HHmmss"));
    QString nombre = base;
    if (nombre.size() + sufijo.size() > kLargoMaximoNombreBase) {
        // A long name is shortened and told apart from its neighbours by a short hash of the
        // whole name: the copy and the set-aside old database of one base never meet.
        const QString huella = QString::fromLatin1(
            QCryptographicHash::hash(base.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
        nombre = base.left(kLargoMaximoNombreBase - sufijo.size() - huella.size() - 1) + QLatin1Char('_') + huella;
    }
    return (nombre + sufijo).toLower();
}

QString ArchivoRespaldo(const QString& carpeta, const QString& base, const QDateTime& momento)
{
    QString c = NormalizaSeparadores(carpeta);
    if (!c.endsWith(QLatin1Char('/'))) c += QLatin1Char('/');
    return c + base + QLatin1Char('_') + momento.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_') +
           momento.toString(QStringLiteral("HHmmss")) + QStringLiteral(".Bak");
}

bool ReabreBaseDeActualizacionInterrumpida(const sql::DatosConexion& datos)
{
    if (datos.motor != sql::Motor::PostgreSQL || !NombreBaseValido(datos.base)) return false;
    sql::DatosConexion d = datos;
    d.base = QStringLiteral("postgres");
    Conexion servidor(d);
    bool libre = false;
    if (!servidor.Abre() || !TomaTurnoActualizacion(servidor, datos.base, libre) || !libre) return false;
    // Only the owner opens a database again; the update's turn stays held meanwhile.
    const std::optional<sql::DatosConexion> dueno = DatosDelDueno(d, textos::kOperacionReabrir, datos.base);
    if (!dueno) return false;
    Conexion comoDueno(*dueno);
    RegistroErrores errores;
    const bool abierta = comoDueno.Abre() && PermiteConexiones(comoDueno, datos.base, true, errores);
    comoDueno.Cierra();
    servidor.Cierra();
    if (abierta)
        EscribeLog(QStringLiteral("La base de datos %1 quedó cerrada a las conexiones por una actualización que no terminó; "
                                  "se abrió de nuevo.")
                       .arg(datos.base));
    return abierta;
}

QStringList RetiraRestosDeActualizacion(const CEmpresa& e)
{
    const sql::DatosConexion datos = DatosConexionEmpresa(e);
    if (datos.motor == sql::Motor::SQLite) {
        const QString aviso = ArchivoAvisoActualizacion(datos.archivo);
        const bool avisoDejado = QFile::exists(aviso);
        const BloqueoArchivo turno(aviso);
        return turno.Tomado() ? RetiraRestosSQLite(datos.archivo, avisoDejado) : QStringList();
    }
    if (!NombreBaseValido(datos.base)) return {};
    Conexion servidor(DatosServidor(e, QStringLiteral("postgres")));
    bool libre = false;
    if (!servidor.Abre() || !TomaTurnoActualizacion(servidor, datos.base, libre) || !libre) return {};
    return RetiraRestosPG(servidor, datos.base);
}

QString ArchivoAvisoActualizacion(const QString& archivoBase) { return archivoBase + QStringLiteral(".actualizando"); }

bool NombreBaseValido(const QString& nombre) { return sql::NombreBaseDatosValido(sql::Motor::PostgreSQL, nombre); }

QString SentenciaCreaBasePG(const QString& nombre) { return sql::SentenciaCreaBaseDatosPG(nombre); }

ResultadoRebuild ReconstruyeBaseDatos(const CEmpresa& e, const QString& guion, const AvanceActualizacion& avance)
{
    RegistroErrores errores;
    CierraConexionesPropias();
    ResultadoRebuild r = DatosConexionEmpresa(e).motor == sql::Motor::SQLite ? ReconstruyeSQLite(e, guion, avance, errores)
                                                                              : ReconstruyePG(e, guion, avance, errores);
    r.textoErrores = errores.Texto();
    if (r.estado == EstadoActualizacion::Fallida) {
        if (errores.Vacio()) errores.Agrega(QString(), 0, QStringLiteral("La actualización no se completó."));
        r.textoErrores = errores.Texto();
        r.bitacora = EscribeBitacora(errores.Texto());
    }
    return r;
}

namespace {

// Asks each workstation to leave, on a connection of its own (the update closed the session's).
void PideSalidaDeEstaciones(const CEmpresa& e, const QStringList& estaciones)
{
    ConexionRef con;
    bool ok = AbreConexionEmpresa(e, con);
    for (const QString& estacion : estaciones) ok = ok && PideSalidaEstacion(*con, estacion);
    if (con) con->Cierra();
    if (ok) {
        EscribeLog(QStringLiteral("Se pidió a las estaciones %1 que salgan del sistema.").arg(estaciones.join(QStringLiteral(", "))));
        Mensaje(textos::kSalidaPedidaEnviada, Icono::Informacion, textos::kTituloActualizacionAcento);
    } else {
        Mensaje(textos::kSalidaNoPedida, Icono::Exclamacion, textos::kTituloActualizacionAcento);
    }
}

}  // namespace

ResultadoActualizacion PasoActualizacion(const CEmpresa& e, const AvanceActualizacion& avance,
                                         const std::function<void()>& alIniciar)
{
    const QString guion = GuionInstalacion();
    const QString marcador = ArchivoMarcadorActualizacion(e);
    if (!ActualizacionNecesaria(marcador, guion)) return ResultadoActualizacion::SinCambios;
    const Respuesta respuesta =
        Mensaje(QStringLiteral("Se detectaron cambios en la base de datos de ") + e.Nombre +
                    QStringLiteral(".\r\n¿Desea llevar a cabo la actualización?"),
                Icono::Informacion, textos::kTituloActualizacion, Botones::SiNoCancelar);
    if (respuesta == Respuesta::No) return ResultadoActualizacion::Declinada;
    if (respuesta != Respuesta::Si) return ResultadoActualizacion::Cancelada;
    // The rebuild needs the database's owner; without that login the login goes on with the
    // database as it is, and the question comes again next time.
    const std::optional<sql::DatosConexion> dueno = DatosDelDueno(DatosConexionEmpresa(e), textos::kOperacionActualizacion);
    if (!dueno) return ResultadoActualizacion::Declinada;
    CEmpresa comoDueno = e;
    comoDueno.Usuario = dueno->usuario;
    comoDueno.Contrasena = dueno->contrasena;
    if (alIniciar) alIniciar();
    const ResultadoRebuild r = ReconstruyeBaseDatos(comoDueno, guion, avance);
    switch (r.estado) {
    case EstadoActualizacion::UsuariosConectados: {
        const QString quienes = DescribeOcupantes(r.conectados);
        const QString texto = quienes.isEmpty() ? textos::kUsuariosConectados
                                                : textos::kUsuariosConectados + QStringLiteral("\r\n\r\n") + quienes;
        QStringList estaciones;
        for (const OcupanteBase& o : r.conectados)
            if (o.sesion && !estaciones.contains(o.estacion, Qt::CaseInsensitive)) estaciones << o.estacion;
        if (estaciones.isEmpty()) {
            Mensaje(texto, Icono::Informacion, textos::kTituloActualizacionAcento);
            return ResultadoActualizacion::Rechazada;
        }
        if (Mensaje(texto + QStringLiteral("\r\n\r\n") + textos::kPideSalida, Icono::Pregunta,
                    textos::kTituloActualizacionAcento, Botones::SiNo) == Respuesta::Si)
            PideSalidaDeEstaciones(e, estaciones);
        return ResultadoActualizacion::Rechazada;
    }
    case EstadoActualizacion::Fallida:
        Mensaje(r.bitacora.isEmpty() ? textos::kActualizacionFallidaSinBitacora + r.textoErrores.left(2000)
                                     : textos::kActualizacionFallida + r.bitacora,
                Icono::Critico, textos::kTituloActualizacionAcento);
        return ResultadoActualizacion::Fallida;
    case EstadoActualizacion::Ejecutada:
        // A marker that could not be written (its reason is in the log) asks again next time.
        EscribeMarcadorActualizacion(marcador, guion);
        return ResultadoActualizacion::Ejecutada;
    }
    return ResultadoActualizacion::Fallida;
}

}  // namespace provexa
