/*
 * Runs the asset area's procedures as C++ handlers: each reads its arguments by position, works
 * through the call's connection, hands back any rowset with Devuelve and returns false when a
 * statement failed. Groups and subgroups share one set of functions, where nivel (1 or 2) picks
 * the table, the column prefix and the key condition. EjecutaGrupo wraps the call in ValoresGrupo
 * and sends it by action to the list, the save or the delete. No transaction is opened here, so
 * steps that must stand or fall together depend on the caller's.
 */
#include "assets/procedimientos_activos.h"

#include "assets/movimientos_activos.h"
#include "assets/reporte_movimientos_activos.h"

#include "catalogs/procedimientos_catalogos.h"
#include "core/valores.h"
#include "platform/sql/errores.h"
#include "platform/sql/procedimientos.h"

namespace provexa::activos {
namespace {

using sql::LlamadaProcedimiento;
namespace accion = catalogos::accion_catalogo;

// A mark as the classification screen sends it: -1 (or any non-zero value) ticked, 0 not.
int MarcaClasificacion(const QVariant& v) { return NuloALargo(v) != 0 || NuloABooleano(v) ? 1 : 0; }

bool ListaClasificaciones(LlamadaProcedimiento& p)
{
    auto rs = p.Ejecuta(QStringLiteral("SELECT CLS_Clave, CLS_Descripcion, CLS_Base, CLS_Utilizable, CLS_Restaurable, "
                                       "CLS_Default FROM INV_Clasificacion ORDER BY CLS_Clave"));
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

// Updates first and inserts only when no row had the key, so one call serves both a new and an
// existing classification. The update leaves CLS_Default alone and the insert starts it at 0: this
// procedure cannot set it.
bool ActualizaClasificacion(LlamadaProcedimiento& p)
{
    const qlonglong clave = NuloALargo(p.Arg(0));
    const QString nombre = NuloATexto(p.Arg(1)).trimmed().left(50);
    const int base = MarcaClasificacion(p.Arg(2));
    const int utilizable = MarcaClasificacion(p.Arg(3));
    const int restaurable = MarcaClasificacion(p.Arg(4));
    const int cambiadas = p.con.EjecutaCambio(
        QStringLiteral("UPDATE INV_Clasificacion SET CLS_Descripcion = ?, CLS_Base = ?, CLS_Utilizable = ?, "
                       "CLS_Restaurable = ? WHERE CLS_Clave = ?"),
        {nombre, base, utilizable, restaurable, clave});
    // Negative is a failed statement and must not fall through to the insert; zero means that no
    // row had the key.
    if (cambiadas < 0) return false;
    if (cambiadas > 0) return true;
    return p.con.EjecutaCambio(QStringLiteral("INSERT INTO INV_Clasificacion (CLS_Clave, CLS_Descripcion, CLS_Base, "
                                              "CLS_Utilizable, CLS_Restaurable, CLS_Default) VALUES (?, ?, ?, ?, ?, 0)"),
                               {clave, nombre, base, utilizable, restaurable}) > 0;
}

// The answer is the presence of a row: the asset's key comes back when it is not deleted and its
// classification is marked restorable. An empty rowset means no and still counts as success; false
// means the read failed.
bool HabilitaReclasificacion(LlamadaProcedimiento& p)
{
    auto rs = p.Ejecuta(QStringLiteral("SELECT a.ACT_Clave FROM INV_Activo a INNER JOIN INV_Clasificacion c ON "
                                       "c.CLS_Clave = a.CLS_Clave WHERE a.ACT_Clave = ? AND a.ACT_Eliminado = 0 AND "
                                       "c.CLS_Restaurable = 1"),
                        {NuloALargo(p.Arg(0))});
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

bool ClasificacionesPermitidas(LlamadaProcedimiento& p)
{
    // A fixed condition, never built from stored text.
    auto rs = p.Ejecuta(QStringLiteral("SELECT 'CLS_Utilizable = 1' AS Restriccion"));
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

// nivel counts from 1 and the arrays from 0; a value other than 1 or 2 would read outside them.
// Level 2 gives GEN_SubGrupo, and ColumnaGrupo(2, "Clave") gives SLI_Clave.
QString TablaGrupo(int nivel) { return QString::fromLatin1(kTablasGrupoActivos[nivel - 1]); }
QString ColumnaGrupo(int nivel, const char* sufijo)
{
    return QString::fromLatin1(kPrefijosGrupoActivos[nivel - 1]) + QLatin1Char('_') + QString::fromLatin1(sufijo);
}
QString ClaveGrupo(int nivel) { return ColumnaGrupo(nivel, "Clave"); }

// "SLI_Clave = ? AND LIN_Clave = ?" for a subgroup, "LIN_Clave = ?" for a group, with values.
QString CondicionGrupo(int nivel, int grupo, int clave, QVariantList& v)
{
    // Values are appended in the order of the markers, after whatever the caller has already put
    // in the list, so an UPDATE fills its SET values first and calls this last.
    v << clave;
    if (nivel == 1) return QStringLiteral("LIN_Clave = ?");
    v << grupo;
    return QStringLiteral("SLI_Clave = ? AND LIN_Clave = ?");
}

// The values of one call by position.
struct ValoresGrupo {
    int nivel;
    const LlamadaProcedimiento& p;
    int Accion() const { return NuloAEntero(p.Arg(0)); }
    int Clave() const { return int(NuloALargo(p.Arg(1))); }
    int Anterior() const { return int(NuloALargo(p.Arg(2))); }
    int Grupo() const { return nivel == 1 ? 0 : int(NuloALargo(p.Arg(3))); }
    // A subgroup call carries its group's key at position 3, which pushes the rest one place on:
    // description, flag and order are at 3, 4 and 5 for a group, and at 4, 5 and 6 for a subgroup.
    int Despues() const { return nivel == 1 ? 3 : 4; }
    QString Descripcion() const { return NuloATexto(p.Arg(Despues())).trimmed().left(50); }
    int Activo() const { return NuloABooleano(p.Arg(Despues() + 1)) ? 1 : 0; }
    int Orden() const { return NuloAEntero(p.Arg(Despues() + 2)); }
};

bool ListaGrupos(const ValoresGrupo& v, LlamadaProcedimiento& p)
{
    const int n = v.nivel;
    QVariantList valores;
    QString filtro;
    if (n == 2) {
        filtro = QStringLiteral(" AND LIN_Clave = ?");
        valores << v.Grupo();
    }
    // The order argument counts only with the ordered action; 1 sorts by description, with the key
    // settling ties between equal descriptions. Anything else sorts by key.
    const bool porDescripcion = v.Accion() == accion::kListarOrdenado && v.Orden() == 1;
    const QString orden = porDescripcion
                              ? QStringLiteral("%1 COLLATE ESPANOL, %2").arg(ColumnaGrupo(n, "Descripcion"), ClaveGrupo(n))
                              : ClaveGrupo(n);
    auto rs = p.Ejecuta(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %1 <> 0%5 ORDER BY %6")
                            .arg(ClaveGrupo(n), ColumnaGrupo(n, "Descripcion"), ColumnaGrupo(n, "Activo"), TablaGrupo(n),
                                 filtro, orden),
                        valores);
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

bool InsertaGrupo(const ValoresGrupo& v, LlamadaProcedimiento& p)
{
    if (v.nivel == 1)
        return p.con.EjecutaCambio(
                   QStringLiteral("INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion, LIN_Activo) VALUES (?, ?, ?)"),
                   {v.Clave(), v.Descripcion(), v.Activo()}) > 0;
    return p.con.EjecutaCambio(QStringLiteral("INSERT INTO GEN_SubGrupo (LIN_Clave, SLI_Clave, SLI_Descripcion, "
                                              "SLI_Activo) VALUES (?, ?, ?, ?)"),
                               {v.Grupo(), v.Clave(), v.Descripcion(), v.Activo()}) > 0;
}

// Description and flag of the row under the key; the rows changed, -1 on failure.
int ActualizaGrupo(const ValoresGrupo& v, LlamadaProcedimiento& p, int clave)
{
    const int n = v.nivel;
    QVariantList valores = {v.Descripcion(), v.Activo()};
    const QString condicion = CondicionGrupo(n, v.Grupo(), clave, valores);
    return p.con.EjecutaCambio(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4")
                                   .arg(TablaGrupo(n), ColumnaGrupo(n, "Descripcion"), ColumnaGrupo(n, "Activo"), condicion),
                               valores);
}

// The old key decides the case. With old 5 and new 8, and 5 stored, the row and whatever names it
// are rekeyed to 8 first, because ActualizaGrupo then looks for the row under 8. If 5 is no longer
// stored, the row is inserted under 8. With old and new both 5 it is updated in place.
bool GuardaGrupo(const ValoresGrupo& v, LlamadaProcedimiento& p)
{
    const int clave = v.Clave();
    const int anterior = v.Anterior();
    // The new key must be 1 to 9999, which keeps the reserved 0 from being written; the old key
    // may be 0, the sign of a new row.
    if (clave < 1 || clave > kLimiteClaveGrupoActivos || anterior < 0 || anterior > kLimiteClaveGrupoActivos)
        return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("La clave %1 no es válida.").arg(clave));
    if (anterior == 0) return InsertaGrupo(v, p);
    if (anterior == clave) {
        const int cambiadas = ActualizaGrupo(v, p, clave);
        if (cambiadas < 0) return false;
        // Gone meanwhile from another workstation: stored anew.
        return cambiadas > 0 || InsertaGrupo(v, p);
    }
    bool existe = false;
    if (!ExisteGrupoActivos(p.con, v.nivel, v.Grupo(), anterior, existe)) return false;
    if (!existe) return InsertaGrupo(v, p);
    if (!MueveGrupoActivos(p.con, v.nivel, v.Grupo(), anterior, clave)) return false;
    return ActualizaGrupo(v, p, clave) >= 0;
}

// Looks for assets first, then removes dependants before the row itself. Deleting a key that is
// not stored succeeds, because the last statement accepts zero rows.
bool BorraGrupo(const ValoresGrupo& v, LlamadaProcedimiento& p)
{
    const int n = v.nivel;
    const int clave = v.Clave();
    // A row never stored has nothing to delete, and the reserved row stays.
    if (clave < 1) return true;
    bool hay = false;
    if (!ActivosBajoGrupo(p.con, n, v.Grupo(), clave, hay)) return false;
    if (hay) {
        // Raised as the engine raises a reference it refuses.
        p.con.RegistraError(sql::nativo::kConflictoReferencia,
                            QStringLiteral("La clave %1 de %2 tiene activos relacionados.").arg(clave).arg(TablaGrupo(n)),
                            sql::hresult::kViolacionIntegridad);
        return false;
    }
    // Subgroups name their group, so they go before it. Their assets were covered by the check
    // above, which at level 1 looks at the group's key alone.
    if (n == 1 && p.con.EjecutaCambio(QStringLiteral("DELETE FROM GEN_SubGrupo WHERE LIN_Clave = ?"), {clave}) < 0)
        return false;
    QVariantList valores;
    const QString condicion = CondicionGrupo(n, v.Grupo(), clave, valores);
    return p.con.EjecutaCambio(QStringLiteral("DELETE FROM %1 WHERE %2").arg(TablaGrupo(n), condicion), valores) >= 0;
}

bool EjecutaGrupo(int nivel, LlamadaProcedimiento& p)
{
    const ValoresGrupo v{nivel, p};
    switch (v.Accion()) {
    case accion::kListar:
    case accion::kListarOrdenado: return ListaGrupos(v, p);
    case accion::kGuardar: return GuardaGrupo(v, p);
    case accion::kBorrar: return BorraGrupo(v, p);
    // An action not handled here succeeds with no rowset.
    default: return true;
    }
}

// Two answers: the return value says whether the read worked, hay whether it found a row. hay is
// false after a failure too, so callers must test the return value first.
bool Encuentra(sql::Conexion& con, const QString& tabla, const QString& columna, const QString& condicion,
               const QVariantList& valores, bool& hay)
{
    hay = false;
    const auto rs = con.Ejecuta(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columna, tabla, condicion), valores);
    if (!rs) return false;
    hay = !rs->EOF_();
    return true;
}

}  // namespace

bool ActivosBajoGrupo(sql::Conexion& con, int nivel, int grupo, int clave, bool& hay)
{
    QVariantList valores;
    const QString condicion = CondicionGrupo(nivel, grupo, clave, valores);
    return Encuentra(con, QStringLiteral("INV_Activo"), ClaveGrupo(nivel), condicion, valores, hay);
}

bool ExisteGrupoActivos(sql::Conexion& con, int nivel, int grupo, int clave, bool& existe)
{
    QVariantList valores;
    const QString condicion = CondicionGrupo(nivel, grupo, clave, valores);
    return Encuentra(con, TablaGrupo(nivel), ClaveGrupo(nivel), condicion, valores, existe);
}

// Repeats one UPDATE over the tables that hold the key. For group 3 moving to 7, GEN_Grupo,
// GEN_SubGrupo and INV_Activo each get LIN_Clave 7 where it was 3. A subgroup moves in
// GEN_SubGrupo and INV_Activo, and its condition includes the group, so the same subgroup number
// in other groups stays as it is.
bool MueveGrupoActivos(sql::Conexion& con, int nivel, int grupo, int anterior, int nueva)
{
    // The row, its subgroups and its assets move together; the references are checked once
    // every one of them names the new key.
    if (!con.DifiereRelaciones(false)) return false;
    QStringList tablas = {TablaGrupo(nivel)};
    if (nivel == 1) tablas << QStringLiteral("GEN_SubGrupo");
    tablas << QStringLiteral("INV_Activo");
    for (const QString& t : tablas) {
        QVariantList valores = {nueva};
        const QString condicion = CondicionGrupo(nivel, grupo, anterior, valores);
        if (con.EjecutaCambio(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(t, ClaveGrupo(nivel), condicion),
                              valores) < 0)
            return false;
    }
    return con.DifiereRelaciones(true);
}

}  // namespace provexa::activos

namespace provexa {

// The level is fixed in the lambdas: both group procedures run the same code, with 1 and with 2.
void RegistraProcedimientosActivos()
{
    using namespace activos;
    sql::RegistraProcedimiento(QStringLiteral("ACT_ListaClasificaciones"), ListaClasificaciones);
    sql::RegistraProcedimiento(QStringLiteral("ACT_ActualizaClasificaciones"), ActualizaClasificacion);
    sql::RegistraProcedimiento(QStringLiteral("ACT_HabilitarReclasificacion"), HabilitaReclasificacion);
    sql::RegistraProcedimiento(QStringLiteral("ACT_ClasificacionesPermitidas"), ClasificacionesPermitidas);
    sql::RegistraProcedimiento(QStringLiteral("GEN_SP_Grupo"), [](sql::LlamadaProcedimiento& p) { return EjecutaGrupo(1, p); });
    sql::RegistraProcedimiento(QStringLiteral("GEN_SP_SGrupo"), [](sql::LlamadaProcedimiento& p) { return EjecutaGrupo(2, p); });
    RegistraProcedimientosMovimientos();
    sql::RegistraProcedimiento(QStringLiteral("ACT_ListaMovimientos"), ListaMovimientosActivosSP);
}

}  // namespace provexa
