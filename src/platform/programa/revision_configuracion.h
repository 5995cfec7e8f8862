#pragma once
// The program settings file checked line by line. QSettings reads an INI file leniently: a line
// it cannot make out is skipped (or an open quote or a closing backslash swallows the lines after
// it), and the keys on those lines then take the values the program ships, its factory master
// passwords among them, without a word. This check names each such line, so the program can say
// so at start.

#include <QList>
#include <QString>

namespace provexa {

struct LineaConfiguracion {
    int numero = 0;  // from 1; 0 when the file as a whole could not be read
    QString motivo;
};

struct RevisionConfiguracion {
    QString archivo;
    QList<LineaConfiguracion> lineas;  // empty: the file reads whole (or there is none)
    bool Correcta() const { return lineas.isEmpty(); }
};

// Checks the text of a settings file: every line is blank, a comment (";" or "#"), a section
// header "[Seccion]" or "Clave=Valor" with a key, its quotes closed and not ending in a "\"; the
// text is UTF-8.
QList<LineaConfiguracion> RevisaTextoConfiguracion(const QByteArray& texto);

// Checks the folder's Provexa.conf (a missing file is no fault: the shipped values answer).
RevisionConfiguracion RevisaArchivoConfiguracion();

// What the program says of a damaged file, at start and in the log.
QString TextoRevisionConfiguracion(const RevisionConfiguracion& r);

}  // namespace provexa
