#include "inventory/forms/ventana_filtro_listado.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"

namespace provexa::listados {

void VentanaFiltroListado::CreaPie(QVBoxLayout* raiz)
{
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    IMPRIMIR = new controles::sButton(QStringLiteral("Imprimir"), this, QStringLiteral("IMPRIMIR"));
    SALIR = new controles::sButton(QStringLiteral("Salir"), this, QStringLiteral("SALIR"));
    pie->addWidget(IMPRIMIR);
    pie->addWidget(SALIR);
    raiz->addLayout(pie);
    connect(SALIR, &controles::sButton::Click, this, &QWidget::close);
}

void VentanaFiltroListado::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

}  // namespace provexa::listados
