/*
 * Builds and runs the header shared by windows that pay with one cheque or transfer: its number,
 * the payee's account split into level boxes, and the beneficiary. The constructor lays out the
 * fixed fields; PreparaContabilidad must follow, since the level boxes can only be created once
 * the account mask is read. Choosing a bank account or clicking the transfer box proposes that
 * account's next number, while a change in a payee box refreshes the account name and, from it,
 * the beneficiary. The flag silencio_ keeps values set by code from being handled as typing.
 */
#include "treasury/forms/ventana_cheque_pago.h"

#include <QGridLayout>
#include <algorithm>

#include "accountinglink/contexto_sesion.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "accountinglink/polizas_bancos.h"
#include "core/consultas_empresa.h"
#include "core/parametros.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/busca_cuenta_contable.h"
#include "ui/forms/localizar.h"

namespace provexa::pagos {

using controles::sButton;
using controles::sLabel;
using controles::sText;

// txtCtaProveedor is still an empty list here: its area is placed now and PreparaContabilidad puts
// the boxes in. Generar, Cancelar and Nuevo are created without a handler, which is left to the
// derived window.
VentanaChequePago::VentanaChequePago(const QString& nombre, const QString& titulo, const QString& cuenta,
                                     QWidget* padre)
    : VentanaPolizaBanco(padre, nombre, titulo, QStringLiteral("E"), QStringLiteral("EGRESOS"),
                         QStringLiteral("Folio del cheque generado"), QStringLiteral("Fecha del cheque"), 5)
{
    txtCheque = Campo(QStringLiteral("txtCheque"), sText::Numero, QStringLiteral("Número de cheque o transferencia"));
    txtCheque->setMaximumWidth(110);
    txtBeneficiario = Campo(QStringLiteral("txtBeneficiario"), sText::Texto, QString());
    txtBeneficiario->setMaxLength(255);
    // Typed after the user's number, before the concept.
    setTabOrder(txtUsuario, txtCheque);
    setTabOrder(txtCheque, txtBeneficiario);
    setTabOrder(txtBeneficiario, txtConcepto);

    QGridLayout* g = Encabezado();
    g->addWidget(EtiquetaPago(this, QStringLiteral("Cheque")), 3, 0);
    g->addWidget(txtCheque, 3, 1);
    chkTransferencia = new QCheckBox(QStringLiteral("Transferencia"), this);
    chkTransferencia->setObjectName(QStringLiteral("chkTransferencia"));
    chkParaAbono = new QCheckBox(QStringLiteral("Para abono en cuenta del beneficiario"), this);
    chkParaAbono->setObjectName(QStringLiteral("chkParaAbono"));
    g->addWidget(chkTransferencia, 3, 2, 1, 2);
    g->addWidget(chkParaAbono, 3, 4, 1, 2);
    g->addWidget(EtiquetaPago(this, cuenta), 4, 0);
    g->addWidget(AreaCajasNiveles(this, txtCtaProveedor, QStringLiteral("txtCtaProveedor")), 4, 1, 1, 2);
    lblCuentaProveedor = EtiquetaPago(this, QString(), QStringLiteral("lblCuentaProveedor"));
    g->addWidget(lblCuentaProveedor, 4, 3, 1, 3);
    g->addWidget(EtiquetaPago(this, QStringLiteral("Beneficiario")), 5, 0);
    g->addWidget(txtBeneficiario, 5, 1, 1, 5);
    // Rows 3 to 5 hold the fields of this class, so the concept goes below them.
    ColocaConcepto(6);

    btnGenerar = new sButton(QStringLiteral("Generar"), this, QStringLiteral("btnGenerar"));
    btnCancelar = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCancelar"));
    btnNuevo = new sButton(QStringLiteral("Nuevo"), this, QStringLiteral("btnNuevo"));
    btnSalir = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSalir"));
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
    // The signal is clicked, which Qt does not emit for setChecked, so MuestraEncabezado can tick
    // the box for a stored payout without its cheque number being replaced by the next free one.
    connect(chkTransferencia, &QCheckBox::clicked, this, &VentanaChequePago::CambiaTransferencia);
}

// On false nothing of the payee's account has been built and the window must not open. With an
// empty mask it still returns true, but without payee boxes; the loops below then simply skip
// them.
bool VentanaChequePago::PreparaContabilidad()
{
    QString mascara;
    int siguiente = 0;
    if (!PreparaCuentaBanco(mascara, siguiente)) return false;
    if (!mascara.isEmpty()) {
        int tab = siguiente;
        CreaCajasNiveles(kTipoCuenta, mascara, txtCtaProveedor, nullptr, tab, siguiente);
        for (sText* c : txtCtaProveedor) c->setHelp(QStringLiteral("Cuenta contable del proveedor"));
    }
    ConectaCajasCuentaPago(this, txtCtaProveedor, [this](int i) { ModificadoProveedor(i); });
    // F3 is wired for the first five levels at most, and does nothing while the accounting link is
    // switched off. The index is captured by value because each box searches its own level.
    for (int i = 0; i < std::min<int>(5, txtCtaProveedor.size()); ++i)
        connect(txtCtaProveedor[i], &sText::KeyDown, this, [this, i](int* tecla, int) {
            if (*tecla == controles::kTeclaF3 && Parametros().EMP_EnlaceContable) BuscaCuentaProveedor(i);
        });
    MayusculasPago(txtBeneficiario);
    // Now that the account boxes exist, the keys go down the header as it reads: the bank, its
    // cheque, the supplier's account, the beneficiary and the concept.
    QList<QWidget*> orden{txtUsuario};
    for (sText* c : txtCtaBanco) orden << c;
    orden << txtCheque;
    for (sText* c : txtCtaProveedor) orden << c;
    orden << txtBeneficiario << txtConcepto;
    for (int i = 0; i + 1 < orden.size(); ++i) setTabOrder(orden[i], orden[i + 1]);

    LimpiaPoliza();
    Silencio s(silencio_);
    chkParaAbono->setChecked(ParaAbonoInicial());
    return true;
}

// The box starts ticked unless the company's name contains the text below; the comparison is
// case-sensitive.
bool VentanaChequePago::ParaAbonoInicial() const
{
    const ContextoSesion ctx;
    return !NombreEmpresa(ctx.empresa, ctx.claveEmpresa).contains(QStringLiteral("DE Quendara"));
}

// Joins the level boxes into one account, with the accounting connection opened just for this
// call.
QString VentanaChequePago::CuentaProveedor() const
{
    ContextoSesion ctx;
    ctx.AbreContable();
    return ObtenCuentaDeNiveles(ctx.contable, txtCtaProveedor, kTipoCuenta).trimmed();
}

// Generar follows the fields, so it cannot be pressed while they are locked. The other three
// buttons are not touched here.
void VentanaChequePago::HabilitaEncabezado(bool habilitar)
{
    HabilitaPoliza(habilitar);
    for (QWidget* w : std::initializer_list<QWidget*>{txtCheque, txtBeneficiario, chkTransferencia, chkParaAbono, btnGenerar})
        w->setEnabled(habilitar);
    for (sText* c : txtCtaProveedor) c->setEnabled(habilitar);
}

// The position in the list is the field number: 7 leads to the first payee box and 9,
// kCampoRejillaPago, to what is paid. QList::value gives null for a number out of range or an
// account without boxes, and then the focus stays where it is.
void VentanaChequePago::AvisaRechazo(const QString& mensaje, int campo, QWidget* rejilla)
{
    Mensaje(mensaje, Icono::Informacion, windowTitle());
    const QList<QWidget*> campos{txtFolio,  txtFecha, txtTipo, txtNumero, txtUsuario, txtCtaBanco.value(0),
                                 txtCheque, txtCtaProveedor.value(0), txtBeneficiario, rejilla};
    QWidget* foco = campos.value(campo);
    if (foco && foco->isEnabled()) foco->setFocus();
}

void VentanaChequePago::LimpiaEncabezado()
{
    ContextoSesion ctx;
    ctx.AbreContable();
    LimpiaPoliza();
    Silencio s(silencio_);
    const QString banco = CuentaBanco();
    // Without a bank account there is no number to propose, so the field is left empty. Both
    // branches are wrapped in QVariant because the conditional needs one common type.
    txtCheque->setText(banco.isEmpty() ? QVariant(QString())
                                       : QVariant(qlonglong(ObtenFolioBanco(ctx.contable, banco, chkTransferencia->isChecked()))));
    chkParaAbono->setChecked(ParaAbonoInicial());
    for (sText* c : txtCtaProveedor) {
        c->setEnabled(true);
        c->setText(QString());
    }
    lblCuentaProveedor->setCaption(QString());
    txtBeneficiario->setText(QString());
}

// The caller must hold a Silencio, as MuestraEncabezado does; otherwise filling the boxes could
// run ModificadoProveedor and overwrite the beneficiary.
void VentanaChequePago::PonCuentaProveedor(const QString& cuenta)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    ReparteNivelesEnCajas(cuenta, txtCtaProveedor, kTipoCuenta);
    lblCuentaProveedor->setCaption(BuscaNombreCuenta(ctx.contable, cuenta));
}

void VentanaChequePago::CambiaTransferencia()
{
    ContextoSesion ctx;
    ctx.AbreContable();
    txtCheque->setText(qlonglong(ObtenFolioBanco(ctx.contable, CuentaBanco(), chkTransferencia->isChecked())));
}

// Only a last-level account has cheques to number; while a higher level is chosen the number is
// emptied, so one from the previous bank account does not linger.
void VentanaChequePago::BancoElegido(const QString& cuenta)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    txtCheque->setText(EsUltimoNivel(ctx.contable, cuenta, kTipoCuenta)
                           ? QVariant(qlonglong(ObtenFolioBanco(ctx.contable, cuenta, chkTransferencia->isChecked())))
                           : QVariant(QString()));
}

// Returns at once while silencio_ is set, then sets it itself, so that box changes made during the
// call do not enter here again.
void VentanaChequePago::ModificadoProveedor(int i)
{
    if (silencio_) return;
    Silencio s(silencio_);
    const QString cuenta = CambiaNivelCuentaPago(txtCtaProveedor, i, lblCuentaProveedor, true, windowTitle());
    if (cuenta.isEmpty()) return;
    ContextoSesion ctx;
    ctx.AbreContable();
    // Only a last-level account names a payee: its name is copied in capitals. A higher-level
    // account empties the beneficiary, and an empty result has already returned above, leaving it
    // as it was.
    txtBeneficiario->setText(EsUltimoNivel(ctx.contable, cuenta, kTipoCuenta) ? lblCuentaProveedor->text().toUpper() : QString());
}

void VentanaChequePago::BuscaCuentaProveedor(int i)
{
    // The key column is this level's piece of CCTAS; the filter keeps this level under the
    // levels already typed (digits only, bound as a value).
    int inicio = 1;
    QStringList previos;
    for (int j = 0; j < i; ++j) {
        // The added 1 is the separator between levels. With levels 4 and 3 wide, the third one (i
        // = 2) starts at 1 + 5 + 4 = 10, counted from 1 as SUBSTRING does.
        inicio += AnchoNivel(kTipoCuenta, j) + 1;
        previos << txtCtaProveedor[j]->CurrentText().trimmed();
    }
    ui::PeticionCuentas peticion;
    peticion.tabla = QStringLiteral("Cuentas");
    peticion.clave = QStringLiteral("SUBSTRING(CCTAS, %1, %2)").arg(inicio).arg(AnchoNivel(kTipoCuenta, i));
    peticion.anchoClave = AnchoNivel(kTipoCuenta, i);
    peticion.filtro = QStringLiteral("NIVEL = ?");
    // Boxes are indexed from 0 and NIVEL from 1.
    peticion.valoresFiltro = {i + 1};
    // The first level has no parent to filter by. For the third, with 1000 and 200 typed, the
    // pattern is "1000 200%", with the same one-character separator counted in the start position.
    if (i > 0) {
        peticion.filtro += QStringLiteral(" AND CCTAS LIKE ?");
        peticion.valoresFiltro << previos.join(QLatin1Char(' ')) + QLatin1Char('%');
    }
    const std::optional<QString> elegida = ui::BuscaCuentaContable(this, peticion);
    if (!elegida) return;
    // The search returns only this level's piece, so it goes into its own box and then takes the
    // same path as a typed change, which refreshes name and beneficiary.
    txtCtaProveedor[i]->setText(*elegida);
    ModificadoProveedor(i);
}

}  // namespace provexa::pagos
