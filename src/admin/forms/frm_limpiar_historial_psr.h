#pragma once
// frmLimpiarHistorialPSR, "Limpiar Historial": clears the automatic reorder's history of one
// warehouse.

#include <QWidget>

namespace provexa {

namespace controles {
class sButton;
class sLabel;
class sText;
}  // namespace controles

class frmLimpiarHistorialPSR : public QWidget {
    Q_OBJECT
public:
    explicit frmLimpiarHistorialPSR(QWidget* padre = nullptr);

    // Limpiar: nothing without a warehouse; else the clean-up, "Listo", and each entry the
    // connection's error list holds.
    void Limpiar();

    controles::sText* txtAlmacen = nullptr;
    controles::sLabel* lblAlmacen = nullptr;
    controles::sButton* btnLimpiar = nullptr;
    controles::sButton* btnSalir = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool centrada_ = false;
};

}  // namespace provexa
