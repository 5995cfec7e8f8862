#pragma once
// VDfrmReporteGastos: the account and cost centre of the expenses workbook level by level, the
// works programme's data its heading carries, and the button that stores those data, builds the
// workbook, saves it in the program folder and opens it.

#include <QList>
#include <QWidget>

#include "platform/sql/conexion.h"

class QGridLayout;

namespace provexa::controles {
class NewSkin;
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::obras {

class VDfrmReporteGastos : public QWidget {
    Q_OBJECT
public:
    explicit VDfrmReporteGastos(QWidget* padre = nullptr);

    void Imprime();

    // Where the workbook goes and whether it is opened (tests keep it closed).
    QString carpeta;
    bool abreLibro = true;
    QString ultimoArchivo;

    controles::NewSkin* Encabezado1 = nullptr;
    QList<controles::sText*> txtCuenta, txtCCosto;
    controles::sLabel *lblCuenta = nullptr, *lblCCosto = nullptr;
    controles::sText *txtFechaIni = nullptr, *txtFechaFin = nullptr, *txtFechaIniRep = nullptr,
                     *txtFechaFinRep = nullptr, *txtMinistrado = nullptr, *txtFechaImp = nullptr,
                     *TxtOficiodeAutorizacion = nullptr, *TxtTipodeInversion = nullptr, *TxtAcuerdo = nullptr;
    controles::sButton* btnIMPRIMIR = nullptr;

private:
    // The steps of the constructor: the account and cost-centre rows, the dates and the amount
    // (the next free row), the heading's texts.
    void RejillaNiveles(QGridLayout* g);
    int RejillaFechas(QGridLayout* g, int fila);
    void RejillaTextos(QGridLayout* g, int fila);
    // The level boxes of the account and cost-centre masks; false, with the message given, when a
    // mask is missing.
    bool CreaNiveles();
    void ConectaNiveles();
    void CambioCuenta(int i);
    void CambioCCosto(int i);

    sql::ConexionRef con_;
    int silencio_ = 0;
};

}  // namespace provexa::obras
