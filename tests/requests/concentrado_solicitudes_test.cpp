// The concentrate of requests: the product summary against the stock, the generation of the
// new request with its purchasing number and the marks of its sources in one transaction, its
// cancellation, and the two printouts read back from PDF.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "core/bitacora.h"
#include "core/parametros.h"
#include "platform/printing/sesion_impresion.h"
#include "requests/base_solicitudes.h"
#include "requests/concentrado_solicitudes.h"
#include "requests/folio_solicitud.h"
#include "requests/guardado_solicitud.h"

namespace provexa::pruebas {
namespace {

namespace sol = provexa::solicitudes;

// Requests 10, 11 and 12, authorised, each with P-016 (2, 3 and 5 units); 10 also asks for
// P-001 (1 unit, no stock row) and 11 for P-002 (4 units). Unit 1 is "PIEZA".
class ConcentradoSolicitudes : public PruebaSolicitudes {
protected:
    // Leaves the data most tests count on: three requests, so a count of 3 in COM_SolicMaterialC
    // means that nothing was added, and a total of 10 units of P-016.
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        // A skip or a fatal failure inside the base SetUp returns from that function only. Without
        // this check the lines below would run against a database that may not be ready.
        if (IsSkipped() || HasFatalFailure()) return;
        // The summary, the stored lines and the printouts are all compared with the text "PIEZA".
        Ejecuta(QStringLiteral("UPDATE GEN_Unidad SET UNI_Descripcion = 'PIEZA' WHERE UNI_Clave = 1"));
        for (const auto& [folio, cantidad] : {std::pair{10, 2}, std::pair{11, 3}, std::pair{12, 5}}) {
            Cabecera c;
            c.situacion = 2;
            GuardaSolicitud(folio, c);
            GuardaLinea(folio, {1, QStringLiteral("P-016"), double(cantidad)});
        }
        GuardaLinea(10, {2, QStringLiteral("P-001"), 1});
        GuardaLinea(11, {2, QStringLiteral("P-002"), 4});
        // Stock 1 against the 4 units that request 11 asks for, so P-002 needs 3 in the summary.
        ExistenciaConcentrado(QStringLiteral("P-002"), 999999, 0, 1);
        // Other periods and warehouses are not the current stock of all warehouses.
        ExistenciaConcentrado(QStringLiteral("P-016"), 202603, 0, 100);
        // If the summary took this row or the one before it, the 10 units asked would be covered
        // by 100 and P-016 would need nothing.
        ExistenciaConcentrado(QStringLiteral("P-016"), 999999, 2, 100);
        ASSERT_TRUE(carpetaPdf_.isValid());
        pdf_ = carpetaPdf_.filePath(QStringLiteral("concentrado.pdf"));
        // The print destination is global, so from here each job of the test ends in this one
        // file.
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
    }
    void TearDown() override
    {
        // Removed before the fixture goes, because the destination points into a temporary folder
        // that is deleted with it.
        gImpresora.EstableceDestino(nullptr);
        PruebaSolicitudes::TearDown();
    }

    // Adds a stock row for company 1 and replaces none; a test that changes a product's stock has
    // to delete the earlier row first. Period 999999 with warehouse 0 is the pair the summary
    // reads.
    void ExistenciaConcentrado(const QString& producto, int periodo, int almacen, double existencia)
    {
        Inserta(QStringLiteral("INV_Existencias"), {{QStringLiteral("EMP_Clave"), 1},
                                                    {QStringLiteral("PRD_Codigo"), producto},
                                                    {QStringLiteral("EXI_AAAAMMProceso"), periodo},
                                                    {QStringLiteral("ALM_Clave"), almacen},
                                                    {QStringLiteral("EXI_ExistenciaActual"), existencia}});
    }

    // A failed summary is recorded as a test failure and comes back as an empty list, so callers
    // check the size before they index it where an empty list would break them.
    std::vector<sol::ProductoConcentrado> ResumenDe(const QList<int32_t>& folios)
    {
        const auto r = sol::ResumenConcentrado(con, folios);
        EXPECT_TRUE(r.has_value());
        return r.value_or(std::vector<sol::ProductoConcentrado>{});
    }

    // Stands for a user who has listed and processed the sources. The products are summed when
    // this is called, so a change made to a request afterwards is not in them; several tests rely
    // on that gap between processing and generating.
    sol::DatosConcentrado DatosDe(const QList<int32_t>& fuentes, int32_t folioPropuesto)
    {
        sol::DatosConcentrado d;
        d.fuentes = fuentes;
        d.productos = ResumenDe(fuentes);
        d.folioPropuesto = folioPropuesto;
        // The generation test reads these back from the new header: 4 in DYD_ClaveDire, 2 in
        // DYD_ClaveDepa, 6 in SDD_ClaveSubDire, 9 in TOD_Clave and 1 in SMSC_ParaUsoEn. The first
        // four differ from one another, so two swapped fields would show.
        d.parametros = {4, 2, 6, 9, 1};
        d.usuario = 7;
        d.agrupador = 0;
        // The 27 seconds are there on purpose: the stored times are expected cut to the minute,
        // 9:41.
        d.ahora = QDateTime(QDate(2026, 3, 12), QTime(9, 41, 27));
        return d;
    }

    // The column goes into the statement as text while the folio is bound, so an expression such
    // as COUNT(*) or COALESCE(...) works as well as a column name.
    QVariant CampoConcentrado(int folio, const char* columna)
    {
        return Valor(QStringLiteral("SELECT %1 FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?").arg(QLatin1String(columna)),
                     {folio});
    }

    // The marks of the three sources as "concentrado:folio" texts.
    QStringList MarcasConcentrado()
    {
        QStringList r;
        // A mark that was never written reads as 0 through COALESCE, so "0:0" covers both a null
        // and a released source.
        for (const int f : {10, 11, 12})
            r << QStringLiteral("%1:%2").arg(CampoConcentrado(f, "COALESCE(SMSC_Concentrado, 0)").toInt())
                     .arg(CampoConcentrado(f, "COALESCE(SMSC_FolioConcentra, 0)").toInt());
        return r;
    }

    // The printed text read back, one entry per non-empty line with its blanks collapsed.
    QStringList LineasPdfConcentrado()
    {
        QStringList r;
        // With no file there was no print job, and an empty list says so without starting
        // pdftotext.
        if (!QFile::exists(pdf_)) return r;
        QProcess p;
        // Needs the pdftotext program on the machine; if it cannot start, waitForFinished returns
        // false and the test reports it. The layout option keeps the columns of one printed row on
        // one line of text.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf_, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (!l.simplified().isEmpty()) r << l.simplified();
        // Deleted once read, so the next read cannot pick up an old printout and a later check for
        // the file tells whether a new job was started.
        QFile::remove(pdf_);
        return r;
    }

    // Owns the folder of the printout and deletes it with the fixture.
    QTemporaryDir carpetaPdf_;
    QString pdf_;
};

// Gives a failed text check the whole page to show, since contains() alone would only say false.
std::string TextoConcentrado(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

}  // namespace

// Changes only the stock of P-016 from case to case while the 10 units asked stay the same. The
// other two products act as controls and must give the same result each time.
TEST_P(ConcentradoSolicitudes, ElResumenSumaLoSolicitadoYPideLoQueLaExistenciaNoCubre)
{
    struct Caso {
        const char* nombre;
        std::optional<double> existencia;  // of P-016, period 999999, warehouse 0
        double diferencia, pedir;
    };
    // The difference is stock minus asked, and the order is the shortfall, never below 0. Stock 4
    // gives 4 - 10 = -6 and an order of 6; stock 12 gives 2 and an order of 0. A missing row
    // counts as stock 0, so all 10 are ordered.
    const Caso casos[] = {
        {"existencia 4", 4, -6, 6},
        {"existencia 12", 12, 2, 0},
        {"existencia igual a lo solicitado", 10, 0, 0},
        {"sin renglón de existencia", std::nullopt, -10, 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears the row the previous case added; the ones of other periods and warehouses stay.
        Ejecuta(QStringLiteral("DELETE FROM INV_Existencias WHERE PRD_Codigo = 'P-016' AND EXI_AAAAMMProceso = 999999 "
                               "AND ALM_Clave = 0"));
        if (c.existencia) ExistenciaConcentrado(QStringLiteral("P-016"), 999999, 0, *c.existencia);
        const auto r = ResumenDe({10, 11, 12});
        // ASSERT, because the three rows are indexed below.
        ASSERT_EQ(r.size(), 3u);
        // One row per product, by code.
        EXPECT_EQ(r[0].codigo, QStringLiteral("P-001"));
        EXPECT_EQ(r[1].codigo, QStringLiteral("P-002"));
        EXPECT_EQ(r[2].codigo, QStringLiteral("P-016"));
        EXPECT_EQ(r[2].descripcion, QStringLiteral("Engrapadora"));
        EXPECT_EQ(r[2].unidad, QStringLiteral("PIEZA"));
        // The lines of the three requests together: 2 + 3 + 5.
        EXPECT_DOUBLE_EQ(r[2].solicitados, 10);
        EXPECT_DOUBLE_EQ(r[2].existencia, c.existencia.value_or(0));
        EXPECT_DOUBLE_EQ(r[2].diferencia, c.diferencia);
        EXPECT_DOUBLE_EQ(r[2].pedir, c.pedir);
        // No stock row: all that was asked; stock 1 of 4: 3.
        EXPECT_DOUBLE_EQ(r[0].existencia, 0);
        EXPECT_DOUBLE_EQ(r[0].pedir, 1);
        EXPECT_DOUBLE_EQ(r[1].pedir, 3);
    }
    // Only the requests named take part; two lines of one product in one request add up.
    GuardaLinea(12, {2, QStringLiteral("P-016"), 0.5});
    const auto dos = ResumenDe({11, 12});
    // P-001 is gone because only request 10 asked for it, so P-016 moves from index 2 to index 1.
    ASSERT_EQ(dos.size(), 2u);
    // 3 of request 11, plus 5 and 0.5 from the two lines of request 12.
    EXPECT_DOUBLE_EQ(dos[1].solicitados, 8.5);
    EXPECT_EQ(sol::ListaFoliosConcentrado({12, 15, 20}), QStringLiteral("(12, 15, 20)"));
}

TEST_P(ConcentradoSolicitudes, UnaSumaDeCantidadesMasAllaDelImporteMaximoSeMuestraYSeImprimeNoComoCero)
{
    // Ten lines of the largest whole quantity a column holds, plus the 1 of request 10: a sum
    // no amount holds. The summary and the printout give it as the engine sums it.
    for (int renglon = 3; renglon < 13; ++renglon) GuardaLinea(12, {renglon, QStringLiteral("P-001"), 99999999999999.0});
    const auto r = ResumenDe({10, 11, 12});
    ASSERT_EQ(r.size(), 3u);
    ASSERT_EQ(r[0].codigo, QStringLiteral("P-001"));
    // Ten times 99,999,999,999,999 is 999,999,999,999,990, plus the 1 of request 10. A double
    // holds whole numbers of this size exactly, so plain equality is right here.
    EXPECT_EQ(r[0].solicitados, 999999999999991.0);
    // P-001 has no stock row, so the whole sum is to be ordered.
    EXPECT_EQ(r[0].pedir, 999999999999991.0);

    sol::DatosConcentrado d = DatosDe({10, 11, 12}, 500);
    d.productos[0].pedir = 2;  // an order of what a line can hold
    ASSERT_EQ(sol::GeneraConcentrado(ContextoSesion(), *con, d).estado, sol::ResultadoConcentrado::Generado) << UltimoError().toStdString();
    EXPECT_EQ(sol::ImprimeConcentrado(con, 500), sol::FinImpresionConcentrado::Impreso);
    const QStringList impreso = LineasPdfConcentrado();
    // The two amounts come from different places: the first is the sum over the sources, the
    // second the 2 ordered in the concentrate's own line.
    EXPECT_TRUE(impreso.contains(QStringLiteral("P-001 Papel bond PIEZA 999,999,999,999,991.000 2.000")))
        << TextoConcentrado(impreso);
}

// Follows one generation through everything it writes: the header, the lines, the purchasing
// number, the marks of the sources and the audit entry.
TEST_P(ConcentradoSolicitudes, LaGeneracionGuardaEncabezadoRenglonesConsecutivoYMarcas)
{
    // Makes 41 the highest purchasing number in use, so the new request must get 42. It also shows
    // that a request which already has such a number can still be a source.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_ConsecCOM = 41 WHERE SMSC_Consecutivo = 11"));
    // Stock 4 against 10 asked leaves 6, the quantity expected in the second line.
    ExistenciaConcentrado(QStringLiteral("P-016"), 999999, 0, 4);
    bool ok = false;
    // An empty range from the initial folio: the new request takes the initial folio.
    const int32_t propuesto = sol::SiguienteDOCTO(*con, 500, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(propuesto, 500);
    sol::DatosConcentrado d = DatosDe({10, 11, 12}, propuesto);
    d.productos[1].pedir = 0;  // P-002 left out: the lines are numbered without gaps
    const sol::ResultadoConcentrado r = sol::GeneraConcentrado(ContextoSesion(), *con, d);
    ASSERT_EQ(r.estado, sol::ResultadoConcentrado::Generado) << UltimoError().toStdString();
    EXPECT_EQ(r.folio, 500);
    // Nobody took 500 between the proposal and the generation, so the proposed folio stands.
    EXPECT_FALSE(r.folioMovido);
    EXPECT_EQ(r.consecCOM, 42);
    // Three products were summed, but the one with "Pedir" at 0 gets no line.
    EXPECT_EQ(r.lineas, 2);

    const auto rs = con->Ejecuta(QStringLiteral("SELECT * FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 500"));
    // The result is tested before EOF_() is called on it, so a failed query ends the test and is
    // not dereferenced.
    ASSERT_TRUE(rs && !rs->EOF_());
    const auto campo = [&](const char* c) { return rs->Campo(QLatin1String(c)); };
    // The new header is born in situation 2, with its purchasing number already given and no
    // order. Its own mark fields are 0: the new request is not a source of anything yet, and that
    // is what lets it join a later concentrate.
    const std::pair<const char*, QVariant> esperados[] = {
        {"SMSC_Tipo1SolMA", 1}, {"SMSC_Tipo2SolMA", 2}, {"SMSC_Situacion", 2}, {"SMSC_ConsecCOM", 42},
        {"SMSC_FolioORC", 0}, {"PRO_Clave", 0}, {"DYD_ClaveDire", 4}, {"DYD_ClaveDepa", 2}, {"SDD_ClaveSubDire", 6},
        {"TOD_Clave", 9}, {"SMSC_ParaUsoEn", 1}, {"ALM_Clave", 1}, {"SMSC_ValidaPresupuesto", 1}, {"SMSC_GSR", 0},
        {"SMSC_Concentrado", 0}, {"SMSC_FolioConcentra", 0}, {"Usuario_ID", 7}};
    for (const auto& [columna, valor] : esperados) EXPECT_EQ(campo(columna).toInt(), valor.toInt()) << columna;
    EXPECT_EQ(campo("SMSC_Observaciones").toString(), QStringLiteral("CONCENTRADO DE LAS SOLICITUDES: (10, 11, 12)"));
    // Date and time are stored in separate columns: this one carries the day at midnight, the next
    // two the same day with hour and minute.
    EXPECT_EQ(campo("SMSC_FechaSituac").toDateTime(), QDateTime(QDate(2026, 3, 12), QTime(0, 0)));
    EXPECT_EQ(campo("SMSC_HoraSituac").toDateTime(), QDateTime(QDate(2026, 3, 12), QTime(9, 41)));
    EXPECT_EQ(campo("SMSC_HoraREC").toDateTime(), QDateTime(QDate(2026, 3, 12), QTime(9, 41)));

    const auto lineas = con->Ejecuta(QStringLiteral(
        "SELECT SMSD_Renglon, PRD_Codigo, SMSD_Cantidad, SMSD_Cuenta, SMSD_CCostos, SMSD_PrecioUNITARIO, SMSD_Total, "
        "SMSD_Estatus, SMSD_UnidadM, SMSD_Descripcion FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = 500 ORDER BY SMSD_Renglon"));
    ASSERT_TRUE(lineas);
    QStringList vistas;
    for (; !lineas->EOF_(); lineas->MoveNext())
        vistas << QStringLiteral("%1 %2 %3 %4/%5 %6 %7 %8 %9 %10")
                      .arg(lineas->Campo(0).toInt())
                      .arg(lineas->Campo(1).toString())
                      .arg(lineas->Campo(2).toDouble())
                      .arg(lineas->Campo(3).toString(), lineas->Campo(4).toString())
                      .arg(lineas->Campo(5).toDouble())
                      .arg(lineas->Campo(6).toDouble())
                      .arg(lineas->Campo(7).toString(), lineas->Campo(8).toString(), lineas->Campo(9).toString());
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("1 P-001 1 SC/SC 0 0 X PIEZA Papel bond"),
                                   QStringLiteral("2 P-016 6 SC/SC 0 0 X PIEZA Engrapadora")}));
    EXPECT_EQ(MarcasConcentrado(), (QStringList{QStringLiteral("1:500"), QStringLiteral("1:500"), QStringLiteral("1:500")}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 8 AND BIT_Accion = 1 AND "
                                   "BIT_Descripcion = 'Concentrado Solicitudes No.: 500'"))
                  .toInt(),
              1);
}

TEST_P(ConcentradoSolicitudes, ElFolioSigueAlMayorDesdeElInicialYSeMueveSiOtroLoTomo)
{
    // Fills 500 to 731, so the highest folio in the range is 731 and the proposal is 732.
    for (int f = 500; f <= 731; ++f) GuardaSolicitud(f, {});
    bool ok = false;
    const int32_t propuesto = sol::SiguienteDOCTO(*con, 500, ok);
    EXPECT_EQ(propuesto, 732);
    // Every "Pedir" at 0: the request is stored with its header only.
    sol::DatosConcentrado d = DatosDe({10, 12}, propuesto);
    // With nothing to order the generation still succeeds and still marks its sources; only the
    // lines are missing.
    for (auto& p : d.productos) p.pedir = 0;
    // Another workstation stores 732 between the proposal and the generation.
    GuardaSolicitud(732, {});
    const sol::ResultadoConcentrado r = sol::GeneraConcentrado(ContextoSesion(), *con, d);
    ASSERT_EQ(r.estado, sol::ResultadoConcentrado::Generado);
    // The proposed 732 was taken in the meantime, so the generation moves on to 733 and reports it
    // in folioMovido instead of failing.
    EXPECT_EQ(r.folio, 733);
    EXPECT_TRUE(r.folioMovido);
    EXPECT_EQ(r.lineas, 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = 733")).toInt(), 0);
    // Request 11 was not among the sources, so it stays unmarked while 10 and 12 carry the folio
    // actually stored, not the one proposed.
    EXPECT_EQ(MarcasConcentrado(), (QStringList{QStringLiteral("1:733"), QStringLiteral("0:0"), QStringLiteral("1:733")}));
}

TEST_P(ConcentradoSolicitudes, ConLaFechaDeProcesoPosteriorAHoyNoSeGuardaNada)
{
    const QDate hoy(2026, 3, 12);
    // A null process date allows the generation, and so does today's; the refusal starts with the
    // first day after today.
    const std::pair<QDate, bool> casos[] = {{QDate(), true}, {hoy.addDays(-1), true}, {hoy, true}, {hoy.addDays(1), false}};
    for (const auto& [proceso, permite] : casos) EXPECT_EQ(sol::FechaProcesoPermiteConcentrado(proceso, hoy), permite);
    sol::DatosConcentrado d = DatosDe({10, 11}, 500);
    // DatosDe leaves fechaProceso unset, which is why the other tests never meet this refusal.
    d.fechaProceso = hoy.addDays(1);
    EXPECT_EQ(sol::GeneraConcentrado(ContextoSesion(), *con, d).estado, sol::ResultadoConcentrado::FechaProceso);
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialC")), 3);
    // The same data with only the date changed goes through, so the refusal came from the date and
    // from nothing else in them.
    d.fechaProceso = hoy;
    EXPECT_EQ(sol::GeneraConcentrado(ContextoSesion(), *con, d).estado, sol::ResultadoConcentrado::Generado);
}

// Breaks the marking of the sources with a trigger, so the failure comes while the transaction
// already has work in it, and then looks for anything left behind.
TEST_P(ConcentradoSolicitudes, UnaFallaDespuesDeLosRenglonesNoDejaNada)
{
    // The marks of the sources fail: header, lines and purchasing number go with them.
    if (EsPostgres()) {
        // PostgreSQL needs a function for the trigger to call, so the exception is raised there.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE FUNCTION falla_marcas_concentrado() RETURNS trigger AS $$ "
                                                "BEGIN RAISE EXCEPTION 'marcas rechazadas'; END $$ LANGUAGE plpgsql")));
        // The trigger fires only on an UPDATE that sets SMSC_Concentrado. Inserting the new header
        // and giving it a purchasing number do not touch it; marking a source does.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER falla_marcas BEFORE UPDATE OF SMSC_Concentrado ON "
                                                "COM_SolicMaterialC FOR EACH ROW EXECUTE FUNCTION falla_marcas_concentrado()")));
    } else {
        // The same failure in SQLite's form, where RAISE(ABORT) ends the statement with an error.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER falla_marcas BEFORE UPDATE OF SMSC_Concentrado ON "
                                                "COM_SolicMaterialC BEGIN SELECT RAISE(ABORT, 'marcas rechazadas'); END")));
    }
    const sol::ResultadoConcentrado r = sol::GeneraConcentrado(ContextoSesion(), *con, DatosDe({10, 11, 12}, 500));
    EXPECT_EQ(r.estado, sol::ResultadoConcentrado::Falla);
    EXPECT_FALSE(con->Errors().isEmpty());  // left for the error handler
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialC")), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = 500")).toInt(), 0);
    // None of the three requests starts with a purchasing number, so one above 0 could only be
    // left over from the failed generation.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC WHERE SMSC_ConsecCOM > 0")).toInt(), 0);
    EXPECT_EQ(MarcasConcentrado(), (QStringList{QStringLiteral("0:0"), QStringLiteral("0:0"), QStringLiteral("0:0")}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 8")).toInt(), 0);
}

TEST_P(ConcentradoSolicitudes, DeDosGeneracionesSobreLasMismasSolicitudesSoloUnaGana)
{
    // Both workstations processed the same requests; the second generates after the first.
    const auto otra = base->Abre();
    // A second connection to the same database plays the other workstation.
    ASSERT_TRUE(otra);
    const sol::DatosConcentrado primera = DatosDe({10, 11, 12}, 500);
    // Both sets are prepared before either generation runs. This one shares 11 and 12 with the
    // first and proposes the same folio, so it competes for the sources and for the number.
    const sol::DatosConcentrado segunda = DatosDe({11, 12}, 500);
    gNombreComputadora = QStringLiteral("ESTACION1");
    EXPECT_EQ(sol::GeneraConcentrado(ContextoSesion(), *con, primera).estado, sol::ResultadoConcentrado::Generado);
    gNombreComputadora = QStringLiteral("ESTACION2");
    const sol::ResultadoConcentrado r = sol::GeneraConcentrado(ContextoSesion(), *otra, segunda);
    // The station name is a global, so it is put back before the rest of the test goes on.
    gNombreComputadora = QStringLiteral("ESTACION1");
    EXPECT_EQ(r.estado, sol::ResultadoConcentrado::FuentesNoDisponibles);
    EXPECT_FALSE(otra->EnTransaccion());
    // Nothing of the second is stored: no request 501, no second purchasing number.
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialC")), 4);
    // The one purchasing number above 0 belongs to concentrate 500.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC WHERE SMSC_ConsecCOM > 0")).toInt(), 1);
    // The losing generation did not take over 11 and 12: they still point to the first
    // concentrate.
    EXPECT_EQ(MarcasConcentrado(), (QStringList{QStringLiteral("1:500"), QStringLiteral("1:500"), QStringLiteral("1:500")}));
    // A source deleted meanwhile also leaves the count short.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Concentrado = 0, SMSC_FolioConcentra = 0"));
    // The lines go before their header, so that no line is left without its request.
    Ejecuta(QStringLiteral("DELETE FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = 12"));
    Ejecuta(QStringLiteral("DELETE FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 12"));
    // 12 is named as a source but no longer exists. Only 10 can be marked, one short of the two
    // sources given, and that is enough to refuse the whole generation.
    EXPECT_EQ(sol::GeneraConcentrado(ContextoSesion(), *con, DatosDe({10, 12}, 501)).estado, sol::ResultadoConcentrado::FuentesNoDisponibles);
    // The three left are 10, 11 and concentrate 500.
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialC")), 3);
}

TEST_P(ConcentradoSolicitudes, UnaFuenteQueYaNoCalificaAlGenerarNoDejaNadaGuardado)
{
    // The three sources were listed and processed; then another workstation acts on 11. The
    // generation judges each source again as it marks it.
    struct Caso {
        const char* nombre;
        const char* cambio;  // what the other workstation did to request 11
        bool conFiltro;      // generated with the filters of the listing
    };
    // Each change goes into an UPDATE of request 11 alone. The first seven disqualify it with no
    // filter at all; the type and the attendant count only when the filter of the listing is
    // passed on, which is why the last two set conFiltro.
    const Caso casos[] = {
        {"recibió orden de compra", "SMSC_FolioORC = 123", false},
        {"concluida por caja chica", "SMSC_FolioORC = 9999999", false},
        {"concluida como sólo cotización", "SMSC_FolioORC = 8888888", false},
        {"cancelada", "SMSC_Situacion = 4", false},
        {"rechazada", "SMSC_Situacion = 3", false},
        {"de vuelta en valoración", "SMSC_Situacion = 1", false},
        {"tomada por otro concentrado", "SMSC_Concentrado = 1, SMSC_FolioConcentra = 900", false},
        {"ya no es del tipo listado", "SMSC_Tipo1SolMA = 2", true},
        {"ya no la atiende la persona listada", "SMSC_Recibio = 'LUIS PEREZ'", true},
    };
    // Made to match exactly what comoSeListaron writes: type 1, March 10 at 9:30 and attendant
    // "ANA LOPEZ". The name is given as "Ana", so part of the attendant's name in another case is
    // enough.
    sol::FiltroListado filtro;
    filtro.tipos[1] = true;
    filtro.fechaInicial = QDate(2026, 3, 10);
    filtro.fechaFinal = QDate(2026, 3, 10);
    filtro.horaInicial = QStringLiteral("0800");
    filtro.horaFinal = QStringLiteral("1800");
    filtro.direccion = 3;
    filtro.persona = QStringLiteral("Ana");
    // Puts all requests back to a state in which they qualify, and undoes the change of the
    // previous case. An ASSERT inside the lambda leaves only the lambda, not the test.
    const auto comoSeListaron = [&] {
        ASSERT_GE(con->EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Situacion = 2, SMSC_Tipo1SolMA = 1, "
                                                    "SMSC_FolioORC = 0, SMSC_Concentrado = 0, SMSC_FolioConcentra = 0, "
                                                    "SMSC_Recibio = 'ANA LOPEZ', SMSC_FechaSituac = ?, SMSC_HoraSituac = ?"),
                                     {QDateTime(QDate(2026, 3, 10), QTime(0, 0)), QDateTime(QDate(2026, 3, 10), QTime(9, 30))}),
                  0);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        comoSeListaron();
        // Taken before the change to 11, as on a screen that still shows the old listing.
        sol::DatosConcentrado d = DatosDe({10, 11, 12}, 500);
        if (c.conFiltro) d.filtro = filtro;
        // The change is already stored when the generation starts, so the check has to read the
        // row as it is now and not trust the processed data.
        Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET %1 WHERE SMSC_Consecutivo = 11").arg(QLatin1String(c.cambio)));
        const sol::ResultadoConcentrado r = sol::GeneraConcentrado(ContextoSesion(), *con, d);
        EXPECT_EQ(r.estado, sol::ResultadoConcentrado::FuentesNoDisponibles);
        // Only the request that changed is named; 10 and 12 still qualify and must not appear in
        // the list.
        EXPECT_EQ(r.noDisponibles, QList<int32_t>{11});
        EXPECT_FALSE(con->EnTransaccion());
        // No half-saved concentrate: no header, lines, purchasing number, marks or audit.
        EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialC")), 3);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = 500")).toInt(), 0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC WHERE SMSC_ConsecCOM > 0")).toInt(), 0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC WHERE SMSC_FolioConcentra = 500")).toInt(), 0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 8")).toInt(), 0);
    }
    // Nothing was consumed: once the sources qualify, the concentrate takes the folio and the
    // number the refused one would have taken, also when generated with the listing's filters.
    comoSeListaron();
    sol::DatosConcentrado d = DatosDe({10, 11, 12}, 500);
    // Shows that the filter itself does not refuse sources that still match it, which the two
    // filtered cases above could not prove.
    d.filtro = filtro;
    const sol::ResultadoConcentrado r = sol::GeneraConcentrado(ContextoSesion(), *con, d);
    ASSERT_EQ(r.estado, sol::ResultadoConcentrado::Generado) << UltimoError().toStdString();
    EXPECT_EQ(r.folio, 500);
    // No request had a purchasing number and the refused generations used none up, so the first
    // one given is 1.
    EXPECT_EQ(r.consecCOM, 1);
    EXPECT_EQ(MarcasConcentrado(), (QStringList{QStringLiteral("1:500"), QStringLiteral("1:500"), QStringLiteral("1:500")}));
}

TEST_P(ConcentradoSolicitudes, UnaOrdenQueOtraEstacionGuardaMientrasSeGeneraSeVeAlMarcar)
{
    // Another workstation is giving 11 its order when the generation starts: the generation
    // waits for that change to end and judges 11 as it is then.
    const std::pair<bool, sol::ResultadoConcentrado::Estado> casos[] = {
        {true, sol::ResultadoConcentrado::FuentesNoDisponibles},
        {false, sol::ResultadoConcentrado::Generado},
    };
    for (const auto& [confirma, estado] : casos) {
        SCOPED_TRACE(confirma ? "la orden se confirma" : "la orden se deshace");
        // Removes the concentrate that an earlier round may have stored, lines first, and frees
        // the sources, so that both rounds start alike.
        Ejecuta(QStringLiteral("DELETE FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = 500"));
        Ejecuta(QStringLiteral("DELETE FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 500"));
        Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FolioORC = 0, SMSC_Concentrado = 0, SMSC_FolioConcentra = 0"));
        const sol::DatosConcentrado d = DatosDe({10, 11, 12}, 500);
        const auto otra = base->Abre();
        // The order is written inside an open transaction, so it is pending and not yet visible as
        // a final value when the generation begins.
        ASSERT_TRUE(otra && otra->BeginTrans());
        ASSERT_EQ(otra->EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FolioORC = 123 WHERE SMSC_Consecutivo = 11")),
                  1);
        sol::ResultadoConcentrado r;
        const ContextoSesion ctx;  // the session's, made where the work starts
        // The generation gets a thread because it may block on the pending change, and a
        // connection of its own because otra is busy with its transaction. What it captures by
        // reference stays alive until the join.
        std::thread generacion([&] {
            auto propia = base->Abre();
            if (!propia) return;
            r = sol::GeneraConcentrado(ctx, *propia, d);
            propia->Cierra();
        });
        // Gives the generation time to reach the row being changed. The expected results do not
        // depend on the timing: if the thread is slow and starts after the commit or the rollback,
        // it finds the final value directly.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        if (confirma) EXPECT_TRUE(otra->CommitTrans());
        else otra->RollbackTrans();
        // r is written by the thread, so it may be read only after the join.
        generacion.join();
        otra->Cierra();
        EXPECT_EQ(r.estado, estado);
        const bool generado = estado == sol::ResultadoConcentrado::Generado;
        EXPECT_EQ(r.noDisponibles, generado ? QList<int32_t>{} : QList<int32_t>{11});
        // Four rows when the concentrate was stored, and the three sources alone when it was
        // refused.
        EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialC")), generado ? 4 : 3);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC WHERE SMSC_FolioConcentra = 500")).toInt(),
                  generado ? 3 : 0);
        EXPECT_EQ(CampoConcentrado(11, "SMSC_FolioORC").toInt(), confirma ? 123 : 0);
    }
}

// Both savers need row 11 and the next purchasing number. If the generation held the number while
// it waited for the row, and the other station held the row while it waited for the number,
// neither could end.
TEST_P(ConcentradoSolicitudes, UnaFuenteQueOtraEstacionEnviaACompraMientrasSeGeneraNoTrabaNingunGuardado)
{
    // Another workstation is saving 11 and, having written its row, then takes its purchasing
    // number while the generation waits to mark 11: both saves end, one after the other, and
    // each purchasing number is given once.
    const sol::DatosConcentrado d = DatosDe({10, 11, 12}, 500);
    const auto otra = base->Abre();
    ASSERT_TRUE(otra && otra->BeginTrans());
    // Row 11 stays held by this transaction until the commit below.
    ASSERT_EQ(otra->EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Recibio = 'COMPRAS' WHERE SMSC_Consecutivo = 11")),
              1);
    sol::ResultadoConcentrado r;
    const ContextoSesion ctx;  // the session's, made where the work starts
    std::thread generacion([&] {
        auto propia = base->Abre();
        if (!propia) return;
        r = sol::GeneraConcentrado(ctx, *propia, d);
        propia->Cierra();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Asked for only now, with row 11 written and the generation given time to be waiting for it;
    // this is the order of steps that could lock the two against each other.
    const int32_t numero = sol::AsignaConsecutivoCOM(*otra, 11, d.ahora);
    // Commits only when a number was obtained; otherwise the row is let go by the rollback, so the
    // waiting thread can end and the join does not hang.
    const bool guardada = numero > 0 && otra->CommitTrans();
    if (!guardada) otra->RollbackTrans();
    generacion.join();
    otra->Cierra();
    EXPECT_TRUE(guardada);
    // The other station changed the attendant and the purchasing number of 11, and neither
    // disqualifies a source when no filter is given.
    EXPECT_EQ(r.estado, sol::ResultadoConcentrado::Generado);
    EXPECT_EQ(MarcasConcentrado(), (QStringList{QStringLiteral("1:500"), QStringLiteral("1:500"), QStringLiteral("1:500")}));
    EXPECT_EQ(CampoConcentrado(11, "SMSC_ConsecCOM").toInt(), numero);
    EXPECT_EQ(CampoConcentrado(500, "SMSC_ConsecCOM").toInt(), r.consecCOM);
    // Each side read back the number it was told, and the two differ, so the number was not handed
    // out twice.
    EXPECT_NE(numero, r.consecCOM);
}

TEST_P(ConcentradoSolicitudes, ElAvisoDeFuentesNoDisponiblesPideListarDeNuevo)
{
    // Three forms of the opening: one folio, several joined by commas, and none, for when it is
    // not known which source failed.
    const std::pair<QList<int32_t>, QString> casos[] = {
        {{11}, QStringLiteral("No se generó el concentrado porque estas solicitudes ya no pueden concentrarse: 11. ")},
        {{11, 14}, QStringLiteral("No se generó el concentrado porque estas solicitudes ya no pueden concentrarse: 11, 14. ")},
        {{}, QStringLiteral("No se generó el concentrado porque alguna de las solicitudes procesadas ya no puede concentrarse. ")},
    };
    for (const auto& [folios, inicio] : casos) {
        const QString m = sol::MensajeFuentesNoDisponibles(folios);
        EXPECT_TRUE(m.startsWith(inicio)) << m.toStdString();
        EXPECT_TRUE(m.endsWith(QStringLiteral("Liste las solicitudes de nuevo y vuelva a procesar."))) << m.toStdString();
    }
}

// Checks the text built for the observations column on its own, at its limit and beyond it, and
// then stores one that had to be shortened.
TEST_P(ConcentradoSolicitudes, LasObservacionesDeMuchasFuentesCabenEnSuColumnaConFoliosEnteros)
{
    const QString prefijo = QStringLiteral("CONCENTRADO DE LAS SOLICITUDES: (");
    // Gives n consecutive folios, so the expected folio at any position is known.
    const auto fuentesDesde = [](int32_t primero, int n) {
        QList<int32_t> f;
        for (int i = 0; i < n; ++i) f << primero + i;
        return f;
    };
    // The whole list when it fits, up to the last character of the column.
    EXPECT_EQ(sol::ObservacionesConcentrado({12, 15, 20}), QStringLiteral("CONCENTRADO DE LAS SOLICITUDES: (12, 15, 20)"));
    // Sized to fill the column exactly. The text before the list has 32 characters; the digits are
    // 120 x 6 + 1 + 3 = 724, the 121 separators take 242 and the parentheses 2, so the total is 32
    // + 968 = 1000.
    const QList<int32_t> justas = fuentesDesde(100001, 120) + QList<int32_t>{9, 999};
    // Guards the example itself: if the fixed text changed its length, the case would no longer
    // sit on the limit.
    ASSERT_EQ((sol::textos::concentrado::kObservaciones + sol::ListaFoliosConcentrado(justas)).size(), 1000);
    EXPECT_EQ(sol::ObservacionesConcentrado(justas), sol::textos::concentrado::kObservaciones + sol::ListaFoliosConcentrado(justas));

    struct Caso {
        int32_t primero;
        int n;
    };
    // 125 folios just miss fitting whole: 1032 characters. Shortened, 120 folios and " Y 5 MÁS)"
    // fill exactly 1000. With 200 folios the count left over takes two digits, so only 119 fit,
    // followed by " Y 81 MÁS)". The run from 7 mixes folios of one, two and three digits, and the
    // last width tried is seven.
    for (const Caso c : {Caso{100001, 200}, Caso{7, 400}, Caso{1000000, 1000}, Caso{100001, 125}}) {
        SCOPED_TRACE(c.n);
        const QList<int32_t> fuentes = fuentesDesde(c.primero, c.n);
        const QString t = sol::ObservacionesConcentrado(fuentes);
        EXPECT_LE(t.size(), sol::kAnchoObservacionesConcentrado);
        ASSERT_TRUE(t.startsWith(prefijo)) << t.toStdString();
        // Whole folios, the first ones in order, then how many more there are.
        const QRegularExpression fin(QStringLiteral("^(.*) Y (\\d+) MÁS\\)$"));
        // The fixed opening is cut off first, so the first group holds just the folios and the
        // second the number left out.
        const QRegularExpressionMatch m = fin.match(t.mid(prefijo.size()));
        ASSERT_TRUE(m.hasMatch()) << t.toStdString();
        const QStringList listados = m.captured(1).split(QStringLiteral(", "));
        // Compared one by one with the sources, so a folio cut in the middle or out of order would
        // show.
        for (int i = 0; i < listados.size(); ++i) EXPECT_EQ(listados[i], QString::number(fuentes[i]));
        // Listed plus left out must give the number of sources, so none is lost without being
        // counted.
        EXPECT_EQ(listados.size() + m.captured(2).toInt(), c.n);
        // One folio more would not have fitted.
        const QList<int32_t> unaMas = fuentes.first(listados.size() + 1);
        QStringList textosUnaMas;
        for (const int32_t f : unaMas) textosUnaMas << QString::number(f);
        // Rebuilds the text with one folio more and the remaining count lowered to match, since
        // that count can lose a digit. It must pass the limit; otherwise the text was cut sooner
        // than needed.
        EXPECT_GT((prefijo + textosUnaMas.join(QStringLiteral(", ")) +
                   QStringLiteral(" Y %1 MÁS)").arg(c.n - unaMas.size())).size(),
                  sol::kAnchoObservacionesConcentrado);
    }

    // 200 six-digit sources: the generation goes through and each source keeps its own mark.
    QList<int32_t> muchas;
    // These are in situation 5, not 2 as in the fixture, and they qualify as sources too.
    for (int32_t f = 100001; f <= 100200; ++f) {
        Cabecera c;
        c.situacion = 5;
        GuardaSolicitud(f, c);
        GuardaLinea(f, {1, QStringLiteral("P-016"), 1});
        muchas << f;
    }
    const sol::ResultadoConcentrado r = sol::GeneraConcentrado(ContextoSesion(), *con, DatosDe(muchas, 500));
    ASSERT_EQ(r.estado, sol::ResultadoConcentrado::Generado) << UltimoError().toStdString();
    const QString guardadas = CampoConcentrado(500, "SMSC_Observaciones").toString();
    EXPECT_EQ(guardadas, sol::ObservacionesConcentrado(muchas));
    EXPECT_LE(guardadas.size(), 1000);
    EXPECT_TRUE(guardadas.endsWith(QStringLiteral(" MÁS)"))) << guardadas.toStdString();
    // The marks live in the rows of the sources, so a shortened text does not lose any of them.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC WHERE SMSC_Concentrado = 1 AND "
                                   "SMSC_FolioConcentra = 500")).toInt(),
              200);
}

// Generates the same concentrate in each case, attaches an order or a quotation and tries to
// cancel it. A refusal must leave header, lines and marks in place; a cancellation must remove the
// first two and release the sources.
TEST_P(ConcentradoSolicitudes, LaCancelacionSeNiegaConOrdenVivaOCotizacionYLiberaLasFuentes)
{
    struct Caso {
        const char* nombre;
        // An empty status is not the same as no order: "" is a live order and blocks the
        // cancellation, while nullptr means that none is inserted.
        const char* orden;  // status of an order of the concentrate; nullptr none
        bool cotizacion;
        sol::FinCancelacionConcentrado fin;
    };
    const Caso casos[] = {
        {"orden emitida", "", false, sol::FinCancelacionConcentrado::ConOrdenes},
        {"orden recibida en parte", "P", false, sol::FinCancelacionConcentrado::ConOrdenes},
        {"solicitud de cotización sin orden", nullptr, true, sol::FinCancelacionConcentrado::ConCotizaciones},
        {"sólo una orden cancelada", "C", false, sol::FinCancelacionConcentrado::Cancelado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Takes away what the previous case attached, since an order or a quotation left over
        // would decide the next case too.
        Ejecuta(QStringLiteral("DELETE FROM COM_OrdenCOMPRA; DELETE FROM COM_SolicCOTC"));
        Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Concentrado = 0, SMSC_FolioConcentra = 0"));
        // An attendant is set so that the release can be seen to touch the marks only.
        Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Recibio = 'ANA LOPEZ' WHERE SMSC_Consecutivo = 11"));
        const sol::ResultadoConcentrado r = sol::GeneraConcentrado(ContextoSesion(), *con, DatosDe({10, 11, 12}, 500));
        ASSERT_EQ(r.estado, sol::ResultadoConcentrado::Generado);
        if (c.orden)
            Inserta(QStringLiteral("COM_OrdenCOMPRA"), {{QStringLiteral("SMSC_FolioORC"), 77},
                                                        {QStringLiteral("SMSC_Consecutivo"), r.folio},
                                                        {QStringLiteral("PRO_Clave"), 1},
                                                        {QStringLiteral("ORDC_EstatusC"), QString::fromLatin1(c.orden)}});
        // The quotation row carries the purchasing number of the concentrate as well as its folio.
        if (c.cotizacion)
            Inserta(QStringLiteral("COM_SolicCOTC"), {{QStringLiteral("SMSC_ConsecCOM"), r.consecCOM},
                                                      {QStringLiteral("SCOC_Grupo"), 1},
                                                      {QStringLiteral("SCOC_Numero"), 1},
                                                      {QStringLiteral("PRO_Clave"), 1},
                                                      {QStringLiteral("SMSC_Consecutivo"), r.folio}});
        const auto revisado = sol::RevisaFolioConcentrado(con, r.folio);
        ASSERT_TRUE(revisado);
        EXPECT_TRUE(revisado->existe && revisado->esConcentrado);
        EXPECT_EQ(revisado->observaciones, QStringLiteral("CONCENTRADO DE LAS SOLICITUDES: (10, 11, 12)"));
        EXPECT_EQ(sol::CancelaConcentrado(ContextoSesion(), *con, r.folio, QString::number(r.folio)), c.fin);
        EXPECT_FALSE(con->EnTransaccion());
        const bool cancelado = c.fin == sol::FinCancelacionConcentrado::Cancelado;
        // COUNT(*) gives a 0 for a header that is gone, where reading a column would find no row
        // at all.
        EXPECT_EQ(CampoConcentrado(r.folio, "COUNT(*)").toInt(), cancelado ? 0 : 1);
        // Three lines, because each of the three products had something to order: 1, 3 and 10
        // units.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = ?"), {r.folio}).toInt(),
                  cancelado ? 0 : 3);
        const QString marca = cancelado ? QStringLiteral("0:0") : QStringLiteral("1:%1").arg(r.folio);
        EXPECT_EQ(MarcasConcentrado(), (QStringList{marca, marca, marca}));
        // The sources keep everything else.
        EXPECT_EQ(CampoConcentrado(11, "SMSC_Recibio").toString(), QStringLiteral("ANA LOPEZ"));
        EXPECT_EQ(CampoConcentrado(11, "SMSC_Situacion").toInt(), 2);
        if (cancelado) {
            EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 8 AND BIT_Accion = 2 "
                                           "AND BIT_Descripcion = 'Cancelación Concentrado Solicitudes No.: 500'"))
                          .toInt(),
                      1);
            // The folio is free again for the next request.
            bool ok = false;
            EXPECT_EQ(sol::SiguienteDOCTO(*con, 500, ok), 500);
        } else {
            // A refused case leaves concentrate 500 stored. It is removed by hand, so the next
            // round can take folio 500 again and the final count of 3 holds.
            Ejecuta(QStringLiteral("DELETE FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = 500"));
            Ejecuta(QStringLiteral("DELETE FROM COM_SolicCOTC; DELETE FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = 500"));
        }
    }
    // A request that is not a concentrate, and a folio that does not exist.
    EXPECT_EQ(sol::CancelaConcentrado(ContextoSesion(), *con, 10, QStringLiteral("10")), sol::FinCancelacionConcentrado::NoEsConcentrado);
    // A folio that does not exist is an answer, not a failure: the call returns a value with
    // existe false.
    const auto ninguno = sol::RevisaFolioConcentrado(con, 0);
    ASSERT_TRUE(ninguno);
    EXPECT_FALSE(ninguno->existe);
    const auto comun = sol::RevisaFolioConcentrado(con, 10);
    ASSERT_TRUE(comun);
    EXPECT_TRUE(comun->existe);
    EXPECT_FALSE(comun->esConcentrado);
    // Trying to cancel request 10, which is not a concentrate, did not delete it.
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialC")), 3);
}

TEST_P(ConcentradoSolicitudes, UnConcentradoQueEsFuenteDeOtroNoSeCancela)
{
    // 500 joins 10 and 11; 501 joins 500 itself and 12.
    ASSERT_EQ(sol::GeneraConcentrado(ContextoSesion(), *con, DatosDe({10, 11}, 500)).estado, sol::ResultadoConcentrado::Generado);
    // A concentrate is an authorised request with no marks of its own, so it can be a source like
    // any other.
    ASSERT_EQ(sol::GeneraConcentrado(ContextoSesion(), *con, DatosDe({500, 12}, 501)).estado, sol::ResultadoConcentrado::Generado)
        << UltimoError().toStdString();
    // Starts at -1, a value the call is not expected to write, so the checks show that it was set:
    // 501 on the refusal and 0 on the cancellation.
    int32_t posterior = -1;
    EXPECT_EQ(sol::CancelaConcentrado(ContextoSesion(), *con, 500, QStringLiteral("500"), &posterior),
              sol::FinCancelacionConcentrado::EnOtroConcentrado);
    EXPECT_EQ(posterior, 501);
    EXPECT_FALSE(con->EnTransaccion());
    // Nothing changed: 500 keeps its lines and marks, and stays a source of 501.
    EXPECT_EQ(CampoConcentrado(500, "SMSC_FolioConcentra").toInt(), 501);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = 500")).toInt(), 3);
    // Each source points to the concentrate that took it directly: 10 and 11 to 500, and only 12
    // to 501.
    EXPECT_EQ(MarcasConcentrado(), (QStringList{QStringLiteral("1:500"), QStringLiteral("1:500"), QStringLiteral("1:501")}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 8 AND BIT_Accion = 2")).toInt(), 0);
    EXPECT_EQ(sol::textos::concentrado::kEnOtroConcentrado.arg(posterior),
              QStringLiteral("El Concentrado no se puede eliminar porque ya forma parte del Concentrado 501, cancele "
                             "primero ese Concentrado, Verifique...."));

    // Once the later one is cancelled, the earlier one can be.
    EXPECT_EQ(sol::CancelaConcentrado(ContextoSesion(), *con, 501, QStringLiteral("501"), &posterior), sol::FinCancelacionConcentrado::Cancelado);
    EXPECT_EQ(posterior, 0);
    // Works now because cancelling 501 released 500 together with 12. The later concentrate has to
    // go first.
    EXPECT_EQ(sol::CancelaConcentrado(ContextoSesion(), *con, 500, QStringLiteral("500")), sol::FinCancelacionConcentrado::Cancelado);
    EXPECT_EQ(MarcasConcentrado(), (QStringList{QStringLiteral("0:0"), QStringLiteral("0:0"), QStringLiteral("0:0")}));
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialC")), 3);
}

TEST_P(ConcentradoSolicitudes, CanceladoPorOtraEstacionElConcentradoYaNoExisteNiDejaBitacora)
{
    const sol::ResultadoConcentrado r = sol::GeneraConcentrado(ContextoSesion(), *con, DatosDe({10, 11, 12}, 500));
    ASSERT_EQ(r.estado, sol::ResultadoConcentrado::Generado);
    // The goal rows the request form wrote when the concentrate was saved again go with it: the
    // folio is given again to the next request.
    Inserta(QStringLiteral("COM_SolicMaterialDxMetas"), {{QStringLiteral("SMSC_Consecutivo"), 500},
                                                         {QStringLiteral("SMSD_Renglon"), 1},
                                                         {QStringLiteral("PRD_Codigo"), QStringLiteral("P-016")},
                                                         {QStringLiteral("SMSD_Meta"), 3},
                                                         {QStringLiteral("SMSD_Actividad"), 1}});
    // Both workstations checked the folio; the other one cancels first.
    const auto otra = base->Abre();
    // Opened before either cancellation, so both stations are connected while the concentrate
    // still exists.
    ASSERT_TRUE(otra);
    gNombreComputadora = QStringLiteral("ESTACION2");
    EXPECT_EQ(sol::CancelaConcentrado(ContextoSesion(), *otra, 500, QStringLiteral("500")), sol::FinCancelacionConcentrado::Cancelado);
    gNombreComputadora = QStringLiteral("ESTACION1");
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialDxMetas WHERE SMSC_Consecutivo = 500")).toInt(), 0);
    // The second station's cancellation finds no header and answers NoExiste, which is a different
    // result from NoEsConcentrado.
    EXPECT_EQ(sol::CancelaConcentrado(ContextoSesion(), *con, 500, QStringLiteral("500")), sol::FinCancelacionConcentrado::NoExiste);
    EXPECT_FALSE(con->EnTransaccion());
    // One cancellation took place, so there is one audit entry; the attempt that found nothing
    // writes none.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 8 AND BIT_Accion = 2")).toInt(), 1);
    // A request generated meanwhile with the freed folio is left alone.
    GuardaSolicitud(500, {});
    // The folio now belongs to an ordinary request, so the cancellation judges the row as it is
    // and not by the folio alone.
    EXPECT_EQ(sol::CancelaConcentrado(ContextoSesion(), *con, 500, QStringLiteral("500")), sol::FinCancelacionConcentrado::NoEsConcentrado);
    EXPECT_EQ(CampoConcentrado(500, "COUNT(*)").toInt(), 1);
}

// Unlike the previous test, the two cancellations really overlap, each on its own thread and
// connection. Whichever comes first wins; the test only requires one of each result.
TEST_P(ConcentradoSolicitudes, DosEstacionesCancelanElMismoConcentradoALaVezYSoloUnaLoLogra)
{
    ASSERT_EQ(sol::GeneraConcentrado(ContextoSesion(), *con, DatosDe({10, 11, 12}, 500)).estado, sol::ResultadoConcentrado::Generado);
    if (EsPostgres()) {
        // The header's deletion lingers before its transaction ends, so the other workstation acts
        // while the first cancellation is under way.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE FUNCTION demora_cancelacion_concentrado() RETURNS trigger AS $$ "
                                                "BEGIN PERFORM pg_sleep(0.5); RETURN OLD; END $$ LANGUAGE plpgsql")));
        // Fires after each header is deleted, while the transaction is still open, so the second
        // cancellation arrives with the first one uncommitted.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TRIGGER demora_cancelacion AFTER DELETE ON COM_SolicMaterialC "
                                                "FOR EACH ROW EXECUTE FUNCTION demora_cancelacion_concentrado()")));
    }
    // A starting line: each thread adds itself and waits until both have their connections, so the
    // time spent connecting does not put one ahead.
    std::atomic<int> listas{0};
    std::mutex candado;
    QList<sol::FinCancelacionConcentrado> fines;
    const ContextoSesion ctx;  // the session's, made where the work starts
    const auto estacion = [&] {
        auto propia = base->Abre();
        if (!propia) return;
        ++listas;
        while (listas.load() < 2) std::this_thread::yield();
        const sol::FinCancelacionConcentrado fin = sol::CancelaConcentrado(ctx, *propia, 500, QStringLiteral("500"));
        {
            // Both threads append to the same list, so the append is guarded by the mutex.
            std::lock_guard<std::mutex> g(candado);
            fines << fin;
        }
        propia->Cierra();
    };
    std::thread a(estacion), b(estacion);
    a.join();
    b.join();
    ASSERT_EQ(fines.size(), 2);
    EXPECT_EQ(fines.count(sol::FinCancelacionConcentrado::Cancelado), 1);
    EXPECT_EQ(fines.count(sol::FinCancelacionConcentrado::NoExiste), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 8 AND BIT_Accion = 2")).toInt(), 1);
    // The sources were released once and stay released after the losing attempt.
    EXPECT_EQ(MarcasConcentrado(), (QStringList{QStringLiteral("0:0"), QStringLiteral("0:0"), QStringLiteral("0:0")}));
    EXPECT_EQ(Filas(QStringLiteral("COM_SolicMaterialC")), 3);
}

// Prints twice: first the summary before anything is generated, with its stock and difference, and
// then the stored concentrate, which shows only the asked and the ordered quantity.
TEST_P(ConcentradoSolicitudes, ElListadoYLaImpresionDelConcentradoMuestranSusCantidades)
{
    ExistenciaConcentrado(QStringLiteral("P-016"), 999999, 0, 4);
    DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
    DBINSGRAL().ERFC1 = QStringLiteral("MPR010101AB1");
    sol::DatosConcentrado d = DatosDe({10, 11, 12}, 500);
    ASSERT_TRUE(sol::ImprimeListadoConcentrado(d.productos));
    // Reading deletes the file, so the second read further down can only see the second printout.
    const QStringList listado = LineasPdfConcentrado();
    const std::string texto = TextoConcentrado(listado);
    EXPECT_TRUE(listado.contains(QStringLiteral("PRODUCTOS DEL CONCENTRADO A GENERAR"))) << texto;
    // Asked 10, stock 4, difference -6 and order 6, in the order of the columns.
    EXPECT_TRUE(listado.contains(QStringLiteral("P-016 Engrapadora PIEZA 10.000 4.000 -6.000 6.000"))) << texto;
    // The missing stock row is printed as 0.000 and not left blank.
    EXPECT_TRUE(listado.contains(QStringLiteral("P-001 Papel bond PIEZA 1.000 0.000 -1.000 1.000"))) << texto;
    EXPECT_TRUE(listado.contains(QStringLiteral("TOTAL DE REGISTROS: 3"))) << texto;

    // "Pedir" reduced for P-016 and 0 for P-002: the printout shows the sources' sum beside it.
    d.productos[2].pedir = 2.5;
    d.productos[1].pedir = 0;
    ASSERT_EQ(sol::GeneraConcentrado(ContextoSesion(), *con, d).estado, sol::ResultadoConcentrado::Generado);
    EXPECT_EQ(sol::ImprimeConcentrado(con, 500), sol::FinImpresionConcentrado::Impreso);
    const QStringList impreso = LineasPdfConcentrado();
    const std::string texto2 = TextoConcentrado(impreso);
    EXPECT_TRUE(impreso.contains(QStringLiteral("----- C A N T I D A D -----"))) << texto2;
    EXPECT_TRUE(impreso.contains(QStringLiteral("P-001 Papel bond PIEZA 1.000 1.000"))) << texto2;
    // P-002 has no line in the concentrate, since its order was 0, yet it is printed: the rows
    // come from what the sources asked for, with 0.000 beside the 4.
    EXPECT_TRUE(impreso.contains(QStringLiteral("P-002 Tóner PIEZA 4.000 0.000"))) << texto2;
    EXPECT_TRUE(impreso.contains(QStringLiteral("P-016 Engrapadora PIEZA 10.000 2.500"))) << texto2;
    EXPECT_TRUE(impreso.contains(QStringLiteral("TOTAL DE REGISTROS: 3"))) << texto2;

    // A folio that is not a concentrate has nothing to print and starts no job.
    EXPECT_EQ(sol::ImprimeConcentrado(con, 10), sol::FinImpresionConcentrado::SinDatos);
    // The earlier printout was deleted when it was read, so a file here would mean that a job had
    // been started.
    EXPECT_FALSE(QFile::exists(pdf_));
}

// Gives the whole suite its engines; the branches on EsPostgres() above are there because the same
// tests run on each of them.
PROVEXA_INSTANCIA_MOTORES(ConcentradoSolicitudes);

}  // namespace provexa::pruebas
