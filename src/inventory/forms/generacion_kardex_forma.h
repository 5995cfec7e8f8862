#pragma once
// GeneracionKARDEX: regenerates the kardex and balance rows from a start date on, for every
// product or the one typed, with a counter per pass and the product being computed. The run
// stays on the window's thread; while it runs both buttons are off and the window stays open.

#include <QWidget>
#include <array>
#include <memory>

class QProgressBar;

namespace provexa {
namespace controles {
class NewSkin;
class sButton;
class sLabel;
class sText;
}  // namespace controles
namespace ui {
class ActivacionVentana;
}
}  // namespace provexa

namespace provexa::inventario {

struct AvanceGeneracion;

class GeneracionKARDEX : public QWidget {
    Q_OBJECT
public:
    explicit GeneracionKARDEX(QWidget* padre = nullptr);
    ~GeneracionKARDEX() override;

    // The click of Procesar.
    void ProcesarClick();
    bool Procesando() const { return procesando_; }

    controles::NewSkin* NewSkin1 = nullptr;
    // 0 product, 1 start date, 2 end date.
    std::array<controles::sText*, 3> sText1{};
    // The lines of each pass: purchase receipts, other entries, other exits, requisitions,
    // requisition returns.
    std::array<controles::sLabel*, 5> sLabel3{};
    QProgressBar* ProgressBar1 = nullptr;
    controles::sLabel* lblProducto = nullptr;
    controles::sButton* Procesar = nullptr;
    controles::sButton* SALIR = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void CargaRango();
    void ReglaFechaMinima();
    void MuestraAvance(const AvanceGeneracion& a);
    void Habilita(bool si);

    bool procesando_ = false;
    std::unique_ptr<ui::ActivacionVentana> activacion_;
};

}  // namespace provexa::inventario
