// Names of accounts, cost centres and payees from the accounting database.
#include <gtest/gtest.h>

#include "base_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/nombres_contables.h"
#include "platform/sql/transaccion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class NombresContables : public PruebaContable {};

TEST_P(NombresContables, NombreDeCuentaPorNivelDeImpresion)
{
    struct Caso {
        int nivel;
        const char* cuenta;
        const char* nombre;
    };
    const Caso casos[] = {
        {2, "5101 01 001", "MATERIALES DE OFICINA"},  // three levels: the name of the first two
        {2, "5101 01", "MATERIALES DE OFICINA"},
        {2, "5101", "MATERIALES Y SUMINISTROS"},
        {0, "5101 01 001", "PAPELERIA"},
        {1, " 5101 01 001 ", "MATERIALES Y SUMINISTROS"},
        {0, "9999", ""},
        {0, "", ""},
    };
    {
        ContextoSesion ctx;
        ctx.AbreContable();
        for (const Caso& c : casos) {
            Parametros().EMP_NivelImprimirNombreCta = c.nivel;
            EXPECT_EQ(BuscaNombreCuenta(ctx.contable, QString::fromLatin1(c.cuenta)), QString::fromLatin1(c.nombre))
                << c.nivel << " " << c.cuenta;
        }
    }
    // The context that opened the connection closed it.
    EXPECT_FALSE(ConexionContableAbierta());
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(NombresContables, NombreLargoDeCuenta)
{
    Parametros().EMP_NivelImprimirNombreCta = 1;  // the long name never cuts the key
    ContextoSesion ctx;
    ctx.AbreContable();
    EXPECT_EQ(BuscaNombreLargoCuenta(ctx.contable, QStringLiteral("5101 01 001")),
              QStringLiteral("PAPELERIA Y ARTICULOS DE ESCRITORIO"));
    // A long name made only of blanks gives the short name.
    EXPECT_EQ(BuscaNombreLargoCuenta(ctx.contable, QStringLiteral("5101 01 002")), QStringLiteral("ARTICULOS DE LIMPIEZA"));
    EjecutaContable(QStringLiteral("UPDATE CUENTAS SET CNOMLARGO = NULL WHERE CCTAS = '5101'"));
    EXPECT_EQ(BuscaNombreLargoCuenta(ctx.contable, QStringLiteral("5101")), QStringLiteral("MATERIALES Y SUMINISTROS"));
    EXPECT_EQ(BuscaNombreLargoCuenta(ctx.contable, QStringLiteral("9999")), QString());
}

TEST_P(NombresContables, CentrosDeCostoYDirectorio)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    EXPECT_EQ(BuscaNombreCCosto(ctx.contable, QStringLiteral("01 02 03")), QStringLiteral("CAJA GENERAL"));
    EXPECT_EQ(BuscaNombreCCosto(ctx.contable, QStringLiteral("01 02 04")), QString());
    EXPECT_EQ(BuscaNombreDirectorio(ctx.contable, 7), QStringLiteral("PAPELERA DEL NORTE"));
    EXPECT_EQ(BuscaNombreDirectorio(ctx.contable, 8), QString());
    EjecutaContable(QStringLiteral("INSERT INTO Directorio (DIR_CVE, DIR_NOM) VALUES (9, NULL)"));
    EXPECT_EQ(BuscaNombreDirectorio(ctx.contable, 9), QString());
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(NombresContables, LasQueRecibenLaConexionLaDejanComoEsta)
{
    AbreConexionContable();
    const ConexionRef con = gConexionContable;
    EXPECT_EQ(BuscaNombreCuenta(con, QStringLiteral("1102 01 001")), QStringLiteral("CUENTA DE CHEQUES"));
    EXPECT_EQ(BuscaNombreLargoCuenta(con, QStringLiteral("1102")), QStringLiteral("BANCOS"));
    EXPECT_EQ(BuscaNombreCCosto(con, QStringLiteral("01")), QStringLiteral("PRESIDENCIA"));
    EXPECT_EQ(BuscaNombreDirectorio(con, 7), QStringLiteral("PAPELERA DEL NORTE"));
    EXPECT_TRUE(ConexionContableAbierta());
    CierraConexionContable();
    // On a closed connection the look-up fails, reports it and answers "": it never opens it.
    EXPECT_EQ(BuscaNombreCuenta(con, QStringLiteral("1102")), QString());
    EXPECT_FALSE(ConexionContableAbierta());
    EXPECT_EQ(dialogos.mostrados.size(), 1u);
}

TEST_P(NombresContables, UnaFallaDejaLaConexionComoEstaba)
{
    // Without its table the look-up fails: reported, "" and the connection left open.
    EjecutaContable(QStringLiteral("DROP TABLE Directorio"));
    {
        ContextoSesion ctx;
        ctx.AbreContable();
        EXPECT_EQ(BuscaNombreDirectorio(ctx.contable, 7), QString());
        EXPECT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_TRUE(ConexionContableAbierta());
        // The next look-up works on it as it is.
        EXPECT_EQ(BuscaNombreCuenta(ctx.contable, QStringLiteral("5101")), QStringLiteral("MATERIALES Y SUMINISTROS"));
        EXPECT_TRUE(ConexionContableAbierta());
    }
    // The context that opened it closes it.
    EXPECT_FALSE(ConexionContableAbierta());
}

TEST_P(NombresContables, UnaFallaPreviaNoCierraLaTransaccionDeOtro)
{
    // A look-up that failed left the connection open; a caller then writes on it in its own
    // transaction, reaching it as it finds it or opening it itself, and makes a look-up of the
    // session on the way. The look-up did not open the connection this caller holds: its row is
    // committed.
    struct Caso {
        bool abre;
        int valor;
    };
    const Caso casos[] = {{false, 21}, {true, 22}};
    EjecutaContable(QStringLiteral("DROP TABLE Directorio"));
    EjecutaContable(QStringLiteral("CREATE TABLE Notas (N INTEGER)"));
    for (const Caso& c : casos) {
        ContextoSesion ctx;
        ctx.AbreContable();
        EXPECT_EQ(BuscaNombreDirectorio(ctx.contable, 7), QString());
        ASSERT_TRUE(ConexionContableAbierta());
        if (c.abre) AbreConexionContable();
        {
            sql::Transaccion t(*ctx.contable);
            ASSERT_TRUE(t.Abierta());
            EXPECT_EQ(ctx.contable->EjecutaCambio(QStringLiteral("INSERT INTO Notas (N) VALUES (?)"), {c.valor}), 1);
            EXPECT_EQ(BuscaNombreCuenta(ctx.contable, QStringLiteral("5101")), QStringLiteral("MATERIALES Y SUMINISTROS"));
            EXPECT_TRUE(t.Confirma()) << c.abre;
        }
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM Notas WHERE N = ?"), {c.valor}).toInt(), 1)
            << c.abre;
    }
}

PROVEXA_INSTANCIA_MOTORES(NombresContables);

}  // namespace
