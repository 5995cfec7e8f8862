// The product window headless: it opens on the last product with its levels, units and
// supplier; a typed code is read, a changed field is saved through the toolbar, a code handed
// over by the purchase receipt becomes a new product, the product search reads the chosen code;
// a picture of it is written when PROVEXA_CAPTURAS names a folder.

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "base_productos.h"
#include "catalogs/forms/formas_catalogos.h"
#include "catalogs/forms/frm_producto.h"
#include "core/forms/registro_formas.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

namespace provexa::pruebas {
namespace {

using controles::sLabel;
using controles::sText;
using ui::BotonBarra;

// Drives the product window with simulated key strokes against a seeded database and compares what
// it shows with what reaches the tables. SetUp seeds product 000003, registers the look-ups and
// opens the window; the tests then type through Teclea or single key strokes, save through Pulsa
// and read the controls. The main connection object, its catalogues and the search hook are shared
// and outlive a test, so TearDown resets them. Searches are answered in two ways: a timer fills
// the modal dialog of the product search, while an installed function stands in for the search of
// the key fields.
class VentanaProducto : public PruebaProductos {
protected:
    void SetUp() override
    {
        PruebaProductos::SetUp();
        // A skip or a fatal failure in the base SetUp ends only that function, so its outcome has
        // to be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The row must be complete before the window is created, because the window opens on this
        // product. The three stock figures differ (100, 20, 5), so a value shown in the wrong box
        // is noticed.
        Ejecuta(QStringLiteral("UPDATE GEN_Producto SET PRD_UsaSSLinea = 1, SSL_Clave = 1, PRD_Maximo = 100, "
                               "PRD_Reorden = 20, PRD_Minimo = 5, PRD_CuentaContab = '1150 01', "
                               "PRD_Observaciones = 'Cartucho para impresora laser', AGP_Clave = 1 "
                               "WHERE PRD_Codigo = '000003'"));
        RegistraFormasCatalogos();
        // The look-ups the main window registers for the product's keys.
        auto& ado = datos::AdoPrincipal();
        ado.LimpiaCatalogos();
        // Each entry names a table, its key column and its description column, parted by bars. A
        // refused entry stops SetUp here, before the window exists, which leaves forma null for
        // TearDown.
        for (const char* d : {"GEN_Proveedor|PRO_CLAVE,5|PRO_Nombre,80", "GEN_Tipomoneda|TIM_Clave,2|TIM_Descripcion,30",
                              "GEN_TipoImpuesto|TII_Clave,2|TII_Descripcion,30", "GEN_Unidad|UNI_Clave,2|UNI_Descripcion,20",
                              "GEN_AgrupadorProducto|AGP_Clave,2|AGP_Descripcion,50",
                              "GEN_TipoProducto|TIP_Clave,2|TIP_Descripcion,50", "GEN_Linea|LIN_Clave,4|LIN_Descripcion,50",
                              "GEN_SubLinea|SLI_Clave,5|SLI_Descripcion,50", "GEN_SubSubLinea|SSL_Clave,4|SSL_Descripcion,50",
                              "GEN_SubSubSubLinea|SSS_Clave,4|SSS_Descripcion,50"})
            ASSERT_TRUE(ado.AgregaCatalogo(QString::fromLatin1(d)));
        // The look-ups need their connection before the window is built, since it shows names such
        // as LINEA 1 as soon as it opens.
        ado.EstableceConexion(con);
        forma = new FrmProducto;
        forma->show();
        QApplication::processEvents();
    }
    // Runs even when SetUp stopped early, so forma may be null. The window goes first, while the
    // look-ups and the connection it works with are still in place.
    void TearDown() override
    {
        if (forma) {
            // Some tests end with an unsaved edit, for example the one that changes a level key.
            // Clearing the mark means the window is destroyed with no change pending.
            forma->Registro().PonHayCambios(false);
            delete forma.data();
        }
        // The function installed by the search test captures that test's local variables by
        // reference. They are gone by now, so it must not stay installed for the next window.
        controles::InstalaBuscadorCatalogo({});
        datos::AdoPrincipal().LimpiaCatalogos();
        datos::AdoPrincipal().EstableceConexion(nullptr);
        PruebaProductos::TearDown();
    }
    // Replaces the whole text of a field and commits it. The selection makes the first key
    // overwrite the old content, and AceptaCambio confirms the value without moving the focus;
    // events are then processed so that queued reactions are done before the caller compares
    // anything.
    void Teclea(sText* campo, const QString& texto)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        campo->AceptaCambio();
        QApplication::processEvents();
    }
    // Presses a toolbar button by its access key. The assertion leaves only this helper when the
    // key is not taken: the test is marked as failed but goes on with its next line.
    void Pulsa(BotonBarra b)
    {
        ASSERT_TRUE(forma->BtnBarra1->Boton(b)->PulsaTeclaAcceso()) << ui::NombreBotonBarra(b).toStdString();
        QApplication::processEvents();
    }

    // Turns null by itself if the window is destroyed elsewhere, which keeps TearDown from
    // deleting it twice.
    QPointer<FrmProducto> forma;
};

TEST_P(VentanaProducto, AbreEnElUltimoProductoConSusNivelesUnidadesYProveedor)
{
    EXPECT_EQ(forma->objectName(), QStringLiteral("frmPRODUCTO"));
    EXPECT_EQ(forma->RtxtPRD_Codigo->CurrentText(), QStringLiteral("000003"));
    EXPECT_EQ(forma->RtxtPRD_Descripcion->CurrentText(), QStringLiteral("TONER NEGRO"));
    EXPECT_EQ(forma->TotalREG->text(), QStringLiteral("3"));
    EXPECT_FALSE(forma->MensajeALTA->isVisible());
    // The level arrays count from zero: index 0 is the line, 1 the subline and 2 the sub-subline,
    // whose use and key SetUp switched on for this product.
    EXPECT_EQ(forma->lblNivel[0]->text(), QStringLiteral("LINEA 1"));
    EXPECT_EQ(forma->lblNivel[2]->text(), QStringLiteral("SubSubLINEA 1"));
    EXPECT_TRUE(forma->RtxtNivel[2]->isEnabled());
    EXPECT_FALSE(forma->RtxtNivel[3]->isVisible());  // the company uses three levels
    EXPECT_EQ(forma->lblTituloNivel[1]->text(), QStringLiteral("PARTIDA:"));
    EXPECT_EQ(forma->chkNivel[1]->text(), QStringLiteral("Asignar PARTIDA"));
    EXPECT_EQ(forma->lblUNI_DescripcionCompra->text(), QStringLiteral("PIEZA"));
    EXPECT_EQ(forma->LblAGP_Descripcion->text(), QStringLiteral("OFICINA"));
    // Index 1 is the reorder point, stored as 20 between the maximum of 100 and the minimum of 5.
    EXPECT_EQ(forma->MaxReoMin[1]->TextoSinFormato(), QStringLiteral("20"));
    EXPECT_EQ(forma->txtCuentaContable.first()->CurrentText(), QStringLiteral("1150 01"));
    EXPECT_TRUE(forma->BtnBarra1->upALTA());  // numeric codes of one segment
    // Enabled although the last product is on display, so this flag does not tell the position.
    // The next test shows it going off while a change is pending.
    EXPECT_TRUE(forma->BtnBarra1->upSIGUIENTE());
    EXPECT_TRUE(FormaRegistrada(QStringLiteral("frmPRODUCTO")));

    // A picture of the window for the documentation.
    const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS");
    // The file name is the same for each database engine, so the Postgres run leaves the picture
    // alone instead of writing it again.
    if (!carpeta.isEmpty() && !EsPostgres()) {
        QDir().mkpath(carpeta);
        EXPECT_TRUE(forma->grab().save(carpeta + QStringLiteral("/frmPRODUCTO.png")));
    }
}

TEST_P(VentanaProducto, UnCodigoTecleadoSeLeeYUnCambioSeGuardaConLaBarra)
{
    Teclea(forma->RtxtPRD_Codigo, QStringLiteral("2"));
    // A typed code is filled with zeros on the left to six digits before it is looked up: 2
    // becomes 000002.
    EXPECT_EQ(forma->RtxtPRD_Codigo->CurrentText(), QStringLiteral("000002"));
    EXPECT_EQ(forma->lblPRO_Nombre->text(), QStringLiteral("PAPELERA DEL NORTE"));
    Teclea(forma->RtxtPRD_Descripcion, QStringLiteral("HOJAS CARTA 75 G"));
    EXPECT_TRUE(forma->Registro().HayCambios());
    // Moving to another product is blocked while an edit is unsaved; saving below opens it again.
    EXPECT_FALSE(forma->BtnBarra1->upSIGUIENTE());
    // The internal number takes digits only.
    Teclea(forma->RtxtPRD_Clave, QStringLiteral("1A2-"));
    // Refused characters are dropped one by one and the rest stays: of 1A2- the 1 and the 2
    // remain.
    EXPECT_EQ(forma->RtxtPRD_Clave->CurrentText(), QStringLiteral("12"));
    Pulsa(BotonBarra::Guardar);
    EXPECT_FALSE(forma->Registro().HayCambios());
    EXPECT_EQ(NuloATexto(Valor(QStringLiteral("SELECT PRD_Descripcion FROM GEN_Producto WHERE PRD_Codigo = '000002'"))),
              QStringLiteral("HOJAS CARTA 75 G"));
    // The supplier lives in a table of its own. Saving a changed description must leave the
    // product linked to supplier 2.
    EXPECT_EQ(NuloALargo(Valor(QStringLiteral("SELECT PRO_Clave FROM INV_ProveedorProducto WHERE PRD_Codigo = '000002'"))),
              2);
    EXPECT_TRUE(forma->BtnBarra1->upSIGUIENTE());
}

// Follows a code from outside through the new-record state: the notice MensajeALTA is visible
// until the save, and then the product counts as stored.
TEST_P(VentanaProducto, UnCodigoDeLaRecepcionQueNoExisteEsUnProductoNuevo)
{
    FrmProducto* abierta = forma;
    // The code gets the same zero filling as a typed one, 120 becoming 000120. No such product is
    // stored, so the window switches to a new record instead of reading one.
    abierta->AbreConCodigo(QStringLiteral("120"));
    EXPECT_EQ(forma->RtxtPRD_Codigo->CurrentText(), QStringLiteral("000120"));
    EXPECT_TRUE(forma->MensajeALTA->isVisible());
    EXPECT_TRUE(forma->RtxtPRD_Descripcion->CurrentText().isEmpty());
    EXPECT_EQ(forma->RtxtNivel[2]->CurrentText(), QStringLiteral("1"));  // kept from the product shown
    Teclea(forma->RtxtPRD_Descripcion, QStringLiteral("ENGRAPADORA"));
    Pulsa(BotonBarra::Guardar);
    EXPECT_FALSE(forma->MensajeALTA->isVisible());
    EXPECT_EQ(Codigos().last(), QStringLiteral("000120"));
    // SetUp left three products, so the saved one makes four; the counter has to follow without
    // the window being reopened.
    EXPECT_EQ(forma->TotalREG->text(), QStringLiteral("4"));
}

TEST_P(VentanaProducto, LaBusquedaDeProductosLeeElCodigoElegido)
{
    QString encabezado;
    bool porClave = false;
    // The search dialog is modal and keeps the key stroke below from returning until it closes.
    // The answer must therefore be queued first; it runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        // The cast gives null if no search dialog is active. The assertion then leaves only this
        // function, and the comparisons after the key stroke fail as well because encabezado stays
        // empty.
        auto* dialogo = qobject_cast<ui::Localizar*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialogo);
        encabezado = dialogo->FldEnca + QLatin1Char('|') + dialogo->DabaseName + QLatin1Char('|') + dialogo->FldCve;
        porClave = dialogo->FldClasiF;
        // The chosen code has to be in place before accept, which ends the dialog and lets the
        // window read it.
        dialogo->CodigoSalida = QStringLiteral("000001");
        dialogo->accept();
    });
    forma->RtxtPRD_Codigo->setFocus();
    QTest::keyClick(forma->RtxtPRD_Codigo, Qt::Key_F3);
    QApplication::processEvents();
    EXPECT_EQ(encabezado, QStringLiteral("Catálogo de PRODUCTOS|GEN_Producto|GEN_Producto.PRD_Codigo"));
    EXPECT_TRUE(porClave);
    EXPECT_EQ(forma->RtxtPRD_Codigo->CurrentText(), QStringLiteral("000001"));
    EXPECT_EQ(forma->RtxtPRD_Descripcion->CurrentText(), QStringLiteral("PRODUCTO 1"));
    EXPECT_FALSE(forma->MensajeALTA->isVisible());
}

TEST_P(VentanaProducto, LasClavesBuscanEnSuCatalogoConF2YF3)
{
    // Each key field asks the catalogue search for its own catalogue (F2 by description, F3 by
    // key), the levels under the keys above them; the chosen key is read as if typed.
    QStringList pedidas;
    // Captured by reference, so each case below changes the next answer without installing the
    // function again. No value means that the user chose nothing.
    std::optional<QString> respuesta;
    controles::InstalaBuscadorCatalogo([&](const controles::PeticionBusqueda& p) -> std::optional<QString> {
        // Joins table, restriction and key order into one text, so that a single comparison covers
        // the request. The table name is put in lower case to make the comparison independent of
        // how it was registered.
        pedidas << p.catalogo->tabla.toLower() + QLatin1Char('|') + p.restriccion + (p.porClave ? QStringLiteral("|F3")
                                                                                                 : QStringLiteral("|F2"));
        return respuesta;
    });
    forma->chkPRD_UsaTipo->click();  // the genre is used: its key can be entered
    QApplication::processEvents();
    struct Caso {
        sText* campo;
        Qt::Key tecla;
        const char* respuesta;  // "": nothing chosen
        const char* pedida;
        sLabel* etiqueta;
        const char* descripcion;
    };
    // The order of the cases matters. Choosing subline 2101 in the second row puts SLI_CLAVE =
    // 2101 into the restriction expected in the third. Some fields exclude the reserved key 0 and
    // others add no restriction, which leaves the middle part empty.
    const Caso casos[] = {
        {forma->RtxtTIP_Clave, Qt::Key_F2, "1", "gen_tipoproducto|(TIP_Clave <> 0)|F2", forma->lblTIP_Descripcion,
         "CONSUMIBLE"},
        {forma->RtxtNivel[1], Qt::Key_F2, "2101", "gen_sublinea|(SLI_Clave <> 0) AND (SLI_CLAVE <> 0 AND LIN_CLAVE = 1)|F2",
         forma->lblNivel[1], "MATERIALES"},
        {forma->RtxtNivel[2], Qt::Key_F3, "",
         "gen_subsublinea|(SSL_Clave <> 0) AND (SSL_CLAVE <> 0 AND SLI_CLAVE = 2101 AND LIN_CLAVE = 1)|F3",
         forma->lblNivel[2], ""},  // nothing chosen; the subline changed above it, so its key went with it
        {forma->RtxtPRD_UnidadCompra, Qt::Key_F3, "2", "gen_unidad|(UNI_Clave <> 0)|F3", forma->lblUNI_DescripcionCompra,
         "CAJA"},
        {forma->RtxtPRD_UnidadVenta, Qt::Key_F2, "2", "gen_unidad||F2", forma->lblUNI_DescripcionVenta, "CAJA"},
        {forma->RtxtTII_Clave[0], Qt::Key_F2, "1", "gen_tipoimpuesto||F2", forma->lblTII_Descripcion[0], "IVA 16"},
        {forma->rtxtTIM_Clave, Qt::Key_F2, "1", "gen_tipomoneda||F2", forma->lblTIM_Descripcion, "PESOS"},
        {forma->RtxtAGP_Clave, Qt::Key_F3, "1", "gen_agrupadorproducto||F3", forma->LblAGP_Descripcion, "OFICINA"},
        {forma->RtxtPRO_Clave, Qt::Key_F2, "2", "gen_proveedor||F2", forma->lblPRO_Nombre, "PAPELERA DEL NORTE"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        pedidas.clear();
        respuesta = *c.respuesta ? std::optional<QString>(QString::fromLatin1(c.respuesta)) : std::nullopt;
        ASSERT_TRUE(c.campo->isEnabled());
        c.campo->setFocus();
        QTest::keyClick(c.campo, c.tecla);
        QApplication::processEvents();
        // Comparing with a list of one entry also proves that the key stroke asked exactly once.
        EXPECT_EQ(pedidas, QStringList{QString::fromLatin1(c.pedida)});
        if (*c.respuesta) { EXPECT_EQ(c.campo->CurrentText(), QString::fromLatin1(c.respuesta)); }
        EXPECT_EQ(c.etiqueta->text(), QString::fromUtf8(c.descripcion));
    }
    // Neither the searches nor the empty answer may raise a message; if one did, its text is
    // printed with the failure.
    EXPECT_TRUE(dialogos->mostrados.empty()) << dialogos->Textos().join(QLatin1Char('\n')).toStdString();

    // A letter is no key: it is dropped.
    forma->RtxtAGP_Clave->setFocus();
    forma->RtxtAGP_Clave->selectAll();
    // There is no AceptaCambio here, so the letter is dropped while typing and not when the value
    // is committed.
    QTest::keyClicks(forma->RtxtAGP_Clave, QStringLiteral("A1"));
    EXPECT_EQ(forma->RtxtAGP_Clave->CurrentText(), QStringLiteral("1"));

    // The chosen keys are the product's once saved.
    forma->RtxtNivel[2]->setFocus();
    // The new subline emptied the key of level 3, so the level is switched off before the product
    // is saved.
    forma->chkNivel[2]->click();  // level 3 is left out
    QApplication::processEvents();
    EXPECT_TRUE(forma->Registro().HayCambios());
    Pulsa(BotonBarra::Guardar);
    // A save that is refused would leave the change pending; the messages shown are printed to
    // tell why.
    EXPECT_FALSE(forma->Registro().HayCambios()) << dialogos->Textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(TextoValor(Valor(QStringLiteral("SELECT TIP_Clave FROM GEN_Producto WHERE PRD_Codigo = '000003'"))),
              QStringLiteral("1"));
    EXPECT_EQ(TextoValor(Valor(QStringLiteral("SELECT SLI_Clave FROM GEN_Producto WHERE PRD_Codigo = '000003'"))),
              QStringLiteral("2101"));
    EXPECT_EQ(TextoValor(Valor(QStringLiteral("SELECT PRD_UnidadCompra FROM GEN_Producto WHERE PRD_Codigo = '000003'"))),
              QStringLiteral("2"));
    EXPECT_EQ(TextoValor(Valor(QStringLiteral("SELECT PRO_Clave FROM INV_ProveedorProducto WHERE PRD_Codigo = '000003'"))),
              QStringLiteral("2"));
}

TEST_P(VentanaProducto, EnterPasaAlSiguienteCampoYLoTecleadoVaAlla)
{
    // The application reports a focus widget only for its active window. Without activation the
    // checks below would meet a null pointer, so the test stops if the window does not become
    // active.
    forma->activateWindow();
    QApplication::setActiveWindow(forma);
    ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
    Teclea(forma->RtxtPRD_Codigo, QStringLiteral("2"));
    struct Caso {
        sText* campo;
        const char* texto;
    };
    const Caso casos[] = {
        {forma->RtxtPRD_Descripcion, "HOJAS OFICIO"},
        {forma->RtxtPRD_CodigoAlterno, "ALT-9"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        c.campo->setFocus();
        // The selection clears what the field held, including an X that the previous case may have
        // typed into it.
        c.campo->selectAll();
        QTest::keyClicks(c.campo, QString::fromUtf8(c.texto));
        QTest::keyClick(c.campo, Qt::Key_Return);
        QApplication::processEvents();
        QWidget* siguiente = QApplication::focusWidget();
        ASSERT_NE(siguiente, nullptr);
        EXPECT_NE(siguiente, c.campo);
        // The extra letter goes to whichever widget now has the focus. If Return had moved the
        // focus only in appearance, the X would turn up in the field just left.
        QTest::keyClicks(siguiente, QStringLiteral("X"));
        EXPECT_EQ(c.campo->CurrentText(), QString::fromUtf8(c.texto));
    }
    // A refused value keeps the focus: an empty description.
    forma->RtxtPRD_Descripcion->setFocus();
    forma->RtxtPRD_Descripcion->selectAll();
    QTest::keyClick(forma->RtxtPRD_Descripcion, Qt::Key_Delete);
    QTest::keyClick(forma->RtxtPRD_Descripcion, Qt::Key_Return);
    // Leaving the field commits it, and an empty description is refused with a message, so Return
    // must not move on.
    EXPECT_EQ(QApplication::focusWidget(), forma->RtxtPRD_Descripcion);
    EXPECT_FALSE(dialogos->mostrados.empty());
}

TEST_P(VentanaProducto, LasClavesPorOmisionMuestranSuNombre)
{
    // A product stored without tax type and currency shows the default key 1, with its name.
    Ejecuta(QStringLiteral("UPDATE GEN_Producto SET TII_Clave = 0, TIM_Clave = 0 WHERE PRD_Codigo = '000002'"));
    // The window stands on 000003, so typing this code is what brings the altered row on display.
    Teclea(forma->RtxtPRD_Codigo, QStringLiteral("2"));
    EXPECT_EQ(forma->RtxtTII_Clave[0]->CurrentText(), QStringLiteral("1"));
    EXPECT_EQ(forma->lblTII_Descripcion[0]->text(), QStringLiteral("IVA 16"));
    EXPECT_EQ(forma->rtxtTIM_Clave->CurrentText(), QStringLiteral("1"));
    EXPECT_EQ(forma->lblTIM_Descripcion->text(), QStringLiteral("PESOS"));
    // The unit of exits proposed from the unit of entries comes with its name.
    Teclea(forma->RtxtPRD_UnidadCompra, QStringLiteral("2"));
    EXPECT_EQ(forma->lblUNI_DescripcionCompra->text(), QStringLiteral("CAJA"));
    // Set directly and not typed, so that no commit takes place: the proposal has to come from the
    // focus entering a field whose key is 0.
    forma->RtxtPRD_UnidadVenta->setText(QStringLiteral("0"));
    forma->RtxtPRD_UnidadVenta->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(forma->RtxtPRD_UnidadVenta->CurrentText(), QStringLiteral("2"));
    EXPECT_EQ(forma->lblUNI_DescripcionVenta->text(), QStringLiteral("CAJA"));
}

TEST_P(VentanaProducto, OtraClaveDeNivelVaciaLosNivelesDeAbajoConSusNombresYMarcaElCambio)
{
    Ejecuta(QStringLiteral("INSERT INTO GEN_Linea (LIN_Clave, LIN_Descripcion) VALUES (2, 'LINEA 2')"));
    // The level below must hold a key and a name beforehand, or finding both empty afterwards
    // would prove nothing.
    ASSERT_FALSE(forma->RtxtNivel[1]->CurrentText().isEmpty());
    ASSERT_FALSE(forma->lblNivel[1]->text().isEmpty());
    Teclea(forma->RtxtNivel[0], QStringLiteral("2"));
    EXPECT_EQ(forma->RtxtNivel[0]->CurrentText(), QStringLiteral("2"));
    EXPECT_EQ(forma->lblNivel[0]->text(), QStringLiteral("LINEA 2"));
    // Covers the subline and the sub-subline, indexes 1 and 2; the fourth level is not used by
    // this company.
    for (int n = 1; n < 3; ++n) {
        EXPECT_TRUE(forma->RtxtNivel[n]->CurrentText().isEmpty()) << n;
        EXPECT_TRUE(forma->lblNivel[n]->text().isEmpty()) << n;
    }
    EXPECT_TRUE(forma->Registro().HayCambios());
}

// Parameterised tests run only once they are instantiated; this does it for the database engines.
PROVEXA_INSTANCIA_MOTORES(VentanaProducto);

}  // namespace
}  // namespace provexa::pruebas
