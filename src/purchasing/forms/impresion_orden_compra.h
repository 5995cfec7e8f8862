#pragma once
// The printing steps of a purchase order that the order window and the reprint window share:
// the layout chosen and read, the order dialog, and the reprint of an issued order (the
// question about its additional data, the dialog, the layout, the transaction, then the pages).

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "purchasing/generacion_orden.h"
#include "purchasing/impresion_orden.h"
#include "purchasing/totales_orden.h"
#include "ui/archivo_formato.h"

class QWidget;

namespace provexa::compras {

// The layout chosen for an order printout, read; nothing when the choice was cancelled or the
// layout cannot be used (the user was told).
using FormatoOrdenElegido = std::pair<QString, ui::FormatoLeido>;
std::optional<FormatoOrdenElegido> EligeFormatoOrden(QWidget* padre);
// The pages of the order on the report printer.
void ImprimeOrdenImpresa(const FormatoOrdenElegido& formato, orden::OrdenImpresa o);
// The order dialog with `inicial` proposed; nothing when it was cancelled.
std::optional<orden::DatosAdicionalesOrden> PideDatosOrden(const orden::DatosAdicionalesOrden& inicial, int32_t solicitud,
                                                           QWidget* padre);

// The order dialog's proposal for a new order dated `fecha`: the next free folio and the counter
// file's signers; nothing when the folio could not be read.
std::optional<orden::DatosAdicionalesOrden> PropuestaOrdenNueva(const QDate& fecha, const orden::FirmasOrden& firmas);

// What the window does after issuing an order.
enum class TrasEmisionOrden { Emitida, Reanudar, Restaurar };
// Tells the user how the issue ended (a folio taken meanwhile, no lines, a document changed
// elsewhere, a failure); a budget refusal through `avisaSinPresupuesto`, the window's own notice.
TrasEmisionOrden AvisaEmisionOrden(const orden::ResultadoGeneracion& r, const std::function<void()>& avisaSinPresupuesto,
                                   const QString& titulo);

// An issued order as a window shows it.
struct OrdenMostrada {
    const orden::OrdenCompraCargada& orden;
    const orden::TotalesOrden& totales;
    int tipoOrden = 0;
    int32_t almacen = 0;  // the warehouse field
    int32_t entrega = 0;  // the delivery the window stands for
};

struct ResultadoReimpresionOrden {
    bool hecha = false;  // printed and recorded; else abandoned (the user cancelled or was told)
    std::optional<orden::DatosAdicionalesOrden> cambio;  // the additional data changed
    std::optional<int64_t> version;                      // the order's row version after the reprint
};

// The printed order of `folio` with these data, read from the database; no result when the
// reading failed (the error told).
using OrdenImpresaDe =
    std::function<std::optional<orden::OrdenImpresa>(int32_t folio, const orden::DatosAdicionalesOrden& datos)>;

// Prints order `o.folioOrdenExistente` again, delivered at `entrega`: asks whether to change its
// additional data (the dialog proposes the counter file's signers `firmas`), lets the user choose
// the layout, records the reprint in one transaction and then prints the pages `impresaDe` gives,
// with the signers the order stored.
ResultadoReimpresionOrden ReimprimeOrdenEmitida(const orden::OrdenCompraCargada& o, int32_t entrega,
                                                const orden::FirmasOrden& firmas, const OrdenImpresaDe& impresaDe,
                                                QWidget* padre);
// The same for an order issued from a quotation, as window `m` shows it.
ResultadoReimpresionOrden ReimprimeOrdenEmitida(const OrdenMostrada& m, const orden::FirmasOrden& firmas, QWidget* padre);

}  // namespace provexa::compras
