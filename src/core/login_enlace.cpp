#include "core/login_enlace.h"

#include "platform/sql/capacidades.h"
namespace provexa {

QString MotivoLoginEnlaceAmplio(const sql::DatosConexion& datos)
{
    // Without a login nothing is kept on the workstation (this one has none for the link yet).
    if (!sql::TieneLoginsDeServidor(datos.motor) || datos.usuario.trimmed().isEmpty()) return {};
    sql::Conexion con(datos);
    if (!con.Abre()) return {};
    // Attributes reached through a role the login belongs to count as its own: it can SET ROLE.
    const sql::RecordsetRef rs = con.Ejecuta(QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolsuper AND pg_has_role(current_user, r.oid, 'MEMBER')), "
        "EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolcreaterole AND pg_has_role(current_user, r.oid, 'MEMBER')), "
        "(SELECT string_agg(d.datname, ', ' ORDER BY d.datname) FROM pg_database d "
        " WHERE NOT d.datistemplate AND pg_has_role(current_user, d.datdba, 'MEMBER')), "
        // The built-in roles that run programs, or read and write files, as the server's OS user.
        "(SELECT string_agg(r.rolname, ', ' ORDER BY r.rolname) FROM pg_roles r "
        " WHERE r.rolname IN ('pg_execute_server_program', 'pg_read_server_files', 'pg_write_server_files') "
        " AND pg_has_role(current_user, r.oid, 'MEMBER'))"));
    QString motivo;
    if (rs && !rs->EOF_()) {
        if (rs->Campo(0).toBool())
            motivo = QStringLiteral("es superusuario del servidor");
        else if (rs->Campo(1).toBool())
            motivo = QStringLiteral("puede crear usuarios en el servidor (CREATEROLE)");
        else if (const QString bases = rs->Campo(2).toString(); !bases.isEmpty())
            motivo = QStringLiteral("es propietario de la base de datos %1").arg(bases);
        else if (const QString servidor = rs->Campo(3).toString(); !servidor.isEmpty())
            motivo = QStringLiteral("puede correr programas o usar archivos en la máquina del servidor (%1)").arg(servidor);
    }
    con.Cierra();
    return motivo;
}

QString MensajeLoginEnlaceAmplio(const QString& usuario, const QString& motivo)
{
    return QStringLiteral("El enlace no se guardó: el usuario %1 %2, y su contraseña quedaría en cada estación que usa "
                          "el enlace. Pida al administrador del servidor un usuario que solo tenga acceso a las tablas "
                          "que el enlace lee y escribe, y escríbalo en su lugar.")
        .arg(usuario.trimmed(), motivo);
}

}  // namespace provexa
