// Amounts printed exactly: a Moneda passed to a template prints its cents at any size its
// column holds, in the recorded page and in the PDF read back.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include "core/valores.h"
#include "platform/printing/impresora.h"
#include "platform/printing/plantilla.h"

using namespace provexa;

namespace {

// Returns the text of a PDF by running pdftotext, which must be installed; "-" sends the text to
// standard output and -layout keeps a printed row on one line, as the row search needs. If the
// program does not start or takes over 30 seconds, the result is empty.
QString TextoPdfImportes(const QString& archivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct ImporteImpreso {
    Moneda importe;
    const char* dos;     // "##,###,###,###,###,##0.00"
    const char* cuatro;  // "##,###,###,###,###,##0.0000"
};

// Two decimals round half away from zero: 2.6750 gives 2.68, .5650 gives .57 and -0.0050 gives
// -0.01, while -0.0049 gives 0.00 without a sign. The column's maximum rounds up to
// 100,000,000,000,000.00, one whole digit more than it stores, so the template must have room for
// it.
const ImporteImpreso kImportesImpresos[] = {
    {Moneda::DeDiezmilesimos(100000000000000100LL), "10,000,000,000,000.01", "10,000,000,000,000.0100"},
    {Moneda::DeDiezmilesimos(110000000000000700LL), "11,000,000,000,000.07", "11,000,000,000,000.0700"},
    {Moneda::DeDiezmilesimos(999999999999999900LL), "99,999,999,999,999.99", "99,999,999,999,999.9900"},
    {Moneda::MaximoColumna(), "100,000,000,000,000.00", "99,999,999,999,999.9999"},
    {Moneda::DeDiezmilesimos(-999999999999999999LL), "-100,000,000,000,000.00", "-99,999,999,999,999.9999"},
    {Moneda::DeDiezmilesimos(123456789012345650LL), "12,345,678,901,234.57", "12,345,678,901,234.5650"},
    {Moneda::DeDiezmilesimos(-123456789012345649LL), "-12,345,678,901,234.56", "-12,345,678,901,234.5649"},
    {Moneda::DeDiezmilesimos(26750), "2.68", "2.6750"},
    {Moneda::DeDiezmilesimos(-50), "-0.01", "-0.0050"},
    {Moneda::DeDiezmilesimos(-49), "0.00", "-0.0049"},
};

}  // namespace

TEST(ImportesImpresos, UnaMonedaSeImprimeConSusCentavosExactos)
{
    // Removes the PDF when it goes out of scope, so it has to outlive the reading below.
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("importes.pdf"));
    impresion::Impresora imp;
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(archivo));
    imp.DatosEmpresa(QStringLiteral("MUNICIPIO DE PRUEBA"), QStringLiteral("MPR850101AB1"));
    imp.IniciaDocumento();
    imp.Titulo(QStringLiteral("IMPORTES"));
    const QString plantilla =
        QStringLiteral("\\   \\ ##,###,###,###,###,##0.00 ##,###,###,###,###,##0.0000");
    int n = 0;
    for (const ImporteImpreso& c : kImportesImpresos) {
        // Labels run R01, R02 and so on; the second loop restarts n at 0 to rebuild the same label
        // for each amount.
        const QString etiqueta = QStringLiteral("R%1").arg(++n, 2, 10, QLatin1Char('0'));
        imp.ImprimeFormato(plantilla, etiqueta, c.importe, c.importe);
        // The same amount as its text, and as a template's one field.
        EXPECT_EQ(impresion::FormatoImagen(c.importe.Texto(), QStringLiteral("#,##0.00")), QString::fromUtf8(c.dos));
    }
    // The document has to be finished before pdftotext opens the file.
    ASSERT_TRUE(imp.TerminaDocumento());

    const QString texto = TextoPdfImportes(archivo);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext did not run";
    n = 0;
    for (const ImporteImpreso& c : kImportesImpresos) {
        const QString etiqueta = QStringLiteral("R%1").arg(++n, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(etiqueta.toStdString());
        // The amounts are escaped so that their points match literally, and \s+ absorbs the column
        // padding. With MultilineOption, $ matches at the end of each line, so an extra digit or a
        // stray minus sign, such as -0.00 for 0.00, makes the row fail.
        const QRegularExpression renglon(QStringLiteral("%1\\s+%2\\s+%3\\s*$")
                                             .arg(etiqueta, QRegularExpression::escape(QString::fromUtf8(c.dos)),
                                                  QRegularExpression::escape(QString::fromUtf8(c.cuatro))),
                                         QRegularExpression::MultilineOption);
        EXPECT_TRUE(texto.contains(renglon)) << texto.toStdString();
    }
}
