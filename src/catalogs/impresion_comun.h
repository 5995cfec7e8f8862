#pragma once
// What the printed catalogues of this area share: how a printout ended and the bits of text
// their headings are made of.

#include <QDate>
#include <QString>

#include "core/condiciones.h"

namespace provexa::catalogos {

enum class EstadoImpresion {
    Impreso,       // the document was composed and ended
    SinRegistros,  // nothing matched: the notice was shown and no job was begun
    ErrorBD,       // a statement failed: the error handler spoke and no job was begun
};

// "05/Mar/2026": the day, the month's short name and the year.
QString FechaDiaMesAnio(const QDate& fecha);

// `n` blanks, none when n is not above 0.
QString Blancos(int n);

// Puts the mouse pointer back to normal (the forms show the hourglass while a report is
// prepared; a notice is shown with the normal pointer).
void RestauraPuntero();

// " WHERE " and the condition, or nothing when it is empty.
QString TextoWhere(const CondicionSQL& c);

// CondicionLista on a text column that holds numbers (a postal code "06600"): each stored text
// made only of digits is compared by its number, so "06600", "6600" and the range 6000-7000 all
// find it; a text with anything but digits matches no number. Appends to `where` with " AND "
// and returns the list normalised.
QString CondicionListaNumeroEnTexto(CondicionSQL& where, const QString& columna, const QString& lista);

}  // namespace provexa::catalogos
