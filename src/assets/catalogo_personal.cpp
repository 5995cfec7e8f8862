/*
 * Keeps the personnel rows of GEN_Personal and their department rows in GEN_PersonalDpto: listing,
 * loading, adding, renaming, moving and withdrawing employees. Statements run inside units on the
 * shared connection con_, and a unit may run again after a lost connection, so results captured
 * from outside are reset or overwritten at the start of each attempt. Writes open a transaction
 * inside their unit and count only once it is confirmed. Adding goes through Lee and a same-name
 * lookup before it inserts, and questions to the user are asked between units, not inside them.
 */
#include "assets/catalogo_personal.h"

#include "assets/unidad_activos.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/errores.h"
#include "platform/sql/transaccion.h"

namespace provexa::activos {
namespace {

// The stored form of a department key: 45 becomes "000045". Alta and CambiaDepartamento both write
// through here, so the two ways of storing a department agree.
QString DepartamentoSeisDigitos(int departamento) { return RellenaCeros(departamento, 6); }

// Looks through the whole error list of the connection, since the duplicate key error need not be
// the first entry. It tells a key already taken from any other failed insert.
bool ClaveDuplicadaPersonal(const sql::Conexion& con)
{
    for (const sql::ErrorBD& e : con.Errors())
        if (e.nativo == sql::nativo::kClaveDuplicada) return true;
    return false;
}

}  // namespace

// Makes "000045" and "45" both read as 45, so either form joins with the numeric key of
// GEN_DirecDepa. A blank text gives NULL, which matches no row in a join. The column name goes
// into the SQL as it is, so pass a column expression, not a value.
QString DepartamentoPersonalComoNumero(const QString& columna)
{
    // Written zero-padded by this catalogue, but imported rows may carry the bare number; an
    // empty text is no department.
    return QStringLiteral("CAST(NULLIF(TRIM(%1), '') AS INTEGER)").arg(columna);
}

bool CatalogoPersonal::Lista(std::vector<FilaPersonal>& filas)
{
    // Cleared before the unit as well, so a caller never keeps old rows when the read fails.
    filas.clear();
    return UnidadActivos(*con_, [&](sql::Conexion& c) {
        // A repeated attempt starts from an empty list; otherwise rows already read would appear
        // twice.
        filas.clear();
        const auto rs = c.Ejecuta(QStringLiteral("SELECT CAT_Clave, CAT_Nombre FROM GEN_Personal WHERE CAT_Clave > 0 AND "
                                                 "CAT_Eliminado = 0 ORDER BY CAT_Clave"));
        if (!rs) return PasoActivos::Fallido;
        for (; !rs->EOF_(); rs->MoveNext())
            filas.push_back({NuloALargo(rs->Campo(0)), NuloATexto(rs->Campo(1))});
        return PasoActivos::Hecho;
    });
}

// The name is filled for a withdrawn employee too, and left untouched when the key does not exist
// or the read fails.
EstadoPersonal CatalogoPersonal::Lee(int32_t clave, QString& nombre)
{
    EstadoPersonal estado = EstadoPersonal::NoExiste;
    const bool ok = UnidadActivos(*con_, [&](sql::Conexion& c) {
        const auto rs = c.Ejecuta(QStringLiteral("SELECT CAT_Nombre, CAT_Eliminado FROM GEN_Personal WHERE CAT_Clave = ?"),
                                  {clave});
        if (!rs) return PasoActivos::Fallido;
        estado = EstadoPersonal::NoExiste;
        if (!rs->EOF_()) {
            nombre = NuloATexto(rs->Campo(0));
            estado = NuloABooleano(rs->Campo(1)) ? EstadoPersonal::Baja : EstadoPersonal::Activo;
        }
        return PasoActivos::Hecho;
    });
    // A failed read must not come out as NoExiste, because Alta takes that answer as a free key.
    return ok ? estado : EstadoPersonal::Falla;
}

// Only proposes a key and reserves nothing: two workstations can get the same one, and the insert
// in Alta settles who keeps it.
int32_t CatalogoPersonal::NuevaClave()
{
    int32_t clave = 0;
    UnidadActivos(*con_, [&](sql::Conexion& c) {
        // Withdrawn rows are not filtered out, so their keys are not handed out again. With 57 as
        // the highest key the result is 58; on an empty table MAX is NULL, read as 0, and the
        // result is 1.
        const auto rs = c.Ejecuta(QStringLiteral("SELECT ISNULL(MAX(CAT_Clave), 0) + 1 AS MaxClave FROM GEN_Personal"));
        if (!rs) return PasoActivos::Fallido;
        clave = rs->EOF_() ? 1 : NuloALargo(rs->Campo(0), 1);
        return PasoActivos::Hecho;
    });
    return clave;
}

std::optional<EmpleadoPersonal> CatalogoPersonal::Carga(int32_t clave)
{
    std::optional<EmpleadoPersonal> e;
    UnidadActivos(*con_, [&](sql::Conexion& c) {
        e.reset();
        const QString depa = DepartamentoPersonalComoNumero(QStringLiteral("PD.DYD_ClaveDepa"));
        // DR is the row of department 0, which carries the name of the direction itself, and DP
        // the row of the department. The LEFT JOINs keep an employee who has no department row or
        // whose keys are not in the catalogue. The numeric department expression fills both %1
        // places.
        const auto rs = c.Ejecuta(
            QStringLiteral("SELECT P.CAT_Clave, P.CAT_Nombre, PD.DYD_ClaveDire, %1 AS Depa, DR.DYD_NombreDD AS NomDire, "
                           "DP.DYD_NombreDD AS NomDepa FROM GEN_Personal P LEFT JOIN GEN_PersonalDpto PD ON "
                           "PD.CAT_Clave = P.CAT_Clave LEFT JOIN GEN_DirecDepa DR ON DR.DYD_ClaveDire = PD.DYD_ClaveDire "
                           "AND DR.DYD_ClaveDepa = 0 LEFT JOIN GEN_DirecDepa DP ON DP.DYD_ClaveDire = PD.DYD_ClaveDire "
                           "AND DP.DYD_ClaveDepa = %1 WHERE P.CAT_Clave = ?")
                .arg(depa),
            {clave});
        if (!rs) return PasoActivos::Fallido;
        // An unknown key is not a database error, so the unit ends well and the result stays
        // empty.
        if (rs->EOF_()) return PasoActivos::Hecho;
        EmpleadoPersonal x;
        x.clave = clave;
        x.nombre = NuloATexto(rs->Campo(QStringLiteral("CAT_Nombre")));
        x.direccion = NuloALargo(rs->Campo(QStringLiteral("DYD_ClaveDire")));
        x.departamento = NuloALargo(rs->Campo(QStringLiteral("Depa")));
        x.nombreDireccion = NuloATexto(rs->Campo(QStringLiteral("NomDire")));
        x.nombreDepartamento = NuloATexto(rs->Campo(QStringLiteral("NomDepa")));
        e = x;
        return PasoActivos::Hecho;
    });
    return e;
}

bool CatalogoPersonal::Renombra(int32_t clave, const QString& nombre)
{
    // The window renames only an active employee it loaded, and only to a name: so does the
    // rename, for any caller (a withdrawn one is told as the window tells him; a key that names
    // no employee, or the reserved row, renames nothing).
    if (nombre.trimmed().isEmpty()) {
        Mensaje(QStringLiteral("Debe ingresar el nombre del Empleado"), Icono::Informacion);
        return false;
    }
    if (clave <= 0) return false;
    return UnidadActivos(*con_, [&](sql::Conexion& c) {
        // Opened before the read, so the withdrawal check and the update belong to the same
        // transaction.
        sql::Transaccion t(c);
        if (!t) return PasoActivos::Fallido;
        const auto rs = c.Ejecuta(QStringLiteral("SELECT CAT_Eliminado FROM GEN_Personal WHERE CAT_Clave = ?"), {clave});
        if (!rs) return PasoActivos::Fallido;
        if (rs->EOF_()) return PasoActivos::Rechazado;
        if (NuloABooleano(rs->Campo(0))) {
            Mensaje(QStringLiteral("La clave corresponde al registro de un empleado que se ha dado de baja."));
            return PasoActivos::Rechazado;
        }
        // Trimmed first and cut afterwards, so leading blanks do not use up the 50 characters.
        // Only a negative count means failure.
        if (c.EjecutaCambio(QStringLiteral("UPDATE GEN_Personal SET CAT_Nombre = ? WHERE CAT_Clave = ?"),
                            {nombre.trimmed().left(50), clave}) < 0)
            return PasoActivos::Fallido;
        return t.Confirma() ? PasoActivos::Hecho : PasoActivos::Fallido;
    });
}

ResultadoAltaPersonal CatalogoPersonal::Alta(int32_t& clave, const QString& nombre, int direccion, int departamento)
{
    // The same trimmed text serves the lookup and the insert, so a name typed with blanks around
    // it still finds its stored row.
    const QString limpio = nombre.trimmed();
    if (limpio.isEmpty()) {
        Mensaje(QStringLiteral("Debe ingresar el nombre del Empleado"), Icono::Informacion);
        return ResultadoAltaPersonal::Rechazado;
    }
    // A stored key (the reserved row 0 included) is changed by renaming and the department
    // button, never here.
    QString nombreGuardado;
    if (clave <= 0) return ResultadoAltaPersonal::ClaveOcupada;
    switch (Lee(clave, nombreGuardado)) {
    case EstadoPersonal::Falla: return ResultadoAltaPersonal::Fallido;
    case EstadoPersonal::Activo:
    case EstadoPersonal::Baja: return ResultadoAltaPersonal::ClaveOcupada;
    case EstadoPersonal::NoExiste: break;
    }

    int32_t mismo = 0;
    bool mismoDeBaja = false;
    const bool leido = UnidadActivos(*con_, [&](sql::Conexion& c) {
        // When several rows carry the name, the lowest key decides: of 12 and 30, only 12 is
        // looked at.
        const auto rs = c.Ejecuta(QStringLiteral("SELECT CAT_Clave, CAT_Eliminado FROM GEN_Personal WHERE CAT_Nombre = ? "
                                                 "ORDER BY CAT_Clave"),
                                  {limpio});
        if (!rs) return PasoActivos::Fallido;
        mismo = rs->EOF_() ? 0 : NuloALargo(rs->Campo(0));
        mismoDeBaja = !rs->EOF_() && NuloABooleano(rs->Campo(1));
        return PasoActivos::Hecho;
    });
    if (!leido) return ResultadoAltaPersonal::Fallido;
    if (mismo != 0 && mismoDeBaja) {
        if (Pregunta(QStringLiteral("El registro del empleado se encuentra eliminado. ¿Desea reactivarlo?"), QString(),
                     Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
            return ResultadoAltaPersonal::Rechazado;
        // Only the withdrawal mark is cleared. The employee keeps his old key and department row;
        // the direction and department passed in are not stored.
        const bool hecho = UnidadActivos(*con_, [&](sql::Conexion& c) {
            sql::Transaccion t(c);
            if (!t) return PasoActivos::Fallido;
            if (c.EjecutaCambio(QStringLiteral("UPDATE GEN_Personal SET CAT_Eliminado = 0 WHERE CAT_Clave = ?"), {mismo}) < 0)
                return PasoActivos::Fallido;
            return t.Confirma() ? PasoActivos::Hecho : PasoActivos::Fallido;
        });
        if (!hecho) return ResultadoAltaPersonal::Fallido;
        // The caller's proposed key is replaced by the stored one, so the window shows the
        // employee that really exists.
        clave = mismo;
        return ResultadoAltaPersonal::Reactivado;
    }
    if (mismo != 0) {
        Mensaje(QStringLiteral("Ese empleado ya se encuentra registrado con la clave %1").arg(mismo));
        clave = mismo;
        return ResultadoAltaPersonal::YaRegistrado;
    }

    // This variant hands back the step itself, so a failure can be told below as a taken key or as
    // a database error.
    const PasoActivos paso = RepiteUnidadActivos(*con_, [&](sql::Conexion& c) {
        sql::Transaccion t(c);
        if (!t) return PasoActivos::Fallido;
        if (c.EjecutaCambio(QStringLiteral("INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (?, ?)"),
                            {clave, limpio.left(50)}) < 0)
            return PasoActivos::Fallido;
        // Without both keys no department row is written, and Carga then gives 0 and 0. A failed
        // second insert leaves the transaction unconfirmed, so the employee is not stored without
        // the department asked for.
        if (direccion > 0 && departamento > 0 &&
            c.EjecutaCambio(QStringLiteral("INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES "
                                           "(?, ?, ?)"),
                            {clave, direccion, DepartamentoSeisDigitos(departamento)}) < 0)
            return PasoActivos::Fallido;
        return t.Confirma() ? PasoActivos::Hecho : PasoActivos::Fallido;
    });
    if (paso != PasoActivos::Hecho) {
        // Another workstation stored the proposed key meanwhile: the typed data stay for a new key.
        if (ClaveDuplicadaPersonal(*con_))
            Mensaje(textos::kClaveDuplicada, Icono::Exclamacion, textos::kTituloAccesoBD);
        else
            MuestraErroresActivos(*con_);
        return ClaveDuplicadaPersonal(*con_) ? ResultadoAltaPersonal::Rechazado : ResultadoAltaPersonal::Fallido;
    }
    Mensaje(QStringLiteral("Se ha registrado el Usuario ") + nombre, Icono::Informacion);
    return ResultadoAltaPersonal::Registrado;
}

bool CatalogoPersonal::CambiaDepartamento(int32_t clave, int direccion, int departamento)
{
    if (Pregunta(QStringLiteral("¿Desea modificar el departamento del empleado?"), QString(), Botones::SiNo,
                 Icono::Pregunta) != Respuesta::Si)
        return false;
    return UnidadActivos(*con_, [&](sql::Conexion& c) {
        sql::Transaccion t(c);
        if (!t) return PasoActivos::Fallido;
        const QString depa = DepartamentoSeisDigitos(departamento);
        // The count chooses the path: negative is a failure, 0 means the employee has no
        // department row yet, and the insert below creates it. Updating first avoids a separate
        // read.
        const int cambiadas = c.EjecutaCambio(
            QStringLiteral("UPDATE GEN_PersonalDpto SET DYD_ClaveDire = ?, DYD_ClaveDepa = ? WHERE CAT_Clave = ?"),
            {direccion, depa, clave});
        if (cambiadas < 0) return PasoActivos::Fallido;
        if (cambiadas == 0 &&
            c.EjecutaCambio(QStringLiteral("INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES "
                                           "(?, ?, ?)"),
                            {clave, direccion, depa}) < 0)
            return PasoActivos::Fallido;
        return t.Confirma() ? PasoActivos::Hecho : PasoActivos::Fallido;
    });
}

bool CatalogoPersonal::DaDeBaja(int32_t clave)
{
    if (clave <= 0) return false;
    // Success and answer are kept apart, so a failed read is not taken for an employee without
    // assets. It works on the connection it is given and so serves both the early check and the
    // one inside the transaction.
    const auto asignados = [&](sql::Conexion& c, bool& hay) {
        const auto rs = c.Ejecuta(QStringLiteral("SELECT INV_Clave FROM INV_Asigna WHERE INV_Usuario = ?"), {clave});
        if (!rs) return false;
        hay = !rs->EOF_();
        return true;
    };
    const auto avisaAsignados = [] {
        Mensaje(QStringLiteral("No se puede eliminar el registro del empleado porque tiene activos asignados"));
    };
    bool hay = false;
    // This early check spares the user a question that would be refused anyway; the one that
    // decides is repeated after the update.
    if (!UnidadActivos(*con_, [&](sql::Conexion& c) { return asignados(c, hay) ? PasoActivos::Hecho : PasoActivos::Fallido; }))
        return false;
    if (hay) {
        avisaAsignados();
        return false;
    }
    if (Pregunta(QStringLiteral("¿Deseas marcar el estado del registro como [BAJA] en personal?  "),
                 QStringLiteral("CONFIRMAR BAJA"), Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
        return false;
    bool asignadoEntreTanto = false;
    const bool hecho = UnidadActivos(*con_, [&](sql::Conexion& c) {
        asignadoEntreTanto = false;
        sql::Transaccion t(c);
        if (!t) return PasoActivos::Fallido;
        // The employee's row is written first, so a custody save of another workstation that
        // names him waits, and the check below sees what it stored.
        if (c.EjecutaCambio(QStringLiteral("UPDATE GEN_Personal SET CAT_Eliminado = 1 WHERE CAT_Clave = ?"), {clave}) < 0)
            return PasoActivos::Fallido;
        bool tiene = false;
        if (!asignados(c, tiene)) return PasoActivos::Fallido;
        if (tiene) {
            asignadoEntreTanto = true;
            // Leaves without Confirma, so the withdrawal mark written above is not kept.
            return PasoActivos::Rechazado;
        }
        return t.Confirma() ? PasoActivos::Hecho : PasoActivos::Fallido;
    });
    // Told once the unit and its transaction are over, so the employee's row is not held while the
    // message waits for the user.
    if (asignadoEntreTanto) avisaAsignados();
    return hecho;
}

}  // namespace provexa::activos
