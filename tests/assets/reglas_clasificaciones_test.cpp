// The classification screen's rules over its rows: default rows untouchable, stored keys fixed,
// one base row, usable and restorable never together, the entry row, the immediate delete and
// the save as one transaction.

#include <gtest/gtest.h>

#include "assets/reglas_clasificaciones.h"
#include "base_activos.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

using R = ReglasClasificaciones;

class ReglasDeClasificaciones : public PruebaActivos {
protected:
    QStringList Tabla()
    {
        return FilasActivos(QStringLiteral("SELECT CLS_Clave, CLS_Descripcion, CLS_Base, CLS_Utilizable, CLS_Restaurable, "
                                           "CLS_Default FROM INV_Clasificacion ORDER BY CLS_Clave"));
    }
    // Types a new classification in the entry row.
    void Nueva(ReglasClasificaciones& r, const char* clave, const char* nombre, int marca)
    {
        const int f = r.FilaEntrada();
        ASSERT_TRUE(r.PuedeEditar(f, R::kClave));
        ASSERT_TRUE(r.EditaTexto(f, R::kClave, QString::fromLatin1(clave)));
        ASSERT_TRUE(r.EditaTexto(f, R::kNombre, QString::fromLatin1(nombre)));
        if (marca >= 0) {
            ASSERT_TRUE(r.EditaMarca(f, marca, true));
        }
    }
};

TEST_P(ReglasDeClasificaciones, EdicionDeLaRejilla)
{
    ReglasClasificaciones r(con);
    ASSERT_TRUE(r.Llena());
    ASSERT_EQ(r.Filas().size(), 7u);
    EXPECT_EQ(r.FilaEntrada(), 6);
    EXPECT_EQ(r.FilaBase(), 0);

    // Default rows: no selection, no edit, no message; the cursor goes to the entry row.
    EXPECT_FALSE(r.PuedeSeleccionar(2));
    EXPECT_FALSE(r.PuedeEditar(3, R::kNombre));
    EXPECT_FALSE(r.EditaMarca(3, R::kUtilizable, true));
    EXPECT_EQ(r.FilaCursor(), 6);
    EXPECT_TRUE(dialogos.mostrados.empty());

    // The entry row with key and name but no mark stays the entry row; a mark adds a new one.
    Nueva(r, "7", "EN REPARACION", -1);
    EXPECT_EQ(r.FilaEntrada(), 6);
    ASSERT_TRUE(r.EditaMarca(6, R::kRestaurable, true));
    EXPECT_EQ(r.FilaEntrada(), 7);
    // A key another row shows is not taken.
    EXPECT_FALSE(r.EditaTexto(7, R::kClave, QStringLiteral("7")));
    EXPECT_FALSE(r.EditaTexto(7, R::kClave, QStringLiteral("X1")));

    struct Caso {
        int columna;
        const char* mensaje;
        const char* filaDespues;  // base|utilizable|restaurable of row 6 after the click
    } casos[] = {
        {R::kBase, "No se pueden establecer dos clasificaciones como Base", "0|0|1"},
        {R::kUtilizable, "Una clasificación no puede establecerse como Restaurable y Utilizable", "0|0|1"},
    };
    for (const Caso& c : casos) {
        dialogos.Limpia();
        EXPECT_FALSE(r.EditaMarca(6, c.columna, true)) << c.mensaje;
        ASSERT_EQ(dialogos.mostrados.size(), 1u) << c.mensaje;
        EXPECT_EQ(dialogos.mostrados[0].texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(dialogos.mostrados[0].titulo, kTituloClasificaciones);
        const FilaClasificacion& f = r.Filas()[6];
        EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(int(f.base)).arg(int(f.utilizable)).arg(int(f.restaurable)),
                  QString::fromLatin1(c.filaDespues));
    }

    // A stored key cannot change.
    dialogos.Limpia();
    ReglasClasificaciones otra(con);
    Ejecuta(QStringLiteral("INSERT INTO INV_Clasificacion (CLS_Clave, CLS_Descripcion, CLS_Base, CLS_Utilizable, "
                           "CLS_Restaurable, CLS_Default) VALUES (8, 'DONADO', 0, 0, 0, 0)"));
    ASSERT_TRUE(otra.Llena());
    EXPECT_FALSE(otra.PuedeEditar(6, R::kClave));
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("La clave no puede ser modificada")});
    EXPECT_TRUE(otra.PuedeEditar(6, R::kNombre));

    // Sorting keeps the entry row last.
    otra.Ordena(R::kNombre, true);
    EXPECT_EQ(otra.Filas().front().nombre, QStringLiteral("ACTIVO"));
    EXPECT_TRUE(otra.Filas().back().clave.isEmpty());
    EXPECT_EQ(otra.Filas()[size_t(otra.FilaBase())].nombre, QStringLiteral("ACTIVO"));
}

// Del asks first: No keeps the row and goes to the entry row; Yes deletes at once and lists
// again. Default rows are never asked about.
TEST_P(ReglasDeClasificaciones, SuprimirPreguntaYBorraEnSeguida)
{
    Ejecuta(QStringLiteral("INSERT INTO INV_Clasificacion (CLS_Clave, CLS_Descripcion, CLS_Base, CLS_Utilizable, "
                           "CLS_Restaurable, CLS_Default) VALUES (8, 'DONADO', 0, 0, 0, 0)"));
    ReglasClasificaciones r(con);
    ASSERT_TRUE(r.Llena());
    EXPECT_FALSE(r.Suprime(0));
    EXPECT_TRUE(dialogos.mostrados.empty());

    dialogos.respuestas = {Respuesta::No};
    EXPECT_FALSE(r.Suprime(6));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Esta seguro de que desea eliminar la clasificaciónDONADO?"));
    EXPECT_EQ(r.FilaCursor(), r.FilaEntrada());
    EXPECT_EQ(Tabla().size(), 7);

    dialogos.respuestas = {Respuesta::Si};
    EXPECT_TRUE(r.Suprime(6));
    EXPECT_EQ(Tabla().size(), 6);
    EXPECT_EQ(r.Filas().size(), 7u);
}

TEST_P(ReglasDeClasificaciones, GuardarEnUnaTransaccion)
{
    const QStringList inicial = Tabla();
    // Default rows go through unchanged; the new row is stored.
    {
        ReglasClasificaciones r(con);
        ASSERT_TRUE(r.Llena());
        Nueva(r, "7", "EN REPARACION", R::kRestaurable);
        Nueva(r, "9", "SIN MARCA", -1);  // stays the entry row: not saved, and told why
        ASSERT_TRUE(r.Guarda());
        QStringList esperada = inicial;
        esperada << QStringLiteral("7|EN REPARACION|0|0|1|0");
        EXPECT_EQ(Tabla(), esperada);
        EXPECT_EQ(dialogos.Textos(),
                  QStringList{QStringLiteral("La clasificación 9 SIN MARCA no se guardó: marque si es Utilizable o "
                                             "Restaurable.")});
        EXPECT_EQ(dialogos.avisos, QStringList{QStringLiteral("Clasificaciones de activos guardadas: 7.")});
        dialogos.Limpia();
    }
    const QStringList guardada = Tabla();

    // No base row: refused before anything is written.
    {
        ReglasClasificaciones r(con);
        Ejecuta(QStringLiteral("UPDATE INV_Clasificacion SET CLS_Base = 0"));
        ASSERT_TRUE(r.Llena());
        EXPECT_EQ(r.FilaBase(), -1);
        EXPECT_FALSE(r.Guarda());
        EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Debe establecerse una clasificación como Base")});
        Ejecuta(QStringLiteral("UPDATE INV_Clasificacion SET CLS_Base = 1 WHERE CLS_Clave = 1"));
    }

    // A failure in the third upsert: the table stays as it was and the failure is shown.
    dialogos.Limpia();
    ReglasClasificaciones r(con);
    ASSERT_TRUE(r.Llena());
    ASSERT_TRUE(r.EditaTexto(6, R::kNombre, QStringLiteral("EN TALLER")));
    Nueva(r, "10", "DONADO", R::kUtilizable);
    int llamadas = 0;
    sql::RegistraProcedimiento(QStringLiteral("ACT_ActualizaClasificaciones"), [&](sql::LlamadaProcedimiento& p) {
        if (++llamadas == 3) return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("falla de prueba"));
        return p.con.EjecutaCambio(QStringLiteral("UPDATE INV_Clasificacion SET CLS_Descripcion = ? WHERE CLS_Clave = ?"),
                                   {p.Arg(1), p.Arg(0)}) >= 0;
    });
    EXPECT_FALSE(r.Guarda());
    RegistraProcedimientosActivos();
    EXPECT_EQ(llamadas, 3);
    EXPECT_EQ(Tabla(), guardada);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Error número: 50000, ")));
    EXPECT_EQ(dialogos.mostrados[0].titulo, kTituloClasificaciones);
}

PROVEXA_INSTANCIA_MOTORES(ReglasDeClasificaciones);

}  // namespace
