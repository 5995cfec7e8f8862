#pragma once
// Single values of a company read from the company database on the connection given: its
// name, its backup folders, the officers of a store, the alternate budget item of a
// destination; and the check that the user may work in a store.
//
// The look-ups have no error branch of their own: a failed statement gives the empty answer
// and leaves the failure in sql::Err() and in the connection's errors for the caller's error
// branch. Their `ok` output tells that case apart from a value that is not there: false when
// the value could not be read (no connection, failed statement), true otherwise.

#include <QString>

#include "core/sesion.h"

namespace provexa {

// EMP_Nombre of GEN_Empresa, trimmed; empty when missing or Null. Callers test it by substring
// for entity-specific behaviour.
QString NombreEmpresa(const ConexionRef& con, int empresa, bool* ok = nullptr);
QString RutaFisicaRespaldo(const ConexionRef& con, int empresa, bool* ok = nullptr);
QString RutaLogicaRespaldo(const ConexionRef& con, int empresa, bool* ok = nullptr);

// INV_DestinoPartidaAlterna of the destination, trimmed (empty when Null); one blank when the
// key is 0 (the database is not read) or there is no row.
QString PartidaAlternaDestino(const ConexionRef& con, int empresa, long destino, bool* ok = nullptr);

// Which officer of a store.
namespace responsable {
constexpr int kControlInventarios = 1;
constexpr int kAlmacenista = 2;
}  // namespace responsable

// The inventory-control officer (1) or the storekeeper (2) of the store, trimmed; empty
// otherwise. A store key of 0 is first replaced by 1, also in the caller's variable.
QString NombreResponsableAlmacen(const ConexionRef& con, int empresa, short& almacen, int cual, bool* ok = nullptr);

// True when the store is 0 (all stores), when the user has no store of his own
// (gAlmacenUsuario = 0) or when it is his store; otherwise tells the user and gives false.
bool ValidaAlmacenUsuario(int almacen);

// Rows of a table, counted on the menu connection (gConexionMenu) through the scratch command.
// -1 when the name is not a plain table name or the statement failed.
long CuentaRegistros(const QString& tabla);

namespace textos {
inline const QString kAlmacenNoAutorizado = QStringLiteral(
    "El usuario no esta autorizado para modificar, consultar o procesar documentos en este almacén");
}  // namespace textos

}  // namespace provexa
