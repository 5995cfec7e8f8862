// Procesar in both requisition windows, headless: a plain user's click runs no routine even with
// the button enabled; a warehouse user's click posts the requisition and shows it processed and
// locked; the reload shows the requisition of the document's warehouse.

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "core/codigo_segmentado.h"
#include "core/consultas_empresa.h"
#include "core/forms/registro_formas.h"
#include "inventory/base_requisiciones.h"
#include "inventory/forms/formas_inventario.h"
#include "inventory/forms/frm_requisiciones.h"
#include "inventory/requisitions/procesa_requisicion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "ui/forms/boton_multi_estilo.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;

// Drives the real requisition form against the test database: a test stores a requisition, sets
// the company's name, opens the window, emits the Procesar button's signal and checks the form,
// the dialogs and the tables. The name has to be written before the window opens, because the
// window variant is chosen from it at that moment. SetUp posts an entry of ten A1, and the
// postings of a test draw on it one after another, so expected stock depends on the order of the
// passes. A window is closed and its pending deletion carried out before the next one opens.
class ProcesoVentanaRq : public PruebaRequisiciones {
protected:
    void SetUp() override
    {
        PruebaRequisiciones::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only, so without
        // this check the inserts below would still run on a base that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, 'Municipio de Prueba')"));
        RegistraFormasInventario();
        // Product codes of two characters, as the lines' stock check normalises them.
        Parametros().EMP_SegmentoProducto = QStringLiteral("XX");
        int segmentos = 0;
        // The mask is split into the global gSegmentosProducto, which outlives the fixture;
        // TearDown empties it again so that the next suite does not inherit two-character codes.
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, segmentos);
        // Ten A1 at 2.5, worth 25, is the stock the tests draw on: two requisitions of 4 leave 6
        // and then 2, two of 3 leave 7 and then 4.
        Documento(1, QDate(2026, 11, 1), "E", 1, 1, {{"A1", "10", "2.5", "25"}});
        ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
    }
    void TearDown() override
    {
        gSegmentosProducto = {};
        // A test stopped by a failed ASSERT never reaches its own close, so windows still open are
        // looked for among the top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<FrmRequisiciones*>(w)) w->close();
        // A deletion asked for with deleteLater waits for an event loop, and none is running here;
        // the pending ones are carried out before the base fixture is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PruebaRequisiciones::TearDown();
    }
    // Opens the variant that belongs to the company name now in the database, as a plain or a
    // warehouse user. The result is null when the form does not open or has another type, so
    // callers assert it before use. Being a QPointer, it also turns null when the form is
    // destroyed.
    QPointer<FrmRequisiciones> AbreProcesoRq(bool usuarioComun)
    {
        ContextoApertura ctx;
        ctx.usuarioComun = usuarioComun;
        QPointer<FrmRequisiciones> f = qobject_cast<FrmRequisiciones*>(
            AbreForma(NombreForma(VariantePorEmpresa(NombreEmpresa(gConexion, gEmpClave))),
                      usuarioComun ? QStringLiteral("SolMat4") : QStringLiteral("Inventario5"), ctx, Presentacion::Propia));
        if (f) {
            f->activateWindow();
            QApplication::setActiveWindow(f);
            // Waits at most 200 times 10 ms, two seconds, for activation. The wait runs events
            // that may destroy the form, so the pointer is tested again on each turn before it is
            // used.
            for (int i = 0; i < 200 && f && !f->isActiveWindow(); ++i) QTest::qWait(10);
        }
        return f;
    }
    // Every routine but the permission replaced by one that records its call.
    static void GrabaRutinas(FrmRequisiciones* f, QStringList& llamadas)
    {
        // A reference to the form's own set of routines, so the replacements act on the next
        // click. They hold llamadas by reference, and the list must outlive any click on the form.
        RutinasProcesoRq& r = f->RutinasProceso();
        // The real permission check is copied before it is replaced; a recorder that called
        // r.puedeProcesar itself would recurse without end.
        auto puede = r.puedeProcesar;
        r.puedeProcesar = [puede, &llamadas] { llamadas << QStringLiteral("puede"); return puede(); };
        r.pantalla = [f, &llamadas] { llamadas << QStringLiteral("pantalla"); return PantallaDeControlador(f->Controlador()); };
        r.guarda = [&llamadas] { llamadas << QStringLiteral("guarda"); return false; };
        r.cuentaValida = [&llamadas](int) { llamadas << QStringLiteral("cuenta"); return true; };
        r.existencias = [&llamadas] { llamadas << QStringLiteral("existencias"); return true; };
        r.presupuesto = [&llamadas] { llamadas << QStringLiteral("presupuesto"); return true; };
        r.datosBitacora = [&llamadas] { llamadas << QStringLiteral("bitacora"); return QString(); };
        r.recarga = [&llamadas](int32_t, int) { llamadas << QStringLiteral("recarga"); };
    }
    // The warehouse is part of the condition because two warehouses can hold the same folio, as
    // folio 7 does in the reload test. The text is trimmed so that padding in the column does not
    // count: a requisition not yet processed gives an empty string, a processed one "A".
    QString EstatusRq(int folio, int almacen = 1)
    {
        return Valor(QStringLiteral("SELECT CRQ_Estatus FROM INV_CuerpoRequisicion WHERE CRQ_Folio = ? AND ALM_Clave = ?"),
                     {folio, almacen})
            .toString()
            .trimmed();
    }
};

TEST_P(ProcesoVentanaRq, UsuarioComunNoCorreNingunaRutina)
{
    Requisicion(8, 1, QDate(2026, 11, 5), "", {{"A1", "1", "2.5", "2.5"}});
    // The two names select the standard and the extended window; the capital DE in the second one
    // is what tells them apart.
    for (const char* empresa : {"Municipio de Prueba", "Municipio DE Quendara"}) {
        SCOPED_TRACE(empresa);
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = '%1'").arg(QString::fromLatin1(empresa)));
        QPointer<FrmRequisiciones> f = AbreProcesoRq(true);
        ASSERT_TRUE(f);
        ASSERT_EQ(f->stxtCES[6]->text(), QStringLiteral("8"));
        // Whatever enabled the button, the click is refused before any routine runs.
        f->btnPROCESAR->setEnabled(true);
        // Declared inside the loop, so the second window starts from an empty record.
        QStringList llamadas;
        GrabaRutinas(f, llamadas);
        // The signal is emitted directly, with no mouse event, so the form's handler runs whatever
        // the state of the button.
        emit f->btnPROCESAR->Click();
        // A single "puede" means that permission was asked once and that its refusal ended the
        // click before the screen was even read.
        EXPECT_EQ(llamadas, QStringList{QStringLiteral("puede")});
        EXPECT_EQ(EstatusRq(8), QString());
        // The refusal is silent: no question and no message.
        EXPECT_TRUE(dialogos.mostrados.empty());
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(ProcesoVentanaRq, ProcesaYMuestraActualizada)
{
    int folio = 8;
    for (const char* empresa : {"Municipio de Prueba", "Municipio DE Quendara"}) {
        SCOPED_TRACE(empresa);
        // The window opens on the latest requisition.
        Requisicion(folio, 1, QDate(2026, 11, folio - 3), "", {{"A1", "4", "2.5", "10"}});
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = '%1'").arg(QString::fromLatin1(empresa)));
        QPointer<FrmRequisiciones> f = AbreProcesoRq(false);
        ASSERT_TRUE(f);
        // Here the form itself must have enabled the button; the test does not force it.
        ASSERT_TRUE(f->btnPROCESAR->isEnabled());
        emit f->btnPROCESAR->Click();
        EXPECT_EQ(EstatusRq(folio), QStringLiteral("A"));
        EXPECT_TRUE(f->MensajeACTUALIZADA->isVisible());
        EXPECT_FALSE(f->MensajeALTA->isVisible());
        EXPECT_FALSE(f->btnPROCESAR->isEnabled());
        EXPECT_FALSE(f->stxtCES[1]->isEnabled());
        // The reload after posting stays on the same folio.
        EXPECT_EQ(f->stxtCES[6]->text(), QString::number(folio));
        // Only the question asked before posting.
        EXPECT_EQ(dialogos.Textos().filter(requisiciones::textos::kPreguntaProcesoRq).size(), dialogos.Textos().size());
        // With no dialog at all, both sizes compared above would be 0 and agree, so an empty list
        // is ruled out separately.
        EXPECT_FALSE(dialogos.Textos().isEmpty());
        // Not only the red banner: the status line says the stock was posted.
        EXPECT_EQ(dialogos.avisos.value(dialogos.avisos.size() - 1),
                  QStringLiteral("Requisición %1 del almacén 1 procesada: existencias y kardex actualizados.").arg(folio));
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The next pass stores a higher folio with a later date, 9 on the 6th after 8 on the 5th,
        // so the second window also opens on its own requisition.
        ++folio;
    }
    // Both windows drew on the same ten A1: 10 - 4 = 6 for folio 8, then 6 - 4 = 2 for folio 9.
    // The condition on KAR_ForClave keeps the entry from SetUp out of the result.
    EXPECT_EQ(Filas(QStringLiteral("SELECT KAR_Folio, KAR_Existencia FROM INV_Kardex WHERE KAR_ForClave = 1 "
                                   "ORDER BY KAR_Folio")),
              (QStringList{QStringLiteral("8|6"), QStringLiteral("9|2")}));
}

// A stored requisition whose quantity was changed on screen and not saved: processing posts and
// keeps what the window shows, in both windows.
TEST_P(ProcesoVentanaRq, ProcesaLoQueMuestraLaVentanaSinGuardar)
{
    int folio = 8;
    for (const char* empresa : {"Municipio de Prueba", "Municipio DE Quendara"}) {
        SCOPED_TRACE(empresa);
        Requisicion(folio, 1, QDate(2026, 11, folio - 3), "", {{"A1", "4", "2.5", "10"}});
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = '%1'").arg(QString::fromLatin1(empresa)));
        QPointer<FrmRequisiciones> f = AbreProcesoRq(false);
        ASSERT_TRUE(f);
        ASSERT_EQ(f->stxtCES[6]->text(), QString::number(folio));
        // These references point into the form and are valid only until it is closed below.
        ControladorRequisicion& c = f->Controlador();
        catalogos::RejillaDatos& r = c.Rejilla();
        // EscribeEnCelda takes no position and writes where the cursor is, so the cursor is placed
        // first.
        r.PonCursor(c.PrimeraFila(), c.diseno.colCantidad);
        ASSERT_TRUE(r.EscribeEnCelda(QStringLiteral("3")));
        emit f->btnPROCESAR->Click();
        EXPECT_EQ(EstatusRq(folio), QStringLiteral("A"));
        EXPECT_TRUE(f->MensajeACTUALIZADA->isVisible());
        // Compared as amounts, because the cell and the column may write the same 3 with different
        // decimals.
        EXPECT_EQ(TextoAMoneda(r.Celda(c.PrimeraFila(), c.diseno.colCantidad)), TextoAMoneda(QStringLiteral("3")));
        EXPECT_EQ(TextoAMoneda(Valor(QStringLiteral("SELECT DRQ_Cantidad FROM INV_DetalleRequisicion WHERE CRQ_Folio = ?"),
                                     {folio}).toString()),
                  TextoAMoneda(QStringLiteral("3")));
        // Only the question asked before posting.
        EXPECT_EQ(dialogos.Textos().filter(requisiciones::textos::kPreguntaProcesoRq).size(), dialogos.Textos().size());
        EXPECT_FALSE(dialogos.Textos().isEmpty());
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++folio;
    }
    // Posting the 3 on screen gives 10 - 3 = 7 and 7 - 3 = 4; posting the stored 4 would have
    // given 6 and 2.
    EXPECT_EQ(Filas(QStringLiteral("SELECT KAR_Folio, KAR_Existencia FROM INV_Kardex WHERE KAR_ForClave = 1 "
                                   "ORDER BY KAR_Folio")),
              (QStringList{QStringLiteral("8|7"), QStringLiteral("9|4")}));
}

// The extended grid with a line whose product code was cleared: that line is left out, and each
// remaining line posts its own quantity.
TEST_P(ProcesoVentanaRq, ExtendidaConRenglonSinCodigo)
{
    // B2 needs stock of its own, five units, since SetUp enters A1 alone.
    Documento(2, QDate(2026, 11, 1), "E", 1, 1, {{"B2", "5", "3", "15"}});
    ASSERT_EQ(Procesa(2, "E"), ResultadoStock::Procesado);
    Requisicion(8, 1, QDate(2026, 11, 5), "", {{"A1", "4", "2.5", "10"}, {"B2", "2", "3", "6"}});
    Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = 'Municipio DE Quendara'"));
    QPointer<FrmRequisiciones> f = AbreProcesoRq(false);
    ASSERT_TRUE(f);
    ControladorRequisicion& c = f->Controlador();
    ASSERT_TRUE(c.config.Extendida());
    catalogos::RejillaDatos& r = c.Rejilla();
    const int fila = c.PrimeraFila();
    // The second line, B2, goes from 2 to 1 on screen before the first line loses its code.
    r.PonCursor(fila + 1, c.diseno.colCantidad);
    ASSERT_TRUE(r.EscribeEnCelda(QStringLiteral("1")));
    // Entered, and back up from the empty row the grid then holds the cursor on.
    r.Tecla(catalogos::tecla::kEnter);
    r.Tecla(catalogos::tecla::kEsc);
    r.PonCursor(fila, col_rq::kProducto);
    ASSERT_TRUE(r.EscribeEnCelda(QString()));
    // Makes sure the code was really cleared, or the test would prove nothing; on failure the
    // message gives the cursor's row and column.
    ASSERT_TRUE(r.Celda(fila, col_rq::kProducto).isEmpty()) << r.Fila() << "," << r.Col();
    emit f->btnPROCESAR->Click();
    // Only the question asked before posting.
    EXPECT_EQ(dialogos.Textos().filter(requisiciones::textos::kPreguntaProcesoRq).size(), dialogos.Textos().size());
    EXPECT_FALSE(dialogos.Textos().isEmpty());
    EXPECT_EQ(EstatusRq(8), QStringLiteral("A"));
    // B2 posts its own 1, so 5 - 1 = 4. Had it taken the quantity of the dropped first line, 4,
    // the stock would be 1. A1 has no row because its line was left out.
    EXPECT_EQ(Filas(QStringLiteral("SELECT PRD_Codigo, KAR_Existencia FROM INV_Kardex WHERE KAR_ForClave = 1")),
              QStringList{QStringLiteral("B2|4")});
}

TEST_P(ProcesoVentanaRq, RecargaElAlmacenDelDocumento)
{
    // Folio 7 exists in warehouses 1 and 2 with the same date, so the folio alone cannot tell
    // which one to load.
    Requisicion(7, 1, QDate(2026, 11, 5), "", {{"A1", "1", "2.5", "2.5"}});
    Requisicion(7, 2, QDate(2026, 11, 5), "A", {{"B2", "2", "2.5", "5"}});
    QPointer<FrmRequisiciones> f = AbreProcesoRq(false);
    ASSERT_TRUE(f);
    // The reload is called directly, without a click; the line B2 and the processed banner can
    // come only from the requisition of warehouse 2.
    RecargaRequisicion(f->Controlador(), 7, 2);
    EXPECT_EQ(f->Controlador().enc.almacen, QStringLiteral("2"));
    EXPECT_EQ(f->Controlador().Rejilla().Celda(0, 0), QStringLiteral("B2"));
    EXPECT_TRUE(f->MensajeACTUALIZADA->isVisible());
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(ProcesoVentanaRq);

}  // namespace provexa::pruebas
