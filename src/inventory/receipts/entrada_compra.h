#pragma once
// The purchase receipt as its form shows it, without widgets: the 23 header fields as texts,
// the freight option, the labels, and the grid rows of 20 columns. The folio of a new one, the
// navigation reads, clearing the form, the live totals and the checks of what was typed work on
// this model; the form copies it to its controls and back. What is saved, posted or printed is
// the receipt as values (documento_entrada.h), made from these texts once; a stored receipt is
// read as those values and these texts made from them.

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "inventory/receipts/totales_entrada.h"

namespace provexa::entradas {

struct DocumentoEntrada;

constexpr int kForClaveEntrada = 1;  // CEC_ForClave of every purchase receipt
constexpr int kCamposEntrada = 23;
constexpr int kColumnasEntrada = 20;
constexpr int kRenglonesIniciales = 100;

// The header fields (rtxtbox1 indexes).
namespace campo {
constexpr int kFolio = 0, kFecha = 1, kOrden = 2, kProveedor = 3;
constexpr int kFlete = 4, kIvaFlete = 5;  // expense k: 4 + 2k amount, 5 + 2k tax
constexpr int kPrimerDescuento = 14;      // 14 to 19
constexpr int kReferencia = 20, kPorcentajeVenta = 21, kObservaciones = 22;
}  // namespace campo

// The grid columns.
namespace col {
constexpr int kAlmacen = 0, kProducto = 1, kDescripcion = 2, kPendiente = 3, kRecibido = 4, kCosto = 5, kImporte = 6,
              kPorIva = 7, kUnidad = 8, kClaveIva = 9, kIva = 10, kEstatus = 11, kAcumulado = 12, kPorDescuento = 13,
              kDescuento = 14, kProrrateo = 15, kPrecioVenta = 16, kCuenta = 17, kCCosto = 18, kPartida = 19;
}  // namespace col

enum class Flete { Ninguno, Facturado, PorPagar };

using RenglonEntrada = std::array<QString, kColumnasEntrada>;

// What the labels of the receipt show.
struct EtiquetasEntrada {
    QString nombreProveedor;
    std::array<QString, 7> label3;  // 0..4 expense totals, 5 "TOTAL ENTRADA $", 6 discount
    bool descuentoVisible = false;  // "Descuento" and Label3(6)
    QString subTotal, impuestos, total;
    std::array<QString, 2> tCant;  // lblTCant(0) received, (1) pending
};

struct EntradaCompra {
    std::array<QString, kCamposEntrada> campos;
    // Discount fields 14 to 19 enabled (a loaded 0 leaves its field empty and disabled).
    std::array<bool, 6> descuentoHabilitado{true, true, true, true, true, true};
    Flete flete = Flete::Facturado;  // a stored receipt without freight: Ninguno
    QString estatus;                  // '' captured, 'A' posted, 'B' cancelled
    bool proveedorExtranjero = true;  // PRO_TipoProveedor 3: import and customs fields open
    EtiquetasEntrada etiquetas;
    std::vector<RenglonEntrada> renglones = std::vector<RenglonEntrada>(kRenglonesIniciales);
    int lineas = 0;  // grid lines in use
    // The order line each grid row moves (ORDC_Renglon; 0: none, a line typed by hand), parallel
    // to `renglones`.
    std::vector<int32_t> renglonesOrden = std::vector<int32_t>(kRenglonesIniciales);
    std::optional<int64_t> version;  // VersionFila of the stored header loaded; none for a new one

    int32_t Folio() const { return campos[campo::kFolio].trimmed().toInt(); }
};

// A stored header read: nothing found is not a failure.
struct LecturaEntrada {
    bool ok = false;  // false: the database failed (already reported by the handler)
    std::optional<EntradaCompra> entrada;
};

enum class Navegacion { Primero, Anterior, Siguiente, Ultimo };

// The receipt whose header row `cuerpo` holds, with its supplier, its lines and their products'
// descriptions (one read) and its totals, as the form shows them; no receipt when `cuerpo` is at
// its end.
LecturaEntrada CargaEntrada(const ConexionRef& con, const RecordsetRef& cuerpo);
// The receipt of company `empresa` with that folio, with its supplier, lines and totals.
LecturaEntrada LeeEntrada(const ConexionRef& con, int empresa, int32_t folio);
// The first, previous, next or last receipt of company `empresa`, from `folioActual`.
LecturaEntrada LeeNavegacion(const ConexionRef& con, int empresa, Navegacion nav, int32_t folioActual);

// The folio proposed for a new receipt: the company's highest of format 1 plus one, or 1.
std::optional<int32_t> ProponeFolioEntrada(const ConexionRef& con, int empresa);
// Proposes and reserves the folio for this workstation: the folio it holds, past the folios
// other workstations hold. Empty after a database failure (left for the caller's handler).
std::optional<int32_t> NuevoFolioEntrada(const ConexionRef& con, int empresa);
// Frees every receipt folio this workstation holds for company `empresa`.
bool LiberaFolioEntrada(const ConexionRef& con, int empresa);

// A receipt typed under a folio that does not exist: a new one dated `hoy`, nothing reserved.
EntradaCompra EntradaNueva(int32_t folio, const QDate& hoy);

// Empties fields 2 to 22, the line cells and the labels (the folio and the date stay).
void LimpiaPantalla(EntradaCompra& e);

// The line check of a save: from row 0, a row with a warehouse and no quantity fails (its
// message shown); the first row without a warehouse ends the check.
bool ValidaDatos(const std::vector<RenglonEntrada>& renglones);
// A receipt is saved only with a date: without one (empty or not a date) the refusal is shown.
bool ValidaFechaEntrada(const EntradaCompra& e);
// The caption of expense k (0 freight to 4 customs agency).
QString NombreGastoEntrada(int k);
// An expense or its tax of the receipt read from the window (DocumentoDe) below zero is refused
// (its message shown): the field index of the first such, -1 when none.
int GastoNegativo(const DocumentoEntrada& d);

// The totals of the rows and header as the form computes them (TotalesPantalla of the receipt
// read once), written into the rows (columns 10, 14 and 15) and the labels.
TotalesEntrada AplicaTotales(EntradaCompra& e);
void EscribeTotales(const TotalesEntrada& t, EtiquetasEntrada& etiquetas);

// The first line (1 on) whose quantity, cost, amount, tax, total or percentages do not fit their
// columns, or whose quantity × cost does not; 0 when a header figure or total does not; none when
// everything the save stores fits: the mark of the receipt read from these texts
// (DocumentoDe(e).tecleadoFueraDeColumna).
std::optional<int> ImporteFueraDeColumnaEntrada(const EntradaCompra& e);

// An amount typed or shown in an expense field ("" for 0, else "#,##0.00").
QString TextoCampoImporte(Moneda m);

namespace textos {
inline const QString kNoExiste = QStringLiteral("** NO EXISTE **");
inline const QString kDatosIncompletos = QStringLiteral("Los datos están incompletos");
inline const QString kFechaRequerida = QStringLiteral("La fecha es un dato requerido. Favor de verificar su captura...");
inline QString RenglonExcede(int renglon)
{
    return QStringLiteral("El importe del renglón %1 excede el máximo que se puede guardar (99,999,999,999,999.9999); "
                          "verifique la CANTIDAD y el COSTO...")
        .arg(renglon);
}
inline const QString kTotalExcede = QStringLiteral(
    "El total de la entrada excede el máximo que se puede guardar (99,999,999,999,999.9999); verifique las "
    "CANTIDADES, los COSTOS y los GASTOS...");
inline QString GastoNegativo(const QString& gasto)
{
    return QStringLiteral("El importe de ") + gasto + QStringLiteral(" no puede ser negativo, Verifique....");
}
}  // namespace textos

}  // namespace provexa::entradas
