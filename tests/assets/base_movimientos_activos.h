/*
 * Gives asset movement tests a database with stored assets and a way to force a write to fail.
 * Setup adds the one group and subgroup that ActivoEnAlmacen writes into its assets. A test then
 * takes a snapshot with EstadoMovimientosActivos, may arm FallaEnTablaActivos, runs the operation
 * and compares a second snapshot. All of them work on the inherited connection, so the trigger and
 * the snapshots see the same database.
 */
#pragma once
// Assets in the warehouse for the movement and storage tests: group 1 / subgroup 1, and a way
// to make one table refuse a write (to see a save leave nothing behind).

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "base_activos.h"

namespace provexa::pruebas {

class PruebaMovimientosActivos : public PruebaActivos {
protected:
    void SetUp() override
    {
        PruebaActivos::SetUp();
        // A fatal assertion in the base only leaves the base's own SetUp, so the outcome is
        // checked again before the connection is used.
        if (HasFatalFailure() || IsSkipped()) return;
        Ejecuta(QStringLiteral("INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion) VALUES (1, 'MOBILIARIO');"
                               "INSERT INTO GEN_SubGrupo (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (1, 1, 'SILLAS')"));
    }
    // An asset of the classification, in the warehouse.
    void ActivoEnAlmacen(int clave, int clasificacion = 1, const QString& inventario = {})
    {
        // Key 7 with no inventory given becomes INV-7 and SILLA 7. A failed assertion leaves only
        // this helper, so the warehouse row is skipped but the calling test goes on.
        ASSERT_TRUE(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, "
                                                      "LIN_Clave, SLI_Clave, CLS_Clave, ACT_Marca) VALUES (?, ?, ?, 1, 1, ?, "
                                                      "'ACME')"),
                                       {clave, inventario.isEmpty() ? QStringLiteral("INV-%1").arg(clave) : inventario,
                                        QStringLiteral("SILLA %1").arg(clave), clasificacion}) == 1);
        ASSERT_TRUE(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_ActivoAlmacen (ACT_Clave, ALM_FechaIngreso) VALUES "
                                                      "(?, GETDATE())"),
                                       {clave}) == 1);
    }
    // Every write of the table fails from now on.
    void FallaEnTablaActivos(const QString& tabla, const QString& evento)
    {
        // PostgreSQL needs a separate function for the trigger to call, while SQLite holds the
        // body in the trigger itself. Only the event passed in is refused: with INSERT, updates
        // and deletes still work.
        if (EsPostgres()) {
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE OR REPLACE FUNCTION falla_activos() RETURNS trigger AS $$ "
                                                    "BEGIN RAISE EXCEPTION 'sin escritura'; END $$ LANGUAGE plpgsql")));
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER falla_activos BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION "
                                   "falla_activos()")
                                         .arg(evento, tabla)));
        } else {
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER falla_activos BEFORE %1 ON %2 BEGIN SELECT "
                                                    "RAISE(ABORT, 'sin escritura'); END")
                                         .arg(evento, tabla)));
        }
    }
    // The tables an asset's movement or return writes, for before/after comparisons.
    QStringList EstadoMovimientosActivos()
    {
        // Each table becomes one string, so assets 1 and 2 in the warehouse read "1,2" and an
        // empty table reads "".
        const auto une = [this](const QString& q) { return FilasActivos(q).join(QLatin1Char(',')); };
        // The fixed order keeps equal states equal as text. MOV_Fecha sorts an asset's movements
        // but is not selected, so expected values need no timestamps.
        return {une(QStringLiteral("SELECT ACT_Clave, ACT_Eliminado, CLS_Clave FROM INV_Activo ORDER BY ACT_Clave")),
                une(QStringLiteral("SELECT ACT_Clave FROM INV_ActivoAlmacen ORDER BY ACT_Clave")),
                une(QStringLiteral("SELECT ACT_Clave, BOD_Motivo FROM INV_Bodega ORDER BY ACT_Clave")),
                une(QStringLiteral("SELECT ACT_Clave, MOV_UbicacionAnterior, MOV_UbicacionActual, MOV_Motivo FROM "
                                   "INV_Movimiento ORDER BY ACT_Clave, MOV_Fecha"))};
    }
};

}  // namespace provexa::pruebas
