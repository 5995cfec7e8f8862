// A captured quotation printed as it stands on the screen, read back with pdftotext: the blank
// request the supplier fills in, a priced quotation (only its priced lines, the continuation
// lines of a long description, the unit price through its picture), the payment terms with an
// advance and the client's footer lines.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "purchasing/impresion_cotizacion_capturada.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::compras;

namespace {

// A line with quantity fixed at 4, so its amount is four times `precio`: "10" gives 40. The price
// goes through TextoAMoneda, so it may carry thousands separators, as in "1,234.50".
LineaCapturada LineaImpresa(const char* codigo, const QString& descripcion, const char* precio)
{
    LineaCapturada l;
    l.codigo = QString::fromLatin1(codigo);
    l.descripcion = descripcion;
    l.cantidad = TextoAMoneda(QStringLiteral("4"));
    l.unidad = QStringLiteral("PIEZA");
    l.precio = TextoAMoneda(QString::fromLatin1(precio));
    // Brand and delivery days are filled in for a priced line alone. With "0" they keep their
    // defaults, as on a request the supplier has yet to answer.
    if (l.precio > Moneda()) {
        l.marca = QStringLiteral("Acme");
        l.tiempoEntrega = 7;
    }
    return l;
}

// A quotation with no terms, currency, date or signer. A test that needs them sets them on the
// returned copy.
CotizacionAImprimir CotizacionBase(std::vector<LineaCapturada> lineas)
{
    CotizacionAImprimir c;
    // This key is read back in the heading as "57-2-1".
    c.llave = {57, 2, 1};
    c.elaboracion = QDateTime(QDate(2026, 12, 14), QTime(9, 5));
    c.proveedor.nombre = QStringLiteral("Ferretería Ruiz");
    c.proveedor.domicilio = QStringLiteral("Av. Juárez 120 Centro");
    c.lineas = std::move(lineas);
    // Reads c.lineas, not the parameter, which the line above has moved from. A test that changes
    // the lines afterwards must work the totals again.
    c.totales = CalculaTotales(c.lineas, 2);
    c.recibio = QStringLiteral("Ana Ruiz");
    c.empresa.institucion = QStringLiteral("MUNICIPIO DE PRUEBA");
    // The office text carries its own "O VIA FAX AL" so that ElClienteCierraConSuPie can tell
    // whether it was printed.
    c.empresa.oficina = QStringLiteral("Zaragoza 1000 Centro  O VIA FAX AL:   8130, 8100");
    return c;
}

// The printed lines, blanks collapsed.
QStringList ImpresoCapturada(const CotizacionAImprimir& c)
{
    // The folder is deleted when this object goes out of scope, so it must outlive the pdftotext
    // run below.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cotizacion.pdf"));
    impresion::Impresora imp;
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    // EXPECT and not ASSERT: an ASSERT macro returns with no value, which doesn't compile in a
    // function that returns a list.
    EXPECT_TRUE(ImprimeCotizacion(imp, c));
    QProcess p;
    // "-layout" keeps the columns of a row on one text line, which the row checks rely on. The
    // final "-" sends the text to standard output instead of a file.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    QStringList r;
    // simplified() also turns the form feeds between pages into blanks, so the result is one run
    // of lines with no page limits. An expected text must have single blanks between its words,
    // however far apart the columns are.
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!l.simplified().isEmpty()) r << l.simplified();
    return r;
}

// Counts lines, not occurrences: a text found twice in one line adds 1.
int CuentaCapturada(const QStringList& lineas, const QString& texto)
{
    int n = 0;
    for (const QString& l : lineas) n += l.contains(texto) ? 1 : 0;
    return n;
}

TEST(CotizacionImpresa, SinPreciosEsUnaSolicitudEnBlanco)
{
    // With no line priced, the three are printed as a form to fill in. In
    // CotizadaConAnticipoYDescripcionLarga, where others have a price, the "0" line is left out.
    CotizacionAImprimir c = CotizacionBase({LineaImpresa("P-001", QStringLiteral("Cemento gris"), "0"),
                                            LineaImpresa("P-002", QStringLiteral("Arena fina"), "0"),
                                            LineaImpresa("P-016", QStringLiteral("Engrapadora"), "0")});
    const QStringList l = ImpresoCapturada(c);
    const QString todo = l.join(QLatin1Char('\n'));
    for (const char* producto : {"P-001 Cemento gris", "P-002 Arena fina", "P-016 Engrapadora"})
        EXPECT_EQ(CuentaCapturada(l, QString::fromLatin1(producto)), 1) << producto;
    // value(0) gives an empty string when no line matches, so a missing row fails the check below
    // instead of reading past the list.
    const QString fila = l.filter(QStringLiteral("P-002 Arena fina")).value(0);
    // The four blanks stand in the places where a priced row shows brand, delivery days, unit
    // price and amount.
    EXPECT_TRUE(fila.contains(QStringLiteral("__________ __________ _______________ _________________"))) << fila.toStdString();
    EXPECT_TRUE(todo.contains(QStringLiteral("SUBTOTAL _________________")));
    EXPECT_TRUE(todo.contains(QStringLiteral("T O T A L _________________")));
    EXPECT_TRUE(todo.contains(QStringLiteral("Cotizó (Nombre y Firma) : ") + QString(56, QLatin1Char('_'))));
    EXPECT_TRUE(todo.contains(QStringLiteral("Forma de Pago: ") + QString(24, QLatin1Char('_'))));
    EXPECT_TRUE(todo.contains(QStringLiteral("Fecha y Hora de Cotización: ") + QString(32, QLatin1Char('_'))));
    EXPECT_TRUE(todo.contains(QStringLiteral("OBSERVACIONES: ") + QString(110, QLatin1Char('_'))));
    EXPECT_TRUE(todo.contains(QStringLiteral("AGRADECEMOS SU ATENCION!!")));
    EXPECT_TRUE(todo.contains(QStringLiteral("ELABORO: Ana Ruiz")));
    EXPECT_TRUE(todo.contains(QStringLiteral("Cotización No.57-2-1 Tipo: ORDINARIA.")));
}

TEST(CotizacionImpresa, CotizadaConAnticipoYDescripcionLarga)
{
    // The lengths follow the printed breaks: 46 characters beside the code, then continuation
    // lines of up to 53, so 120 = 46 + 53 + 21. One letter for each piece makes a misplaced break
    // show as mixed letters.
    const QString larga = QString(46, QLatin1Char('a')) + QString(53, QLatin1Char('b')) + QString(21, QLatin1Char('c'));
    ASSERT_EQ(larga.size(), 120);
    CotizacionAImprimir c = CotizacionBase({LineaImpresa("P-001", QStringLiteral("Cemento gris"), "1,234.50"),
                                            LineaImpresa("P-002", QStringLiteral("Arena fina"), "0"),
                                            LineaImpresa("P-016", larga, "10")});
    c.cotizo = QStringLiteral("Luis Pérez");
    c.moneda = QStringLiteral("PESOS");
    c.fecha = QDate(2026, 12, 10);
    c.hora = QStringLiteral("11:45");
    c.observaciones = QStringLiteral("Precios sujetos a existencia");
    c.terminosDefinidos = true;
    // The schemes pair with c.formas by position: the first is the advance, the second the
    // balance, whose 30 and 2 come back in "CREDITO30 Períodos: 2".
    c.terminos.esquemas[0] = {5, false, 0, 0};
    c.terminos.esquemas[1] = {2, true, 30, 2};
    c.terminos.porcentajeHabilitado = true;
    c.terminos.porcentaje = TextoAMoneda(QStringLiteral("30"));
    // The amount is set by hand and printed as given. It isn't 30% of the lines, which would be
    // 1,493.40 on a subtotal of 4,978.00.
    c.terminos.importe = TextoAMoneda(QStringLiteral("300"));
    c.formas = {QStringLiteral("ANTICIPO"), QStringLiteral("CREDITO")};
    const QStringList l = ImpresoCapturada(c);
    const QString todo = l.join(QLatin1Char('\n'));
    EXPECT_EQ(CuentaCapturada(l, QStringLiteral("Arena fina")), 0);  // not priced
    // The unit price prints with four decimals: 1,234.50 reads "1,234.5000".
    EXPECT_TRUE(l.filter(QStringLiteral("P-001 Cemento gris")).value(0).contains(QStringLiteral("1,234.5000"))) << todo.toStdString();
    // contains() on a list compares whole lines, so the 53 letters must stand alone, with no
    // neighbour from the piece before or after.
    EXPECT_TRUE(l.contains(QString(53, QLatin1Char('b'))));
    EXPECT_TRUE(l.contains(QString(21, QLatin1Char('c'))));
    EXPECT_TRUE(todo.contains(QStringLiteral("Forma de Pago: ANTICIPO30% (300)")));
    // A large advance prints every digit (through a number it printed 12345678901234.6).
    CotizacionAImprimir g = c;
    g.terminos.porcentaje = TextoAMoneda(QStringLiteral("12.5"));
    // The value is counted in ten-thousandths: 123456789012345600 / 10000 = 12345678901234.56. The
    // text drops the trailing zeros and has no thousands separators.
    g.terminos.importe = Moneda::DeDiezmilesimos(123456789012345600);
    // Checked on the text itself, without printing again; `l` still holds the page of `c`.
    EXPECT_EQ(TextoTerminosCotizacion(g).principal, QStringLiteral("ANTICIPO12.5% (12345678901234.56)"));
    EXPECT_TRUE(l.contains(QStringLiteral("Saldo Restante:CREDITO30 Períodos: 2")));
    EXPECT_TRUE(todo.contains(QStringLiteral("Fecha y Hora de Cotización: 10/12/2026 11:45")));
    EXPECT_TRUE(todo.contains(QStringLiteral("Cotizó (Nombre y Firma) : Luis Pérez Tipo Moneda: PESOS")));
    EXPECT_TRUE(todo.contains(QStringLiteral("OBSERVACIONES: Precios sujetos a existencia")));
    // The running sums: 4 x 1,234.50 + 4 x 10.
    EXPECT_TRUE(todo.contains(QStringLiteral("SUBTOTAL 4,978.00"))) << todo.toStdString();
}

TEST(CotizacionImpresa, LasSumasQueNoCabenEnElTipoSeDejanEnBlancoYSeAvisa)
{
    // Eleven lines of 90,000,000,000,000.00 pass the money type: the sums printed an amount
    // short of a line; now they print blank, told once.
    std::vector<LineaCapturada> lineas;
    // Each amount is 4 x 22,500,000,000,000 = 90,000,000,000,000. In ten-thousandths eleven of
    // them make 9.9 x 10^18, above the 9.22 x 10^18 of a signed 64-bit integer, while ten make 9.0
    // x 10^18 and stay under it.
    for (int i = 0; i < 11; ++i) lineas.push_back(LineaImpresa("P-001", QStringLiteral("Cemento gris"), "22500000000000"));
    // Set up before the quotation is built, so a notice raised while adding up or while printing
    // enters the count at the end.
    pruebas::DialogosGuionados dialogos;
    const CotizacionAImprimir c = CotizacionBase(lineas);
    ASSERT_FALSE(c.totales.cabe);
    const QStringList l = ImpresoCapturada(c);
    const QString todo = l.join(QLatin1Char('\n'));
    EXPECT_EQ(CuentaCapturada(l, QStringLiteral("P-001 Cemento gris")), 11) << todo.toStdString();
    // Each sum's row is its label alone (the lines' whole figures run past the page, which is
    // then drawn narrower: the spaced label may read back without its blanks).
    QStringList sinBlancos;
    // remove() edits in place, so it works on a copy of the line. "T O T A L" becomes "TOTAL", and
    // a label followed by an amount no longer equals the bare label.
    for (const QString& x : l) sinBlancos << QString(x).remove(QLatin1Char(' '));
    for (const char* suma : {"SUBTOTAL", "I.V.A.", "TOTAL"})
        EXPECT_TRUE(sinBlancos.contains(QString::fromLatin1(suma))) << suma << "\n" << todo.toStdString();
    EXPECT_EQ(dialogos.Cuenta(textos_importes::kTotalExcedido), 1);
}

TEST(CotizacionImpresa, UnaCifraMasAnchaQueSuCampoSeImprimeEntera)
{
    // A price and an amount wider than their fields were cut to the fields' width, and read as
    // other numbers ("90,000,000,000,00"); the sums too. Now each prints whole.
    const CotizacionAImprimir c = CotizacionBase({LineaImpresa("P-001", QStringLiteral("Cemento gris"), "22500000000000")});
    // Here the sums do fit, so what is tested is the width of the fields and not the overflow of
    // the test above.
    ASSERT_TRUE(c.totales.cabe);
    const QStringList l = ImpresoCapturada(c);
    const QString todo = l.join(QLatin1Char('\n'));
    const QString fila = l.filter(QStringLiteral("P-001 Cemento gris")).value(0);
    // endsWith fixes the right end of the row: nothing may follow the amount, so a cut or an extra
    // digit fails. The price has four decimals and the amount two.
    EXPECT_TRUE(fila.endsWith(QStringLiteral("Acme 7 22,500,000,000,000.0000 90,000,000,000,000.00"))) << todo.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("SUBTOTAL 90,000,000,000,000.00"))) << todo.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("T O T A L 90,000,000,000,000.00"))) << todo.toStdString();
}

TEST(CotizacionImpresa, ElClienteCierraConSuPie)
{
    CotizacionAImprimir c = CotizacionBase({LineaImpresa("P-001", QStringLiteral("Cemento gris"), "5")});
    // With this flag the closing thanks and the office's fax text give way to the lines of `pie`.
    c.empresa.nelvaro = true;
    for (int i = 1; i <= 10; ++i) c.empresa.pie << QStringLiteral("Pie de la cotización %1").arg(i);
    const QStringList l = ImpresoCapturada(c);
    // Whole lines are compared, so "cotización 1" can't be satisfied by "cotización 10".
    for (int i = 1; i <= 10; ++i) EXPECT_TRUE(l.contains(QStringLiteral("Pie de la cotización %1").arg(i))) << i;
    EXPECT_EQ(CuentaCapturada(l, QStringLiteral("AGRADECEMOS")), 0);
    EXPECT_EQ(CuentaCapturada(l, QStringLiteral("O VIA FAX AL")), 0);
}

}  // namespace
