#pragma once
// Reading captured texts and database values into numbers, amounts and texts.
//
// One numeric reading rule everywhere (Val): blanks, tabs and line feeds are ignored, "." is
// the only decimal separator whatever the regional settings, an exponent E or D may follow,
// "&H" / "&O" read hexadecimal / octal, reading stops at the first character that cannot
// continue the number, and a text without digits reads 0. Conversions to integer types round
// half to even (2.5 -> 2, 3.5 -> 4); the currency type keeps four decimals, rounded the same way.

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace provexa {

// The numeric reading of a text.
double Val(const QString& texto);
// The text of a number as the program writes it: up to 15 significant digits, no grouping,
// "." as decimal point, exponent form ("1E+20") for very large or small values. Not-a-number
// and infinity have no text: the empty text.
QString TextoNumero(double valor);
// The text of any value: numbers as TextoNumero, Null as the empty text.
QString TextoValor(const QVariant& valor);

// Nearest integer, ties to the even neighbour.
double RedondeoPar(double valor);

// Fixed-point amount with four decimals (64-bit count of ten-thousandths).
class Moneda {
public:
    constexpr Moneda() = default;
    // Rounds to four decimals, ties to even. Values outside the type's range give 0.
    static Moneda DeDoble(double valor);
    // The same amount, but no result for a value outside the type's range (or not a number),
    // where a sum or a reading must not take it for 0.
    static std::optional<Moneda> DeDobleEnRango(double valor);
    static constexpr Moneda DeDiezmilesimos(int64_t d) { Moneda m; m.d_ = d; return m; }
    double ADoble() const { return double(d_) / 10000.0; }
    // The exact amount with its four decimals, a point and no grouping ("-12.5000"), as a
    // statement takes it.
    QString Texto() const;
    int64_t Diezmilesimos() const { return d_; }
    friend constexpr bool operator==(Moneda a, Moneda b) { return a.d_ == b.d_; }
    friend constexpr auto operator<=>(Moneda a, Moneda b) { return a.d_ <=> b.d_; }
    // Sum and difference; no result when it falls outside the type's range (an overflow), never
    // a wrapped-around amount.
    static constexpr std::optional<Moneda> Suma(Moneda a, Moneda b)
    {
        int64_t r = 0;
        if (__builtin_add_overflow(a.d_, b.d_, &r)) return std::nullopt;
        return DeDiezmilesimos(r);
    }
    static constexpr std::optional<Moneda> Resta(Moneda a, Moneda b)
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(a.d_, b.d_, &r)) return std::nullopt;
        return DeDiezmilesimos(r);
    }
    // The largest amount a NUMERIC(18,4) column holds: 99,999,999,999,999.9999.
    static constexpr Moneda MaximoColumna() { return DeDiezmilesimos(999999999999999999); }
    // Whether the amount, of either sign, fits a NUMERIC(18,4) column.
    static constexpr bool CabeColumna(Moneda m)
    {
        return m.d_ <= MaximoColumna().d_ && m.d_ >= -MaximoColumna().d_;
    }
    // numerador / divisor as ten-thousandths, halves away from zero: the operands are scaled so
    // that the quotient counts ten-thousandths (products of amounts and powers of ten fit 128 bits
    // with room to spare). No result for a zero divisor or a quotient past the type, never a
    // wrapped-round amount.
    static std::optional<Moneda> Cociente(__int128 numerador, __int128 divisor);
    // The exact product rounded to four decimals, ties to even (a quantity times a price:
    // 3.5 x 51.1157 = 178.90495 is 178.9050); no result outside the type's range.
    static std::optional<Moneda> Producto(Moneda a, Moneda b);

private:
    int64_t d_ = 0;
};

// A running exact sum of amounts. Once an amount is unknown or the sum leaves the money type it
// has no result for good: an amount added later that would bring it back in range does not
// restore it, so a total is never shown wrapped round or with an amount silently left out.
class TotalExacto {
public:
    constexpr void Agrega(Moneda importe)
    {
        if (!valido_) return;
        const std::optional<Moneda> suma = Moneda::Suma(suma_, importe);
        valido_ = suma.has_value();
        if (valido_) suma_ = *suma;
    }
    constexpr void Agrega(const std::optional<Moneda>& importe)
    {
        if (!importe) valido_ = false;
        else Agrega(*importe);
    }
    constexpr std::optional<Moneda> Valor() const { return valido_ ? std::optional<Moneda>(suma_) : std::nullopt; }

private:
    // A plain amount and a flag rather than an optional member: the optimiser's
    // "may be used uninitialized" analysis cannot see through an optional kept across a loop.
    Moneda suma_;
    bool valido_ = true;
};

// The exact sum of `importe(x)` over the items (an amount or an optional amount; the items
// themselves by default), with TotalExacto's answers: no result when an amount is unknown or a
// partial sum leaves the money type.
template <typename Lista, typename Proyeccion = std::identity>
constexpr std::optional<Moneda> SumaExacta(const Lista& lista, Proyeccion importe = {})
{
    TotalExacto total;
    for (const auto& x : lista) {
        total.Agrega(importe(x));
        if (!total.Valor()) break;
    }
    return total.Valor();
}

namespace textos_importes {
// Told once, when a total shown or printed is left blank because the exact sum of its amounts
// does not fit the money type.
inline const QString kTotalExcedido = QStringLiteral(
    "La suma de los importes excede el importe máximo que se puede mostrar: el total se deja en blanco.");
}  // namespace textos_importes

// One line's quantity and price, as a document's grid holds them.
struct CantidadPrecio {
    Moneda cantidad, precio;
};
// Whether a document's lines fit the NUMERIC(18,4) columns they are stored in: each quantity,
// price and amount (quantity × price), and the document's total with its tax (taken as at most
// twice the sum of the amounts). Checked where a quantity or price is typed, so an amount that
// does not fit is refused there, alike on both engines, and never carried as 0.00.
bool ImportesCabenColumna(const std::vector<CantidadPrecio>& lineas);

// --- Null readers: the default when the value is Null ---
QString NuloATexto(const QVariant& valor, const QString& porOmision = {});
// A date or date-time value, or a text of a date (dd/mm/yyyy, yyyy-mm-dd, yyyymmdd, ISO
// date-time). A text that is no date gives an invalid date and *ok = false.
QDate NuloAFecha(const QVariant& valor, const QDate& porOmision = {}, bool* ok = nullptr);
int16_t NuloAEntero(const QVariant& valor, int16_t porOmision = 0);
int32_t NuloALargo(const QVariant& valor, int32_t porOmision = 0);
uint8_t NuloAByte(const QVariant& valor, uint8_t porOmision = 0);
double NuloADoble(const QVariant& valor, double porOmision = 0);
// True when the value is the Boolean true. A bit column reads back as 1 on our engines (and
// as -1 where a program wrote true as -1), so both count as true; a text
// "true"/"false" is read too. Any other value is false; a value that is not Boolean at all
// (a non-numeric text) also sets *ok = false.
bool NuloABooleano(const QVariant& valor, bool porOmision = false, bool* ok = nullptr);
int32_t NuloAEstiloFuente(const QVariant& valor, int32_t porOmision = 0);
QVariant NuloACero(const QVariant& valor);

// --- Text converters: the default when Val of the text is outside the type's range ---
int16_t TextoAEntero(const QString& texto, int16_t porOmision = 0);
int32_t TextoALargo(const QString& texto, int32_t porOmision = 0);
uint8_t TextoAByte(const QString& texto, uint8_t porOmision = 0);
double TextoADoble(const QString& texto, double porOmision = 0);

// --- Amount texts ---
// Drops every "$", "," and blank, then reads the rest.
Moneda TextoAMoneda(const QString& texto);
// An amount typed in a box: "$", "," and blanks dropped, then a plain decimal (a sign, digits and
// one point) read exactly, more than four decimals rounded as the amount type rounds. No result
// when the text is no such number ("1.2.3", "12abc", "1E3") or the amount does not fit a
// NUMERIC(18,4) column; an empty text reads 0.
std::optional<Moneda> ImporteCapturado(const QString& texto);
// Drops every "," of the value's text, then reads the rest ("$" is not dropped: "$5" reads 0).
Moneda QuitaComasMoneda(const QVariant& valor);
// A figure typed in a cell or field: its exact amount, or the number read from its leading
// characters as QuitaComasMoneda reads it for a text that is no plain amount ("12abc"); no result
// when it does not fit a NUMERIC(18,4) column (nor then its amount), where the plain readings
// would take a figure beyond the money type for 0.
std::optional<Moneda> CifraTecleada(const QString& texto);
// The trimmed text reduced to a leading "-", its digits and its first "." (a second "."
// ends it); a lone "." gives the empty text.
QString SoloNumeros(const QString& texto);
double ValorNumerico(const QString& texto);

// --- Padding and number texts ---
// The text of Val(numero) without blanks, left-padded with "0" to the width (a longer text is
// returned whole); the empty text for a width below 1 and for a value that is not a number.
QString RellenaCeros(const QVariant& numero, int ancho);
// The rightmost `ancho` characters of `ancho` zeros followed by the value's text.
QString RellenaCerosIzquierda(const QVariant& valor, uint8_t ancho);
// Left-justified in the width (cut when longer); Null gives blanks.
QString RellenaDerecha(const QVariant& valor, int ancho);
// Right-justified in the width (the rightmost characters when longer); Null gives blanks.
QString RellenaIzquierda(const QVariant& valor, int ancho);
QString AlineaDerecha(const QVariant& valor, int ancho);
// The empty text when the value reads 0 (Null counts as 0) or is not a number; else the number
// with that many decimals, thousands grouping with "," and a minus sign.
QString FormatoNumeroVacio(const QVariant& valor, int decimales);
// True for an empty or blank text or one made only of "0" (surrounding blanks ignored).
bool EsTodoCeros(const QString& texto);

// Exchanges the two values when the first is greater.
template <typename T>
void OrdenaPar(T& primero, T& segundo)
{
    if (segundo < primero) std::swap(primero, segundo);
}

// Replaces á é í ó ú ü Ü ñ Ñ by the characters whose Windows-1252 codes are the letters'
// codes in the DOS Latin code page (160 130 161 162 163 129 154 164 165), for text-mode
// printers. Changes the text and returns it.
QString ConvierteAcentosOEM(QString& texto);

}  // namespace provexa
