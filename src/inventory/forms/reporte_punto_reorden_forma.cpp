/*
 * Adds a grid of stock level comparisons to the shared stock report form and passes the index of
 * the ticked one, with the received filter and date, to the reorder point report.
 */
#include "inventory/forms/reporte_punto_reorden_forma.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QRadioButton>

#include "accountinglink/contexto_sesion.h"
#include "platform/controls/controles_basicos.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::inventario {

ReportePuntoReorden::ReportePuntoReorden(QWidget* padre)
    : FormaReporteStock(FormaStock::PuntoReorden, QStringLiteral("ReportePuntoReorden"), kTituloPuntoReorden, padre)
{
    auto* marco = new controles::sFrame(QStringLiteral("Imprimir Existencia"), this, QStringLiteral("Frame4"));
    auto* rejilla = new QGridLayout(marco);
    for (int i = 0; i < kComparaciones; ++i) {
        Comparacion[size_t(i)] = ui::Opcion(TextoComparacion(i), QStringLiteral("Option1(%1)").arg(i + 2), marco);
        // The grid fills downwards, three rows to a column: index 4 goes to row 1, column 1.
        rejilla->addWidget(Comparacion[size_t(i)], i % 3, i / 3);
    }
    Comparacion[kMenorReorden]->setChecked(true);
    Opciones()->addWidget(marco);
}

ResultadoReporteStock ReportePuntoReorden::Imprime(FiltroStock& f, const QDate& fecha)
{
    int c = kMenorReorden;
    // The index itself is the comparison handed to the report, so buttons and TextoComparacion
    // must share one order.
    for (int i = 0; i < kComparaciones; ++i)
        if (Comparacion[size_t(i)]->isChecked()) c = i;
    const ContextoSesion ctx;
    return ImprimeReportePuntoReorden(ctx, f, fecha, c);
}

}  // namespace provexa::inventario
