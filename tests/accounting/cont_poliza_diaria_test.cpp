// The daily journal-entry dialog: its fields, help texts, tools and resets for each of the four
// kinds, the journal-type name, the digits of the user field, a run from the fields (reset after
// it, fields kept after a failure), and the window on a 1366x768 screen; a picture of it is
// written when PROVEXA_CAPTURAS names a folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QToolBar>

#include "../budget/base_contable.h"
#include "pantalla_polizas.h"
#include "accounting/forms/cont_poliza_diaria.h"
#include "accounting/forms/formas_contabilidad.h"
#include "accounting/polizas_diarias.h"
#include "accounting/procedimientos_contabilidad.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Drives the dialog through its real widgets and tools, and judges it by field texts, labels, the
// messages collected in dialogos and the rows written to the accounting database. SetUp has to
// register the procedures and forms, fill the entry catalogue and set the session user before a
// dialog is built, because the tests compare the opening values with that state. Help texts arrive
// through a callback that stores the latest one in ayuda, and TearDown takes that callback away
// again. Most steps inside a test share one dialog, so their order matters.
class ContPolizaDiariaForma : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip in the base SetUp returns from that function only, so it is asked for again here
        // before the connection is used.
        if (IsSkipped()) return;
        RegistraProcedimientosContabilidad();
        RegistraFormasContabilidad();
        CatalogoDePolizas();
        // Differs from the 1 that TearDown restores, so a user field showing "4" proves that it
        // was filled from the session and not from a fixed default.
        gUsuarioContable = 4;
        controles::InstalaLineaAyuda([this](const QString& t) { ayuda = t; });
        // The commitment run in GenerarDesdeLosCamposYReiniciar needs this row of type 1, and the
        // same test deletes it later to provoke a failed day.
        Ejecuta(QStringLiteral("INSERT INTO CON_CuentasOrdenPoliza (CCO_Tipo, CCO_CuentaCargo, CCO_CuentaAbono) VALUES "
                               "(1, '8201 01', '8202 01')"));
    }
    void TearDown() override
    {
        // The installed lambda holds this fixture's pointer, so it must be gone before the fixture
        // is destroyed.
        controles::InstalaLineaAyuda({});
        gUsuarioContable = 1;
        PruebaContable::TearDown();
    }
    // Looks the action up by object name under the tool bar and gives null when there is none.
    QAction* Herramienta(ContPolizaDiaria* f, const char* nombre)
    {
        return f->Barra->findChild<QAction*>(QString::fromLatin1(nombre));
    }
    // Types into a field as the user does and leaves it with Enter.
    static void Escribe(controles::sText* t, const QString& texto)
    {
        t->setFocus();
        // With everything selected, the first key replaces the old text. An empty texto sends no
        // key and would leave the old text standing, so the emptying case below presses Delete
        // itself.
        t->selectAll();
        QTest::keyClicks(t, texto);
        QTest::keyClick(t, Qt::Key_Return);
    }

    QString ayuda;
};

// Opens each kind by its registered name first, then walks a single commitment dialog through
// tools, help, defaults, reset and typing.
TEST_P(ContPolizaDiariaForma, LasCuatroClasesCamposYHerramientas)
{
    // caption is the window title and encabezado the heading inside the window; they differ only
    // for Cont_PolizaCtasOrdenEjercido.
    struct Caso {
        const char* forma;
        const char* caption;
        const char* encabezado;
    };
    // The memorandum-account and exercised kinds keep the captions their users know.
    const Caso casos[] = {
        {"Cont_PolizaCompromiso", "Generación de póliza de Compromiso", "Generación de póliza de Compromiso"},
        {"Cont_PolizaCtasOrden", "Generación de póliza de Pagado", "Generación de póliza de Pagado"},
        {"Cont_PolizaCtasOrdenEjercido", "Generación de póliza de Cuentas de Orden", "Generación de póliza de Ejercido"},
        {"Cont_PolizaPagado", "Generación de póliza de Pagado", "Generación de póliza de Pagado"},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(FormaRegistrada(QString::fromLatin1(c.forma)));
        QPointer<QWidget> w = AbreForma(QString::fromLatin1(c.forma));
        auto* f = qobject_cast<ContPolizaDiaria*>(w.data());
        ASSERT_TRUE(f) << c.forma;
        EXPECT_EQ(f->objectName(), QString::fromLatin1(c.forma));
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f->Encabezado1->Caption(), QString::fromUtf8(c.encabezado));
        f->close();
        // No event loop runs in the test, so a deletion requested by the close is carried out
        // here, before the next kind opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    auto* f = new ContPolizaDiaria(ClasePolizaCuentasOrden(ClaseCuentasOrden::Compromiso));
    f->show();
    // Fields receive focus events only in the active window, and the help texts checked below
    // depend on them.
    QApplication::setActiveWindow(f);
    EXPECT_EQ(f->Barra->windowTitle(), QStringLiteral("Botones"));
    const struct {
        const char* nombre;
        const char* tip;
        QKeySequence tecla;
    } herramientas[] = {{"Nuevo", "Nuevo (Ctrl+N)", QKeySequence(QStringLiteral("Ctrl+N"))},
                        {"Generar", "Generar (Ctrl+G)", QKeySequence(QStringLiteral("Ctrl+G"))},
                        {"Salir", "Salir (Ctrl+S)", QKeySequence(QStringLiteral("Ctrl+S"))}};
    for (const auto& h : herramientas) {
        QAction* a = Herramienta(f, h.nombre);
        ASSERT_TRUE(a) << h.nombre;
        EXPECT_EQ(a->toolTip(), QString::fromLatin1(h.tip));
        EXPECT_EQ(a->shortcut(), h.tecla);
    }
    // The texts are compared exactly, including the trailing space in the help of the user field.
    const struct {
        controles::sText* campo;
        const char* ayuda;
    } campos[] = {{f->txtTipo, "Tipo de póliza (1 caracter) <F3> Buscar"},
                  {f->txtNumero, "Numero de póliza (Numérico)"},
                  {f->txtConcepto, "Concepto general de la póliza (200 Caracteres)"},
                  {f->txtUsuario, "No. de usuario en Vantrel "},
                  {f->txtFechaIni, "Fecha de inicio de los movimientos (DD/MM/AAAA)"},
                  {f->txtFechaFin, "Fecha de final de los movimientos (DD/MM/AAAA)"}};
    for (const auto& c : campos) {
        // The callback runs within setFocus, so ayuda can be compared at once without processing
        // events.
        c.campo->setFocus();
        EXPECT_EQ(ayuda, QString::fromUtf8(c.ayuda)) << c.campo->objectName().toStdString();
    }
    // Design values and the reset.
    EXPECT_EQ(f->txtTipo->text(), QStringLiteral("D"));
    EXPECT_EQ(f->lblTipo->text(), QStringLiteral("DIARIO"));
    EXPECT_FALSE(f->lblMensajeDes->isVisible());
    EXPECT_EQ(f->txtUsuario->text(), QStringLiteral("4"));
    EXPECT_EQ(f->txtFechaIni->Text().toDate(), QDate::currentDate());
    EXPECT_EQ(f->txtFechaFin->Text().toDate(), QDate::currentDate());
    EXPECT_TRUE(f->txtNumero->text().isEmpty());
    // Each field is moved off its default first, so that Nuevo has something visible to undo: 15
    // becomes empty, 9 becomes 4 and the 2020 date becomes today.
    f->txtNumero->setText(15);
    f->txtConcepto->setText(QStringLiteral("ALGO"));
    f->txtUsuario->setText(9);
    f->txtFechaIni->setText(QDate(2020, 1, 1));
    f->txtTipo->setText(QStringLiteral("E"));
    Herramienta(f, "Nuevo")->trigger();
    EXPECT_TRUE(f->txtNumero->text().isEmpty());
    EXPECT_TRUE(f->txtConcepto->text().isEmpty());
    EXPECT_EQ(f->txtUsuario->text(), QStringLiteral("4"));
    EXPECT_EQ(f->txtFechaIni->Text().toDate(), QDate::currentDate());
    // The type is not part of the reset: the "E" set above stays.
    EXPECT_EQ(f->txtTipo->text(), QStringLiteral("E"));

    // Whole numbers only in the user and number fields; the type and concept in upper case.
    Escribe(f->txtUsuario, QStringLiteral("1a2I3i.-4"));
    EXPECT_EQ(f->txtUsuario->text(), QStringLiteral("1234"));
    // The point is dropped like the sign and the letter, so "-12.5x" gives 125 and not a rounded
    // 12.
    Escribe(f->txtNumero, QStringLiteral("-12.5x"));
    EXPECT_EQ(f->txtNumero->text(), QStringLiteral("125"));
    Escribe(f->txtConcepto, QStringLiteral("pagos de marzo"));
    EXPECT_EQ(f->txtConcepto->text(), QStringLiteral("PAGOS DE MARZO"));

    // Salir may or may not delete the dialog. The guarded pointer turns null if it does, and the
    // final delete then does nothing, so neither a leak nor a double delete results.
    QPointer<ContPolizaDiaria> p = f;
    Herramienta(f, "Salir")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ayuda.isEmpty());
    delete p.data();
}

// The steps form a chain: EGRESOS, set by the first letter, is what the next two cases must leave
// in the label.
TEST_P(ContPolizaDiariaForma, NombreDelTipoDePoliza)
{
    ContPolizaDiaria f(ClasePolizaCuentasOrden(ClaseCuentasOrden::Pagado));
    f.show();
    // A letter of the registry, in either case, names its type.
    Escribe(f.txtTipo, QStringLiteral("e"));
    EXPECT_EQ(f.txtTipo->text(), QStringLiteral("E"));
    EXPECT_EQ(f.lblTipo->text(), QStringLiteral("EGRESOS"));
    // A letter it does not list keeps the name shown.
    Escribe(f.txtTipo, QStringLiteral("Z"));
    EXPECT_EQ(f.lblTipo->text(), QStringLiteral("EGRESOS"));
    // Emptied: back to "D", nothing else.
    f.txtTipo->setFocus();
    f.txtTipo->selectAll();
    QTest::keyClick(f.txtTipo, Qt::Key_Delete);
    QTest::keyClick(f.txtTipo, Qt::Key_Return);
    EXPECT_EQ(f.txtTipo->text(), QStringLiteral("D"));
    EXPECT_EQ(f.lblTipo->text(), QStringLiteral("EGRESOS"));
    // A listed letter after the emptied case shows that the lookup still works and replaces the
    // kept name.
    Escribe(f.txtTipo, QStringLiteral("i"));
    EXPECT_EQ(f.lblTipo->text(), QStringLiteral("INGRESOS"));
    // Neither the unlisted letter nor the emptied field brings up a message.
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// One dialog goes through three runs: refused for lack of a number, completed, and failed for lack
// of accounts.
TEST_P(ContPolizaDiariaForma, GenerarDesdeLosCamposYReiniciar)
{
    const QDate dia(2026, 3, 2);
    // A single movement of 75.5, dated on the first day of the range asked for below.
    ASSERT_TRUE(con->Ejecuta(
        QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, "
                       "QPC_FechaComprometido, QPC_Comprometido) VALUES ('5101 01 001', '01 02 03', '001', 1, ?, 75.5)"),
        {dia.startOfDay()}));
    ContPolizaDiaria f(ClasePolizaCuentasOrden(ClaseCuentasOrden::Compromiso));
    f.show();
    QApplication::setActiveWindow(&f);
    f.txtFechaIni->setText(dia);
    // The range is 2 to 4 March but only the 2nd has a movement, so the message below counts one
    // entry.
    f.txtFechaFin->setText(dia.addDays(2));
    f.txtConcepto->setText(QStringLiteral("COMPROMISOS"));
    // User 2 is not the session's user 4, so the rows show that the field was used, and the later
    // "4" shows the reset.
    f.txtUsuario->setText(2);

    // No number: refused, the focus on the number.
    Herramienta(&f, "Generar")->trigger();
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Debe especificar el número de poliza")});
    EXPECT_TRUE(f.txtNumero->hasFocus());
    // A refusal happens without a reset, so what was typed is still there.
    EXPECT_EQ(f.txtConcepto->text(), QStringLiteral("COMPROMISOS"));

    // By the keyboard, from a field still being typed in.
    dialogos.Limpia();
    f.txtNumero->setFocus();
    QTest::keyClicks(f.txtNumero, QStringLiteral("40"));
    // No Return is sent first, so the run has to read 40 from a field that was never left.
    QTest::keyClick(f.txtNumero, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("1 Pólizas de Compromiso generada correctamente\n"
                                                            "Pólizas escritas: D-40 (02/03/2026).")});
    // One movement leaves three rows under number 40, carrying the user and the type taken from
    // the fields.
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PNPOL = 40 AND PMUSUARIO = 2 "
                                           "AND PTPOL = 'D'"))
                  .toInt(),
              3);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT PCONC FROM [Polizas Diario] WHERE PCNC2 = 1")).toString(),
              QStringLiteral("COMPROMISOS"));
    // Reset after the run; the tools back on.
    EXPECT_TRUE(f.txtNumero->text().isEmpty());
    EXPECT_TRUE(f.txtConcepto->text().isEmpty());
    EXPECT_EQ(f.txtUsuario->text(), QStringLiteral("4"));
    EXPECT_EQ(f.txtFechaIni->Text().toDate(), QDate::currentDate());
    EXPECT_TRUE(f.Barra->isEnabled());
    EXPECT_FALSE(f.Generando());

    // A failed day keeps the fields.
    dialogos.Limpia();
    // Removes the row inserted by SetUp, so the commitment kind no longer has its accounts.
    Ejecuta(QStringLiteral("DELETE FROM CON_CuentasOrdenPoliza"));
    f.txtFechaIni->setText(dia);
    f.txtFechaFin->setText(dia);
    // Not the 40 already written, so the missing accounts are what stops the run, as the message
    // confirms.
    f.txtNumero->setText(50);
    Herramienta(&f, "Generar")->trigger();
    // Must be fatal: the next line reads the first message, which would be out of range in an
    // empty list.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("No se han definido las cuentas")));
    EXPECT_EQ(f.txtNumero->text(), QStringLiteral("50"));
    EXPECT_EQ(f.txtFechaIni->Text().toDate(), dia);
}

TEST_P(ContPolizaDiariaForma, EnUnaPantallaDe1366x768)
{
    if (EsPostgres()) GTEST_SKIP() << "la ventana no depende del motor";
    QMainWindow ventana;
    auto* f = new ContPolizaDiaria(ClasePolizaCuentasOrden(ClaseCuentasOrden::Compromiso));
    QMdiSubWindow* sub = MuestraPolizaEn1366x768(ventana, f);
    const QMdiArea* area = sub->mdiArea();
    // Lets pending layout events finish, so that the geometry measured below is the final one.
    QCoreApplication::processEvents();
    // The whole subwindow has to fit, so no part of the dialog needs scrolling to be reached.
    EXPECT_TRUE(area->rect().contains(sub->geometry())) << sub->width() << "x" << sub->height();
    // Catches a field squeezed by the layout even when the window itself fits.
    for (auto* t : f->findChildren<controles::sText*>()) EXPECT_GE(t->width(), 30) << t->objectName().toStdString();
    if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
        EXPECT_TRUE(ventana.grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QStringLiteral("/Cont_PolizaCompromiso.png")));
    }
}

}  // namespace

// Parameterized tests do not run until they are instantiated; this supplies the engines that
// EsPostgres tells apart.
PROVEXA_INSTANCIA_MOTORES(ContPolizaDiariaForma);
