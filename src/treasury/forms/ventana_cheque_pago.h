#pragma once
// What the windows that pay by one cheque or transfer share: the folio, the date, the journal
// type and number, the accounting user, the bank account with its cheque or transfer number,
// the payee's account (F3 searches the chart of accounts) with the beneficiary it names, the
// concept, "Para abono en cuenta del beneficiario", the cancelled mark and the four buttons.
// Each window adds what it pays (a document grid, a list of days) and its own rules.

#include <QCheckBox>
#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "core/valores.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "treasury/forms/campos_poliza_pago.h"

class QGridLayout;

namespace provexa::pagos {

// The place of what is paid in the checks' order (see AvisaRechazo).
constexpr int kCampoRejillaPago = 9;

class VentanaChequePago : public QWidget {
    Q_OBJECT
public:
    // False when the company has no accounting database (told): the window does not open.
    bool Preparada() const { return preparada_; }

    controles::sText* txtFolio = nullptr;
    controles::sText* txtFecha = nullptr;
    controles::sText* txtTipo = nullptr;
    controles::sLabel* lblTipo = nullptr;
    controles::sText* txtNumero = nullptr;
    controles::sText* txtUsuario = nullptr;
    QList<controles::sText*> txtCtaBanco;
    controles::sLabel* lblCuentaBanco = nullptr;
    controles::sText* txtCheque = nullptr;
    QList<controles::sText*> txtCtaProveedor;
    controles::sLabel* lblCuentaProveedor = nullptr;
    controles::sText* txtBeneficiario = nullptr;
    controles::sText* txtConcepto = nullptr;
    QCheckBox* chkTransferencia = nullptr;
    QCheckBox* chkParaAbono = nullptr;
    controles::sButton* btnGenerar = nullptr;
    controles::sButton* btnCancelar = nullptr;
    controles::sButton* btnNuevo = nullptr;
    controles::sButton* btnSalir = nullptr;
    controles::sLabel* lblCancelado = nullptr;

    // The journal type typed: its name and the next number of the type.
    void CambiaTipo();
    // The transfer box clicked: the bank's next transfer or cheque number.
    void CambiaTransferencia();

protected:
    // The fields laid out in `Encabezado()`; `cuenta` is the caption of the payee's account.
    VentanaChequePago(const QString& nombre, const QString& titulo, const QString& cuenta, QWidget* padre);

    QGridLayout* Encabezado() const { return encabezado_; }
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
    QString CuentaBanco() const;
    QString CuentaProveedor() const;

    // The fields of a stored payout shown (`cuenta` names the payee's account member).
    template <typename D>
    void MuestraEncabezado(const D& d, QString D::*cuenta, bool cancelado)
    {
        Silencio s(silencio_);
        txtFecha->setText(d.fecha);
        txtTipo->setText(d.tipoPoliza);
        PonNombreTipo(d.tipoPoliza);
        txtNumero->setText(qlonglong(d.numeroPoliza));
        PonCuenta(txtCtaBanco, lblCuentaBanco, d.ctaBanco);
        txtCheque->setText(qlonglong(d.numeroCheque));
        PonCuenta(txtCtaProveedor, lblCuentaProveedor, d.*cuenta);
        txtConcepto->setText(d.concepto);
        txtBeneficiario->setText(d.beneficiario);
        chkTransferencia->setChecked(d.transferencia);
        chkParaAbono->setChecked(d.paraAbono);
        lblCancelado->setVisible(cancelado);
    }
    // The fields as typed, into the payout's data (`cuenta` and `nombre`: the payee's account
    // and its name members).
    template <typename D>
    void LeeEncabezado(D& d, QString D::*cuenta, QString D::*nombre) const
    {
        d.folio = TextoALargo(txtFolio->CurrentText());
        d.fecha = FechaCampoPago(txtFecha);
        d.tipoPoliza = txtTipo->CurrentText().trimmed().toUpper();
        d.nombreTipo = lblTipo->text();
        d.numeroPoliza = TextoALargo(txtNumero->CurrentText());
        d.usuario = TextoALargo(txtUsuario->CurrentText());
        d.ctaBanco = CuentaBanco();
        d.nombreBanco = lblCuentaBanco->text();
        d.numeroCheque = TextoALargo(txtCheque->CurrentText());
        d.*cuenta = CuentaProveedor();
        d.*nombre = lblCuentaProveedor->text();
        d.beneficiario = txtBeneficiario->CurrentText();
        d.concepto = txtConcepto->CurrentText();
        d.transferencia = chkTransferencia->isChecked();
        d.paraAbono = chkParaAbono->isChecked();
    }

    // Silences the fields' own handlers while the window writes them.
    class Silencio {
    public:
        explicit Silencio(bool& s) : s_(s), antes_(s) { s_ = true; }
        ~Silencio() { s_ = antes_; }
        Silencio(const Silencio&) = delete;
        Silencio& operator=(const Silencio&) = delete;

    private:
        bool& s_;
        bool antes_;
    };
    bool silencio_ = false;

private:
    void PonNombreTipo(const QString& tipo);
    void PonCuenta(const QList<controles::sText*>& cajas, controles::sLabel* nombre, const QString& cuenta);
    bool ParaAbonoInicial() const;
    void ModificadoNivel(bool banco, int i);
    void BuscaCuentaProveedor(int i);

    QGridLayout* encabezado_ = nullptr;
    bool preparada_ = true;
};

}  // namespace provexa::pagos
