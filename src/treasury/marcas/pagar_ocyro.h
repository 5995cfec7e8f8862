#pragma once
// Paying purchase orders and official receipts from the exercised journal entries of the
// accounting database: every document an entry's concept names that is still open is paid with
// that entry (an order in full with its ledger rows and its commitment released, PagarOC; a
// receipt exercised, PagarRO). Each document is paid in a transaction of its own: one that fails
// is rolled back and told through the database-error handler, stays open for the next run, and
// the run goes on.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "budget/comprometido.h"
#include "core/sesion.h"
#include "treasury/marcas/concepto_poliza.h"

namespace provexa::marcas {

// What the run tells while it goes: the entry it starts, the document it looks up (an order or a
// receipt, the item as written in the concept).
struct AvancePagoPolizas {
    std::function<void(const PolizaEjercicio&)> poliza;
    std::function<void(bool orden, const QString& elemento)> documento;
};

struct ResultadoPagoPolizas {
    int ordenes = 0;   // orders paid
    int recibos = 0;   // receipts exercised
    int fallas = 0;    // documents whose payment failed (told, rolled back)
};

// The run over the entries, on the context's company connection. Within an entry its orders are
// paid before its receipts, each in list order; an item that is not a whole number, or that names
// no open document, is passed over in silence. `asignado`: the ledger rows' assigned budget; by
// default read on the context's accounting connection once per account and cost centre in the run.
ResultadoPagoPolizas PagaDocumentosDePolizas(const ContextoSesion& ctx, const std::vector<PolizaEjercicio>& polizas,
                                             const AvancePagoPolizas& avance = {}, const FuenteAsignado& asignado = {});

// The run as the window starts it: the fields checked first (RevisaPagoPolizas), then the entries
// read on the context's accounting connection, which the window opened for the run, and the
// outcome told, with messages titled `titulo`.
struct DatosPagoPolizas {
    QDate inicio, fin;  // invalid: not a valid date
    QString tipo;
};
enum class FinPagoPolizas { Rechazada, SinPolizas, Terminada, SinConexion };
struct CorridaPagoPolizas {
    FinPagoPolizas fin = FinPagoPolizas::Rechazada;
    QString foco;  // Rechazada: the field that takes the focus
    ResultadoPagoPolizas resultado;
};
// The fields' checks alone, told: the refusal (with the field that takes the focus), none when the
// run may start.
std::optional<CorridaPagoPolizas> RevisaPagoPolizas(const DatosPagoPolizas& datos, const QString& titulo);
CorridaPagoPolizas PagarOCyRO(const ContextoSesion& ctx, const DatosPagoPolizas& datos, const QString& titulo,
                              const AvancePagoPolizas& avance = {});

namespace textos {
inline const QString kFechaInicioInvalida = QStringLiteral("Debe indicar una fecha de inicio valida.");
inline const QString kFechaFinalInvalida = QStringLiteral("Debe indicar una fecha final valida.");
inline const QString kFechasInvertidas = QStringLiteral("La fecha de inicio no puede ser mayor a la fecha final.");
inline const QString kSinTipoPoliza = QStringLiteral("No ha definido el tipo de poliza.");
inline const QString kSinRegistros = QStringLiteral("No se encontraron registros con el criterio seleccionado.");
inline const QString kProcesoTerminado = QStringLiteral("Proceso terminado con exito.");
inline const QString kTipoPolizaNoExiste =
    QStringLiteral("El tipo de póliza que está indicando no existe, favor de verificar");
inline QString ImporteOrdenExcedido(int32_t folio)
{
    return QStringLiteral("El importe de la Orden de Compra %1 excede el máximo que se puede guardar "
                          "(99,999,999,999,999.9999), Verifique...")
        .arg(folio);
}
}  // namespace textos

}  // namespace provexa::marcas
