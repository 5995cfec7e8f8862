// The classification levels driven through the catalogue grid as a user types: rows saved as
// cells are left, the "Vigente" click, repeated and out-of-range keys, the empty-description
// notice and the proposed key, at the line and subline levels.

#include "base_catalogos.h"

#include "catalogs/miembros_niveles.h"

using namespace provexa;
using namespace provexa::catalogos;
using namespace provexa::pruebas;

namespace {

// One name per level, from the first to the fourth. Titles and messages are built from them, so
// level 2 speaks of PARTIDA and names SUBPARTIDA as the level beneath it.
const NombresNiveles kNombres = {{QStringLiteral("LINEA"), QStringLiteral("PARTIDA"), QStringLiteral("SUBPARTIDA"),
                                  QStringLiteral("CLASE")}};

class NivelesEnRejilla : public BaseCatalogos {
protected:
    // Line 1 with sublines 3 and 40000; the subline window works under line 1.
    void Llena()
    {
        // Deleted from the deepest level up, so that no row is left naming a parent already gone.
        Ejecuta(QStringLiteral("DELETE FROM GEN_SubSubSubLinea; DELETE FROM GEN_SubSubLinea; "
                               "DELETE FROM GEN_SubLinea; DELETE FROM GEN_Linea"));
        // The subline with key 0 is stored so that the tests can show it is not listed. Key 40000
        // does not fit in a signed 16-bit number, so a key cut to that size would show.
        Ejecuta(QStringLiteral("INSERT INTO GEN_Linea (LIN_Clave, LIN_Descripcion, LIN_Activo) VALUES (1, 'PAPELERIA', 1);"
                               "INSERT INTO GEN_SubLinea (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (1, 0, '');"
                               "INSERT INTO GEN_SubLinea (LIN_Clave, SLI_Clave, SLI_Descripcion, SLI_Activo) "
                               "VALUES (1, 3, 'HOJAS', 1);"
                               "INSERT INTO GEN_SubLinea (LIN_Clave, SLI_Clave, SLI_Descripcion, SLI_Activo) "
                               "VALUES (1, 40000, 'SOBRES', 1)"));
    }
    // The parent key must be set before Carga, because the list and the count of a lower level
    // depend on it. Lines have no parent, so level 1 takes none.
    std::unique_ptr<Estacion> AbreNivel(int nivel)
    {
        auto e = std::make_unique<Estacion>(MiembroNivel(nivel, kNombres), con);
        if (nivel == 2) e->ctl->PonValoresFijos({1});
        e->ctl->Carga();
        return e;
    }
};

// The script is run on freshly filled tables. After it, tabla is the full content expected as key,
// description and flag, and mensajes holds all the texts shown, so an empty list means silence.
struct CasoMiembro {
    const char* nombre;
    int nivel;
    const char* guion;
    QStringList tabla;
    QStringList mensajes;
};

TEST_P(NivelesEnRejilla, CapturaEnLineasYPartidas)
{
    const QStringList lineas = {QStringLiteral("1|PAPELERIA|1")};
    const QStringList partidas = {QStringLiteral("3|HOJAS|1"), QStringLiteral("40000|SOBRES|1")};
    // The notice ends in a line break and 38 blanks, which are part of the compared text.
    const QString vacia = QStringLiteral("Debe teclear descripción, verifique...\n") + QString(38, QLatin1Char(' '));
    // In the vigente case the first click only moves to the cell and the second one switches it,
    // so the flag ends at 0; two switches would have left it at 1. In sin_descripcion the nine
    // Backspaces remove the nine letters of PAPELERIA, and the table keeps the old name.
    const std::vector<CasoMiembro> casos = {
        {"nueva_linea", 1, "alta escribe:7 enter escribe:LIMPIEZA enter", lineas + QStringList{"7|LIMPIEZA|1"}, {}},
        {"nueva_partida", 2, "alta escribe:99999 enter escribe:VARIOS enter",
         partidas + QStringList{"99999|VARIOS|1"}, {}},
        {"descripcion", 1, "clic:0,1 escribe:OFICINA enter", {"1|OFICINA|1"}, {}},
        {"vigente", 2, "clic:1,2 clic:1,2", {"3|HOJAS|1", "40000|SOBRES|0"}, {}},
        {"limite_linea", 1, "alta escribe:10000 enter", lineas,
         {"La clave no debe de excederse de 9999, Verifique..."}},
        {"limite_partida", 2, "alta escribe:100000 enter", partidas,
         {"La clave no debe de excederse de 99999, Verifique..."}},
        {"repetida", 2, "clic:0,0 escribe:40000 enter", partidas,
         {"YA CAPTURO el registro de PARTIDA con clave 40000 anteriormente, Verifique..."}},
        {"sin_descripcion", 1, "clic:0,1 f2 bs bs bs bs bs bs bs bs bs enter", lineas, {vacia}},
    };
    for (const CasoMiembro& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases change the same rows, so the tables are filled and the messages cleared before
        // each one. The station is opened afterwards, to list the new rows.
        Llena();
        dialogos->Limpia();
        auto e = AbreNivel(c.nivel);
        e->Haz(QString::fromUtf8(c.guion));
        EXPECT_EQ(Tabla(MiembroNivel(c.nivel, kNombres)), c.tabla);
        EXPECT_EQ(dialogos->Textos(), c.mensajes);
    }
}

TEST_P(NivelesEnRejilla, LaClaveCeroNoSeListaYAltaProponeLaSiguiente)
{
    Llena();
    auto e = AbreNivel(2);
    EXPECT_EQ(e->ctl->Registros(), 2);
    EXPECT_EQ(e->ctl->UltimaClave(), 40000);
    EXPECT_EQ(e->g().Celda(0, 0), QStringLiteral("3"));
    EXPECT_EQ(e->g().Celda(1, 0), QStringLiteral("40000"));
    e->Haz(QStringLiteral("alta"));
    EXPECT_EQ(e->g().Celda(2, 0), QStringLiteral("40001"));

    // 9999 is the limit for lines, so no next key can be proposed and the cell comes up empty. The
    // user can still type a free lower key, as is done below with 20.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Linea (LIN_Clave, LIN_Descripcion) VALUES (9999, 'ULTIMA')"));
    auto l = AbreNivel(1);
    EXPECT_EQ(l->ctl->Registros(), 2);
    l->Haz(QStringLiteral("alta"));
    EXPECT_TRUE(l->g().Celda(2, 0).isEmpty());
    // Saving a line through the grid leaves the key-0 rows products need beneath it.
    l->Haz(QStringLiteral("escribe:20 enter escribe:NUEVA enter"));
    const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_SubSubSubLinea WHERE LIN_Clave = 20"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Campo(0).toLongLong(), 1);
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(NivelesEnRejilla);

namespace {

// A plain test and not one per engine: it compares texts and settings built from the level names
// and needs no database.
TEST(DiferenciasNiveles, PreguntasYMensajesPorNivel)
{
    const DiferenciasNivel uno = DiferenciasDeNivel(1, kNombres);
    // The question starts in the middle of a sentence, because the caller puts the old and new
    // keys in front of it. It then lists the levels beneath, which the key change also reaches.
    EXPECT_EQ(QStringLiteral("La clave 4 sera cambiada por la clave 5") + uno.preguntaCambio,
              QStringLiteral("La clave 4 sera cambiada por la clave 5 y todos los datos que se relacionen con dicha "
                             "clave (PARTIDA, SUBPARTIDA, CLASE y Productos). ¿DESEA REALIZAR EL CAMBIO? "));
    EXPECT_EQ(uno.drillDown, QStringLiteral("btnSublineas"));
    EXPECT_TRUE(uno.atras.isEmpty());
    const DiferenciasNivel cuatro = DiferenciasDeNivel(4, kNombres);
    // Level 4 has no level beneath it, so products are the only thing named.
    EXPECT_EQ(cuatro.preguntaCambio,
              QStringLiteral(" y todos los datos que se relacionen con dicha clave (Productos). ¿DESEA REALIZAR EL "
                             "CAMBIO? "));
    EXPECT_FALSE(cuatro.segundaPregunta);
    EXPECT_FALSE(cuatro.cambioConIntento);
    EXPECT_TRUE(cuatro.productosConAnterior);
    EXPECT_EQ(cuatro.atras, (QStringList{QStringLiteral("btnSSublineas"), QStringLiteral("btnLineas")}));
    EXPECT_EQ(DiferenciasDeNivel(2, kNombres).mensajeReferencia,
              QStringLiteral("El registro de PARTIDA seleccionada no puede ser eliminada ya que tiene SUBPARTIDA "
                             "registrados(as). Si desea eliminar el registro de PARTIDA, tendra que eliminar primero "
                             "los registros de SUBPARTIDA relacionados."));
    EXPECT_FALSE(DiferenciasDeNivel(2, kNombres).preguntaAlCerrar);
    const MiembroCatalogo m4 = MiembroNivel(4, kNombres);
    EXPECT_EQ(m4.titulo, QStringLiteral("Mantenimiento de CLASE"));
    // The three placeholders take the parent keys from the outermost inwards: line, subline and
    // the level below it. Without them the count would mix rows of different parents.
    EXPECT_EQ(m4.consultaConteo,
              QStringLiteral("SELECT COUNT(SSS_CLAVE) AS REGISTROS, MAX(SSS_CLAVE) as ULTCLAVE FROM "
                             "GEN_SubSubSubLinea WHERE SSS_Clave <> 0 AND LIN_Clave = ? AND SLI_Clave = ? AND "
                             "SSL_Clave = ?"));
    EXPECT_EQ(MiembroNivel(2, kNombres).ayudaClave, QStringLiteral("Clave de 1 a 9999."));
}

}  // namespace
