// The purchase-order report windows on screen: the level boxes of the orders by account and
// cost centre with its printout and Salir, the date kinds of the orders by date, the warehouse,
// the detail boxes and the filter check of the products requested and delivered, the supply
// report's defaults, and a second Imprimir while one runs.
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
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "purchasing/forms/formas_compras.h"
#include "purchasing/forms/frm_ordenes_cuenta_ccosto.h"
#include "purchasing/forms/frm_ordenes_liberacion_entregas.h"
#include "purchasing/forms/frm_ordenes_por_fecha.h"
#include "purchasing/forms/frm_prod_solicitados.h"
#include "purchasing/forms/frm_surtido_ordenes.h"
#include "purchasing/ordenes_no_liberadas.h"
#include "purchasing/reportes_proveedores.h"
#include "requests/base_compras.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;
using controles::sText;

namespace {

// Opens the report windows by their registered names against the test database, drives their
// controls and checks the filters, messages and printed text that result. Each test stores its
// rows and sets the company parameters first, because the windows read them on opening, then gets
// its window from Abre and works on its public controls. Messages are collected in dialogos
// instead of stopping the test. The parameters, the main data object and the user's lists belong
// to the process, so SetUp prepares them and TearDown gives them back once the windows are gone.
class FormasReportesOrdenes : public PruebaReportes {
protected:
    // The two user lists are saved before the base SetUp because Google Test runs TearDown even
    // after a skipped or failed SetUp. Saved any later, TearDown would write empty values over the
    // real ones.
    void SetUp() override
    {
        // The session's user lists are the process's: put back as they were when the test ends.
        centrosAntes_ = gCCostosUsuario;
        almacenAntes_ = gAlmacenUsuario;
        PruebaReportes::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that method, so it has to
        // be asked for here. Without this line the code below would go on with a connection that
        // may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros().EMP_EnlaceContable = true;
        gAlmacenUsuario = 0;
        auto& ado = datos::AdoPrincipal();
        // The data object is shared by the process, so its catalogues are emptied before the one
        // needed here is added.
        ado.LimpiaCatalogos();
        ado.AgregaCatalogo(QStringLiteral("INV_Almacen|ALM_Clave,4|ALM_Nombre,40"));
        ado.EstableceConexion(con);
        RegistraFormasCompras();
    }
    void TearDown() override
    {
        // A window with delete-on-close set is not destroyed inside close(); its deletion is only
        // posted. The widgets in the list therefore stay valid for the rest of the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        QCoreApplication::processEvents();
        // processEvents does not deliver the deferred deletions posted here, so they are sent
        // explicitly. This comes before the connection is withdrawn, so that window destructors
        // still run with it in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        datos::AdoPrincipal().LimpiaCatalogos();
        datos::AdoPrincipal().EstableceConexion(nullptr);
        // Assigning a default object also undoes what a single test set, such as the level names
        // and the cost-centre validation.
        Parametros() = CParametros{};
        gCCostosUsuario = centrosAntes_;
        gAlmacenUsuario = almacenAntes_;
        PruebaReportes::TearDown();
    }

    // Returns nullptr when the name gives no form, when the form is of another class, or when the
    // window does not become active in time; callers stop with ASSERT_TRUE. Activation matters
    // because the tests read the focus widget and send keys, and both depend on the active window.
    // The form is not handed over to the caller: TearDown closes whatever is still visible.
    template <typename T>
    T* Abre(const QString& nombre)
    {
        auto* f = qobject_cast<T*>(AbreForma(nombre));
        if (!f) return nullptr;
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f)) return nullptr;
        QCoreApplication::processEvents();
        return f;
    }
    QStringList centrosAntes_;
    // The type is taken from the global itself, so the saved copy follows it if that type changes.
    decltype(gAlmacenUsuario) almacenAntes_{};

    // Enters a value the way a user does, so the key filter and the work done on leaving the box
    // both run; setText would pass by the keys. The old content is selected first and the first
    // key replaces it. An empty text sends no keys, so Delete is needed to clear the selection.
    static void TecleaYSale(sText* campo, const QString& texto)
    {
        campo->setFocus();
        campo->selectAll();
        if (texto.isEmpty()) QTest::keyClick(campo, Qt::Key_Delete);
        else QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
};

TEST_P(FormasReportesOrdenes, CuentaCCostoConCajasDeNivelesImprimeYSalirCierra)
{
    // The names are stored from index 1 while the labels count from 0: index 1 comes back below as
    // the text of lblCuenta[0].
    Parametros().EMP_CtaNivel[1] = QStringLiteral("Cuenta");
    Parametros().EMP_CtaNivel[2] = QStringLiteral("Subcuenta");
    Parametros().EMP_CtaNivel[3] = QStringLiteral("Subsubcuenta");
    Parametros().EMP_PttosValidarCuentayCCosto = true;
    gCCostosUsuario = {QStringLiteral("01 02 03")};
    int relleno = 100;
    ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_SolicMaterialC"), {{QStringLiteral("SMSC_Consecutivo"), 1}}, relleno));
    // The order is dated today because the test leaves both date boxes at their default, which is
    // today. A fixed date would fall outside that range and the printout would miss it.
    ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRA"),
                                    {{QStringLiteral("SMSC_FolioORC"), 1},
                                     {QStringLiteral("SMSC_Consecutivo"), 1},
                                     {QStringLiteral("ORDC_FechaELAB"), QDateTime(QDate::currentDate(), QTime(9, 0))},
                                     {QStringLiteral("PRO_Clave"), 7},
                                     {QStringLiteral("ORDC_EstatusC"), QString()},
                                     {QStringLiteral("ORDC_FechaLib"), QDateTime(QDate(1900, 1, 1), QTime(0, 0))}},
                                    relleno));
    // Both rows carry the same cost centre and amounts and differ in line number, description and
    // account. Only the account filter can separate them: 0012 keeps the first. The total line
    // proves it too, since with both rows it would read 6.000 20.00 2.00 22.00 instead of 3.000
    // 10.00 1.00 11.00.
    for (const auto& [renglon, cuenta] : {std::pair{1, "0012 01 001"}, std::pair{2, "0013 01 001"}})
        ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRAD"),
                                        {{QStringLiteral("SMSC_FolioORC"), 1},
                                         {QStringLiteral("ORDC_Renglon"), renglon},
                                         {QStringLiteral("PRD_Codigo"), QStringLiteral("P1")},
                                         {QStringLiteral("SMSD_Descripcion"), QStringLiteral("RENGLON %1").arg(renglon)},
                                         {QStringLiteral("SMSD_Cuenta"), QString::fromLatin1(cuenta)},
                                         {QStringLiteral("SMSD_CCostos"), QStringLiteral("01 02 03")},
                                         {QStringLiteral("ORDC_Cantidad"), 3},
                                         {QStringLiteral("ORDC_Importe"), 10},
                                         {QStringLiteral("ORDC_Impuesto"), 1},
                                         {QStringLiteral("ORDC_Total"), 11}},
                                        relleno));

    auto* f = Abre<frmRepOrdenPorCuentaCCosto>(QStringLiteral("frmRepOrdenPorCuentaCCosto"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(dialogos.Textos().isEmpty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    // Account mask 4-2-3, cost-centre mask 2-2-2: a box per level, the first one focused.
    ASSERT_EQ(f->txtCuenta.size(), 3);
    ASSERT_EQ(f->txtCCosto.size(), 3);
    EXPECT_EQ(QApplication::focusWidget(), f->txtCuenta[0]);
    QStringList etiquetas;
    for (QLabel* l : f->lblCuenta) etiquetas << l->text();
    EXPECT_EQ(etiquetas, (QStringList{"Cuenta", "Subcuenta", "Subsubcuenta"}));
    EXPECT_TRUE(f->OrdenxCuenta[0]->isChecked());
    EXPECT_EQ(f->txtFechaIni->Text().toDate(), QDate::currentDate());
    EXPECT_EQ(f->txtFechaFin->Text().toDate(), QDate::currentDate());

    // A short value is padded to its level; letters are refused.
    TecleaYSale(f->txtCuenta[0], QStringLiteral("12"));
    EXPECT_EQ(f->txtCuenta[0]->CurrentText(), QStringLiteral("0012"));
    // Only the letter is dropped, not the whole entry: the keys 0, a and 3 leave 03. That is also
    // the third level of the stored rows' cost centre, so the filter still finds them.
    TecleaYSale(f->txtCCosto[2], QStringLiteral("0a3"));
    EXPECT_EQ(f->txtCCosto[2]->CurrentText(), QStringLiteral("03"));
    // A picture of the window is written only when the variable names a file; the result of the
    // test does not depend on it.
    const QString archivo = qEnvironmentVariable("PROVEXA_CAPTURA");
    if (!archivo.isEmpty()) f->window()->grab().save(archivo);

    // The user's single cost centre sees its rows.
    QTest::mouseClick(f->btnImprimir, Qt::LeftButton);
    const QStringList lineas = LineasPdf();
    const QString todo = lineas.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("RENGLON 1"))) << Texto(lineas);
    EXPECT_FALSE(todo.contains(QStringLiteral("RENGLON 2"))) << Texto(lineas);
    EXPECT_TRUE(todo.contains(QStringLiteral("Total Cuenta 3.000 10.00 1.00 11.00"))) << Texto(lineas);

    // The QPointer turns null when the window is destroyed, which the plain pointer f could not
    // show. The deletion has to be sent by hand before it can be observed.
    QPointer<QWidget> viva(f);
    QTest::mouseClick(f->btnSalir, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viva.isNull());
}

TEST_P(FormasReportesOrdenes, OrdenesPorFechaElEstadoSoloConFechaDeElaboracion)
{
    auto* f = Abre<frmRepOrdenPorFechaLibeacion>(QStringLiteral("frmRepOrdenPorFechaLibeacion"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->OpEstado[4]->isChecked());
    EXPECT_TRUE(f->OpFechaDe[0]->isChecked());
    f->OpEstado[1]->setChecked(true);
    EXPECT_EQ(f->Filtro().estado, EstadoOrdenesFecha::Liberadas);
    // The state was moved to option 1 just before, so finding option 4 checked again shows that
    // changing the date kind resets it, and not merely that it was never touched.
    f->OpFechaDe[2]->setChecked(true);
    EXPECT_FALSE(f->fraEstado->isEnabled());
    EXPECT_TRUE(f->OpEstado[4]->isChecked());
    EXPECT_EQ(f->Filtro().fecha, TipoFechaOrdenes::Pago);
    f->OpFechaDe[0]->setChecked(true);
    EXPECT_TRUE(f->fraEstado->isEnabled());
    // The stray x is refused while the comma and the hyphen stay, because they separate accounts
    // and mark ranges.
    TecleaYSale(f->txtCuenta0, QStringLiteral("5100,52x00-5299"));
    EXPECT_EQ(f->Filtro().cuentas, QStringLiteral("5100,5200-5299"));
    // The statement binds the accounts as numbers, after the two dates.
    const CondicionSQL c = f->ConsultaOrdenesPorFecha();
    QList<int> cuentas;
    // The first two values are the dates and are skipped. A range binds only its ends, so
    // 5100,5200-5299 gives three numbers: 5100, 5200 and 5299.
    for (const QVariant& v : c.valores.mid(2)) cuentas << v.toInt();
    EXPECT_EQ(cuentas, (QList<int>{5100, 5200, 5299})) << c.texto.toStdString();
}

TEST_P(FormasReportesOrdenes, ProductosSolicitadosAlmacenDetalleYValidaFiltros)
{
    // The higher key is stored first, so taking the first row inserted would give TALLER and fail.
    // The rows must exist before the window opens, because it picks its warehouse then.
    Inserta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (4, 'TALLER');"
                           "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (0, 'CENTRAL')"));
    auto* f = Abre<frmProdSolicitadosEntregados>(QStringLiteral("frmProdSolicitadosEntregados"));
    ASSERT_TRUE(f);
    // The lowest key, 0 included.
    EXPECT_EQ(f->stxtCES2->TextoSinFormato(), QStringLiteral("0"));
    EXPECT_EQ(f->slblCES2->text(), QStringLiteral("CENTRAL"));
    ASSERT_EQ(f->txtCuenta.size(), 3);
    ASSERT_EQ(f->txtCCostos.size(), 3);

    // Clearing the detail clears and disables the amounts of the exits.
    EXPECT_FALSE(f->chkImportesSalidas->isEnabled());
    f->ChkDetalle->setValue(true);
    EXPECT_TRUE(f->chkImportesSalidas->isEnabled());
    // Set first so that the next step has something to clear; otherwise a box that was false all
    // along would pass.
    f->chkImportesSalidas->setValue(true);
    f->ChkDetalle->setValue(false);
    EXPECT_FALSE(f->chkImportesSalidas->Value());
    EXPECT_FALSE(f->chkImportesSalidas->isEnabled());

    // What the report is handed: kind, grouping, warehouse, products and level boxes.
    f->opComprados->setChecked(true);
    f->OpOrdenadoPor[1]->setChecked(true);
    f->txtProductos->setText(QStringLiteral("P1,P3-P5"));
    f->txtCuenta[0]->setText(QStringLiteral("5101"));
    const CriteriosProductosEntregados c = f->Criterios();
    EXPECT_TRUE(c.comprados);
    EXPECT_FALSE(c.detalle);
    EXPECT_EQ(c.agrupacion, CriteriosProductosEntregados::CCostoProducto);
    // The warehouse was not touched, so this is the 0 chosen on opening, passed on as a real key.
    EXPECT_EQ(c.almacen, 0);
    EXPECT_EQ(c.productos, QStringLiteral("P1,P3-P5"));
    EXPECT_EQ(c.nivelesCuenta.value(0), QStringLiteral("5101"));

    // The same day passes; an empty warehouse and reversed dates give both messages.
    dialogos.Limpia();
    // Passing here also shows that warehouse 0 is not mistaken for an empty one.
    EXPECT_TRUE(f->ValidaFiltros());
    EXPECT_TRUE(dialogos.Textos().isEmpty());
    // Two faults are set up at once to show that the check does not stop at the first: the
    // warehouse message comes first, then the one about the dates.
    f->stxtCES2->setText(QString());
    f->txtFechadel->setText(QDate(2026, 3, 9));
    f->txtFechaal->setText(QDate(2026, 3, 1));
    EXPECT_FALSE(f->ValidaFiltros());
    EXPECT_EQ(dialogos.Textos(), (QStringList{QStringLiteral("La Clave del Almacen es requerida"),
                                              QStringLiteral("La Fecha Final no puede ser menor que la fecha inicial")}));
}

TEST_P(FormasReportesOrdenes, SurtidoAbreConNoSurtidasDesdeElPrimeroDelMes)
{
    const QDate hoy = QDate::currentDate();
    auto* f = Abre<FormaOrdenesProveedor>(QStringLiteral("ReporteOrdenesCompra"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Option1[1]->isChecked());
    EXPECT_EQ(f->sText11->Text().toDate(), QDate(hoy.year(), hoy.month(), 1));
    EXPECT_EQ(f->sText12->Text().toDate(), hoy);
    EXPECT_EQ(f->lblNomProv->text(), QStringLiteral("TODOS LOS PROVEEDORES"));
    // The same class serves both registered names. In the supplier variant Option1[0] and sText10
    // are not created and stay null, so code shared by the two has to test them before use.
    auto* p = Abre<FormaOrdenesProveedor>(QStringLiteral("ReporteOrdenesPorProveedor"));
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->Option1[0]);
    EXPECT_FALSE(p->sText10);
}

TEST_P(FormasReportesOrdenes, ImprimirMientrasImprimeNoHaceNada)
{
    auto* f = Abre<frmRepOCNoLiberadas>(QStringLiteral("frmRepOCNoLiberadas"));
    ASSERT_TRUE(f);
    // Raising the flag by hand stands for a printout in progress, so no second print has to
    // overlap for real.
    f->Imprimiendo = true;
    dialogos.Limpia();
    QTest::mouseClick(f->btnImprimir, Qt::LeftButton);
    EXPECT_TRUE(dialogos.Textos().isEmpty());
    f->Imprimiendo = false;
    // The same click with the flag down reaches the report and answers that there is no
    // information, since this test stores no orders. That shows the earlier silence came from the
    // flag and not from a dead button.
    QTest::mouseClick(f->btnImprimir, Qt::LeftButton);
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::kSinInformacion});
}

TEST_P(FormasReportesOrdenes, SurtidoImprimeLaListaNormalizadaYDevuelveLosBotones)
{
    int relleno = 700;
    ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRA"),
                                    {{QStringLiteral("SMSC_FolioORC"), 7},
                                     {QStringLiteral("ORDC_FechaELAB"), QDateTime(QDate(2026, 3, 2), QTime(9, 0))},
                                     {QStringLiteral("PRO_Clave"), 7}},
                                    relleno));
    ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRAD"),
                                    {{QStringLiteral("SMSC_FolioORC"), 7},
                                     {QStringLiteral("ORDC_Renglon"), 1},
                                     {QStringLiteral("PRD_Codigo"), QStringLiteral("P1")},
                                     {QStringLiteral("ORDC_Cantidad"), QStringLiteral("3")}},
                                    relleno));
    auto* f = Abre<FormaOrdenesProveedor>(QStringLiteral("ReporteOrdenesCompra"));
    ASSERT_TRUE(f);
    // The blanks are trimmed and the reversed ends swapped, so 9-7 becomes 7-9. The corrected text
    // goes back into the box and into the report's title.
    f->sText10->setText(QStringLiteral(" 9-7 "));
    QTest::mouseClick(f->btnImprimir, Qt::LeftButton);
    EXPECT_EQ(f->sText10->TextoSinFormato(), QStringLiteral("7-9"));
    // The search is for a complete line equal to this text, not for a fragment as in the account
    // report.
    EXPECT_TRUE(LineasPdf().contains(QStringLiteral("Saldo de la Orden de compra No.7-9")));
    EXPECT_TRUE(f->btnImprimir->isEnabled());
    EXPECT_TRUE(f->btnSalir->isEnabled());

    // Nothing found: the message, and the focus back on Imprimir.
    f->sText10->setText(QStringLiteral("20"));
    dialogos.Limpia();
    QTest::mouseClick(f->btnImprimir, Qt::LeftButton);
    // Lets pending events run before the focus is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::kSinRegistros});
    EXPECT_EQ(QApplication::focusWidget(), f->btnImprimir);
    EXPECT_FALSE(HayDocumento());

    // A failing statement: the error shown, the buttons and the flag given back.
    Inserta(QStringLiteral("ALTER TABLE COM_OrdenCOMPRAD RENAME TO COM_OrdenCOMPRADFuera"));
    dialogos.Limpia();
    QTest::mouseClick(f->btnImprimir, Qt::LeftButton);
    EXPECT_FALSE(dialogos.mostrados.empty());
    EXPECT_TRUE(f->btnImprimir->isEnabled());
    EXPECT_TRUE(f->btnSalir->isEnabled());
    // A flag left raised would make later clicks on Imprimir do nothing, as
    // ImprimirMientrasImprimeNoHaceNada shows.
    EXPECT_FALSE(f->Imprimiendo);
    EXPECT_FALSE(HayDocumento());
    Inserta(QStringLiteral("ALTER TABLE COM_OrdenCOMPRADFuera RENAME TO COM_OrdenCOMPRAD"));
}

}  // namespace

// Parameterised tests do not run until their suite is instantiated, so this line is what makes the
// tests above run.
PROVEXA_INSTANCIA_MOTORES(FormasReportesOrdenes);
