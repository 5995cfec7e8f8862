#pragma once
// The folio of a material and service request: the proposal for a new request, its reservation
// for the workstation while it is captured, and the choice of the folio it is saved with.
//
// Database failures leave the errors on the connection and answer `ok` false; the caller hands
// them to ManejaErrorBD.

#include <QString>
#include <cstdint>

#include "platform/sql/conexion.h"

namespace provexa::solicitudes {

// The proposal for a new request: the highest folio at or above the initial folio plus one,
// or the initial folio itself when that is larger or nothing is stored at or above it.
int32_t SiguienteDOCTO(sql::Conexion& con, int32_t folioInicial, bool& ok);
// Tells the user why the proposal failed, from the errors left on the connection: a company
// database without the requests' tables (true: the window cannot work and closes), or the
// error's number and description.
bool AvisaFallaSiguienteDOCTO(const sql::Conexion& con);
// The highest stored folio at or above the initial folio; the initial folio when none is.
int32_t BuscaUltimo(sql::Conexion& con, int32_t folioInicial, bool& ok);

// Reserves the proposal for this workstation (kind 6): the folio moves past every folio that
// another workstation holds; the folio reserved is returned. It replaces the folio this
// workstation held before. Reservations are kept per company (`empresa`).
int32_t ReservaFolioSMS(sql::Conexion& con, int empresa, int32_t propuesta, bool& ok);
// Frees every folio of kind 6 this workstation holds in the company.
bool LiberaFolioSMS(sql::Conexion& con, int empresa);

// The first folio, counting up from `folio`, that no stored request has.
int32_t BuscaFolioLibre(sql::Conexion& con, int32_t folio, bool& ok);

// The folio a new request is saved with, chosen inside the saving transaction: the choice is
// serialised among workstations, this workstation's reservation is freed and the folio shown
// moves up to the first free one. `movido` tells that the user must be told (MensajeFolioMovido).
// Outside a transaction, or on a failure, `ok` is false and nothing is chosen.
struct FolioAsignado {
    int32_t folio = 0;
    bool movido = false;
    bool ok = false;
};
FolioAsignado AsignaFolioSMS(sql::Conexion& con, int empresa, int32_t folioMostrado);

QString MensajeFolioMovido(int32_t nuevo, int32_t anterior);

namespace textos::folio {
inline const QString kSinDatosContabilidad = QStringLiteral(
    "No se encuentran los DATOS DE CONTABILIDAD o la BASE DE DATOS que se estableció no es de Vantrel, entre al menú "
    "DATOS GENERALES - EMPRESA y especifique la base de datos...");
inline const QString kFallaSiguienteDOCTO = QStringLiteral("Proc: SiguienteDOCTO: %1 %2");
}  // namespace textos::folio

}  // namespace provexa::solicitudes
