// Masks and keys: widths of a mask, formatting of raw keys against the accounting catalogue,
// levels of a formatted key, level questions, coupled accounts and the company's level tables.
#include <gtest/gtest.h>

#include <optional>

#include "base_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/mascaras_contables.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// The widths come from the runs between blanks, whatever characters fill them: "99 9999 9" gives
// 2, 4, 1 just as a mask of X would. An inner empty run still takes its place in the list, so the
// levels after it keep their number.
TEST(AnchosDeMascara, SegmentosSeparadosPorUnBlanco)
{
    struct Caso {
        const char* mascara;
        std::vector<int> anchos;
    };
    const Caso casos[] = {
        {"XXXX XX XXX", {4, 2, 3}},
        {"XXXX XX XXX ", {4, 2, 3}},  // a trailing blank adds no level
        {"XXXX  XX", {4, 0, 2}},      // two blanks: a level of width 0
        {"XXXX", {4}},
        {"99 9999 9", {2, 4, 1}},
    };
    for (const Caso& c : casos) EXPECT_EQ(AnchosDeMascara(QString::fromLatin1(c.mascara)), c.anchos) << c.mascara;
}

// Each row is the first argument, the number of characters and the expected width. For first
// argument 1 the rows sit on both sides of each step: 8 characters still give 1000 and 9 give
// 1500, 24 give 3000 and 25 fall off the table to 0. For 2 the width is 2800 at both 1 and 40
// characters, and 3 gives 0.
TEST(AnchoCajaNivel, TablaDeAnchos)
{
    const int casos[][3] = {{1, 0, 200},   {1, 1, 200},   {1, 2, 400},   {1, 3, 600},   {1, 4, 800},
                            {1, 5, 1000},  {1, 8, 1000},  {1, 9, 1500},  {1, 12, 1500}, {1, 13, 1900},
                            {1, 16, 1900}, {1, 17, 2200}, {1, 20, 2200}, {1, 21, 3000}, {1, 24, 3000},
                            {1, 25, 0},    {2, 1, 2800},  {2, 40, 2800}, {3, 4, 0}};
    for (const auto& c : casos) EXPECT_EQ(AnchoCajaNivel(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

// The fixture adds nothing to its base. It gives these tests a suite name of their own, which the
// PROVEXA_INSTANCIA_MOTORES line at the end must repeat, since a TEST_P suite that is not
// instantiated runs no test.
class MascarasContables : public PruebaContable {};

TEST_P(MascarasContables, FormateaCuentaConLosEjemplos)
{
    // Held in an optional so that the test can end the context before its own scope ends and then
    // look at the connection. ctx refers to the object inside it and must not be used after the
    // reset.
    std::optional<ContextoSesion> sesion(std::in_place);
    sesion->AbreContable();
    const ContextoSesion& ctx = *sesion;
    CargaAnchosDePrueba();
    // X = 5101 (three levels under it), 2101 (two levels), 9999 (no account).
    struct Caso {
        const char* crudo;
        const char* resultado;
        // FormateaCuenta takes the raw key by reference and may rewrite it, so the table also
        // gives the key as it stands after the call.
        const char* crudoDespues;
    };
    // With widths 4, 2, 3, a key that stops inside a level is filled at the very front, not at
    // that level: "51010" has one of the two characters of level 2, becomes "051010" and reads
    // "0510 10". Zeros reach the caller's key, but cuts do not: "210101001" gives "2101 01" and
    // keeps its nine characters, and "5101010019" loses its tenth in the result alone.
    const Caso casos[] = {
        {"510101001", "5101 01 001", "510101001"},
        {"210101001", "2101 01", "210101001"},  // cut to the deepest level under 2101
        {"5101", "5101", "5101"},
        {"510", "0510", "0510"},        // ends inside level 1: zeros in front
        {"51010", "0510 10", "051010"},  // ends inside level 2
        {"5101010019", "5101 01 001", "5101010019"},
        {"9999", "", "9999"},  // no account under the major account
        {"", "", ""},
    };
    for (const Caso& c : casos) {
        // A fresh copy for each case, because the call below can change it.
        QString crudo = QString::fromLatin1(c.crudo);
        EXPECT_EQ(FormateaCuenta(ctx.contable, crudo), QString::fromLatin1(c.resultado)) << c.crudo;
        EXPECT_EQ(crudo, QString::fromLatin1(c.crudoDespues)) << c.crudo;
    }
    sesion.reset();  // the context that opened the connection closes it at its end
    EXPECT_FALSE(ConexionContableAbierta());
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
}

TEST_P(MascarasContables, FormateaCCostoYConSubLinea)
{
    // Here the context lives until the end of the test, as nothing is checked about the closing of
    // its connection.
    ContextoSesion ctx;
    ctx.AbreContable();
    CargaAnchosDePrueba();
    QString crudo = QStringLiteral("010203");
    EXPECT_EQ(FormateaCCosto(ctx.contable, crudo), QStringLiteral("01 02 03"));
    crudo = QStringLiteral("0102");
    EXPECT_EQ(FormateaCCosto(ctx.contable, crudo), QStringLiteral("01 02"));
    // The key is well formed but no cost centre starts with it, so the result is empty. Below,
    // FormateaCCostoConSubLinea formats "999999" all the same, because it asks no catalogue.
    crudo = QStringLiteral("99");
    EXPECT_EQ(FormateaCCosto(ctx.contable, crudo), QString());

    // Without a catalogue bound, and the subline when the account is coupled.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_CuentasAcopladasConCCosto (EMP_Cuenta) VALUES ('5101')"));
    struct Caso {
        bool combina;
        const char* cuenta;
        const char* crudo;
        int subLinea;
        const char* resultado;
    };
    // The subline is added when the flag is on, the account is coupled and the subline is not 0;
    // rows 1, 4, 5 and 6 each miss one of these. In row 3 "01020" first gets a zero in front,
    // "001020", then is cut to "00 10 20" and followed by 12. Only 5101 is in the table of coupled
    // accounts, and "5101 01 001" counts as coupled through it.
    const Caso casos[] = {
        {false, "5101 01 001", "999999", 4, "99 99 99"},
        {true, "5101 01 001", "999999", 4, "99 99 99 4"},
        {true, "5101", "01020", 12, "00 10 20 12"},
        {true, "5101 01 001", "999999", 0, "99 99 99"},
        {true, "2101 01", "999999", 4, "99 99 99"},
        {true, "", "0102", 3, "01 02"},
    };
    for (const Caso& c : casos) {
        // The parameters are shared by the whole program, so the flag is set again for each case
        // and does not carry over from the one before.
        Parametros().EMP_CombinaCCostoSLI = c.combina;
        QString cc = QString::fromLatin1(c.crudo);
        EXPECT_EQ(FormateaCCostoConSubLinea(QString::fromLatin1(c.cuenta), cc, c.subLinea),
                  QString::fromLatin1(c.resultado))
            << c.cuenta << " " << c.crudo;
    }
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// CargaAnchosDePrueba is not called here, so there are no level widths to cut the key by. The
// failure does not reach the caller as an exception: it gets an empty text, and one dialog tells
// the error.
TEST_P(MascarasContables, SinMascaraDeCuentasNoSeCortaNada)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    QString crudo = QStringLiteral("510101001");
    EXPECT_EQ(FormateaCuenta(ctx.contable, crudo), QString());
    // An ASSERT, because front() on an empty list is undefined behaviour.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(dialogos.mostrados.front().texto.startsWith(QStringLiteral("Error número: 9,")));
}

// MaxNivel gives the deepest level found among the catalogue keys that start with the given one,
// not the level of the key itself: "5101 01" has two levels and gives 3, because "5101 01 001"
// lies under it. A blank key gives 0 instead of matching the whole catalogue.
TEST_P(MascarasContables, MaxNivelPorClaveYTipo)
{
    std::optional<ContextoSesion> sesion(std::in_place);
    sesion->AbreContable();
    const ContextoSesion& ctx = *sesion;
    CargaAnchosDePrueba();
    EXPECT_EQ(MaxNivel(ctx.contable, QStringLiteral("5101 01"), kTipoCuenta), 3);
    EXPECT_EQ(MaxNivel(ctx.contable, QStringLiteral("2101"), kTipoCuenta), 2);
    EXPECT_EQ(MaxNivel(ctx.contable, QStringLiteral("9999"), kTipoCuenta), 0);
    EXPECT_EQ(MaxNivel(ctx.contable, QStringLiteral("   "), kTipoCuenta), 0);
    EXPECT_EQ(MaxNivel(ctx.contable, QStringLiteral("01 02"), kTipoCCosto), 3);
    EXPECT_EQ(MaxNivel(ctx.contable, QStringLiteral("02"), kTipoCCosto), 0);
    // What the user types is a key, never a pattern: no key starts with these characters.
    for (const char* clave : {"%", "5_01", "_1", "0%"})
        for (const int tipo : {kTipoCuenta, kTipoCCosto})
            EXPECT_EQ(MaxNivel(ctx.contable, QString::fromLatin1(clave), tipo), 0) << clave << " " << tipo;
    sesion.reset();  // the context that opened the connection closes it at its end
    EXPECT_FALSE(ConexionContableAbierta());
    // Opened by hand, with no context to close it. MaxNivel must leave such a connection open for
    // its caller, and the test closes it itself.
    AbreConexionContable();
    EXPECT_EQ(MaxNivel(gConexionContable, QStringLiteral("1102"), kTipoCuenta), 3);
    EXPECT_TRUE(ConexionContableAbierta());
    CierraConexionContable();
}

// Positions count from 1 and include the blanks between levels: with widths 4, 2, 3, level 2
// starts at 4 + 1 + 1 = 6 and level 3 at 6 + 2 + 1 = 9. Level 0 and level 4, outside the mask,
// give 0 and an empty text. No context is opened, since the widths are enough.
TEST_P(MascarasContables, NivelesDeUnaClaveFormateada)
{
    CargaAnchosDePrueba();
    struct Caso {
        const char* clave;
        int nivel;
        int posicion;
        const char* texto;
    };
    // The position depends on the widths and not on the key: "5101" has no second level, yet level
    // 2 is at 6 and its text is empty. A level that is cut short gives what there is, as in "5101
    // 0".
    const Caso casos[] = {
        {"5101 01 001", 0, 0, ""}, {"5101 01 001", 1, 1, "5101"}, {"5101 01 001", 2, 6, "01"},
        {"5101 01 001", 3, 9, "001"}, {"5101 01 001", 4, 0, ""},  {"5101", 2, 6, ""},
        {"5101 0", 2, 6, "0"},
    };
    for (const Caso& c : casos) {
        const QString clave = QString::fromLatin1(c.clave);
        EXPECT_EQ(PosicionNivel(clave, c.nivel, kTipoCuenta), c.posicion) << c.clave << " " << c.nivel;
        EXPECT_EQ(ExtraeNivel(clave, c.nivel, kTipoCuenta), QString::fromLatin1(c.texto)) << c.clave << " " << c.nivel;
    }
    EXPECT_EQ(ExtraeNivel(QStringLiteral("01 02 03"), 3, kTipoCCosto), QStringLiteral("03"));
    // Even an empty key has a position: with widths 2, 2, 2, level 3 starts at 2 + 1 + 2 + 1 + 1 =
    // 7.
    EXPECT_EQ(PosicionNivel(QString(), 3, kTipoCCosto), 7);
}

TEST_P(MascarasContables, PreguntasDeNivelYCentroDeCosto)
{
    std::optional<ContextoSesion> sesion(std::in_place);
    sesion->AbreContable();
    const ContextoSesion& ctx = *sesion;
    CargaAnchosDePrueba();
    EXPECT_TRUE(EsUltimoNivel(ctx.contable, QStringLiteral("5101 01 001"), kTipoCuenta));
    // Blanks around the key do not count. An unknown key is not a last level, though its deepest
    // level, 0, might suggest that nothing lies under it.
    EXPECT_TRUE(EsUltimoNivel(ctx.contable, QStringLiteral(" 5101 01 001 "), kTipoCuenta));
    EXPECT_FALSE(EsUltimoNivel(ctx.contable, QStringLiteral("5101 01"), kTipoCuenta));
    EXPECT_FALSE(EsUltimoNivel(ctx.contable, QStringLiteral("9999"), kTipoCuenta));
    EXPECT_TRUE(EsUltimoNivel(ctx.contable, QStringLiteral("01 02 03"), kTipoCCosto));
    EXPECT_FALSE(EsUltimoNivel(ctx.contable, QStringLiteral("01"), kTipoCCosto));

    EXPECT_TRUE(CuentaUsaCCosto(ctx.contable, QStringLiteral("5101 01 001")));
    EXPECT_FALSE(CuentaUsaCCosto(ctx.contable, QStringLiteral("5101 01 002")));  // 's' in lower case
    EXPECT_FALSE(CuentaUsaCCosto(ctx.contable, QStringLiteral("5101")));
    EXPECT_FALSE(CuentaUsaCCosto(ctx.contable, QStringLiteral("9999")));
    // This one returns the stored mark as text and not as a yes or no; an account without a mark
    // gives an empty text.
    EXPECT_EQ(CuentaUsaCCostoNivel1(ctx.contable, QStringLiteral("5101 01 001")), QStringLiteral("S"));
    EXPECT_EQ(CuentaUsaCCostoNivel1(ctx.contable, QStringLiteral("5101")), QString());
    sesion.reset();  // the context that opened the connection closes it at its end
    EXPECT_FALSE(ConexionContableAbierta());
    EXPECT_TRUE(dialogos.mostrados.empty());

    // These answers come from the parameters alone, so they work after the connection is closed.
    // Arguments 1 and 4 read the two values set here; 2 and 5, for which the test sets nothing,
    // give 0.
    Parametros().EMP_PttosNivelLineaenCuenta = 2;
    Parametros().EMP_PttosNivelSubSubSubLineaenCuenta = 3;
    EXPECT_EQ(NivelPartidaEnCuenta(1), 2);
    EXPECT_EQ(NivelPartidaEnCuenta(2), 0);
    EXPECT_EQ(NivelPartidaEnCuenta(4), 3);
    EXPECT_EQ(NivelPartidaEnCuenta(5), 0);
}

// The table holds major accounts, so a full key is looked up by its first level: "5101 01 001" is
// found through 5101. Neither a context nor the level widths are needed.
TEST_P(MascarasContables, CuentasAcopladasPorSuCuentaMayor)
{
    Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_CuentasAcopladasConCCosto (EMP_Cuenta) VALUES ('5101')"));
    EXPECT_TRUE(EsCuentaAcoplada(QStringLiteral("5101")));
    EXPECT_TRUE(EsCuentaAcoplada(QStringLiteral("5101 01 001")));
    EXPECT_FALSE(EsCuentaAcoplada(QStringLiteral("2101 01")));
    EXPECT_FALSE(EsCuentaAcoplada(QString()));
}

TEST_P(MascarasContables, LeeMascaraContable)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    EXPECT_EQ(LeeMascaraContable(ctx.contable, kTipoCuenta), QStringLiteral("XXXX XX XXX"));
    EXPECT_EQ(gMascaraCuenta, QStringLiteral("XXXX XX XXX"));
    EXPECT_TRUE(ConexionContableAbierta());  // left open
    // Blanks on both sides are trimmed, while those between the levels stay, as they separate the
    // widths.
    EjecutaContable(QStringLiteral("UPDATE [Configuracion de Empresa] SET VALOR = ' XX XX XX  ' WHERE ID = 'RCCTO'"));
    EXPECT_EQ(LeeMascaraContable(ctx.contable, kTipoCCosto), QStringLiteral("XX XX XX"));
    // Reading the cost centre mask must not touch the account mask kept in the global.
    EXPECT_EQ(gMascaraCuenta, QStringLiteral("XXXX XX XXX"));
    gConexionContable->Cierra();

    EjecutaContable(QStringLiteral("UPDATE [Configuracion de Empresa] SET VALOR = '   ' WHERE ID = 'RCTA'"));
    EXPECT_EQ(LeeMascaraContable(ctx.contable, kTipoCuenta), QString());
    gConexionContable->Cierra();
    // With no accounting database configured the mask is empty, no connection is opened and no
    // dialog is shown: this is a valid setup and not an error.
    Parametros().EMP_DBaseContableCta.clear();
    EXPECT_EQ(LeeMascaraContable(ctx.contable, kTipoCuenta), QString());
    EXPECT_FALSE(ConexionContableAbierta());
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(MascarasContables, CargaDeMascarasYNivelesDeCentrosDeCosto)
{
    std::optional<ContextoSesion> sesion(std::in_place);
    sesion->AbreContable();
    const ContextoSesion& ctx = *sesion;
    EjecutaContable(QStringLiteral("UPDATE [Configuracion de Empresa] SET VALOR = 'XXXX XX XXX ' WHERE ID = 'RCTA'"));
    CargaMascaraCuentas(ctx.contable);
    EXPECT_EQ(gLongitudesCuenta, (std::vector<int>{4, 2, 3}));
    // The number of levels is the number of widths, so the trailing blank in the stored mask must
    // not add a fourth.
    EXPECT_EQ(Parametros().EMP_NivelesCuenta, 3);
    sesion.reset();  // the context that opened the connection closes it at its end
    EXPECT_FALSE(ConexionContableAbierta());

    // A leftover row for the load to replace. The count of 3 below shows that the table is
    // rewritten from the mask; had the rows been added to it, there would be 4.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_NivelesCCosto VALUES (7, 9)"));
    sesion.emplace();
    sesion->AbreContable();
    CargaMascaraCCostos(ctx.contable);
    EXPECT_EQ(gLongitudesCCosto, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(Parametros().EMP_NivelesCCosto, 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Empresa_NivelesCCosto")).toInt(), 3);
    // Indexed by level, with slot 0 unused: levels 1 to 3 have 2 characters each and level 4 does
    // not exist.
    EXPECT_EQ(gCaracteresNivelCCosto, (std::array<int, 5>{0, 2, 2, 2, 0}));
    sesion.reset();
    EXPECT_FALSE(ConexionContableAbierta());

    // Without a mask row nothing changes; the level table is read again all the same.
    EjecutaContable(QStringLiteral("DELETE FROM [Configuracion de Empresa]"));
    Ejecuta(QStringLiteral("UPDATE GEN_Empresa_NivelesCCosto SET EMP_NumCaracteresCCosto = 5 WHERE EMP_NivelCCosto = 1"));
    // emplace builds the new context in the same storage inside the optional, which is what ctx
    // refers to, so ctx can be used again from here on.
    sesion.emplace();
    sesion->AbreContable();
    CargaMascaraCuentas(ctx.contable);
    CargaMascaraCCostos(ctx.contable);
    EXPECT_EQ(gLongitudesCuenta, (std::vector<int>{4, 2, 3}));
    EXPECT_EQ(gLongitudesCCosto, (std::vector<int>{2, 2, 2}));
    // The 5 written by hand reaches this array while gLongitudesCCosto keeps 2: the array is read
    // from the level table, the widths from the mask.
    EXPECT_EQ(gCaracteresNivelCCosto[1], 5);
    EXPECT_TRUE(dialogos.mostrados.empty());
    sesion.reset();

    // Nothing changes either when the accounting database cannot be reached (its opening is told).
    Parametros().EMP_DBaseContableCta = QStringLiteral("1 /no-existe-provexa/conta.db");
    sesion.emplace();
    sesion->AbreContable();
    CargaMascaraCCostos(ctx.contable);
    EXPECT_EQ(gCaracteresNivelCCosto[1], 5);
    EXPECT_EQ(MensajesDeEnlace(), 1);
}

// The widths are loaded, so the lost connection is the one cause of failure. The answer falls back
// to false, and the caller can tell it from a real "no" by the dialogs alone.
TEST_P(MascarasContables, UnaConsultaSinConexionSeReportaYDaVacio)
{
    CargaAnchosDePrueba();
    Parametros().EMP_DBaseContableCta = QStringLiteral("1 /no-existe-provexa/conta.db");
    ContextoSesion ctx;
    ctx.AbreContable();
    EXPECT_FALSE(CuentaUsaCCosto(ctx.contable, QStringLiteral("5101 01 001")));
    // The link's message, and the failed query on the closed connection.
    EXPECT_EQ(MensajesDeEnlace(), 1);
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("Error número: 3704, La operación no está permitida si el objeto está "
                                             "cerrado.")),
              1);
}

// Must name the fixture exactly and stay in the same scope as its tests.
PROVEXA_INSTANCIA_MOTORES(MascarasContables);

}  // namespace
