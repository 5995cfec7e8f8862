#include "shell/usuarios.h"

#include <QUuid>

#include "core/basedatos.h"
#include "core/claves_empresa.h"
#include "core/cifrado.h"
#include "core/consultas_empresa.h"
#include "core/hash_clave.h"
#include "core/rol_estaciones.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/datos/sado.h"
#include "platform/dialogs/dialogos.h"
#include "platform/programa/carpeta.h"
#include "shell/empresas.h"

namespace provexa {

using sql::Conexion;
using sql::ConexionRef;

namespace {

const char* const kClaveMantenimiento = "Usuarios/ClaveMantenimiento";

// The stored form of a random password nobody knows: a name that names no user is checked
// against it, so that a refusal takes as long whether or not the name exists.
const QString& HashSinUsuario()
{
    static const QString hash = HashClave(QUuid::createUuid().toString() + QUuid::createUuid().toString());
    return hash;
}

// The maintenance login and the first user: every warehouse and every cost centre.
void SinRestricciones(long usuario)
{
    gUsuarioID = usuario;
    gUsuarioIDCorto = static_cast<short>(usuario);
    gAlmacenUsuario = 0;
    gCCostosUsuario = QStringList{QStringLiteral("00")};
    gRecordarUltimaCaptura = false;
    gUsuarioContable = 1;
    gUsuarioVigente = true;
}

// The cost centres of a user's row: Null allows all ("00"), an empty text none.
QStringList CentrosCostoDe(const QVariant& valor)
{
    if (valor.isNull()) return QStringList{QStringLiteral("00")};
    return valor.toString().split(QLatin1Char('&'), Qt::SkipEmptyParts);
}

// The connection of the check, built from the current company as the main window's data
// control builds the main one. Empty when it cannot be opened; `credenciales` tells a refused
// login (tried again a few times: a server may refuse a burst of logins for a moment).
ConexionRef AbreConexionValidacion(bool& credenciales)
{
    credenciales = false;
    const CEmpresa& e = EmpresaActual();
    datos::sAdo ado;
    ado.DataSource = e.DataSource;
    ado.InitialCatalog = e.NombreBD;
    ado.UserID = e.Usuario;
    ado.Password = e.Contrasena;
    const sql::DatosConexion datos = ado.DatosDeConexion();
    // Opening a missing SQLite file would create an empty database in its place.
    if (datos.FaltaArchivo()) return nullptr;
    for (int intento = 0;; ++intento) {
        auto con = std::make_shared<Conexion>(datos);
        if (con->Abre()) return con;
        credenciales = sql::Err().Number == sql::hresult::kAutenticacionFallida;
        if (!credenciales) return nullptr;
        if (intento >= kMaxReintentos) {
            ManejaErrorBD(con);
            return nullptr;
        }
    }
}

QVariant PrimerValor(const ConexionRef& con, const QString& sql, const QVariantList& valores, bool& ok)
{
    const sql::RecordsetRef rs = EjecutaSP(con, false, sql, valores);
    ok = rs != nullptr;
    if (!rs || rs->EOF_()) return {};
    return rs->Campo(0);
}

// The user's row found by name (trimmed, any letter case): the login name is unique without
// regard to case.
sql::RecordsetRef UsuarioPorNombre(const ConexionRef& con, const QString& nombre)
{
    return EjecutaSP(con, false,
                     QStringLiteral("SELECT * FROM %1 WHERE LOWER(Usuario_Nombre) = LOWER(?)").arg(gTablasMenu.Usuarios),
                     {nombre.trimmed()});
}

void ReemplazaClave(const ConexionRef& con, long usuario, const QString& clave)
{
    const QString hash = ClaveUsuarioAlmacenada(clave);
    if (hash.isEmpty() && !clave.isEmpty()) return;
    // The workstations' login changes no password: an earlier stored form stays until the
    // password is set through an administrator's change.
    if (!PuedeCambiarDerechos(*con)) return;
    EjecutaSP(con, false, QStringLiteral("UPDATE %1 SET Usuario_Password = ? WHERE Usuario_ID = ?").arg(gTablasMenu.Usuarios),
              {hash, int(usuario)});
}

enum class PrimerUsuario { Creado, YaHabiaUsuarios, Fallo };

// User 1 of a company without users, in the administrators' group. Another workstation may do
// the same at the same moment: then its user stands and this check goes on as for any user.
PrimerUsuario CreaPrimerUsuario(const ConexionRef& diaria, const QString& nombre, const QString& clave)
{
    const QString hash = ClaveUsuarioAlmacenada(clave);
    if (hash.isEmpty()) return PrimerUsuario::Fallo;
    const QString nombreUsuario = nombre.trimmed().isEmpty() ? kNombreSupervisor : nombre.trimmed().left(50);
    bool ok = false;
    const bool puede = PuedeCambiarDerechos(*diaria, &ok);
    if (ok && !puede) {
        // The workstations' login makes no user but this one, through the server's function
        // that writes only while the company has none.
        const std::optional<bool> creado = CreaPrimerUsuarioEnServidor(*diaria, nombreUsuario, hash, kNombreGrupoSupervisores,
                                                                       Cifra(kMarcaAdministradores, QStringLiteral("1")));
        if (!creado) {
            ManejaErrorBD(diaria);
            return PrimerUsuario::Fallo;
        }
        return *creado ? PrimerUsuario::Creado : PrimerUsuario::YaHabiaUsuarios;
    }
    const ConexionRef& con = diaria;
    for (int intento = 0;; ++intento) {
        const bool ok = con->Atomico([&] {
            return con->EjecutaCambio(QStringLiteral("INSERT INTO %1 (Usuario_ID, Usuario_Nombre, Usuario_Password, "
                                                     "Usuario_Vigente, Usuario_Almacen, Usuario_RememberLastCaptured) "
                                                     "VALUES (1, ?, ?, 1, 0, 0)")
                                          .arg(gTablasMenu.Usuarios),
                                      {nombreUsuario, hash}) == 1 &&
                   AseguraGrupoSupervisores(*con);
        });
        if (ok) return PrimerUsuario::Creado;
        for (const sql::ErrorBD& e : con->Errors())
            if (e.nativo == sql::nativo::kClaveDuplicada) return PrimerUsuario::YaHabiaUsuarios;
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(con, reintentar, nativo);
        if (!reintentar || intento >= kMaxReintentos || !con->Reabre()) return PrimerUsuario::Fallo;
    }
}

bool Valida(const ConexionRef& con, const QString& nombre, const QString& clave)
{
    // The maintenance login: its hash kept by the company, the password exactly as typed.
    if (VerificaClaveEmpresa(*con, QLatin1String(kClaveMantenimiento), clave)) {
        SinRestricciones(0);
        return true;
    }

    const QString tecleada = clave.trimmed();
    bool ok = false;
    const QVariant usuarios =
        PrimerValor(con, QStringLiteral("SELECT COUNT(*) AS Total FROM %1").arg(gTablasMenu.Usuarios), {}, ok);
    if (!ok) return false;
    if (usuarios.toLongLong() == 0) {
        // Nobody enters with every right without a password.
        if (tecleada.isEmpty()) return false;
        switch (CreaPrimerUsuario(con, nombre, tecleada)) {
        case PrimerUsuario::Creado:
            SinRestricciones(1);
            Mensaje(textos::PrimerAdministradorCreado(
                        nombre.trimmed().isEmpty() ? kNombreSupervisor : nombre.trimmed().left(50)),
                    Icono::Informacion);
            return true;
        case PrimerUsuario::Fallo:
            return false;
        case PrimerUsuario::YaHabiaUsuarios:
            break;
        }
    }

    const sql::RecordsetRef rs = UsuarioPorNombre(con, nombre);
    if (!rs) return false;
    if (rs->EOF_()) {
        VerificaHashClave(HashSinUsuario(), tecleada);
        return false;
    }
    const long id = NuloALargo(rs->Campo(QStringLiteral("Usuario_ID")));
    bool reemplazar = false;
    if (!ComparaClaveUsuario(rs->Campo(QStringLiteral("Usuario_Password")).toString(), id, tecleada, &reemplazar))
        return false;
    if (tecleada.isEmpty()) {
        const bool administrador = GrupoEsAdministrador(con, rs->Campo(QStringLiteral("Grupo_ID")), ok);
        if (!ok || administrador) return false;
    }
    if (reemplazar) ReemplazaClave(con, id, tecleada);

    gUsuarioID = id;
    gUsuarioIDCorto = static_cast<short>(id);
    gAlmacenUsuario = NuloAEntero(rs->Campo(QStringLiteral("Usuario_Almacen")));
    gCCostosUsuario = CentrosCostoDe(rs->Campo(QStringLiteral("Usuario_CCostos")));
    gRecordarUltimaCaptura = NuloABooleano(rs->Campo(QStringLiteral("Usuario_RememberLastCaptured")));
    gUsuarioContable = NuloAByte(rs->Campo(QStringLiteral("Usuario_NoUserConta")), 1);
    gUsuarioVigente = NuloABooleano(rs->Campo(QStringLiteral("Usuario_Vigente")));
    return true;
}

}  // namespace

void QuitaIdentidadUsuario()
{
    gUsuarioID = kSinUsuario;
    gUsuarioIDCorto = static_cast<short>(kSinUsuario);
    gAlmacenUsuario = 0;
    gCCostosUsuario.clear();
    gRecordarUltimaCaptura = false;
    gUsuarioContable = 1;
    gUsuarioVigente = false;
}

void AsignaTablasMenu() { gTablasMenu = TablasMenu{}; }

void AsignaConexionMenu(const ConexionRef& con) { gConexionMenu = con; }

bool ValidaUsuario(const QString& nombre, const QString& clave, bool* terminaPrograma)
{
    if (terminaPrograma) *terminaPrograma = false;
    AsignaTablasMenu();
    QuitaIdentidadUsuario();
    bool credenciales = false;
    const ConexionRef con = AbreConexionValidacion(credenciales);
    if (!con) {
        if (credenciales) return false;  // already reported by the error handler
        Mensaje(textos::kSinConexionValidacion, Icono::Critico);
        if (terminaPrograma) *terminaPrograma = true;
        return false;
    }
    const bool valido = Valida(con, nombre, clave);
    if (!valido) QuitaIdentidadUsuario();
    con->Cierra();
    return valido;
}

bool ValidaClaveActual(const QString& nombre, const QString& clave)
{
    AsignaTablasMenu();
    const sql::RecordsetRef rs = UsuarioPorNombre(gConexionMenu, nombre);
    if (!rs || rs->EOF_()) return false;
    const long id = NuloALargo(rs->Campo(QStringLiteral("Usuario_ID")));
    bool reemplazar = false;
    if (!ComparaClaveUsuario(rs->Campo(QStringLiteral("Usuario_Password")).toString(), id, clave.trimmed(), &reemplazar))
        return false;
    if (reemplazar) ReemplazaClave(gConexionMenu, id, clave.trimmed());
    return true;
}

QString ClaveUsuarioAlmacenada(const QString& clave)
{
    return clave.trimmed().isEmpty() ? QString() : HashClave(clave.trimmed());
}

bool ComparaClaveUsuario(const QString& almacenado, long usuario, const QString& clave, bool* reemplazar)
{
    if (reemplazar) *reemplazar = false;
    if (EsHashClave(almacenado)) return VerificaHashClave(almacenado, clave);
    // The older form: the program's cipher under the user number.
    if (Descifra(almacenado, QString::number(usuario)).trimmed() != clave) return false;
    if (reemplazar) *reemplazar = !almacenado.trimmed().isEmpty();
    return true;
}

bool GrupoEsAdministrador(const ConexionRef& con, const QVariant& grupo, bool& ok)
{
    AsignaTablasMenu();
    ok = true;
    if (grupo.isNull()) return false;
    const long g = NuloALargo(grupo);
    const QVariant su = PrimerValor(
        con, QStringLiteral("SELECT grupo_su FROM %1 WHERE Grupo_ID = ?").arg(gTablasMenu.Grupos), {int(g)}, ok);
    return ok && EsMarcaAdministradores(su, g);
}

bool UsuarioEsAdministrador(const ConexionRef& con)
{
    if (gUsuarioID == 0) return true;
    if (gUsuarioID < 0) return false;
    AsignaTablasMenu();
    bool ok = true;
    const QVariant usuarios = PrimerValor(con, QStringLiteral("SELECT COUNT(*) FROM %1").arg(gTablasMenu.Usuarios), {}, ok);
    if (!ok) return false;
    if (NuloALargo(usuarios) == 0) return true;
    const QVariant grupo = PrimerValor(
        con, QStringLiteral("SELECT Grupo_ID FROM %1 WHERE Usuario_ID = ?").arg(gTablasMenu.Usuarios), {qlonglong(gUsuarioID)}, ok);
    if (!ok) return false;
    return GrupoEsAdministrador(con, grupo, ok) && ok;
}

bool EsMarcaAdministradores(const QVariant& grupoSu, long grupo)
{
    if (grupoSu.isNull()) return false;
    return Descifra(grupoSu.toString().trimmed(), QString::number(grupo)).trimmed() == kMarcaAdministradores;
}

uint8_t EsGrupoAdministrador(long grupo)
{
    if (gUsuarioID == 0) return 1;
    if (gUsuarioID < 0) return 3;
    AsignaTablasMenu();
    if (CuentaRegistros(gTablasMenu.Usuarios) == 0) return 1;
    const sql::RecordsetRef rs = EjecutaSP(
        gConexionMenu, false,
        QStringLiteral("SELECT grupo_id, grupo_su FROM %1 WHERE grupo_id IN (SELECT grupo_id FROM %2 WHERE usuario_id = ?)")
            .arg(gTablasMenu.Grupos, gTablasMenu.Usuarios),
        {qlonglong(gUsuarioID)});
    if (!rs || rs->EOF_()) return 3;
    const long g = NuloALargo(rs->Campo(QStringLiteral("grupo_id")));
    if (EsMarcaAdministradores(rs->Campo(QStringLiteral("grupo_su")), g)) return 1;
    return g == grupo ? 2 : 3;
}

bool AseguraGrupoSupervisores(Conexion& con)
{
    const sql::RecordsetRef rs =
        con.Ejecuta(QStringLiteral("SELECT Grupo_ID FROM %1 WHERE Grupo_ID = 1").arg(gTablasMenu.Grupos));
    if (!rs) return false;
    if (rs->EOF_() &&
        con.EjecutaCambio(QStringLiteral("INSERT INTO %1 (Grupo_ID, Grupo_Nombre, grupo_su) VALUES (1, ?, ?)")
                              .arg(gTablasMenu.Grupos),
                          {kNombreGrupoSupervisores, Cifra(kMarcaAdministradores, QStringLiteral("1"))}) < 0)
        return false;
    return con.EjecutaCambio(QStringLiteral("UPDATE %1 SET Grupo_ID = 1 WHERE Usuario_ID = 1").arg(gTablasMenu.Usuarios)) >= 0;
}

long AdministradorDeEmpresa(const ConexionRef& con, const QString& nombre, const QString& clave)
{
    AsignaTablasMenu();
    const QString tecleada = clave.trimmed();
    const sql::RecordsetRef rs = UsuarioPorNombre(con, nombre);
    if (!rs) return kSinUsuario;
    if (rs->EOF_()) {
        VerificaHashClave(HashSinUsuario(), tecleada);
        return kSinUsuario;
    }
    const long id = NuloALargo(rs->Campo(QStringLiteral("Usuario_ID")));
    // Nobody acts as an administrator without a password.
    if (tecleada.isEmpty() ||
        !ComparaClaveUsuario(rs->Campo(QStringLiteral("Usuario_Password")).toString(), id, tecleada) ||
        !NuloABooleano(rs->Campo(QStringLiteral("Usuario_Vigente"))))
        return kSinUsuario;
    bool ok = false;
    return GrupoEsAdministrador(con, rs->Campo(QStringLiteral("Grupo_ID")), ok) && ok ? id : kSinUsuario;
}

bool HayClaveMantenimiento(sql::Conexion& con)
{
    bool ok = false;
    return !HashClaveEmpresa(con, QLatin1String(kClaveMantenimiento), ok).isEmpty();
}

bool EsUsuarioMantenimiento() { return gUsuarioID == 0; }

}  // namespace provexa
