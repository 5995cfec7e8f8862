// Origins and destinations, warehouses and alternate budget items in the catalogue grid: when a
// row is written and with what, the keys proposed, and each catalogue's messages.

#include "base_catalogos.h"

#include "catalogs/miembros_almacen.h"
#include "core/valores.h"

using namespace provexa;
using namespace provexa::catalogos;
using namespace provexa::pruebas;

namespace {

// Tests type into a catalogue through a script and then compare what the database holds. The
// helpers run their own SELECT and do not ask the grid, so a value the grid shows but did not
// write is caught.
class CatalogosAlmacen : public BaseCatalogos {
protected:
    void SetUp() override
    {
        // The base part runs first because it prepares what the tests use. A skip or a fatal
        // failure inside it only ends that call, not this one, so both states are asked about
        // before going on.
        BaseCatalogos::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Warehouse and alternate item rows written from the grid are expected to end in 1, their
        // EMP_Clave, so this value has to be set before a test writes anything.
        gEmpClave = 1;
    }
    // The rows of a table (key above 0, by key) as "a|b|c" of the columns given.
    QStringList Filas(const QString& tabla, const QString& columnas, const QString& clave)
    {
        // The key column fills %3 in two places: it leaves out the reserved row with key 0 and it
        // sorts. The fixed order lets a test compare the whole list at once.
        const auto rs = con->Ejecuta(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 <> 0 ORDER BY %3").arg(columnas, tabla, clave));
        QStringList r;
        // A failed query returns one odd row, not an empty list. Otherwise a check such as
        // Alternas().isEmpty() would pass on a broken statement.
        if (!rs) return {QStringLiteral("<error>")};
        for (; !rs->EOF_(); rs->MoveNext()) {
            QStringList v;
            // Values are trimmed, so a cell holding a single blank and an empty one both come out
            // as nothing between two bars. A test using this helper cannot tell them apart.
            for (int i = 0; i < rs->Columnas().size(); ++i) {
                const QVariant c = rs->Campo(i);
                // Flags read back as booleans on some engines.
                v << (c.typeId() == QMetaType::Bool ? QString::number(c.toBool() ? 1 : 0) : NuloATexto(c).trimmed());
            }
            r << v.join(QLatin1Char('|'));
        }
        return r;
    }
    QStringList Destinos()
    {
        return Filas(QStringLiteral("INV_TipoOrigenDestino"),
                     QStringLiteral("TOD_Clave, TOD_Descripcion, TOD_Ubicacion, TOD_Direccion, TOD_Activo"),
                     QStringLiteral("TOD_Clave"));
    }
    // Reading example: 5|NORTE|||||1|1 is key 5, name NORTE, then four empty columns (location,
    // inventory control name, storekeeper name and account), in force, company 1.
    QStringList Almacenes()
    {
        return Filas(QStringLiteral("INV_Almacen"),
                     QStringLiteral("ALM_Clave, ALM_Nombre, ALM_Ubicacion, ALM_NombreControlInventarios, "
                                    "ALM_NombreAlmacenista, ALM_CuentaContab, ALM_Activo, EMP_Clave"),
                     QStringLiteral("ALM_Clave"));
    }
    // Reading example: 1|OBRAS PUBLICAS|5101 01 001||A|1 is key 1, the name, the item, an empty
    // major account, type A and company 1.
    QStringList Alternas()
    {
        return Filas(QStringLiteral("INV_DestinosPartidas"),
                     QStringLiteral("INV_DestinoClave, INV_DestinoNombre, INV_DestinoPartidaAlterna, "
                                    "INV_DestinoCuentaMayor, INV_DestinoTipo, EMP_Clave"),
                     QStringLiteral("INV_DestinoClave"));
    }
};

TEST_P(CatalogosAlmacen, ElDestinoSeEscribeConClaveYDescripcionYCadaCeldaDespues)
{
    // The script's steps are parted by blanks, so an underscore stands for a typed blank:
    // ALMACEN_NORTE is stored as ALMACEN NORTE. The first enter accepts the proposed key 1, the
    // second leaves the description, and that writes the row.
    auto e = Abre(MiembroTipoOrigenDestino());
    e->Haz(QStringLiteral("alta enter escribe:ALMACEN_NORTE enter"));
    // Written at once, in force, with no location and no directorate.
    EXPECT_EQ(Destinos(), QStringList{QStringLiteral("1|ALMACEN NORTE||0|1")});
    // No click is needed here: the enter that left the description put the cursor on the location.
    e->Haz(QStringLiteral("escribe:TALLERES enter"));
    EXPECT_EQ(Destinos(), QStringList{QStringLiteral("1|ALMACEN NORTE|TALLERES|0|1")});
    // A directorate that is not a number is 0; a number is stored as typed.
    e->Haz(QStringLiteral("escribe:x7 enter"));
    EXPECT_EQ(Destinos(), QStringList{QStringLiteral("1|ALMACEN NORTE|TALLERES|0|1")});
    // A click names row and column counted from 0, so 0,3 is the directorate of the first row. It
    // has to be clicked because the previous enter already left that cell.
    e->Haz(QStringLiteral("clic:0,3 escribe:12 enter"));
    EXPECT_EQ(Destinos(), QStringList{QStringLiteral("1|ALMACEN NORTE|TALLERES|12|1")});
    // An emptied location is stored empty; the flag is stored as soon as it is cleared.
    e->Haz(QStringLiteral("clic:0,2 f2 bs bs bs bs bs bs bs bs enter"));
    // F2 opens the cell with its text kept, so it takes eight Backspaces to remove the eight
    // letters of TALLERES. Typing without F2 replaces the content.
    EXPECT_EQ(Destinos(), QStringList{QStringLiteral("1|ALMACEN NORTE||12|1")});
    e->Haz(QStringLiteral("clic:0,4 espacio"));
    EXPECT_EQ(Destinos(), QStringList{QStringLiteral("1|ALMACEN NORTE||12|0")});
    // Two rows may share description and location.
    e->Haz(QStringLiteral("alta enter escribe:ALMACEN_NORTE enter"));
    EXPECT_EQ(Destinos().size(), 2);
    // The whole test runs without a message: neither the directorate x7 nor the repeated
    // description is reported to the user.
    EXPECT_TRUE(dialogos->mostrados.empty()) << dialogos->Textos().join(QLatin1Char('/')).toStdString();
}

TEST_P(CatalogosAlmacen, ClavePropuestaHastaElLimiteDeCadaCatalogo)
{
    // Each catalogue is tried twice, with its highest stored key one below the limit and at the
    // limit. From 998 the next key 999 is proposed; from 999 the cell stays empty, because 1000
    // would pass the limit.
    const struct {
        MiembroCatalogo m;
        int mayor;
        const char* propuesta;
    } casos[] = {
        {MiembroTipoOrigenDestino(), 998, "999"},
        {MiembroTipoOrigenDestino(), 999, ""},
        {MiembroAlmacen(), 9998, "9999"},
        {MiembroAlmacen(), 9999, ""},
        {MiembroPartidasAlternas(), 9998, "9999"},
        {MiembroPartidasAlternas(), 9999, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.m.forma.toStdString() + " " + std::to_string(c.mayor));
        // The table is emptied because each catalogue comes up twice. With 998 left over from the
        // first case, the second would list two rows and the new one would no longer be row 1.
        Ejecuta(QStringLiteral("DELETE FROM %1").arg(c.m.tabla));
        // The call returns the number of rows changed, so anything but 1 means the starting row is
        // not there and the case stops.
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, 'UNO')")
                                         .arg(c.m.tabla, c.m.columnaClave, c.m.columnaDescripcion),
                                     {c.mayor}),
                  1);
        // Opened after the insert, so that the stored key is listed as row 0 and counts as the
        // highest one. The row that alta adds is then row 1.
        auto e = Abre(c.m);
        e->Haz(QStringLiteral("alta"));
        EXPECT_EQ(e->g().Celda(1, 0), QString::fromLatin1(c.propuesta));
    }
}

TEST_P(CatalogosAlmacen, UnAlmacenSinCuentaNoSeEscribe)
{
    // Put in by a direct statement, since the grid does not write a warehouse that lacks an
    // account.
    Ejecuta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Activo, EMP_Clave) VALUES (5, 'NORTE', 1, 1)"));
    auto e = Abre(MiembroAlmacen());
    // A stored warehouse without an account takes no change until it has one.
    e->Haz(QStringLiteral("clic:0,1 f2 escribe:_SUR enter escribe:CALLE_3 enter escribe:JUAN enter"));
    // The grid keeps the typed text while the table still holds the old name. Both are checked, to
    // show that the edit was taken by the cell but not saved.
    EXPECT_EQ(e->g().Celda(0, 1), QStringLiteral("NORTE SUR"));
    EXPECT_EQ(Almacenes(), QStringList{QStringLiteral("5|NORTE|||||1|1")});
    // A new one with key and name is left unsaved.
    e->Haz(QStringLiteral("alta enter escribe:CENTRAL enter"));
    EXPECT_EQ(Almacenes().size(), 1);
    // The row is held back silently: no message tells the user that the account is missing.
    EXPECT_TRUE(dialogos->mostrados.empty()) << dialogos->Textos().join(QLatin1Char('/')).toStdString();
}

TEST_P(CatalogosAlmacen, PartidaAlternaSeEscribeCuandoTieneValor)
{
    auto e = Abre(MiembroPartidasAlternas());
    e->Haz(QStringLiteral("alta enter escribe:OBRAS_PUBLICAS enter"));
    // Key and name are not enough for this catalogue. The row is written when the third cell, the
    // alternate item, is left with a value.
    EXPECT_TRUE(Alternas().isEmpty());
    e->Haz(QStringLiteral("escribe:5101_01_001 enter"));
    // The major account goes as one blank, which the database keeps trimmed like every key.
    EXPECT_EQ(Alternas(), QStringList{QStringLiteral("1|OBRAS PUBLICAS|5101 01 001||A|1")});
    // Emptied, the item stays in the table.
    e->Haz(QStringLiteral("clic:0,2 f2 bs bs bs bs bs bs bs bs bs bs bs enter"));
    // The eleven Backspaces remove the eleven characters of 5101 01 001. With the cell empty the
    // save is held back, so the table keeps the previous item.
    EXPECT_EQ(Alternas(), QStringList{QStringLiteral("1|OBRAS PUBLICAS|5101 01 001||A|1")});
    // A name change is written with the item the row has again.
    e->Haz(QStringLiteral("clic:0,2 escribe:2101 clic:0,1 f2 escribe:_NORTE enter"));
    // The item 2101 is left by a click on another cell, not by enter. After the name is changed
    // too, both new values are in the table.
    EXPECT_EQ(Alternas(), QStringList{QStringLiteral("1|OBRAS PUBLICAS NORTE|2101||A|1")});
    // Both sort buttons list by key.
    Ejecuta(QStringLiteral("INSERT INTO INV_DestinosPartidas (INV_DestinoClave, INV_DestinoNombre, "
                           "INV_DestinoPartidaAlterna, EMP_Clave) VALUES (2, 'ALUMBRADO', '2101', 1)"));
    // ALUMBRADO would come before OBRAS PUBLICAS NORTE by name, so order 1, 2 after the
    // description button shows that it sorts by key. Row 2 was inserted behind the grid's back, so
    // the button must also read the table again.
    for (const char* boton : {"clave", "descripcion"}) {
        e->Haz(QString::fromLatin1(boton));
        EXPECT_EQ(e->g().Celda(0, 0), QStringLiteral("1"));
        EXPECT_EQ(e->g().Celda(1, 0), QStringLiteral("2"));
    }
}

TEST_P(CatalogosAlmacen, MensajesDeCadaCatalogo)
{
    // Whether a row can be deleted depends on the requisition: it names destination 1 and
    // warehouse 1, which blocks those two deletes, while nothing names alternate item 1.
    Ejecuta(QStringLiteral(
        "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_CuentaContab, EMP_Clave) VALUES (1, 'GENERAL', '2101', 1);"
        "INSERT INTO INV_TipoOrigenDestino (TOD_Clave, TOD_Descripcion) VALUES (1, 'NOSOTROS MISMOS');"
        "INSERT INTO INV_DestinosPartidas (INV_DestinoClave, INV_DestinoNombre, INV_DestinoPartidaAlterna) "
        "VALUES (1, 'OBRAS', '2101');"
        // A requisition names destination 1 and warehouse 1.
        "INSERT INTO INV_CuerpoRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, TOD_Clave) VALUES (1, 1, 1, 1, 1)"));
    // An empty referencia marks a catalogue whose row can be deleted, and the loop chooses its
    // checks by it. The texts are compared to the letter, including double blanks and line breaks.
    const struct {
        MiembroCatalogo m;
        QString duplicado, borrar, referencia, salir;
    } casos[] = {
        {MiembroTipoOrigenDestino(), QStringLiteral("YA CAPTURO el Origen/Destino con clave 1 anteriormente, Verifique..."),
         QStringLiteral("¿Desea ELIMINAR el Tipo de Origen/Destino 1 ?"),
         QStringLiteral("El Origen/Destino  NO PUEDE  ser modificado o eliminado ya que alguno de los movimientos de "
                        "inventario hacen referencia a él."),
         QStringLiteral("No se registraron ORIGENES/DESTINOS, desea SALIR del programa ?")},
        {MiembroAlmacen(), QStringLiteral("YA CAPTURO el almacén con clave 1 anteriormente, Verifique..."),
         QStringLiteral("¿Desea ELIMINAR el Almacen 1 ?"),
         QStringLiteral("El Almacen  NO PUEDE  ser\nmodificado o eliminado  ya  que \n alguno de los PRODUCTOS hacen "
                        "referencia a él."),
         QStringLiteral("No se registraron ALMACENES, desea SALIR del programa ?")},
        {MiembroPartidasAlternas(), QStringLiteral("YA CAPTURO el Origen/Destino con clave 1 anteriormente, Verifique..."),
         QStringLiteral("¿Desea ELIMINAR el registro 1 ?"), QString(),
         QStringLiteral("No se registraron Destinos, desea SALIR del programa ?")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.m.forma.toStdString());
        dialogos->Limpia();
        // The duplicate is provoked in one station and the delete runs in another opened
        // afterwards, which lists the stored row without the rejected new one.
        Abre(c.m)->Haz(QStringLiteral("alta escribe:1 enter"));
        // The Yes is set after the duplicate notice has been shown, so it is there for the delete
        // question that follows.
        dialogos->respuestas = {Respuesta::Si};
        auto e = Abre(c.m);
        e->Haz(QStringLiteral("clic:0,0 baja"));
        // The messages of both stations are in one list, in order: the duplicate notice, the
        // delete question and, where the row is in use, the refusal.
        const QStringList t = dialogos->Textos();
        ASSERT_GE(t.size(), 2) << t.join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(t[0], c.duplicado);
        // Just the beginning is compared, because the question goes on with a warning that the
        // record cannot be recovered.
        EXPECT_TRUE(t[1].startsWith(c.borrar)) << t[1].toStdString();
        if (c.referencia.isEmpty()) {
            // Nothing names an alternate item: the row goes.
            EXPECT_EQ(t.size(), 2);
            EXPECT_EQ(e->ctl->Registros(), 0);
            // Answering No to leaving an empty catalogue must keep the window open, so PuedeCerrar
            // returns false.
            dialogos->respuestas = {Respuesta::No};
            EXPECT_FALSE(e->ctl->PuedeCerrar());
            EXPECT_EQ(dialogos->Textos().last(), c.salir);
        } else {
            ASSERT_EQ(t.size(), 3);
            EXPECT_EQ(t[2], c.referencia);
            EXPECT_EQ(e->ctl->Registros(), 1);
        }
    }
}

TEST_P(CatalogosAlmacen, TiposDeEntradaYSalidaCadaUnoEnSuClase)
{
    // Keys 1 and 5 exist both as entry (E) and exit (S), so a row is identified by type and key
    // together. Formats 19 and 20 are there to show which rows get saved later.
    Ejecuta(QStringLiteral(
        "INSERT INTO INV_TipoEntradaSalida (TES_Tipo, TES_Clave, TES_Descripcion, TES_CapturaCosto, "
        "TES_ActualizaCosto, TES_Activo, FOR_Clave) VALUES ('E', 1, 'INVENTARIO INICIAL', 1, 1, 1, 19), "
        "('S', 1, 'CONSUMO INTERNO', 0, 0, 1, 20), ('E', 5, 'DONACION', 0, 1, 1, 1), ('S', 5, 'BAJA', 0, 0, 1, 1)"));
    // Reads both classes, sorted by key alone. While S 5 and E 5 share a key their order is not
    // fixed, so the checks use contains; at the end the keys are 1, 5, 7 and 8 and the whole list
    // is compared.
    const auto tipos = [&] {
        return Filas(QStringLiteral("INV_TipoEntradaSalida"),
                     QStringLiteral("TES_Tipo, TES_Clave, TES_Descripcion, TES_CapturaCosto, TES_ActualizaCosto, "
                                    "TES_Activo, FOR_Clave"),
                     QStringLiteral("TES_Clave"));
    };
    // Built by hand and not through Abre, because the fixed type S has to be set before Carga for
    // the list to hold exit types.
    Estacion e(MiembroTipoEntradaSalida(false), con);
    e.ctl->PonValoresFijos({QStringLiteral("S")});
    e.ctl->Carga();
    EXPECT_EQ(e.vista.registros, QStringLiteral("2"));
    // With exit types listed the cost columns are passed by and cannot be ticked.
    e.Haz(QStringLiteral("clic:1,1 der"));
    // The right arrow jumps from column 1 to 4, over the two cost columns. The checks below try to
    // reach them by a direct move and by a click.
    EXPECT_EQ(e.g().Col(), 4);
    EXPECT_FALSE(e.g().MueveA(1, 2));
    e.Haz(QStringLiteral("clic:1,3"));
    EXPECT_EQ(e.g().Col(), 4);
    e.Haz(QStringLiteral("clic:1,1 f2 escribe:_DEFINITIVA enter"));
    // The edit was made on exit type 5. Entry type 5 has the same key and must come through
    // unchanged.
    const QStringList antes = tipos();
    EXPECT_TRUE(antes.contains(QStringLiteral("S|5|BAJA DEFINITIVA|0|0|1|1")));
    EXPECT_TRUE(antes.contains(QStringLiteral("E|5|DONACION|0|1|1|1")));

    // Entry types: the cost boxes save at once; every saved row takes format 1.
    e.ctl->PonMiembro(MiembroTipoEntradaSalida(true), {QStringLiteral("E")});
    EXPECT_EQ(e.vista.registros, QStringLiteral("2"));
    EXPECT_EQ(e.g().Celda(0, 2), QStringLiteral("1"));
    e.Haz(QStringLiteral("clic:0,2 espacio"));
    // The last value went from 19 to 1 with this save. Exit type 1, which is not edited, still has
    // its 20 at the end.
    EXPECT_TRUE(tipos().contains(QStringLiteral("E|1|INVENTARIO INICIAL|0|1|1|1")));
    // A key changed in place; a new key proposed after the highest entry type.
    e.Haz(QStringLiteral("clic:1,0 escribe:7 enter"));
    e.Haz(QStringLiteral("alta"));
    // Entry type 5 has just become 7, so 7 + 1 = 8 is proposed.
    EXPECT_EQ(e.g().Celda(2, 0), QStringLiteral("8"));
    e.Haz(QStringLiteral("enter escribe:AJUSTE enter"));
    dialogos->respuestas = {Respuesta::Si};
    e.Haz(QStringLiteral("clic:0,0 baja"));
    // Deleting entry type 1 leaves exit type 1 in place, so the delete is limited to the class on
    // screen.
    EXPECT_EQ(tipos(), (QStringList{QStringLiteral("S|1|CONSUMO INTERNO|0|0|1|20"),
                                    QStringLiteral("S|5|BAJA DEFINITIVA|0|0|1|1"),
                                    QStringLiteral("E|7|DONACION|0|1|1|1"), QStringLiteral("E|8|AJUSTE|0|0|1|1")}));
    EXPECT_EQ(dialogos->Textos(), QStringList{QStringLiteral("¿Desea ELIMINAR el Tipo de ENTRADA 1 ?\n    \n"
                                                             "Una vez eliminado el registro no se podrá recuperar ")});
    // The search filter is empty until the search is asked for. It then carries the class, so exit
    // types are not offered.
    EXPECT_EQ(e.vista.busqueda.FldFiltro, QString());
    e.Haz(QStringLiteral("busca"));
    EXPECT_EQ(e.vista.busqueda.FldFiltro, QStringLiteral("TES_Tipo = 'E'"));
    EXPECT_EQ(e.vista.busqueda.FldEnca, QStringLiteral("Catálogo de Tipos de ENTRADAS"));
}

TEST_P(CatalogosAlmacen, UbicacionesConResponsable)
{
    // With no column list the values go by the table's own column order: key, description,
    // responsible.
    Ejecuta(QStringLiteral("INSERT INTO INV_Ubicaciones VALUES (1500, 'ARCHIVO', 'ZOILA')"));
    auto e = Abre(MiembroUbicaciones());
    e->Haz(QStringLiteral("alta"));
    EXPECT_EQ(e->g().Celda(1, 0), QStringLiteral("1501"));
    e->Haz(QStringLiteral("enter escribe:OFICINA enter"));
    EXPECT_EQ(Filas(QStringLiteral("INV_Ubicaciones"), QStringLiteral("UBI_Clave"), QStringLiteral("UBI_Clave")).size(), 1);
    // No responsible: refused.
    e->Haz(QStringLiteral("enter"));
    EXPECT_EQ(dialogos->Textos(),
              QStringList{QStringLiteral("Debe capturar un Responsable para esta ubicación, verifique...")});
    e->Haz(QStringLiteral("clic:1,2 escribe:ANA enter"));
    const auto ubicaciones = [&] {
        return Filas(QStringLiteral("INV_Ubicaciones"), QStringLiteral("UBI_Clave, UBI_Descripcion, UBI_Responsable"),
                     QStringLiteral("UBI_Clave"));
    };
    EXPECT_EQ(ubicaciones(), (QStringList{QStringLiteral("1500|ARCHIVO|ZOILA"), QStringLiteral("1501|OFICINA|ANA")}));
    // Blanks alone around the name save nothing.
    Ejecuta(QStringLiteral("UPDATE INV_Ubicaciones SET UBI_Descripcion = 'OTRA' WHERE UBI_Clave = 1501"));
    // The name is changed in the table as a probe. The grid still holds OFICINA, so any save from
    // it would put that name back; finding OTRA proves that nothing was written.
    e->Haz(QStringLiteral("clic:1,2 f2 escribe:__ enter"));
    EXPECT_EQ(ubicaciones()[1], QStringLiteral("1501|OTRA|ANA"));
    // Sorted by responsible, the printout would follow; a new activation lists by key again.
    e->ctl->Reordena(2);
    // The column passed to Reordena counts from 0 and the order from 1, so column 2 gives order 3.
    // ANA comes before ZOILA, which puts 1501 first.
    EXPECT_EQ(e->ctl->OrdenActual(), 3);
    EXPECT_EQ(e->g().Celda(0, 0), QStringLiteral("1501"));
    e->ctl->Carga();
    EXPECT_EQ(e->ctl->OrdenActual(), 1);
    EXPECT_EQ(e->g().Celda(0, 0), QStringLiteral("1500"));
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(CatalogosAlmacen);
