// The rules of the purchasing report forms: the date range with its wide defaults and the
// auxiliary's start, the department range, the checks of the received-requests reports, the
// product range, the warehouse field, the cost-centre name of the level boxes, and the
// purchase-order log printed on each engine.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "requests/contexto_abierto.h"

#include "../budget/base_contable.cpp"
#include "budget/base_reportes.h"
#include "budget/presupuesto_disponible.h"
#include "core/sesion.h"
#include "purchasing/bitacora_ordenes.h"
#include "purchasing/filtros_reportes_compras.h"
#include "requests/base_compras.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;

namespace {

// Checks the filter rules behind the purchasing report forms, then prints the purchase-order log
// and reads it back from the PDF. The first tests need no database: they run tables of cases
// through the date range, department range, validation and SQL condition helpers. The
// ReportesComprasBD tests add warehouses and orders to the base fixture and run on each engine.
// Messages are gathered by a scripted dialog object, which has to be new or emptied before a call
// whose messages are compared. The user's warehouse and the product segments are globals, so the
// tests set them before relying on them.
TEST(RangoFechasReporteCompras, FechasAntesDe2000CuentanComoSinLimiteYElTituloNombraLasTecleadas)
{
    // A start of 31/12/1999 is searched as 01/01/1899 yet still named in the title. An end that is
    // null or 30/12/1899 is searched as 31/12/2099 and left out of the title, which then names the
    // start day alone.
    const struct {
        QDate inicial, final_, desde, hasta;
        const char* titulo;
    } casos[] = {
        {QDate(1999, 12, 31), QDate(), QDate(1899, 1, 1), QDate(2099, 12, 31), "31 de Diciembre de 1999"},
        {QDate(2026, 3, 5), QDate(2026, 3, 20), QDate(2026, 3, 5), QDate(2026, 3, 20), "5 al 20 de Marzo de 2026"},
        {QDate(2026, 3, 5), QDate(1899, 12, 30), QDate(2026, 3, 5), QDate(2099, 12, 31), "5 de Marzo de 2026"},
    };
    DialogosGuionados dialogos;
    for (const auto& c : casos) {
        const RangoFechasReporte r{c.inicial, c.final_};
        EXPECT_EQ(r.Desde(), c.desde) << c.titulo;
        EXPECT_EQ(r.Hasta(), c.hasta) << c.titulo;
        EXPECT_EQ(r.Titulo(), QString::fromUtf8(c.titulo));
        // The end day is whole, whatever time an order carries.
        const CondicionSQL cond = r.Condicion(QStringLiteral("C.ORDC_FechaELAB"));
        // The range is half open: the start is included and the upper bound is not.
        EXPECT_EQ(cond.texto, QStringLiteral("(C.ORDC_FechaELAB >= ? AND C.ORDC_FechaELAB < ?)"));
        // The bound value is midnight of the day after the end. For an end of 20 March it is 21
        // March at 00:00, so an order made at 10:30 on the 20th is still inside.
        EXPECT_EQ(cond.valores.at(1).toDateTime(), QDateTime(c.hasta.addDays(1), QTime(0, 0)));
    }
    // The product auxiliary's own start.
    EXPECT_EQ(FechaInicialAuxiliar(QDate()), QDate(1900, 1, 1));
    EXPECT_EQ(FechaInicialAuxiliar(QDate(1899, 12, 30)), QDate(1900, 1, 1));
    // Unlike the range above, the auxiliary keeps a start before 2000 as typed; only an empty date
    // or 30/12/1899 becomes 01/01/1900.
    EXPECT_EQ(FechaInicialAuxiliar(QDate(1950, 6, 1)), QDate(1950, 6, 1));
}

TEST(RangoDepartamentosCompras, ElRangoSigueALasCajasYSeOrdena)
{
    // 7 and 3 come out as 3 to 7. An empty to-box leaves the range open up to 999999, and two
    // empty boxes give 1 to 999999.
    const struct {
        int desde, hasta, inicial, final_;
    } casos[] = {{7, 3, 3, 7}, {7, 0, 7, 999999}, {7, 9, 7, 9}, {0, 0, 1, 999999}};
    for (const auto& c : casos) {
        // The object remembers the bounds between calls, so every case starts from a new one.
        RangoDepartamentos r;
        // The result tells whether a department was typed in the from-box; 0 stands for an empty
        // box.
        EXPECT_EQ(r.SaleDesde(c.desde), c.desde > 0);
        r.SaleHasta(c.hasta);
        EXPECT_EQ(r.DeptoInicial, c.inicial) << c.desde << "/" << c.hasta;
        EXPECT_EQ(r.DeptoFinal, c.final_) << c.desde << "/" << c.hasta;
    }
    // Emptying the from-box after a range sets the lower bound back to 1 and keeps the upper.
    RangoDepartamentos r;
    r.SaleDesde(4);
    r.SaleHasta(9);
    EXPECT_FALSE(r.SaleDesde(0));
    EXPECT_EQ(r.DeptoInicial, 1);
    // The 9 set before must survive; it does not go back to 999999.
    EXPECT_EQ(r.DeptoFinal, 9);
}

TEST(ValidaFiltrosSolicitudesCompras, FaltaDeAlmacenYFechasInvertidasDanAmbosMensajes)
{
    const QString kAlmacen = QStringLiteral("La Clave del Almacen es requerida");
    const QString kFechas = QStringLiteral("La Fecha Final no puede ser menor que la fecha inicial");
    const struct {
        const char* almacen;
        QDate inicial, final_;
        bool valido;
        QStringList mensajes;
    } casos[] = {
        {"", QDate(2026, 3, 9), QDate(2026, 3, 1), false, {kAlmacen, kFechas}},
        {"1", QDate(2026, 3, 9), QDate(2026, 3, 1), false, {kFechas}},
        {"", QDate(2026, 3, 1), QDate(2026, 3, 9), false, {kAlmacen}},
        {"1", QDate(2026, 3, 1), QDate(2026, 3, 9), true, {}},
        // An empty end date runs to the last date: never before the start.
        {"1", QDate(2026, 3, 1), QDate(1899, 12, 30), true, {}},
    };
    // Validation does not stop at the first problem: with no warehouse and reversed dates both
    // messages are expected, the warehouse first, since the lists are compared in order.
    for (const auto& c : casos) {
        // Built inside the loop so that each case starts with no messages from the one before.
        DialogosGuionados dialogos;
        const RangoFechasReporte r{c.inicial, c.final_};
        EXPECT_EQ(ValidaFiltrosSolicitudes(QString::fromLatin1(c.almacen), r), c.valido);
        EXPECT_EQ(dialogos.Textos(), c.mensajes);
        dialogos.Limpia();
        // The date check alone ignores the warehouse: the case with an empty warehouse and good
        // dates fails above but passes here.
        EXPECT_EQ(ValidaRangoFechas(r), !c.mensajes.contains(kFechas));
    }
}

TEST(CondicionesReportesCompras, RangoDeProductosYSegmentosDeCentroDeCosto)
{
    // The product segments are global; they are emptied so that the codes are compared whole,
    // whatever another test left there.
    gSegmentosProducto = {};
    // Codes are trimmed and a box with only spaces counts as empty. One end gives an open
    // comparison with one value; no end at all gives an empty text and no values, so there is
    // nothing to bind.
    const struct {
        const char* desde;
        const char* hasta;
        const char* texto;
        QVariantList valores;
    } casos[] = {
        {"P1", "P2", "D.PRD_Codigo BETWEEN ? AND ?", {QStringLiteral("P1"), QStringLiteral("P2")}},
        {" P1 ", "", "D.PRD_Codigo >= ?", {QStringLiteral("P1")}},
        {"", "P2", "D.PRD_Codigo <= ?", {QStringLiteral("P2")}},
        // A reversed range is left as typed.
        {"P2", "P1", "D.PRD_Codigo BETWEEN ? AND ?", {QStringLiteral("P2"), QStringLiteral("P1")}},
        {"", " ", "", {}},
    };
    for (const auto& c : casos) {
        const CondicionSQL r =
            CondicionRangoProductos(QString::fromLatin1(c.desde), QString::fromLatin1(c.hasta), QStringLiteral("D.PRD_Codigo"));
        EXPECT_EQ(r.texto, QString::fromLatin1(c.texto));
        EXPECT_EQ(r.valores, c.valores);
    }
    // A 2-3-2 mask: the segments start at 1, 4 and 8; the values are bound.
    const CondicionSQL cc = CondicionNivelesColumna({QStringLiteral("01"), QStringLiteral("005"), QStringLiteral("03")},
                                                    {2, 3, 2}, QStringLiteral("SMSD_CCostos"));
    EXPECT_TRUE(cc.texto.contains(QStringLiteral("SUBSTRING(SMSD_CCostos, 1, 2) = ?"))) << cc.texto.toStdString();
    EXPECT_TRUE(cc.texto.contains(QStringLiteral("SUBSTRING(SMSD_CCostos, 4, 3) = ?"))) << cc.texto.toStdString();
    // Each start is the previous start plus the previous length plus one for the separator: 1,
    // then 1 + 2 + 1 = 4, then 4 + 3 + 1 = 8.
    EXPECT_TRUE(cc.texto.contains(QStringLiteral("SUBSTRING(SMSD_CCostos, 8, 2) = ?"))) << cc.texto.toStdString();
    EXPECT_EQ(cc.valores, (QVariantList{QStringLiteral("01"), QStringLiteral("005"), QStringLiteral("03")}));
}

// --- With a database ---

class ReportesComprasBD : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        // The base SetUp() can skip or fail without stopping this one, so the inserts are held
        // back in that case.
        if (IsSkipped() || HasFatalFailure()) return;
        // 0 means that the user is not tied to one warehouse; a test that needs the restriction
        // sets it itself.
        gAlmacenUsuario = 0;
        gSegmentosProducto = {};
        // Warehouse 3 goes in before 2, so a default taken from the insertion order instead of the
        // lowest key would be noticed.
        Inserta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (3, 'TALLER');"
                               "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (2, 'GENERAL')"));
    }
    // Puts the global back before the base fixture closes, even when a test ended early on an
    // ASSERT, so the restriction does not reach the next test.
    void TearDown() override
    {
        gAlmacenUsuario = 0;
        PruebaReportes::TearDown();
    }

    // An order with its lines' totals.
    void OrdenBitacora(int folio, const QDate& fecha, int proveedor, const char* estatus, const QStringList& totales)
    {
        // Each order starts its filler at its own number, 1110 for folio 11 and 1120 for folio 12.
        int relleno = 1000 + folio * 10;
        // The 10:30 matters: an order on the last day of the range is listed only if that day
        // counts whole, not up to its midnight.
        ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRA"),
                                        {{QStringLiteral("SMSC_FolioORC"), folio},
                                         {QStringLiteral("ORDC_FechaELAB"), QDateTime(fecha, QTime(10, 30))},
                                         {QStringLiteral("PRO_Clave"), proveedor},
                                         {QStringLiteral("ORDC_EstatusC"), QString::fromLatin1(estatus)}},
                                        relleno));
        for (int i = 0; i < totales.size(); ++i)
            ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRAD"),
                                            {{QStringLiteral("SMSC_FolioORC"), folio},
                                             {QStringLiteral("ORDC_Renglon"), i + 1},
                                             {QStringLiteral("PRD_Codigo"), QStringLiteral("P1")},
                                             {QStringLiteral("ORDC_Total"), totales[i]}},
                                            relleno));
    }
};

TEST_P(ReportesComprasBD, AlmacenDelReporteProductosYNombreDelCentroDeCosto)
{
    // The lowest key opens the report.
    const AlmacenReporte a = AlmacenDeOmision(con);
    EXPECT_EQ(a.clave, QStringLiteral("2"));
    EXPECT_EQ(a.nombre, QStringLiteral("GENERAL"));

    // A user warehouse of 0 accepts any existing key; a user tied to 2 is refused 3 even though it
    // exists. An empty key is accepted with an empty name, and a null message means that no dialog
    // is expected.
    const struct {
        int almacenUsuario;
        const char* tecleado;
        ResultadoAlmacen resultado;
        const char* nombre;
        const char* mensaje;
    } casos[] = {
        {0, "3", ResultadoAlmacen::Aceptado, "TALLER", nullptr},
        {0, "999", ResultadoAlmacen::Rechazado, "",
         "La clave 999 del ALMACEN no existe. Favor de verificar su captura..."},
        {2, "3", ResultadoAlmacen::Rechazado, "",
         "El usuario no esta autorizado para modificar, consultar o procesar documentos en este almacén"},
        {2, "2", ResultadoAlmacen::Aceptado, "GENERAL", nullptr},
        {0, "", ResultadoAlmacen::Aceptado, "", nullptr},
    };
    for (const auto& c : casos) {
        gAlmacenUsuario = c.almacenUsuario;
        dialogos.Limpia();
        // Starting from a value that no case expects shows that the name is written every time,
        // including cleared on a rejection.
        QString nombre = QStringLiteral("antes");
        EXPECT_EQ(ValidaAlmacenReporte(con, QString::fromLatin1(c.tecleado), nombre), c.resultado) << c.tecleado;
        EXPECT_EQ(nombre, QString::fromUtf8(c.nombre));
        EXPECT_EQ(dialogos.Textos(), c.mensaje ? QStringList{QString::fromUtf8(c.mensaje)} : QStringList()) << c.tecleado;
    }
    // Ends the restriction left by the table before the remaining checks.
    gAlmacenUsuario = 0;

    dialogos.Limpia();
    const ProductoDelRango p1 = BuscaProductoRango(con, QStringLiteral(" P1 "));
    EXPECT_TRUE(p1.encontrado);
    EXPECT_EQ(p1.descripcion, QStringLiteral("PAPEL BOND"));
    const ProductoDelRango px = BuscaProductoRango(con, QStringLiteral("PX9"));
    EXPECT_FALSE(px.encontrado);
    // A missing product is reported as not found, not as a failure, so a caller can tell the two
    // apart.
    EXPECT_FALSE(px.falla);
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("No existe el PRODUCTO PX9, Verifique...")});

    // The cost centre the level boxes make (masks 2-2-2 here).
    const struct {
        // A list or a range in any level stands for several cost centres and gets the fixed name
        // with no complaint. Three empty levels give an empty name, also in silence; only a full
        // key that is not found raises noExiste.
        QStringList niveles;
        const char* nombre;
        bool noExiste;
    } centros[] = {
        {{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}, "CAJA GENERAL", false},
        {{QStringLiteral("01,02"), QString(), QString()}, "Varios Centros de Costo", false},
        {{QStringLiteral("01"), QStringLiteral("3-5"), QString()}, "Varios Centros de Costo", false},
        {{QString(), QString(), QString()}, "", false},
        {{QStringLiteral("09"), QStringLiteral("09"), QStringLiteral("09")}, "", true},
    };
    for (const auto& c : centros) {
        dialogos.Limpia();
        const NombreCCostoNiveles n = NombreCCostoDeNiveles(pruebas::ContextoAbierto().contable, c.niveles);
        EXPECT_EQ(n.nombre, QString::fromLatin1(c.nombre)) << c.niveles.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(n.noExiste, c.noExiste);
        // The message and the noExiste flag must go together: one dialog when it is set, none
        // otherwise.
        EXPECT_EQ(dialogos.Cuenta(QStringLiteral("El Centro de costo especificado no existe")), c.noExiste ? 1 : 0);
    }
}

TEST_P(ReportesComprasBD, BitacoraUnaLineaPorOrdenEnOrdenDeFolioConSuTotal)
{
    const QDate dia(2026, 3, 10);
    // Folio 12 is stored before 11, so the expected order by folio cannot come from the insertion
    // order. Its lines add up to 100.10 + 200.20 + 300.30 = 600.60.
    OrdenBitacora(12, dia, 7, "", {QStringLiteral("100.10"), QStringLiteral("200.20"), QStringLiteral("300.30")});
    OrdenBitacora(11, dia, 8, "", {QStringLiteral("50.00")});
    // Status C and folio 0 are both to be left out; their amounts, 999.00 and 888.00, occur
    // nowhere else, so finding either one in the text would give the order away.
    OrdenBitacora(13, dia, 7, "C", {QStringLiteral("999.00")});
    OrdenBitacora(0, dia, 7, "", {QStringLiteral("888.00")});
    OrdenBitacora(14, dia.addDays(1), 8, "P", {QStringLiteral("25.00")});
    // Dated 12 March, one day past the end of the range.
    OrdenBitacora(15, dia.addDays(2), 8, "T", {QStringLiteral("1.00")});

    const RangoFechasReporte rango{dia, dia.addDays(1)};
    ASSERT_EQ(ImprimeBitacoraOrdenes(con, rango), FinBitacora::Impreso);
    const QStringList lineas = LineasPdf();
    const QString todo = lineas.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("BITÁCORA DE CONTROL DE ORDENES DE COMPRA del 10 al 11 de Marzo de 2026")))
        << Texto(lineas);
    QStringList ordenes;
    for (const QString& l : lineas)
        if (l.contains(QStringLiteral("/Mar/2026"))) ordenes << l.section(QLatin1Char(' '), 0, 1);
    // The first two words of each order line are its date and folio. The title spells the month
    // out as Marzo, so the filter does not pick it up.
    EXPECT_EQ(ordenes, (QStringList{QStringLiteral("10/Mar/2026 11"), QStringLiteral("10/Mar/2026 12"),
                                    QStringLiteral("11/Mar/2026 14")}))
        << Texto(lineas);
    EXPECT_TRUE(todo.contains(QStringLiteral("10/Mar/2026 12 PAPELERA DEL NORTE 600.60"))) << Texto(lineas);
    // Three orders: 600.60 + 50.00 + 25.00 = 675.60.
    EXPECT_TRUE(todo.contains(QStringLiteral("TOTAL GENERAL: 3 675.60"))) << Texto(lineas);
    EXPECT_FALSE(todo.contains(QStringLiteral("999.00")));
    EXPECT_FALSE(todo.contains(QStringLiteral("888.00")));

    // An order whose lines sum past the money type: its amount and the total print blank
    // (never short of a line), the other orders as before, told once.
    OrdenBitacora(16, dia, 7, "", QStringList(10, QStringLiteral("99999999999999")));
    dialogos.Limpia();
    // Order 16 has ten lines of 99,999,999,999,999, which add up to 999,999,999,999,990; it is the
    // sum that does not fit, since each line could be stored.
    ASSERT_EQ(ImprimeBitacoraOrdenes(con, rango), FinBitacora::Impreso);
    const QStringList excedidas = LineasPdf();
    EXPECT_EQ(excedidas.filter(QStringLiteral("10/Mar/2026 12 PAPELERA DEL NORTE 600.60 _")).size(), 1) << Texto(excedidas);
    // The underscores come right after the supplier's name, so the amount between them is blank.
    EXPECT_EQ(excedidas.filter(QRegularExpression(QStringLiteral("^10/Mar/2026 16 PAPELERA DEL NORTE _"))).size(), 1)
        << Texto(excedidas);
    // On a string list, contains compares whole lines: the count is 4, for orders 11, 12, 14 and
    // 16, with no amount behind it.
    EXPECT_TRUE(excedidas.contains(QStringLiteral("TOTAL GENERAL: 4"))) << Texto(excedidas);
    // Both the order's sum and the general total overflow, yet one message is expected.
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_importes::kTotalExcedido});

    // Nothing in the period: the message, and no document.
    dialogos.Limpia();
    EXPECT_EQ(ImprimeBitacoraOrdenes(con, RangoFechasReporte{QDate(2025, 1, 1), QDate(2025, 1, 31)}), FinBitacora::SinDatos);
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::kSinOrdenes});
    EXPECT_FALSE(HayDocumento());
}

}  // namespace

// Stands outside the unnamed namespace, whose names are still visible in the rest of the same
// translation unit.
PROVEXA_INSTANCIA_MOTORES(ReportesComprasBD);
