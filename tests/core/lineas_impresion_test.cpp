// Picture-mask lines, Code 39 bar codes and the amounts of an order per account.
#include <gtest/gtest.h>

#include "core/lineas_impresion.h"
#include "core/sesion.h"
#include "platform/printing/impresora.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// QString, which these macros open when Qt is built inside one. With it, a failed comparison shows
// readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

#include <QClipboard>
#include <QGuiApplication>
#include "support/texto_pagina.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Stands in for the printer and keeps the text of the first page and the number of pages. Each
// delivery overwrites the one before.
class Captura final : public impresion::DestinoImpresion {
public:
    bool Entrega(const impresion::Documento& d, const QString&) override
    {
        // A document without pages gives an empty list; paginas[0] would be out of range there.
        lineas = d.paginas.empty() ? QStringList() : impresion::TextoDePagina(d.paginas[0]);
        paginas = int(d.paginas.size());
        return true;
    }
    QStringList lineas;
    int paginas = 0;
};

// The captured printer of the session for one test.
struct ImpresoraCapturada {
    ImpresoraCapturada()
    {
        // The destination in use is kept before it is replaced, because the printer object is
        // global and the next test needs it back. The capture has to be in place before the
        // document begins.
        anterior = gImpresora.Destino();
        gImpresora.EstableceDestino(captura);
        gImpresora.IniciaDocumento(false, false, false);
    }
    // Runs also when a failed ASSERT leaves the test early, so the capture does not stay behind as
    // the destination.
    ~ImpresoraCapturada() { gImpresora.EstableceDestino(anterior); }
    QStringList Termina()
    {
        // The lines reach the capture when the document is delivered, so it has to be ended before
        // they are read.
        gImpresora.TerminaDocumento();
        return captura->lineas;
    }
    // Built by its initializer before the constructor body runs, so it already exists when it is
    // handed to the printer. Ownership is shared: the test can still read it after the printer has
    // let it go.
    std::shared_ptr<Captura> captura = std::make_shared<Captura>();
    std::shared_ptr<impresion::DestinoImpresion> anterior;
};

}  // namespace

TEST(PrintUSING, MascarasValoresYModos)
{
    DialogosGuionados dialogos;
    // Mode 3 returns the line with one blank after it: 1234.5 in the ten places of "###,###.#0" is
    // two blanks, 1,234.50 and the closing blank. A number too wide for its field is cut to leave
    // room for a final %, so -1,234.50 in the eight places of "#,###.##" gives "-1,234.%". In the
    // mode 0 rows, n blanks between two texts come out as 2n-1 and no closing blank is added.
    struct Caso {
        const char* mascara;
        const char* valores;
        short modo;
        const char* esperado;
    } casos[] = {
        {"###,###.#0", "1234.5", 3, "  1,234.50 "},     // 1,234.50 right-aligned in 10
        {"\\   \\ ####", "abcdefg,1234567", 3, "abcde 123% "},  // cut text, too large a number
        {"###.##", "0", 3, "       "},                // zero without "0": blanks
        {"##0.00", "0", 3, "  0.00 "},
        {"###.##", "5", 3, "  5.00 "},                // whole value: d zeros added
        {"###.0#", "5", 3, "   5.0 "},                // a "0" in the picture adds none
        {"###.##", "2.5", 3, "  2.50 "},
        {"#,###.##", "-1234.5", 3, "-1,234.% "},
        {"\\  \\ ###", "", 3, "         "},           // missing values: empty text, 0
        {"Folio: ######", "42", 3, "Folio:     42 "},
        {"\\\\  \\\\", "ab,cd", 0, "ab   cd"},           // two blanks become three
        {"\\\\ \\\\", "ab,cd", 0, "ab cd"},               // one stays one
        {"\\\\ ####  ", "x,5", 0, "x         5"},        // five blanks become nine; trailing ones go
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mascara);
        // PrintUSING takes the mode by reference and may change it, so it gets a copy instead of
        // the constant row.
        short modo = c.modo;
        QString r;
        PrintUSING(QString::fromUtf8(c.mascara), QString::fromUtf8(c.valores), modo, r);
        EXPECT_EQ(r, QString::fromUtf8(c.esperado));
    }
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// An unknown mode is reported and then treated as mode 0, so a line still comes out. A mask that
// cannot be used is reported too, but leaves the result empty.
TEST(PrintUSING, ModoYMascarasInvalidos)
{
    DialogosGuionados dialogos;
    short modo = 7;
    QString r;
    PrintUSING(QStringLiteral("\\\\  \\\\"), QStringLiteral("ab,cd"), modo, r);
    EXPECT_EQ(modo, 0);  // also for the caller
    EXPECT_EQ(r, QStringLiteral("ab   cd"));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Critico);

    for (const char* mala : {"", "sin campos", "##\\ \\"}) {
        SCOPED_TRACE(mala);
        // Without this the messages of earlier masks would add up and the count of one would fail
        // from the second mask on.
        dialogos.Limpia();
        short m = 3;
        // Text left over from before, so that an empty result proves it was cleared and not merely
        // left untouched.
        r = QStringLiteral("previo");
        PrintUSING(QString::fromUtf8(mala), QStringLiteral("1"), m, r);
        EXPECT_TRUE(r.isEmpty());
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("MENSAJE"));
    }
    // Only the message of the last mask remains after the loop. That mask is a number field with a
    // text field right behind it and no blank between them.
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Debe haber al menos un espacio")));
}

// Mode 2 leaves the printed line open and mode 1 ends it. ABC fills a field of six and is followed
// by one blank, then 12 sits right-aligned in four places: 3 + 1 + 2 makes the six blanks expected
// between them. Z comes after a mode 1 call and so starts a new line.
TEST(PrintUSING, LosModosUnoYDosImprimen)
{
    ImpresoraCapturada imp;
    short modo = 2;
    QString r;
    PrintUSING(QStringLiteral("\\    \\"), QStringLiteral("ABC"), modo, r);
    modo = 1;
    PrintUSING(QStringLiteral("####"), QStringLiteral("12"), modo, r);
    // Set again before each call because the call can write to it.
    modo = 1;
    PrintUSING(QStringLiteral("\\  \\"), QStringLiteral("Z"), modo, r);
    EXPECT_EQ(imp.Termina(), (QStringList{QStringLiteral("ABC      12"), QStringLiteral("Z")}));
}

// Every character of the set, with the start and stop sign *, has nine elements of which three are
// wide. Lower-case letters have no pattern of their own, so turning them into capitals is left to
// BarrasCodigo39.
TEST(CodigoBarras, PatronesDelCodigo39)
{
    const QString caracteres = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*");
    for (const QChar c : caracteres) {
        const QString p = PatronCodigo39(c);
        ASSERT_EQ(p.size(), 9) << c.toLatin1();
        EXPECT_EQ(p.count(QLatin1Char('w')), 3) << c.toLatin1();
    }
    EXPECT_TRUE(PatronCodigo39(QLatin1Char('a')).isEmpty());
    EXPECT_TRUE(PatronCodigo39(QLatin1Char('@')).isEmpty());
}

TEST(CodigoBarras, A1DibujaInicioAUnoYFin)
{
    // Expected boxes built from the published patterns of *, A and 1.
    std::vector<BarraCodigo> esperado;
    // Joins a box to the previous one when both have the same colour, so colours alternate in the
    // list and each box carries its full width.
    auto agrega = [&](bool negra, int u) {
        if (!esperado.empty() && esperado.back().negra == negra) esperado.back().unidades += u;
        else esperado.push_back({negra, u});
    };
    for (const char* patron : {"nwnnwnwnn", "wnnnnwnnw", "wnnwnnnnw", "nwnnwnwnn"}) {
        // Even elements are bars and odd ones are spaces. Each bar brings one white unit before
        // it, which is already the narrow space, so only a wide space adds another. With wide bars
        // of two units, a character takes 9 + 3 units and the gap before it one more: 13.
        for (int e = 0; e < 9; ++e) {
            const bool ancho = patron[e] == 'w';
            if (e % 2 == 0) {
                agrega(false, 1);
                agrega(true, ancho ? 2 : 1);
            } else if (ancho) {
                agrega(false, 1);
            }
        }
    }
    // The white unit that closes the code; four characters of 13 units and this one make 53.
    agrega(false, 1);

    const auto barras = BarrasCodigo39(QStringLiteral("A1"));
    // The sizes must agree before the loop indexes both lists with the same counter.
    ASSERT_EQ(barras.size(), esperado.size());
    for (size_t i = 0; i < barras.size(); ++i) {
        EXPECT_EQ(barras[i].negra, esperado[i].negra) << i;
        EXPECT_EQ(barras[i].unidades, esperado[i].unidades) << i;
    }
    const auto minusculas = BarrasCodigo39(QStringLiteral("a1"));
    const auto conOtro = BarrasCodigo39(QStringLiteral("A@1"));  // a character without pattern draws nothing
    ASSERT_EQ(minusculas.size(), barras.size());
    ASSERT_EQ(conOtro.size(), barras.size());
    for (size_t i = 0; i < barras.size(); ++i) {
        EXPECT_EQ(minusculas[i].unidades, barras[i].unidades);
        EXPECT_EQ(conOtro[i].unidades, barras[i].unidades);
    }

    // The picture: unit 2 at 80 pixels; the first row shows the boxes, and it goes to the clipboard.
    const QImage img = ImprimeCodigoBarras(QStringLiteral("a1"), 80);
    int total = 0;
    for (const auto& b : barras) total += b.unidades;
    // One unit more than the boxes add up to, at two pixels each: (53 + 1) * 2 = 108 columns. The
    // loop below compares the 106 that belong to boxes.
    EXPECT_EQ(img.width(), (total + 1) * 2);
    EXPECT_EQ(img.height(), 80);
    int x = 0;
    for (const auto& b : barras) {
        // x is not reset between boxes, so it walks the row from left to right while k counts the
        // pixels of the current box.
        for (int k = 0; k < b.unidades * 2; ++k, ++x)
            ASSERT_EQ(qGray(img.pixel(x, 0)) < 128, b.negra) << "column " << x;
    }
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), img.size());
}

class ImportesPorCuenta : public PruebaConMotor {
protected:
    // Order 5 has two lines of one account and one of another, order 6 is there to show that
    // orders are not mixed, and order 7 adds up to an amount with half a cent.
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be checked here
        // before the connection is used.
        if (IsSkipped()) return;
        Ejecuta(QStringLiteral(
            "CREATE TABLE COM_OrdenCOMPRAD (SMSC_FolioORC INT, ORDC_Renglon INT, SMSD_Cuenta VARCHAR(30), "
            "SMSD_CCostos VARCHAR(30), ORDC_Importe NUMERIC(18,4), ORDC_Total NUMERIC(18,4));"
            "INSERT INTO COM_OrdenCOMPRAD VALUES (5, 1, '5101 001', '01 02 003', 100, 116);"
            "INSERT INTO COM_OrdenCOMPRAD VALUES (5, 2, '5101 001', '01 02 003', 50, 58);"
            "INSERT INTO COM_OrdenCOMPRAD VALUES (5, 3, '5201 002', '01 02 004', 1000000, 1160000.5);"
            "INSERT INTO COM_OrdenCOMPRAD VALUES (6, 1, '5101 001', '01 02 003', 10, 11.6);"
            "INSERT INTO COM_OrdenCOMPRAD VALUES (7, 1, '5101 001', '01 02 003', 1, 12345678901234.5600);"
            "INSERT INTO COM_OrdenCOMPRAD VALUES (7, 2, '5101 001', '01 02 003', 1, 0.0050)"));
        RegistraProcedimientosImpresion();
        gConexion = con;
    }
    void TearDown() override
    {
        // The global reference is given up before the base fixture takes its connection down.
        gConexion.reset();
        PruebaConMotor::TearDown();
    }
    DialogosGuionados dialogos;
};

// Amounts are added per account from ORDC_Total, not ORDC_Importe: 116 + 58 = 174.00 for the first
// account. The heading and its rule are printed again for each account.
TEST_P(ImportesPorCuenta, CadaCuentaConSuEncabezadoYSuRegla)
{
    ImpresoraCapturada imp;
    ImprimeImportesPorCuenta(5, true);
    const QString margen(15, QLatin1Char(' '));
    const QString encabezado = margen + QStringLiteral(" Cuenta                       CCosto                     Importe");
    const QString regla = margen + QString(66, QLatin1Char('='));
    EXPECT_EQ(imp.Termina().join(QLatin1Char('\n')).toStdString(),
              (QStringList{encabezado, regla,
                           margen + QStringLiteral(" 5101 001                     01 02 003                    174.00"), encabezado, regla,
                           margen + QStringLiteral(" 5201 002                     01 02 004              1,160,000.50")}).join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(ImportesPorCuenta, UnImporteGrandeSeImprimeConSusCentavos)
{
    // 12,345,678,901,234.565 rounds its half cent up; read through a double (whose nearest value
    // to it lies below the half) it printed .56 where the engine gives the sum's exact digits.
    ImpresoraCapturada imp;
    ImprimeImportesPorCuenta(7, true);
    const QStringList lineas = imp.Termina();
    // Heading, rule and a single account, since both lines of order 7 share it; this also guards
    // the index 2 below.
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(lineas[2].toStdString(),
              (QString(15, QLatin1Char(' ')) + QStringLiteral(" 5101 001                     01 02 003     12,345,678,901,234.57"))
                  .toStdString());
}

TEST_P(ImportesPorCuenta, SinBanderaOSinRenglonesNoImprimeNada)
{
    ImpresoraCapturada imp;
    ImprimeImportesPorCuenta(5, false);
    // Order 99 has no lines in the table.
    ImprimeImportesPorCuenta(99, true);
    imp.Termina();
    // Pages are counted because a blank page would also show no text.
    EXPECT_EQ(imp.captura->paginas, 0);
}

PROVEXA_INSTANCIA_MOTORES(ImportesPorCuenta);
