/*
 * Builds condition text with "?" marks and, alongside it, the values to bind, from lists typed by
 * the user. A list filter first checks its column, which goes into the SQL as text, then gathers
 * conditions and values in local lists, and only at the end joins them to the caller's condition
 * through Agrega. It returns the list rewritten in normal form. Values must keep the order of
 * their "?" marks throughout.
 */
#include "core/condiciones.h"

#include <QRegularExpression>

#include "core/lectura_interna.h"
#include "platform/log.h"
#include "platform/sql/dialecto.h"

namespace provexa {

using interno::ValorEnlazable;

// The parentheses keep an OR inside either side from mixing with the AND: "a = ? OR b = ?" joined
// with "c = ?" gives "(a = ? OR b = ?) AND (c = ?)". When this condition is empty it simply takes
// over the other's text and values.
CondicionSQL& CondicionSQL::Y(const CondicionSQL& otra)
{
    if (otra.Vacia()) return *this;
    if (Vacia()) {
        texto = otra.texto;
        valores = otra.valores;
    } else {
        texto = QLatin1Char('(') + texto + QStringLiteral(") AND (") + otra.texto + QLatin1Char(')');
        valores += otra.valores;
    }
    return *this;
}

bool EsColumnaSQL(const QString& nombre)
{
    const QStringList partes = nombre.split(QLatin1Char('.'));
    if (partes.size() > 2) return false;
    for (const QString& p : partes)
        if (!sql::EsIdentificador(p)) return false;
    return true;
}

// The result is rebuilt from the captured pieces, not passed through: "mid(T.cod,4,3)" gives
// "SUBSTRING(T.cod, 4, 3)". The pattern lets dots fall anywhere in the name, so each part between
// dots is checked again.
QString ClaveSubcadena(const QString& texto)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(?:SUBSTRING|MID)\\s*\\(\\s*([A-Za-z_][A-Za-z0-9_.]*)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(texto);
    if (!m.hasMatch()) return {};
    for (const QString& parte : m.captured(1).split(QLatin1Char('.')))
        if (!sql::EsIdentificador(parte)) return {};
    return QStringLiteral("SUBSTRING(%1, %2, %3)").arg(m.captured(1), m.captured(2), m.captured(3));
}

namespace {

// Joins the conditions of one list to the WHERE text.
void Agrega(CondicionSQL& where, const QStringList& condiciones, const QVariantList& valores)
{
    // Without this return, a list whose items were all dropped would add an empty "()" to the SQL.
    if (condiciones.isEmpty()) return;
    const QString grupo = QLatin1Char('(') + condiciones.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    where.texto = where.texto.isEmpty() ? grupo : where.texto + QStringLiteral(" AND ") + grupo;
    where.valores += valores;
}

// The column of a list condition as it goes into the SQL text: a (qualified) name, or the
// checked SUBSTRING form; "" when the text is neither (and the refusal is logged).
QString ColumnaDeLista(const QString& columna)
{
    const QString nombre = columna.trimmed();
    if (EsColumnaSQL(nombre)) return nombre;
    const QString subcadena = ClaveSubcadena(nombre);
    if (subcadena.isEmpty())
        EscribeLog(QStringLiteral("Condición de lista sobre una columna no válida: %1").arg(columna));
    return subcadena;
}

// Tells the caller whether the column was accepted.
bool Informa(bool* ok, bool valor)
{
    if (ok) *ok = valor;
    return valor;
}

// A bound of a quoted range counts as empty when it is blank or a number zero ("0", "00").
bool EsCeroTexto(const QString& t)
{
    for (const QChar c : t)
        if (c != QLatin1Char('0')) return false;
    return true;
}

}  // namespace

// For example, the numeric list "3,9-5,0-0" on column C adds "(C = ? OR C BETWEEN ? AND ?)" with
// 3, 5 and 9, and returns "3,5-9". If every item is dropped, `where` stays as it was and the
// result is empty, with `ok` still true, as it speaks only of the column.
QString CondicionLista(CondicionSQL& where, const QString& columnaDada, const QString& lista, bool citado, bool* ok)
{
    const QString columna = ColumnaDeLista(columnaDada);
    if (!Informa(ok, !columna.isEmpty())) return lista;
    QString texto = lista;
    while (!texto.isEmpty() && texto.back().isSpace()) texto.chop(1);
    // Only trailing blanks were cut, so a quoted first item keeps the leading blanks that may be
    // part of its code.
    if (texto.isEmpty()) return {};
    QStringList condiciones, normalizada;
    QVariantList valores;
    const QString igual = columna + QStringLiteral(" = ?");
    const QString entre = columna + QStringLiteral(" BETWEEN ? AND ?");
    for (const QString& item : texto.split(QLatin1Char(','))) {
        // The first hyphen splits the item; later ones stay in the upper bound.
        const int guion = item.indexOf(QLatin1Char('-'));
        if (guion < 0) {
            if (citado) {
                condiciones << igual;
                valores << item;
                normalizada << item;
            } else {
                const double n = Val(item);
                condiciones << igual;
                valores << ValorEnlazable(n);
                normalizada << TextoNumero(n);
            }
            continue;
        }
        if (citado) {
            QString a = item.left(guion).trimmed(), b = item.mid(guion + 1).trimmed();
            // BETWEEN needs its lower bound first. The order here is that of text, not of numbers:
            // "9-10" becomes "10-9", because "1" sorts before "9".
            if (b < a) std::swap(a, b);
            if (a == b) {
                if (EsCeroTexto(a)) continue;
                condiciones << igual;
                valores << a;
                normalizada << a;
            } else if (EsCeroTexto(a) && EsCeroTexto(b)) {
                // Catches bounds that differ as text but are both blank or zero, such as "0-00". A
                // range with only one such bound, like "0-5", is kept.
                continue;
            } else {
                condiciones << entre;
                valores << a << b;
                normalizada << a + QLatin1Char('-') + b;
            }
        } else {
            double a = Val(item.left(guion)), b = Val(item.mid(guion + 1));
            if (b < a) std::swap(a, b);
            // Only the range 0-0 is dropped; a single "0" was handled above and does give a
            // condition.
            if (a == 0 && b == 0) continue;
            if (a == b) {
                condiciones << igual;
                valores << ValorEnlazable(a);
                normalizada << TextoNumero(a);
            } else {
                condiciones << entre;
                valores << ValorEnlazable(a) << ValorEnlazable(b);
                normalizada << TextoNumero(a) + QLatin1Char('-') + TextoNumero(b);
            }
        }
    }
    Agrega(where, condiciones, valores);
    return normalizada.join(QLatin1Char(','));
}

// Reads from the left, cutting off two characters at a time and a "/" if one follows. "310218"
// gives day 31, month 2, year 18; counting from 1 January 2018, one month and then 30 days on is 3
// March, and the text becomes "030318". On failure neither argument is changed.
bool FechaDDMMAA(QString& texto, QDate& fecha)
{
    QString t = texto.trimmed();
    if (t.size() <= 5) return false;
    const int dia = int(Val(t.left(2)));
    t.remove(0, 2);
    if (t.startsWith(QLatin1Char('/'))) t.remove(0, 1);
    const int mes = int(Val(t.left(2)));
    t.remove(0, 2);
    if (t.startsWith(QLatin1Char('/'))) t.remove(0, 1);
    if (t.size() < 2 || t.size() > 4) return false;
    int anio = int(Val(t));
    // Years 0 to 29 fall in the 2000s and 30 to 99 in the 1900s; from 100 up the year is taken as
    // typed.
    if (anio >= 0 && anio < 30) anio += 2000;
    else if (anio >= 30 && anio < 100) anio += 1900;
    // Day and month beyond their range carry forward (31/02 is the 3rd of March).
    const QDate d = QDate(anio, 1, 1).addMonths(mes - 1).addDays(dia - 1);
    if (!d.isValid()) return false;
    fecha = d;
    texto = d.toString(QStringLiteral("ddMMyy"));
    return true;
}

// "15/03/18-01/03/18" binds 1 and 15 March 2018 in that order and returns "010318-150318".
QString CondicionFechas(CondicionSQL& where, const QString& columnaDada, const QString& lista, bool* ok)
{
    const QString columna = ColumnaDeLista(columnaDada);
    if (!Informa(ok, !columna.isEmpty())) return lista;
    const QString texto = lista.trimmed();
    if (texto.isEmpty()) return {};
    QStringList condiciones, normalizada;
    QVariantList valores;
    for (const QString& crudo : texto.split(QLatin1Char(','))) {
        const QString item = crudo.trimmed();
        const int guion = item.indexOf(QLatin1Char('-'));
        if (guion < 0) {
            QString t = item;
            QDate f;
            if (!FechaDDMMAA(t, f)) continue;
            condiciones << columna + QStringLiteral(" = ?");
            valores << f;
            normalizada << t;
            continue;
        }
        QString ta = item.left(guion), tb = item.mid(guion + 1);
        QDate a, b;
        // One unreadable bound drops the whole range, rather than leaving it open at that end.
        if (!FechaDDMMAA(ta, a) || !FechaDDMMAA(tb, b)) continue;
        // Dates are compared as dates, since their ddMMyy texts would sort by day first. The texts
        // are swapped too, so that the returned list matches the bound values.
        if (b < a) {
            std::swap(a, b);
            std::swap(ta, tb);
        }
        if (ta == tb) {
            condiciones << columna + QStringLiteral(" = ?");
            valores << a;
            normalizada << ta;
        } else {
            condiciones << columna + QStringLiteral(" BETWEEN ? AND ?");
            valores << a << b;
            normalizada << ta + QLatin1Char('-') + tb;
        }
    }
    Agrega(where, condiciones, valores);
    return normalizada.join(QLatin1Char(','));
}

QString QuitaGatos(QString& texto)
{
    texto.remove(QLatin1Char('#'));
    return texto;
}

}  // namespace provexa
