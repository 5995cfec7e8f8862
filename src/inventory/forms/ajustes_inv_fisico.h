#pragma once
// AjustesInvFisico: the window that applies the count differences to the theoretical stock.

#include <QWidget>

namespace provexa::controles {
class sButton;
class sLabel;
}  // namespace provexa::controles

namespace provexa::conteo {

class AjustesInvFisico : public QWidget {
    Q_OBJECT
public:
    explicit AjustesInvFisico(QWidget* padre = nullptr);

    controles::sLabel* Label1 = nullptr;
    controles::sButton* Actualizar = nullptr;
    controles::sButton* SALIR = nullptr;

private:
    void Procesar();
};

}  // namespace provexa::conteo
