#pragma once
// Factoring chains: the batch of payable documents uploaded on a date to a factoring programme.
// The checks before a save, the save of a new chain with its documents in one transaction, a
// stored chain read back, and its cancellation (refused while a document of it is paid).

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "treasury/pagos/folio_pago.h"
#include "treasury/pagos/rejilla_documentos.h"

namespace provexa::pagos {

// The chain as a numbered list of documents: its tables, live checks, audit and texts.
const ListaDocumentosPago& ListaCadena();

// What the chain window holds when Grabar is pressed.
struct DatosCadena {
    int32_t folio = 0;
    QDate fecha;       // uploaded
    QDate fechaVence;  // due
    std::vector<RenglonDocumento> documentos;  // the rows with an amount above 0
    QString textoTotal;                        // lblTotal, for the audit text
};

enum class CampoCadena { Folio, Fecha, FechaVence };
struct RechazoCadena {
    QString mensaje;
    CampoCadena campo;
};
// The checks before a save, in their order (`cancelada`: the chain shown is cancelled).
std::optional<RechazoCadena> ValidaCadena(const DatosCadena& d, bool cancelada);

// The highest chain folio + 1 (1 when none; 0 after a reported failure).
int32_t SiguienteFolioCadena(const ConexionRef& con);

struct CadenaGuardada {
    DatosCadena datos;
    QString estatus;  // 'G', 'P' (a document of it paid) or 'B'
    int64_t version = 0;
};
// The stored chain of the folio with its documents in the order they were saved; nothing when
// there is none (`ok` false after a reported failure).
std::optional<CadenaGuardada> LeeCadena(const ConexionRef& con, int32_t folio, bool& ok);

using ResultadoGuardaCadena = ResultadoListaPago;
// Saves a new chain in one transaction under the payout turn: the folio typed, or the highest
// + 1 when another workstation took it; each document checked again against the live chains,
// cheques and dispatches; header 'G', its documents, the audit entry. Nothing is stored on a
// refusal or a failure (reported). `d.folio` becomes the folio stored.
ResultadoGuardaCadena GuardaCadena(const ConexionRef& con, long usuario, DatosCadena& d);

// Cancelar: asks the two questions, then in one transaction turns the chain loaded at `version`
// from 'G' to 'B' with its audit entry; a chain with a paid document is refused. Shows the
// outcome; true when cancelled (the window clears).
bool CancelaCadena(const ConexionRef& con, long usuario, int32_t folio, int64_t version, const QString& textoTotal);

namespace textos_cadena {
inline const QString kTituloCadena = QStringLiteral("Cadenas productivas");
inline const QString kFaltaFolioCadena = QStringLiteral("Debe indicar el folio.");
inline const QString kFaltaFechaCadena = QStringLiteral("Debe indicar la fecha que se subio a la cadena productiva.");
inline const QString kFaltaVence = QStringLiteral("Debe indicar la fecha de vencimiento de la cadena productiva.");
inline const QString kCadenaCancelada = QStringLiteral("La cadena productiva está cancelada.");
inline const QString kPreguntaCadena1 = QStringLiteral("¿Está seguro que desea cancelar está cadena?");
inline const QString kPreguntaCadena2 =
    QStringLiteral("Sí cancela cadena ya no podrá recuperarla, ¿Aun así desea cancelarla?");
inline const QString kCadenaPagada =
    QStringLiteral("No puede cancelar la cadena productiva por que ya se pago algún documento.");
inline const QString kCadenaCanceladaExito = QStringLiteral("Cadena productiva cancelada con éxito.");
inline const QString kOtraCadena = QStringLiteral("otra cadena productiva");
}  // namespace textos_cadena

}  // namespace provexa::pagos
