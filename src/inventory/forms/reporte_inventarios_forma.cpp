/*
 * Adds four valuation options to the shared stock report form and, when the form asks for its
 * report, turns the ticked option into a Valuacion and runs the existence report with the filter
 * and date received.
 */
#include "inventory/forms/reporte_inventarios_forma.h"

#include <QBoxLayout>
#include <QRadioButton>

#include "accountinglink/contexto_sesion.h"
#include "platform/controls/controles_basicos.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::inventario {

ReporteInventarios::ReporteInventarios(QWidget* padre)
    : FormaReporteStock(FormaStock::Existencias, QStringLiteral("ReporteInventarios"), kTituloReporteInventarios, padre)
{
    setWindowTitle(QStringLiteral("Reporte de Existencias"));
    auto* marco = new controles::sFrame(QStringLiteral("Valuar a"), this, QStringLiteral("Frame4"));
    auto* capa = new QVBoxLayout(marco);
    const char* const textos[4] = {"Sin Costo", "Costo Promedio", "Ultima Compra", "Precio Venta"};
    for (int i = 0; i < 4; ++i) {
        Valuar[size_t(i)] = ui::Opcion(QString::fromUtf8(textos[i]), QStringLiteral("Option1(%1)").arg(i + 2), marco);
        capa->addWidget(Valuar[size_t(i)]);
    }
    Valuar[1]->setChecked(true);
    Opciones()->addWidget(marco);
}

ResultadoReporteStock ReporteInventarios::Imprime(FiltroStock& f, const QDate& fecha)
{
    int v = 0;
    // The button's index is cast straight to Valuacion, so the captions must keep the order of
    // that type. Ticking "Ultima Compra", named Option1(4), gives v = 2.
    for (int i = 0; i < 4; ++i)
        if (Valuar[size_t(i)]->isChecked()) v = i;
    const ContextoSesion ctx;
    return ImprimeReporteInventarios(ctx, f, fecha, Valuacion(v));
}

}  // namespace provexa::inventario
