// The stock enquiry's rules: finding a product, moving through the catalogue, the display
// (month cells of every warehouse added), the supplier tree and the kardex printout.

#include <QComboBox>
#include <QDir>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

#include "base_reportes_stock.h"
#include "core/forms/registro_formas.h"
#include "inventory/forms/consulta_inv_forma.h"
#include "inventory/forms/formas_inventario.h"
#include "inventory/reports/consulta_inv.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stabstrip.h"
#include "platform/controls/stext.h"
#include "ui/forms/btn_barra.h"

using namespace provexa;
using namespace provexa::inventario;
using namespace provexa::pruebas;

namespace {

// Adds stock balances, purchase totals and receipts for product 001 001 to the report catalogue.
// The expected figures in the tests below are worked out from these rows, so changing one means
// recalculating them.
class ConsultaInvPrueba : public PruebaReportesStock {
protected:
    void SetUp() override
    {
        PruebaReportesStock::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Period 999999 in warehouse 0 holds the product's running balance; the other periods are
        // year and month. The 99 received in the warehouse 0 row of March and the May row of
        // company 2 are decoys: adding the first would turn March's 15 into 114, and the second
        // would fill a month that must stay blank.
        Ejecuta(QStringLiteral(
            "INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, "
            "EXI_CostoActual, EXI_CantidadCompra1, EXI_ImporteOriginal1, EXI_Descuentos1, EXI_ImporteNeto1, "
            "EXI_FechaCompra1, EXI_CantidadRecibida, EXI_ImporteOriginal, EXI_Descuentos, EXI_FletesyGastos, "
            "EXI_ImporteDevuelto) VALUES (1, '001 001', 999999, 0, 12, 10.5, 4, 40, 0, 42, '2024-06-10 00:00:00', 30, "
            "300, 30, 5, 10);"
            // March in two warehouses, June in one; the month row of all warehouses is not added.
            "INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, "
            "EXI_CantidadRecibida, EXI_ImporteOriginal, EXI_Descuentos) VALUES (1, '001 001', 202403, 1, 10, 10, 100, 10);"
            "INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, "
            "EXI_CantidadRecibida, EXI_ImporteOriginal, EXI_Descuentos) VALUES (1, '001 001', 202403, 3, 5, 5, 50, 0);"
            "INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, "
            "EXI_CantidadRecibida) VALUES (1, '001 001', 202403, 0, 15, 99);"
            "INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, "
            "EXI_CantidadRecibida, EXI_ImporteOriginal, EXI_CantidadSalida) VALUES (1, '001 001', 202406, 1, 12, 4, 40, 2);"
            "INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, "
            "EXI_CantidadRecibida) VALUES (2, '001 001', 202405, 1, 7, 7)"));
        // Bought from supplier 1 in March (with two other products) and from 2 in June (alone).
        Ejecuta(QStringLiteral(
            "INSERT INTO INV_AcumComprasProveedor (EMP_Clave, PRD_Codigo, PRO_Clave, ACP_AnoMesProceso, "
            "ACP_FechaUltimaCompra, ACP_CantidadComprada, ACP_ImporteOriginal, ACP_Descuentos) VALUES "
            "(1, '001 001', 1, 999999, '2024-03-01 00:00:00', 10, 100, 10);"
            "INSERT INTO INV_AcumComprasProveedor (EMP_Clave, PRD_Codigo, PRO_Clave, ACP_AnoMesProceso, "
            "ACP_FechaUltimaCompra, ACP_CantidadComprada, ACP_ImporteOriginal, ACP_Descuentos) VALUES "
            "(1, '001 001', 2, 999999, '2024-06-10 00:00:00', 4, 40, 0)"));
        // The first line is 10 units at 10 less 10 percent, hence the subtotal of 90. The two
        // other products are there to appear as third-level rows of the supplier tree.
        Recibo(1, 1, 100, 1, "2024-03-01", {{"001 001", "10", "10", "90", "10"}, {"001 002", "2", "5", "10", "0"},
                                             {"002 001", "1", "100", "100", "0"}});
        Recibo(1, 1, 200, 2, "2024-06-10", {{"001 001", "4", "10", "40", "0"}});
        // The same folio under another format and another company: not the March receipt.
        Recibo(1, 2, 100, 1, "2024-03-02", {{"003 001", "1", "1", "1", "0"}});
        // Both decoys reuse folio 100 and supplier 1, so a join that left out the format or the
        // company would bring product 003 001 into the March branch.
        Recibo(2, 1, 100, 1, "2024-03-02", {{"003 001", "1", "1", "1", "0"}});
    }
    // The order of the fields is the order of the values in each braced line above: product,
    // quantity, unit cost, subtotal, discount percent.
    struct LineaRecibo {
        const char *producto, *cantidad, *costo, *subtotal, *descuento;
    };
    // A failed insert ends only this function, but because it is called from SetUp the fatal
    // failure also keeps the test body from running.
    void Recibo(int empresa, int forma, int folio, int proveedor, const char* fecha, std::vector<LineaRecibo> lineas)
    {
        // The time is added because the date is bound as text; header and lines must store the
        // same value, as the date is part of what they share.
        const QString f = QString::fromLatin1(fecha) + QStringLiteral(" 00:00:00");
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                                    "CEC_Fecha, PRO_Clave) VALUES (?, ?, ?, ?, ?)"),
                                     {empresa, forma, folio, f, proveedor}),
                  1);
        // The first line is number 1 here, since n is increased before it is bound.
        int n = 0;
        for (const LineaRecibo& l : lineas)
            ASSERT_EQ(con->EjecutaCambio(
                          QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                                         "DEC_Consecutivo, PRD_Codigo, DEC_Cantidad, DEC_CostoUnitario, DEC_Subtotal, "
                                         "DEC_PorDesc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {empresa, forma, folio, f, ++n, QString::fromLatin1(l.producto), QString::fromLatin1(l.cantidad),
                           QString::fromLatin1(l.costo), QString::fromLatin1(l.subtotal), QString::fromLatin1(l.descuento)}),
                      1);
    }
};

TEST_P(ConsultaInvPrueba, BusquedaYNavegacion)
{
    // The typed segments are shorter than the stored ones: 1 1 has to be completed with zeros to
    // reach 001 001.
    EXPECT_EQ(BuscaProducto(con, QStringLiteral("1 1")), QStringLiteral("001 001"));
    // A supplier's code that is no product code.
    Ejecuta(QStringLiteral("UPDATE GEN_Producto SET PRD_CodigoProveedor = 'XK-9' WHERE PRD_Codigo = '002 001'"));
    EXPECT_EQ(BuscaProducto(con, QStringLiteral("XK-9")), QStringLiteral("002 001"));
    EXPECT_EQ(BuscaProducto(con, QStringLiteral("999 9")), std::nullopt);
    // Read after all three searches, so it also shows that the two successful ones gave no
    // message.
    EXPECT_EQ(dialogos.Cuenta(kProductoNoRegistrado), 1);

    // An empty current code sorts before the whole catalogue, so next gives the first product and
    // previous gives nothing. At either end the move yields no value instead of wrapping round:
    // nothing precedes 001 001 and nothing follows 003 001.
    struct Caso {
        Navegacion n;
        const char* actual;
        std::optional<QString> esperado;
    } const casos[] = {
        {Navegacion::Primero, "", QStringLiteral("001 001")},
        {Navegacion::Ultimo, "", QStringLiteral("003 001")},
        {Navegacion::Siguiente, "", QStringLiteral("001 001")},
        {Navegacion::Anterior, "", std::nullopt},
        {Navegacion::Siguiente, "001 002", QStringLiteral("002 001")},
        {Navegacion::Anterior, "002 001", QStringLiteral("001 002")},
        {Navegacion::Anterior, "001 001", std::nullopt},
        {Navegacion::Siguiente, "003 001", std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NavegaProducto(con, c.n, QString::fromLatin1(c.actual)), c.esperado) << int(c.n) << " " << c.actual;
    EXPECT_EQ(CuentaProductos(con), 4);
}

// In the purchases grid column 1 is the last purchase, column 2 the history and each month sits at
// its number plus 2, so March is 5 and June 8. In the inventory grid the column is the month
// itself.
TEST_P(ConsultaInvPrueba, ComprasEInventarioPorMes)
{
    const auto v = MuestraProducto(ContextoSesion(), QStringLiteral("001 001"), 2024, 2024);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->etiquetas[0], QStringLiteral("BOND CARTA"));
    EXPECT_EQ(v->etiquetas[1], QStringLiteral("12"));
    EXPECT_EQ(v->etiquetas[2], QStringLiteral("250"));
    // 10.50 is the stored current cost and also what the last purchase gives, 42 / 4.
    EXPECT_EQ(v->costos[0], QStringLiteral("10.50"));
    EXPECT_EQ(v->costos[1], QStringLiteral("10.50"));
    EXPECT_EQ(v->costos[5], QStringLiteral("10/Jun/2024"));
    const auto& c = v->compras;
    // Last purchase and history.
    EXPECT_EQ(c[1][1], QStringLiteral("4"));
    // Unit cost of the last purchase, 40 / 4.
    EXPECT_EQ(c[2][1], QStringLiteral("10.00"));
    EXPECT_EQ(c[5][1], QString());  // no discount
    EXPECT_EQ(c[10][1], QStringLiteral("42.00"));
    // History discount as a percentage of the original amount: 30 / 300.
    EXPECT_EQ(c[5][2], QStringLiteral("10.00"));
    // Net of the history row: 300 - 30 of discount + 5 of freight and expenses - 10 returned =
    // 265.
    EXPECT_EQ(c[10][2], QStringLiteral("265.00"));
    // March adds both warehouses; June alone; the months between stay empty.
    EXPECT_EQ(c[1][5], QStringLiteral("15"));
    // The unit cost comes from the summed amounts, (100 + 50) / (10 + 5) = 10.
    EXPECT_EQ(c[2][5], QStringLiteral("10.00"));
    // The percentage is also taken after adding the warehouses: 10 / 150 = 6.67. Averaging the 10
    // and 0 percent of the two rows would give 5.
    EXPECT_EQ(c[5][5], QStringLiteral("6.67"));
    EXPECT_EQ(c[10][5], QStringLiteral("140.00"));
    EXPECT_EQ(c[1][8], QStringLiteral("4"));
    // Column 7 is May, where only company 2 has a row, so this loop also checks the company
    // filter.
    for (int col : {3, 4, 6, 7, 9, 14})
        for (int fila = 1; fila <= 10; ++fila) EXPECT_EQ(c[size_t(fila)][size_t(col)], QString()) << fila << "," << col;
    const auto& g = v->inventario;
    EXPECT_EQ(g[7][3], QStringLiteral("15"));
    EXPECT_EQ(g[2][3], QStringLiteral("15"));
    // The opening stock agrees with closing less received plus issued: 15 - 15 = 0 in March.
    EXPECT_EQ(g[1][3], QStringLiteral("0"));
    // June gives 12 - 4 + 2 = 10, which is not March's closing 15, so the opening stock is not
    // carried over from the previous month with data.
    EXPECT_EQ(g[1][6], QStringLiteral("10"));
    EXPECT_EQ(g[6][6], QStringLiteral("2"));
    EXPECT_EQ(g[7][5], QString());

    // Another year for the purchases only.
    const auto otro = MuestraProducto(ContextoSesion(), QStringLiteral("001 001"), 2023, 2024);
    ASSERT_TRUE(otro);
    // The third argument is the year of the purchases and the fourth that of the inventory: 2023
    // empties the first grid while the second keeps March 2024.
    EXPECT_EQ(otro->compras[1][5], QString());
    EXPECT_EQ(otro->inventario[7][3], QStringLiteral("15"));

    // Without the product's balance row: description and limits only.
    const auto sin = MuestraProducto(ContextoSesion(), QStringLiteral("003 001"), 2024, 2024);
    ASSERT_TRUE(sin);
    EXPECT_EQ(sin->etiquetas[0], QStringLiteral("DETERGENTE"));
    // Product 003 001 has no 999999 row, so its stock is blank rather than 0.
    EXPECT_EQ(sin->etiquetas[1], QString());
    EXPECT_TRUE(sin->arbol.empty());
}

// Level 1 is a supplier, level 2 a receipt of the product and level 3 another product on that
// receipt; the list is flat and the levels give its nesting.
TEST_P(ConsultaInvPrueba, ArbolDeProveedores)
{
    const auto a = ArbolProveedores(ContextoSesion(), QStringLiteral("001 001"), QStringLiteral("BOND CARTA"));
    ASSERT_TRUE(a);
    std::vector<std::pair<int, QString>> filas;
    for (const FilaArbol& f : *a) filas.emplace_back(f.nivel, f.celdas[0]);
    // The product asked for is not repeated at level 3, so the June receipt, which holds nothing
    // else, has no rows there. The list ends with an empty row of level 0.
    const std::vector<std::pair<int, QString>> esperado{
        {1, QStringLiteral("OFFICE 100% MAYOREO")},  {2, QStringLiteral("BOND CARTA")},
        {1, QStringLiteral("PAPELERIA DEL NORTE")},  {2, QStringLiteral("BOND CARTA")},
        {3, QStringLiteral("TONER NEGRO")},          {3, QStringLiteral("ESCRITORIO EJECUTIVO")},
        {0, QString()}};
    EXPECT_EQ(filas, esperado);
    ASSERT_EQ(a->size(), esperado.size());
    const auto& norte = (*a)[2].celdas;
    EXPECT_EQ(norte[3], QStringLiteral("10"));
    // Net purchases from supplier 1 in the accumulated row: 100 - 10 of discount.
    EXPECT_EQ(norte[4], QStringLiteral("90.00"));
    EXPECT_EQ(norte[5], QStringLiteral("10.00"));
    EXPECT_EQ(norte[8], QStringLiteral("10.00"));
    const auto& linea = (*a)[3].celdas;
    EXPECT_EQ(linea[1], QStringLiteral("01/03/2024"));
    EXPECT_EQ(linea[2], QStringLiteral("100"));
    // The amount before discount, 10 x 10, and not the stored subtotal of 90; the next cell holds
    // the 10 that separates them.
    EXPECT_EQ(linea[6], QStringLiteral("100.00"));
    EXPECT_EQ(linea[7], QStringLiteral("10.00"));
    EXPECT_EQ(linea[9], QStringLiteral("0.00"));
    EXPECT_EQ((*a)[5].celdas[6], QStringLiteral("100.00"));
    // Suppliers and receipts can hold children; the products of level 3 cannot.
    EXPECT_TRUE((*a)[0].nodo() && (*a)[1].nodo() && !(*a)[4].nodo());
}

// A month whose warehouse rows add up past the money type, and a receipt line whose amount does
// not fit: those cells are blank, never a smaller figure or 0.00, and the user is told once.
TEST_P(ConsultaInvPrueba, ImportesQueNoCabenEnBlanco)
{
    // Each amount fits on its own, but the ten add up to 999,999,999,999,990 before March's own
    // 150. Fewer warehouses or a smaller amount might stop reaching the limit this test depends
    // on.
    for (int almacen = 20; almacen < 30; ++almacen)
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, "
                                                    "ALM_Clave, EXI_ImporteOriginal) VALUES (1, '001 001', 202403, ?, ?)"),
                                     {almacen, QStringLiteral("99999999999999")}),
                  1);
    // Here the overflow comes from a product, 10 x 99,999,999,999,999, instead of a sum, so both
    // ways of exceeding the type are covered.
    Recibo(1, 1, 300, 1, "2024-07-01", {{"001 001", "10", "99999999999999", "1", "0"}});
    const auto v = MuestraProducto(ContextoSesion(), QStringLiteral("001 001"), 2024, 2024);
    ASSERT_TRUE(v);
    const auto& c = v->compras;
    // Only what depends on the original amount goes blank. The quantity is still 15 and the
    // discount amount in row 4 still 10.00, since the ten rows bring neither, and June is
    // untouched.
    EXPECT_EQ(c[1][5], QStringLiteral("15"));
    EXPECT_EQ(c[3][5], QString());
    EXPECT_EQ(c[4][5], QStringLiteral("10.00"));
    EXPECT_EQ(c[6][5], QString());
    EXPECT_EQ(c[10][5], QString());
    EXPECT_EQ(c[3][8], QStringLiteral("40.00"));
    // Located by folio because the position of the receipt in the flat list depends on the
    // suppliers and receipts before it.
    const auto linea = std::find_if(v->arbol.begin(), v->arbol.end(),
                                    [](const FilaArbol& f) { return f.nivel == 2 && f.celdas[2] == QLatin1String("300"); });
    // Has to be fatal: the next lines dereference the iterator.
    ASSERT_NE(linea, v->arbol.end());
    // The unit cost fits and is printed; the amount built from it is blank, and so is the
    // discount, although its percentage is 0.
    EXPECT_EQ(linea->celdas[5], QStringLiteral("99,999,999,999,999.00"));
    EXPECT_EQ(linea->celdas[6], QString());
    EXPECT_EQ(linea->celdas[7], QString());
    // The month and the receipt line both overflow within one MuestraProducto call, yet they share
    // a single message.
    EXPECT_EQ(dialogos.Cuenta(textos_importes::kTotalExcedido), 1);
}

TEST_P(ConsultaInvPrueba, KardexDelProducto)
{
    // The consecutive number also sets the day of March 2024 and the folio, so 2 means 2 March and
    // folio 52; it must therefore stay within 1 to 31.
    const auto mov = [&](int almacen, int consecutivo, int tipo, const char* cantidad, const char* importe,
                         const char* existencia, const char* costo, const char* obs) {
        ASSERT_EQ(con->EjecutaCambio(
                      QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, KAR_Consecutivo, "
                                     "KAR_Folio, KAR_Tipo, KAR_Observacion, KAR_Cantidad, KAR_Importe, KAR_Existencia, "
                                     "KAR_Costo) VALUES (1, '001 001', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {almacen, QDate(2024, 3, consecutivo), consecutivo, 50 + consecutivo, tipo, QString::fromLatin1(obs),
                       QString::fromLatin1(cantidad), QString::fromLatin1(importe), QString::fromLatin1(existencia),
                       QString::fromLatin1(costo)}),
                  1);
    };
    // Runs before any movement is written, since the fixture fills stock balances but no kardex
    // rows.
    EXPECT_EQ(ImprimeKardexProducto(ContextoSesion(), QStringLiteral("001 001")), ResultadoReporteStock::SinRegistros);
    EXPECT_EQ(dialogos.Cuenta(kSinRegistrosStock), 1);
    mov(1, 1, 1, "3", "10", "3", "3.3333", "Entrada por Compra");
    mov(1, 2, 12, "1", "3.3333", "2", "3.3333", "Salida Varias");
    // A cost adjustment: quantity 0 and amount 1 raise the cost of the 2 units to (2 x 3.3333 + 1)
    // / 2 = 3.8333. It has the same type 2 as the next movement, which does have a quantity.
    mov(1, 3, 2, "0", "1", "2", "3.8333", "Ajuste de Costo");
    mov(3, 4, 2, "2", "4", "2", "2", "Entrada Varias");
    EXPECT_EQ(ImprimeKardexProducto(ContextoSesion(), QStringLiteral("001 001")), ResultadoReporteStock::Impreso);
    const QStringList l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("ALMACEN 1")) && l.contains(QStringLiteral("ALMACEN 3"))) << LineasTexto(l);
    // Costs and amounts print with three decimals, so 3.3333 shows as 3.333 and 10 as 10.000.
    EXPECT_FALSE(l.filter(QStringLiteral("51 01/Mar/2024 Entrada por Compra 3 3.333 10.000 3 3.333")).isEmpty()) << LineasTexto(l);
    // The issue is stored with quantity 1 and printed as -1.
    EXPECT_FALSE(l.filter(QStringLiteral("52 02/Mar/2024 Salida Varias -1 3.333")).isEmpty()) << LineasTexto(l);
    // The adjustment is left out of the printout.
    EXPECT_TRUE(l.filter(QStringLiteral("Ajuste de Costo")).isEmpty()) << LineasTexto(l);
}

// The window: a code typed and Enter loads it; the toolbar moves; the tree shows its levels.
TEST_P(ConsultaInvPrueba, Ventana)
{
    ConsultaINV forma;
    forma.resize(1100, 700);
    forma.show();
    // Qt gives a widget keyboard focus only in the active window, which the setFocus calls below
    // need.
    QApplication::setActiveWindow(&forma);
    EXPECT_EQ(forma.Combo1->currentText(), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(forma.Combo1->itemText(0), QStringLiteral("2000"));
    // Both years are set before the product is loaded, because the default is the current year and
    // the data are from 2024.
    forma.Combo1->setCurrentText(QStringLiteral("2024"));
    forma.Combo2->setCurrentText(QStringLiteral("2024"));

    forma.rtxtbox1->setFocus();
    QTest::keyClicks(forma.rtxtbox1, QStringLiteral("1 1"));
    QTest::keyClick(forma.rtxtbox1, Qt::Key_Return);
    EXPECT_EQ(forma.Actual(), QStringLiteral("001 001"));
    EXPECT_EQ(forma.sLabel1[0]->Caption(), QStringLiteral("BOND CARTA"));
    EXPECT_EQ(forma.sLabel1[5]->Caption(), QStringLiteral("4"));
    EXPECT_EQ(forma.FG0->item(1, 5)->text(), QStringLiteral("15"));
    EXPECT_EQ(forma.Fg->item(7, 3)->text(), QStringLiteral("15"));
    // Of the seven rows of the tree only the two suppliers become top-level items; the closing
    // empty row hangs from the last supplier.
    ASSERT_EQ(forma.Fg2->topLevelItemCount(), 2);
    QTreeWidgetItem* norte = forma.Fg2->topLevelItem(1);
    EXPECT_EQ(norte->text(0), QStringLiteral("PAPELERIA DEL NORTE"));
    EXPECT_TRUE(norte->font(0).bold());
    ASSERT_EQ(norte->childCount(), 2);  // the line and the empty row after its products
    // The two other products of the March receipt.
    EXPECT_EQ(norte->child(0)->childCount(), 2);
    EXPECT_EQ(forma.Fg2->topLevelItem(0)->child(0)->childCount(), 0);

    // The toolbar's signals are emitted directly, so the form's response is tested without
    // depending on where the buttons are drawn.
    emit forma.BtnBarra1->btnSIGUIENTEClick();
    EXPECT_EQ(forma.sLabel1[0]->Caption(), QStringLiteral("TONER NEGRO"));
    // 001 002 has no balance row, so the tree and grids must be emptied instead of keeping the
    // figures of 001 001.
    EXPECT_EQ(forma.Fg2->topLevelItemCount(), 0);
    EXPECT_EQ(forma.FG0->item(1, 5)->text(), QString());
    emit forma.BtnBarra1->btnANTERIORClick();
    EXPECT_EQ(forma.Actual(), QStringLiteral("001 001"));
    emit forma.BtnBarra1->btnANTERIORClick();  // the first stays shown
    EXPECT_EQ(forma.Actual(), QStringLiteral("001 001"));

    // An unknown code: the message, the display cleared.
    forma.rtxtbox1->setFocus();
    // Selecting the old text makes the typed code replace it instead of being added to it.
    forma.rtxtbox1->selectAll();
    QTest::keyClicks(forma.rtxtbox1, QStringLiteral("999 9"));
    QTest::keyClick(forma.rtxtbox1, Qt::Key_Return);
    // One message in the whole test, so the earlier attempt to move before the first product gave
    // none of this kind.
    EXPECT_EQ(dialogos.Cuenta(kProductoNoRegistrado), 1);
    RegistraFormasInventario();
    for (const char* nombre : {"ConsultaINV", "Kardex", "ResumenInventario"})
        EXPECT_TRUE(FormaRegistrada(QString::fromLatin1(nombre))) << nombre;

    // A picture of the supplier tab for the documentation.
    QTest::keyClicks(forma.rtxtbox1, QString());
    // setText sends no Enter key, so the load is called explicitly on the next line.
    forma.rtxtbox1->setText(QStringLiteral("001 001"));
    forma.CargaTecleado();
    forma.sTab1->setCurrentIndex(1);
    // Without this variable no file is written. PostgreSQL runs are left out too, as they would
    // write to the same file name.
    const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS");
    if (!carpeta.isEmpty() && !EsPostgres()) {
        QDir().mkpath(carpeta);
        EXPECT_TRUE(forma.grab().save(carpeta + QStringLiteral("/ConsultaINV-proveedores.png")));
    }
}

// Instantiates the suite; the bodies of TEST_P run only for the parameters supplied this way.
PROVEXA_INSTANCIA_MOTORES(ConsultaInvPrueba);

}  // namespace
