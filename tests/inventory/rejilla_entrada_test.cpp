// The receipt's line grid driven as the user drives it, without a window: keys and typed text
// in, cells, cursor moves, messages and the product form out.

#include "inventory/base_entradas.h"
#include "inventory/receipts/rejilla_entrada.h"

namespace provexa::pruebas {
namespace {

using namespace entradas;
namespace tecla = catalogos::tecla;

// Drives the receipt's line grid from key presses and checks the cells, cursor column, dialogs and
// host calls that result. The fixture fills a cell store, builds the controller over it and
// attaches the controller as the store's event handler, so typed text and keys sent to the store
// reach the controller. What the controller asks of the form goes to a host that counts or records
// calls and answers searches with values set by the test. Dialog answers must be queued before the
// key that raises the question.
class AnfitrionPrueba final : public AnfitrionRejillaEntrada {
public:
    void MarcaCambio() override { cambios++; }
    void CalculaTotales() override { totales++; }
    // Both search arguments are ignored. An empty optional stands for a search that yields
    // nothing, so a test sets `almacen` before pressing the search key.
    std::optional<QString> BuscaAlmacen(bool, const QString&) override { return almacen; }
    std::optional<QString> BuscaProducto(bool, const QString&) override { return producto; }
    void EnviaAtras() override {}
    void AbreProducto(const QString& codigo) override { productosAbiertos << codigo; }
    void FocoABarra() override { focoBarra++; }
    void FocoAReferencia() override {}
    void LineaAyuda(const QString& t) override { ayuda = t; }

    int cambios = 0, totales = 0, focoBarra = 0;
    std::optional<QString> almacen, producto;
    QStringList productosAbiertos;
    QString ayuda;
};

class RejillaEntradaPrueba : public PruebaEntradas {
protected:
    void SetUp() override
    {
        PruebaEntradas::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be checked here before building on its connection.
        if (IsSkipped() || HasFatalFailure()) return;
        datos = std::make_unique<catalogos::RejillaDatos>(ColumnasEntrada());
        // Two rows beyond the capture limit, so the row just past the limit exists and can hold
        // the cursor.
        datos->PonRenglones(kRenglonesCaptura + 2);
        ctl = std::make_unique<RejillaEntrada>(*datos, anfitrion, con);
        // Row 0 comes from the order: 5 pending at 10.0000 with the order's 10 % tax.
        Fila(0, {"1", "A1", "A1", "5", "5", "10.0000", "50.00", "10", "", "1"});
        datos->BloqueaColumna(col::kAlmacen, true);
        // Attached last, once the row is filled and the column locked, so the handlers take no
        // part in the preparation.
        datos->PonEventos(ctl.get());
    }
    void Fila(int fila, std::initializer_list<const char*> celdas)
    {
        // Values go in from column 0 rightwards. Columns beyond the list keep what they had: {"1"}
        // sets the warehouse alone.
        int c = 0;
        for (const char* x : celdas) datos->PonCelda(fila, c++, QString::fromUtf8(x));
    }
    // Places the cursor as the program does, without running the grid's handlers.
    void Cursor(int fila, int columna)
    {
        // The handlers are detached for the move, otherwise leaving the old cell and entering the
        // new one could change cells or raise dialogs before the test begins. They must be
        // attached again for the keys that follow.
        datos->PonEventos(nullptr);
        datos->PonCursor(fila, columna);
        datos->PonEventos(ctl.get());
    }
    void Teclea(const char* texto)
    {
        for (QChar c : QString::fromUtf8(texto)) datos->Teclea(c);
    }
    std::string Celda(int fila, int columna) const { return datos->Celda(fila, columna).toStdString(); }

    AnfitrionPrueba anfitrion;
    // The controller works on `datos` and `anfitrion`, so it is declared after them and destroyed
    // first.
    std::unique_ptr<catalogos::RejillaDatos> datos;
    std::unique_ptr<RejillaEntrada> ctl;
};

// 8 received against 5 pending raises a question that quotes both quantities. No puts back the 5
// and keeps the cursor on the cell; Yes takes the 8, reprices the row at 8 x 10.0000 = 80.00 and
// moves on to the cost.
TEST_P(RejillaEntradaPrueba, RecibirMasDeLoPendienteSoloConSi)
{
    Cursor(0, col::kRecibido);
    Teclea("8");
    dialogos.respuestas = {Respuesta::No};
    datos->Tecla(tecla::kEnter);
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::RecibidaMayor(QStringLiteral("8"), QStringLiteral("5"))), 1);
    EXPECT_EQ(Celda(0, col::kRecibido), "5");
    EXPECT_EQ(datos->Col(), col::kRecibido);

    Teclea("8");
    dialogos.respuestas = {Respuesta::Si};
    datos->Tecla(tecla::kEnter);
    EXPECT_EQ(Celda(0, col::kRecibido), "8");
    EXPECT_EQ(Celda(0, col::kImporte), "80.00");
    EXPECT_EQ(datos->Col(), col::kCosto);
}

// Row 1 has no pending quantity, so there is nothing to exceed: the 3 is accepted without a
// question and also becomes the pending quantity.
TEST_P(RejillaEntradaPrueba, RenglonManualCopiaLaCantidadAPendiente)
{
    Fila(1, {"1", "B2", "B2"});
    Cursor(1, col::kRecibido);
    Teclea("3");
    datos->Tecla(tecla::kEnter);
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(Celda(1, col::kPendiente), "3");
    EXPECT_EQ(Celda(1, col::kRecibido), "3");
}

TEST_P(RejillaEntradaPrueba, ElCodigoSoloEntraEnUnaCeldaVacia)
{
    // Unlocked so that the refusal comes from the cell already holding A1 and not from a locked
    // column.
    datos->BloqueaColumna(col::kProducto, false);
    Cursor(0, col::kProducto);
    Teclea("B2");
    datos->Tecla(tecla::kEnter);
    EXPECT_EQ(Celda(0, col::kProducto), "A1");
    EXPECT_EQ(datos->Col(), col::kProducto);

    Fila(1, {"1"});
    Cursor(1, col::kProducto);
    // Typed in lower case and stored as C3. The product also fills the description and tax key,
    // and the cursor skips to the received quantity.
    Teclea("c3");
    datos->Tecla(tecla::kEnter);
    EXPECT_EQ(Celda(1, col::kProducto), "C3");
    EXPECT_EQ(Celda(1, col::kDescripcion), "C3");
    EXPECT_EQ(Celda(1, col::kClaveIva), "1");
    EXPECT_EQ(datos->Col(), col::kRecibido);
}

TEST_P(RejillaEntradaPrueba, ProductoDesconocidoConSiAbreLaFormaDeProductos)
{
    Fila(1, {"1"});
    Cursor(1, col::kProducto);
    Teclea("ZZ");
    dialogos.respuestas = {Respuesta::Si};
    datos->Tecla(tecla::kEnter);
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kProductoNoRegistradoAlta), 1);
    EXPECT_EQ(anfitrion.productosAbiertos, QStringList{QStringLiteral("ZZ")});
    // The flag is down again once the host has been asked to open the form.
    EXPECT_FALSE(ctl->SWAltaProducto);
    EXPECT_EQ(datos->Col(), col::kProducto);

    // Answered No: nothing opens and the cursor stays on the code.
    Fila(2, {"1"});
    Cursor(2, col::kProducto);
    Teclea("ZY");
    dialogos.respuestas = {Respuesta::No};
    datos->Tecla(tecla::kEnter);
    // Still the one opening from the Yes above.
    EXPECT_EQ(anfitrion.productosAbiertos.size(), 1);
}

TEST_P(RejillaEntradaPrueba, EnterEnElRenglon101)
{
    // Rows count from 0, so this index is the 101st row; its warehouse is filled, which leaves the
    // row limit as the reason for the refusal.
    Fila(kRenglonesCaptura, {"1"});
    Cursor(kRenglonesCaptura, col::kAlmacen);
    datos->Tecla(tecla::kEnter);
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kSinRenglones), 1);
    EXPECT_EQ(datos->Col(), col::kAlmacen);

    // Row 100 (the 100th) still takes a warehouse.
    dialogos.Limpia();
    Fila(kRenglonesCaptura - 1, {"2"});
    Cursor(kRenglonesCaptura - 1, col::kAlmacen);
    datos->Tecla(tecla::kEnter);
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(datos->Col(), col::kProducto);
}

TEST_P(RejillaEntradaPrueba, BorrarSoloDesdeLaColumnaDelAlmacen)
{
    Fila(1, {"1", "B2", "B2", "2", "2", "25.0000", "50.00"});
    // Deleting moves the rows below up by one, B2 landing in row 0, while the row count stays the
    // same.
    const int renglones = datos->Renglones();
    Cursor(0, col::kRecibido);
    datos->Tecla(tecla::kSuprimir);
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(Celda(0, col::kProducto), "A1");

    Cursor(0, col::kAlmacen);
    dialogos.respuestas = {Respuesta::Si};
    datos->Tecla(tecla::kSuprimir);
    EXPECT_EQ(dialogos.Cuenta(entradas::textos::kBorrarRenglon), 1);
    EXPECT_EQ(Celda(0, col::kProducto), "B2");
    EXPECT_EQ(datos->Renglones(), renglones);
    // A lower bound, because the number of recalculations per deletion is not part of what is
    // checked.
    EXPECT_GE(anfitrion.totales, 1);

    // A blank row followed by a blank row is not deleted.
    dialogos.Limpia();
    Cursor(5, col::kAlmacen);
    datos->Tecla(tecla::kSuprimir);
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// 4 is within the 5 pending, so no question is queued. Leaving the cell replaces the order's 10 %
// tax with the product's 16 % and reprices the row at 4 x 10.0000 = 40.00.
TEST_P(RejillaEntradaPrueba, DejarRecibidoTomaElImpuestoDelProducto)
{
    Cursor(0, col::kRecibido);
    Teclea("4");
    datos->Tecla(tecla::kEnter);
    EXPECT_EQ(Celda(0, col::kPorIva), "16");
    EXPECT_EQ(Celda(0, col::kImporte), "40.00");
    EXPECT_EQ(datos->Col(), col::kCosto);
    EXPECT_GE(anfitrion.totales, 1);
}

TEST_P(RejillaEntradaPrueba, AlmacenDeLaBusquedaBloqueaLaColumna)
{
    Fila(1, {});
    Cursor(1, col::kAlmacen);
    // Unlocks what SetUp locked, so the lock checked below can only come from the search.
    datos->BloqueaColumna(col::kAlmacen, false);
    anfitrion.almacen = QStringLiteral("2");
    EXPECT_TRUE(ctl->TeclaBusqueda(tecla::kF2));
    EXPECT_EQ(Celda(1, col::kAlmacen), "2");
    EXPECT_TRUE(datos->Bloqueada(col::kAlmacen));
    // A manual row: the product and the cost are typed.
    EXPECT_FALSE(datos->Bloqueada(col::kProducto));
    EXPECT_FALSE(datos->Bloqueada(col::kCosto));
}

TEST_P(RejillaEntradaPrueba, CantidadPorCostoQueNoCabeSeRechazaNombrandoElRenglon)
{
    // Row 0 holds 5 at 10.0000 (50.00); row 1 is a manual row whose cost is typed. An amount past
    // the column (or past the money type, once shown as 0.00) is refused where typed, the cells
    // left as they were and the row named.
    Fila(1, {"1", "B2", "B2", "2", "2", "", ""});
    struct Caso {
        const char* nombre;
        int fila, columna;
        const char* texto;
    };
    // The amount is quantity by cost. On row 0, 10,000,000,000,000 x 10 gives 100,000,000,000,000,
    // one cent over the largest amount; on row 1 a cost of 50,000,000,000,000 x 2 gives the same.
    const Caso casos[] = {
        {"cantidad past the column", 0, col::kRecibido, "10000000000000"},
        {"cantidad past the money type", 0, col::kRecibido, "99,999,999,999,999"},
        {"costo past the column", 1, col::kCosto, "50,000,000,000,000"},
        {"costo past the money type", 1, col::kCosto, "500,000,000,000,000"},
        {"costo past every amount", 1, col::kCosto, "100000000000000000000"},
        {"importe past the column", 1, col::kImporte, "100,000,000,000,000"},
        // Within the column as typed, shown and stored rounded to cents past it.
        {"importe rounded past the column", 1, col::kImporte, "99,999,999,999,999.996"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.Limpia();
        // Read before typing. A refusal must restore both cells, which also lets the next case
        // start from the same row.
        const std::string importe = Celda(c.fila, col::kImporte), valor = Celda(c.fila, c.columna);
        Cursor(c.fila, c.columna);
        Teclea(c.texto);
        datos->Tecla(tecla::kEnter);
        // The message numbers rows from 1, the grid from 0.
        EXPECT_EQ(dialogos.Cuenta(entradas::textos::RenglonExcede(c.fila + 1)), 1);
        EXPECT_EQ(Celda(c.fila, col::kImporte), importe);
        EXPECT_EQ(Celda(c.fila, c.columna), valor);
        EXPECT_EQ(datos->Col(), c.columna);
    }
    // The largest amount the column holds is taken.
    dialogos.Limpia();
    Cursor(1, col::kCosto);
    Teclea("49,999,999,999,999.99");
    datos->Tecla(tecla::kEnter);
    EXPECT_TRUE(dialogos.mostrados.empty());
    // 2 x 49,999,999,999,999.99, one cent below the limit.
    EXPECT_EQ(Celda(1, col::kImporte), "99,999,999,999,999.98");
}

// The status line when the keys come into the grid, by the cell they reach; the product and
// price cells leave what the line said.
TEST_P(RejillaEntradaPrueba, AyudaAlEntrarEnLaRejilla)
{
    const struct {
        int fila, columna;
        const char* ayuda;
    } casos[] = {
        {0, col::kAlmacen, "Clave de Almacén 1-99. Catálogo Almacén:<F2>=Alfabético,<F3>=Numérico."},
        {1, col::kAlmacen,
         "<Enter> Para terminar captura, <Supr>=Borrar Renglón. Catálogo Almacén:<F2>=Alfabético,<F3>=Numérico"},
        {0, col::kRecibido, "Indique la Cantidad recibida del producto."},
        {0, col::kPorDescuento, "Indique el % de Descuento para esta producto"},
        {0, col::kPrecioVenta, "Indique el Precio de Venta"},
        {0, col::kProducto, "antes"},
        {0, col::kCosto, "antes"},
        {0, col::kImporte, ""},
    };
    for (const auto& c : casos) {
        Cursor(c.fila, c.columna);
        // A marker text tells a cell that leaves the line alone ("antes" remains) from one that
        // clears it, as the amount does.
        anfitrion.ayuda = QStringLiteral("antes");
        ctl->AyudaAlEntrar();
        EXPECT_EQ(anfitrion.ayuda, QString::fromUtf8(c.ayuda)) << c.fila << "," << c.columna;
    }
}

// TEST_P bodies run only for an instantiated suite; without this line none of the tests above
// would execute.
PROVEXA_INSTANCIA_MOTORES(RejillaEntradaPrueba);

}  // namespace
}  // namespace provexa::pruebas
