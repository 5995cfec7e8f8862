#pragma once
// Cheques handed to the cash desk and delivered to suppliers. A cash-desk list (folio) takes
// issued cheques ('G' to 'C', its rows '') and is cancelled whole (rows 'B', cheques back to
// 'G') while none of its cheques is delivered. A delivery day (date) takes cheques at the cash
// desk (cheque and its list row to 'E'); saving a day again first gives the cheques of its old
// rows back to the cash desk. Every save and cancellation is one transaction under the payout
// turn, claiming each cheque and row by the state it expects, so one cheque is never in two
// lists or two days.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "core/valores.h"
#include "treasury/pagos/lista_documentos.h"

namespace provexa::pagos {

namespace columna_cheques {
constexpr int kFolio = 0;
constexpr int kTipo = 1;
constexpr int kNumero = 2;
constexpr int kFecha = 3;
constexpr int kBeneficiario = 4;
constexpr int kImporte = 5;
}  // namespace columna_cheques

// The six columns of both grids of the cheque windows, keyed by the cheque folio.
DefinicionLista DefinicionListaCheques(const QString& titulo);
// The cheque folios of the list's rows, in their order.
std::vector<int32_t> FoliosDeCheques(const std::vector<QStringList>& renglones);

// The search filters; blank texts and 0 numbers filter nothing.
struct FiltroCheques {
    QString tipo;
    int32_t numero = 0;  // journal-entry number
    int32_t cheque = 0;  // cheque or transfer number
    QString concepto;
    QString beneficiario;
};
// Issued cheques ('G'), as grid rows; nothing after a reported failure.
std::optional<std::vector<QStringList>> BuscaChequesGenerados(const ConexionRef& con, const FiltroCheques& f);
// Cheques at the cash desk (list row ''), as grid rows; the concept is the cheque's.
std::optional<std::vector<QStringList>> BuscaChequesEnCaja(const ConexionRef& con, const FiltroCheques& f);

// --- Cash-desk lists ---

// The highest list folio (cancelled lists too) + 1; 0 after a reported failure.
int32_t SiguienteFolioListaCaja(const ConexionRef& con);

struct ListaCaja {
    QDate fecha;
    bool cancelado = false;
    std::vector<QStringList> renglones;
};
// The stored list of the folio; nothing when there is none (`ok` false after a reported failure).
std::optional<ListaCaja> LeeListaCaja(const ConexionRef& con, int32_t folio, bool& ok);

enum class CampoLista { Folio, Fecha, Busqueda, Lista };
struct RechazoLista {
    QString mensaje;
    CampoLista campo;
};
// Grabar's checks in their order (`cancelado`: a cancelled list is shown). `total` tells whether
// any cheque was chosen: none when their amounts sum past the money type.
std::optional<RechazoLista> ValidaListaCaja(int32_t folio, const QDate& fecha, const std::optional<Moneda>& total, bool cancelado);

struct ResultadoEntrega {
    // Modificado: a row changed at another workstation since it was loaded or checked.
    enum class Estado { Guardado, Rechazado, Modificado, Falla };
    Estado estado = Estado::Falla;
    int32_t folio = 0;  // the list folio stored
    QString mensaje;    // Rechazado: a cheque no longer available
};
// Saves a new list: the folio given, or the highest + 1 when another list took it meanwhile;
// each cheque claimed from 'G' to 'C', the rows with the cheques' stored values, the audit
// entry. Nothing is stored on a refusal or a failure (reported).
ResultadoEntrega GuardaListaCaja(const ConexionRef& con, long usuario, int32_t folio, const QDate& fecha,
                                 const std::vector<int32_t>& cheques, const QString& textoTotal);
// Cancelar: asks the two questions, then cancels the stored list unless one of its cheques was
// delivered; shows the outcome. True when cancelled.
bool CancelaListaCaja(const ConexionRef& con, long usuario, int32_t folio, const QString& textoTotal);

// --- Delivery days ---

// The day's stored list, as grid rows (none: an empty list); nothing after a reported failure.
std::optional<std::vector<QStringList>> LeeDiaEntrega(const ConexionRef& con, const QDate& fecha);
std::optional<RechazoLista> ValidaDiaEntrega(const QDate& fecha, const std::optional<Moneda>& total);
// Saves the day's list. `cargados`: the cheques the window loaded for the day (empty for a new
// day); the day must still hold exactly those (else Modificado). Its old rows are undone and
// deleted, then each cheque claimed at the cash desk and written 'E'.
ResultadoEntrega GuardaDiaEntrega(const ConexionRef& con, long usuario, const QDate& fecha, const std::vector<int32_t>& cheques,
                                  const std::vector<int32_t>& cargados, const QString& textoTotal);

// --- Printout ---

struct ImpresionCheques {
    QString titulo;  // the title before the date
    QDate fecha;
    std::optional<int32_t> folio;  // the folio line (cash-desk lists)
    bool cancelado = false;
    bool firma = false;  // the "Recibió" signature line
    std::vector<QStringList> renglones;
};
// Prints the list through the report printer; false when it could not be delivered.
bool ImprimeListaCheques(const ImpresionCheques& p);

namespace textos_cheques_entregados {
inline const QString kTituloCaja = QStringLiteral("Cheques entregados a caja");
inline const QString kTituloProveedor = QStringLiteral("Cheques entregados al proveedor");
inline const QString kFaltaFolio = QStringLiteral("Debe indicar el folio.");
inline const QString kFaltaFecha = QStringLiteral("Debe indicar la fecha.");
inline const QString kFaltaFechaCaja = QStringLiteral("Debe indicar la fecha de la entrega de los cheques a caja.");
inline const QString kFaltaFechaProveedor =
    QStringLiteral("Debe indicar la fecha de la entrega de los cheques a proveedores.");
inline const QString kFaltaCheques = QStringLiteral("Debe seleccionar por lo menos un cheque.");
inline const QString kListaCancelada = QStringLiteral("El listado de cheques entregados a caja está cancelado.");
inline const QString kDuplicado = QStringLiteral("El cheque ya esta agregado.");
inline const QString kQuitar = QStringLiteral("¿Desea quitar el cheque de la lista de entregrados?");
inline const QString kGuardadaCaja = QStringLiteral("Listado de cheques entregados a caja guardado con éxito.");
inline const QString kPregunta1 = QStringLiteral("¿Está seguro que desea cancelar el listado de Cheques para Caja?");
inline const QString kPregunta2 =
    QStringLiteral("Sí cancela el listado de Cheques ya no podrá recuperarlo, ¿Aun así desea cancelarlo?");
inline const QString kNoCancelable =
    QStringLiteral("No puede cancelar el listado de Cheques porque alguno ya fue entregado.");
inline const QString kCancelada =
    QStringLiteral("Listado de Cheques cancelado con éxito.\n\nDebe hacer la lista de nuevo para entregar a caja.");
inline const QString kGuardadaProveedor =
    QStringLiteral("Listado de cheques entregados a Proveedores guardado con éxito.");
inline const QString kImpresionCaja = QStringLiteral("Listado de Cheques entregados a Caja el ");
inline const QString kImpresionProveedor = QStringLiteral("Listado de Cheques entregados a Proveedores el ");
QString NoDisponible(int32_t cheque);
// The note added to the success message when the list was stored under another folio.
QString FolioCambiado(int32_t tecleado, int32_t guardado);
}  // namespace textos_cheques_entregados

}  // namespace provexa::pagos
