#pragma once
// The start of a working session, step by step, as the login's accept runs it: the workstation
// name, a test connection to the company database, the database update, the user check, the
// main connection, the session row, the process date, the company key and parameters, the
// payment-form seed, the accounting link, the institution data, the asset-classification fix,
// and the menu and main window (the last two given by the login window, which owns them).
//
// A step the session cannot do without (connection, user, company key, parameters, process
// date, institution data, menu) ends the start with its message; the optional ones (session
// row, payment-form seed, accounting link, asset fix) are logged and the start goes on. An open
// transaction on the main connection is rolled back on every failure, and a session row already
// written is removed again when the start does not end in a session.

#include <QDate>
#include <QString>
#include <functional>

#include "core/sesion.h"
#include "shell/empresas.h"

namespace provexa {

// How a step ended: go on with the next one, back to the login (the user may correct and try
// again) or back to the company chooser (the login closes).
enum class FinPaso { Continua, Login, Selector };

// What the database update at login answered.
// Fallida: the run failed and the old database was kept as it was (the login goes on with it).
enum class ResultadoActualizacion { SinCambios, Declinada, Cancelada, Ejecutada, Rechazada, Fallida };

// The product name of the main window's title.
inline const QString kNombreProducto = QStringLiteral("Provexa: CONTROL PRESUPUESTAL, COMPRAS E INVENTARIOS 2018");

// The workstation name as the session keeps it: the host name, at most 30 characters, trimmed.
QString NombreDeEstacion();

// The connection data of company `e` (as the main window's data control builds it).
sql::DatosConexion DatosConexionEmpresa(const CEmpresa& e);

// A new connection to company `e`, opened. A missing embedded database file is never created:
// it fails as a missing database (4060). False when it could not be opened; the errors stay on
// the connection returned.
bool AbreConexionEmpresa(const CEmpresa& e, sql::ConexionRef& con);

// The reaction to a failed connection step, after its messages were shown: the errors of `con`
// are looked at in order (0 and 6 speak and the look-up goes on; 17, 4060 and 18456 speak and
// go back to the chooser; 3701 and 50999 go on; any other speaks and goes back to the login).
// Without a deciding error the connection step goes back to the login silently.
FinPaso ReaccionaFallaConexion(const sql::Conexion& con, const CEmpresa& e);

// Registers the procedure GEN_ObtenerFechaProceso: the date of the latest row of
// GEN_FechaProceso as column FechaProceso (no row when none was ever set).
void RegistraProcedimientosInicioSesion();

// The process date through GEN_ObtenerFechaProceso: 1 January 1900 when it gives no row. False
// when the procedure failed (reported by the error handler).
bool ObtenerFechaProceso(const ConexionRef& con, QDate& fecha);

// EMP_Clave of the company row for `clave`. False when the statement failed (reported) ;
// `encontrada` false when there is no such row.
bool ClaveEmpresaSesion(const ConexionRef& con, int clave, int& empClave, bool& encontrada);

// The five fixed payment forms, written when COM_FormaPago is empty (all or none). False when
// a statement failed (errors on the connection).
bool SiembraFormasPago(sql::Conexion& con);

// Moves the classification of an older asset table (INV_Activo_Clasificacion) into INV_Activo
// and empties it; nothing to do when either the column or that table is missing, or it holds no
// row. Failures speak and are tried again at most ten times; false after the last.
bool CorrigeActivo(const ConexionRef& con);

// The steps the login window lends to the session start.
struct PasosVentana {
    // The database update at login (the question, the progress window and the rebuild).
    std::function<ResultadoActualizacion()> actualiza;
    // The main window, created hidden, gets its title.
    std::function<void(const QString& titulo)> titulo;
    // Builds the menu of the user in the hidden main window and shows it; false when the menu
    // could not be built (the window is gone then, and the start goes back to the chooser).
    std::function<bool()> muestraVentana;
    // Hides the update's progress window when the update step left it open.
    std::function<void()> cierraProgreso;
};

struct ResultadoInicioSesion {
    FinPaso fin = FinPaso::Login;
    bool actualizo = false;       // the update ran in this accept
    bool foco_en_usuario = false;  // the login puts the focus back on the user name
};

// The whole start, in order. `fin` Continua: the session is open and the main window shown.
ResultadoInicioSesion IniciaSesionEmpresa(const QString& usuario, const QString& clave, const PasosVentana& pasos);

// Drops the session's connections (main, menu, the data control's and the scratch objects):
// the program does it before it ends, while the database drivers are still there.
void LiberaConexionesSesion();
// Ends the session's hold on the company: every connection of it (the company's, the menu's,
// the accounting and prior-year links') is closed and dropped, so a workstation back at its
// login screen keeps nothing open on a database an administrator may have to update.
void CierraConexionesSesion();

namespace textos {
inline const QString kTituloAcceso = QStringLiteral("Acceso al Sistema");
inline const QString kUsuarioIncorrecto = QStringLiteral("El usuario y/o la clave son incorrectos. Verifique");
inline const QString kUsuarioNoVigente = QStringLiteral("El usuario no está vigente. Verifique");
inline const QString kTituloConexionServidor = QStringLiteral("ERROR DE CONEXIÓN AL SERVIDOR");
inline const QString kTituloErrorAcceso = QStringLiteral("ERROR DE ACCESO");
inline const QString kTituloErrorAccesoBD1 = QStringLiteral("ERROR DE ACCESO A LA BASE DE DATOS 1");
inline const QString kTituloEmpresaNoEncontrada = QStringLiteral("Error de conexión al servidor");
}  // namespace textos

}  // namespace provexa
