#pragma once
// Session values: set at login (or by the window that owns them) and read everywhere.
// One process, one user-interface thread: these are plain globals on purpose.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/sql/comando.h"
#include "platform/sql/conexion.h"
#include "platform/sql/recordset.h"

namespace provexa {

using sql::ComandoRef;
using sql::ConexionRef;
using sql::RecordsetRef;

// Connections: the company database, the accounting database, the prior fiscal year.
extern ConexionRef gConexion;
extern ConexionRef gConexionContable;
extern ConexionRef gConexionADEFAS;

// Scratch recordset and command shared by all forms; released by LiberaRecordsetGlobal.
extern RecordsetRef gRecordset;
extern ComandoRef gComando;
// The scratch command, created empty on first touch.
sql::Comando& ComandoGlobal();

extern int gEmpClave;
extern long gUsuarioID;
extern short gUsuarioIDCorto;
extern QDate gFechaProceso;
extern QString gNombreComputadora;
extern int gAlmacenUsuario;
// The cost centres the user may use; the single element "00" allows all.
extern QStringList gCCostosUsuario;
extern bool gRecordarUltimaCaptura;
// The user's number in the accounting product.
extern uint8_t gUsuarioContable;
extern bool gUsuarioVigente;
extern QString gRutaSistema;
extern QString gRutaApp;

// Unloads the main window when it is loaded (set by the main window itself); the database
// error handler calls it when the server ends the session.
extern std::function<void()> gDescargaVentanaPrincipal;

// The connection the menu and user tables are read on (the main connection once logged in).
extern ConexionRef gConexionMenu;

// The names of the menu and user tables, read by every statement of the menu code.
struct TablasMenu {
    QString Generales = QStringLiteral("AU_OpcionesGenerales");
    QString Opciones = QStringLiteral("AU_OpcionesMenu");
    QString Usuarios = QStringLiteral("AU_Usuario");
    QString Derechos = QStringLiteral("AU_DerechosUsuario");
    QString Grupos = QStringLiteral("AU_GrupoUsuarios");
};
extern TablasMenu gTablasMenu;

// Masks of the product code, one per segment, entries 1 to 9 (entry 0 unused; unused entries
// empty). Split from the company's code format at login by DivideSegmentos.
extern std::array<QString, 10> gSegmentosProducto;

}  // namespace provexa

namespace provexa {

// The asset the asset search dialog picked (its ACT_Clave, 0 none) and its description; read
// and reset by the window that opened the dialog. As wide as the key column, so every asset can
// be picked.
extern int32_t gActivoBuscado;
extern QString gActivoBuscadoDesc;

// Names of the four product levels, set when the company parameters load.
extern QString gNomLinea, gNomSLinea, gNomSSLinea, gNomSSSLinea;
// Widths of the account and cost-centre levels (from level 0), set by the accounting link.
extern std::vector<int> gLongitudesCuenta;
extern std::vector<int> gLongitudesCCosto;

// The accounting link. gEnlaceContableOK: the login reached the accounting database.
// gContabilidadDisponible: the last attempt to open the accounting connection raised no error
// (also for a company without accounting database). gTipoConexionContable: the kind (token 0 of
// the link setting) when the connection was last really opened, 1 a file. Who holds the
// connection open for a piece of work is its context's (ContextoSesion, accountinglink).
extern bool gEnlaceContableOK;
extern bool gContabilidadDisponible;
extern int gTipoConexionContable;
// Number of account and cost-centre levels of the masks read at login (0 when none was read).
extern int gNivelesCuenta;
extern int gNivelesCCosto;
// Characters of cost-centre levels 1 to 4 as stored in the company database, and of account
// levels 1 to 3 of the mask read at login (entry 0 unused; 0 for a level not defined).
extern std::array<int, 5> gCaracteresNivelCCosto;
extern std::array<int, 4> gCaracteresNivelCuenta;
// The account mask text as a window last read it.
extern QString gMascaraCuenta;

}  // namespace provexa

// The report printer and the printer and layout chosen for printing (gImpresora,
// gNombreImpresora, gFormatoImpresion).
#include "platform/printing/sesion_impresion.h"
