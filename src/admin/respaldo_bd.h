#pragma once
// What the database maintenance window computes, checks and runs for a backup, apart from its
// widgets: the proposed file name, the label of a chosen file, the database's files, the keys a
// restored database's name takes, the help text and the backup step with its messages.
//
// The workstation writes the backup straight to the chosen file; the file is replaced only by a
// whole backup, so a failed or cut one leaves an earlier file of that name as it was.

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa::admin {

// The window's action (`bytAccion`).
enum AccionMantenimiento : int { kAccionRespaldar = 1, kAccionRestaurar = 2, kAccionEliminar = 4 };

namespace textos_respaldo {
inline const QString kTitulo = QStringLiteral("Respaldar/Restaurar/Eliminar base de datos");
inline const QString kSeleccioneBase = QStringLiteral("Seleccione la base de datos a respaldar.");
inline const QString kEspecifiqueArchivo = QStringLiteral("Especifique el nombre del archivo de respaldo.");
inline const QString kSinRuta =
    QStringLiteral("No se ha encontrado la ruta del archivo de destino.\r\nFavor de verificar.");
inline const QString kPorTablaRespaldo = QStringLiteral(
    "Esta función todavía no está implementada completamente. No podrá hacer respaldos por tabla.\r\n"
    "Disculpe las molestias.");
inline const QString kAyudaPor = QStringLiteral("Ayuda acerca de ");
inline const QString kPrecaucion = QStringLiteral(
    "PRECAUCIÓN: Si elimina una base de datos perderá toda la información y no podrá recuperarla. "
    "Es recomendable hacer un respaldo primero.");
inline const QString kEstadoPorBase = QStringLiteral("Respalda base de datos");
inline const QString kEstadoPorTabla = QStringLiteral("Respalda las tablas seleccionadas de la base de datos");
inline const QString kPorTablaRestaurar = QStringLiteral(
    "Esta función todavía no está implementada completamente. No podrá restaurar por tabla.\r\n"
    "Disculpe las molestias.");
inline const QString kPorTablaEliminar = QStringLiteral(
    "Esta función todavía no está implementada completamente. No podrá eliminar por tabla.\r\n"
    "Disculpe las molestias.");
inline const QString kEnUso = QStringLiteral("No se pudo obtener acceso exclusivo porque la base de datos está en uso.");
inline const QString kNombreNumerico = QStringLiteral(
    "El nombre de la base de datos no puede ser sólo numérico ni empezar con un número.\r\nFavor de verificar.");
inline const QString kEspecifiqueOrigen = QStringLiteral("Especifique el archivo de respaldo origen.");
inline const QString kTeclaNombreNoValida = QStringLiteral(
    "El nombre de la base de datos sólo admite letras, dígitos, \"_\" y \".\", y no puede empezar con un número ni con \".\".");
inline const QString kEspecifiqueNombre = QStringLiteral("Especifique el nombre la base de datos a restaurar.");
inline const QString kSeleccioneEliminar = QStringLiteral("Seleccione la base de datos a eliminar.");
inline const QString kAvisoEstaciones = QStringLiteral(
    "Se va a actualizar la base de datos del Provexa.\r\nFavor de grabar lo que esté haciendo y salirse del Provexa.\r\n"
    "Gracias.");
inline const QString kOperacionRestaurar = QStringLiteral("restaurar la base de datos");
inline const QString kOperacionEliminar = QStringLiteral("eliminar la base de datos");
inline const QString kSinDerechosEstaciones = QStringLiteral(
    "No se pudieron dar los derechos al usuario de las estaciones en la base de datos restaurada; las estaciones no "
    "podrán trabajar en ella hasta que se restaure de nuevo con el usuario propietario.");
}  // namespace textos_respaldo

// The numbers a restore or a deletion reports: the server's general failure (also the refusal
// because the database is in use) and a database that is not there.
constexpr long kErrorGeneralBD = -2147217900;
constexpr long kErrorBaseInexistente = -2147217865;
// The longest wait for this program's own sessions to leave a database.
constexpr int kSegundosEsperaConexionesPropias = 60;

// The name of the current database of a connection: the file name (SQLite) or the database.
QString NombreBaseActual(const sql::DatosConexion& datos);

// The proposed backup file of database `base` at `momento`: the name (without a SQLite file's
// extension), "_", the stamp "yyyy_MMM_dd_hhmmAP" in `idioma` (the month's abbreviation and the
// AM/PM designator without blanks, "-" or "."), and "BAK" right after the designator, with no
// period: the name a site's other workstations already propose and its backup folders hold.
QString NombreRespaldoPropuesto(const QString& base, const QDateTime& momento, const QLocale& idioma = QLocale::system());
// The same in `carpeta` (the program folder when empty).
QString RutaRespaldoPropuesta(const QString& carpeta, const QString& base, const QDateTime& momento,
                              const QLocale& idioma = QLocale::system());

// The label of a chosen backup file: its name without folder, every blank and "-" turned into
// "_" and every "." removed ("Respaldo Mayo-2018.bak" → "Respaldo_Mayo_2018bak").
QString EtiquetaRespaldo(const QString& ruta);
// The restored database's name proposed by that label: the label less its last three
// characters ("Respaldo_Mayo_2018bak" → "Respaldo_Mayo_2018").
QString NombreRestauracionPropuesto(const QString& etiqueta);
// Whether the name of a restored database takes character `c` typed at `posicion`: "_", the
// letters a to z and A to Z, and the digits and "." except as the first character.
bool TeclaNombreRestauracion(QChar c, int posicion);

// Whether the database open on `con` is a company database of this program (what a restore
// may put in place); false with the reason in `motivo`.
bool EsBaseDatosEmpresa(sql::Conexion& con, QString* motivo);

// The data file and the log file of database `base` of the server of `actual`: on SQLite the
// database file and its write-ahead log; the server keeps its own files, so "" on PostgreSQL
// (and for a blank name).
QString DevuelveDatos(const sql::DatosConexion& actual, const QString& base);
QString DevuelveLog(const sql::DatosConexion& actual, const QString& base);

// The help message of the window whose caption is `caption`.
QString TextoAyudaMantenimiento();

// The outcome of a step of the window: which control gets the focus afterwards.
enum class FocoMantenimiento { Ninguno, BaseDeDatos, Destino, BaseNueva, Datos, Transacciones };
struct ResultadoMantenimiento {
    bool hecho = false;
    long ErrorNumber = 0;
    QString ErrorDescription;
    FocoMantenimiento foco = FocoMantenimiento::Ninguno;
    // What the database list does afterwards, and whether the session ends (the database of the
    // main connection was deleted).
    bool agregaALista = false;
    bool quitaDeLista = false;
    bool cierraSesion = false;
};

// The backup step: checks the choice and the file (asking before an existing file is
// replaced), backs up database `base` of the server of `actual` into `destino` and says how it
// went. `porTabla`: the second tab is active (only its message).
ResultadoMantenimiento RespaldaBaseDatos(const sql::DatosConexion& actual, const QString& base, const QString& destino,
                                         bool porTabla);

// The workstations other than this one with a live session in the database of the open
// connection; *ok false when it could not be read. The shell installs the query of its session
// rows; none installed counts no workstation. Returns the previous one.
using ConsultaEstacionesBD = std::function<QStringList(sql::Conexion&, bool*)>;
ConsultaEstacionesBD InstalaConsultaEstaciones(ConsultaEstacionesBD consulta);
// The installed query run on `con`: the other workstations with a live session in its
// database (none when no query is installed). *ok false when it could not be read.
QStringList EstacionesConectadas(sql::Conexion& con, bool* ok = nullptr);

// This program's own connections to one database: the main connection, the menu's, the main
// window's data control and the accounting and prior-year ones, each once, those open on it.
// They are closed while the database is restored or deleted and opened again afterwards on the
// database they had.
class ConexionesPropias {
public:
    explicit ConexionesPropias(const sql::DatosConexion& base);
    bool Hay() const { return !conexiones_.empty(); }
    // Whether the main connection is one of them.
    bool IncluyePrincipal() const { return principal_; }
    // Their server sessions (PostgreSQL), read while they are open.
    const QList<int>& Procesos() const { return procesos_; }
    // Closes them, after releasing the shared scratch recordset.
    void Cierra();
    // Waits until the server shows none of their sessions, at most `segundos`; `progreso` hears
    // the seconds waited (and may keep the window alive). False when they were still there.
    bool EsperaCierre(const std::function<void(int)>& progreso, int segundos = kSegundosEsperaConexionesPropias);
    // Opens again those it closed. False when one could not be opened (logged).
    bool Reabre();

private:
    sql::DatosConexion base_;
    std::vector<sql::ConexionRef> conexiones_;
    QList<int> procesos_;
    bool principal_ = false;
    bool cerradas_ = false;
};

// The other workstations and sessions on database `nombre` of the server of `actual`: those with a
// session row and, on PostgreSQL, the hosts of the server's other sessions on it, leaving out
// `propios` (this program's). Each once, in order.
QStringList EquiposConectadosBD(const sql::DatosConexion& actual, const QString& nombre, const QList<int>& propios);

// The check before a restore or a deletion of `nombre`: with no workstation connected, false.
// Otherwise asks whether to warn them (Yes writes the notice for each to the program log, as
// there is no message service to send it through); Yes or No leave the refusal in `r`; Cancel
// leaves nothing. True: the operation must not run.
bool HayEquiposConectados(const QString& nombre, const QStringList& equipos, ResultadoMantenimiento& r);

// The name a restore gives database `tecleado` on the engine: an embedded database without an
// extension gets the one the company files have (".db").
QString NombreBaseRestaurada(sql::Motor motor, const QString& tecleado);

// The restore step: checks the fields, refuses an existing database unless `reemplaza` and the
// user agrees, refuses while other workstations are connected, closes this program's own
// connections to it (waiting with `progreso`), restores, opens them again and says how it went,
// with what accounting holds for documents of company `empresa` the restored database lacks.
ResultadoMantenimiento RestauraBaseDatos(const sql::DatosConexion& actual, int empresa, const QString& nombre,
                                         const QString& archivo, bool reemplaza, bool porTabla,
                                         const std::function<void(int)>& progreso = {});

// The deletion step: asks first, then refuses, closes and waits as a restore does. Deleting the
// database of the main connection ends the session (`cierraSesion`); any failure opens this
// program's connections again.
ResultadoMantenimiento EliminaBaseDatos(const sql::DatosConexion& actual, const QString& nombre, bool porTabla,
                                        const std::function<void(int)>& progreso = {});

}  // namespace provexa::admin
