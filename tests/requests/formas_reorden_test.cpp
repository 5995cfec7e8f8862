// The reorder windows headless: the proposal grid and its "Procesar Solicitud" button, the
// request form filled from a pre-request and the reorder form coming back when it closes, the
// product view's closing question, and the history report in its three kinds, shown, opened in
// the request form and printed (read back from the PDF).

#include <QCoreApplication>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/forms/formas.h"
#include "core/parametros.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/printing/sesion_impresion.h"
#include "requests/base_reorden.h"
#include "requests/forms/formas_solicitudes.h"
#include "requests/forms/gen_auto_reorden.h"
#include "requests/forms/solmaterial.h"

namespace {

namespace psf = provexa::solicitudes;
using provexa::Respuesta;

// Opens the reorder windows by name, presses their buttons by emitting the control signals, and
// checks the result in grids, controller state, database and printed text. The set-up points the
// shared printer at a PDF in a temporary folder, and the tests read that PDF back as text lines.
// Scripted dialogs answer the questions the windows ask. Closed windows are destroyed late, so
// LiberaReorden has to run between closing a form and checking that it is gone.
class FormasReorden : public provexa::pruebas::PruebaReorden {
protected:
    void SetUp() override
    {
        PruebaReorden::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function. Without this
        // check the rest would go on with a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        // The parameters are global to the process, so they go back to their defaults to keep one
        // test's values out of the next.
        provexa::Parametros() = provexa::CParametros{};
        provexa::DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        provexa::DBINSGRAL().ERFC1 = QStringLiteral("MPR010101AB1");
        provexa::RegistraFormasSolicitudes();
        ASSERT_TRUE(carpeta.isValid());
        pdf = carpeta.filePath(QStringLiteral("reorden.pdf"));
        provexa::gImpresora.EstableceDestino(std::make_shared<provexa::impresion::DestinoPdf>(pdf));
    }
    void TearDown() override
    {
        // Yes is the default before the windows close: the product view stays open on No or
        // Cancel, and the unreadable history test leaves the default at No.
        dialogos.porOmision = Respuesta::Si;
        // The request form closes first because closing it brings the hidden reorder form back;
        // that one is then closed later in the same pass. Names with no open form give null and
        // are skipped.
        for (const char* nombre : {"Solmaterial", "frmGenAutoSMS_Prod", "frmGenAutoSMS", "frmGenAutoSMS_Reporte"})
            if (QWidget* w = provexa::FormaPorNombre(QString::fromLatin1(nombre))) w->close();
        LiberaReorden();
        // The printer is global and outlives the fixture, while the folder holding the PDF goes
        // away with it, so the destination is dropped here.
        provexa::gImpresora.EstableceDestino(nullptr);
        PruebaReorden::TearDown();
    }
    // Qt does not deliver deferred deletions from a plain processEvents call made outside a
    // running event loop, so they are sent explicitly. The null receiver covers the pending
    // deletions of every object. Without this step a QPointer to a closed form would still be set.
    static void LiberaReorden()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Inside the MDI area it is the subwindow around the form that is hidden or shown, so
    // visibility is asked of that frame; a form with no such parent answers for itself.
    static QWidget* Marco(QWidget* w)
    {
        return qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
    }
    // The printed text, one entry per non-empty line with its blanks collapsed.
    QStringList LineasPdfReorden()
    {
        QStringList r;
        QProcess p;
        // Needs pdftotext on the path. The layout option keeps the columns of a row on one text
        // line, and the final dash sends the text to standard output. If the tool cannot start,
        // the expectation below fails and the list comes back empty.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (!l.simplified().isEmpty()) r << l.simplified();
        // Every report prints to this same path. Removing the file keeps a later print that writes
        // nothing from being checked against the previous report's text.
        QFile::remove(pdf);
        return r;
    }
    // Opens the generation form and generates for warehouse 1. It returns null if the form did not
    // open, so callers assert the pointer before using it. Emitting Click runs the connected
    // handlers directly, whether or not the button is enabled, which is why the tests check
    // isEnabled separately.
    psf::frmGenAutoSMS* AbreGeneracion()
    {
        auto* f = qobject_cast<psf::frmGenAutoSMS*>(provexa::AbreForma(QStringLiteral("frmGenAutoSMS")));
        if (!f) return nullptr;
        f->txtAlmacen->setText(1);
        emit f->btnGenerar->Click();
        return f;
    }

    QTemporaryDir carpeta;
    QString pdf;
};

// The cell must already hold an item; there is no null check, so call it only after asserting the
// grid's size.
bool CasillaMarcadaReorden(QTableWidget* g, int fila, int columna) { return g->item(fila, columna)->checkState() == Qt::Checked; }

}  // namespace

TEST_P(FormasReorden, LaPropuestaSeMuestraYUnaPreSolicitudPasaALaSolicitudYVuelveAlCerrarla)
{
    // QPointer turns null when the form is destroyed. That lets the last checks tell a reorder
    // form that was hidden and came back from one that was deleted.
    QPointer<psf::frmGenAutoSMS> f = AbreGeneracion();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Generación Automática de Solicitudes"));
    ASSERT_EQ(f->FG->rowCount(), 2);
    ASSERT_EQ(f->FG->columnCount(), 4);
    EXPECT_EQ(f->FG->horizontalHeaderItem(0)->text(), QStringLiteral("Sol. Auto."));
    EXPECT_EQ(f->FG->item(1, 2)->text(), QStringLiteral("LIMPIEZA"));
    EXPECT_TRUE(CasillaMarcadaReorden(f->FG, 0, 3));
    EXPECT_TRUE(f->btnMostrar->isEnabled());
    EXPECT_TRUE(f->btnProcesar->isEnabled());
    EXPECT_EQ(f->FG->item(0, 1)->background().color(), QColor(0, 0, 255));

    // "Procesar Solicitud" follows the tick of the row clicked or edited.
    f->FG->item(1, 3)->setCheckState(Qt::Unchecked);
    // Moving the current cell from code emits no cellClicked, so the click that refreshes the
    // button is emitted by hand afterwards.
    f->FG->setCurrentCell(1, 0);
    emit f->FG->cellClicked(1, 0);
    EXPECT_FALSE(f->btnProcesar->isEnabled());
    EXPECT_EQ(f->FG->item(1, 0)->background().color(), QColor(0, 0, 255));
    EXPECT_EQ(f->FG->item(0, 0)->background().color(), QColor(Qt::white));
    f->FG->item(1, 3)->setCheckState(Qt::Checked);
    // No click is emitted this time: row 1 is still current, and changing its tick alone must
    // enable the button again.
    EXPECT_TRUE(f->btnProcesar->isEnabled());

    // Processing works on the current row, so the test goes back to row 0. Its two request lines
    // match the two products that the product view lists for the same row.
    f->FG->setCurrentCell(0, 0);
    emit f->btnProcesar->Click();
    QPointer<psf::Solmaterial> s = qobject_cast<psf::Solmaterial*>(provexa::FormaPorNombre(QStringLiteral("Solmaterial")));
    ASSERT_TRUE(s);
    EXPECT_TRUE(Marco(f)->isHidden());
    EXPECT_TRUE(s->MensajeALTA->isVisible());
    EXPECT_EQ(s->TxtSolicitud[1]->text(), QStringLiteral("1"));
    EXPECT_FALSE(s->TxtSolicitud[1]->isEnabled());
    EXPECT_EQ(s->lblUsoEn->Caption(), QStringLiteral("Almacén general - Máximos, mínimos y reorden"));
    EXPECT_EQ(s->Controlador().lineas.RenglonesSMS, 2);
    EXPECT_EQ(s->FG->model()->index(0, 0).data().toString(), QStringLiteral("BAJ 001"));

    // Closing the request form (its changes given up) brings the reorder form back.
    dialogos.respuestas = {Respuesta::Si};
    s->close();
    // The request form is only destroyed here; checked before this call, its pointer could still
    // be set.
    LiberaReorden();
    EXPECT_FALSE(s);
    ASSERT_TRUE(f);
    EXPECT_FALSE(Marco(f)->isHidden());
}

// An unticked product that has not been processed makes closing ask first. No and Cancel both keep
// the view open, processing stores the tick, and after that the same close goes through without a
// question.
TEST_P(FormasReorden, LaVistaDeProductosPreguntaAlCerrarConMarcasSinProcesar)
{
    QPointer<psf::frmGenAutoSMS> f = AbreGeneracion();
    ASSERT_TRUE(f);
    // The heading row shows nothing.
    f->FG->setCurrentCell(-1, -1);
    f->MostrarRegistros();
    EXPECT_FALSE(provexa::FormaPorNombre(QStringLiteral("frmGenAutoSMS_Prod")));

    f->FG->setCurrentCell(0, 0);
    emit f->btnMostrar->Click();
    QPointer<psf::frmGenAutoSMS_Prod> p =
        qobject_cast<psf::frmGenAutoSMS_Prod*>(provexa::FormaPorNombre(QStringLiteral("frmGenAutoSMS_Prod")));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Productos Generados para la Solicitud Automática #1"));
    EXPECT_EQ(p->fraProductos->Caption(), QStringLiteral("Productos: PAPELERIA"));
    ASSERT_EQ(p->FG->columnCount(), 9);
    ASSERT_EQ(p->FG->rowCount(), 2);
    EXPECT_EQ(p->FG->item(1, 0)->text(), QStringLiteral("IGU 001"));
    EXPECT_EQ(p->FG->item(1, 3)->text(), QStringLiteral("20.00"));

    // Column 7 holds the tick that decides whether the product is generated. Clearing it makes the
    // view differ from the stored PSR_Generar until the button is pressed.
    p->FG->item(1, 7)->setCheckState(Qt::Unchecked);
    for (const Respuesta r : {Respuesta::No, Respuesta::Cancelar}) {
        dialogos.Limpia();
        dialogos.respuestas = {r};
        p->close();
        // Comparing the whole list, cleared on each pass, also proves that the question is asked
        // once and that no other dialog appears.
        EXPECT_EQ(dialogos.Textos(), QStringList{psf::textos::reorden::kCerrarSinProcesar});
        EXPECT_TRUE(p->isVisible());
    }
    emit p->btnProcesar->Click();
    // Read from the table and not from the grid, so it proves that the cleared tick was written.
    EXPECT_EQ(Valor(QStringLiteral("SELECT PSR_Generar FROM PSR_PreSolicitudProd WHERE PRD_Codigo = 'IGU 001'")).toInt(), 0);
    dialogos.Limpia();
    p->close();
    LiberaReorden();
    EXPECT_TRUE(dialogos.Textos().isEmpty());
    EXPECT_FALSE(p);
}

TEST_P(FormasReorden, ElHistorialSeMuestraYSeImprimeEnSusTresClases)
{
    // Request 10 took BAJ 001 of pre-request 1; the rest was discarded.
    ASSERT_TRUE(Procedimiento("PSR_ProcesoGSR", {1, int(gEmpClave)}));
    GuardaSolicitud(10, {});
    GuardaLinea(10, {.renglon = 1, .producto = QStringLiteral("BAJ 001"), .cantidad = 46});
    // P-016 is on the request but must stay out of the product history: kind 1 expects one printed
    // line, the one for BAJ 001.
    GuardaLinea(10, {.renglon = 2, .producto = QStringLiteral("P-016"), .cantidad = 1});
    // The request and its lines are saved before this call, which receives the folio 10 but not
    // the products.
    ASSERT_TRUE(Procedimiento("PSR_InsertaProdGeneradosGSR", {1, 10, 1}));
    ASSERT_TRUE(Procedimiento("PSR_RemueveSR", {1}));
    ASSERT_TRUE(Procedimiento("PSR_InsertaProdNoGeneradosGSR", {1}));
    ASSERT_TRUE(Procedimiento("PSR_EliminaTemporalesGSR"));

    // One entry per kind of report. The printed heading differs from the window title, and each
    // data line must equal a whole printed line once its blanks are collapsed, not just part of
    // one.
    struct Caso {
        int tipo;
        QString titulo, marco, impreso;
        QStringList lineas;  // printed data lines, blanks collapsed
    };
    const Caso casos[] = {
        {0, QStringLiteral("SOLICITUDES GENERADAS AUTOMÁTICAMENTE"), QStringLiteral("SOLICITUDES"),
         QStringLiteral("Solicitudes Generadas Automáticamente"),
         {QStringLiteral("10 02/03/2026 Almacén general - PAPELERIA 1")}},
        {1, QStringLiteral("PRODUCTOS GENERADOS AUTOMÁTICAMENTE"), QStringLiteral("PRODUCTOS"),
         QStringLiteral("Solicitudes Generadas Automáticamente - Lista de Productos"),
         {QStringLiteral("BAJ 001 Producto BAJ 001 46 10")}},
        {2, QStringLiteral("PRODUCTOS NO GENERADOS"), QStringLiteral("PRODUCTOS"),
         QStringLiteral("Lista de Productos con existencia menor al punto de Reorden, que no se incluyeron en ninguna "
                        "Solicitud de Material"),
         {QStringLiteral("IGU 001 Producto IGU 001 20"), QStringLiteral("LIN 002 Producto LIN 002 8")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        provexa::ContextoApertura contexto;
        contexto.tipoReporte = c.tipo;
        auto* r = qobject_cast<psf::frmGenAutoSMS_Reporte*>(
            provexa::AbreForma(QStringLiteral("frmGenAutoSMS_Reporte"), QString(), contexto));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->windowTitle(), c.titulo);
        EXPECT_EQ(r->fraDatos->Caption(), c.marco);
        EXPECT_EQ(r->FG->horizontalHeaderItem(r->FG->columnCount() - 1)->text(), QStringLiteral("Fecha"));
        // isVisibleTo looks at the button's own hidden state relative to the form, so the answer
        // does not depend on the form being on screen. Kind 2 lists products that went into no
        // request, so there is none to show.
        EXPECT_EQ(r->btnMostrar->isVisibleTo(r), c.tipo != 2);
        // An empty warehouse does nothing.
        dialogos.Limpia();
        emit r->btnGenerar->Click();
        EXPECT_EQ(r->FG->rowCount(), 0);
        EXPECT_TRUE(dialogos.Textos().isEmpty());
        // Another warehouse has no history.
        r->txtAlmacen->setText(2);
        emit r->btnGenerar->Click();
        EXPECT_EQ(dialogos.Textos(), QStringList{psf::textos::reorden::kSinRegistros});

        r->txtAlmacen->setText(1);
        emit r->btnGenerar->Click();
        // Asserted, not just expected, because the date is read from row 0 further down and that
        // item must exist.
        ASSERT_EQ(r->FG->rowCount(), c.lineas.size());
        EXPECT_TRUE(r->btnImprimir->isEnabled());
        emit r->btnImprimir->Click();
        const QStringList impresas = LineasPdfReorden();
        const std::string todo = UneReorden(impresas);
        EXPECT_TRUE(impresas.contains(c.impreso)) << todo;
        for (const QString& l : c.lineas) EXPECT_TRUE(impresas.contains(l)) << l.toStdString() << " in " << todo;
        // The total follows the case's own lines: kind 2 has two, so the text sought is "TOTAL DE
        // REGISTROS: 2".
        EXPECT_TRUE(impresas.contains(QStringLiteral("TOTAL DE REGISTROS: %1").arg(c.lineas.size()))) << todo;
        // The "Fecha" column is not printed.
        const QString fecha = r->FG->item(0, r->FG->columnCount() - 1)->text();
        // An empty text is found in any string, so an empty date would make the next check fail
        // for a misleading reason. Kind 0 does print 02/03/2026 in its data line, so the next
        // check also needs the hidden column's text to differ from that.
        EXPECT_FALSE(fecha.isEmpty());
        EXPECT_FALSE(todo.find(fecha.toStdString()) != std::string::npos) << todo;
        r->close();
        // The three kinds share one form name, so the closed window is destroyed before the next
        // kind is opened.
        LiberaReorden();
    }
}

TEST_P(FormasReorden, ElHistorialDeProductosMuestraLaSolicitudConSuRenglon)
{
    ASSERT_TRUE(Procedimiento("PSR_ProcesoGSR", {1, int(gEmpClave)}));
    GuardaSolicitud(10, {});
    GuardaLinea(10, {.renglon = 1, .producto = QStringLiteral("P-016"), .cantidad = 1});
    GuardaLinea(10, {.renglon = 2, .producto = QStringLiteral("IGU 001"), .cantidad = 20});
    ASSERT_TRUE(Procedimiento("PSR_InsertaProdGeneradosGSR", {1, 10, 1}));
    provexa::ContextoApertura contexto;
    contexto.tipoReporte = 1;
    auto* r = qobject_cast<psf::frmGenAutoSMS_Reporte*>(
        provexa::AbreForma(QStringLiteral("frmGenAutoSMS_Reporte"), QString(), contexto));
    ASSERT_TRUE(r);
    r->txtAlmacen->setText(1);
    emit r->btnGenerar->Click();
    ASSERT_EQ(r->FG->rowCount(), 1);
    EXPECT_TRUE(r->FG->isColumnHidden(3));
    emit r->FG->cellDoubleClicked(0, 0);
    auto* s = qobject_cast<psf::Solmaterial*>(provexa::FormaPorNombre(QStringLiteral("Solmaterial")));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->Controlador().VistaSoloLectura());
    EXPECT_EQ(s->Controlador().encabezado.folio, 10);
    EXPECT_EQ(s->Controlador().estado.filaResaltada, 2);
}

TEST_P(FormasReorden, UnHistorialQueNoSePudoLeerNoDejaEnPantallaElAnterior)
{
    ASSERT_TRUE(Procedimiento("PSR_ProcesoGSR", {1, int(gEmpClave)}));
    GuardaSolicitud(10, {});
    GuardaLinea(10, {.renglon = 1, .producto = QStringLiteral("BAJ 001"), .cantidad = 46});
    ASSERT_TRUE(Procedimiento("PSR_InsertaProdGeneradosGSR", {1, 10, 1}));
    provexa::ContextoApertura contexto;
    contexto.tipoReporte = 0;
    auto* r = qobject_cast<psf::frmGenAutoSMS_Reporte*>(
        provexa::AbreForma(QStringLiteral("frmGenAutoSMS_Reporte"), QString(), contexto));
    ASSERT_TRUE(r);
    r->txtAlmacen->setText(1);
    emit r->btnGenerar->Click();
    // Warehouse 1 must really have a row on screen, or the zero rows expected at the end would
    // prove nothing about clearing the grid.
    ASSERT_EQ(r->FG->rowCount(), 1);

    // The next warehouse's history cannot be read: the error is shown and nothing of warehouse
    // 1 stays to be shown or printed as if it were warehouse 2's.
    dialogos.Limpia();
    // Questions without a scripted answer now get No; the tear-down puts Yes back before it closes
    // the windows.
    dialogos.porOmision = Respuesta::No;
    // Closing the connection is what makes the next read fail. It is opened again right after the
    // click, before the checks, so the tear-down finds a working connection even if one of them
    // fails.
    con->Cierra();
    r->txtAlmacen->setText(2);
    emit r->btnGenerar->Click();
    ASSERT_TRUE(con->Abre());
    EXPECT_FALSE(dialogos.Textos().isEmpty());
    EXPECT_EQ(r->FG->rowCount(), 0);
    EXPECT_FALSE(r->btnImprimir->isEnabled());
    EXPECT_FALSE(r->btnMostrar->isEnabled());
}

// TEST_P cases run only for a suite that has been instantiated, so the tests above depend on this
// line.
PROVEXA_INSTANCIA_MOTORES(FormasReorden);
