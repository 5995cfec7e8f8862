// A grid catalogue's writer called by any caller refuses what the grid refuses before it saves,
// with the grid's own message and nothing written: a key past the catalogue's limit, a blank
// description, an amount past its column's limit. What sits at the limit is stored.

#include "base_catalogos.h"

#include "platform/sql/procedimientos.h"

using namespace provexa;
using namespace provexa::catalogos;
using namespace provexa::pruebas;

namespace {

class ProcedimientoCatalogoRechaza : public BaseCatalogos {};

TEST_P(ProcedimientoCatalogoRechaza, LoQueLaRejillaRehusaNoSeEscribe)
{
    const MiembroCatalogo generos = MiembroTipoProducto();
    const MiembroCatalogo impuestos = MiembroTipoImpuesto();
    Filas(generos, {{4, QStringLiteral("ORIGINAL"), 1}});
    Filas(impuestos, {{1, QStringLiteral("IVA"), 16, 1}});
    const QStringList antesGeneros = Tabla(generos), antesImpuestos = Tabla(impuestos);
    // Accion, key, old key, description, [own value,] flag, orden.
    const struct {
        const char* caso;
        const MiembroCatalogo* miembro;
        QVariantList valores;
        QString mensaje;
    } casos[] = {
        {"clave 100 de un catalogo hasta 99", &generos, {3, 100, 0, QStringLiteral("OTRO"), true, 0},
         QStringLiteral("La clave no debe de excederse de 99, Verifique...")},
        {"descripcion en blanco", &generos, {3, 5, 0, QStringLiteral("   "), true, 0},
         QStringLiteral("Debe teclear descripción, verifique...")},
        {"cambio a descripcion en blanco", &generos, {3, 4, 4, QString(), true, 0},
         QStringLiteral("Debe teclear descripción, verifique...")},
        {"porcentaje de 100", &impuestos, {3, 2, 0, QStringLiteral("OTRO"), QStringLiteral("100"), true, 0},
         QStringLiteral("El porcentaje del impuesto aplicado no debe de ser mayor a 99.99, verifique...")},
        {"porcentaje de 99.991", &impuestos, {3, 1, 1, QStringLiteral("IVA"), QStringLiteral("99.991"), true, 0},
         QStringLiteral("El porcentaje del impuesto aplicado no debe de ser mayor a 99.99, verifique...")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        con->LimpiaErrores();
        EXPECT_FALSE(sql::EjecutaProcedimiento(*con, c.miembro->procedimiento, c.valores));
        ASSERT_FALSE(con->Errors().isEmpty());
        EXPECT_EQ(con->Errors().first().descripcion.toStdString(), c.mensaje.toStdString());
        EXPECT_EQ(Tabla(generos), antesGeneros);
        EXPECT_EQ(Tabla(impuestos), antesImpuestos);
    }
    EXPECT_TRUE(sql::EjecutaProcedimiento(*con, generos.procedimiento, {3, 99, 0, QStringLiteral("ULTIMO"), true, 0}));
    EXPECT_TRUE(sql::EjecutaProcedimiento(*con, impuestos.procedimiento,
                                          {3, 2, 0, QStringLiteral("TOPE"), QStringLiteral("99.99"), true, 0}));
    EXPECT_EQ(Tabla(generos), (QStringList{QStringLiteral("4|ORIGINAL|1"), QStringLiteral("99|ULTIMO|1")}));
    EXPECT_EQ(Tabla(impuestos), (QStringList{QStringLiteral("1|IVA|16|1"), QStringLiteral("2|TOPE|99.99|1")}));
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(ProcedimientoCatalogoRechaza);
