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

std::optional<ClasePoliza> ContPolizaRO::ClaseCorrida()
{
    if (!txtFolioRO->AceptaCambio()) return std::nullopt;
    const int32_t folio = int32_t(txtFolioRO->Text().toDouble());
    ClasePoliza c = ClasePolizaRO(folio);
    c.requisito = [this, folio, caption = c.caption](const ConexionesPoliza&) -> std::optional<QString> {
        if (ConfirmaTodosLosRecibos(folio, NombreEmpresa(), caption)) return std::nullopt;
        PonFoco(txtFolioRO);
        return QString();
    };
    return c;
}

}  // namespace provexa
