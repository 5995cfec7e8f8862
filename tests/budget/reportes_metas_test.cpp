// The goals and activities reports over two cost centres: the plan with its costs, the
// progress per quarter and the progress in money spent by receipts and orders, each with its
// group breaks and totals; the selection lists.
#include <gtest/gtest.h>

#include "base_reportes.h"
#include "accountinglink/contexto_sesion.h"
#include "budget/reportes_metas.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// A goal description of 250 characters: the goal line and two more.
const QString kLarga = QString(103, QLatin1Char('A')) + QString(103, QLatin1Char('B')) + QString(44, QLatin1Char('C'));

// Loads a small plan of goals and activities plus the receipts and orders that spend on it;
// Imprime then runs one report and hands back its body. The expected figures of all tests come
// from the rows in SetUp, so changing an amount there moves totals and percentages in several of
// them.
class ReportesMetas : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Only cost centre 02 is added; 01, printed as PRESIDENCIA, has to exist already.
        EjecutaContable(QStringLiteral("INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) "
                                       "VALUES ('02', 'OBRAS PUBLICAS', 1, 0)"));
        // A goal is known by cost centre and number together: number 1 exists in both centres.
        // Goal 3 of centre 01 gets no activities, which the plan must leave out and the no-data
        // case relies on.
        struct Meta {
            const char* cc;
            int clave;
            QString descripcion;
            double meta;
        } const metas[] = {
            {"01", 1, kLarga, 100},
            {"01", 2, QStringLiteral("CAPACITAR AL PERSONAL"), 5},
            {"01", 3, QStringLiteral("META SIN ACTIVIDADES"), 1},
            {"02", 1, QStringLiteral("BACHEO"), 10},
        };
        for (const Meta& m : metas)
            Inserta(QStringLiteral("INSERT INTO PPT_Metas (MET_CCostos, MET_Clave, MET_Descripcion, MET_Meta) VALUES (?, ?, ?, ?)"),
                    {QString::fromLatin1(m.cc), m.clave, m.descripcion, m.meta});
        // Activity 2 of goal 01-1 is inserted before activity 1, so the printed order has to come
        // from sorting. Its description has 63 characters: the plan and the quarters report break
        // it after 57, leaving DDDFIN for the next line, while the money report fits it on one.
        struct Actividad {
            const char* cc;
            int meta, clave;
            QString descripcion;
            double eventos, costo;
            const char *meses, *responsable;
            // Events carried out in each quarter, measured against eventos for the percentage.
            double t1, t2, t3, t4;
        } const actividades[] = {
            {"01", 1, 2, QString(60, QLatin1Char('D')) + QStringLiteral("FIN"), 2, 500, "ABR", "ANA", 2, 0, 0, 0},
            {"01", 1, 1, QStringLiteral("COMPRAR PAPEL"), 4, 1000, "ENE-MAR", "JUAN", 1, 1, 0, 0},
            {"01", 2, 1, QStringLiteral("CURSO"), 10, 250.5, "MAY", "LUIS", 0, 0, 0, 0},
            {"02", 1, 1, QStringLiteral("TAPAR BACHES"), 1, 100, "JUN", "PEDRO", 1, 0, 0, 0},
        };
        for (const Actividad& a : actividades)
            Inserta(QStringLiteral("INSERT INTO PPT_Actividades (ACT_CCostos, ACT_Meta, ACT_Clave, ACT_Descripcion, "
                                   "ACT_NoEventos, ACT_Costo, ACT_Meses, ACT_Responsable, ACT_Trim1, ACT_Trim2, ACT_Trim3, "
                                   "ACT_Trim4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QString::fromLatin1(a.cc), a.meta, a.clave, a.descripcion, a.eventos, a.costo,
                     QString::fromLatin1(a.meses), QString::fromLatin1(a.responsable), a.t1, a.t2, a.t3, a.t4});

        // Spending. Receipts: 300 and 50 on activity 01-1-1 from two cost centres of level 01,
        // 25 on 02-1-1, and a cancelled receipt.
        Inserta(QStringLiteral(
            "INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_Estatus) VALUES (40, '');"
            "INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_Estatus) VALUES (41, 'B');"
            "INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_CCosto, SPD_Meta, SPD_Actividad, SPD_ImporteActual) "
            "VALUES (40, '01 02 03', 1, 1, 300);"
            "INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_CCosto, SPD_Meta, SPD_Actividad, SPD_ImporteActual) "
            "VALUES (40, '01 05 01', 1, 1, 50);"
            "INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_CCosto, SPD_Meta, SPD_Actividad, SPD_ImporteActual) "
            "VALUES (40, '02 01 01', 1, 1, 25);"
            "INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_CCosto, SPD_Meta, SPD_Actividad, SPD_ImporteActual) "
            "VALUES (41, '01 02 03', 1, 2, 999);"
            // Orders of request 200: product P1 was asked on two grid lines, 3 for activity 01-1-2
            // and 1 for 01-2-1 (merged into one order line of 116); P2 all for 01-1-2. The
            // cancelled order spends nothing.
            "INSERT INTO COM_SolicMaterialDxMetas (SMSC_Consecutivo, SMSD_Renglon, PRD_Codigo, SMSD_CCostos, "
            "SMSD_Cantidad, SMSD_Meta, SMSD_Actividad) VALUES (200, 1, 'P1', '01 02 03', 3, 1, 2);"
            "INSERT INTO COM_SolicMaterialDxMetas (SMSC_Consecutivo, SMSD_Renglon, PRD_Codigo, SMSD_CCostos, "
            "SMSD_Cantidad, SMSD_Meta, SMSD_Actividad) VALUES (200, 2, 'P1', '01 02 03', 1, 2, 1);"
            "INSERT INTO COM_SolicMaterialDxMetas (SMSC_Consecutivo, SMSD_Renglon, PRD_Codigo, SMSD_CCostos, "
            "SMSD_Cantidad, SMSD_Meta, SMSD_Actividad) VALUES (200, 3, 'P2', '01 02 03', 2, 1, 2);"
            "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, SMSC_Consecutivo, PRO_Clave, ORDC_EstatusC) VALUES (600, 200, 7, '');"
            "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, SMSC_Consecutivo, PRO_Clave, ORDC_EstatusC) VALUES (601, 200, 7, 'C');"
            "INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) VALUES (600, 1, 'P1', 116);"
            "INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) VALUES (600, 2, 'P2', 60);"
            "INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) VALUES (601, 1, 'P1', 1000)"));
    }

    // For reports over everything. The other overload takes the filter by reference, so it needs a
    // named one rather than a temporary.
    QStringList Imprime(ReporteMetas r)
    {
        FiltroMetas f;
        return Imprime(r, f);
    }
    // The filter is a reference because the report writes its lists back in normal form, which the
    // caller may then check. EXPECT_EQ is used since the fatal ASSERT macros can't stand in a
    // function that returns a value.
    QStringList Imprime(ReporteMetas r, FiltroMetas& f)
    {
        ContextoSesion ctx;
        ctx.AbreContable();
        EXPECT_EQ(ImprimirReporteMetas(ctx, r, f, QStringLiteral("Reporte de Metas y Actividades")), FinReporteMetas::Impreso);
        return Cuerpo();
    }
};

const QString kEncabezadoPlan = QStringLiteral("ACTIVIDAD DESCRIPCION NO. EVENTOS COSTO MESES RESPONSABLE");
const QString kRayaActividad = QString(131, QLatin1Char('-'));

TEST_P(ReportesMetas, PlanPorCentroDeCostoYMeta)
{
    // Goals without activities never appear; activities in their order within the goal.
    const QStringList esperado = {
        "CC: 01 - PRESIDENCIA",
        "1 " + QString(103, QLatin1Char('A')) + " 100",
        QString(103, QLatin1Char('B')),
        QString(44, QLatin1Char('C')),
        kEncabezadoPlan,
        kRayaActividad,
        "1 COMPRAR PAPEL 4 1,000.00 ENE-MAR JUAN",
        "2 " + QString(57, QLatin1Char('D')) + " 2 500.00 ABR ANA",
        "DDDFIN",
        "2 CAPACITAR AL PERSONAL 5",
        kEncabezadoPlan,
        kRayaActividad,
        "1 CURSO 10 250.50 MAY LUIS",
        "--------------",
        "TOTAL CC: 01 1,750.50",
        "CC: 02 - OBRAS PUBLICAS",
        "1 BACHEO 10",
        kEncabezadoPlan,
        kRayaActividad,
        "1 TAPAR BACHES 1 100.00 JUN PEDRO",
        "--------------",
        "TOTAL CC: 02 100.00",
        "--------------",
        "TOTAL GENERAL 1,850.50",
    };
    EXPECT_EQ(Texto(Imprime(ReporteMetas::Plan)), Texto(esperado));
}

TEST_P(ReportesMetas, AvancePorTrimestreSinTotales)
{
    // Cost centre 01 and goals "2-1", a reversed range that must still select goals 1 and 2. An
    // empty list sets no limit.
    FiltroMetas f{QStringLiteral("01"), QStringLiteral("2-1"), QString()};
    const QString encabezado =
        QStringLiteral("ACTIVIDAD DESCRIPCION NO. EVENTOS TRIM-1 TRIM-2 TRIM-3 TRIM-4 TOTAL %");
    // Quarters without events print blank, and blanks collapse, so "4 1 1 2 50.0" reads as 4
    // planned, 1 and 1 done, 2 in total, 2 / 4 = 50 %. CURSO has nothing done: its total is blank
    // too, yet the percentage prints as 0.0.
    const QStringList esperado = {
        "CC: 01 - PRESIDENCIA",
        "1 " + QString(103, QLatin1Char('A')) + " 100",
        QString(103, QLatin1Char('B')),
        QString(44, QLatin1Char('C')),
        encabezado,
        kRayaActividad,
        "1 COMPRAR PAPEL 4 1 1 2 50.0",
        "2 " + QString(57, QLatin1Char('D')) + " 2 2 2 100.0",
        "DDDFIN",
        "2 CAPACITAR AL PERSONAL 5",
        encabezado,
        kRayaActividad,
        "1 CURSO 10 0.0",
    };
    EXPECT_EQ(Texto(Imprime(ReporteMetas::AvanceTrimestres, f)), Texto(esperado));
}

TEST_P(ReportesMetas, AvanceEnImportesRepartePorCantidades)
{
    // 01-1-1: 300 + 50 of receipts (first level 01 of both cost centres); 01-1-2: 3/4 of the
    // order line of P1 (87) and the line of P2 (60); 01-2-1: 1/4 of P1 (29); cancelled
    // documents spend nothing.
    FiltroMetas f{QString(), QString(), QStringLiteral("1,2")};
    // The third list drops nothing here: the grand total still carries the full cost of 1,850.50.
    const QString encabezado = QStringLiteral("ACTIVIDAD DESCRIPCION COSTO AVANCE %");
    const QString rayas = QStringLiteral("-------------- -------------- -----");
    // The percentage of a total is taken from its sums, not averaged from its lines: 526 /
    // 1,750.50 = 30.0 for centre 01 and 551 / 1,850.50 = 29.8 overall. Activity 01-1-2 adds both
    // order shares, 87 + 60 = 147, which is 29.4 % of 500.
    const QStringList esperado = {
        "CC: 01 - PRESIDENCIA",
        "1 " + QString(103, QLatin1Char('A')) + " 100",
        QString(103, QLatin1Char('B')),
        QString(44, QLatin1Char('C')),
        encabezado,
        kRayaActividad,
        "1 COMPRAR PAPEL 1,000.00 350.00 35.0",
        "2 " + QString(60, QLatin1Char('D')) + "FIN 500.00 147.00 29.4",
        "2 CAPACITAR AL PERSONAL 5",
        encabezado,
        kRayaActividad,
        "1 CURSO 250.50 29.00 11.6",
        rayas,
        "TOTAL CC: 01 1,750.50 526.00 30.0",
        "CC: 02 - OBRAS PUBLICAS",
        "1 BACHEO 10",
        encabezado,
        kRayaActividad,
        "1 TAPAR BACHES 100.00 25.00 25.0",
        rayas,
        "TOTAL CC: 02 100.00 25.00 25.0",
        rayas,
        "TOTAL GENERAL 1,850.50 551.00 29.8",
    };
    EXPECT_EQ(Texto(Imprime(ReporteMetas::AvanceImportes, f)), Texto(esperado));
    // Nothing spent: 0.00 and 0.0 %.
    Inserta(QStringLiteral("DELETE FROM COM_VDReciboSolicPagoD WHERE SPA_Folio = 40 AND SPD_CCosto = '02 01 01'"));
    // The deleted receipt line of 25 was all that centre 02 had spent, as the order's request
    // lines all belong to 01 02 03. The activity must still be listed, with zeros instead of
    // blanks.
    f = {QStringLiteral("02"), QString(), QString()};
    EXPECT_TRUE(Imprime(ReporteMetas::AvanceImportes, f).contains(QStringLiteral("1 TAPAR BACHES 100.00 0.00 0.0")));
}

TEST_P(ReportesMetas, UnTotalDeCostosMasAllaDelImporteMaximoQuedaEnBlancoYSeAvisaUnaVez)
{
    // Eleven more activities of 90,000,000,000,000 in cost centre 02: a sum no amount holds.
    // Its cost total and the percentage over it print blank, never as 0.00; the spending keeps
    // its figure.
    for (int clave = 2; clave <= 12; ++clave)
        Inserta(QStringLiteral("INSERT INTO PPT_Actividades (ACT_CCostos, ACT_Meta, ACT_Clave, ACT_Descripcion, "
                               "ACT_NoEventos, ACT_Costo) VALUES ('02', 1, ?, 'OBRA MAYOR', 1, 90000000000000)"),
                {clave});
    // Expected total lines after blanks collapse. A blank cost leaves only the label in the plan;
    // in the money report the 25.00 that follows is the spending, with cost and percentage both
    // blank.
    const struct {
        ReporteMetas reporte;
        const char *totalCC, *totalGeneral;
    } casos[] = {
        {ReporteMetas::Plan, "TOTAL CC: 02", "TOTAL GENERAL"},
        {ReporteMetas::AvanceImportes, "TOTAL CC: 02 25.00", "TOTAL GENERAL 25.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.reporte));
        // The notices are counted per report, so those of the previous case must go first. Two
        // totals overflow in each report, the cost centre's and the grand one, but a single notice
        // is due.
        dialogos.mostrados.clear();
        // Limited to centre 02, so both totals hold the same sum: 11 x 90,000,000,000,000 plus the
        // 100 of TAPAR BACHES.
        FiltroMetas f{QStringLiteral("02"), QString(), QString()};
        const QStringList cuerpo = Imprime(c.reporte, f);
        // The body ends with cost centre total, rule and grand total. Fewer than three lines would
        // make the index size() - 3 negative.
        ASSERT_GE(cuerpo.size(), 3);
        EXPECT_EQ(cuerpo[cuerpo.size() - 3].toStdString(), c.totalCC) << Texto(cuerpo);
        EXPECT_EQ(cuerpo.last().toStdString(), c.totalGeneral) << Texto(cuerpo);
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_EQ(dialogos.mostrados[0].texto, textos_importes::kTotalExcedido);
    }
}

TEST_P(ReportesMetas, ListasNormalizadasYSinDatos)
{
    // This context opens the accounting connection, so the one inside Imprime finds it open and
    // leaves it so; the direct call further down still needs it.
    ContextoSesion ctx;
    ctx.AbreContable();
    // Centres 03 to 05 don't exist and must do no harm beside 02. Only the reversed goal range is
    // rewritten, "3-1" to "1-3"; the centres keep their order as typed.
    FiltroMetas f{QStringLiteral("03-05,02"), QStringLiteral("3-1"), QString()};
    const QStringList l = Imprime(ReporteMetas::Plan, f);
    EXPECT_EQ(f.centros, QStringLiteral("03-05,02"));
    EXPECT_EQ(f.metas, QStringLiteral("1-3"));
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.first(), QStringLiteral("CC: 02 - OBRAS PUBLICAS"));
    EXPECT_EQ(l.last(), QStringLiteral("TOTAL GENERAL 100.00"));

    // Goal 3 exists but has no activities, and that counts as no data.
    f = {QStringLiteral("01"), QStringLiteral("3"), QString()};
    EXPECT_EQ(ImprimirReporteMetas(ctx, ReporteMetas::Plan, f, QStringLiteral("Reporte de Metas y Actividades")),
              FinReporteMetas::SinDatos);
    EXPECT_FALSE(HayDocumento());
    // One message for the whole test: the plan printed before must have shown none.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("No se encontraron informacón con esos criterios, Verifique..."));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Reporte de Metas y Actividades"));
}

// Runs each test above once per parameter; the fixture's rows are loaded anew for every run.
PROVEXA_INSTANCIA_MOTORES(ReportesMetas);

}  // namespace
