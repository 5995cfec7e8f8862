#pragma once
// The parts every stock document's window lays out alike: the ALTA / ACTUALIZADA / DADO DE BAJA
// banners and the foot under the lines (the line count, the quantity and amount totals, the
// print and process buttons and the record toolbar). Each window places them in its own layout.

#include <QString>
#include <optional>

class QGridLayout;
class QVBoxLayout;
class QWidget;

namespace provexa::controles {
class sLabel;
}

namespace provexa::ui {
class BtnBarra;
class BotonMultiEstilo;
}  // namespace provexa::ui

namespace provexa::stock {

struct BannersVentanaStock {
    controles::sLabel* alta = nullptr;         // "MensajeALTA"
    controles::sLabel* actualizada = nullptr;  // "MensajeACTUALIZADA"
    controles::sLabel* baja = nullptr;         // "MensajeBAJA"
};

// The three banners of `ventana`, red and bold, hidden until the window shows its document.
BannersVentanaStock CreaBannersVentanaStock(QWidget* ventana);

struct PieVentanaStock {
    controles::sLabel* renglones = nullptr;  // "lblRenglones"
    controles::sLabel* cantidad = nullptr;   // "lblTCant(0)"
    controles::sLabel* total = nullptr;      // "TOTAL"
    ui::BotonMultiEstilo* imprimir = nullptr;  // "btnIMPRIMIR", captioned `textoImprimir`
    ui::BotonMultiEstilo* procesar = nullptr;  // "btnPROCESAR"
    ui::BtnBarra* barra = nullptr;             // "BtnBarra1"
};

// The foot added at the bottom of `raiz`; the totals are at least `anchoTotales` pixels wide.
PieVentanaStock CreaPieVentanaStock(QWidget* ventana, QVBoxLayout* raiz, const QString& textoImprimir,
                                    int anchoTotales);

// The warehouse catalogue (Localizar on INV_Almacen) headed `titulo`, keys up to `largo` digits,
// in key (`porClave`) or name order: the warehouse chosen, or nothing.
struct AlmacenElegido {
    int clave = 0;
    QString nombre;
};
std::optional<AlmacenElegido> EligeAlmacenStock(QWidget* padre, const QString& titulo, int largo, bool porClave);

// A header row of `g` at `fila`: the caption, the key field and the name shown beside it. The key
// field never narrows below its digits, however long the name.
void FilaClaveStock(QGridLayout* g, int fila, QWidget* etiqueta, QWidget* campo, QWidget* nombre);

// Enter moves from `control` (an option or a check box) to the next control and Esc to the
// previous one, as the capture fields do.
void NavegaConEnter(QWidget* control);

}  // namespace provexa::stock
