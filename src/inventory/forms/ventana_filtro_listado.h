#pragma once
// The frame of the stock listings' filter windows: the status, grouping and order options,
// "Imprimir" and "Salir" at the foot, and the help line cleared when the window closes. Each
// window lays out its own fields and options.

#include <QWidget>
#include <array>

class QLabel;
class QRadioButton;
class QVBoxLayout;

namespace provexa::controles {
class sButton;
}

namespace provexa::listados {

// "Imprimir" and "Salir" (which closes `ventana`) at the right of a row at the foot of `raiz`.
void CreaPieListado(QWidget* ventana, QVBoxLayout* raiz, controles::sButton*& imprimir, controles::sButton*& salir);

class VentanaFiltroListado : public QWidget {
    Q_OBJECT
public:
    std::array<QRadioButton*, 3> optEstatus{};
    std::array<QLabel*, 3> lblModo{};  // the options' captions; a click selects the option
    std::array<QRadioButton*, 6> OpcAgrupador{};
    std::array<QRadioButton*, 6> OpcOrden{};
    controles::sButton* IMPRIMIR = nullptr;
    controles::sButton* SALIR = nullptr;

protected:
    explicit VentanaFiltroListado(QWidget* padre) : QWidget(padre) {}

    void CreaPie(QVBoxLayout* raiz) { CreaPieListado(this, raiz, IMPRIMIR, SALIR); }
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace provexa::listados
