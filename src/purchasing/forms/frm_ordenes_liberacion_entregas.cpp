/*
 * Two small report forms that gather a filter and hand it to a print function together with the
 * session connection. One asks for a period and the other for an order folio. Each Imprime reads
 * its fields when it runs, so nothing is kept between one print and the next.
 */
#include "purchasing/forms/frm_ordenes_liberacion_entregas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "purchasing/entradas_parciales_ordenes.h"
#include "purchasing/ordenes_no_liberadas.h"

namespace provexa::compras {

frmRepOCNoLiberadas::frmRepOCNoLiberadas(QWidget* padre)
    : FormaReporteOrdenes(QStringLiteral("frmRepOCNoLiberadas"), kTituloNoLiberadas, padre)
{
    // Both members start as null and Imprime dereferences them, so this call has to fill them in.
    CamposPeriodo(txtFechaINI, txtFechaFIN);
    AgregaBotones(QStringLiteral("btnIMPRIMIR"), QStringLiteral("btnSALIR"));
}

void frmRepOCNoLiberadas::Imprime()
{
    ImprimeOrdenesNoLiberadas(gConexion, txtFechaINI->Text().toDate(), txtFechaFIN->Text().toDate());
}

frmRepOCEntParciales::frmRepOCEntParciales(QWidget* padre)
    : FormaReporteOrdenes(QStringLiteral("frmRepOCEntParciales"), kTituloEntradasParciales, padre)
{
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("FOLIO OC"), this));
    txtFolioOC = new controles::sText(this, QStringLiteral("txtFolioOC"), controles::sText::Numero);
    txtFolioOC->setAlignment(Qt::AlignRight);
    txtFolioOC->setMaximumWidth(100);
    h->addWidget(txtFolioOC);
    h->addStretch();
    raiz_->addLayout(h);
    AgregaBotones(QStringLiteral("btnIMPRIMIR"), QStringLiteral("btnSALIR"));
}

// Text that does not convert to an integer goes to the report as folio 0.
void frmRepOCEntParciales::Imprime() { ImprimeEntradasParciales(gConexion, txtFolioOC->Text().toInt()); }

}  // namespace provexa::compras
