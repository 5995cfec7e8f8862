// The order layout designers: their code tables, which rows are complete, reading and saving
// layouts byte for byte, the refusals before anything is written and the questions asked.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/programa/carpeta.h"
#include "purchasing/codigos_formato_orden.h"
#include "purchasing/forms/formato_ordenes.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;
using provexa::compras::ConfiguracionDisenadorOrdenCompra;
using provexa::compras::ConfiguracionDisenadorOrdenEnergeticos;
using provexa::compras::Formato_OrdenCompra;
using provexa::compras::Formato_OrdenEnergeticos;
using provexa::compras::TablaCodigosOrdenCompra;
using provexa::compras::TablaCodigosOrdenEnergeticos;

namespace {

// Checks the two order layout designers at two levels. The code tables and the row rules are asked
// directly, with no window. The DisenadorOrdenes tests then open each designer kind on real files
// in the program folder, fill rows through EligeCampo and PonCelda, save with GrabarArchivo and
// compare the bytes on disk. Questions are answered by a script in dialogos, and the files of the
// kind are deleted before and after each test, because what a designer shows on opening depends on
// the files it finds.
TEST(CodigosFormatoOrden, ListasYMascarillas)
{
    struct Caso {
        const ui::TablaCodigosFormato& tabla;
        int codigo;
        const char* nombre;  // empty: not offered
        const char* mascara;
    };
    // The codes without a name sit next to offered ones, where a shifted table would show: 90 is
    // offered and 91 is not, 44 and not 45, 62 and not 63.
    const Caso casos[] = {
        {TablaCodigosOrdenCompra(), 1, "Consecutivo    Compras", "##########"},
        {TablaCodigosOrdenCompra(), 11, "Subtotal", "###,###,###.##"},
        {TablaCodigosOrdenCompra(), 63, "Observaciones Sol. 2", "X100"},
        {TablaCodigosOrdenCompra(), 71, "Observaciones Sol. 10", "X100"},
        {TablaCodigosOrdenCompra(), 79, "Proveedor  R.F.C.", "X15"},
        {TablaCodigosOrdenCompra(), 90, "Leyenda Dolares", "X22"},
        {TablaCodigosOrdenCompra(), 91, "", ""},
        {TablaCodigosOrdenEnergeticos(), 1, "Folio orden", "##########"},
        {TablaCodigosOrdenEnergeticos(), 13, "Descripción del producto", "X40"},
        {TablaCodigosOrdenEnergeticos(), 16, "Fecha orden", "X11"},
        {TablaCodigosOrdenEnergeticos(), 44, "GAS BUT.", "X1"},
        {TablaCodigosOrdenEnergeticos(), 62, "Monto total", "X50"},
        {TablaCodigosOrdenEnergeticos(), 24, "", ""},
        {TablaCodigosOrdenEnergeticos(), 45, "", ""},
        {TablaCodigosOrdenEnergeticos(), 63, "", ""},
        {TablaCodigosOrdenEnergeticos(), 68, "", ""},
    };
    for (const Caso& c : casos) {
        const QString nombre = QString::fromUtf8(c.nombre);
        // The expected text is the padded name followed by the code in two digits. Adding 100 and
        // keeping the last two digits supplies the leading zero: 1 gives 101 and then 01, 63 gives
        // 163 and then 63. Codes below 10 are padded to 31 and the rest to 30, so their texts are
        // one character longer. A code that is not offered has an empty text.
        const QString lista = nombre.isEmpty() ? QString()
                                               : nombre.leftJustified(c.codigo < 10 ? 31 : 30) +
                                                     QString::number(100 + c.codigo).right(2);
        EXPECT_EQ(c.tabla.TextoLista(c.codigo), lista) << c.codigo;
        EXPECT_EQ(c.tabla.Mascara(c.codigo), QString::fromUtf8(c.mascara)) << c.codigo;
    }
    // The row end and the constant follow the same padding rule: 0 has one digit and takes 31, 99
    // takes 30.
    EXPECT_EQ(TablaCodigosOrdenCompra().TextoLista(0), QStringLiteral("@ Fin de Renglón").leftJustified(31) + "00");
    EXPECT_EQ(TablaCodigosOrdenEnergeticos().TextoLista(99), QStringLiteral("C o n s t a n t e").leftJustified(30) + "99");
}

TEST(CodigosFormatoOrden, RenglonesCompletosYCeldasPorClase)
{
    // Both sets of codes are kept in locals because the cases hold references to them, and the
    // failure message tells the kinds apart by comparing addresses.
    const ui::CodigosDisenador ord = ConfiguracionDisenadorOrdenCompra().codigos;
    const ui::CodigosDisenador oen = ConfiguracionDisenadorOrdenEnergeticos().codigos;
    // The position in the array is the grid column: 1 the field, 2 the print column, 3 the date
    // format and 4 the mask.
    const std::array<QString, 5> sinFormato{QString(), QStringLiteral("Campo"), QStringLiteral("10"), QString(),
                                            QStringLiteral("X11")};
    const std::array<QString, 5> conFormato{QString(), QStringLiteral("Campo"), QStringLiteral("10"), QStringLiteral("7"),
                                            QStringLiteral("X11")};
    const std::array<QString, 5> vacio{};
    struct Caso {
        const ui::CodigosDisenador& codigos;
        int codigo;
        const std::array<QString, 5>& celdas;
        bool completo;
    };
    // The same cells are judged differently by code and kind. Code 4 needs a date format in the
    // purchase order and not in the energy order, while 17 needs it in the energy order. Codes 49
    // and 88 are complete with no cells at all; 61 and 48 are not.
    const Caso casos[] = {
        {ord, 4, sinFormato, false}, {ord, 4, conFormato, true},   {ord, 41, sinFormato, false},
        {ord, 16, sinFormato, true}, {ord, 49, vacio, true},       {ord, 61, vacio, false},
        {oen, 17, sinFormato, false}, {oen, 17, conFormato, true}, {oen, 16, sinFormato, true},
        {oen, 4, sinFormato, true},  {oen, 49, vacio, true},       {oen, 88, vacio, true},
        {oen, 48, vacio, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ui::RenglonCompleto(c.codigo, c.celdas, c.codigos), c.completo)
            << (&c.codigos == &ord ? "ORD " : "OEN ") << c.codigo;
    // The date format is typed only for the kind's dates.
    EXPECT_TRUE(ui::CeldaEditable(41, 3, ord));
    EXPECT_FALSE(ui::CeldaEditable(16, 3, ord));
    // Code 16 accepts a format in the energy order and yet counts as complete without one, as the
    // cases above show, so being editable does not mean being required.
    EXPECT_TRUE(ui::CeldaEditable(16, 3, oen));
    EXPECT_FALSE(ui::CeldaEditable(4, 3, oen));
}

// One designer kind: how to open it, its extension and the name it offers when there is none.
struct ClaseDisenador {
    // It becomes the suffix of the test's name, where Google Test accepts only letters, digits and
    // underscores.
    const char* nombre;
    // Returns a new window that the caller owns; Abre hands it to a unique_ptr.
    std::function<ui::DisenadorFormato*()> abre;
    QString extension;
    QString nombreInicial;
};

// Google Test finds this function through the namespace of the type and uses it to print the
// parameter; otherwise it would show the raw bytes of the struct.
void PrintTo(const ClaseDisenador& c, std::ostream* os) { *os << c.nombre; }

// Runs each test once per designer kind. The window belongs to forma, and the files a test writes
// take the kind's extension from the parameter.
class DisenadorOrdenes : public ::testing::TestWithParam<ClaseDisenador> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(CarpetaPrograma()));
        // A layout left by an earlier run would change the name offered on opening and the layout
        // that is read.
        Borra();
    }
    void TearDown() override
    {
        // Reached with a window only when the test left one open. Closing with unsaved changes
        // asks a question, so the default answer is set to No before close() to discard them.
        if (forma) {
            forma->setAttribute(Qt::WA_DeleteOnClose, false);
            dialogos.porOmision = Respuesta::No;
            forma->close();
            forma.reset();
        }
        Borra();
        QDir(CarpetaPrograma()).rmdir(QStringLiteral("x"));
    }
    // Deletes every layout of the kind under test in the program folder, not only those written by
    // the test. The other kind's extension is not touched.
    void Borra() const
    {
        const QString ext = GetParam().extension;
        for (const QString& a : QDir(CarpetaPrograma()).entryList({QLatin1Char('*') + ext, QLatin1Char('*') + ext.toLower()},
                                                                  QDir::Files))
            QFile::remove(CarpetaPrograma() + a);
    }
    // The name is appended straight to the folder, which therefore has to end in a separator.
    QString Archivo(const QString& nombre) const { return CarpetaPrograma() + nombre + GetParam().extension; }
    // The file is opened without text mode, so the line ends reach the disk exactly as given. A
    // failed ASSERT here leaves only this helper; the test goes on and fails at its own checks.
    void Escribe(const QString& nombre, const QByteArray& bytes) const
    {
        QFile f(Archivo(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing or unreadable file comes back as empty bytes, so a comparison with the expected
    // layout fails instead of breaking the run.
    QByteArray Lee(const QString& nombre) const
    {
        QFile f(Archivo(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Abre()
    {
        forma.reset(GetParam().abre());
        // The unique_ptr destroys the window, so it must not delete itself on close as well.
        forma->setAttribute(Qt::WA_DeleteOnClose, false);
        forma->show();
        QApplication::processEvents();
    }
    // The complete list text, code included, which is what EligeCampo is given throughout these
    // tests.
    QString Lista(int codigo) const { return forma->Configuracion().tabla->TextoLista(codigo); }

    // Declared before forma so that it is destroyed after it: a question raised while the window
    // is being destroyed still finds the script.
    DialogosGuionados dialogos;
    std::unique_ptr<ui::DisenadorFormato> forma;
};

TEST_P(DisenadorOrdenes, SinFormatosOfreceElNombreDeSiempreSinCrearlo)
{
    Abre();
    EXPECT_EQ(forma->cboFormato->currentText(), GetParam().nombreInicial);
    EXPECT_FALSE(forma->tbGuardar->isEnabled());
    EXPECT_FALSE(QFile::exists(Archivo(GetParam().nombreInicial)));
    // Choosing the field brings its mask from the code table, which is why the saved row has ten #
    // signs that nobody typed. The column 5 is written three wide, as two blanks and the digit,
    // and the empty format as one blank.
    forma->EligeCampo(1, Lista(1));
    forma->PonCelda(1, 2, QStringLiteral("5"));
    ASSERT_TRUE(forma->GrabarArchivo());
    EXPECT_EQ(Lee(GetParam().nombreInicial), QByteArray("MATRIZ\r\n01,  5, ,\"##########\"\r\n/*\r\n"));
}

TEST_P(DisenadorOrdenes, LeidoYGuardadoQuedaIgualByteAByte)
{
    // The printer line stays first also when the first row is an "@" or a comment.
    const QByteArray casos[] = {
        "LASER\r\n"
        "01,  5, ,\"##########\"\r\n"
        "16, 60,7,\"\\         \\\"\r\n"
        "77, 10, ,\"\"\r\n"
        "88,   , ,\"\"\r\n"
        "/*\r\n",
        "MATRIZ\r\n@\r\n99,  3, ,\"ORDEN, COPIA\"\r\n/*\r\n",
        "MATRIZ\r\n' Formato de prueba\r\n01,  5, ,\"##########\"\r\n/*\r\n",
    };
    for (const QByteArray& original : casos) {
        Escribe(QStringLiteral("Prueba"), original);
        Abre();
        ASSERT_EQ(forma->cboFormato->currentText(), QStringLiteral("Prueba"));
        // Reading alone must not count as a change, even though the masks are held in another form
        // on screen.
        EXPECT_FALSE(forma->HayCambios());
        if (&original == &casos[0]) forma->grab().save(QStringLiteral("/tmp/%1.png").arg(forma->objectName()));
        ASSERT_TRUE(forma->GrabarArchivo());
        EXPECT_EQ(Lee(QStringLiteral("Prueba")), original);
        // The window is dropped before the next round so that the next file is read by a fresh
        // one.
        forma.reset();
    }
}

TEST_P(DisenadorOrdenes, MascarillasDeTextoYRenglonesIncompletos)
{
    Abre();
    forma->EligeCampo(1, Lista(1));
    forma->PonCelda(1, 2, QStringLiteral("1"));
    // X and a width is the screen form of a text mask. In the file X1 becomes a single exclamation
    // mark, and X20 becomes two backslashes with 18 blanks between them, 20 characters in all. The
    // x20 of the constant is plain text and is written as typed.
    forma->PonCelda(1, 4, QStringLiteral("X1"));
    forma->EligeCampo(2, Lista(99));
    forma->PonCelda(2, 2, QStringLiteral("2"));
    forma->PonCelda(2, 4, QStringLiteral("x20"));
    forma->EligeCampo(3, Lista(1));
    forma->PonCelda(3, 2, QStringLiteral("3"));
    forma->PonCelda(3, 4, QStringLiteral("X20"));
    // Chosen but left without a column: it marks nothing and is written all the same.
    forma->EligeCampo(4, Lista(1));
    // Typing a name in the box is enough to save under it; no such layout existed before.
    forma->cboFormato->setEditText(QStringLiteral("Mascaras"));
    ASSERT_TRUE(forma->GrabarArchivo());
    EXPECT_EQ(Lee(QStringLiteral("Mascaras")), QByteArray("MATRIZ\r\n"
                                                          "01,  1, ,\"!\"\r\n"
                                                          "99,  2, ,\"x20\"\r\n"
                                                          "01,  3, ,\"\\                  \\\"\r\n"
                                                          "01,   , ,\"##########\"\r\n"
                                                          "/*\r\n"));
}

TEST_P(DisenadorOrdenes, LoQueNoPuedeEscribirseSeRechazaConElArchivoIntacto)
{
    const QByteArray previo = "MATRIZ\r\n@\r\n/*\r\n";
    struct Caso {
        const char* nombre;
        const char* columna;
        const char* mascara;
    };
    // Each case breaks one rule: a text mask of width zero, a column of four digits where the file
    // has room for three, and a name that leads out of the program folder.
    const Caso casos[] = {
        {"Previo", "1", "X0"},
        {"Previo", "1234", "X5"},
        {"../x", "1", "X5"},
    };
    for (const Caso& c : casos) {
        // Written again in each round, so that every case starts from the same file.
        Escribe(QStringLiteral("Previo"), previo);
        Abre();
        forma->EligeCampo(1, Lista(1));
        forma->PonCelda(1, 2, QString::fromUtf8(c.columna));
        forma->PonCelda(1, 4, QString::fromUtf8(c.mascara));
        forma->cboFormato->setEditText(QString::fromUtf8(c.nombre));
        dialogos.Limpia();
        EXPECT_FALSE(forma->GrabarArchivo()) << c.columna << c.mascara << c.nombre;
        EXPECT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_EQ(Lee(QStringLiteral("Previo")), previo);
        EXPECT_FALSE(QFile::exists(CarpetaPrograma() + QStringLiteral("../x") + GetParam().extension));
        // The refused row stays on screen as an unsaved change, so the user can correct it.
        EXPECT_TRUE(forma->HayCambios());
        forma->setAttribute(Qt::WA_DeleteOnClose, false);
        dialogos.porOmision = Respuesta::No;
        forma->close();
        // Without this reset the No meant for closing would also answer questions in the next
        // round.
        dialogos.porOmision.reset();
        forma.reset();
    }
}

TEST_P(DisenadorOrdenes, OtroFormatoConCambiosPreguntaPrimero)
{
    Escribe(QStringLiteral("A"), "MATRIZ\r\n01,  5, ,\"####\"\r\n/*\r\n");
    Escribe(QStringLiteral("B"), "MATRIZ\r\n@\r\n/*\r\n");
    Abre();
    ASSERT_EQ(forma->cboFormato->currentText(), QStringLiteral("B"));
    // Code 0 in row 2 adds a second row end, which appears below as the second @ in the saved
    // file.
    forma->EligeCampo(2, Lista(0));
    ASSERT_TRUE(forma->HayCambios());
    const int a = forma->cboFormato->findText(QStringLiteral("A"));
    // Cancel: the layout on screen stays with its changes.
    dialogos.respuestas = {Respuesta::Cancelar};
    // The signal is emitted directly because a change of index made by code does not emit
    // activated; only a user's choice does.
    emit forma->cboFormato->activated(a);
    EXPECT_EQ(dialogos.Cuenta(ui::textos::kGuardarCambiosFormato), 1);
    EXPECT_EQ(forma->cboFormato->currentText(), QStringLiteral("B"));
    EXPECT_EQ(forma->Celda(2, 5), QStringLiteral("0"));
    EXPECT_TRUE(forma->HayCambios());
    // Yes: the changes are saved under the old name, then the other layout is read.
    dialogos.respuestas = {Respuesta::Si};
    emit forma->cboFormato->activated(a);
    EXPECT_EQ(Lee(QStringLiteral("B")), QByteArray("MATRIZ\r\n@\r\n@\r\n/*\r\n"));
    EXPECT_EQ(forma->Celda(1, 5), QStringLiteral("1"));
    // The column keeps the padding it had in the file.
    EXPECT_EQ(forma->Celda(1, 2), QStringLiteral("  5"));
    EXPECT_FALSE(forma->HayCambios());
}

TEST_P(DisenadorOrdenes, EliminarPreguntaBorraYCierra)
{
    Escribe(QStringLiteral("Viejo"), "MATRIZ\r\n@\r\n/*\r\n");
    Abre();
    // The refusal goes first: it must leave both the file and the window as they were, so that the
    // second attempt still has something to delete. The count of 2 shows the question is asked
    // each time, with the layout's name in it.
    dialogos.respuestas = {Respuesta::No};
    forma->tbEliminar->trigger();
    EXPECT_TRUE(QFile::exists(Archivo(QStringLiteral("Viejo"))));
    EXPECT_TRUE(forma->isVisible());
    dialogos.respuestas = {Respuesta::Si};
    forma->tbEliminar->trigger();
    EXPECT_EQ(dialogos.Cuenta(ui::textos::kBorrarFormato.arg(QStringLiteral("Viejo"))), 2);
    EXPECT_FALSE(QFile::exists(Archivo(QStringLiteral("Viejo"))));
    // The window can still be asked after closing because Abre turned off its deletion on close.
    EXPECT_FALSE(forma->isVisible());
}

// A further designer kind needs only another value here: its test name, how to create it, its
// extension and the name it offers.
INSTANTIATE_TEST_SUITE_P(
    Clases, DisenadorOrdenes,
    ::testing::Values(ClaseDisenador{"OrdenCompra", [] { return new Formato_OrdenCompra; }, QStringLiteral(".ORD"),
                                     QStringLiteral("Orden de compra")},
                      ClaseDisenador{"OrdenEnergeticos", [] { return new Formato_OrdenEnergeticos; },
                                     QStringLiteral(".OEN"), QStringLiteral("Orden energeticos")}),
    [](const ::testing::TestParamInfo<ClaseDisenador>& i) { return std::string(i.param.nombre); });

// Choosing from the list: the purchase-order designer leaves a detail start without cells, the
// energy-order one keeps the supplier's default mask.
TEST(DisenadorOrdenesLista, CeldasSegunLaClase)
{
    DialogosGuionados dialogos;
    // Closing a designer with the chosen row unsaved asks whether to keep it; No discards the
    // change.
    dialogos.porOmision = Respuesta::No;
    struct Caso {
        std::function<ui::DisenadorFormato*()> abre;
        int codigo;
        bool sinCeldas;
    };
    // Code 49 is the one that tells the kinds apart: the purchase order leaves it without cells
    // and the energy order keeps a mask. Codes 77 and 55 show that each kind has codes without
    // cells.
    const Caso casos[] = {
        {[] { return new Formato_OrdenCompra; }, 77, true},
        {[] { return new Formato_OrdenCompra; }, 49, true},
        {[] { return new Formato_OrdenEnergeticos; }, 49, false},
        {[] { return new Formato_OrdenEnergeticos; }, 55, true},
    };
    for (const Caso& c : casos) {
        std::unique_ptr<ui::DisenadorFormato> f(c.abre());
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        // The table widget counts rows from 0 and Celda from 1, so this is the row read below as
        // row 1. F2 then leads to the field list, where Return takes the choice.
        f->fgDetalles->setCurrentCell(0, 1);
        f->fgDetalles->setFocus();
        QTest::keyClick(f->fgDetalles, Qt::Key_F2);
        const QString texto = f->Configuracion().tabla->TextoLista(c.codigo);
        f->lstCampos->setCurrentRow(f->lstCampos->row(f->lstCampos->findItems(texto, Qt::MatchExactly).value(0)));
        QTest::keyClick(f->lstCampos, Qt::Key_Return);
        EXPECT_EQ(f->Celda(1, 5), QString::number(c.codigo));
        EXPECT_EQ(f->Celda(1, 4).isEmpty(), c.sinCeldas) << f->objectName().toStdString() << " " << c.codigo;
        // With no cells to fill, the cursor goes on to the next row, index 1; otherwise it stays
        // on row 0 so the cells can be completed.
        EXPECT_EQ(f->fgDetalles->currentRow(), c.sinCeldas ? 1 : 0) << f->objectName().toStdString() << " " << c.codigo;
        f->close();
    }
}

}  // namespace
