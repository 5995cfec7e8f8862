#include "treasury/forms/frm_cadenas_productivas_pagar.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "budget/forms/niveles_contables.h"
#include "budget/mascaras_contables.h"
#include "budget/nombres_contables.h"
#include "budget/polizas_bancos.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/folios.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/seguimiento_orden.h"
#include "treasury/forms/campos_poliza_pago.h"

namespace provexa::pagos {

using controles::sButton;
using controles::sLabel;
using controles::sText;
using namespace textos_pago_cadena;

namespace {

const QString kTipoPolizaPagoCadena = QStringLiteral("D");
const QString kNombreTipoPagoCadena = QStringLiteral("DIARIO");

// Silences the window's own field handlers while it writes the fields.
class SilencioPagoCadena {
public:
    explicit SilencioPagoCadena(bool& s) : s_(s), antes_(s) { s_ = true; }
    ~SilencioPagoCadena() { s_ = antes_; }

private:
    bool& s_;
    bool antes_;
};

}  // namespace

frmCadenasProductivasPagar::frmCadenasProductivasPagar(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmCadenasProductivasPagar"));
    setWindowTitle(kTituloPagoCadena);
    rejilla_ = std::make_unique<RejillaDocumentos>(PoliticaPagoCadena(), kTituloPagoCadena, std::function<QString()>());

    const auto campo = [this](const QString& nombre, int tipo, const QString& ayuda) {
        auto* t = new sText(this, nombre, tipo);
        t->setHelp(ayuda);
        return t;
    };
    txtFolio = campo(QStringLiteral("txtFolio"), sText::Numero, QStringLiteral("Folio del pago de cadena productiva"));
    txtFecha = campo(QStringLiteral("txtFecha"), sText::Fecha, QStringLiteral("Fecha del pago"));
    txtFechaVen = campo(QStringLiteral("txtFechaVen"), sText::Fecha, QStringLiteral("Fecha de vencimiento"));
    txtTipo = campo(QStringLiteral("txtTipo"), sText::Texto, QStringLiteral("Tipo de poliza"));
    txtTipo->setMaxLength(1);
    lblTipo = EtiquetaPago(this, kNombreTipoPagoCadena, QStringLiteral("lblTipo"));
    txtNumero = campo(QStringLiteral("txtNumero"), sText::Numero, QStringLiteral("Número de póliza"));
    txtUsuario = campo(QStringLiteral("txtUsuario"), sText::Numero, QStringLiteral("Número de Usuario de Vantrel"));
    txtConcepto = campo(QStringLiteral("txtConcepto"), sText::Texto, QString());
    txtConcepto->setMaxLength(300);
    for (sText* t : {txtFolio, txtFecha, txtFechaVen, txtNumero, txtUsuario}) t->setMaximumWidth(110);
    txtTipo->setMaximumWidth(40);
    lblCancelado = EtiquetaCanceladoPago(this);

    auto* g = new QGridLayout;
    g->addWidget(EtiquetaPago(this, QStringLiteral("Folio")), 0, 0);
    g->addWidget(txtFolio, 0, 1);
    g->addWidget(EtiquetaPago(this, QStringLiteral("Fecha")), 0, 2);
    g->addWidget(txtFecha, 0, 3);
    g->addWidget(EtiquetaPago(this, QStringLiteral("Fecha Ven.")), 0, 4);
    g->addWidget(txtFechaVen, 0, 5);
    g->addWidget(lblCancelado, 0, 6);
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
    g->addWidget(lblCuentaBanco, 2, 3, 1, 4);
    g->addWidget(EtiquetaPago(this, QStringLiteral("Concepto")), 3, 0);
    g->addWidget(txtConcepto, 3, 1, 1, 6);
    g->setColumnStretch(7, 1);

    btnNuevo = new sButton(QStringLiteral("Nuevo"), this, QStringLiteral("btnNuevo"));
    btnGenerar = new sButton(QStringLiteral("Generar"), this, QStringLiteral("btnGenerar"));
    btnCancelar = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCancelar"));
    btnSalir = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSalir"));
    DisponeVentanaPago(this, g, *rejilla_, {btnNuevo, btnGenerar, btnCancelar, btnSalir}, fg, lblTotal);
    resize(900, 600);

    connect(btnGenerar, &QPushButton::clicked, this, &frmCadenasProductivasPagar::Generar);
    connect(btnCancelar, &QPushButton::clicked, this, &frmCadenasProductivasPagar::Cancelar);
    connect(btnNuevo, &QPushButton::clicked, this, &frmCadenasProductivasPagar::Nuevo);
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(txtFolio, &sText::LostFocus, this, &frmCadenasProductivasPagar::SaleFolio);
    connect(txtTipo, &sText::Modificado, this, &frmCadenasProductivasPagar::CambiaTipo);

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
    }
    ConectaCajasCuentaPago(this, txtCtaBanco, [this](int i) {
        if (silencio_) return;
        SilencioPagoCadena s(silencio_);
        CambiaNivelCuentaPago(txtCtaBanco, i, lblCuentaBanco, false, windowTitle());
    });
    for (sText* t : {txtTipo, txtConcepto}) MayusculasPago(t);

    LimpiarCampos();
    ProponeFolio();
    HabilitarControles(true);
    btnCancelar->setEnabled(false);
    btnNuevo->setEnabled(false);
}

frmCadenasProductivasPagar::~frmCadenasProductivasPagar()
{
    // The grid's view reads the documents' rows until it goes: it goes first.
    delete fg;
}

void frmCadenasProductivasPagar::ProponeFolio()
{
    SilencioPagoCadena s(silencio_);
    txtFolio->setText(qlonglong(SiguienteFolioPagoCadena(gConexion)));
}

void frmCadenasProductivasPagar::HabilitarControles(bool habilitar)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtFecha, txtFechaVen, txtTipo, txtNumero, txtUsuario, txtConcepto})
        w->setEnabled(habilitar);
    for (sText* c : txtCtaBanco) c->setEnabled(habilitar);
    rejilla_->PonEditable(habilitar);
}

void frmCadenasProductivasPagar::LimpiarCampos()
{
    SilencioPagoCadena s(silencio_);
    mostrado_.reset();
    txtFecha->setText(QDate::currentDate());
    txtFechaVen->setText(QDate::currentDate());
    txtTipo->setText(kTipoPolizaPagoCadena);
    lblTipo->setCaption(kNombreTipoPagoCadena);
    txtNumero->setText(qlonglong(SiguienteNumeroPoliza(kTipoPolizaPagoCadena, QDate::currentDate())));
    txtConcepto->setText(QString());
    txtUsuario->setText(int(gUsuarioContable));
    // The bank account stays for the next payment.
    rejilla_->PonEditable(true);
    rejilla_->Limpia();
    lblCancelado->setVisible(false);
}

void frmCadenasProductivasPagar::Nuevo()
{
    LimpiarCampos();
    HabilitarControles(true);
    btnCancelar->setEnabled(false);
    btnNuevo->setEnabled(false);
    ProponeFolio();
    txtFolio->setFocus();
}

void frmCadenasProductivasPagar::SaleFolio()
{
    if (silencio_) return;
    const int32_t folio = FolioTecleado(txtFolio->CurrentText());
    if (folio <= 0) {
        Mensaje(kFaltaFolioPago, Icono::Informacion, windowTitle());
        txtFolio->setFocus();
        return;
    }
    if (mostrado_ && mostrado_->datos.folio == folio) return;
    bool ok = false;
    const auto pago = LeePagoCadena(gConexion, folio, ok);
    if (!ok) return;
    if (pago) {
        Muestra(*pago);
        return;
    }
    // A payment being captured keeps what it holds under the folio typed.
    if (!mostrado_) return;
    LimpiarCampos();
    HabilitarControles(true);
    btnCancelar->setEnabled(false);
    btnNuevo->setEnabled(false);
}

void frmCadenasProductivasPagar::Muestra(const PagoCadenaGuardado& p)
{
    SilencioPagoCadena s(silencio_);
    mostrado_ = p;
    const DatosPagoCadena& d = p.datos;
    txtFecha->setText(d.fecha);
    txtFechaVen->setText(d.fechaVen.isValid() ? QVariant(d.fechaVen) : QVariant(QString()));
    txtTipo->setText(d.tipoPoliza);
    lblTipo->setCaption(compras::seguimiento::NombreTipoPoliza(d.tipoPoliza).value_or(lblTipo->text()));
    txtNumero->setText(qlonglong(d.numeroPoliza));
    ReparteNivelesEnCajas(d.ctaBanco, txtCtaBanco, kTipoCuenta);
    lblCuentaBanco->setCaption(BuscaNombreCuenta(d.ctaBanco));
    txtConcepto->setText(d.concepto);
    lblCancelado->setVisible(p.estatus == QLatin1String("B"));
    rejilla_->Carga(d.documentos);
    btnCancelar->setEnabled(true);
    btnNuevo->setEnabled(true);
    HabilitarControles(false);
}

void frmCadenasProductivasPagar::CambiaTipo()
{
    if (silencio_) return;
    SilencioPagoCadena s(silencio_);
    CambiaTipoPolizaPago(txtTipo, lblTipo, txtNumero, txtFecha, kTipoPolizaPagoCadena);
}

DatosPagoCadena frmCadenasProductivasPagar::Datos() const
{
    DatosPagoCadena d;
    d.folio = FolioTecleado(txtFolio->CurrentText());
    d.fecha = FechaCampoPago(txtFecha);
    d.fechaVen = FechaCampoPago(txtFechaVen);
    d.tipoPoliza = txtTipo->CurrentText().trimmed().toUpper();
    d.nombreTipo = lblTipo->text();
    d.numeroPoliza = TextoALargo(txtNumero->CurrentText());
    d.usuario = TextoALargo(txtUsuario->CurrentText());
    d.ctaBanco = ObtenCuentaDeNiveles(txtCtaBanco, kTipoCuenta).trimmed();
    d.nombreBanco = lblCuentaBanco->text();
    d.concepto = txtConcepto->CurrentText();
    d.documentos = rejilla_->Documentos();
    d.total = rejilla_->Total();
    d.textoTotal = lblTotal->text();
    return d;
}

void frmCadenasProductivasPagar::Generar()
{
    DatosPagoCadena d = Datos();
    const ResultadoGeneraPagoCadena r =
        GeneraPagoCadena(gConexion, d, !mostrado_, mostrado_ && mostrado_->estatus == QLatin1String("B"));
    if (r.rechazo) {
        Mensaje(r.rechazo->mensaje, Icono::Informacion, windowTitle());
        QWidget* foco = nullptr;
        switch (r.rechazo->campo) {
        case CampoPagoCadena::Folio: foco = txtFolio; break;
        case CampoPagoCadena::Fecha: foco = txtFecha; break;
        case CampoPagoCadena::Tipo: foco = txtTipo; break;
        case CampoPagoCadena::Numero: foco = txtNumero; break;
        case CampoPagoCadena::Usuario: foco = txtUsuario; break;
        case CampoPagoCadena::Banco: foco = txtCtaBanco.value(0); break;
        case CampoPagoCadena::Concepto: foco = txtConcepto; break;
        case CampoPagoCadena::Rejilla: foco = fg; break;
        }
        if (foco && foco->isEnabled()) foco->setFocus();
        return;
    }
    if (!r.mensaje.isEmpty()) Mensaje(r.mensaje, Icono::Informacion, windowTitle());
    if (r.limpia) Nuevo();
}

void frmCadenasProductivasPagar::Cancelar()
{
    if (!mostrado_ || lblCancelado->isVisible()) return;
    if (!CancelaPagoCadena(gConexion, mostrado_->datos.folio, mostrado_->version, lblTotal->text())) return;
    Nuevo();
}

}  // namespace provexa::pagos
