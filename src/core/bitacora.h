#pragma once
// The audit log: one row per significant action, written through the stored procedure
// BIT_InsertarRegistroBitacora with a module code and an action code.

#include <QString>

#include "core/sesion.h"

namespace provexa {

// Module codes.
namespace modulo_bitacora {
constexpr int kSolicitud = 1;
constexpr int kReciboOficial = 2;
constexpr int kRequisicion = 3;
constexpr int kSolicitudPagoOrden = 4;
constexpr int kProducto = 5;
constexpr int kEntradaCompra = 6;
constexpr int kRegeneraKardex = 7;
constexpr int kConcentradoSolicitudes = 8;
constexpr int kCheque = 9;
constexpr int kChequesACaja = 10;
constexpr int kChequesAProveedor = 11;
constexpr int kActivoFijo = 12;
constexpr int kUsuario = 13;
constexpr int kOtraEntradaSalida = 14;
constexpr int kOrdenCompra = 15;
constexpr int kResguardo = 16;
constexpr int kCadenaProductiva = 17;
constexpr int kPagoCadenaProductiva = 18;
constexpr int kEnvioCajaPagadora = 19;
constexpr int kPagoCajaPagadora = 20;
constexpr int kReposicionCajaPagadora = 21;
constexpr int kOrdenEnergia = 22;
constexpr int kSolicitudPagoParcialidad = 23;
constexpr int kSolicitudAlmacen = 24;
constexpr int kInventarioFisico = 30;
}  // namespace modulo_bitacora

// Action codes.
namespace accion_bitacora {
constexpr long kNuevo = 1;
constexpr long kCancelacion = 2;
constexpr long kCambio = 3;
constexpr long kPolizaOImpresion = 4;
constexpr long kProceso = 5;
}  // namespace accion_bitacora

// Writes one audit row on `con` under user `usuario` (the work's own), this workstation, now.
// A failure is shown under "Error in  RecordTrace", gives false and does not undo the action
// logged; inside a transaction the row is written in a savepoint, so its failure leaves the
// transaction usable.
bool RecordTrace(sql::Conexion& con, long usuario, int modulo, long accion, const QString& texto);

// The workstation name as the operating system gives it, at most 30 characters.
QString NombreEstacionSistema();

}  // namespace provexa
