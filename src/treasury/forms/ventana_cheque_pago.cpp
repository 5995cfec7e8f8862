#include "treasury/forms/ventana_cheque_pago.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <algorithm>

#include "budget/forms/niveles_contables.h"
#include "budget/mascaras_contables.h"
#include "budget/nombres_contables.h"
#include "budget/polizas_bancos.h"
#include "core/consultas_empresa.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/seguimiento_orden.h"
#include "ui/forms/localizar.h"

namespace provexa::pagos {

using controles::sButton;
using controles::sLabel;
using controles::sText;

VentanaChequePago::VentanaChequePago(const QString& nombre, const QString& titulo, const QString& cuenta,
                                     QWidget* padre)
    : QWidget(padre)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    const auto campo = [this](const QString& n, int tipo, const QString& ayuda) {
        auto* t = new sText(this, n, tipo);
        t->setHelp(ayuda);
        return t;
    };
    txtFolio = campo(QStringLiteral("txtFolio"), sText::Numero, QStringLiteral("Folio del cheque generado"));
    txtFecha = campo(QStringLiteral("txtFecha"), sText::Fecha, QStringLiteral("Fecha del cheque"));
    txtTipo = campo(QStringLiteral("txtTipo"), sText::Texto, QStringLiteral("Tipo de poliza"));
    txtTipo->setMaxLength(1);
    lblTipo = EtiquetaPago(this, QStringLiteral("EGRESOS"), QStringLiteral("lblTipo"));
    txtNumero = campo(QStringLiteral("txtNumero"), sText::Numero, QStringLiteral("Número de póliza"));
    txtUsuario = campo(QStringLiteral("txtUsuario"), sText::Numero, QStringLiteral("Número de Usuario de Vantrel"));
    txtCheque = campo(QStringLiteral("txtCheque"), sText::Numero, QStringLiteral("Número de cheque o transferencia"));
    txtBeneficiario = campo(QStringLiteral("txtBeneficiario"), sText::Texto, QString());
    txtBeneficiario->setMaxLength(255);
    txtConcepto = campo(QStringLiteral("txtConcepto"), sText::Texto, QString());
    txtConcepto->setMaxLength(300);
    for (sText* t : {txtFolio, txtFecha, txtNumero, txtUsuario, txtCheque}) t->setMaximumWidth(110);
    txtTipo->setMaximumWidth(40);
    lblCancelado = EtiquetaCanceladoPago(this);

    auto* g = encabezado_ = new QGridLayout;
    g->addWidget(EtiquetaPago(this, QStringLiteral("Folio")), 0, 0);
    g->addWidget(txtFolio, 0, 1);
    g->addWidget(EtiquetaPago(this, QStringLiteral("Fecha")), 0, 2);
    g->addWidget(txtFecha, 0, 3);
    g->addWidget(lblCancelado, 0, 5);
    auto* poliza = new QHBoxLayout;
    poliza->addWidget(txtTipo);
    poliza->addWidget(lblTipo, 1);
    g->addWidget(EtiquetaPago(this, QStringLiteral("Tipo")), 1, 0);
    g->addLayout(poliza, 1, 1);
    g->addWidget(EtiquetaPago(this, QStringLiteral("No. póliza")), 1, 2);
    g->addWidget(txtNumero, 1, 3);
    g->addWidget(EtiquetaPago(this, QStringLiteral("Usuario")), 1, 4);
    g->addWidget(txtUsuario, 1, 5);
    g->addWidget(EtiquetaPago(this, QStringLiteral("Banco")), 2, 0);
    g->addWidget(AreaCajasNiveles(this, txtCtaBanco, QStringLiteral("txtCtaBanco")), 2, 1, 1, 2);
    lblCuentaBanco = EtiquetaPago(this, QString(), QStringLiteral("lblCuentaBanco"));
    g->addWidget(lblCuentaBanco, 2, 3, 1, 3);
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
    g->addWidget(EtiquetaPago(this, QStringLiteral("Concepto")), 6, 0);
    g->addWidget(txtConcepto, 6, 1, 1, 5);
    g->setColumnStretch(6, 1);

    btnGenerar = new sButton(QStringLiteral("Generar"), this, QStringLiteral("btnGenerar"));
    btnCancelar = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCancelar"));
    btnNuevo = new sButton(QStringLiteral("Nuevo"), this, QStringLiteral("btnNuevo"));
    btnSalir = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSalir"));
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(txtTipo, &sText::Modificado, this, &VentanaChequePago::CambiaTipo);
    connect(chkTransferencia, &QCheckBox::clicked, this, &VentanaChequePago::CambiaTransferencia);
}

bool VentanaChequePago::PreparaContabilidad()
{
    if (!HayContabilidadPago()) {
        preparada_ = false;
        return false;
    }
    const QString mascara = LeeMascaraContable(kTipoCuenta);
    if (mascara.isEmpty()) {
        Mensaje(textos_campos_poliza_pago::kSinMascara, Icono::Critico, windowTitle());
    } else {
        int tab = 0, siguiente = 0;
        CreaCajasNiveles(kTipoCuenta, mascara, txtCtaBanco, nullptr, tab, siguiente);
        tab = siguiente;
        CreaCajasNiveles(kTipoCuenta, mascara, txtCtaProveedor, nullptr, tab, siguiente);
    }
    ConectaCajasCuentaPago(this, txtCtaBanco, [this](int i) { ModificadoNivel(true, i); });
    ConectaCajasCuentaPago(this, txtCtaProveedor, [this](int i) { ModificadoNivel(false, i); });
    for (int i = 0; i < std::min<int>(5, txtCtaProveedor.size()); ++i)
        connect(txtCtaProveedor[i], &sText::KeyDown, this, [this, i](int* tecla, int) {
            if (*tecla == controles::kTeclaF3 && Parametros().EMP_EnlaceContable) BuscaCuentaProveedor(i);
        });
    for (sText* t : {txtTipo, txtBeneficiario, txtConcepto}) MayusculasPago(t);

    Silencio s(silencio_);
    txtFecha->setText(QDate::currentDate());
    txtTipo->setText(QStringLiteral("E"));
    txtNumero->setText(qlonglong(SiguienteNumeroPoliza(QStringLiteral("E"), QDate::currentDate())));
    txtUsuario->setText(int(gUsuarioContable));
    chkParaAbono->setChecked(ParaAbonoInicial());
    return true;
}

bool VentanaChequePago::ParaAbonoInicial() const
{
    return !NombreEmpresa().contains(QStringLiteral("DE Quendara"));
}

QString VentanaChequePago::CuentaBanco() const { return ObtenCuentaDeNiveles(txtCtaBanco, kTipoCuenta).trimmed(); }

QString VentanaChequePago::CuentaProveedor() const
{
    return ObtenCuentaDeNiveles(txtCtaProveedor, kTipoCuenta).trimmed();
}

void VentanaChequePago::HabilitaEncabezado(bool habilitar)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtFecha, txtTipo, txtNumero, txtUsuario, txtCheque, txtBeneficiario,
                                                      txtConcepto, chkTransferencia, chkParaAbono, btnGenerar})
        w->setEnabled(habilitar);
    for (sText* c : txtCtaBanco + txtCtaProveedor) c->setEnabled(habilitar);
}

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
    Silencio s(silencio_);
    txtFecha->setText(QDate::currentDate());
    txtTipo->setText(QStringLiteral("E"));
    lblTipo->setCaption(QStringLiteral("EGRESOS"));
    txtNumero->setText(qlonglong(SiguienteNumeroPoliza(QStringLiteral("E"), QDate::currentDate())));
    const QString banco = CuentaBanco();
    txtCheque->setText(banco.isEmpty() ? QVariant(QString())
                                       : QVariant(qlonglong(ObtenFolioBanco(banco, chkTransferencia->isChecked()))));
    chkParaAbono->setChecked(ParaAbonoInicial());
    for (sText* c : txtCtaProveedor) {
        c->setEnabled(true);
        c->setText(QString());
    }
    lblCuentaProveedor->setCaption(QString());
    txtConcepto->setText(QString());
    txtBeneficiario->setText(QString());
    txtUsuario->setText(int(gUsuarioContable));
    lblCancelado->setVisible(false);
}

void VentanaChequePago::PonNombreTipo(const QString& tipo)
{
    lblTipo->setCaption(compras::seguimiento::NombreTipoPoliza(tipo).value_or(lblTipo->text()));
}

void VentanaChequePago::PonCuenta(const QList<sText*>& cajas, sLabel* nombre, const QString& cuenta)
{
    ReparteNivelesEnCajas(cuenta, cajas, kTipoCuenta);
    nombre->setCaption(BuscaNombreCuenta(cuenta));
}

void VentanaChequePago::CambiaTipo()
{
    if (silencio_) return;
    Silencio s(silencio_);
    CambiaTipoPolizaPago(txtTipo, lblTipo, txtNumero, txtFecha, QStringLiteral("E"));
}

void VentanaChequePago::CambiaTransferencia()
{
    txtCheque->setText(qlonglong(ObtenFolioBanco(CuentaBanco(), chkTransferencia->isChecked())));
}

void VentanaChequePago::ModificadoNivel(bool banco, int i)
{
    if (silencio_) return;
    Silencio s(silencio_);
    sLabel* nombre = banco ? lblCuentaBanco : lblCuentaProveedor;
    const QString cuenta =
        CambiaNivelCuentaPago(banco ? txtCtaBanco : txtCtaProveedor, i, nombre, !banco, windowTitle());
    if (cuenta.isEmpty()) return;
    const bool posteo = EsUltimoNivel(cuenta, kTipoCuenta);
    if (banco)
        txtCheque->setText(posteo ? QVariant(qlonglong(ObtenFolioBanco(cuenta, chkTransferencia->isChecked())))
                                  : QVariant(QString()));
    else
        txtBeneficiario->setText(posteo ? nombre->text().toUpper() : QString());
}

void VentanaChequePago::BuscaCuentaProveedor(int i)
{
    // The key column is this level's piece of CCTAS; the filter keeps this level under the
    // levels already typed (digits only, bound as a value).
    int inicio = 1;
    QStringList previos;
    for (int j = 0; j < i; ++j) {
        inicio += AnchoNivel(kTipoCuenta, j) + 1;
        previos << txtCtaProveedor[j]->CurrentText().trimmed();
    }
    ui::Localizar dialogo(this);
    dialogo.BDConta = 1;
    dialogo.TipoBD = Parametros().EMP_DBaseContableCta.startsWith(QLatin1Char('1')) ? 1 : 0;
    dialogo.FldTipoDB = false;
    dialogo.FldEnca = QStringLiteral("Catálogo de CUENTAS");
    dialogo.DabaseName = QStringLiteral("Cuentas");
    dialogo.FldName = QStringLiteral("CNOM");
    dialogo.FldCve = QStringLiteral("SUBSTRING(CCTAS, %1, %2)").arg(inicio).arg(AnchoNivel(kTipoCuenta, i));
    dialogo.FldCveMaxLen = AnchoNivel(kTipoCuenta, i);
    dialogo.FldFind = 1;
    dialogo.FldFiltro = QStringLiteral("NIVEL = ?");
    dialogo.FldFiltroValores = {i + 1};
    if (i > 0) {
        dialogo.FldFiltro += QStringLiteral(" AND CCTAS LIKE ?");
        dialogo.FldFiltroValores << previos.join(QLatin1Char(' ')) + QLatin1Char('%');
    }
    dialogo.CodigoSalida = 0;
    dialogo.exec();
    const QString elegida = dialogo.CodigoSalida.toString().trimmed();
    if (elegida.isEmpty() || elegida == QLatin1String("0")) return;
    txtCtaProveedor[i]->setText(elegida);
    ModificadoNivel(false, i);
}

}  // namespace provexa::pagos
