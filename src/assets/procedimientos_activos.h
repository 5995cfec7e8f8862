#pragma once
// The stored procedures of the asset area: the classifications (list, insert or update, whether
// an asset may be reclassified and to which classifications) and the writers of the asset
// groups and subgroups.
//
// GEN_SP_Grupo (Accion, LIN_Clave, LIN_ClaveOLD, LIN_Descripcion, LIN_Activo, orden) and
// GEN_SP_SGrupo (Accion, SLI_Clave, SLI_ClaveOLD, LIN_Clave, SLI_Descripcion, SLI_Activo, orden):
// action 0 lists the rows (of the group, for subgroups) by key, 10 by key (orden 0) or by
// description (orden 1); 3 saves one row; 4 deletes one. The reserved key-0 rows are never
// listed, written or deleted through them. A save under old key 0 only inserts, so a key another
// workstation stored meanwhile fails with the duplicate-key error; a save under another stored
// key moves the row to the new key and carries it to the subgroups and assets that name it, with
// the reference checks deferred to the end of the move. A delete is refused (547) while assets
// use the key; a group's delete takes its subgroups with it.

#include <QVariantList>

#include "platform/sql/conexion.h"

namespace provexa::activos {

// 1 group, 2 subgroup.
inline constexpr const char* kTablasGrupoActivos[] = {"GEN_Grupo", "GEN_SubGrupo"};
inline constexpr const char* kPrefijosGrupoActivos[] = {"LIN", "SLI"};
inline constexpr int kLimiteClaveGrupoActivos = 9999;

// Whether assets use the key (of the group `grupo`, for subgroups). false when the statement
// failed.
bool ActivosBajoGrupo(sql::Conexion& con, int nivel, int grupo, int clave, bool& hay);
// Whether the row is stored.
bool ExisteGrupoActivos(sql::Conexion& con, int nivel, int grupo, int clave, bool& existe);
// Moves the row stored under `anterior` to `nueva` with the subgroups and assets that name it,
// inside the caller's transaction.
bool MueveGrupoActivos(sql::Conexion& con, int nivel, int grupo, int anterior, int nueva);

}  // namespace provexa::activos

namespace provexa {

// ACT_ListaClasificaciones, ACT_ActualizaClasificaciones, ACT_HabilitarReclasificacion,
// ACT_ClasificacionesPermitidas, GEN_SP_Grupo, GEN_SP_SGrupo and ACT_ListaMovimientos.
void RegistraProcedimientosActivos();

}  // namespace provexa
