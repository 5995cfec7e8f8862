/*
 * Captures, saves, shows and cancels the payment of productive chain documents together with its
 * journal entry. The base window holds the entry's fields and the bank account, rejilla_ holds the
 * documents, and mostrado_ holds the stored payment on the screen. An empty mostrado_ means a new
 * payment is being captured, and both the folio lookup and the save depend on that.
 */
#include "treasury/forms/frm_cadenas_productivas_pagar.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "accountinglink/polizas_bancos.h"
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

// The journal type and its name that this window hands to the base as its own.
const QString kTipoPolizaPagoCadena = QStringLiteral("D");
const QString kNombreTipoPagoCadena = QStringLiteral("DIARIO");

}  // namespace

frmCadenasProductivasPagar::frmCadenasProductivasPagar(QWidget* padre)
    : VentanaPolizaBanco(padre, QStringLiteral("frmCadenasProductivasPagar"), kTituloPagoCadena, kTipoPolizaPagoCadena,
                         kNombreTipoPagoCadena, QStringLiteral("Folio del pago de cadena productiva"),
                         QStringLiteral("Fecha del pago"), 6)
{
    // The grid's model must exist before DisponeVentanaPago, which receives it by reference to
    // build the view and the total.
    rejilla_ = std::make_unique<RejillaDocumentos>(gConexion, PoliticaPagoCadena(), kTituloPagoCadena, std::function<QString()>());

    txtFechaVen = Campo(QStringLiteral("txtFechaVen"), sText::Fecha, QStringLiteral("Fecha de vencimiento"));
    txtFechaVen->setMaximumWidth(110);
    setTabOrder(txtFecha, txtFechaVen);  // typed after the date
    QGridLayout* g = Encabezado();
    g->addWidget(EtiquetaPago(this, QStringLiteral("Fecha Ven.")), 0, 4);
    g->addWidget(txtFechaVen, 0, 5);
    ColocaConcepto(3);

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

    QString mascara;
    int siguiente = 0;
    // Without a prepared bank account the constructor ends here, with the controls built and
    // connected but no folio proposed. The registry asks Preparada before handing the window out.
    if (!PreparaCuentaBanco(mascara, siguiente)) return;

    LimpiarCampos();
    ProponeFolio();
    HabilitarControles(true);
    btnCancelar->setEnabled(false);
    btnNuevo->setEnabled(false);
}

// The rows belong to a member, which C++ destroys before the QWidget base deletes its children;
// left to that order, the view would outlive its rows.
frmCadenasProductivasPagar::~frmCadenasProductivasPagar()
{
    // The grid's view reads the documents' rows until it goes: it goes first.
    delete fg;
}

void frmCadenasProductivasPagar::ProponeFolio()
{
    // While this guard lives SaleFolio returns at once, so filling the folio from code does not
    // start a lookup.
    Silencio s(silencio_);
    txtFolio->setText(qlonglong(SiguienteFolioPagoCadena(gConexion)));
}

void frmCadenasProductivasPagar::HabilitarControles(bool habilitar)
{
    HabilitaPoliza(habilitar);
    txtFechaVen->setEnabled(habilitar);
    rejilla_->PonEditable(habilitar);
}

void frmCadenasProductivasPagar::LimpiarCampos()
{
    Silencio s(silencio_);
    // Forgetting the stored payment is what makes the next Generar save a new one.
    mostrado_.reset();
    // The bank account stays for the next payment.
    LimpiaPoliza();
    txtFechaVen->setText(QDate::currentDate());
    rejilla_->PonEditable(true);
    rejilla_->Limpia();
}

void frmCadenasProductivasPagar::Nuevo()
{
    LimpiarCampos();
    HabilitarControles(true);
    btnCancelar->setEnabled(false);
    btnNuevo->setEnabled(false);
    // The folio is proposed after the clearing, so the number shown is the next free one and not
    // that of the payment just left.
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
    // Leaving the field again with the folio already shown does not read the payment a second
    // time.
    if (mostrado_ && mostrado_->datos.folio == folio) return;
    bool ok = false;
    const auto pago = LeePagoCadena(gConexion, folio, ok);
    // A failed read is kept apart from a folio that does not exist: the screen stays as it was.
    if (!ok) return;
    if (pago) {
        Muestra(*pago);
        return;
    }
    // A payment being captured keeps what it holds under the folio typed.
    if (!mostrado_) return;
    // Coming from a stored payment to an unused folio, its data must not pass into a new one.
    // Unlike Nuevo, this does not propose another folio.
    LimpiarCampos();
    HabilitarControles(true);
    btnCancelar->setEnabled(false);
    btnNuevo->setEnabled(false);
}

void frmCadenasProductivasPagar::Muestra(const PagoCadenaGuardado& p)
{
    Silencio s(silencio_);
    mostrado_ = p;
    const DatosPagoCadena& d = p.datos;
    MuestraPoliza(d, p.estatus == QLatin1String("B"));
    txtFechaVen->setText(d.fechaVen.isValid() ? QVariant(d.fechaVen) : QVariant(QString()));
    rejilla_->Carga(d.documentos);
    btnCancelar->setEnabled(true);
    btnNuevo->setEnabled(true);
    // A stored payment is read-only, though it can still be cancelled or left with Nuevo.
    HabilitarControles(false);
}

DatosPagoCadena frmCadenasProductivasPagar::Datos() const
{
    DatosPagoCadena d;
    d.folio = FolioTecleado(txtFolio->CurrentText());
    LeePoliza(d);
    d.fechaVen = FechaCampoPago(txtFechaVen);
    d.documentos = rejilla_->Documentos();
    // No total past the money type: the check of the amounts paid refuses it.
    d.total = rejilla_->Total().value_or(Moneda());
    d.textoTotal = lblTotal->text();
    return d;
}

void frmCadenasProductivasPagar::Generar()
{
    DatosPagoCadena d = Datos();
    // The accounting connection from the save to the entry, for this press only.
    ContextoSesion ctx;
    ctx.AbreContable();
    // A new payment goes with version 0; a stored one goes with the version read along with it.
    const ResultadoGeneraPagoCadena r =
        GeneraPagoCadena(ctx, d, !mostrado_, mostrado_ && mostrado_->estatus == QLatin1String("B"),
                         mostrado_ ? mostrado_->version : 0);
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
        // The fields of a stored payment are disabled, so the focus moves just when the field can
        // take it.
        if (foco && foco->isEnabled()) foco->setFocus();
        return;
    }
    if (!r.mensaje.isEmpty()) Mensaje(r.mensaje, Icono::Informacion, windowTitle());
    // The result decides separately whether there is a message and whether the window is cleared,
    // so a message can appear while the data stays.
    if (r.limpia) Nuevo();
}

void frmCadenasProductivasPagar::Cancelar()
{
    if (!mostrado_ || lblCancelado->isVisible()) return;
    // The accounting connection for the entries the cancel names.
    ContextoSesion ctx;
    ctx.AbreContable();
    // When the cancel does not go through, the payment stays on the screen unchanged.
    if (!CancelaPagoCadena(ctx, mostrado_->datos.folio, mostrado_->version, lblTotal->text())) return;
    Nuevo();
}

}  // namespace provexa::pagos
