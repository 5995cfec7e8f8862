/*
 * Drives the two maintenance windows for directions and their departments or sub-directions as a
 * user would, with keys, clicks and toolbar signals, and checks the outcome both in the widgets
 * and in the database. The fixture stores two directions and connects the shared data object
 * before a window is created, because the windows read through it. Answers to questions are queued
 * in the dialog double before the action that asks them, and the messages shown are inspected
 * afterwards. Grid edits go through real cell editors, so the windows' own checks and saves run.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include "catalogs/base_proveedores.h"
#include "catalogs/direcciones.h"
#include "catalogs/forms/mant_direc_depa.h"
#include "catalogs/forms/mant_sub_direc_depa.h"
#include "catalogs/forms/formas_catalogos.h"
#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "ui/forms/btn_barra.h"

using namespace provexa;
using namespace provexa::pruebas;
using controles::sText;

namespace {

class VentanasDirecciones : public PruebaProveedores {
protected:
    void SetUp() override
    {
        PruebaProveedores::SetUp();
        // A skip or a fatal failure in the base SetUp returns there but doesn't stop this one, and
        // without its connection nothing below could work.
        if (IsSkipped() || HasFatalFailure()) return;
        auto& ado = datos::AdoPrincipal();
        ado.LimpiaCatalogos();
        ado.AgregaCatalogo(QStringLiteral("GEN_DirecDepa|DYD_ClaveDire,4|DYD_NombreDD,40|DYD_TitularDD,60"));
        ado.AgregaCatalogo(QStringLiteral("GEN_SubDirecDepa|SDD_ClaveSubDire,4|SDD_NombreSD,40|SDD_TitularSD,60|SDD_ClaveDire,4"));
        ado.EstableceConexion(con);
        // Keys 2 and 4 leave a gap, so the last direction and the next free key differ from a
        // simple count. Each direction takes three rows in the table: one with department 0, which
        // holds its own name and head, and one for each of the two departments. The second
        // department has no function, which leaves an empty cell to type into.
        for (int clave : {2, 4}) {
            DireccionCaptura d;
            d.clave = QString::number(clave);
            d.nombre = QStringLiteral("DIRECCION %1").arg(clave);
            d.titular = QStringLiteral("TITULAR %1").arg(clave);
            d.nueva = true;
            d.cuenta = 2;
            d.filas = {{QStringLiteral("10"), QStringLiteral("CAJA"), QStringLiteral("LUIS"), QStringLiteral("3")},
                       {QStringLiteral("20"), QStringLiteral("PAGOS"), QStringLiteral("EVA"), QString()}};
            ASSERT_TRUE(GrabaDireccion(con, d));
        }
    }
    void TearDown() override
    {
        // The shared data object outlives the test, so it lets go of the catalogues and the
        // connection before the base class takes its own down.
        auto& ado = datos::AdoPrincipal();
        ado.LimpiaCatalogos();
        ado.EstableceConexion(nullptr);
        PruebaProveedores::TearDown();
    }

    // Edits a cell of the department grid through its editor and Enter.
    static void EditaCelda(MantDirecDepa& f, int fila, int columna, const QString& texto)
    {
        // A closed editor is deleted later, not at once. Were it still a child of the viewport,
        // the search below could return it instead of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the last editor
        f.FG->setCurrentCell(fila, columna);
        f.FG->edit(f.FG->model()->index(fila, columna));
        auto* editor = f.FG->viewport()->findChild<QLineEdit*>();
        // This assertion leaves the helper and not the test that called it, so the cell is named
        // in the message.
        ASSERT_TRUE(editor) << fila << "," << columna;
        editor->setText(texto);
        QTest::keyClick(editor, Qt::Key_Return);
        // Enter commits through a queued call, so the cell changes, and the window reacts, once
        // the events have run.
        QApplication::processEvents();
    }
    static QString Celda(const MantDirecDepa& f, int fila, int columna)
    {
        // A cell that was never filled has no item, and it reads here as an empty text.
        const auto* item = f.FG->item(fila, columna);
        return item ? item->text() : QString();
    }
    static void Teclea(sText* campo, const QString& texto)
    {
        campo->setFocus();
        // With the content selected, the typed keys replace it instead of being added to it.
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        campo->AceptaCambio();
    }
    QStringList Departamentos(int clave)
    {
        QStringList filas;
        // Reads the table itself, not the window, as key:name:responsible in key order. The row of
        // the direction comes first, as department 0.
        const auto rs = con->Ejecuta(QStringLiteral("SELECT DYD_ClaveDepa, DYD_NombreDD, DYD_TitularDD FROM GEN_DirecDepa "
                                                    "WHERE DYD_ClaveDire = ? ORDER BY DYD_ClaveDepa"),
                                     {clave});
        for (; rs && !rs->EOF_(); rs->MoveNext())
            filas << QStringLiteral("%1:%2:%3").arg(rs->Campo(0).toString(), rs->Campo(1).toString(),
                                                    rs->Campo(2).toString());
        return filas;
    }
};

}  // namespace

TEST_P(VentanasDirecciones, DentroDeLaVentanaPrincipalAbrenConSuTamano)
{
    // The forms are opened by name, so they have to be registered first, and the main window must
    // be registered before AbreForma for them to open inside it.
    RegistraFormasCatalogos();
    QMainWindow principal;
    auto* area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    principal.resize(1280, 800);
    principal.show();
    RegistraVentanaPrincipal(&principal);
    for (const char* nombre : {"MantDirecDepa", "MantSubDirecDepa"}) {
        SCOPED_TRACE(nombre);
        QWidget* forma = AbreForma(QString::fromLatin1(nombre));
        ASSERT_NE(forma, nullptr);
        QApplication::processEvents();
        // A form that opened on its own, outside the main window, would not have a subwindow as
        // its parent.
        auto* marco = qobject_cast<QMdiSubWindow*>(forma->parentWidget());
        ASSERT_NE(marco, nullptr);
        // Wide enough for what it holds: nothing cut, the toolbar's captions whole.
        EXPECT_GE(forma->width(), forma->minimumSizeHint().width());
        EXPECT_GE(forma->width(), 500) << forma->width();
        EXPECT_GE(forma->height(), forma->minimumSizeHint().height());
        // Pictures are saved on request through the environment variable, and not on PostgreSQL,
        // where they would write over the same file names.
        if (!EsPostgres() && qEnvironmentVariableIsSet("PROVEXA_CAPTURAS"))
            forma->grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QLatin1Char('/') + QString::fromLatin1(nombre) + QStringLiteral(".png"));
        marco->close();
        QApplication::processEvents();
    }
    // The main window is a local of this test, so its registration is withdrawn before it is
    // destroyed.
    RegistraVentanaPrincipal(nullptr);
}

TEST_P(VentanasDirecciones, AbreEnLaUltimaDireccionYGuardaCadaRenglon)
{
    MantDirecDepa f;
    f.show();
    QApplication::processEvents();
    // Without the accounting link: no major account and no validation.
    EXPECT_TRUE(f.sCheck1->Value());
    EXPECT_FALSE(f.sCheck1->isVisible());
    EXPECT_FALSE(f.txtCuentaMayor->isVisible());
    EXPECT_EQ(f.ClaveDire->CurrentText(), QStringLiteral("4"));
    EXPECT_EQ(f.NombreDire->CurrentText(), QStringLiteral("DIRECCION 4"));
    // The count is the number of departments, while the grid keeps a minimum of rows, filled or
    // not.
    EXPECT_EQ(f.Cuenta(), 2);
    EXPECT_EQ(f.Tregistros->Caption(), QStringLiteral("2"));
    EXPECT_EQ(f.FG->rowCount(), MantDirecDepa::kFilasMinimas);
    EXPECT_EQ(Celda(f, 1, 1), QStringLiteral("PAGOS"));

    // A third department: key (padded to six without cost-centre levels), name, responsible;
    // entering the responsible counts the row and saves.
    EditaCelda(f, 2, 0, QStringLiteral("7"));
    // The padding belongs to the cell: the database holds the number, which is why the same row
    // reads back as 7:COMPRAS:RAUL below.
    EXPECT_EQ(Celda(f, 2, 0), QStringLiteral("000007"));
    EditaCelda(f, 2, 1, QStringLiteral("COMPRAS"));
    // Three rows are the direction itself and its two original departments.
    EXPECT_EQ(Departamentos(4).size(), 3);  // the row is beyond the count: not stored yet
    EditaCelda(f, 2, 2, QStringLiteral("RAUL"));
    EXPECT_EQ(f.Cuenta(), 3);
    // The save is told in the status line.
    EXPECT_EQ(dialogos.avisos.value(dialogos.avisos.size() - 1), QStringLiteral("Dirección 4 guardada con 3 departamento(s)."));
    EXPECT_EQ(Departamentos(4), (QStringList{QStringLiteral("0:DIRECCION 4:TITULAR 4"), QStringLiteral("7:COMPRAS:RAUL"),
                                             QStringLiteral("10:CAJA:LUIS"), QStringLiteral("20:PAGOS:EVA")}));
    // A stored row's name changed: saved at once.
    EditaCelda(f, 0, 1, QStringLiteral("CAJA GENERAL"));
    EXPECT_TRUE(Departamentos(4).contains(QStringLiteral("10:CAJA GENERAL:LUIS")));

    // The same key in another row is refused and that row emptied.
    EditaCelda(f, 3, 0, QStringLiteral("20"));
    // Key 20 already belongs to PAGOS in the second row.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Ese CENTRO DE COSTO ya se registró con anterioridad, Verifique..."));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("DUPLICADO"));
    EXPECT_EQ(Celda(f, 3, 0), QString());
    // A key beyond the column's range is refused in its cell.
    dialogos.Limpia();
    EditaCelda(f, 3, 0, QStringLiteral("9999999999"));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    // The refused key must not stay in the cell, or a later save would try to store it.
    EXPECT_EQ(Celda(f, 3, 0), QString());
    // A row without a key takes nothing but a key.
    dialogos.Limpia();
    // The flush matters here too: an editor left over from the previous edit would be found and
    // make the check below fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.FG->setCurrentCell(3, 1);
    f.FG->edit(f.FG->model()->index(3, 1));
    EXPECT_FALSE(f.FG->viewport()->findChild<QLineEdit*>());
    EXPECT_TRUE(dialogos.mostrados.empty());
    // The function is a number: letters typed never reach the cell the save reads as a number.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.FG->setCurrentCell(1, 3);
    f.FG->edit(f.FG->model()->index(1, 3));
    auto* funcion = f.FG->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(funcion);
    QTest::keyClicks(funcion, QStringLiteral("A7B"));
    EXPECT_EQ(funcion->text(), QStringLiteral("7"));
}

// Alta proposes the next key selected, so a key typed at once replaces it (typing 1 gives 1,
// not 51).
TEST_P(VentanasDirecciones, AltaProponeLaSiguienteClaveSeleccionada)
{
    // The highest stored key is 4, so 5 is proposed. The key is typed without Teclea, because that
    // helper selects the text itself and would hide a window that doesn't.
    MantDirecDepa f;
    f.show();
    f.activateWindow();
    QApplication::processEvents();
    emit f.BtnBarra1->btnALTAClick();
    QApplication::processEvents();
    EXPECT_EQ(f.ClaveDire->text(), QStringLiteral("5"));
    EXPECT_TRUE(f.MensajeALTA->isVisible());
    QTest::keyClicks(f.ClaveDire, QStringLiteral("1"));
    EXPECT_EQ(f.ClaveDire->text(), QStringLiteral("1"));
}

TEST_P(VentanasDirecciones, BorrarElUltimoDepartamentoBorraLaDireccion)
{
    MantDirecDepa f;
    f.show();
    QApplication::processEvents();
    // One answer for each of the two deletions.
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    for (int i = 0; i < 2; ++i) {
        // Row 0 serves both times: once department 10 is gone, department 20 moves up into its
        // place.
        f.FG->setCurrentCell(0, 0);
        f.FG->setFocus();
        QTest::keyClick(f.FG, Qt::Key_Delete);
    }
    EXPECT_EQ(f.Cuenta(), 0);
    // The row of the direction goes with the last department, so none of the three rows is left,
    // while direction 2 keeps its own.
    EXPECT_TRUE(Departamentos(4).isEmpty());
    EXPECT_EQ(f.NombreDire->CurrentText(), QStringLiteral("DIRECCION 4"));  // the window still shows it
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Desea ELIMINAR el CENTRO DE COSTO 10 ?"));
    EXPECT_EQ(Departamentos(2).size(), 3);
}

TEST_P(VentanasDirecciones, BorrarUnRenglonFueraDeLaCuentaNoLaBaja)
{
    MantDirecDepa f;
    f.show();
    QApplication::processEvents();
    // A row typed after the stored ones, its responsible not yet entered.
    EditaCelda(f, 2, 0, QStringLiteral("30"));
    EditaCelda(f, 2, 1, QStringLiteral("COMPRAS"));
    // The row has a key and a name, but it is the responsible that counts it, so it sits just past
    // the count of 2.
    ASSERT_EQ(f.Cuenta(), 2);
    dialogos.respuestas = {Respuesta::Si};
    f.FG->setCurrentCell(2, 0);
    f.FG->setFocus();
    QTest::keyClick(f.FG, Qt::Key_Delete);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    // Lowering the count here would drop PAGOS, a stored department, from the rows the window
    // takes as filled.
    EXPECT_EQ(f.Cuenta(), 2);
    EXPECT_EQ(Celda(f, 1, 1), QStringLiteral("PAGOS"));
    EXPECT_EQ(Departamentos(4).size(), 3);
}

TEST_P(VentanasDirecciones, BajaQueFallaConservaLaDireccion)
{
    // A requisition that uses department 10 of direction 4 makes the deletion fail. The warehouse
    // goes in first because the requisition names it.
    Inserta(QStringLiteral("INV_Almacen"), {{QStringLiteral("ALM_Clave"), 1}});
    Inserta(QStringLiteral("INV_CuerpoRequisicion"),
            {{QStringLiteral("EMP_Clave"), 1}, {QStringLiteral("FOR_Clave"), 1}, {QStringLiteral("CRQ_Folio"), 1},
             {QStringLiteral("ALM_Clave"), 1}, {QStringLiteral("DYD_ClaveDire"), 4}, {QStringLiteral("DYD_ClaveDepa"), 10}});
    MantDirecDepa f;
    f.show();
    QApplication::processEvents();
    dialogos.respuestas = {Respuesta::Si};
    emit f.BtnBarra1->btnBAJAClick();
    // The question is the first message and the failure the last. After it all three rows are
    // still there, so the deletion is all or nothing, and the window keeps showing what remains
    // stored.
    EXPECT_EQ(dialogos.mostrados.front().texto, QStringLiteral("Desea ELIMINAR la DIRECCIÓN y sus centros de costo ?"));
    EXPECT_EQ(dialogos.mostrados.back().texto, textos_direcciones::kFallaGuardado);
    EXPECT_EQ(Departamentos(4).size(), 3);
    EXPECT_EQ(f.Cuenta(), 2);
    EXPECT_EQ(f.NombreDire->CurrentText(), QStringLiteral("DIRECCION 4"));
}

TEST_P(VentanasDirecciones, SubDireccionAltaCambioYBaja)
{
    MantSubDirecDepa f;
    f.show();
    QApplication::processEvents();
    // Until a direction and a sub-direction have been looked up there is nothing to save or
    // change.
    EXPECT_FALSE(f.btnGuardar->isEnabled());
    EXPECT_FALSE(f.btnCambio->isEnabled());

    Teclea(f.ClaveDire, QStringLiteral("9"));
    f.BuscaDireccion();
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, textos_direcciones::kNoExisteDireccion);
    EXPECT_FALSE(f.DireccionEncontrada());

    dialogos.Limpia();
    Teclea(f.ClaveDire, QStringLiteral("4"));
    f.BuscaDireccion();
    EXPECT_EQ(f.NombreDire->CurrentText(), QStringLiteral("DIRECCION 4"));
    // The sub-direction's catalogue is narrowed to the direction just found.
    EXPECT_EQ(f.ClaveSubDire->CatRestriccion(), QStringLiteral("SDD_ClaveDire = 4"));
    // Key 3 is not stored under direction 4, so the lookup turns to entering a new row: saving is
    // allowed, deleting is not.
    Teclea(f.ClaveSubDire, QStringLiteral("3"));
    f.BuscaSubDireccion();
    EXPECT_TRUE(f.MensajeALTA->isVisible());
    EXPECT_TRUE(f.btnGuardar->isEnabled());
    EXPECT_FALSE(f.btnBaja->isEnabled());
    Teclea(f.NombreSubDire, QStringLiteral("EGRESOS"));
    Teclea(f.TitularDire, QStringLiteral("ANA"));

    // Another workstation stores the same key first: the failure is shown, the fields stay.
    Inserta(QStringLiteral("GEN_SubDirecDepa"),
            {{QStringLiteral("SDD_ClaveDire"), 4}, {QStringLiteral("SDD_ClaveSubDire"), 3}});
    f.btnGuardar->click();
    ASSERT_FALSE(dialogos.mostrados.empty());
    EXPECT_EQ(dialogos.mostrados.back().texto, textos_direcciones::kFallaSubDireccion);
    EXPECT_EQ(f.NombreSubDire->CurrentText(), QStringLiteral("EGRESOS"));
    EXPECT_EQ(f.ClaveDire->CurrentText(), QStringLiteral("4"));

    // Under a free key the row is stored and the fields emptied.
    dialogos.Limpia();
    // Deleting the other row frees the key. The fields were kept after the failure, so the same
    // click can succeed without typing anything again.
    ASSERT_GE(con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_SubDirecDepa")), 0);
    f.btnGuardar->click();
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT SDD_NombreSD FROM GEN_SubDirecDepa WHERE SDD_ClaveDire = 4 AND "
                                   "SDD_ClaveSubDire = 3")).toString(),
              QStringLiteral("EGRESOS"));
    // Emptied fields show that the save went through, and the next step has to look up both keys
    // again.
    EXPECT_TRUE(f.ClaveDire->CurrentText().isEmpty());
    EXPECT_FALSE(f.MensajeALTA->isVisible());

    // Looked up again: change, then delete.
    Teclea(f.ClaveDire, QStringLiteral("4"));
    f.BuscaDireccion();
    Teclea(f.ClaveSubDire, QStringLiteral("3"));
    f.BuscaSubDireccion();
    EXPECT_EQ(f.TitularDire->CurrentText(), QStringLiteral("ANA"));
    EXPECT_TRUE(f.btnCambio->isEnabled());
    Teclea(f.TitularDire, QStringLiteral("ANA LUZ"));
    f.btnCambio->click();
    EXPECT_EQ(Valor(QStringLiteral("SELECT SDD_TitularSD FROM GEN_SubDirecDepa WHERE SDD_ClaveSubDire = 3")).toString(),
              QStringLiteral("ANA LUZ"));
    // Deleting asks first, so the answer is queued before the click.
    dialogos.respuestas = {Respuesta::Si};
    f.btnBaja->click();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_SubDirecDepa")).toInt(), 0);
    EXPECT_TRUE(f.ClaveSubDire->CurrentText().isEmpty());
}

// Runs the fixture's tests; the name must match the class declared above.
PROVEXA_INSTANCIA_MOTORES(VentanasDirecciones);
