#pragma once
// frmCatLinea, "Catálogo de LINEAS": the window of the printed classification tree. The user
// types a key list per level, ticks the lower levels to include (the ticks stay nested) and
// chooses the order; Imprimir hands the fields to the report and shows back the lists as the
// report read them.

#include <QWidget>

class QGridLayout;
class QRadioButton;

namespace provexa::controles {
class sButton;
class sCheck;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::catalogos {

class FrmCatLinea : public QWidget {
    Q_OBJECT
public:
    explicit FrmCatLinea(QWidget* padre = nullptr);

    // The list fields of the four levels, their labels and the check boxes of levels 2 to 4
    // (entry 0 of the boxes is unused).
    controles::sText* RtxtLIN;
    controles::sText* RtxtSLI;
    controles::sText* RtxtSSL;
    controles::sText* RtxtSSS;
    controles::sLabel* lblLIN;
    controles::sLabel* lblSLI;
    controles::sLabel* lblSSL;
    controles::sLabel* LblSSS;
    controles::sCheck* chkSLI;
    controles::sCheck* chkSSL;
    controles::sCheck* chkSSS;
    controles::sLabel* lblCasilla;
    controles::sLabel* Label5;
    controles::sFrame* Frame1;
    QRadioButton* Option1_1;  // "Numérico"
    QRadioButton* Option1_2;  // "Alfabético"
    controles::sButton* Imprimir;
    controles::sButton* Salir;

    void ImprimirClick();
    void SalirClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ConstruyeNiveles(QGridLayout* rejilla);
    void MuestraNivelesEnUso();
    void CasillaCambiada(int nivel);
    bool cambiandoCasillas_ = false;
};

}  // namespace provexa::catalogos
