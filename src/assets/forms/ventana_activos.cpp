/*
 * Gives the asset forms their common list and window behaviour: single-row read-only selection,
 * one-time centring and an Esc key that closes after a confirmed question. The wording and the
 * closing answer come from the copy of SalidaActivos that each window holds.
 */
#include "assets/forms/ventana_activos.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include "core/forms/formas.h"
#include "platform/controls/ayuda.h"

namespace provexa::activos {

QTableView* ListaActivos(QWidget* padre, QAbstractItemModel* modelo)
{
    auto* fg = new QTableView(padre);
    fg->setObjectName(QStringLiteral("FG"));
    fg->setModel(modelo);
    fg->setSelectionBehavior(QAbstractItemView::SelectRows);
    fg->setSelectionMode(QAbstractItemView::SingleSelection);
    fg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg->verticalHeader()->hide();
    fg->verticalHeader()->setDefaultSectionSize(20);
    return fg;
}

VentanaActivos::VentanaActivos(const SalidaActivos& salida, QWidget* padre) : QWidget(padre), salida_(salida)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

VentanaActivos::~VentanaActivos() { controles::MuestraAyuda(QString()); }

void VentanaActivos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Qt sends a show event again after a hide, so the flag leaves a window where the user moved
    // it.
    if (centrada_) return;
    centrada_ = true;
    CentraForma(this);
}

void VentanaActivos::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        if (Pregunta(salida_.pregunta, QStringLiteral("CONFIRMAR SALIDA"), salida_.botones, Icono::Pregunta,
                     salida_.predeterminado) == salida_.cierra)
            close();
        // Esc ends here whatever the answer was, so the base class does not see it.
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace provexa::activos
