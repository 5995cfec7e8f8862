/*
 * Drives the supplier window through its own fields, buttons and signals against a test database,
 * then checks three things: what the window shows, which dialogs came up, and what the table
 * holds. The fixture points the global ADO object at the test connection, opens the window on it
 * and undoes both after the test. Each test queues its dialog answers before the action that
 * raises the dialog, since that action returns only after the answers have been used. Database
 * checks read the table directly, so a window that merely looks saved does not pass.
 */
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "catalogs/base_proveedores.h"
#include "catalogs/forms/mant_proveedores.h"
#include "core/basedatos.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "platform/forms/dialogos_qt.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

using namespace provexa;
using namespace provexa::pruebas;
using controles::sText;
using ui::BotonBarra;

namespace {

// Adds a live window to the database fixture. A test starts with the window already shown and
// loaded, and its helpers act on that one window.
class VentanaProveedores : public PruebaProveedores {
protected:
    // The base set-up may skip or fail, and then no window is built. The catalogues and the
    // connection go into the global ADO object before the window is constructed, because the
    // window loads its data from there. Events are processed at the end so that the work queued by
    // showing it is done before the test body starts.
    void SetUp() override
    {
        PruebaProveedores::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto& ado = datos::AdoPrincipal();
        ado.LimpiaCatalogos();
        ado.AgregaCatalogo(QStringLiteral("GEN_Proveedor|PRO_CLAVE,5|PRO_Nombre,80"));
        ado.AgregaCatalogo(QStringLiteral("GEN_TipoMoneda|TIM_Clave,2|TIM_Descripcion,30"));
        ado.EstableceConexion(con);
        forma = new MantProveedores;
        forma->show();
        QApplication::processEvents();
    }
    // googletest runs this even when SetUp stopped early or when the test closed the window; the
    // guarded pointer is then null and the delete does nothing. The window goes first, while its
    // connection is still in place, and only then are the connection and the base fixture taken
    // down.
    void TearDown() override
    {
        delete forma.data();
        auto& ado = datos::AdoPrincipal();
        ado.LimpiaCatalogos();
        ado.EstableceConexion(nullptr);
        PruebaProveedores::TearDown();
    }

    // Types a text into a field and leaves it as the user does, so the change is accepted.
    void Teclea(sText* campo, const QString& texto)
    {
        campo->setFocus();
        // Selecting everything makes the typed keys replace the old text instead of being inserted
        // into it.
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        campo->AceptaCambio();
    }
    // Presses a bar button by its access key, so a button that does not take its key fails the
    // test under its name. The ASSERT leaves only this helper: the calling test goes on after a
    // failure here.
    void Pulsa(BotonBarra b)
    {
        ASSERT_TRUE(forma->BtnBarra1->Boton(b)->PulsaTeclaAcceso()) << ui::NombreBotonBarra(b).toStdString();
        QApplication::processEvents();
    }
    bool Abierta()
    {
        // A window closed with deleteLater stays alive until its deferred delete is delivered, and
        // that does not happen by itself inside a test body. Delivering it here lets the guarded
        // pointer turn null, so a destroyed window and a hidden one both count as closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return forma && forma->isVisible();
    }
    // Reads the stored name past the window. The tests take an empty result to mean that no such
    // supplier exists; a row with an empty name would look the same, because Qt compares null and
    // empty strings as equal.
    QString Nombre(int clave)
    {
        return Valor(QStringLiteral("SELECT PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave = ?"), {clave}).toString();
    }

    // Guarded because the window can be destroyed during a test by being closed; the pointer then
    // reads as null instead of dangling.
    QPointer<MantProveedores> forma;
};

}  // namespace

// The test data holds suppliers 1 and 2, so the window opens on 2 with a total of 2. Loading must
// not count as an edit: no pending changes and no dialog.
TEST_P(VentanaProveedores, AbreEnElUltimoProveedor)
{
    EXPECT_EQ(forma->txtClave->CurrentText(), QStringLiteral("2"));
    EXPECT_EQ(forma->txtNombre->CurrentText(), QStringLiteral("Sin documentos"));
    EXPECT_EQ(forma->TOTALREG->Caption(), QStringLiteral("2"));
    EXPECT_FALSE(forma->MensajeALTA->isVisible());
    EXPECT_TRUE(forma->BtnBarra1->upINICIO());
    EXPECT_EQ(forma->txtEstado->ListCount(), 32);
    EXPECT_FALSE(forma->Registro().HayCambios());
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// The search beside the key lists the suppliers (row 0 aside) and the one chosen is read into
// the window.
TEST_P(VentanaProveedores, LaBusquedaListaLosProveedoresYMuestraElElegido)
{
    QString encabezado;
    QStringList listados;
    // Answered once the search is up, however the button gets to it.
    QTimer espera;
    // The search is modal, so the click below does not return until it is closed. The timer has to
    // be running beforehand, and it polls every 10 ms from inside the dialog's own event loop.
    espera.setInterval(10);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto* d = qobject_cast<ui::Localizar*>(QApplication::activeModalWidget());
        if (!d) return;
        // Stopped before the grid is touched, so the handler cannot run a second time; the stopped
        // timer is also the proof, further down, that the search did open.
        espera.stop();
        encabezado = d->FldEnca;
        for (int fila = 0; fila < d->Fg->model()->rowCount(); ++fila) {
            const QString clave = d->TextoCelda(fila, 0).trimmed();
            if (clave.isEmpty() || clave == QLatin1String("0")) continue;
            listados << clave;
            // Only moves the current row; the Return key sent after the loop is what chooses it.
            if (clave == QLatin1String("1")) d->Fg->setCurrentIndex(d->Fg->model()->index(fila, 0));
        }
        QTest::keyClick(d->Fg, Qt::Key_Return);
    });
    espera.start();
    emit forma->btnPROVEEDOR->Click();
    // Still active means the click came back without the poll ever finding the search dialog.
    EXPECT_FALSE(espera.isActive()) << "no se abrió la búsqueda";
    espera.stop();
    EXPECT_EQ(encabezado, QStringLiteral("Catálogo de PROVEEDORES"));
    // Sorted so that the check covers which suppliers are listed, not the order of the grid.
    listados.sort();
    EXPECT_EQ(listados, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(forma->txtClave->CurrentText(), QStringLiteral("1"));
    EXPECT_EQ(forma->txtNombre->CurrentText(), Nombre(1));
}

// Closing with changes asks whether to save, and a Yes whose save is refused must leave the window
// open with the typed text. Two dialogs are expected for one queued answer: the question, which
// takes the Yes, and then the list of missing data. The same holds through the bar's close button
// and through the window frame.
TEST_P(VentanaProveedores, CerrarTrasUnGuardadoRechazadoSigueAbierta)
{
    Teclea(forma->txtNombre, QStringLiteral("Papelera del Sur"));
    ASSERT_TRUE(forma->Registro().HayCambios());
    EXPECT_TRUE(forma->BtnBarra1->viCANCELAR());
    // The stored supplier has no group: the save is refused.
    dialogos.respuestas = {Respuesta::Si};
    // Type and state are filled in but the group is left out, which is what puts it at the head of
    // the missing data.
    forma->txtTipo->setSeleccion(1);
    forma->txtEstado->setSeleccion(26);
    emit forma->BtnBarra1->btnCERRARClick();
    EXPECT_TRUE(Abierta());
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("¿Desea guardar los cambios?"));
    // Every gap of the stored supplier is named at once, the group first.
    EXPECT_TRUE(dialogos.mostrados[1].texto.startsWith(
        QStringLiteral("Faltan estos datos requeridos. Favor de verificar su captura...\n- Grupo")))
        << dialogos.mostrados[1].texto.toStdString();
    EXPECT_EQ(dialogos.mostrados[1].titulo, textos_proveedor::kTituloVentana);
    EXPECT_EQ(forma->txtNombre->CurrentText(), QStringLiteral("Papelera del Sur"));
    EXPECT_TRUE(forma->Registro().HayCambios());
    EXPECT_EQ(Nombre(2), QStringLiteral("Sin documentos"));

    // The frame's close box asks the same.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    // QWidget::close returns false when the close event is ignored, so this shows that the window
    // itself refused to go.
    EXPECT_FALSE(forma->close());
    EXPECT_TRUE(Abierta());

    // No closes without saving.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::No};
    emit forma->BtnBarra1->btnCERRARClick();
    EXPECT_FALSE(Abierta());
    EXPECT_EQ(Nombre(2), QStringLiteral("Sin documentos"));
}

// Follows a new supplier through a key clash, a cancel and a second try. Keys are proposed as the
// last one plus one: 3 at first, then 4 once another row has taken 3. The refused save must keep
// both the typed data and the new-record state, and must not overwrite the other row.
TEST_P(VentanaProveedores, UnGuardadoQueFallaConservaLoCapturado)
{
    Pulsa(BotonBarra::Alta);
    EXPECT_TRUE(forma->MensajeALTA->isVisible());
    ASSERT_EQ(forma->txtClave->CurrentText(), QStringLiteral("3"));
    forma->optNacional->click();
    Teclea(forma->txtNombre, QStringLiteral("Ferreteria Sol"));
    Teclea(forma->txtCalle, QStringLiteral("Reforma"));
    Teclea(forma->txtNumExterior, QStringLiteral("s/n"));
    Teclea(forma->txtTelefono, QStringLiteral("555"));
    Teclea(forma->txtFax, QStringLiteral("556"));
    Teclea(forma->txtCiudad, QStringLiteral("Hermosillo"));
    forma->txtTipo->setSeleccion(2);
    forma->txtGrupo->setSeleccion(1);
    forma->txtEstado->setSeleccion(26);
    ASSERT_TRUE(forma->Registro().HayCambios());

    // Another workstation stores key 3 meanwhile.
    Inserta(QStringLiteral("GEN_Proveedor"),
            {{QStringLiteral("PRO_Clave"), 3}, {QStringLiteral("PRO_Nombre"), QStringLiteral("Otra estación")}});
    // The window still holds key 3, proposed before the row above was inserted, so the clash shows
    // up only on saving.
    Pulsa(BotonBarra::Guardar);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, textos::kClaveDuplicada);
    EXPECT_EQ(Nombre(3), QStringLiteral("Otra estación"));
    EXPECT_TRUE(forma->MensajeALTA->isVisible());
    EXPECT_EQ(forma->txtNombre->CurrentText(), QStringLiteral("Ferreteria Sol"));
    EXPECT_TRUE(forma->optNacional->isChecked());
    EXPECT_TRUE(forma->Registro().HayCambios());
    EXPECT_TRUE(forma->BtnBarra1->viCANCELAR());

    // Cancel of a new supplier goes back to the last one.
    dialogos.Limpia();
    Pulsa(BotonBarra::Cancelar);
    EXPECT_FALSE(forma->MensajeALTA->isVisible());
    // The row inserted behind the window's back is now the last one, so cancelling lands on it and
    // not on supplier 2.
    EXPECT_EQ(forma->txtNombre->CurrentText(), QStringLiteral("Otra estación"));

    // Under a free key the same supplier is saved, and stays on screen as it was stored.
    Pulsa(BotonBarra::Alta);
    ASSERT_EQ(forma->txtClave->CurrentText(), QStringLiteral("4"));
    Teclea(forma->txtNombre, QStringLiteral("Ferreteria Sol"));
    Teclea(forma->txtCalle, QStringLiteral("Reforma"));
    Teclea(forma->txtNumExterior, QStringLiteral("s/n"));
    Teclea(forma->txtTelefono, QStringLiteral("555"));
    Teclea(forma->txtFax, QStringLiteral("556"));
    Teclea(forma->txtCiudad, QStringLiteral("Hermosillo"));
    forma->optNacional->click();
    forma->txtTipo->setSeleccion(2);
    forma->txtGrupo->setSeleccion(1);
    forma->txtEstado->setSeleccion(26);
    // Clears the dialogs recorded so far, so the check after saving sees only what the save itself
    // raised.
    dialogos.Limpia();
    Pulsa(BotonBarra::Guardar);
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(Nombre(4), QStringLiteral("Ferreteria Sol"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRO_TipoProveedor FROM GEN_Proveedor WHERE PRO_Clave = 4")).toInt(), kNacional);
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRO_EntidadFed FROM GEN_Proveedor WHERE PRO_Clave = 4")).toInt(), 26);
    EXPECT_FALSE(forma->Registro().HayCambios());
    EXPECT_FALSE(forma->MensajeALTA->isVisible());
    EXPECT_EQ(forma->txtClave->CurrentText(), QStringLiteral("4"));
    // Pairs a field with the text it must still show after the save; the loop adds the field's
    // object name to a failure, since the line number is the same for all of them.
    struct Visto {
        sText* campo;
        const char* texto;
    };
    for (const Visto& v : {Visto{forma->txtNombre, "Ferreteria Sol"}, Visto{forma->txtCalle, "Reforma"},
                           Visto{forma->txtTelefono, "555"}, Visto{forma->txtFax, "556"},
                           Visto{forma->txtCiudad, "Hermosillo"}})
        EXPECT_EQ(v.campo->CurrentText(), QString::fromUtf8(v.texto)) << v.campo->objectName().toStdString();
    EXPECT_EQ(forma->txtTipo->Seleccion(), 2);
    EXPECT_EQ(forma->txtGrupo->Seleccion(), 1);
    EXPECT_EQ(forma->txtEstado->Seleccion(), 26);
    EXPECT_TRUE(forma->optNacional->isChecked());
    // The two original suppliers, the one stored by the other workstation as 3, and this one as 4.
    EXPECT_EQ(forma->TOTALREG->Caption(), QStringLiteral("4"));
}

// An incomplete save lists every gap in one dialog and stores nothing; a complete one raises no
// dialog and reports on the help line instead. The wording there tells a new supplier from a
// changed one.
TEST_P(VentanaProveedores, ElGuardadoDiceTodoLoQueFaltaYLuegoQueGuardo)
{
    QString linea;
    // Sends the help line's text into a local string, so the last message shown can be compared
    // after each save.
    controles::InstalaLineaAyuda([&linea](const QString& t) { linea = t; });
    Pulsa(BotonBarra::Alta);
    ASSERT_EQ(forma->txtClave->CurrentText(), QStringLiteral("3"));
    forma->optLocal->click();
    Teclea(forma->txtNombre, QStringLiteral("Ferreteria Sol"));
    Teclea(forma->txtCalle, QStringLiteral("Reforma"));
    Teclea(forma->txtTelefono, QStringLiteral("555"));
    Teclea(forma->txtCiudad, QStringLiteral("Hermosillo"));
    forma->txtTipo->setSeleccion(2);
    forma->txtGrupo->setSeleccion(1);
    forma->txtEstado->setSeleccion(26);
    // No exterior number and no fax: one click names both.
    dialogos.Limpia();
    Pulsa(BotonBarra::Guardar);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto,
              QStringLiteral("Faltan estos datos requeridos. Favor de verificar su captura...\n"
                             "- No.Exterior (un número desde 1, o S/N)\n- Fax"));
    EXPECT_EQ(Nombre(3), QString());
    // Screenshots are taken only when the variable is set, and its value is used as the target
    // folder. Without it the test writes no image.
    if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
        EXPECT_TRUE(forma->grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QStringLiteral("/MantProveedores_faltan.png")));
    }

    Teclea(forma->txtNumExterior, QStringLiteral("12"));
    Teclea(forma->txtFax, QStringLiteral("556"));
    dialogos.Limpia();
    Pulsa(BotonBarra::Guardar);
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(Nombre(3), QStringLiteral("Ferreteria Sol"));
    EXPECT_EQ(linea, QStringLiteral("Proveedor 3 Ferreteria Sol dado de alta."));
    if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
        EXPECT_TRUE(forma->grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QStringLiteral("/MantProveedores_guardado.png")));
    }

    // A change of a stored one says it was saved.
    Teclea(forma->txtFax, QStringLiteral("557"));
    // Key 3 is now stored, so this save is an update and must say "guardado" where the first one
    // said "dado de alta".
    Pulsa(BotonBarra::Guardar);
    EXPECT_EQ(linea, QStringLiteral("Proveedor 3 Ferreteria Sol guardado."));
    controles::InstalaLineaAyuda({});
}

TEST_P(VentanaProveedores, LoQueLasColumnasNoPuedenSignificarSeNombraYNoSeGuarda)
{
    // Typed as a clerk types: days with decimals and a discount past 100 are named in one
    // message, nothing is stored, and the days take the focus; typed again, it saves.
    QApplication::setActiveWindow(forma);
    Pulsa(BotonBarra::Alta);
    ASSERT_EQ(forma->txtClave->CurrentText(), QStringLiteral("3"));
    forma->optLocal->click();
    Teclea(forma->txtNombre, QStringLiteral("Ferreteria Sol"));
    Teclea(forma->txtCalle, QStringLiteral("Reforma"));
    Teclea(forma->txtNumExterior, QStringLiteral("12"));
    Teclea(forma->txtTelefono, QStringLiteral("555"));
    Teclea(forma->txtFax, QStringLiteral("556"));
    Teclea(forma->txtCiudad, QStringLiteral("Hermosillo"));
    forma->txtTipo->setSeleccion(2);
    forma->txtGrupo->setSeleccion(1);
    forma->txtEstado->setSeleccion(26);
    Teclea(forma->txtDiasCredito, QStringLiteral("1.5"));
    // Index 0 is the field that the message calls "% Descuento 1" and that is stored in
    // PRO_Descuento1: the array counts from 0, the labels and columns from 1.
    Teclea(forma->txtDescuento[0], QStringLiteral("150"));
    dialogos.Limpia();
    Pulsa(BotonBarra::Guardar);
    // One dialog for two bad values: 1.5 days fails for its decimals and 150 for being above 100.
    // The ASSERT guards the index used next.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto,
              QStringLiteral("No se guardó nada:\n- El campo Días de crédito admite solo números enteros; 1.5 tiene "
                             "decimales.\n- El campo % Descuento 1 debe estar entre 0 y 100; tiene 150."));
    EXPECT_EQ(Nombre(3), QString());
    // The focus is checked only on the xcb platform, as it depends on how the platform activates
    // windows.
    if (QApplication::platformName() == QLatin1String("xcb")) {
        EXPECT_TRUE(forma->txtDiasCredito->hasFocus());
    }

    Teclea(forma->txtDiasCredito, QStringLiteral("15"));
    Teclea(forma->txtDescuento[0], QStringLiteral("10.5"));
    dialogos.Limpia();
    Pulsa(BotonBarra::Guardar);
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(u'|').toStdString();
    EXPECT_EQ(Nombre(3), QStringLiteral("Ferreteria Sol"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRO_DiasCredito FROM GEN_Proveedor WHERE PRO_Clave = 3")).toInt(), 15);
    // 10.5 has an exact binary form, so comparing the doubles for equality is sound here.
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRO_Descuento1 FROM GEN_Proveedor WHERE PRO_Clave = 3")).toDouble(), 10.5);
}

// The supplier type is set by radio buttons, not by a text field, and choosing one must count as
// an edit too. With a change pending, cancel is offered while moving to the next supplier and
// starting another are not.
TEST_P(VentanaProveedores, ElegirElTipoMarcaElProveedorCambiado)
{
    ASSERT_FALSE(forma->Registro().HayCambios());
    forma->optExtranjero->click();
    EXPECT_TRUE(forma->Registro().HayCambios());
    EXPECT_TRUE(forma->BtnBarra1->viCANCELAR());
    EXPECT_FALSE(forma->BtnBarra1->upSIGUIENTE());
    EXPECT_FALSE(forma->BtnBarra1->upOTRO());  // the supplier is stored
}

// The key passed in decides the outcome: 77 is not stored, so the window starts a new supplier
// under that key with an empty name; 1 is stored, so it is simply shown and the new-record mark
// goes away.
TEST_P(VentanaProveedores, AltaDesdeLaCotizacion)
{
    forma->AltaDesdeCotizacion(77);
    EXPECT_TRUE(forma->MensajeALTA->isVisible());
    EXPECT_EQ(forma->txtClave->CurrentText(), QStringLiteral("77"));
    EXPECT_TRUE(forma->txtNombre->CurrentText().isEmpty());
    forma->AltaDesdeCotizacion(1);
    EXPECT_FALSE(forma->MensajeALTA->isVisible());
    EXPECT_EQ(forma->txtNombre->CurrentText(), QStringLiteral("Papelera del Norte"));
}

TEST_P(VentanaProveedores, BorrarUnProveedorConDocumentosLoDejaEnPantalla)
{
    // Ties a product to supplier 2, the one on screen, so that its deletion is refused after the
    // user has confirmed it.
    Inserta(QStringLiteral("INV_ProveedorProducto"),
            {{QStringLiteral("PRD_Codigo"), QStringLiteral("P-001")}, {QStringLiteral("PRO_Clave"), 2}});
    dialogos.respuestas = {Respuesta::Si};
    Pulsa(BotonBarra::Baja);
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[0].texto,
              QStringLiteral("¿Desea eliminar el PROVEEDOR 2  ?. Una vez eliminado no se podrá recuperar "));
    EXPECT_EQ(dialogos.mostrados[0].botonPredeterminado, 1);
    EXPECT_EQ(dialogos.mostrados[1].texto, textos_proveedor::kBorradoRelacionado);
    EXPECT_EQ(forma->txtNombre->CurrentText(), QStringLiteral("Sin documentos"));
    // The refused deletion must not leave the error flag set on the record, and the supplier stays
    // on screen.
    EXPECT_FALSE(forma->Registro().ErrorAlGuardar);

    // Supplier 1 goes; the window shows the last one.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    // Moves to supplier 1, which has no product tied to it here. Deleting it leaves only supplier
    // 2, hence the total of 1.
    Pulsa(BotonBarra::Inicio);
    ASSERT_EQ(forma->txtClave->CurrentText(), QStringLiteral("1"));
    Pulsa(BotonBarra::Baja);
    EXPECT_EQ(Nombre(1), QString());
    EXPECT_EQ(forma->txtClave->CurrentText(), QStringLiteral("2"));
    EXPECT_EQ(forma->TOTALREG->Caption(), QStringLiteral("1"));
}

// The window checks the company's settings each time the user comes to it from another window
// (here the tax-id field's colour, by whether the supplier's tax id is required). A message box
// of the program over it, once closed, gives the activation back without that check.
// A typed RFC is checked whether the company demands one or not: a wrong check digit is put to
// the user, whose No keeps the focus there; an empty one is refused only when demanded.
TEST_P(VentanaProveedores, UnRfcTecleadoSeRevisaAunqueNoSeExija)
{
    const bool exigido = Parametros().PAR_RFCProveedor;
    // The parameters are shared beyond this test, so the destructor puts the original value back
    // however the function is left.
    struct RestauraRFCProveedor {
        bool valor;
        ~RestauraRFCProveedor() { Parametros().PAR_RFCProveedor = valor; }
    } restaura{exigido};
    const QString digito = QStringLiteral("ERROR en Dígito Verificador, ¿Desea dejarlo así?");
    const QString requerido = QStringLiteral("El campo RFC es dato requerido. Favor de verificar su captura...");
    // Each row gives the setting, the typed RFC, the messages expected and whether the field
    // accepts it. The first two rows differ only in the setting and expect the same outcome, so a
    // wrong check digit is questioned either way; the last two show that for an empty RFC the
    // setting alone decides.
    struct Caso {
        bool exige;
        const char* rfc;
        QStringList mensajes;
        bool aceptado;
    } casos[] = {
        {false, "PES010101AB1", {digito}, false},
        {true, "PES010101AB1", {digito}, false},
        {false, "PES010101AB2", {}, true},
        {false, "", {}, true},
        {true, "", {requerido}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.rfc) + (c.exige ? " exigido" : ""));
        Parametros().PAR_RFCProveedor = c.exige;
        dialogos.Limpia();
        // Queued afresh for each case. No is the answer that turns the check-digit question into a
        // refusal; a Yes would leave the text as it is.
        dialogos.respuestas = {Respuesta::No};
        bool cancelar = false;
        // Emits the validation signal directly, so no typing or focus change is needed. The
        // window's handler answers through the flag, which starts false and therefore means
        // accepted unless the handler sets it.
        emit forma->txtRFC->Validar(QString::fromLatin1(c.rfc), &cancelar);
        EXPECT_EQ(dialogos.Textos(), c.mensajes);
        EXPECT_EQ(cancelar, !c.aceptado);
    }
}

TEST_P(VentanaProveedores, CerrarUnMensajeNoEsVolverALaVentana)
{
    forma->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
    // Reads the palette anew on each call, so it gives the colour at that moment and not a stored
    // one.
    const auto fondoRFC = [this] { return forma->txtRFC->palette().color(forma->txtRFC->backgroundRole()); };
    const QColor cianProveedor(0xC0, 0xFF, 0xFF);
    const bool exigido = Parametros().PAR_RFCProveedor;
    struct RestauraRFCProveedor {
        bool valor;
        ~RestauraRFCProveedor() { Parametros().PAR_RFCProveedor = valor; }
    } restaura{exigido};
    const QColor antes = fondoRFC();
    // The field is cyan exactly when the RFC is not required, and this must hold before the
    // setting is flipped.
    ASSERT_EQ(antes == cianProveedor, !exigido);
    // Flipped without telling the window, so the colour stays out of date until the check runs,
    // which makes it a probe. If the RFC was not required, the field starts cyan, must still be
    // cyan after the message box, and must lose the cyan after the visit to another window.
    Parametros().PAR_RFCProveedor = !exigido;

    // A real message box, closed as the user closes it.
    DialogosQt enPantalla;
    // Real dialogs replace the scripted ones just for this message, because a scripted answer
    // would never take the activation from the window. The previous handler is kept and put back
    // right after.
    Dialogos* guionados = InstalaDialogos(&enPantalla);
    bool cerrado = false;
    // Scheduled before the message because that call blocks until the box is closed; the zero
    // timer fires inside the box's own event loop.
    QTimer::singleShot(0, [&cerrado] {
        auto* caja = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Closed once it has taken the activation from the window, as a user reads it first.
        if (caja && QTest::qWaitFor([caja] { return QApplication::activeWindow() == caja; })) {
            cerrado = true;
            caja->accept();
        }
    });
    Mensaje(QStringLiteral("Aviso de prueba"), Icono::Informacion, QStringLiteral("AVISO"));
    InstalaDialogos(guionados);
    // Without this, a box that never opened or never became active would let the colour check
    // below pass for nothing.
    ASSERT_TRUE(cerrado);
    forma->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
    EXPECT_EQ(fondoRFC(), antes);

    // Another window and back: the check runs.
    QWidget otra;
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    forma->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
    // The setting is now the opposite of its original value, so cyan is expected exactly when the
    // RFC was required at the start.
    EXPECT_EQ(fondoRFC() == cianProveedor, exigido);
}

// The TEST_P bodies above are only patterns; googletest runs them once the suite is instantiated
// with its parameters.
PROVEXA_INSTANCIA_MOTORES(VentanaProveedores);
