#pragma once
// Folio reservation: while a workstation captures a new document it holds the folio it shows,
// so other workstations propose the next free one. A folio of a company and document kind is
// held by one workstation at a time (the table's key guards it).

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>
#include <limits>
#include <optional>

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
// other workstation holds for company `empresa` and the kind; the workstation
// (gNombreComputadora) then holds it. Releasing: every folio this workstation holds for the
// kind is freed; the field is left alone. False on a database failure, with the errors left for
// the caller's handler (the field may then hold a folio not reserved).
bool ReservaFolio(sql::Conexion& con, int empresa, QString& campoFolio, bool reservar, long folio, long tipoDocumento);

// The first folio, counting up from `desde`, that the statement does not list: it lists the
// stored folios from `desde` on, in order (its values given). `ok` false after a failure (errors
// on the connection); `desde` is returned then, and also when every folio from `desde` to the
// top of the folio columns is taken (the error recorded).
int32_t PrimerFolioLibre(sql::Conexion& con, const QString& foliosDesde, const QVariantList& valores, int32_t desde,
                         bool& ok);

// The highest folio a user may type: the folio after it still fits the folio columns, so a
// typed folio never leaves the next document without one.
constexpr int32_t kFolioTecleadoMaximo = std::numeric_limits<int32_t>::max() - 1;

// The folio after `ultimo` (the highest stored, read as a wide number; below 1 counts as 0);
// nothing when the folio columns hold no higher one, with the error recorded on `con`.
std::optional<int32_t> FolioSiguiente(sql::Conexion& con, int64_t ultimo);

// The highest folio stored in `columna` of `tabla` among the rows `filtro` selects (0 when
// none) and whether `folio` is one of them, read by two seeks on an index led by the filter's
// columns and the folio: a sum over the rows would read every document ever saved. `filtro` is
// a condition of this program's own ("EMP_Clave = ? AND CEC_ForClave = ?", empty for the whole
// table), its values in `valores`. Nothing after a failure (errors on the connection).
struct OcupacionFolio {
    int64_t ultimo = 0;
    bool tomado = false;
};
std::optional<OcupacionFolio> LeeOcupacionFolio(sql::Conexion& con, const QString& tabla, const QString& columna,
                                                const QString& filtro, const QVariantList& valores, int32_t folio);

// The highest folio stored in `columna` of `tabla` among the rows `filtro` selects, as a
// parenthesised sub-select for a statement on `motor` (NULL when none, its values those of
// `filtro`), read with one seek whatever the history (`sql::MayorValorSQL`).
QString UltimoFolioDe(sql::Motor motor, const QString& tabla, const QString& columna, const QString& filtro);

// A folio as typed in a whole-number field: 0 for an empty text or a value below 1, and
// kFolioTecleadoMaximo + 1 for a value above kFolioTecleadoMaximo (refused where typed).
int32_t FolioTecleado(const QString& texto);

namespace textos_folios {
inline const QString kSinFolioLibre =
    QStringLiteral("Ya no hay folios disponibles para este documento: el último folio llegó al máximo permitido");
inline const QString kFolioMayorMaximo = QStringLiteral("El FOLIO no debe ser mayor a 2147483646...");
}  // namespace textos_folios

// Serialises the choice of a new folio for one kind of document among all workstations, from
// this call until the caller's transaction on `con` ends. Every save that chooses new folios of
// the same kind (name it by its header table, "COM_SolicMaterialC") calls it inside its saving
// transaction before reading the highest folio: while it holds the turn it sees every folio
// saved before and no one else chooses, so the folio it takes is free and its save never fails
// because another workstation took it. The unique key of the table stays the guard. Call it
// before the save's other writes, so no workstation waits for the turn while holding rows
// another one needs. On PostgreSQL an advisory lock of the transaction; on SQLite the saving
// transaction already holds the database's write lock. Waits as long as another holds it;
// false (errors on the connection) outside a transaction or when the wait failed.
bool BloqueaEleccionFolio(sql::Conexion& con, const QString& tipoDocumento);
// The turns of several kinds at once, taken in the order given (every save that takes more than
// one names them in the same order), in one round trip to the server.
bool BloqueaEleccionFolios(sql::Conexion& con, const QStringList& tiposDocumento);

}  // namespace provexa
