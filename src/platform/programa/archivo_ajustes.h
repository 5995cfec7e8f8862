#pragma once
// The reader of the program settings file (Provexa.conf), with the rules a person editing it
// expects: a line is blank, a comment (its first non-blank character ";" or "#"), a section
// "[Seccion]" or "Clave=Valor". A value runs to the end of its line, commas, ";" and "#"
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

struct LecturaAjustes {
    QMap<QString, QString> valores;    // "Seccion/Clave"; the section General's keys without it
    QList<LineaConfiguracion> lineas;  // the lines not read, and why
};

LecturaAjustes LeeTextoAjustes(const QByteArray& texto);

}  // namespace provexa
