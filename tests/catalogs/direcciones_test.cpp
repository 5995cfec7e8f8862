/*
 * Checks how directorates, their departments and their sub-directorates are saved, read, stepped
 * through and deleted, against a database connection that the fixture's base class provides.
 * Before each fixture test, directorate 4 is saved through the same GrabaDireccion that the tests
 * go on to exercise. The tests then alter a capture, save it, and compare the rows read back by
 * plain SQL, the recorded dialogs and the transaction state. Since that starting state is shared,
 * the expected rows and counts depend on it. The department key rules are checked apart, with no
 * database.
 */
#include "catalogs/base_proveedores.h"
#include "catalogs/direcciones.h"
#include "core/basedatos.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Both con and dialogos come from the base class. GoogleTest builds a new fixture object for each
// test, so SetUp runs again before every one of them.
class Direcciones : public PruebaProveedores {
protected:
    void SetUp() override
    {
        PruebaProveedores::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this check the lines below would go on to use the connection anyway.
        if (IsSkipped() || HasFatalFailure()) return;
        // Directorate 4 with departments 10 and 20, and a sub-directorate under it.
        DireccionCaptura d = Direccion(true, 2);
        ASSERT_TRUE(GrabaDireccion(con, d));
        // Tests that expect an exact number of dialogs, or none, rely on starting from an empty
        // list.
        ASSERT_TRUE(dialogos.mostrados.empty());
        // Inserted directly rather than through GrabaSubDireccion, so tests of directorates don't
        // depend on that function. It is the row behind the counts of 1 that SubDirecciones()
        // gives later.
        Inserta(QStringLiteral("GEN_SubDirecDepa"), {{QStringLiteral("SDD_ClaveDire"), 4},
                                                     {QStringLiteral("SDD_ClaveSubDire"), 1},
                                                     {QStringLiteral("SDD_NombreSD"), QStringLiteral("EGRESOS")}});
    }

    // A valid capture that tests spoil one field at a time. Its values are chosen to be awkward:
    // an apostrophe in the holder's name, a key with a leading zero ("010" is stored as 10) and an
    // empty function, which is stored as 0.
    static DireccionCaptura Direccion(bool nueva, int cuenta)
    {
        DireccionCaptura d;
        d.clave = QStringLiteral("4");
        d.nombre = QStringLiteral("TESORERÍA");
        d.titular = QStringLiteral("ANA O'HARA");
        d.cuentaMayor = QStringLiteral("1105");
        d.nueva = nueva;
        d.modificada = true;
        // The count is set apart from the size of filas, and the save goes by the count. Tests use
        // the difference to leave rows out or to delete.
        d.cuenta = cuenta;
        d.filas = {{QStringLiteral("010"), QStringLiteral("CAJA"), QStringLiteral("LUIS"), QStringLiteral("3")},
                   {QStringLiteral("20"), QStringLiteral("PAGOS"), QStringLiteral("EVA"), QString()}};
        return d;
    }

    // The stored rows of directorate 4: "depa:name:holder:function:major account".
    QStringList Filas()
    {
        QStringList filas;
        // The directorate's own row is the one with department 0, so this order puts it first and
        // its departments after it by ascending key. Tests rely on that when they use first() or
        // index 1.
        const auto rs = con->Ejecuta(QStringLiteral(
            "SELECT DYD_ClaveDepa, DYD_NombreDD, DYD_TitularDD, DYD_Funcion, DYD_CuentaMayor FROM GEN_DirecDepa "
            "WHERE DYD_ClaveDire = 4 ORDER BY DYD_ClaveDepa"));
        // A null record set gives an empty list, the same result as a directorate with no rows.
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList f;
            for (int i = 0; i < 5; ++i) f << rs->Campo(i).toString();
            filas << f.join(QLatin1Char(':'));
        }
        return filas;
    }
    int SubDirecciones()
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_SubDirecDepa WHERE SDD_ClaveDire = 4")).toInt();
    }
};

}  // namespace

TEST_P(Direcciones, GuardaLaDireccionYReescribeSusDepartamentos)
{
    // The fixture's save: keys as numbers, the function on departments, the account on the
    // directorate.
    EXPECT_EQ(Filas(), (QStringList{QStringLiteral("0:TESORERÍA:ANA O'HARA:0:1105"),
                                    QStringLiteral("10:CAJA:LUIS:3:0"), QStringLiteral("20:PAGOS:EVA:0:0")}));

    // A nameless row and a row beyond the count are not stored; the directorate is updated.
    DireccionCaptura d = Direccion(false, 3);
    d.nombre = QStringLiteral("TESORERÍA MUNICIPAL");
    // Third of a count of 3, so it is within the count and only its blank name keeps it out. The
    // next row has a name but is fourth, so the count alone excludes it.
    d.filas.push_back({QStringLiteral("30"), QStringLiteral("  "), QStringLiteral("X"), QString()});
    d.filas.push_back({QStringLiteral("40"), QStringLiteral("FUERA"), QStringLiteral("X"), QString()});
    // Changing the key from 20 to 21 shows that departments are replaced as a set: row 20 must be
    // gone, not left beside 21.
    d.filas[1].clave = QStringLiteral("21");
    ASSERT_TRUE(GrabaDireccion(con, d));
    EXPECT_EQ(Filas(), (QStringList{QStringLiteral("0:TESORERÍA MUNICIPAL:ANA O'HARA:0:1105"),
                                    QStringLiteral("10:CAJA:LUIS:3:0"), QStringLiteral("21:PAGOS:EVA:0:0")}));

    // Unmodified, the directorate's row is left as it is.
    d.modificada = false;
    d.nombre = QStringLiteral("NO SE GUARDA");
    ASSERT_TRUE(GrabaDireccion(con, d));
    EXPECT_EQ(Filas().first(), QStringLiteral("0:TESORERÍA MUNICIPAL:ANA O'HARA:0:1105"));

    // A count of 0 deletes the directorate; its sub-directorates stay.
    d.cuenta = 0;
    ASSERT_TRUE(GrabaDireccion(con, d));
    EXPECT_TRUE(Filas().isEmpty());
    EXPECT_EQ(SubDirecciones(), 1);
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(Direcciones, UnaFallaDeshaceTodo)
{
    DireccionCaptura d = Direccion(false, 2);
    d.nombre = QStringLiteral("CAMBIADA");
    // The first row's key is "010", so the two texts differ and clash only once both are turned
    // into the number 10.
    d.filas[1].clave = QStringLiteral("10");  // the same department twice
    EXPECT_FALSE(GrabaDireccion(con, d));
    // The directorate's new name must be undone too, not just the departments.
    EXPECT_EQ(Filas(), (QStringList{QStringLiteral("0:TESORERÍA:ANA O'HARA:0:1105"),
                                    QStringLiteral("10:CAJA:LUIS:3:0"), QStringLiteral("20:PAGOS:EVA:0:0")}));
    // Two dialogs in order: first the specific cause, then the general notice that the save
    // failed.
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[0].texto, textos::kClaveDuplicada);
    EXPECT_EQ(dialogos.mostrados[1].texto, textos_direcciones::kFallaGuardado);
    EXPECT_EQ(dialogos.mostrados[1].titulo, QStringLiteral("ERROR"));
    EXPECT_EQ(dialogos.mostrados[1].icono, Icono::Critico);
    EXPECT_FALSE(con->EnTransaccion());

    // A new directorate whose insert fails stays new.
    dialogos.Limpia();
    DireccionCaptura repetida = Direccion(true, 2);
    EXPECT_FALSE(GrabaDireccion(con, repetida));
    EXPECT_TRUE(repetida.nueva);
    EXPECT_EQ(SubDirecciones(), 1);
}

// A directorate saved by any caller is refused as its window refuses it, with its message and
// nothing changed: a name or holder of under three characters, of the directorate (when its row
// is written) or of a department row that is written.
TEST_P(Direcciones, LoQueLaVentanaRehusaNoSeGraba)
{
    const QStringList antes = Filas();
    // Each case spoils one field of an otherwise valid capture, so the message can come only from
    // that field. The name " TE " has four characters but two without its blanks, so it counts as
    // too short.
    const struct {
        const char* caso;
        std::function<void(DireccionCaptura&)> cambia;
        QString mensaje;
    } casos[] = {
        {"nombre de la direccion corto", [](DireccionCaptura& d) { d.nombre = QStringLiteral(" TE "); },
         QStringLiteral("Debe de especificar el NOMBRE DE LA DIRECCION, Verifique...")},
        {"titular de la direccion vacio", [](DireccionCaptura& d) { d.titular.clear(); },
         QStringLiteral("Debe de especificar el NOMBRE DEL TITULAR, Verifique...")},
        {"nombre de un departamento corto", [](DireccionCaptura& d) { d.filas[1].nombre = QStringLiteral("PA"); },
         QStringLiteral("Debe de dar el nombre del CENTRO DE COSTO, Verifique...")},
        {"responsable de un departamento corto", [](DireccionCaptura& d) { d.filas[0].titular = QStringLiteral("LU"); },
         QStringLiteral("Debe de dar el nombre del RESPONSABLE del CENTRO DE COSTO, Verifique...")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Dialogs pile up between cases; clearing them lets the check below demand exactly one
        // message. Unlike a failure in the database, a refusal adds no general notice after it.
        dialogos.Limpia();
        DireccionCaptura d = Direccion(false, 2);
        c.cambia(d);
        EXPECT_FALSE(GrabaDireccion(con, d));
        EXPECT_EQ(dialogos.Textos(), QStringList{c.mensaje});
        EXPECT_EQ(Filas(), antes);
    }
}

TEST_P(Direcciones, LosDepartamentosConDocumentosSeReescribenPeroNoSeQuitan)
{
    // The warehouse goes in first so that the requisition line below, which carries ALM_Clave 1,
    // refers to a row that exists. That line also refers to department 10 of directorate 4, which
    // puts the department in use.
    Inserta(QStringLiteral("INV_Almacen"), {{QStringLiteral("ALM_Clave"), 1}});
    Inserta(QStringLiteral("INV_CuerpoRequisicion"),
            {{QStringLiteral("EMP_Clave"), 1}, {QStringLiteral("FOR_Clave"), 1}, {QStringLiteral("CRQ_Folio"), 1},
             {QStringLiteral("ALM_Clave"), 1}, {QStringLiteral("DYD_ClaveDire"), 4}, {QStringLiteral("DYD_ClaveDepa"), 10}});
    DireccionCaptura d = Direccion(false, 2);
    d.filas[0].nombre = QStringLiteral("CAJA GENERAL");
    ASSERT_TRUE(GrabaDireccion(con, d));
    EXPECT_EQ(Filas()[1], QStringLiteral("10:CAJA GENERAL:LUIS:3:0"));
    EXPECT_TRUE(dialogos.mostrados.empty());

    // Removing the department in use fails at the commit; nothing changes.
    d.filas.erase(d.filas.begin());
    // Lowered along with the erased row, so that the count still matches the one department left,
    // 20.
    d.cuenta = 1;
    EXPECT_FALSE(GrabaDireccion(con, d));
    // The directorate and departments 10 and 20 are all still there.
    EXPECT_EQ(Filas().size(), 3);
    ASSERT_FALSE(dialogos.mostrados.empty());
    EXPECT_EQ(dialogos.mostrados.back().texto, textos_direcciones::kFallaGuardado);
    EXPECT_FALSE(con->EnTransaccion());
}

TEST_P(Direcciones, LecturasYMovimientos)
{
    // Directorate 9 leaves a gap after 4, which the movement and next-key checks below make use
    // of.
    DireccionCaptura otra = Direccion(true, 1);
    otra.clave = QStringLiteral("9");
    otra.filas.resize(1);
    otra.filas[0].clave = QStringLiteral("12");
    ASSERT_TRUE(GrabaDireccion(con, otra));
    bool ok = false;
    const auto leida = LeeDireccion(con, 4, ok);
    ASSERT_TRUE(ok && leida);
    EXPECT_EQ(leida->nombre, QStringLiteral("TESORERÍA"));
    EXPECT_EQ(leida->cuentaMayor, 1105);
    // The directorate's own row, department 0, is not listed among its departments.
    ASSERT_EQ(leida->departamentos.size(), 2u);
    EXPECT_EQ(leida->departamentos[0].clave, QStringLiteral("10"));  // leading zeros are not kept
    EXPECT_EQ(leida->departamentos[0].funcion, QStringLiteral("3"));
    // An empty result with ok true means that the read worked and there is no such directorate; ok
    // is what tells this from a failed read.
    EXPECT_FALSE(LeeDireccion(con, 5, ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(LeeDepartamento(con, 4, 20)->nombre, QStringLiteral("PAGOS"));
    EXPECT_FALSE(LeeDepartamento(con, 4, 30));

    using M = MovimientoDireccion;
    EXPECT_EQ(ClaveDireccionVecina(con, M::Inicio, 0), 4);
    EXPECT_EQ(ClaveDireccionVecina(con, M::Fin, 0), 9);
    // Movement goes to the nearest existing key, so 4 leads to 9 across the gap. At either end it
    // gives nothing rather than wrapping round.
    EXPECT_EQ(ClaveDireccionVecina(con, M::Siguiente, 4), 9);
    EXPECT_EQ(ClaveDireccionVecina(con, M::Anterior, 9), 4);
    EXPECT_FALSE(ClaveDireccionVecina(con, M::Anterior, 4));
    EXPECT_FALSE(ClaveDireccionVecina(con, M::Siguiente, 9));
    EXPECT_EQ(UltimaDireccion(con), 9);
    // The next key is the highest plus one, 9 + 1 = 10; the free keys between 4 and 9 are not
    // reused. With the table empty it starts at 1.
    EXPECT_EQ(SiguienteClaveDireccion(con), 10);
    ASSERT_GE(con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_DirecDepa")), 0);
    EXPECT_EQ(SiguienteClaveDireccion(con), 1);
    EXPECT_FALSE(UltimaDireccion(con));
}

TEST(ClavesDepartamento, CorteRellenoYValor)
{
    // The key is first cut to total when total is above 0, as "12345" with 4 gives "1234". Then,
    // only if sinValidar is set and at most five characters remain, it is filled with zeros on the
    // left to total, or to six when total is 0. So "00123" with 7 becomes "0000123" and is stored
    // as 123.
    const struct {
        const char* tecleada;
        int total;        // characters of cost-centre levels 1 to 4
        bool sinValidar;
        const char* celda;
        long guardada;
    } casos[] = {
        {"7", 0, true, "000007", 7},              // no levels defined: six characters
        {"7", 7, true, "0000007", 7},
        {"00123", 7, true, "0000123", 123},
        {"12345", 4, true, "1234", 1234},         // cut first
        {"123456", 0, true, "123456", 123456},    // more than 5 characters: as typed
        {"1234567890", 7, true, "1234567", 1234567},
        {"1234567890", 7, false, "1234567", 1234567},
        {"7", 7, false, "7", 7},                  // validated keys are formatted by the accounting link
        {"0012", 0, false, "0012", 12},
    };
    for (const auto& c : casos) {
        const QString tecleada = QString::fromLatin1(c.tecleada);
        EXPECT_EQ(AjustaClaveDepartamento(tecleada, c.total, c.sinValidar), QString::fromLatin1(c.celda)) << c.tecleada;
        // The stored value is taken from the adjusted text, as the cell would hold it, so the
        // filling zeros drop out of the number.
        EXPECT_EQ(ValorClaveDepartamento(AjustaClaveDepartamento(tecleada, c.total, c.sinValidar), c.total), c.guardada)
            << c.tecleada;
    }
    // Beyond the key column's range the key is refused; a cut can bring it back in range.
    EXPECT_FALSE(ValorClaveDepartamento(QStringLiteral("9999999999"), 0));
    // One above the largest signed 32-bit value, 2147483647, which the next line shows is still
    // accepted.
    EXPECT_FALSE(ValorClaveDepartamento(QStringLiteral("2147483648"), 0));
    EXPECT_EQ(ValorClaveDepartamento(QStringLiteral("2147483647"), 0), 2147483647L);
    // Cut to nine digits the key becomes 999999999, which is within range.
    EXPECT_EQ(ValorClaveDepartamento(QStringLiteral("9999999999"), 9), 999999999L);
}

TEST_P(Direcciones, SubDirecciones)
{
    SubDireccionCaptura s;
    s.claveDire = QStringLiteral("5");
    s.claveSubDire = QStringLiteral("2");
    s.nombre = QStringLiteral("INGRESOS");
    s.nueva = true;
    // An unknown directorate: its notice, nothing written.
    EXPECT_FALSE(GrabaSubDireccion(con, s));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, textos_direcciones::kNoExisteDireccion);
    EXPECT_EQ(dialogos.mostrados[0].titulo, textos_direcciones::kTituloSubDirecciones);
    // Counts the whole table, because a row wrongly written under directorate 5 would not show in
    // SubDirecciones(), which looks only at 4.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_SubDirecDepa")).toInt(), 1);

    bool ok = false;
    EXPECT_FALSE(NombreDireccion(con, 5, ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(NombreDireccion(con, 4, ok), QStringLiteral("TESORERÍA"));

    // Insert, then the same fields again update.
    dialogos.Limpia();
    s.claveDire = QStringLiteral("4");
    s.direccionEncontrada = true;
    ASSERT_TRUE(GrabaSubDireccion(con, s));
    // A successful insert clears nueva, which is why saving the same capture again updates the row
    // instead of inserting it twice.
    EXPECT_FALSE(s.nueva);
    s.titular = QStringLiteral("RAÚL D'ÁVILA");
    s.modificada = true;
    ASSERT_TRUE(GrabaSubDireccion(con, s));
    const auto leida = LeeSubDireccion(con, 4, 2, ok);
    ASSERT_TRUE(ok && leida);
    EXPECT_EQ(leida->nombre, QStringLiteral("INGRESOS"));
    EXPECT_EQ(leida->titular, QStringLiteral("RAÚL D'ÁVILA"));
    EXPECT_EQ(SubDirecciones(), 2);
    // Each save is told in the status line.
    const QString guardada = QStringLiteral("Subdirección 2 de la dirección 4 guardada.");
    EXPECT_EQ(dialogos.avisos, (QStringList{guardada, guardada}));

    // A second insert of the same key fails, is shown and leaves the row new.
    s.nueva = true;
    EXPECT_FALSE(GrabaSubDireccion(con, s));
    EXPECT_TRUE(s.nueva);
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[1].texto, textos_direcciones::kFallaSubDireccion);
    // Still the two notices from the successful saves: a failed one adds nothing to the status
    // line.
    EXPECT_EQ(dialogos.avisos.size(), 2);

    // Delete.
    dialogos.Limpia();
    ASSERT_TRUE(BorraSubDireccion(con, 4, 2));
    EXPECT_FALSE(LeeSubDireccion(con, 4, 2, ok));
    EXPECT_EQ(SubDirecciones(), 1);
    EXPECT_TRUE(dialogos.mostrados.empty());

    // A delete that fails is shown.
    ASSERT_GE(con->EjecutaCambio(QStringLiteral("DROP TABLE GEN_SubDirecDepa")), 0);
    EXPECT_FALSE(BorraSubDireccion(con, 4, 1));
    EXPECT_FALSE(dialogos.mostrados.empty());
    EXPECT_FALSE(con->EnTransaccion());
}

// TEST_P bodies run only for the parameters an instantiation supplies. The key test above is a
// plain TEST and does not depend on this line.
PROVEXA_INSTANCIA_MOTORES(Direcciones);
