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

// The key of one level of a segmented code as a column expression: SUBSTRING(column, start,
// width) or MID(column, start, width), the column a plain or qualified name, start and width
// whole numbers. Gives it written as "SUBSTRING(column, start, width)", which both engines
// take, or "" for any other text.
QString ClaveSubcadena(const QString& texto);

// Appends to `where` the condition for a typed list of keys on `columna` and returns the list
// normalised. Numeric mode (`citado` false): items read as numbers, ranges ordered, 0-0
// dropped; quoted mode: single items as typed, range bounds trimmed and ordered as text.
// Conditions are joined with " OR " in parentheses, after " AND " when `where` had text.
// The column is a (qualified) column name or a ClaveSubcadena expression; anything else is
// refused: `ok` false, `where` unchanged and the list returned as typed. `ok` is true otherwise.
QString CondicionLista(CondicionSQL& where, const QString& columna, const QString& lista, bool citado,
                       bool* ok = nullptr);

// The same for a list of dates and date ranges typed as dd/mm/yy (see FechaDDMMAA); items that
// are not dates are dropped. The dates are bound as dates. The column is checked as above.
QString CondicionFechas(CondicionSQL& where, const QString& columna, const QString& lista, bool* ok = nullptr);

// Reads one date typed as day, month and year (two digits each for day and month, optionally
// followed by "/", then a year of 2 to 4 digits); days and months beyond their range carry into
// the next month or year. On success the text is rewritten as "ddMMyy".
bool FechaDDMMAA(QString& texto, QDate& fecha);

// Removes every "#" from the text (the argument is changed as well) and returns it.
QString QuitaGatos(QString& texto);

}  // namespace provexa
