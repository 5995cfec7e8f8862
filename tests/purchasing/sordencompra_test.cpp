// The purchase-order window and its dialog on screen: a quotation loaded into the grid with its
// totals, a quantity above the quote put back, the cent corrections, the reprint question of a
// menu opening and none for a viewer opening, and the dialog's proposal, stored data, programme
// question, date rules and folio refusal (pictures of both are written to /tmp for review).

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "core/clave_supervisor.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "purchasing/base_cuadro.h"
#include "budget/presupuesto_cuenta.h"
#include "budget/procedimientos_presupuesto.h"
#include "budget/validacion_orden.h"
#include "purchasing/datos_orden.h"
#include "purchasing/generacion_orden.h"
#include "purchasing/forms/formas_compras.h"
#include "purchasing/forms/sordencompra.h"
#include "purchasing/forms/sordencompra1.h"
#include "purchasing/forms/sreimprime_oc.h"
#include "purchasing/presupuesto_previo_orden.h"
#include "requests/procedimientos_reorden.h"
#include "requests/reglas_renglones.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/programa/carpeta.h"
#include "support/texto_pagina.h"
#include "ui/forms/frm_formato_impresion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Puts a quotation of two lines and the catalogue rows of the dialog in the database, and sets the
// globals the window reads. The window is driven through its own methods and controls, with the
// questions answered from the queue in dialogos.
class VentanaOrdenCompra : public PruebaCuadro {
protected:
    void SetUp() override
    {
        PruebaCuadro::SetUp();
        // A skip or fatal failure in the base SetUp ends that function but not this one; going on
        // would run the inserts on an engine that may not be ready.
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosReorden();
        // The parameters are global, so they are reset for each case; one of the cases turns the
        // accounting link on.
        Parametros() = CParametros{};
        Parametros().PAR_DecimalesRedondeo = 2;
        gSegmentosProducto = {};
        gSegmentosProducto[1] = QStringLiteral("XXXXXXXXXX");
        // Kept for TearDown, because the dialog case moves the global process date.
        fechaProceso_ = gFechaProceso;
        Cot(1, 3, true);
        Lin(1, 1, "P-001", "100.01", "100.01", "16");
        Lin(1, 2, "P-016", "10", "20", "0");
        Ejecuta(QStringLiteral("UPDATE COM_SolicCOTD SET SCOC_Cantidad = 1 WHERE SCOC_Renglon = 1"));
        // Programme 02 with its sub-programme 02 lets the dialog find descriptions for the codes
        // it proposes.
        Ejecuta(QStringLiteral("INSERT INTO GEN_Programa (PRG_Clave, PRG_Descripcion) VALUES ('02', 'Servicios públicos')"));
        Ejecuta(QStringLiteral("INSERT INTO GEN_SubPrograma (PRG_Clave, SPRG_Clave, SPRG_Descripcion) VALUES ('02', '02', 'Alumbrado')"));
        Ejecuta(QStringLiteral("INSERT INTO GEN_Obra (PRG_Clave, SPRG_Clave, OBR_Clave, OBR_Descripcion) VALUES ('02', '02', '7', 'Luminarias')"));
    }
    void TearDown() override
    {
        gFechaProceso = fechaProceso_;
        // The dialog case installs a function that refers to one of its local variables; it must
        // be removed before another case could call it.
        InstalaDialogosSupervisor({}, {});
        gSegmentosProducto = {};
        PruebaCuadro::TearDown();
    }

    // Follows the order the window demands: the purchasing number enables the group, the group
    // enables the number, and accepting the number loads the quotation. Any answer to a question
    // raised by the load must be queued before the call.
    std::unique_ptr<compras::SOrdenCOMPRA> Carga()
    {
        auto f = std::make_unique<compras::SOrdenCOMPRA>();
        f->txtConsecutivo->setText(57);
        f->AceptaConsecutivo();
        // Not fatal, because this function returns the window and an ASSERT would not compile
        // here.
        EXPECT_TRUE(f->txtGRUPO->isEnabled());
        f->txtGRUPO->setText(1);
        f->AceptaGrupo();
        EXPECT_TRUE(f->txtNUMERO->isEnabled());
        f->txtNUMERO->setText(1);
        f->AceptaNumero();
        return f;
    }

    // Writes an issued order straight to the tables, without the window: folio 500 on the
    // quotation, a header and two lines.
    void OrdenEmitida()
    {
        Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SMSC_FolioORC = 500"));
        // A delivery of -1 is what the window shows as a direct charge; the reprint case checks
        // the box for it.
        Inserta(QStringLiteral("COM_OrdenCOMPRA"), {{QStringLiteral("SMSC_FolioORC"), 500},
                                                    {QStringLiteral("PRO_Clave"), 3},
                                                    {QStringLiteral("SMSC_Consecutivo"), 10},
                                                    {QStringLiteral("ORDC_EntregarEN"), -1}});
        for (const auto& [r, codigo] : {std::pair{1, "P-001"}, std::pair{2, "P-016"}})
            Inserta(QStringLiteral("COM_OrdenCOMPRAD"), {{QStringLiteral("SMSC_FolioORC"), 500},
                                                         {QStringLiteral("ORDC_Renglon"), r},
                                                         {QStringLiteral("PRD_Codigo"), QString::fromLatin1(codigo)},
                                                         {QStringLiteral("ORDC_Cantidad"), 1}});
    }

    // The programme fields are left empty, so whatever the dialog shows in them was found by the
    // dialog itself.
    compras::orden::DatosAdicionalesOrden Inicial(int folio, const QDate& fecha) const
    {
        compras::orden::DatosAdicionalesOrden d;
        d.folio = folio;
        d.fecha = fecha;
        d.formulo = QStringLiteral("Ana Ruiz");
        d.controlPresupuestal = QStringLiteral("C.P. Luna");
        return d;
    }

    QDate fechaProceso_;
};

TEST_P(VentanaOrdenCompra, CargaLaCotizacionYCalculaLosTotales)
{
    auto f = Carga();
    // Fatal with the dialogs in its message, since a refused load would explain every failure that
    // follows.
    ASSERT_TRUE(f->btnIMPRIMIR->isEnabled()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(f->FG->columnCount(), 17);
    EXPECT_EQ(f->RenglonesCargados(), 2);
    // Columns 8 and 16 hold data but are hidden, so code that counts visible columns would be off
    // by one after the eighth.
    EXPECT_TRUE(f->FG->isColumnHidden(8) && f->FG->isColumnHidden(16) && !f->FG->isColumnHidden(7));
    EXPECT_EQ(f->FG->item(0, 7)->text(), QStringLiteral("100.00"));
    EXPECT_EQ(f->FG->item(0, 9)->text(), QStringLiteral("15.99"));
    EXPECT_EQ(f->FG->item(0, 10)->text(), QStringLiteral("115.99"));
    EXPECT_EQ(f->FG->item(1, 12)->text(), QStringLiteral("16"));  // the product's rate
    EXPECT_EQ(f->FG->item(0, 13)->text(), QStringLiteral("1"));
    // 100.00 of the first line plus 20.00 of the second.
    EXPECT_EQ(f->lblSubTOTAL->Caption(), QStringLiteral("120.00"));
    EXPECT_EQ(f->lblProveedor->Caption(), QStringLiteral("Proveedor : 3 - Ferretería Ruiz"));
    EXPECT_EQ(f->lblFolioSol->Caption(), QStringLiteral("10"));
    EXPECT_TRUE(f->Option1[1]->isChecked());
    EXPECT_TRUE(f->Option2[1]->isChecked());
    EXPECT_EQ(f->txtAlmacen->TextoSinFormato(), QStringLiteral("2"));
    EXPECT_FALSE(f->chkCargoDirecto->isChecked());
    EXPECT_TRUE(f->OrdenNueva());
    // The two flags show that the quantity in column 2 can be typed into while column 1 cannot.
    EXPECT_FALSE(f->FG->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(f->FG->item(0, 2)->flags() & Qt::ItemIsEditable);
    if (!EsPostgres()) f->grab().save(QStringLiteral("/tmp/sordencompra.png"));

    // Enter on the last row adds a row that cannot be typed into.
    f->FG->setCurrentCell(1, 2);
    QTest::keyClick(f->FG, Qt::Key_Return);
    EXPECT_EQ(f->FG->rowCount(), 3);
    EXPECT_EQ(f->FG->currentRow(), 2);
    EXPECT_FALSE(f->FG->item(2, 2)->flags() & Qt::ItemIsEditable);
    QTest::keyClick(f->FG, Qt::Key_Escape);
    EXPECT_EQ(f->FG->currentRow(), 1);

    // Above the quoted 2 the quantity comes back; 1 is taken and the totals follow.
    f->FG->item(1, 2)->setText(QStringLiteral("5"));
    // A count of exactly 1 also shows that writing the 2 back, itself a change of the cell, does
    // not raise the notice again.
    EXPECT_EQ(dialogos.Cuenta(compras::orden::textos::kCantidadMayor + QStringLiteral("2")), 1);
    EXPECT_EQ(f->FG->item(1, 2)->text(), QStringLiteral("2"));
    f->FG->item(1, 2)->setText(QStringLiteral("1"));
    // The subtotal is 100.00 + 10.00 = 110.00, the tax 15.99 + 1.60 = 17.59, and together they
    // give 127.59.
    EXPECT_EQ(f->lblTOTAL->Caption(), QStringLiteral("127.59"));
    // Below 0 is refused where typed: the line keeps its 1 and the totals stay.
    f->FG->item(1, 2)->setText(QStringLiteral("-2"));
    EXPECT_EQ(dialogos.Cuenta(compras::orden::textos::kCantidadNegativa), 1);
    // Here the value kept is the last one accepted, 1, whereas a quantity above the quote went
    // back to the quoted 2.
    EXPECT_EQ(f->FG->item(1, 2)->text(), QStringLiteral("1"));
    EXPECT_EQ(f->lblTOTAL->Caption(), QStringLiteral("127.59"));
    // The text for the log adds the quantities of both lines, 1 + 1, and takes the total shown.
    EXPECT_EQ(f->DatosBITdeOC(),
              QStringLiteral(" con Productos/Servicios = 2 Cantidad Total OC = 2.0000  Importe Total OC = $ 127.59"));

    // Cent corrections by hand; the next quantity change replaces them.
    f->udIVA[0]->click();
    EXPECT_EQ(f->lblImpuesto->Caption(), QStringLiteral("17.60"));
    EXPECT_EQ(f->lblTOTAL->Caption(), QStringLiteral("127.60"));
    // Button 1 takes a cent away: the subtotal goes from 110.00 to 109.99 and the total returns to
    // 127.59 with the tax still at 17.60.
    f->udSubTotal[1]->click();
    EXPECT_EQ(f->lblSubTOTAL->Caption(), QStringLiteral("109.99"));
    EXPECT_EQ(f->lblTOTAL->Caption(), QStringLiteral("127.59"));

    // Every quantity at 0: no prices, nothing to print.
    f->FG->item(0, 2)->setText(QStringLiteral("0"));
    // After the first zero one line still has an amount, so the notice is due just once, when the
    // second line reaches 0 too.
    f->FG->item(1, 2)->setText(QStringLiteral("0"));
    EXPECT_EQ(dialogos.Cuenta(compras::orden::textos::kSinPrecios), 1);
    EXPECT_FALSE(f->btnIMPRIMIR->isEnabled());
}

TEST_P(VentanaOrdenCompra, UnRenglonCuyoImportePasaElTipoNoSeMuestraEnCero)
{
    // 10,000,000,000 x 10,000,000,000 passes the money type: the line showed 0.00; now its
    // figures are blank, the totals too, and no order can be printed.
    Ejecuta(QStringLiteral("UPDATE COM_SolicCOTD SET SCOC_Cantidad = 10000000000, SCOC_PrecioUNITARIO = 10000000000 "
                           "WHERE SCOC_Renglon = 1"));
    auto f = Carga();
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::kImporteExcedido), 1);
    EXPECT_FALSE(f->btnIMPRIMIR->isEnabled());
    EXPECT_TRUE(f->FG->item(0, 7)->text().isEmpty()) << f->FG->item(0, 7)->text().toStdString();
    // The second line is still worked out, so one bad line does not blank the others.
    EXPECT_EQ(f->FG->item(1, 7)->text(), QStringLiteral("20.00"));
    // A total of the remaining lines would look like a valid amount; it has to be blank.
    EXPECT_TRUE(f->lblTOTAL->Caption().isEmpty());
    if (!EsPostgres()) f->grab().save(QStringLiteral("/tmp/sordencompra_excedida.png"));
}

TEST_P(VentanaOrdenCompra, ElMenuPreguntaLaReimpresionYElVisorNo)
{
    OrdenEmitida();
    // The answer is queued before Carga because the question comes up during the load.
    dialogos.respuestas = {Respuesta::No};
    auto f = Carga();
    EXPECT_EQ(dialogos.Cuenta(compras::orden::textos::ReimprimeOrden(500)), 1);
    EXPECT_FALSE(f->btnIMPRIMIR->isEnabled());
    // Answering No prevents the printing but the order's data stays on screen.
    EXPECT_EQ(f->lblFolioORDEN->Caption(), QStringLiteral("500"));
    EXPECT_TRUE(f->chkCargoDirecto->isChecked());  // the order's own delivery

    dialogos.Limpia();
    auto visor = std::make_unique<compras::SOrdenCOMPRA>();
    int avisos = 0;
    compras::AperturaOrden a;
    // This flag marks an opening from another window, which is shown without the reprint question
    // and with printing enabled.
    a.gDesdeSolicitudCheque = true;
    a.llave = {57, 1, 1};
    a.folio = 500;
    // The function refers to a local counter, so the window has to be closed while the case is
    // still running.
    a.alCerrar = [&] { ++avisos; };
    visor->Abre(a);
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_TRUE(visor->btnIMPRIMIR->isEnabled());
    EXPECT_EQ(visor->lblFolioORDEN->Caption(), QStringLiteral("500"));
    const compras::ResumenOrden r = visor->Resumen();
    EXPECT_EQ(r.proveedor, QStringLiteral("Ferretería Ruiz"));
    EXPECT_EQ(r.folio, QStringLiteral("500"));
    EXPECT_EQ(r.solicitud, QStringLiteral("10"));
    EXPECT_EQ(r.consecutivo, QStringLiteral("57"));
    // With the quoted quantities of 1 and 2 the lines come to 115.99 and 23.20, which add up to
    // 139.19.
    EXPECT_EQ(r.total, QStringLiteral("139.19"));

    // The next load of the same window from its own keys asks again.
    dialogos.respuestas = {Respuesta::Si};
    // Leaving the number field loads the same keys again. The silent opening covers one load, so
    // this one must put the question.
    visor->txtNumero_LostFocus();
    EXPECT_EQ(dialogos.Cuenta(compras::orden::textos::ReimprimeOrden(500)), 1);
    // After a Yes the grid is disabled, so the lines of the issued order cannot be edited.
    EXPECT_FALSE(visor->FG->isEnabled());
    EXPECT_TRUE(visor->BtnImpSolChe->isEnabled());
    visor->close();
    // The window destroys itself once closed; the pointer gives up ownership so that it is not
    // destroyed a second time.
    visor.release();  // deleted on close
    EXPECT_EQ(avisos, 1);
}

TEST_P(VentanaOrdenCompra, ElAlmacenDeUnaSolicitudDeReordenSeLiberaConOtraCotizacion)
{
    // Turns request 10 into a reorder request with warehouse 5, which is what locks the warehouse
    // field on loading.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_GSR = 1, ALM_Clave = 5 WHERE SMSC_Consecutivo = 10"));
    // Request 11, with number 58, is an ordinary one; its quotation must not inherit the lock from
    // the one loaded before.
    Pedido(11, 58);
    Inserta(QStringLiteral("COM_SolicCOTC"), {{QStringLiteral("SMSC_ConsecCOM"), 58},
                                              {QStringLiteral("SCOC_Grupo"), 1},
                                              {QStringLiteral("SCOC_Numero"), 1},
                                              {QStringLiteral("PRO_Clave"), 3},
                                              {QStringLiteral("SMSC_Consecutivo"), 11}});
    Inserta(QStringLiteral("COM_SolicCOTD"), {{QStringLiteral("SMSC_ConsecCOM"), 58},
                                              {QStringLiteral("SCOC_Grupo"), 1},
                                              {QStringLiteral("SCOC_Numero"), 1},
                                              {QStringLiteral("SCOC_Renglon"), 1},
                                              {QStringLiteral("PRD_Codigo"), QStringLiteral("P-016")},
                                              {QStringLiteral("SCOC_Cantidad"), 1},
                                              {QStringLiteral("SCOC_PrecioUNITARIO"), 10},
                                              {QStringLiteral("SCOC_Importe"), 10},
                                              {QStringLiteral("SCOC_Impuesto"), 0}});
    auto f = Carga();
    EXPECT_FALSE(f->txtAlmacen->isEnabled());
    // The same window is cleared and used again, because a fresh one could not show a lock left
    // over from the earlier load.
    f->Restaura();
    f->txtConsecutivo->setText(58);
    f->txtGRUPO->setText(1);
    f->txtNUMERO->setText(1);
    f->AceptaNumero();
    // Fatal, so that the field being enabled is judged after a real load and not just after the
    // clearing.
    ASSERT_EQ(f->RenglonesCargados(), 1);
    EXPECT_TRUE(f->txtAlmacen->isEnabled());
}

TEST_P(VentanaOrdenCompra, RechazosDeLaLlave)
{
    // Cancelling the quotation does not hide its number or its group: both are accepted below, and
    // the refusal comes when the quotation number is entered.
    Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_Estatus = 'C'"));
    compras::SOrdenCOMPRA f;
    f.txtConsecutivo->setText(58);
    f.AceptaConsecutivo();
    // A refused key leaves the next field disabled, so the user cannot go past it.
    EXPECT_FALSE(f.txtGRUPO->isEnabled());
    f.txtConsecutivo->setText(57);
    f.AceptaConsecutivo();
    f.txtGRUPO->setText(2);
    f.AceptaGrupo();
    EXPECT_FALSE(f.txtNUMERO->isEnabled());
    f.txtGRUPO->setText(1);
    f.AceptaGrupo();
    f.txtNUMERO->setText(1);
    f.AceptaNumero();
    // The full list is compared in order: one notice for each refused key and none for the
    // accepted ones.
    EXPECT_EQ(dialogos.Textos(), (QStringList{compras::textos::llave::kNoExisteConsecutivo,
                                              compras::textos::llave::kNoExisteGrupo,
                                              compras::orden::textos::kCotizacionCancelada}));
    EXPECT_EQ(f.RenglonesCargados(), 0);
}

TEST_P(VentanaOrdenCompra, ElDialogoProponeOLeeYAcepta)
{
    RegistraProcedimientosCompras();
    const QDate hoy = QDate::currentDate();
    // With the process date 30 days back and orders dated today, the date rule asks nothing in the
    // first two blocks.
    gFechaProceso = hoy.addDays(-30);

    // A new order: programme and sub-programme of the request's cost centre; no work, so the
    // question; Yes sends the empty work.
    {
        compras::SOrdenCOMPRA1 d(Inicial(500, hoy), 10);
        d.Activa();
        EXPECT_EQ(d.txtClavePrograma->TextoSinFormato(), QStringLiteral("02"));
        EXPECT_EQ(d.txtSubPrograma->TextoSinFormato(), QStringLiteral("Alumbrado"));
        EXPECT_TRUE(d.txtClaveObra->TextoSinFormato().isEmpty());
        EXPECT_TRUE(d.optLab[1]->isChecked());
        if (!EsPostgres()) d.grab().save(QStringLiteral("/tmp/sordencompra1.png"));
        // Answering No leaves the dialog without a result, and the same dialog can be accepted
        // again afterwards.
        dialogos.respuestas = {Respuesta::No};
        d.Acepta();
        EXPECT_FALSE(d.Resultado().has_value());
        dialogos.respuestas = {Respuesta::Si};
        d.Acepta();
        ASSERT_TRUE(d.Resultado().has_value());
        // Together with the result, this flag tells an accepted dialog from a cancelled one.
        EXPECT_FALSE(d.SWCancelar);
        EXPECT_EQ(d.Resultado()->folio, 500);
        EXPECT_EQ(d.Resultado()->formulo, QStringLiteral("Ana Ruiz"));
        EXPECT_EQ(d.Resultado()->claveSProg, QStringLiteral("02"));
        // Asked once for each attempt: the answer is not remembered after the No.
        EXPECT_EQ(dialogos.Cuenta(compras::orden::textos::kFaltaProgramaObra), 2);
    }
    // A stored order fills every field from its data; an unknown programme is sent empty.
    Inserta(QStringLiteral("COM_OrdenCOMPRA"), {{QStringLiteral("SMSC_FolioORC"), 500}, {QStringLiteral("PRO_Clave"), 3}});
    Inserta(QStringLiteral("COM_OrdenCompra_Datos"), {{QStringLiteral("SMSC_FolioORC"), 500},
                                                      {QStringLiteral("NombreProg"), QStringLiteral("99")},
                                                      {QStringLiteral("Solicito"), QStringLiteral("Lic. Mora")},
                                                      {QStringLiteral("Laboratorio"), 1}});
    {
        dialogos.Limpia();
        compras::SOrdenCOMPRA1 d(Inicial(500, hoy), 10);
        d.Activa();
        EXPECT_EQ(d.txtAutoriza->TextoSinFormato(), QStringLiteral("Lic. Mora"));
        EXPECT_EQ(d.txtClavePrograma->TextoSinFormato(), QStringLiteral("99"));
        // Code 99 is shown as stored, but with no description because the catalogue lacks it; once
        // accepted it is returned empty.
        EXPECT_TRUE(d.txtPrograma->TextoSinFormato().isEmpty());
        // A stored Laboratorio of 1 selects option 0, while a new order starts on option 1.
        EXPECT_TRUE(d.optLab[0]->isChecked());
        dialogos.respuestas = {Respuesta::Si};
        d.Acepta();
        ASSERT_TRUE(d.Resultado().has_value());
        EXPECT_TRUE(d.Resultado()->claveProg.isEmpty());
        EXPECT_TRUE(d.Resultado()->laboratorio);
        // No commitment date was stored, so the result must hold an invalid date and not today's.
        EXPECT_FALSE(d.Resultado()->fechaCompromiso.isValid());
    }

    // The date against the process date and today.
    QDate movida;
    // The second function takes the place of the supervisor's dialog that changes the process
    // date: it sets the date the case chose, which may be the one already in force.
    InstalaDialogosSupervisor({}, [&] { gFechaProceso = movida; });
    // An order dated before the process date raises the question. If Yes moves the process date
    // from 2 days ago to 6 days ago, an order of 5 days ago keeps its date; if the process date
    // stays, or the answer is No, the order takes today's date. A date after today becomes today
    // with no question.
    const struct {
        const char* caso;
        QDate fecha;
        QDate proceso;
        std::deque<Respuesta> respuestas;  // after the programme question's Yes
        QDate movidaA;
        QDate esperada;
        int preguntas;
    } casos[] = {
        {"igual al proceso", hoy.addDays(-3), hoy.addDays(-3), {}, {}, hoy.addDays(-3), 0},
        {"proceso posterior, Si y se mueve", hoy.addDays(-5), hoy.addDays(-2), {Respuesta::Si}, hoy.addDays(-6), hoy.addDays(-5), 1},
        {"proceso posterior, Si y sigue", hoy.addDays(-5), hoy.addDays(-2), {Respuesta::Si}, hoy.addDays(-2), hoy, 1},
        {"proceso posterior, No", hoy.addDays(-5), hoy.addDays(-2), {Respuesta::No}, {}, hoy, 1},
        {"posterior a hoy", hoy.addDays(4), hoy.addDays(-2), {}, {}, hoy, 0},
    };
    for (const auto& c : casos) {
        dialogos.Limpia();
        gFechaProceso = c.proceso;
        movida = c.movidaA;
        compras::SOrdenCOMPRA1 d(Inicial(500, c.fecha), 10);
        d.Activa();
        // The programme question comes before the one about the date, so its Yes must be first in
        // the queue.
        dialogos.respuestas = {Respuesta::Si};
        for (Respuesta r : c.respuestas) dialogos.respuestas.push_back(r);
        d.Acepta();
        ASSERT_TRUE(d.Resultado().has_value()) << c.caso;
        EXPECT_EQ(d.Resultado()->fecha, c.esperada) << c.caso;
        EXPECT_EQ(dialogos.Cuenta(compras::orden::textos::kFechaMinimaOrden), c.preguntas) << c.caso;
    }

    // A folio below 1 never leaves the dialog.
    dialogos.Limpia();
    compras::SOrdenCOMPRA1 d(Inicial(0, hoy), 10);
    d.Activa();
    d.Acepta();
    EXPECT_FALSE(d.Resultado().has_value());
    EXPECT_EQ(dialogos.Cuenta(compras::orden::textos::kFaltaFolioOrden), 1);
    // A refused folio leaves the dialog open and without a result; cancelling is what sets the
    // flag.
    d.Cancela();
    EXPECT_TRUE(d.SWCancelar);
}


// The print button of a new order: the dialog accepted and the shipped layout chosen, the order
// is written, printed with its folio, and the window keeps it shown as issued.
TEST_P(VentanaOrdenCompra, ElBotonImprimirEmiteLaOrden)
{
    ASSERT_TRUE(PreparaCarpetaPrograma());
    QTemporaryDir dir;
    // The destination belongs to the global printer and points into this case's temporary folder,
    // so it is cleared at the end of the case.
    gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(dir.filePath(QStringLiteral("oc.pdf"))));
    auto f = Carga();
    ASSERT_TRUE(f->btnIMPRIMIR->isEnabled());
    bool dialogo = false, chooser = false;
    // The click below does not return while a modal dialog is open, so the steps are queued
    // beforehand and run inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<compras::SOrdenCOMPRA1*>(QApplication::activeModalWidget());
        // A fatal check in here leaves just the lambda, not the test; the flags checked after the
        // click show whether both steps got past theirs.
        ASSERT_TRUE(d);
        dialogo = true;
        // Queued before Acepta, because the layout chooser opens after the dialog closes and its
        // event loop then runs this step.
        QTimer::singleShot(0, [&] {
            auto* c = qobject_cast<ui::FrmFormatoImpresion*>(QApplication::activeModalWidget());
            ASSERT_TRUE(c);
            chooser = true;
            c->cmbFormato->setEditText(QStringLiteral("Orden de compra"));
            c->btnACEPTAR->click();
        });
        d->Acepta();
    });
    f->btnIMPRIMIR->click();
    EXPECT_TRUE(dialogo && chooser);
    // The first order written in an empty table gets folio 1, and the window shows it in place of
    // a blank.
    EXPECT_EQ(f->lblFolioORDEN->Caption(), QStringLiteral("1")) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    // The issued order cannot be printed a second time from here; the window offers to go on with
    // another one.
    EXPECT_FALSE(f->btnIMPRIMIR->isEnabled());
    EXPECT_TRUE(f->btnOTRO->isEnabled());
    const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCOMPRAD WHERE SMSC_FolioORC = 1"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(0).toInt(), 2);
    // Fatal, because taking the first of an empty list of pages is undefined.
    ASSERT_FALSE(gImpresora.UltimoDocumento().paginas.empty());
    const QString pagina = impresion::TextoDePagina(gImpresora.UltimoDocumento().paginas.front()).join(QLatin1Char('\n'));
    EXPECT_TRUE(pagina.simplified().contains(QStringLiteral("Folio: 1 Fecha:"))) << pagina.toStdString();
    gImpresora.EstableceDestino({});
}

// The budget look before the order dialog: the lines to order priced on their accounts, and with
// the accounting link on a check that cannot be made stops the order before its dialog, the
// window cleared and nothing written.
TEST_P(VentanaOrdenCompra, ElPresupuestoSeRevisaAntesDelDialogo)
{
    RegistraProcedimientosPresupuesto();
    auto f = Carga();
    ASSERT_TRUE(f->btnIMPRIMIR->isEnabled());
    // Set after the load, so the budget look has to read the request's flag from the database and
    // not from what the window loaded.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_ValidaPresupuesto = 1 WHERE SMSC_Consecutivo = 10"));
    struct Caso {
        bool enlace;
        bool aplica;
        QStringList lineas;  // account, amount
    };
    const Caso casos[] = {
        {false, false, {}},
        {true, true, {QStringLiteral("511 21 01 116.0100"), QStringLiteral("511 21 02 20.0000")}},  // with tax
    };
    for (const Caso& c : casos) {
        Parametros().EMP_EnlaceContable = c.enlace;
        // Starts as the opposite of the expected value, so the check passes only if the function
        // really writes it.
        bool aplica = !c.aplica;
        std::vector<LineaPresupuestoOrden> lineas;
        ASSERT_TRUE(compras::orden::LineasPresupuestoPrevio(*con, f->Orden().llave, f->Orden().renglones, aplica, lineas));
        EXPECT_EQ(aplica, c.aplica);
        QStringList vistas;
        for (const LineaPresupuestoOrden& l : lineas)
            vistas << NuloATexto(l.Cuenta) + QLatin1Char(' ') + LeeMoneda(l.Importe).Texto();
        EXPECT_EQ(vistas, c.lineas) << c.enlace;
    }

    // The link names no reachable accounting database here: the check fails and refuses.
    Parametros().EMP_EnlaceContable = true;
    bool dialogo = false;
    // If the dialog did open, nobody would close it and the case would hang; this step cancels it
    // and records that it appeared.
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<compras::SOrdenCOMPRA1*>(QApplication::activeModalWidget())) {
            dialogo = true;
            d->Cancela();
        }
    });
    f->btnIMPRIMIR->click();
    // With no modal dialog the step may still be waiting. It refers to a local variable, so it is
    // run here, before the flag is read and the case ends.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogo);
    EXPECT_TRUE(dialogos.Textos().join(QLatin1Char('|')).contains(QStringLiteral("No se pudo validar el presupuesto")))
        << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    // The refusal clears the window, so the user has to load the quotation again before another
    // try.
    EXPECT_TRUE(f->Orden().renglones.empty());  // the window was cleared
    EXPECT_FALSE(f->btnIMPRIMIR->isEnabled());
    const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCOMPRA"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(0).toInt(), 0);
    // The link is put back to off so that it does not stay on in the global parameters.
    Parametros().EMP_EnlaceContable = false;
}

// The hidden reprint window of the released-orders relation prints the issued order through
// the shipped layout without asking about its data and without recording anything.
TEST_P(VentanaOrdenCompra, LaReimpresionOcultaImprimeLaOrdenEmitida)
{
    ASSERT_TRUE(PreparaCarpetaPrograma());
    provexa::RegistraFormasCompras();  // the reprint window's loader of the order shown
    OrdenEmitida();
    // The reprint window looks an order up with its delivery warehouse.
    Inserta(QStringLiteral("INV_Almacen"), {{QStringLiteral("ALM_Clave"), 1}, {QStringLiteral("ALM_Nombre"), QStringLiteral("GENERAL")}});
    // Gives the order a real warehouse instead of the direct charge, and the keys 57, 1, 1 that
    // lead back to its quotation.
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_EntregarEN = 1, SMSC_ConsecCOM = 57, SCOC_Grupo = 1, "
                           "SCOC_Numero = 1 WHERE SMSC_FolioORC = 500"));
    QTemporaryDir dir;
    gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(dir.filePath(QStringLiteral("re.pdf"))));
    // The log rows are counted before the reprint, to show at the end that it adds none.
    const qlonglong bitacora = Filas(QStringLiteral("GEN_Bitacora"));
    bool chooser = false;
    // A local timer, unlike a static single shot, is destroyed with the case, so its function
    // cannot run later on variables that are gone.
    QTimer temporizador;
    temporizador.setSingleShot(true);
    QObject::connect(&temporizador, &QTimer::timeout, [&] {
        auto* c = qobject_cast<ui::FrmFormatoImpresion*>(QApplication::activeModalWidget());
        // If another window or none is active the step gives up quietly, and the check on chooser
        // after the reprint reports it.
        if (!c) return;
        chooser = true;
        c->cmbFormato->setEditText(QStringLiteral("Orden de compra"));
        c->btnACEPTAR->click();
    });
    temporizador.start(0);
    compras::ReimprimeOrdenCompra(500);
    EXPECT_TRUE(chooser);
    // The window does have a question about changing the order's data, and this path must not put
    // it.
    EXPECT_EQ(dialogos.Cuenta(compras::orden::textos::kCambiarDatosOrden), 0);
    ASSERT_FALSE(gImpresora.UltimoDocumento().paginas.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    const QString pagina = impresion::TextoDePagina(gImpresora.UltimoDocumento().paginas.front()).join(QLatin1Char('\n'));
    EXPECT_TRUE(pagina.simplified().contains(QStringLiteral("Folio: 500 Fecha:"))) << pagina.toStdString();
    EXPECT_EQ(Filas(QStringLiteral("GEN_Bitacora")), bitacora);
    gImpresora.EstableceDestino({});
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(VentanaOrdenCompra);
