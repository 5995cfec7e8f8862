// The warehouse request window: a new request under its mark with folio 1, lines typed into the
// request form's grid, the save with its print question, and the stored request loaded again; the
// opening modes (situations, observations, grid), a direction's authorisation saved, the header's
// catalogue searches, the close after printing for one client, and the keyboard's way through;
// what each return from another window does (row limit, folios freed) and what is no such return,
// the folio proposed on entering its field, and the last lines of a long request in view.

#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/codigo_segmentado.h"
#include "core/parametros.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "requests/base_solicitudes.h"
#include "requests/cajas_modales.h"
#include "requests/forms/solalmacen.h"
#include "requests/reglas_encabezado.h"
#include "requests/reglas_renglones.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

namespace provexa::pruebas {

namespace {

// Seeds a small catalogue on top of the base fixture and drives a real SolAlmacen window against
// the test database. Each test opens the window with or without an AperturaSolicitud, types
// through the static helpers or real key events, and then checks both the widgets and the stored
// rows. Message boxes are answered by the scripted dialogos, which also records what was shown.
// Windows are held in a QPointer, so a null pointer is the proof that the form closed and was
// deleted. Parameters, product segments and registered catalogues are global, so SetUp and
// TearDown reset them around every test.
class VentanaSolAlmacen : public PruebaSolicitudes {
protected:
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be looked at again here; otherwise the inserts below would run although the base had
        // not finished its preparation.
        if (IsSkipped() || HasFatalFailure()) return;
        // Starts from default parameters because they are global: the row limit one test writes
        // into PAR_MaxRenCapturaSMS would otherwise still apply in the next test.
        Parametros() = CParametros{};
        Parametros().EMP_SegmentoProducto = QStringLiteral("XXX 999");
        int segmentos = 0;
        // Splits the mask into the global product segments. The codes seeded below, such as PAP
        // 016, have the mask's shape of three characters, a space and three digits. The segment
        // count comes back by reference and is not needed here.
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, segmentos);
        // Both pairs deduce to the same type, two const char pointers, whatever the length of the
        // literals; that is what lets them share one initializer list.
        for (const auto& [codigo, descripcion] : {std::pair{"PAP 016", "Engrapadora"}, std::pair{"PAP 001", "Papel bond"}})
            Inserta(QStringLiteral("GEN_Producto"),
                    {{QStringLiteral("PRD_Codigo"), QString::fromLatin1(codigo)},
                     {QStringLiteral("PRD_Descripcion"), QString::fromLatin1(descripcion)},
                     {QStringLiteral("LIN_Clave"), 1}, {QStringLiteral("SLI_Clave"), 1},
                     {QStringLiteral("PRD_UnidadCompra"), 1}, {QStringLiteral("PRD_UnidadVenta"), 1},
                     {QStringLiteral("TII_Clave"), 1}, {QStringLiteral("TIM_Clave"), 1},
                     {QStringLiteral("PRD_EsProducto"), 1}});
        // Both products use unit 1, and the capture test expects its description on the line. This
        // is an update, so it relies on unit 1 being there already; with no such row it would
        // change nothing.
        Ejecuta(QStringLiteral("UPDATE GEN_Unidad SET UNI_Descripcion = 'PIEZA' WHERE UNI_Clave = 1"));
        // Warehouse 1 and, below, destination 5 are the keys the tests type into the header; their
        // names are what the labels beside those fields must then show.
        Inserta(QStringLiteral("INV_Almacen"),
                {{QStringLiteral("ALM_Clave"), 1}, {QStringLiteral("ALM_Nombre"), QStringLiteral("Almacén general")}});
        Inserta(QStringLiteral("INV_TipoOrigenDestino"), {{QStringLiteral("TOD_Clave"), 5},
                                                          {QStringLiteral("TOD_Descripcion"), QStringLiteral("Oficinas")},
                                                          {QStringLiteral("TOD_Direccion"), 0}});
    }
    void TearDown() override
    {
        // These globals outlive the test object, so they are emptied by hand. The catalogues are
        // the ones registered by the F2 and F3 test.
        gSegmentosProducto = {};
        datos::AdoPrincipal().LimpiaCatalogos();
        PruebaSolicitudes::TearDown();
    }
    // A stored request of user 7, direction 3 and department 1 with one line, its situation given
    // on 05/01/2026 at 10:30; direction 3 has sub-direction 2.
    void GuardadaAlmacen(int folio, int situacion)
    {
        // Each call inserts this same sub-direction row as well as the request, so a test that
        // calls the helper more than once has to delete the rows of all three tables in between.
        Inserta(QStringLiteral("GEN_SubDirecDepa"), {{QStringLiteral("SDD_ClaveDire"), 3},
                                                     {QStringLiteral("SDD_ClaveSubDire"), 2},
                                                     {QStringLiteral("SDD_NombreSD"), QStringLiteral("Bacheo Norte")},
                                                     {QStringLiteral("SDD_TitularSD"), QStringLiteral("C. Luna")}});
        // The situation's moment is split over two columns: this midnight value gives the date,
        // and SOL_HoraSituacion the time. The form shows them in two labels, 05/01/2026 and 10:30.
        const QDateTime dia(QDate(2026, 1, 5), QTime(0, 0));
        Inserta(QStringLiteral("INV_SolicitudAlmacen"),
                {{QStringLiteral("SOL_Folio"), folio}, {QStringLiteral("SOL_Fecha"), dia},
                 {QStringLiteral("SOL_Direccion"), 3}, {QStringLiteral("SOL_SubDireccion"), 2},
                 {QStringLiteral("SOL_Departamento"), 1}, {QStringLiteral("SOL_Almacen"), 1},
                 {QStringLiteral("SOL_Destino"), 5}, {QStringLiteral("SOL_Recibe"), QStringLiteral("J. Pérez")},
                 {QStringLiteral("SOL_Situacion"), situacion}, {QStringLiteral("SOL_FechaSituacion"), dia},
                 {QStringLiteral("SOL_HoraSituacion"), QDateTime(QDate(2026, 1, 5), QTime(10, 30))},
                 {QStringLiteral("SOL_Usuaruio"), 7}, {QStringLiteral("SOL_Estatus"), QString()}});
        Inserta(QStringLiteral("INV_SolicitudAlmacenDet"),
                {{QStringLiteral("SAD_Folio"), folio}, {QStringLiteral("SAD_Renglon"), 1},
                 {QStringLiteral("SAD_Producto"), QStringLiteral("PAP 016")}, {QStringLiteral("SAD_Cuenta"), QString()},
                 {QStringLiteral("SAD_CCostos"), QString()}, {QStringLiteral("SAD_Unidad"), QStringLiteral("PIEZA")},
                 {QStringLiteral("SAD_Cantidad"), 2}, {QStringLiteral("SAD_NoOC"), 0},
                 {QStringLiteral("SAD_Estatus"), QString()}});
    }
    static std::array<bool, 6> HabilitadasAlmacen(const solicitudes::SolAlmacen& f)
    {
        // Indexed by situation number, so slot 0 stays false and the options use 1 to 5. An
        // expected value written as empty braces therefore means that all five options are
        // disabled.
        std::array<bool, 6> r{};
        for (int i = 1; i <= 5; ++i) r[size_t(i)] = f.Option3[size_t(i)]->isEnabled();
        return r;
    }
    static void CierraVentanaAlmacen(QPointer<solicitudes::SolAlmacen>& f, DialogosGuionados& d)
    {
        // Does nothing when the window has already gone, so a test can call it whether or not the
        // form closed by itself.
        if (!f) return;
        d.porOmision = Respuesta::Si;  // leave without saving
        f->close();
        // Delivers the pending deferred delete at once instead of waiting for an event loop to do
        // it. After this the caller's QPointer is null if the close was accepted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void ActivaVentanaAlmacen(QWidget* f)
    {
        f->show();
        f->activateWindow();
        QApplication::setActiveWindow(f);
        // Focus and key tests need a window that is really active, since a widget only gets
        // keyboard focus in the active window. A failure here returns from this helper only; the
        // calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }
    static void TecleaClaveAlmacen(controles::sText* campo, const QVariant& valor)
    {
        campo->setText(valor);
        // Raises the change signal by hand, so the form handles the new key as typed without the
        // field needing focus or key events.
        emit campo->Modificado();
    }
    // Types a code and its quantity on a row, as the user does.
    static void TecleaRenglonAlmacen(solicitudes::SolAlmacen& f, int fila, const QString& codigo, const QString& cantidad)
    {
        // Rows are counted from 1, as in the request's lines, while the model counts from 0: fila
        // 2 is model row 1. The code is always column 0; the quantity's column is asked of the
        // layout. The code is written before the quantity, in the order a user fills the row.
        const auto& d = f.Renglones().lineas.disposicion;
        auto* m = f.FG->Modelo();
        m->setData(m->index(fila - 1, 0), codigo);
        m->setData(m->index(fila - 1, d.Columna(solicitudes::RolColumna::Cantidad)), cantidad);
    }
};

TEST_P(VentanaSolAlmacen, SeCapturaSeGuardaYSeVuelveACargar)
{
    // Without an AperturaSolicitud the window opens in capture mode on a new request.
    QPointer<solicitudes::SolAlmacen> f = new solicitudes::SolAlmacen;
    ASSERT_TRUE(f->Preparada());
    f->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->MensajeALTA->isVisible());
    EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("1"));
    // Opening the form already reserves the proposed folio: the row with folio 1 exists before
    // anything is saved. The end of this test checks that closing the window removes it.
    EXPECT_EQ(Valor(QStringLiteral("SELECT FOU_Folio FROM GEN_FolioUtilizado WHERE FOU_ForClave = 6")).toInt(), 1);
    EXPECT_FALSE(f->BtnBarra1->upGUARDAR());  // only Salir until a line has its quantity

    TecleaClaveAlmacen(f->txtClaveDire, 3);
    TecleaClaveAlmacen(f->txtClaveDepa, 1);
    TecleaClaveAlmacen(f->TxtSolicitud[1], 1);
    TecleaClaveAlmacen(f->stxtCES, 5);
    // The label joins the holder and the name of the area, in that order, both read from the
    // catalogue by the key typed.
    EXPECT_EQ(f->lblNomTitDire->text(), QStringLiteral("Ing. Ruiz - Obras Públicas"));
    EXPECT_EQ(f->lblUsoEn->text(), QStringLiteral("Almacén general"));
    EXPECT_EQ(f->slblCES->text(), QStringLiteral("Oficinas"));
    EXPECT_TRUE(f->FG->isEnabled());
    TecleaRenglonAlmacen(*f, 1, QStringLiteral("PAP 016"), QStringLiteral("2"));
    TecleaRenglonAlmacen(*f, 2, QStringLiteral("PAP 001"), QStringLiteral("1.5"));
    // Only the code and the quantity were typed; description and unit come from the product's own
    // data. On failure the texts of the dialogs shown are printed, because a refused code would
    // have been reported there.
    EXPECT_EQ(f->Renglones().lineas.Fila(1).descripcion, QStringLiteral("Engrapadora"))
        << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->Renglones().lineas.Fila(1).codigo, QStringLiteral("PAP 016"));
    EXPECT_EQ(f->Renglones().lineas.Fila(1).unidad, QStringLiteral("PIEZA"));
    EXPECT_EQ(f->Renglones().lineas.RenglonesSMS, 2);
    EXPECT_TRUE(f->BtnBarra1->upGUARDAR());

    // Saved; the print question answered No; the next request is proposed.
    dialogos.respuestas = {Respuesta::No};
    // The single queued answer goes to the print question. With the request stored, the form
    // clears itself and proposes folio 2 under the new-request mark.
    ASSERT_TRUE(f->Grabar());
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::guardado::kPreguntaImprimir), 1);
    EXPECT_EQ(Filas(QStringLiteral("INV_SolicitudAlmacenDet")), 2);
    EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("2"));
    EXPECT_TRUE(f->MensajeALTA->isVisible());

    // Folio 1 is now stored, so the lookup loads it instead of starting a new request: the mark
    // disappears, names and descriptions are filled in again from the keys, and printing becomes
    // possible. The request was saved with situation 1, hence the option checked.
    f->BuscaFolio(1);
    EXPECT_FALSE(f->MensajeALTA->isVisible());
    EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->lblNomTitDepa->text(), QStringLiteral("Arq. Soto - Bacheo"));
    EXPECT_EQ(f->Renglones().lineas.Fila(2).descripcion, QStringLiteral("Papel bond"));
    EXPECT_TRUE(f->btnIMPRIMIR->isEnabled());
    EXPECT_TRUE(f->Option3[1]->isChecked());
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    // Two folios were proposed in this test, 1 and then 2; after the close no reservation of
    // either may be left.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_FolioUtilizado WHERE FOU_ForClave = 6")).toInt(), 0);
}

TEST_P(VentanaSolAlmacen, CadaModoDeAperturaDaSusSituacionesObservacionesYRejilla)
{
    using solicitudes::AperturaSolicitud;
    struct Caso {
        const char* modo;
        AperturaSolicitud apertura;
        int situacion;  // stored
        std::array<bool, 6> habilitadas;
        bool observaciones;
        bool rejilla;
    };
    // In each array the position is the situation: the sub-direction may choose 1, 3, 4 and 5, the
    // direction 1, 2 and 4, and purchasing only 3. Capture may choose none, whatever is stored.
    const Caso casos[] = {
        {"captura", AperturaSolicitud::Captura(), 1, {}, false, true},
        // A stored request that left "En valoración" is only looked at.
        {"captura rechazada", AperturaSolicitud::Captura(), 3, {}, false, false},
        {"subdireccion", AperturaSolicitud::ColaSubdireccion(1, 3), 1, {false, true, false, true, true, true}, true, true},
        // The direction and purchasing work on a request whatever its situation, without the
        // question capture asks of an authorised one.
        {"direccion", AperturaSolicitud::ColaDireccion(1, 3), 5, {false, true, true, false, true, false}, true, true},
        {"compras", AperturaSolicitud::ColaCompras(1, 3), 3, {false, false, false, true, false, false}, true, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.modo);
        // Every round stores folio 1 again together with the same sub-direction, so the rows of
        // the previous round have to go first.
        Ejecuta(QStringLiteral("DELETE FROM INV_SolicitudAlmacenDet"));
        Ejecuta(QStringLiteral("DELETE FROM INV_SolicitudAlmacen"));
        Ejecuta(QStringLiteral("DELETE FROM GEN_SubDirecDepa"));
        GuardadaAlmacen(1, caso.situacion);
        dialogos.Limpia();
        solicitudes::AperturaSolicitud apertura = caso.apertura;
        // The queue modes already carry folio 1. An opening whose folio is 0 would start a new
        // request, so it is given the stored one here.
        if (apertura.gSMSConsecutivo == 0) apertura.gSMSConsecutivo = 1;
        QPointer<solicitudes::SolAlmacen> f = new solicitudes::SolAlmacen(apertura);
        ASSERT_TRUE(f->Preparada());
        f->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(f->txtConsecutivo->text(), QStringLiteral("1"));
        EXPECT_FALSE(f->MensajeALTA->isVisible());
        // The stored situation is shown as checked even where the mode does not let the user
        // choose it, as in capture with situation 3.
        EXPECT_TRUE(f->Option3[size_t(caso.situacion)]->isChecked());
        EXPECT_EQ(HabilitadasAlmacen(*f), caso.habilitadas);
        EXPECT_TRUE(f->Option3[5]->isVisible());  // the direction has a sub-direction
        EXPECT_EQ(f->BtnObservacionesDirector->isVisible(), caso.observaciones);
        // The observations are tied to the mode: where the button is hidden the text is read-only
        // too, and where it shows, a click opens the frame.
        EXPECT_EQ(f->txtObservaciones->isReadOnly(), !caso.observaciones);
        EXPECT_EQ(f->FG->isEnabled(), caso.rejilla);
        EXPECT_EQ(f->lblNomTitSubDire->text(), QStringLiteral("C. Luna - Bacheo Norte"));
        if (caso.observaciones) {
            f->BtnObservacionesDirector->click();
            EXPECT_TRUE(f->FraObervaciones->isVisible());
        }
        CierraVentanaAlmacen(f, dialogos);
        EXPECT_TRUE(f.isNull());
    }
}

TEST_P(VentanaSolAlmacen, LaDireccionAutorizaLaSolicitudYAlLimpiarseTerminaElModo)
{
    GuardadaAlmacen(1, 1);
    QPointer<solicitudes::SolAlmacen> f =
        new solicitudes::SolAlmacen(solicitudes::AperturaSolicitud::ColaDireccion(1, 3));
    ASSERT_TRUE(f->Preparada());
    f->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->Option3[2]->isEnabled());
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Choosing a situation other than the stored one stamps it with today's date and is change
    // enough to enable saving; no line or header field has been touched.
    f->Option3[2]->click();
    EXPECT_EQ(f->lblFechaSituacion->text(), hoy);
    EXPECT_TRUE(f->BtnBarra1->upGUARDAR());
    // The stored situation chosen again shows when it was given.
    f->Option3[1]->click();
    EXPECT_EQ(f->lblFechaSituacion->text(), QStringLiteral("05/01/2026"));
    EXPECT_EQ(f->lblHoraSituacion->text(), QStringLiteral("10:30"));
    // The click on option 1 went back to the stored situation, so 2 has to be chosen again for the
    // save below to write it.
    f->Option3[2]->click();
    // Forgets the dialogs so far, so that the count of print questions after the save covers the
    // save alone.
    dialogos.Limpia();
    ASSERT_TRUE(f->Grabar()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT SOL_Situacion FROM INV_SolicitudAlmacen WHERE SOL_Folio = 1")).toInt(), 2);
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::guardado::kPreguntaImprimir), 0);  // not a new request
    // Saved, the form was cleared for a new request: the direction's mode went with it.
    EXPECT_TRUE(f->MensajeALTA->isVisible());
    EXPECT_FALSE(f->Apertura().gSMSAutDireccion);
    // The cleared form is in capture mode, where no situation can be chosen, so all five options
    // are disabled again.
    EXPECT_EQ(HabilitadasAlmacen(*f), (std::array<bool, 6>{}));
    EXPECT_FALSE(f->BtnObservacionesDirector->isVisible());
    CierraVentanaAlmacen(f, dialogos);
}

TEST_P(VentanaSolAlmacen, F2YF3BuscanLaClaveEnSuCatalogoYLaEscribenComoTecleada)
{
    // A department of another direction. With direction 3 typed, the department search must list
    // key 1 and leave this 7 out.
    Inserta(QStringLiteral("GEN_DirecDepa"), {{QStringLiteral("DYD_ClaveDire"), 5},
                                              {QStringLiteral("DYD_ClaveDepa"), 7},
                                              {QStringLiteral("DYD_NombreDD"), QStringLiteral("Limpia")}});
    auto& ado = datos::AdoPrincipal();
    // The registry is global, so it is cleared before the two definitions these searches need are
    // added; each one names a table and the columns to list.
    ado.LimpiaCatalogos();
    ASSERT_TRUE(ado.AgregaCatalogo(
        QStringLiteral("DEPARTAMENTO,GEN_DirecDepa|DYD_ClaveDepa,10|DYD_NombreDD,40|DYD_TitularDD,60"),
        QStringLiteral("Departamentos")));
    ASSERT_TRUE(ado.AgregaCatalogo(QStringLiteral("INV_Almacen|ALM_CLAVE,4|ALM_NOMBRE,50"), QStringLiteral("Almacenes")));
    QPointer<solicitudes::SolAlmacen> f = new solicitudes::SolAlmacen;
    ASSERT_TRUE(f->Preparada());
    ActivaVentanaAlmacen(f);
    // The direction goes in first because the department search is narrowed by it.
    TecleaClaveAlmacen(f->txtClaveDire, 3);

    struct Caso {
        controles::sText* campo;
        Qt::Key tecla;
        QString encabezado;
        QStringList listadas;
        QString elegida;
    };
    const Caso casos[] = {
        // Only the departments of the direction typed.
        {f->txtClaveDepa, Qt::Key_F3, QStringLiteral("Catálogo de Departamentos"), {QStringLiteral("1")}, QStringLiteral("1")},
        {f->TxtSolicitud[1], Qt::Key_F2, QStringLiteral("Catálogo de Almacenes"), {QStringLiteral("1")}, QStringLiteral("1")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.campo->objectName().toStdString());
        ASSERT_TRUE(caso.campo->isEnabled());
        caso.campo->setFocus();
        QCoreApplication::processEvents();
        int modificados = 0;
        // The chosen key must be announced exactly once, as if typed. The lambda holds references
        // to variables of this round, so it is disconnected before the round ends.
        const auto m = QObject::connect(caso.campo, &controles::sText::Modificado, [&] { ++modificados; });
        QString encabezado;
        QStringList listadas;
        // The search window is modal and runs its own event loop inside the keyClick below, which
        // does not return until that window closes. The timer is armed beforehand so that it fires
        // within that loop, reads the list and accepts a row; without it the test would wait there
        // for ever. A failed assertion inside leaves only the lambda.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<ui::Localizar*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            encabezado = d->FldEnca;
            for (int fila = 0; fila < d->Fg->model()->rowCount(); ++fila) {
                const QString clave = d->TextoCelda(fila, 0).trimmed();
                // The list may have blank rows; only rows with a key count as listed.
                if (clave.isEmpty()) continue;
                listadas << clave;
                if (clave == caso.elegida) d->Fg->setCurrentIndex(d->Fg->model()->index(fila, 0));
            }
            QTest::keyClick(d->Fg, Qt::Key_Return);
        });
        QTest::keyClick(caso.campo, caso.tecla);
        QObject::disconnect(m);
        EXPECT_EQ(encabezado, caso.encabezado);
        EXPECT_EQ(listadas, caso.listadas);
        EXPECT_EQ(caso.campo->text(), caso.elegida);
        EXPECT_EQ(modificados, 1);
        // The search window took the activation, and the next case needs this form active again
        // before it can give focus to its field.
        f->activateWindow();
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }
    EXPECT_EQ(f->Solicitud().encabezado.departamento, 1);
    EXPECT_EQ(f->lblUsoEn->text(), QStringLiteral("Almacén general"));
    CierraVentanaAlmacen(f, dialogos);
}

TEST_P(VentanaSolAlmacen, OtroConCambiosPreguntaUnaVezYGuardaSoloLoQuePasaLasRevisiones)
{
    // guardadas serves two checks: the number of stored requests and the number of log rows, since
    // a save writes one of each and a refused or declined one writes neither. The tables are
    // emptied at the start of each round to keep those counts exact.
    struct Caso {
        const char* nombre;
        bool conDestino;  // without it the save's checks refuse the request
        Respuesta respuesta;
        int guardadas;
        bool sigueEnPantalla;
    };
    const Caso casos[] = {
        {"sí, completa", true, Respuesta::Si, 1, false},
        {"sí, sin destino", false, Respuesta::Si, 0, true},
        {"no", true, Respuesta::No, 0, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Ejecuta(QStringLiteral("DELETE FROM INV_SolicitudAlmacenDet"));
        Ejecuta(QStringLiteral("DELETE FROM INV_SolicitudAlmacen"));
        Ejecuta(QStringLiteral("DELETE FROM GEN_Bitacora"));
        QPointer<solicitudes::SolAlmacen> f = new solicitudes::SolAlmacen;
        ASSERT_TRUE(f->Preparada());
        f->show();
        QCoreApplication::processEvents();
        TecleaClaveAlmacen(f->txtClaveDire, 3);
        TecleaClaveAlmacen(f->txtClaveDepa, 1);
        TecleaClaveAlmacen(f->TxtSolicitud[1], 1);
        if (caso.conDestino) TecleaClaveAlmacen(f->stxtCES, 5);
        TecleaRenglonAlmacen(*f, 1, QStringLiteral("PAP 016"), QStringLiteral("2"));
        ASSERT_EQ(f->Renglones().lineas.RenglonesSMS, 1);
        dialogos.Limpia();
        dialogos.respuestas = {caso.respuesta};
        // The queued answer is used up by the save question. Whatever is asked afterwards, such as
        // printing the request just saved, gets No.
        dialogos.porOmision = Respuesta::No;
        f->BtnBarra1->btnOTROClick();
        EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::kPreguntaGuardar), 1)
            << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Filas(QStringLiteral("INV_SolicitudAlmacen")), caso.guardadas);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 24")).toInt(), caso.guardadas);
        // After a refused save the request stays on the form with its one line, so nothing typed
        // is lost; after a save or a No the form is empty.
        EXPECT_EQ(f->Renglones().lineas.RenglonesSMS, caso.sigueEnPantalla ? 1 : 0);
        if (caso.sigueEnPantalla) { EXPECT_GE(dialogos.mostrados.size(), 2u); }  // the refusal was told
        CierraVentanaAlmacen(f, dialogos);
    }
}

TEST_P(VentanaSolAlmacen, ElegirUnaSituacionNoCierraLaRejillaAntesDeGuardar)
{
    // The sub-direction moves a stored request out of "En valoración": until it is saved, its
    // lines and header may still be changed.
    GuardadaAlmacen(1, 1);
    QPointer<solicitudes::SolAlmacen> f =
        new solicitudes::SolAlmacen(solicitudes::AperturaSolicitud::ColaSubdireccion(1, 3));
    ASSERT_TRUE(f->Preparada());
    f->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->FG->isEnabled());
    ASSERT_TRUE(f->Option3[5]->isEnabled());
    // From here the screen shows situation 5 while the stored one is still 1. What may be edited
    // has to follow the stored value: if it followed the click, the user could neither correct the
    // request nor go back to situation 1.
    f->Option3[5]->click();
    EXPECT_TRUE(f->FG->isEnabled());
    EXPECT_TRUE(f->Option3[1]->isEnabled());  // and the choice can still be taken back
    EXPECT_TRUE(f->txtClaveDepa->isEnabled());
    CierraVentanaAlmacen(f, dialogos);
}

TEST_P(VentanaSolAlmacen, ImprimirUnaSolicitudAutorizadaCierraLaFormaSoloParaUnCliente)
{
    // Situation 2 is what the direction stores when it authorises. Loading such a request in
    // capture mode brings up the question counted below.
    GuardadaAlmacen(1, 2);
    Inserta(QStringLiteral("GEN_Empresa"), {{QStringLiteral("EMP_Clave"), gEmpClave},
                                            {QStringLiteral("EMP_Nombre"), QStringLiteral("Municipio")}});
    for (const auto& [empresa, cierra] : {std::pair{"INSTITUTO TECNOLOGICA DE Calvessa", true},
                                          std::pair{"Municipio de Álamos", false}}) {
        SCOPED_TRACE(empresa);
        // The company row was inserted before the loop, so exactly one row must change. The name
        // is bound as a parameter and read as UTF-8 because one of them has an accent.
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = ?"), {QString::fromUtf8(empresa)}), 1);
        QPointer<solicitudes::SolAlmacen> f = new solicitudes::SolAlmacen;
        ASSERT_TRUE(f->Preparada());
        f->show();
        QCoreApplication::processEvents();
        dialogos.Limpia();
        dialogos.respuestas = {Respuesta::Si};  // print it
        // The layout chooser is left without a choice.
        QTimer::singleShot(0, [] {
            // Runs inside the chooser's own event loop, since BuscaFolio does not return while the
            // chooser is open. If no modal window is up it does nothing.
            if (QWidget* d = QApplication::activeModalWidget()) d->close();
        });
        f->BuscaFolio(1);
        // BuscaFolio may have closed the form. The deferred delete must be delivered before the
        // QPointer is checked, or a closed form would still look alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::kAutorizadaDirector), 1);
        // Whether the form closes depends on the company name alone: in both rounds the answer was
        // to print and the chooser was left without a choice.
        EXPECT_EQ(f.isNull(), cierra);
        CierraVentanaAlmacen(f, dialogos);
    }
}

TEST_P(VentanaSolAlmacen, EnterAvanzaEscRetrocedeYEnElFolioCierra)
{
    QPointer<solicitudes::SolAlmacen> f = new solicitudes::SolAlmacen;
    ASSERT_TRUE(f->Preparada());
    ActivaVentanaAlmacen(f);
    // The order of capture runs top to bottom.
    const QList<QWidget*> esperado{f->txtConsecutivo, f->txtClaveDire, f->txtClaveSubDire, f->txtClaveDepa,
                                   f->TxtSolicitud[1], f->stxtCES, f->TxtSolicitud[2]};
    QList<QWidget*> orden;
    QWidget* w = f->txtConsecutivo;
    // Walks the focus chain and notes each expected field the first time it is met, ignoring the
    // widgets in between. The chain is circular, so the limit of 200 steps is what ends the loop
    // if a field is missing.
    for (int i = 0; i < 200 && orden.size() < esperado.size(); ++i, w = w->nextInFocusChain())
        if (esperado.contains(w) && !orden.contains(w)) orden << w;
    EXPECT_EQ(orden, esperado);

    TecleaClaveAlmacen(f->txtClaveDire, 3);
    TecleaClaveAlmacen(f->txtClaveDepa, 1);
    TecleaClaveAlmacen(f->TxtSolicitud[1], 1);
    QCoreApplication::processEvents();
    f->stxtCES->setFocus();
    // Real key events are used here instead of the typing helper, because the subject is what
    // Enter and Esc do: Enter accepts the key, fills the label and moves on; Esc moves back one
    // field.
    QTest::keyClicks(f->stxtCES, QStringLiteral("5"));
    QTest::keyClick(f->stxtCES, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->slblCES->text(), QStringLiteral("Oficinas"));
    EXPECT_EQ(QApplication::focusWidget(), f->TxtSolicitud[2]);
    QTest::keyClick(f->TxtSolicitud[2], Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f->stxtCES);

    // Esc on the toolbar goes back to the code of the last captured line.
    TecleaRenglonAlmacen(*f, 1, QStringLiteral("PAP 016"), QStringLiteral("2"));
    TecleaRenglonAlmacen(*f, 2, QStringLiteral("PAP 001"), QStringLiteral("3"));
    QWidget* boton = f->BtnBarra1->Boton(ui::BotonBarra::Otro);
    ASSERT_TRUE(boton);
    boton->setFocus();
    QTest::keyClick(boton, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QWidget* enfocado = QApplication::focusWidget();
    // The focus may be on the grid itself or on a widget inside it, such as a cell editor, so both
    // are accepted.
    EXPECT_TRUE(enfocado == f->FG || f->FG->isAncestorOf(enfocado))
        << (enfocado ? enfocado->objectName().toStdString() + " " + enfocado->metaObject()->className() : "nada");
    // The cursor counts rows from 1 and columns from 0: two lines were captured, so row 2, column
    // 0 is the code of the last one.
    EXPECT_EQ(f->FG->Cursor(), (solicitudes::CeldaRejilla{2, 0}));

    f->txtConsecutivo->setFocus();
    // The folio is the first field, so Esc has nowhere to go back to and closes the form. The two
    // lines typed are unsaved, which is why the question about leaving needs an answer.
    dialogos.porOmision = Respuesta::Si;  // leave without saving
    QTest::keyClick(f->txtConsecutivo, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

TEST_P(VentanaSolAlmacen, VolverDeOtraVentanaFijaElLimiteYLiberaLosFoliosDeEstaEstacion)
{
    struct Caso {
        const char* nombre;
        int parametro;    // PAR_MaxRenCapturaSMS
        bool navegacion;  // a navigation button pressed before leaving
        int limite;
    };
    const Caso casos[] = {
        {"sin parámetro", 0, false, 20},
        {"35 renglones", 35, false, 35},
        // The first return after it only resets the limit; the next one does everything.
        {"tras un botón de navegación", 35, true, 20},
    };
    // Counts the reservations of form 6 held by this workstation or by the others; only the
    // comparison operator differs, the computer name is bound in both.
    auto reservasAlmacen = [this](bool estaEstacion) {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_FolioUtilizado WHERE FOU_ForClave = 6 AND ") +
                         (estaEstacion ? QStringLiteral("FOU_NombreComputadora = ?")
                                       : QStringLiteral("FOU_NombreComputadora <> ?")),
                     {gNombreComputadora})
            .toInt();
    };
    auto vuelveAlmacen = [](QWidget* f) {
        // The other window must live until the form is active again, so that the form sees itself
        // left and then returned to. It is destroyed when the lambda ends.
        QWidget otra;
        otra.show();
        otra.activateWindow();
        QApplication::setActiveWindow(&otra);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
        f->activateWindow();
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    };
    // Editing the code of a row: the refusal of the row limit, when it comes.
    auto limiteEnFila = [this](solicitudes::SolAlmacen& f, int fila) {
        dialogos.Limpia();
        // The cast reaches the one-argument edit() of QAbstractItemView, which opens the cell's
        // editor as a user would. An empty result means that the row was accepted.
        static_cast<QAbstractItemView*>(f.FG)->edit(f.FG->Modelo()->index(fila - 1, 0));
        QCoreApplication::processEvents();
        const QStringList t = dialogos.Textos();
        EXPECT_TRUE(t.isEmpty() || dialogos.mostrados[0].titulo == solicitudes::textos::kTituloRenglones);
        return t.join(QLatin1Char('|'));
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecuta(QStringLiteral("DELETE FROM GEN_FolioUtilizado"));
        // Must be set before the form is built, because the form takes its limit on opening: 35
        // gives 35, and 0 falls back to 20.
        Parametros().PAR_MaxRenCapturaSMS = c.parametro;
        QPointer<solicitudes::SolAlmacen> f = new solicitudes::SolAlmacen;
        ASSERT_TRUE(f->Preparada());
        ActivaVentanaAlmacen(f);
        // The opening reserved the new request's folio and its first activation keeps it.
        EXPECT_EQ(reservasAlmacen(true), 1);
        EXPECT_EQ(f->Renglones().MaxRenglonesSMS, c.parametro > 0 ? c.parametro : 20);
        TecleaClaveAlmacen(f->txtClaveDire, 3);
        TecleaClaveAlmacen(f->txtClaveDepa, 1);
        TecleaClaveAlmacen(f->TxtSolicitud[1], 1);
        ASSERT_TRUE(f->FG->isEnabled());
        // Gives the grid 40 rows so that rows 21 and 36, tried below, exist whatever the limit is;
        // the refresh makes the view see them.
        f->Renglones().lineas.filasRejilla = 40;
        f->FG->Modelo()->Refresca();
        // The request form of this workstation holds a folio, another workstation another one.
        for (const auto& [estacion, folio] : {std::pair{gNombreComputadora, 40}, std::pair{QStringLiteral("OTRA"), 41}})
            Inserta(QStringLiteral("GEN_FolioUtilizado"), {{QStringLiteral("EMP_Clave"), gEmpClave},
                                                           {QStringLiteral("FOU_NombreComputadora"), estacion},
                                                           {QStringLiteral("FOU_ForClave"), 6},
                                                           {QStringLiteral("FOU_Folio"), folio}});
        if (c.navegacion) emit f->BtnBarra1->btnSIGUIENTEClick();
        vuelveAlmacen(f);
        // Two reservations belong to this workstation: the one made on opening and folio 40
        // inserted above. A normal return frees both; after a navigation button both remain. The
        // other workstation's folio 41 is kept in every case.
        EXPECT_EQ(reservasAlmacen(true), c.navegacion ? 2 : 0);
        EXPECT_EQ(reservasAlmacen(false), 1);
        EXPECT_EQ(f->Renglones().MaxRenglonesSMS, c.limite);
        const QString refusal = QStringLiteral("Sólo se permiten hasta %1 renglones en la captura, en caso de ocupar "
                                               "mas inicie una nueva....");
        // With a limit of 20, row 21 is refused; with 35 it is accepted and row 36 is the refused
        // one. The message quotes the limit in force.
        EXPECT_EQ(limiteEnFila(*f, 21), c.limite == 20 ? refusal.arg(20) : QString());
        EXPECT_EQ(limiteEnFila(*f, 36), refusal.arg(c.limite));
        if (c.navegacion) {
            // The navigation button holds back one return only: this second one frees both folios
            // and takes the limit from 20 back up to 35.
            vuelveAlmacen(f);
            EXPECT_EQ(reservasAlmacen(true), 0);
            EXPECT_EQ(f->Renglones().MaxRenglonesSMS, 35);
            EXPECT_EQ(limiteEnFila(*f, 36), refusal.arg(35));
        }
        CierraVentanaAlmacen(f, dialogos);
        EXPECT_TRUE(f.isNull());
    }
}

TEST_P(VentanaSolAlmacen, ElCierreDeUnAvisoNoEsVolverDeOtraVentana)
{
    CajasModales cajas(dialogos);
    for (const bool aviso : {true, false}) {
        SCOPED_TRACE(aviso ? "aviso de la dirección" : "otra ventana");
        QPointer<solicitudes::SolAlmacen> f = new solicitudes::SolAlmacen;
        ASSERT_TRUE(f->Preparada());
        ActivaVentanaAlmacen(f);
        ASSERT_EQ(Reservas(), 1);
        dialogos.Limpia();
        // Cleared so that the list holds only what this round's message box adds; the check below
        // expects exactly one entry.
        cajas.activaciones.clear();
        // Declared outside the branch so that it still exists when the form is activated again
        // below. In the notice round it is never shown.
        QWidget otra;
        if (aviso) {
            // A direction key below 1 is refused with a message box.
            f->txtClaveDire->setFocus();
            // Selects what is there so that the 0 typed replaces it. Leaving the field with Tab is
            // what sets off the check of the key.
            f->txtClaveDire->selectAll();
            QTest::keyClicks(f->txtClaveDire, QStringLiteral("0"));
            QTest::keyClick(f->txtClaveDire, Qt::Key_Tab);
            EXPECT_EQ(dialogos.Textos(), QStringList{solicitudes::textos::cabecera::kFaltaDireccion});
            EXPECT_EQ(cajas.activaciones, std::vector<bool>{true});
        } else {
            otra.show();
            otra.activateWindow();
            QApplication::setActiveWindow(&otra);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
        }
        f->activateWindow();
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        // Only a real return from another window frees the folio.
        EXPECT_EQ(Reservas(), aviso ? 1 : 0);
        EXPECT_TRUE(f->MensajeALTA->isVisible());
        // Puts a direction key of 1 or more in the field, so that the refused 0 is no longer there
        // when the window closes.
        f->txtClaveDire->setText(3);
        CierraVentanaAlmacen(f, dialogos);
        EXPECT_TRUE(f.isNull());
    }
}

TEST_P(VentanaSolAlmacen, SiNoPuedeLiberarLosFoliosAlVolverMuestraElErrorYSeCierra)
{
    QPointer<solicitudes::SolAlmacen> f = new solicitudes::SolAlmacen;
    ASSERT_TRUE(f->Preparada());
    ActivaVentanaAlmacen(f);
    // Renamed only now, after the opening has reserved its folio, so that the first statement to
    // fail is the one that frees folios on the return.
    Ejecuta(QStringLiteral("ALTER TABLE GEN_FolioUtilizado RENAME TO GEN_FolioUtilizadoAparte"));
    dialogos.Limpia();
    {
        QWidget otra;
        otra.show();
        otra.activateWindow();
        QApplication::setActiveWindow(&otra);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
        f->activateWindow();
        QApplication::setActiveWindow(f);
        // Does not wait for the form to become active, as the other tests do, because here the
        // form may close itself on that very activation.
        QCoreApplication::processEvents();
    }
    // The close may take several turns of the event loop. The loop ends as soon as the form is
    // gone, or after 20 turns, leaving the check below to fail if it is still open.
    for (int i = 0; i < 20 && f; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The table gets its name back before any check, because a failed ASSERT would leave the test
    // at once with the table still renamed.
    Ejecuta(QStringLiteral("ALTER TABLE GEN_FolioUtilizadoAparte RENAME TO GEN_FolioUtilizado"));
    EXPECT_TRUE(f.isNull());
    ASSERT_FALSE(dialogos.mostrados.empty());
    // The database error must name the table; case is ignored because engines do not agree on the
    // case in which they report names.
    EXPECT_TRUE(dialogos.mostrados[0].texto.contains(QStringLiteral("GEN_FolioUtilizado"), Qt::CaseInsensitive))
        << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    CierraVentanaAlmacen(f, dialogos);
}

TEST_P(VentanaSolAlmacen, AlEntrarAlFolioSeProponeElSiguienteSalvoQueLoHayaPuestoAhiLaForma)
{
    // With folio 1 stored, the next one is 2. No round saves anything, so each of the three is
    // offered 2 again.
    GuardadaAlmacen(1, 1);
    struct Caso {
        const char* nombre;
        bool vacio;       // the field is empty when entered
        bool porBarra;    // Otro put the focus there
        QString direccion;
        bool marca;
    };
    const Caso casos[] = {
        // The loaded request stays on the form; the folio offered is the next one.
        {"el usuario entra", false, false, QStringLiteral("3"), false},
        {"el campo vacío limpia la forma", true, false, QString(), false},
        // The toolbar's new request keeps its mark.
        {"Otro lo pone ahí", false, true, QString(), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QPointer<solicitudes::SolAlmacen> f = new solicitudes::SolAlmacen(solicitudes::AperturaSolicitud::ColaDireccion(1, 3));
        ASSERT_TRUE(f->Preparada());
        ActivaVentanaAlmacen(f);
        ASSERT_FALSE(f->MensajeALTA->isVisible());
        ASSERT_EQ(f->txtConsecutivo->text(), QStringLiteral("1"));
        // Opens the frame and writes in it, so that the checks below can tell that entering the
        // folio hides the frame and empties the text.
        f->FraObervaciones->setVisible(true);
        f->txtObservaciones->setText(QStringLiteral("Surtir el lunes"));
        // The focus has to be somewhere else first, or giving it to the folio field would not
        // count as entering it.
        f->BtnObservacionesDirector->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), f->BtnObservacionesDirector);
        dialogos.Limpia();
        if (c.porBarra) {
            emit f->BtnBarra1->btnOTROClick();
        } else {
            if (c.vacio) f->txtConsecutivo->setText(QString());
            f->txtConsecutivo->setFocus(Qt::MouseFocusReason);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), f->txtConsecutivo);
        EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("2"));
        EXPECT_EQ(f->MensajeALTA->isVisible(), c.marca);
        EXPECT_EQ(f->txtClaveDire->text(), c.direccion);
        if (!c.porBarra) {
            EXPECT_FALSE(f->FraObervaciones->isVisible());
            EXPECT_EQ(f->txtObservaciones->text(), QString());
        }
        // Left, the folio offered is looked up: a new request under its mark.
        QTest::keyClick(f->txtConsecutivo, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->MensajeALTA->isVisible());
        EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("2"));
        EXPECT_EQ(f->txtClaveDire->text(), QString());
        EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        CierraVentanaAlmacen(f, dialogos);
        EXPECT_TRUE(f.isNull());
    }
}

TEST_P(VentanaSolAlmacen, UnaSolicitudLargaSeMuestraConSuUltimaLineaEnLaOctavaFila)
{
    GuardadaAlmacen(1, 1);
    for (int renglon = 2; renglon <= 12; ++renglon)
        Inserta(QStringLiteral("INV_SolicitudAlmacenDet"),
                {{QStringLiteral("SAD_Folio"), 1}, {QStringLiteral("SAD_Renglon"), renglon},
                 {QStringLiteral("SAD_Producto"), QStringLiteral("PAP 001")}, {QStringLiteral("SAD_Cuenta"), QString()},
                 {QStringLiteral("SAD_CCostos"), QString()}, {QStringLiteral("SAD_Unidad"), QStringLiteral("PIEZA")},
                 {QStringLiteral("SAD_Cantidad"), renglon}, {QStringLiteral("SAD_NoOC"), 0},
                 {QStringLiteral("SAD_Estatus"), QString()}});
    // Inserted by hand because the helper would store the sub-direction a second time. This
    // request has no sub-direction and gets exactly eight lines.
    Inserta(QStringLiteral("INV_SolicitudAlmacen"),
            {{QStringLiteral("SOL_Folio"), 2}, {QStringLiteral("SOL_Fecha"), QDateTime(QDate(2026, 1, 5), QTime())},
             {QStringLiteral("SOL_Direccion"), 3}, {QStringLiteral("SOL_SubDireccion"), 0},
             {QStringLiteral("SOL_Departamento"), 1}, {QStringLiteral("SOL_Almacen"), 1},
             {QStringLiteral("SOL_Destino"), 5}, {QStringLiteral("SOL_Recibe"), QString()},
             {QStringLiteral("SOL_Situacion"), 1},
             {QStringLiteral("SOL_FechaSituacion"), QDateTime(QDate(2026, 1, 5), QTime())},
             {QStringLiteral("SOL_HoraSituacion"), QDateTime(QDate(2026, 1, 5), QTime(9, 0))},
             {QStringLiteral("SOL_Usuaruio"), 7}, {QStringLiteral("SOL_Estatus"), QString()}});
    for (int renglon = 1; renglon <= 8; ++renglon)
        Inserta(QStringLiteral("INV_SolicitudAlmacenDet"),
                {{QStringLiteral("SAD_Folio"), 2}, {QStringLiteral("SAD_Renglon"), renglon},
                 {QStringLiteral("SAD_Producto"), QStringLiteral("PAP 001")}, {QStringLiteral("SAD_Cuenta"), QString()},
                 {QStringLiteral("SAD_CCostos"), QString()}, {QStringLiteral("SAD_Unidad"), QStringLiteral("PIEZA")},
                 {QStringLiteral("SAD_Cantidad"), 1}, {QStringLiteral("SAD_NoOC"), 0},
                 {QStringLiteral("SAD_Estatus"), QString()}});
    struct Caso {
        const char* nombre;
        int folio;
        bool alAbrir;  // handed in by the opener, loaded before the window has its size
        int primera;   // first visible grid row
    };
    // The first visible row follows from putting the last line in the eighth row: 12 - 8 + 1 = 5
    // for twelve lines, and 8 - 8 + 1 = 1 for eight, where nothing has to scroll.
    const Caso casos[] = {
        {"12 líneas buscadas", 1, false, 5},
        {"12 líneas al abrir", 1, true, 5},
        {"8 líneas", 2, false, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        solicitudes::AperturaSolicitud apertura = solicitudes::AperturaSolicitud::ColaDireccion(1, 3);
        // With folio 0 the window opens on no stored request, and the lookup after activation
        // loads it into a window that already has its size. Otherwise the load happens while
        // opening.
        apertura.gSMSConsecutivo = c.alAbrir ? c.folio : 0;
        QPointer<solicitudes::SolAlmacen> f = new solicitudes::SolAlmacen(apertura);
        ASSERT_TRUE(f->Preparada());
        ActivaVentanaAlmacen(f);
        if (!c.alAbrir) {
            f->BuscaFolio(c.folio);
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(f->txtConsecutivo->text(), QString::number(c.folio));
        // rowAt(0) is the row at the top edge of the viewport, counted from 0, so a result of 4 is
        // grid row 5.
        EXPECT_EQ(f->FG->rowAt(0) + 1, c.primera);
        // The last line shows.
        const int ultima = f->Renglones().lineas.RenglonesSMS;
        // The position is that of the row's top edge; it must lie above the bottom of the
        // viewport.
        EXPECT_LT(f->FG->rowViewportPosition(ultima - 1), f->FG->viewport()->height());
        CierraVentanaAlmacen(f, dialogos);
    }
}

// The TEST_P bodies above run only through an instantiation; this one supplies the parameters, so
// every test is repeated for each of them.
PROVEXA_INSTANCIA_MOTORES(VentanaSolAlmacen);

}  // namespace

}  // namespace provexa::pruebas
