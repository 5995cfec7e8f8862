// The requisitions-by-account report over one warehouse's requisitions: processed ones only,
// summed per day, account and cost centre, with the names of the first three account levels,
// the day totals, the grand total, the level filters and the period.
#include <gtest/gtest.h>

#include "base_reportes.h"
#include "accountinglink/contexto_sesion.h"
#include "budget/reporte_requisiciones.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Rule printed above a total. Every expected body ends with it and the grand total, and a day
// total has one of its own.
const QString kRayaRequisiciones = QString(18, QLatin1Char('-'));
// SetUp adds only OFICINA and PAPEL to the chart, so the name of 5101 has to be there beforehand.
// The three names stand in level order, parted by one blank once the page text is collapsed.
const QString kNombres = QStringLiteral("MATERIALES Y SUMINISTROS OFICINA PAPEL");

class ReporteRequisiciones : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone. Without this
        // check the inserts below would run against a database that was never made ready.
        if (IsSkipped() || HasFatalFailure()) return;
        // Account 5102 is left out on purpose: its line must still be printed and summed, just
        // without names.
        EjecutaContable(QStringLiteral(
            "INSERT INTO CUENTAS (CCTAS, CNOM, CNOMLARGO, CCCTO, CNAT, NIVEL, NIVELA) VALUES "
            "('5101 0001', 'OFICINA', '', 'N', 'D', 2, 0), ('5101 0001 0002', 'PAPEL', '', 'S', 'D', 3, 1)"));
        Inserta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (1, 'GENERAL');"
                               "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (2, 'TALLER')"));
        // Requisitions of warehouse 1 (format 1 unless said): two processed on 2 March, one on
        // 3 March of an account missing from the chart, one captured and one cancelled, and on
        // 4 March one of format 2 that repeats folio 1; one of warehouse 2.
        struct Requisicion {
            // Format, folio and warehouse together identify a requisition. Folio 1 occurs three
            // times below, so a report that matched on the folio alone would mix their lines and
            // dates.
            int formato, folio, almacen;
            QDate fecha;
            // Only "A" reaches the report; the empty status and "B" must stay out of lines and
            // totals.
            const char* estatus;
            int mayor;
        } const requisiciones[] = {
            {1, 1, 1, QDate(2026, 3, 2), "A", 5101}, {1, 2, 1, QDate(2026, 3, 2), "A", 5101},
            {1, 3, 1, QDate(2026, 3, 3), "A", 5102}, {1, 4, 1, QDate(2026, 3, 3), "", 5101},
            {1, 5, 1, QDate(2026, 3, 4), "B", 5101}, {2, 1, 1, QDate(2026, 3, 4), "A", 5101},
            {1, 1, 2, QDate(2026, 3, 2), "A", 5101},
        };
        for (const Requisicion& r : requisiciones)
            Inserta(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, CRQ_Fecha, "
                                   "CRQ_Estatus, CRQ_CuentaMayor) VALUES (1, ?, ?, ?, ?, ?, ?)"),
                    {r.formato, r.folio, r.almacen, r.fecha, QString::fromLatin1(r.estatus), r.mayor});
        // The lines that must not show carry 999, 888 and 777, far above the valid ones, so that
        // one slipping in is plain to see in the totals.
        struct Linea {
            int formato, folio, almacen, renglon;
            const char *cuenta, *ccosto;
            // Sub-account levels two to four as numbers, apart from the account text: 5101 0001
            // 0002 gives 1, 2, 0. The 5102 line has 7 in the last one though its text stops at the
            // third group, which lets the fourth-level filter be tested without changing what is
            // printed.
            int sub, ssub, sssub;
            double importe;
        } const lineas[] = {
            {1, 1, 1, 1, "5101 0001 0002", "01 02 03", 1, 2, 0, 100},
            {1, 1, 1, 2, "5101 0001 0002", "01 02 04", 1, 2, 0, 20},
            {1, 2, 1, 1, "5101 0001 0002", "01 02 03", 1, 2, 0, 50},
            {1, 3, 1, 1, "5102 0001 0001", "01 02 03", 1, 1, 7, 30},
            {1, 4, 1, 1, "5101 0001 0002", "01 02 03", 1, 2, 0, 999},
            {1, 5, 1, 1, "5101 0001 0002", "01 02 03", 1, 2, 0, 888},
            {2, 1, 1, 1, "5101 0001 0002", "01 02 03", 1, 2, 0, 5},
            {1, 1, 2, 1, "5101 0001 0002", "01 02 03", 1, 2, 0, 777},
        };
        for (const Linea& l : lineas)
            Inserta(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, "
                                   "DRQ_Consecutivo, PRD_Codigo, DRQ_Cuenta, DRQ_CCosto, DRQ_SubCta, DRQ_SSubCta, "
                                   "DRQ_SSSubCta, DRQ_Importe) VALUES (1, ?, ?, ?, ?, 'P1', ?, ?, ?, ?, ?, ?)"),
                    {l.formato, l.folio, l.almacen, l.renglon, QString::fromLatin1(l.cuenta),
                     QString::fromLatin1(l.ccosto), l.sub, l.ssub, l.sssub, l.importe});
    }

    // Base filter of the tests: warehouse 1, the whole of March and no account levels set, which
    // lets every account through. Each test changes only what it is about.
    FiltroRequisiciones Filtro() const
    {
        FiltroRequisiciones f;
        f.almacen = 1;
        f.textoAlmacen = QStringLiteral("0001 - GENERAL");
        f.fechaInicial = QDate(2026, 3, 1);
        f.fechaFinal = QDate(2026, 3, 31);
        return f;
    }
};

TEST_P(ReporteRequisiciones, DiasCuentasYTotales)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    // Same account on two cost centres: two lines; two requisitions on one account and cost
    // centre: one line; a day of one line has no day total.
    ASSERT_EQ(ImprimirRequisicionesPorCuenta(ctx, Filtro(), QStringLiteral("Reporte de comprometido")), FinRequisiciones::Impreso);
    const QStringList l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("DETALLE DE REQUISICIONES POR FECHA Y CUENTA DEL 1 al 31 de Marzo de 2026")))
        << l.join('\n').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("ALMACEN : 0001 - GENERAL")));
    EXPECT_TRUE(l.contains(QStringLiteral("Cuenta Nombre(s) Cuentas(s) Importe")));
    // The rule of 133 equals signs closes the page heading. If it were missing, indexOf would give
    // -1 and mid(0) would compare the heading too, hence the assertion before its use.
    const int inicio = l.indexOf(QString(133, QLatin1Char('=')));
    ASSERT_GE(inicio, 0);
    // Folios 1 and 2 give 100 + 50 = 150 on cost centre 01 02 03, and 20 stays apart on 01 02 04:
    // 170 for the day. The grand total is 170 + 30 + 5 = 205.
    const QStringList esperado = {
        "DIA: 02/03/2026",
        "5101 0001 0002 " + kNombres + " 150.00",
        "5101 0001 0002 " + kNombres + " 20.00",
        kRayaRequisiciones,
        "TOTAL DIA 170.00",
        "DIA: 03/03/2026",
        "5102 0001 0001 30.00",
        "DIA: 04/03/2026",
        "5101 0001 0002 " + kNombres + " 5.00",
        kRayaRequisiciones,
        "TOTAL GENERAL 205.00",
    };
    EXPECT_EQ(Texto(l.mid(inicio + 1)), Texto(esperado));
}

TEST_P(ReporteRequisiciones, FiltrosYPeriodo)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    struct Caso {
        const char* nombre;
        // Position in the list is the account level, first level first. An empty text leaves that
        // level open, and the list may be shorter than four. A range may come in reverse: "9-5"
        // has to find the 7 of the 5102 line.
        QStringList niveles;
        QDate inicial, final_;
        // In the first case level three drops 5102, whose third level is 1, and the period drops 4
        // March. In the last, fourth level "0" drops the 5102 line with its 7, so 3 March vanishes
        // and 170 + 5 = 175 remains.
        QStringList lineas;
    } const casos[] = {
        {"third level 2", {"", "", "2"}, QDate(2026, 3, 1), QDate(2026, 3, 3),
         {"DIA: 02/03/2026", "5101 0001 0002 " + kNombres + " 150.00", "5101 0001 0002 " + kNombres + " 20.00", kRayaRequisiciones,
          "TOTAL DIA 170.00", kRayaRequisiciones, "TOTAL GENERAL 170.00"}},
        {"fourth level 5-9 and first level 5102", {"5102", "", "", "9-5"}, QDate(2026, 3, 1), QDate(2026, 3, 31),
         {"DIA: 03/03/2026", "5102 0001 0001 30.00", kRayaRequisiciones, "TOTAL GENERAL 30.00"}},
        {"no dates: from 1900 to today", {"", "", "", "0"}, QDate(), QDate(),
         {"DIA: 02/03/2026", "5101 0001 0002 " + kNombres + " 150.00", "5101 0001 0002 " + kNombres + " 20.00", kRayaRequisiciones,
          "TOTAL DIA 170.00", "DIA: 04/03/2026", "5101 0001 0002 " + kNombres + " 5.00", kRayaRequisiciones, "TOTAL GENERAL 175.00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh filter per case, so that no levels or dates carry over from the one before.
        FiltroRequisiciones f = Filtro();
        f.nivelesCuenta = c.niveles;
        f.fechaInicial = c.inicial;
        f.fechaFinal = c.final_;
        ASSERT_EQ(ImprimirRequisicionesPorCuenta(ctx, f, QStringLiteral("Reporte de comprometido")), FinRequisiciones::Impreso);
        EXPECT_EQ(Texto(Cuerpo()), Texto(c.lineas));
    }
}

TEST_P(ReporteRequisiciones, CentavosDeLineasYTotales)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    // Warehouse 3 on one day: three accounts of half-cent and tenth-of-a-cent amounts. Each line
    // prints its own cents, halves up, and the totals are the cents of the exact sum (0.3100),
    // not the sum of the printed cents (0.32).
    Inserta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (3, 'OBRAS')"));
    Inserta(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, CRQ_Fecha, "
                           "CRQ_Estatus, CRQ_CuentaMayor) VALUES (1, 1, 1, 3, ?, 'A', 5102)"),
            {QDate(2026, 3, 6)});
    // 0.105 has no exact binary form, so rounding the raw double could give 0.10 where 0.11 is
    // due.
    const struct {
        int renglon, sssub;
        double importe;
    } lineas[] = {{1, 1, 0.105}, {2, 2, 0.105}, {3, 3, 0.1}};
    // The last group of the account comes from sssub, which makes three different accounts. On one
    // account and cost centre they would merge into a single line of 0.31 and no rounding per line
    // would be seen.
    for (const auto& l : lineas)
        Inserta(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, "
                               "DRQ_Consecutivo, PRD_Codigo, DRQ_Cuenta, DRQ_CCosto, DRQ_SubCta, DRQ_SSubCta, "
                               "DRQ_SSSubCta, DRQ_Importe) VALUES (1, 1, 1, 3, ?, 'P1', ?, '01', 1, 1, ?, ?)"),
                {l.renglon, QStringLiteral("5102 0001 0001 000%1").arg(l.sssub), l.sssub, l.importe});
    FiltroRequisiciones f = Filtro();
    f.almacen = 3;
    ASSERT_EQ(ImprimirRequisicionesPorCuenta(ctx, f, QStringLiteral("Reporte de comprometido")), FinRequisiciones::Impreso);
    EXPECT_EQ(Texto(Cuerpo()), Texto({"DIA: 06/03/2026", "5102 0001 0001 0001 0.11", "5102 0001 0001 0002 0.11",
                                      "5102 0001 0001 0003 0.10", kRayaRequisiciones, "TOTAL DIA 0.31", kRayaRequisiciones,
                                      "TOTAL GENERAL 0.31"}));
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(ReporteRequisiciones, SinDatos)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    FiltroRequisiciones f = Filtro();
    // The last requisition of warehouse 1 is of 4 March, so a period starting on the 5th finds
    // nothing.
    f.fechaInicial = QDate(2026, 3, 5);
    EXPECT_EQ(ImprimirRequisicionesPorCuenta(ctx, f, QStringLiteral("Reporte de comprometido")), FinRequisiciones::SinDatos);
    EXPECT_FALSE(HayDocumento());
    // An empty result gives one message and no document. Its text is compared letter for letter,
    // and its title is the one handed to the report.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("No se encontraron informacón con esos criterios, Verifique..."));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Reporte de comprometido"));
}

// TEST_P only defines the tests; they run once the suite is instantiated with its parameters.
PROVEXA_INSTANCIA_MOTORES(ReporteRequisiciones);

}  // namespace
