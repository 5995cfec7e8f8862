#pragma once
// What the windows that pay from one bank account with a journal entry share: the folio, the
// date, the journal type with its name and number, the accounting user, the bank account's
// level boxes with its name, the concept and the cancelled mark; the first three rows of their
// layout, the bank account's boxes built from the account mask, the journal type typed, and the
// shared fields shown from and read into a payment's data.

#include <QList>
#include <QString>
#include <QWidget>

#include "core/valores.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "treasury/forms/campos_poliza_pago.h"

class QGridLayout;

namespace provexa::pagos {

class VentanaPolizaBanco : public QWidget {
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
    controles::sText* txtConcepto = nullptr;
    controles::sLabel* lblCancelado = nullptr;

    // The journal type typed: its name and the next number of the type (an empty one becomes
    // the window's own type).
    void CambiaTipo();

protected:
    // The shared fields, the window's own journal type (`tipo`, named `nombreTipo`) proposed.
    // Rows 0 to 2 of `Encabezado()` hold folio and date, type, number and user, and the bank
    // account; `ultima` is the grid's last column (the cancelled mark's, where the bank's name
    // ends). Fields a window adds between them are created after this and put in the order of
    // the fields with `setTabOrder`.
    VentanaPolizaBanco(QWidget* padre, const QString& nombre, const QString& titulo, const QString& tipo,
                       const QString& nombreTipo, const QString& ayudaFolio, const QString& ayudaFecha, int ultima);

    // A field of the window with its help text.
    controles::sText* Campo(const QString& nombre, int tipo, const QString& ayuda);
    QGridLayout* Encabezado() const { return encabezado_; }
    // "Concepto" and its field in row `fila`, over the columns up to the last.
    void ColocaConcepto(int fila);
    // False (the window does not open) when the company has no accounting database. Else the
    // bank account's level boxes from the account mask (`mascara`, empty when it could not be
    // read, told), `siguiente` the tab index after them; the shared fields type in upper case.
    bool PreparaCuentaBanco(QString& mascara, int& siguiente);
    // Today's date, the window's journal type, its name and next number, the concept emptied,
    // the accounting user, the cancelled mark hidden (the bank account stays).
    void LimpiaPoliza();
    void HabilitaPoliza(bool habilitar);
    QString CuentaBanco() const;
    // The name of a journal type shown (an unknown type leaves the name shown).
    void PonNombreTipo(const QString& tipo);
    // A bank account chosen in its boxes (one with a name): the window's own follow-up.
    virtual void BancoElegido(const QString& cuenta) {}

    // The shared fields of a stored payment shown.
    template <typename D>
    void MuestraPoliza(const D& d, bool cancelado)
    {
        Silencio s(silencio_);
        txtFecha->setText(d.fecha);
        txtTipo->setText(d.tipoPoliza);
        PonNombreTipo(d.tipoPoliza);
        txtNumero->setText(qlonglong(d.numeroPoliza));
        PonCuentaBanco(d.ctaBanco);
        txtConcepto->setText(d.concepto);
        lblCancelado->setVisible(cancelado);
    }
    // The shared fields as typed, into a payment's data (the folio is the window's to read).
    template <typename D>
    void LeePoliza(D& d) const
    {
        d.fecha = FechaCampoPago(txtFecha);
        d.tipoPoliza = txtTipo->CurrentText().trimmed().toUpper();
        d.nombreTipo = lblTipo->text();
        d.numeroPoliza = TextoALargo(txtNumero->CurrentText());
        d.usuario = TextoALargo(txtUsuario->CurrentText());
        d.ctaBanco = CuentaBanco();
        d.nombreBanco = lblCuentaBanco->text();
        d.concepto = txtConcepto->CurrentText();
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
    bool preparada_ = true;

private:
    void ModificadoBanco(int i);
    void PonCuentaBanco(const QString& cuenta);

    QGridLayout* encabezado_ = nullptr;
    QString tipo_, nombreTipo_;
    int ultima_ = 0;
};

}  // namespace provexa::pagos
