#pragma once
// The paying cash office's payment days: per calendar date, the dispatched documents the cash
// office paid. The search of dispatched documents not yet paid, a day's stored list, its save
// (the day's documents marked paid in their dispatch lists, those taken out of a saved day
// given back) and its printout. Each save is one transaction under the payout turn; a day that
// another workstation changed, a replenishment covered or the payments entry booked meanwhile,
// or a document another day paid meanwhile, refuses it and nothing is written.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "core/valores.h"
#include "treasury/pagos/lista_documentos.h"

namespace provexa::caja {

namespace columna_dia_pago {
constexpr int kTipo = 0;
constexpr int kAnio = 1;
constexpr int kFolio = 2;  // the document's reference as dispatched
constexpr int kNombre = 3;
constexpr int kImporte = 4;
constexpr int kCta = 5;         // hidden
constexpr int kReferencia = 6;  // hidden: the document folio
constexpr int kFolioCaja = 7;   // hidden: the dispatch list
}  // namespace columna_dia_pago

// The eight columns of both grids of the payment-day window, keyed by the reference text.
pagos::DefinicionLista DefinicionListaDiaPago();

// The search filters: `tipo` 0 for every kind; a reference whose number is 0 and a blank name
// filter nothing.
struct FiltroDocumentosCaja {
    int tipo = 0;
    QString referencia;
    QString nombre;
};
// Documents of live dispatch lists not yet paid, as grid rows; nothing after a reported failure.
std::optional<std::vector<QStringList>> BuscaDocumentosCaja(const ConexionRef& con, const FiltroDocumentosCaja& f);

// A day as stored: whether it has a row, its version and state, its documents as grid rows
// (each once, with the live dispatch list that holds it).
struct DiaPagoCaja {
    bool existe = false;
    int64_t version = 0;
    QString estatus;  // '' paid, 'P' replenished
    std::vector<QStringList> renglones;
};
std::optional<DiaPagoCaja> LeeDiaPago(const ConexionRef& con, const QDate& fecha);

enum class CampoDiaPago { Fecha, Busqueda };
struct RechazoDiaPago {
    QString mensaje;
    CampoDiaPago campo;
};
// Grabar's checks in their order. `total` tells whether anything was chosen: none when the chosen
// amounts sum past the money type (the stored total is summed by the database); a total past its
// column (or none) is refused.
std::optional<RechazoDiaPago> ValidaDiaPago(const QDate& fecha, const std::optional<Moneda>& total);

struct ResultadoDiaPago {
    // Modificado: the day changed at another workstation since this one loaded it.
    enum class Estado { Guardado, Rechazado, Modificado, Falla };
    Estado estado = Estado::Falla;
    QString mensaje;  // Rechazado: why
};
// Saves the day's list. `versionCargada`: the version of the stored day the window loaded
// (none for a day it found without a list). A replenished day, or one whose payments entry is
// booked or claimed (pending), is refused whole (Rechazado, with the reason): its documents stay paid on it and
// never go back to their dispatch lists. A saved day is claimed at that version, its old
// documents given back to their dispatch lists ('G') and its rows deleted; a new day gets its
// header. Then every document, still unpaid in a live dispatch list, is written with the
// values of its dispatch row and marked paid there ('P') with its list, and the day's total
// is the sum of its rows. Nothing is stored on a refusal or a failure (reported).
ResultadoDiaPago GuardaDiaPago(const ConexionRef& con, long usuario, const QDate& fecha, const std::vector<QStringList>& renglones,
                               std::optional<int64_t> versionCargada, const QString& textoTotal);

// Prints the day's list through the report printer; false when it could not be delivered.
bool ImprimeDiaPago(const QDate& fecha, const std::vector<QStringList>& renglones);

namespace textos_dia_pago {
inline const QString kTituloDiaPago = QStringLiteral("Caja pagadora - Pagar");
inline const QString kFaltaFechaDia = QStringLiteral("Debe indicar la fecha.");
inline const QString kFaltaFechaPago = QStringLiteral("Debe indicar la fecha del pago.");
inline const QString kFaltaDocumentos = QStringLiteral("Debe seleccionar por lo menos un documento.");
inline const QString kDocumentoAgregado = QStringLiteral("El Documento ya esta agregado.");
inline const QString kQuitarDocumento = QStringLiteral("¿Desea quitar el documento de la lista de pagados?");
inline const QString kDiaGuardado = QStringLiteral("Listado de documentos pagados guardado con éxito.");
inline const QString kDiaRepuesto = QStringLiteral("El día ya fue repuesto, no se puede modificar.");
inline const QString kImpresionDia = QStringLiteral("Listado de Documentos pagados el ");
QString DocumentoYaPagado(const QString& referencia);
// A day whose payments entry (number `poliza`) is booked.
QString DiaContabilizado(const QDate& dia, int32_t poliza);
// A day whose payments entry has claimed it and is not confirmed yet (its number unknown).
QString DiaEnContabilizacion(const QDate& dia);
}  // namespace textos_dia_pago

}  // namespace provexa::caja
