// The company data editor: what marks it modified and what closing then asks, edits kept across
// a switch of windows, the product-level and code-type rules on the window, and the use-in key.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "accountinglink/enlace_contable.h"
#include "admin/forms/frm_datos_empresa.h"
#include "base_empresa.h"
#include "core/parametros.h"
#include "core/version_documento.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stabstrip.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Opens the real company editor and acts on it as a user would, checking when it counts as
// modified, what closing it asks, which rules its controls apply and what a save leaves in the
// tables. SetUp seeds directions and destinations and registers the lookup catalogues on the
// shared data object before the first window opens. Abre and Cierra manage a single window, and
// the answer to a question is queued in dialogos before the action that asks it. Expected database
// changes are checked with a snapshot taken before the action or with direct queries.
class FormaDatosEmpresa : public PruebaEmpresa {
protected:
    // Leaves the company with a street and one validation mode, so that a plain save is accepted,
    // and seeds the rows the key fields look up.
    void SetUp() override
    {
        PruebaEmpresa::SetUp();
        // A skip or failure in the base leaves no usable connection, so nothing more is prepared.
        if (IsSkipped() || HasFatalFailure()) return;
        // The destinations differ in their direction: 6 belongs to none (0), 7 to direction 3 and
        // 8 to direction 5. The "Para Usar en" test depends on these three numbers.
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_CalleNumero = 'AV. JUAREZ 100', EMP_PttosValidarMixto = 1;"
                               "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (3, 0, 'OBRAS');"
                               "INSERT INTO INV_TipoOrigenDestino (TOD_Clave, TOD_Descripcion, TOD_Direccion) VALUES "
                               "(6, 'OFICINAS', 0), (7, 'TALLER DE OBRAS', 3), (8, 'PARQUES', 5)"));
        // This data object is shared by the whole program, so leftovers of an earlier test are
        // cleared before the catalogues are added again over this test's connection.
        auto& ado = datos::AdoPrincipal();
        ado.LimpiaCatalogos();
        ado.EstableceConexion(con);
        for (const char* d : {"GEN_DirecDepa|DYD_ClaveDire,4|DYD_NombreDD,40|DYD_TitularDD,60",
                              "DEPARTAMENTO,GEN_DirecDepa|DYD_ClaveDepa,10|DYD_NombreDD,40|DYD_TitularDD,60",
                              "GEN_SubDirecDepa|SDD_ClaveSubDire,4|SDD_NombreSD,40|SDD_TitularSD,60|SDD_ClaveDire,4",
                              "INV_Almacen|ALM_CLAVE,4|ALM_NOMBRE,50", "GEN_Grupo|LIN_Clave,4|LIN_Descripcion,50",
                              "INV_TipoOrigenDestino,INV_TipoOrigenDestino|TOD_CLave,4|TOD_Descripcion,50"})
            ASSERT_TRUE(ado.AgregaCatalogo(QString::fromLatin1(d))) << d;
    }
    // The window is deleted first, while the catalogues and the connection it uses are still
    // there. The shared object then lets go of the connection, which would otherwise stay
    // referenced after the test.
    void TearDown() override
    {
        delete forma_;
        datos::AdoPrincipal().LimpiaCatalogos();
        datos::AdoPrincipal().EstableceConexion(nullptr);
        PruebaEmpresa::TearDown();
    }

    // Opens a new window in place of the previous one. The old one is deleted, not closed, so its
    // unsaved edits vanish without a question.
    frmDatosEMPRESA* Abre()
    {
        delete forma_;
        forma_ = new frmDatosEMPRESA;
        forma_->show();
        return forma_;
    }
    // Closes the window and lets Qt free it; true when it went.
    bool Cierra()
    {
        // Closing may ask about unsaved changes, and a save that fails keeps the window open.
        forma_->close();
        // No event loop runs inside a test, so the deferred deletion has to be delivered by hand.
        // Only then does the guarded pointer become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return forma_.isNull();
    }
    QString Nombre() { return Valor(QStringLiteral("SELECT EMP_Nombre FROM GEN_Empresa")).toString(); }

    // A QPointer turns null by itself when Qt frees the window, so both the next Abre and TearDown
    // can delete it without a second deletion.
    QPointer<frmDatosEMPRESA> forma_;
};

// Tries one edit per kind of control, each closed with No and with Sí. The three signs of an edit
// have to agree: the modified flag, the enabled save button and the question on closing.
TEST_P(FormaDatosEmpresa, CadaEdicionMarcaLaVentanaYCerrarPreguntaSiGuardar)
{
    struct Caso {
        const char* nombre;
        // The edit goes through the control itself, by keys, click or cell, because it is the
        // control's own signal that has to mark the window.
        std::function<void(frmDatosEMPRESA&)> edita;
        bool modificada;
    } casos[] = {
        {"sin cambios", [](frmDatosEMPRESA&) {}, false},
        {"campo general", [](frmDatosEMPRESA& f) { QTest::keyClicks(f.RtxtDatosEMPRESA[3], QStringLiteral("CENTRO")); }, true},
        {"casilla de nivel", [](frmDatosEMPRESA& f) { f.sCheck1[2]->click(); }, true},
        {"modo de validación", [](frmDatosEMPRESA& f) { f.CheckSoloCuenta->click(); }, true},
        {"control de cambios", [](frmDatosEMPRESA& f) { f.sCheckCambioPartida->click(); }, true},
        {"RFC del proveedor", [](frmDatosEMPRESA& f) { f.chkRFCdelProveedor->click(); }, true},
        {"opción de redondeo", [](frmDatosEMPRESA& f) { f.optDecimales[1]->click(); }, true},
        {"cuenta de la lista", [](frmDatosEMPRESA& f) { f.FGCuentas->setItem(0, 0, new QTableWidgetItem("5101")); }, true},
        {"etiqueta", [](frmDatosEMPRESA& f) { QTest::keyClicks(f.txtEtiquetas[0], QStringLiteral("Área")); }, true},
    };
    for (const Caso& c : casos) {
        for (const Respuesta respuesta : {Respuesta::No, Respuesta::Si}) {
            SCOPED_TRACE(std::string(c.nombre) + (respuesta == Respuesta::Si ? " / Sí" : " / No"));
            frmDatosEMPRESA* f = Abre();
            EXPECT_FALSE(f->Modificado());
            EXPECT_FALSE(f->btnGUARDAR->isEnabled());
            // Taken again in each pass, since an earlier pass answered with Sí has already changed
            // the tables.
            const QString antes = Foto();
            c.edita(*f);
            EXPECT_EQ(f->Modificado(), c.modificada);
            EXPECT_EQ(f->btnGUARDAR->isEnabled(), c.modificada);
            dialogos.Limpia();
            // Queued before closing. The case without edits never uses it, because no question is
            // asked.
            dialogos.respuestas = {respuesta};
            EXPECT_TRUE(Cierra());
            EXPECT_EQ(dialogos.Cuenta(QStringLiteral("Desea GUARDAR los cambios ?...")), c.modificada ? 1 : 0);
            // The tables may change only when there was an edit and the answer was Sí.
            EXPECT_EQ(Foto() != antes, c.modificada && respuesta == Respuesta::Si);
            // Some switches change the parameters at once, even if the window is then closed
            // without saving. They are rebuilt from the database so that the next pass starts
            // clean.
            Parametros() = CParametros{};
            ASSERT_TRUE(Parametros().LeerParametros(gConexion, gEmpClave));
        }
    }
}

// Opening and saving without touching anything must not alter a single column, which shows that
// each value survives its trip through the controls.
TEST_P(FormaDatosEmpresa, GuardarSinCambiosDejaCadaValorComoEstaba)
{
    admin::DatosEmpresa d = DatosDePrueba();
    // Values the window has a field or an option for.
    d.Empresa("EMP_ComparaPresupuestoAcumulado") = qlonglong(2);
    // In the window, choosing one validation mode takes away another, so a record with several of
    // them on could not come back as it was.
    d.Empresa("EMP_PttosValidarSoloCuenta") = d.Empresa("EMP_PttosValidarCuentayCCosto") = false;
    d.Empresa("EMP_DBaseContable") = QStringLiteral("1 /datos/conta.db");
    d.Empresa("EMP_SegmentoProducto") = QStringLiteral("999 99");
    d.Empresa("EMP_RFC") = QStringLiteral("MMO850101AB1");
    // All four levels are on because a cleared level also clears those below it, and a gap would
    // not survive the window.
    for (const char* c : {"EMP_Linea", "EMP_SLinea", "EMP_SSLinea", "EMP_SSSLinea"}) d.Empresa(c) = true;
    d.Parametro("PAR_TrimCapturaAvance") = qlonglong(3);
    d.Parametro("PAR_TrimBlock") = qlonglong(4);
    d.Parametro("PAR_DecimalesRedondeo") = qlonglong(4);
    d.cuentasAcopladas = {QStringLiteral("2101"), QStringLiteral("5101")};
    d.cuentasNoValidar = {QStringLiteral("1102")};
    d.cuentasRetenciones = QStringList{QStringLiteral("2101 01")};
    ASSERT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, d), admin::ResultadoGuardado::Guardado);
    // The reference is what the first save really stored, so any trimming done by that save is not
    // blamed on the window.
    const admin::DatosEmpresa antes = Carga();

    frmDatosEMPRESA* f = Abre();
    // Guarda is called directly, as the save button is disabled in a window without edits.
    ASSERT_TRUE(f->Guarda()) << dialogos.Textos().join(u'\n').toStdString();
    const admin::DatosEmpresa despues = Carga();
    for (int i = 0; i < admin::kTotalParametros; ++i)
        EXPECT_EQ(despues.parametros[size_t(i)], antes.parametros[size_t(i)]) << admin::kColumnasParametros[size_t(i)].nombre;
    for (size_t i = 0; i < admin::kColumnasEmpresa.size(); ++i)
        EXPECT_EQ(despues.empresa[i], antes.empresa[i]) << admin::kColumnasEmpresa[i].nombre;
    EXPECT_EQ(despues.etiquetas, antes.etiquetas);
    EXPECT_EQ(despues.cuentasAcopladas, antes.cuentasAcopladas);
    EXPECT_EQ(despues.cuentasNoValidar, antes.cuentasNoValidar);
    EXPECT_EQ(despues.cuentasRetenciones, antes.cuentasRetenciones);
}

// The window's side of the conflict between two workstations: the user is told, nothing is written
// and the typed text stays on the screen.
TEST_P(FormaDatosEmpresa, UnaVentanaAbiertaAntesDelGuardadoDeOtraEstacionNoLoPisa)
{
    frmDatosEMPRESA* f = Abre();
    // Another workstation saves the telephone and "Separar el I.V.A." meanwhile.
    const sql::ConexionRef otra = base->Abre();
    admin::DatosEmpresa b;
    ASSERT_EQ(admin::LeeDatosEmpresa(otra, gEmpClave, b), admin::ResultadoCarga::Cargada);
    b.Empresa("EMP_Telefono") = QStringLiteral("81 8340 0000");
    b.Parametro("PAR_SepararIVA") = true;
    ASSERT_EQ(admin::GuardaDatosEmpresa(otra, gEmpClave, b), admin::ResultadoGuardado::Guardado);

    QTest::keyClicks(f->RtxtDatosEMPRESA[4], QStringLiteral("CENTRO"));
    dialogos.Limpia();
    // Taken after the other station's save, so equality below means that its values are still in
    // place.
    const QString antes = Foto();
    EXPECT_FALSE(f->Guarda());
    EXPECT_EQ(dialogos.Cuenta(kDocumentoModificado), 1) << dialogos.Textos().join(u'\n').toStdString();
    EXPECT_EQ(Foto(), antes);
    // The window stays modified after the refusal, so closing it will still ask.
    EXPECT_TRUE(f->Modificado());
    EXPECT_EQ(f->RtxtDatosEMPRESA[4]->text(), QStringLiteral("CENTRO"));

    // Closed without saving and opened again, it shows that save and saves over it.
    dialogos.respuestas = {Respuesta::No};
    ASSERT_TRUE(Cierra());
    f = Abre();
    EXPECT_EQ(f->RtxtDatosEMPRESA[9]->text(), QStringLiteral("81 8340 0000"));
    QTest::keyClicks(f->RtxtDatosEMPRESA[4], QStringLiteral("CENTRO"));
    ASSERT_TRUE(f->Guarda()) << dialogos.Textos().join(u'\n').toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT EMP_Colonia FROM GEN_Empresa")).toString(), QStringLiteral("CENTRO"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT EMP_Telefono FROM GEN_Empresa")).toString(), QStringLiteral("81 8340 0000"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT PAR_SepararIVA FROM GEN_Empresa_Parametros")).toInt(), 1);
    // And goes on saving over its own saves.
    QTest::keyClicks(f->RtxtDatosEMPRESA[6], QStringLiteral("MONTERREY"));
    EXPECT_TRUE(f->Guarda()) << dialogos.Textos().join(u'\n').toStdString();
}

// These two switches write to the parameters on the click, without waiting for a save.
TEST_P(FormaDatosEmpresa, LosDosInterruptoresCambianLosParametrosEnSeguida)
{
    frmDatosEMPRESA* f = Abre();
    // Two rounds, so that each switch is seen going both ways whatever its starting state.
    for (int i = 0; i < 2; ++i) {
        f->sCheckCambioPartida->click();
        EXPECT_EQ(Parametros().EMP_CambiarPartida, f->sCheckCambioPartida->isChecked());
        f->chkRFCdelProveedor->click();
        EXPECT_EQ(Parametros().PAR_RFCProveedor, f->chkRFCdelProveedor->isChecked());
    }
}

// Answering Sí does not guarantee a save. When it is refused, closing has to be cancelled or the
// edits would be lost.
TEST_P(FormaDatosEmpresa, UnGuardadoQueNoProcedeAlCerrarDejaLaVentanaConSusCambios)
{
    frmDatosEMPRESA* f = Abre();
    f->CheckMixto->click();  // no validation mode left
    QTest::keyClicks(f->RtxtDatosEMPRESA[3], QStringLiteral("CENTRO"));
    dialogos.respuestas = {Respuesta::Si};
    const QString antes = Foto();
    EXPECT_FALSE(Cierra());
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral(
                  "Debe seleccionar el metodo de validación del presupuesto. En la pestaña PRESUPUESTOS")),
              1);
    EXPECT_EQ(Foto(), antes);
    EXPECT_TRUE(f->Modificado());
    EXPECT_EQ(f->RtxtDatosEMPRESA[3]->text(), QStringLiteral("CENTRO"));
}

// Coming back to the window reloads the company only if there is nothing unsaved; otherwise the
// user's text would be overwritten.
TEST_P(FormaDatosEmpresa, UnaEdicionSobreviveAlCambioDeVentanaYSinEdicionesSeReleeLaEmpresa)
{
    frmDatosEMPRESA* f = Abre();
    QTest::keyClicks(f->RtxtDatosEMPRESA[4], QStringLiteral("CENTRO"));
    // Changes the row behind the window's back, so a reload would be visible in the city field.
    Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Ciudad = 'MONTERREY'"));
    f->CambioActivacion(false);
    f->CambioActivacion(true);
    EXPECT_EQ(f->RtxtDatosEMPRESA[4]->text(), QStringLiteral("CENTRO"));
    EXPECT_TRUE(f->Modificado());
    // The city is still empty, which proves that the window did not reload over the unsaved edit.
    EXPECT_TRUE(f->RtxtDatosEMPRESA[6]->text().isEmpty());

    ASSERT_TRUE(f->Guarda());
    EXPECT_EQ(Valor(QStringLiteral("SELECT EMP_Colonia FROM GEN_Empresa")).toString(), QStringLiteral("CENTRO"));
    // Set again because the window still held an empty city when it saved.
    Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Ciudad = 'MONTERREY'"));
    f->CambioActivacion(true);
    EXPECT_EQ(f->RtxtDatosEMPRESA[6]->text(), QStringLiteral("MONTERREY"));
    EXPECT_FALSE(f->Modificado());
}

// Product levels depend on the one above, and the kind of code decides which characters the
// segment pattern uses. Both rules act on the click, and the save then stores their result.
TEST_P(FormaDatosEmpresa, LasReglasDeNivelesYTipoDeCodigoEnLaVentana)
{
    Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_SSLinea = 1, EMP_NomSSLinea = 'FAMILIA', "
                           "EMP_TipoCodigoProducto = 0, EMP_SegmentoProducto = 'XXX XX'"));
    frmDatosEMPRESA* f = Abre();
    EXPECT_TRUE(f->sCheck1[2]->isChecked());
    EXPECT_TRUE(f->sCheck1[3]->isEnabled());
    // Unchecking the first level must clear and disable the three below and empty their names,
    // although the third had a name stored.
    f->sCheck1[0]->click();  // clearing "Lineas"
    for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(f->sCheck1[size_t(i)]->isChecked()) << i;
        EXPECT_FALSE(f->sCheck1[size_t(i)]->isEnabled()) << i;
        EXPECT_TRUE(f->NombreLINSSS[size_t(i)]->text().isEmpty()) << i;
    }
    f->TipoPRODUCTO[0]->click();  // "Alfanumérica" to "Numérica"
    EXPECT_FALSE(f->TipoPRODUCTO[1]->isChecked());
    // Changing the kind of code translates the pattern position by position: "XXX XX" becomes "999
    // 99", with the blank kept.
    EXPECT_EQ(f->RtxtDatosEMPRESA[16]->text(), QStringLiteral("999 99"));

    // Choosing this mode also drops the mixed one, which the parameters show after the save.
    f->CheckSoloCuenta->click();
    ASSERT_TRUE(f->Guarda());
    EXPECT_EQ(Valor(QStringLiteral("SELECT EMP_SegmentoProducto FROM GEN_Empresa")).toString(), QStringLiteral("999 99"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT EMP_TipoCodigoProducto FROM GEN_Empresa")).toInt(), 1);
    EXPECT_EQ(NivelesEnUso(), 0);
    EXPECT_FALSE(Parametros().EMP_PttosValidarMixto);
}

// Follows the chain from direction to department: accepting a key looks up its name, enables the
// fields that depend on it and remembers it for the next time.
TEST_P(FormaDatosEmpresa, LaDireccionDelConcentradoLeeSuNombreYSeRecuerda)
{
    // Adds a department to direction 3, so the department field has something to find. Key 0 for
    // the department, seeded in SetUp, is the direction itself.
    Ejecuta(QStringLiteral("INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (3, 4, 'BACHEO')"));
    frmDatosEMPRESA* f = Abre();
    EXPECT_FALSE(f->txtClaveDepa->isEnabled());
    // Imitates typing and leaving a field. The selection makes insert replace the old text, the
    // entry is accepted, and LostFocus is emitted by hand so that what hangs on it runs without
    // depending on real focus changes.
    const auto deja = [](controles::sText* campo, const QString& texto) {
        campo->setFocus();
        campo->selectAll();
        campo->insert(texto);
        EXPECT_TRUE(campo->AceptaCambio());
        emit campo->LostFocus();
    };
    deja(f->txtClaveDire, QStringLiteral("3"));
    EXPECT_EQ(f->lblNomTitDire->text(), QStringLiteral("OBRAS"));
    EXPECT_FALSE(f->txtClaveSubDire->isEnabled());  // the direction has no sub-directions
    EXPECT_TRUE(f->txtClaveDepa->isEnabled());
    EXPECT_TRUE(f->txtEntregarEn->isEnabled());
    deja(f->txtClaveDepa, QStringLiteral("4"));
    EXPECT_EQ(f->lblNomTitDepa->text(), QStringLiteral("BACHEO"));
    // Each key is remembered as it is left, without waiting for a save.
    EXPECT_EQ(Valor(QStringLiteral("SELECT REM_Value FROM GEN_RememberLastCaptured WHERE REM_Form = 'frmDatosEMPRESA' "
                                   "AND REM_Key = 'DirClave'"))
                  .toString(),
              QStringLiteral("3"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT REM_Value FROM GEN_RememberLastCaptured WHERE REM_Key = 'DepaClave'")).toString(),
              QStringLiteral("4"));
    EXPECT_TRUE(f->Modificado());
}

// A destination is accepted when it belongs to the chosen direction or to none at all.
TEST_P(FormaDatosEmpresa, ParaUsarEnRechazaUnDestinoDeOtraDireccion)
{
    frmDatosEMPRESA* f = Abre();
    f->txtClaveDire->setText(3);
    // With direction 3 chosen, 8 is refused because it belongs to 5, 7 passes because it belongs
    // to 3, and 6 passes because its direction is 0.
    struct Caso {
        const char* clave;
        bool aceptado;
        const char* mensaje;
    } casos[] = {
        {"8", false, "El valor capturado en el campo de [ Para Usar en ] no pertenece a la Dirección indicada, favor de corregir "},
        {"7", true, nullptr},
        {"6", true, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        dialogos.Limpia();
        f->txtParaUsarEn->setFocus();
        f->txtParaUsarEn->selectAll();
        f->txtParaUsarEn->insert(QString::fromLatin1(c.clave));
        EXPECT_EQ(f->txtParaUsarEn->AceptaCambio(), c.aceptado);
        if (c.mensaje) EXPECT_EQ(dialogos.Cuenta(QString::fromUtf8(c.mensaje)), 1) << dialogos.Textos().join(u'\n').toStdString();
        else EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(u'\n').toStdString();
    }
    // The label shows the name of the last key accepted, 6.
    EXPECT_EQ(f->lblParaUsarEn->text(), QStringLiteral("OFICINAS"));
}

// Listing the server's databases must use a connection of its own, so the accounting connection of
// the session is compared before and after, also when the login fails.
TEST_P(FormaDatosEmpresa, ConectarListaLasBasesDelServidorConUnaConexionPropia)
{
    if (!EsPostgres()) GTEST_SKIP() << "un archivo no tiene servidor que listar";
    frmDatosEMPRESA* f = Abre();
    f->chkEnlaceContable->click();
    // The server fields make sense only with the link on, so the link is switched on before the
    // kind is changed.
    f->chkSQL->click();
    EXPECT_TRUE(f->cmdConectar->isEnabled());
    f->txtServidorConta->setText(QStringLiteral("%1:%2").arg(datosContable.servidor).arg(datosContable.puerto));
    f->txtUsuarioServidorConta->setText(datosContable.usuario);
    f->txtPasswordServidorConta->setText(datosContable.contrasena);
    const ConexionRef antes = gConexionContable;
    f->Conectar();
    EXPECT_GE(f->txtBaseDatosServidorConta->findText(datosContable.base), 0);
    // template1 is a template database PostgreSQL creates for itself, not one a company could link
    // to, so it is left out of the list.
    EXPECT_EQ(f->txtBaseDatosServidorConta->findText(QStringLiteral("template1")), -1);
    EXPECT_EQ(gConexionContable, antes);
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(u'\n').toStdString();

    // An unknown user makes the login fail, and the message must appear exactly once.
    f->txtUsuarioServidorConta->setText(QStringLiteral("usuario_que_no_existe"));
    f->Conectar();
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("Password")), 1) << dialogos.Textos().join(u'\n').toStdString();
    EXPECT_EQ(gConexionContable, antes);
}

// Two separate checks of the save: blanks in the link stop it, while an accounting database
// without the expected tables lets it through but leaves the link off.
TEST_P(FormaDatosEmpresa, ElGuardadoRechazaBlancosYRevisaLaBaseContable)
{
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_EnlaceContable = 1, EMP_DBaseContable = ?"), {ajuste}));
    frmDatosEMPRESA* f = Abre();
    // The fixture's link is a server link under PostgreSQL and a file link otherwise, and the box
    // has to reflect which one was stored.
    EXPECT_EQ(f->chkSQL->isChecked(), EsPostgres());
    // A server name with a blank (a file link turned into a server link for the test).
    if (!EsPostgres()) f->chkSQL->click();
    // Kept so that the link can be put back exactly as it was loaded.
    const QString bueno = f->txtServidorConta->text();
    f->txtServidorConta->setText(QStringLiteral("con blanco"));
    const QString antes = Foto();
    EXPECT_FALSE(f->Guarda());
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral(
                  "El servidor y la base de datos de Vantrel no pueden contener espacios en blanco, favor de "
                  "verificar...")),
              1);
    EXPECT_EQ(Foto(), antes);

    // Undoes both changes, the name and the kind of link, so the next save must store the
    // fixture's link text unchanged.
    f->txtServidorConta->setText(bueno);
    if (!EsPostgres()) f->chkSQL->click();
    ASSERT_TRUE(f->Guarda());
    EXPECT_TRUE(gEnlaceContableOK);
    EXPECT_EQ(Valor(QStringLiteral("SELECT EMP_DBaseContable FROM GEN_Empresa")).toString(), ajuste);
    const QString kIncompleta = QStringLiteral("La base de datos de contabilidad no contiene los datos requeridos por el sistema");
    EXPECT_EQ(dialogos.Cuenta(kIncompleta), 0);

    // Removes a table the link needs. The next save still succeeds, and it is the check of the
    // accounting database that warns and turns the link off.
    EjecutaContable(QStringLiteral("DROP TABLE [Configuracion de Empresa]"));
    ASSERT_TRUE(f->Guarda());
    EXPECT_FALSE(gEnlaceContableOK);
    EXPECT_EQ(dialogos.Cuenta(kIncompleta), 1);
}

// A path of the maximum length has to pass through the text field, the save and the column without
// losing a character.
TEST_P(FormaDatosEmpresa, UnaRutaContableDelLargoDeLaColumnaSeGuardaEntera)
{
    if (EsPostgres()) GTEST_SKIP() << "a file link is the embedded engine's";
    // The accounting file reached through a folder whose path fills the column ("1 " + path).
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Field 0 of the link text is its kind and field 1 is the path.
    const QString archivo = TokensEnlaceContable(ajuste).value(1);
    const QString nombre = QStringLiteral("/contable.db");
    // The folder name fills the space left by the rest. With a temporary path of 20 characters,
    // one slash and the 12 of "/contable.db", it gets the limit minus 33, so the whole path ends
    // exactly at the limit.
    const QString carpeta =
        dir.path() + QLatin1Char('/') + QString(kLargoRutaEnlaceContable - int(dir.path().size() + 1 + nombre.size()), u'c');
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString ruta = carpeta + nombre;
    ASSERT_EQ(ruta.size(), kLargoRutaEnlaceContable);
    // The link points to an absolute path because a relative one would be resolved from the link's
    // own folder.
    ASSERT_TRUE(QFile::link(QFileInfo(archivo).absoluteFilePath(), ruta));
    const QString largo = QStringLiteral("1 ") + ruta;
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_EnlaceContable = 1, EMP_DBaseContable = ?"), {largo}));
    frmDatosEMPRESA* f = Abre();
    // A field with a shorter limit would cut the path here, before the save had any part in it.
    EXPECT_EQ(f->RtxtDatosEMPRESA[14]->text(), ruta);
    QTest::keyClicks(f->RtxtDatosEMPRESA[4], QStringLiteral("X"));
    ASSERT_TRUE(f->Guarda());
    EXPECT_TRUE(gEnlaceContableOK);
    EXPECT_EQ(Valor(QStringLiteral("SELECT EMP_DBaseContable FROM GEN_Empresa")).toString(), largo);
}

// A save tries the accounting server and may fail to reach it. The company is stored all the same,
// and each save shows one message, not one for each attempt inside it.
TEST_P(FormaDatosEmpresa, UnServidorContableQueRechazaLaConexionSeAvisaUnaVezPorGuardado)
{
    frmDatosEMPRESA* f = Abre();
    f->chkEnlaceContable->click();
    if (!f->chkSQL->isChecked()) f->chkSQL->click();
    // Port 1 of the local machine normally has nothing listening, so the connection is refused at
    // once instead of waiting for a timeout.
    f->txtServidorConta->setText(QStringLiteral("127.0.0.1:1"));
    f->txtUsuarioServidorConta->setText(QStringLiteral("sa"));
    f->txtPasswordServidorConta->setText(QStringLiteral("secreto"));
    f->txtBaseDatosServidorConta->setEditText(QStringLiteral("contable"));
    // The second round shows that the warning is repeated for a new save and not only shown the
    // first time.
    for (int guardado = 0; guardado < 2; ++guardado) {
        SCOPED_TRACE(guardado);
        dialogos.Limpia();
        QTest::keyClicks(f->RtxtDatosEMPRESA[4], QStringLiteral("X"));
        ASSERT_TRUE(f->Guarda());
        ASSERT_EQ(dialogos.mostrados.size(), 1u) << dialogos.Textos().join(u'|').toStdString();
        // The message names the server and the database so the user can tell which link failed;
        // the password must not appear in it.
        EXPECT_TRUE(dialogos.mostrados[0].texto.contains(QStringLiteral("127.0.0.1:1, base de datos contable")));
        EXPECT_FALSE(dialogos.mostrados[0].texto.contains(QStringLiteral("secreto")));
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT EMP_EnlaceContable FROM GEN_Empresa")).toInt(), 1);
}

// Covers the account lists, where gaps between rows are allowed, and the file dialogs, replaced
// here by a function so that no real dialog opens.
TEST_P(FormaDatosEmpresa, LasListasGuardanCadaRenglonConCuentaYLosDialogosDeArchivo)
{
    frmDatosEMPRESA* f = Abre();
    f->FGCuentaNoValidar->setItem(0, 0, new QTableWidgetItem(QStringLiteral("5101")));
    // Row 3 is filled with rows 1 and 2 left empty, so the later save also shows that gaps are
    // skipped.
    f->FGCuentaNoValidar->setItem(3, 0, new QTableWidgetItem(QStringLiteral("1102")));
    f->FGCuentas->setItem(1, 0, new QTableWidgetItem(QStringLiteral("2101")));
    // A row left without account goes, and the list keeps its rows.
    f->FGCuentaNoValidar->item(0, 0)->setText(QString());
    // Emptying row 0 removes it and moves the rest up by one, so the account in row 3 is now in
    // row 2. The row count stays at 12 because a row is added for the one removed.
    EXPECT_EQ(f->FGCuentaNoValidar->item(2, 0)->text(), QStringLiteral("1102"));
    EXPECT_EQ(f->FGCuentaNoValidar->rowCount(), 12);

    // The logo dialog: a choice fills the path, cancelling empties it.
    std::optional<QString> respuesta = QStringLiteral("/logos/escudo.bmp");
    QString filtro;
    // Keeps the filter it was given, which later tells whether the dialog was asked for at all.
    f->ElegirArchivo = [&](const QString&, const QString& dado, const QString&, bool) {
        filtro = dado;
        return respuesta;
    };
    f->BuscaArchivo(2);
    EXPECT_EQ(f->RtxtDatosEMPRESA[0]->text(), QStringLiteral("/logos/escudo.bmp"));
    EXPECT_TRUE(filtro.contains(QStringLiteral("Todos los Archivos de imagen")));
    ASSERT_TRUE(f->Guarda());
    EXPECT_EQ(Valor(QStringLiteral("SELECT EMP_Logotipo FROM GEN_Empresa")).toString(), QStringLiteral("/logos/escudo.bmp"));
    EXPECT_EQ(Carga().cuentasNoValidar, QStringList{QStringLiteral("1102")});
    EXPECT_EQ(Carga().cuentasAcopladas, QStringList{QStringLiteral("2101")});
    respuesta.reset();
    f->BuscaArchivo(2);
    EXPECT_TRUE(f->RtxtDatosEMPRESA[0]->text().isEmpty());

    // Without a name (at least three characters) no dialog opens.
    f->RtxtDatosEMPRESA[1]->setText(QStringLiteral("AB"));
    // Cleared first, so a filter still empty after the call proves that the replaced dialog was
    // never reached.
    filtro.clear();
    f->BuscaArchivo(0);
    EXPECT_TRUE(filtro.isEmpty());
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("Debe de especificar el NOMBRE de la empresa...")), 1);
}

// What happens when the first level box loses the focus depends on its state and on the last key:
// cleared, it brings up the general data tab; left with Esc, it stays; checked, it hands the focus
// to its name.
TEST_P(FormaDatosEmpresa, UnaCasillaDeNivelLimpiaQuePierdeElFocoMuestraDatosGenerales)
{
    Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Linea = 1, EMP_NomLinea = 'LINEA'"));
    struct Caso {
        const char* nombre;
        bool limpia, conEsc;
        int pestana;          // shown once the box lost the focus
        const char* foco;     // where the focus ends, or nullptr
    } casos[] = {
        {"limpia", true, false, 1, nullptr},
        {"limpia, dejada con Esc", true, true, 2, nullptr},
        {"marcada: el foco va a su nombre", false, false, 2, "NombreLINSSS(1)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh window for each case, because the first two leave the box unchecked and nothing
        // is saved.
        frmDatosEMPRESA* f = Abre();
        f->activateWindow();
        // Without an active window Qt does not deliver the focus changes this test is about.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        f->sTabStrip1->setTabActual(2);
        controles::sCheck* linea = f->sCheck1[0];
        ASSERT_TRUE(linea->isChecked());
        linea->setFocus();
        if (c.limpia) {
            linea->click();
            EXPECT_FALSE(f->sCheck1[1]->isEnabled());
            EXPECT_EQ(f->sTabStrip1->TabActual(), 2);  // the click runs the rules without leaving the tab
        }
        if (c.conEsc) QTest::keyClick(linea, Qt::Key_Escape);
        // Moving the focus to another field is what makes the box lose it; the tab and the final
        // focus are checked right after.
        f->RtxtDatosEMPRESA[16]->setFocus();
        EXPECT_EQ(f->sTabStrip1->TabActual(), c.pestana);
        if (c.foco) { EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.foco)); }
    }
}

// A company without a fiscal year shows the field empty (0 is no year) and keeps its 0 when saved;
// the link to a server names the server this system uses.
TEST_P(FormaDatosEmpresa, ElAnioSinValorSeVeVacioYElEnlaceNombraSuServidor)
{
    // The order matters. The company starts without a parameters row, so the first UPDATE changes
    // nothing; the save of the 0 case creates the row that the 2026 case then updates.
    const struct {
        int anio;
        const char* visto;
    } casos[] = {{0, ""}, {2026, "2026"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.anio);
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa_Parametros SET PAR_AnioEjercicio = %1").arg(c.anio));
        frmDatosEMPRESA* f = Abre();
        EXPECT_EQ(f->txtAnioEjercicio->text(), QString::fromUtf8(c.visto));
        EXPECT_EQ(f->chkSQL->text(), QStringLiteral("Servidor PostgreSQL"));
        QTest::keyClicks(f->RtxtDatosEMPRESA[3], QStringLiteral("CENTRO"));
        ASSERT_TRUE(f->Guarda()) << dialogos.Textos().join(u'\n').toStdString();
        // The empty field has to be written back as 0, and a real year must come back unchanged.
        EXPECT_EQ(Valor(QStringLiteral("SELECT PAR_AnioEjercicio FROM GEN_Empresa_Parametros")).toInt(), c.anio);
        // The parameters were refreshed by the save, so they are read again from a blank object
        // before the next case.
        Parametros() = CParametros{};
        ASSERT_TRUE(Parametros().LeerParametros(gConexion, gEmpClave));
    }
}

// Runs the window tests on the same set of engines as the other fixtures.
PROVEXA_INSTANCIA_MOTORES(FormaDatosEmpresa);

}  // namespace
