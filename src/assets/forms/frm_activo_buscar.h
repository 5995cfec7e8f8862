#pragma once
// frmActivo_Buscar: finds an asset by key, inventory number or description and hands the one
// picked back in gActivoBuscado and gActivoBuscadoDesc.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace provexa::activos {

class frmActivo_Buscar : public QDialog {
    Q_OBJECT
public:
    explicit frmActivo_Buscar(QWidget* padre = nullptr);
    ~frmActivo_Buscar() override;

    QLineEdit* txtBuscar = nullptr;
    QTableWidget* FG = nullptr;
    QLabel* lblNoEncontrado = nullptr;
    QPushButton* btnBuscar = nullptr;
    QPushButton* btnSalir = nullptr;

    // The search of the text in the box.
    void Busca();
    // Takes the grid's current row, when it holds an asset, and closes.
    void Elige();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QString buscado_;
    bool centrado_ = false;
};

}  // namespace provexa::activos
