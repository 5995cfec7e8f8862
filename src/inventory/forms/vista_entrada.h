#pragma once
// The pieces both purchase-receipt windows lay out alike: the header fields, the expenses with
// their totals, the supplier discounts, the figures under the grid, and how the figures show a
// receipt's labels. The windows keep their controls as members; these build and fill them.

#include <QString>
#include <array>

#include "inventory/receipts/entrada_compra.h"

class QGridLayout;
class QWidget;

namespace provexa::catalogos {
class RejillaDatos;
class VistaRejilla;
}  // namespace provexa::catalogos

namespace provexa::controles {
class sButton;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::entradas {

using CamposEntrada = std::array<controles::sText*, kCamposEntrada>;
using Label3Entrada = std::array<controles::sLabel*, 7>;

// The 23 header fields ("rtxtbox1(i)"): the date a date field, the keys and amounts numbers.
void CreaCamposEntrada(QWidget* padre, CamposEntrada& rtxtbox1);

// The folio, date, order and supplier fields in `g`, with the supplier's name label (returned).
controles::sLabel* ColocaGeneralesEntrada(QWidget* padre, QGridLayout* g, const CamposEntrada& rtxtbox1);

// The expense rows in `g` (headings in row 0, expense k in row k + 1: its name, amount, tax and
// the total label Label3(k)).
void ColocaGastosEntrada(QWidget* padre, QGridLayout* g, const CamposEntrada& rtxtbox1, Label3Entrada& Label3);

// The six supplier discounts in `g` (rows 0 to 3).
void ColocaDescuentosEntrada(QWidget* padre, QGridLayout* g, const CamposEntrada& rtxtbox1);

// The figures under the grid: the quantities, the discount, "TOTAL ENTRADA $" and the totals.
struct FigurasEntrada {
    std::array<controles::sLabel*, 2> lblTCant{};
    controles::sLabel* lblDescuento = nullptr;
    controles::sLabel* SubTotal = nullptr;
    controles::sLabel* Impuestos = nullptr;
    controles::sLabel* TOTAL = nullptr;
};
// Fills `g` with the figures; Label3(5) and (6) are created into `Label3`.
FigurasEntrada ColocaFigurasEntrada(QWidget* padre, QGridLayout* g, Label3Entrada& Label3);

// The invoice panel ("Facturas:"), hidden: its grid over `datos`, the payee's name, the total and
// "Aceptar".
struct PanelFacturasEntrada {
    controles::sFrame* fraFacturas = nullptr;
    catalogos::VistaRejilla* fgFacturas = nullptr;
    controles::sLabel* lblNombreDirectorio = nullptr;
    controles::sLabel* lblTotalFac = nullptr;
    controles::sButton* cmdAceptarFac = nullptr;
};
PanelFacturasEntrada ConstruyePanelFacturas(QWidget* padre, catalogos::RejillaDatos& datos);
// Shows the panel in front of the window, the cursor on invoice `fila` and the focus on its grid.
void MuestraPanelFacturas(QWidget* forma, const PanelFacturasEntrada& panel, catalogos::RejillaDatos& datos, int fila);

// Shows a receipt's labels.
void MuestraEtiquetasEntrada(const EtiquetasEntrada& et, controles::sLabel* lblProveedor, const Label3Entrada& Label3,
                             const FigurasEntrada& figuras);

}  // namespace provexa::entradas
