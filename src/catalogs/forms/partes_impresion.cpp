/*
 * Builds two pieces of a print window and hands the new controls back through reference
 * parameters, so that the window can keep them and connect its own handlers.
 */
#include "catalogs/forms/partes_impresion.h"

#include <QHBoxLayout>
#include <QRadioButton>

#include "platform/controls/controles_basicos.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::catalogos {

controles::sFrame* MarcoOrden(QWidget* ventana, const QString& titulo, QRadioButton*& numerico,
                              QRadioButton*& alfabetico)
{
    auto* marco = new controles::sFrame(titulo, ventana, QStringLiteral("Frame1"));
    auto* orden = new QHBoxLayout(marco);
    // Both options get the frame as parent, which makes Qt treat them as one exclusive group:
    // checking one unchecks the other.
    numerico = ui::Opcion(QStringLiteral("Numérico"), QStringLiteral("Option1(1)"), marco);
    numerico->setToolTip(QStringLiteral("Active esta opción si requiere que el catálogo se imprima en orden numérico"));
    alfabetico = ui::Opcion(QStringLiteral("Alfabético"), QStringLiteral("Option1(2)"), marco);
    alfabetico->setToolTip(QStringLiteral("Active esta opción si requiere que el catálogo se imprima en orden alfabético."));
    numerico->setChecked(true);
    for (QRadioButton* o : {numerico, alfabetico}) {
        o->setStyleSheet(ui::EstiloSinFoco());
        // The window must implement eventFilter for this to have an effect; the options' events
        // reach it first.
        o->installEventFilter(ventana);
        orden->addWidget(o);
    }
    return marco;
}

// The returned row has no parent yet, so the caller must add it to a layout, which then owns it.
QHBoxLayout* FilaImprimirSalir(QWidget* ventana, controles::sButton*& imprimir, controles::sButton*& salir,
                               const QString& nombreSalir)
{
    auto* botones = new QHBoxLayout;
    imprimir = new controles::sButton(QStringLiteral("Imprimir"), ventana, QStringLiteral("Imprimir"));
    salir = new controles::sButton(QStringLiteral("Salir"), ventana, nombreSalir);
    // The stretch comes first and takes the spare width, pushing both buttons to the right.
    botones->addStretch();
    botones->addWidget(imprimir);
    botones->addWidget(salir);
    return botones;
}

}  // namespace provexa::catalogos
