// The request layout designer: its code list, reading and saving layouts, the questions about
// unsaved changes and the refusals before anything is written.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

#include "platform/programa/carpeta.h"
#include "requests/codigos_formato_solicitud.h"
#include "requests/forms/formato_solmat.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

// Reads without text translation, so the CR LF line ends can be compared byte for byte. A missing
// file gives the same empty result as an empty one.
QByteArray Lee(const QString& nombre)
{
    QFile f(CarpetaPrograma() + nombre);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the layout designer against real layout files in the program folder. A test writes its
// files first, then opens the designer, which reads them, changes the layout through cells, keys
// or tools, and compares the saved bytes. Every .SOL file in that folder is removed before and
// after each test, so no layout carries over. The fixture owns the designer and deletes it itself,
// which lets a test still query a form that has closed.
class DisenadorSolicitud : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(CarpetaPrograma()));
        Borra();
    }
    void TearDown() override
    {
        // Null when the test stopped before opening the designer.
        if (forma) {
            forma->setAttribute(Qt::WA_DeleteOnClose, false);
            // With No as the default, leftover changes are given up and the closing question does
            // not try to save them.
            dialogos.porOmision = Respuesta::No;
            forma->close();
            delete forma;
        }
        Borra();
    }
    static void Borra()
    {
        for (const QString& a : QDir(CarpetaPrograma()).entryList({QStringLiteral("*.SOL"), QStringLiteral("*.sol")}, QDir::Files))
            QFile::remove(CarpetaPrograma() + a);
    }
    static void Escribe(const QString& nombre, const QByteArray& bytes)
    {
        QFile f(CarpetaPrograma() + nombre);
        // An assertion here leaves only this helper, not the test that called it. The file is
        // closed on return, so its bytes are on disk before the designer opens.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void Abre()
    {
        forma = new Formato_SolMat;
        // Closing must not delete the form: the deletion test asks for its visibility after it has
        // closed, and the tear-down still uses the pointer.
        forma->setAttribute(Qt::WA_DeleteOnClose, false);
        forma->show();
        QApplication::processEvents();
    }
    // Gives the text shown in the field list for a code, so tests pick fields by code and not by
    // list position.
    QString Lista(int codigo) const { return TablaCodigosSolicitud().TextoLista(codigo); }

    DialogosGuionados dialogos;
    Formato_SolMat* forma = nullptr;
};

TEST(CodigosFormatoSolicitud, ListaDeCodigos)
{
    const ui::TablaCodigosFormato& t = TablaCodigosSolicitud();
    // Code 1 is padded to 31 characters while the other two checked here are padded to 30, so the
    // code does not start at the same position in every entry.
    EXPECT_EQ(t.TextoLista(1), QStringLiteral("Consecutivo        SMS").leftJustified(31) + QStringLiteral("01"));
    EXPECT_EQ(t.TextoLista(65), QStringLiteral("Consecutivo    COMPRAS").leftJustified(30) + QStringLiteral("65"));
    EXPECT_EQ(t.TextoLista(45), QStringLiteral("Observaciones 10").leftJustified(30) + QStringLiteral("45"));
    EXPECT_EQ(t.Mascara(11), QStringLiteral("######"));
    EXPECT_EQ(t.Mascara(33), QStringLiteral("X100"));
    const QStringList lista = t.Lista();
    QList<int> codigos;
    for (const QString& l : lista) codigos << ui::TablaCodigosFormato::CodigoDeTexto(l);
    EXPECT_FALSE(codigos.contains(4));
    EXPECT_FALSE(codigos.contains(70));
    EXPECT_TRUE(codigos.contains(98) && codigos.contains(99) && codigos.contains(77) && codigos.contains(0));
    EXPECT_TRUE(std::is_sorted(codigos.begin(), codigos.end()));
    // The exact size makes adding or dropping a code a deliberate change that has to be reflected
    // here.
    EXPECT_EQ(codigos.size(), 73);
}

// The default name and 14 rows are offered on screen only: saving stays disabled and no file
// appears in the folder.
TEST_F(DisenadorSolicitud, SinFormatosOfreceElDeSiempreSinCrearlo)
{
    Abre();
    EXPECT_EQ(forma->cboFormato->currentText(), QStringLiteral("Solicitud de materiales"));
    EXPECT_EQ(forma->Renglones(), 14);
    EXPECT_FALSE(forma->tbGuardar->isEnabled());
    EXPECT_TRUE(QDir(CarpetaPrograma()).entryList({QStringLiteral("*.SOL")}, QDir::Files).isEmpty());
}

TEST_F(DisenadorSolicitud, UnFormatoLeidoYGuardadoSinCambiosQuedaIgual)
{
    // The sample mixes a comment, an @ line, commands without a column and a quoted text with a
    // comma inside, which must not be split into two fields. Columns are right-aligned to three
    // characters.
    const QByteArray original = "MATRIZ\r\n"
                                "' Solicitud para bodega\r\n"
                                "52,   , ,\"\"\r\n"
                                "01, 60, ,\"##########\"\r\n"
                                "@\r\n"
                                "16, 40,7,\"\\         \\\"\r\n"
                                "99,  5, ,\"SOLICITUD, MATERIALES\"\r\n"
                                "27,100, ,\"!\"\r\n"
                                "19,  1, ,\"\\\\\"\r\n"
                                "77,  5, ,\"\"\r\n"
                                "05,  8, ,\"######\"\r\n"
                                "07, 70, ,\"###,###,###.##\"\r\n"
                                "88,   , ,\"\"\r\n"
                                "/*\r\n";
    Escribe(QStringLiteral("Bodega.SOL"), original);
    Abre();
    EXPECT_EQ(forma->cboFormato->currentText(), QStringLiteral("Bodega"));
    EXPECT_FALSE(forma->HayCambios());
    EXPECT_FALSE(forma->tbGuardar->isEnabled());
    // Rows count from 1 after the MATRIZ line: the comment is row 1, the 01 field is row 3 and the
    // 05 field is row 10, whose column 8 is kept padded as "  8". The one-character mask "!" shows
    // as X1.
    EXPECT_EQ(forma->Celda(1, 1), QStringLiteral("' Solicitud para bodega"));
    EXPECT_EQ(forma->Celda(3, 1).trimmed(), QStringLiteral("Consecutivo        SMS"));
    EXPECT_EQ(forma->Celda(10, 2), QStringLiteral("  8"));
    EXPECT_EQ(forma->Celda(7, 4), QStringLiteral("X1"));
    // Called directly because the save tool is disabled while there are no changes.
    ASSERT_TRUE(forma->GrabarArchivo());
    EXPECT_EQ(Lee(QStringLiteral("Bodega.SOL")), original);
}

TEST_F(DisenadorSolicitud, UnCampoElegidoDeLaListaSeGuardaBajoElNombreTecleado)
{
    Abre();
    // The grid counts rows from 0 while Celda and PonCelda count from 1, so this cell is Celda(1,
    // 1). Column numbers are the same in both.
    forma->fgDetalles->setCurrentCell(0, 1);
    forma->fgDetalles->setFocus();
    QTest::keyClick(forma->fgDetalles, Qt::Key_F2);
    ASSERT_TRUE(forma->lstCampos->isVisible());
    forma->lstCampos->setCurrentRow(forma->lstCampos->row(forma->lstCampos->findItems(Lista(5), Qt::MatchExactly).value(0)));
    QTest::keyClick(forma->lstCampos, Qt::Key_Return);
    EXPECT_FALSE(forma->lstCampos->isVisible());
    EXPECT_EQ(forma->Celda(1, 4), QStringLiteral("######"));
    // After a field is picked, the cursor moves on to column 2, where its print column is typed.
    EXPECT_EQ(forma->fgDetalles->currentColumn(), 2);
    EXPECT_FALSE(forma->HayCambios());  // not complete without its column
    forma->PonCelda(1, 2, QStringLiteral("8"));
    EXPECT_TRUE(forma->HayCambios());
    EXPECT_TRUE(forma->tbGuardar->isEnabled());
    // A printer command takes no parameters: the next row is the current one.
    forma->fgDetalles->setCurrentCell(1, 1);
    QTest::keyClick(forma->fgDetalles, Qt::Key_F2);
    forma->lstCampos->setCurrentRow(forma->lstCampos->row(forma->lstCampos->findItems(Lista(52), Qt::MatchExactly).value(0)));
    QTest::keyClick(forma->lstCampos, Qt::Key_Return);
    EXPECT_EQ(forma->fgDetalles->currentRow(), 2);
    EXPECT_EQ(forma->fgDetalles->currentColumn(), 1);

    forma->cboFormato->setEditText(QStringLiteral("Nueva"));
    QTest::keyClick(forma, Qt::Key_G, Qt::ControlModifier);
    // Row 1 gives the 05 line with the typed 8 padded to three characters, row 2 gives the 52 line
    // with its parameters blank, and the untouched rows below are not written.
    EXPECT_EQ(Lee(QStringLiteral("Nueva.SOL")), QByteArray("MATRIZ\r\n05,  8, ,\"######\"\r\n52,   , ,\"\"\r\n/*\r\n"));
    EXPECT_FALSE(forma->HayCambios());
    EXPECT_FALSE(forma->tbGuardar->isEnabled());
}

TEST_F(DisenadorSolicitud, MascarillasYColumnasInvalidasNoSeGuardanYElDisenadorSigueAbierto)
{
    Escribe(QStringLiteral("Previo.SOL"), "MATRIZ\r\n/*\r\n");
    Abre();
    forma->EligeCampo(1, Lista(2));
    forma->PonCelda(1, 2, QStringLiteral("1"));
    // X0 is the mask that gets refused; code and column are already filled in, so the message
    // about row 1 comes from the mask.
    forma->PonCelda(1, 4, QStringLiteral("X0"));
    ASSERT_TRUE(forma->HayCambios());
    EXPECT_FALSE(forma->GrabarArchivo());
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Renglón 1")));
    EXPECT_EQ(Lee(QStringLiteral("Previo.SOL")), QByteArray("MATRIZ\r\n/*\r\n"));
    // Closing asks; Yes with a save that fails keeps the designer open.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    // Yes tries to save, the X0 mask is refused again, and so close() returns false.
    EXPECT_FALSE(forma->close());
    EXPECT_TRUE(forma->isVisible());
    EXPECT_EQ(dialogos.Cuenta(ui::textos::kGuardarCambiosFormato), 1);
    // No name: nothing written.
    dialogos.Limpia();
    // A valid mask leaves the empty name as the only reason for refusing.
    forma->PonCelda(1, 4, QStringLiteral("X3"));
    forma->cboFormato->setEditText(QString());
    EXPECT_FALSE(forma->GrabarArchivo());
    EXPECT_EQ(dialogos.Textos(), QStringList{ui::textos::kSinNombreFormato});
}

TEST_F(DisenadorSolicitud, NuevoConCambiosPreguntaAntesDePerderlos)
{
    Abre();
    // Code 0 counts as a change as soon as it is picked, unlike code 5, which needs its column
    // first.
    forma->EligeCampo(1, Lista(0));
    ASSERT_TRUE(forma->HayCambios());
    // Ctrl+N and the tool ask alike; Cancel keeps the layout.
    dialogos.respuestas = {Respuesta::Cancelar};
    QTest::keyClick(forma->fgDetalles, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(dialogos.Cuenta(ui::textos::kGuardarCambiosFormato), 1);
    // Column 5 keeps the code itself, and column 1 only the first 30 characters of the list text.
    EXPECT_EQ(forma->Celda(1, 5), QStringLiteral("0"));
    EXPECT_EQ(forma->Celda(1, 1), Lista(0).left(30));
    dialogos.respuestas = {Respuesta::No};
    forma->tbNuevo->trigger();
    // The dialog record is not cleared in between, so 2 means one question from the key and one
    // from the tool.
    EXPECT_EQ(dialogos.Cuenta(ui::textos::kGuardarCambiosFormato), 2);
    EXPECT_TRUE(forma->Celda(1, 1).isEmpty());
    EXPECT_TRUE(forma->cboFormato->currentText().isEmpty());
    EXPECT_FALSE(forma->HayCambios());
}

// The lower-case extension matters: the file removed must be the one found on disk, not a name
// rebuilt with .SOL.
TEST_F(DisenadorSolicitud, EliminarBorraElArchivoTrasPreguntar)
{
    Escribe(QStringLiteral("Viejo.sol"), "MATRIZ\r\n@\r\n/*\r\n");
    Abre();
    ASSERT_EQ(forma->cboFormato->currentText(), QStringLiteral("Viejo"));
    dialogos.respuestas = {Respuesta::No};
    forma->EliminarArchivo();
    EXPECT_TRUE(QFile::exists(CarpetaPrograma() + QStringLiteral("Viejo.sol")));
    dialogos.respuestas = {Respuesta::Si};
    forma->EliminarArchivo();
    // Both attempts asked, the refused one and the accepted one, and the question names the
    // layout.
    EXPECT_EQ(dialogos.Cuenta(ui::textos::kBorrarFormato.arg(QStringLiteral("Viejo"))), 2);
    EXPECT_FALSE(QFile::exists(CarpetaPrograma() + QStringLiteral("Viejo.sol")));
    EXPECT_FALSE(forma->isVisible());
}

}  // namespace
