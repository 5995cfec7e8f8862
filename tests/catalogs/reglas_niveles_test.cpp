// The classification levels' own rules driven through the grid, with no window: key changes
// that reach other data asked first (and undone on No), the products check and the second
// question of a delete, the level's failure messages and its closing question.

#include "base_catalogos.h"

#include "catalogs/miembros_niveles.h"
#include "catalogs/reglas_niveles.h"
#include "platform/sql/procedimientos.h"

using namespace provexa;
using namespace provexa::catalogos;
using namespace provexa::pruebas;

namespace {

const NombresNiveles kNombresReglas = {{QStringLiteral("LINEA"), QStringLiteral("PARTIDA"), QStringLiteral("SUBPARTIDA"),
                                  QStringLiteral("CLASE")}};
// The parents of each level in the fixture, line first.
const QVariantList kPadres[] = {{}, {1}, {1, 40000}, {1, 40000, 7}};

// One level window's controller with its rules.
struct Nivel {
    Nivel(int n, sql::ConexionRef con)
        : reglas(DiferenciasDeNivel(n, kNombresReglas), kNombresReglas), e(MiembroNivel(n, kNombresReglas), std::move(con))
    {
        e.ctl->PonReglas(&reglas);
        e.ctl->PonValoresFijos(kPadres[n - 1]);
        e.ctl->Carga();
    }
    ReglasNivel reglas;
    Estacion e;
};

class ReglasDeNiveles : public BaseCatalogos {
protected:
    void SetUp() override
    {
        BaseCatalogos::SetUp();
        if (IsSkipped()) return;
        Arbol();
    }
    void Arbol()
    {
        // Line 1 > subline 40000 > sub-subline 7 > sub-sub-subline 3 with a product under them;
        // line 2 and subline 5 of line 1 with nothing but their key-0 rows beneath.
        Escribe(1, 1, {}, "PAPELERIA");
        Escribe(1, 2, {}, "LIMPIEZA");
        Escribe(2, 40000, {1}, "SOBRES");
        Escribe(2, 5, {1}, "HOJAS");
        Escribe(3, 7, {40000, 1}, "CARTA");
        Escribe(4, 3, {7, 40000, 1}, "BLANCA");
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral(
                      "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, SSL_Clave, "
                      "SSS_Clave, PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave) "
                      "VALUES ('P1', 'SOBRE CARTA', 1, 40000, 7, 3, 0, 0, 0, 0)")),
                  1);
    }
    // Through the level's writer, so the key-0 rows beneath are there as in use.
    void Escribe(int nivel, int clave, const QVariantList& padresCercanoPrimero, const char* descripcion)
    {
        QVariantList v = {3, clave, 0};
        v << padresCercanoPrimero << QString::fromUtf8(descripcion) << true << 0;
        const char* nombres[] = {"GEN_SP_Linea", "GEN_SP_SLinea", "GEN_SP_SSLinea", "GEN_SP_SSSLinea"};
        ASSERT_TRUE(sql::EjecutaProcedimiento(*con, QString::fromLatin1(nombres[nivel - 1]), v));
    }
    QString Producto()
    {
        const auto rs =
            con->Ejecuta(QStringLiteral("SELECT LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave FROM GEN_Producto"));
        if (!rs || rs->EOF_()) return QString();
        return QStringLiteral("%1.%2.%3.%4")
            .arg(rs->Campo(0).toLongLong())
            .arg(rs->Campo(1).toLongLong())
            .arg(rs->Campo(2).toLongLong())
            .arg(rs->Campo(3).toLongLong());
    }
    long Cuenta(const QString& consulta)
    {
        const auto rs = con->Ejecuta(consulta);
        return rs && !rs->EOF_() ? rs->Campo(0).toLongLong() : -1;
    }
    QStringList Niveles(int nivel, const QVariantList& padres)
    {
        auto m = MiembroNivel(nivel, kNombresReglas);
        QString filtro;
        QVariantList valores;
        for (int s = 0; s < padres.size(); ++s) {
            filtro += QStringLiteral(" AND %1 = ?").arg(m.columnasFijas[s]);
            valores << padres[s];
        }
        const auto rs = con->Ejecuta(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 <> 0%4 ORDER BY %1")
                                         .arg(m.columnaClave, m.columnaDescripcion, m.tabla, filtro),
                                     valores);
        QStringList filas;
        for (; rs && !rs->EOF_(); rs->MoveNext())
            filas << QStringLiteral("%1|%2").arg(rs->Campo(0).toLongLong()).arg(rs->Campo(1).toString());
        return filas;
    }
    QString Cambio(int anterior, int nueva, const char* nombres)
    {
        return QStringLiteral("La clave %1 sera cambiada por la clave %2 y todos los datos que se relacionen con dicha "
                              "clave (%3). ¿DESEA REALIZAR EL CAMBIO? ")
            .arg(anterior)
            .arg(nueva)
            .arg(QString::fromUtf8(nombres));
    }
};

// Re-keying a stored row: asked only when other data names it; No leaves the old key in the
// table and in the grid, Yes carries the new key down to the product.
TEST_P(ReglasDeNiveles, CambioDeClave)
{
    struct Caso {
        const char* nombre;
        int nivel;
        int fila;
        const char* nueva;
        std::vector<Respuesta> respuestas;
        QStringList preguntas;
        QStringList filas;  // the level under its parents afterwards
        QString producto;
    };
    const QString lineas = QStringLiteral("1|PAPELERIA");
    const std::vector<Caso> casos = {
        // Nothing but its key-0 rows names line 2: changed at once, the key-0 rows move with it.
        {"linea_libre", 1, 1, "9", {}, {}, {lineas, "9|LIMPIEZA"}, "1.40000.7.3"},
        {"linea_usada_no", 1, 0, "4", {Respuesta::No}, {Cambio(1, 4, "PARTIDA, SUBPARTIDA, CLASE y Productos")},
         {lineas, "2|LIMPIEZA"}, "1.40000.7.3"},
        {"linea_usada_si", 1, 0, "4", {Respuesta::Si}, {Cambio(1, 4, "PARTIDA, SUBPARTIDA, CLASE y Productos")},
         {"2|LIMPIEZA", "4|PAPELERIA"}, "4.40000.7.3"},
        {"partida_libre", 2, 0, "6", {}, {}, {"6|HOJAS", "40000|SOBRES"}, "1.40000.7.3"},
        {"partida_usada_si", 2, 1, "40001", {Respuesta::Si}, {Cambio(40000, 40001, "SUBPARTIDA, CLASE y Productos")},
         {"5|HOJAS", "40001|SOBRES"}, "1.40001.7.3"},
        {"subpartida_usada_no", 3, 0, "8", {Respuesta::No}, {Cambio(7, 8, "CLASE y Productos")}, {"7|CARTA"},
         "1.40000.7.3"},
        {"clase_usada_si", 4, 0, "4", {Respuesta::Si}, {Cambio(3, 4, "Productos")}, {"4|BLANCA"}, "1.40000.7.4"},
        {"clase_usada_no", 4, 0, "4", {Respuesta::No}, {Cambio(3, 4, "Productos")}, {"3|BLANCA"}, "1.40000.7.3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from the fixture again.
        Ejecuta(QStringLiteral("DELETE FROM GEN_Producto; DELETE FROM GEN_SubSubSubLinea; DELETE FROM GEN_SubSubLinea; "
                               "DELETE FROM GEN_SubLinea; DELETE FROM GEN_Linea"));
        Arbol();
        dialogos->Limpia();
        Nivel n(c.nivel, con);
        dialogos->respuestas.assign(c.respuestas.begin(), c.respuestas.end());
        const QString anterior = n.e.g().Celda(c.fila, 0);
        n.e.Haz(QStringLiteral("clic:%1,0 escribe:%2 enter").arg(c.fila).arg(QString::fromUtf8(c.nueva)));
        EXPECT_EQ(dialogos->Textos(), c.preguntas);
        for (const auto& m : dialogos->mostrados) {
            EXPECT_EQ(m.titulo, QStringLiteral("CAMBIO"));
            EXPECT_EQ(m.botonPredeterminado, 1);
        }
        EXPECT_EQ(Niveles(c.nivel, kPadres[c.nivel - 1]), c.filas);
        EXPECT_EQ(Producto(), c.producto);
        const bool cambiada = c.respuestas.empty() || c.respuestas[0] == Respuesta::Si;
        EXPECT_EQ(n.e.g().Celda(c.fila, 0), cambiada ? QString::fromUtf8(c.nueva) : anterior);
        EXPECT_EQ(n.e.g().Celda(c.fila, 3), n.e.g().Celda(c.fila, 0));
        EXPECT_FALSE(con->EnTransaccion());
    }
}

TEST_P(ReglasDeNiveles, UnaClaveLibreCambiadaSeLlevaSusFilasDeClaveCero)
{
    Nivel n(1, con);
    n.e.Haz(QStringLiteral("clic:1,0 escribe:9 enter"));
    EXPECT_TRUE(dialogos->mostrados.empty());
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM GEN_SubSubSubLinea WHERE LIN_Clave = 2")), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM GEN_SubSubSubLinea WHERE LIN_Clave = 9")), 1);
    // Onto a key another workstation stored meanwhile: refused by the table through the level's
    // error message, and the row keeps its key in the grid and in the table.
    dialogos->Limpia();
    Escribe(1, 3, {}, "ARCHIVO");
    n.e.Haz(QStringLiteral("clic:1,0 escribe:3 enter"));
    ASSERT_FALSE(dialogos->mostrados.empty());
    EXPECT_TRUE(dialogos->mostrados[0].texto.startsWith(QStringLiteral("Error número: 2627, ")))
        << dialogos->mostrados[0].texto.toStdString();
    EXPECT_EQ(dialogos->mostrados[0].titulo, QStringLiteral("ERROR DESCONOCIDO DE BASE DE DATOS"));
    EXPECT_EQ(n.e.g().Celda(1, 0), QStringLiteral("9"));
    EXPECT_EQ(Niveles(1, {}), (QStringList{"1|PAPELERIA", "3|ARCHIVO", "9|LIMPIEZA"}));
    EXPECT_FALSE(con->EnTransaccion());
}

TEST_P(ReglasDeNiveles, BorradoConProductosConHijosYSinNada)
{
    const QString pregunta1 = QStringLiteral(
        "¿Desea ELIMINAR el registro de LINEA con clave  1 ?\n    \nUna vez eliminado el registro no se podrá recuperar ");
    // Products under line 1: refused with the level's products message, no second question.
    {
        Nivel n(1, con);
        dialogos->respuestas = {Respuesta::Si};
        n.e.Haz(QStringLiteral("clic:0,1 baja"));
        ASSERT_EQ(dialogos->mostrados.size(), 2u);
        EXPECT_EQ(dialogos->mostrados[0].texto, pregunta1);
        EXPECT_EQ(dialogos->mostrados[0].titulo, QStringLiteral("BORRAR"));
        EXPECT_EQ(dialogos->mostrados[1].texto,
                  QStringLiteral("La LINEA seleccionada no puede ser eliminada ya que existen productos registrados "
                                 "bajo esta LINEA. Si desea eliminar la LINEA, tendra que cambiar o quitar la LINEA "
                                 "de los productos relacionados."));
        EXPECT_EQ(n.e.g().Celda(0, 0), QStringLiteral("1"));
        EXPECT_EQ(n.e.ctl->Registros(), 2);
    }
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Producto")), 1);
    // Without products: the second question; No keeps it, Yes meets its sublines (547).
    {
        Nivel n(1, con);
        dialogos->Limpia();
        dialogos->respuestas = {Respuesta::Si, Respuesta::No};
        n.e.Haz(QStringLiteral("clic:0,1 baja"));
        ASSERT_EQ(dialogos->mostrados.size(), 2u);
        EXPECT_EQ(dialogos->mostrados[1].texto,
                  QStringLiteral("La clave 1 va a ser eliminada incluyendo los datos que se relacionan con dicha clave "
                                 "(PARTIDA, SUBPARTIDA, CLASE). ¿DESEA ELIMINAR EL REGISTRO? "));
        EXPECT_EQ(dialogos->mostrados[1].titulo, QStringLiteral("BORRAR"));
        EXPECT_EQ(dialogos->mostrados[1].botonPredeterminado, 1);
        dialogos->Limpia();
        dialogos->respuestas = {Respuesta::Si, Respuesta::Si};
        n.e.Haz(QStringLiteral("baja"));
        ASSERT_EQ(dialogos->mostrados.size(), 3u);
        EXPECT_EQ(dialogos->mostrados[2].texto,
                  QStringLiteral("El registro de LINEA seleccionado no puede ser eliminado ya que tiene PARTIDA "
                                 "registrados(as). Si desea eliminar el registro de LINEA, tendra que eliminar "
                                 "primero los registros de PARTIDA relacionados."));
        EXPECT_EQ(dialogos->mostrados[2].icono, Icono::Informacion);
        EXPECT_EQ(Niveles(1, {}), (QStringList{"1|PAPELERIA", "2|LIMPIEZA"}));
        EXPECT_FALSE(con->EnTransaccion());
        // Line 2 has only its key-0 rows: deleted with them.
        dialogos->Limpia();
        dialogos->respuestas = {Respuesta::Si, Respuesta::Si};
        n.e.Haz(QStringLiteral("clic:1,1 baja"));
        EXPECT_EQ(dialogos->mostrados.size(), 2u);
        EXPECT_EQ(Niveles(1, {}), QStringList{"1|PAPELERIA"});
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM GEN_SubSubSubLinea WHERE LIN_Clave = 2")), 0);
        EXPECT_EQ(n.e.ctl->Registros(), 1);
        EXPECT_EQ(n.e.vista.registros, QStringLiteral("1"));
    }
    // Level 4 asks once and deletes; the subline's question has its own title.
    {
        Nivel n(4, con);
        dialogos->Limpia();
        dialogos->respuestas = {Respuesta::Si};
        n.e.Haz(QStringLiteral("clic:0,1 baja"));
        EXPECT_EQ(dialogos->mostrados.size(), 1u);
        EXPECT_EQ(Niveles(4, kPadres[3]), QStringList{});
        Nivel p(2, con);
        dialogos->Limpia();
        dialogos->respuestas = {Respuesta::Si, Respuesta::No};
        p.e.Haz(QStringLiteral("clic:0,1 baja"));
        ASSERT_EQ(dialogos->mostrados.size(), 2u);
        EXPECT_EQ(dialogos->mostrados[0].titulo, TituloAplicacion());
        EXPECT_EQ(dialogos->mostrados[1].titulo, QStringLiteral("MENSAJE DEL SISTEMA"));
    }
}

TEST_P(ReglasDeNiveles, AvisosDelNivel)
{
    Nivel n(1, con);
    // The empty-description notice puts its text first, and is shown once.
    n.e.Haz(QStringLiteral("alta enter enter"));
    EXPECT_EQ(dialogos->Textos(),
              QStringList{QStringLiteral("Debe teclear descripción, verifique...\n") + QString(38, QLatin1Char(' '))});
    EXPECT_EQ(dialogos->mostrados[0].titulo, TituloAplicacion());
    // Nothing to delete past the last row.
    dialogos->Limpia();
    n.e.Haz(QStringLiteral("esc fin abajo baja"));
    ASSERT_FALSE(dialogos->mostrados.empty());
    EXPECT_EQ(dialogos->mostrados.back().texto,
              QStringLiteral("El renglón que trata de ELIMINAR NO TIENE DATOS...\n") + QString(41, QLatin1Char(' ')));
    Nivel cuatro(4, con);
    dialogos->Limpia();
    cuatro.e.Haz(QStringLiteral("fin abajo baja"));
    ASSERT_FALSE(dialogos->mostrados.empty());
    EXPECT_EQ(dialogos->mostrados.back().icono, Icono::Pregunta);
    // Esc on the first cell asks with the level's title.
    Nivel tres(3, con);
    dialogos->Limpia();
    dialogos->respuestas = {Respuesta::No};
    tres.e.Haz(QStringLiteral("inicio esc"));
    ASSERT_EQ(dialogos->mostrados.size(), 1u);
    EXPECT_EQ(dialogos->mostrados[0].texto, QStringLiteral("Desea SALIR del programa ?\n") + QString(26, QLatin1Char(' ')));
    EXPECT_EQ(dialogos->mostrados[0].titulo, TituloAplicacion());
    // A failure other than a refused reference: the level's unknown-error message.
    dialogos->Limpia();
    EXPECT_TRUE(n.reglas.MuestraFalla(3, {{2627, QStringLiteral("duplicada"), {}}}, {}));
    EXPECT_EQ(dialogos->Textos(), QStringList{QStringLiteral("Error número: 2627, duplicada")});
    EXPECT_EQ(dialogos->mostrados[0].titulo, QStringLiteral("ERROR DESCONOCIDO DE BASE DE DATOS"));
}

// At every level a description typed into a new row is saved when Enter leaves the cell; the
// empty-description handling of the keys looks only at an empty editor.
TEST_P(ReglasDeNiveles, UnaDescripcionTecleadaSeGuardaEnCadaNivel)
{
    for (int nivel = 1; nivel <= 4; ++nivel) {
        SCOPED_TRACE(nivel);
        Nivel n(nivel, con);
        dialogos->Limpia();
        n.e.Haz(QStringLiteral("alta enter escribe:NUEVA enter"));
        EXPECT_TRUE(dialogos->mostrados.empty());
        EXPECT_TRUE(Niveles(nivel, kPadres[nivel - 1]).contains(
            QStringLiteral("%1|NUEVA").arg(n.e.ctl->UltimaClave())));
    }
}

// A row another workstation removed meanwhile, re-keyed here: stored anew under the new key,
// with no question and without touching any other row.
TEST_P(ReglasDeNiveles, CambioDeUnaFilaQueOtraEstacionBorro)
{
    Nivel n(1, con);
    auto otra = base->Abre();
    ASSERT_TRUE(otra);
    ASSERT_TRUE(sql::EjecutaProcedimiento(*otra, QStringLiteral("GEN_SP_Linea"), {4, 2, 2, QString(), false, 0}));
    n.e.Haz(QStringLiteral("clic:1,0 escribe:9 enter"));
    EXPECT_TRUE(dialogos->mostrados.empty());
    EXPECT_EQ(Niveles(1, {}), (QStringList{"1|PAPELERIA", "9|LIMPIEZA"}));
    EXPECT_EQ(n.e.g().Celda(1, 3), QStringLiteral("9"));
    EXPECT_FALSE(con->EnTransaccion());
}

// Closing a level with no rows asks at levels 1, 3 and 4 (No keeps it open), never at level 2.
TEST_P(ReglasDeNiveles, PreguntaAlCerrarSinFilas)
{
    Ejecuta(QStringLiteral("DELETE FROM GEN_Producto; DELETE FROM GEN_SubSubSubLinea; DELETE FROM GEN_SubSubLinea; "
                           "DELETE FROM GEN_SubLinea; DELETE FROM GEN_Linea"));
    const QString titulos[] = {TituloAplicacion(), QString(), QStringLiteral("SALIR"), QStringLiteral("SALIR")};
    const char* nombres[] = {"LINEA", "", "SUBPARTIDA", "CLASE"};
    for (int nivel = 1; nivel <= 4; ++nivel) {
        SCOPED_TRACE(nivel);
        Nivel n(nivel, con);
        dialogos->Limpia();
        dialogos->respuestas = {Respuesta::No};
        if (nivel == 2) {
            EXPECT_TRUE(n.e.ctl->PuedeCerrar());
            EXPECT_TRUE(dialogos->mostrados.empty());
            continue;
        }
        EXPECT_FALSE(n.e.ctl->PuedeCerrar());
        ASSERT_EQ(dialogos->mostrados.size(), 1u);
        EXPECT_EQ(dialogos->mostrados[0].texto,
                  QStringLiteral("No se registraron %1, desea SALIR del programa ?").arg(QString::fromUtf8(nombres[nivel - 1])));
        EXPECT_EQ(dialogos->mostrados[0].titulo, titulos[nivel - 1]);
        EXPECT_EQ(n.e.g().Fila(), 0);
        EXPECT_EQ(n.e.g().Col(), 0);
    }
}

// The search of a lower level looks among the rows under its parents.
TEST_P(ReglasDeNiveles, BusquedaBajoLosPadres)
{
    Nivel n(3, con);
    n.e.vista.respuestaBusqueda = QStringLiteral("7");
    n.e.Haz(QStringLiteral("busca"));
    const ui::BusquedaCatalogo& b = n.e.vista.busqueda;
    EXPECT_EQ(b.FldEnca, QStringLiteral("Catálogo de SUBPARTIDA"));
    EXPECT_EQ(b.DabaseName, QStringLiteral("GEN_SubSublinea"));
    EXPECT_EQ(b.FldFind, 3);
    EXPECT_EQ(b.FldSCve, QStringLiteral("LIN_Clave"));
    EXPECT_EQ(b.FldSVal.toInt(), 1);
    EXPECT_EQ(b.FldSSCve, QStringLiteral("SLI_Clave"));
    EXPECT_EQ(b.FldSSVal.toInt(), 40000);
    EXPECT_TRUE(b.FldSSSCve.isEmpty());
    EXPECT_EQ(b.FldCveMaxLen, 3);
    EXPECT_EQ(n.e.g().Fila(), 0);
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(ReglasDeNiveles);
