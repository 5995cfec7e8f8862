#include "treasury/forms/frm_genera_cheques.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "budget/forms/niveles_contables.h"
#include "budget/mascaras_contables.h"
#include "budget/nombres_contables.h"
#include "budget/polizas_bancos.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/consultas_empresa.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/seguimiento_orden.h"
#include "treasury/forms/campos_poliza_pago.h"
#include "ui/forms/localizar.h"

namespace provexa::pagos {

using controles::sButton;
using controles::sLabel;
using controles::sText;

namespace {

// Silences the level boxes' own handlers while the window writes them.
class SilencioCheques {
public:
    explicit SilencioCheques(bool& s) : s_(s), antes_(s) { s_ = true; }
    ~SilencioCheques() { s_ = antes_; }

private:
    bool& s_;
    bool antes_;
};

}  // namespace

frmGeneraCheques::frmGeneraCheques(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmGeneraCheques"));
    setWindowTitle(textos_cheque::kTituloCheque);
    rejilla_ = std::make_unique<RejillaDocumentos>(PoliticaCheque(), textos_cheque::kTituloCheque,
                                                   [this] { return CuentaProveedor(); });

    const auto campo = [this](const QString& nombre, int tipo, const QString& ayuda) {
        auto* t = new sText(this, nombre, tipo);
        t->setHelp(ayuda);
        return t;
    };
    auto* g = new QGridLayout;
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
    lblNuevo = EtiquetaPago(this, QStringLiteral("* * N U E V O * *"), QStringLiteral("lblNuevo"));
    lblCancelado = EtiquetaCanceladoPago(this);
    lblNuevo->setStyleSheet(QStringLiteral("color: #006400; font-weight: bold"));

    g->addWidget(EtiquetaPago(this, QStringLiteral("Folio")), 0, 0);
    g->addWidget(txtFolio, 0, 1);
    g->addWidget(EtiquetaPago(this, QStringLiteral("Fecha")), 0, 2);
    g->addWidget(txtFecha, 0, 3);
    g->addWidget(lblNuevo, 0, 4);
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
    g->addWidget(EtiquetaPago(this, QStringLiteral("Proveedor")), 4, 0);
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
    DisponeVentanaPago(this, g, *rejilla_, {btnGenerar, btnCancelar, btnNuevo, btnSalir}, fg, lblTotal);
    resize(900, 600);

    connect(btnGenerar, &QPushButton::clicked, this, &frmGeneraCheques::Generar);
    connect(btnCancelar, &QPushButton::clicked, this, &frmGeneraCheques::Cancelar);
    connect(btnNuevo, &QPushButton::clicked, this, &frmGeneraCheques::Nuevo);
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(txtFolio, &sText::LostFocus, this, &frmGeneraCheques::SaleFolio);
    connect(txtTipo, &sText::Modificado, this, &frmGeneraCheques::CambiaTipo);
    connect(chkTransferencia, &QCheckBox::clicked, this, &frmGeneraCheques::CambiaTransferencia);

    if (!HayContabilidadPago()) {
        preparada_ = false;
        return;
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

    ProponeFolio();
    txtFecha->setText(QDate::currentDate());
    txtTipo->setText(QStringLiteral("E"));
    txtNumero->setText(qlonglong(SiguienteNumeroPoliza(QStringLiteral("E"), QDate::currentDate())));
    txtUsuario->setText(int(gUsuarioContable));
    chkParaAbono->setChecked(ParaAbonoInicial());
    HabilitarControles(true);
    btnCancelar->setEnabled(false);
    btnNuevo->setEnabled(false);
}

frmGeneraCheques::~frmGeneraCheques()
{
    // The grid's view reads the documents' rows until it goes: it goes first.
    delete fg;
}

bool frmGeneraCheques::ParaAbonoInicial() const
{
    return !NombreEmpresa().contains(QStringLiteral("DE Quendara"));
}

void frmGeneraCheques::ProponeFolio()
{
    SilencioCheques s(silencio_);
    txtFolio->setText(qlonglong(SiguienteFolioCheque(gConexion)));
}

QString frmGeneraCheques::CuentaBanco() const { return ObtenCuentaDeNiveles(txtCtaBanco, kTipoCuenta).trimmed(); }

QString frmGeneraCheques::CuentaProveedor() const
{
    return ObtenCuentaDeNiveles(txtCtaProveedor, kTipoCuenta).trimmed();
}

void frmGeneraCheques::HabilitarControles(bool habilitar)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtFecha, txtTipo, txtNumero, txtUsuario, txtCheque, txtBeneficiario,
                                                      txtConcepto, chkTransferencia, chkParaAbono, btnGenerar})
        w->setEnabled(habilitar);
    for (sText* c : txtCtaBanco + txtCtaProveedor) c->setEnabled(habilitar);
    rejilla_->PonEditable(habilitar);
}

void frmGeneraCheques::LimpiarCampos()
{
    SilencioCheques s(silencio_);
    mostrado_.reset();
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
    rejilla_->PonEditable(true);
    rejilla_->Limpia();
    txtUsuario->setText(int(gUsuarioContable));
    lblCancelado->setVisible(false);
}

void frmGeneraCheques::Nuevo()
{
    LimpiarCampos();
    HabilitarControles(true);
    btnCancelar->setEnabled(false);
    btnNuevo->setEnabled(false);
    lblNuevo->setVisible(true);
    ProponeFolio();
    txtFolio->setFocus();
}

void frmGeneraCheques::SaleFolio()
{
    if (silencio_) return;
    const int32_t folio = TextoALargo(txtFolio->CurrentText());
    if (folio <= 0) {
        Mensaje(textos_cheque::kFaltaFolioCheque, Icono::Informacion, windowTitle());
        txtFolio->setFocus();
        return;
    }
    // The same cheque shown again keeps what is on screen.
    if (mostrado_ && mostrado_->datos.folio == folio) return;
    bool ok = false;
    const auto cheque = LeeCheque(gConexion, folio, ok);
    if (!ok) return;
    if (!cheque) {
        if (!mostrado_ && lblNuevo->isVisible()) return;
        LimpiarCampos();
        HabilitarControles(true);
        btnCancelar->setEnabled(false);
        btnNuevo->setEnabled(false);
        lblNuevo->setVisible(true);
        return;
    }
    Muestra(*cheque);
}

void frmGeneraCheques::Muestra(const ChequeGuardado& c)
{
    SilencioCheques s(silencio_);
    mostrado_ = c;
    const DatosCheque& d = c.datos;
    txtFecha->setText(d.fecha);
    txtTipo->setText(d.tipoPoliza);
    lblTipo->setCaption(compras::seguimiento::NombreTipoPoliza(d.tipoPoliza).value_or(lblTipo->text()));
    txtNumero->setText(qlonglong(d.numeroPoliza));
    ReparteNivelesEnCajas(d.ctaBanco, txtCtaBanco, kTipoCuenta);
    lblCuentaBanco->setCaption(BuscaNombreCuenta(d.ctaBanco));
    txtCheque->setText(qlonglong(d.numeroCheque));
    ReparteNivelesEnCajas(d.ctaProveedor, txtCtaProveedor, kTipoCuenta);
    lblCuentaProveedor->setCaption(BuscaNombreCuenta(d.ctaProveedor));
    txtConcepto->setText(d.concepto);
    txtBeneficiario->setText(d.beneficiario);
    chkTransferencia->setChecked(d.transferencia);
    chkParaAbono->setChecked(d.paraAbono);
    lblCancelado->setVisible(c.estatus == QLatin1String("B"));
    rejilla_->Carga(d.documentos);
    btnCancelar->setEnabled(true);
    btnNuevo->setEnabled(true);
    HabilitarControles(false);
    // A live cheque's missing entry is written from here.
    btnGenerar->setEnabled(true);
    lblNuevo->setVisible(false);
}

void frmGeneraCheques::CambiaTipo()
{
    if (silencio_) return;
    SilencioCheques s(silencio_);
    CambiaTipoPolizaPago(txtTipo, lblTipo, txtNumero, txtFecha, QStringLiteral("E"));
}

void frmGeneraCheques::CambiaTransferencia()
{
    txtCheque->setText(qlonglong(ObtenFolioBanco(CuentaBanco(), chkTransferencia->isChecked())));
}

void frmGeneraCheques::ModificadoNivel(bool banco, int i)
{
    if (silencio_) return;
    SilencioCheques s(silencio_);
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

void frmGeneraCheques::BuscaCuentaProveedor(int i)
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

DatosCheque frmGeneraCheques::Datos() const
{
    DatosCheque d;
    d.folio = TextoALargo(txtFolio->CurrentText());
    d.fecha = FechaCampoPago(txtFecha);
    d.tipoPoliza = txtTipo->CurrentText().trimmed().toUpper();
    d.nombreTipo = lblTipo->text();
    d.numeroPoliza = TextoALargo(txtNumero->CurrentText());
    d.usuario = TextoALargo(txtUsuario->CurrentText());
    d.ctaBanco = CuentaBanco();
    d.nombreBanco = lblCuentaBanco->text();
    d.numeroCheque = TextoALargo(txtCheque->CurrentText());
    d.ctaProveedor = CuentaProveedor();
    d.nombreProveedor = lblCuentaProveedor->text();
    d.beneficiario = txtBeneficiario->CurrentText();
    d.concepto = txtConcepto->CurrentText();
    d.transferencia = chkTransferencia->isChecked();
    d.paraAbono = chkParaAbono->isChecked();
    d.documentos = rejilla_->Documentos();
    d.total = rejilla_->Total();
    d.textoTotal = lblTotal->text();
    return d;
}

void frmGeneraCheques::Generar()
{
    DatosCheque d = Datos();
    const bool nuevo = !mostrado_;
    const ResultadoGenera r =
        GeneraCheque(gConexion, d, nuevo, mostrado_ && mostrado_->estatus == QLatin1String("B"));
    if (r.rechazo) {
        Mensaje(r.rechazo->mensaje, Icono::Informacion, windowTitle());
        QWidget* foco = nullptr;
        switch (r.rechazo->campo) {
        case CampoCheque::Folio: foco = txtFolio; break;
        case CampoCheque::Fecha: foco = txtFecha; break;
        case CampoCheque::Tipo: foco = txtTipo; break;
        case CampoCheque::Numero: foco = txtNumero; break;
        case CampoCheque::Usuario: foco = txtUsuario; break;
        case CampoCheque::Banco: foco = txtCtaBanco.value(0); break;
        case CampoCheque::Cheque: foco = txtCheque; break;
        case CampoCheque::Proveedor: foco = txtCtaProveedor.value(0); break;
        case CampoCheque::Beneficiario: foco = txtBeneficiario; break;
        case CampoCheque::Rejilla: foco = fg; break;
        }
        if (foco && foco->isEnabled()) foco->setFocus();
        return;
    }
    if (!r.mensaje.isEmpty()) Mensaje(r.mensaje, Icono::Informacion, windowTitle());
    if (!r.limpia) return;
    Nuevo();
}

void frmGeneraCheques::Cancelar()
{
    if (!mostrado_ || lblCancelado->isVisible()) return;
    if (!CancelaCheque(gConexion, mostrado_->datos.folio, mostrado_->version, lblTotal->text())) return;
    Nuevo();
}

}  // namespace provexa::pagos
