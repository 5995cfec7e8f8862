#pragma once
// ZTraspasoPROD, ZTraspasoPROV and ZTraspasoLINSUB: the windows of the catalogue loaders, one
// layout for the three: the file they read and its folder, the progress line, the start and end times (products
// and lines), the supplier loader's "delete first" check box, and the two buttons.

#include <QWidget>

#include "exchange/traspasos/traspaso_catalogos.h"

class QLabel;

namespace provexa::controles {
class sButton;
class sCheck;
}  // namespace provexa::controles

namespace provexa::traspasos {

class ZTraspasoCatalogo : public QWidget {
    Q_OBJECT
public:
    explicit ZTraspasoCatalogo(CatalogoTraspaso tipo, QWidget* padre = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblCarpeta = nullptr;  // the folder the file is read from
    QLabel* lblTini = nullptr;
    QLabel* lblTfin = nullptr;
    controles::sCheck* Check1 = nullptr;
    controles::sButton* btnPROCESAR = nullptr;
    controles::sButton* btnSALIR = nullptr;

    // "Procesar": the question, then the run; the window closes after it.
    void Procesa();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    CatalogoTraspaso tipo_;
};

}  // namespace provexa::traspasos
