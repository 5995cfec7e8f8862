#pragma once
// A supplier's answer to a request for quotation as the purchasing office types it: the lines
// with unit, brand, delivery days and price; the amounts, taxes and totals computed from them;
// and the checks of a line cell, of a header field and of the whole quotation before it is
// saved. Plain rules: the quotation window and its tests use them alike.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/valores.h"

namespace provexa::compras {

// The columns of the capture grid (the hidden ones are not shown by the window).
namespace columna_captura {
constexpr int kCodigo = 0;
constexpr int kDescripcion = 1;
constexpr int kCantidad = 2;
constexpr int kUnidad = 3;
constexpr int kMarca = 4;
constexpr int kTiempoEntrega = 5;
constexpr int kPrecio = 6;
constexpr int kImporte = 7;
constexpr int kVisibles = 8;
// The cursor passes over these: they are never typed in.
constexpr bool Saltada(int c) { return c == kCodigo || c == kDescripcion || c == kCantidad || c == kImporte; }
}  // namespace columna_captura

struct LineaCapturada {
    int32_t renglon = 0;   // SCOC_Renglon, kept as stored
    QString codigo;
    QString descripcion;
    Moneda cantidad;
    QString unidad;  // at most 8 characters
    QString marca;   // at most 10 characters
    int32_t tiempoEntrega = 0;
    Moneda precio;
    Moneda importe, impuesto, total;
    std::optional<Moneda> porcentajeImpuesto;  // nothing when the product has no tax type or rate
};

constexpr int kAnchoUnidadCaptura = 8;
constexpr int kAnchoMarcaCaptura = 10;
constexpr int kAnchoTiempoEntrega = 3;
constexpr int kAnchoPrecio = 11;

// The totals shown and, apart, the plain sums of the lines that the printout uses.
struct TotalesCotizacion {
    Moneda subtotal;
    Moneda impuesto;  // with the cent correction
    Moneda total;
    Moneda sumaImportes, sumaImpuestos, sumaTotales;  // before any correction
    // False when a line's amount or a sum leaves the money type: the figures are then no amount
    // (all 0 here) to show or print; the save refuses the quotation.
    bool cabe = true;
};

// Amount, tax and total of every line, then the totals: the amount rounded to cents, the tax to
// cents (`decimalesRedondeo` 2) or to four decimals; a grand total one cent above or below a
// whole amount is brought to it through the tax (never when there is no tax).
TotalesCotizacion CalculaTotales(std::vector<LineaCapturada>& lineas, int decimalesRedondeo);

// The header data the user types.
struct DatosCotizacion {
    QString cotizo;
    int32_t moneda = 0;
    QString formaPago;
    QString observaciones;
    QDate fecha;
    QTime hora;
    bool enCuadro = false;
};

// A refusal: the message and where the cursor goes.
struct FallaCotizacion {
    enum class Foco { Celda, Dato, Terminos } foco = Foco::Dato;
    QString mensaje;  // the first failure's, where the cursor goes
    int fila = 0;     // Celda: the line (0-based)
    int columna = 0;  // Celda: the grid column; Dato: the header field index
    QStringList faltas;            // every failure's message, in the order checked (mensaje first)
    bool faltanTerminos = false;  // the payment terms are among them
};

// What the checks of a quotation read: its lines and header as values, whether its payment terms
// were defined in their frame and whether the company needs no brand.
struct RevisionCotizacion {
    const std::vector<LineaCapturada>& lineas;
    const DatosCotizacion& datos;
    bool terminosDefinidos = false;
    bool exentoMarca = false;
};

// One named check of the quotation: it adds what it finds missing to the refusal (the first
// found takes the cursor). `alGuardar`: the save runs it too, on the value it is given, so what
// the window refuses a loader cannot store either. The terms frame's acceptance is the window's
// alone, and the save stores a blank brand as "N/A"; the amounts it checks as it stores them
// (ImportesGuardadosFallan).
struct PasoCotizacion {
    QString nombre;
    bool alGuardar = true;
    std::function<void(const RevisionCotizacion&, std::optional<FallaCotizacion>&)> revisa;
};
// The checks in the order the window names what is missing.
const std::vector<PasoCotizacion>& PasosCotizacion();
// Runs the checks (`soloAlGuardar`: only those the save runs); none when nothing is missing.
std::optional<FallaCotizacion> RevisaCotizacion(const RevisionCotizacion& v, bool soloAlGuardar);

// Checks before a save: every failure is named, in the order checked, and the first takes the
// cursor. `exentoMarca`: the brand is never required.
std::optional<FallaCotizacion> ValidaCotizacion(const std::vector<LineaCapturada>& lineas, const DatosCotizacion& d,
                                                bool terminosDefinidos, bool exentoMarca);

// Whether every amount a save stores as it stands fits its NUMERIC(18,4) column: each line's
// quantity, price, quantity × price, amount, tax and total (the refusal names the line), and the
// sums of the lines' amounts, taxes and totals.
std::optional<FallaCotizacion> ImportesGuardadosFallan(const std::vector<LineaCapturada>& lineas);

// The check of header field `indice` (0 who quoted, 1 currency, 2 form of payment, 3 remarks,
// 4 date, 5 time) as typed; the message of a refusal.
std::optional<QString> ValidaDatoCotizacion(int indice, const QString& texto);

// The check of a typed cell; the message of a refusal.
std::optional<QString> ValidaCeldaCotizacion(int columna, const QString& texto, bool exentoMarca);
// Whether the quantity (`esCantidad`) or the price typed in line `fila`, as its text, keeps the
// line's amount and the quotation's total within what the amount columns hold.
bool ImporteCotizacionCabe(const std::vector<LineaCapturada>& lineas, int fila, bool esCantidad, const QString& texto);

// The delivery days a cell of line i (0-based) starts editing with: from the second line on, a
// value below 1 takes the line above's.
int32_t TiempoEntregaInicial(const std::vector<LineaCapturada>& lineas, int i);

// The brand a line is saved with: trimmed, "N/A" when blank.
QString MarcaAGuardar(const QString& marca);

// The companies whose quotations need no brand.
bool ExentoDeMarca(const QString& nombreEmpresa);

namespace textos::captura {
inline const QString kTituloError = QStringLiteral("ERROR");
inline const QString kTituloMensaje = QStringLiteral("MENSAJE");
inline const QString kTituloGuardar = QStringLiteral("GUARDAR");
inline const QString kCantidadCelda = QStringLiteral("Debe de especificar la cantidad a cotizar...");
inline const QString kMarcaCelda = QStringLiteral("Debe de especificar la MARCA del producto...");
inline const QString kCantidadProducto = QStringLiteral("Debe de especificar CANTIDAD para el producto %1...");
inline const QString kImporteRenglonExcede = QStringLiteral(
    "El importe del renglón %1 excede el máximo que se puede guardar (99,999,999,999,999.9999); verifique la CANTIDAD y "
    "el PRECIO...");
inline const QString kTotalExcede = QStringLiteral(
    "El total de la cotización excede el máximo que se puede guardar (99,999,999,999,999.9999); verifique las "
    "CANTIDADES y los PRECIOS...");
inline const QString kMarcaProducto = QStringLiteral("Debe de especificar la MARCA para el producto %1...");
inline const QString kCotizo = QStringLiteral("Debe de especificar el nombre de la persona que cotizó...");
inline const QString kMoneda = QStringLiteral("Debe de especificar el tipo de moneda que se cotizó...");
inline const QString kFormaPago = QStringLiteral("Debe de especificar la forma de pago que se cotizó...");
// The payment terms are defined in their own frame, apart from the text box of the same name.
inline const QString kTerminosPago = QStringLiteral(
    "Debe de definir la forma de pago que se cotizó en el recuadro \"Forma de Pago\" y aceptarla con su botón OK...");
inline const QString kFecha = QStringLiteral("Debe de especificar la fecha en que se cotizó...");
inline const QString kHora = QStringLiteral("Debe de especificar la hora en que se cotizó...");
inline const QString kHoraCampo = QStringLiteral("Debe de especificar la HORA en que se cotizó...");
inline const QString kOrdenada = QStringLiteral("Ya se imprimió con la ORDEN DE COMPRA número.");
inline const QString kGuardarCambios = QStringLiteral("Desea guardar los cambios realizados ?...");
inline const QString kGuardada =
    QStringLiteral("Cotización guardada: consecutivo de compras %1, grupo %2, cotización %3 del proveedor %4.");
}  // namespace textos::captura

}  // namespace provexa::compras
