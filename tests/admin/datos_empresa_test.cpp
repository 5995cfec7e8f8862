// The company record's load and save: values, defaults, lists, the all-or-nothing save and the
// accounting link that a save turns on or off. Over the accounting fixture of the budget tests
// (compiled into this program as well).
#include <QFile>

#include "../budget/base_contable.cpp"

#include "base_empresa.h"
#include "admin/enlace_empresa.h"
#include "accountinglink/enlace_contable.h"
#include "core/accesos_enlace.h"
#include "core/cifrado.h"
#include "core/parametros.h"
#include "support/configuracion_prueba.h"
#include "platform/sql/procedimientos.h"

using namespace provexa;
using namespace provexa::pruebas;
using admin::ResultadoGuardado;

namespace {

// Exercises the load and save of the company record directly, without the window. The usual path
// is to read a record, change some fields, save it and compare the result code, a table snapshot
// or a fresh load with what was expected. Saves also refresh shared state, namely the current
// parameters and the account and cost-centre lengths of the link, and several tests check those
// globals right after the save. The tests at the end need no database and check the link's text
// form together with the login kept on the workstation.
class DatosEmpresaBD : public PruebaEmpresa {};

// Compares field by field, so a failure names the column that lost its value.
TEST_P(DatosEmpresaBD, CadaValorVuelveComoSeGuardoAunLosTextosVacios)
{
    admin::DatosEmpresa d = DatosDePrueba();
    ASSERT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, d), ResultadoGuardado::Guardado) << dialogos.Textos().join(u'\n').toStdString();
    const admin::DatosEmpresa leida = Carga();
    EXPECT_TRUE(leida.conParametros);
    EXPECT_EQ(leida.parametros[0].toInt(), gEmpClave);
    // Starts at 1 because entry 0 is the company key, which is checked on its own above.
    for (int i = 1; i < admin::kTotalParametros; ++i)
        EXPECT_EQ(leida.parametros[size_t(i)], d.parametros[size_t(i)]) << admin::kColumnasParametros[size_t(i)].nombre;
    for (size_t i = 0; i < admin::kColumnasEmpresa.size(); ++i)
        EXPECT_EQ(leida.empresa[i], d.empresa[i]) << admin::kColumnasEmpresa[i].nombre;
    for (size_t i = 0; i < d.etiquetas.size(); ++i) EXPECT_EQ(leida.etiquetas[i], d.etiquetas[i]) << i;
    // Read with plain SQL to show that the amount is in the column itself, not only the same on
    // both sides of the load and save pair.
    EXPECT_EQ(Valor(QStringLiteral("SELECT PAR_LimiteCajaPagadora FROM GEN_Empresa_Parametros")).toDouble(), 12345.67);
}

// Without a parameters row the load supplies defaults and reports it in conParametros. The first
// save then has to insert the row, and later loads find it.
TEST_P(DatosEmpresaBD, SinFilaDeParametrosSeMuestranLosValoresPorOmisionYElPrimerGuardadoLosEscribe)
{
    admin::DatosEmpresa d = Carga();
    EXPECT_FALSE(d.conParametros);
    // The default carries a trailing blank. It is stored trimmed, so the text read back by SQL
    // further down is shorter by that blank.
    EXPECT_EQ(d.Parametro("PAR_NombreAlmacenista").toString(), QStringLiteral("Nombre Almacenista "));
    EXPECT_EQ(d.Parametro("PAR_NombreControlInventarios").toString(),
              QStringLiteral(" Nombre del Encargado de Inventarios"));
    EXPECT_EQ(d.Parametro("PAR_DecimalesRedondeo").toInt(), 2);
    EXPECT_EQ(d.Parametro("PAR_TrimBlock").toInt(), 0);
    EXPECT_FALSE(d.Parametro("PAR_ModificarPartida").toBool());
    EXPECT_EQ(d.Parametro("PAR_CuentaIVA").toString(), QString());

    // The save refuses a record with no validation mode, so one is chosen before the first write.
    d.Empresa("EMP_PttosValidarSoloCuenta") = true;
    ASSERT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, d), ResultadoGuardado::Guardado);
    EXPECT_EQ(Valor(QStringLiteral("SELECT PAR_NombreAlmacenista FROM GEN_Empresa_Parametros WHERE PAR_ClaveEmpresa = 1"))
                  .toString(),
              QStringLiteral("Nombre Almacenista"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT PAR_DecimalesRedondeo FROM GEN_Empresa_Parametros")).toInt(), 2);
    EXPECT_TRUE(Carga().conParametros);
}

// Nothing here reads the parameters again, so the save itself has to bring Parametros() and the
// global level name up to date.
TEST_P(DatosEmpresaBD, LosNivelesDeProductoLleganALosParametros)
{
    admin::DatosEmpresa d = Carga();
    d.Empresa("EMP_PttosValidarMixto") = true;
    d.Empresa("EMP_SSLinea") = true;
    d.Empresa("EMP_NomSSLinea") = QStringLiteral("FAMILIA");
    ASSERT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, d), ResultadoGuardado::Guardado);
    EXPECT_TRUE(Parametros().EMP_SSlinea);
    EXPECT_EQ(Parametros().EMP_NomSSLinea, QStringLiteral("FAMILIA"));
    EXPECT_EQ(gNomSSLinea, QStringLiteral("FAMILIA"));
    // With the third level switched on, the count of levels in use reaches 3.
    EXPECT_EQ(NivelesEnUso(), 3);
    EXPECT_TRUE(Parametros().EMP_PttosValidarMixto);
}

// The three account lists follow two rules: the coupled and unchecked lists are rewritten from the
// record, while the retention list is optional and touched only when it holds a value.
TEST_P(DatosEmpresaBD, LasListasGuardanCadaCuentaUnaVezYLaDeRetencionesSoloCuandoSeDa)
{
    Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_CuentasRetenciones (EMP_Cuenta) VALUES ('2101 01')"));
    admin::DatosEmpresa d = Carga();
    ASSERT_TRUE(d.cuentasRetenciones);
    EXPECT_EQ(*d.cuentasRetenciones, QStringList{QStringLiteral("2101 01")});
    d.Empresa("EMP_PttosValidarMixto") = true;
    // Four entries leave two accounts: " 5101 " equals "5101" once trimmed, and the empty one is
    // dropped. The load then returns them in order, 2101 before 5101.
    d.cuentasAcopladas = {QStringLiteral("5101"), QStringLiteral(" 5101 "), QString(), QStringLiteral("2101")};
    d.cuentasNoValidar = {QStringLiteral("1102"), QStringLiteral("1102")};
    // An optional without a value means leave the stored list alone, which differs from an empty
    // list. The row inserted at the start must therefore still be there after the save.
    d.cuentasRetenciones.reset();
    ASSERT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, d), ResultadoGuardado::Guardado);
    admin::DatosEmpresa leida = Carga();
    EXPECT_EQ(leida.cuentasAcopladas, (QStringList{QStringLiteral("2101"), QStringLiteral("5101")}));
    EXPECT_EQ(leida.cuentasNoValidar, QStringList{QStringLiteral("1102")});
    EXPECT_EQ(*leida.cuentasRetenciones, QStringList{QStringLiteral("2101 01")});

    // An empty coupled list, unlike an absent retention list, does delete what was stored.
    leida.cuentasAcopladas.clear();
    leida.cuentasRetenciones = QStringList{QStringLiteral("5101 01 001")};
    ASSERT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, leida), ResultadoGuardado::Guardado);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Empresa_CuentasAcopladasConCCosto")).toInt(), 0);
    EXPECT_EQ(*Carga().cuentasRetenciones, QStringList{QStringLiteral("5101 01 001")});
}

// Three ways for a save to stop, each at a different point, and all must leave the tables as they
// were and no transaction open.
TEST_P(DatosEmpresaBD, UnaVerificacionFallidaOUnaFallaDejanCadaTablaComoEstaba)
{
    Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_CuentaNoValidar (EMP_Cuenta) VALUES ('1102')"));
    admin::DatosEmpresa base = Carga();
    base.Empresa("EMP_PttosValidarMixto") = true;
    // This first save creates the parameters row and sets a mode, so the failing saves start from
    // a company that is otherwise valid.
    ASSERT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, base), ResultadoGuardado::Guardado);

    // verificacion is what the caller's check returns, and fallaEtiquetas makes the label
    // procedure fail.
    struct Caso {
        const char* nombre;
        bool sinModo;
        bool verificacion;
        bool fallaEtiquetas;
        ResultadoGuardado esperado;
    } casos[] = {
        {"sin modo de validación", true, true, false, ResultadoGuardado::SinModoValidacion},
        {"verificación rechazada", false, false, false, ResultadoGuardado::Rechazado},
        {"falla GEN_ActualizaNombresLabels", false, true, true, ResultadoGuardado::Fallo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        admin::DatosEmpresa d = Carga();
        // The changes are spread over the company, the parameters, two lists and a label, so a
        // save that wrote only part of them would show up in the snapshot.
        d.Empresa("EMP_Nombre") = QStringLiteral("OTRO NOMBRE");
        d.Parametro("PAR_NombreAlmacenista") = QStringLiteral("OTRO");
        d.cuentasNoValidar = {QStringLiteral("5101")};
        d.cuentasRetenciones = QStringList{QStringLiteral("2101 01")};
        d.etiquetas[0] = QStringLiteral("Área");
        if (c.sinModo) d.Empresa("EMP_PttosValidarMixto") = false;
        if (c.fallaEtiquetas)
            sql::RegistraProcedimiento(QStringLiteral("GEN_ActualizaNombresLabels"), [](sql::LlamadaProcedimiento& p) {
                return p.Falla(50001, QStringLiteral("falla de prueba"));
            });
        const QString antes = Foto();
        dialogos.Limpia();
        // The last argument is a check the save calls before it commits to the change; false
        // yields Rechazado.
        EXPECT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, d, [&] { return c.verificacion; }), c.esperado);
        // Puts the real procedures back before anything else runs, or the failing one would stay
        // registered for later saves.
        RegistraProcedimientosAdministracion();
        EXPECT_EQ(Foto(), antes);
        EXPECT_FALSE(con->EnTransaccion());
        // Only the database failure is told to the user here, and only once.
        EXPECT_EQ(dialogos.Cuenta(QStringLiteral("Error número: 50001, falla de prueba")), c.fallaEtiquetas ? 1 : 0);
    }
}

// Two connections play two workstations. A save is accepted only over the state its record was
// read from or last saved, otherwise it is refused as a whole.
TEST_P(DatosEmpresaBD, UnEditorAbiertoAntesDelGuardadoDeOtraEstacionNoLoPisa)
{
    // Workstations A and B read the company; B saves a telephone, "Separar el I.V.A.", another
    // validation mode and a coupled account.
    admin::DatosEmpresa a = Carga();
    a.Empresa("EMP_PttosValidarMixto") = true;
    // A connection of its own, so B's save reaches A only through the database.
    const sql::ConexionRef otra = base->Abre();
    admin::DatosEmpresa b;
    ASSERT_EQ(admin::LeeDatosEmpresa(otra, gEmpClave, b), admin::ResultadoCarga::Cargada);
    b.Empresa("EMP_Telefono") = QStringLiteral("81 8340 0000");
    b.Parametro("PAR_SepararIVA") = true;
    b.Empresa("EMP_PttosValidarSoloCuenta") = true;
    b.cuentasAcopladas = {QStringLiteral("5101")};
    ASSERT_EQ(admin::GuardaDatosEmpresa(otra, gEmpClave, b), ResultadoGuardado::Guardado);
    const QString deB = Foto();

    // A saves another field from what it read: refused whole, B's values stay.
    a.Empresa("EMP_Colonia") = QStringLiteral("CENTRO");
    dialogos.Limpia();
    EXPECT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, a), ResultadoGuardado::Modificado);
    EXPECT_EQ(Foto(), deB);
    EXPECT_FALSE(con->EnTransaccion());
    // The function reports the conflict through its result alone and shows no dialog, leaving the
    // message to the caller.
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(u'\n').toStdString();
    // A refusal does not refresh the record, so the same record is refused again until the company
    // is read anew.
    EXPECT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, a), ResultadoGuardado::Modificado);

    // B goes on saving over its own save; A, once it reads the company again, over B's.
    b.Empresa("EMP_Fax") = QStringLiteral("81 8340 0001");
    // Works only because the earlier successful save brought b in line with what it wrote;
    // otherwise b would look out of date against its own save.
    ASSERT_EQ(admin::GuardaDatosEmpresa(otra, gEmpClave, b), ResultadoGuardado::Guardado);
    a = Carga();
    a.Empresa("EMP_Colonia") = QStringLiteral("CENTRO");
    ASSERT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, a), ResultadoGuardado::Guardado);
    // The final record holds the fields of both stations, which shows that A's second save started
    // from B's values.
    const admin::DatosEmpresa leida = Carga();
    EXPECT_EQ(leida.Empresa("EMP_Telefono").toString(), QStringLiteral("81 8340 0000"));
    EXPECT_EQ(leida.Empresa("EMP_Fax").toString(), QStringLiteral("81 8340 0001"));
    EXPECT_EQ(leida.Empresa("EMP_Colonia").toString(), QStringLiteral("CENTRO"));
    EXPECT_TRUE(leida.Parametro("PAR_SepararIVA").toBool());
    EXPECT_TRUE(leida.Empresa("EMP_PttosValidarSoloCuenta").toBool());
    EXPECT_EQ(leida.cuentasAcopladas, QStringList{QStringLiteral("5101")});
    // A's save has now made b the old copy, so the roles are reversed and B is refused.
    EXPECT_EQ(admin::GuardaDatosEmpresa(otra, gEmpClave, b), ResultadoGuardado::Modificado);
}

// The link must follow the save at once, with no new session: on gives lengths and state, off
// clears them.
TEST_P(DatosEmpresaBD, UnGuardadoQueEnciendeElEnlaceLoTomaEnSeguidaYUnoQueLoApagaLoQuita)
{
    admin::DatosEmpresa d = Carga();
    d.Empresa("EMP_PttosValidarMixto") = true;
    d.Empresa("EMP_EnlaceContable") = true;
    d.Empresa("EMP_DBaseContable") = ajuste;
    ASSERT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, d), ResultadoGuardado::Guardado);
    EXPECT_TRUE(gEnlaceContableOK);
    // The account mask "XXXX XX XXX" becomes lengths 4, 2 and 3, and the cost centre has three
    // levels of 2.
    EXPECT_EQ(gLongitudesCuenta, (std::vector<int>{4, 2, 3}));
    EXPECT_EQ(gLongitudesCCosto, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(Parametros().EMP_DBaseContableCta, ajuste);

    d.Empresa("EMP_EnlaceContable") = false;
    // The same record is saved a second time, which also relies on the first save having left it
    // current.
    ASSERT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, d), ResultadoGuardado::Guardado);
    EXPECT_FALSE(gEnlaceContableOK);
    EXPECT_TRUE(gLongitudesCuenta.empty());
    EXPECT_EQ(gNivelesCuenta, 0);
    // Neither switching on nor switching off may show a message when all goes well.
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(u'\n').toStdString();
}

// A server link whose server or database holds a blank is refused by the save, whoever calls it,
// as the window refuses it: told, and nothing written; a file link's path may hold blanks.
TEST_P(DatosEmpresaBD, UnEnlaceConBlancosEnElServidorOLaBaseNoSeGuarda)
{
    admin::DatosEmpresa guardada = Carga();
    guardada.Empresa("EMP_PttosValidarMixto") = true;
    // Reads the stored link text straight from the table, to compare it before and after each
    // attempt.
    const auto enlace = [this] { return Valor(QStringLiteral("SELECT EMP_DBaseContable FROM GEN_Empresa")).toString(); };
    const QString antes = enlace();
    for (const char* servidor : {"conta vieja", "conta"}) {
        for (const char* base : {"van trel", "vantrel"}) {
            // Skips the one pair with no blank, leaving three that must be refused: blank server,
            // blank database, and both.
            if (QByteArray(servidor) == "conta" && QByteArray(base) == "vantrel") continue;
            SCOPED_TRACE(std::string(servidor) + " / " + base);
            dialogos.Limpia();
            // Each pair starts from its own copy of the record that was read, so nothing carries
            // over between attempts.
            admin::DatosEmpresa d = guardada;
            EnlaceContable e;
            e.servidor = true;
            e.servidorConta = QString::fromLatin1(servidor);
            e.base = QString::fromLatin1(base);
            d.Empresa("EMP_DBaseContable") = EscribeEnlaceContable(e);
            EXPECT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, d), ResultadoGuardado::Rechazado);
            // The whole list of messages is compared, so one extra dialog would fail as well as a
            // wrong text.
            EXPECT_EQ(dialogos.Textos(), QStringList{admin::textos_enlace::kEnlaceConBlancos});
            EXPECT_EQ(enlace(), antes);
        }
    }
    admin::DatosEmpresa archivo = guardada;
    // The leading "1" marks a file link and the rest of the text is its path, which is why blanks
    // in it do no harm.
    archivo.Empresa("EMP_DBaseContable") = QStringLiteral("1 datos/Mis cuentas.db");
    EXPECT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, archivo), ResultadoGuardado::Guardado);
    EXPECT_EQ(enlace(), QStringLiteral("1 datos/Mis cuentas.db"));
}

// A link an earlier version stored keeps its login in the company row under the earlier cipher.
// Where this installation still has that key, the login moves once to this workstation and the
// row keeps only where the link goes; where it has not, the row is left for a workstation that has.
TEST_P(DatosEmpresaBD, UnEnlaceDelCifradoAnteriorPasaUnaVezALaEstacion)
{
    // The login is ciphered with this key, and the same key goes into the second configuration
    // below. Change one and the other must follow.
    const QString llave = QStringLiteral("ZorbalQintexFumar");
    // Five fields separated by blanks: the kind of link, the server, the ciphered user, the
    // ciphered password and the database.
    const QString viejo = QStringLiteral("2 conta-vieja:5432 ") + Cifra(QStringLiteral("lector"), llave) + QLatin1Char(' ') +
                          Cifra(QStringLiteral("Cla ve;1"), llave) + QStringLiteral(" vantrel");
    ASSERT_GE(con->EjecutaCambio(QStringLiteral("UPDATE GEN_Empresa SET EMP_DBaseContable = ?"), {viejo}), 1);
    const auto guardado = [&] { return Valor(QStringLiteral("SELECT EMP_DBaseContable FROM GEN_Empresa")).toString(); };
    // The parameters in memory hold the link as well, so they start equal to the row and must be
    // changed together with it.
    Parametros().EMP_DBaseContableCta = viejo;
    {
        // Under a configuration without the key the login cannot be read, so neither the row nor
        // the parameters may change. The block ends this configuration before the next one is
        // made.
        const ConfiguracionDePrueba sinLlave("[General]\n");
        SellaEnlaceContableAnterior(*con, gEmpClave);
        EXPECT_EQ(guardado(), viejo);
        EXPECT_EQ(Parametros().EMP_DBaseContableCta, viejo);
    }
    const ConfiguracionDePrueba anterior("[Cifrado]\nEnlaceContable=ZorbalQintexFumar\n");
    SellaEnlaceContableAnterior(*con, gEmpClave);
    // User and password are now empty fields, but their separators stay. That is why three blanks
    // stand between the server and the database and the text still splits into five fields.
    EXPECT_EQ(guardado(), QStringLiteral("2 conta-vieja:5432   vantrel"));
    EXPECT_EQ(Parametros().EMP_DBaseContableCta, guardado());
    // The text no longer has a login, so the user and password checked below come from the
    // workstation's own store.
    const auto leido = LeeEnlaceContable(guardado());
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->usuario, QStringLiteral("lector"));
    EXPECT_EQ(leido->contrasena, QStringLiteral("Cla ve;1"));
    // Once moved there is nothing left to move.
    SellaEnlaceContableAnterior(*con, gEmpClave);
    EXPECT_EQ(guardado(), QStringLiteral("2 conta-vieja:5432   vantrel"));
    // Stores the same server and database with an empty login, so what this test moved does not
    // remain on the workstation.
    ASSERT_TRUE(GuardaAccesoEnlaceContable({.servidor = true, .servidorConta = leido->servidorConta, .base = leido->base}));
}

// The two tests after this line use plain TEST and stay outside the parameterised fixture.
PROVEXA_INSTANCIA_MOTORES(DatosEmpresaBD);

// Checks a round trip in two halves: the text carries where the link goes, and the workstation's
// store carries the login. Reading the text has to join them again.
TEST(EnlaceContableTexto, SeEscribeYSeLeeDeVuelta)
{
    struct Caso {
        const char* nombre;
        EnlaceContable enlace;
        // Number of fields the text must split into. A path counts as one even with blanks inside,
        // and a server link has five even when the login fields are empty.
        int campos;
    } casos[] = {
        {"archivo", {.servidor = false, .ruta = QStringLiteral(" /datos/conta.db ")}, 2},
        {"archivo con blancos", {.servidor = false, .ruta = QStringLiteral(" datos/Mis cuentas  2024.db ")}, 2},
        {"servidor sin contraseña",
         {.servidor = true, .servidorConta = QStringLiteral("conta:5433"), .usuario = QStringLiteral("sa"),
          .base = QStringLiteral("vantrel")},
         5},
        {"contraseña con un blanco",
         {.servidor = true, .servidorConta = QStringLiteral("conta"), .usuario = QStringLiteral("sa"),
          .contrasena = QStringLiteral("mi clave"), .base = QStringLiteral("vantrel")},
         5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString texto = EscribeEnlaceContable(c.enlace);
        // Has to happen before the link is read back, because the login is not in the text.
        ASSERT_TRUE(GuardaAccesoEnlaceContable(c.enlace));
        if (c.enlace.servidor) {
            // Readable by this workstation's OS user alone.
            EXPECT_EQ(QFile::permissions(ArchivoAccesosEnlace()), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                      QFileDevice::ReadUser | QFileDevice::WriteUser);
        }
        EXPECT_EQ(TokensEnlaceContable(texto).size(), c.campos);
        // The company row, which every workstation's login reads, holds no login: it stays here.
        if (c.enlace.servidor) {
            EXPECT_FALSE(texto.contains(c.enlace.usuario)) << texto.toStdString();
            // An empty string is contained in any text, so the check makes sense only when there
            // is a password.
            if (!c.enlace.contrasena.isEmpty()) {
                EXPECT_FALSE(texto.contains(c.enlace.contrasena)) << texto.toStdString();
            }
        }
        const auto leido = LeeEnlaceContable(texto);
        ASSERT_TRUE(leido);
        EXPECT_EQ(leido->servidor, c.enlace.servidor);
        // Blanks around the path are removed, while those inside, even doubled, are kept.
        EXPECT_EQ(leido->ruta, c.enlace.ruta.trimmed());
        EXPECT_EQ(leido->servidorConta, c.enlace.servidorConta);
        EXPECT_EQ(leido->usuario, c.enlace.usuario);
        EXPECT_EQ(leido->contrasena, c.enlace.contrasena);
        EXPECT_EQ(leido->base, c.enlace.base);
        // Overwrites the stored login with an empty one, so the next case cannot pass on what this
        // case left behind.
        EnlaceContable sinAcceso = c.enlace;
        sinAcceso.usuario.clear();
        sinAcceso.contrasena.clear();
        ASSERT_TRUE(GuardaAccesoEnlaceContable(sinAcceso));
    }
    // A kind of link with no path after it is not a link, and the reader returns no value.
    EXPECT_FALSE(LeeEnlaceContable(QStringLiteral("1")));
}

// A blank separates the fields of a stored server link, so one inside the server or the database
// would shift the fields after it. The path comes last in a file link and the password is not kept
// in the text, so both may hold blanks.
TEST(EnlaceContableTexto, UnBlancoEnElServidorOLaBaseNoSePuedeGuardarYEnLaRutaSi)
{
    struct Caso {
        const char* nombre;
        EnlaceContable enlace;
        bool guardable;
    } casos[] = {
        {"ruta con blanco", {.servidor = false, .ruta = QStringLiteral(" /mis datos/conta.db ")}, true},
        {"ruta con blancos a los lados", {.servidor = false, .ruta = QStringLiteral(" /datos/conta.db ")}, true},
        {"servidor con blanco", {.servidor = true, .servidorConta = QStringLiteral("mi servidor"), .base = QStringLiteral("v")}, false},
        {"base con blanco", {.servidor = true, .servidorConta = QStringLiteral("srv"), .base = QStringLiteral("mi base")}, false},
        {"clave con blanco", {.servidor = true, .servidorConta = QStringLiteral("srv"), .contrasena = QStringLiteral("a b"),
                              .base = QStringLiteral("v")}, true},
    };
    for (const Caso& c : casos) EXPECT_EQ(admin::EnlaceSinBlancos(c.enlace), c.guardable) << c.nombre;
}

}  // namespace
