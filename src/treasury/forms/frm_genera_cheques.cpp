#include "treasury/forms/frm_genera_cheques.h"

#include <QGridLayout>

#include "accountinglink/contexto_sesion.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "treasury/forms/campos_poliza_pago.h"

namespace provexa::pagos {

using controles::sText;

frmGeneraCheques::frmGeneraCheques(QWidget* padre)
    : VentanaChequePago(QStringLiteral("frmGeneraCheques"), textos_cheque::kTituloCheque, QStringLiteral("Proveedor"),
                        padre)
{
    rejilla_ = std::make_unique<RejillaDocumentos>(gConexion, PoliticaCheque(), textos_cheque::kTituloCheque,
                                                   [this] { return CuentaProveedor(); });
    lblNuevo = EtiquetaPago(this, QStringLiteral("* * N U E V O * *"), QStringLiteral("lblNuevo"));
    lblNuevo->setStyleSheet(QStringLiteral("color: #006400; font-weight: bold"));
    Encabezado()->addWidget(lblNuevo, 0, 4);
    DisponeVentanaPago(this, Encabezado(), *rejilla_, {btnGenerar, btnCancelar, btnNuevo, btnSalir}, fg, lblTotal);
    resize(900, 600);

    connect(btnGenerar, &QPushButton::clicked, this, &frmGeneraCheques::Generar);
    connect(btnCancelar, &QPushButton::clicked, this, &frmGeneraCheques::Cancelar);
    connect(btnNuevo, &QPushButton::clicked, this, &frmGeneraCheques::Nuevo);
    connect(txtFolio, &sText::LostFocus, this, &frmGeneraCheques::SaleFolio);

    if (!PreparaContabilidad()) return;
    setTabOrder(txtConcepto, fg);  // the documents paid come after the concept
    ProponeFolio();
    HabilitarControles(true);
    btnCancelar->setEnabled(false);
    btnNuevo->setEnabled(false);
}

frmGeneraCheques::~frmGeneraCheques()
{
    // The grid's view reads the documents' rows until it goes: it goes first.
    delete fg;
}

void frmGeneraCheques::ProponeFolio()
{
    Silencio s(silencio_);
    txtFolio->setText(qlonglong(SiguienteFolioCheque(gConexion)));
}

void frmGeneraCheques::HabilitarControles(bool habilitar)
{
    HabilitaEncabezado(habilitar);
    rejilla_->PonEditable(habilitar);
}

void frmGeneraCheques::LimpiarCampos()
{
    mostrado_.reset();
    LimpiaEncabezado();
    rejilla_->PonEditable(true);
    rejilla_->Limpia();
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
    mostrado_ = c;
    MuestraEncabezado(c.datos, &DatosCheque::ctaProveedor, c.estatus == QLatin1String("B"));
    rejilla_->Carga(c.datos.documentos);
    btnCancelar->setEnabled(true);
    btnNuevo->setEnabled(true);
    HabilitarControles(false);
    // A live cheque's missing entry is written from here.
    btnGenerar->setEnabled(true);
    lblNuevo->setVisible(false);
}

DatosCheque frmGeneraCheques::Datos() const
{
    DatosCheque d;
    LeeEncabezado(d, &DatosCheque::ctaProveedor, &DatosCheque::nombreProveedor);
    d.documentos = rejilla_->Documentos();
    // No total past the money type: the check of the amounts paid refuses it.
    d.total = rejilla_->Total().value_or(Moneda());
    d.textoTotal = lblTotal->text();
    return d;
}

void frmGeneraCheques::Generar()
{
    DatosCheque d = Datos();
    const bool nuevo = !mostrado_;
    // The accounting connection from the save to the entry, for this press only.
    ContextoSesion ctx;
    ctx.AbreContable();
    const ResultadoGenera r =
        GeneraCheque(ctx, d, nuevo, mostrado_ && mostrado_->estatus == QLatin1String("B"),
                     mostrado_ ? mostrado_->version : 0);
    if (r.rechazo) {
        static_assert(int(CampoCheque::Rejilla) == kCampoRejillaPago);
        AvisaRechazo(r.rechazo->mensaje, int(r.rechazo->campo), fg);
        return;
    }
    if (!r.mensaje.isEmpty()) Mensaje(r.mensaje, Icono::Informacion, windowTitle());
    if (!r.limpia) return;
    Nuevo();
}

void frmGeneraCheques::Cancelar()
{
    if (!mostrado_ || lblCancelado->isVisible()) return;
    // The accounting connection for the entries the cancel names.
    ContextoSesion ctx;
    ctx.AbreContable();
    if (!CancelaCheque(ctx, mostrado_->datos.folio, mostrado_->version, lblTotal->text())) return;
    Nuevo();
}

}  // namespace provexa::pagos
