// The purchasing report windows on screen: each opens with its dates and the focus on Imprimir,
// the type names, the level boxes of the cost-centre and received-requests forms, the default
// warehouse, the date rules on leaving the start date, the department and product ranges, the
// no-type refusal, Esc on the first type box, and a second click while the log prints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include "budget/base_reportes.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/forms/forma_reporte_compras.h"
#include "purchasing/forms/formas_compras.h"
#include "purchasing/reportes_ordenes_compra.h"
#include "purchasing/reportes_proveedores.h"
#include "requests/base_compras.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;
using controles::sCheck;
using controles::sText;

namespace {

// Fixture shared by the tests below: it puts global parameters, catalogues and a few rows in a
// known state, then offers helpers that open a form by name and type into it as a user would. The
// forms take their settings from globals, so a test changes a parameter before it opens the form
// and opens the form again after another change.
class FormasReportesCompras : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        // The base set-up can skip or fail, and the rest needs its connection. GoogleTest still
        // calls TearDown after this early return, so TearDown must not rely on anything set below.
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros().EMP_EnlaceContable = true;
        Parametros().EMP_PttosValidarSoloCuenta = false;
        // With no level names the cost-centre labels fall back to "Nivel 1", "Nivel 2" and so on;
        // tests that want names fill entries 1 to 3 themselves.
        for (QString& n : Parametros().EMP_CCNivel) n.clear();
        gAlmacenUsuario = 0;
        gSegmentosProducto = {};
        // Warehouse 4 goes in before 2, so a default of 2 shows that the lowest key is chosen and
        // not the first row. The GEN_DirecDepa row with department 0 names the direction itself; 3
        // and 7 are its departments.
        Inserta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (4, 'TALLER');"
                               "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (2, 'GENERAL');"
                               "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (1, 0, 'OBRAS');"
                               "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (1, 3, 'BACHEO');"
                               "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (1, 7, 'ALUMBRADO')"));
        auto& ado = datos::AdoPrincipal();
        // The data object is shared by the whole process, so catalogues from earlier use are
        // dropped before these are added.
        ado.LimpiaCatalogos();
        ado.AgregaCatalogo(QStringLiteral("GEN_DirecDepa|DYD_ClaveDire,4|DYD_NombreDD,40"));
        // The same table is registered a second time, keyed by department, under the prefix
        // DEPARTAMENTO, apart from the entry keyed by direction.
        ado.AgregaCatalogo(QStringLiteral("DEPARTAMENTO,GEN_DirecDepa|DYD_ClaveDepa,10|DYD_NombreDD,40"));
        ado.AgregaCatalogo(QStringLiteral("INV_Almacen|ALM_Clave,4|ALM_Nombre,40"));
        ado.EstableceConexion(con);
        RegistraFormasCompras();
    }
    void TearDown() override
    {
        // Forms go first, while the connection and catalogues they may use are still in place.
        // Windows that a failed assertion left open are caught here too.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        QCoreApplication::processEvents();
        // processEvents alone does not deliver deferred deletes posted outside an event loop, so
        // they are sent explicitly; otherwise a closed form could outlive the connection.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        datos::AdoPrincipal().LimpiaCatalogos();
        // The shared object must let go of the test's connection before the base class tears down.
        datos::AdoPrincipal().EstableceConexion(nullptr);
        // Parameters are global, so values set by one test would otherwise reach the next.
        Parametros() = CParametros{};
        PruebaReportes::TearDown();
    }

    // The form opened by its name, shown and active.
    FormaReporteCompras* AbreReporte(const QString& nombre)
    {
        // Gives nullptr when the form is not a purchasing report or its window never becomes
        // active, so callers assert on the result before using it. Activation matters because the
        // focus checks and simulated keys depend on an active window.
        QWidget* w = AbreForma(nombre);
        auto* f = qobject_cast<FormaReporteCompras*>(w);
        if (!f) return nullptr;
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f)) return nullptr;
        QCoreApplication::processEvents();
        return f;
    }
    // Types a text into a field and leaves it with Tab.
    static void TecleaYSale(sText* campo, const QString& texto)
    {
        // Selecting everything makes the typed text replace the old content. An empty text needs
        // the Delete key, since keyClicks with no characters would leave the old value in place.
        campo->setFocus();
        campo->selectAll();
        if (texto.isEmpty()) QTest::keyClick(campo, Qt::Key_Delete);
        else QTest::keyClicks(campo, texto);
        // Tab moves the focus away, which sets off the field's leave rules; the events are then
        // processed so that messages, filled fields and focus changes are in place before the
        // caller checks them.
        QTest::keyClick(campo, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    template <typename T>
    static T* Hijo(QWidget* f, const QString& nombre)
    {
        return f->findChild<T*>(nombre);
    }
};

TEST_P(FormasReportesCompras, CadaFormaAbreConSusFechasYElFocoEnImprimir)
{
    // Set before any form opens: some forms caption type box 2 with this name, while the two by
    // direction keep the fixed "Urgentes".
    Parametros().EMP_NombreSMSTipoUrgente = QStringLiteral("Urgente de obra");
    const QDate hoy = QDate::currentDate();
    // The three start dates in use: on 20 May, hoy is 20 May, mes is 1 May and anio is 1 January.
    const QDate mes(hoy.year(), hoy.month(), 1), anio(hoy.year(), 1, 1);
    const struct {
        const char* forma;
        QDate inicial;
        // False only means that the focus is not checked for that form, not that it must be
        // elsewhere.
        bool focoEnImprimir;
        const char* tipo2;  // the caption of type box 2, nullptr without type boxes
    } casos[] = {
        {"SRepOrdenesREALIZADAS", hoy, true, "Urgente de obra"},
        {"SRepxTipoGLOBAL", hoy, true, "Urgente de obra"},
        {"SRepGlobalxTipoDIRECC", hoy, true, "Urgentes"},
        {"SRepGlobalxDIRECCION", hoy, true, "Urgentes"},
        {"SRepOrdComPorDeptoProd", hoy, false, nullptr},
        {"SRepAuxiliarProdPED", hoy, true, nullptr},
        {"SRepPrincPROVEEDORES", anio, true, nullptr},
        {"SRepBitacoraORDENES", hoy, true, nullptr},
        {"SRepSolicRECIBIDAS", mes, true, "Urgente de obra"},
        {"SRepSolicRECIBIDASSinSC", mes, true, "Urgente de obra"},
        {"SRepSolicGLOBAL", mes, true, "Urgente de obra"},
        {"SRepCentroCOSTOProd", hoy, true, nullptr},
    };
    // Ties the table to the registered definitions: a report added without a row here fails at
    // once instead of going untested.
    ASSERT_EQ(DefinicionesReportesCompras().size(), std::size(casos));
    for (const auto& c : casos) {
        const QString nombre = QString::fromLatin1(c.forma);
        FormaReporteCompras* f = AbreReporte(nombre);
        ASSERT_TRUE(f) << c.forma;
        EXPECT_EQ(f->objectName(), nombre);
        EXPECT_EQ(f->NewSkin1->Caption(), QString::fromUtf8(DefinicionReporteComprasDe(nombre)->titulo));
        EXPECT_EQ(f->txtFechaINI->Text().toDate(), c.inicial) << c.forma;
        EXPECT_EQ(f->txtFechaFIN->Text().toDate(), hoy) << c.forma;
        if (c.focoEnImprimir) { EXPECT_EQ(QApplication::focusWidget(), f->btnIMPRIMIR) << c.forma; }
        if (c.tipo2) {
            // Asserted before the pointer is used. The type boxes are numbered 1 to 5, as in the
            // captions, and all five start ticked.
            ASSERT_TRUE(f->Check1[2]) << c.forma;
            EXPECT_EQ(f->Check1[2]->text(), QString::fromUtf8(c.tipo2)) << c.forma;
            for (int i = 1; i <= 5; ++i) EXPECT_TRUE(f->Check1[size_t(i)]->Value());
        } else {
            EXPECT_FALSE(f->Check1[2]) << c.forma;
        }
        // Each form is closed before the next opens, so the focus check looks at the new window
        // and not at a leftover one.
        f->close();
        QCoreApplication::processEvents();
    }
    // Opening, focusing and closing all the forms must not raise a single message.
    EXPECT_TRUE(dialogos.Textos().isEmpty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
}

TEST_P(FormasReportesCompras, SinEnlaceContableNoSeOfrecenLosImportesPorCuentaNiElSaltoPorCentro)
{
    // The form is opened anew for each value. Visibility is checked after showing, because a Qt
    // widget counts as visible only when its window is.
    for (const bool enlace : {true, false}) {
        Parametros().EMP_EnlaceContable = enlace;
        FormaReporteCompras* f = AbreReporte(QStringLiteral("SRepOrdenesREALIZADAS"));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->chkImprimeCuentas->isVisible(), enlace);
        f->close();
        f = AbreReporte(QStringLiteral("SRepOrdComPorDeptoProd"));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->Check2->isVisible(), enlace);
        f->close();
        QCoreApplication::processEvents();
    }
}

TEST_P(FormasReportesCompras, SolicitudesRecibidasConCajasDeNivelesYElAlmacenDeClaveMenor)
{
    // Names start at index 1, so the label of the first box comes from entry 1.
    Parametros().EMP_CCNivel[1] = QStringLiteral("Ramo");
    Parametros().EMP_CCNivel[2] = QStringLiteral("Unidad");
    Parametros().EMP_CCNivel[3] = QStringLiteral("Area");
    FormaReporteCompras* f = AbreReporte(QStringLiteral("SRepSolicRECIBIDAS"));
    ASSERT_TRUE(f);
    // Account mask 4-2-3, cost-centre mask 2-2-2.
    ASSERT_EQ(f->txtCuenta.size(), 3);
    ASSERT_EQ(f->txtCCostos.size(), 3);
    QStringList etiquetas;
    for (QLabel* l : f->lblCcosto) etiquetas << l->text();
    EXPECT_EQ(etiquetas, (QStringList{QStringLiteral("Ramo"), QStringLiteral("Unidad"), QStringLiteral("Area")}));
    for (sText* c : f->txtCCostos) EXPECT_TRUE(c->isEnabled());
    // With no user warehouse set (gAlmacenUsuario is 0) the form proposes the lowest key, 2, and
    // shows its name beside it.
    EXPECT_EQ(f->stxtCES2->TextoSinFormato(), QStringLiteral("2"));
    EXPECT_EQ(f->slblCES2->text(), QStringLiteral("GENERAL"));
    EXPECT_TRUE(f->opTramites[0]->isChecked());
    EXPECT_TRUE(f->opOrdenadoPor[0]->isChecked());
    // The group's title is read as a Qt property, so the test does not depend on the class of the
    // container.
    EXPECT_EQ(f->Check1[1]->parentWidget()->property("title").toString(), QStringLiteral("Tipos de Solicitud"));
    // Enter on the last level box goes on to the request types.
    QWidget* siguiente = f->txtCCostos.last()->nextInFocusChain();
    while (siguiente && !(siguiente->focusPolicy() & Qt::TabFocus)) siguiente = siguiente->nextInFocusChain();
    EXPECT_EQ(siguiente, f->Check1[1]) << (siguiente ? siguiente->objectName().toStdString() : std::string());

    // A picture of the window, when asked for.
    if (const QString archivo = qEnvironmentVariable("PROVEXA_CAPTURA_REPORTE"); !archivo.isEmpty())
        f->window()->grab().save(archivo);

    // The warehouse box: a key missing from the catalogue is refused and the focus stays.
    TecleaYSale(f->stxtCES2, QStringLiteral("999"));
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("La clave 999 del ALMACEN no existe. Favor de verificar su captura...")), 1);
    EXPECT_EQ(QApplication::focusWidget(), f->stxtCES2);
    TecleaYSale(f->stxtCES2, QStringLiteral("4"));
    EXPECT_EQ(f->slblCES2->text(), QStringLiteral("TALLER"));
    f->close();
    QCoreApplication::processEvents();

    // Budgets checked by account alone: the cost-centre boxes cannot be entered.
    Parametros().EMP_PttosValidarSoloCuenta = true;
    f = AbreReporte(QStringLiteral("SRepSolicRECIBIDAS"));
    ASSERT_TRUE(f);
    for (sText* c : f->txtCCostos) EXPECT_FALSE(c->isEnabled());
}

TEST_P(FormasReportesCompras, CentroDeCostoPorNivelesRellenaYNombra)
{
    // The mask has levels of 2, 3 and 2 characters separated by spaces, and the new cost centre
    // follows it: 01, 005, 03.
    EjecutaContable(QStringLiteral("UPDATE [Configuracion de Empresa] SET VALOR = 'XX XXX XX' WHERE ID = 'RCCTO';"
                                   "INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) VALUES "
                                   "('01 005 03', 'TALLER MECANICO', 3, 1)"));
    // Must agree with the mask written above, as the form is expected to build three boxes of
    // these lengths.
    gLongitudesCCosto = {2, 3, 2};
    FormaReporteCompras* f = AbreReporte(QStringLiteral("SRepCentroCOSTOProd"));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->CentroCosto.size(), 3);
    QStringList etiquetas;
    for (QLabel* l : f->lblCCosto) etiquetas << l->text();
    EXPECT_EQ(etiquetas, (QStringList{QStringLiteral("Nivel 1"), QStringLiteral("Nivel 2"), QStringLiteral("Nivel 3")}));

    // Short values are padded with zeros to the length of their level: 1 becomes 01, 5 becomes 005
    // and 3 becomes 03. Only then do they match the stored key '01 005 03'.
    TecleaYSale(f->CentroCosto[0], QStringLiteral("1"));
    TecleaYSale(f->CentroCosto[1], QStringLiteral("5"));
    TecleaYSale(f->CentroCosto[2], QStringLiteral("3"));
    EXPECT_EQ(f->NivelesCCosto(), (QStringList{QStringLiteral("01"), QStringLiteral("005"), QStringLiteral("03")}));
    EXPECT_EQ(f->lblNombredelCentroCosto->text(), QStringLiteral("TALLER MECANICO"));
    const CondicionSQL c = f->CondicionNivelesCCosto(QStringLiteral("SMSD_CCostos"));
    // The separators count in the position: 2 characters, a space, 3 characters and a space fill
    // positions 1 to 7, so the third level starts at 8 and takes 2.
    EXPECT_TRUE(c.texto.contains(QStringLiteral("SUBSTRING(SMSD_CCostos, 8, 2)"))) << c.texto.toStdString();

    // Each accepted box names what the levels typed so far make: 01 005 alone is no cost centre.
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("El Centro de costo especificado no existe")), 1);
    // Clears the message counted above so that the emptiness check below covers only the list.
    dialogos.Limpia();
    // A comma makes a list, which names no single cost centre: the label turns to a fixed text and
    // no "does not exist" message appears, whatever the other levels hold.
    TecleaYSale(f->CentroCosto[0], QStringLiteral("01,02"));
    EXPECT_EQ(f->lblNombredelCentroCosto->text(), QStringLiteral("Varios Centros de Costo"));
    EXPECT_TRUE(dialogos.Textos().isEmpty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    f->close();
    QCoreApplication::processEvents();

    // Configured level names.
    Parametros().EMP_CCNivel[1] = QStringLiteral("Ramo");
    Parametros().EMP_CCNivel[2] = QStringLiteral("Unidad");
    // Once some levels have names, a level without one stays blank; "Nivel 3" is used only when
    // none is configured.
    f = AbreReporte(QStringLiteral("SRepCentroCOSTOProd"));
    ASSERT_TRUE(f);
    etiquetas.clear();
    for (QLabel* l : f->lblCCosto) etiquetas << l->text();
    EXPECT_EQ(etiquetas, (QStringList{QStringLiteral("Ramo"), QStringLiteral("Unidad"), QString()}));
}

TEST_P(FormasReportesCompras, AlDejarLaFechaInicialSeAmplianLosLimites)
{
    // Before 2000: the end date is emptied.
    FormaReporteCompras* f = AbreReporte(QStringLiteral("SRepBitacoraORDENES"));
    ASSERT_TRUE(f);
    // The last day before 2000, so the boundary itself is tried.
    TecleaYSale(f->txtFechaINI, QStringLiteral("31/12/1999"));
    // The raw text may keep the slashes of the date mask, so they are removed before judging the
    // field empty.
    EXPECT_TRUE(f->txtFechaFIN->TextoSinFormato().trimmed().remove(QLatin1Char('/')).isEmpty())
        << f->txtFechaFIN->TextoSinFormato().toStdString();
    // The report's range opens to both wide limits: the typed 31/12/1999 is not used as the lower
    // one, and the emptied end date counts as 31/12/2099.
    EXPECT_EQ(f->Fechas().Desde(), QDate(1899, 1, 1));
    EXPECT_EQ(f->Fechas().Hasta(), QDate(2099, 12, 31));
    f->close();
    QCoreApplication::processEvents();

    // The auxiliary: an empty start becomes 01/01/1900 and the end stays.
    f = AbreReporte(QStringLiteral("SRepAuxiliarProdPED"));
    ASSERT_TRUE(f);
    // This form has its own rule: it writes a date into the field itself instead of only widening
    // the range behind it.
    TecleaYSale(f->txtFechaINI, QString());
    EXPECT_EQ(f->txtFechaINI->Text().toDate(), QDate(1900, 1, 1));
    EXPECT_EQ(f->txtFechaFIN->Text().toDate(), QDate::currentDate());
}

TEST_P(FormasReportesCompras, RangosDeDepartamentosYDeProductos)
{
    FormaReporteCompras* f = AbreReporte(QStringLiteral("SRepOrdComPorDeptoProd"));
    ASSERT_TRUE(f);
    // Leaving an empty direction asks for it.
    f->txtClaveDireccion0->setFocus();
    QTest::keyClick(f->txtClaveDireccion0, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("La clave de la Direccón es Requerida, para seleccionar Departamentos")), 1);
    EXPECT_EQ(QApplication::focusWidget(), f->txtClaveDireccion0);

    TecleaYSale(f->txtClaveDireccion0, QStringLiteral("1"));
    // The department catalogue is narrowed to the chosen direction, and department 0 is left out
    // because that row is the direction itself. The comparison includes the trailing space.
    EXPECT_EQ(f->txtClaveDepa[1]->CatRestriccion(), QStringLiteral("DYD_ClaveDire = 1 AND DYD_ClaveDepa <> 0 "));
    // A valid first department enables the second box, copies the 7 into it and moves there, so a
    // single department needs no more typing.
    TecleaYSale(f->txtClaveDepa[1], QStringLiteral("7"));
    EXPECT_TRUE(f->txtClaveDepa[2]->isEnabled());
    EXPECT_EQ(f->txtClaveDepa[2]->TextoSinFormato(), QStringLiteral("7"));
    EXPECT_EQ(f->lblNomTitDepa1->text(), QStringLiteral("ALUMBRADO"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtClaveDepa[2]);
    // Typed backwards on purpose, 7 then 3: the form must hand over the ends in order, 3 to 7,
    // without refusing them.
    TecleaYSale(f->txtClaveDepa[2], QStringLiteral("3"));
    EXPECT_EQ(f->DeptoInicial(), 3);
    EXPECT_EQ(f->DeptoFinal(), 7);
    f->close();
    QCoreApplication::processEvents();

    // Products: a valid start fills the end with the same product; a wrong end is emptied.
    f = AbreReporte(QStringLiteral("SRepAuxiliarProdPED"));
    ASSERT_TRUE(f);
    dialogos.Limpia();
    TecleaYSale(f->txtproducto[1], QStringLiteral("P1"));
    EXPECT_EQ(f->lblNomProducto->text(), QStringLiteral("PAPEL BOND"));
    EXPECT_EQ(f->txtproducto[2]->TextoSinFormato(), QStringLiteral("P1"));
    EXPECT_EQ(f->lblNomProducto1->text(), QStringLiteral("PAPEL BOND"));
    // An unknown end is emptied rather than put back to P1, and the focus stays so it can be typed
    // again. Comparing the whole list also proves that just one message was shown.
    TecleaYSale(f->txtproducto[2], QStringLiteral("PX9"));
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("No existe el PRODUCTO PX9, Verifique...")});
    EXPECT_TRUE(f->txtproducto[2]->TextoSinFormato().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f->txtproducto[2]);
    // What the report is handed: the range as typed.
    TecleaYSale(f->txtproducto[2], QStringLiteral("P2"));
    EXPECT_EQ(f->Criterios().productoDesde, QStringLiteral("P1"));
    EXPECT_EQ(f->Criterios().productoHasta, QStringLiteral("P2"));
}

TEST_P(FormasReportesCompras, SinTipoSeRehusaYEscEnLaPrimeraCajaCierra)
{
    FormaReporteCompras* f = AbreReporte(QStringLiteral("SRepGlobalxDIRECCION"));
    ASSERT_TRUE(f);
    // With no box ticked there is no condition to build, so the call returns false, shows the
    // message, ticks box 1 again and puts the focus on it.
    for (int i = 1; i <= 5; ++i) f->Check1[size_t(i)]->setValue(false);
    CondicionSQL c;
    EXPECT_FALSE(f->CondicionTiposElegidos(QStringLiteral("C.SMSC_Tipo1SolMA"), c));
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::kSinTipo});
    EXPECT_TRUE(f->Check1[1]->Value());
    EXPECT_EQ(QApplication::focusWidget(), f->Check1[1]);
    // The same call now succeeds thanks to the box that the refusal ticked: one type gives one
    // placeholder, and its value is bound apart from the text.
    EXPECT_TRUE(f->CondicionTiposElegidos(QStringLiteral("C.SMSC_Tipo1SolMA"), c));
    EXPECT_EQ(c.texto, QStringLiteral("(C.SMSC_Tipo1SolMA = ?)"));
    // Esc on box 1 steps back here ...
    QPointer<FormaReporteCompras> viva = f;
    // Box 1 already has the focus from the refusal above, so Esc reaches it directly.
    QTest::keyClick(f->Check1[1], Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(viva && viva->isVisible());
    f->close();
    QCoreApplication::processEvents();
    // ... and closes the forms that say so.
    f = AbreReporte(QStringLiteral("SRepOrdenesREALIZADAS"));
    ASSERT_TRUE(f);
    viva = f;
    // This form opens with the focus on Imprimir, so box 1 must be given it before Esc.
    f->Check1[1]->setFocus();
    QTest::keyClick(f->Check1[1], Qt::Key_Escape);
    QCoreApplication::processEvents();
    // Closed counts either way: deleted already, or still there but hidden.
    EXPECT_TRUE(!viva || !viva->isVisible());
}

// Clicks Imprimir again while the log is being produced.
class ClicDuranteImpresion final : public impresion::ObservadorImpresion {
public:
    // The button is only borrowed, so the form that owns it must outlive the run being observed.
    explicit ClicDuranteImpresion(QPushButton* b) : boton_(b) {}
    // The document has begun: the run is under way.
    void Inicia() override
    {
        // Counted before the click, so a nested run would show up as a second start.
        ++inicios;
        // Set before clicking, because click() runs its handler at once. If the form did start a
        // nested run, this method would be entered again and would otherwise click without end.
        if (!clicado_) {
            clicado_ = true;
            boton_->click();
        }
    }
    // Stays at 1 when the second click is ignored and reaches 2 if it starts another document.
    int inicios = 0;

private:
    QPushButton* boton_;
    bool clicado_ = false;
};

TEST_P(FormasReportesCompras, UnSegundoClicMientrasSeImprimeNoHaceNada)
{
    int relleno = 500;
    // Dated today because the form opens with today at both ends, so the order falls in range
    // without typing any date.
    ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRA"),
                                    {{QStringLiteral("SMSC_FolioORC"), 21},
                                     {QStringLiteral("ORDC_FechaELAB"), QDateTime(QDate::currentDate(), QTime(9, 0))},
                                     {QStringLiteral("PRO_Clave"), 7},
                                     {QStringLiteral("ORDC_EstatusC"), QString()}},
                                    relleno));
    ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRAD"),
                                    {{QStringLiteral("SMSC_FolioORC"), 21},
                                     {QStringLiteral("ORDC_Renglon"), 1},
                                     {QStringLiteral("PRD_Codigo"), QStringLiteral("P1")},
                                     {QStringLiteral("ORDC_Total"), QStringLiteral("10.00")}},
                                    relleno));
    FormaReporteCompras* f = AbreReporte(QStringLiteral("SRepBitacoraORDENES"));
    ASSERT_TRUE(f);
    ClicDuranteImpresion observador(f->btnIMPRIMIR);
    // The printer session is global and the observer is local to the test, so it is removed as
    // soon as the click returns and no pointer to it is left behind.
    gImpresora.EstableceObservador(&observador);
    // Printing runs inside the click, so by the next line the count and the document are final.
    QTest::mouseClick(f->btnIMPRIMIR, Qt::LeftButton);
    gImpresora.EstableceObservador(nullptr);
    EXPECT_EQ(observador.inicios, 1);
    // The flag must be down again after the run, or the form would take later clicks for repeats.
    EXPECT_FALSE(f->Imprimiendo);
    // This log puts the count before the amount: one order, 10.00. A doubled run or row would
    // change the figures.
    EXPECT_TRUE(LineasPdf().join(QLatin1Char('\n')).contains(QStringLiteral("TOTAL GENERAL: 1 10.00")));
}

TEST_P(FormasReportesCompras, OrdenesRealizadasUnTrabajoPorClicYUnaFallaDejaLaFormaUsable)
{
    int relleno = 600;
    // The order has type 1, one of the types ticked when the form opens, so it passes the type
    // filter as well as the dates.
    ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRA"),
                                    {{QStringLiteral("SMSC_FolioORC"), 31},
                                     {QStringLiteral("ORDC_FechaELAB"), QDateTime(QDate::currentDate(), QTime(9, 0))},
                                     {QStringLiteral("SMSC_Tipo1SolMA"), 1},
                                     {QStringLiteral("PRO_Clave"), 7}},
                                    relleno));
    ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRAD"),
                                    {{QStringLiteral("SMSC_FolioORC"), 31},
                                     {QStringLiteral("ORDC_Renglon"), 1},
                                     {QStringLiteral("PRD_Codigo"), QStringLiteral("P1")},
                                     {QStringLiteral("ORDC_Total"), QStringLiteral("12.34")}},
                                    relleno));
    FormaReporteCompras* f = AbreReporte(QStringLiteral("SRepOrdenesREALIZADAS"));
    ASSERT_TRUE(f);
    ClicDuranteImpresion observador(f->btnIMPRIMIR);
    gImpresora.EstableceObservador(&observador);
    QTest::mouseClick(f->btnIMPRIMIR, Qt::LeftButton);
    gImpresora.EstableceObservador(nullptr);
    EXPECT_EQ(observador.inicios, 1);
    EXPECT_FALSE(f->Imprimiendo);
    // Here the amount comes before the count, the reverse of the log's total line.
    EXPECT_TRUE(LineasPdf().join(QLatin1Char('\n')).contains(QStringLiteral("TOTAL GENERAL: 12.34 1")));

    // A failing statement: the error is shown, no document, and the form prints again after.
    Inserta(QStringLiteral("ALTER TABLE COM_OrdenCOMPRAD RENAME TO COM_OrdenCOMPRADFuera"));
    dialogos.Limpia();
    f->btnIMPRIMIR->click();
    // Only the presence of a message is checked, not its wording.
    EXPECT_FALSE(dialogos.mostrados.empty());
    // The first click in this test did print, so this also shows that the earlier document is not
    // taken for the result of the failed run.
    EXPECT_FALSE(HayDocumento());
    EXPECT_FALSE(f->Imprimiendo);
    // A wait cursor set without its matching restore would still be on Qt's stack here, and an
    // open print session would block the next document.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(gImpresora.EnDocumento());
    // The table gets its name back and the same form, not a new one, must print.
    Inserta(QStringLiteral("ALTER TABLE COM_OrdenCOMPRADFuera RENAME TO COM_OrdenCOMPRAD"));
    f->btnIMPRIMIR->click();
    EXPECT_TRUE(HayDocumento());
}

TEST_P(FormasReportesCompras, PorDepartamentoSinDireccionPideLaDireccion)
{
    FormaReporteCompras* f = AbreReporte(QStringLiteral("SRepOrdComPorDeptoProd"));
    ASSERT_TRUE(f);
    dialogos.Limpia();
    // The direction box is still empty, so the refusal comes before printing starts: one message,
    // the focus on the missing field, no document and the flag down.
    f->btnIMPRIMIR->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::kDireccionRequerida});
    EXPECT_EQ(QApplication::focusWidget(), f->txtClaveDireccion0);
    EXPECT_FALSE(HayDocumento());
    EXPECT_FALSE(f->Imprimiendo);
}

TEST_P(FormasReportesCompras, PrincipalesProveedoresImprimenAlClicDespuesDeNoEncontrar)
{
    // This report relies on registered procedures, so they are put in place before its button is
    // clicked.
    RegistraProcedimientosReportesProveedores();
    FormaReporteCompras* f = AbreReporte(QStringLiteral("SRepPrincPROVEEDORES"));
    ASSERT_TRUE(f);
    dialogos.Limpia();
    // There are no orders yet, so the run ends with the "none found" message and must leave the
    // button enabled for another try.
    f->btnIMPRIMIR->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::kSinOrdenes});
    EXPECT_TRUE(f->btnIMPRIMIR->isEnabled());
    int relleno = 800;
    // Today lies within the form's default range, 1 January to today, so the second click finds
    // this order of supplier 8 with the dates untouched.
    ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRA"),
                                    {{QStringLiteral("SMSC_FolioORC"), 41},
                                     {QStringLiteral("ORDC_FechaELAB"), QDateTime(QDate::currentDate(), QTime(9, 0))},
                                     {QStringLiteral("PRO_Clave"), 8}},
                                    relleno));
    ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRAD"),
                                    {{QStringLiteral("SMSC_FolioORC"), 41},
                                     {QStringLiteral("ORDC_Renglon"), 1},
                                     {QStringLiteral("PRD_Codigo"), QStringLiteral("P1")},
                                     {QStringLiteral("ORDC_Total"), QStringLiteral("75.50")}},
                                    relleno));
    f->btnIMPRIMIR->click();
    EXPECT_TRUE(LineasPdf().join(QLatin1Char('\n')).contains(QStringLiteral("1 8 FERRETERIA SUR")));
    EXPECT_TRUE(f->btnIMPRIMIR->isEnabled());
}

}  // namespace

// Tests written with TEST_P run only for the parameters that an instantiation supplies, so the
// name here must be that of the fixture.
PROVEXA_INSTANCIA_MOTORES(FormasReportesCompras);
