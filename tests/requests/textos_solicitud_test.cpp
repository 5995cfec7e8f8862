// The audit detail and the type text of a request.

#include <gtest/gtest.h>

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
