/*
 * Writes an amount of money in Spanish words, in brackets, with the cents as a fraction of 100.
 * The amount is split into whole units and cents, the units are spelled in groups of three digits
 * from the highest down, and the currency text closes the phrase. A negative amount is logged and
 * gives an empty text.
 */
#include "core/importe_letra.h"

#include "platform/log.h"

namespace provexa {
namespace {

// Runs to 29 because Spanish writes those numbers as one word. Each entry ends in a blank, so the
// pieces join without separators.
const char* const kUnidades[30] = {
    "",          "UN ",        "DOS ",       "TRES ",        "CUATRO ",     "CINCO ",
    "SEIS ",     "SIETE ",     "OCHO ",      "NUEVE ",       "DIEZ ",       "ONCE ",
    "DOCE ",     "TRECE ",     "CATORCE ",   "QUINCE ",      "DIECISEIS ",  "DIECISIETE ",
    "DIECIOCHO ", "DIECINUEVE ", "VEINTE ",   "VEINTIUN ",    "VEINTIDOS ",  "VEINTITRES ",
    "VEINTICUATRO ", "VEINTICINCO ", "VEINTISEIS ", "VEINTISIETE ", "VEINTIOCHO ", "VEINTINUEVE "};
const char* const kDecenas[10] = {"",          "DIEZ ",    "VEINTE ",  "TREINTA ", "CUARENTA ",
                                  "CINCUENTA ", "SESENTA ", "SETENTA ", "OCHENTA ", "NOVENTA "};
const char* const kCentenas[10] = {"",           "CIENTO ",       "DOSCIENTOS ", "TRESCIENTOS ",
                                   "CUATROCIENTOS ", "QUINIENTOS ", "SEISCIENTOS ", "SETECIENTOS ",
                                   "OCHOCIENTOS ", "NOVECIENTOS "};

// Group word of groups 1 (10^12) to 5 (units).
QString PalabraGrupo(int grupo, bool esUno)
{
    QString p;
    switch (grupo) {
    case 1: p = QStringLiteral("BILLONES "); break;
    case 2: case 4: return QStringLiteral("MIL ");
    case 3: p = QStringLiteral("MILLONES "); break;
    default: return {};
    }
    // The first six letters are the singular stem: BILLON or MILLON.
    return esUno ? p.left(6) + QLatin1Char(' ') : p;
}

QString Palabras(long long n)
{
    if (n == 0) return QStringLiteral("CERO ");
    // Padded to 15 digits, five groups of three; 1234567 becomes 000, 000, 001, 234, 567. The
    // largest 64-bit amount in ten-thousandths has 15 whole digits, so it fits.
    const QString cifras = QStringLiteral("%1").arg(n, 15, 10, QLatin1Char('0'));
    QString palabras;
    for (int g = 1; g <= 5; ++g) {
        const QString grupo = cifras.mid((g - 1) * 3, 3);
        if (grupo == QLatin1String("000")) {
            // Thousands of millions still need the word when the millions group is empty:
            // 2000000000 is DOS MIL MILLONES.
            if (g == 3 && cifras.mid(3, 3) != QLatin1String("000")) palabras += PalabraGrupo(3, false);
            continue;
        }
        // Exactly 100 is CIEN; 101 takes the table's CIENTO and becomes CIENTO UN.
        if (grupo == QLatin1String("100")) {
            palabras += QStringLiteral("CIEN ") + PalabraGrupo(g, false);
            continue;
        }
        const int c = grupo.at(0).digitValue();
        const int t = grupo.mid(1).toInt();
        palabras += QLatin1String(kCentenas[c]);
        if (t > 29) {
            palabras += QLatin1String(kDecenas[t / 10]);
            if (t % 10 != 0) palabras += QStringLiteral("Y ") + QLatin1String(kUnidades[t % 10]);
        } else {
            palabras += QLatin1String(kUnidades[t]);
        }
        palabras += PalabraGrupo(g, grupo == QLatin1String("001"));
    }
    return palabras;
}

}  // namespace

namespace {

QString TextoImporteConLetra(long long n, long long centavos, const QString& unidad)
{
    // Adding 100 keeps the leading zero: 5 cents make 105, whose last two digits are 05.
    const QString cent = QString::number(100 + centavos).right(2);
    const QString palabras = Palabras(n);
    if (unidad.isEmpty()) return QLatin1Char('(') + palabras + QStringLiteral("PESOS ") + cent + QStringLiteral("/100 M.N.)");
    // Text after the first slash follows the fraction: 12.34 with "DOLARES/USD" gives (DOCE
    // DOLARES 34/100 USD).
    const qsizetype barra = unidad.indexOf(QLatin1Char('/'));
    const QString u = barra < 0 ? unidad : unidad.left(barra);
    const QString sufijo = barra < 0 ? QString() : QLatin1Char(' ') + unidad.mid(barra + 1);
    return QLatin1Char('(') + palabras + u + QLatin1Char(' ') + cent + QStringLiteral("/100") + sufijo + QLatin1Char(')');
}

}  // namespace

QString ImporteConLetra(Moneda importe, const QString& unidad)
{
    const int64_t d = importe.Diezmilesimos();
    if (d < 0) {
        EscribeLog(QStringLiteral("ImporteConLetra: importe fuera de rango: ") + importe.Texto());
        return {};
    }
    // Digits beyond the cents are cut, not rounded: 12.3456 is held as 123456, giving 12 units and
    // 34 cents.
    return TextoImporteConLetra(d / 10000, (d % 10000) / 100, unidad);
}

}  // namespace provexa
