#pragma once
// Folio reservation: while a workstation captures a new document it holds the folio it shows,
// so other workstations propose the next free one. A folio of a company and document kind is
// held by one workstation at a time (the table's key guards it).

#include <QString>

#include "core/sesion.h"

namespace provexa {

// Document kinds of the reservations.
namespace tipo_folio {
constexpr long kEntradaCompra = 1;
constexpr long kOtraEntrada = 2;
constexpr long kOtraSalida = 3;
constexpr long kRequisicion = 4;
constexpr long kReciboOficial = 5;
constexpr long kSolicitud = 6;
constexpr long kOrdenEnergia = 10;
}  // namespace tipo_folio

// Reserving (`reservar` true): the field takes the proposed folio, then the next folio that no
// other workstation holds for the company (gEmpClave) and kind; the workstation
// (gNombreComputadora) then holds it. Releasing: every folio this workstation holds for the
// kind is freed; the field is left alone. Runs on gConexion; false on a database failure, with
// the errors left for the caller's handler (the field may then hold a folio not reserved).
bool ReservaFolio(QString& campoFolio, bool reservar, long folio, long tipoDocumento);
bool ReservaFolio(sql::Conexion& con, QString& campoFolio, bool reservar, long folio, long tipoDocumento);

}  // namespace provexa
