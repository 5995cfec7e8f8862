#pragma once
// DiferenciasInvFisico: the window of the count differences of one warehouse and their
// printout.

#include <QRadioButton>
#include <QWidget>
#include <array>

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::conteo {

class DiferenciasInvFisico : public QWidget {
    Q_OBJECT
public:
    explicit DiferenciasInvFisico(QWidget* padre = nullptr);

    controles::sText* sText1 = nullptr;
    std::array<controles::sLabel*, 2> sLabel2{};
    controles::sLabel* sLabel1 = nullptr;
    std::array<QRadioButton*, 3> Option2{};
    std::array<QRadioButton*, 2> Option1{};
    controles::sButton* IMPRIMIR = nullptr;
    controles::sButton* SALIR = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void BuscaAlmacen(bool porClave);
    void Imprimir();
    int Almacen() const;
};

}  // namespace provexa::conteo
