// The lines grid's rules: the account built from the product, the line's budget check in each
// validation mode, the quantity-entry rule, the row limit and where new lines start, the checks
// of the code, quantity and price cells, the keys and the deletion of a line.

#include "requests/base_renglones.h"

#include <functional>

#include "core/teclas.h"
#include "requests/contexto_abierto.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

// The tests reach the rules object and the controller side by side: the rules are built over *ctl
// and their effects are read back from ctl->lineas, the returned EfectoRenglon and the recorded
// dialogs.
class ReglasRenglones : public PruebaRenglones {
protected:
    // Reads the layout of the current controller through ctl, so it is called only after
    // Controlador(). The fixed columns used as plain numbers below are 0 for the code, 1 to 3 for
    // the account levels and 4 to 6 for the cost centre levels.
    int Columna(RolColumna rol, int nivel = 0) const { return ctl->lineas.disposicion.Columna(rol, nivel); }
};

// The three levels of cost centre 01 02 03, the one the budget messages and the accounting cases
// below refer to.
const QStringList kCCReglas = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};

// The account levels 1 to 3 after the product's levels were written over "-" placeholders.
QStringList Aplica(const ProductoCuenta& p, const std::vector<int>& anchos)
{
    // The "-" tells a level that was never written from one written as empty text, a difference
    // the last case of the test below depends on. Levels count from 1 and the list from 0, hence
    // the subtraction; a level beyond the number of widths would fall outside the list, so
    // CuentaDeProducto must not return one.
    QStringList r(int(anchos.size()), QStringLiteral("-"));
    for (const auto& [nivel, texto] : CuentaDeProducto(p, anchos)) r[nivel - 1] = texto;
    return r;
}

}  // namespace

// The first account level carries the first two digits of the partida: 4411 gives 5244 and 2111
// gives 5121. Without a partida level only "51" is written. The remaining levels receive a product
// level only where nivelEnCuenta names one.
TEST(CuentaDeProducto, ElPrimerNivelSaleDeLaPartida)
{
    struct Caso {
        const char* nombre;
        ProductoCuenta p;
        std::vector<int> anchos;
        QStringList cuenta;
    };
    // Builds a product whose second level is the one under test. A 0 in nivelEnCuenta keeps that
    // product level out of the account, and nivelPartida 2 points at the same second level as the
    // source of the first account level. departamento is 7 in every product, yet shows up only
    // where nivelDepto is set.
    auto producto = [](const char* subLinea, int nivelSubLinea, int nivelPartida) {
        ProductoCuenta p;
        p.niveles = {QStringLiteral("1"), QString::fromLatin1(subLinea), QStringLiteral("0"), QStringLiteral("0")};
        p.nivelEnCuenta = {0, nivelSubLinea, 0, 0};
        p.nivelPartida = nivelPartida;
        p.departamento = 7;
        return p;
    };
    // With nivelDepto 2, department 7 fills the second account level as "07", padded to that
    // level's width of 2. The sub-line still goes to level 3.
    ProductoCuenta conDepto = producto("4411", 3, 2);
    conDepto.nivelDepto = 2;
    // The alternate partida replaces the product's own 2111: the first level becomes 5244, the
    // second takes its first three digits, 441, and the third takes all of 4411.
    ProductoCuenta alterna = producto("2111", 3, 2);
    alterna.partidaAlterna = QStringLiteral("4411");
    // Here level 1 is written as empty text and nothing else is written, so the expected list is
    // an empty string followed by two untouched placeholders.
    ProductoCuenta empresa = producto("4411", 3, 2);
    empresa.empresaSinCuenta = true;
    // The product is the same as in the alternate cases; only the widths passed with it differ.
    // With two levels the third value, 4411, has to be dropped rather than returned for a level
    // that does not exist.
    ProductoCuenta alternaDosNiveles = alterna;
    const std::vector<int> anchos = {4, 2, 3};
    // The alternate cases give the same texts for widths 4/3/4 and 4/2/3: 441 and 4411 are not cut
    // to a narrower level.
    for (const Caso& c : {
             Caso{"partida 4411", producto("4411", 3, 2), anchos, {"5244", "-", "4411"}},
             Caso{"partida 2111", producto("2111", 3, 2), anchos, {"5121", "-", "2111"}},
             Caso{"sin partida", producto("4411", 3, 0), anchos, {"51", "-", "4411"}},
             Caso{"partida sin nivel en la cuenta", producto("4411", 0, 2), anchos, {"5244", "-", "-"}},
             Caso{"departamento", conDepto, anchos, {"5244", "07", "4411"}},
             Caso{"alterna 4/3", alterna, {4, 3, 4}, {"5244", "441", "4411"}},
             Caso{"alterna 4/2/3", alterna, anchos, {"5244", "441", "4411"}},
             Caso{"alterna con dos niveles", alternaDosNiveles, {4, 3}, {"5244", "441"}},
             Caso{"empresa sin cuenta", empresa, anchos, {"", "-", "-"}},
         })
        EXPECT_EQ(Aplica(c.p, c.anchos), c.cuenta) << c.nombre;
}

// Follows a product code through both steps of an edit, first ValidaEdicion on the typed text and
// then CambioCelda on the accepted one, and checks what each step leaves in the line.
TEST_P(ReglasRenglones, ElProductoLlenaLaLineaYSuCuenta)
{
    Parametros().EMP_PttosNivelPartidaenCuenta = 2;
    Parametros().EMP_PttosNivelSubLineaenCuenta = 3;
    Modo(2);
    Controlador();
    ReglasRenglonesSMS r(*ctl);
    // Validation alone already fills in the unit, before the cell change is processed. The rest of
    // the line is checked after CambioCelda.
    const EfectoRenglon v = r.ValidaEdicion(1, 0, QStringLiteral("hoj 441"));
    EXPECT_FALSE(v.rechazada);
    EXPECT_EQ(ctl->lineas.Fila(1).unidad, QStringLiteral("PIEZAS D"));
    const EfectoRenglon e = r.CambioCelda(pruebas::ContextoAbierto(), 1, 0, QStringLiteral("hoj 441"));
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    const LineaSolicitud& l = ctl->lineas.Fila(1);
    // The code was typed in lower case; the line keeps it in upper case.
    EXPECT_EQ(l.codigo, QStringLiteral("HOJ 441"));
    EXPECT_EQ(l.descripcion, QStringLiteral("Hojas blancas"));
    EXPECT_TRUE(l.esPRSE);
    // The second level is empty because none of the product's levels is sent there: with the two
    // parameters above, 4411 supplies level 1 as 5244 and goes whole into level 3.
    EXPECT_EQ(l.nivelesCuenta, (QStringList{QStringLiteral("5244"), QString(), QStringLiteral("4411")}));
    EXPECT_EQ(l.nivelesCCosto, kCCReglas);  // the header's cost centre, by account and cost centre
    EXPECT_TRUE(l.resaltadas.contains(Columna(RolColumna::Descripcion)));
    EXPECT_FALSE(e.fallida);
    // The cell text of the flag is the word "True", not a number or a localized word.
    EXPECT_EQ(r.Texto(1, Columna(RolColumna::EsPRSE)), QStringLiteral("True"));

    // A service keeps its description open to typing; a product does not.
    r.CambioCelda(pruebas::ContextoAbierto(), 2, 0, QStringLiteral("SER 211"));
    EXPECT_EQ(ctl->lineas.Fila(2).nivelesCuenta.value(0), QStringLiteral("5121"));
    EXPECT_FALSE(r.DescripcionFija(2));
    EXPECT_TRUE(r.DescripcionFija(1));
}

// For this company name the whole account of the line stays empty, although a partida level is
// configured. The product itself is still accepted, so an empty first level must not be read as a
// failed look-up.
TEST_P(ReglasRenglones, LaEmpresaSinCuentaDejaVacioElPrimerNivel)
{
    Parametros().EMP_PttosNivelPartidaenCuenta = 2;
    // The name is set on the controller that Controlador() has just returned, so it has to come
    // before the rules are used.
    Controlador().config.nombreEmpresa = QStringLiteral("Municipio de Nelvaro DE Torvale");
    ReglasRenglonesSMS r(*ctl);
    r.CambioCelda(pruebas::ContextoAbierto(), 1, 0, QStringLiteral("HOJ 441"));
    EXPECT_EQ(ctl->lineas.Fila(1).nivelesCuenta, QStringList(3, QString()));
    EXPECT_EQ(ctl->lineas.Fila(1).codigo, QStringLiteral("HOJ 441"));
}

// An unknown code is stopped twice: ValidaEdicion rejects the text, and CambioCelda, if it is
// reached with such a code anyway, removes the row.
TEST_P(ReglasRenglones, UnCodigoQueNoExisteQuitaLaFila)
{
    Controlador();
    ReglasRenglonesSMS r(*ctl);
    // The mask refuses it before any look-up.
    EfectoRenglon v = r.ValidaEdicion(1, 0, QStringLiteral("P-016"));
    // Both refusals show the same kind of message with the code as typed; for the one made by the
    // mask the test also requires that the editor be cancelled.
    EXPECT_TRUE(v.rechazada && v.cancelaEditor);
    v = r.ValidaEdicion(1, 0, QStringLiteral("ZZZ 999"));
    EXPECT_TRUE(v.rechazada);
    EXPECT_EQ(dialogos.Textos(), (QStringList{QStringLiteral("No existe el producto con el código P-016..."),
                                              QStringLiteral("No existe el producto con el código ZZZ 999...")}));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR"));

    // Row 1 holds a good line so that the removal of row 2 can be told apart from it: the last row
    // with a code must still be 1, and the cursor stays on the code cell of row 2.
    Linea(1, QStringLiteral("PAP 016"), {}, {}, 2);
    dialogos.Limpia();
    const EfectoRenglon e = r.CambioCelda(pruebas::ContextoAbierto(), 2, 0, QStringLiteral("ZZZ 999"));
    EXPECT_EQ(e.filaEliminada, 2);
    EXPECT_EQ(e.cursor, (CeldaRejilla{2, 0}));
    EXPECT_EQ(ctl->lineas.UltimaConCodigo(), 1);
}

// Mode 1 looks for the budget by account, mode 2 by cost centre and account together, and mode 3
// chooses per account. In each mode an unbudgeted account is refused unless capture without budget
// is allowed or the request is for stock; either exception is enough by itself.
TEST_P(ReglasRenglones, ElPresupuestoDeLaLineaPorModo)
{
    struct Caso {
        int modo;
        const char* nivel3;  // typed: 1 gives 5101 01 001 (budgeted), 3 gives 5101 01 003 (not)
        bool sinPresupuesto, stock;
        const char* mensaje;   // empty: none
        bool queda;            // the typed level stays
    };
    const char* kPorCuenta = "NO EXISTE PRESUPUESTO para la cuenta 5101 01 003";
    const char* kPorCC = "No existe presupuesto para el CENTRO DE COSTO 01 02 03 y la CUENTA 5101 01 003, Verifique...";
    // Each mode runs the same four situations: a budgeted account, an unbudgeted one, and the
    // unbudgeted one under each exception. In mode 3 account 5101 01 003 is looked up by account
    // alone, which is why it expects the message without the cost centre.
    const Caso casos[] = {
        {1, "1", false, false, "", true},       {1, "3", false, false, kPorCuenta, false},
        {1, "3", true, false, "", true},        {1, "3", false, true, "", true},
        {2, "1", false, false, "", true},       {2, "3", false, false, kPorCC, false},
        {2, "3", true, false, "", true},        {2, "3", false, true, "", true},
        {3, "1", false, false, "", true},       {3, "3", false, false, kPorCuenta, false},
        {3, "3", true, false, "", true},        {3, "3", false, true, "", true},
    };
    for (const Caso& c : casos) {
        const std::string nombre = std::to_string(c.modo) + c.nivel3 + (c.sinPresupuesto ? " sin" : "") +
                                   (c.stock ? " stock" : "");
        Modo(c.modo);
        Parametros().EMP_CapturarSolicitudesSinPresupuesto = c.sinPresupuesto;
        Controlador().encabezado.paraStock = c.stock;
        // The third account level starts empty, so typing it in column 3 completes the account and
        // sets off the budget check.
        Linea(1, QStringLiteral("PAP 016"), {QStringLiteral("5101"), QStringLiteral("01"), QString()}, kCCReglas, 2);
        ReglasRenglonesSMS r(*ctl);
        const EfectoRenglon e = r.CambioCelda(pruebas::ContextoAbierto(), 1, 3, QString::fromLatin1(c.nivel3));
        // A typed level is padded with zeros to its width, so "3" is kept as "003". When the
        // budget check refuses the account, that level goes back to empty.
        const QString esperado = c.queda ? QStringLiteral("00") + QString::fromLatin1(c.nivel3) : QString();
        EXPECT_EQ(ctl->lineas.Fila(1).nivelesCuenta.value(2), esperado) << nombre;
        EXPECT_EQ(dialogos.Textos(), *c.mensaje ? QStringList{QString::fromLatin1(c.mensaje)} : QStringList()) << nombre;
        EXPECT_EQ(e.fallida, !c.queda) << nombre;
        // guardar is optional, so this asks for an explicit false and not merely for the absence
        // of a value.
        if (c.modo == 2 && !c.queda) {
            EXPECT_EQ(e.guardar, std::optional<bool>(false)) << nombre;
        }
        // A line checked by account alone under the mixed mode keeps no cost centre.
        if (c.modo == 3 && *c.nivel3 == '3' && !c.stock) {
            EXPECT_EQ(ctl->lineas.Fila(1).nivelesCCosto, QStringList(3, QString())) << nombre;
        }
    }
}

// Account 5101 01 still lacks its third level. Its name is looked up and returned, but no budget
// is asked for; the check waits until the account can take postings.
TEST_P(ReglasRenglones, UnaCuentaQueNoEsDeUltimoNivelNoSeRevisaContraElPresupuesto)
{
    Modo(1);
    Controlador();
    Linea(1, QStringLiteral("PAP 016"), {QStringLiteral("5101"), QString(), QString()}, {}, 2);
    ReglasRenglonesSMS r(*ctl);
    const EfectoRenglon e = r.CambioCelda(pruebas::ContextoAbierto(), 1, 2, QStringLiteral("1"));
    EXPECT_EQ(ctl->lineas.Fila(1).nivelesCuenta.value(1), QStringLiteral("01"));
    EXPECT_EQ(e.nombre, std::optional<QString>(QStringLiteral("MATERIALES DE OFICINA")));
    EXPECT_TRUE(dialogos.mostrados.empty());

    // Completing the account with an unregistered level is a different failure from a missing
    // budget: it has its own message and sends the cursor back to the first account level, column
    // 1, not to the cell typed.
    const EfectoRenglon f = r.CambioCelda(pruebas::ContextoAbierto(), 1, 3, QStringLiteral("9"));
    EXPECT_TRUE(f.fallida);
    EXPECT_EQ(f.cursor, (CeldaRejilla{1, 1}));
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("La CUENTA 5101 01 009 no está registrada en Contabilidad, Verifique...")});
}

// A query that fails and a query that finds nothing must lead to different results. If they were
// confused, a broken accounting database would make the rules blank out valid accounts and cost
// centres.
TEST_P(ReglasRenglones, UnaFallaDeLaContabilidadNoSeTomaPorUnDatoQueNoExiste)
{
    // Each case breaks the table (or column) that one step of the rules reads.
    struct Caso {
        const char* tabla;
        const char* columna;
        int modo;
        int celda;  // the level cell typed again; 0: the quantity about to be typed
        const char* texto;
    };
    // The texts repeat what the line already holds, such as "1" over "001" or "3" over "03". A
    // line left intact therefore equals the original lists, while a level cleared by mistake shows
    // up as a difference.
    const Caso casos[] = {
        {"CUENTAS", "", 1, 3, "1"},             // the account and its name
        {"[Centros de Costo]", "", 3, 6, "3"},  // the cost centre and its name
        {"CUENTAS", "NIVELA", 1, 3, "1"},       // the posting level before the budget check
        {"CUENTAS", "CCCTO", 3, 2, "1"},        // whether the account takes a cost centre
        {"CUENTAS", "", 1, 0, ""},              // the quantity-entry rule
    };
    const QStringList c001 = {QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("001")};
    for (const Caso& c : casos) {
        const std::string nombre = std::string(c.tabla) + "." + c.columna + " " + std::to_string(c.celda);
        const QString tabla = QString::fromUtf8(c.tabla), columna = QString::fromLatin1(c.columna);
        Modo(c.modo);
        Controlador();
        Linea(1, QStringLiteral("PAP 016"), c001, kCCReglas, 2);
        // The break comes after the controller and the line are in place, so that only the reads
        // made by the rules meet it.
        RompeContable(tabla, columna);
        ReglasRenglonesSMS r(*ctl);
        // Celda 0 stands for no level cell at all: the case enters through AntesDeEditar on the
        // quantity, since that rule runs before anything is typed.
        const EfectoRenglon e = c.celda > 0 ? r.CambioCelda(pruebas::ContextoAbierto(), 1, c.celda, QString::fromLatin1(c.texto))
                                            : r.AntesDeEditar(pruebas::ContextoAbierto(), 1, Columna(RolColumna::Cantidad));
        // The table is repaired before the next case builds its controller, so a case meets only
        // its own break.
        ReparaContable(tabla, columna);
        // The failure is told as such; the line keeps what it held.
        EXPECT_FALSE(dialogos.mostrados.empty()) << nombre;
        EXPECT_FALSE(HablaDeDatosContables(dialogos.Textos())) << nombre << ": "
                                                               << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
        // The two entry points report trouble in different fields: a cell change sets fallida, a
        // refused edit sets rechazada.
        EXPECT_TRUE(c.celda > 0 ? e.fallida : e.rechazada) << nombre;
        EXPECT_EQ(ctl->lineas.Fila(1).nivelesCuenta, c001) << nombre;
        EXPECT_EQ(ctl->lineas.Fila(1).nivelesCCosto, kCCReglas) << nombre;
    }
}

// Before the quantity can be typed, the line needs the accounting data its mode asks for: a
// last-level account in mode 1, a last-level cost centre as well in mode 2, and in mode 3 the cost
// centre only where the account takes one. Mode 0 asks for nothing.
TEST_P(ReglasRenglones, LaCantidadPideDatosContablesDeUltimoNivel)
{
    struct Caso {
        int modo;
        QStringList cuenta, ccosto;
        bool permitida;
    };
    const QStringList c001 = {QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("001")};
    const QStringList c002 = {QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("002")};
    const QStringList mayor = {QStringLiteral("5101"), QStringLiteral("01")};
    const QStringList sinNombre = {QStringLiteral("09"), QStringLiteral("09"), QStringLiteral("09")};
    // Mode 3 shows the choice: 5101 01 001 is refused without a cost centre, while 5101 01 002
    // passes with none. The two-level account 5101 01 is refused in modes 1 to 3 even with a good
    // cost centre, but passes in mode 0.
    const Caso casos[] = {
        {1, c001, {}, true},       {1, mayor, kCCReglas, false},
        {2, c001, kCCReglas, true},      {2, c001, sinNombre, false}, {2, mayor, kCCReglas, false},
        {3, c001, kCCReglas, true},      {3, c001, {}, false},        {3, c002, {}, true}, {3, mayor, kCCReglas, false},
        {0, mayor, {}, true},
    };
    for (const Caso& c : casos) {
        const std::string nombre = std::to_string(c.modo) + " " + c.cuenta.join(QLatin1Char(' ')).toStdString() + " / " +
                                   c.ccosto.join(QLatin1Char(' ')).toStdString();
        Modo(c.modo);
        Controlador();
        Linea(1, QStringLiteral("PAP 016"), c.cuenta, c.ccosto, 0);
        ReglasRenglonesSMS r(*ctl);
        const EfectoRenglon e = r.AntesDeEditar(pruebas::ContextoAbierto(), 1, Columna(RolColumna::Cantidad));
        EXPECT_EQ(e.rechazada, !c.permitida) << nombre;
        // The help text is expected whether or not the edit is allowed, so a rejection must not
        // return before setting it.
        EXPECT_EQ(e.ayuda, std::optional<QString>(QStringLiteral("Cantidad a solicitar."))) << nombre;
        if (c.permitida) {
            EXPECT_TRUE(dialogos.mostrados.empty()) << nombre;
        } else {
            EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Los datos contables capturados no corresponden a "
                                                                   "Cuenta o Centro de Costo de Ultimo Nivel")})
                << nombre;
            // The cursor goes to the first account level, even when the cost centre is what is
            // wrong.
            EXPECT_EQ(e.cursor, (CeldaRejilla{1, 1})) << nombre;
        }
    }
}

// A parameter of 0 does not mean "no lines": it falls back to 20. So row 20 is open and row 21
// refused, while with 35 row 21 is open and row 36 refused.
TEST_P(ReglasRenglones, ElLimiteDeRenglones)
{
    struct Caso {
        int parametro, fila;
        bool permitida;
        const char* mensaje;
    };
    for (const Caso& c : {Caso{0, 21, false, "Sólo se permiten hasta 20 renglones en la captura, en caso de ocupar mas inicie una nueva...."},
                          Caso{0, 20, true, ""}, Caso{35, 21, true, ""},
                          Caso{35, 36, false, "Sólo se permiten hasta 35 renglones en la captura, en caso de ocupar mas inicie una nueva...."}}) {
        Controlador().config.maxRenCaptura = c.parametro;
        ctl->Activacion();
        // All the rows before the tested one are filled. Otherwise the rule that new lines start
        // right after the last one could refuse the row, and the case would not prove the limit.
        for (int f = 1; f < c.fila; ++f) Linea(f, QStringLiteral("PAP 016"), {}, {}, 1);
        dialogos.Limpia();
        ReglasRenglonesSMS r(*ctl);
        const EfectoRenglon e = r.AntesDeEditar(pruebas::ContextoAbierto(), c.fila, 0);
        EXPECT_EQ(e.rechazada, !c.permitida) << c.parametro << " " << c.fila;
        EXPECT_EQ(dialogos.Textos(), *c.mensaje ? QStringList{QString::fromUtf8(c.mensaje)} : QStringList());
        if (!c.permitida) {
            // The cursor returns to the last row allowed, 20 or 35, which is the one just before
            // the refused row.
            EXPECT_EQ(e.cursor, (CeldaRejilla{c.fila - 1, 0}));
            EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("RENGLONES"));
        }
    }
}

// With two lines captured, row 3 is the only place for a new one, and it must start with its code.
// Row 5, or the quantity of row 3, therefore sends the cursor to {3, 0}.
TEST_P(ReglasRenglones, LasLineasNuevasEmpiezanTrasLaUltima)
{
    Controlador(false);
    Linea(1, QStringLiteral("PAP 016"), {}, {}, 1);
    Linea(2, QStringLiteral("PAP 016"), {}, {}, 1);
    ReglasRenglonesSMS r(*ctl);
    struct Caso {
        int fila, columna;
        bool rechazada;
        std::optional<CeldaRejilla> cursor;
    };
    const int cant = Columna(RolColumna::Cantidad), unidad = Columna(RolColumna::Unidad),
              desc = Columna(RolColumna::Descripcion);
    // The unit and this line's description cannot be edited; entering them moves the cursor one
    // column to the left. The expected nullopt means that an accepted edit must not move the
    // cursor at all.
    for (const Caso& c : {Caso{5, 0, true, CeldaRejilla{3, 0}}, Caso{3, cant, true, CeldaRejilla{3, 0}},
                          Caso{3, 0, false, std::nullopt}, Caso{2, cant, false, std::nullopt},
                          Caso{2, unidad, true, CeldaRejilla{2, unidad - 1}}, Caso{2, desc, true, CeldaRejilla{2, desc - 1}}}) {
        const EfectoRenglon e = r.AntesDeEditar(pruebas::ContextoAbierto(), c.fila, c.columna);
        EXPECT_EQ(e.rechazada, c.rechazada) << c.fila << "," << c.columna;
        EXPECT_EQ(e.cursor, c.cursor) << c.fila << "," << c.columna;
    }
    const EfectoRenglon codigo = r.AntesDeEditar(pruebas::ContextoAbierto(), 3, 0);
    EXPECT_EQ(codigo.ayuda, std::optional<QString>(QStringLiteral("Código del Producto, <F3>=Ver catálogo.")));
    EXPECT_EQ(codigo.longitudEditor, 24);
}

// The limit is 54 characters: at 54 the field comes back as an empty string, at 60 as the whole
// text. It has a value in both cases, so "nothing to show" is stated and not left out.
TEST_P(ReglasRenglones, LaDescripcionLargaDeUnServicioSeVeEnElMarco)
{
    Controlador(false);
    Linea(1, QStringLiteral("SER 211"), {}, {}, 1);
    // The flag is cleared by hand because only a line that is not a product leaves its description
    // open to typing.
    ctl->lineas.Fila(1).esPRSE = false;
    ReglasRenglonesSMS r(*ctl);
    const int desc = Columna(RolColumna::Descripcion);
    for (int largo : {54, 60}) {
        ctl->lineas.Fila(1).descripcion = QString(largo, QLatin1Char('a'));
        const EfectoRenglon e = r.AntesDeEditar(pruebas::ContextoAbierto(), 1, desc);
        EXPECT_FALSE(e.rechazada);
        EXPECT_EQ(e.longitudEditor, 250);
        EXPECT_EQ(e.descripcionLarga, std::optional<QString>(largo > 54 ? ctl->lineas.Fila(1).descripcion : QString()));
    }
}

// Checks ValidaEdicion alone, without the cell change that follows it in the grid. Besides the
// message, each case checks RenglonesSMS, the count of lines that the accepted or refused value
// leaves behind.
TEST_P(ReglasRenglones, LaValidacionDeCodigoCantidadYPrecio)
{
    struct Caso {
        const char* nombre;
        int renglones;
        RolColumna rol;
        const char* texto;
        bool rechazada;
        const char* mensaje;
        int renglonesDespues;
        double precioFila = 0;  // the price line 3 already has
    };
    const char* excedido = "El importe del renglón o el total de la solicitud excede el máximo que se puede guardar "
                           "(99,999,999,999,999.9999); verifique la CANTIDAD y el PRECIO...";
    // Text is accepted with thousands separators and a currency sign. A price of 0.009 is refused,
    // although rounding to cents would make it 0.01, whereas a quantity of 0.005 is accepted as
    // 0.01. For the largest amounts, 1,000,000,000 at 1,000,000 is 10^15, above the limit of just
    // under 10^14, while 40,000,000 at the same price is 4 x 10^13 and fits.
    const Caso casos[] = {
        {"código vacío sin líneas", 0, RolColumna::Codigo, "", true, "Debe de especificar el código del producto....", 0},
        {"código vacío tras dos líneas", 2, RolColumna::Codigo, "", false, "", 2},
        {"cantidad cero", 2, RolColumna::Cantidad, "0", true, "Debe de especificar la CANTIDAD a solicitar...", 2},
        {"cantidad negativa", 2, RolColumna::Cantidad, "-3", true, "Debe de especificar la CANTIDAD a solicitar...", 2},
        {"cantidad en la fila siguiente", 2, RolColumna::Cantidad, "1,250.5", false, "", 3},
        {"precio bajo", 2, RolColumna::Precio, "0.009", true, "Debe de especificar el PRECIO UNITARIO del producto...", 2},
        {"precio", 2, RolColumna::Precio, "$1,250.00", false, "", 2},
        // Shown and saved in two decimals, 0.004 would be a line of nothing that is never saved.
        {"cantidad que se redondea a cero", 2, RolColumna::Cantidad, "0.004", true,
         "Debe de especificar la CANTIDAD a solicitar...", 2},
        {"cantidad que se redondea a un centésimo", 2, RolColumna::Cantidad, "0.005", false, "", 3},
        // Amounts beyond the columns are refused where typed, on every engine alike.
        {"importe que no cabe", 2, RolColumna::Cantidad, "1000000000", true, excedido, 2, 1e6},
        {"precio que no cabe", 2, RolColumna::Precio, "200000000000000", true, excedido, 2},
        {"cantidad más allá del tipo", 2, RolColumna::Cantidad, "1e16", true, excedido, 2},
        {"total que no cabe con el impuesto", 2, RolColumna::Cantidad, "60000000", true, excedido, 2, 1e6},
        {"importe grande que cabe", 2, RolColumna::Cantidad, "40000000", false, "", 3, 1e6},
    };
    for (const Caso& c : casos) {
        Controlador(false);
        for (int f = 1; f <= c.renglones; ++f) Linea(f, QStringLiteral("PAP 016"), {}, {}, 1);
        Linea(3, QStringLiteral("PAP 016"), {}, {}, 0);
        // The price is put straight into the line, bypassing validation, so that the quantity
        // typed next is multiplied by it.
        ctl->lineas.Fila(3).precio = Moneda::DeDoble(c.precioFila);
        ReglasRenglonesSMS r(*ctl);
        const EfectoRenglon e = r.ValidaEdicion(3, Columna(c.rol), QString::fromUtf8(c.texto));
        EXPECT_EQ(e.rechazada, c.rechazada) << c.nombre;
        EXPECT_EQ(dialogos.Textos(), *c.mensaje ? QStringList{QString::fromUtf8(c.mensaje)} : QStringList()) << c.nombre;
        EXPECT_EQ(ctl->lineas.RenglonesSMS, c.renglonesDespues) << c.nombre;
    }
    // The empty code after the lines ends the capture: the toolbar takes the focus.
    Controlador(false);
    Linea(1, QStringLiteral("PAP 016"), {}, {}, 1);
    Linea(2, QStringLiteral("PAP 016"), {}, {}, 1);
    ReglasRenglonesSMS r(*ctl);
    // The same empty code is an error when there are no lines. After at least one it means the
    // user has finished, and saving becomes available.
    const EfectoRenglon fin = r.ValidaEdicion(3, 0, QString());
    EXPECT_TRUE(fin.barraCaptura);
    EXPECT_EQ(fin.foco, FocoRenglon::Barra);
    EXPECT_TRUE(ctl->estado.barra.upGUARDAR);
}

// A quantity of 2 at 1,250 gives an amount of 2,500, a tax of 400, which is 16 percent, and a
// total of 2,900. The price change alone must bring all three up to date.
TEST_P(ReglasRenglones, ImporteEImpuestoAlCambiarCantidadOPrecio)
{
    // The request is a contract because that type takes a price from the user.
    Controlador(false).encabezado.tipo = tipo::kContrato;
    ReglasRenglonesSMS r(*ctl);
    r.ValidaEdicion(1, 0, QStringLiteral("PAP 016"));
    r.CambioCelda(pruebas::ContextoAbierto(), 1, 0, QStringLiteral("PAP 016"));
    r.ValidaEdicion(1, Columna(RolColumna::Cantidad), QStringLiteral("2"));
    r.CambioCelda(pruebas::ContextoAbierto(), 1, Columna(RolColumna::Cantidad), QStringLiteral("2"));
    const EfectoRenglon e = r.CambioCelda(pruebas::ContextoAbierto(), 1, Columna(RolColumna::Precio), QStringLiteral("1,250.0000"));
    EXPECT_TRUE(e.totales);
    EXPECT_EQ(r.Texto(1, Columna(RolColumna::Importe)), QStringLiteral("2,500.00"));
    EXPECT_EQ(ctl->lineas.Fila(1).impuesto, Moneda::DeDoble(400));
    EXPECT_EQ(ctl->totales.total, Moneda::DeDoble(2900));
    EXPECT_TRUE(ctl->HayCambiosSMS);
    EXPECT_EQ(e.guardar, std::optional<bool>(true));
    // Three cells of the same row were changed, yet the line counts once.
    EXPECT_EQ(ctl->lineas.RenglonesSMS, 1);
}

// Enter on a quantity typed, in the cell's editor and on the grid alike: a contract request goes
// on to its price, an ordinary one (which takes no price) to the next line's code.
TEST_P(ReglasRenglones, EnterEnLaCantidadVaAlPrecioSoloDondeSeCaptura)
{
    struct Caso {
        int tipo;
        bool editor;
        bool alPrecio;  // else the next line's code
    };
    // One controller serves all the cases and only the request type changes, so the destination
    // must be decided from the current type at each key press and not remembered from an earlier
    // one.
    Controlador(false);
    for (const Caso c : {Caso{tipo::kContrato, true, true}, Caso{tipo::kContrato, false, true},
                         Caso{tipo::kOrdinaria, true, false}, Caso{tipo::kOrdinaria, false, false}}) {
        SCOPED_TRACE(testing::Message() << "tipo " << c.tipo << (c.editor ? ", editor" : ", rejilla"));
        ctl->encabezado.tipo = c.tipo;
        Linea(1, QStringLiteral("PAP 016"), {}, {}, 100);
        ReglasRenglonesSMS r(*ctl);
        const int cantidad = Columna(RolColumna::Cantidad);
        // Stops the test if the layout has no quantity column, since the key calls below would
        // make no sense with a negative one.
        ASSERT_GE(cantidad, 0);
        const CeldaRejilla destino = c.alPrecio ? CeldaRejilla{1, Columna(RolColumna::Precio)} : CeldaRejilla{2, 0};
        const EfectoRenglon e = c.editor ? r.TeclaEditor(1, cantidad, tecla::kEnter) : r.TeclaRejilla(1, cantidad, tecla::kEnter);
        // An assertion and not an expectation, because the next line dereferences the optional,
        // which is undefined when it is empty.
        ASSERT_TRUE(e.cursor);
        EXPECT_EQ(*e.cursor, destino);
    }
}

// Key 46 on a row with a line asks for confirmation before removing it. The first press is
// answered No and must change nothing, with filaEliminada 0 meaning that no row was removed; the
// second is answered Yes.
TEST_P(ReglasRenglones, BorrarUnaLineaConservaOchoFilas)
{
    Controlador(false);
    ReglasRenglonesSMS r(*ctl);
    Linea(1, QStringLiteral("PAP 016"), {}, {}, 1);
    ctl->CalculaImpuestosSMS();
    dialogos.respuestas = {Respuesta::No};
    EfectoRenglon e = r.TeclaRejilla(1, 0, 46);
    EXPECT_EQ(e.filaEliminada, 0);
    EXPECT_EQ(ctl->lineas.RenglonesSMS, 1);
    dialogos.respuestas = {Respuesta::Si};
    e = r.TeclaRejilla(1, 0, 46);
    // The dialogs of both presses are counted, since the list is not cleared between them. The
    // assertion also guards the reads of index 1 that follow.
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[1].texto, QStringLiteral("Desea eliminar el renglón ?..."));
    EXPECT_EQ(dialogos.mostrados[1].titulo, QStringLiteral("Borrar"));
    EXPECT_EQ(e.filaEliminada, 1);
    EXPECT_EQ(ctl->lineas.RenglonesSMS, 0);
    EXPECT_EQ(ctl->lineas.UltimaConCodigo(), 0);
    // The grid is still 8 rows high after the removal, although no line is left in it.
    EXPECT_EQ(ctl->lineas.filasRejilla, 8);
    EXPECT_TRUE(ctl->HayCambiosSMS);
    EXPECT_EQ(ctl->totales.total, Moneda());
    // An empty row asks nothing.
    dialogos.Limpia();
    r.TeclaRejilla(1, 0, 46);
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// Key 114 opens the product search on the code column and the account search on an account level,
// from the grid and from the editor alike. The prefix holds only the levels above the current one:
// "5101 01" at level 3 and nothing at level 1.
TEST_P(ReglasRenglones, F3BuscaElProductoOLaCuentaBajoSusNivelesSuperiores)
{
    Controlador();
    Linea(1, QStringLiteral("PAP 016"), {QStringLiteral("5101"), QStringLiteral("01"), QString()}, {}, 1);
    ReglasRenglonesSMS r(*ctl);
    EfectoRenglon e = r.TeclaRejilla(1, 0, 114);
    EXPECT_EQ(e.busqueda, BusquedaRenglon::Producto);
    e = r.TeclaEditor(1, 3, 114);
    EXPECT_EQ(e.busqueda, BusquedaRenglon::Cuenta);
    EXPECT_EQ(e.nivelBusqueda, 3);
    EXPECT_EQ(e.prefijoBusqueda, QStringLiteral("5101 01"));
    e = r.TeclaRejilla(1, 1, 114);
    EXPECT_EQ(e.nivelBusqueda, 1);
    EXPECT_EQ(e.prefijoBusqueda, QString());
}

TEST_P(ReglasRenglones, UnaLineaQuitadaPorSuProductoDejaDeContarse)
{
    // A code retyped over the first of two lines: not in the catalogue, or of another grouper.
    for (const char* codigo : {"ZZZ 999", "HOJ 441"}) {
        Controlador(false);
        // The grouper check needs both the parameter and a grouper chosen in the header. It is
        // what rejects HOJ 441, a code that does exist; ZZZ 999 is removed because it is not
        // found.
        Parametros().PAR_AgrupadorEnSMS = true;
        ctl->encabezado.agrupador = 5;
        Linea(1, QStringLiteral("PAP 016"), {}, {}, 1);
        Linea(2, QStringLiteral("SER 211"), {}, {}, 3);
        ReglasRenglonesSMS r(*ctl);
        const EfectoRenglon e = r.CambioCelda(pruebas::ContextoAbierto(), 1, 0, QString::fromLatin1(codigo));
        // Switched off as soon as the change is done, so that the next pass builds its controller
        // without it.
        Parametros().PAR_AgrupadorEnSMS = false;
        EXPECT_EQ(e.filaEliminada, 1) << codigo;
        // The second line moves up into row 1, so the count has to drop from 2 to 1 together with
        // the shift. A count left at 2 would include a line that is no longer there.
        EXPECT_EQ(ctl->lineas.Fila(1).codigo, QStringLiteral("SER 211")) << codigo;
        EXPECT_EQ(ctl->lineas.RenglonesSMS, 1) << codigo;
    }
}

TEST_P(ReglasRenglones, UnProductoQueLaSolicitudNoAdmiteSeQuitaDelCodigo)
{
    struct Caso {
        const char* nombre;
        // Runs once the case's controller and first line exist. The lambdas capture this and read
        // ctl when they are called, which matters because the table of cases is built before the
        // first controller of the test.
        std::function<void()> prepara;
        const char* codigo;
        const char* mensaje;  // empty: the product is taken
    };
    auto nada = [] {};
    // A repeated product is accepted until the request has a purchasing number, which the second
    // case gives it with a COM_SolicCOTC row tied to its folio. Switching capture off stops
    // products but not services. The goals check looks at the quarter before the current one, so
    // quarter 2 needs the progress of quarter 1, and quarter 1 needs nothing.
    const Caso casos[] = {
        {"repetido sin número de compras", nada, "PAP 016", ""},
        {"repetido con número de compras",
         [this] {
             Inserta(QStringLiteral("COM_SolicMaterialC"), {{QStringLiteral("SMSC_Consecutivo"), ctl->encabezado.folio}});
             Inserta(QStringLiteral("COM_SolicCOTC"), {{QStringLiteral("SMSC_ConsecCOM"), 4}, {QStringLiteral("SCOC_Grupo"), 1},
                                                       {QStringLiteral("SCOC_Numero"), 1}, {QStringLiteral("PRO_Clave"), 1},
                                                       {QStringLiteral("SMSC_Consecutivo"), ctl->encabezado.folio}});
         },
         "PAP 016", "No puede incluir dos veces el mismo producto en una solicitud"},
        {"otro agrupador",
         [this] {
             Parametros().PAR_AgrupadorEnSMS = true;
             ctl->encabezado.agrupador = 5;
         },
         "HOJ 441", "El producto no corresponde al agrupador seleccionado."},
        {"captura de productos apagada",
         [] {
             Parametros().PAR_NoPermiteSMS = true;
             Parametros().PAR_NoPermiteSMSMensaje = QStringLiteral("Compras cerró la captura");
         },
         "HOJ 441", "Compras cerró la captura"},
        {"captura apagada, un servicio pasa", [] { Parametros().PAR_NoPermiteSMS = true; }, "SER 211", ""},
        {"avance trimestral pendiente",
         [this] {
             Parametros().EMP_UsaMetas = true;
             Parametros().PAR_TrimBlock = 2;
             // The controller already exists when this runs, so its own flag is set as well as the
             // parameter.
             ctl->config.usaMetas = true;
             ctl->encabezado.fechaCaptura = QDate(2026, 5, 4);
         },
         "HOJ 441",
         "Es necesario capturar el avance trimestral de las metas de este centro de costos para poder continuar con el "
         "proceso de requisiciones."},
        {"primer trimestre: no hay trimestre anterior",
         [this] {
             Parametros().EMP_UsaMetas = true;
             Parametros().PAR_TrimBlock = 1;
             ctl->config.usaMetas = true;
             ctl->encabezado.fechaCaptura = QDate(2026, 2, 4);
         },
         "HOJ 441", ""},
    };
    // Cost centre 01 has a goal whose first-quarter progress is 0, which is what makes the quarter
    // 2 case pending. It is inserted once for the whole table; the cases that leave goals off are
    // not affected by it.
    Inserta(QStringLiteral("PPT_Metas"), {{QStringLiteral("MET_CCostos"), QStringLiteral("01")}, {QStringLiteral("MET_Clave"), 1},
                                          {QStringLiteral("MET_AvanceTrim1"), 0}});
    for (const Caso& c : casos) {
        // Puts back every parameter that a case may have changed, since each prepara sets only its
        // own and counts on the others being off.
        Parametros().PAR_AgrupadorEnSMS = Parametros().PAR_NoPermiteSMS = Parametros().EMP_UsaMetas = false;
        Parametros().PAR_TrimBlock = 0;
        Parametros().PAR_NoPermiteSMSMensaje.clear();
        Controlador(false);
        // Removes the purchasing number left by an earlier case; with it, a later request could be
        // taken for one already numbered.
        con->EjecutaCambio(QStringLiteral("DELETE FROM COM_SolicCOTC"));
        con->EjecutaCambio(QStringLiteral("DELETE FROM COM_SolicMaterialC"));
        // Row 1 already holds PAP 016, so typing the same code in row 2 is what makes the first
        // two cases repetitions.
        Linea(1, QStringLiteral("PAP 016"), {}, {}, 1);
        c.prepara();
        dialogos.Limpia();
        ReglasRenglonesSMS r(*ctl);
        const EfectoRenglon e = r.CambioCelda(pruebas::ContextoAbierto(), 2, 0, QString::fromLatin1(c.codigo));
        const bool tomado = !*c.mensaje;
        EXPECT_EQ(dialogos.Textos(), tomado ? QStringList() : QStringList{QString::fromUtf8(c.mensaje)}) << c.nombre;
        EXPECT_EQ(e.fallida, !tomado) << c.nombre;
        EXPECT_EQ(ctl->lineas.Fila(2).codigo, tomado ? QString::fromLatin1(c.codigo) : QString()) << c.nombre;
    }
}

// The cost centre completed on a line must be registered in accounting and be among those of the
// user. The list "00" admits a centre it does not name, while an empty list admits none and has
// its own message.
TEST_P(ReglasRenglones, UnCentroDeCostoDeLaLineaFueraDeLosDelUsuarioSeVacia)
{
    // 01 02 04 is registered first, so its refusal in the second case can come only from the
    // user's list. 01 02 09 stays unregistered, and its message shows that a missing centre is
    // reported as such even when it is not on the list either.
    EjecutaContable(QStringLiteral("INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) VALUES "
                                   "('01 02 04', 'CAJA CHICA', 3, 1)"));
    struct Caso {
        QStringList usuario;
        const char* nivel3;
        const char* mensaje;
        const char* queda;
    };
    const Caso casos[] = {
        {{QStringLiteral("01 02 03")}, "3", "", "03"},
        {{QStringLiteral("01 02 03")}, "4", "Centro de Costos no válido para este Usuario", ""},
        {{QStringLiteral("00")}, "4", "", "04"},
        {{}, "4", "El Usuario no tiene registrado Centros de Costo autorizados, \n"
                  "Favor de cominicarse con su departamento de sistemas paa que le habilite cuando menos un centro de costos", ""},
        {{QStringLiteral("01 02 03")}, "9", "El Centro de Costo 01 02 09 no está registrado en Contabilidad, Verifique...", ""},
    };
    Modo(3);
    Parametros().EMP_CapturarSolicitudesSinPresupuesto = true;  // only the cost centre is looked at here
    for (const Caso& c : casos) {
        gCCostosUsuario = c.usuario;
        Controlador();
        Linea(1, QStringLiteral("PAP 016"), {QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("001")},
              {QStringLiteral("01"), QStringLiteral("02"), QString()}, 2);
        ReglasRenglonesSMS r(*ctl);
        // Column 6 is the third cost centre level, the one left empty in the line, so this edit
        // completes the centre.
        const EfectoRenglon e = r.CambioCelda(pruebas::ContextoAbierto(), 1, 6, QString::fromLatin1(c.nivel3));
        EXPECT_EQ(dialogos.Textos(), *c.mensaje ? QStringList{QString::fromUtf8(c.mensaje)} : QStringList()) << c.nivel3;
        EXPECT_EQ(ctl->lineas.Fila(1).nivelesCCosto.value(2), QString::fromLatin1(c.queda)) << c.nivel3;
        if (*c.mensaje) {
            // After a refusal the cursor returns to the first cost centre level, column 4; after
            // an accepted centre it goes on to the quantity.
            EXPECT_EQ(e.cursor, (CeldaRejilla{1, 4})) << c.nivel3;
        } else {
            EXPECT_EQ(e.cursor, (CeldaRejilla{1, Columna(RolColumna::Cantidad)})) << c.nivel3;
        }
    }
}

// Goals and activities belong to the first level of the cost centre: the line holds 01 02 03, but
// the rows and the messages name 01. An activity is looked up under the goal already in the line.
TEST_P(ReglasRenglones, LaMetaYLaActividadDelCentroDeCosto)
{
    Parametros().EMP_UsaMetas = true;
    Inserta(QStringLiteral("PPT_Metas"), {{QStringLiteral("MET_CCostos"), QStringLiteral("01")}, {QStringLiteral("MET_Clave"), 3},
                                          {QStringLiteral("MET_Descripcion"), QStringLiteral("Bachear 40 calles")}});
    Inserta(QStringLiteral("PPT_Actividades"), {{QStringLiteral("ACT_CCostos"), QStringLiteral("01")}, {QStringLiteral("ACT_Meta"), 3},
                                                {QStringLiteral("ACT_Clave"), 2},
                                                {QStringLiteral("ACT_Descripcion"), QStringLiteral("Comprar mezcla")}});
    struct Caso {
        RolColumna rol;
        const char* texto;
        const char* mensaje;
        const char* nombre;
    };
    // Text that begins with a valid goal number but goes on, such as "3 OR 1=1", is refused whole
    // and shown as typed; it is not cut down to goal 3.
    const Caso casos[] = {
        {RolColumna::Meta, "3", "", "Bachear 40 calles"},
        {RolColumna::Meta, "4", "No existe la Meta 4 para el Centro de costos 01, Verifique...", ""},
        {RolColumna::Meta, "3 OR 1=1", "No existe la Meta 3 OR 1=1 para el Centro de costos 01, Verifique...", ""},
        {RolColumna::Actividad, "2", "", "Comprar mezcla"},
        {RolColumna::Actividad, "1", "No existe la Actividad 1 para la Meta 3 del Centro de costos 01, Verifique...", ""},
    };
    for (const Caso& c : casos) {
        Controlador();
        Linea(1, QStringLiteral("PAP 016"), {QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("001")}, kCCReglas, 2);
        // Goal 3 is set beforehand for the activity cases: activity 2 exists under it and activity
        // 1 does not.
        ctl->lineas.Fila(1).meta = 3;
        ReglasRenglonesSMS r(*ctl);
        const int col = Columna(c.rol);
        const EfectoRenglon e = r.CambioCelda(pruebas::ContextoAbierto(), 1, col, QString::fromLatin1(c.texto));
        EXPECT_EQ(dialogos.Textos(), *c.mensaje ? QStringList{QString::fromLatin1(c.mensaje)} : QStringList()) << c.texto;
        // On a failed look-up the name is present but empty, so the name of an earlier goal or
        // activity does not stay on view.
        EXPECT_EQ(e.nombre, std::optional<QString>(QString::fromUtf8(c.nombre))) << c.texto;
        if (*c.mensaje) {
            EXPECT_EQ(r.Texto(1, col), QString()) << c.texto;
            EXPECT_EQ(e.guardar, std::optional<bool>(false)) << c.texto;
        }
    }
}

// TEST_P bodies run only for the parameters instantiated here. The CuentaDeProducto test is a
// plain TEST and does not depend on this line.
PROVEXA_INSTANCIA_MOTORES(ReglasRenglones);
