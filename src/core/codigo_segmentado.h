#pragma once
// Segmented product codes. A company defines its code format once (for example "99 XXX ZZZ":
// up to nine segment masks separated by single blanks); every captured code is normalised
// against it before it is searched or saved: upper case, one blank between segments, each
// segment brought to its mask's width and each character checked against its mask character.
//
// Mask characters: "9" a digit (short segments left-padded with "0"); "X" a letter or digit;
// "A" a letter; "Z" digits with no blank after a non-blank (leading zeros become blanks); any
// other character is not checked. Apart from "9", short segments are right-aligned with blanks.

#include <QString>
#include <array>
#include <cstdint>

namespace provexa {

// Masks (or segments) by level, entries 1 to 9; entry 0 unused.
using SegmentosMascara = std::array<QString, 10>;

// Splits the format at every blank (two blanks give an empty mask) into entries 1.. of
// `mascaras` (the rest emptied); `cuenta` is the number of masks found, at most 9.
void DivideSegmentos(const QString& formato, SegmentosMascara& mascaras, int& cuenta);
// The segment trimmed, cut to the mask width keeping its rightmost characters, and filled by
// the rule of the mask's first character.
QString AjustaSegmentoMascara(const QString& segmento, const QString& mascara);
// One piece of the code per mask, each brought to width; stops after the last piece or at the
// first empty mask. With a single mask the whole trimmed code is the one piece.
void SeparaSegmentosCodigo(const QString& codigo, const SegmentosMascara& mascaras,
                           SegmentosMascara& segmentos, int& cuenta);
// Normalises `codigo` (left with trailing blanks removed) and returns it without surrounding
// blanks. `modoResultado` in: 4 shows each fault in a message (OK / Cancel); any other value is
// silent. Out: 0 accepted, 1 a fault was found, 2 the user pressed Cancel on its message. A code
// the check accepted comes back unchanged from another check (a code is normalised at capture
// and again at save): a code already laid out segment by segment is read as it stands.
QString ValidaCodigoSegmentado(QString& codigo, int16_t& modoResultado, const SegmentosMascara& mascaras);
// Lays a code written without blanks into the format ("999 XX", "ABC12" -> "ABC 12").
QString AplicaSegmentoCodigo(const QString& formato, const QString& codigo);
// A list of codes with "," and "-" ("1,5-9"): blanks inside each code removed and each code
// left-padded to the format's length without blanks, with blanks or with "0".
QString RellenaCodigosLista(const QString& formato, const QString& lista, bool conBlancos);
// A list of codes with "," and "-": every code brought to the mask; the ends of a range are
// trimmed, upper-cased and put in ascending order; an empty range or code is dropped.
QString ExpandeListaCodigos(const QString& lista, const QString& mascara);
// The accounting-code structure: one level per mask (at most 9), and the type text, each level's
// number followed by "X" (its mask holds "X" or "A") or "N" ("1N2X3N"). An empty structure, or
// a tenth level, shows "Falta definir estructura de CODIGO CONTABLE, menú V-G" and gives a count
// of 99.
void LeeEstructuraCodigo(const QString& estructura, int& cuenta, SegmentosMascara& niveles, QString& tipo);

}  // namespace provexa
