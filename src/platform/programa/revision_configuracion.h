#pragma once
// The program settings file checked line by line: each line the program's reader
// (archivo_ajustes.h) cannot read is named, so the program can say so at start instead of
// letting its key take the shipped value without a word.

#include <QList>
#include <QString>

#include "platform/programa/archivo_ajustes.h"

namespace provexa {

struct RevisionConfiguracion {
    QString archivo;
    QList<LineaConfiguracion> lineas;  // empty: the file reads whole (or there is none)
    bool Correcta() const { return lineas.isEmpty(); }
};

// Checks the text of a settings file: every line is blank, a comment (";" or "#"), a section
// header "[Seccion]" or "Clave=Valor" with a key, its quotes closed on the line, no key twice in
// a section; the text is UTF-8.
QList<LineaConfiguracion> RevisaTextoConfiguracion(const QByteArray& texto);

// Checks the folder's Provexa.conf (a missing file is no fault: the shipped values answer).
RevisionConfiguracion RevisaArchivoConfiguracion();

// What the program says of a damaged file, at start and in the log.
QString TextoRevisionConfiguracion(const RevisionConfiguracion& r);

}  // namespace provexa
