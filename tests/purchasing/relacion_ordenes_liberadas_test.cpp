// The relation of released purchase orders on each engine: its filters, one row per order,
// locating a row and the printed list.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "budget/base_reportes.h"
#include "purchasing/relacion_ordenes_liberadas.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Loads seven purchase orders with three lines each before every test, then queries the relation
// and checks the rows, the searches over them and the printed lines. The filter cases go through
// Folios, which reduces a result to its order numbers, while the printing tests keep the full rows
// because they pass them on. The expected values all come from the orders loaded in SetUp, so
// changing one of those orders can alter the expected rows and the printed totals in several
// tests.
class RelacionLiberadas : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that call, so without
        // this check the inserts would still run.
        if (IsSkipped() || HasFatalFailure()) return;
        // Order 105 has the same release moment as 104, and supplier and warehouse values that
        // other listed orders share, so only its false mark keeps it out.
        struct O {
            int folio, proveedor, almacen;
            QDateTime liberada;
            bool liberadaMarca;
        } ordenes[] = {
            {101, 7, 1, QDateTime(QDate(2026, 3, 10), QTime(8, 0)), true},
            {102, 8, 1, QDateTime(QDate(2026, 3, 10), QTime(6, 30)), true},
            {103, 7, -1, QDateTime(QDate(2026, 3, 11), QTime(12, 0)), true},  // charged directly
            {104, 8, 2, QDateTime(QDate(2026, 3, 12), QTime(9, 0)), true},
            {105, 7, 1, QDateTime(QDate(2026, 3, 12), QTime(9, 0)), false},  // not released
            {106, 7, 1, QDateTime(QDate(2026, 1, 5), QTime(23, 59)), true},
            {123, 8, 1, QDateTime(QDate(2026, 3, 12), QTime(10, 0)), true},
        };
        for (const O& o : ordenes) {
            // Every order is drawn up on 2 January, so the March period case passes only if the
            // release date is what gets filtered. The release moment is bound twice, once for the
            // date column and once for the hour column.
            Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave, ORDC_EntregarEN, "
                                   "ORDC_FechaLib, ORDC_HoraLib, ORDC_Liberada) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {o.folio, QDateTime(QDate(2026, 1, 2), QTime(9, 0)), o.proveedor, o.almacen, o.liberada, o.liberada,
                     o.liberadaMarca});
            // Three lines per order.
            for (int r = 1; r <= 3; ++r)
                Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) "
                                       "VALUES (?, ?, 'P1', ?)"),
                        {o.folio, r, QStringLiteral("%1.10").arg(r * 10)});
        }
    }
    QStringList Folios(const compras::FiltroRelacionOC& f, compras::FinRelacionOC esperado = compras::FinRelacionOC::Hecha)
    {
        std::vector<compras::FilaRelacionOC> filas;
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_EQ(compras::ConsultaRelacionOC(*con, f, filas), esperado);
        QStringList r;
        for (const auto& x : filas) r << QString::number(x.folio);
        return r;
    }
};

// The lists are compared in order, so rows must come by ascending folio: 106, released in January,
// still follows 104. The hours apply to each day, not just the ends of the period, and 23:59 is
// inclusive, which keeps 106. Zero for supplier or warehouse means no restriction.
TEST_P(RelacionLiberadas, Filtros)
{
    const QDate vacia, d10(2026, 3, 10), d11(2026, 3, 11);
    struct Caso {
        const char* nombre;
        compras::FiltroRelacionOC filtro;
        QStringList folios;
    } casos[] = {
        // Empty dates are the whole range; 06:30 is outside 7 to 23:59 and the direct charge out.
        {"por omisión", {vacia, vacia, "7", "23:59", 0, 0, false}, {"101", "104", "106", "123"}},
        {"antes de 2000 vacía", {QDate(1999, 12, 31), vacia, "7", "23:59", 0, 0, false}, {"101", "104", "106", "123"}},
        {"sin horas", {vacia, vacia, "", "", 0, 0, false}, {"101", "102", "104", "106", "123"}},
        {"periodo y cargo directo", {d10, d11, "0700", "", 0, 0, true}, {"101", "103"}},
        {"almacén con cargo directo", {vacia, vacia, "", "", 0, 2, true}, {"103", "104"}},
        {"almacén sin cargo directo", {vacia, vacia, "", "", 0, 1, false}, {"101", "102", "106", "123"}},
        {"proveedor", {vacia, vacia, "", "", 8, 0, false}, {"102", "104", "123"}},
    };
    for (const Caso& c : casos) EXPECT_EQ(Folios(c.filtro), c.folios) << c.nombre << ": " << Texto(Folios(c.filtro));
    EXPECT_TRUE(Folios({vacia, vacia, "25:00", "", 0, 0, false}, compras::FinRelacionOC::HoraNoValida).isEmpty());
}

TEST_P(RelacionLiberadas, UnaFilaPorOrdenLocalizaEImprime)
{
    std::vector<compras::FilaRelacionOC> filas;
    ASSERT_EQ(compras::ConsultaRelacionOC(*con, {{}, {}, "7", "23:59", 0, 0, false}, filas), compras::FinRelacionOC::Hecha);
    // Fatal because the checks below index the rows; twelve here would mean one row per order
    // line.
    ASSERT_EQ(filas.size(), 4u);
    EXPECT_EQ(filas[0].importe, Moneda::DeDiezmilesimos(603000));  // 10.10 + 20.10 + 30.10
    EXPECT_EQ(filas[0].nombre, QStringLiteral("PAPELERA DEL NORTE"));
    EXPECT_EQ(compras::BuscaEnRelacion(filas, 2, 123), 3);
    // Column 1 is searched by supplier and the first match wins: 8 appears in rows 1 and 3.
    EXPECT_EQ(compras::BuscaEnRelacion(filas, 1, 8), 1);
    EXPECT_EQ(compras::BuscaEnRelacion(filas, 2, 999), -1);

    filas[0].folio = 123456;  // a folio of six figures prints whole
    ASSERT_TRUE(compras::ImprimeRelacionOC(filas, QDate(2026, 3, 1), QDate(2026, 3, 31),
                                           compras::OpcionesRelacionOC(0, {}, 1, QStringLiteral("GENERAL"))));
    const QStringList l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("OPCIONES DE IMPRESION: TODOS LOS PROVEEDORES, Almacén 1: GENERAL"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("123 12/MAR/2026 10:00:00 AM 60.30 00008 - FERRETERIA SUR"))) << Texto(l);
    EXPECT_TRUE(l.filter(QRegularExpression(QStringLiteral("^123456 "))).size() == 1) << Texto(l);
    // Four orders of 60.30 each.
    EXPECT_TRUE(l.contains(QStringLiteral("Total Importes: 241.20"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL DE REGISTROS: 4"))) << Texto(l);
}

// An order whose lines sum past the money type reads as no amount (never 0 or a wrapped-round
// figure): it prints blank, so does the total, and the user is told once.
TEST_P(RelacionLiberadas, UnaOrdenQueNoCabeSeImprimeSinImporteYSeAvisa)
{
    for (int r = 4; r <= 13; ++r)
        Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) "
                               "VALUES (101, ?, 'P1', '99999999999999')"),
                {r});
    std::vector<compras::FilaRelacionOC> filas;
    ASSERT_EQ(compras::ConsultaRelacionOC(*con, {{}, {}, "7", "23:59", 0, 0, false}, filas), compras::FinRelacionOC::Hecha);
    ASSERT_EQ(filas.size(), 4u);
    EXPECT_FALSE(filas[0].importe.has_value());
    EXPECT_EQ(filas[1].importe, Moneda::DeDiezmilesimos(603000));
    // Emptied after the query, so the single notice expected below must come from printing.
    dialogos.Limpia();
    ASSERT_TRUE(compras::ImprimeRelacionOC(filas, QDate(2026, 3, 1), QDate(2026, 3, 31),
                                           compras::OpcionesRelacionOC(0, {}, 0, {})));
    const QStringList l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("101 10/MAR/2026 08:00:00 AM 00007 - PAPELERA DEL NORTE"))) << Texto(l);
    // Matches a whole line, so a figure after the label would fail.
    EXPECT_TRUE(l.contains(QStringLiteral("Total Importes:"))) << Texto(l);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_importes::kTotalExcedido});
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(RelacionLiberadas);
