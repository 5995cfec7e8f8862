// The catalogue grid as a user drives it: typing rows, changing cells, leaving rows, deleting,
// re-keying, sorting and searching, with what reaches the table and what the user is told.

#include "base_catalogos.h"

using namespace provexa;
using namespace provexa::catalogos;
using namespace provexa::pruebas;

namespace {

class RejillaCatalogo : public BaseCatalogos {
protected:
    void SetUp() override
    {
        BaseCatalogos::SetUp();
        if (IsSkipped()) return;
        Filas(generos, {{1, QStringLiteral("PAPELERIA"), 1}, {2, QStringLiteral("LIMPIEZA"), 1},
                        {5, QStringLiteral("COMPUTO"), 0}});
    }
    const MiembroCatalogo generos = MiembroTipoProducto();
};

TEST_P(RejillaCatalogo, LaCargaMuestraLasFilasGuardadasSinLaReservada)
{
    auto e = Abre(generos);
    EXPECT_EQ(e->vista.registros, QStringLiteral("3"));
    EXPECT_EQ(e->ctl->Registros(), 3);
    EXPECT_EQ(e->ctl->UltimaClave(), 5);
    EXPECT_EQ(e->g().Renglones(), kRenglonesMinimos);
    EXPECT_EQ(e->g().Celda(0, 0), QStringLiteral("1"));
    EXPECT_EQ(e->g().Celda(2, 1), QStringLiteral("COMPUTO"));
    EXPECT_EQ(e->g().Celda(2, 2), QStringLiteral("0"));
    EXPECT_EQ(e->g().Celda(2, 3), QStringLiteral("5"));  // hidden stored key
    EXPECT_TRUE(e->g().Celda(3, 0).isEmpty());
    // The cursor waits on the empty row below, tinted, with the focus on the toolbar.
    EXPECT_EQ(e->g().Fila(), 3);
    EXPECT_EQ(e->g().Col(), 0);
    EXPECT_EQ(e->g().ColorRenglonCursor(), kCianClaro);
    EXPECT_EQ(e->vista.foco, QStringLiteral("barra"));
    EXPECT_EQ(e->g().ColorFondo(19, 2), kCianClaro);
}

TEST_P(RejillaCatalogo, UnCatalogoVacioDejaElCursorEnLaRejilla)
{
    auto e = Abre(MiembroAgrupadorProducto());
    EXPECT_EQ(e->ctl->Registros(), 0);
    EXPECT_EQ(e->g().Renglones(), kRenglonesMinimos);
    EXPECT_EQ(e->g().Fila(), 0);
    EXPECT_EQ(e->vista.foco, QStringLiteral("rejilla"));
    // Closing asks the empty-catalogue question; No keeps the window at row 0, column 0.
    dialogos->respuestas = {Respuesta::No};
    EXPECT_FALSE(e->ctl->PuedeCerrar());
    ASSERT_EQ(dialogos->mostrados.size(), 1u);
    EXPECT_EQ(dialogos->mostrados[0].texto,
              QStringLiteral("No se registraron Agrupadores de Productos, desea SALIR del programa ?"));
    EXPECT_EQ(dialogos->mostrados[0].titulo, QStringLiteral("SALIR"));
    EXPECT_EQ(dialogos->mostrados[0].botonPredeterminado, 1);
    dialogos->respuestas = {Respuesta::Si};
    EXPECT_TRUE(e->ctl->PuedeCerrar());
}

// Each case: a script of user actions from the loaded window, the table afterwards, the
// messages shown and where the cursor ends.
struct Caso {
    const char* nombre;
    const char* guion;
    QStringList tabla;
    QStringList mensajes;
    int fila, col;
};

TEST_P(RejillaCatalogo, GuionesDeCaptura)
{
    const QStringList base = {QStringLiteral("1|PAPELERIA|1"), QStringLiteral("2|LIMPIEZA|1"),
                              QStringLiteral("5|COMPUTO|0")};
    const QString vacia = QString(38, QLatin1Char(' ')) + QStringLiteral("\nDebe teclear descripción, verifique...");
    const std::vector<Caso> casos = {
        // A new row takes the proposed key and is stored once its description is validated.
        {"alta_nueva", "alta enter escribe:FERRETERIA enter", base + QStringList{QStringLiteral("6|FERRETERIA|1")},
         {}, 3, 2},
        // A typed key replaces the proposal.
        {"alta_tecleada", "alta escribe:9 enter escribe:PINTURA enter",
         base + QStringList{QStringLiteral("9|PINTURA|1")}, {}, 3, 2},
        // A stored row is rewritten by each changed cell.
        {"cambia_descripcion", "clic:1,1 escribe:ASEO enter",
         {QStringLiteral("1|PAPELERIA|1"), QStringLiteral("2|ASEO|1"), QStringLiteral("5|COMPUTO|0")}, {}, 1, 2},
        {"desmarca_vigente", "clic:0,2 clic:0,2",
         {QStringLiteral("1|PAPELERIA|0"), QStringLiteral("2|LIMPIEZA|1"), QStringLiteral("5|COMPUTO|0")}, {}, 0, 2},
        // Re-keying a stored row moves it to the new key.
        {"recodifica", "clic:1,0 escribe:7 enter",
         {QStringLiteral("1|PAPELERIA|1"), QStringLiteral("5|COMPUTO|0"), QStringLiteral("7|LIMPIEZA|1")}, {}, 1, 1},
        // A half-typed row cannot be left; nothing is stored.
        {"incompleto_no_sale", "alta arriba", base, {}, 3, 0},
        // An empty description is refused with its notice.
        {"descripcion_vacia", "clic:0,1 f2 bs bs bs bs bs bs bs bs bs enter", base, {vacia}, 0, 1},
        // Typing 0 over a stored key brings the stored key back without a message.
        {"cero_sobre_clave", "clic:1,0 escribe:0 enter", base, {}, 1, 0},
        // A key above the limit and a key held by another row are refused.
        {"limite", "clic:1,0 escribe:100 enter", base,
         {QStringLiteral("La clave no debe de excederse de 99, Verifique...")}, 1, 0},
        {"duplicada", "clic:1,0 escribe:5 enter", base,
         {QStringLiteral("YA CAPTURO el Género de Producto 5 anteriormente, Verifique...")}, 1, 0},
        // An arrow key in the empty description of a new row drops the row.
        {"flecha_descarta", "alta enter arriba", base, {}, 3, 1},
        // Re-sort by description lists the rows in that order (the table is untouched).
        {"reordena", "descripcion", base, {}, 2, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecuta(QStringLiteral("DELETE FROM GEN_TipoProducto WHERE TIP_Clave <> 0"));
        Filas(generos, {{1, QStringLiteral("PAPELERIA"), 1}, {2, QStringLiteral("LIMPIEZA"), 1},
                        {5, QStringLiteral("COMPUTO"), 0}});
        dialogos->Limpia();
        auto e = Abre(generos);
        e->Haz(QString::fromUtf8(c.guion));
        EXPECT_EQ(Tabla(generos), c.tabla);
        EXPECT_EQ(dialogos->Textos(), c.mensajes);
        EXPECT_EQ(e->g().Fila(), c.fila);
        EXPECT_EQ(e->g().Col(), c.col);
    }
}

TEST_P(RejillaCatalogo, UnaFilaTecleadaSinAltaEmpiezaVigenteComoConAlta)
{
    // The row the window opens on (the empty one below the stored rows), typed straight away,
    // and the same row added with "Alta".
    struct Caso {
        MiembroCatalogo miembro;
        QVariantList guardada;
        const char* guion;
        QString fila;
    };
    const Caso casos[] = {
        {MiembroTipoProducto(), {}, "escribe:9 enter escribe:PINTURA enter", QStringLiteral("9|PINTURA|1")},
        {MiembroUnidad(), {1, QStringLiteral("PIEZA"), 1}, "escribe:9 enter escribe:LITRO enter",
         QStringLiteral("9|LITRO|1")},
        {MiembroTipoImpuesto(), {1, QStringLiteral("IVA"), 16, 1}, "escribe:9 enter escribe:IEPS enter escribe:8 enter",
         QStringLiteral("9|IEPS|8|1")},
    };
    for (const Caso& c : casos) {
        if (!c.guardada.isEmpty()) Filas(c.miembro, {c.guardada});
        for (const QString& inicio : {QString(), QStringLiteral("alta ")}) {
            SCOPED_TRACE((c.miembro.tabla + QLatin1Char(' ') + inicio + QString::fromLatin1(c.guion)).toStdString());
            Ejecuta(QStringLiteral("DELETE FROM %1 WHERE %2 = 9").arg(c.miembro.tabla, c.miembro.columnaClave));
            auto e = Abre(c.miembro);
            e->Haz(inicio + QString::fromLatin1(c.guion));
            EXPECT_TRUE(Tabla(c.miembro).contains(c.fila)) << Tabla(c.miembro).join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(dialogos->mostrados.empty()) << dialogos->Textos().join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST_P(RejillaCatalogo, OrdenarPorDescripcionSigueElOrdenEspanol)
{
    Ejecuta(QStringLiteral("DELETE FROM GEN_TipoProducto WHERE TIP_Clave <> 0"));
    Filas(generos, {{1, QStringLiteral("ZAPATOS"), 1}, {2, QStringLiteral("azúcar"), 1}, {3, QStringLiteral("ÁCIDOS"), 1},
                    {4, QStringLiteral("ÉTER"), 1}, {5, QStringLiteral("ÑORAS"), 1}, {6, QStringLiteral("NUECES"), 1}});
    auto e = Abre(generos);
    e->Haz(QStringLiteral("descripcion"));
    QStringList orden;
    for (int f = 0; f < e->ctl->Registros(); ++f) orden << e->g().Celda(f, 1);
    EXPECT_EQ(orden.join(QLatin1Char(' ')), QStringLiteral("ÁCIDOS azúcar ÉTER NUECES ÑORAS ZAPATOS"));
}

TEST_P(RejillaCatalogo, UnaFilaNuevaGuardadaQuedaConSuClaveGuardadaYElConteo)
{
    auto e = Abre(generos);
    e->Haz(QStringLiteral("alta"));
    EXPECT_EQ(e->g().Celda(3, 0), QStringLiteral("6"));
    EXPECT_TRUE(e->g().Celda(3, 3).isEmpty());  // nothing stored yet
    e->Haz(QStringLiteral("enter escribe:FERRETERIA enter"));
    EXPECT_EQ(e->g().Celda(3, 3), QStringLiteral("6"));
    EXPECT_EQ(dialogos->avisos,
              QStringList{QStringLiteral("Clave 6 «FERRETERIA» guardada en el catálogo (Mantenimiento a GENEROS de "
                                         "PRODUCTOS).")});
    EXPECT_EQ(e->vista.registros, QStringLiteral("4"));
    EXPECT_EQ(e->ctl->UltimaClave(), 6);
    // The typed cell keeps its mark once left.
    EXPECT_EQ(e->g().ColorTexto(3, 1), kAzul);
    EXPECT_EQ(e->g().ColorFondo(3, 1), kCian);
}

TEST_P(RejillaCatalogo, ConLaClaveMasAltaEnElLimiteNoSeProponeClave)
{
    Filas(generos, {{99, QStringLiteral("VARIOS"), 1}});
    auto e = Abre(generos);
    e->Haz(QStringLiteral("alta"));
    EXPECT_EQ(e->g().Fila(), 4);
    EXPECT_TRUE(e->g().Celda(4, 0).isEmpty());
}

TEST_P(RejillaCatalogo, ElTecladoBloqueaLaBarraHastaLlegarAUnRenglonConDescripcion)
{
    auto e = Abre(generos);
    e->Haz(QStringLiteral("alta enter escribe:F"));
    EXPECT_TRUE(e->ctl->Tecleando());
    EXPECT_FALSE(e->vista.barra);
    e->Haz(QStringLiteral("escribe:ERRETERIA enter"));
    EXPECT_TRUE(e->vista.barra);
    // Letters in the key column are discarded.
    e->Haz(QStringLiteral("clic:0,0 escribe:A"));
    EXPECT_FALSE(e->g().Editando());
}

TEST_P(RejillaCatalogo, BorrarPreguntaYQuitaElRenglon)
{
    auto e = Abre(generos);
    e->Haz(QStringLiteral("clic:1,1"));
    dialogos->respuestas = {Respuesta::No};
    e->Haz(QStringLiteral("baja"));
    ASSERT_EQ(dialogos->mostrados.size(), 1u);
    EXPECT_EQ(dialogos->mostrados[0].texto,
              QStringLiteral("¿Desea ELIMINAR el Género de Producto 2 ?\n    \nUna vez eliminado el registro no se podrá recuperar "));
    EXPECT_EQ(dialogos->mostrados[0].titulo, QStringLiteral("BORRAR"));
    EXPECT_EQ(dialogos->mostrados[0].botonPredeterminado, 1);
    EXPECT_EQ(Tabla(generos).size(), 3);

    dialogos->respuestas = {Respuesta::Si};
    e->Haz(QStringLiteral("supr"));
    EXPECT_EQ(Tabla(generos), (QStringList{QStringLiteral("1|PAPELERIA|1"), QStringLiteral("5|COMPUTO|0")}));
    EXPECT_EQ(dialogos->avisos.value(dialogos->avisos.size() - 1),
              QStringLiteral("Clave 2 «LIMPIEZA» eliminada del catálogo (Mantenimiento a GENEROS de PRODUCTOS)."));
    EXPECT_EQ(e->g().Celda(1, 0), QStringLiteral("5"));
    EXPECT_EQ(e->vista.registros, QStringLiteral("2"));
    EXPECT_EQ(e->g().Col(), 0);

    // The empty row has nothing to delete.
    dialogos->Limpia();
    e->Haz(QStringLiteral("fin abajo baja"));
    ASSERT_EQ(dialogos->mostrados.size(), 1u);
    EXPECT_EQ(dialogos->mostrados[0].texto,
              QString(41, QLatin1Char(' ')) + QStringLiteral("\nEl renglón que trata de ELIMINAR NO TIENE DATOS..."));
    EXPECT_EQ(dialogos->mostrados[0].titulo, QStringLiteral("BORRAR"));
}

TEST_P(RejillaCatalogo, UnGeneroQueUsaUnProductoNoSeBorraNiSeRecodifica)
{
    Filas(MiembroUnidad(), {{1, QStringLiteral("PIEZA"), 1}});
    Filas(MiembroTipoImpuesto(), {{1, QStringLiteral("IVA"), 16, 1}});
    Filas(MiembroTipoMoneda(), {{1, QStringLiteral("PESO"), 1, 1}});
    Producto(2, 0, 1, 1, 1);
    auto e = Abre(generos);
    const QString referencia = QStringLiteral(
        "El Género de Producto NO PUEDE  ser\nmodificada o eliminada  ya  que los\n"
        "o alguno de los PRODUCTOS hacen referencia a él.");
    e->Haz(QStringLiteral("clic:1,1"));
    dialogos->respuestas = {Respuesta::Si};
    e->Haz(QStringLiteral("baja"));
    EXPECT_EQ(dialogos->Textos().last(), referencia);
    EXPECT_EQ(dialogos->mostrados.back().titulo, QStringLiteral("ERROR"));
    EXPECT_EQ(Tabla(generos).size(), 3);
    EXPECT_EQ(e->g().Celda(1, 1), QStringLiteral("LIMPIEZA"));
    EXPECT_FALSE(e->ctl->ErrorAlGuardar());

    // Re-keying it is refused the same way and the stored key shows again.
    dialogos->Limpia();
    e->Haz(QStringLiteral("clic:1,0 escribe:8 enter"));
    EXPECT_EQ(dialogos->Textos(), QStringList{referencia});
    EXPECT_EQ(e->g().Celda(1, 0), QStringLiteral("2"));
    EXPECT_EQ(e->g().Fila(), 1);
    EXPECT_EQ(e->g().Col(), 0);
    EXPECT_EQ(Tabla(generos)[1], QStringLiteral("2|LIMPIEZA|1"));
    EXPECT_FALSE(con->EnTransaccion());
}

TEST_P(RejillaCatalogo, ReordenarYBuscar)
{
    auto e = Abre(generos);
    e->Haz(QStringLiteral("descripcion"));
    EXPECT_EQ(e->g().Celda(0, 1), QStringLiteral("COMPUTO"));
    EXPECT_EQ(e->g().Celda(1, 1), QStringLiteral("LIMPIEZA"));
    EXPECT_EQ(e->g().Celda(2, 1), QStringLiteral("PAPELERIA"));
    EXPECT_EQ(e->g().Celda(2, 3), QStringLiteral("1"));
    EXPECT_EQ(e->g().Fila(), 2);
    e->Haz(QStringLiteral("clave"));
    EXPECT_EQ(e->g().Celda(0, 1), QStringLiteral("PAPELERIA"));

    e->vista.respuestaBusqueda = QStringLiteral("5");
    e->Haz(QStringLiteral("busca"));
    EXPECT_EQ(e->vista.busqueda.FldEnca, QStringLiteral("Catálogo de Géneros de Productos"));
    EXPECT_EQ(e->vista.busqueda.DabaseName, QStringLiteral("GEN_TipoProducto"));
    EXPECT_EQ(e->vista.busqueda.FldCve, QStringLiteral("TIP_Clave"));
    EXPECT_EQ(e->vista.busqueda.FldName, QStringLiteral("TIP_Descripcion"));
    EXPECT_EQ(e->vista.busqueda.FldCveMaxLen, 2);
    EXPECT_EQ(e->vista.busqueda.FldFind, 1);
    EXPECT_EQ(e->g().Fila(), 2);
    EXPECT_EQ(e->g().Col(), 0);
    // Nothing chosen: the cursor stays.
    e->vista.respuestaBusqueda = QStringLiteral("0");
    e->Haz(QStringLiteral("inicio busca"));
    EXPECT_EQ(e->g().Fila(), 0);
}

TEST_P(RejillaCatalogo, LaAyudaSigueALaColumna)
{
    auto e = Abre(generos);
    e->ctl->FocoEnRejilla();
    EXPECT_EQ(e->vista.ayuda, QStringLiteral("Clave de 1 a 99."));
    e->Haz(QStringLiteral("clic:0,1"));
    EXPECT_EQ(e->vista.ayuda, QStringLiteral("Descripción: de 1 a 30 caracteres o <F2>Para modificar el contenido de la celda."));
    e->Haz(QStringLiteral("clic:0,0"));
    EXPECT_EQ(e->vista.ayuda, QStringLiteral("Clave de 1 a 99 o <F2>Para modificar el contenido de la celda."));
    e->Haz(QStringLiteral("clic:0,2"));
    EXPECT_EQ(e->vista.ayuda, QStringLiteral("Indique si el Género de Producto se encuentra vigente dentro del sistema."));
    e->ctl->FocoEnRejilla();
    EXPECT_EQ(e->vista.ayuda, QStringLiteral("Indique si es el Género de Producto se encuentra vigente en el sistema"));
    e->ctl->FocoFueraRejilla();
    EXPECT_TRUE(e->vista.ayuda.isEmpty());
}

TEST_P(RejillaCatalogo, EscEnLaPrimeraCeldaPreguntaSiSalir)
{
    auto e = Abre(generos);
    dialogos->respuestas = {Respuesta::No};
    e->Haz(QStringLiteral("inicio esc"));
    ASSERT_EQ(dialogos->mostrados.size(), 1u);
    EXPECT_EQ(dialogos->mostrados[0].texto, QString(26, QLatin1Char(' ')) + QStringLiteral("\nDesea SALIR del programa ?"));
    EXPECT_EQ(e->vista.descargas, 0);
    dialogos->respuestas = {Respuesta::Si};
    e->Haz(QStringLiteral("esc"));
    EXPECT_EQ(e->vista.descargas, 1);
    // With rows the window closes at once.
    EXPECT_TRUE(e->ctl->PuedeCerrar());
}

// Switching away and back lists the table again: a row another workstation removed is no
// longer shown as stored, and the stored rows show their stored values again.
TEST_P(RejillaCatalogo, RecargarQuitaLasFilasQueYaNoExisten)
{
    auto e = Abre(MiembroUnidad());
    Filas(MiembroUnidad(), {{1, QStringLiteral("PIEZA"), 1}, {2, QStringLiteral("CAJA"), 1}});
    e->ctl->Carga();
    ASSERT_EQ(e->g().Celda(1, 1), QStringLiteral("CAJA"));
    Ejecuta(QStringLiteral("DELETE FROM GEN_Unidad WHERE UNI_Clave = 2; UPDATE GEN_Unidad SET UNI_Descripcion = 'PZA' WHERE UNI_Clave = 1"));
    e->ctl->Carga();
    EXPECT_EQ(e->ctl->Registros(), 1);
    EXPECT_EQ(e->g().Celda(0, 1), QStringLiteral("PZA"));
    EXPECT_TRUE(e->g().Celda(1, 0).isEmpty());
    EXPECT_TRUE(e->g().Celda(1, 1).isEmpty());
    EXPECT_FALSE(e->g().Guardado(1).has_value());
}

// Two workstations propose the same next key: the second save is refused as a duplicate and
// the first workstation's row is kept as it typed it.
TEST_P(RejillaCatalogo, DosEstacionesConLaMismaClaveNueva)
{
    auto a = Abre(generos);
    auto otra = base->Abre();
    ASSERT_TRUE(otra);
    Estacion b(generos, otra);
    b.ctl->Carga();
    a->Haz(QStringLiteral("alta enter escribe:FERRETERIA enter"));
    ASSERT_EQ(Tabla(generos).last(), QStringLiteral("6|FERRETERIA|1"));

    b.Haz(QStringLiteral("alta"));
    EXPECT_EQ(b.g().Celda(3, 0), QStringLiteral("6"));
    b.Haz(QStringLiteral("enter escribe:JARDINERIA enter"));
    ASSERT_FALSE(dialogos->mostrados.empty());
    EXPECT_TRUE(dialogos->mostrados[0].texto.startsWith(QStringLiteral("Error número: 2627, ")))
        << dialogos->mostrados[0].texto.toStdString();
    EXPECT_EQ(dialogos->mostrados[0].titulo, QStringLiteral("Error de Acceso a la Base de Datos"));
    EXPECT_EQ(dialogos->mostrados.size(), 1u);
    EXPECT_EQ(Tabla(generos).last(), QStringLiteral("6|FERRETERIA|1"));
    // The key goes back to none; the user types another and the row is stored.
    EXPECT_TRUE(b.g().Celda(3, 0).isEmpty());
    EXPECT_EQ(b.g().Celda(3, 1), QStringLiteral("JARDINERIA"));
    EXPECT_FALSE(otra->EnTransaccion());
    b.Haz(QStringLiteral("clic:3,0 escribe:7 enter"));
    EXPECT_EQ(Tabla(generos).last(), QStringLiteral("7|JARDINERIA|1"));
}

// A row typed here but never stored (its tax rate is missing) carries the key another
// workstation stored meanwhile: deleting it only takes it off the grid, without a question
// about that key, and the other workstation's row stays.
TEST_P(RejillaCatalogo, BorrarUnaFilaNuncaGuardadaNoTocaLaTabla)
{
    const MiembroCatalogo impuestos = MiembroTipoImpuesto();
    Filas(impuestos, {{1, QStringLiteral("IVA"), 16, 1}});
    auto e = Abre(impuestos);
    Filas(impuestos, {{2, QStringLiteral("ISR"), 10, 1}});
    e->Haz(QStringLiteral("alta enter escribe:IEPS enter"));
    ASSERT_EQ(e->g().Celda(1, 0), QStringLiteral("2"));
    ASSERT_EQ(e->g().Celda(1, 1), QStringLiteral("IEPS"));
    ASSERT_FALSE(e->g().Guardado(1).has_value());
    dialogos->porOmision = Respuesta::Si;
    e->Haz(QStringLiteral("baja"));
    EXPECT_TRUE(dialogos->mostrados.empty()) << dialogos->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Tabla(impuestos), (QStringList{QStringLiteral("1|IVA|16|1"), QStringLiteral("2|ISR|10|1")}));
    EXPECT_TRUE(e->g().Celda(1, 1).isEmpty());
    EXPECT_EQ(e->g().Celda(0, 1), QStringLiteral("IVA"));
    EXPECT_FALSE(con->EnTransaccion());
}

// A stored currency whose rate was cleared is not sent to be deleted ("incomplete"): the row
// stays in the grid as it is in the table, not taken away as if it had been deleted.
TEST_P(RejillaCatalogo, UnBorradoQueNoSeEnviaDejaElRenglon)
{
    const MiembroCatalogo monedas = MiembroTipoMoneda();
    Filas(monedas, {{1, QStringLiteral("PESO"), 1, 1}, {2, QStringLiteral("DOLAR"), 17.5, 0}});
    auto e = Abre(monedas);
    e->Haz(QStringLiteral("clic:1,2 f2 bs bs bs bs bs bs enter"));
    ASSERT_TRUE(e->g().Celda(1, 2).trimmed().isEmpty()) << e->g().Celda(1, 2).toStdString();
    dialogos->Limpia();
    dialogos->porOmision = Respuesta::Si;
    e->Haz(QStringLiteral("clic:1,1 baja"));
    EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("Los datos estan incompletos"));
    EXPECT_EQ(Tabla(monedas).size(), 2);
    EXPECT_EQ(e->g().Celda(1, 0), QStringLiteral("2"));
    EXPECT_EQ(e->g().Celda(1, 1), QStringLiteral("DOLAR"));
    EXPECT_EQ(e->ctl->Registros(), 2);
    EXPECT_FALSE(e->ctl->Borrando());
}

// A catalogue's own rules see each write before it is sent and may refuse it or fail it, and
// may show a failure themselves; the grid then behaves as after any refused or failed save.
class ReglasDePrueba : public ReglasCatalogo {
public:
    ResultadoEscritura Escribe(ControladorCatalogo& c, EscrituraCatalogo& e) override
    {
        vistas.push_back(e);
        if (e.clave == 7) {
            Mensaje(QStringLiteral("SIETE NO"));
            return ResultadoEscritura::Rechazada;
        }
        if (e.clave == 8) {
            // Fails half-way through a transaction of its own.
            EXPECT_TRUE(c.Conexion()->BeginTrans());
            c.Conexion()->RegistraError(sql::nativo::kErrorGeneral, QStringLiteral("OCHO NO"),
                                        sql::hresult::kFallaNoEspecificada);
            return ResultadoEscritura::Fallida;
        }
        return ReglasCatalogo::Escribe(c, e);
    }
    bool MuestraFalla(int accion, const QList<sql::ErrorBD>& errores, const sql::ErrorEjecucion&) override
    {
        fallas << QStringLiteral("%1:%2").arg(accion).arg(errores.isEmpty() ? QString() : errores[0].descripcion);
        return true;
    }
    std::vector<EscrituraCatalogo> vistas;
    QStringList fallas;
};

TEST_P(RejillaCatalogo, LasReglasPropiasRechazanOFallanUnaEscritura)
{
    auto e = Abre(generos);
    ReglasDePrueba reglas;
    e->ctl->PonReglas(&reglas);
    const QStringList base = Tabla(generos);

    e->Haz(QStringLiteral("clic:1,0 escribe:7 enter"));
    ASSERT_EQ(reglas.vistas.size(), 1u);
    const EscrituraCatalogo& vista = reglas.vistas[0];
    EXPECT_EQ(vista.accion, 3);
    EXPECT_EQ(vista.clave, 7);
    EXPECT_EQ(vista.claveAnterior, 2);
    ASSERT_GE(vista.posicionClaveAnterior, 0);
    EXPECT_EQ(vista.valores.value(vista.posicionClaveAnterior).toInt(), 2);
    EXPECT_EQ(dialogos->Textos(), QStringList{QStringLiteral("SIETE NO")});
    EXPECT_EQ(e->g().Celda(1, 0), QStringLiteral("2"));
    EXPECT_EQ(Tabla(generos), base);

    dialogos->Limpia();
    e->Haz(QStringLiteral("clic:1,0 escribe:8 enter"));
    EXPECT_EQ(reglas.fallas, QStringList{QStringLiteral("3:OCHO NO")});
    EXPECT_TRUE(dialogos->mostrados.empty());  // the rules showed it
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(e->g().Celda(1, 0), QStringLiteral("2"));
    EXPECT_EQ(Tabla(generos), base);

    // What the rules let through is written as always.
    e->Haz(QStringLiteral("clic:1,0 escribe:9 enter"));
    EXPECT_EQ(Tabla(generos)[2], QStringLiteral("9|LIMPIEZA|1"));
    EXPECT_EQ(e->g().Celda(1, 3), QStringLiteral("9"));
    dialogos->respuestas = {Respuesta::Si};
    e->Haz(QStringLiteral("clic:0,1 baja"));
    EXPECT_EQ(reglas.vistas.back().accion, 4);
    EXPECT_EQ(Tabla(generos).size(), 2);
}

PROVEXA_INSTANCIA_MOTORES(RejillaCatalogo);

}  // namespace
