#pragma once
// frmActivo_PersonalImp: the choices of the printed list of employees who hold assets (one
// direction and department, or those without either) and its print button.

#include <QWidget>

class QCheckBox;
class QPushButton;

namespace provexa::controles {
class sText;
}

namespace provexa::activos {

class frmActivo_PersonalImp : public QWidget {
    Q_OBJECT
public:
    explicit frmActivo_PersonalImp(QWidget* padre = nullptr);

    controles::sText* txtDireccion = nullptr;
    controles::sText* txtDepartamento = nullptr;
    QCheckBox* chkSinDireccion = nullptr;
    QCheckBox* chkSinDepartamento = nullptr;
    QPushButton* cmdImprimir = nullptr;
    QPushButton* cmdSalir = nullptr;

    void Imprime();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace provexa::activos
