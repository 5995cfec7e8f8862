// The lines' accounting data as a whole: the header's new cost centre carried to the lines, the
// accounts emptied and re-checked, whether the grid holds a line, and the save's account checks.

#include "requests/base_renglones.h"
#include "requests/guardado_solicitud.h"
#include "requests/solicitud_almacen.h"
#include "requests/contexto_abierto.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

// Drives the accounting rules of the request lines over a real grid and reads the result back from
// it. A test builds a controller with Controlador, fills rows with Linea (row, product code,
// account levels, cost centre levels, quantity), calls one function on ctl->lineas and then
// compares the levels in Fila and the messages gathered in dialogos. Several of these functions
// change the line as well as judge it, so the rows are compared as well as the result. Messages
// stay in dialogos until Limpia, which is why rounds that compare the whole list clear it first.
class CuentasRenglones : public PruebaRenglones {};

// An account and a cost centre are held as one list element per level. This pair is complete at
// three levels and passes both the account and the cost centre check, so the bad cases below are
// made by shortening or replacing one of the two.
const QStringList kCuenta001 = {QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("001")};
const QStringList kCC = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};

}  // namespace

TEST_P(CuentasRenglones, ElCentroDeCostoNuevoLlegaALasLineasHastaLaPrimeraSinCantidad)
{
    struct Caso {
        int modo;
        QStringList fila1, fila2, fila3;
    };
    const QStringList viejo = {QStringLiteral("09"), QStringLiteral("09"), QStringLiteral("09")};
    // The text "01 02" fills two levels, and the third must come out empty rather than keep the 09
    // of the old cost centre, which would leave the mixed key 01 02 09.
    const QStringList nuevo = {QStringLiteral("01"), QStringLiteral("02"), QString()};
    // Only mode 2 carries the cost centre down. The row is written before its quantity is looked
    // at: row 2 has quantity 0 and still gets the new value, then the walk stops and row 3 keeps
    // the old one although its quantity is 4.
    for (const Caso& c : {Caso{2, nuevo, nuevo, viejo}, Caso{1, viejo, viejo, viejo}, Caso{3, viejo, viejo, viejo}}) {
        Modo(c.modo);
        Controlador();
        Linea(1, QStringLiteral("P-016"), kCuenta001, viejo, 2);
        Linea(2, QStringLiteral("P-001"), kCuenta001, viejo, 0);  // no quantity yet: the last written
        Linea(3, QStringLiteral("P-002"), kCuenta001, viejo, 4);
        AplicaCCostoRenglones(ctl->lineas, QStringLiteral("01 02"));
        EXPECT_EQ(ctl->lineas.Fila(1).nivelesCCosto, c.fila1) << c.modo;
        EXPECT_EQ(ctl->lineas.Fila(2).nivelesCCosto, c.fila2) << c.modo;
        EXPECT_EQ(ctl->lineas.Fila(3).nivelesCCosto, c.fila3) << c.modo;
    }
}

TEST_P(CuentasRenglones, VaciarLasCuentasDejaCodigoYCantidad)
{
    Controlador();
    Linea(1, QStringLiteral("P-016"), kCuenta001, kCC, 2);
    Linea(2, QStringLiteral("P-001"), kCuenta001, kCC, 3);
    VaciaCuentasRenglones(ctl->lineas);
    for (int f : {1, 2}) {
        const LineaSolicitud& l = ctl->lineas.Fila(f);
        // The lists are emptied level by level and keep their three elements. An empty list would
        // not be equal to this one, and code that writes a level by its index, as the budget test
        // below does with nivelesCuenta[2], relies on that length.
        EXPECT_EQ(l.nivelesCuenta, QStringList(3, QString()));
        EXPECT_EQ(l.nivelesCCosto, QStringList(3, QString()));
        EXPECT_FALSE(l.Vacia());
        EXPECT_GT(l.cantidad, Moneda());
    }
}

TEST_P(CuentasRenglones, SinProductosSoloCuandoNingunaFilaTieneCodigoYCantidad)
{
    struct Caso {
        const char* codigo;
        double cantidad;
        bool sinProductos;
    };
    // A row counts as a product only with a code and a quantity together, and the quantity has to
    // differ from zero, not exceed it: P-016 with -1 counts. The case goes in row 3, so the search
    // must go past the unfilled rows 1 and 2.
    for (const Caso& c : {Caso{"", 0, true}, Caso{"P-016", 0, true}, Caso{"", 5, true}, Caso{"P-016", 5, false},
                          Caso{"P-016", -1, false}}) {
        Controlador();
        Linea(3, QString::fromLatin1(c.codigo), {}, {}, c.cantidad);
        EXPECT_EQ(SinProductosSMS(ctl->lineas), c.sinProductos) << c.codigo << " " << c.cantidad;
    }
}

TEST_P(CuentasRenglones, LaCuentaExisteSoloSiNadieCuelgaDeElla)
{
    struct Caso {
        QStringList cuenta;
        bool existe;
    };
    Controlador();
    // The number of levels does not decide. 5101 01 and 2101 01 both have two, but only the second
    // has no account below it and can be used. An account missing from the catalogue (5101 01 009)
    // and an empty one are refused too.
    for (const Caso& c : {Caso{kCuenta001, true},
                          Caso{{QStringLiteral("5101"), QStringLiteral("01")}, false},  // three accounts start with it
                          Caso{{QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("009")}, false},
                          Caso{{QStringLiteral("2101"), QStringLiteral("01")}, true},
                          Caso{{}, false}}) {
        Linea(1, QStringLiteral("P-016"), c.cuenta, kCC, 1);
        EXPECT_EQ(VerificaCuentaExiste(pruebas::ContextoAbierto().contable, ctl->lineas, 1), c.existe) << c.cuenta.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_P(CuentasRenglones, UnaCuentaSinCentroDeCostoVaciaElDeLaLinea)
{
    struct Caso {
        QStringList cuenta, ccosto;
        bool valida;
        // The cost centre the line must hold after the check, which may differ from the one it
        // went in with.
        QStringList queda;
    };
    const QStringList parcial = {QStringLiteral("01"), QStringLiteral("02")};
    const QStringList vacio(3, QString());
    const QStringList cuenta002 = {QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("002")};
    Controlador();
    // The check has a side effect. 5101 01 002 takes no cost centre, so 01 02 03 is wiped to three
    // empty levels and the line passes. 5101 01 001 does take one, so a partial or empty cost
    // centre fails and is left as it was.
    for (const Caso& c : {Caso{kCuenta001, kCC, true, kCC}, Caso{kCuenta001, parcial, false, parcial},
                          Caso{kCuenta001, {}, false, {}}, Caso{cuenta002, kCC, true, vacio}}) {
        Linea(1, QStringLiteral("P-016"), c.cuenta, c.ccosto, 1);
        EXPECT_EQ(VerificaCuentaUsaCC(pruebas::ContextoAbierto().contable, ctl->lineas, 1), c.valida) << c.ccosto.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(ctl->lineas.Fila(1).nivelesCCosto, c.queda);
    }
}

TEST_P(CuentasRenglones, LaRevisionDelGuardadoNombraLaPrimeraLineaMalaYSaltaLasFilasEnBlanco)
{
    Controlador();
    Linea(1, QStringLiteral("P-016"), kCuenta001, kCC, 1);
    ctl->lineas.Fila(2);  // a blank row between lines
    Linea(3, QStringLiteral("P-001"), {QStringLiteral("5101"), QStringLiteral("01")}, {}, 1);
    Linea(4, QStringLiteral("P-002"), {QStringLiteral("9999")}, {}, 1);
    // The count covers grid rows, not filled lines: with three lines and the blank row 2 it has to
    // be 4 for the last line to be within it.
    ctl->lineas.RenglonesSMS = 4;
    EXPECT_FALSE(ValidaCuentasSMS(pruebas::ContextoAbierto().contable, ctl->lineas));
    // The number in the message is the grid row, so the second filled line is reported as 3. The
    // check stops there and adds no message for row 4. It is an ASSERT because the next line
    // indexes the first message, which must exist.
    ASSERT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Los datos contables del renglon 3 estan incorrectos!! ")});
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Solicitud de MATERIALES y SERVICIOS"));

    dialogos.Limpia();
    // Both accounts are now complete and row 3 has one cost centre level out of three. That is the
    // fault the second check looks for, and it reports it with the same text as the account check.
    Linea(3, QStringLiteral("P-001"), kCuenta001, {QStringLiteral("01")}, 1);
    Linea(4, QStringLiteral("P-002"), kCuenta001, kCC, 1);
    EXPECT_FALSE(ValidaCuentasCCostoSMS(pruebas::ContextoAbierto().contable, ctl->lineas));
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Los datos contables del renglon 3 estan incorrectos!! ")});
    dialogos.Limpia();
    Linea(3, QStringLiteral("P-001"), kCuenta001, kCC, 1);
    EXPECT_TRUE(ValidaCuentasSMS(pruebas::ContextoAbierto().contable, ctl->lineas));
    EXPECT_TRUE(ValidaCuentasCCostoSMS(pruebas::ContextoAbierto().contable, ctl->lineas));
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(CuentasRenglones, ElGuardadoDeAlmacenTitulaLaLineaMalaConSuVentana)
{
    namespace sa = provexa::solicitudes::almacen;
    Inserta(QStringLiteral("INV_Almacen"), {{QStringLiteral("ALM_Clave"), 1}});
    Inserta(QStringLiteral("INV_TipoOrigenDestino"), {{QStringLiteral("TOD_Clave"), 5}, {QStringLiteral("TOD_Direccion"), 0}});
    struct Caso {
        bool mixto;
        QStringList cuenta, ccosto;  // of line 2
    };
    // An account with sub-accounts; a complete account whose cost centre is not of the last level.
    for (const Caso& c : {Caso{false, {QStringLiteral("5101"), QStringLiteral("01")}, kCC},
                          Caso{true, kCuenta001, {QStringLiteral("01")}}}) {
        SCOPED_TRACE(c.mixto ? "mixed" : "account");
        Controlador();
        Linea(1, QStringLiteral("P-016"), kCuenta001, kCC, 1);
        Linea(2, QStringLiteral("P-001"), c.cuenta, c.ccosto, 1);
        sa::SolicitudAlmacen s;
        s.lineas = ctl->lineas;
        s.encabezado.direccion = 3;
        s.encabezado.departamento = 1;
        s.encabezado.almacen = 1;
        s.encabezado.destino = 5;
        sa::ConfiguracionAlmacen config;
        config.enlaceContable = true;
        // The cost centre case is the one that runs with this switch on. The account with
        // sub-accounts is refused with it off.
        config.validarMixto = c.mixto;
        config.usuario = 7;
        dialogos.Limpia();
        // The result is true when the save is refused, the reverse of ValidaCuentasSMS and
        // ValidaCuentasCCostoSMS, which return false for a bad line.
        EXPECT_TRUE(sa::ValidaGuardado(pruebas::ContextoAbierto().contable, con, s, AperturaSolicitud::Captura(), config));
        ASSERT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Los datos contables del renglon 2 estan incorrectos!! ")});
        EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Solicitud de ALMACEN"));
    }
}

TEST_P(CuentasRenglones, UnaFallaDeLaContabilidadDetieneElGuardadoSinCulparALaLinea)
{
    Controlador();
    Linea(1, QStringLiteral("P-016"), kCuenta001, kCC, 1);
    // The accounts, and then whether an account takes a cost centre, cannot be read.
    for (const char* columna : {"", "CCCTO"}) {
        dialogos.Limpia();
        // The table is broken once the line is filled and repaired within the same round, so the
        // second round starts from a readable table and loses just CCCTO.
        RompeContable(QStringLiteral("CUENTAS"), QString::fromLatin1(columna));
        // Either check may be the one that meets the failure. The second runs only if the first
        // passed, so the pair is false as soon as one of them stops.
        EXPECT_FALSE(ValidaCuentasSMS(pruebas::ContextoAbierto().contable, ctl->lineas) && ValidaCuentasCCostoSMS(pruebas::ContextoAbierto().contable, ctl->lineas)) << columna;
        ReparaContable(QStringLiteral("CUENTAS"), QString::fromLatin1(columna));
        EXPECT_FALSE(dialogos.mostrados.empty()) << columna;
        EXPECT_FALSE(HablaDeDatosContables(dialogos.Textos())) << columna;
        // A failed read must not be taken for an account without cost centre, because that answer
        // empties the line's levels, as happens with 5101 01 002 above.
        EXPECT_EQ(ctl->lineas.Fila(1).nivelesCCosto, kCC) << columna;
    }
}

TEST_P(CuentasRenglones, RevalidarQuitaLaCuentaSinPresupuestoUnaVezPorLinea)
{
    Modo(1);
    Controlador();
    const QStringList cuenta003 = {QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("003")};
    Linea(1, QStringLiteral("P-016"), kCuenta001, {}, 2);
    Linea(2, QStringLiteral("P-001"), cuenta003, {}, 3);
    Linea(3, QStringLiteral("P-002"), kCuenta001, {}, 0);  // past the lines in use
    // Row 3 now holds 5101 01 003, the same account without budget as row 2. If the pass went
    // beyond the lines in use, this row would lose its first level and add a second message.
    ctl->lineas.Fila(3).nivelesCuenta[2] = QStringLiteral("003");
    RecalculaCuentasRenglones(pruebas::ContextoAbierto().contable, *ctl);
    EXPECT_EQ(ctl->lineas.Fila(1).nivelesCuenta, kCuenta001);
    // 5101 01 003 has no registered budget of its own (another account holding its digits does
    // not count): the level checked is emptied and the line's other levels are left alone.
    EXPECT_EQ(ctl->lineas.Fila(2).nivelesCuenta, (QStringList{QString(), QStringLiteral("01"), QStringLiteral("003")}));
    EXPECT_EQ(ctl->lineas.Fila(3).nivelesCuenta, cuenta003);
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("NO EXISTE PRESUPUESTO para la cuenta 5101 01 003")});
}

TEST_P(CuentasRenglones, CambiarElDepartamentoOLaCuentaDeMayorRecalculaCadaLinea)
{
    const QStringList cuenta003 = {QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("003")};
    struct Caso {
        const char* nombre;
        bool cuentaMayor;  // else the department
        QStringList linea1, linea2;
    };
    const Caso casos[] = {
        // Each line's account is looked up against the budget again: 5101 01 003 has none.
        {"departamento", false, kCuenta001, {QString(), QStringLiteral("01"), QStringLiteral("003")}},
        // A new ledger account checks the lines, then leaves them to be captured under it.
        {"cuenta de mayor", true, {QString(), QString(), QString()}, {QString(), QString(), QString()}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Modo(1);
        Controlador();
        dialogos.Limpia();
        ctl->encabezado.departamento = 1;
        ctl->encabezado.cuentaMayor = 5101;
        Linea(1, QStringLiteral("P-016"), kCuenta001, {}, 2);
        Linea(2, QStringLiteral("P-001"), cuenta003, {}, 3);
        ConfiguracionEncabezado config;
        config.enlaceContable = true;
        ReglasEncabezado reglas(*ctl, con, config);
        // Both calls give the value the header already holds, 5101 or 1. The recalculation
        // therefore follows from the field being applied and does not depend on the value being
        // different.
        const EfectoEncabezado ef = c.cuentaMayor ? reglas.CambiaCuentaMayor(pruebas::ContextoAbierto().contable, 5101) : reglas.CambiaDepartamento(1);
        // The header rules only return an effect; the lines change when that effect is applied
        // here.
        EXPECT_TRUE(AplicaEfectoRenglones(pruebas::ContextoAbierto().contable, *ctl, ef));
        EXPECT_EQ(ctl->lineas.Fila(1).nivelesCuenta, c.linea1);
        EXPECT_EQ(ctl->lineas.Fila(2).nivelesCuenta, c.linea2);
        // The ledger case ends with both lines empty and still names 5101 01 003, so the budget
        // check has to run before the levels are emptied. In the opposite order there would be no
        // account left to report.
        EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("NO EXISTE PRESUPUESTO para la cuenta 5101 01 003")});
    }
}

PROVEXA_INSTANCIA_MOTORES(CuentasRenglones);

TEST_P(CuentasRenglones, ElGuardadoRehusaLaCuentaDeMayorQueNoEstaEnElCatalogo)
{
    for (const int almacen : {0, 1}) Inserta(QStringLiteral("INV_Almacen"), {{QStringLiteral("ALM_Clave"), almacen}});
    Inserta(QStringLiteral("INV_TipoOrigenDestino"), {{QStringLiteral("TOD_Clave"), 5}, {QStringLiteral("TOD_Direccion"), 0}});
    ConfiguracionGuardado config;
    config.usuario = 7;
    // The header uses this same cost centre, so it is one the user may work with, and the ledger
    // account is what differs between the two rounds.
    config.centrosUsuario = {QStringLiteral("01 02 03")};
    // 5101 is in the catalogue; 7777 is not, as the ledger field says when it is typed.
    for (const int cuenta : {7777, 5101}) {
        SCOPED_TRACE(cuenta);
        Controlador();
        ctl->Alta();
        ctl->encabezado.direccion = 3;
        ctl->encabezado.departamento = 1;
        ctl->encabezado.entregarEn = 1;
        ctl->encabezado.destino = 5;
        ctl->encabezado.centroCosto = QStringLiteral("01 02 03");
        ctl->encabezado.cuentaMayor = cuenta;
        Linea(1, QStringLiteral("PAP 016"), kCuenta001, kCC, 1);
        ctl->CalculaImpuestosSMS();
        GuardadoSolicitud guardado(*ctl, config);
        std::vector<CampoEncabezado> focos;
        QObject::connect(&guardado, &GuardadoSolicitud::EnfocaCampo, [&](CampoEncabezado f) { focos.push_back(f); });
        dialogos.Limpia();
        const bool guardada = guardado.GuardaDATOS(pruebas::ContextoAbierto());
        // Counted by ledger account, so each round sees its own request: none for 7777 and one for
        // 5101.
        const int filas = Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC WHERE SMSC_CuentaMayor = ?"), {cuenta}).toInt();
        if (cuenta == 7777) {
            EXPECT_FALSE(guardada);
            EXPECT_EQ(filas, 0);
            EXPECT_EQ(dialogos.Textos(), QStringList{textos::cabecera::kCuentaMayorNoRegistrada});
            EXPECT_EQ(focos, std::vector<CampoEncabezado>{CampoEncabezado::CuentaMayor});
            // A refusal leaves the typed account in the header and sends the focus to it, so the
            // user can correct it there.
            EXPECT_EQ(ctl->encabezado.cuentaMayor, cuenta);
        } else {
            EXPECT_TRUE(guardada) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(filas, 1);
        }
    }
}
