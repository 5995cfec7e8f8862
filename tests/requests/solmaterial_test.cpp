// The request form on screen: a new request under its mark with a reserved folio, the close
// question that keeps the changes, and a loaded request with the accounting link (its picture
// is written to /tmp for review).

#include "../budget/base_contable.cpp"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "requests/base_solicitudes.h"
#include "requests/cajas_modales.h"
#include "requests/forms/solmaterial.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;
using provexa::controles::sText;

namespace {

// Fixture for the form tests on the plain request data. The base class brings up the database and
// the recorded dialogs, and this class adds default parameters and the step that really destroys a
// closed form.
class VentanaSolicitud : public PruebaSolicitudes {
protected:
    void SetUp() override
    {
        // A skip or a fatal failure raised inside the base SetUp returns from that function only.
        // Without the check after it, this SetUp would go on working on a fixture that was not
        // prepared.
        PruebaSolicitudes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Parametros() is shared by the whole process, so a setting turned on by an earlier test
        // would still be in force here without this reset.
        Parametros() = CParametros{};
    }
    // A closed form deletes itself through a deferred delete, and processEvents() called from a
    // test does not deliver that event. Sending it explicitly, to any receiver, is what turns the
    // tests' QPointer null, so checks on the destroyed form or on its released folio come after
    // this call.
    static void Libera() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

}  // namespace

// Follows one new request from the toolbar's Alta to the close: the mark appears, the folio is
// reserved in the table, the default options are set, and closing gives the reservation back.
TEST_P(VentanaSolicitud, AltaMuestraLaMarcaYUnFolioReservado)
{
    // Folio 30 is the highest one saved, so the new request must take 30 + 1 = 31.
    GuardaSolicitud(30, {});
    // The form deletes itself when closed. The QPointer does not own it, it only turns null at
    // that moment, which is how the tests see that the form is gone.
    QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
    ASSERT_TRUE(f->Preparada());
    f->show();
    QCoreApplication::processEvents();  // its first activation
    EXPECT_FALSE(f->MensajeALTA->isVisible());
    emit f->BtnBarra1->btnALTAClick();
    EXPECT_TRUE(f->MensajeALTA->isVisible());
    EXPECT_EQ(f->MensajeALTA->text(), QStringLiteral("ALTA DE SOLICITUD"));
    EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("31"));
    // The reservation is read from the table itself, not from the form, since that row is what
    // other workstations can see. It must carry this workstation's name and the same 31 the field
    // shows.
    EXPECT_EQ(Valor(QStringLiteral("SELECT FOU_Folio FROM GEN_FolioUtilizado WHERE FOU_ForClave = 6 "
                                   "AND FOU_NombreComputadora = 'ESTACION1'"))
                  .toInt(),
              31);
    EXPECT_TRUE(f->Option1[1]->isChecked());
    EXPECT_TRUE(f->Option3[1]->isChecked());
    EXPECT_FALSE(f->FG->isEnabled());
    EXPECT_TRUE(f->BtnBarra1->upCERRAR());
    EXPECT_FALSE(f->BtnBarra1->upGUARDAR());
    f->close();
    Libera();
    EXPECT_FALSE(f);
    // Reservas() counts the rows still held. The request was never saved, so leaving one behind
    // would keep 31 taken for nothing.
    EXPECT_EQ(Reservas(), 0);
}

TEST_P(VentanaSolicitud, DestruidaMientrasSeMuestraNoLeeSuControlador)
{
    // Taken down with a request and its grid on screen (the main window closing, say): the
    // grid's header and the fields' handlers must not outlive the controller they read.
    GuardaSolicitud(30, {});
    GuardaLinea(30, {.cantidad = 2, .precio = 5, .importe = 10});
    // Both ways of opening are tried, because each one builds the form in a different mode around
    // the same grid and controller.
    for (const auto& apertura : {AperturaSolicitud::Captura(), AperturaSolicitud::Consulta(false)}) {
        SCOPED_TRACE(apertura.consulta ? "consulta" : "captura");
        // A raw pointer is enough because this test destroys the form itself. Deleting a widget
        // sends no close event, so neither the close question nor the closing steps run and the
        // destructors have to cope alone.
        auto* f = new Solmaterial(apertura);
        ASSERT_TRUE(f->Preparada());
        f->show();
        QCoreApplication::processEvents();
        f->Controlador().BuscaFolio(30);
        ASSERT_TRUE(f->Controlador().Cargada());
        // Focus and a current cell put the grid in the middle of its work, so its destruction
        // makes it lose both while the form is being torn down.
        f->FG->setFocus();
        f->FG->PonCursor({1, 0});
        QCoreApplication::processEvents();
        delete f;
        Libera();
    }
    EXPECT_EQ(Reservas(), 0);
}

// The same form is closed twice, first answering No and then Si. The first close must leave the
// form, its change and its reservation as they were, and the second must remove all three.
TEST_P(VentanaSolicitud, CerrarConCambiosPreguntaYNoLosConserva)
{
    QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
    ASSERT_TRUE(f->Preparada());
    f->show();
    QCoreApplication::processEvents();
    emit f->BtnBarra1->btnALTAClick();
    // A real click is used, not setChecked(), so that the option's handler runs and marks the
    // request as changed.
    QTest::mouseClick(f->Option1[2], Qt::LeftButton);
    ASSERT_TRUE(f->Option1[2]->isChecked());

    // With No the close event is refused, so close() returns false. Libera() is still called
    // afterwards to prove that no deferred delete was left pending on a form that must live on.
    dialogos.respuestas = {Respuesta::No};
    EXPECT_FALSE(f->close());
    Libera();
    ASSERT_TRUE(f);
    // This has to be an ASSERT, because the next lines read element 0 and would run past the end
    // of an empty list.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto,
              QStringLiteral("Si se sale PERDERA los CAMBIOS realizados, aún así DESEA SALIR ?"));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("SALIR"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->Option1[2]->isChecked());
    EXPECT_TRUE(f->Controlador().HayCambiosSMS);
    EXPECT_EQ(Reservas(), 1);

    dialogos.respuestas = {Respuesta::Si};
    EXPECT_TRUE(f->close());
    Libera();
    EXPECT_FALSE(f);
    EXPECT_EQ(Reservas(), 0);
}

// Leaving the folio field decides by what it holds. The proposed 31 is not saved yet, so it starts
// a request and reserves the folio; 30 exists, so it is loaded and nothing is reserved.
TEST_P(VentanaSolicitud, DesdeElMenuLaSalidaDelFolioCargaOEmpiezaUnaSolicitud)
{
    GuardaSolicitud(30, {});
    struct Caso {
        const char* nombre;
        QString tecleado;  // empty: the proposed folio left as shown
        bool nueva;
        int folio;
    };
    for (const auto& c : {Caso{"folio propuesto", QString(), true, 31}, Caso{"folio guardado", QStringLiteral("30"), false, 30}}) {
        SCOPED_TRACE(c.nombre);
        QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
        ASSERT_TRUE(f->Preparada());
        f->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->BtnBarra1->upALTA());
        EXPECT_TRUE(f->BtnBarra1->upOTRO());
        EXPECT_FALSE(f->BtnBarra1->upGUARDAR());
        EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("31"));
        if (!c.tecleado.isEmpty()) f->txtConsecutivo->setText(c.tecleado);
        // The signal is emitted directly, so the handler runs without depending on the window
        // really having the focus.
        emit f->txtConsecutivo->LostFocus();
        EXPECT_EQ(f->MensajeALTA->isVisible(), c.nueva);
        EXPECT_EQ(f->Controlador().encabezado.folio, c.folio);
        // A new request holds one reservation, while a loaded one already owns its folio and holds
        // none. The same figure is checked after the second leave, where a repeated reservation or
        // load would show.
        EXPECT_EQ(Reservas(), c.nueva ? 1 : 0);
        // Leaving it again with the same request shown does nothing more.
        emit f->txtConsecutivo->LostFocus();
        EXPECT_EQ(Reservas(), c.nueva ? 1 : 0);
        EXPECT_TRUE(dialogos.mostrados.empty());
        f->close();
        Libera();
        EXPECT_FALSE(f);
    }
}

// Walks the folio field through its states in order: no request loaded, field emptied, just
// loaded, loaded some time ago, and unsaved changes. Each step starts from the state the one
// before left, so their order matters.
TEST_P(VentanaSolicitud, ElFolioConElFocoProponeElSiguienteSalvoTrasUnaCarga)
{
    GuardaSolicitud(30, {});
    QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
    ASSERT_TRUE(f->Preparada());
    f->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(f->txtConsecutivo->text(), QStringLiteral("31"));
    // Another workstation saved 31 meanwhile: coming back to the field proposes 32.
    GuardaSolicitud(31, {});
    emit f->txtConsecutivo->GotFocus();
    EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("32"));
    // With no request loaded the proposal also goes into the controller's header, so field and
    // header agree. Once one is loaded only the field changes, as the check for 30 further down
    // shows.
    EXPECT_EQ(f->Controlador().encabezado.folio, 32);
    // An emptied field clears the form and proposes again.
    f->txtConsecutivo->setText(QString());
    emit f->txtConsecutivo->GotFocus();
    EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("32"));
    // Right after a load the focus keeps the request's folio; the next time it proposes.
    f->txtConsecutivo->setText(QStringLiteral("30"));
    // Leaving the field with 30 in it loads that request. The load also arms the one-time
    // exception that lets the next focus keep the folio.
    emit f->txtConsecutivo->LostFocus();
    ASSERT_TRUE(f->Controlador().Cargada());
    emit f->txtConsecutivo->GotFocus();
    EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("30"));
    // The exception was used up by the previous focus, so this one proposes again: 30 and 31 are
    // saved, which gives 32.
    emit f->txtConsecutivo->GotFocus();
    EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("32"));
    EXPECT_EQ(f->Controlador().encabezado.folio, 30);  // the request shown keeps its folio
    // Over unsaved changes nothing is proposed.
    f->Controlador().HayCambiosSMS = true;
    f->txtConsecutivo->setText(QStringLiteral("30"));
    emit f->txtConsecutivo->GotFocus();
    EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("30"));
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    // Cleared by hand because nothing was really edited; left set, the close would find changes to
    // ask about.
    f->Controlador().HayCambiosSMS = false;
    f->close();
    Libera();
}

TEST_P(VentanaSolicitud, EscEnElFolioCierraLaForma)
{
    QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
    ASSERT_TRUE(f->Preparada());
    f->show();
    QCoreApplication::processEvents();
    f->txtConsecutivo->setFocus();
    // The key goes to the field, not to the form, so this covers the way from the field's Esc to
    // the closing of the window.
    QTest::keyClick(f->txtConsecutivo, Qt::Key_Escape);
    Libera();
    EXPECT_FALSE(f);
}

// Each case first loads folio 30 with real keys and then overwrites the field, so it shows what
// happens to a request already on screen. An empty field starts a new request, while 0 and -2 are
// told in a box and leave the loaded one alone.
TEST_P(VentanaSolicitud, ElFolioVaciadoEmpiezaUnaSolicitudYUnoMenorAUnoSeRechazaConSuAviso)
{
    GuardaSolicitud(30, {});
    struct Caso {
        const char* nombre;
        QString tecleado;
        bool nueva;
    };
    for (const auto& c : {Caso{"vacío", QString(), true}, Caso{"cero", QStringLiteral("0"), false},
                          Caso{"negativo", QStringLiteral("-2"), false}}) {
        SCOPED_TRACE(c.nombre);
        QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
        ASSERT_TRUE(f->Preparada());
        f->show();
        QCoreApplication::processEvents();
        f->txtConsecutivo->setFocus();
        f->txtConsecutivo->selectAll();
        QTest::keyClicks(f->txtConsecutivo, QStringLiteral("30"));
        QTest::keyClick(f->txtConsecutivo, Qt::Key_Return);
        ASSERT_TRUE(f->Controlador().Cargada());
        // Forgets whatever was shown while loading, so the counts below speak only of leaving the
        // field with the new text.
        dialogos.Limpia();

        f->txtConsecutivo->setFocus();
        f->txtConsecutivo->selectAll();
        // Delete empties the selected text. The empty case then types nothing, so the field is
        // left truly blank.
        QTest::keyClick(f->txtConsecutivo, Qt::Key_Delete);
        QTest::keyClicks(f->txtConsecutivo, c.tecleado);
        QTest::keyClick(f->txtConsecutivo, Qt::Key_Tab);
        EXPECT_EQ(f->MensajeALTA->isVisible(), c.nueva);
        if (c.nueva) {
            // As New: the next folio, reserved, and the focus on the type "Ordinaria".
            EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("31"));
            EXPECT_EQ(Reservas(), 1);
            // The form's own focusWidget() is asked, which holds even when the window is not the
            // active one. QApplication::focusWidget() would be null then.
            EXPECT_EQ(f->focusWidget(), f->Option1[1]);
        } else {
            ASSERT_EQ(dialogos.mostrados.size(), 1u);
            EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Aviso: Debe de especificar el número CONSECUTIVO de "
                                                                  "la Solicitud de Materiales y Servicios..."));
            EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Solicitud de MATERIALES y SERVICIOS"));
            EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Informacion);
            EXPECT_EQ(f->focusWidget(), f->txtConsecutivo);
            // The refused number must not reach the header. The controller goes on with request 30
            // and nothing is reserved.
            EXPECT_EQ(f->Controlador().encabezado.folio, 30);
            EXPECT_EQ(Reservas(), 0);
            // Puts the loaded folio back so the form is not closed with a refused value still in
            // its field.
            f->txtConsecutivo->setText(QStringLiteral("30"));
        }
        f->close();
        Libera();
        EXPECT_FALSE(f);
    }
}

// Changing the type makes the form look at its lines again. A line with price 0 leaves Guardar,
// Otro and the btnCUADRO button off, and one with price 10 turns the three on.
TEST_P(VentanaSolicitud, ElegirElTipoRevisaLosPreciosDeLasLineasYSusBotones)
{
    struct Caso {
        const char* nombre;
        double precio;
        // guardar is the state expected of both Guardar and Otro on the toolbar; cuadro is the one
        // expected of btnCUADRO.
        bool guardar, cuadro;
    };
    int folio = 40;
    for (const auto& c : {Caso{"línea sin precio", 0, false, false}, Caso{"línea con precio", 10, true, true}}) {
        SCOPED_TRACE(c.nombre);
        // Each case saves its own request, 41 and then 42, so the second does not collide with the
        // row of the first.
        ++folio;
        GuardaSolicitud(folio, {.situacion = 2, .proveedor = 1});
        GuardaLinea(folio, {.cantidad = 2, .precio = c.precio, .importe = 2 * c.precio});
        // Opened from the purchasing queue the form loads its request by itself, so Cargada() must
        // hold with no folio typed.
        QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::ColaCompras(folio, 3));
        ASSERT_TRUE(f->Preparada());
        f->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(f->Controlador().Cargada());
        ASSERT_TRUE(f->Option1[4]->isEnabled());
        // Purchasing turns the ordinary request into an assigned one.
        QTest::mouseClick(f->Option1[4], Qt::LeftButton);
        EXPECT_TRUE(f->Option1[4]->isChecked());
        EXPECT_EQ(f->BtnBarra1->upGUARDAR(), c.guardar);
        EXPECT_EQ(f->BtnBarra1->upOTRO(), c.guardar);
        EXPECT_EQ(f->btnCUADRO->isEnabled(), c.cuadro);
        // Choosing another type is a change, so the answer to the close question is set
        // beforehand.
        dialogos.respuestas = {Respuesta::Si};
        f->close();
        Libera();
        EXPECT_FALSE(f);
    }
}

// Compares two ways of losing and regaining the activation. The box of a refused date belongs to
// the form, so its folio stays reserved (1); a separate window is a real departure, so the return
// frees it (0).
TEST_P(VentanaSolicitud, LosAvisosDeUnCampoNoCuentanComoVolverDeOtraVentana)
{
    // Lives as long as the test and makes the dialogs take the window activation as real boxes do.
    // Without it, the case of the refused date would never take the activation away from the form.
    CajasModales cajas(dialogos);
    struct Caso {
        const char* nombre;
        bool fechaInvalida;  // else the user goes to another window and comes back
        int reservas;
    };
    for (const auto& c : {Caso{"fecha inválida", true, 1}, Caso{"otra ventana", false, 0}}) {
        SCOPED_TRACE(c.nombre);
        QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
        ASSERT_TRUE(f->Preparada());
        f->show();
        f->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), f.data());
        emit f->BtnBarra1->btnALTAClick();
        ASSERT_EQ(Reservas(), 1);
        dialogos.Limpia();
        // Emptied after the Alta so that the check below sees just the entry of the date's box.
        cajas.activaciones.clear();
        // Declared outside the branch so that it still exists when the form is activated again,
        // and destroyed at the end of each turn of the loop. The date case never shows it.
        QWidget otra;
        if (c.fechaInvalida) {
            sText* fecha = f->TxtSolicitud[0];
            ASSERT_TRUE(fecha->isEnabled());
            fecha->setFocus();
            fecha->selectAll();
            // The text has the shape of a date but February has no day 31, so it is refused on
            // leaving the field and not while typing.
            QTest::keyClicks(fecha, QStringLiteral("31/02/2026"));
            QTest::keyClick(fecha, Qt::Key_Tab);
            ASSERT_EQ(dialogos.mostrados.size(), 1u);
            EXPECT_EQ(cajas.activaciones, std::vector<bool>{true});
        } else {
            otra.show();
            otra.activateWindow();
            QCoreApplication::processEvents();
            ASSERT_EQ(QApplication::activeWindow(), &otra);
        }
        f->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), f.data());
        // Only a real return from another window runs the activation, which frees the folio.
        EXPECT_EQ(Reservas(), c.reservas);
        EXPECT_EQ(f->MensajeALTA->isVisible(), true);
        // A valid date replaces the refused one, so the close does not meet it again.
        f->TxtSolicitud[0]->setText(QDate::currentDate());
        f->close();
        Libera();
        EXPECT_FALSE(f);
    }
}

// Coming back from another window runs the activation, which on a capture form prepares the fields
// again. The read-only view must not be reopened by it, nor lose its folio or its current line.
TEST_P(VentanaSolicitud, LaVistaDeSoloLecturaSigueBloqueadaAlVolverDeOtraVentana)
{
    GuardaSolicitud(60, {.tipo = 4});
    GuardaLinea(60, {.renglon = 1, .producto = QStringLiteral("P-001"), .cantidad = 2, .precio = 5, .importe = 10});
    // No product is given here, so the line takes the helper's default. The cursor check below
    // relies on that being P-016, the product asked for, and on the first line being a different
    // one.
    GuardaLinea(60, {.renglon = 2, .cantidad = 1, .precio = 3, .importe = 3});
    QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
    ASSERT_TRUE(f->Preparada());
    f->show();
    f->activateWindow();
    QCoreApplication::processEvents();
    f->MuestraSolicitudInhabilitada(60, QStringLiteral("P-016"));
    QWidget otra;
    otra.show();
    otra.activateWindow();
    QCoreApplication::processEvents();
    f->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), f.data());

    EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("60"));
    // Model rows count from 0, so row 1 is the second line saved.
    EXPECT_EQ(f->FG->currentIndex().row(), 1);
    // Only Close is left; no field, option or button takes input.
    const ui::EstadoBarra& b = f->BtnBarra1->Estado();
    for (const auto boton : {ui::BotonBarra::Alta, ui::BotonBarra::Cambio, ui::BotonBarra::Otro, ui::BotonBarra::Guardar})
        EXPECT_FALSE(b.Habilitado(boton)) << int(boton);
    EXPECT_TRUE(b.Habilitado(ui::BotonBarra::Cerrar));
    // Names are gathered, not counted, so a failure says which widgets were left open.
    QStringList habilitados;
    // findChildren() goes down the whole tree, so a widget inside a frame or added to the form
    // later is checked too.
    for (QWidget* w : f->findChildren<QWidget*>()) {
        const bool entrada = qobject_cast<sText*>(w) || qobject_cast<QRadioButton*>(w) ||
                             qobject_cast<controles::sButton*>(w) || qobject_cast<controles::sCheck*>(w) || w == f->FG;
        // The director's observations stay viewable (read-only); the toolbar is checked above.
        if (entrada && w->isEnabled() && w->isVisibleTo(f) && !f->BtnBarra1->isAncestorOf(w) &&
            w != f->BtnObservacionesDirector) {
            // A text field may stay enabled if it is read-only, since its content can then be
            // selected but not changed. The other kinds have no such state and count as open as
            // soon as they are enabled.
            auto* texto = qobject_cast<sText*>(w);
            if (!texto || !texto->isReadOnly()) habilitados << w->objectName();
        }
    }
    EXPECT_EQ(habilitados, QStringList()) << habilitados.join(QLatin1Char(' ')).toStdString();
    f->close();
    Libera();
    EXPECT_FALSE(f);
}

// The TEST_P bodies run once their suite is instantiated. Googletest gathers the tests of a suite
// wherever they stand, so those of VentanaSolicitud written further down are covered by this line
// and must not repeat it.
PROVEXA_INSTANCIA_MOTORES(VentanaSolicitud);

namespace {

// The accounting fixture with the request's catalogue rows.
class VentanaSolicitudConEnlace : public PruebaContable {
protected:
    // The order matters: the base opens the connection that the catalogue rows are inserted
    // through, and the globals are set before a test builds the form.
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CargaAnchosDePrueba();
        InsertaCatalogosDeCompras(*con, relleno_);
        gUsuarioIDCorto = 7;
        gNombreComputadora = QStringLiteral("ESTACION1");
    }
    void TearDown() override
    {
        // The account and cost-centre lengths are globals that outlive the fixture. Left filled,
        // they would give account levels to forms built by later tests.
        gLongitudesCuenta.clear();
        gLongitudesCCosto.clear();
        PruebaContable::TearDown();
    }
    // Reports the table of a row that failed to insert but does not stop the test, so the later
    // checks may fail as a result. The first message is the one to read.
    void Inserta(const QString& tabla, const ValoresFila& valores)
    {
        EXPECT_TRUE(InsertaFilaDePrueba(*con, tabla, valores, relleno_)) << tabla.toStdString();
    }
    // Handed to each insert helper the fixture calls, so they all work from the same value.
    int relleno_ = 0;
};

}  // namespace

// Loads a request saved by hand with two lines and follows its figures to the screen: names from
// the catalogue, account and cost centre split into levels, and totals rounded to cents.
TEST_P(VentanaSolicitudConEnlace, UnaSolicitudCargadaMuestraSusNivelesYTotales)
{
    Inserta(QStringLiteral("GEN_TipoImpuesto"), {{QStringLiteral("TII_Clave"), 1}, {QStringLiteral("TII_Porcentaje"), 16}});
    // Just P-002 gets the 16 % tax, so the tax below comes from one line alone. The UPDATE must
    // touch exactly one row, or the expected totals would not hold.
    ASSERT_TRUE(con->EjecutaCambio(QStringLiteral("UPDATE GEN_Producto SET TII_Clave = 1 WHERE PRD_Codigo = 'P-002'")) == 1);
    // Department 0 is the row of the direction itself, and its name and holder are the ones the
    // direction's label shows. Department 1 is the one the request belongs to.
    for (const auto& [depa, nombre, titular] :
         {std::tuple{0, "Obras Públicas", "Ing. Ruiz"}, std::tuple{1, "Bacheo", "Arq. Soto"}})
        Inserta(QStringLiteral("GEN_DirecDepa"), {{QStringLiteral("DYD_ClaveDire"), 3},
                                                  {QStringLiteral("DYD_ClaveDepa"), depa},
                                                  {QStringLiteral("DYD_NombreDD"), QString::fromUtf8(nombre)},
                                                  {QStringLiteral("DYD_TitularDD"), QString::fromUtf8(titular)}});
    // Subdirection -1 has no catalogue row, which is what brings out "SIN NOMBRE - SIN TITULAR".
    // The cost centre "01 02 03" must fill three fields, the last one with "03".
    Inserta(QStringLiteral("COM_SolicMaterialC"),
            {{QStringLiteral("SMSC_Consecutivo"), 1207},
             {QStringLiteral("SMSC_FechaSolMA"), QDate(2026, 3, 2)},
             {QStringLiteral("SMSC_FechaElab"), QDate(2026, 3, 2)},
             {QStringLiteral("SMSC_FechaSituac"), QDate(2026, 3, 3)},
             {QStringLiteral("SMSC_Situacion"), 1},
             {QStringLiteral("SMSC_Tipo1SolMA"), 1},
             {QStringLiteral("SMSC_Tipo2SolMA"), 2},
             {QStringLiteral("DYD_ClaveDire"), 3},
             {QStringLiteral("DYD_ClaveDepa"), 1},
             {QStringLiteral("SDD_ClaveSubDire"), -1},
             {QStringLiteral("SMSC_CuentaMayor"), 5101},
             {QStringLiteral("SMSC_CentroCosto"), QStringLiteral("01 02 03")},
             {QStringLiteral("SMSC_Observaciones"), QStringLiteral("Material para la campaña de bacheo")},
             {QStringLiteral("Usuario_ID"), 7}});
    struct Linea {
        int renglon;
        const char* codigo;
        const char* descripcion;
        double cantidad, precio;
    };
    // The amounts are saved unrounded: 10 x 85.5 = 855, and 3 x 33.3367 = 100.0101. The second has
    // more than two decimals on purpose, so rounding is put to the test.
    for (const auto& l : {Linea{1, "P-001", "Papel bond carta", 10, 85.5}, Linea{2, "P-002", "Tóner láser negro", 3, 33.3367}})
        Inserta(QStringLiteral("COM_SolicMaterialD"),
                {{QStringLiteral("SMSC_Consecutivo"), 1207},
                 {QStringLiteral("SMSD_Renglon"), l.renglon},
                 {QStringLiteral("PRD_Codigo"), QString::fromLatin1(l.codigo)},
                 {QStringLiteral("SMSD_Descripcion"), QString::fromUtf8(l.descripcion)},
                 {QStringLiteral("SMSD_Cuenta"), QStringLiteral("5101 01 001")},
                 {QStringLiteral("SMSD_CCostos"), QStringLiteral("01 02 03")},
                 {QStringLiteral("SMSD_UnidadM"), QStringLiteral("PIEZA")},
                 {QStringLiteral("SMSD_Cantidad"), l.cantidad},
                 {QStringLiteral("SMSD_PrecioUNITARIO"), l.precio},
                 {QStringLiteral("SMSD_Importe"), l.cantidad * l.precio}});

    QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
    ASSERT_TRUE(f->Preparada()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    f->resize(1100, 760);
    f->show();
    QCoreApplication::processEvents();
    f->txtConsecutivo->setFocus();
    f->txtConsecutivo->selectAll();
    QTest::keyClicks(f->txtConsecutivo, QStringLiteral("1207"));
    QTest::keyClick(f->txtConsecutivo, Qt::Key_Return);
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(f->MensajeALTA->isVisible());
    EXPECT_EQ(f->lblNomTitDire->text(), QStringLiteral("Obras Públicas - Ing. Ruiz"));
    EXPECT_EQ(f->lblNomTitSubDire->text(), QStringLiteral("SIN NOMBRE - SIN TITULAR"));
    ASSERT_EQ(f->txtCentroCOSTO.size(), 3);
    EXPECT_EQ(f->txtCentroCOSTO[2]->text(), QStringLiteral("03"));
    const DisposicionRejilla& r = f->Rejilla();
    EXPECT_EQ(r.nivelesCuenta, 3);
    const QAbstractItemModel* m = f->FG->model();
    // The last account level has the long heading "Niv 3" and the ones before it a short "N2".
    // From the account "5101 01 001" the third level is "001".
    EXPECT_EQ(m->headerData(r.Columna(RolColumna::NivelCuenta, 3), Qt::Horizontal).toString(), QStringLiteral("Niv 3"));
    EXPECT_EQ(m->headerData(r.Columna(RolColumna::NivelCuenta, 2), Qt::Horizontal).toString(), QStringLiteral("N2"));
    EXPECT_EQ(m->index(0, r.Columna(RolColumna::NivelCuenta, 3)).data().toString(), QStringLiteral("001"));
    EXPECT_EQ(m->index(1, r.Columna(RolColumna::Importe)).data().toString(), QStringLiteral("100.00"));
    // 855 + 100.0101 shows as 955.00. The tax is 16 % of the second line, 16.00, and the total is
    // 971.00.
    EXPECT_EQ(f->lblSUBTOTAL->text(), QStringLiteral("955.00"));
    EXPECT_EQ(f->lblIMPUESTO->text(), QStringLiteral("16.00"));
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("971.00"));
    EXPECT_TRUE(f->FG->isEnabled());
    EXPECT_TRUE(f->btnIMPRIMIR->isEnabled());
    EXPECT_TRUE(f->BtnBarra1->Estado().Habilitado(ui::BotonBarra::Guardar));
    // Saved with one engine only, since both runs would write the same path.
    if (!EsPostgres()) f->grab().save(QStringLiteral("/tmp/solmaterial.png"));
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
}

// Reads the focus chain itself, with no key presses, so the form need not be shown.
TEST_P(VentanaSolicitudConEnlace, ElTabuladorSigueElOrdenDeCaptura)
{
    QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
    ASSERT_TRUE(f->Preparada()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    // The list below uses the cost-centre fields 0 to 2, so there must be three before it is
    // built.
    ASSERT_EQ(f->txtCentroCOSTO.size(), 3);
    // From the department Tab goes on down to the delivery, not back up to the date.
    const QList<QWidget*> esperado{f->txtConsecutivo, f->TxtSolicitud[0],  f->txtClaveDire,      f->txtClaveSubDire,
                                   f->txtClaveDepa,    f->TxtSolicitud[1],  f->stxtCES,           f->TxtSolicitud[2],
                                   f->txtCuentaMAYOR,  f->txtCentroCOSTO[0], f->txtCentroCOSTO[1], f->txtCentroCOSTO[2],
                                   f->FG};
    QStringList visto;
    QWidget* w = f->txtConsecutivo;
    // The focus chain is a ring, so the walk ends on reaching the folio again. The test comes last
    // in the loop because the walk also starts there. Widgets not in the list are passed over:
    // what is checked is the relative order of the listed ones.
    do {
        if (esperado.contains(w)) visto << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != f->txtConsecutivo);
    QStringList nombres;
    for (QWidget* e : esperado) nombres << e->objectName();
    EXPECT_EQ(visto, nombres);
    delete f;
}

PROVEXA_INSTANCIA_MOTORES(VentanaSolicitudConEnlace);

// One form goes through the whole life of the direction field: unknown key, known key, emptied,
// Esc, and close. The texts of the boxes pile up and are compared whole, so a box repeated at any
// step would show.
TEST_P(VentanaSolicitud, UnaDireccionMalCapturadaSeDiceUnaVezYDejaSalir)
{
    // The boxes take the activation as on screen, so the field's leave and return are the real ones.
    CajasModales cajas(dialogos);
    const QString noExiste = QStringLiteral("No existe la DIRECCION registrada con la clave 99. Favor de verificar su captura...");
    const QString falta = QStringLiteral("Debe de especificar la CLAVE de la DIRECCION del área solicitante...");
    QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
    ASSERT_TRUE(f->Preparada());
    f->show();
    f->activateWindow();
    QCoreApplication::processEvents();
    emit f->BtnBarra1->btnALTAClick();
    dialogos.Limpia();
    sText* dire = f->txtClaveDire;
    ASSERT_TRUE(dire->isEnabled());
    // After a box the window gets the activation back, as on screen.
    auto sale = [&] {
        // Tab is sent to whatever has the focus at that moment, so the same helper serves whether
        // or not the previous leave was held back.
        QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        f->activateWindow();
        QCoreApplication::processEvents();
    };
    auto teclea = [&](const QString& texto) {
        dire->setFocus();
        QCoreApplication::processEvents();
        dire->selectAll();
        QTest::keyClick(dire, Qt::Key_Delete);
        QTest::keyClicks(dire, texto);
    };
    // Joins the boxes shown since the last Limpia() in order, so one comparison covers their
    // number, text and sequence.
    auto textos = [&] { return dialogos.Textos().join(QStringLiteral(" | ")); };

    teclea(QStringLiteral("99"));
    sale();
    EXPECT_EQ(textos(), noExiste);
    EXPECT_EQ(f->focusWidget(), dire);
    // Leaving again with the same key is not told again in a box: the status line says it, and
    // the user goes elsewhere (a menu, Salir); the save refuses the unknown key.
    sale();
    EXPECT_EQ(textos(), noExiste);
    EXPECT_NE(f->focusWidget(), dire);
    EXPECT_EQ(dialogos.avisos, QStringList{noExiste});
    if (!EsPostgres()) {
        f->resize(1366, 768);
        f->grab().save(QStringLiteral("/tmp/solmaterial_direccion.png"));
    }

    // A known key is taken; emptied, the missing key is told once, and leaving again puts the
    // known key back, said in the status line.
    teclea(QStringLiteral("3"));
    sale();
    EXPECT_EQ(f->Controlador().encabezado.direccion, 3);
    // Typed after 3 was accepted, so the field has an earlier value to go back to. The next test
    // empties it with no earlier value, and the outcome differs.
    teclea(QString());
    sale();
    EXPECT_EQ(textos(), noExiste + QStringLiteral(" | ") + falta);
    EXPECT_EQ(f->focusWidget(), dire);
    sale();
    EXPECT_EQ(textos(), noExiste + QStringLiteral(" | ") + falta);
    EXPECT_NE(f->focusWidget(), dire);
    EXPECT_EQ(dire->text(), QStringLiteral("3"));
    EXPECT_EQ(f->Controlador().encabezado.direccion, 3);
    EXPECT_EQ(dialogos.avisos.last(), QStringLiteral("El campo no se dejó vacío: se dejó su valor anterior."));

    // Esc leaves the field for the folio without a word, dropping what was typed.
    teclea(QStringLiteral("77"));
    QTest::keyClick(dire, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->focusWidget(), f->txtConsecutivo);
    EXPECT_EQ(dire->text(), QStringLiteral("3"));
    EXPECT_EQ(textos(), noExiste + QStringLiteral(" | ") + falta);

    // A wrong key told, the window closes with its own question only.
    teclea(QStringLiteral("98"));
    sale();
    // The box for 98 has been shown already. Forgetting it lets the last check prove that closing
    // brings its own question and no second complaint about the key.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    f->close();
    Libera();
    EXPECT_FALSE(f);
    EXPECT_EQ(textos(), QStringLiteral("Si se sale PERDERA los CAMBIOS realizados, aún así DESEA SALIR ?"));
}

TEST_P(VentanaSolicitud, LaDireccionDejadaPasarNoLlegaAlGuardado)
{
    // Leaving the field again lets the user go elsewhere; the save still refuses the request
    // without a direction, whether the key was unknown or left empty.
    const QString invalida = QStringLiteral("La clave de la dirección no es valida \r\n! Favor de corregir !");
    // The count from before is kept because the proof of a refused save is that the number of
    // saved requests has not moved.
    const QVariant antes = Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC"));
    for (const QString& tecleado : {QStringLiteral("99"), QString()}) {
        SCOPED_TRACE(tecleado.toStdString());
        CajasModales cajas(dialogos);
        QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
        ASSERT_TRUE(f->Preparada());
        f->show();
        f->activateWindow();
        QCoreApplication::processEvents();
        emit f->BtnBarra1->btnALTAClick();
        sText* dire = f->txtClaveDire;
        dire->setFocus();
        QCoreApplication::processEvents();
        dire->selectAll();
        QTest::keyClick(dire, Qt::Key_Delete);
        QTest::keyClicks(dire, tecleado);
        // Two leaves are needed: the first shows the box and returns the focus to the field, and
        // the second lets it go. One alone would not reach the state this test is about.
        for (int vez = 0; vez < 2; ++vez) {
            QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            f->activateWindow();
            QCoreApplication::processEvents();
        }
        ASSERT_NE(f->focusWidget(), dire);
        // 99 stays in the header as typed. The empty text gives 0, since toInt() returns 0 for it,
        // and no earlier key exists here to be put back. Both values reach the save.
        ASSERT_EQ(f->Controlador().encabezado.direccion, tecleado.toInt());
        dialogos.Limpia();
        emit f->BtnBarra1->btnGUARDARClick();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogos.Textos(), QStringList{invalida});
        // The refusal takes the user back to the field at fault, although the focus had already
        // left it.
        EXPECT_EQ(f->focusWidget(), dire);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_SolicMaterialC")).toLongLong(), antes.toLongLong());
        dialogos.respuestas = {Respuesta::Si};
        f->close();
        Libera();
        // dialogos is shared by both turns of the loop, so the close question must not be left for
        // the next one.
        dialogos.Limpia();
    }
}

// "Alta" pressed with the mouse while the folio field has the focus: leaving the field starts the
// new request, and the focus goes to the first field to type, not to the next toolbar button.
TEST_P(VentanaSolicitud, AltaConElRatonDejaElFocoEnElPrimerCampo)
{
    GuardaSolicitud(30, {});
    QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Captura());
    ASSERT_TRUE(f->Preparada());
    f->show();
    f->activateWindow();
    QApplication::setActiveWindow(f);
    // The click must move a real focus, and QApplication::focusWidget() is null while no window of
    // the application is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->txtConsecutivo->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f->txtConsecutivo);
    auto* alta = f->BtnBarra1->Boton(ui::BotonBarra::Alta);
    // The press takes the focus from the folio field before the button's own click arrives, so
    // leaving the field and pressing Alta both ask for a new request. The result must be a single
    // one, with folio 31 and no box.
    QTest::mouseClick(alta, Qt::LeftButton, {}, alta->rect().center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->MensajeALTA->isVisible());
    EXPECT_EQ(f->txtConsecutivo->text(), QStringLiteral("31"));
    EXPECT_EQ(QApplication::focusWidget(), f->Option1[1])
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    f->close();
    Libera();
}

// The look-up form: after a request was looked up, coming back to the folio field proposes the
// next free folio (the first return after the look-up keeps the folio shown), also over what
// was changed on screen for the reprint.
TEST_P(VentanaSolicitud, LaConsultaProponeElSiguienteFolioAlVolverAlCampo)
{
    GuardaSolicitud(30, {});
    QPointer<Solmaterial> f = new Solmaterial(AperturaSolicitud::Consulta(false));
    ASSERT_TRUE(f->Preparada());
    f->show();
    f->activateWindow();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    sText* folio = f->txtConsecutivo;
    // One full round trip: the focus goes to another field and comes back with a click, so the
    // folio field's real leave and return handlers run.
    auto vuelve = [&] {
        f->TxtSolicitud[2]->setFocus();
        QCoreApplication::processEvents();
        QTest::mouseClick(folio, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), folio);
    };
    folio->setFocus();
    folio->selectAll();
    QTest::keyClicks(folio, QStringLiteral("30"));
    QTest::keyClick(folio, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->Controlador().Cargada()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    // Set by hand to stand for an edit made for the reprint. On the capture form this flag holds
    // the proposal back; on the look-up form it must not.
    f->Controlador().HayCambiosSMS = true;
    vuelve();
    EXPECT_EQ(folio->text(), QStringLiteral("30"));
    // The first return used up the exception that follows a load, so the second proposes 30 + 1 =
    // 31.
    vuelve();
    EXPECT_EQ(folio->text(), QStringLiteral("31"));
    EXPECT_EQ(f->Controlador().encabezado.folio, 30);  // the request shown stays until a look-up
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    f->close();
    Libera();
}
