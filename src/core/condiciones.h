#pragma once
// SQL conditions as text with "?" placeholders plus the values to bind, and the list and range
// filters that report and listing screens build from what the user types ("1,3,5-9",
// "01/03/18-15/03/18,20/03/18"). What the user typed only ever travels as bound values.

#include <QDate>
#include <QString>
#include <QVariantList>

namespace provexa {

// A condition (without the word WHERE) and the values of its placeholders, in order.
struct CondicionSQL {
    QString texto;
    QVariantList valores;

    CondicionSQL() = default;
    explicit CondicionSQL(QString t, QVariantList v = {}) : texto(std::move(t)), valores(std::move(v)) {}

    bool Vacia() const { return texto.trimmed().isEmpty(); }
    // Appends another condition joined by " AND " (nothing when it is empty).
    CondicionSQL& Y(const CondicionSQL& otra);
};

// True when the text is a column name, optionally qualified by its table ("T.col").
bool EsColumnaSQL(const QString& nombre);

// Appends to `where` the condition for a typed list of keys on `columna` and returns the list
// normalised. Numeric mode (`citado` false): items read as numbers, ranges ordered, 0-0
// dropped; quoted mode: single items as typed, range bounds trimmed and ordered as text.
// Conditions are joined with " OR " in parentheses, after " AND " when `where` had text.
QString CondicionLista(CondicionSQL& where, const QString& columna, const QString& lista, bool citado);

// The same for a list of dates and date ranges typed as dd/mm/yy (see FechaDDMMAA); items that
// are not dates are dropped. The dates are bound as dates.
QString CondicionFechas(CondicionSQL& where, const QString& columna, const QString& lista);

// Reads one date typed as day, month and year (two digits each for day and month, optionally
// followed by "/", then a year of 2 to 4 digits); days and months beyond their range carry into
// the next month or year. On success the text is rewritten as "ddMMyy".
bool FechaDDMMAA(QString& texto, QDate& fecha);

// Removes every "#" from the text (the argument is changed as well) and returns it.
QString QuitaGatos(QString& texto);

}  // namespace provexa
