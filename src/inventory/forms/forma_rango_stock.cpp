/*
 * Shows stock report windows that ask for a start and an end date. The base constructor has
 * already built the selection block and the buttons, so this one only hides the single date and
 * adds its own frame to the options row. On printing, Imprime ignores the date the base hands it
 * and passes both fields to ImprimeRango, where each window opens a session context and calls its
 * report.
 */
#include "inventory/forms/forma_rango_stock.h"

#include <QBoxLayout>
#include <QGridLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/forms/formas.h"
#include "inventory/reports/reporte_kardex.h"
#include "inventory/reports/resumen_inventario.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::inventario {

FormaRangoStock::FormaRangoStock(FormaStock forma, const QString& nombre, const QString& titulo, QWidget* padre)
    : FormaReporteStock(forma, nombre, titulo, padre)
{
    // The range takes the place of the existence date.
    Filtro->stextFECHA->hide();
    if (auto* etiqueta = Filtro->findChild<QWidget*>(QStringLiteral("lblFECHA"))) etiqueta->hide();
    auto* marco = new controles::sFrame(QStringLiteral("Periodo"), this, QStringLiteral("FramePeriodo"));
    auto* rejilla = new QGridLayout(marco);
    const QDate hoy = QDate::currentDate();
    const auto fecha = [&](int i, const QString& etiqueta, const QDate& valor) {
        auto* l = ui::Etiqueta(marco, QStringLiteral("sLabelFecha(%1)").arg(i), etiqueta);
        auto* t = ui::Campo(marco, QStringLiteral("sText1(%1)").arg(i), controles::sText::Fecha);
        t->setText(valor);
        // Label and field sit side by side: i = 0 takes columns 0 and 1, i = 1 takes columns 2 and
        // 3.
        rejilla->addWidget(l, 0, i * 2);
        rejilla->addWidget(t, 0, i * 2 + 1);
        return t;
    };
    // Opened on 17 March, the window proposes 1 March to 17 March.
    FechaDel = fecha(0, QStringLiteral("Fecha Del"), QDate(hoy.year(), hoy.month(), 1));
    FechaAl = fecha(1, QStringLiteral("Al"), hoy);
    Opciones()->addWidget(marco);
    PonFoco(FechaDel);
}

ResultadoReporteStock FormaRangoStock::Imprime(FiltroStock& f, const QDate&)
{
    // Content that does not convert to a date arrives in ImprimeRango as an invalid QDate.
    return ImprimeRango(f, FechaDel->Text().toDate(), FechaAl->Text().toDate());
}

Kardex::Kardex(QWidget* padre) : FormaRangoStock(FormaStock::Kardex, QStringLiteral("Kardex"), kTituloKardex, padre) {}

ResultadoReporteStock Kardex::ImprimeRango(FiltroStock& f, const QDate& desde, const QDate& hasta)
{
    const ContextoSesion ctx;
    return ImprimeKardex(ctx, f, desde, hasta);
}

ResumenInventario::ResumenInventario(QWidget* padre)
    : FormaRangoStock(FormaStock::ResumenInventario, QStringLiteral("ResumenInventario"), kTituloResumenInventario, padre)
{
}

ResultadoReporteStock ResumenInventario::ImprimeRango(FiltroStock& f, const QDate& desde, const QDate& hasta)
{
    const ContextoSesion ctx;
    return ImprimeResumenInventario(ctx, f, desde, hasta);
}

}  // namespace provexa::inventario
