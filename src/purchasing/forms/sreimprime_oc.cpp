#include "purchasing/forms/sreimprime_oc.h"

#include <QCloseEvent>
#include <memory>

#include "accountinglink/contexto_sesion.h"
#include "core/cuerpo_detalle.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/forms/impresion_orden_compra.h"
#include "purchasing/forms/relocompras.h"
#include "purchasing/orden_compra.h"
#include "purchasing/reimpresion_orden.h"
#include "purchasing/seguimiento_orden.h"

namespace provexa::compras {

namespace {

namespace tsg = seguimiento::textos;
using FinReimpresa = seguimiento::OrdenReimpresa::Fin;

// The order shown, printed again as it is stored now: the layout chosen first, then the order
// read and printed with no pause between. An order cancelled or removed meanwhile is told and
// the window cleared.
void ReimprimeOrdenMostrada(SReimprimeOC& v)
{
    const auto& cargada = v.OrdenCargada();
    if (!cargada) return;  // nothing loaded, nothing to print
    const int32_t folio = cargada->folio;
    controles::MuestraAyuda(QString());
    v.btnIMPRIMIR->setEnabled(false);
    if (const auto formato = EligeFormatoOrden(&v)) {
        // The request's cost-centre name is read on the accounting connection, open for this load.
        ContextoSesion ctx;
        const orden::ConfiguracionOrden cfg = orden::ConfiguracionOrden::DeSesion(ctx);
        if (cfg.enlaceContable) ctx.AbreContable();
        const seguimiento::OrdenReimpresa r = seguimiento::CargaOrdenReimpresion(ctx.empresa, ctx.contable, folio, cfg);
        switch (r.fin) {
        case FinReimpresa::Cargada: ImprimeOrdenImpresa(*formato, r.orden); break;
        case FinReimpresa::NoExiste:
            Mensaje(tsg::kNoExiste, Icono::Critico, tsg::kTituloError);
            v.LimpiaPantalla();
            break;
        case FinReimpresa::Cancelada:
            Mensaje(tsg::kCancelada, Icono::Exclamacion, tsg::kTituloMensaje);
            v.LimpiaPantalla();
            break;
        case FinReimpresa::Excedida:
            Mensaje(seguimiento::textos::kImportesExcedidos, Icono::Critico, tsg::kTituloError);
            break;
        case FinReimpresa::Falla: break;  // told by the database-error handler
        }
    }
    v.btnIMPRIMIR->setEnabled(v.OrdenCargada().has_value());
}

}  // namespace

SReimprimeOC::Accion SReimprimeOC::AccionReimprimir = ReimprimeOrdenMostrada;

SReimprimeOC::SReimprimeOC(QWidget* padre)
    : MarcoSeguimientoOC(Ventana::Reimpresion, QStringLiteral("REIMPRIMIR ORDEN DE COMPRA"),
                         QStringLiteral("SReimprimeOC"), padre)
{
    btnIMPRIMIR = new controles::sButton(QStringLiteral("Re-Imprimir Orden de COMPRA"), this, QStringLiteral("btnIMPRIMIR"));
    btnIMPRIMIR->setEnabled(false);  // until an order is shown
    PonAccion(btnIMPRIMIR);
    connect(btnIMPRIMIR, &QPushButton::clicked, this, [this] {
        if (AccionReimprimir) AccionReimprimir(*this);
    });
}

void SReimprimeOC::ReimprimeFolio(int32_t folio)
{
    txtOrdenCompra->setText(QString::number(folio));
    const bool aceptado = ValidaFolio();
    txtOrdenCompra->setEstaModificado(true);
    // A cancelled order was cleared from the window after its warning: nothing to print.
    if (aceptado && Documento->CountDetalle() > 0) btnIMPRIMIR->click();
}

void SReimprimeOC::LimpiaPropios() { btnIMPRIMIR->setEnabled(false); }

void SReimprimeOC::closeEvent(QCloseEvent* e)
{
    LimpiaGrid();
    MarcoSeguimientoOC::closeEvent(e);
}

void ReimprimeOrdenCompra(int32_t folio)
{
    auto ventana = std::make_unique<SReimprimeOC>();
    ventana->setAttribute(Qt::WA_DeleteOnClose, false);
    ventana->hide();
    ventana->ReimprimeFolio(folio);
    ventana->close();
}

void RegistraSReimprimeOC()
{
    // The released-orders relation reprints a double-clicked order through this window, hidden.
    ReimpresionOCPorOmision() = [](long folio) { ReimprimeOrdenCompra(int32_t(folio)); };
    RegistraForma(QStringLiteral("SReimprimeOC"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new SReimprimeOC;
    });
}

}  // namespace provexa::compras
