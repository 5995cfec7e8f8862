/*
 * Lays out the common window of the stock reports and runs their print cycle. A click reads the
 * selection block into a local filter, the derived window's Imprime works on that filter, and the
 * outcome decides what returns to the screen. The derived constructors run after this one, so they
 * find the block and the options row ready to be altered.
 */
#include "inventory/forms/forma_reporte_stock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/forms/formas.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"

namespace provexa::inventario {

FormaReporteStock::FormaReporteStock(FormaStock forma, const QString& nombre, const QString& titulo, QWidget* padre)
    : QWidget(padre)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    auto* capa = new QVBoxLayout(this);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(titulo);
    capa->addWidget(NewSkin1);
    // The filter scrolls on a small screen; the caption and the buttons stay in sight.
    auto* filtros = new QVBoxLayout(ContenidoDesplazable(this, capa));
    filtros->setContentsMargins(0, 0, 0, 0);
    Filtro = new FiltroStockWidget(forma, this);
    filtros->addWidget(Filtro);
    // Stays empty here; a derived window fills it through Opciones().
    opciones_ = new QHBoxLayout;
    filtros->addLayout(opciones_);
    auto* botones = new QHBoxLayout;
    IMPRIMIR = new controles::sButton(QStringLiteral("&Imprimir"), this, QStringLiteral("IMPRIMIR"));
    SALIR = new controles::sButton(QStringLiteral("&Salir"), this, QStringLiteral("SALIR"));
    botones->addStretch();
    botones->addWidget(IMPRIMIR);
    botones->addWidget(SALIR);
    capa->addLayout(botones);
    connect(IMPRIMIR, &QPushButton::clicked, this, &FormaReporteStock::ImprimirClick);
    connect(SALIR, &QPushButton::clicked, this, &QWidget::close);
}

void FormaReporteStock::ImprimirClick()
{
    controles::MuestraAyuda(QString());
    FiltroStock f = Filtro->Lee();
    // Override cursors stack in Qt, so this call needs exactly one restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ResultadoReporteStock r = Imprime(f, Filtro->FechaExistencia());
    QApplication::restoreOverrideCursor();
    // After a rejection the block keeps what the user entered; any other outcome, even one without
    // records, shows the filter as Imprime left it.
    if (r != ResultadoReporteStock::Rechazado) Filtro->Escribe(f);
    if (r == ResultadoReporteStock::SinRegistros) PonFoco(IMPRIMIR);
}

void FormaReporteStock::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

}  // namespace provexa::inventario
