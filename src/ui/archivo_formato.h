#pragma once
// Print-layout files: the text files the layout designers write and the layout printouts read
// (requests ".SOL", purchase orders ".ORD", energy orders ".OEN", official receipts ".ROF").
//
// A file is Windows-1252 text, every line (the last included) ended by CR LF:
//   line 1      the printer kind, "LASER" or "MATRIZ" (readers take line 1 whatever it holds)
//   entries     "@" ends a printed line; a line beginning with "'" is a comment;
//               any other line is  CC,PPP,F,"mask"  : the code in two digits, the print column
//               in three characters (right-aligned; official receipts pad it on the right), the
//               date format 1..8 or one blank, and the mask between double quotes ("Xn" text
//               fields are written as a backslash, n - 2 blanks and a backslash; "X1" as "!"; a
//               constant's text as it is)
//   "/*"        the end; readers stop at it (or at the end of the file).
// Reading never creates a file: a missing or empty layout is reported to the caller.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace provexa::ui {

// What a kind of layout reads and writes differently.
struct ClaseFormato {
    QString extension;       // with its dot, as the designer writes it (".SOL")
    QString nombreInicial;   // the layout the designer offers when there is none
    bool codigo11Texto = false;  // a code 11 entry with a "#" mask reads as "X22"
    bool columnaIzquierda = false;  // the column is written padded with blanks on its right ("5  ")
};

namespace clases_formato {
const ClaseFormato& Solicitud();
const ClaseFormato& OrdenCompra();
const ClaseFormato& OrdenEnergeticos();
const ClaseFormato& ReciboOficial();
}  // namespace clases_formato

// One entry of a layout as read: four texts (EntradaFormato).
struct EntradaFormato {
    int Codigo = 0;         // 0 end of printed line, 98 comment
    QString Posicion;       // the column as read, leading blanks kept
    QString TipoFecha;      // "1".."8", empty when none
    QString Mascara;        // "Xn", a picture, or a constant's text
    QString Linea;          // a comment: the whole line as read
    int RenglonesPorHoja = 0;  // code 77: the number of its column field

    bool operator==(const EntradaFormato&) const = default;
};

// The widest field a layout may print: more than a page holds at the narrowest pitch. Wider
// masks are refused when a layout is read or saved (they would only exhaust the memory).
constexpr int kAnchoMaximoCampo = 250;

struct FormatoLeido {
    QString tipoImpresora;  // line 1 as read
    std::vector<EntradaFormato> entradas;
    QString motivo;  // why the file cannot be used as a layout (the line named); empty when it can
    bool Laser() const { return tipoImpresora == QLatin1String("LASER"); }
};

// The most document lines a block may hold per page: what the longest page (17 inches) holds
// at eight lines per inch. More is refused when a layout is read or saved (the printout would
// pad every page with blank lines up to that number).
constexpr int kRenglonesMaximosHoja = 136;

enum class LecturaFormato { Leido, NoExiste, Vacio, Error };

// The whole number a layout field starts with (white space before it, a tab, a CR or a
// no-break space as much as a blank, and a sign allowed); 0 when none. Every number of a
// layout is read this way, by the designers and the printouts alike, not with Val: "  8" is
// column 8, "2X" is 2.
int NumeroInicial(const QString& texto);

// The width a mask prints: a picture's length, n for "Xn", 0 for anything else.
int AnchoMascara(const QString& mascara);
// Reads the layout file `archivo`. A file that is no ANSI text (UTF-16), holds a field wider
// than kAnchoMaximoCampo or a block of more than kRenglonesMaximosHoja lines per page reads as
// Error, with the reason in `formato.motivo`.
LecturaFormato LeeFormatoImpresion(const QString& archivo, const ClaseFormato& clase, FormatoLeido& formato);
// The same from the bytes of a file.
FormatoLeido LeeFormatoDeTexto(const QByteArray& bytes, const ClaseFormato& clase);

// A mask as read ("\   \" -> "X5", "!" -> "X1", quotes dropped, outer blanks cut).
QString MascaraLeida(const QString& textoCrudo);

// One row of a layout designer, as it is written.
struct RenglonFormato {
    int codigo = 0;
    QString nombre;     // the field name shown (a comment row: the whole line)
    QString columna;
    QString tipoFecha;
    QString mascara;
};

// The bytes of a layout file for the designer's rows. Rows whose trimmed name has fewer than
// two characters are left out. A mask "Xn" whose n is missing, 0 or negative, a column of
// more than three characters, or a block (code 77) of more than kRenglonesMaximosHoja lines, is
// refused before anything is written: empty result and `error` says which row (from 1) and why.
// With `columnaIzquierda` the column is written padded on its right, else right-aligned.
QByteArray TextoFormato(bool laser, const std::vector<RenglonFormato>& renglones, QString* error,
                        bool columnaIzquierda = false);

// Writes the layout file of `nombre` (a plain name: no folder, no "..") in the program folder
// with the kind's extension, replacing the file of that name whatever the case of its
// extension. The file is replaced only when the whole layout was written. False with `error`.
bool GrabaFormatoImpresion(const QString& nombre, const ClaseFormato& clase, bool laser,
                           const std::vector<RenglonFormato>& renglones, QString* error);

}  // namespace provexa::ui
