// The cancelled order lines report on each engine, read back from its printout.
#include <gtest/gtest.h>

#include "budget/base_reportes.h"
#include "purchasing/productos_cancelados.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// First day of the period; the other cancellation dates are counted from it, so moving it means
// changing the dates in the expected printout.
const QDate kDiaCancel(2026, 3, 10);

// Fills the order and cancellation tables directly, prints the report and compares the lines read
// back from the document.
class ProductosCancelados : public PruebaReportes {
protected:
    // An order of 1 March 2026 with two lines, P1 and P2. Supplier 7 is the one printed as
    // PAPELERA DEL NORTE.
    void Orden(int folio)
    {
        Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave) VALUES (?, ?, 7)"),
                {folio, QDateTime(QDate(2026, 3, 1), QTime(9, 0))});
        for (int r : {1, 2})
            Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Descripcion) "
                                   "VALUES (?, ?, ?, ?)"),
                    {folio, r, r == 1 ? QStringLiteral("P1") : QStringLiteral("P2"),
                     r == 1 ? QStringLiteral("PAPEL BOND") : QStringLiteral("TONER")});
    }
    // Quantity 2, price 5 and amount 10 are fixed, so the tax is the total less 10: "11.60" stores
    // 1.60. A total below 10 would store a negative tax.
    void Cancelacion(int folio, int renglon, const QDate& dia, const QString& motivo, const QString& por, const char* total)
    {
        Inserta(QStringLiteral("INSERT INTO COM_OrdenCompraD_DatosCancel (SMSC_FolioORC, ORDC_Renglon, DAT_Motivo, "
                               "DAT_CAncelPor, DAT_Pendiente, DAT_PUnitario, DAT_Importe, DAT_Impuesto, DAT_Total, "
                               "DAT_Fecha) VALUES (?, ?, ?, ?, 2, 5, 10, ?, ?, ?)"),
                {folio, renglon, motivo, por, QString::number(QString::fromLatin1(total).toDouble() - 10, 'f', 2),
                 QString::fromLatin1(total), QDateTime(dia, QTime(0, 0))});
    }
};

TEST_P(ProductosCancelados, UnEncabezadoPorOrdenYTotales)
{
    Orden(5);
    Orden(6);
    Orden(7);
    // Order 5: two lines cancelled on two days; the heading takes the first line's reason.
    Cancelacion(5, 2, kDiaCancel.addDays(1), QStringLiteral("SEGUNDO"), QStringLiteral("ALM GRAL"), "11.60");
    Cancelacion(5, 1, kDiaCancel, QStringLiteral("PRIMERO"), QStringLiteral("COMPRAS"), "11.60");
    // Order 6: one line cancelled twice, on the end date.
    Cancelacion(6, 1, kDiaCancel.addDays(1), QStringLiteral("DOBLE"), QStringLiteral("SERV GRAL"), "10.10");
    // A second, equal row for the same line; both must print and both count in the total.
    Cancelacion(6, 1, kDiaCancel.addDays(1), QStringLiteral("DOBLE"), QStringLiteral("SERV GRAL"), "10.10");
    // After the period.
    Cancelacion(7, 1, kDiaCancel.addDays(2), QStringLiteral("FUERA"), QStringLiteral("COMPRAS"), "99.00");

    // Both ends belong to the period: the 10th and 11th print, the 12th does not.
    ASSERT_EQ(compras::ImprimeProductosCancelados(con, kDiaCancel, kDiaCancel.addDays(1)), compras::FinReporteOrdenes::Impreso);
    const QStringList cuerpo = Cuerpo();
    // Order 5 adds 11.60 + 11.60 = 23.20, order 6 adds 10.10 + 10.10 = 20.20, and together they
    // give 43.40.
    EXPECT_EQ(cuerpo, (QStringList{"5 01/03/2026 PAPELERA DEL NORTE COMPRAS",
                                   "PRIMERO 10/03/2026",
                                   "P1 PAPEL BOND 2.00 5.00 10.00 1.60 11.60",
                                   "P2 TONER 2.00 5.00 10.00 1.60 11.60",
                                   "--------------",
                                   "TOTAL OC 23.20",
                                   "6 01/03/2026 PAPELERA DEL NORTE SERV GRAL",
                                   "DOBLE 11/03/2026",
                                   "P1 PAPEL BOND 2.00 5.00 10.00 0.10 10.10",
                                   "P1 PAPEL BOND 2.00 5.00 10.00 0.10 10.10",
                                   "--------------",
                                   "TOTAL OC 20.20",
                                   "--------------",
                                   "TOTAL GENERAL 43.40"}))
        << Texto(cuerpo);

    dialogos.Limpia();
    // No cancellation falls in this period, so there is a message and no document.
    EXPECT_EQ(compras::ImprimeProductosCancelados(con, QDate(2025, 1, 1), QDate(2025, 1, 31)), compras::FinReporteOrdenes::SinDatos);
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::kSinInformacion});
    EXPECT_FALSE(HayDocumento());
}

// Ten cancellations at about the column's largest amount: the order's and the general total do
// not fit the money type and print blank (never short of a line); each line prints whole; the
// user is told once.
TEST_P(ProductosCancelados, UnTotalQueNoCabeSeImprimeEnBlancoYSeAvisa)
{
    Orden(8);
    // Ten times 99,999,999,999,999 is 999,999,999,999,990, too much for the money type, while each
    // single line fits.
    for (int i = 0; i < 10; ++i)
        Cancelacion(8, 1, kDiaCancel, QStringLiteral("GRANDE"), QStringLiteral("COMPRAS"), "99999999999999");
    dialogos.Limpia();
    ASSERT_EQ(compras::ImprimeProductosCancelados(con, kDiaCancel, kDiaCancel), compras::FinReporteOrdenes::Impreso);
    const QStringList cuerpo = Cuerpo();
    EXPECT_EQ(cuerpo.count(QStringLiteral("P1 PAPEL BOND 2.00 5.00 10.00 99,999,999,999,989.00 99,999,999,999,999.00")), 10)
        << Texto(cuerpo);
    // On a string list, contains compares whole entries, so this finds the label only if no figure
    // follows it.
    EXPECT_TRUE(cuerpo.contains(QStringLiteral("TOTAL OC"))) << Texto(cuerpo);
    EXPECT_TRUE(cuerpo.contains(QStringLiteral("TOTAL GENERAL"))) << Texto(cuerpo);
    // Two totals overflow, yet the list holds a single notice.
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_importes::kTotalExcedido});
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(ProductosCancelados);
