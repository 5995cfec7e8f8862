// The goals window, its progress twin and the programmes catalogue on screen: typing a cost
// centre and a goal, the activities grid keys, and a save read back from the tables.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "base_contable.h"
#include "budget/forms/frm_captura_programas.h"
#include "budget/forms/frm_metas_actividades_avance.h"
#include "core/parametros.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Drives the goals, progress and programmes windows against a small seeded database and checks the
// widgets, the recorded dialogs and the tables. SetUp stores two goals for one cost centre, the
// first with two activities, and sets the user globals that TearDown clears again. Tests load a
// goal through Teclea, act on the grid or the buttons, then read cells with Celda or stored values
// with Valor. Answers to questions must be placed in dialogos before the action that asks them,
// and dialogos is emptied between steps when an exact list of texts is compared.
class FrmMetas : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip raised in the base SetUp only returns from that function, so the fixture must
        // stop here itself before it runs any SQL.
        if (IsSkipped()) return;
        CargaAnchosDePrueba();
        gUsuarioID = 5;
        gCCostosUsuario = {QStringLiteral("01 02 03")};
        // Goal 2 has no activities, so a count over PPT_Actividades concerns goal 1 alone. The
        // first-quarter figures, 20 and 5, are there to show whether a later save keeps or loses
        // them.
        Ejecuta(QStringLiteral(
            "INSERT INTO PPT_Metas (MET_CCostos, MET_Clave, MET_Descripcion, MET_Meta) VALUES "
            "('01 02 03', 1, 'ATENDER CONTRIBUYENTES', 500), ('01 02 03', 2, 'SIN ACTIVIDADES', 10);"
            "INSERT INTO PPT_Actividades (ACT_CCostos, ACT_Meta, ACT_Clave, ACT_Descripcion, ACT_NoEventos, ACT_Costo, "
            "ACT_Meses, ACT_Responsable, ACT_Trim1) VALUES "
            "('01 02 03', 1, 1, 'VENTANILLA', 100, 2000, 'ENE-DIC', 'ROSA', 20),"
            "('01 02 03', 1, 2, 'CAJEROS', 50, 800, 'ENE-JUN', 'PEDRO', 5)"));
    }
    void TearDown() override
    {
        // These are globals that outlive the fixture object; left set, the next test in the
        // process would inherit this user's cost centre list.
        gCCostosUsuario.clear();
        gUsuarioID = 0;
        PruebaContable::TearDown();
    }
    static QString Celda(QTableWidget* g, int fila, int col)
    {
        // A QTableWidget cell that was never filled has no item and item() returns null, so an
        // empty result means either no item or an empty text.
        auto* it = g->item(fila, col);
        return it ? it->text() : QString();
    }
    // Types the cost centre and the goal number, leaving each field.
    static void Teclea(FormaMetas* f, const QString& cc, const QString& clave)
    {
        // The field is emptied first because keyClicks inserts at the cursor, and a second call on
        // the same window would otherwise add to the old text. The two Sale methods are called
        // directly so that validation and lookup run without relying on real focus changes, and
        // the cost centre goes first because the goal is searched within it.
        f->txtCentroCOSTO->setFocus();
        f->txtCentroCOSTO->setText(QString());
        QTest::keyClicks(f->txtCentroCOSTO, cc);
        QTest::keyClick(f->txtCentroCOSTO, Qt::Key_Return);
        f->SaleCentroCosto();
        f->txtClave->setText(clave);
        f->SaleClave();
    }
};

TEST_P(FrmMetas, ElCentroDeCostosSeRellenaYSeValida)
{
    // QPointer turns null if the window is destroyed by other means, which keeps the closing
    // delete harmless, since deleting null does nothing.
    QPointer<frmMetasYActividades> f = new frmMetasYActividades;
    f->show();
    // 1 in a first level two characters wide becomes 01; that cost centre exists.
    f->txtCentroCOSTO->setFocus();
    QTest::keyClicks(f->txtCentroCOSTO, QStringLiteral("1"));
    QTest::keyClick(f->txtCentroCOSTO, Qt::Key_Return);
    EXPECT_EQ(f->txtCentroCOSTO->text(), QStringLiteral("01"));
    f->SaleCentroCosto();
    EXPECT_EQ(f->lblCCosto->text(), QStringLiteral("PRESIDENCIA"));
    // A short cost centre such as 01 passes although the user's list holds just 01 02 03; the list
    // matters for the last-level one tried further down.
    EXPECT_FALSE(f->CheckPendiente());

    // One that does not exist is refused, and the goal number looks nothing up meanwhile.
    f->txtCentroCOSTO->setText(QStringLiteral("010209"));
    f->SaleCentroCosto();
    EXPECT_EQ(dialogos.Textos(), QStringList{"Centro de Costos no existe"});
    EXPECT_EQ(dialogos.mostrados.back().titulo, QStringLiteral("Válida Centros de Costos"));
    EXPECT_EQ(f->txtCentroCOSTO->text(), QString());
    EXPECT_TRUE(f->CheckPendiente());
    // Goal 1 is in the seed, so the description stays empty because the cost centre check is still
    // pending, not because the goal is missing.
    f->txtClave->setText(QStringLiteral("1"));
    f->SaleClave();
    EXPECT_EQ(f->txtDescripcion->text(), QString());

    // A last-level cost centre outside the user's list.
    dialogos.Limpia();
    // 01 02 03 exists in the catalogue and was allowed by SetUp; replacing the list makes the
    // user's permission the sole reason for the refusal.
    gCCostosUsuario = {QStringLiteral("01 02 04")};
    f->txtCentroCOSTO->setText(QStringLiteral("010203"));
    f->SaleCentroCosto();
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kCCostoNoValido});
    EXPECT_TRUE(f->CheckPendiente());
    delete f;
}

TEST_P(FrmMetas, TabulacionEnElOrdenDeLaVentana)
{
    frmMetasYActividades f;
    QStringList orden;
    // The focus chain is circular, so the walk ends on returning to the start or after seven
    // names. The window is never shown, hence isVisibleTo, which tells whether a widget would
    // appear once its window does; isVisible would be false for all of them.
    for (QWidget* w = f.txtCentroCOSTO->nextInFocusChain(); w != f.txtCentroCOSTO && orden.size() < 7;
         w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&f)) orden << w->objectName();
    EXPECT_EQ(orden.join(' ').toStdString(), "txtClave txtDescripcion txtMeta fgActividades cmdGrabar cmdEliminar cmdSalir");
}

TEST_P(FrmMetas, CargaUnaMetaYAgregaRenglonesConLaFlechaAbajo)
{
    QPointer<frmMetasYActividades> f = new frmMetasYActividades;
    f->show();
    Teclea(f, QStringLiteral("010203"), QStringLiteral("1"));
    EXPECT_EQ(f->txtDescripcion->text(), QStringLiteral("ATENDER CONTRIBUYENTES"));
    QTableWidget* g = f->fgActividades;
    // The later steps index rows directly and would dereference null items if the goal had not
    // loaded, so a wrong count must end the test.
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(Celda(g, 1, 2), QStringLiteral("CAJEROS"));
    EXPECT_EQ(Celda(g, 1, 6), QStringLiteral("PEDRO"));

    // Esc in column 1 goes to the last column of the row above; Esc elsewhere one cell left.
    g->setFocus();
    // Starting at row 1, column 1, the first Esc lands on row 0, column 6, and the second on row
    // 0, column 5.
    g->setCurrentCell(1, 1);
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(g->currentColumn(), 6);
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_EQ(g->currentColumn(), 5);

    // Down on the last (complete) row adds row 3; down again on it, still incomplete, adds nothing.
    g->setCurrentCell(1, 1);
    QTest::keyClick(g, Qt::Key_Down);
    ASSERT_EQ(g->rowCount(), 3);
    // The added row comes with its key filled in, 3 after the existing 1 and 2, and a zero in
    // column 3; the remaining data is still to be typed.
    EXPECT_EQ(Celda(g, 2, 1), QStringLiteral("3"));
    EXPECT_EQ(Celda(g, 2, 3), QStringLiteral("0"));
    EXPECT_EQ(g->currentRow(), 2);
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->rowCount(), 3);
    // Leaving the incomplete row for another is refused.
    g->setCurrentCell(0, 1);
    EXPECT_EQ(g->currentRow(), 2);

    // A key another row has is refused.
    g->item(2, 1)->setText(QStringLiteral("2"));
    EXPECT_EQ(dialogos.Textos(), QStringList{"La Actividad 2 ya esta Registrada, Verifique..."});
    EXPECT_EQ(dialogos.mostrados.back().titulo, QStringLiteral("DUPLICADO"));
    EXPECT_EQ(Celda(g, 2, 1), QString());
    delete f;
}

TEST_P(FrmMetas, GuardarDosVecesConservaElAvanceYLimpiaLaForma)
{
    // Gives the goal a progress mark before loading it, so that the check after the save can tell
    // a preserved 1 from a rewritten row.
    Ejecuta(QStringLiteral("UPDATE PPT_Metas SET MET_AvanceTrim1 = 1 WHERE MET_Clave = 1"));
    QPointer<frmMetasYActividades> f = new frmMetasYActividades;
    f->show();
    Teclea(f, QStringLiteral("010203"), QStringLiteral("1"));
    QTableWidget* g = f->fgActividades;
    g->item(0, 2)->setText(QStringLiteral("VENTANILLA UNICA"));
    // Activity 2 removed with the Delete key.
    dialogos.respuestas = {Respuesta::Si};
    g->setFocus();
    g->setCurrentCell(1, 2);
    QTest::keyClick(g, Qt::Key_Delete);
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(dialogos.mostrados.back().texto, QStringLiteral("¿Está seguro que desea eliminar la Actividad?"));
    EXPECT_EQ(dialogos.mostrados.back().botonPredeterminado, 1);
    f->cmdGrabar->click();
    EXPECT_EQ(f->txtCentroCOSTO->text(), QString());
    EXPECT_EQ(f->txtMeta->Text().toDouble(), 0);
    EXPECT_EQ(g->rowCount(), 1);
    // Joining text and number can give 20 or 20.0 depending on the engine; cutting at the point
    // leaves 20 in both cases. No WHERE is needed because a single activity should remain.
    EXPECT_EQ(Valor(QStringLiteral("SELECT ACT_Descripcion || '/' || ACT_Trim1 FROM PPT_Actividades")).toString().section('.', 0, 0),
              QStringLiteral("VENTANILLA UNICA/20"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PPT_Actividades")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT MET_AvanceTrim1 FROM PPT_Metas WHERE MET_Clave = 1")).toInt(), 1);

    // Every row removed: the save asks for one activity.
    Teclea(f, QStringLiteral("010203"), QStringLiteral("1"));
    g->setCurrentCell(0, 2);
    dialogos.respuestas = {Respuesta::Si};
    QTest::keyClick(g, Qt::Key_Delete);
    // Drops the delete confirmation from the record, so the exact comparison below sees just what
    // the save reports.
    dialogos.Limpia();
    f->cmdGrabar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kFaltaActividad});
    EXPECT_EQ(dialogos.mostrados.back().titulo, QStringLiteral("Metas y actividades"));
    delete f;
}

TEST_P(FrmMetas, EliminarPreguntaYBorra)
{
    QPointer<frmMetasYActividades> f = new frmMetasYActividades;
    f->show();
    Teclea(f, QStringLiteral("010203"), QStringLiteral("1"));
    dialogos.respuestas = {Respuesta::No};
    f->cmdEliminar->click();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PPT_Actividades")).toInt(), 2);
    // The same window is used after the No, which shows that declining leaves the goal loaded and
    // ready to be deleted.
    dialogos.respuestas = {Respuesta::Si};
    f->cmdEliminar->click();
    EXPECT_EQ(dialogos.mostrados.back().texto, QStringLiteral("¿Seguro desea eliminar la Meta y las Actividades?"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PPT_Actividades")).toInt(), 0);
    // The goal left is number 2, which was seeded without activities.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PPT_Metas")).toInt(), 1);
    EXPECT_EQ(f->txtClave->text(), QString());
    delete f;
}

TEST_P(FrmMetas, ElAvanceSoloDejaEscribirElTrimestreAbierto)
{
    // Set before the window is built, as its column 5 heading and its editable column both follow
    // the open quarter.
    Parametros().PAR_TrimCapturaAvance = 2;
    QPointer<frmMetasYActividadesAvance> f = new frmMetasYActividadesAvance;
    f->show();
    QTableWidget* g = f->fgActividades;
    EXPECT_EQ(g->horizontalHeaderItem(5)->text(), QStringLiteral("2do Trim"));

    // A goal that does not exist.
    Teclea(f, QStringLiteral("010203"), QStringLiteral("7"));
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kMetaNoExiste});
    EXPECT_EQ(g->rowCount(), 1);

    Teclea(f, QStringLiteral("010203"), QStringLiteral("1"));
    EXPECT_EQ(f->lblDescripcion->text(), QStringLiteral("ATENDER CONTRIBUYENTES"));
    EXPECT_EQ(f->lblMeta->text(), QStringLiteral("500"));
    ASSERT_EQ(g->rowCount(), 2);
    // Column 4 shows the first quarter and column 5 the second; with quarter 2 open, column 5
    // alone accepts text. The streamed number names the failing column.
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(bool(g->item(0, c)->flags() & Qt::ItemIsEditable), c == 5) << c;
    EXPECT_EQ(Celda(g, 0, 4), QStringLiteral("20"));
    g->item(0, 5)->setText(QStringLiteral("30"));
    g->item(1, 5)->setText(QStringLiteral("7.5"));
    // Enter in the last column of the last row leaves the cursor there; Left in column 1 of row 1 too.
    g->setFocus();
    g->setCurrentCell(1, 7);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), 7);
    g->setCurrentCell(0, 1);
    QTest::keyClick(g, Qt::Key_Left);
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(g->currentColumn(), 1);

    dialogos.Limpia();
    f->cmdGrabar->click();
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join('|').toStdString();
    // 20 already stored plus the 30 typed gives 50, so one query shows that quarter 2 was written
    // and quarter 1 kept.
    EXPECT_EQ(Valor(QStringLiteral("SELECT ACT_Trim1 + ACT_Trim2 FROM PPT_Actividades WHERE ACT_Clave = 1")).toDouble(), 50);
    EXPECT_EQ(Valor(QStringLiteral("SELECT ACT_Trim2 FROM PPT_Actividades WHERE ACT_Clave = 2")).toDouble(), 7.5);
    // Folds two marks into one number: 1 means quarter 2 marked and quarter 1 not, while 10 would
    // be the reverse and 11 both.
    EXPECT_EQ(Valor(QStringLiteral("SELECT MET_AvanceTrim2 + 10 * MET_AvanceTrim1 FROM PPT_Metas WHERE MET_Clave = 1")).toInt(), 1);
    EXPECT_EQ(f->lblDescripcion->text(), QString());
    delete f;
}

TEST_P(FrmMetas, ProgramasPorNivelEnLaRejilla)
{
    Ejecuta(QStringLiteral("INSERT INTO GEN_Programa VALUES ('10', 'SALUD');"
                           "INSERT INTO GEN_SubPrograma VALUES ('10', 'A', 'CLINICAS', '05')"));
    QPointer<frmCapturaProgramas> f = new frmCapturaProgramas;
    f->show();
    EXPECT_EQ(f->Encabezado->text(), QStringLiteral("Captura de Programas"));
    EXPECT_EQ(f->Grid->columnCount(), 2);
    EXPECT_EQ(f->Grid->rowCount(), 249);
    EXPECT_EQ(f->Grid->item(0, 1)->text(), QStringLiteral("SALUD"));
    // The current row decides which programme the next level opens, here 10, as the frame title
    // then confirms.
    f->Grid->setCurrentCell(0, 0);
    f->btnNivelSiguiente->click();
    EXPECT_EQ(f->Encabezado->text(), QStringLiteral("Captura de SubProgramas"));
    EXPECT_EQ(f->Frame1->title(), QStringLiteral("Programa 10"));
    EXPECT_EQ(f->Grid->horizontalHeaderItem(2)->text(), QStringLiteral("CCosto"));
    EXPECT_EQ(f->Grid->item(0, 2)->text(), QStringLiteral("05"));
    // A new row typed in the grid is saved once its cost centre is in.
    f->Grid->setCurrentCell(1, 0);
    f->Grid->item(1, 0)->setText(QStringLiteral("B"));
    f->Grid->item(1, 1)->setText(QStringLiteral("VACUNAS"));
    f->Grid->item(1, 2)->setText(QStringLiteral("06"));
    // Lets queued events run before the table is read, in case the save is triggered from the
    // event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPRG_CCosto FROM GEN_SubPrograma WHERE SPRG_Clave = 'B'")).toString(),
              QStringLiteral("06"));
    f->btnNivelAnterior->click();
    EXPECT_EQ(f->Encabezado->text(), QStringLiteral("Captura de Programas"));
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join('|').toStdString();
    delete f;
}

// TEST_P only defines the test bodies; they run once the suite is instantiated with its
// parameters, and FrmMetas has to be visible at this point.
PROVEXA_INSTANCIA_MOTORES(FrmMetas);

}  // namespace
