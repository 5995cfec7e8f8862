// Asset movements: the save of the movement screen for each destination and each refusal,
// checked in every table it writes; a failure half-way leaves nothing; the movement procedure
// keeps the previous location and, for custody, the direction and department; two
// workstations moving one asset.

#include <gtest/gtest.h>

#include <QStringList>

#include "assets/movimientos_activos.h"
#include "base_movimientos_activos.h"
#include "core/basedatos.h"
#include "platform/sql/procedimientos.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

class MovimientosDeActivos : public PruebaMovimientosActivos {};

DatosMovimiento MovimientoDePrueba(int32_t clave, DestinoMovimiento destino, int clasificacion = 0,
                                   const char* observaciones = "CAMBIO", const char* otra = "")
{
    DatosMovimiento d;
    d.clave = clave;
    d.destino = destino;
    d.cambiaClasificacion = clasificacion > 0;
    d.clasificacion = clasificacion;
    d.observaciones = QString::fromUtf8(observaciones);
    d.otraUbicacion = QString::fromUtf8(otra);
    return d;
}

// One asset per case, classification ACTIVO (usable) unless said; the tables after the save.
TEST_P(MovimientosDeActivos, Guardar)
{
    using R = ResultadoMovimiento;
    using D = DestinoMovimiento;
    struct Caso {
        const char* caso;
        int clasificacion;
        const char* prepara;  // statements run before the save
        DatosMovimiento datos;
        R resultado;
        QStringList mensajes;
        QStringList estado;  // asset, warehouse, storage, movements
    } casos[] = {
        {"sin movimientos al almacen con clasificacion", 1, "", MovimientoDePrueba(1, D::Almacen, 5), R::Guardado, {},
         {"1|0|5", "1", "", "1||ALMACEN|CAMBIO"}},
        {"utilizable al almacen sin clasificacion", 1, "", MovimientoDePrueba(1, D::Almacen), R::FaltaClasificacion,
         {"Debe especificar la clasificacion del activo"}, {"1|0|1", "1", "", ""}},
        {"otra vez al almacen", 1,
         "INSERT INTO INV_Movimiento (ACT_Clave, MOV_Fecha, MOV_UbicacionActual) VALUES "
         "(1, '2026-01-05 10:00:00', 'almacen ')",
         MovimientoDePrueba(1, D::Almacen, 5), R::NoMovible, {kActivoNoMovible}, {"1|0|1", "1", "", "1||almacen |"}},
        {"a bodega", 1, "", MovimientoDePrueba(1, D::Bodega, 0, " ROTA "), R::Guardado, {},
         {"1|1|1", "", "1|ROTA", "1||BODEGA|ROTA"}},
        {"otro lugar, no utilizable, sin clasificacion", 4, "", MovimientoDePrueba(1, D::Otro, 0, "X", "TALLER"),
         R::FaltaClasificacion, {"Debe especificar la clasificacion del activo"}, {"1|0|4", "1", "", ""}},
        {"otro lugar con clasificacion no utilizable", 1, "", MovimientoDePrueba(1, D::Otro, 6, "REPARAR", "TALLER"),
         R::Guardado, {}, {"1|0|6", "1", "", "1||TALLER|REPARAR"}},
        {"sin observaciones", 1, "", MovimientoDePrueba(1, D::Bodega, 0, "  "), R::Incompleto,
         {"Favor de completar datos..."}, {"1|0|1", "1", "", ""}},
        {"en resguardo", 1,
         "DELETE FROM INV_ActivoAlmacen;"
         "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (40, 'ANA');"
         "INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (1, 40)",
         MovimientoDePrueba(1, D::Bodega), R::NoMovible, {kActivoNoMovible}, {"1|0|1", "", "", ""}},
        {"ultimo movimiento a otro lugar", 1,
         "INSERT INTO INV_Movimiento (ACT_Clave, MOV_Fecha, MOV_UbicacionActual) VALUES "
         "(1, '2026-01-05 10:00:00', 'TALLER')",
         MovimientoDePrueba(1, D::Bodega), R::NoMovible, {kActivoNoMovible}, {"1|0|1", "1", "", "1||TALLER|"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.caso);
        Ejecuta(QStringLiteral("DELETE FROM INV_Asigna; DELETE FROM INV_Movimiento; DELETE FROM INV_Bodega;"
                               "DELETE FROM INV_ActivoAlmacen; DELETE FROM INV_Activo"));
        ActivoEnAlmacen(1, k.clasificacion);
        if (*k.prepara) Ejecuta(QString::fromUtf8(k.prepara));
        dialogos.Limpia();
        EXPECT_EQ(GuardaMovimiento(*con, k.datos), k.resultado);
        EXPECT_EQ(dialogos.Textos(), k.mensajes);
        EXPECT_EQ(EstadoMovimientosActivos(), k.estado);
    }
}

// Every write claims the asset's row version.
TEST_P(MovimientosDeActivos, VersionDelActivo)
{
    ActivoEnAlmacen(1);
    const QVariant antes = Valor(QStringLiteral("SELECT VersionFila FROM INV_Activo"));
    ASSERT_EQ(GuardaMovimiento(*con, MovimientoDePrueba(1, DestinoMovimiento::Bodega)), ResultadoMovimiento::Guardado);
    EXPECT_GT(Valor(QStringLiteral("SELECT VersionFila FROM INV_Activo")).toLongLong(), antes.toLongLong());
}

// Storage fails at the warehouse row's delete: no movement, no storage row, the asset as it was.
TEST_P(MovimientosDeActivos, BodegaTodoONada)
{
    ActivoEnAlmacen(1);
    const QStringList antes = EstadoMovimientosActivos();
    FallaEnTablaActivos(QStringLiteral("INV_ActivoAlmacen"), QStringLiteral("DELETE"));
    EXPECT_EQ(GuardaMovimiento(*con, MovimientoDePrueba(1, DestinoMovimiento::Bodega)), ResultadoMovimiento::Fallido);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR"));
    EXPECT_EQ(EstadoMovimientosActivos(), antes);
}

// The procedure: the previous location is the latest one, the new row is the latest even
// within the same second, and a custody movement keeps its direction and department.
TEST_P(MovimientosDeActivos, ProcedimientoInsertaMovimiento)
{
    ActivoEnAlmacen(1);
    ASSERT_TRUE(sql::EjecutaProcedimiento(*con, QStringLiteral("ACT_InsertaMovimiento"),
                                          {1, QStringLiteral("ALMACEN"), QVariant(), QStringLiteral("ALTA")}));
    ASSERT_TRUE(sql::EjecutaProcedimiento(*con, QStringLiteral("ACT_InsertaMovimiento"),
                                          {1, QStringLiteral("3"), QStringLiteral("000007"), QStringLiteral("ASIGNACION")}));
    ASSERT_TRUE(sql::EjecutaProcedimiento(*con, QStringLiteral("ACT_InsertaMovimiento"),
                                          {1, QStringLiteral("ALMACEN"), QVariant(), QStringLiteral("DEVOLUCION")}));
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT MOV_UbicacionAnterior, MOV_UbicacionActual, MOV_Motivo, "
                                          "ISNULL(CAST(MOV_ClaveDire AS VARCHAR(10)), ''), "
                                          "ISNULL(CAST(MOV_ClaveDepa AS VARCHAR(10)), '') FROM INV_Movimiento ORDER BY MOV_Fecha")),
              (QStringList{"|ALMACEN|ALTA||", "ALMACEN|3|ASIGNACION|3|7", "3|ALMACEN|DEVOLUCION||"}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT MOV_Fecha) FROM INV_Movimiento")).toInt(), 3);
}

// Two workstations move one asset, each from what it read: the second finds it gone to
// storage and is refused, writing nothing.
TEST_P(MovimientosDeActivos, DosEstaciones)
{
    ActivoEnAlmacen(1);
    auto otra = base->Abre();
    ActivoParaMover a, b;
    ASSERT_EQ(LeeActivoParaMover(*con, 1, a), LecturaMovible::Movible);
    ASSERT_EQ(LeeActivoParaMover(*otra, 1, b), LecturaMovible::Movible);
    ASSERT_EQ(GuardaMovimiento(*con, MovimientoDePrueba(1, DestinoMovimiento::Bodega)), ResultadoMovimiento::Guardado);
    const QStringList despues = EstadoMovimientosActivos();
    EXPECT_EQ(GuardaMovimiento(*otra, MovimientoDePrueba(1, DestinoMovimiento::Otro, 6, "X", "TALLER")),
              ResultadoMovimiento::NoMovible);
    EXPECT_EQ(EstadoMovimientosActivos(), despues);
}

TEST_P(MovimientosDeActivos, ClavePorInventario)
{
    ActivoEnAlmacen(3, 1, QStringLiteral("INV-O'3"));
    int32_t clave = -1;
    ASSERT_TRUE(ClavePorInventario(*con, QStringLiteral(" INV-O'3 "), clave));
    EXPECT_EQ(clave, 3);
    ASSERT_TRUE(ClavePorInventario(*con, QStringLiteral("NADA"), clave));
    EXPECT_EQ(clave, 0);
}

PROVEXA_INSTANCIA_MOTORES(MovimientosDeActivos);

}  // namespace
