/*
 * Gives list filter windows a right-aligned footer whose two buttons are handed back through
 * reference parameters, and clears the help line when such a window closes. The exit button is
 * already connected to close the window; the print button's click is left to the caller.
 */
#include "inventory/forms/ventana_filtro_listado.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"

namespace provexa::listados {

void CreaPieListado(QWidget* ventana, QVBoxLayout* raiz, controles::sButton*& imprimir, controles::sButton*& salir)
{
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    imprimir = new controles::sButton(QStringLiteral("Imprimir"), ventana, QStringLiteral("IMPRIMIR"));
    salir = new controles::sButton(QStringLiteral("Salir"), ventana, QStringLiteral("SALIR"));
    pie->addWidget(imprimir);
    pie->addWidget(salir);
    raiz->addLayout(pie);
    QObject::connect(salir, &controles::sButton::Click, ventana, &QWidget::close);
}

void VentanaFiltroListado::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

}  // namespace provexa::listados
