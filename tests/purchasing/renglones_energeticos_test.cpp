// The energy order's lines with the accounting link: the account a product gives its line, the
// budget of the line's account, the quarterly progress of the cost centre's goals, and the
// account search of one level.

#include <gtest/gtest.h>

#include "requests/contexto_abierto.h"
#include "budget/metas.h"
#include "purchasing/encabezado_energeticos.h"
#include "requests/validaciones_solicitud.h"
#include "purchasing/base_energeticos.h"
#include "requests/cuentas_renglones.h"

using namespace provexa;
using namespace provexa::pruebas;
namespace ren = provexa::compras;

namespace {

// Runs the line rules of an energy order against test databases and checks what each edit leaves
// in the order, in the returned effect and in the recorded dialogs. The fixture adds a fuel
// product, and Reglas() gives a fresh order with one empty row and a rules object working on it.
// Tests set the parameters and config first, call Reglas(), then feed cells through CambioCelda,
// TeclaRejilla or ValidaEdicion. Since the rules write into the fixture's order, results are read
// back from orden.lineas. The header's cost-centre change is tested apart, on local orders passed
// to a free function.
class RenglonesEnergeticos : public PruebaEnergeticos {
protected:
    void SetUp() override
    {
        PruebaEnergeticos::SetUp();
        // A skip or fatal failure in the base SetUp only ends that function, so it has to be
        // tested here before anything is inserted.
        if (IsSkipped() || HasFatalFailure()) return;
        // These two key values are shared by the three classification rows below, which go in from
        // the upper level down. The product comes last because it names the same subline, 2611,
        // and line, 1.
        const ValoresFila nivel = {{QStringLiteral("LIN_Clave"), 1}, {QStringLiteral("SLI_Clave"), 2611}};
        Inserta(QStringLiteral("GEN_SubLinea"), {nivel[0], nivel[1], {QStringLiteral("SLI_Descripcion"), QStringLiteral("Combustibles")}});
        Inserta(QStringLiteral("GEN_SubSubLinea"), {nivel[0], nivel[1], {QStringLiteral("SSL_Clave"), 0}});
        Inserta(QStringLiteral("GEN_SubSubSubLinea"),
                {nivel[0], nivel[1], {QStringLiteral("SSL_Clave"), 0}, {QStringLiteral("SSS_Clave"), 0}});
        Producto(QStringLiteral("GAS 261"), QStringLiteral("Gasolina magna"), true, 2611, 1);
    }
    // An order whose first row is empty, and its rules.
    ren::ReglasRenglonesOE& Reglas(const QDate& fecha = QDate(2026, 3, 2))
    {
        // The order is replaced before the rules are built on it. Anything a test puts straight
        // into a line must therefore come after Reglas(), or it is lost here.
        orden = Orden(1, {});
        orden.encabezado.fecha = fecha;
        // Assigning the new object destroys the previous one, so a reference returned by an
        // earlier call is dead after this line. The loops take a new reference in each pass for
        // that reason.
        reglas = std::make_unique<ren::ReglasRenglonesOE>(con, orden, config);
        dialogos.Limpia();
        return *reglas;
    }
    // Declared before reglas so that it is destroyed after it: members go in reverse order, and
    // the rules work on this order.
    ren::OrdenEnergeticos orden;
    std::unique_ptr<ren::ReglasRenglonesOE> reglas;
};

}  // namespace

TEST_P(RenglonesEnergeticos, LaCuentaDeLaLineaSaleDelProductoYDelDepartamento)
{
    struct Caso {
        const char* producto;
        int partida;  // which classification is the budget item
        int nivelDepto;
        const char* empresa;
        QStringList cuenta;
    };
    // Each row is best read against the second. The third changes only the budget item's level,
    // and 5244 becomes 51; the fourth changes only the company name, and the three levels come out
    // blank; the fifth changes only the department level, and 01 appears as the second level.
    const std::vector<Caso> casos = {
        {"GAS 261", 2, 0, "Municipio", {"5126", "", ""}},
        {"HOJ 441", 2, 0, "Municipio", {"5244", "", ""}},
        {"HOJ 441", 0, 0, "Municipio", {"51", "", ""}},
        {"HOJ 441", 2, 0, "Nelvaro DE Torvale", {"", "", ""}},
        {"HOJ 441", 2, 2, "Municipio", {"5244", "01", ""}},
    };
    for (const Caso& c : casos) {
        Parametros().EMP_PttosNivelPartidaenCuenta = c.partida;
        Parametros().EMP_PttosNivelDeptoenCuenta = c.nivelDepto;
        config.nombreEmpresa = QString::fromUtf8(c.empresa);
        ren::ReglasRenglonesOE& r = Reglas();
        // Rows count from 1. Column 0 takes the product, and columns 1 to 3 take the account
        // levels typed in the tests below.
        const EfectoRenglon e = r.CambioCelda(pruebas::ContextoAbierto(), 1, 0, QString::fromLatin1(c.producto));
        EXPECT_FALSE(e.fallida) << c.producto << dialogos.Textos().join(" | ").toStdString();
        EXPECT_EQ(orden.lineas.Fila(1).nivelesCuenta, c.cuenta) << c.producto << " " << c.partida << " " << c.empresa;
        // The description is expected in the fourth case too, where the account stays blank: a
        // product without an account is still a product taken.
        EXPECT_EQ(orden.lineas.Fila(1).descripcion.isEmpty(), false) << c.producto;
    }
}

TEST_P(RenglonesEnergeticos, ElPresupuestoDeLaCuentaEsElDeEsaCuentaExacta)
{
    struct Caso {
        const char* ultimoNivel;
        bool sinPresupuesto;
        bool mensaje;  // "NO EXISTE PRESUPUESTO ..." shown
    };
    // 001 has a budget of its own; 003 only appears inside another account's key (95101 01 003).
    for (const Caso& c : {Caso{"001", false, false}, Caso{"003", false, true}, Caso{"003", true, false}}) {
        config.sinPresupuesto = c.sinPresupuesto;
        ren::ReglasRenglonesOE& r = Reglas();
        ASSERT_FALSE(r.CambioCelda(pruebas::ContextoAbierto(), 1, 0, QStringLiteral("PAP 016")).fallida);
        // The account is typed level by level over whatever the product gave. It is complete only
        // with the third level, which is the edit under test.
        r.CambioCelda(pruebas::ContextoAbierto(), 1, 1, QStringLiteral("5101"));
        r.CambioCelda(pruebas::ContextoAbierto(), 1, 2, QStringLiteral("01"));
        // Drops whatever the product and the first two levels showed, so that the count below
        // belongs to the last level alone.
        dialogos.Limpia();
        const EfectoRenglon e = r.CambioCelda(pruebas::ContextoAbierto(), 1, 3, QString::fromLatin1(c.ultimoNivel));
        const QString falta = QStringLiteral("NO EXISTE PRESUPUESTO para la cuenta 5101 01 %1").arg(QString::fromLatin1(c.ultimoNivel));
        EXPECT_EQ(dialogos.Cuenta(falta), c.mensaje ? 1 : 0) << c.ultimoNivel << dialogos.Textos().join(" | ").toStdString();
        // The cursor went on to the quantity; the account itself stays.
        EXPECT_EQ(e.cursor, (CeldaRejilla{1, r.Col(RolColumna::Cantidad)})) << c.ultimoNivel;
        EXPECT_EQ(orden.lineas.Fila(1).nivelesCuenta.value(2), QString::fromLatin1(c.ultimoNivel));
        // An unset guardar counts as false. Only the first case expects true: 001 has its budget
        // and the check is on. 003 fails for want of a budget, and with sinPresupuesto it gives
        // neither the message nor a save.
        EXPECT_EQ(e.guardar.value_or(false), !c.mensaje && !c.sinPresupuesto) << c.ultimoNivel;
    }
}

TEST_P(RenglonesEnergeticos, SinAvanceDelTrimestreAnteriorNoSeAceptanProductos)
{
    // The goal belongs to cost centre 01 and has its second-quarter progress at 0, which is what
    // an order dated in the third quarter is checked against.
    Inserta(QStringLiteral("PPT_Metas"), {{QStringLiteral("MET_CCostos"), QStringLiteral("01")},
                                          {QStringLiteral("MET_Clave"), 1},
                                          {QStringLiteral("MET_Descripcion"), QStringLiteral("Parque vehicular")},
                                          {QStringLiteral("MET_AvanceTrim2"), 0}});
    struct Caso {
        int trimBlock;
        QDate fecha;
        bool rechazado;
    };
    config.usaMetas = true;
    // August with trimBlock 3 is refused because the second quarter has no progress. May passes
    // with the same trimBlock, as its date is still in the second quarter. August passes with
    // trimBlock 0, and February with trimBlock 1.
    for (const Caso& c : {Caso{3, QDate(2026, 8, 10), true}, Caso{3, QDate(2026, 5, 10), false},
                          Caso{0, QDate(2026, 8, 10), false}, Caso{1, QDate(2026, 2, 10), false}}) {
        config.trimBlock = c.trimBlock;
        ren::ReglasRenglonesOE& r = Reglas(c.fecha);
        const EfectoRenglon e = r.CambioCelda(pruebas::ContextoAbierto(), 1, 0, QStringLiteral("PAP 016"));
        EXPECT_EQ(e.fallida, c.rechazado) << c.trimBlock << " " << c.fecha.toString().toStdString();
        EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::kAvanceTrimestral), c.rechazado ? 1 : 0);
        // A refused product must not stay in the line: its code is empty exactly when the edit
        // failed.
        EXPECT_EQ(orden.lineas.Fila(1).codigo.isEmpty(), c.rechazado);
    }
    // Once the second quarter's progress is captured, the third quarter lets products in.
    con->EjecutaCambio(QStringLiteral("UPDATE PPT_Metas SET MET_AvanceTrim2 = 1"));
    config.trimBlock = 3;
    EXPECT_FALSE(Reglas(QDate(2026, 8, 10)).CambioCelda(pruebas::ContextoAbierto(), 1, 0, QStringLiteral("PAP 016")).fallida);
}

TEST_P(RenglonesEnergeticos, LaBusquedaDelNivelTresListaSoloCuentasDeEseNivelBajoLosSuperiores)
{
    ren::ReglasRenglonesOE& r = Reglas();
    r.CambioCelda(pruebas::ContextoAbierto(), 1, 0, QStringLiteral("PAP 016"));
    r.CambioCelda(pruebas::ContextoAbierto(), 1, 1, QStringLiteral("5101"));
    r.CambioCelda(pruebas::ContextoAbierto(), 1, 2, QStringLiteral("01"));
    const EfectoRenglon e = r.TeclaRejilla(1, 3, 114);
    ASSERT_EQ(e.busqueda, solicitudes::BusquedaRenglon::Cuenta);
    EXPECT_EQ(e.nivelBusqueda, 3);
    // The prefix is the two levels already typed, joined by a space as in the account key.
    EXPECT_EQ(e.prefijoBusqueda, QStringLiteral("5101 01"));
    // A level-3 account elsewhere in the chart, and a key whose "_" must not match any character.
    EjecutaContable(QStringLiteral("INSERT INTO CUENTAS (CCTAS, CNOM, CNOMLARGO, CCCTO, CNAT, NIVEL, NIVELA) VALUES "
                                   "('5101X01 009', 'OTRA', '', 'N', 'D', 3, 1)"));
    const std::optional<ui::BusquedaCatalogo> b = solicitudes::BusquedaCuentaNivel(3, QStringLiteral("5101_01"));
    ASSERT_TRUE(b);
    // In a key such as 5101 01 001 the first two levels and their spaces take 4 + 1 + 2 + 1 = 8
    // characters, so the third level starts at 9 and is 3 long.
    EXPECT_EQ(b->FldCve, QStringLiteral("SUBSTRING(CCTAS, 9, 3)"));
    EXPECT_EQ(b->FldCveMaxLen, 3);
    const std::optional<ui::BusquedaCatalogo> b3 = solicitudes::BusquedaCuentaNivel(3, e.prefijoBusqueda);
    const ui::SentenciasBusqueda s = ui::ArmaBusqueda(*b3, QString());
    ASSERT_TRUE(s.Valida()) << s.error.toStdString();
    const sql::ConexionRef c = AbreContable();
    QStringList claves;
    for (auto rs = c->Ejecuta(s.filas, s.valores); rs && !rs->EOF_(); rs->MoveNext()) claves << NuloATexto(rs->Campo(0));
    // The order of the rows is not under test, so the keys are sorted before comparing. 009 must
    // be missing, since its key starts with 5101X01 and not with 5101 01.
    claves.sort();
    EXPECT_EQ(claves, (QStringList{"001", "002", "003"}));
    const ui::SentenciasBusqueda literal = ui::ArmaBusqueda(*b, QString());
    auto rs = c->Ejecuta(literal.filas, literal.valores);
    ASSERT_TRUE(rs);
    // Read as a wildcard, the "_" would match both the X of the inserted key and the space in 5101
    // 01 001, and rows would come back.
    EXPECT_TRUE(rs->EOF_());
    // The search covers three account levels; a fourth gives an empty optional, so callers have to
    // test the result before using it.
    EXPECT_FALSE(solicitudes::BusquedaCuentaNivel(4, QString()));
}

TEST_P(RenglonesEnergeticos, UnCentroDeCostoNuevoEnElEncabezadoPreguntaAntesDeLlegarALasLineas)
{
    Modo(2);  // the lines take the order's cost centre
    EjecutaContable(QStringLiteral("INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) VALUES "
                                   "('01 02 04', 'CAJA CHICA', 3, 1)"));
    // Both centres are allowed to the user, so in these cases permission is never the reason for a
    // refusal.
    config.centrosUsuario = {QStringLiteral("01 02 03"), QStringLiteral("01 02 04")};
    struct Caso {
        const char* nuevo;
        std::optional<Respuesta> respuesta;  // the question, when asked
        bool tomado;
        const char* mensaje;
    };
    const QStringList viejo = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
    const QStringList nuevo = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("04")};
    for (const Caso& c : {Caso{"01 02 04", Respuesta::Si, true, nullptr}, Caso{"01 02 04", Respuesta::No, false, nullptr},
                          Caso{"01 09", std::nullopt, false, "Centro de Costos no existe"},
                          Caso{"77", std::nullopt, false, "Debe de especificar un CENTRO de COSTO válido."}}) {
        // Each case needs its own order, because an accepted change rewrites the header and the
        // line, and the next case must start again from 01 02 03.
        ren::OrdenEnergeticos o = Orden(1);
        dialogos.Limpia();
        if (c.respuesta) dialogos.respuestas = {*c.respuesta};
        QString nombre;
        EXPECT_EQ(ren::CambiaCCostoEncabezado(contable, o, QString::fromLatin1(c.nuevo), config, nombre), c.tomado) << c.nuevo;
        // One dialog in each case: either the question or the error, never both. An invalid centre
        // is refused before anything is asked.
        EXPECT_EQ(dialogos.mostrados.size(), 1u) << c.nuevo;
        if (c.mensaje) { EXPECT_EQ(dialogos.Cuenta(QString::fromUtf8(c.mensaje)), 1) << c.nuevo; }
        EXPECT_EQ(o.encabezado.centroCosto, c.tomado ? QString::fromLatin1(c.nuevo) : QStringLiteral("01 02 03"));
        // Header and line move together. After a No or an error both keep 01 02 03, so the line
        // never points to a different centre from its order.
        EXPECT_EQ(o.lineas.Fila(1).nivelesCCosto, c.tomado ? nuevo : viejo) << c.nuevo;
    }
    // A complete cost centre the user may not charge is refused without asking.
    config.centrosUsuario = {QStringLiteral("01 02 03")};
    ren::OrdenEnergeticos o = Orden(1);
    dialogos.Limpia();
    QString nombre;
    EXPECT_FALSE(ren::CambiaCCostoEncabezado(contable, o, QStringLiteral("01 02 04"), config, nombre));
    // Comparing the whole list of texts, and not just counting one, also proves that the question
    // was not shown.
    EXPECT_EQ(dialogos.Textos(),
              QStringList{solicitudes::MensajePermisoCCosto(solicitudes::PermisoCCosto::NoPermitido)});
}

TEST_P(RenglonesEnergeticos, UnImporteQueNoCabeSeRehusaDondeSeTeclea)
{
    ren::ReglasRenglonesOE& r = Reglas();
    orden.lineas.Fila(1).precio = Moneda::DeDoble(1000000);
    // The columns are looked up by role, so the test does not depend on where the layout puts
    // them.
    const int cantidad = orden.lineas.disposicion.Columna(RolColumna::Cantidad);
    const int precio = orden.lineas.disposicion.Columna(RolColumna::Precio);
    // 1,000,000,000 x 1,000,000 is beyond the amount columns; the edit is refused, never 0.00.
    EfectoRenglon e = r.ValidaEdicion(1, cantidad, QStringLiteral("1000000000"));
    EXPECT_TRUE(e.rechazada);
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::kImporteExcedido), 1);
    // Half of the column's top: the amount fits, the total with its tax would not.
    orden.lineas.Fila(1).cantidad = Moneda::DeDoble(1);
    EXPECT_TRUE(r.ValidaEdicion(1, precio, QStringLiteral("60000000000000")).rechazada);
    // Ordinary figures must still pass: 10 at the price of 1,000,000 set above makes 10,000,000,
    // far below the limit.
    EXPECT_FALSE(r.ValidaEdicion(1, cantidad, QStringLiteral("10")).rechazada);
    EXPECT_FALSE(r.ValidaEdicion(1, precio, QStringLiteral("1250000.50")).rechazada);
}

TEST_P(RenglonesEnergeticos, UnCentroDeCostoTecleadoEnLaLineaDebeSerDelUsuario)
{
    EjecutaContable(QStringLiteral("INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) VALUES "
                                   "('01 02 04', 'CAJA CHICA', 3, 1)"));
    Modo(3);  // the line's cost centre is typed in the line
    // Replaces the whole config, so the settings this test needs have to be assigned after it.
    config = Config();
    config.sinPresupuesto = true;  // only the cost centre is looked at here
    struct Caso {
        QStringList usuario;
        const char* nivel3;
        bool tomado;
    };
    // With 01 02 03 as the user's centre, typing 3 is accepted and 4 is refused. The entry 00 lets
    // 4 through although 01 02 04 is not listed, while an empty list permits nothing.
    for (const Caso& c : {Caso{{QStringLiteral("01 02 03")}, "3", true}, Caso{{QStringLiteral("01 02 03")}, "4", false},
                          Caso{{QStringLiteral("00")}, "4", true}, Caso{{}, "4", false}}) {
        config.centrosUsuario = c.usuario;
        ren::ReglasRenglonesOE& r = Reglas();
        // A reference into the order made by Reglas(), so it must be taken after that call. The
        // line is filled directly to keep the product and account rules out; only the last
        // cost-centre level goes through CambioCelda.
        solicitudes::LineaSolicitud& l = orden.lineas.Fila(1);
        l.codigo = QStringLiteral("PAP 016");
        l.nivelesCuenta = {QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("001")};
        l.nivelesCCosto = {QStringLiteral("01"), QStringLiteral("02"), QString()};
        orden.lineas.RenglonesSMS = 1;
        const int columna = r.Col(RolColumna::NivelCCosto, 3);
        const EfectoRenglon e = r.CambioCelda(pruebas::ContextoAbierto(), 1, columna, QString::fromLatin1(c.nivel3));
        EXPECT_EQ(dialogos.mostrados.size(), c.tomado ? 0u : 1u) << c.nivel3 << dialogos.Textos().join(" | ").toStdString();
        EXPECT_EQ(e.fallida, !c.tomado) << c.nivel3;
        // An accepted digit is stored padded to the level's two places, 3 as 03. A refused one
        // leaves the level blank, and the cursor goes back to the first cost-centre level to type
        // it again.
        EXPECT_EQ(l.nivelesCCosto.value(2), c.tomado ? QStringLiteral("0") + QString::fromLatin1(c.nivel3) : QString());
        if (!c.tomado) { EXPECT_EQ(e.cursor, (CeldaRejilla{1, r.Col(RolColumna::NivelCCosto, 1)})) << c.nivel3; }
    }
}

// TEST_P bodies run only through an instantiation; without this line none of the tests above would
// run.
PROVEXA_INSTANCIA_MOTORES(RenglonesEnergeticos);
