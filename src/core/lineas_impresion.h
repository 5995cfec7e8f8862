#pragma once
// Helpers that produce printed lines or pictures: the picture-mask line (PrintUSING), the
// Code 39 bar code of the asset labels (ImprimeCodigoBarras) and the amounts of a purchase
// order per account and cost centre (ImprimeImportesPorCuenta).

#include <QImage>
#include <QString>
#include <vector>

namespace provexa {

// Fills a line from a picture mask and the values text (split at every ","):
//   "\...\"  a text field as wide as the run from one backslash to the next, both included;
//   "#..."   a numeric field from a "#" up to the next blank ("#" digit shown when significant,
//            "0" digit always shown, "," thousands, "." decimal point); it must be followed by a
//            blank, so "#\" in the mask is refused;
//   other    characters are copied.
// Each field takes the next value (a missing one is empty, 0 for a number).
// `modo`: 0 return the line with its blank runs widened for proportional letters (n blanks
// before a non-blank become Fix(n * 1.9), the last character and trailing blanks go), 1 print it
// through gImpresora and end the printed line, 2 print it and leave the line open, 3 return it
// as built. A mode above 3 is warned about and becomes 0, also for the caller. An invalid mask
// is warned about and nothing is returned or printed (`resultado` empty).
void PrintUSING(const QString& mascara, const QString& valores, short& modo, QString& resultado);
// The same, for callers that do not keep the mode.
QString PrintUSING(const QString& mascara, const QString& valores, short modo = 3);

// The Code 39 pattern of a character: nine elements (bar, space, bar, ... bar), 'n' narrow and
// 'w' wide; empty when the character has no pattern. '*' is the start and stop character.
QString PatronCodigo39(QChar c);

// One box of a drawn bar code, in units.
struct BarraCodigo {
    bool negra = false;
    int unidades = 0;
};
// The boxes drawn for a text, left to right: start, each character that has a pattern (upper
// case), stop, and the closing white unit. A narrow bar is one white and one black unit, a wide
// bar one white and two black, a wide space one further white unit.
std::vector<BarraCodigo> BarrasCodigo39(const QString& texto);

// Draws the bar code of `texto` with the text centred under it on a picture `alto` pixels high
// (unit = alto / 40, at least 1; the width follows from the code), puts the picture on the
// clipboard and returns it.
QImage ImprimeCodigoBarras(const QString& texto, int alto = 80);

// Prints, when `imprimir` is true, the amounts of purchase order `folio` per account and cost
// centre through gImpresora (a heading and a rule before every row); errors go to the
// database-error handler.
void ImprimeImportesPorCuenta(long folio, bool imprimir);

// Registers the stored procedures these helpers call (COM_ImportePorCuenta); start-up and
// tests call it once.
void RegistraProcedimientosImpresion();

}  // namespace provexa
