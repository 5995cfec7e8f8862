#pragma once
// Asset movements: where an asset is (the location of its latest movement), the procedure that
// records a movement, and the movement screen's rules: which assets it may move, and the save
// (movement; storage row, mark and warehouse row; classification) in one transaction.
//
// ACT_InsertaMovimiento (asset, new location, department or Null, reason) records one movement
// dated now, after every earlier movement of the asset, whose previous location is the current
// one. With a department the location is a direction key: both are kept as numbers as well.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa::activos {

inline const QString kUbicacionAlmacen = QStringLiteral("ALMACEN");
inline const QString kUbicacionBodega = QStringLiteral("BODEGA");
inline const QString kActivoNoMovible = QStringLiteral("El activo especificado no puede ser enviado a otra ubicacion");

// Inside the caller's transaction: one movement row of the asset, dated after every earlier one
// (now, or a second after the latest when the clock has not passed it). `anterior` Null: the
// current location.
bool InsertaMovimientoActivo(sql::Conexion& con, int32_t clave, const QVariant& anterior, const QString& actual,
                             const QString& motivo, const QVariant& direccion = {}, const QVariant& departamento = {});

// The same for many assets that move alike, in the order given, on one reading of the clock: their
// latest movements read and their rows written a few statements for all of them, not two an
// asset.
bool InsertaMovimientosActivos(sql::Conexion& con, const std::vector<int32_t>& claves, const QString& actual,
                               const QString& motivo, const QVariant& direccion = {}, const QVariant& departamento = {});

// An asset as the movement screen shows it.
struct ActivoParaMover {
    int32_t clave = 0;
    QString inventario, descripcion, clasificacion;
    // MOV_UbicacionActual of its latest movement; empty when it has none.
    QString ubicacion;
    bool utilizable = false;  // marks of its classification
    bool restaurable = false;
};

enum class LecturaMovible { Movible, NoMovible, Falla };

// The asset, when the screen may move it: active, in the warehouse, not in storage, and its
// latest movement (if any) ends in the warehouse.
LecturaMovible LeeActivoParaMover(sql::Conexion& con, int32_t clave, ActivoParaMover& a);
// The key of the asset with that inventory number (0 none); false when the read failed.
bool ClavePorInventario(sql::Conexion& con, const QString& inventario, int32_t& clave);

enum class DestinoMovimiento { Ninguno, Almacen, Bodega, Otro };

struct DatosMovimiento {
    int32_t clave = 0;
    DestinoMovimiento destino = DestinoMovimiento::Ninguno;
    QString otraUbicacion;
    bool cambiaClasificacion = false;
    int clasificacion = 0;
    QString observaciones;
};

enum class ResultadoMovimiento {
    Guardado,
    Incompleto,         // "Favor de completar datos..." shown
    FaltaClasificacion, // "Debe especificar la clasificacion del activo" shown
    NoMovible,          // the asset can no longer be moved (told)
    Fallido             // a statement failed (shown)
};

// The save of the movement screen, with its checks and messages.
ResultadoMovimiento GuardaMovimiento(sql::Conexion& con, const DatosMovimiento& d);

}  // namespace provexa::activos

namespace provexa {

// ACT_InsertaMovimiento.
void RegistraProcedimientosMovimientos();

}  // namespace provexa
