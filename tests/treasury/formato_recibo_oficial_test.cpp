// The official receipt layout designer: its code table, which rows are complete, layouts read and
// saved byte for byte, the refusals that leave the file as it was, and the questions asked.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "core/forms/registro_formas.h"
#include "platform/programa/carpeta.h"
#include "support/dialogos_guion.h"
#include "treasury/codigos_formato_recibo.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/formato_recibo_oficial.h"

namespace provexa::pruebas {
namespace {

using recibos::ConfiguracionDisenadorReciboOficial;
using recibos::Formato_ReciboOficial;
using recibos::TablaCodigosReciboOficial;

// Texts are compared blank for blank, because the same string from TextoLista is what the form
// tests hand to EligeCampo to choose a field. A code that is not offered, such as 15, gives empty
// text instead of failing.
TEST(CodigosFormatoRecibo, ListaYMascarillas)
{
    struct Caso {
        int codigo;
        const char* lista;  // empty: not offered
        // An empty mask does not mean the code is missing: 0, 77 and 99 are offered without one.
        const char* mascara;
    };
    const Caso casos[] = {
        {0, "@ Fin de Renglón               00", ""},
        {1, "Folio Recibo Oficial          01", "#########"},
        {2, "Referencia                    02", "#############"},
        {9, "Total Recibo Oficial          09", "###,###,##0.00"},
        {11, "Numero de Poliza              11", "##########"},
        {16, "Fecha de Recibo Oficial       16", "X11"},
        {21, "Cuenta Contable                21", "X20"},
        {27, "Saldo                          27", "##,###,####,##0.00"},
        {36, "Logotipo de la Empresa        36", "X10"},
        {77, "Inicio de DETALLE             77", ""},
        {99, "C o n s t a n t e             99", ""},
        {15, "", ""},
        {17, "", ""},
        {28, "", ""},
        {61, "", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(TablaCodigosReciboOficial().TextoLista(c.codigo), QString::fromUtf8(c.lista)) << c.codigo;
        EXPECT_EQ(TablaCodigosReciboOficial().Mascara(c.codigo), QString::fromUtf8(c.mascara)) << c.codigo;
    }
    // The sampled codes above would not notice an entry added to or dropped from the list; the
    // size does.
    EXPECT_EQ(TablaCodigosReciboOficial().Lista().size(), 39);
}

TEST(CodigosFormatoRecibo, RenglonesCompletosYCeldas)
{
    const ui::CodigosDisenador cod = ConfiguracionDisenadorReciboOficial().codigos;
    // Cells follow the grid columns: 1 the field, 2 the print column, 3 the date format, 4 the
    // mask. Cell 0 stays empty in each sample row.
    const std::array<QString, 5> sinFormato{QString(), QStringLiteral("Campo"), QStringLiteral("10"), QString(),
                                            QStringLiteral("X11")};
    const std::array<QString, 5> conFormato{QString(), QStringLiteral("Campo"), QStringLiteral("10"), QStringLiteral("7"),
                                            QStringLiteral("X11")};
    const std::array<QString, 5> sinMascara{QString(), QStringLiteral("Campo"), QStringLiteral("10"), QString(), QString()};
    const std::array<QString, 5> vacio{};
    // The cells are held by reference, so the arrays above must outlive the table.
    struct Caso {
        int codigo;
        const std::array<QString, 5>& celdas;
        bool completo;
    };
    // What makes a row complete depends on its code. Code 0 passes with nothing filled in, 5 needs
    // its mask, 77 passes without a mask but not with an empty row, and 17 needs a date format
    // where 16 does not. Codes 34, 40 and 48 stay incomplete even with every cell from 1 to 4
    // filled. Being offered in the list is a separate matter: 17 and 61 are not offered, yet can
    // be complete.
    const Caso casos[] = {
        {0, vacio, true},       {88, vacio, true},       {49, vacio, true},        {55, vacio, true},
        {60, vacio, true},      {5, sinMascara, false},  {5, sinFormato, true},    {6, sinMascara, false},
        {16, sinFormato, true}, {17, sinFormato, false}, {17, conFormato, true},   {36, sinFormato, true},
        {34, conFormato, false}, {40, conFormato, false}, {48, conFormato, false}, {61, sinFormato, true},
        {77, sinMascara, true}, {77, vacio, false},      {99, sinFormato, true},   {21, sinFormato, true},
    };
    for (const Caso& c : casos) EXPECT_EQ(ui::RenglonCompleto(c.codigo, c.celdas, cod), c.completo) << c.codigo;
    // The date format is typed on the two dates only; nothing is typed on end, mode and comment rows.
    EXPECT_TRUE(ui::CeldaEditable(16, 3, cod));
    EXPECT_TRUE(ui::CeldaEditable(17, 3, cod));
    EXPECT_FALSE(ui::CeldaEditable(13, 3, cod));
    EXPECT_FALSE(ui::CeldaEditable(0, 2, cod));
    EXPECT_FALSE(ui::CeldaEditable(55, 4, cod));
    EXPECT_FALSE(ui::CeldaEditable(98, 4, cod));
    // A constant keeps its printed text in the mask cell, so the column that is closed for 55 and
    // 98 must be open here.
    EXPECT_TRUE(ui::CeldaEditable(99, 4, cod));
}

// Runs the designer against real layout files in the program folder, with scripted answers to its
// questions. Each test starts and ends without .ROF files there, so tests sharing that folder must
// not run at the same time.
class DisenadorRecibos : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(CarpetaPrograma()));
        Borra();
    }
    void TearDown() override
    {
        // A failed ASSERT can leave the form open with unsaved changes. Answering No lets it close
        // without saving, and the files are removed after that.
        if (forma) {
            dialogos.porOmision = Respuesta::No;
            forma->close();
            forma.reset();
        }
        Borra();
    }
    static void Borra()
    {
        // File names are appended directly to the folder, so CarpetaPrograma() has to end with a
        // separator.
        for (const QString& a : QDir(CarpetaPrograma()).entryList({QStringLiteral("*.ROF"), QStringLiteral("*.rof")}, QDir::Files))
            QFile::remove(CarpetaPrograma() + a);
    }
    static QString Archivo(const QString& nombre) { return CarpetaPrograma() + nombre + QStringLiteral(".ROF"); }
    // ASSERT_TRUE needs a void function, and its failure leaves just this helper, not the calling
    // test. The file is closed on return, so the bytes are on disk before a form reads them.
    static void Escribe(const QString& nombre, const QByteArray& bytes)
    {
        QFile f(Archivo(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Lee(const QString& nombre)
    {
        QFile f(Archivo(nombre));
        // A file that cannot be opened reads as empty, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Abre()
    {
        forma = std::make_unique<Formato_ReciboOficial>();
        // The unique_ptr owns the form; if closing also deleted it, the later reset would delete
        // it twice.
        forma->setAttribute(Qt::WA_DeleteOnClose, false);
        forma->show();
        QApplication::processEvents();
    }
    static QString Lista(int codigo) { return TablaCodigosReciboOficial().TextoLista(codigo); }

    // Declared before the form so that it is destroyed after it and can still answer while the
    // form goes away.
    DialogosGuionados dialogos;
    std::unique_ptr<Formato_ReciboOficial> forma;
};

TEST_F(DisenadorRecibos, AbrePorSuClaveYSinFormatosOfreceRecibosOficiales)
{
    RegistraFormasTesoreria();
    QWidget* w = AbreForma(QStringLiteral("Formato_ReciboOficial"), QStringLiteral("FORMATO_RO"), {}, Presentacion::Propia);
    auto* f = qobject_cast<Formato_ReciboOficial*>(w);
    // This form is not held by the fixture, so TearDown will not close it and the test does so
    // itself.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Formato de Recibos Oficiales"));
    EXPECT_EQ(f->cboFormato->count(), 1);
    EXPECT_EQ(f->cboFormato->currentText(), QStringLiteral("Recibos Oficiales"));
    EXPECT_FALSE(f->tbGuardar->isEnabled());
    f->close();
    QApplication::processEvents();
    // Nothing is written until the layout is saved.
    EXPECT_TRUE(QDir(CarpetaPrograma()).entryList({QStringLiteral("*.ROF")}, QDir::Files).isEmpty());
}

TEST_F(DisenadorRecibos, LeidoYGuardadoQuedaIgualByteAByte)
{
    // Columns as this designer writes them: padded with blanks on their right.
    const QByteArray casos[] = {
        "LASER\r\n"
        "36,1  , ,\"\\        \\\"\r\n"
        "01,5  , ,\"#########\"\r\n"
        "07,20 , ,\"!\"\r\n"
        "11,30 , ,\"##########\"\r\n"
        "16,60 ,8,\"\\         \\\"\r\n"
        "@\r\n"
        "77,10 , ,\"\"\r\n"
        "21,2  , ,\"\\\\\"\r\n"
        "26,40 , ,\"##,###,####,##0.00\"\r\n"
        "88,   , ,\"\"\r\n"
        "14,1  , ,\"\\                            \\\"\r\n"
        "/*\r\n",
        "MATRIZ\r\n' Recibo de la tesoreria\r\n@\r\n99,3  , ,\"RECIBO, COPIA\"\r\n/*\r\n",
    };
    // Iterates by reference so that the address check below can recognise the first layout. The
    // second one covers a comment line and a comma inside quotes, which must not split the
    // constant.
    for (const QByteArray& original : casos) {
        Escribe(QStringLiteral("Prueba"), original);
        Abre();
        ASSERT_EQ(forma->cboFormato->currentText(), QStringLiteral("Prueba"));
        EXPECT_FALSE(forma->HayCambios());
        // Row numbers count the lines after the mode line: row 3 is the 07 line and row 11 the 14
        // line. A text mask's width includes both backslashes, so X30 is 28 blanks between them.
        if (&original == &casos[0]) {
            // Read back as the designer shows them: "!" is X1, two backslashes X2, 30 wide X30.
            EXPECT_EQ(forma->Celda(3, 4), QStringLiteral("X1"));
            EXPECT_EQ(forma->Celda(4, 4), QStringLiteral("##########"));
            EXPECT_EQ(forma->Celda(8, 4), QStringLiteral("X2"));
            EXPECT_EQ(forma->Celda(11, 4), QStringLiteral("X30"));
            EXPECT_EQ(forma->Celda(5, 3), QStringLiteral("8"));
            forma->resize(1366, 768);
            forma->grab().save(QStringLiteral("/tmp/Formato_ReciboOficial.png"));
        }
        ASSERT_TRUE(forma->GrabarArchivo());
        EXPECT_EQ(Lee(QStringLiteral("Prueba")), original);
        // The next layout reuses the same file name, so a new form has to be opened to read it.
        forma.reset();
    }
}

TEST_F(DisenadorRecibos, ColumnaYCodigoSeEscribenConSuAncho)
{
    Abre();
    forma->EligeCampo(1, Lista(7));
    forma->PonCelda(1, 2, QStringLiteral("5"));
    forma->EligeCampo(2, Lista(0));
    forma->cboFormato->setEditText(QStringLiteral("Nuevo"));
    EXPECT_TRUE(forma->HayCambios());
    ASSERT_TRUE(forma->GrabarArchivo());
    EXPECT_EQ(Lee(QStringLiteral("Nuevo")), QByteArray("MATRIZ\r\n07,5  , ,\"\\                  \\\"\r\n@\r\n/*\r\n"));
}

TEST_F(DisenadorRecibos, LoQueNoPuedeEscribirseSeRechazaConElArchivoIntacto)
{
    const QByteArray previo = "MATRIZ\r\n@\r\n/*\r\n";
    struct Caso {
        const char* nombre;
        const char* mascara;
    };
    // A text mask without a width, one of width zero, and a name that would lead out of the
    // program folder.
    const Caso casos[] = {{"Previo", "X"}, {"Previo", "X0"}, {"../x", "X5"}};
    for (const Caso& c : casos) {
        Escribe(QStringLiteral("Previo"), previo);
        Abre();
        forma->EligeCampo(1, Lista(3));
        forma->PonCelda(1, 2, QStringLiteral("1"));
        forma->PonCelda(1, 4, QString::fromUtf8(c.mascara));
        forma->cboFormato->setEditText(QString::fromUtf8(c.nombre));
        // Forgets earlier dialogs, so the count below covers this save alone: one message per
        // refusal.
        dialogos.Limpia();
        EXPECT_FALSE(forma->GrabarArchivo()) << c.mascara << c.nombre;
        EXPECT_EQ(dialogos.mostrados.size(), 1u) << c.mascara << c.nombre;
        EXPECT_EQ(Lee(QStringLiteral("Previo")), previo);
        EXPECT_FALSE(QFile::exists(CarpetaPrograma() + QStringLiteral("../x.ROF")));
        // The refused changes are still pending, so closing asks about them; No discards them. The
        // default answer is then removed so it cannot reply to anything in the next case.
        dialogos.porOmision = Respuesta::No;
        forma->close();
        dialogos.porOmision.reset();
        forma.reset();
    }
}

TEST_F(DisenadorRecibos, CtrlNYOtroFormatoConCambiosPreguntanPrimero)
{
    Escribe(QStringLiteral("A"), "MATRIZ\r\n@\r\n/*\r\n");
    Escribe(QStringLiteral("B"), "MATRIZ\r\n01,5  , ,\"####\"\r\n/*\r\n");
    Abre();
    ASSERT_EQ(forma->cboFormato->currentText(), QStringLiteral("B"));
    // Layout B has no @ line, so this added row is the change that the saved bytes must show
    // later.
    forma->EligeCampo(2, Lista(0));
    ASSERT_TRUE(forma->HayCambios());
    // Ctrl+N, cancelled: the layout stays with its changes.
    dialogos.respuestas = {Respuesta::Cancelar};
    QTest::keyClick(forma->fgDetalles, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(dialogos.Cuenta(ui::textos::kGuardarCambiosFormato), 1);
    EXPECT_EQ(forma->cboFormato->currentText(), QStringLiteral("B"));
    // Column 5 holds the row's code as text; 0 is the end row added above.
    EXPECT_EQ(forma->Celda(2, 5), QStringLiteral("0"));
    // Another layout, Yes: the changes are saved under the old name first.
    dialogos.respuestas = {Respuesta::Si};
    // Qt emits activated for a user's choice, not for an index set from code, so the signal is
    // sent by hand.
    emit forma->cboFormato->activated(forma->cboFormato->findText(QStringLiteral("A")));
    EXPECT_EQ(dialogos.Cuenta(ui::textos::kGuardarCambiosFormato), 2);
    EXPECT_EQ(Lee(QStringLiteral("B")), QByteArray("MATRIZ\r\n01,5  , ,\"####\"\r\n@\r\n/*\r\n"));
    // Row 1 is now the @ line of A, where B had code 01, which shows that the chosen layout was
    // loaded after the save.
    EXPECT_EQ(forma->Celda(1, 5), QStringLiteral("0"));
    EXPECT_FALSE(forma->HayCambios());
}

}  // namespace
}  // namespace provexa::pruebas
