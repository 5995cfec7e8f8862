#pragma once
// What the windows that pay by one cheque or transfer share: besides the journal entry's fields
// of every bank payment, the cheque or transfer number of the bank account, the payee's account
// (F3 searches the chart of accounts) with the beneficiary it names, "Para abono en cuenta del
// beneficiario" and the four buttons.
// Each window adds what it pays (a document grid, a list of days) and its own rules.

#include <QCheckBox>
#include <QList>
#include <QString>
#include <cstdint>

#include "treasury/forms/ventana_poliza_banco.h"

namespace provexa::pagos {

// The place of what is paid in the checks' order (see AvisaRechazo).
constexpr int kCampoRejillaPago = 9;

class VentanaChequePago : public VentanaPolizaBanco {
    Q_OBJECT
public:
    controles::sText* txtCheque = nullptr;
    QList<controles::sText*> txtCtaProveedor;
    controles::sLabel* lblCuentaProveedor = nullptr;
    controles::sText* txtBeneficiario = nullptr;
    QCheckBox* chkTransferencia = nullptr;
    QCheckBox* chkParaAbono = nullptr;
    controles::sButton* btnGenerar = nullptr;
    controles::sButton* btnCancelar = nullptr;
    controles::sButton* btnNuevo = nullptr;
    controles::sButton* btnSalir = nullptr;

    // The transfer box clicked: the bank's next transfer or cheque number.
    void CambiaTransferencia();

protected:
    // The fields laid out in `Encabezado()`; `cuenta` is the caption of the payee's account.
    VentanaChequePago(const QString& nombre, const QString& titulo, const QString& cuenta, QWidget* padre);

    // The level boxes of both accounts built from the account mask, and the fields proposed as
    // at opening. False (the window does not open) when the company has no accounting database.
    bool PreparaContabilidad();
    // Today's date, type "E" and its next number, the bank's next number (the bank account and
    // the transfer box stay), "Para abono" as at opening, the payee's account, the concept and
    // the beneficiary emptied, the accounting user, the cancelled mark hidden.
    void LimpiaEncabezado();
    void HabilitaEncabezado(bool habilitar);
    // A refusal of Generar told, the focus on its field: `campo` is the field's place in the
    // checks' order (folio, date, type, number, user, bank, cheque, payee's account,
    // beneficiary, then `rejilla`, what is paid).
    void AvisaRechazo(const QString& mensaje, int campo, QWidget* rejilla);
    QString CuentaProveedor() const;

    // The fields of a stored payout shown (`cuenta` names the payee's account member).
    template <typename D>
    void MuestraEncabezado(const D& d, QString D::*cuenta, bool cancelado)
    {
        MuestraPoliza(d, cancelado);
        Silencio s(silencio_);
        txtCheque->setText(qlonglong(d.numeroCheque));
        PonCuentaProveedor(d.*cuenta);
        txtBeneficiario->setText(d.beneficiario);
        chkTransferencia->setChecked(d.transferencia);
        chkParaAbono->setChecked(d.paraAbono);
    }
    // The fields as typed, into the payout's data (`cuenta` and `nombre`: the payee's account
    // and its name members).
    template <typename D>
    void LeeEncabezado(D& d, QString D::*cuenta, QString D::*nombre) const
    {
        d.folio = TextoALargo(txtFolio->CurrentText());
        LeePoliza(d);
        d.numeroCheque = TextoALargo(txtCheque->CurrentText());
        d.*cuenta = CuentaProveedor();
        d.*nombre = lblCuentaProveedor->text();
        d.beneficiario = txtBeneficiario->CurrentText();
        d.transferencia = chkTransferencia->isChecked();
        d.paraAbono = chkParaAbono->isChecked();
    }

    void BancoElegido(const QString& cuenta) override;

private:
    void PonCuentaProveedor(const QString& cuenta);
    bool ParaAbonoInicial() const;
    void ModificadoProveedor(int i);
    void BuscaCuentaProveedor(int i);
};

}  // namespace provexa::pagos
