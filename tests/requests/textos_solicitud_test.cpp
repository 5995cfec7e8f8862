// The audit detail and the type text of a request.

#include <gtest/gtest.h>

#include "requests/impuestos_solicitud.h"
#include "requests/textos_solicitud.h"

using namespace provexa;
using namespace provexa::solicitudes;

TEST(TextosSolicitud, DetalleDeBitacoraYTipo)
{
    ModeloLineasSMS lineas;
    const struct {
        int fila;
        double cantidad, importe, impuesto;
    } filas[] = {{1, 1.5, 86.21, 13.79}, {3, 2, 50, 0}};
    for (const auto& f : filas) {
        LineaSolicitud& l = lineas.Fila(f.fila);
        l.codigo = QStringLiteral("P-001");
        l.cantidad = Moneda::DeDoble(f.cantidad);
        l.importe = Moneda::DeDoble(f.importe);
        l.impuesto = Moneda::DeDoble(f.impuesto);
    }
    EXPECT_EQ(DatosBITdeSMS(lineas),
              QStringLiteral(" con Productos/Servicios = 2 Cantidad Total SMS = 3.5000  Importe Total SMS = $ 150.00"));
    EXPECT_EQ(TextoTipoSolicitud(QStringLiteral("Urgente"), QStringLiteral("Comprar")), QStringLiteral("Urgente - Comprar"));
    EXPECT_EQ(TextoTipoSolicitud(QStringLiteral("Urgente"), QString()), QStringLiteral("Urgente"));
    EXPECT_EQ(TextoTipoSolicitud(QString(), QStringLiteral("Comprar")), QString());
}

// The figures of the grid, the total labels and the audit text come from the exact amount: the
// largest a column holds keeps its cents, and a sum past the money type is left blank, never
// short of a line.
TEST(TextosSolicitud, ImportesGrandesSeMuestranEnteros)
{
    const struct {
        int64_t diezmilesimos;
        int decimales;
        const char* miles;
        const char* etiqueta;
    } casos[] = {
        {999999999999999900, 2, "99,999,999,999,999.99", "99,999,999,999,999.99"},
        {123456789012345678, 4, "12,345,678,901,234.5678", "12,345,678,901,234.57"},
        {-999999999999999999, 2, "-100,000,000,000,000.00", "-100,000,000,000,000.00"},
        {12345, 2, "1.23", "1.23"},
        {125, 2, "0.01", ".01"},
        {-40, 2, "0.00", ".00"},
        {50000, 0, "5", "5.00"},
    };
    for (const auto& c : casos) {
        const Moneda m = Moneda::DeDiezmilesimos(c.diezmilesimos);
        EXPECT_EQ(TextoMiles(m, c.decimales), QString::fromLatin1(c.miles)) << c.diezmilesimos;
        EXPECT_EQ(TextoEtiquetaTotal(m), QString::fromLatin1(c.etiqueta)) << c.diezmilesimos;
    }

    ModeloLineasSMS lineas;
    for (int f = 1; f <= 10; ++f) {
        LineaSolicitud& l = lineas.Fila(f);
        l.codigo = QStringLiteral("P-%1").arg(f);
        l.cantidad = Moneda::DeDoble(1);
        l.importe = Moneda::DeDiezmilesimos(999999999999999900);
    }
    EXPECT_EQ(DatosBITdeSMS(lineas),
              QStringLiteral(" con Productos/Servicios = 10 Cantidad Total SMS = 10.0000  Importe Total SMS = $ "));
}
