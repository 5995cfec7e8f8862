// The receipt's invoice grid: F3 on the payee column opens the directory search.

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "catalogs/rejilla_datos.h"
#include "inventory/receipts/facturas_entrada.h"
#include "inventory/receipts/rejilla_facturas.h"

using namespace provexa;
using namespace provexa::entradas;

namespace {

constexpr int kTeclaF3Facturas = 114;

// The form's side of the grid, answering the directory search with what the test sets.
class AnfitrionFacturasDePrueba : public AnfitrionFacturas {
public:
    void MuestraTotal(const QString& total) override { this->total = total; }
    void MuestraNombreDirectorio(const QString& nombre) override { this->nombre = nombre; }
    QString NombreDirectorio(const FacturasEntrada&, int, const QString&) override { return {}; }
    std::optional<std::pair<QString, QString>> BuscarDirectorio() override
    {
        ++busquedas;
        return elegido;
    }

    std::optional<std::pair<QString, QString>> elegido;
    int busquedas = 0;
    QString total, nombre;
};

TEST(RejillaFacturasEntrada, F3EnElDirectorioAbreLaBusquedaYPoneLaClaveElegida)
{
    catalogos::RejillaDatos datos(ColumnasFacturas());
    AnfitrionFacturasDePrueba anfitrion;
    RejillaFacturas rejilla(datos, anfitrion);
    datos.PonEventos(&rejilla);
    datos.PonRenglones(1);

    // On another column F3 searches nothing.
    datos.PonCursor(0, colfac::kTotal);
    datos.Tecla(kTeclaF3Facturas);
    EXPECT_EQ(anfitrion.busquedas, 0);

    // A search given up leaves the cell as it was.
    datos.PonCursor(0, colfac::kDirectorio);
    datos.Tecla(kTeclaF3Facturas);
    EXPECT_EQ(anfitrion.busquedas, 1);
    EXPECT_TRUE(datos.Celda(0, colfac::kDirectorio).isEmpty());

    anfitrion.elegido = std::make_pair(QStringLiteral("7"), QStringLiteral("PAPELERA DEL NORTE"));
    datos.Tecla(kTeclaF3Facturas);
    EXPECT_EQ(anfitrion.busquedas, 2);
    EXPECT_EQ(datos.Celda(0, colfac::kDirectorio), QStringLiteral("7"));
    EXPECT_EQ(anfitrion.nombre, QStringLiteral("PAPELERA DEL NORTE"));
}

}  // namespace
