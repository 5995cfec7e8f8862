// The received-requests listing in its three layouts, printed on both engines and read back
// from the PDF: the days of each request's processing (to its order, its release, today, none for
// petty cash), short lines for rejected and cancelled requests, a request once whatever the
// order of its lines, the subtotal per request, and the listing without the accounting link.
#include <gtest/gtest.h>

#include "budget/base_reportes.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "purchasing/reporte_solicitudes_recibidas.h"
#include "requests/base_compras.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;

namespace {

// Fills a test database with six purchase requests and checks the printed text of the
// received-requests listing against them. SetUp() builds the name, order and release rows and then
// the requests through Solicitud(); each test takes the criteria from Marzo(), changes a few,
// prints one layout and reads the result back with Cuerpo(). A print has to succeed before
// Cuerpo() is called, so the prints use ASSERT and the text checks use EXPECT. The current day is
// passed in as this constant, which keeps the expected day counts independent of the clock.
const QDate kHoy(2026, 3, 31);

// One request line. The amount stays text up to the insert, so no binary floating point comes
// between the literal and the stored value.
struct LineaSolicitud {
    const char* cuenta;
    const char* importe;
};

class ReporteSolicitudesRecibidas : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        // A skip or a fatal failure in the base SetUp() leaves only that function, so it has to be
        // asked for here. Without this check the inserts below would run on a fixture that was not
        // prepared.
        if (IsSkipped() || HasFatalFailure()) return;
        Inserta(QStringLiteral(
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (1, 0, 'OBRAS PUBLICAS');"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (1, 3, 'BACHEO');"
            "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave) VALUES (60, '2026-03-11 00:00:00', 7);"
            "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave) VALUES (61, '2026-03-05 00:00:00', 7);"
            "INSERT INTO COM_LiberacionORDENCOMPRA (SMSC_FolioORC, COM_FechaLIBERACION) VALUES (61, '2026-03-15 00:00:00');"
            "INSERT INTO COM_LiberacionORDENCOMPRA (SMSC_FolioORC, COM_FechaLIBERACION) VALUES (60, '1900-01-01 00:00:00')"));
        // 1: ordinary, ordered on 11/03 (its release row is the not-released mark), two lines of
        //    100.00 in two accounts; 2: urgent, petty cash; 3: ordinary, ordered on 05/03 and
        //    released on 15/03; 4: a rejected contract; 5: a cancelled ordinary request of two
        //    lines; 6: not yet numbered by purchasing.
        Solicitud(1, 1, 1, 2, 1, 3, 60, {{"5101 01 001", "100.00"}, {"5101 01 002", "100.00"}});
        // The order number 9999999 is the petty-cash mark: the listing prints it in the order
        // column, with zero days and the request's own date.
        Solicitud(2, 2, 2, 1, 1, 0, 9999999, {{"5101 01 001", "50.00"}});
        // Department 5 gets no name row above, so the expected line goes straight from the
        // direction's name to PAPEL 3.
        Solicitud(3, 3, 1, 2, 1, 5, 61, {{"5101 01 002", "30.00"}});
        // Direction 2 has no name row either, which is why its group heading is expected with keys
        // and empty names.
        Solicitud(4, 4, 3, 3, 2, 0, 0, {{"5101 01 002", "10.00"}});
        Solicitud(5, 5, 1, 4, 2, 0, 0, {{"5101 01 002", "100.00"}, {"5101 01 002", "100.00"}});
        Solicitud(6, 0, 1, 1, 2, 0, 0, {{"5101 01 002", "5.00"}});
    }

    // Writes one request header and then its lines, tied by the folio. The ASSERT macros need a
    // void function and leave only this helper when they fail, so SetUp() would go on to the next
    // request; the failure is still recorded against the test.
    void Solicitud(int folio, int consecCOM, int tipo, int situacion, int direccion, int departamento, int orden,
                   const std::vector<LineaSolicitud>& lineas)
    {
        // One start date for every request makes the day counts depend on the order and release
        // rows alone: an order of 11 March gives 10 days.
        const QDateTime primero(QDate(2026, 3, 1), QTime(0, 0));
        // The 40 + folio in SMSC_FolioConcentra gives each request a number unlike its folio and
        // its order, so the column can be recognised in print: request 1 shows 41, request 3 shows
        // 43.
        ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_SolicMaterialC"),
                                        {{QStringLiteral("SMSC_Consecutivo"), folio},
                                         {QStringLiteral("SMSC_ConsecCOM"), consecCOM},
                                         {QStringLiteral("SMSC_Tipo1SolMA"), tipo},
                                         {QStringLiteral("SMSC_Situacion"), situacion},
                                         {QStringLiteral("DYD_ClaveDire"), direccion},
                                         {QStringLiteral("DYD_ClaveDepa"), departamento},
                                         {QStringLiteral("SMSC_FolioORC"), orden},
                                         {QStringLiteral("SMSC_ParaUsoEn"), 2},
                                         {QStringLiteral("SMSC_Recibio"), QStringLiteral("JUAN")},
                                         {QStringLiteral("SMSC_FolioConcentra"), 40 + folio},
                                         {QStringLiteral("SMSC_FechaSolMA"), primero},
                                         {QStringLiteral("SMSC_FechaREC"), primero}},
                                        relleno_));
        // Lines are numbered from 1 in the order given. The quantity is 1, so the same text serves
        // as unit price and amount.
        for (size_t i = 0; i < lineas.size(); ++i)
            ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_SolicMaterialD"),
                                            {{QStringLiteral("SMSC_Consecutivo"), folio},
                                             {QStringLiteral("SMSD_Renglon"), int(i) + 1},
                                             {QStringLiteral("PRD_Codigo"), QStringLiteral("P1")},
                                             {QStringLiteral("SMSD_Descripcion"), QStringLiteral("PAPEL %1").arg(folio)},
                                             {QStringLiteral("SMSD_Cuenta"), QString::fromLatin1(lineas[i].cuenta)},
                                             {QStringLiteral("SMSD_CCostos"), QStringLiteral("01 02 03")},
                                             {QStringLiteral("SMSD_Cantidad"), 1},
                                             {QStringLiteral("SMSD_PrecioUNITARIO"), QString::fromLatin1(lineas[i].importe)},
                                             {QStringLiteral("SMSD_Importe"), QString::fromLatin1(lineas[i].importe)}},
                                            relleno_));
    }

    // Criteria shared by the tests, returned by value so that each one can change its copy. The
    // range covers the whole of March 2026, and the warehouse is the 2 that Solicitud() stores in
    // SMSC_ParaUsoEn.
    static CriteriosReporteCompras Marzo()
    {
        CriteriosReporteCompras c;
        c.tipos = {false, true, true, true, true, true};
        c.fechas = {QDate(2026, 3, 1), QDate(2026, 3, 31)};
        c.almacen = 2;
        c.ordenadoPor = 0;
        return c;
    }

    int relleno_ = 3000;
};

TEST_P(ReporteSolicitudesRecibidas, TramitesDiasYPromedios)
{
    ASSERT_EQ(ImprimeSolicitudesRecibidas(con, Marzo(), ListadoSolicitudes::Tramites, kHoy), FinReporteCompras::Impreso);
    const QStringList l = Cuerpo();
    const QString todo = l.join(QLatin1Char('\n'));
    // Release row 60 holds 1900-01-01, so the count runs to the order's date: 1 to 11 March is 10
    // days. The closing line break proves that nothing follows the last column.
    EXPECT_TRUE(todo.contains(QStringLiteral("1 01/03/26 OBRAS PUBLICA BACHEO PAPEL 1 Ord JUAN 60 11/03/2026 10 0 0\n")))
        << Texto(l);
    // The direction's name is cut to its column; petty cash took no days.
    EXPECT_TRUE(todo.contains(QStringLiteral("Urg JUAN 9999999 01/03/2026 0 0 0"))) << Texto(l);
    // A real release date wins over the order's: 1 to 15 March is 14 days, where the order of 5
    // March would have given 4.
    EXPECT_TRUE(todo.contains(QStringLiteral("3 01/03/26 OBRAS PUBLICA PAPEL 3 Ord JUAN 61 15/03/2026 14 0 0"))) << Texto(l);
    // The line break right after JUAN checks that a rejected request prints neither order, date
    // nor days.
    EXPECT_TRUE(todo.contains(QStringLiteral("4 01/03/26 ** R E C H A Z A D A ** Con JUAN\n"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("5 01/03/26 ** C A N C E L A D A ** Ord JUAN\n"))) << Texto(l);
    // Request 6 carries 0 in SMSC_ConsecCOM, so this layout leaves it out; the listing by line in
    // the next test does expect it.
    EXPECT_FALSE(todo.contains(QStringLiteral("PAPEL 6"))) << Texto(l);
    // Urgent requests took no days: no line of theirs among the averages.
    EXPECT_TRUE(todo.contains(QStringLiteral("--- --- ---\n24 0 0\nPROMEDIO DE GESTION EN DIAS.\n"
                                             "Solicitudes Cantidad Dias Promedio\n"
                                             "-------------------------------------------------\n"
                                             "ORDINARIAS 2 24 12.00")))
        << Texto(l);
    EXPECT_FALSE(todo.contains(QStringLiteral("URGENTES"))) << Texto(l);

    // By account, request 1's lines are apart: it is still listed once.
    CriteriosReporteCompras c = Marzo();
    c.ordenadoPor = 2;
    ASSERT_EQ(ImprimeSolicitudesRecibidas(con, c, ListadoSolicitudes::Tramites, kHoy), FinReporteCompras::Impreso);
    const QStringList porCuenta = Cuerpo();
    EXPECT_EQ(porCuenta.filter(QStringLiteral("PAPEL 1 Ord")).size(), 1) << Texto(porCuenta);
    // The averages must not count request 1 twice either: that would make 34 days over 3 requests
    // instead of 10 + 14 = 24 over 2.
    EXPECT_TRUE(porCuenta.join(QLatin1Char('\n')).contains(QStringLiteral("ORDINARIAS 2 24 12.00"))) << Texto(porCuenta);
}

TEST_P(ReporteSolicitudesRecibidas, RenglonesConSubtotalYSinEnlace)
{
    CriteriosReporteCompras c = Marzo();
    c.tramites = false;
    ASSERT_EQ(ImprimeSolicitudesRecibidas(con, c, ListadoSolicitudes::Renglones, kHoy), FinReporteCompras::Impreso);
    const QStringList l = Cuerpo();
    const QString todo = l.join(QLatin1Char('\n'));
    // startsWith also fixes that the first direction and department open the listing. The subtotal
    // counts the lines and adds their amounts: 2 lines, 100.0 + 100.0 = 200.0.
    EXPECT_TRUE(todo.startsWith(QStringLiteral("Direccion : 0001 - OBRAS PUBLICAS\nDepartamento : 0003 - BACHEO\n"
                                               "1 1 01/03/26 5101 01 001 01 02 03 P1 PAPEL 1 1 100.0 100.0 Ord\n"
                                               "1 1 01/03/26 5101 01 002 01 02 03 P1 PAPEL 1 1 100.0 100.0 Ord\n"
                                               "------- ------------\nTotal SMS : 2 200.0\n")))
        << Texto(l);
    // One line, or cancelled: no subtotal.
    EXPECT_EQ(l.filter(QStringLiteral("Total SMS")).size(), 1) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("5 5 01/03/26 5101 01 002 01 02 03 P1 ** C A N C E L A D A **\n"))) << Texto(l);
    // Not yet numbered by purchasing (its number prints blank), still listed by line.
    EXPECT_TRUE(todo.contains(QStringLiteral("6 01/03/26 5101 01 002 01 02 03 P1 PAPEL 6 1 5.0 5.0 Ord"))) << Texto(l);
    // Keys are padded to four digits, and the heading is printed even when the names are not
    // found.
    EXPECT_TRUE(todo.contains(QStringLiteral("Direccion : 0002 -\nDepartamento : 0000 -\n4 4 01/03/26"))) << Texto(l);

    // Without the link: direction 1, every department.
    c = Marzo();
    c.direccion = 1;
    c.departamento = 0;
    ASSERT_EQ(ImprimeSolicitudesRecibidas(con, c, ListadoSolicitudes::SinEnlace, kHoy), FinReporteCompras::Impreso);
    const QStringList s = Cuerpo();
    const QString sin = s.join(QLatin1Char('\n'));
    // In this layout the account, cost centre and amounts are gone; after the quantity 1 come 41,
    // the number from SMSC_FolioConcentra, and 60, the order.
    EXPECT_TRUE(sin.contains(QStringLiteral("1 1 01/03/26 P1 PAPEL 1 1 41 60 Ord"))) << Texto(s);
    EXPECT_TRUE(sin.contains(QStringLiteral("3 3 01/03/26 P1 PAPEL 3 1 43 61 Ord"))) << Texto(s);
    EXPECT_FALSE(sin.contains(QStringLiteral("Total SMS"))) << Texto(s);
    // Department 3 alone.
    c.departamento = 3;
    ASSERT_EQ(ImprimeSolicitudesRecibidas(con, c, ListadoSolicitudes::SinEnlace, kHoy), FinReporteCompras::Impreso);
    const QString tres = Cuerpo().join(QLatin1Char('\n'));
    EXPECT_TRUE(tres.contains(QStringLiteral("PAPEL 1"))) << tres.toStdString();
    // Request 3 belongs to department 5 of the same direction, so it appears with department 0 and
    // must drop out once department 3 is asked for.
    EXPECT_FALSE(tres.contains(QStringLiteral("PAPEL 3"))) << tres.toStdString();
}

// TEST_P only defines the test bodies; this instantiation supplies the engines they run on.
PROVEXA_INSTANCIA_MOTORES(ReporteSolicitudesRecibidas);

}  // namespace
