// The blank fields of the purchasing reports' sums: a field left blank keeps the width its
// picture had, whatever the picture, and the fields around it take their values as before.
#include <gtest/gtest.h>

#include <QString>
#include <QVariantList>
#include <vector>

#include "core/valores.h"
#include "platform/printing/plantilla.h"
#include "purchasing/cifras_reporte_compras.h"

using namespace provexa;
using namespace provexa::compras;

namespace {

TEST(CifrasReporteCompras, UnCampoEnBlancoConservaSuAnchoYLosDemasSusValores)
{
    const struct {
        const char* plantilla;
        std::vector<int> blancos;
        const char* esperado;
    } casos[] = {
        {"\\    \\ #,###,##0.00 ###", {1}, "ABCD                  7"},
        {"\\    \\ #,###,##0.00 ###", {}, "ABCD       1,234.50   7"},
        {"\\    \\ #,###,##0.00 ###", {1, 2}, "ABCD                   "},
        {"Total: .##  ##0.0 !", {1}, "Total: .25        !"},
        {"#,###.##0|#", {1}, "1,234.500| "},
        {"#,###.##0|#", {0}, "         |7"},
    };
    for (const auto& c : casos) {
        QString plantilla = QString::fromLatin1(c.plantilla);
        QVariantList valores;
        if (plantilla.startsWith(QLatin1Char('\\'))) valores = {QStringLiteral("ABCD"), QStringLiteral("1234.5"), 7};
        else if (plantilla.startsWith(QLatin1String("Total"))) valores = {QStringLiteral("0.25"), QStringLiteral("3")};
        else valores = {QStringLiteral("1234.5"), 7};
        for (int b : c.blancos) valores[b] = QString();
        BlanqueaCamposCompras(plantilla, valores, c.blancos);
        EXPECT_EQ(impresion::AplicaPlantilla(plantilla, valores), QString::fromLatin1(c.esperado)) << c.plantilla;
    }
}

}  // namespace
