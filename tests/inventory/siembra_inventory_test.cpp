// The stock catalogue rows every company starts with, added only where their key is missing.

#include <gtest/gtest.h>

#include "core/base_nucleo.h"
#include "core/valores.h"
#include "inventory/siembra_inventory.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Checks that SiembraDatosInventario adds the starting rows of three stock catalogues, leaves a
// row whose key already exists as it is, and changes nothing when run again. Filas turns a query
// into one line of text per row, so each expectation compares plain lists in the order the query
// asks for. The test seeds a company with a renamed warehouse twice, then deletes that warehouse
// and seeds once more.
class SiembraInventario : public PruebaNucleo {
protected:
    QStringList Filas(const QString& sql)
    {
        QStringList r;
        const auto rs = con->Ejecuta(sql);
        // A failed query gives a list no expectation holds, so it cannot pass for an empty table.
        if (!rs) return {QStringLiteral("<error>")};
        for (; !rs->EOF_(); rs->MoveNext()) {
            QStringList v;
            for (int i = 0; i < rs->Columnas().size(); ++i) {
                const QVariant c = rs->Campo(i);
                // Flags read back as booleans on some engines.
                v << (c.typeId() == QMetaType::Bool ? QString::number(c.toBool() ? 1 : 0) : NuloATexto(c).trimmed());
            }
            r << v.join(QLatin1Char('|'));
        }
        return r;
    }
};

TEST_P(SiembraInventario, FilasInicialesSoloDondeFaltan)
{
    // A company that renamed its general warehouse and has no exit types yet.
    Ejecuta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Activo, EMP_Clave) "
                           "VALUES (1, 'BODEGA CENTRAL', 1, 1)"));
    // The second pass seeds over the rows the first one left: a repeated key would lengthen a
    // list, and an overwritten name would replace BODEGA CENTRAL.
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(SiembraDatosInventario(*con));
        EXPECT_EQ(Filas(QStringLiteral("SELECT TOD_Clave, TOD_Descripcion, TOD_Activo FROM INV_TipoOrigenDestino "
                                       "ORDER BY TOD_Clave")),
                  (QStringList{QStringLiteral("0||0"), QStringLiteral("1|NOSOTROS MISMOS|1")}));
        EXPECT_EQ(Filas(QStringLiteral("SELECT ALM_Clave, ALM_Nombre, ALM_Activo, EMP_Clave FROM INV_Almacen "
                                       "ORDER BY ALM_Clave")),
                  (QStringList{QStringLiteral("0||0|1"), QStringLiteral("1|BODEGA CENTRAL|1|1")}));
        EXPECT_EQ(Filas(QStringLiteral("SELECT TES_Tipo, TES_Clave, TES_Descripcion, TES_CapturaCosto, "
                                       "TES_ActualizaCosto, TES_Activo, FOR_Clave FROM INV_TipoEntradaSalida "
                                       "ORDER BY TES_Tipo, TES_Clave")),
                  (QStringList{QStringLiteral("E|0||0|0|0|1"), QStringLiteral("E|1|INVENTARIO INICIAL|1|1|1|19"),
                               QStringLiteral("S|0||0|0|0|1"), QStringLiteral("S|1|CONSUMO INTERNO|0|0|1|20")}));
    }
    // On a database without warehouse 1 the general warehouse is added.
    Ejecuta(QStringLiteral("DELETE FROM INV_Almacen WHERE ALM_Clave = 1"));
    // Only the missing key counts: the row returns with the default name, not the one the company
    // had given it.
    ASSERT_TRUE(SiembraDatosInventario(*con));
    EXPECT_EQ(Filas(QStringLiteral("SELECT ALM_Nombre FROM INV_Almacen WHERE ALM_Clave = 1")),
              QStringList{QStringLiteral("ALMACEN GENERAL")});
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(SiembraInventario);
