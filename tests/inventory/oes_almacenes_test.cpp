// The existence of a product per warehouse beside the lines: the company's kardex and
// warehouses only, a row after the date left out, a warehouse without movements left out, the
// reserved warehouse listed with 0, and the total after a blank row.

#include <QStringList>
#include <vector>

#include "base_oes.h"
#include "core/valores.h"
#include "inventory/movements/existencia_almacenes.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class AlmacenesOESPrueba : public PruebaOES {
protected:
    void KardexOES(int empresa, int almacen, const QDate& fecha, int numero, const char* existencia)
    {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, "
                                                    "KAR_Consecutivo, KAR_ForClave, KAR_Folio, KAR_Tipo, KAR_Cantidad, "
                                                    "KAR_Importe, KAR_Costo, KAR_Existencia) "
                                                    "VALUES (?, 'A1', ?, ?, ?, 19, ?, 2, 1, 1, 1, ?)"),
                                     {empresa, almacen, fecha, numero, numero, QString::fromLatin1(existencia)}),
                  1);
    }
};

TEST_P(AlmacenesOESPrueba, ExistenciaPorAlmacenALaFecha)
{
    Ejecuta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Activo, EMP_Clave) VALUES (3, 'SUR', 1, 2);"
                           "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Activo, EMP_Clave) VALUES (4, NULL, 1, 1);"
                           "UPDATE INV_Almacen SET ALM_Nombre = 'TODOS' WHERE ALM_Clave = 0"));
    const QDate hoy(2026, 3, 15);
    KardexOES(1, 1, QDate(2026, 3, 1), 1, "10");
    KardexOES(1, 1, QDate(2026, 3, 10), 2, "7.25");
    KardexOES(1, 1, QDate(2026, 3, 16), 3, "99");  // after the date
    KardexOES(2, 1, QDate(2026, 3, 12), 4, "50");  // another company, higher number
    KardexOES(2, 3, QDate(2026, 3, 12), 1, "8");   // another company's warehouse
    KardexOES(1, 4, QDate(2026, 3, 2), 1, "-1.5");
    // Warehouse 2 has no movement of the product: left out.
    const auto r = oes::ExistenciaPorAlmacen(con, 1, QStringLiteral("A1"), hoy);
    ASSERT_TRUE(r);
    const std::vector<QStringList> esperadas{{"0", "TODOS", "0"},
                                             {"1", "ALMACEN GENERAL", "7.25"},
                                             {"4", "ALM.S/NOMBRE", "-1.5"},
                                             {"", "", ""},
                                             {"", "Total ", "5.75"}};
    EXPECT_EQ(oes::FilasFgALMACEN(*r), esperadas);
    // A product without movements lists the reserved warehouse alone.
    const auto vacio = oes::ExistenciaPorAlmacen(con, 1, QStringLiteral("B2"), hoy);
    ASSERT_TRUE(vacio);
    EXPECT_EQ(oes::FilasFgALMACEN(*vacio),
              (std::vector<QStringList>{{"0", "TODOS", "0"}, {"", "", ""}, {"", "Total ", "0"}}));
}

// The total row sums the warehouses exactly; past the money type it is left blank rather than
// shown without the warehouses that did not fit.
TEST(TotalAlmacenesOES, ExactoOEnBlanco)
{
    const Moneda maximo = Moneda::MaximoColumna();
    const Moneda menos = Moneda::DeDiezmilesimos(-999999999999999999);
    struct Caso {
        const char* nombre;
        std::vector<Moneda> existencias;
        QString total;
    };
    const std::vector<Caso> casos{
        {"nueve al maximo", std::vector<Moneda>(9, maximo), QStringLiteral("899999999999999.9991")},
        {"con negativos", {maximo, maximo, menos, TextoAMoneda(QStringLiteral("0.0001"))}, QStringLiteral("100000000000000")},
        {"diez al maximo", std::vector<Moneda>(10, maximo), QString()},
        {"diez negativos al maximo", std::vector<Moneda>(10, menos), QString()},
    };
    for (const Caso& c : casos) {
        std::vector<oes::ExistenciaAlmacen> almacenes;
        for (const Moneda& m : c.existencias) almacenes.push_back({int(almacenes.size()) + 1, QStringLiteral("A"), m});
        const std::vector<QStringList> filas = oes::FilasFgALMACEN(almacenes);
        ASSERT_EQ(filas.size(), c.existencias.size() + 2) << c.nombre;
        EXPECT_EQ(filas.back(), (QStringList{QString(), QStringLiteral("Total "), c.total})) << c.nombre;
    }
}

PROVEXA_INSTANCIA_MOTORES(AlmacenesOESPrueba);

}  // namespace
