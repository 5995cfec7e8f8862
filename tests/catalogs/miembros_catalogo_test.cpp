// Each catalogue's own limits, formats, messages and rules, its procedure and its reserved row.

#include "base_catalogos.h"

#include "platform/sql/procedimientos.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace provexa;
using namespace provexa::catalogos;
using namespace provexa::pruebas;

namespace {

class MiembrosCatalogo : public BaseCatalogos {};

// One case of the table below. The strings hold whole texts, apart from borrar, which is the
// beginning of the delete question.
struct Limites {
    MiembroCatalogo miembro;
    const char* claveExcedida;
    QString limite, duplicado, referencia, salir, borrar, conteo;
};

// Per member: the key past its limit, the limit, duplicate, reference, empty-close and delete
// texts, and the count query sent as written.
TEST_P(MiembrosCatalogo, LimitesYMensajesDeCadaCatalogo)
{
    // The reference texts are built from three pieces: the subject, this middle part in its
    // masculine or feminine form, and the shared ending. Blanks and line breaks count, since the
    // result is compared exactly.
    const QString modificado = QStringLiteral("\nmodificado o eliminado  ya  que los\n");
    const QString modificada = QStringLiteral("\nmodificada o eliminada  ya  que los\n");
    const QString productos = QStringLiteral("o alguno de los PRODUCTOS hacen referencia a él.");
    const std::vector<Limites> casos = {
        {MiembroTipoMoneda(), "100", QStringLiteral("La clave no debe de excederse de 99, Verifique..."),
         QStringLiteral("YA CAPTURO el tipo de moneda 1 anteriormente, Verifique..."),
         QStringLiteral("El tipo de Moneda  NO PUEDE  ser") + modificado + productos,
         QStringLiteral("No se registraron TIPOS DE MONEDAS, desea SALIR del programa ?"),
         QStringLiteral("¿Desea ELIMINAR el tipo de moneda 2 ?"),
         QStringLiteral("SELECT COUNT(TIM_CLAVE) AS REGISTROS, MAX(TIM_CLAVE) as ULTCLAVE FROM GEN_TipoMoneda WHERE TIM_CLAVE <> 0")},
        {MiembroTipoImpuesto(), "100", QStringLiteral("La clave no debe de excederse de 99, Verifique..."),
         QStringLiteral("YA CAPTURO el tipo de impuesto 1 anteriormente, Verifique..."),
         QStringLiteral("El tipo de Impuesto  NO PUEDE  ser") + modificado + productos,
         QStringLiteral("No se registraron TIPOS DE IMPUESTO, desea SALIR del programa ?"),
         QStringLiteral("¿Desea ELIMINAR el tipo de impuesto 2 ?"),
         QStringLiteral("SELECT COUNT(TII_CLAVE) AS REGISTROS, MAX(TII_CLAVE) as ULTCLAVE FROM GEN_TipoImpuesto WHERE TII_CLAVE <> 0")},
        {MiembroTipoProducto(), "100", QStringLiteral("La clave no debe de excederse de 99, Verifique..."),
         QStringLiteral("YA CAPTURO el Género de Producto 1 anteriormente, Verifique..."),
         QStringLiteral("El Género de Producto NO PUEDE  ser") + modificada + productos,
         QStringLiteral("No se registraron Tipos de Productos, desea SALIR del programa ?"),
         QStringLiteral("¿Desea ELIMINAR el Género de Producto 2 ?"),
         QStringLiteral("SELECT COUNT(TIP_CLAVE) AS REGISTROS, MAX(TIP_CLAVE) as ULTCLAVE FROM GEN_TipoProducto WHERE TIP_CLAVE <> 0")},
        {MiembroUnidad(), "1000", QStringLiteral("La clave no debe de excederse de 999, Verifique..."),
         QStringLiteral("YA CAPTURO la unidad 1 anteriormente, Verifique..."),
         QStringLiteral("La unidad NO PUEDE  ser") + modificada + productos,
         QStringLiteral("No se registraron unidades, desea SALIR del programa ?"),
         QStringLiteral("¿Desea ELIMINAR la unidad 2 ?"),
         QStringLiteral("SELECT COUNT(uni_CLAVE) AS REGISTROS, MAX(uni_CLAVE) as ULTCLAVE FROM GEN_unidad WHERE uni_CLAVE <> 0")},
        {MiembroAgrupadorProducto(), "10000", QStringLiteral("La clave no debe de excederse de 9999, Verifique..."),
         QStringLiteral("YA CAPTURO el Agrupador de Productos 1 anteriormente, Verifique..."),
         QStringLiteral("El Agrupador de Productos NO PUEDE  ser") + modificada + productos,
         QStringLiteral("No se registraron Agrupadores de Productos, desea SALIR del programa ?"),
         QStringLiteral("¿Desea ELIMINAR el Agrupador de Productos 2 ?"),
         QStringLiteral("SELECT COUNT(AGP_CLAVE) AS REGISTROS, MAX(AGP_CLAVE) as ULTCLAVE FROM GEN_AgrupadorProducto WHERE AGP_CLAVE <> 0")},
    };
    // Key 7 is stored in all five catalogues, so that a product can name it in the four that are
    // not being tested.
    Filas(MiembroUnidad(), {{7, QStringLiteral("PIEZA"), 1}});
    Filas(MiembroTipoImpuesto(), {{7, QStringLiteral("EXENTO"), 0, 1}});
    Filas(MiembroTipoMoneda(), {{7, QStringLiteral("PESO"), 1, 1}});
    Filas(MiembroTipoProducto(), {{7, QStringLiteral("GENERAL"), 1}});
    Filas(MiembroAgrupadorProducto(), {{7, QStringLiteral("GENERAL"), 1}});
    for (const Limites& c : casos) {
        const MiembroCatalogo& m = c.miembro;
        SCOPED_TRACE(m.forma.toStdString());
        EXPECT_EQ(m.consultaConteo, c.conteo);
        // A member with columns of its own takes four values per row, the others three. For
        // currencies the fourth is the base flag, left at 0 in both rows here.
        const bool propia = !m.propias.empty();
        Filas(m, propia ? QList<QVariantList>{{1, QStringLiteral("UNO"), 1, 0}, {2, QStringLiteral("DOS"), 1, 0}}
                        : QList<QVariantList>{{1, QStringLiteral("UNO"), 1}, {2, QStringLiteral("DOS"), 1}});
        // A product names key 2 of every catalogue.
        Ejecuta(QStringLiteral("DELETE FROM GEN_Producto; DELETE FROM GEN_SubSubSubLinea; DELETE FROM GEN_SubSubLinea; "
                               "DELETE FROM GEN_SubLinea; DELETE FROM GEN_Linea"));
        // The product names key 2 in the catalogue under test and 7 in the others. With units
        // under test the call below receives 7, 7, 2, 7, 7.
        const auto clave = [&](const MiembroCatalogo& o) { return o.forma == m.forma ? 2 : 7; };
        Producto(clave(MiembroTipoProducto()), clave(MiembroAgrupadorProducto()), clave(MiembroUnidad()),
                 clave(MiembroTipoImpuesto()), clave(MiembroTipoMoneda()));
        dialogos->Limpia();
        auto e = Abre(m);
        // Taken before the edits, so that the refused delete can be shown to leave the same number
        // of rows.
        const int registros = e->ctl->Registros();
        // The key cell takes as many digits as the member's keys; the check refuses what is past
        // the limit whatever was typed.
        e->Haz(QStringLiteral("clic:1,0"));
        // The check is called directly, because 100 has more digits than a two-digit key cell
        // takes. Its message is the first of the four expected.
        EXPECT_EQ(e->ctl->ValidaCelda(1, 0, QString::fromLatin1(c.claveExcedida)), Validacion::Rechaza);
        // Typing 1 over key 2 repeats the key of the other row. The refusal leaves 2 in force,
        // which is why the delete question names 2.
        e->Haz(QStringLiteral("escribe:1 enter"));
        dialogos->respuestas = {Respuesta::Si};
        e->Haz(QStringLiteral("baja"));
        const QStringList t = dialogos->Textos();
        // The messages come in the order of the steps: limit, duplicate, delete question, refusal.
        // The assert guards the indexing below.
        ASSERT_EQ(t.size(), 4);
        EXPECT_EQ(t[0], c.limite);
        EXPECT_EQ(t[1], c.duplicado);
        EXPECT_TRUE(t[2].startsWith(c.borrar)) << t[2].toStdString();
        EXPECT_EQ(t[3], c.referencia);
        EXPECT_EQ(e->ctl->Registros(), registros);
        // Emptied, the window asks before closing.
        Ejecuta(QStringLiteral("DELETE FROM GEN_Producto; DELETE FROM %1 WHERE %2 <> 0").arg(m.tabla, m.columnaClave));
        dialogos->Limpia();
        // The row with key 0 was kept, and the window still counts the catalogue as empty.
        auto vacia = Abre(m);
        dialogos->respuestas = {Respuesta::No};
        EXPECT_FALSE(vacia->ctl->PuedeCerrar());
        EXPECT_EQ(dialogos->Textos(), QStringList{c.salir});
        // Key 7 is put back because the products of the following cases name it in this catalogue.
        Filas(m, propia ? QList<QVariantList>{{7, QStringLiteral("OTRO"), 1, 1}}
                        : QList<QVariantList>{{7, QStringLiteral("OTRO"), 1}});
    }
}

TEST_P(MiembrosCatalogo, TipoDeCambio)
{
    const MiembroCatalogo monedas = MiembroTipoMoneda();
    Filas(monedas, {{1, QStringLiteral("PESO"), 1, 1}, {2, QStringLiteral("DOLAR"), 0, 0}});
    auto e = Abre(monedas);
    // A stored 0 shows as ".00".
    EXPECT_EQ(e->g().Celda(0, 2), QStringLiteral("1.00"));
    // A zero rate has no digit before the point, unlike the tax percentage, which shows 0.00.
    EXPECT_EQ(e->g().Celda(1, 2), QStringLiteral(".00"));
    e->Haz(QStringLiteral("clic:1,2 escribe:10000 enter"));
    EXPECT_EQ(dialogos->Textos(),
              QStringList{QStringLiteral("El tipo de cambio no debe de ser mayor a 9,999.99, verifique...")});
    // After the refusal the cell goes back to the stored value and 10000 is not kept.
    EXPECT_EQ(e->g().Celda(1, 2), QStringLiteral(".00"));
    // Only digits, Backspace and "." are typed.
    e->Haz(QStringLiteral("escribe:1x2,34.5 enter"));
    // The x and the comma are dropped as they are typed, so 1x2,34.5 becomes 1234.5. The table
    // holds the bare number and the grid shows it as 1,234.50.
    EXPECT_EQ(Tabla(monedas)[1], QStringLiteral("2|DOLAR|1234.5|0"));
    EXPECT_EQ(e->g().Celda(1, 2), QStringLiteral("1,234.50"));
    // The limit itself is accepted: 9999.99 is stored, while 10000 was refused above.
    e->Haz(QStringLiteral("clic:1,2 escribe:9999.99 enter"));
    EXPECT_EQ(Tabla(monedas)[1], QStringLiteral("2|DOLAR|9999.99|0"));
    EXPECT_EQ(e->g().Celda(1, 2), QStringLiteral("9,999.99"));
    // A new currency is stored once its rate is typed.
    e->Haz(QStringLiteral("alta enter escribe:EURO enter"));
    // Still two rows, because leaving the name does not store a currency; the rate comes next and
    // completes it.
    EXPECT_EQ(Tabla(monedas).size(), 2);
    e->Haz(QStringLiteral("escribe:20.5 enter"));
    EXPECT_EQ(Tabla(monedas).last(), QStringLiteral("3|EURO|20.5|0"));
}

TEST_P(MiembrosCatalogo, UnaSolaMonedaBase)
{
    const MiembroCatalogo monedas = MiembroTipoMoneda();
    Filas(monedas, {{1, QStringLiteral("PESO"), 1, 1}, {2, QStringLiteral("DOLAR"), 20, 0}});
    auto e = Abre(monedas);
    EXPECT_TRUE(e->ctl->HayMonedaBase());
    // This second mark is stopped by the grid's own check, so the message has no error number and
    // the table is not changed.
    e->Haz(QStringLiteral("clic:1,3 espacio"));
    EXPECT_EQ(dialogos->Textos(), QStringList{QStringLiteral("No PUEDE señalar 2 tipos de moneda base, Verifique...")});
    EXPECT_EQ(e->g().Celda(1, 3), QStringLiteral("0"));
    EXPECT_EQ(Tabla(monedas)[1], QStringLiteral("2|DOLAR|20|0"));
    // Clearing the base and marking another works in two steps.
    e->Haz(QStringLiteral("clic:0,3 espacio"));
    EXPECT_FALSE(e->ctl->HayMonedaBase());
    dialogos->Limpia();
    // With no base currency the window refuses to close and moves the cursor to the base column of
    // the first row, where the user can mark one.
    EXPECT_FALSE(e->ctl->PuedeCerrar());
    EXPECT_EQ(dialogos->Textos(),
              QStringList{QStringLiteral(
                  "No se ha señalado el tipo de MONEDA BASE para las operaciones del sistema, favor de hacerlo.")});
    EXPECT_EQ(e->g().Fila(), 0);
    EXPECT_EQ(e->g().Col(), 3);
    e->Haz(QStringLiteral("clic:1,3 espacio"));
    EXPECT_TRUE(e->ctl->HayMonedaBase());
    EXPECT_EQ(Tabla(monedas), (QStringList{QStringLiteral("1|PESO|1|0"), QStringLiteral("2|DOLAR|20|1")}));
    EXPECT_TRUE(e->ctl->PuedeCerrar());

    // Another workstation marked its own base meanwhile: the save is refused by the writer and
    // the grid and the base flag show what is stored.
    auto otra = base->Abre();
    // All marks are cleared before one is set, because the table takes a single base at a time.
    // The count of 3 is the two currencies plus the reserved row.
    ASSERT_EQ(otra->EjecutaCambio(QStringLiteral("UPDATE GEN_TipoMoneda SET TIM_Activo = 0")), 3);
    ASSERT_EQ(otra->EjecutaCambio(QStringLiteral("UPDATE GEN_TipoMoneda SET TIM_Activo = 1 WHERE TIM_Clave = 1")), 1);
    e->Haz(QStringLiteral("espacio"));  // clears DOLAR: stored
    dialogos->Limpia();
    // The grid still believes there is no base, so its own check lets the mark through and the
    // procedure refuses it. The error number in the text shows that the message came from the
    // database.
    e->Haz(QStringLiteral("espacio"));  // marks DOLAR again: PESO is base in the table
    // Must hold before the first message is read by index.
    ASSERT_FALSE(dialogos->mostrados.empty());
    EXPECT_EQ(dialogos->mostrados[0].texto,
              QStringLiteral("Error número: 50000, No PUEDE señalar 2 tipos de moneda base, Verifique..."));
    EXPECT_EQ(e->g().Celda(1, 3), QStringLiteral("0"));
    EXPECT_FALSE(e->ctl->HayMonedaBase());
    EXPECT_EQ(Tabla(monedas), (QStringList{QStringLiteral("1|PESO|1|1"), QStringLiteral("2|DOLAR|20|0")}));
}

// Two workstations mark a different currency as base at the same moment: the database keeps
// one, whether the mark comes through the procedure or a plain statement.
TEST_P(MiembrosCatalogo, DosEstacionesNoDejanDosMonedasBase)
{
    const MiembroCatalogo monedas = MiembroTipoMoneda();
    Filas(monedas, {{1, QStringLiteral("PESO"), 1, 0}, {2, QStringLiteral("DOLAR"), 20, 0}});
    // Saves a currency as base and leaves the transaction open, so the caller decides when to
    // commit. Action 3 is the save, and the key is sent twice, as new and as old. It returns true
    // only if both the transaction and the procedure succeeded.
    auto marca = [](sql::Conexion& c, int clave, const QString& descripcion) {
        return c.BeginTrans() &&
               sql::EjecutaProcedimiento(c, QStringLiteral("GEN_SP_TipoMoneda"),
                                         {3, clave, clave, descripcion, 1.0, true, 0}) != nullptr;
    };
    ASSERT_TRUE(marca(*con, 1, QStringLiteral("PESO")));  // not committed yet
    // Atomic because the other thread sets it. It is read after the join, when its value is final.
    std::atomic<bool> otraGuardo{false};
    std::thread otra([&] {
        // The second workstation has its own connection and transaction, since con is holding the
        // first one open.
        sql::Conexion propia(base->Datos());
        if (!propia.Abre()) return;
        if (marca(propia, 2, QStringLiteral("DOLAR")) && propia.CommitTrans()) otraGuardo = true;
        // A refused save leaves its transaction open, so it is rolled back before the connection
        // is closed.
        if (propia.EnTransaccion()) propia.RollbackTrans();
        propia.Cierra();
    });
    // The pause gives the other thread time to reach its save while the first mark is uncommitted.
    // The commit must come before the join: the other thread may be waiting for that transaction,
    // and joining first could wait forever.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(con->CommitTrans());
    otra.join();
    EXPECT_FALSE(otraGuardo.load());
    // The second save would have sent a rate of 1, so DOLAR still at 20 shows that none of it was
    // kept.
    EXPECT_EQ(Tabla(monedas), (QStringList{QStringLiteral("1|PESO|1|1"), QStringLiteral("2|DOLAR|20|0")}));

    // A statement that marks a second one is refused by the database itself.
    EXPECT_LT(con->EjecutaCambio(QStringLiteral("UPDATE GEN_TipoMoneda SET TIM_Activo = 1 WHERE TIM_Clave = 2")), 0);
    EXPECT_EQ(Tabla(monedas), (QStringList{QStringLiteral("1|PESO|1|1"), QStringLiteral("2|DOLAR|20|0")}));
}

TEST_P(MiembrosCatalogo, PorcentajeDeImpuesto)
{
    const MiembroCatalogo impuestos = MiembroTipoImpuesto();
    Filas(impuestos, {{1, QStringLiteral("IVA"), 16, 1}, {2, QStringLiteral("EXENTO"), 0, 1}});
    auto e = Abre(impuestos);
    EXPECT_EQ(e->g().Celda(0, 2), QStringLiteral("16.00"));
    EXPECT_EQ(e->g().Celda(1, 2), QStringLiteral("0.00"));
    e->Haz(QStringLiteral("clic:1,2 escribe:100 enter"));
    EXPECT_EQ(dialogos->Textos(),
              QStringList{QStringLiteral(
                  "El porcentaje del impuesto aplicado no debe de ser mayor a 99.99, verifique...")});
    // No click is needed, since the refused cell keeps the cursor. 99.99 is the highest percentage
    // taken.
    e->Haz(QStringLiteral("escribe:99.99 enter"));
    EXPECT_EQ(Tabla(impuestos)[1], QStringLiteral("2|EXENTO|99.99|1"));
    // A new tax type starts in force; switching it off saves at once.
    e->Haz(QStringLiteral("alta enter escribe:ISR enter escribe:10 enter"));
    EXPECT_EQ(Tabla(impuestos).last(), QStringLiteral("3|ISR|10|1"));
    EXPECT_EQ(e->g().Celda(2, 2), QStringLiteral("10.00"));
    // Enter on the percentage moved the cursor to the flag, so the space bar acts on it directly.
    e->Haz(QStringLiteral("espacio"));
    EXPECT_EQ(Tabla(impuestos).last(), QStringLiteral("3|ISR|10|0"));
}

// The writer itself: a save under old key 0 never overwrites a stored row, the reserved row is
// never written, and a delete of a row never stored deletes nothing.
TEST_P(MiembrosCatalogo, ElProcedimientoNoSobrescribeNiTocaLaFilaReservada)
{
    const MiembroCatalogo generos = MiembroTipoProducto();
    Filas(generos, {{4, QStringLiteral("ORIGINAL"), 1}});
    const QString sp = generos.procedimiento;
    // Accion, key, old key, description, flag, orden.
    EXPECT_FALSE(sql::EjecutaProcedimiento(*con, sp, {3, 4, 0, QStringLiteral("OTRA"), true, 0}));
    // The refusal has to be the engine's duplicate key error, and not some other failure of the
    // call.
    EXPECT_EQ(con->Errors().first().nativo, sql::nativo::kClaveDuplicada);
    EXPECT_FALSE(sql::EjecutaProcedimiento(*con, sp, {3, 0, 0, QStringLiteral("RESERVADA"), true, 0}));
    // Action 4 deletes by the old key. That is 0 here, so the call succeeds and row 4 is still in
    // the list checked below.
    EXPECT_TRUE(sql::EjecutaProcedimiento(*con, sp, {4, 4, 0, QString(), true, 0}));
    // A row gone under its old key is stored anew.
    EXPECT_TRUE(sql::EjecutaProcedimiento(*con, sp, {3, 8, 6, QStringLiteral("NUEVA"), false, 0}));
    // Row 8 was saved under old key 6, which is not stored, so it went in as a new row.
    EXPECT_EQ(Tabla(generos), (QStringList{QStringLiteral("4|ORIGINAL|1"), QStringLiteral("8|NUEVA|0")}));
    const auto rs = con->Ejecuta(QStringLiteral("SELECT TIP_Descripcion FROM GEN_TipoProducto WHERE TIP_Clave = 0"));
    ASSERT_TRUE(rs && !rs->EOF_());
    // Still empty, so the text RESERVADA from the refused save did not reach the reserved row.
    EXPECT_TRUE(rs->Campo(0).toString().isEmpty());
    // The list carries the reserved row too; the grid skips it.
    const auto lista = sql::EjecutaProcedimiento(*con, sp, {10, 0, 0, QString(), false, 1});
    ASSERT_TRUE(lista);
    // The three rows are keys 0, 4 and 8.
    EXPECT_EQ(lista->RecordCount(), 3);
}

TEST_P(MiembrosCatalogo, LaSiembraDejaUnaFilaReservadaPorCatalogo)
{
    ASSERT_TRUE(SiembraDatosCatalogos(*con));  // a second run adds nothing
    // The name is written in full because the test class has the same name as this function and
    // would hide it.
    for (const MiembroCatalogo& m : provexa::catalogos::MiembrosCatalogo()) {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 0").arg(m.tabla, m.columnaClave));
        ASSERT_TRUE(rs);
        // Exactly one: 0 would mean that the seed left the catalogue out, 2 that the second run
        // added the row again.
        EXPECT_EQ(rs->Campo(0).toInt(), 1) << m.tabla.toStdString();
        EXPECT_TRUE(sql::ExisteProcedimiento(m.procedimiento));
    }
}

PROVEXA_INSTANCIA_MOTORES(MiembrosCatalogo);

}  // namespace
