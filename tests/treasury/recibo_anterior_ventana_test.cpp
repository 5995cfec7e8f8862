// The earlier official receipt window, headless: opening on a new receipt with a reserved folio
// and its nine-column grid, a receipt typed with two lines and saved, loaded back by its folio and
// cancelled; the capture modes from the reference field; the budget line below the header's
// levels by account only.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "../budget/base_contable.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/vd_frm_recibo_sol_pago.h"
#include "treasury/procedimientos_tesoreria.h"
#include "treasury/reportes/lineas_reportes.h"
#include "ui/forms/btn_barra.h"
#include "support/claves_prueba.h"

namespace provexa::pruebas {
namespace {

using namespace recibos;
using controles::sText;

// Sends real key events, so the field's own handlers run as they would for a user. The selection
// makes the typed text replace the old one, and the final Return ends the entry.
void TecleaCampoAnterior(QLineEdit* campo, const QString& texto)
{
    campo->setFocus();
    campo->selectAll();
    // keyClicks with an empty text sends no key at all, so emptying a field takes a Backspace over
    // the selection.
    if (texto.isEmpty()) QTest::keyClick(campo, Qt::Key_Backspace);
    else QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
}

// Types one value per cell from wherever the cursor stands, so callers place it first with
// PonCursor or by moving the focus. The Return after each value lets the grid complete the cell
// and choose the next one.
void TecleaRejillaAnterior(catalogos::VistaRejilla* fg, const QStringList& valores)
{
    for (const QString& v : valores) {
        // An empty value sends only the Return, which leaves the grid to fill the cell: the second
        // line of a receipt takes its omitted keys this way.
        if (!v.isEmpty()) QTest::keyClicks(fg, v);
        QTest::keyClick(fg, Qt::Key_Return);
    }
}

// Gives each test the accounting data of PruebaContable plus what this window needs, and owns the
// window a test opens. Every test goes through Abre, so the window is shown, active and registered
// for removal.
class VentanaReciboAnterior : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip or a fatal failure in the base only returns from the base's SetUp. Without this
        // check the code below would go on to use the connection.
        if (IsSkipped() || HasFatalFailure()) return;
        FijaClavesRecibosDePrueba(*con);
        // Registration comes before Abre, which asks for the window by its name.
        RegistraProcedimientosTesoreria();
        RegistraFormasTesoreria();
        gNombreComputadora = QStringLiteral("ESTACION1");
        gUsuarioID = 7;
        CargaAnchosDePrueba();
        // Widths of the four cost-centre levels. With these, typed keys 1, 2, 3 and 1001 become
        // 01, 02, 03 and 01001.
        gLongitudesCCosto = {2, 2, 2, 5};
        // Adds the centres under 01 05 that the second typed line uses, and a budget of 300 for
        // account 5101 01 002, which the test by account only reads back as 300.00.
        EjecutaContable(QStringLiteral("INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) VALUES "
                                       "('01 05', 'EGRESOS', 2, 0), ('01 05 03', 'PAGOS', 3, 1);"
                                       "INSERT INTO Presupuestos (PCTAS, PPTIPO, PPREG, PPVAL01) VALUES "
                                       "('5101 01 002', 'P', 'S', 300)"));
    }
    // The window goes before the base's own teardown. If it was already destroyed the pointer is
    // null, and deleting null does nothing.
    void TearDown() override
    {
        // The next test opens its own window, not this one brought forward.
        delete abierta_.data();
        PruebaContable::TearDown();
    }
    // Returns null when the form isn't created or is of another class, so each test asserts the
    // result before using it.
    VDfrmReciboSolPago* Abre()
    {
        auto* f = qobject_cast<VDfrmReciboSolPago*>(
            AbreForma(QStringLiteral("VDfrmReciboSolPago"), QStringLiteral("mnuCapturaSolicPago"), {}, Presentacion::Propia));
        // Kept before anything else is done with the window, so TearDown removes it even if the
        // test stops at a failed assertion.
        abierta_ = f;
        if (f) {
            // The room the main window leaves a document on a 1366x768 screen.
            f->resize(1340, 640);
            f->show();
            // Qt gives keyboard focus only inside the active window. The hasFocus check and the
            // handlers that depend on focus need this.
            QApplication::setActiveWindow(f);
        }
        return f;
    }
    // Counts the whole table, not one folio, so the expected 1 and 0 hold only while nothing else
    // has reserved a folio.
    int Reservas() { return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_FolioUtilizado")).toInt(); }
    // A null or missing value comes back as an empty text, so a query that finds no row fails the
    // comparison instead of stopping the test.
    QString Texto(const QString& sql) { return Valor(sql).toString().trimmed(); }

private:
    // Becomes null by itself when the window is destroyed, which keeps TearDown from deleting it
    // twice.
    QPointer<VDfrmReciboSolPago> abierta_;
};

TEST_P(VentanaReciboAnterior, AbreConUnReciboNuevoYSuRejillaFija)
{
    QPointer<VDfrmReciboSolPago> f = Abre();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->txtFolio->text(), QStringLiteral("1"));
    EXPECT_TRUE(f->ReciboNuevo);
    // Opening alone takes the reservation, before anything is typed.
    EXPECT_EQ(Reservas(), 1);
    EXPECT_EQ(f->Lineas().Columnas(), 9);
    EXPECT_EQ(f->Lineas().Renglones(), kRenglonesAnterior);
    EXPECT_EQ(f->Lineas().Encabezado(0).titulo, QStringLiteral("U. R."));
    EXPECT_EQ(f->Lineas().Encabezado(8).titulo, QStringLiteral("Saldo"));
    EXPECT_FALSE(f->FG->isColumnHidden(0));
    EXPECT_EQ(f->txtDato[datoant::kNivel2]->maxLength(), 2);
    // The name starts as one space, not as an empty text.
    EXPECT_EQ(f->txtDato[dato::kNombre]->text(), QStringLiteral(" "));
    EXPECT_FALSE(f->txtDato[dato::kPoliza]->isEnabled());
    // A typed folio nobody stored keeps its number for a new receipt, not reserved.
    TecleaCampoAnterior(f->txtFolio, QStringLiteral("40"));
    EXPECT_EQ(f->txtFolio->text(), QStringLiteral("40"));
    // Still 1 and not 2: moving to folio 40 added no reservation.
    EXPECT_EQ(Reservas(), 1);
    // The capture modes: a wrong password keeps the box open, the right one closes it.
    sText* referencia = f->txtDato[dato::kReferencia];
    referencia->setFocus();
    // F9 counts here because the reference field has the focus.
    QTest::keyClick(referencia, Qt::Key_F9);
    // isVisibleTo asks whether the box would show with its window, so the result doesn't depend on
    // what the platform does with the window itself.
    EXPECT_TRUE(f->fraContrasena->isVisibleTo(f));
    f->txtContrasena->setText(QStringLiteral("KtWepuni"));
    QTest::mouseClick(f->btnAceptarContra, Qt::LeftButton);
    // The count of exactly one also proves that the key press and the opening of the box gave no
    // such message.
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kContrasenaIncorrecta), 1);
    EXPECT_TRUE(f->fraContrasena->isVisibleTo(f));
    f->txtContrasena->setText(QStringLiteral("QvLmz"));
    QTest::mouseClick(f->btnAceptarContra, Qt::LeftButton);
    EXPECT_TRUE(f->Modos().modoAnterior);
    EXPECT_TRUE(f->lblAnterior->isVisibleTo(f));
    EXPECT_FALSE(f->fraContrasena->isVisibleTo(f));
    // Emptying "Tipo:" puts "D" back.
    f->chkEjercer->setChecked(true);
    TecleaCampoAnterior(f->txtDato[dato::kTipoPoliza], QStringLiteral("E"));
    EXPECT_EQ(f->lblTipo->text(), QStringLiteral("EGRESOS"));
    TecleaCampoAnterior(f->txtDato[dato::kTipoPoliza], QString());
    EXPECT_EQ(f->txtDato[dato::kTipoPoliza]->text(), QStringLiteral("D"));
    f->Cerrar();
    // Closing without saving gives the reserved folio back, so an abandoned receipt leaves nothing
    // behind.
    EXPECT_EQ(Reservas(), 0);
}

// One receipt goes through its whole life, and each stage works on what the last one left: the
// save stores folio 1, the load reads it, and the cancellation reverses its two lines.
TEST_P(VentanaReciboAnterior, UnReciboTecleadoSeGuardaSeCargaYSeCancela)
{
    QPointer<VDfrmReciboSolPago> f = Abre();
    ASSERT_TRUE(f);
    catalogos::RejillaDatos& g = f->Lineas();
    TecleaCampoAnterior(f->txtDato[dato::kReferencia], QStringLiteral("77"));
    TecleaCampoAnterior(f->txtDato[dato::kUnidadResp], QStringLiteral("tesoreria"));
    TecleaCampoAnterior(f->txtDato[dato::kConcepto], QStringLiteral("PAPELERIA DE ENERO"));
    TecleaCampoAnterior(f->txtDato[dato::kFecha], QStringLiteral("15/01/2026"));
    TecleaCampoAnterior(f->txtDato[dato::kBeneficiario], QStringLiteral("PAPELERA DEL NORTE"));
    // Typed in lower case and kept in capitals, which is also how it is stored later.
    EXPECT_EQ(f->txtDato[dato::kUnidadResp]->text(), QStringLiteral("TESORERIA"));
    TecleaCampoAnterior(f->txtDato[datoant::kNivel1], QStringLiteral("5101"));
    EXPECT_EQ(f->lblCuenta->text(), QStringLiteral("MATERIALES Y SUMINISTROS"));
    EXPECT_FALSE(f->CuentaAcoplada);

    // Two lines typed cell by cell: the figures come when the key is complete.
    f->FG->setFocus();
    g.PonCursor(0, colant::kUR);
    TecleaRejillaAnterior(f->FG, {"1", "2", "3", "1001"});
    // Each key is padded with zeros on the left to the width of its level.
    EXPECT_EQ(g.Valores(0).mid(0, 4), QStringList({"01", "02", "03", "01001"}));
    EXPECT_EQ(f->lblCCosto->text(), QStringLiteral("CAJA GENERAL"));
    EXPECT_EQ(g.Celda(0, colant::kAsignado), QStringLiteral("400.00"));
    // The Return after the fourth key lands on the amount, ready for the next value.
    EXPECT_EQ(g.Col(), colant::kImporte);
    // One cent over the balance is refused; the balance itself is taken.
    const Moneda saldo = TextoAMoneda(g.Celda(0, colant::kSaldo));
    // The refused amount is worked out from the balance on the screen, so it stays one cent over
    // whatever the budget data gives.
    TecleaRejillaAnterior(f->FG, {(*Moneda::Suma(saldo, Moneda::DeDoble(0.01))).Texto()});
    EXPECT_EQ(dialogos.Cuenta(recibos::textos::kNoExistePresupuesto), 1);
    // A refused amount leaves a zero in the cell, not the typed figure.
    EXPECT_EQ(g.Celda(0, colant::kImporte), QStringLiteral("0"));
    // Puts the cursor back on the amount explicitly, so the retry doesn't depend on where the
    // refusal left it.
    g.PonCursor(0, colant::kImporte);
    TecleaRejillaAnterior(f->FG, {QStringLiteral("100.25")});
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("100.25"));
    // Completing the amount moves the cursor down to the next line.
    EXPECT_EQ(g.Fila(), 1);
    g.PonCursor(1, colant::kUR);
    // The two empty values are taken from the line above: "", 5, "", 1002 becomes 01, 05, 03,
    // 01002. The amount of 50 brings the total from 100.25 to 150.25.
    TecleaRejillaAnterior(f->FG, {"", "5", "", "1002", "50"});
    EXPECT_EQ(g.Valores(1).mid(0, 4), QStringList({"01", "05", "03", "01002"}));
    EXPECT_EQ(g.Celda(1, colant::kAsignado), QStringLiteral("300.00"));
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("150.25"));
    // Optional screenshot, written only when the variable names a folder. The file name is the
    // same for every engine, so one engine is left out. A failed save doesn't fail the test.
    if (const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS"); !carpeta.isEmpty() && !EsPostgres())
        f->grab().save(QDir(carpeta).filePath(QStringLiteral("VDfrmReciboSolPago.png")));

    f->Guarda();
    // On failure every message shown so far is printed, since the text of the error tells more
    // than the check.
    EXPECT_TRUE(dialogos.Textos().filter(QStringLiteral("Error")).isEmpty()) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(Texto(QStringLiteral("SELECT SPA_Cuenta || '/' || SPA_Referencia || '/' || SPA_UnidadResp FROM "
                                   "COM_VDReciboSolicPago WHERE SPA_Folio = 1")),
              QStringLiteral("5101/77/TESORERIA"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM COM_VDReciboSolicPagoD")), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT SUM(SPD_ImporteActual) FROM COM_VDReciboSolicPagoD")).toDouble(),
                     150.25);
    // The report table gets one row per line of the receipt. It is the count that the second save
    // must leave unchanged.
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago")), QStringLiteral("2"));
    // A successful save moves straight on to a new receipt with the next folio and an empty grid.
    EXPECT_EQ(f->txtFolio->text(), QStringLiteral("2"));
    EXPECT_EQ(g.Celda(0, colant::kUR), QString());

    // Loaded back by its folio: committed, read-only, the cells from its stored keys.
    TecleaCampoAnterior(f->txtFolio, QStringLiteral("1"));
    EXPECT_TRUE(f->lblComprometido->isVisibleTo(f));
    EXPECT_EQ(f->txtDato[dato::kReferencia]->text(), QStringLiteral("77"));
    EXPECT_EQ(f->txtDato[datoant::kNivel1]->text(), QStringLiteral("5101"));
    EXPECT_EQ(g.Valores(1).mid(0, 4), QStringList({"01", "05", "03", "01002"}));
    EXPECT_EQ(g.Celda(1, colant::kImporte), QStringLiteral("50.00"));
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("150.25"));
    // A committed receipt is locked except for exercising it: the box can still be ticked while
    // the concept can't be edited.
    EXPECT_TRUE(f->chkEjercer->isEnabled());
    EXPECT_FALSE(f->txtDato[dato::kConcepto]->isEnabled());
    // Saved again without exercised data: nothing stored, the status line says why and the
    // receipt stays on the screen.
    f->Guarda();
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago")), QStringLiteral("2"));
    // value() returns an empty text for an index out of range, so if no notice was given the
    // comparison fails instead of reading outside the list.
    EXPECT_EQ(dialogos.avisos.value(dialogos.avisos.size() - 1),
              QStringLiteral("No se guardó el recibo oficial 1: ya está comprometido; para ejercerlo marque \"Saldo "
                             "Ejercido\" y teclee la póliza y la fecha de ejercido."));
    EXPECT_FALSE(f->ReciboNuevo);
    EXPECT_EQ(f->txtFolio->text(), QStringLiteral("1"));

    // Cancelled: its budget given back, a reversing row per line, an empty screen.
    TecleaCampoAnterior(f->txtFolio, QStringLiteral("1"));
    // The answer is queued first because the question is asked inside EliminarRecibo.
    dialogos.respuestas = {Respuesta::Si};
    f->EliminarRecibo();
    EXPECT_EQ(Texto(QStringLiteral("SELECT SPA_Estatus FROM COM_VDReciboSolicPago WHERE SPA_Folio = 1")),
              QStringLiteral("B"));
    // The reversal adds negative rows and keeps the originals, so two negative rows match the two
    // lines.
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago WHERE QPC_Comprometido < 0")),
              QStringLiteral("2"));
    // Unlike a save, a cancellation leaves the folio blank and doesn't propose the next one.
    EXPECT_EQ(f->txtFolio->text(), QString());
    EXPECT_FALSE(f->lblComprometido->isVisibleTo(f));
}

// A stored receipt whose lines sum past the money type loads with its total blank and told once,
// never the total short of a line.
TEST_P(VentanaReciboAnterior, UnReciboCuyoTotalNoCabeSeCargaConElTotalEnBlanco)
{
    // The rows go directly into the tables, because this receipt is meant to test loading and not
    // typing.
    const QString encabezado = QStringLiteral(
        "INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_Referencia, SPA_Estatus, SPA_FechaComprometido, "
        "SPA_UnidadResp, SPA_Concepto, SPA_Nombre, SPA_Beneficiario, SPA_Cuenta) VALUES (5, 55, '', ?, 'TESORERIA', "
        "'OBRA', 'OBRA', 'CONSTRUCTORA', '5101')");
    ASSERT_EQ(con->EjecutaCambio(encabezado, {QDate(2026, 1, 15).startOfDay()}), 1);
    const QString linea = QStringLiteral(
        "INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, SPD_Partida, "
        "SPD_ImporteActual) VALUES (5, ?, '5101 01 002', '01 02 03 01001', '002', 99999999999999)");
    // Ten lines of 99,999,999,999,999 add up to 999,999,999,999,990. Each fits alone; only their
    // sum doesn't.
    for (int renglon = 1; renglon <= 10; ++renglon) ASSERT_EQ(con->EjecutaCambio(linea, {renglon}), 1);
    QPointer<VDfrmReciboSolPago> f = Abre();
    ASSERT_TRUE(f);
    // Clears whatever opening the window reported, so the count below covers the load alone.
    dialogos.Limpia();
    TecleaCampoAnterior(f->txtFolio, QStringLiteral("5"));
    EXPECT_EQ(f->txtDato[dato::kReferencia]->text(), QStringLiteral("55"));
    // Stored lines number from 1 and grid rows from 0, so row 9 is the tenth line: all of them
    // loaded in spite of the total.
    EXPECT_EQ(f->Lineas().Celda(9, colant::kImporte), QStringLiteral("99,999,999,999,999.00"));
    EXPECT_EQ(f->lblTOTAL->text(), QString());
    EXPECT_EQ(dialogos.Cuenta(reportes_tesoreria::kTotalesExcedidos), 1) << dialogos.Textos().join('|').toStdString();
    if (const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS"); !carpeta.isEmpty() && !EsPostgres())
        f->grab().save(QDir(carpeta).filePath(QStringLiteral("VDfrmReciboSolPagoTotalEnBlanco.png")));
}

TEST_P(VentanaReciboAnterior, PorCuentaLaLineaEmpiezaBajoLosNivelesDelEncabezado)
{
    // Set before the window opens, since the hidden columns are checked as soon as it does.
    Parametros().EMP_PttosValidarSoloCuenta = true;
    Parametros().EMP_PttosNivelLineaenCuenta = 3;
    // By account only the item is padded to the second cost-centre level's width.
    gLongitudesCCosto = {2, 3, 2, 5};
    QPointer<VDfrmReciboSolPago> f = Abre();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->FG->isColumnHidden(colant::kUR));
    EXPECT_TRUE(f->FG->isColumnHidden(colant::kDpto));
    TecleaCampoAnterior(f->txtDato[dato::kReferencia], QStringLiteral("5"));
    TecleaCampoAnterior(f->txtDato[dato::kUnidadResp], QStringLiteral("X"));
    TecleaCampoAnterior(f->txtDato[dato::kConcepto], QStringLiteral("X"));
    TecleaCampoAnterior(f->txtDato[dato::kFecha], QStringLiteral("15/01/2026"));
    TecleaCampoAnterior(f->txtDato[dato::kBeneficiario], QStringLiteral("X"));
    TecleaCampoAnterior(f->txtDato[datoant::kNivel1], QStringLiteral("5101"));
    TecleaCampoAnterior(f->txtDato[datoant::kNivel2], QStringLiteral("1"));
    EXPECT_EQ(f->txtDato[datoant::kNivel2]->text(), QStringLiteral("01"));
    // The label follows the deepest level typed: with 01 added it names account 5101 01, no longer
    // 5101.
    EXPECT_EQ(f->lblCuenta->text(), QStringLiteral("MATERIALES DE OFICINA"));
    // The line's level is 3: entering it sends the cursor to the grid's item.
    f->txtDato[datoant::kNivel3]->setFocus();
    EXPECT_TRUE(f->FG->hasFocus());
    EXPECT_EQ(f->Lineas().Col(), colant::kPartida);
    // With the cost-centre columns out of use, a line is just the item and its amount.
    TecleaRejillaAnterior(f->FG, {"002", "20"});
    EXPECT_EQ(f->lblCCosto->text(), QStringLiteral("ARTICULOS DE LIMPIEZA"));
    // Header levels 5101 and 01 plus item 002 make account 5101 01 002, whose budget of 300 was
    // inserted in SetUp.
    EXPECT_EQ(f->Lineas().Celda(0, colant::kAsignado), QStringLiteral("300.00"));
    f->Guarda();
    // COALESCE is needed because joining a null makes the whole text null. The empty middle part
    // of the expected value shows that no cost centre was stored.
    EXPECT_EQ(Texto(QStringLiteral("SELECT SPD_Cuenta || '/' || COALESCE(SPD_CCosto, '') || '/' || SPD_Partida FROM "
                                   "COM_VDReciboSolicPagoD")),
              QStringLiteral("5101 01 002//002"));
}

// Runs every test above once per database engine, which is why the SQL in them has to be valid on
// each.
PROVEXA_INSTANCIA_MOTORES(VentanaReciboAnterior);

}  // namespace
}  // namespace provexa::pruebas
