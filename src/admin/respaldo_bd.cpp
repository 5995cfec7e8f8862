/*
 * Backs up, restores and deletes whole databases, talking to the user in message boxes and
 * returning a result that carries the field to focus, the error and the changes due in the
 * caller's list. Restore and delete share one path: check the input, confirm, get the owner's
 * login, look for other computers on the database, close this program's own connections, run the
 * engine operation, and reopen them unless the database was deleted. Backup needs neither the
 * login nor the closing. The shared state is the program's global connections and one installed
 * query that lists workstations.
 */
#include "admin/respaldo_bd.h"
#include "admin/polizas_tras_restaurar.h"

#include "core/basedatos.h"
#include "core/login_dueno.h"
#include "platform/programa/secreto.h"
#include "platform/sql/capacidades.h"
#include "core/rol_estaciones.h"
#include "core/sesion.h"
#include "platform/datos/sado.h"
#include "platform/dialogs/dialogos.h"
#include "platform/log.h"
#include "platform/programa/carpeta.h"
#include "platform/sql/backup/mantenimiento_bd.h"
#include "platform/sql/sesiones_servidor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace provexa::admin {
namespace {

// Grants the workstations' rights on a restored server database (a no-op on SQLite and for a
// company still on the owner's login). A failure is logged.
bool DerechosEstacionesTrasRestaurar(const sql::DatosConexion& restaurada)
{
    // An engine without server logins has no rights to grant, so it counts as success and the
    // caller shows no warning.
    if (!sql::TieneLoginsDeServidor(restaurada.motor)) return true;
    sql::Conexion con(restaurada);
    const bool ok = con.Abre() && OtorgaDerechosEstaciones(con);
    if (!ok) EscribeLog(QStringLiteral("No se dieron los derechos de las estaciones en %1: %2").arg(restaurada.base, con.DescripcionError()));
    con.Cierra();
    return ok;
}

const QString kSaltoRespaldo = QStringLiteral("\r\n");

// A piece of a file name: blanks and "-" become "_", "." goes.
QString LimpiaNombreArchivoRespaldo(QString texto)
{
    texto.replace(QLatin1Char(' '), QLatin1Char('_'));
    // A locale's AM/PM text can hold a no-break space, as in "p. m.", which the replacement of the
    // ordinary blank above would miss.
    texto.replace(QChar(0x00A0), QLatin1Char('_'));
    texto.replace(QLatin1Char('-'), QLatin1Char('_'));
    texto.remove(QLatin1Char('.'));
    return texto;
}

}  // namespace

QString NombreBaseActual(const sql::DatosConexion& datos)
{
    return sql::NombreDeBase(datos);
}

QString NombreRespaldoPropuesto(const QString& base, const QDateTime& momento, const QLocale& idioma)
{
    // Cuts the name at its first dot, so "municipio.db" gives "municipio". At 15:07 in an English
    // locale the time part is "0307PM", and the proposed name then ends in "_0307PMBAK", with no
    // dot before "BAK".
    const QString nombre = base.trimmed().section(QLatin1Char('.'), 0, 0);
    const QString estampa = idioma.toString(momento.date(), QStringLiteral("yyyy_MMM_dd_")) +
                            idioma.toString(momento.time(), QStringLiteral("hhmmAP"));
    return nombre + QLatin1Char('_') + LimpiaNombreArchivoRespaldo(estampa) + QStringLiteral("BAK");
}

QString RutaRespaldoPropuesta(const QString& carpeta, const QString& base, const QDateTime& momento,
                              const QLocale& idioma)
{
    // A blank folder falls back to the program's own. The slash is added only when missing, so
    // "C:/resp" and "C:/resp/" give the same path.
    QString c = carpeta.trimmed().isEmpty() ? CarpetaPrograma() : carpeta;
    if (!c.endsWith(QLatin1Char('/'))) c += QLatin1Char('/');
    return c + NombreRespaldoPropuesto(base, momento, idioma);
}

QString EtiquetaRespaldo(const QString& ruta) { return LimpiaNombreArchivoRespaldo(QFileInfo(ruta).fileName()); }

// Drops the three characters of "BAK", which the label keeps after losing its dot:
// "municipio_1.BAK" becomes the label "municipio_1BAK" and then "municipio_1". A label of three
// characters or fewer gives an empty name.
QString NombreRestauracionPropuesto(const QString& etiqueta) { return etiqueta.left(qMax(0, int(etiqueta.size()) - 3)); }

bool TeclaNombreRestauracion(QChar c, int posicion)
{
    // The "." of an embedded database's file name ("municipio.db"): without it the restore would
    // make a new file that no company uses. A server name with one is refused when the restore
    // starts, with its message.
    if (c == QLatin1Char('_') || (c == QLatin1Char('.') && posicion > 0)) return true;
    if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) return true;
    // A digit is dropped in the first position because RestauraBaseDatos refuses a name that
    // starts with one.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') && posicion > 0;
}

bool EsBaseDatosEmpresa(sql::Conexion& con, QString* motivo)
{
    // Every company database holds the company's own row table; the accounting database and
    // any other database do not.
    if (con.Ejecuta(QStringLiteral("SELECT COUNT(*) AS n FROM GEN_Empresa"))) return true;
    // RestauraBaseDatos hands this function to the engine as its test of the backup's content. An
    // empty table still passes, since the count only has to run; a query that fails for another
    // reason is also answered with this text.
    if (motivo) *motivo = QStringLiteral("No es una base de datos de empresa: no tiene la tabla GEN_Empresa.");
    return false;
}

QString DevuelveDatos(const sql::DatosConexion& actual, const QString& base)
{
    return sql::ArchivoDeBase(actual, base);
}

QString DevuelveLog(const sql::DatosConexion& actual, const QString& base)
{
    const QString datos = DevuelveDatos(actual, base);
    // SQLite keeps its write-ahead log beside the database under the same name plus "-wal". An
    // empty data path stays empty, so that a bare "-wal" is never shown as a file.
    return datos.isEmpty() ? QString() : datos + QStringLiteral("-wal");
}

QString TextoAyudaMantenimiento()
{
    const QString s = kSaltoRespaldo;
    // Forty-six blanks push the three section headings towards the middle of the text.
    const QString sangria(46, QLatin1Char(' '));
    return QStringLiteral("1. Seleccione la acción que desea hacer (Respaldar/Restaurar/Eliminar)") + s + s + s + sangria +
           QStringLiteral("RESPALDAR") + s + s + QStringLiteral("a. Seleccione la base de datos a respaldar de la lista.") + s +
           QStringLiteral("b. Seleccione la ruta y nombre del archivo donde se guardará el respaldo.") + s +
           QStringLiteral("c. Presione el botón de respaldar.") + s + s + s + sangria + QStringLiteral("RESTAURAR") + s + s +
           QStringLiteral("a. Especifique el archivo de respaldo que desea restaurar.") + s +
           QStringLiteral("b. Especifique el nombre de la base de datos que se creará a partir del respaldo.") + s +
           QStringLiteral("c. Presione el botón de restaurar.") + s + s + s + sangria + QStringLiteral("ELIMINAR") + s + s +
           QStringLiteral("a. Especifique la base de datos que desea eliminar.") + s +
           QStringLiteral("b. Presione el botón de eliminar.") + s + s + s + textos_respaldo::kPrecaucion + s + s + s;
}

ResultadoMantenimiento RespaldaBaseDatos(const sql::DatosConexion& actual, const QString& base, const QString& destino,
                                         bool porTabla)
{
    using namespace textos_respaldo;
    // Stays with `hecho` false and no error number until something sets them, so an early return
    // with an untouched result means that the user stopped or was already told what to fill in.
    ResultadoMantenimiento r;
    const QString nombre = base.trimmed();
    if (nombre.isEmpty()) {
        Mensaje(kSeleccioneBase, Icono::Informacion, kTitulo);
        r.foco = FocoMantenimiento::BaseDeDatos;
        return r;
    }
    if (destino.isEmpty()) {
        Mensaje(kEspecifiqueArchivo, Icono::Informacion, kTitulo);
        r.foco = FocoMantenimiento::Destino;
        return r;
    }
    const QFileInfo archivo(destino);
    // No and Cancelar both end here without a further message; only Sí goes on to overwrite.
    if (archivo.exists() &&
        Pregunta(QStringLiteral("Esta carpeta ya contiene un archivo con el nombre") + kSaltoRespaldo + destino +
                     QStringLiteral(".") + kSaltoRespaldo + kSaltoRespaldo +
                     QStringLiteral("¿Desea reemplazar el archivo existente?"),
                 kTitulo, Botones::SiNoCancelar, Icono::Pregunta) != Respuesta::Si)
        return r;
    if (porTabla) {
        Mensaje(kPorTablaRespaldo);
        return r;
    }
    // The folder must already exist, as it is not created here, and a destination that is itself a
    // folder is refused before the engine sees it.
    if (!archivo.absoluteDir().exists() || archivo.isDir()) {
        r.ErrorNumber = 76;
        r.ErrorDescription = kSinRuta;
        Mensaje(kSinRuta, Icono::Informacion, kTitulo);
        r.foco = FocoMantenimiento::Destino;
        return r;
    }
    // Checked against the engine in use, since what counts as a valid name depends on it.
    if (!sql::NombreBaseDatosValido(actual.motor, nombre)) {
        r.ErrorNumber = -1;
        r.ErrorDescription = QStringLiteral("Nombre de base de datos no válido: ") + nombre;
        Mensaje(r.ErrorDescription);
        return r;
    }
    QString error;
    // Read before the engine runs, because afterwards the file's presence would no longer tell an
    // earlier backup from a new one. The failure message picks its last sentence from this value,
    // so its wording depends on RespaldaBD leaving an old file untouched and no partial new one.
    const bool habia = archivo.exists();
    // Uses the current connection's data pointed at the chosen database; the owner's login is
    // asked for by restore and delete, not here.
    if (!sql::RespaldaBD(sql::DatosDeBase(actual, nombre), destino, &error)) {
        // The engine's or the system's words go to the log; the user reads what happened.
        EscribeLog(QStringLiteral("Respaldo de %1 en %2: %3").arg(nombre, destino, error));
        r.ErrorNumber = -1;
        r.ErrorDescription = QStringLiteral("No se pudo hacer el respaldo de la base de datos ") + nombre +
                             QStringLiteral(" en ") + destino + QStringLiteral(".") + kSaltoRespaldo +
                             (habia ? QStringLiteral("El archivo que ya tenía ese nombre quedó como estaba.")
                                    : QStringLiteral("No se escribió ningún archivo."));
        Mensaje(r.ErrorDescription);
        return r;
    }
    r.hecho = true;
    Mensaje(QStringLiteral("La base de datos ") + nombre + QStringLiteral(" fue respaldada satisfactoriamente."),
            Icono::Informacion, kTitulo);
    return r;
}

namespace {

ConsultaEstacionesBD& ConsultaEstacionesInstalada()
{
    // A function-local static is built on first use, so the query can be installed from another
    // file's start-up code whatever the initialization order. The reference lets
    // InstalaConsultaEstaciones replace the one shared copy.
    static ConsultaEstacionesBD consulta;
    return consulta;
}

// The server's maintenance database, for what is asked about another database.
sql::DatosConexion DatosMantenimientoPG(const sql::DatosConexion& actual)
{
    return sql::DatosDeBase(actual, QStringLiteral("postgres"));
}

// Closes this program's connections to the database and waits for the server to let them go;
// when they do not go in time they are opened again and the database counts as in use.
bool LiberaBaseDatosPropia(ConexionesPropias& propias, const std::function<void(int)>& progreso,
                           ResultadoMantenimiento& r)
{
    if (!propias.Hay()) return true;
    propias.Cierra();
    // On success the connections stay closed, and the caller must call Reabre once the engine
    // operation has ended without deleting the database. On a timeout they are reopened here,
    // because the caller returns at once.
    if (propias.EsperaCierre(progreso)) return true;
    propias.Reabre();
    r.ErrorNumber = kErrorGeneralBD;
    r.ErrorDescription = textos_respaldo::kEnUso;
    return false;
}

void MuestraEnUso(const ResultadoMantenimiento& r)
{
    // The error number is still 0 when the user cancelled the question in HayEquiposConectados;
    // showing the "in use" text then would only repeat what was just dismissed.
    if (r.ErrorNumber != 0) Mensaje(r.ErrorDescription, Icono::Informacion, textos_respaldo::kTitulo);
}

}  // namespace

ConsultaEstacionesBD InstalaConsultaEstaciones(ConsultaEstacionesBD consulta)
{
    // The old query is moved out before the new one takes its place and is returned, so a caller
    // can install it again later.
    ConsultaEstacionesBD anterior = std::move(ConsultaEstacionesInstalada());
    ConsultaEstacionesInstalada() = std::move(consulta);
    return anterior;
}

QStringList EstacionesConectadas(sql::Conexion& con, bool* ok)
{
    // With no query installed the answer is an empty list and `ok` true: no workstations are
    // known, which is not a failure.
    if (ok) *ok = true;
    return ConsultaEstacionesInstalada() ? ConsultaEstacionesInstalada()(con, ok) : QStringList();
}

// Collects the program's open shared connections that point at this database. Build it while they
// are still open: closed ones are skipped, and the server process of each has to be read from a
// live session.
ConexionesPropias::ConexionesPropias(const sql::DatosConexion& base) : base_(base)
{
    const sql::ConexionRef todas[] = {gConexion, gConexionMenu, datos::AdoPrincipal().Conexion(), gConexionContable,
                                      gConexionADEFAS};
    for (const sql::ConexionRef& c : todas) {
        if (!c || !c->EstaAbierta() || !sql::MismaBaseDatos(c->datos(), base_)) continue;
        // Several of the globals can hold the same connection; keeping it once avoids closing,
        // reopening and waiting for it twice.
        if (std::find(conexiones_.begin(), conexiones_.end(), c) != conexiones_.end()) continue;
        conexiones_.push_back(c);
        if (c == gConexion) principal_ = true;
        // A connection without a server process gives 0 and is left out, which is how EsperaCierre
        // knows that there is nothing to wait for.
        if (const int proceso = sql::ProcesoDeSesion(*c)) procesos_ << proceso;
    }
}

void ConexionesPropias::Cierra()
{
    // The shared recordset is released first, so that it is not left reading from a connection
    // that is about to close.
    LiberaRecordsetGlobal();
    for (const sql::ConexionRef& c : conexiones_) c->Cierra();
    // Reabre does its work only after this flag is set.
    cerradas_ = true;
}

bool ConexionesPropias::EsperaCierre(const std::function<void(int)>& progreso, int segundos)
{
    // The callback receives whole seconds waited, starting at 0.
    if (progreso) progreso(0);
    // A closed embedded connection has let go of its file (it has no server process to wait
    // for); a server session ends a moment after its client has gone.
    if (procesos_.isEmpty()) return true;
    // The wait runs on the maintenance database, because a connection to the database being freed
    // would itself keep it in use. If it cannot be opened, the close cannot be confirmed and
    // counts as failed.
    sql::Conexion servidor(DatosMantenimientoPG(base_));
    if (!servidor.Abre()) return false;
    QStringList marcas;
    QVariantList valores;
    for (int pid : procesos_) {
        // One placeholder for each process, so three of them give "?,?,?" with their ids bound in
        // the same order.
        marcas << QStringLiteral("?");
        valores << pid;
    }
    const QString consulta =
        QStringLiteral("SELECT COUNT(*) AS n FROM pg_stat_activity WHERE pid IN (%1)").arg(marcas.join(QLatin1Char(',')));
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        // A query that fails or returns no row is treated as "not gone yet" and tried again until
        // the time runs out.
        const sql::RecordsetRef rs = servidor.Ejecuta(consulta, valores);
        if (rs && !rs->EOF_() && rs->Campo(QStringLiteral("n")).toLongLong() == 0) return true;
        const int transcurridos = int(reloj.elapsed() / 1000);
        // Tested after the query, so the server is asked at least once even when `segundos` is 0.
        if (transcurridos >= segundos) return false;
        if (progreso) progreso(transcurridos);
        // Ten polls a second at most keep the load on the server low; the callback therefore gets
        // the same second several times in a row.
        QThread::msleep(100);
    }
}

bool ConexionesPropias::Reabre()
{
    // Nothing was closed, so there is nothing to restore; callers can therefore call this whatever
    // path they took.
    if (!cerradas_) return true;
    bool todas = true;
    for (const sql::ConexionRef& c : conexiones_) {
        // Connections that are already open are left alone. One that fails is logged and the
        // others are still tried, with the result false at the end.
        if (c->EstaAbierta() || c->Abre()) continue;
        todas = false;
        EscribeLog(QStringLiteral("No se pudo abrir de nuevo la conexión a la base de datos: ") + c->DescripcionError());
    }
    cerradas_ = false;
    return todas;
}

// Merges two sources into one list of computer names: the workstations' own session rows, then the
// server's sessions. `propios` holds this program's server processes, so that its own connections
// do not count as somebody else's.
QStringList EquiposConectadosBD(const sql::DatosConexion& actual, const QString& nombre, const QList<int>& propios)
{
    QStringList equipos;
    const auto agrega = [&equipos](const QString& equipo) {
        const QString e = equipo.trimmed();
        // Compares without case, so "PC1" from the session rows and "pc1 " from the server become
        // one entry. Sessions without a computer name are left out.
        if (!e.isEmpty() && !equipos.contains(e, Qt::CaseInsensitive)) equipos << e;
    };
    const sql::DatosConexion datos = sql::DatosDeBase(actual, nombre);
    QList<int> excluidos = propios;
    // The workstations with a session row, read on a connection of its own (an embedded file
    // that is not there is not created by asking).
    if (ConsultaEstacionesInstalada() && !datos.FaltaArchivo()) {
        sql::Conexion con(datos);
        if (con.Abre()) {
            // This probe is a session on the same database, and the server may still list it just
            // after it closes; without its process here, this computer could be reported as
            // connected.
            if (const int proceso = sql::ProcesoDeSesion(con)) excluidos << proceso;
            bool ok = false;
            for (const QString& e : ConsultaEstacionesInstalada()(con, &ok)) agrega(e);
            con.Cierra();
        }
    }
    // Any other session of the server on it: another program, or a workstation whose session
    // row is missing.
    for (const sql::SesionCliente& s : sql::SesionesClientesDeBase(actual, nombre))
        if (!excluidos.contains(s.proceso)) agrega(s.equipo);
    return equipos;
}

bool HayEquiposConectados(const QString& nombre, const QStringList& equipos, ResultadoMantenimiento& r)
{
    // An empty list is the only way to get false. After the question the answer is true whatever
    // the user replies, so the operation stops and has to be started again.
    if (equipos.isEmpty()) return false;
    const QString s = kSaltoRespaldo;
    const Respuesta respuesta =
        Pregunta(QStringLiteral("Para poder restuarar/eliminar la base de datos es necesario que no haya ningún usuario "
                                "conectado.") + s + s + QStringLiteral("Los siguientes equipos se encuentran conectados a ") +
                     nombre + QStringLiteral(":") + s + equipos.join(QStringLiteral(", ")) + s + s +
                     QStringLiteral("¿Desea enviar un mensaje a los usuarios para que cierren Provexa?"),
                 QString(), Botones::SiNoCancelar, Icono::Informacion);
    if (respuesta == Respuesta::Si)
        for (const QString& equipo : equipos)
            EscribeLog(QStringLiteral("Aviso para %1: %2").arg(equipo, QString(textos_respaldo::kAvisoEstaciones).replace(s, QStringLiteral(" "))));
    // Cancelar leaves the error number at 0, which keeps MuestraEnUso silent; Sí and No both
    // record that the database is in use.
    if (respuesta == Respuesta::Si || respuesta == Respuesta::No) {
        r.ErrorNumber = kErrorGeneralBD;
        r.ErrorDescription = textos_respaldo::kEnUso;
    }
    return true;
}

QString NombreBaseRestaurada(sql::Motor motor, const QString& tecleado)
{
    return sql::NombreBaseDatosCompleto(motor, tecleado);
}

ResultadoMantenimiento RestauraBaseDatos(const sql::DatosConexion& actual, int empresa, const QString& nombreTecleado,
                                         const QString& archivo, bool reemplaza, bool porTabla,
                                         const std::function<void(int)>& progreso)
{
    using namespace textos_respaldo;
    // The checks run from cheap to costly: input, name, existence, confirmation, login, other
    // users. This program's connections are touched only after all of them have passed.
    ResultadoMantenimiento r;
    const QString s = kSaltoRespaldo;
    if (porTabla) {
        Mensaje(kPorTablaRestaurar);
        return r;
    }
    // An empty path passes here and is caught below, where the message asks for a file instead of
    // reporting one as not found.
    if (!archivo.isEmpty() && !QFileInfo(archivo).isFile()) {
        Mensaje(QStringLiteral("No se ha encontrado el archivo") + s + archivo + QStringLiteral(".") + s + s +
                    QStringLiteral("Favor de verificar."),
                Icono::Informacion, kTitulo);
        r.foco = FocoMantenimiento::Destino;
        return r;
    }
    const QString tecleado = nombreTecleado.trimmed();
    if (!tecleado.isEmpty() && tecleado.at(0).isDigit()) {
        Mensaje(kNombreNumerico, Icono::Informacion, kTitulo);
        r.foco = FocoMantenimiento::BaseNueva;
        return r;
    }
    if (archivo.isEmpty() || tecleado.isEmpty()) {
        Mensaje(archivo.isEmpty() ? kEspecifiqueOrigen : kEspecifiqueNombre, Icono::Informacion, kTitulo);
        r.foco = archivo.isEmpty() ? FocoMantenimiento::Destino : FocoMantenimiento::BaseNueva;
        return r;
    }
    // The name is completed for the engine before it is checked, and the completed form is used
    // from here on. The refusal below quotes the typed text, which is what the user recognises.
    const QString nombre = NombreBaseRestaurada(actual.motor, tecleado);
    if (!sql::NombreBaseDatosValido(actual.motor, nombre) || sql::EsBaseDatosDelSistema(nombre)) {
        r.ErrorNumber = -1;
        r.ErrorDescription = QStringLiteral("Nombre de base de datos no válido: ") + tecleado;
        Mensaje(r.ErrorDescription, Icono::Informacion, kTitulo);
        r.foco = FocoMantenimiento::BaseNueva;
        return r;
    }
    bool ok = false;
    const bool existe = sql::ExisteBaseDatos(actual, nombre, &ok);
    const QString yaExiste = QStringLiteral("La base de datos ") + nombre + QStringLiteral(" ya existe en el servidor.") + s +
                             QStringLiteral("Si desea reemplazarla seleccione la casilla de verificación") + s +
                             QStringLiteral("'Reemplazar base de datos existente' e intente de nuevo.");
    // The same text is used again further down if the engine finds the database in place when this
    // check did not.
    if (existe && !reemplaza) {
        Mensaje(yaExiste, Icono::Informacion);
        return r;
    }
    if (existe && Pregunta(QStringLiteral("La base de datos ") + nombre +
                               QStringLiteral(" será reemplazada por el respaldo. ¿Desea continuar?"),
                           kTitulo, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si)
        return r;
    // Asked for after the confirmation, so that nobody gives a login for an operation they then
    // decline. No login ends the restore without changes.
    const std::optional<sql::DatosConexion> dueno = DatosDelDueno(actual, kOperacionRestaurar, nombre);
    if (!dueno) return r;
    // Declared after `dueno`, so it is destroyed before the login data it was given, whichever
    // return is taken.
    const BorraAlSalir borraDueno(dueno->contrasena);

    // Built before the check for other computers, which needs its process list to leave out this
    // program's own sessions. For a new database it is normally empty and Reabre has nothing to
    // do.
    ConexionesPropias propias(sql::DatosDeBase(actual, nombre));
    if (existe) {
        // The order matters: others are looked for first, and the short circuit means that this
        // program's connections are not closed when somebody else is still connected.
        if (HayEquiposConectados(nombre, EquiposConectadosBD(actual, nombre, propias.Procesos()), r) ||
            !LiberaBaseDatosPropia(propias, progreso, r)) {
            MuestraEnUso(r);
            return r;
        }
    }
    // Runs with the owner's login. `reemplaza` is passed on because a database of that name could
    // appear after the check above; the YaExiste case answers that.
    const sql::ResultadoMantenimientoBD hecho = sql::RestauraBD(*dueno, archivo, nombre, reemplaza, &EsBaseDatosEmpresa);
    // Whatever happened, this program's connections go back to the database they had.
    propias.Reabre();
    if (hecho.ok) {
        r.hecho = true;
        // Tells the caller to add the name to its list; it is set even when the restore replaced a
        // database.
        r.agregaALista = true;
        // What accounting holds for documents the restored database no longer has ends the message.
        const QString polizas = PolizasSinDocumentoTrasRestaurar(sql::DatosDeBase(actual, nombre), empresa);
        // The restored tables are new objects: the workstations' login gets its rights on them again.
        const bool derechos = DerechosEstacionesTrasRestaurar(sql::DatosDeBase(*dueno, nombre));
        QString hecha = QStringLiteral("La base de datos ") + nombre + QStringLiteral(" fue restaurada satisfactoriamente.");
        // Missing rights do not undo the restore: `hecho` stays true, and the warning is added to
        // the success message.
        if (!derechos) hecha += s + s + kSinDerechosEstaciones;
        if (!polizas.isEmpty()) hecha += s + s + polizas;
        // One message carries everything, and its icon changes to a warning if either of the two
        // additions is present.
        Mensaje(hecha, derechos && polizas.isEmpty() ? Icono::Informacion : Icono::Exclamacion, kTitulo);
        return r;
    }
    // The engine's own words go to the log; the user reads what happened and that nothing changed.
    if (!hecho.error.isEmpty())
        EscribeLog(QStringLiteral("Restauración de %1 desde %2: %3").arg(nombre, archivo, hecho.error));
    // Closes the failure messages below with the statement that no database changed, so they are
    // accurate only while RestauraBD leaves existing data as it was when it fails.
    const QString sinCambios = s + QStringLiteral("Ninguna base de datos se modificó.");
    switch (hecho.falla) {
    // Treated like the earlier check: a message without an error number.
    case sql::FallaMantenimiento::YaExiste:
        Mensaje(yaExiste, Icono::Informacion);
        return r;
    case sql::FallaMantenimiento::ArchivoNoValido:
        r.ErrorNumber = -1;
        r.ErrorDescription = QStringLiteral("El archivo ") + archivo +
                             QStringLiteral(" no es un respaldo de una base de datos de empresa de Provexa.") + sinCambios;
        Mensaje(r.ErrorDescription, Icono::Informacion, kTitulo);
        r.foco = FocoMantenimiento::Destino;
        return r;
    case sql::FallaMantenimiento::RespaldoDanado:
        r.ErrorNumber = -1;
        r.ErrorDescription = QStringLiteral("El respaldo ") + archivo + QStringLiteral(" está dañado o incompleto.") + sinCambios;
        Mensaje(r.ErrorDescription, Icono::Critico, kTitulo);
        r.foco = FocoMantenimiento::Destino;
        return r;
    // Somebody can connect between the check for other computers and the restore, so the engine
    // may still find the database in use.
    case sql::FallaMantenimiento::EnUso:
        r.ErrorNumber = kErrorGeneralBD;
        r.ErrorDescription = kEnUso;
        EscribeLog(kEnUso + QStringLiteral(" ") + hecho.error);
        MuestraEnUso(r);
        return r;
    case sql::FallaMantenimiento::Otra: {
        // The server's own failure: the advice points at the file its text names.
        r.ErrorNumber = kErrorGeneralBD;
        r.ErrorDescription = QStringLiteral("No se pudo restaurar la base de datos ") + nombre + QStringLiteral(".") + sinCambios;
        // Upper case makes the search independent of how the server writes file names. A text
        // naming "datos.mdf" sends the focus to the data file, and one naming only "datos.ldf" to
        // the transactions file. MDF is tested first and wins when both appear; with neither, the
        // general advice stays and the focus remains on the data file.
        const QString mayusculas = hecho.error.toUpper();
        QString consejo = QStringLiteral("Favor de especificar otro archivo de datos y transacciones.");
        r.foco = FocoMantenimiento::Datos;
        if (mayusculas.contains(QLatin1String("MDF"))) {
            consejo = QStringLiteral("Favor de especificar otro archivo de datos.");
        } else if (mayusculas.contains(QLatin1String("LDF")) || mayusculas.contains(QLatin1String("LOG"))) {
            consejo = QStringLiteral("Favor de especificar otro archivo de transacciones.");
            r.foco = FocoMantenimiento::Transacciones;
        }
        Mensaje(r.ErrorDescription + s + s + consejo, Icono::Critico, kTitulo);
        return r;
    }
    default:
        r.ErrorNumber = -1;
        r.ErrorDescription = QStringLiteral("No se pudo restaurar la base de datos ") + nombre + QStringLiteral(".") + sinCambios;
        Mensaje(r.ErrorDescription, Icono::Informacion, kTitulo);
        return r;
    }
}

ResultadoMantenimiento EliminaBaseDatos(const sql::DatosConexion& actual, const QString& base, bool porTabla,
                                        const std::function<void(int)>& progreso)
{
    using namespace textos_respaldo;
    ResultadoMantenimiento r;
    const QString s = kSaltoRespaldo;
    if (porTabla) {
        Mensaje(kPorTablaEliminar);
        return r;
    }
    const QString nombre = base.trimmed();
    if (nombre.isEmpty()) {
        Mensaje(kSeleccioneEliminar, Icono::Informacion, kTitulo);
        r.foco = FocoMantenimiento::BaseDeDatos;
        return r;
    }
    // This is the last confirmation before the deletion, so everything except Sí ends here with
    // nothing changed.
    if (Pregunta(QStringLiteral("Está a punto de eliminar físicamente la base de datos ") + nombre + s +
                     QStringLiteral("y no podrá deshacer esta operación.") + s +
                     QStringLiteral("¿Está usted seguro de eliminar la base de datos?"),
                 kTitulo, Botones::SiNoCancelar, Icono::Pregunta, 2) != Respuesta::Si)
        return r;
    const std::optional<sql::DatosConexion> dueno = DatosDelDueno(actual, kOperacionEliminar, nombre);
    if (!dueno) return r;
    const BorraAlSalir borraDueno(dueno->contrasena);
    ConexionesPropias propias(sql::DatosDeBase(actual, nombre));
    // Worked out before the connections are closed. It decides two things later: whether a
    // deletion also ends the session, and whether a missing database may simply leave the list.
    const bool esActual = gConexion && sql::MismaBaseDatos(gConexion->datos(), sql::DatosDeBase(actual, nombre));
    if (HayEquiposConectados(nombre, EquiposConectadosBD(actual, nombre, propias.Procesos()), r) ||
        !LiberaBaseDatosPropia(propias, progreso, r)) {
        MuestraEnUso(r);
        return r;
    }
    // The name is not validated in this function; a bad one comes back from the engine as
    // NombreNoValido and gets its own text below.
    const sql::ResultadoMantenimientoBD hecho = sql::EliminaBD(*dueno, nombre);
    const QString exito = QStringLiteral("La base de datos ") + nombre + QStringLiteral(" fue eliminada satisfactoriamente.");
    if (hecho.ok) {
        // The connections that were on it have nothing to go back to.
        r.hecho = true;
        r.quitaDeLista = true;
        // With the session's own database gone the session cannot go on, so the caller is told to
        // close it.
        r.cierraSesion = esActual;
        Mensaje(exito, Icono::Informacion, kTitulo);
        return r;
    }
    // The deletion failed, so the connections closed for it are opened again before any message
    // waits for the user.
    propias.Reabre();
    // A missing database and one in use get their own numbers; every other failure is reported as
    // -1.
    r.ErrorNumber = hecho.falla == sql::FallaMantenimiento::NoExiste  ? kErrorBaseInexistente
                    : hecho.falla == sql::FallaMantenimiento::EnUso ? kErrorGeneralBD
                                                                      : -1;
    r.ErrorDescription = hecho.falla == sql::FallaMantenimiento::EnUso      ? kEnUso
                         : hecho.falla == sql::FallaMantenimiento::NombreNoValido ? QStringLiteral("Nombre de base de datos no válido: ") + nombre
                                                                                  : hecho.error;
    if (hecho.falla == sql::FallaMantenimiento::EnUso) EscribeLog(kEnUso + QStringLiteral(" ") + hecho.error);
    // A name that no longer exists is only a stale entry: it leaves the list, while `hecho` stays
    // false and the error number is kept. The database of the current session is excluded, so its
    // entry remains and the error is shown instead.
    if (hecho.falla == sql::FallaMantenimiento::NoExiste && !esActual) {
        r.quitaDeLista = true;
        Mensaje(QStringLiteral("La base de datos ") + nombre +
                    QStringLiteral(" no existe, sólo se quitará de la lista de bases de datos."),
                Icono::Informacion, kTitulo);
    } else if (esActual || hecho.falla == sql::FallaMantenimiento::EnUso) {
        Mensaje(r.ErrorDescription, Icono::Informacion, kTitulo);
    } else {
        Mensaje(r.ErrorDescription);
    }
    return r;
}

}  // namespace provexa::admin
