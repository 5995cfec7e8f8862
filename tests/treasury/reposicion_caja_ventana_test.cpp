// The cash-office replenishment window as a user on a 1366x768 screen drives it: days chosen
// and given back, a day of 0.00 and a day listed twice, Generar, the stored replenishment shown
// read-only, its cancellation, the "Para abono" tick by company, and a window whose days were
// replenished by another workstation meanwhile.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <optional>
#include <vector>

#include "base_caja_pagadora.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "treasury/caja/reposicion_caja.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/frm_caja_pagadora_reposicion.h"
#include "treasury/pagos/cheque.h"
#include "treasury/pagos/poliza_pago.h"

namespace provexa::pruebas {
namespace {

using caja::frmCajaPagadoraReposicion;
using namespace caja::textos_reposicion;
using namespace pagos::textos_cheque;

// The work's user, whom the audit entries name.
constexpr long kUsuarioReposicionVentana = 7;

// The tests type, tab and double-click as a user would, answer dialogs from a queue filled
// beforehand, and then compare the lists on screen with the rows in both databases.
class VentanaReposicionCaja : public PruebaCajaPagadora {
protected:
    void SetUp() override
    {
        PruebaCajaPagadora::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Besides the paid days, a day of 0.00.
        DiasPagadosCaja();
        // The seeding can fail fatally too, and that only returns from the helper, so it is tested
        // again before the insert.
        if (HasFatalFailure()) return;
        // Dated after the other waiting days, so it is the last row when the window lists them by
        // date.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral(
            "INSERT INTO CXP_CajaPagadoraPago (CJP_Fecha, CJP_TipoPoliza, CJP_NoPoliza, CJP_CtaCaja, CJP_Total, "
            "CJP_Estatus) VALUES ('2026-04-12 00:00:00', '', 0, '', 0, '')")));
        // The window is opened by name through AbreForma, so its registration must come first.
        RegistraFormasTesoreria();
        gUsuarioContable = 1;
        CargaAnchosDePrueba();
    }
    frmCajaPagadoraReposicion* AbreReposicion()
    {
        // The cast gives null when the window did not open or is of another class; callers assert
        // on the result before using it.
        auto* f = qobject_cast<frmCajaPagadoraReposicion*>(AbreForma(
            QStringLiteral("frmCajaPagadoraReposicion"), QStringLiteral("CAJAREPOSICION"), {}, Presentacion::Propia));
        if (f) {
            f->resize(1340, 700);
            f->show();
            // Qt gives keyboard focus to a widget only in the active window. Without this the
            // setFocus calls and the field-leaving logic that follows typed text might not run.
            QApplication::setActiveWindow(f);
        }
        return f;
    }
    // Replaces the field's content and leaves it with Tab, since leaving a field is what makes the
    // window react, for example by listing the days after the folio.
    static void TecleaReposicion(QLineEdit* campo, const QString& texto)
    {
        campo->setFocus();
        campo->selectAll();
        // keyClicks with an empty text sends no key, so the selected content is erased with
        // Backspace instead.
        if (texto.isEmpty()) QTest::keyClick(campo, Qt::Key_Backspace);
        else QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
    }
    // Mouse events go to the viewport, which is where Qt item views receive them. The position is
    // taken from the row's first cell, so the row has to be laid out and visible.
    static void DobleClicReposicion(pagos::RejillaLista* rejilla, int fila)
    {
        const QRect celda = rejilla->visualRect(rejilla->model()->index(fila, 0));
        QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, celda.center());
        QTest::mouseDClick(rejilla->viewport(), Qt::LeftButton, {}, celda.center());
    }
    // Fecha|Importe of each listed day.
    static QStringList DiasDe(pagos::ListaDocumentos& lista)
    {
        QStringList l;
        // Rows hold a further column that the comparison leaves out; value() gives an empty string
        // if a column is missing.
        for (const QStringList& r : lista.Renglones()) l << r.value(0) + QLatin1Char('|') + r.value(1);
        return l;
    }
    // The bank, the cash office's account and the concept, as typed.
    static void Cuentas(frmCajaPagadoraReposicion* f)
    {
        // The bank's segments are typed short, 1102, 1 and 1, and the stored account is 1102 01
        // 001, so this also covers the window's padding with zeros.
        const QStringList banco{QStringLiteral("1102"), QStringLiteral("1"), QStringLiteral("1")};
        const QStringList caja{QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("001")};
        for (int i = 0; i < 3; ++i) TecleaReposicion(f->txtCtaBanco[i], banco[i]);
        for (int i = 0; i < 3; ++i) TecleaReposicion(f->txtCtaProveedor[i], caja[i]);
        // Typed in lower case on purpose: the window is expected to show it in capitals.
        TecleaReposicion(f->txtConcepto, QStringLiteral("reposicion de abril"));
    }
    QStringList EstadosDias()
    {
        return FilasCaja(QStringLiteral("SELECT CJP_Estatus, CJP_NoPoliza, CJP_CtaCaja FROM CXP_CajaPagadoraPago ORDER "
                                        "BY CJP_Fecha"));
    }
};

// One long session in which each step starts from the lists left by the previous one. Row numbers
// passed to the double clicks depend on that order, because chosen days leave the list and
// returned ones are added at its end.
TEST_P(VentanaReposicionCaja, EligeGeneraMuestraYCancela)
{
    // QPointer becomes null if the window is destroyed during the test, and the delete at the end
    // then does nothing.
    QPointer<frmCajaPagadoraReposicion> f = AbreReposicion();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->txtFolio->CurrentText(), QStringLiteral("1"));
    EXPECT_TRUE(f->chkParaAbono->isChecked());
    EXPECT_FALSE(f->btnCancelar->isEnabled());
    // Nothing is listed on opening; the days appear once the folio field is left.
    EXPECT_TRUE(f->PorReponer().Renglones().empty());
    // Cuentas indexes three segments, so a different count must stop the test here.
    ASSERT_EQ(f->txtCtaProveedor.size(), 3);

    // Leaving the folio lists the days not yet replenished.
    TecleaReposicion(f->txtFolio, QStringLiteral("1"));
    EXPECT_EQ(DiasDe(f->PorReponer()), (QStringList{QStringLiteral("10/04/2026|350.26"),
                                                    QStringLiteral("11/04/2026|200.50"),
                                                    QStringLiteral("12/04/2026|.00")}));
    // The day of 0.00 is not chosen; the others are, and one goes back and comes again.
    DobleClicReposicion(f->fg, 2);
    // The double click on the day of 0.00 at row 2 is ignored, so that day also keeps its place
    // below the others.
    EXPECT_TRUE(f->Elegidos().Renglones().empty());
    DobleClicReposicion(f->fg, 0);
    // Row 0 again, because the first day left the list and 11/04 moved up into its place.
    DobleClicReposicion(f->fg, 0);
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("550.76"));
    // No keeps the day chosen and Yes gives it back, so the total goes from 550.76 to 200.50 on
    // the second double click.
    dialogos.respuestas = {Respuesta::No, Respuesta::Si};
    DobleClicReposicion(f->fgPagados, 0);
    EXPECT_EQ(f->Elegidos().Renglones().size(), 2u);
    DobleClicReposicion(f->fgPagados, 0);
    EXPECT_EQ(dialogos.Textos(), (QStringList{kQuitarDia, kQuitarDia}));
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("200.50"));
    EXPECT_EQ(DiasDe(f->PorReponer()).last(), QStringLiteral("10/04/2026|350.26"));
    // The list now holds 12/04 and then the returned 10/04, so row 1 is the day of 350.26.
    DobleClicReposicion(f->fg, 1);
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("550.76"));
    // A day listed twice is refused and still leaves the list.
    dialogos.Limpia();
    // 11/04 is already chosen, so listing it again sets up the duplicate. Its row goes away while
    // the total stays at 550.76, which shows it was not added twice.
    f->PorReponer().Agrega({QStringLiteral("11/04/2026"), QStringLiteral("200.50"), QStringLiteral("1")});
    const int filas = int(f->PorReponer().Renglones().size());
    DobleClicReposicion(f->fg, filas - 1);
    EXPECT_EQ(dialogos.Textos(), QStringList{kDiaAgregado});
    EXPECT_EQ(int(f->PorReponer().Renglones().size()), filas - 1);
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("550.76"));

    Cuentas(f);
    EXPECT_EQ(f->txtCheque->CurrentText(), QStringLiteral("150"));
    EXPECT_EQ(f->lblCuentaProveedor->text(), QStringLiteral("PAPELERIA Y ARTICULOS DE ESCRITORIO"));
    // The beneficiary was never typed: it is proposed from the name of the cash office's account.
    EXPECT_EQ(f->txtBeneficiario->CurrentText(), QStringLiteral("PAPELERIA Y ARTICULOS DE ESCRITORIO"));
    EXPECT_EQ(f->txtConcepto->CurrentText(), QStringLiteral("REPOSICION DE ABRIL"));
    QApplication::processEvents();
    if (!EsPostgres()) CapturaCaja(f, QStringLiteral("frmCajaPagadoraReposicion-nueva"));
    // Read before the click, because Generar clears the window for the next replenishment.
    const QString numero = f->txtNumero->CurrentText();
    dialogos.Limpia();
    f->btnGenerar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kGenerada});
    // The two chosen days share the new entry number and account. The first row belongs to entry
    // 3, and the day of 0.00 stays unclaimed.
    EXPECT_EQ(EstadosDias(), (QStringList{QStringLiteral("P|3|1101 01"), QStringLiteral("P|") + numero +
                                              QStringLiteral("|5101 01 001"),
                                          QStringLiteral("P|") + numero + QStringLiteral("|5101 01 001"),
                                          QStringLiteral("|0|")}));
    // The total is compared in whole cents, 550.76 as 55076.
    EXPECT_EQ(FilasCaja(QStringLiteral("SELECT CPR_NoCheque, CPR_CtaBanco, CPR_Beneficiario, CPR_ParaAbono, "
                                       "CAST(CPR_Total * 100 AS INTEGER) FROM CXP_CajaPagadoraReposicion")),
              QStringList{QStringLiteral("150|1102 01 001|PAPELERIA Y ARTICULOS DE ESCRITORIO|1|55076")});
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT FOLIO FROM BANCOS")).toInt(), 151);
    // Cleared for the next one of the same bank: only the day of 0.00 is left to replenish.
    EXPECT_EQ(f->txtFolio->CurrentText(), QStringLiteral("2"));
    EXPECT_EQ(f->txtCheque->CurrentText(), QStringLiteral("151"));
    EXPECT_EQ(DiasDe(f->PorReponer()), QStringList{QStringLiteral("12/04/2026|.00")});
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("0.00"));

    // Folio 1 shown read-only; its days stay as saved; Generar finds its entry written.
    TecleaReposicion(f->txtFolio, QStringLiteral("1"));
    EXPECT_FALSE(f->txtConcepto->isEnabled());
    EXPECT_FALSE(f->fg->isEnabled());
    EXPECT_TRUE(f->btnCancelar->isEnabled());
    EXPECT_FALSE(f->lblCancelado->isVisible());
    EXPECT_EQ(f->lblCuentaProveedor->text(), QStringLiteral("PAPELERIA"));
    EXPECT_EQ(DiasDe(f->Elegidos()),
              (QStringList{QStringLiteral("10/04/2026|350.26"), QStringLiteral("11/04/2026|200.50")}));
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("550.76"));
    dialogos.Limpia();
    // A day of a stored replenishment cannot be given back: the double click does not even ask.
    DobleClicReposicion(f->fgPagados, 0);
    EXPECT_TRUE(dialogos.mostrados.empty());
    QApplication::processEvents();
    if (!EsPostgres()) CapturaCaja(f, QStringLiteral("frmCajaPagadoraReposicion"));
    // Generar still answers on a stored replenishment, but it reports the existing entry and adds
    // no second row.
    f->btnGenerar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_poliza_pago::kYaExiste});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CajaPagadoraReposicion")).toInt(), 1);

    // Cancelled: the days are offered again; shown again it is marked and refuses both buttons.
    TecleaReposicion(f->txtFolio, QStringLiteral("1"));
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    f->btnCancelar->click();
    // The rest of the text names the entry and its date, which vary with the number the window
    // proposed.
    EXPECT_TRUE(dialogos.Textos().last().startsWith(QStringLiteral("Cheque cancelado con éxito.")));
    EXPECT_EQ(EstadosDias().mid(1), (QStringList{QStringLiteral("|0|"), QStringLiteral("|0|"), QStringLiteral("|0|")}));
    // The two returned days and the day of 0.00.
    EXPECT_EQ(f->PorReponer().Renglones().size(), 3u);
    TecleaReposicion(f->txtFolio, QStringLiteral("1"));
    EXPECT_TRUE(f->lblCancelado->isVisible());
    dialogos.Limpia();
    f->btnCancelar->click();
    EXPECT_TRUE(dialogos.mostrados.empty());
    f->btnGenerar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kCancelado});
    delete f;
}

// The window chooses both days while they are free, and one is then claimed elsewhere. Generar
// must refuse the whole replenishment, including 10/04, which nobody else took.
TEST_P(VentanaReposicionCaja, DiasRepuestosEnOtraEstacionRechazanElGuardado)
{
    QPointer<frmCajaPagadoraReposicion> f = AbreReposicion();
    ASSERT_TRUE(f);
    TecleaReposicion(f->txtFolio, QStringLiteral("1"));
    DobleClicReposicion(f->fg, 0);
    DobleClicReposicion(f->fg, 0);
    Cuentas(f);

    // Another workstation replenishes the day of 11/04 meanwhile.
    caja::DatosReposicion otra;
    otra.folio = 1;
    otra.fecha = QDate(2026, 4, 20);
    otra.tipoPoliza = QStringLiteral("E");
    otra.numeroPoliza = 90;
    otra.ctaBanco = QStringLiteral("1102 01 001");
    otra.numeroCheque = 300;
    otra.ctaCaja = QStringLiteral("5101 01 002");
    otra.beneficiario = QStringLiteral("CAJA");
    const std::optional<std::vector<caja::DiaReposicion>> porReponer = caja::DiasPorReponer(con);
    ASSERT_TRUE(porReponer);
    // Only the day of 11/04 is claimed, so its amount is the whole total.
    for (const caja::DiaReposicion& d : *porReponer)
        if (d.fecha == QDate(2026, 4, 11)) {
            otra.dias.push_back(d);
            otra.total = d.importe;
        }
    // Saved on a second connection and without Generar. The names and the accounting user are left
    // blank, which the save itself accepts.
    ASSERT_EQ(caja::GuardaReposicion(ContextoSesion(base->Abre(), contable, gEmpClave, kUsuarioReposicionVentana), otra).estado, caja::ResultadoGuardaReposicion::Estado::Guardado);

    dialogos.Limpia();
    f->btnGenerar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kDiaYaRepuesto});
    // The single detail row is the other workstation's; the refused window left none.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CajaPagadoraReposicionDet")).toInt(), 1);
    // The other workstation's save took its number; the refused one took none.
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT FOLIO FROM BANCOS")).toInt(), 301);
    // The days are listed afresh, without the one replenished elsewhere.
    EXPECT_TRUE(f->Elegidos().Renglones().empty());
    EXPECT_EQ(DiasDe(f->PorReponer()),
              (QStringList{QStringLiteral("10/04/2026|350.26"), QStringLiteral("12/04/2026|.00")}));
    delete f;
}

TEST_P(VentanaReposicionCaja, ParaAbonoSegunLaEmpresa)
{
    // The first two names differ just in letter case and expect opposite ticks, so the comparison
    // with the company's name must respect case.
    const struct {
        const char* empresa;
        bool paraAbono;
    } casos[] = {{"MUNICIPIO DE Quendara", false}, {"MUNICIPIO DE QUENDARA", true}, {"MUNICIPIO DE PRUEBA", true}};
    for (const auto& c : casos) {
        const QString empresa = QString::fromUtf8(c.empresa);
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_Nombre = ? WHERE EMP_Clave = ?"),
                                 {empresa, gEmpClave}));
        // An UPDATE that matches no row still succeeds, so the company is inserted when it does
        // not exist yet.
        if (Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Empresa WHERE EMP_Clave = ?"), {gEmpClave}).toInt() == 0) {
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (?, ?)"),
                                     {gEmpClave, empresa}));
        }
        // Opened after the name is stored, because the tick is checked as the window comes up,
        // with nothing typed. Deleting the window at the end of each pass makes the next one start
        // afresh.
        QPointer<frmCajaPagadoraReposicion> f = AbreReposicion();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->chkParaAbono->isChecked(), c.paraAbono) << c.empresa;
        delete f;
    }
}

PROVEXA_INSTANCIA_MOTORES(VentanaReposicionCaja);

}  // namespace
}  // namespace provexa::pruebas
