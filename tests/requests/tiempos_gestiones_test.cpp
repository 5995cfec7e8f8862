// The timing report: the day counts of a request's lines as a table, the printed landscape
// lines with their columns (a seven-digit order folio whole, a quotation left out of the
// comparison marked " *"), the count; and the two report windows: every press of "Imprimir"
// runs its query, the box message and the no-row message.

#include <QApplication>
#include <QTest>

#include "core/forms/registro_formas.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "requests/base_gestiones_informe.h"
#include "requests/forms/formas_solicitudes.h"
#include "requests/forms/gestiones_informe_forma.h"
#include "requests/tiempos_gestiones.h"

namespace provexa::pruebas {

namespace {

// Checks the timing report at three depths. The day counts are computed from structs in memory
// against a fixed today, 20 March 2026, so the expected numbers do not move. The printed lines
// start from seeded requests, quotations and an order, and are read back both as a fixed-column
// grid and as PDF text. The windows are opened by name and driven with clicks and typed keys; they
// start on today's date, so their data is dated by the real clock and kHoyTiempos plays no part
// there.
const QDate kHoyTiempos(2026, 3, 20);

using solicitudes::DiasTiempos;
using solicitudes::SolicitudTiempos;
using solicitudes::TramiteTiempos;

// Each case holds a request, its lines in order and one expected pair per line: the days from the
// start of purchasing to the line's end date, then the days from that end date to today.
TEST(TiemposDias, CuentasDeCadaRenglon)
{
    const QDate inicio(2026, 3, 2);
    TramiteTiempos cotizada;  // in the comparison, quoted and compared, no order
    cotizada.elaborada = QDate(2026, 3, 3);
    cotizada.cotizada = QDate(2026, 3, 6);
    cotizada.cuadro = QDate(2026, 3, 5);
    // A copy of the quoted line, so only the order date differs. The order of the 9th wins over
    // the comparison of the 5th: 9 - 2 = 7 days, and nothing is left running.
    TramiteTiempos ordenada = cotizada;
    ordenada.orden = QDate(2026, 3, 9);
    TramiteTiempos fuera;  // left out of the comparison: its comparison dates do not count
    fuera.enCuadro = false;
    // Made on the 4th, so 4 - 2 = 2 days. If the quotation of the 12th counted, the result would
    // be 10.
    fuera.elaborada = QDate(2026, 3, 4);
    fuera.cotizada = QDate(2026, 3, 12);
    // A line without dates borrows the end date of the line before it: after an order on the 9th
    // it gives 9 - 2 = 7 and 20 - 9 = 11. With no line before it, the count runs to today, 20 - 2
    // = 18, and the second figure is 0.
    TramiteTiempos sinFechas;
    TramiteTiempos contrato;
    contrato.contrato = true;
    // A contract with an order ends on the order date, 7 - 2 = 5 days; the one without an order
    // runs to today, 18 days.
    contrato.orden = QDate(2026, 3, 7);
    TramiteTiempos contratoSinOrden;
    contratoSinOrden.contrato = true;
    struct Caso {
        const char* nombre;
        SolicitudTiempos solicitud;
        std::vector<TramiteTiempos> lineas;
        std::vector<DiasTiempos> dias;
    };
    // The first case traced: start on the 2nd, comparison on the 5th, quotation on the 6th. The
    // comparison date is the end, so 5 - 2 = 3 days, and with no order 20 - 5 = 15 days to today.
    // Without a start date only the first figure falls to 0; the 15 stays.
    const Caso casos[] = {
        {"en el cuadro sin orden: gana el cuadro, aunque el proveedor cotizó después", {inicio}, {cotizada}, {{3, 15}}},
        {"con orden: H.Hoy 0", {inicio}, {ordenada}, {{7, 0}}},
        {"fuera del cuadro: su elaboración y H.Hoy 0", {inicio}, {fuera}, {{2, 0}}},
        {"sin inicio de compras: Durac. 0", {QDate()}, {cotizada, ordenada}, {{0, 15}, {0, 0}}},
        {"renglón sin fechas: conserva el fin del anterior", {inicio}, {ordenada, sinFechas}, {{7, 0}, {7, 11}}},
        {"primer renglón sin fechas: hasta hoy", {inicio}, {sinFechas}, {{18, 0}}},
        {"concluida por caja chica o sólo cotizar: 0 y 0", {inicio, true}, {cotizada, fuera}, {{0, 0}, {0, 0}}},
        {"contrato con orden", {inicio}, {contrato}, {{5, 0}}},
        {"contrato sin orden: hasta hoy, H.Hoy 0", {inicio}, {contratoSinOrden}, {{18, 0}}},
        {"contrato concluido: 0 y 0", {QDate(), true}, {contratoSinOrden}, {{0, 0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Comparing whole vectors also proves that there is exactly one pair per line.
        EXPECT_EQ(solicitudes::DiasDeTiempos(c.solicitud, c.lineas, kHoyTiempos), c.dias);
    }
}

// The heading, the column titles, the line template and its continuation must share one width,
// because the figures are lined up under their titles by character position alone.
TEST(TiemposDias, PlantillasDe198ColumnasYFolioLargo)
{
    for (const QString& t : {solicitudes::GrupoTiempos(), solicitudes::ColumnasTiempos(), solicitudes::PlantillaTiempos(),
                             solicitudes::ContinuacionTiempos()})
        EXPECT_EQ(t.size(), 198) << t.toStdString();
    const QString seis = solicitudes::PlantillaFolioLargo(solicitudes::PlantillaTiempos(), 999999);
    EXPECT_EQ(seis, solicitudes::PlantillaTiempos());
    // The seventh digit takes the blank at column 167, between the folio and its date. The width
    // stays at 198 and the date field still begins at column 168, so the columns to the right do
    // not move.
    const QString siete = solicitudes::PlantillaFolioLargo(solicitudes::PlantillaTiempos(), 9999999);
    EXPECT_EQ(siete.size(), 198);
    EXPECT_EQ(siete.mid(161, 8), QStringLiteral("#######\\"));
}

class TiemposGestiones_ : public PruebaGestionesInforme {
protected:
    // Four requests, one per kind of output: 201 has a purchasing number and two quotations, 202
    // and 203 have only an order folio, and 204 has neither. The minutes added to the time of each
    // keep their creation times distinct.
    void SolicitudesDeTiempos()
    {
        const QDateTime elab(QDate(2026, 3, 1), QTime(8, 0));
        SolicitudDeInforme({.folio = 201, .situacion = 2, .elaborada = elab, .fechaSituacion = QDate(2026, 3, 2),
                            .recibio = QStringLiteral("ANA"), .consecCOM = 980,
                            .inicioCompras = QDateTime(QDate(2026, 3, 2), QTime(9, 10))});
        SolicitudDeInforme({.folio = 202, .situacion = 2, .tipo = 3, .elaborada = elab.addSecs(60),
                            .fechaSituacion = QDate(2026, 3, 2), .folioORC = 9999999,
                            .inicioCompras = QDateTime(QDate(2026, 3, 3), QTime(9, 0))});
        SolicitudDeInforme({.folio = 203, .situacion = 2, .tipo = 4, .elaborada = elab.addSecs(120),
                            .fechaSituacion = QDate(2026, 3, 2), .folioORC = 8888888});
        SolicitudDeInforme({.folio = 204, .situacion = 2, .elaborada = elab.addSecs(180), .fechaSituacion = QDate(2026, 3, 2)});
        CotizacionDeInforme({.consecCOM = 980, .numero = 1, .folioSolicitud = 201,
                             .elaborada = QDateTime(QDate(2026, 3, 3), QTime(10, 0)), .enCuadro = true,
                             .cuadro = QDateTime(QDate(2026, 3, 5), QTime(11, 0)),
                             .cotizada = QDateTime(QDate(2026, 3, 4), QTime(12, 0)), .orden = 90});
        CotizacionDeInforme({.consecCOM = 980, .numero = 2, .folioSolicitud = 201,
                             .elaborada = QDateTime(QDate(2026, 3, 3), QTime(10, 30)), .enCuadro = false});
        // The order of quotation 1, dated the 8th: 8 - 2 = 6 days for its line. The hours play no
        // part, since 09:10 to 13:15 adds nothing.
        OrdenDeInforme(90, QDateTime(QDate(2026, 3, 8), QTime(13, 15)));
    }
    // Ticks every type, every status and both purchasing boxes, so a request missing from the
    // printout is missing because of the report's own rules and not the filter.
    solicitudes::FiltroGestiones FiltroTiempos()
    {
        solicitudes::FiltroGestiones f;
        f.informe = solicitudes::InformeSolicitudes::Tiempos;
        f.tipos.fill(true);
        f.situaciones.fill(true);
        f.sinTramitar = f.conTramites = true;
        return f;
    }
};

}  // namespace

TEST_P(TiemposGestiones_, RenglonesYColumnasImpresos)
{
    SolicitudesDeTiempos();
    ASSERT_EQ(solicitudes::ImprimeTiempos(con, FiltroTiempos(), kHoyTiempos), solicitudes::FinInforme::Impreso);
    EXPECT_EQ(gImpresora.UltimoDocumento().diseno.orientation(), QPageLayout::Landscape);
    const QStringList rejilla = RejillaInforme();
    // Returns the first grid line holding the mark, padded to the full 198 characters so that
    // slices near the right edge keep their length. If none matches, it records a failure with the
    // whole grid and returns blanks, and the checks that follow can still run.
    const auto renglon = [&](const QString& marca) {
        for (const QString& l : rejilla)
            if (l.contains(marca)) return l.leftJustified(198, QLatin1Char(' '));
        ADD_FAILURE() << "no line with " << marca.toStdString() << "\n" << rejilla.join(QLatin1Char('\n')).toStdString();
        return QString(198, QLatin1Char(' '));
    };
    const QString primera = renglon(QStringLiteral("980-1-1"));
    EXPECT_EQ(primera.left(39), QStringLiteral("   201 Ord.    01/mar/2026 08:00 Aut.  "));
    EXPECT_EQ(primera.mid(57, 33), QStringLiteral("02/mar/2026 09:10 ANA            "));
    // The column order is made, comparison, quoted, so the 5th stands before the 4th. The gap
    // after the first date is where the \" *\" mark goes.
    EXPECT_EQ(primera.mid(104, 56), QStringLiteral("03/mar/2026 10:00    05/mar/2026 11:00 04/mar/2026 12:00"));
    EXPECT_EQ(primera.mid(161, 24), QStringLiteral("    90 08/mar/2026 13:15"));
    EXPECT_EQ(primera.mid(186, 12), QStringLiteral("     6     0"));
    // The second quotation continues the request's line: left out of the comparison.
    const QString segunda = renglon(QStringLiteral("980-1-2"));
    // The request's own columns stay blank on a continuation line, so they are not read as a
    // second request.
    EXPECT_EQ(segunda.left(91).trimmed(), QString());
    EXPECT_EQ(segunda.mid(104, 20), QStringLiteral("03/mar/2026 10:30 * "));
    // Outside the comparison, the end is the day the quotation was made: 3 - 2 = 1. The order of
    // the first quotation does not carry over.
    EXPECT_EQ(segunda.mid(186, 12), QStringLiteral("     1     0"));
    // Concluded requests: the seven-digit folio whole, 0 and 0.
    const QString caja = renglon(QStringLiteral("   202 Cont."));
    EXPECT_EQ(caja.mid(161, 7), QStringLiteral("9999999"));
    EXPECT_EQ(caja.mid(186, 12), QStringLiteral("     0     0"));
    const QString cotizar = renglon(QStringLiteral("   203 As.Ord."));
    EXPECT_EQ(cotizar.mid(161, 7), QStringLiteral("8888888"));
    // No purchasing start was stored for 203, so its column is blank, yet the line is still
    // printed.
    EXPECT_EQ(cotizar.mid(57, 17).trimmed(), QString());
    EXPECT_EQ(cotizar.mid(186, 12), QStringLiteral("     0     0"));
    // 204 has no purchasing number: no line, but it counts.
    EXPECT_FALSE(rejilla.filter(QStringLiteral("   204 ")).size());
    EXPECT_TRUE(rejilla.contains(QStringLiteral(" 4 Solicitudes.")));

    // The PDF lines are compared with their runs of blanks reduced to one, hence simplified() on
    // the heading; column positions are checked only on the grid above.
    const QStringList pdf = LineasPdfInforme();
    EXPECT_TRUE(pdf.contains(QStringLiteral("REPORTE DE TIEMPO DE GESTIONES DE LAS SOLICITUDES DE MATERIALES Y SERVICIOS. 20/mar/2026")))
        << pdf.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(pdf.contains(solicitudes::GrupoTiempos().simplified()));
    EXPECT_TRUE(pdf.contains(QStringLiteral("202 Cont. 01/mar/2026 08:01 Aut. 02/mar/2026 12:00 03/mar/2026 09:00 9999999 0 0")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Cu(*) = Cotizacion no considerada para el cuadro de cotizaciones.")));
    EXPECT_EQ(pdf.last(), QStringLiteral("4 Solicitudes."));
}

class VentanaGestionesInforme_ : public PruebaGestionesInforme {
protected:
    void SetUp() override
    {
        PruebaGestionesInforme::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros() = CParametros{};
        RegistraFormasSolicitudes();
        PreparaAreasSMS();
        // The windows open with today's dates, so the request must carry the real current date to
        // be found.
        const QDateTime hoy(QDate::currentDate(), QTime(8, 0));
        SolicitudDeInforme({.folio = 301, .situacion = 1, .elaborada = hoy, .fechaSituacion = QDate::currentDate()});
        LineaDeInforme(301, 1, QStringLiteral("P-001"), QStringLiteral("Papel"), 1);
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        // Pending deleteLater calls are not handled by processEvents, so they are sent by hand.
        // The windows are then gone before the shared areas and the base fixture are released.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LiberaAreasSMS();
        PruebaGestionesInforme::TearDown();
    }
};

TEST_P(VentanaGestionesInforme_, CadaImprimirCorreSuConsultaYLosMensajes)
{
    // Both names open the same form class, so one body covers the two reports. In the timing
    // report 301 has neither purchasing number nor order, so it shows in the count only.
    for (const char* nombre : {"SImpGestiones", "SImpTiemposG"}) {
        SCOPED_TRACE(nombre);
        auto* forma = qobject_cast<solicitudes::FormaGestionesInforme*>(AbreForma(QString::fromLatin1(nombre)));
        ASSERT_NE(forma, nullptr);
        forma->show();
        // Opened with today's dates and every box that lists: two presses, two printouts.
        for (int vez = 0; vez < 2; ++vez) {
            QTest::mouseClick(forma->btnIMPRIMIR, Qt::LeftButton);
            const QStringList lineas = LineasPdfInforme();
            EXPECT_TRUE(lineas.contains(QStringLiteral("1 Solicitudes."))) << vez;
        }
        EXPECT_TRUE(dialogos.mostrados.empty());
        // Neither purchasing box: the message names both, nothing printed.
        forma->Check3->setValue(false);
        forma->Check4->setValue(false);
        QTest::mouseClick(forma->btnIMPRIMIR, Qt::LeftButton);
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_EQ(dialogos.mostrados[0].texto,
                  QStringLiteral("Debe de seleccionar \"SIN TRAMITAR\" y/o \"CON TRAMITES\", Verifique..."));
        EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR"));
        EXPECT_FALSE(HayPdfInforme());
        // The next press runs again: "CON TRAMITES" alone finds nothing today.
        forma->Check4->setValue(true);
        QTest::mouseClick(forma->btnIMPRIMIR, Qt::LeftButton);
        // The message list still holds the earlier warning, so the no-row message is the second
        // entry.
        ASSERT_EQ(dialogos.mostrados.size(), 2u);
        EXPECT_EQ(dialogos.mostrados[1].texto, solicitudes::MensajeSinSolicitudes());
        EXPECT_FALSE(HayPdfInforme());
        // Emptied so that the next window starts from the clean list its first check expects.
        dialogos.Limpia();
        forma->close();
    }
}

TEST_P(VentanaGestionesInforme_, FolioInexistenteSeRechazaAlSalir)
{
    auto* forma = qobject_cast<solicitudes::FormaGestionesInforme*>(AbreForma(QStringLiteral("SImpGestiones")));
    ASSERT_NE(forma, nullptr);
    forma->show();
    forma->txtSOLICITUD->setFocus();
    QTest::keyClicks(forma->txtSOLICITUD, QStringLiteral("999"));
    // AceptaCambio is called directly to run the check made on leaving the field; false means the
    // value was refused.
    EXPECT_FALSE(forma->txtSOLICITUD->AceptaCambio());
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto,
              QStringLiteral("El Consecutivo de Solicitud de Materiales y Servicios que dió no existe, Verifique..."));
    // Typed without clearing the field first. The filter below reads 301 and not 999301, so the
    // refused text was replaced.
    QTest::keyClicks(forma->txtSOLICITUD, QStringLiteral("301"));
    EXPECT_TRUE(forma->txtSOLICITUD->AceptaCambio());
    // A single request leaves nothing to narrow by direction, so that field is closed.
    EXPECT_FALSE(forma->txtClaveDire->isEnabled());
    const solicitudes::FiltroGestiones f = forma->Filtro();
    EXPECT_EQ(f.solicitud, 301);
}

TEST_P(VentanaGestionesInforme_, LaQuintaSituacionSigueALaDireccion)
{
    auto* forma = qobject_cast<solicitudes::FormaGestionesInforme*>(AbreForma(QStringLiteral("SImpGestiones")));
    ASSERT_NE(forma, nullptr);
    forma->show();
    // isHidden is asked instead of isVisible because it tells whether the box itself was hidden,
    // whatever the state of its parents.
    EXPECT_TRUE(forma->Check2[5]->isHidden());
    EXPECT_FALSE(forma->txtClaveSubDire->isEnabled());
    // Selecting the old key first makes the typed one replace it; the second call would otherwise
    // add to the first.
    const auto direccion = [&](const char* clave) {
        forma->txtClaveDire->setFocus();
        forma->txtClaveDire->selectAll();
        QTest::keyClicks(forma->txtClaveDire, QString::fromLatin1(clave));
        EXPECT_TRUE(forma->txtClaveDire->AceptaCambio()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    };
    // A direction with sub-directions: the box shows and, ticked, selects status 5.
    direccion("3");
    EXPECT_EQ(forma->lblNomTitDire->Caption(), QStringLiteral("Obras Públicas"));
    EXPECT_FALSE(forma->Check2[5]->isHidden());
    EXPECT_TRUE(forma->txtClaveSubDire->isEnabled());
    EXPECT_TRUE(forma->txtClaveDepa->isEnabled());
    forma->Check2[5]->setValue(true);
    solicitudes::FiltroGestiones f = forma->Filtro();
    EXPECT_TRUE(f.caja5Visible && f.situaciones[5]);
    // The direction chosen is 3, so the 5 among the query's values is the status and not the
    // direction key.
    EXPECT_TRUE(solicitudes::CondicionGestiones(f, con->motor()).valores.contains(QVariant(5)));
    // One without: the box hides and no longer counts; the sub-direction field closes.
    direccion("5");
    EXPECT_TRUE(forma->Check2[5]->isHidden());
    EXPECT_FALSE(forma->txtClaveSubDire->isEnabled());
    f = forma->Filtro();
    // The box was ticked and is never unticked here, so it is the visibility flag that must keep a
    // hidden tick from counting.
    EXPECT_FALSE(f.caja5Visible);
}

// A TEST_P suite runs nothing until it is instantiated, so each fixture above needs its own line
// here.
PROVEXA_INSTANCIA_MOTORES(TiemposGestiones_);
PROVEXA_INSTANCIA_MOTORES(VentanaGestionesInforme_);

}  // namespace provexa::pruebas
