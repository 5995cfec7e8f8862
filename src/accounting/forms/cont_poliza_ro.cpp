#include "accounting/forms/cont_poliza_ro.h"

#include <QGridLayout>
#include <QLabel>

#include "accounting/poliza_recibos_oficiales.h"
#include "core/consultas_empresa.h"
#include "core/forms/formas.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

namespace provexa {

using controles::sText;

ContPolizaRO::ContPolizaRO(QWidget* padre) : ContPolizaDiaria(ClasePolizaRO(), padre)
{
    txtFolioRO = new sText(this, QStringLiteral("txtFolioRO"), sText::Numero);
    txtFolioRO->setHelp(QStringLiteral("Numero de Recibo Oficial (Numérico)"));
    CampoEntero(txtFolioRO);
    auto* etiqueta = new QLabel(QStringLiteral("Recibo Oficial"), this);
    etiqueta->setBuddy(txtFolioRO);
    // The receipt goes under the date range, the progress line under it.
    rejilla_->removeWidget(lblMensajeDes);
    rejilla_->addWidget(etiqueta, 4, 0);
    rejilla_->addWidget(txtFolioRO, 4, 1);
    rejilla_->addWidget(lblMensajeDes, 5, 0, 1, 4);
    setTabOrder(txtFechaFin, txtFolioRO);
    resize(560, sizeHint().height());
    Nuevo();
}

void ContPolizaRO::Nuevo()
{
    ContPolizaDiaria::Nuevo();
    if (txtFolioRO) txtFolioRO->setText(0);
}

namespace {

// The receipts of the folio typed, the run of every receipt asked first where the company asks it
// (ConfirmaTodosLosRecibos); a No gives the receipt field the focus.
class RecibosDeLaVentana final : public PolizaDeRecibosOficiales {
public:
    RecibosDeLaVentana(int32_t folio, ContPolizaRO& ventana)
        : PolizaDeRecibosOficiales(folio), folio_(folio), ventana_(ventana)
    {
    }
    std::optional<QString> Requisito(const ConexionesPoliza& cx) const override
    {
        if (ConfirmaTodosLosRecibos(folio_, NombreEmpresa(cx.empresa, cx.claveEmpresa), caption)) return std::nullopt;
        PonFoco(ventana_.txtFolioRO);
        return QString();
    }

private:
    int32_t folio_;
    ContPolizaRO& ventana_;
};

}  // namespace

std::shared_ptr<const ClasePoliza> ContPolizaRO::ClaseCorrida()
{
    if (!txtFolioRO->AceptaCambio()) return nullptr;
    return std::make_shared<RecibosDeLaVentana>(int32_t(txtFolioRO->Text().toDouble()), *this);
}

}  // namespace provexa
