// The personnel catalogue's rules: the proposed key, the list, the new employee's same-name
// rules (reactivation, already registered), a name with a quote, the department kept as six
// digits and matched by number, the withdrawal refused while the employee holds assets, and a
// key another workstation stores while this one is saving.

#include <gtest/gtest.h>

#include <QStringList>
#include <chrono>
#include <deque>
#include <future>
#include <thread>

#include "assets/catalogo_personal.h"
#include "base_activos.h"
#include "core/basedatos.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

// Every test starts with an empty personnel catalogue, one direction and one department. It acts
// through CatalogoPersonal on the fixture's connection, answers questions from the scripted
// dialogos queue, and then compares the stored rows with literal strings.
class CatalogoDePersonal : public PruebaActivos {
protected:
    void SetUp() override
    {
        PruebaActivos::SetUp();
        // A fatal assertion or a skip inside the base SetUp only returns from that function, so
        // without this check the inserts would run on a fixture that is not ready.
        if (HasFatalFailure() || IsSkipped()) return;
        // The row with department 0 carries the direction's own name and the row with 7 a
        // department's. Departamento reads both names back through the key pair 3 and 7.
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (3, 0, 'OBRAS PUBLICAS');"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (3, 7, 'ALUMBRADO')"));
    }
    QStringList Personal()
    {
        // The LEFT JOIN keeps employees without a department row, which end in two empty fields as
        // in "1|ANA|0||". An employee with two department rows would appear twice, so a stray
        // insert shows up. The department is read as stored, so "7" and "000007" stay
        // distinguishable.
        return FilasActivos(QStringLiteral("SELECT P.CAT_Clave, P.CAT_Nombre, P.CAT_Eliminado, "
                                           "ISNULL(CAST(PD.DYD_ClaveDire AS VARCHAR(10)), ''), PD.DYD_ClaveDepa FROM GEN_Personal P LEFT JOIN GEN_PersonalDpto PD ON "
                                           "PD.CAT_Clave = P.CAT_Clave ORDER BY P.CAT_Clave"));
    }
};

TEST_P(CatalogoDePersonal, ClaveNuevaYLista)
{
    CatalogoPersonal c(con);
    std::vector<FilaPersonal> filas;
    EXPECT_EQ(c.NuevaClave(), 1);
    ASSERT_TRUE(c.Lista(filas));
    EXPECT_TRUE(filas.empty());
    // The reserved row and a withdrawn employee count for the key, not for the list.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (0, '');"
                           "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (4, 'ANA');"
                           "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre, CAT_Eliminado) VALUES (9, 'LUIS', 1)"));
    // The highest key is 9 and belongs to a withdrawn employee. Counting only active ones would
    // propose 5, a key that is free now but lower than one already used.
    EXPECT_EQ(c.NuevaClave(), 10);
    ASSERT_TRUE(c.Lista(filas));
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].nombre, QStringLiteral("ANA"));
    QString nombre;
    // A withdrawn key is told apart from one that was never stored, so a caller can refuse the
    // first and register under the second.
    EXPECT_EQ(c.Lee(9, nombre), EstadoPersonal::Baja);
    EXPECT_EQ(c.Lee(4, nombre), EstadoPersonal::Activo);
    EXPECT_EQ(c.Lee(5, nombre), EstadoPersonal::NoExiste);
}

// New employees: every rule of the save, each from the same two stored employees.
TEST_P(CatalogoDePersonal, Alta)
{
    // The field claveMostrada is the key the caller is left with after the save, and personal is
    // the whole table afterwards, so a refused case also proves that nothing was written.
    struct Caso {
        const char* caso;
        int32_t clave;
        const char* nombre;
        int direccion, departamento;
        std::deque<Respuesta> respuestas;
        ResultadoAltaPersonal resultado;
        int32_t claveMostrada;
        QStringList mensajes;
        QStringList personal;
    } casos[] = {
        {"nuevo con departamento", 5, "JOSE O'HARA", 3, 7, {}, ResultadoAltaPersonal::Registrado, 5,
         {"Se ha registrado el Usuario JOSE O'HARA"},
         {"1|ANA|0||", "2|LUIS|1||", "5|JOSE O'HARA|0|3|000007"}},
        {"direccion sin departamento", 5, "JOSE", 3, 0, {}, ResultadoAltaPersonal::Registrado, 5,
         {"Se ha registrado el Usuario JOSE"},
         {"1|ANA|0||", "2|LUIS|1||", "5|JOSE|0||"}},
        {"nombre vacio", 5, "  ", 0, 0, {}, ResultadoAltaPersonal::Rechazado, 5,
         {"Debe ingresar el nombre del Empleado"}, {"1|ANA|0||", "2|LUIS|1||"}},
        {"clave ocupada", 2, "PEDRO", 0, 0, {}, ResultadoAltaPersonal::ClaveOcupada, 2, {},
         {"1|ANA|0||", "2|LUIS|1||"}},
        {"mismo nombre dado de baja: reactivado", 5, " LUIS ", 0, 0, {Respuesta::Si}, ResultadoAltaPersonal::Reactivado, 2,
         {"El registro del empleado se encuentra eliminado. ¿Desea reactivarlo?"}, {"1|ANA|0||", "2|LUIS|0||"}},
        {"mismo nombre dado de baja: no", 5, "LUIS", 0, 0, {Respuesta::No}, ResultadoAltaPersonal::Rechazado, 5,
         {"El registro del empleado se encuentra eliminado. ¿Desea reactivarlo?"}, {"1|ANA|0||", "2|LUIS|1||"}},
        {"mismo nombre activo", 5, "ANA", 0, 0, {}, ResultadoAltaPersonal::YaRegistrado, 1,
         {"Ese empleado ya se encuentra registrado con la clave 1"}, {"1|ANA|0||", "2|LUIS|1||"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.caso);
        // Earlier cases add or reactivate employees, so both tables are emptied and filled again.
        // Otherwise a LUIS reactivated by one case would be active in the next.
        Ejecuta(QStringLiteral("DELETE FROM GEN_PersonalDpto; DELETE FROM GEN_Personal;"
                               "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (1, 'ANA');"
                               "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre, CAT_Eliminado) VALUES (2, 'LUIS', 1)"));
        // The recorded messages must go before each case, because the comparison below expects
        // exactly the texts of this one save.
        dialogos.Limpia();
        dialogos.respuestas = k.respuestas;
        CatalogoPersonal c(con);
        // Alta changes the key it is given, so it gets a copy. Proposing 5 for " LUIS " and
        // answering yes leaves 2, the key of the reactivated employee, and proposing 5 for "ANA"
        // leaves 1.
        int32_t clave = k.clave;
        // Names are compared trimmed: " LUIS " finds LUIS, and two blanks count as no name.
        // Direction 3 with department 0 registers the employee without a department row. Key 2 is
        // refused as occupied although its holder is withdrawn.
        EXPECT_EQ(c.Alta(clave, QString::fromUtf8(k.nombre), k.direccion, k.departamento), k.resultado);
        EXPECT_EQ(clave, k.claveMostrada);
        EXPECT_EQ(dialogos.Textos(), k.mensajes);
        EXPECT_EQ(Personal(), k.personal) << Personal().join(QLatin1Char(' ')).toStdString();
    }
}

// The department: written as six digits, changed in place or added, read back by number with
// its name, also when an imported row holds the bare number.
TEST_P(CatalogoDePersonal, Departamento)
{
    // Employee 1 has no department row and employee 2 has one with the unpadded "7", so the test
    // covers both adding a row and rewriting one.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (1, 'ANA');"
                           "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (2, 'LUIS');"
                           "INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES (2, 3, '7')"));
    CatalogoPersonal c(con);
    auto e = c.Carga(1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->nombre, QStringLiteral("ANA"));
    // No department row reads as direction 0, not as a failed load. Only an unknown key, such as 8
    // below, gives an empty result.
    EXPECT_EQ(e->direccion, 0);
    e = c.Carga(2);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->departamento, 7);
    EXPECT_EQ(e->nombreDireccion, QStringLiteral("OBRAS PUBLICAS"));
    EXPECT_EQ(e->nombreDepartamento, QStringLiteral("ALUMBRADO"));
    EXPECT_FALSE(c.Carga(8));

    // Each call to CambiaDepartamento uses up one answer: the first change is declined and the
    // next two are accepted.
    dialogos.respuestas = {Respuesta::No, Respuesta::Si, Respuesta::Si};
    EXPECT_FALSE(c.CambiaDepartamento(1, 3, 7));
    EXPECT_TRUE(c.CambiaDepartamento(1, 3, 7));
    EXPECT_TRUE(c.CambiaDepartamento(2, 3, 7));
    // One line per employee shows that the row of employee 2 was updated and not joined by a
    // second one. It also became "000007" although its number was already 7.
    EXPECT_EQ(Personal(), (QStringList{"1|ANA|0|3|000007", "2|LUIS|0|3|000007"}));
    EXPECT_EQ(c.Carga(1)->nombreDepartamento, QStringLiteral("ALUMBRADO"));
}

// A withdrawal: refused while the employee holds an asset, asked otherwise; the department
// row stays.
TEST_P(CatalogoDePersonal, Baja)
{
    Ejecuta(QStringLiteral(
        "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (1, 'ANA');"
        "INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES (1, 3, '000007');"
        "INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion) VALUES (1, 'MOBILIARIO');"
        "INSERT INTO GEN_SubGrupo (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (1, 1, 'SILLAS');"
        "INSERT INTO INV_Activo (ACT_Clave, ACT_Descripcion, LIN_Clave, SLI_Clave, CLS_Clave) VALUES (1, 'SILLA', 1, 1, 1);"
        "INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (1, 1)"));
    CatalogoPersonal c(con);
    // No answer is scripted here, and the refusal is the only text recorded: the assigned asset is
    // checked before any question is asked.
    EXPECT_FALSE(c.DaDeBaja(1));
    EXPECT_EQ(dialogos.Textos(),
              QStringList{"No se puede eliminar el registro del empleado porque tiene activos asignados"});
    Ejecuta(QStringLiteral("DELETE FROM INV_Asigna"));
    dialogos.Limpia();
    // With the assignment gone the same call asks first. No leaves the employee active, so the
    // second call can still withdraw him.
    dialogos.respuestas = {Respuesta::No, Respuesta::Si};
    EXPECT_FALSE(c.DaDeBaja(1));
    EXPECT_TRUE(c.DaDeBaja(1));
    // A withdrawal only sets the flag to 1; the name and the department stay stored, while the
    // list below no longer shows the employee.
    EXPECT_EQ(Personal(), QStringList{"1|ANA|1|3|000007"});
    std::vector<FilaPersonal> filas;
    ASSERT_TRUE(c.Lista(filas));
    EXPECT_TRUE(filas.empty());
}

// A rename by any caller is refused as the window refuses it: an empty name, a withdrawn
// employee (told as the window tells him), a key that names no one; the stored names stay.
TEST_P(CatalogoDePersonal, RenombrarLoQueLaVentanaNoRenombra)
{
    Ejecuta(QStringLiteral("INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (4, 'ANA');"
                           "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre, CAT_Eliminado) VALUES (9, 'LUIS', 1)"));
    // Taken once before the loop, since every refused rename must leave exactly these rows.
    const QStringList antes = Personal();
    const struct {
        const char* caso;
        int32_t clave;
        const char* nombre;
        QStringList mensajes;
    } casos[] = {
        {"nombre en blanco", 4, "   ", {"Debe ingresar el nombre del Empleado"}},
        {"empleado dado de baja", 9, "LUISA", {"La clave corresponde al registro de un empleado que se ha dado de baja."}},
        {"clave sin empleado", 5, "NADIE", {}},
    };
    CatalogoPersonal c(con);
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        dialogos.Limpia();
        EXPECT_FALSE(c.Renombra(k.clave, QString::fromUtf8(k.nombre)));
        EXPECT_EQ(dialogos.Textos(), k.mensajes);
        EXPECT_EQ(Personal(), antes);
    }
    // The same object still renames an active employee after three refusals, and only the name
    // changes. Rows come ordered by key, so employee 4 is first.
    EXPECT_TRUE(c.Renombra(4, QStringLiteral("ANA MARIA")));
    EXPECT_EQ(Personal().first(), QStringLiteral("4|ANA MARIA|0||"));
}

// The proposed key is stored by another workstation while this one saves: the duplicate-key
// message, nothing written by this one.
TEST_P(CatalogoDePersonal, ClaveTomadaPorOtraEstacion)
{
    // Signals that the other session has tried its insert. Without it Alta could run first and
    // store key 5 itself.
    std::promise<void> insertada;
    // The thread opens its own connection, because an uncommitted row is hidden only from other
    // sessions. The connection data is copied into the lambda.
    std::thread otra([&, datos = base->Datos()] {
        auto c2 = std::make_shared<sql::Conexion>(datos);
        if (!c2->Abre() || !c2->BeginTrans() ||
            c2->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (5, 'OTRA')")) != 1) {
            // The promise is fulfilled on failure too, or the main thread would wait forever; the
            // missing OTRA row then fails the last check.
            insertada.set_value();
            return;
        }
        insertada.set_value();
        // The signal comes before the commit, and this pause keeps the row uncommitted while Alta
        // starts saving. The key then looks free at first, and the collision comes from the
        // database.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        c2->CommitTrans();
        c2->Cierra();
    });
    insertada.get_future().wait();
    CatalogoPersonal c(con);
    int32_t clave = 5;
    EXPECT_EQ(c.Alta(clave, QStringLiteral("JOSE"), 3, 7), ResultadoAltaPersonal::Rechazado);
    // Joined before leaving the test, since destroying a running std::thread ends the program and
    // the lambda refers to the local promise.
    otra.join();
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kClaveDuplicada});
    // Department 3 and 7 was part of the refused save. Had its row survived, the line would read
    // "5|OTRA|0|3|000007", so the empty fields prove the whole save was undone.
    EXPECT_EQ(Personal(), QStringList{"5|OTRA|0||"}) << Personal().join(QLatin1Char(' ')).toStdString();
}

// TEST_P bodies run only for an instantiated fixture; without this line none of the tests above
// would be executed.
PROVEXA_INSTANCIA_MOTORES(CatalogoDePersonal);

}  // namespace
