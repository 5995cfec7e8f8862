/*
 * Builds the shared shell of a report window and runs its report under a guard. The constructor
 * puts the banner at the top of raiz_; a derived window then adds its filters, with CampoFecha or
 * CamposPeriodo, and calls AgregaBotones last, because the period frame and the buttons are
 * appended to that same vertical layout in call order. A click on Imprimir reaches Imprimir(),
 * which wraps the derived window's Imprime() in the running flag and the wait cursor.
 */
#include "purchasing/forms/forma_reporte_ordenes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"

namespace provexa::compras {

FormaReporteOrdenes::FormaReporteOrdenes(const QString& nombre, const QString& titulo, QWidget* padre) : QWidget(padre)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    // Qt deletes the window once it is closed, so it has to be created with new and no pointer to
    // it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    raiz_ = new QVBoxLayout(this);
    raiz_->setContentsMargins(4, 4, 4, 4);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(titulo);
    raiz_->addWidget(NewSkin1);
}

controles::sText* FormaReporteOrdenes::CampoFecha(QWidget* padre, QBoxLayout* fila, const QString& etiqueta,
                                                  const QString& nombre, const QString& ayuda)
{
    auto* campo = new controles::sText(padre, nombre, controles::sText::Fecha);
    campo->setMaximumWidth(100);
    campo->setHelp(ayuda);
    campo->setText(QDate::currentDate());
    fila->addWidget(new QLabel(etiqueta, padre));
    fila->addWidget(campo);
    return campo;
}

QBoxLayout* FormaReporteOrdenes::CamposPeriodo(controles::sText*& inicial, controles::sText*& final_)
{
    auto* fechas = new controles::sFrame(QStringLiteral("FECHA"), this, QStringLiteral("fraFecha"));
    auto* h = new QHBoxLayout(fechas);
    inicial = CampoFecha(fechas, h, QStringLiteral("del"), QStringLiteral("txtFechaINI"),
                         QStringLiteral("Fecha inicial, Nada y Enter = desde la primer fecha."));
    final_ = CampoFecha(fechas, h, QStringLiteral("al"), QStringLiteral("txtFechaFIN"),
                        QStringLiteral("Fecha final, Nada y Enter = hasta la última fecha."));
    raiz_->addWidget(fechas);
    return h;
}

void FormaReporteOrdenes::AgregaBotones(const QString& imprimir, const QString& salir)
{
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    // Until this call both button pointers are null, so a derived constructor may touch them only
    // after it.
    btnImprimir = new controles::sButton(QStringLiteral("&Imprimir"), this, imprimir);
    btnSalir = new controles::sButton(QStringLiteral("&Salir"), this, salir);
    pie->addWidget(btnImprimir);
    pie->addWidget(btnSalir);
    raiz_->addLayout(pie);
    connect(btnImprimir, &QPushButton::clicked, this, &FormaReporteOrdenes::Imprimir);
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
}

void FormaReporteOrdenes::Imprimir()
{
    // A press while the report is being produced does nothing.
    if (Imprimiendo) return;
    // Raised before Imprime() because a report that opens a dialog or processes events lets
    // further clicks through while it is still running.
    Imprimiendo = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Imprime();
    QApplication::restoreOverrideCursor();
    Imprimiendo = false;
}

void FormaReporteOrdenes::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    e->accept();
}

}  // namespace provexa::compras
