// The partial-receipts window and the receipts report dialog, headless: loading a receipt, marking
// it and removing the mark, the invoice total check, and the report's lists written back.

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <vector>

#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "inventory/base_orden_entrada.h"
#include "inventory/forms/formas_inventario.h"
#include "inventory/forms/frm_ent_solic_pago.h"
#include "inventory/forms/reporte_entrada_compra.h"
#include "inventory/receipts/entrada_compra.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/printing/sesion_impresion.h"
#include "support/dialogos_guion.h"

namespace provexa::pruebas {
namespace {

using namespace entradas;

// Drives the payment-request window through its own controls, then reads the tables to see what
// was kept. SetUp leaves order 900 partly received and order 901 received at once; a test opens
// the window, loads a receipt by folio, ticks the box, sets the date and clicks Grabar. Messages
// are read from scripted dialogs, which each test creates before opening its window, so a notice
// shown while loading is caught too. The last test drives the receipts report dialog in the same
// way.
class VentanaSolicitudPago : public PruebaOrdenEntrada {
protected:
    void SetUp() override
    {
        PruebaOrdenEntrada::SetUp();
        // A skip or fatal failure in the base SetUp ends just that function, so it has to be asked
        // for here before any data is written.
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraFormasInventario();
        Orden(900, {{1, "A1", "10"}});
        Orden(901, {{1, "A1", "10"}});
        // Receipt 1 brings 6 of the 10 ordered, so it is partial; its 600 plus 16 % tax gives the
        // 696.00 expected below. Receipt 3 brings the whole 10 of order 901, which the window
        // refuses as not partial.
        ReciboOrden(1, 900, "6", "600");
        ReciboOrden(3, 901, "10", "1000");
    }
    // Writes a one-line receipt and then ties it to its order with an UPDATE. The UPDATE finds the
    // receipt by folio alone, so a test must not repeat a folio. The zero discount keeps the total
    // at subtotal plus tax.
    void ReciboOrden(int folio, int orden, const char* cantidad, const char* subtotal, const char* porIva = "16")
    {
        Entrada(folio, "A", kNacional, {{"A1", cantidad, "100", subtotal, porIva}});
        Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaCompra SET COC_Folio = %1, CEC_Descuento1 = 0 WHERE CEC_Folio = %2")
                    .arg(orden)
                    .arg(folio));
    }
    // Gives null when the form does not open or has another type, so callers assert the pointer
    // before using it.
    frmEntSolicPago* Abre()
    {
        auto* f = qobject_cast<frmEntSolicPago*>(AbreForma(QStringLiteral("frmEntSolicPago"), QStringLiteral("SOLPAGOENT"),
                                                           {}, Presentacion::Propia));
        if (f) f->resize(1100, 720);
        return f;
    }
    // The folio must be in its box before SaleFolio runs, as that call loads the receipt. Calling
    // it directly spares the test a focus change.
    static void Carga(frmEntSolicPago* f, int folio)
    {
        f->rtxtbox1[campo::kFolio]->setText(QString::number(folio));
        f->SaleFolio();
    }
    // Both counts span the whole table, not one receipt, so the expected 0 and 1 rely on a test
    // starting with no rows there.
    int Parcialidades() { return Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraParcialidades")).toInt(); }
    int Marcas() { return Valor(QStringLiteral("SELECT COUNT(*) FROM COM_EntradaSolPago")).toInt(); }
};

TEST_P(VentanaSolicitudPago, MarcaYDesmarcaUnaEntradaParcial)
{
    DialogosGuionados d;
    frmEntSolicPago* f = Abre();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->btnOTRO->isEnabled());
    EXPECT_TRUE(f->btnSALIR->isEnabled());

    Carga(f, 3);
    EXPECT_EQ(d.Textos(), QStringList{entradas::textos::kNoEsParcialidades});
    EXPECT_TRUE(f->TOTAL->text().isEmpty());

    // The refusal of receipt 3 is dropped here, or it would still be in the list when receipt 1 is
    // expected to load without a message.
    d.Limpia();
    Carga(f, 1);
    EXPECT_TRUE(d.Textos().isEmpty());
    EXPECT_EQ(f->TOTAL->text(), QStringLiteral("696.00"));
    EXPECT_EQ(f->Rejilla().Celda(0, col::kAcumulado), QStringLiteral("0"));
    EXPECT_TRUE(f->btnOTRO->isEnabled());
    EXPECT_FALSE(f->btnGRABAR->isEnabled());
    EXPECT_FALSE(f->btnCancelar->isEnabled());
    // Loading leaves Grabar disabled, and ticking the box enables it. click() acts as the user
    // would and emits clicked, which setChecked does not.
    f->chkOrdenPagada->click();
    EXPECT_TRUE(f->btnGRABAR->isEnabled());
    f->rtxtbox1[campo::kReferencia]->setText(QStringLiteral("F-100"));
    f->txtFecha->setText(QDate::currentDate());
    f->btnGRABAR->click();
    EXPECT_TRUE(d.Textos().isEmpty()) << d.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Parcialidades(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPE_Factura FROM COM_EntradaSolPago WHERE SPE_FolioEnt = 1")).toString(),
              QStringLiteral("F-100"));
    // The empty total shows that the window cleared itself after writing, so the next load shows
    // what was stored and not what was typed.
    EXPECT_TRUE(f->TOTAL->text().isEmpty());

    // Marked: the box locked, "Cancelar" removes both rows.
    Carga(f, 1);
    EXPECT_TRUE(f->chkOrdenPagada->isChecked());
    EXPECT_FALSE(f->chkOrdenPagada->isEnabled());
    EXPECT_EQ(f->rtxtbox1[campo::kReferencia]->text(), QStringLiteral("F-100"));
    ASSERT_TRUE(f->btnCancelar->isEnabled());
    if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS") && !EsPostgres())
        f->grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QStringLiteral("/frmEntSolicPago.png"));
    // Cancelar asks before removing, so the answer has to be queued before the click.
    d.respuestas = {Respuesta::Si};
    f->btnCancelar->click();
    EXPECT_EQ(Parcialidades(), 0);
    EXPECT_EQ(Marcas(), 0);
    f->close();
}

// A date three days ahead is put back to today and the click writes nothing; the user has to press
// Grabar again to accept the corrected date.
TEST_P(VentanaSolicitudPago, FechaPosteriorAHoyNoGraba)
{
    DialogosGuionados d;
    frmEntSolicPago* f = Abre();
    ASSERT_TRUE(f);
    Carga(f, 1);
    f->chkOrdenPagada->click();
    f->txtFecha->setText(QDate::currentDate().addDays(3));
    f->btnGRABAR->click();
    EXPECT_EQ(f->txtFecha->Text().toDate(), QDate::currentDate());
    EXPECT_EQ(Marcas(), 0);
    f->close();
}

// With invoice capture on, the invoices must add up to the receipt's total to the cent: 1000 +
// 234.49 = 1,234.49 against 1,234.50 is refused, and the invoice frame is left in view. Receipt 5
// completes the 10 of order 900 (6 + 4) and still loads as partial, since it does not cover the
// order alone.
TEST_P(VentanaSolicitudPago, TotalDeFacturasDistintoNoGraba)
{
    Parametros().PAR_CapturaFacturas = true;
    ReciboOrden(5, 900, "4", "1234.50", "0");
    Ejecuta(QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_Importe) "
                           "VALUES (1, 5, 'F-1', 1000), (1, 5, 'F-2', 234.49)"));
    DialogosGuionados d;
    frmEntSolicPago* f = Abre();
    ASSERT_TRUE(f);
    Carga(f, 5);
    EXPECT_EQ(f->TOTAL->text(), QStringLiteral("1,234.50"));
    EXPECT_EQ(f->lblTotalFac->text(), QStringLiteral("1,234.49"));
    f->chkOrdenPagada->click();
    f->txtFecha->setText(QDate::currentDate());
    f->btnGRABAR->click();
    EXPECT_EQ(d.Textos(), QStringList{entradas::textos::kTotalFacturasSolicitud});
    EXPECT_TRUE(f->fraFacturas->isVisibleTo(f));
    EXPECT_TRUE(f->btnGRABAR->isEnabled());
    EXPECT_EQ(Marcas(), 0);
    // Invoices adding up to the total: written.
    Ejecuta(QStringLiteral("UPDATE CXP_DetalleFacturas SET CXP_Importe = 234.50 WHERE CXP_Factura = 'F-2'"));
    d.Limpia();
    // The receipt is loaded again after the invoice changes, now 1000 + 234.50 = 1,234.50, and the
    // box and date are filled in afresh.
    Carga(f, 5);
    f->chkOrdenPagada->click();
    f->txtFecha->setText(QDate::currentDate());
    f->btnGRABAR->click();
    EXPECT_TRUE(d.Textos().isEmpty()) << d.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Marcas(), 1);
    f->close();
}

TEST_P(VentanaSolicitudPago, TotalQueNoCabeSeAvisaYNoGraba)
{
    // Ten lines of 99 trillion: the figures past the money type are shown blank. Loading tells so
    // once, and Grabar says why it writes nothing, keeping the receipt on screen.
    std::vector<LineaEntradaPrueba> lineas(10, LineaEntradaPrueba{"A1", "1", "99999999999999", "99999999999999", "0"});
    // The lines add up to 999,999,999,999,990. Entrada is called directly because ReciboOrden
    // writes a single line.
    Entrada(7, "A", kNacional, lineas);
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaCompra SET COC_Folio = 900, CEC_Descuento1 = 0 WHERE CEC_Folio = 7"));
    DialogosGuionados d;
    frmEntSolicPago* f = Abre();
    ASSERT_TRUE(f);
    Carga(f, 7);
    EXPECT_TRUE(f->TOTAL->text().isEmpty());
    EXPECT_EQ(d.Textos(), QStringList{textos_importes::kTotalExcedido});
    // Clearing here separates the notice given on loading from the one Grabar gives, so each is
    // checked to appear once.
    d.Limpia();
    f->chkOrdenPagada->click();
    f->rtxtbox1[campo::kReferencia]->setText(QStringLiteral("F-7"));
    f->txtFecha->setText(QDate::currentDate());
    f->btnGRABAR->click();
    EXPECT_EQ(d.Textos(), QStringList{entradas::textos::kTotalExcede});
    EXPECT_EQ(f->rtxtbox1[campo::kFolio]->text(), QStringLiteral("7"));
    EXPECT_TRUE(f->btnGRABAR->isEnabled());
    EXPECT_EQ(Marcas(), 0);
    EXPECT_EQ(Parcialidades(), 0);
    f->close();
}

TEST_P(VentanaSolicitudPago, ReporteEscribeLasListasAplicadas)
{
    DialogosGuionados d;
    auto* r = qobject_cast<ReporteEntradaCompra*>(
        AbreForma(QStringLiteral("ReporteEntradaCompra"), QStringLiteral("RepInvfisico3"), {}, Presentacion::Propia));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->windowTitle(), QStringLiteral("Reporte de Entradas Por Compra"));
    EXPECT_TRUE(r->optEstatus[0]->isChecked());
    EXPECT_TRUE(r->Option1[1]->isChecked());
    r->sText1[1]->setText(QDate(2026, 11, 1));
    r->sText1[0]->setText(QStringLiteral("9-7"));
    // This text is not a list of codes, so printing stops with one message. Field 0 keeps 9-7 as
    // typed: while one list is refused, the others are not written back either.
    r->sText1[5]->setText(QStringLiteral("1) OR (1=1"));
    r->IMPRIMIR->click();
    ASSERT_EQ(d.mostrados.size(), 1u);
    EXPECT_EQ(r->sText1[0]->TextoSinFormato(), QStringLiteral("9-7"));
    // With the refused list emptied the print goes ahead, and the reversed range 9-7 is applied
    // and shown as 7-9.
    r->sText1[5]->setText(QString());
    d.Limpia();
    r->IMPRIMIR->click();
    // No receipt of 7 to 9 exists: the notice, and the list as applied.
    EXPECT_EQ(d.Textos(), QStringList{entradas::textos::kSinEntradas});
    EXPECT_EQ(r->sText1[0]->TextoSinFormato(), QStringLiteral("7-9"));
    r->close();
}

PROVEXA_INSTANCIA_MOTORES(VentanaSolicitudPago);

}  // namespace
}  // namespace provexa::pruebas
