/*
 * Turns data into printed lines and pictures for the printer, the caller or the clipboard. The
 * mask routine walks a picture mask once, replaces each field with the next value of a
 * comma-separated list, and then returns the line or sends it to gImpresora according to the mode.
 * The bar code path goes from text to element patterns, from patterns to coloured boxes, and from
 * boxes to a painted image. The purchase order report calls a procedure by name, so the
 * registration at the end must run before the report is printed.
 */
#include "core/lineas_impresion.h"

#include "core/basedatos.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/sql/procedimientos.h"

#include <QClipboard>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <cmath>

namespace provexa {

namespace {

// The numeric field of a mask, per the adjustments of the picture-mask line.
QString CampoNumericoMascara(double valor, const QString& imagen)
{
    // The result is exactly as wide as the mask, which keeps printed columns aligned. The steps
    // below adjust the formatter's text for decimals first and fit it to the width last.
    const int ancho = int(imagen.size());
    const int punto = imagen.indexOf(QLatin1Char('.'));
    const int d = punto < 0 ? 0 : int(imagen.size()) - punto - 1;
    const bool conCero = imagen.contains(QLatin1Char('0'));
    QString t = impresion::FormatoImagen(valor, imagen);
    if (valor != 0) {
        const double fraccion = std::fabs(valor - std::trunc(valor));
        // A fraction this small counts as none, so floating-point noise just above a whole number
        // does not select the decimal branch.
        if (fraccion < 0.00000001) {
            if (d > 0 && !conCero) t += QString(d, QLatin1Char('0'));
        } else if (d > 0) {
            // Padding first and cutting afterwards gives exactly d decimals: with d = 2, a text
            // "12.5" grows to "12.500" and is cut to "12.50".
            t += QString(d, QLatin1Char('0'));
            const int p = t.indexOf(QLatin1Char('.'));
            if (p >= 0) t = t.left(p + 1 + d);
        }
    } else if (t.contains(QLatin1Char('.')) && !conCero) {
        // For a zero value under a mask without "0", the lone point would print, so a blank takes
        // its place and the width stays the same.
        t.replace(QLatin1Char('.'), QLatin1Char(' '));
    }
    // A number too wide for its field is cut and marked with a closing "%": in a field of 5,
    // "123456" prints as "1234%".
    if (t.size() > ancho) return t.left(ancho - 1) + QLatin1Char('%');
    return t.rightJustified(ancho, QLatin1Char(' '));
}

// Blank runs before a non-blank widened for proportional letters; trailing blanks dropped.
QString EnsanchaBlancos(const QString& linea)
{
    QString r;
    int blancos = 0;
    for (const QChar c : linea) {
        if (c == QLatin1Char(' ')) {
            ++blancos;
            continue;
        }
        // Truncation leaves a single blank as one, while three blanks become five (5.7 cut).
        // Blanks still pending when the loop ends are never written.
        if (blancos > 0) r += QString(int(std::trunc(blancos * 1.9)), QLatin1Char(' '));
        blancos = 0;
        r += c;
    }
    return r;
}

}  // namespace

void PrintUSING(const QString& mascara, const QString& valores, short& modo, QString& resultado)
{
    resultado.clear();
    if (modo > 3) {
        Mensaje(QStringLiteral("El parámetro de impresión del PrintUSING(penúltimo) debe de ser 0,1,2, ó 3, se tomará como 0..."),
                Icono::Critico, QStringLiteral("ADVERTENCIA"));
        modo = 0;
    }
    if (mascara.isEmpty() || (!mascara.contains(QLatin1Char('\\')) && !mascara.contains(QLatin1Char('#')))) {
        Mensaje(QStringLiteral("La(una) mascarilla especificada NO ES VALIDA, el resultado de impresión se omitirá, Verifique......"),
                Icono::Critico, QStringLiteral("MENSAJE"));
        return;
    }
    // A numeric field runs to the next blank, so it would swallow a backslash that touches it and
    // the text field would lose its opening mark.
    if (mascara.contains(QStringLiteral("#\\"))) {
        Mensaje(QStringLiteral("Debe haber al menos un espacio entre una máscara numérica y otra alfanumérica,\n"
                               "el resultado de impresión se omitirá debido a que sería incorrecto, verifique......"),
                Icono::Critico, QStringLiteral("MENSAJE"));
        return;
    }

    // A value cannot itself hold a comma: "1,234" fills two fields, with 1 and 234. Values left
    // over after the last field are ignored.
    const QStringList lista = valores.split(QLatin1Char(','));
    int siguiente = 0;
    auto tomaValor = [&]() -> QString { return siguiente < lista.size() ? lista[siguiente++] : QString(); };

    // The added blank guarantees that a numeric field at the end of the mask finds its closing
    // blank. The built line is therefore one character longer than the mask.
    const QString m = mascara + QLatin1Char(' ');
    QString linea;
    const int n = int(m.size());
    int i = 0;
    while (i < n) {
        const QChar c = m[i];
        if (c == QLatin1Char('\\')) {
            // A backslash with no partner gives -1 here, so it falls through, is copied as an
            // ordinary character and takes no value.
            const int fin = m.indexOf(QLatin1Char('\\'), i + 1);
            if (fin > i) {
                const int ancho = fin - i + 1;
                const QString v = tomaValor();
                // Both backslashes count in the width, so a pair with three blanks between them is
                // 5 wide: "Ana" gets two blanks and "Roberto" is cut to "Rober".
                linea += v.size() >= ancho ? v.left(ancho) : v + QString(ancho - v.size(), QLatin1Char(' '));
                i = fin + 1;
                continue;
            }
        } else if (c == QLatin1Char('#')) {
            const int blanco = m.indexOf(QLatin1Char(' '), i);  // the mask ends in a blank
            linea += CampoNumericoMascara(Val(tomaValor()), m.mid(i, blanco - i));
            linea += QLatin1Char(' ');
            i = blanco + 1;
            continue;
        }
        linea += c;
        ++i;
    }

    if (modo == 0) {
        // Takes off the blank added to the mask; it is the last character whichever kind of field
        // came before it.
        linea.chop(1);
        linea = EnsanchaBlancos(linea);
    }
    resultado = linea;
    if (modo == 1 || modo == 2) {
        gImpresora.ImprimeTexto(linea);
        if (modo == 1) gImpresora.AvanzaLineas();
    }
}

QString PrintUSING(const QString& mascara, const QString& valores, short modo)
{
    // The mode is this function's own copy, so a correction to 0 does not reach the caller, though
    // it still changes the text returned.
    QString r;
    PrintUSING(mascara, valores, modo, r);
    return r;
}

QString PatronCodigo39(QChar c)
{
    // Wide elements marked 1, in the order bar, space, bar, space, bar, space, bar, space, bar.
    static const char* const tabla[][2] = {
        {"0", "000110100"}, {"1", "100100001"}, {"2", "001100001"}, {"3", "101100000"}, {"4", "000110001"},
        {"5", "100110000"}, {"6", "001110000"}, {"7", "000100101"}, {"8", "100100100"}, {"9", "001100100"},
        {"A", "100001001"}, {"B", "001001001"}, {"C", "101001000"}, {"D", "000011001"}, {"E", "100011000"},
        {"F", "001011000"}, {"G", "000001101"}, {"H", "100001100"}, {"I", "001001100"}, {"J", "000011100"},
        {"K", "100000011"}, {"L", "001000011"}, {"M", "101000010"}, {"N", "000010011"}, {"O", "100010010"},
        {"P", "001010010"}, {"Q", "000000111"}, {"R", "100000110"}, {"S", "001000110"}, {"T", "000010110"},
        {"U", "110000001"}, {"V", "011000001"}, {"W", "111000000"}, {"X", "010010001"}, {"Y", "110010000"},
        {"Z", "011010000"}, {"-", "010000101"}, {".", "110000100"}, {" ", "011000100"}, {"$", "010101000"},
        {"/", "010100010"}, {"+", "010001010"}, {"%", "000101010"}, {"*", "010010100"},
    };
    // The table has no lower-case rows, so callers must convert to upper case before asking.
    for (const auto& e : tabla) {
        if (QLatin1Char(e[0][0]) == c) {
            QString p;
            for (const char* b = e[1]; *b; ++b) p += *b == '1' ? QLatin1Char('w') : QLatin1Char('n');
            return p;
        }
    }
    return {};
}

std::vector<BarraCodigo> BarrasCodigo39(const QString& texto)
{
    std::vector<BarraCodigo> r;
    auto agrega = [&r](bool negra, int unidades) {
        // Joining neighbours of the same colour makes the boxes alternate between white and black.
        if (!r.empty() && r.back().negra == negra) r.back().unidades += unidades;
        else r.push_back({negra, unidades});
    };
    const QString secuencia = QLatin1Char('*') + texto.toUpper() + QLatin1Char('*');
    for (int k = 0; k < secuencia.size(); ++k) {
        // An asterisk inside the text has no pattern of its own: only start and stop use it.
        const bool extremo = k == 0 || k == secuencia.size() - 1;
        if (!extremo && secuencia[k] == QLatin1Char('*')) continue;
        const QString p = PatronCodigo39(secuencia[k]);
        for (int e = 0; e < p.size(); ++e) {
            const bool ancho = p[e] == QLatin1Char('w');
            if (e % 2 == 0) {
                // The white unit before each bar serves as the narrow space, and also as the gap
                // between characters. Five bars and three wide elements make 13 units per
                // character, so "A" with its start and stop takes 39, plus the closing unit.
                agrega(false, 1);
                agrega(true, ancho ? 2 : 1);
            } else if (ancho) {
                agrega(false, 1);
            }
        }
    }
    agrega(false, 1);
    return r;
}

QImage ImprimeCodigoBarras(const QString& texto, int alto)
{
    const QString t = texto.toUpper();
    // Rounds to the nearest whole pixel: a height of 80 gives 2 and a height of 50 gives 1. At 80,
    // the text "A" makes a picture 82 pixels wide.
    const int u = std::max(1, int(std::lround(alto / 40.0)));
    QFont letra(impresion::FamiliaSustituta(QStringLiteral("Arial")));
    letra.setPixelSize(std::max(8, alto / 7));
    const auto barras = BarrasCodigo39(t);
    int ancho = 0;
    for (const auto& b : barras) ancho += b.unidades * u;
    ancho += u;  // the picture ends one unit after the closing white unit

    QImage img(std::max(1, ancho), std::max(1, alto), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(letra);
    const QFontMetrics fm(letra, &img);
    const int h = fm.height();
    const int w = fm.horizontalAdvance(t);
    // Keeps one and a half text heights below the bars: a quarter as a gap, one for the caption
    // and a quarter as the bottom margin.
    const int fondo = std::max(1, int(alto - 1.5 * h));
    int x = 0;
    for (const auto& b : barras) {
        if (b.negra) p.fillRect(x, 0, b.unidades * u, fondo, Qt::black);
        x += b.unidades * u;
    }
    p.setPen(Qt::black);
    // drawText places the baseline at the point given, so the ascent is added to bring the top of
    // the letters to the intended height.
    p.drawText(QPoint((ancho - w) / 2, int(fondo + 0.25 * h) + fm.ascent()), t);
    p.end();

    // Without a GUI application there is no clipboard to fill, and the picture is only returned.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QClipboard* portapapeles = app->clipboard();
        portapapeles->clear();
        portapapeles->setImage(img);
    }
    return img;
}

void ImprimeImportesPorCuenta(long folio, bool imprimir)
{
    if (!imprimir) return;
    const auto rs = EjecutaSP(gConexion, true, QStringLiteral("COM_ImportePorCuenta"), {qlonglong(folio)});
    if (!rs) return;
    const QString margen(15, QLatin1Char(' '));
    bool hubo = false;
    while (!rs->EOF_()) {
        gImpresora.ImprimeLinea(margen + QStringLiteral(" Cuenta                       CCosto                     Importe "));
        gImpresora.ImprimeLinea(margen + QStringLiteral("=================================================================="));
        gImpresora.ImprimeFormato(margen + QStringLiteral(" \\                         \\  \\                 \\  ###,###,###.#0"),
                                  QVariantList{rs->Campo(QStringLiteral("Cuenta")).toString(),
                                               rs->Campo(QStringLiteral("CCosto")).toString(),
                                               // As read: the template prints an exact decimal's text to its cents.
                                               rs->Campo(QStringLiteral("Importe"))});
        hubo = true;
        rs->MoveNext();
    }
    // An order with no rows prints nothing, not even the blank line.
    if (hubo) gImpresora.AvanzaLineas();
    CierraRecordset(rs);
}

namespace {

// COM_ImportePorCuenta (folio): the order's line totals added up per account and cost centre.
bool ImportePorCuenta(sql::LlamadaProcedimiento& p)
{
    // The aliases are the field names ImprimeImportesPorCuenta reads, so both must change
    // together. Grouping yields one row per pair of account and cost centre, and none for an order
    // without lines.
    auto rs = p.Ejecuta(QStringLiteral("SELECT SMSD_Cuenta AS Cuenta, SMSD_CCostos AS CCosto, SUM(ORDC_Total) AS Importe "
                                       "FROM COM_OrdenCOMPRAD WHERE SMSC_FolioORC = ? "
                                       "GROUP BY SMSD_Cuenta, SMSD_CCostos ORDER BY SMSD_Cuenta, SMSD_CCostos"),
                        {p.Arg(0).toLongLong()});
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

}  // namespace

void RegistraProcedimientosImpresion()
{
    // This name must match the one ImprimeImportesPorCuenta passes to EjecutaSP.
    sql::RegistraProcedimiento(QStringLiteral("COM_ImportePorCuenta"), ImportePorCuenta);
}

}  // namespace provexa
