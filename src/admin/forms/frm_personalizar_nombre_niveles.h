#pragma once
// frmPersonalizarNombreNiveles: the names of the account and cost-centre levels of the company
// and the level up to which account names are printed. One box per level of the masks the
// window reads when it opens.

#include <QList>
#include <QWidget>

class QLabel;

namespace provexa {

namespace controles {
class sButton;
class sText;
}  // namespace controles

class frmPersonalizarNombreNiveles : public QWidget {
    Q_OBJECT
public:
    explicit frmPersonalizarNombreNiveles(QWidget* padre = nullptr);

    // btnGrabar: true when the names were stored.
    bool Graba();

    QList<controles::sText*> txtCuenta;
    QList<QLabel*> lblCuenta;
    QList<controles::sText*> txtCentroCosto;
    QList<QLabel*> lblCCosto;
    controles::sText* txtNivel = nullptr;
    controles::sButton* btnGrabar = nullptr;
    controles::sButton* btnSalir = nullptr;

    int NivelesCuenta() const { return nivelesCuenta_; }
    int NivelesCCosto() const { return nivelesCCosto_; }

private:
    void Carga();

    int nivelesCuenta_ = 0;  // 0: no account mask was read
    int nivelesCCosto_ = 0;
};

}  // namespace provexa
