#pragma once
// The user catalogue: the rows of AU_Usuario as the users window reads, checks, saves and
// deletes them. Passwords are never read back for display: a stored user's password boxes
// start empty, and leaving both empty keeps the stored password.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "core/sesion.h"

namespace provexa {

// User numbers the program can keep (the session keeps a 16-bit copy of the number).
constexpr long kUsuarioMinimo = 1;
constexpr long kUsuarioMaximo = 32767;

struct Usuario {
    long id = 0;
    QString nombre;
    bool conClave = false;  // a password is stored
    bool vigente = false;
    int almacen = 0;
    QVariant ccostos;  // Null: all cost centres ("00")
    bool recordar = false;
    int noUsuarioConta = 0;  // a Null shows as 0
    QVariant grupo;
};

// The keys of a stored cost-centre list ("00" alone for Null).
QStringList CentrosCostoUsuario(const QVariant& almacenado);

// One row by number; nothing when it does not exist or the read failed (*ok false, reported).
std::optional<Usuario> LeeUsuario(const ConexionRef& con, long id, bool* ok = nullptr);

enum class Navegacion { Primero, Anterior, Siguiente, Ultimo };
// The first, previous, next or last user from `actual`; nothing at either end (Anterior and
// Siguiente give nothing while `actual` is 0 or less).
std::optional<Usuario> NavegaUsuario(const ConexionRef& con, Navegacion hacia, long actual, bool* ok = nullptr);

// The highest number plus one (1 for an empty table); 0 when the read failed.
long SiguienteNumeroUsuario(const ConexionRef& con);

// What the window holds when "Guardar" is pressed.
struct CapturaUsuario {
    long id = 0;
    QString nombre;
    QString clave;
    QString confirmacion;
    bool sinClave = false;  // user 1 only: no password at all
    bool vigente = true;
    int almacen = 0;
    // The marked cost centres in list order; nothing while the list is hidden (the stored
    // value then stays as it is).
    std::optional<QStringList> ccostos;
    bool recordar = false;
    int noUsuarioConta = 0;
};

struct ResultadoUsuario {
    enum class Estado { Guardado, Rechazado, Fallo } estado = Estado::Rechazado;
    QString mensaje;             // a refusal's messages, joined by ","
    bool limpiarClaves = false;  // the password boxes should be emptied
    bool nuevo = false;          // inserted (not updated)
};

// The checks and the save: insert or update in one transaction with its audit entry (users
// module; action new or change) and, for a new user 1, the administrators' group. A number
// not above 0 is refused without a message; one above kUsuarioMaximo with one. When the saved
// user is the one logged in and cost centres were marked, the session's list becomes them. A
// failure is reported through the database-error handler and nothing is written. `autor`: the
// user making the change, whom the audit entry records.
ResultadoUsuario GuardaUsuario(const ConexionRef& con, const CapturaUsuario& captura, long autor);

enum class EliminacionUsuario { Eliminado, NoExiste, Protegido, Fallo };
// Deletes a user and his rights in one transaction, with the audit entry. User 1 is refused
// (with its message); a failure is reported and nothing is deleted. `autor` as for the save.
EliminacionUsuario EliminaUsuario(const ConexionRef& con, long id, long autor);

// The warehouse list: "0 Todos", then each active warehouse as its key, a blank and its name.
QStringList EntradasAlmacen(const ConexionRef& con, bool* ok = nullptr);
// The number before the first blank of a warehouse entry (0 for an empty text).
int ClaveAlmacenDeTexto(const QString& entrada);

// The first-level cost centres of the accounting database, as list entries "key - name" (the
// name cut to 30 characters), read on `contable`. Empty when the accounting link is off or the
// read failed.
QStringList EntradasCentrosCosto(const sql::ConexionRef& contable);
// The key of a cost-centre entry: the text before " - "; empty when there is none.
QString ClaveCentroCostoDeTexto(const QString& entrada);

// The users report through gImpresora: every user of gConexion in number order with his
// number, name and whether he is current, and the count. Nothing is printed when there is no
// user; a failed read is reported and prints nothing.
struct ImpresionUsuarios {
    enum class Estado { Impreso, SinRegistros, Fallo } estado = Estado::SinRegistros;
    int registros = 0;
    bool entregado = false;  // the printer delivered the document
};
ImpresionUsuarios ImprimeUsuarios(const ConexionRef& con);

// The logged user changes his own password (gUsuarioIDCorto, on gConexionMenu): the previous
// password must be right, the new one and its confirmation (trimmed) given and equal. The
// messages of a refusal are returned in order; a failure is reported and the stored password
// stays as it was.
struct CambioClavePropia {
    bool cambiada = false;
    bool anteriorIncorrecta = false;
    QStringList mensajes;
};
CambioClavePropia CambiaClavePropia(const QString& anterior, const QString& nueva, const QString& confirmacion);

namespace textos {
inline const QString kAnteriorIncorrecta = QStringLiteral("La contraseña anterior no es correcta.");
inline const QString kProporcioneClaveYConfirmacion =
    QStringLiteral("Favor de proporcionar la contraseña y la confirmación de la misma.");
inline const QString kClaveNoCoincidePunto = QStringLiteral("La contraseña no coincide con la confirmación de contraseña.");
inline const QString kClaveCambiada = QStringLiteral("Contraseña cambiada con exito.");
inline const QString kNoHayUsuarios = QStringLiteral("No hay usuarios registrados, favor de agregar el usuario ");
inline const QString kClaveNoCoincide = QStringLiteral("La contraseña no coincide con la confirmación de contraseña");
inline const QString kProporcioneClave =
    QStringLiteral("Favor de proporcionar la contraseña y la confirmación de la misma");
inline const QString kNombreUsuarioExiste = QStringLiteral("El nombre de usuario ya existe, por favor especifique otro");
inline const QString kAdministradorSinClave =
    QStringLiteral("Un usuario del grupo de administradores no puede quedar sin contraseña");
inline const QString kProporcioneNombre = QStringLiteral("Favor de proporcionar el nombre del usuario");
inline const QString kNumeroUsuarioFueraDeRango = QStringLiteral("El número de usuario debe estar entre 1 y 32767");
inline const QString kReporteUsuarios = QStringLiteral("Reporte de Usuarios");
inline const QString kEliminarUsuario = QStringLiteral("¿Desea eliminar este usuario?");
inline const QString kSeRealizaronCambios = QStringLiteral("Se realizaron cambios, ¿Desea guardarlos?");
inline QString UsuarioNoSePuedeEliminar()
{
    return QStringLiteral("El usuario ") + QStringLiteral("Supervisor") + QStringLiteral(" no puede ser eliminado");
}
inline QString NumeroSugerido(long n)
{
    return QStringLiteral("El número de usuario sugerido para registrar un nuevo usuario es ") + QString::number(n) +
           QStringLiteral(", ¿desea usar el número sugerido?");
}
}  // namespace textos

}  // namespace provexa
