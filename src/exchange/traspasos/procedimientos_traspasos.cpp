/*
 * Implements three database procedures in C++ and registers them by name. Each one reads its
 * arguments by position, looks up the rows they refer to, refuses the line with a message that
 * names what is missing or repeated, and only then writes. A false result means either such a
 * refusal or a statement that failed. The procedures write to more than one table and open no
 * transaction or savepoint of their own, so undoing a half-written line is up to the caller.
 */
#include "exchange/traspasos/procedimientos_traspasos.h"

#include <QDate>

#include "core/valores.h"
#include "core/version_documento.h"
#include "exchange/traspasos/campos_fijos.h"
#include "platform/sql/errores.h"
#include "platform/sql/procedimientos.h"

namespace provexa::traspasos {
namespace {

using sql::LlamadaProcedimiento;

// Employee, direction and department come as numbers; a fraction has no key.
int ClaveTraspaso(const QVariant& v) { return int(NuloADoble(v)); }

// A number field as a key: Null when blank, else the number the file's check read in it.
QVariant ClaveOpcionalTraspaso(const QVariant& v)
{
    const QString t = NuloATexto(v).trimmed();
    // Null, not 0, so that the column stays empty and the group and subgroup lookups are skipped.
    if (t.isEmpty()) return QVariant();
    return int(EnteroDeCampo(t).value_or(0));
}

// A line refused as the engine refuses a repeated key or a reference to a missing row, in words
// that name what is wrong and where it is fixed; the loader counts it as failed and names it.
bool RechazoTraspaso(LlamadaProcedimiento& p, long nativo, const QString& porQue)
{
    // The integrity code goes with either native number used here, a repeated key or a missing
    // reference. ClasificaFalla takes these as Integridad, which leaves out the line and lets the
    // run go on.
    p.con.RegistraError(nativo, porQue, sql::hresult::kViolacionIntegridad);
    return false;
}

// Whether a row with these keys exists; nothing when it could not be read.
std::optional<bool> ExisteTraspaso(LlamadaProcedimiento& p, const QString& consulta, const QVariantList& claves)
{
    const auto rs = p.Ejecuta(consulta, claves);
    // Kept apart from "not there": callers return false at once on a failed read, without putting
    // a refusal over the connection's own error.
    if (!rs) return std::nullopt;
    // The queries passed in are COUNT(*), which gives a row even when nothing matches, so the
    // number decides and not the presence of a row.
    return !rs->EOF_() && NuloALargo(rs->Campo(0)) > 0;
}

// Arguments: employee key, direction, department and name. The direction and department must exist
// as a pair, and the employee key must be free.
bool InsertaPersonalTraspaso(LlamadaProcedimiento& p)
{
    const int clave = ClaveTraspaso(p.Arg(0));
    const int direccion = ClaveTraspaso(p.Arg(1));
    const int departamento = ClaveTraspaso(p.Arg(2));
    const auto rs = p.Ejecuta(
        QStringLiteral("SELECT COUNT(*) FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = ?"),
        {direccion, departamento});
    if (!rs) return false;
    if (rs->EOF_() || NuloALargo(rs->Campo(0)) == 0)
        return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("la dirección %1 con el departamento %2 no existe "
                                                                  "(Catálogos - Direcciones y Departamentos)")
                                                       .arg(direccion)
                                                       .arg(departamento));
    // Looked up before the insert so that the message can name the employee. The count does not
    // filter on CAT_Eliminado, so a row flagged there also keeps its key taken.
    const auto repetido =
        ExisteTraspaso(p, QStringLiteral("SELECT COUNT(*) FROM GEN_Personal WHERE CAT_Clave = ?"), {clave});
    if (!repetido) return false;
    if (*repetido)
        return RechazoTraspaso(p, sql::nativo::kClaveDuplicada, QStringLiteral("el empleado %1 ya existe").arg(clave));
    // The second insert runs only when the first added its row. The department goes through
    // RellenaCeros with width 6 for GEN_PersonalDpto, while the lookup above used the plain
    // number.
    return p.con.EjecutaCambio(QStringLiteral("INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre, CAT_Eliminado) VALUES "
                                              "(?, ?, 0)"),
                               {clave, NuloATexto(p.Arg(3)).left(50)}) > 0 &&
           p.con.EjecutaCambio(QStringLiteral("INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) "
                                              "VALUES (?, ?, ?)"),
                               {clave, direccion, RellenaCeros(departamento, 6)}) > 0;
}

// Adds an asset from sixteen arguments, 0 to 15, after checking its date, group, subgroup and
// classification. All checks come before the first insert, so a refused asset has written nothing.
bool ImportaActivoTraspaso(LlamadaProcedimiento& p)
{
    const int clave = int(NuloALargo(p.Arg(0)));
    // Trims before cutting, so leading blanks do not use up the width of the column.
    auto texto = [&](int i, int ancho) { return NuloATexto(p.Arg(i)).trimmed().left(ancho); };
    const QString inventario = texto(1, 15), descripcion = texto(2, 100);
    // Either of the two is enough to identify the asset.
    if (inventario.isEmpty() && descripcion.isEmpty())
        return p.Falla(sql::nativo::kErrorGeneral,
                       QStringLiteral("El activo no tiene número de inventario ni descripción."));
    // Stays Null when the date is blank, and the asset is stored without one.
    QVariant fecha;
    const QString textoFecha = texto(3, 10);
    if (!textoFecha.isEmpty()) {
        // The date is expected year first, unlike the DD/MM/AAAA that the file check accepts:
        // "2024/03/05" is read, "05/03/2024" is refused. The loader has to turn it round before
        // the call.
        const QDate d = QDate::fromString(textoFecha, QStringLiteral("yyyy/MM/dd"));
        if (!d.isValid())
            return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("La fecha %1 no es válida.").arg(textoFecha));
        fecha = d;
    }
    // The group, subgroup and classification the asset names, told by name when missing.
    const QVariant grupo = ClaveOpcionalTraspaso(p.Arg(5)), subgrupo = ClaveOpcionalTraspaso(p.Arg(6));
    // Unlike the group and subgroup, the classification has no Null case: the number read must
    // exist in INV_Clasificacion.
    const int clasificacion = int(NuloALargo(p.Arg(15)));
    if (!grupo.isNull()) {
        const auto hay = ExisteTraspaso(p, QStringLiteral("SELECT COUNT(*) FROM GEN_Grupo WHERE LIN_Clave = ?"), {grupo});
        if (!hay) return false;
        if (!*hay)
            return RechazoTraspaso(p, sql::nativo::kConflictoReferencia,
                                   QStringLiteral("el grupo %1 no existe (Activo fijo - Grupos)").arg(grupo.toInt()));
    }
    // A subgroup is looked up together with its group, since its number alone does not identify
    // it: subgroup 3 of group 1 does not vouch for subgroup 3 of group 2.
    if (!grupo.isNull() && !subgrupo.isNull()) {
        const auto hay = ExisteTraspaso(
            p, QStringLiteral("SELECT COUNT(*) FROM GEN_SubGrupo WHERE LIN_Clave = ? AND SLI_Clave = ?"), {grupo, subgrupo});
        if (!hay) return false;
        if (!*hay)
            return RechazoTraspaso(p, sql::nativo::kConflictoReferencia,
                                   QStringLiteral("el subgrupo %1 del grupo %2 no existe (Activo fijo - Grupos)")
                                       .arg(subgrupo.toInt())
                                       .arg(grupo.toInt()));
    }
    const auto hayClasificacion = ExisteTraspaso(
        p, QStringLiteral("SELECT COUNT(*) FROM INV_Clasificacion WHERE CLS_Clave = ?"), {clasificacion});
    if (!hayClasificacion) return false;
    if (!*hayClasificacion)
        return RechazoTraspaso(p, sql::nativo::kConflictoReferencia,
                               QStringLiteral("la clasificación %1 no existe (Activo fijo - Clasificaciones)")
                                   .arg(clasificacion));
    const QString conjunto = texto(11, 1).toUpper();
    // Only one character is looked at: "S", "s" or a digit from 1 to 9 gives 1, while "N", "0" or
    // a blank gives 0.
    const bool esConjunto = conjunto == QLatin1String("S") || NumeroInicial(conjunto) != 0;
    // The order must match the first seventeen columns of the insert below, which are bound by
    // position. The last five columns take constants and GETDATE() in the statement itself.
    const QVariantList valores = {clave,
                                  inventario,
                                  descripcion,
                                  fecha,
                                  TextoAMoneda(texto(4, 11)).Texto(),
                                  grupo,
                                  subgrupo,
                                  texto(7, 50),
                                  texto(8, 50),
                                  texto(9, 50),
                                  texto(10, 50),
                                  esConjunto ? 1 : 0,
                                  ClaveOpcionalTraspaso(p.Arg(12)),
                                  ClaveOpcionalTraspaso(p.Arg(13)),
                                  texto(14, 500),
                                  clasificacion,
                                  QVariant::fromValue(VersionInicial())};
    if (p.con.EjecutaCambio(
            QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, ACT_Fecha, ACT_Importe, "
                           "LIN_Clave, SLI_Clave, ACT_Marca, ACT_Modelo, ACT_Serie, ACT_Tipo, ACT_Conjunto, DYD_ClaveD, "
                           "CAT_Departamento, ACT_Observacion, CLS_Clave, VersionFila, ACT_Uso, ACT_NResguardo, "
                           "ACT_Cantidad, ACT_Eliminado, ACT_FechaCaptura) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, '', 0, 0, 0, GETDATE())"),
            valores) <= 0)
        return false;
    // A new asset starts in the store; ImportaAsignacionTraspaso removes this row when the asset
    // gets a holder.
    return p.con.EjecutaCambio(
               QStringLiteral("INSERT INTO INV_ActivoAlmacen (ACT_Clave, ALM_FechaIngreso) VALUES (?, GETDATE())"),
               {clave}) > 0;
}

bool ImportaAsignacionTraspaso(LlamadaProcedimiento& p)
{
    const QString inventario = NuloATexto(p.Arg(0)).trimmed();
    // Assets flagged as deleted are passed over. When several live ones share the inventory
    // number, the order makes the lowest ACT_Clave the one assigned.
    const auto rs = p.Ejecuta(QStringLiteral("SELECT ACT_Clave FROM INV_Activo WHERE ACT_Inventario = ? AND "
                                             "ACT_Eliminado = 0 ORDER BY ACT_Clave"),
                              {inventario});
    if (!rs) return false;
    if (rs->EOF_()) {
        // Refused as the engine refuses a reference to a missing row.
        return RechazoTraspaso(p, sql::nativo::kConflictoReferencia,
                               QStringLiteral("No existe un activo con el número de inventario %1.").arg(inventario));
    }
    const int activo = int(NuloALargo(rs->Campo(0)));
    // Text that is not a whole number becomes 0, which then has to exist as an employee like any
    // other key.
    const int empleado = int(EnteroDeCampo(NuloATexto(p.Arg(1))).value_or(0));
    const auto hayEmpleado =
        ExisteTraspaso(p, QStringLiteral("SELECT COUNT(*) FROM GEN_Personal WHERE CAT_Clave = ?"), {empleado});
    if (!hayEmpleado) return false;
    if (!*hayEmpleado)
        return RechazoTraspaso(p, sql::nativo::kConflictoReferencia,
                               QStringLiteral("el empleado %1 no existe (Activo fijo - Personal)").arg(empleado));
    // Only the same pair is refused, so one asset can be assigned to several employees.
    const auto asignado = ExisteTraspaso(
        p, QStringLiteral("SELECT COUNT(*) FROM INV_Asigna WHERE INV_Clave = ? AND INV_Usuario = ?"), {activo, empleado});
    if (!asignado) return false;
    if (*asignado)
        return RechazoTraspaso(p, sql::nativo::kClaveDuplicada,
                               QStringLiteral("el activo %1 ya está asignado al empleado %2").arg(inventario).arg(empleado));
    // The delete accepts 0 rows because only the first assignment finds the asset in the store. If
    // asset 40 goes to employee 7 and then to 9, the second delete removes nothing and the line
    // still succeeds. The insert and the version update must each change a row.
    return p.con.EjecutaCambio(QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (?, ?)"),
                               {activo, empleado}) > 0 &&
           p.con.EjecutaCambio(QStringLiteral("DELETE FROM INV_ActivoAlmacen WHERE ACT_Clave = ?"), {activo}) >= 0 &&
           // The asset's holders changed: a register that loaded it before must reload it.
           p.con.EjecutaCambio(QStringLiteral("UPDATE INV_Activo SET %1 WHERE ACT_Clave = ?").arg(SumaVersion()),
                               {activo}) > 0;
}

}  // namespace
}  // namespace provexa::traspasos

namespace provexa {

// Has to run before any of these names is called. It sits in this file because the functions are
// in an unnamed namespace and cannot be reached from another one.
void RegistraProcedimientosTraspasos()
{
    using namespace traspasos;
    sql::RegistraProcedimiento(QStringLiteral("ACT_InsertaPersonal"), InsertaPersonalTraspaso);
    sql::RegistraProcedimiento(QStringLiteral("ACT_ImportaActivos"), ImportaActivoTraspaso);
    sql::RegistraProcedimiento(QStringLiteral("ACT_ImportaAsignaciones"), ImportaAsignacionTraspaso);
}

}  // namespace provexa
