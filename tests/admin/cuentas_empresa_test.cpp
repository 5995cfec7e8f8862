// The company editor with the account mask: account fields as level boxes and the retention
// grid, against the accounting fixture (accounts "XXXX XX XXX").
#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "admin/forms/frm_datos_empresa.h"
#include "base_empresa.h"
#include "accountinglink/enlace_contable.h"
#include "core/parametros.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stabstrip.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Drives the company editor window with the accounting link on, typing account keys into the level
// boxes and the retention grid and then reading the stored record back. SetUp turns the link on in
// the company row, reloads the parameters, starts the link and only then builds the window,
// because the window takes its account mask from that state. The tests share that window, the
// fixture's connection and the recorder of dialogs, which they clear before they count messages. A
// save is judged by what the window says, by a snapshot of the tables and by the values a new load
// returns.
class EditorConMascara : public PruebaEmpresa {
protected:
    // The order is fixed: company row, parameters, link, window. A window built earlier would find
    // no mask and show a single box for each account.
    void SetUp() override
    {
        PruebaEmpresa::SetUp();
        // GoogleTest only leaves the function in which a skip or fatal failure happens, so without
        // this check the derived SetUp would go on with a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        // A validation mode is set along with the link because a save without one is refused,
        // which would stop the tests that go through Guarda.
        ASSERT_TRUE(con->Ejecuta(
            QStringLiteral("UPDATE GEN_Empresa SET EMP_EnlaceContable = 1, EMP_PttosValidarMixto = 1, EMP_DBaseContable = ?"),
            {ajuste}));
        ASSERT_TRUE(Parametros().LeerParametros(gConexion, gEmpClave));
        ASSERT_TRUE(EnlazaContabilidadAlIniciarSesion());
        forma = new frmDatosEMPRESA;
        // Stops here if the link gave no mask, since the tests index level boxes 1 and 2 directly.
        ASSERT_FALSE(forma->mascaraCuenta.isEmpty());
        // Drops whatever was shown while the link started, so each test counts its own messages.
        dialogos.Limpia();
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down. TearDown runs even after SetUp
        // gave up early, when forma is still null and the delete does nothing.
        delete forma;
        PruebaEmpresa::TearDown();
    }
    // Finds an account field by its column name, comparing the characters and not the pointers. An
    // unknown name yields the first field instead of a failure, so a misspelt column tests the
    // wrong field. The reference points into the window's own list and lasts only while the
    // elements of that list stay in place.
    frmDatosEMPRESA::CampoCuenta& Campo(const char* columna)
    {
        for (auto& c : forma->camposCuenta)
            if (QLatin1String(c.columna) == QLatin1String(columna)) return c;
        return forma->camposCuenta.front();
    }
    // Types into level box i as the user does and leaves it.
    static void Teclea(frmDatosEMPRESA::CampoCuenta& c, int i, const QString& texto)
    {
        // Selecting first makes the typed text replace what the box held instead of being added to
        // it.
        c.cajas[i]->selectAll();
        QTest::keyClicks(c.cajas[i], texto);
        // Accepts the entry explicitly, so padding, lookup and messages are done by the time
        // Teclea returns, without moving the focus.
        c.cajas[i]->AceptaCambio();
    }
    static QStringList Cajas(const frmDatosEMPRESA::CampoCuenta& c)
    {
        QStringList r;
        for (const auto* caja : c.cajas) r << caja->text();
        return r;
    }
    // Fills one grid row from left to right, so the row is a whole account only after its last
    // level is set. Cells beyond the given levels keep their content, which is why a case that
    // needs an empty third level passes an empty string. The table takes ownership of the new
    // items and frees the ones they replace.
    void Renglon(int fila, const QStringList& niveles)
    {
        for (int k = 0; k < niveles.size(); ++k) forma->fgRetenciones->setItem(fila, k, new QTableWidgetItem(niveles[k]));
    }

    // Owned by the fixture: created in SetUp and deleted in TearDown.
    frmDatosEMPRESA* forma = nullptr;
};

// Goes through padding, clearing of surplus levels, unknown accounts and cost centres in one
// window, then saves once and checks that the stored keys match what the boxes ended up showing.
TEST_P(EditorConMascara, LasCajasDeNivelRellenanRevisanYGuardanLaCuenta)
{
    auto& iva = Campo("PAR_CuentaIVA");
    // The fixture's mask "XXXX XX XXX" gives three levels, of 4, 2 and 3 characters.
    ASSERT_EQ(iva.cajas.size(), 3);
    Teclea(iva, 0, QStringLiteral("1102"));
    Teclea(iva, 1, QStringLiteral("1"));
    Teclea(iva, 2, QStringLiteral("1"));
    // Each level is filled with zeros on the left up to its width: "1" becomes "01" in the level
    // of two and "001" in the level of three.
    EXPECT_EQ(Cajas(iva), (QStringList{QStringLiteral("1102"), QStringLiteral("01"), QStringLiteral("001")}));
    EXPECT_EQ(iva.etiqueta->text(), QStringLiteral("CUENTA DE CHEQUES"));
    EXPECT_TRUE(forma->Modificado());

    // A third level under an account of two levels is cleared.
    auto& caja = Campo("PAR_CtaCajaPagadora");
    Teclea(caja, 0, QStringLiteral("2101"));
    Teclea(caja, 1, QStringLiteral("01"));
    Teclea(caja, 2, QStringLiteral("5"));
    EXPECT_EQ(Cajas(caja), (QStringList{QStringLiteral("2101"), QStringLiteral("01"), QString()}));
    // A zero is not padded.
    Teclea(caja, 1, QStringLiteral("0"));
    EXPECT_EQ(caja.cajas[1]->text(), QStringLiteral("0"));

    // A key whose major account exists but that has no name empties the field, and still counts
    // as an edit.
    auto& adefas = Campo("PAR_CtaGastoADEFAS");
    dialogos.Limpia();
    Teclea(adefas, 0, QStringLiteral("5101"));
    Teclea(adefas, 1, QStringLiteral("01"));
    Teclea(adefas, 2, QStringLiteral("9"));
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("La cuenta especificada no existe")), 1);
    EXPECT_EQ(Cajas(adefas), (QStringList{QString(), QString(), QString()}));
    Teclea(adefas, 0, QStringLiteral("7777"));
    // Here the major account itself is missing, so the message comes after the first level alone.
    // dialogos is not cleared between the two entries, so the count covers both.
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("La cuenta especificada no existe.")), 1)
        << dialogos.Textos().join(u'\n').toStdString();

    // A cost centre may stop before its last level: "1" and "2" are padded to "01" and "02", the
    // name is found, and the key stored below is "01 02".
    auto& cc = Campo("PAR_CCGastoADEFAS");
    Teclea(cc, 0, QStringLiteral("1"));
    Teclea(cc, 1, QStringLiteral("2"));
    EXPECT_EQ(cc.etiqueta->text(), QStringLiteral("TESORERIA"));

    ASSERT_TRUE(forma->Guarda()) << dialogos.Textos().join(u'\n').toStdString();
    const admin::DatosEmpresa d = Carga();
    EXPECT_EQ(dialogos.avisos.value(dialogos.avisos.size() - 1),
              QStringLiteral("Datos de la empresa %1 guardados: generales, parámetros y cuentas.")
                  .arg(d.Empresa("EMP_Nombre").toString().trimmed()));
    // The stored key is the padded levels joined by one blank.
    EXPECT_EQ(d.Parametro("PAR_CuentaIVA").toString(), QStringLiteral("1102 01 001"));
    EXPECT_EQ(d.Parametro("PAR_CCGastoADEFAS").toString(), QStringLiteral("01 02"));
    // Neither rejected entry leaves anything behind: the field was emptied, so an empty key is
    // stored.
    EXPECT_EQ(d.Parametro("PAR_CtaGastoADEFAS").toString(), QString());
}

// Duplicates are refused as they are entered, while unknown or incomplete accounts are refused at
// the save, which must then write nothing.
TEST_P(EditorConMascara, LaRejillaDeRetencionesRechazaRepetidasYRevisaCadaRenglonAlGuardar)
{
    // Both rows are the same account once padded: 1102, 1, 1 becomes 1102 01 001. The comparison
    // therefore has to work on padded levels for the second row to be rejected.
    Renglon(0, {QStringLiteral("1102"), QStringLiteral("1"), QStringLiteral("1")});
    Renglon(1, {QStringLiteral("1102"), QStringLiteral("01"), QStringLiteral("001")});
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("No puede incluir dos registros con la misma referencia de Cuenta")), 1);
    EXPECT_TRUE(forma->fgRetenciones->item(1, 0)->text().isEmpty());

    struct Caso {
        const char* nombre;
        QStringList renglon;
        const char* mensaje;
    } casos[] = {
        {"cuenta que no existe", {QStringLiteral("9999"), QStringLiteral("01"), QStringLiteral("001")},
         "Los datos contables del renglon 4 estan incorrectos!!, \n Si el renglon es un error, favor de eliminarlo, sino "
         "favor de corregir"},
        {"cuenta que no es de último nivel", {QStringLiteral("1102"), QStringLiteral("01"), QString()},
         "El renglon 3 Tiene los datos de Cuenta incompletos ó incorrectos "},
    };
    // Both cases write over row 2, so the bad row of one case is gone before the next. Row 0 keeps
    // its valid account throughout.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Renglon(2, c.renglon);  // after an empty row
        const QString antes = Foto();
        dialogos.Limpia();
        EXPECT_FALSE(forma->Guarda());
        EXPECT_EQ(dialogos.Cuenta(QString::fromUtf8(c.mensaje)), 1) << dialogos.Textos().join(u'\n').toStdString();
        // The refused save leaves the cursor on the offending row, so the user lands where the
        // correction is needed.
        EXPECT_EQ(forma->fgRetenciones->currentRow(), 2);
        EXPECT_EQ(Foto(), antes);
    }

    // Correcting the same row is enough to make the save pass. The empty row 1 between the two
    // accounts is skipped, and the last level "2" is stored as "002".
    Renglon(2, {QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("2")});
    ASSERT_TRUE(forma->Guarda()) << dialogos.Textos().join(u'\n').toStdString();
    EXPECT_EQ(*Carga().cuentasRetenciones, (QStringList{QStringLiteral("1102 01 001"), QStringLiteral("5101 01 002")}));
}

// Turning the link off and on changes the shape of the window, from three boxes to one and back,
// and the keys must survive each change and each save in either shape.
TEST_P(EditorConMascara, UnEnlaceCambiadoAlGuardarRehaceLasCajasYConservaLasCuentas)
{
    admin::DatosEmpresa d = Carga();
    d.Parametro("PAR_CuentaIVA") = QStringLiteral("1102 01 001");
    d.cuentasRetenciones = QStringList{QStringLiteral("5101 01 002")};
    // Stored straight through the save function, so the starting values do not depend on the
    // window under test.
    ASSERT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, d), admin::ResultadoGuardado::Guardado);
    ASSERT_TRUE(forma->Carga());
    // This reference is kept across the saves that rebuild the boxes. That works only if the
    // rebuild replaces the boxes inside the same field entry and not the entry itself.
    auto& iva = Campo("PAR_CuentaIVA");
    const QStringList niveles{QStringLiteral("1102"), QStringLiteral("01"), QStringLiteral("001")};
    ASSERT_EQ(Cajas(iva), niveles);

    // The link off: one box holding the stored key, one column in the retention list.
    forma->chkEnlaceContable->click();
    ASSERT_TRUE(forma->Guarda()) << dialogos.Textos().join(u'\n').toStdString();
    EXPECT_TRUE(forma->mascaraCuenta.isEmpty());
    EXPECT_EQ(Cajas(iva), QStringList{QStringLiteral("1102 01 001")});
    EXPECT_EQ(forma->fgRetenciones->columnCount(), 1);
    // An unrelated edit while the link is off makes the window write its single-box keys, which
    // must come out unsplit and unchanged.
    forma->RtxtDatosEMPRESA[4]->setText(QStringLiteral("CENTRO"));
    ASSERT_TRUE(forma->Guarda());
    EXPECT_EQ(Carga().Parametro("PAR_CuentaIVA").toString(), QStringLiteral("1102 01 001"));
    EXPECT_EQ(*Carga().cuentasRetenciones, QStringList{QStringLiteral("5101 01 002")});

    // On again: the level boxes and the grid's level columns come back with what is stored.
    forma->chkEnlaceContable->click();
    ASSERT_TRUE(forma->Guarda()) << dialogos.Textos().join(u'\n').toStdString();
    EXPECT_FALSE(forma->mascaraCuenta.isEmpty());
    EXPECT_EQ(Cajas(iva), niveles);
    ASSERT_EQ(forma->fgRetenciones->columnCount(), 3);
    // The item is checked before its text is read on the next line, since an empty cell may have
    // no item at all.
    ASSERT_NE(forma->fgRetenciones->item(0, 2), nullptr);
    EXPECT_EQ(forma->fgRetenciones->item(0, 2)->text(), QStringLiteral("002"));
    ASSERT_TRUE(forma->Guarda());
    EXPECT_EQ(Carga().Parametro("PAR_CuentaIVA").toString(), QStringLiteral("1102 01 001"));
    EXPECT_EQ(*Carga().cuentasRetenciones, QStringList{QStringLiteral("5101 01 002")});
}

// A table of key presses, each from a known cell, with the cell, the text and the focused control
// expected afterwards. The keys go to the real grid and its editor, so the window has to be
// active.
TEST_P(EditorConMascara, LasTeclasDeLaRejillaDeRetenciones)
{
    admin::DatosEmpresa d = Carga();
    d.cuentasRetenciones = QStringList{QStringLiteral("1102 01 001")};
    ASSERT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, d), admin::ResultadoGuardado::Guardado);
    forma->show();
    forma->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
    QTableWidget* g = forma->fgRetenciones;
    // The cell editor is a line edit the table creates below itself when editing starts. Pending
    // events run first so it can appear; without an editor the keys go to the grid. The cast gives
    // both branches one pointer type.
    const auto editor = [g] {
        QApplication::processEvents();
        QLineEdit* e = g->findChild<QLineEdit*>();
        return e ? static_cast<QWidget*>(e) : g;
    };
    // A cell never written may have no item, which counts as empty text.
    const auto texto = [g](int f, int c) { return g->item(f, c) ? g->item(f, c)->text() : QString(); };
    struct Caso {
        const char* nombre;
        int fila, columna;
        std::function<void()> teclas;
        int filaFinal, columnaFinal;
        QString celda;  // the text of the starting cell afterwards
        const char* foco;
    } casos[] = {
        {"Enter en una celda vacía copia la de arriba y avanza", 1, 0,
         [&] { QTest::keyClick(g, Qt::Key_Return); }, 1, 1, QStringLiteral("1102"), "fgRetenciones"},
        {"Enter sin nada que copiar en el primer nivel sale de la rejilla", 2, 0,
         [&] { QTest::keyClick(g, Qt::Key_Return); }, 2, 0, QString(), "chkCtasOrdenGtosXComp"},
        {"Esc se mueve a la izquierda", 0, 2, [&] { QTest::keyClick(g, Qt::Key_Escape); }, 0, 1, QStringLiteral("001"),
         "fgRetenciones"},
        {"Abajo en el último renglón agrega uno y, sin cuenta en él, vuelve a su primer nivel", 2, 1,
         [&] { QTest::keyClick(g, Qt::Key_Down); }, 2, 0, QString(), "fgRetenciones"},
        {"una letra no llega a la celda", 1, 0, [&] { QTest::keyClick(g, Qt::Key_A); }, 1, 0, QString(), "fgRetenciones"},
        {"el editor deja fuera lo que no es número y la edición avanza", 1, 1,
         [&] {
             // The first digit opens the editor, the letter is filtered out, and Return commits
             // "7", which the level of two characters pads to "07" before the cursor moves to
             // column 2.
             QTest::keyClick(g, Qt::Key_7);
             QTest::keyClicks(editor(), QStringLiteral("a"));
             QTest::keyClick(editor(), Qt::Key_Return);
         },
         1, 2, QStringLiteral("07"), "fgRetenciones"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Reloading undoes the previous case. One stored account gives three rows, so row 0 is
        // filled and row 2 is the last, as the cases assume.
        ASSERT_TRUE(forma->Carga());
        ASSERT_EQ(g->rowCount(), 3);
        forma->sTabStrip1->setTabActual(6);
        // The focus comes before the cell, because entering the grid sends the cursor to the first
        // level and would lose a column chosen earlier.
        g->setFocus();
        g->setCurrentCell(c.fila, c.columna);
        c.teclas();
        // The editor closes, then the cursor moves on.
        for (int i = 0; i < 2; ++i) QApplication::processEvents();
        EXPECT_EQ(g->currentRow(), c.filaFinal);
        EXPECT_EQ(g->currentColumn(), c.columnaFinal);
        EXPECT_EQ(texto(c.fila, c.columna), c.celda);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.foco));
    }
}

// Covers the grid's cursor rules: where it starts on entry, when it may leave a row, and how it
// advances after an edit.
TEST_P(EditorConMascara, LaRejillaDeRetencionesEmpiezaEnElPrimerNivelYNoDejaAtrasUnRenglonSinCuenta)
{
    admin::DatosEmpresa d = Carga();
    d.cuentasRetenciones = QStringList{QStringLiteral("1102 01 001"), QStringLiteral("5101 01 002")};
    ASSERT_EQ(admin::GuardaDatosEmpresa(con, gEmpClave, d), admin::ResultadoGuardado::Guardado);
    forma->show();
    forma->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
    ASSERT_TRUE(forma->Carga());
    forma->sTabStrip1->setTabActual(6);
    QTableWidget* g = forma->fgRetenciones;
    // Several rounds of events, since one queued cursor move can queue another.
    const auto espera = [] {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    };
    // Coming into the grid from another field: the first level of the row.
    g->setCurrentCell(1, 2);
    // The focus must first be elsewhere, or the setFocus that follows would not count as entering
    // the grid.
    forma->findChild<controles::sCheck*>(QStringLiteral("chkCtasOrdenGtosXComp"))->setFocus();
    espera();
    g->setFocus();
    espera();
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), 0);
    // Down from a row with its account moves on; down from one without comes back to it.
    QTest::keyClick(g, Qt::Key_Down);
    espera();
    EXPECT_EQ(g->currentRow(), 2);
    // Starting from column 1 shows that the cursor really returns to the first level and does not
    // merely stay where it was.
    g->setCurrentCell(2, 1);
    QTest::keyClick(g, Qt::Key_Down);
    espera();
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(g->currentColumn(), 0);
    // Up is free.
    QTest::keyClick(g, Qt::Key_Up);
    espera();
    EXPECT_EQ(g->currentRow(), 1);
    // An edit moves on to the next level, not back to the first.
    g->setCurrentCell(1, 1);
    QTest::keyClick(g, Qt::Key_0);
    QApplication::processEvents();
    // Without an editor no Return is sent, and the column check below then fails.
    if (QLineEdit* e = g->findChild<QLineEdit*>()) QTest::keyClick(e, Qt::Key_Return);
    espera();
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), 2);
}

// The TEST_P bodies run only through this instantiation of the fixture.
PROVEXA_INSTANCIA_MOTORES(EditorConMascara);

}  // namespace
