#pragma once
// The reader of the program settings file (Provexa.conf), with the rules a person editing it
// expects: a line is blank, a comment (its first non-blank character ";" or "#"), a section
// "[Seccion]" or "Clave=Valor"; a line ends at LF, CR LF or a lone CR. A value runs to the end of its line, commas, ";" and "#"
// included, and never continues on the next line; a value in double quotes may hold the
// escapes \" \\ \n \r \t. A line that is none of these is named and read as absent, so its key
// takes the shipped value; no line changes how another is read.

#include <QList>
#include <QMap>
#include <QString>

namespace provexa {

struct LineaConfiguracion {
    int numero = 0;  // from 1; 0 when the file as a whole could not be read
    QString motivo;
};

// One line of the file as the reader took it, for a writer that must place a key where the
// reader will find it.
struct RenglonAjustes {
    enum class Clase { Otro, Seccion, Valor };
    QByteArray bytes;  // the line as it stands, without its end
    QByteArray fin;    // its end: "\n", "\r\n", "\r", or empty for a last line without one
    Clase clase = Clase::Otro;  // Otro: blank, a comment, or a line not read
    QString seccion;  // the section the line is in, "Seccion/" ("" for General); of a header, its own
    bool enSeccion = false;  // under a header that read (or before any header)
    QString clave;     // of a value: its key
    bool tomado = false;  // a value the reader took (not a repeat, not under a header that did not read)
};

struct LecturaAjustes {
    QMap<QString, QString> valores;    // "Seccion/Clave"; the section General's keys without it
    QList<LineaConfiguracion> lineas;  // the lines not read, and why
    QList<RenglonAjustes> renglones;   // every line, in order
};

LecturaAjustes LeeTextoAjustes(const QByteArray& texto);

}  // namespace provexa
