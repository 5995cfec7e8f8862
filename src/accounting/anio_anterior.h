#pragma once
// The link to the previous fiscal year's company database (ADEFAS): its one configuration row,
// the connection opened from it for one operation (read-only), the statements that find the
// documents of that year still unpaid, and the map from a supplier's payable account of that
// year to this year's prior-year obligations account.
//
// The previous year's database is named like a company's: `CNF_Servidor` is a data source
// ("sqlite:<folder>" for an embedded database, else a PostgreSQL server "host[:port]") and
// `CNF_BaseDatos` the database (the file name in that folder, or the database on the server).

#include "core/aviso_conexion.h"
#include "core/sesion.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace provexa {

struct ConfiguracionAnioAnterior {
    int anio = 0;
    QString servidor;
    QString usuario;
    QString contrasena;  // plain, kept only in this workstation's accesses (core/accesos_enlace.h)
    QString baseDatos;
};

// Reads the first row of CXP_ADEFASConfiguracion, the password from this workstation's
// accesses (one an earlier version enciphered in the row is moved there once, where this
// installation still has that key). False when the
// statement failed (errors on the connection); `fila` empty when there is no row.
bool LeeConfiguracionAnioAnterior(sql::Conexion& con, std::optional<ConfiguracionAnioAnterior>& fila);

// What the configuration window shows with no stored row: last calendar year, the workstation,
// the default login of the program settings, empty password and database.
ConfiguracionAnioAnterior ConfiguracionAnioAnteriorOmision();

// The window's load: the stored row, or the defaults. False when the read failed.
bool CargarDatosAnioAnterior(sql::Conexion& con, ConfiguracionAnioAnterior& datos);

enum class CampoAnioAnterior { Ninguno, Anio, Servidor, Usuario, BaseDatos };
struct RechazoAnioAnterior {
    CampoAnioAnterior campo = CampoAnioAnterior::Ninguno;
    QString texto;
};
// The checks of the save, in order; campo Ninguno when the row may be stored.
RechazoAnioAnterior VerificaConfiguracionAnioAnterior(const ConfiguracionAnioAnterior& d);

// Inserts the row, or updates the one row, in one transaction serialised between workstations,
// the texts as typed; the password is kept in this workstation's accesses, never in the row. False when a
// statement failed (rolled back; errors on the connection).
bool GuardaConfiguracionAnioAnterior(sql::Conexion& con, const ConfiguracionAnioAnterior& d);

// The connection data of the previous year's database, read-only. Server and database are used
// as stored (untrimmed); an embedded database is a file the program does not own.
sql::DatosConexion DatosConexionAnioAnterior(const ConfiguracionAnioAnterior& d);

// A new gConexionADEFAS to the previous year's database, opened read-only. False when it could
// not be opened: the errors stay on gConexionADEFAS for ReportaFallaADEFAS. A missing
// embedded database file is not created: it fails as a server that was not found.
bool AbreConexionADEFAS(const ConfiguracionAnioAnterior& d);
// Closes gConexionADEFAS and drops it.
void CierraConexionADEFAS();

// The failure handling of every user of the prior-year connection: the error handler on that
// connection, then what follows by the error ("Password", the server not found, or the error's
// number). Answers the notice shown, so a window can put the focus where it belongs.
AvisoPrueba ReportaFallaADEFAS(const ConexionRef& con, const QString& servidor, const QString& tituloVentana);

// The configuration window's Conectar: a connection of its own to the server's maintenance
// database (or, for an embedded "server", to its folder, whose database files are listed) with
// the values trimmed. `abierta` false when it could not be reached (the folder of an embedded
// server must exist); the errors stay on the connection returned.
ConexionRef ConexionPruebaAnioAnterior(const QString& servidor, const QString& usuario, const QString& contrasena,
                                       bool& abierta);

// The text shown when no configuration row exists.
inline const QString kSinConfiguracionADEFAS =
    QStringLiteral("NO EXISTE Configuración de ADEFAS, entre a Utilerías -> ADEFAS -> Configuración...");

// --- Unpaid documents of the previous year (statements run on its connection) ---

// A purchase order's or receipt's payout lines in the previous year: a cheque, factoring or
// cash-office line is live when its header is not cancelled ('B').
// Whole orders not cancelled, with lines, paid by no live line of kind 1 and without
// instalments: Folio, PRO_Nombre, PRO_CuentaContab, Total (Σ ORDC_Total).
QString SqlOrdenesSinPagarADEFAS();
// Instalments whose text key folio-instalment is the reference of no live line of kind 1:
// OCP_Folio, OCP_Parcialidad, OCP_Entrada, PRO_Nombre, PRO_CuentaContab, Total (OCP_Total).
QString SqlParcialidadesSinPagarADEFAS();
// Official receipts not cancelled, paid by no live line of kind 2: SPA_Folio, SPA_ReferenciaAlt,
// SPA_Nombre, SPA_CuentaProv, TieneLineas (1 when it has lines).
QString SqlRecibosSinPagarADEFAS();

// The supplier accounts of the unpaid documents, trimmed, each once, in order. False when a
// statement failed (errors on `anterior`).
bool CuentasProveedorSinPagar(sql::Conexion& anterior, QStringList& cuentas);
// Adds the accounts missing from CXP_ADEFASCuentas with an empty ADEFAS account, in one batch;
// the rows there stay as they are. False when it failed (errors on the connection).
bool AgregaCuentasADEFAS(sql::Conexion& con, const QStringList& cuentas);

struct CuentaADEFAS {
    QString cuentaProv;
    QString cuentaADEFAS;
};
// Every row of CXP_ADEFASCuentas in AC_CuentaProv order. False when the read failed.
bool LeeCuentasADEFAS(sql::Conexion& con, std::vector<CuentaADEFAS>& filas);

// Completes the map from the previous year's database (opened and closed here) and reads it.
// A failure of the prior-year link is reported through ReportaFallaADEFAS (naming the stored
// server), one of the main connection through the error handler; false then.
bool CargarCuentas(sql::Conexion& con, std::vector<CuentaADEFAS>& filas, const QString& tituloVentana);

// The save of the map: every ADEFAS account given must be a posting account (`esPosteo`) or
// empty; the index of the first that is not, or -1. Then, in one transaction, each row's ADEFAS
// account is written by its supplier account. False when a statement failed (rolled back).
int PrimeraCuentaNoPosteoADEFAS(const std::vector<CuentaADEFAS>& cambios,
                                const std::function<bool(const QString&)>& esPosteo);
bool GuardaCuentasADEFAS(sql::Conexion& con, const std::vector<CuentaADEFAS>& cambios);

namespace textos_adefas {
inline const QString kFaltaAnio = QStringLiteral("Debe indicar el año.");
inline const QString kFaltaServidor = QStringLiteral("Debe indicar el nombre del servidor.");
inline const QString kFaltaUsuario = QStringLiteral("Debe indicar el usuario.");
inline const QString kFaltaBase = QStringLiteral("Debe indicar la base de datos.");
inline const QString kGuardado = QStringLiteral("Datos guardado con éxito.");
inline const QString kCuentasGuardadas = QStringLiteral("Datos guardados con exito.");
inline const QString kCuentaIncompleta = QStringLiteral("Cuenta incompleta o no existe. Verifique...");
inline const QString kSinBaseContable = QStringLiteral(
    "NO EXISTE el registro de CONTABILIDAD o no se ha definido la BASE DE DATOS de Vantrel, entre a DATOS "
    "GENERALES - EMPRESA y registre la base de datos...");
inline const QString kMascaraIncorrecta =
    QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta");
}  // namespace textos_adefas

}  // namespace provexa
