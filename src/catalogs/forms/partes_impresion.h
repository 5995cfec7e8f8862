#pragma once
// The parts the printed-catalogue windows build alike: the order frame and the row of the
// Imprimir and Salir buttons. Each window keeps its own names for them, as its handlers and
// the callers that open it by name expect.

#include <QString>

class QHBoxLayout;
class QRadioButton;
class QWidget;

namespace provexa::controles {
class sButton;
class sFrame;
}  // namespace provexa::controles

namespace provexa::catalogos {

// The order frame ("Frame1"): "Numérico", chosen, and "Alfabético", side by side with their
// help, painted as options without the focus; the window watches their focus to paint them.
controles::sFrame* MarcoOrden(QWidget* ventana, const QString& titulo, QRadioButton*& numerico,
                              QRadioButton*& alfabetico);

// The Imprimir and Salir buttons at the right of a row; returns the row for the window's layout.
QHBoxLayout* FilaImprimirSalir(QWidget* ventana, controles::sButton*& imprimir, controles::sButton*& salir,
                               const QString& nombreSalir = QStringLiteral("Salir"));

}  // namespace provexa::catalogos
