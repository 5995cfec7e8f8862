/*
 * Covers the small read-only queries about the current company: its name and backup paths, the
 * alternate item of a destination, the people in charge of a store, the store a user is bound to,
 * and row counts. The fixture copies the installed schema, adds two companies with their stores
 * and destinations, and points the program's global connections, company and store at them. Tests
 * change those globals to move between companies or to cut the connection, so TearDown puts them
 * back. The last test separates a failed read from a value that is not there.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/consultas_empresa.h"
#include "core/esquema.h"
#include "core/sesion.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;

class ConsultasEmpresa : public PruebaConMotor {
protected:
    void SetUp() override
    {
        const auto r = CopiaEsquemaInstalado();
        // The schema copy can skip the test, and its result must not be asserted in that case.
        if (IsSkipped()) return;
        ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
        // The padded texts show that the queries trim what they read, and the Null path, item and
        // storekeeper show that a Null comes back as empty text.
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre, EMP_RutaFisicaRespaldo, EMP_RutaLogicaRespaldo) "
            "VALUES (1, '  Municipio de Álamos  ', ' /srv/respaldo ', NULL);"
            "INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (2, 'Organismo de Agua');"
            "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_NombreControlInventarios, ALM_NombreAlmacenista, "
            "EMP_Clave) VALUES (1, 'ALMACEN GENERAL', ' Ana Ruiz ', 'Luis Paz', 1);"
            "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_NombreControlInventarios, EMP_Clave) "
            "VALUES (2, 'OBRAS', 'Eva Sol', 1);"
            "INSERT INTO INV_DestinosPartidas (INV_DestinoClave, INV_DestinoPartidaAlterna, EMP_Clave) "
            "VALUES (5, ' 2110 ', 1);"
            "INSERT INTO INV_DestinosPartidas (INV_DestinoClave, INV_DestinoPartidaAlterna, EMP_Clave) "
            "VALUES (6, NULL, 1)"));
        gConexion = con;
        gConexionMenu = con;
        gEmpClave = 1;
        gAlmacenUsuario = 0;
    }
    void TearDown() override
    {
        // These are globals of the whole program: left set, the next test would start with this
        // one's connection and company.
        gConexion.reset();
        gConexionMenu.reset();
        gComando.reset();
        gEmpClave = 0;
        gAlmacenUsuario = 0;
        PruebaConMotor::TearDown();
    }
};

TEST_P(ConsultasEmpresa, DatosDeLaEmpresaActual)
{
    EXPECT_EQ(NombreEmpresa(gConexion, gEmpClave), QStringLiteral("Municipio de Álamos"));
    EXPECT_EQ(RutaFisicaRespaldo(gConexion, gEmpClave), QStringLiteral("/srv/respaldo"));
    EXPECT_EQ(RutaLogicaRespaldo(gConexion, gEmpClave), QString());
    gEmpClave = 2;
    EXPECT_EQ(NombreEmpresa(gConexion, gEmpClave), QStringLiteral("Organismo de Agua"));
    gEmpClave = 9;
    // Company 9 does not exist; without the optional flag the caller sees the same empty text as
    // for a Null.
    EXPECT_EQ(NombreEmpresa(gConexion, gEmpClave), QString());
}

TEST_P(ConsultasEmpresa, PartidaAlternaDelDestino)
{
    EXPECT_EQ(PartidaAlternaDestino(gConexion, gEmpClave, 5), QStringLiteral("2110"));
    EXPECT_EQ(PartidaAlternaDestino(gConexion, gEmpClave, 6), QString());
    // A destination that is not stored gives one blank, while destination 6, stored with a Null
    // item, gives empty text. Code that tells the two apart depends on that blank.
    EXPECT_EQ(PartidaAlternaDestino(gConexion, gEmpClave, 7), QStringLiteral(" "));
    // Key 0 does not read the database: it answers even without a connection.
    gConexion.reset();
    EXPECT_EQ(PartidaAlternaDestino(gConexion, gEmpClave, 0), QStringLiteral(" "));
}

TEST_P(ConsultasEmpresa, ResponsablesDelAlmacen)
{
    short almacen = 0;
    // The store is passed by reference: 0 means none chosen, and the call replaces it with store
    // 1, which the next call then uses.
    EXPECT_EQ(NombreResponsableAlmacen(gConexion, gEmpClave, almacen, responsable::kControlInventarios), QStringLiteral("Ana Ruiz"));
    EXPECT_EQ(almacen, 1);
    EXPECT_EQ(NombreResponsableAlmacen(gConexion, gEmpClave, almacen, responsable::kAlmacenista), QStringLiteral("Luis Paz"));
    // Role 3 is neither of the two named roles and yields empty text.
    EXPECT_EQ(NombreResponsableAlmacen(gConexion, gEmpClave, almacen, 3), QString());
    almacen = 2;
    EXPECT_EQ(NombreResponsableAlmacen(gConexion, gEmpClave, almacen, responsable::kAlmacenista), QString());
    EXPECT_EQ(almacen, 2);
}

TEST_P(ConsultasEmpresa, AlmacenDelUsuario)
{
    DialogosGuionados dialogos;
    // With gAlmacenUsuario at 0 the user is bound to no store, so store 3 is accepted.
    EXPECT_TRUE(ValidaAlmacenUsuario(3));  // user without a store of his own
    gAlmacenUsuario = 2;
    // For a user bound to store 2, both 0 (no store given) and 2 pass without a message.
    EXPECT_TRUE(ValidaAlmacenUsuario(0));
    EXPECT_TRUE(ValidaAlmacenUsuario(2));
    EXPECT_TRUE(dialogos.mostrados.empty());
    // Another store is refused, and the function itself shows the notice; callers need only the
    // returned bool.
    EXPECT_FALSE(ValidaAlmacenUsuario(1));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, textos::kAlmacenNoAutorizado);
    EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Informacion);
}

TEST_P(ConsultasEmpresa, CuentaRegistrosEnLaConexionDelMenu)
{
    EXPECT_EQ(CuentaRegistros(QStringLiteral("INV_Almacen")), 2);
    EXPECT_EQ(CuentaRegistros(QStringLiteral("GEN_Empresa")), 2);
    // Only plain table names reach the statement.
    EXPECT_EQ(CuentaRegistros(QStringLiteral("GEN_Empresa; DELETE FROM GEN_Empresa")), -1);
    // Both companies are still there, so the DELETE in the refused name did not run; -1 is the
    // answer for a name that is refused.
    EXPECT_EQ(CuentaRegistros(QStringLiteral("GEN_Empresa")), 2);
}

TEST_P(ConsultasEmpresa, UnaLecturaFallidaSeDistingueDeUnValorQueNoEsta)
{
    short almacen = 1;
    // Each entry calls one query with its ok flag. The lambdas read gConexion and gEmpClave when
    // they are called, so the same table serves both loops after the company changes.
    const std::pair<const char*, std::function<QString(bool*)>> consultas[] = {
        {"NombreEmpresa", [](bool* ok) { return NombreEmpresa(gConexion, gEmpClave, ok); }},
        {"RutaFisicaRespaldo", [](bool* ok) { return RutaFisicaRespaldo(gConexion, gEmpClave, ok); }},
        {"RutaLogicaRespaldo", [](bool* ok) { return RutaLogicaRespaldo(gConexion, gEmpClave, ok); }},
        {"PartidaAlternaDestino", [](bool* ok) { return PartidaAlternaDestino(gConexion, gEmpClave, 7, ok); }},
        {"NombreResponsableAlmacen",
         [&](bool* ok) { return NombreResponsableAlmacen(gConexion, gEmpClave, almacen, responsable::kAlmacenista, ok); }},
    };
    // Company 9 and destination 7 are not there, nor a storekeeper of store 1 of company 9.
    gEmpClave = 9;
    for (const auto& [nombre, consulta] : consultas) {
        // Starts opposite to the expected answer here and in the next loop, so a query that never
        // writes its flag is caught.
        bool ok = false;
        consulta(&ok);
        EXPECT_TRUE(ok) << nombre;
    }
    // The tables cannot be read.
    Ejecuta(QStringLiteral("ALTER TABLE GEN_Empresa RENAME TO GEN_EmpresaX;"
                           "ALTER TABLE INV_DestinosPartidas RENAME TO INV_DestinosPartidasX;"
                           "ALTER TABLE INV_Almacen RENAME TO INV_AlmacenX"));
    // Company 1 has data, so an empty answer below comes from the renamed tables and not from a
    // missing row.
    gEmpClave = 1;
    for (const auto& [nombre, consulta] : consultas) {
        bool ok = true;
        const QString v = consulta(&ok);
        EXPECT_FALSE(ok) << nombre;
        // Trimmed before the check because a query may answer with a single blank instead of empty
        // text.
        EXPECT_TRUE(v.trimmed().isEmpty()) << nombre;
        EXPECT_NE(sql::Err().Number, 0) << nombre;
    }
    // Without a connection either.
    gConexion.reset();
    bool ok = true;
    EXPECT_EQ(NombreEmpresa(gConexion, gEmpClave, &ok), QString());
    EXPECT_FALSE(ok);
    // Nothing to read: answered without the database.
    EXPECT_EQ(PartidaAlternaDestino(gConexion, gEmpClave, 0, &ok), QStringLiteral(" "));
    EXPECT_TRUE(ok);
}

PROVEXA_INSTANCIA_MOTORES(ConsultasEmpresa);
