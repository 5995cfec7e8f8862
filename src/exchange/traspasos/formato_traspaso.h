#pragma once
// The layouts of the one-shot loaders' fixed-width files, and the check every line of a file
// passes before a run empties or writes anything: its length, the blank columns between fields,
// its numbers and its dates. A file with a line that does not fit is refused whole, naming every
// such line and what is wrong with it, so a file of another shape (separated by commas, cut
// short) never loads as garbage.

#include <QString>
#include <QStringList>
#include <vector>

namespace provexa::traspasos {

enum class TipoCampoTraspaso {
    Texto,
    Numero,   // a whole number, blanks around it allowed
    Importe,  // an amount: digits, a decimal point, thousands commas
    Fecha     // DD/MM/AAAA (day and month may have one digit)
};

struct CampoTraspaso {
    CampoTraspaso(int desde_, int hasta_, TipoCampoTraspaso tipo_, QString nombre_, bool obligatorio_ = false,
                  bool mayorQueCero_ = false, QString razon_ = {})
        : desde(desde_), hasta(hasta_), tipo(tipo_), nombre(std::move(nombre_)), obligatorio(obligatorio_),
          mayorQueCero(mayorQueCero_), razon(std::move(razon_))
    {
    }
    int desde = 0;
    int hasta = 0;  // 0: to the end of the line
    TipoCampoTraspaso tipo = TipoCampoTraspaso::Texto;
    QString nombre;            // "clave del proveedor"
    bool obligatorio = false;  // must hold something
    bool mayorQueCero = false; // a number above 0
    QString razon;             // said when the field does not fit; empty: the general text
};

struct FormatoTraspaso {
    QString archivo;                    // "CATPROV.TXT", or what the user chooses
    std::vector<CampoTraspaso> campos;  // in column order; the first is the line's key
    std::vector<int> separadores;       // columns that must be blank
    // Lines before the first data line whose key columns hold no digit are headings.
    bool admiteEncabezado = false;
    // A line whose key is a number not above 0 is skipped (catalogues), not refused.
    bool omiteClaveCero = false;
    enum class EnBlanco {
        Omite,   // skipped and counted as such
        Pasa,    // not checked: the loader hands it on as it is
        Revisa   // checked as any other line
    } enBlanco = EnBlanco::Omite;
};

// Where a line ends at the least (every field but the last complete) and at the most (0: no
// limit, the last field runs to the end of the line).
int AnchoMinimoTraspaso(const FormatoTraspaso& f);
int AnchoMaximoTraspaso(const FormatoTraspaso& f);

// A line that does not fit and why (one reason a field or rule it breaks).
struct LineaErroneaTraspaso {
    int linea = 0;  // counted from 1
    QString razon;  // the first thing found wrong
};

struct RevisionTraspaso {
    int leidas = 0;    // every line of the file
    int sinDatos = 0;  // blank, heading or key-0 lines the loader skips
    std::vector<LineaErroneaTraspaso> errores;
    // The data lines among those skipped (a key not above 0), each with why it is not loaded.
    std::vector<LineaErroneaTraspaso> sinCargar;
};

// Every line against the layout.
RevisionTraspaso RevisaLineasTraspaso(const FormatoTraspaso& f, const QStringList& lineas);

// The refusal of a catalogue file: its name, that nothing was emptied or loaded, and the lines
// at fault (the first 20, then how many more).
QString MensajeFormatoTraspaso(const FormatoTraspaso& f, const RevisionTraspaso& r);
// The same for the files the user chooses, each line told as "Se encontró un error en el
// archivo, línea n" and its reasons.
QString MensajeErroresArchivoTraspaso(const RevisionTraspaso& r);

// "Líneas leídas: n" and, when some were skipped, how many and why.
QString LineasLeidasTraspaso(const RevisionTraspaso& r);

// The lines of a file a run did not load, in the order of the file, each with its reason (the
// first 20, then how many more); empty when it loaded every data line.
QString LineasNoCargadasTraspaso(std::vector<LineaErroneaTraspaso> lineas);

}  // namespace provexa::traspasos
