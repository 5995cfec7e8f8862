#pragma once
// Print templates and number pictures.
//
// A template is read from left to right:
//   "\...\"   a text field from one backslash to the next; its width counts both backslashes.
//             The value is cut or padded with blanks to the width.
//   "#" "0"   start a numeric field that runs over "#", "0", "," and "." ("#" a digit, "0" a
//             digit always shown, "," the thousands separator, "." the decimal point); a "."
//             followed by "#" or "0" also starts one. The value is rounded to the digits after
//             the point, always printed with that many decimals, and right-aligned in the
//             field's width. Zero prints as blanks when the picture holds no "0". A value that
//             does not fit is printed whole, never cut: it ends where the field ends, taking
//             the blanks before the field (one is left), or runs past the field when there are
//             not enough.
//   other     characters print unchanged.
// Fields take the values in order; a field without a value prints blanks; surplus values are
// ignored. A number given as text is read as far as it is a number ("12.5 kg" is 12.5), its
// thousands separators included ("1,234.50" is 1234.5).
// Texts and whole numbers are printed exactly, digit for digit, with halves rounded away from
// zero: an amount given as its exact text (Moneda::Texto()) shows its cents whatever its size,
// up to the largest a NUMERIC(18,4) column holds. A double prints from its decimal text: its
// first 15 significant digits (the noise of its last binary places dropped, so 2.675 prints
// 2.68), or the shortest text that reads back as the same double where those 15 digits do not
// reach past the picture's decimals (12345678901234.57 prints its cents).

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace provexa::impresion {

// Fills a template with values. A template is cut into literal runs and fields once and kept
// (reports repeat the same templates on every line).
QString AplicaPlantilla(const QString& plantilla, const QVariantList& valores);

// A text field of a template, `ancho` characters wide counting both backslashes.
QString CampoTexto(int ancho);

// One numeric field of a template, in its width: a double, or any value as a template's field
// takes it (texts and whole numbers exactly).
QString CampoNumerico(double valor, const QString& imagen);
QString CampoNumerico(const QVariant& valor, const QString& imagen);

// The number picture formatter of the platform ("#,##0.00" style): "0" digits always shown,
// "#" digits only when significant (a whole number keeps its point: 5 with "#.##" is "5.", zero
// with "#.##" is "."), "," groups thousands. No padding to a width.
QString FormatoImagen(double valor, const QString& imagen);
// The same for any value as a template's field takes it: an exact amount's text prints exactly.
QString FormatoImagen(const QVariant& valor, const QString& imagen);

// A value read as a number: numbers as they are, texts as far as they are a number (blanks and
// "," between the digits of the whole part skipped, "" and non-numbers 0), dates and others 0.
double ValorNumerico(const QVariant& v);
double ValorNumerico(const QString& texto);

// A value as the text a text field prints (dates as dd/mm/yyyy).
QString ValorTexto(const QVariant& v);

// Rounds half away from zero to `decimales` digits.
// A date as dd/MM/yyyy, exactly as Qt writes it (empty for an invalid date); long reports print
// tens of thousands, so four-digit years are written by hand.
QString TextoDia(const QDate& d);

double RedondeaDecimales(double valor, int decimales);

}  // namespace provexa::impresion
