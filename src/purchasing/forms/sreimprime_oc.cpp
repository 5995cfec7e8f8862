#include "purchasing/forms/sreimprime_oc.h"

#include <QCloseEvent>
#include <memory>

#include "core/cuerpo_detalle.h"
#include "core/forms/registro_formas.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "purchasing/forms/relocompras.h"

namespace provexa::compras {

SReimprimeOC::Accion SReimprimeOC::AccionReimprimir;

SReimprimeOC::SReimprimeOC(QWidget* padre)
    : MarcoSeguimientoOC(Ventana::Reimpresion, QStringLiteral("REIMPRIMIR ORDEN DE COMPRA"),
                         QStringLiteral("SReimprimeOC"), padre)
{
    btnIMPRIMIR = new controles::sButton(QStringLiteral("Re-Imprimir Orden de COMPRA"), this, QStringLiteral("btnIMPRIMIR"));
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
