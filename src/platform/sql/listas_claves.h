#pragma once
// Lists of keys in one condition or row source of a fixed depth, however many they are, as each
// engine reads them best: on PostgreSQL one array a column bound once and unnested, on SQLite one
// JSON array read through json_each (or, for a few texts, a VALUES list). No key is spliced into
// the statement's text.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <concepts>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa::sql {

// A list of text keys bound to PostgreSQL as one array value, read in SQL as
// "unnest(CAST(? AS VARCHAR ARRAY))" or, for whole numbers, "CAST(? AS BIGINT ARRAY)": a
// statement over a thousand keys is one statement with one marker, planned once, with no key
// spliced into its text. Only for an engine TomaArreglos says takes them (a statement written for
// the server alone); the functions further down choose by the engine themselves.

// The array's text: every key right-trimmed (as every bound key is) and quoted, its quotes and
// backslashes escaped.
inline QString ArregloTextosPostgres(const QStringList& claves)
{
    QString t;
    t.reserve(claves.size() * 12 + 2);
    t += QLatin1Char('{');
    for (qsizetype i = 0; i < claves.size(); ++i) {
        if (i > 0) t += QLatin1Char(',');
        t += QLatin1Char('"');
        for (const QChar c : ClaveBD(QStringView(claves[i]))) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\')) t += QLatin1Char('\\');
            t += c;
        }
        t += QLatin1Char('"');
    }
    t += QLatin1Char('}');
    return t;
}

// Whole numbers as one array value, read as "CAST(? AS INTEGER ARRAY)" or, for keys at their
// full width, "CAST(? AS BIGINT ARRAY)".
template <std::integral Entero>
QString ArregloEnterosPostgres(const std::vector<Entero>& numeros)
{
    QString t;
    t.reserve(qsizetype(numeros.size()) * 7 + 2);
    t += QLatin1Char('{');
    for (size_t i = 0; i < numeros.size(); ++i) {
        if (i > 0) t += QLatin1Char(',');
        t += QString::number(numeros[i]);
    }
    t += QLatin1Char('}');
    return t;
}

// True when the engine takes a list of keys as one bound array (PostgreSQL); SQLite takes each
// key as a value of its own.
inline bool TomaArreglos(Motor motor) { return motor == Motor::PostgreSQL; }

// Text keys as a one-column row source for a WITH or a FROM, the values added to `valores`: on
// PostgreSQL one array bound once and unnested, "SELECT unnest(CAST(? AS VARCHAR ARRAY))" (one
// value to send and bind instead of a marker a key, and the plan knows how many they are); on
// SQLite "VALUES (?), (?), ...", each key bound in place.
inline QString FilasDeClaves(Motor motor, const QStringList& claves, QVariantList& valores)
{
    if (TomaArreglos(motor)) {
        valores << ArregloTextosPostgres(claves);
        return QStringLiteral("SELECT unnest(CAST(? AS VARCHAR ARRAY))");
    }
    QStringList filas;
    for (const QString& c : claves) {
        filas << QStringLiteral("(?)");
        valores << c;
    }
    return QStringLiteral("VALUES ") + filas.join(QStringLiteral(", "));
}

// "(SELECT u.k1, u.k2 FROM unnest(a1, a2) AS u(k1, k2))": the rows of the arrays, their columns
// named. A statement with "SELECT *" in it is never kept prepared on the server (its result could
// take a table's columns), so a key list that repeats names its columns.
inline QString FilasDeArreglos(const QStringList& arreglos)
{
    QStringList nombres, columnas;
    for (qsizetype c = 0; c < arreglos.size(); ++c) {
        nombres << QStringLiteral("k") + QString::number(c + 1);
        columnas << QStringLiteral("u.k") + QString::number(c + 1);
    }
    return QStringLiteral("(SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM unnest(") +
           arreglos.join(QStringLiteral(", ")) + QStringLiteral(") AS u(") + nombres.join(QStringLiteral(", ")) +
           QStringLiteral("))");
}

// Rows whose columns `columnas` hold one of the tuples of whole numbers `filas` (each as many
// numbers as columns, at 64 bits whatever type the caller keeps them in), the values added to
// `valores`. Whatever the count, one short statement of a fixed depth with a fixed number of
// markers: on PostgreSQL one array per column, "a = ANY(CAST(? AS BIGINT ARRAY))" for one
// column, "(a, b) IN (SELECT u.k1, u.k2 FROM unnest(CAST(? AS BIGINT ARRAY), ...) AS u(k1, k2))" for more (a list of
// a few hundred alternatives would cost the server more to plan than to run); on SQLite one
// JSON array bound once and read through json_each, "a IN (SELECT value FROM json_each(?))" or
// "(a, b) IN (SELECT json_extract(value, '$[0]'), json_extract(value, '$[1]') FROM
// json_each(?))" (one alternative a key would nest one expression a key, and SQLite refuses a
// statement a thousand levels deep). "1 = 0" for none.
template <std::integral Entero>
QString CondicionTuplasEnteras(Motor motor, const QStringList& columnas, const std::vector<std::vector<Entero>>& filas,
                               QVariantList& valores)
{
    if (filas.empty() || columnas.isEmpty()) return QStringLiteral("1 = 0");
    if (motor == Motor::PostgreSQL) {
        const QString arreglo = QStringLiteral("CAST(? AS BIGINT ARRAY)");
        std::vector<qint64> columna;
        columna.reserve(filas.size());
        for (qsizetype c = 0; c < columnas.size(); ++c) {
            columna.clear();
            for (const std::vector<Entero>& f : filas) columna.push_back(qint64(f[size_t(c)]));
            valores << ArregloEnterosPostgres(columna);
        }
        if (columnas.size() == 1) return columnas.front() + QStringLiteral(" = ANY(") + arreglo + QLatin1Char(')');
        QStringList arreglos;
        for (qsizetype c = 0; c < columnas.size(); ++c) arreglos << arreglo;
        return QLatin1Char('(') + columnas.join(QStringLiteral(", ")) + QStringLiteral(") IN ") +
               FilasDeArreglos(arreglos);
    }
    QString json;
    json.reserve(qsizetype(filas.size() * size_t(columnas.size())) * 8 + 2);
    json += QLatin1Char('[');
    for (size_t i = 0; i < filas.size(); ++i) {
        if (i > 0) json += QLatin1Char(',');
        if (columnas.size() == 1) {
            json += QString::number(qint64(filas[i][0]));
            continue;
        }
        json += QLatin1Char('[');
        for (qsizetype c = 0; c < columnas.size(); ++c) {
            if (c > 0) json += QLatin1Char(',');
            json += QString::number(qint64(filas[i][size_t(c)]));
        }
        json += QLatin1Char(']');
    }
    json += QLatin1Char(']');
    valores << json;
    if (columnas.size() == 1) return columnas.front() + QStringLiteral(" IN (SELECT value FROM json_each(?))");
    QStringList campos;
    for (qsizetype c = 0; c < columnas.size(); ++c) campos << QStringLiteral("json_extract(value, '$[%1]')").arg(c);
    return QLatin1Char('(') + columnas.join(QStringLiteral(", ")) + QStringLiteral(") IN (SELECT ") +
           campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM json_each(?))");
}

// A key of whole numbers and texts: its numbers first, then its texts, as many of each as the
// columns of each kind CondicionTuplasMixtas is given.
struct LlaveMixta {
    std::vector<qint64> enteros;
    QStringList textos;
};

// `texto` right-trimmed (as every bound key is) as a JSON string.
inline void AgregaTextoJson(QString& json, QStringView texto)
{
    json += QLatin1Char('"');
    for (const QChar c : ClaveBD(texto)) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            json += QLatin1Char('\\');
            json += c;
        } else if (c.unicode() < 0x20) {
            json += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        } else {
            json += c;
        }
    }
    json += QLatin1Char('"');
}

// Rows whose whole-number columns `enteras` and text columns `textos` (column names or
// expressions, in that order) hold one of the keys `filas`, the values added to `valores`. The
// same fixed depth and number of markers whatever the count as CondicionTuplasEnteras: on
// PostgreSQL one array per column, BIGINT or VARCHAR, read through unnest; on SQLite one JSON
// array of keys bound once, each member read through json_extract. Texts are compared exactly
// as bound keys are (right-trimmed); a caller that wants blanks or NULL alike says so in its
// column expression (TRIM(COALESCE(x, ''))). "1 = 0" for none.
inline QString CondicionTuplasMixtas(Motor motor, const QStringList& enteras, const QStringList& textos,
                                     const std::vector<LlaveMixta>& filas, QVariantList& valores)
{
    const QStringList columnas = enteras + textos;
    if (filas.empty() || columnas.isEmpty()) return QStringLiteral("1 = 0");
    const QString lista = columnas.size() == 1 ? columnas.front()
                                               : QLatin1Char('(') + columnas.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (motor == Motor::PostgreSQL) {
        QStringList arreglos;
        std::vector<qint64> columna;
        columna.reserve(filas.size());
        for (qsizetype c = 0; c < enteras.size(); ++c) {
            columna.clear();
            for (const LlaveMixta& f : filas) columna.push_back(f.enteros[size_t(c)]);
            valores << ArregloEnterosPostgres(columna);
            arreglos << QStringLiteral("CAST(? AS BIGINT ARRAY)");
        }
        QStringList columnaTexto;
        columnaTexto.reserve(qsizetype(filas.size()));
        for (qsizetype c = 0; c < textos.size(); ++c) {
            columnaTexto.clear();
            for (const LlaveMixta& f : filas) columnaTexto << f.textos[c];
            valores << ArregloTextosPostgres(columnaTexto);
            arreglos << QStringLiteral("CAST(? AS VARCHAR ARRAY)");
        }
        return lista + QStringLiteral(" IN ") + FilasDeArreglos(arreglos);
    }
    QString json;
    json.reserve(qsizetype(filas.size() * size_t(columnas.size())) * 10 + 2);
    json += QLatin1Char('[');
    for (size_t i = 0; i < filas.size(); ++i) {
        if (i > 0) json += QLatin1Char(',');
        json += QLatin1Char('[');
        for (qsizetype c = 0; c < enteras.size(); ++c) {
            if (c > 0) json += QLatin1Char(',');
            json += QString::number(filas[i].enteros[size_t(c)]);
        }
        for (qsizetype c = 0; c < textos.size(); ++c) {
            if (c > 0 || !enteras.isEmpty()) json += QLatin1Char(',');
            AgregaTextoJson(json, filas[i].textos[c]);
        }
        json += QLatin1Char(']');
    }
    json += QLatin1Char(']');
    valores << json;
    QStringList campos;
    for (qsizetype c = 0; c < columnas.size(); ++c) campos << QStringLiteral("json_extract(value, '$[%1]')").arg(c);
    return lista + QStringLiteral(" IN (SELECT ") + campos.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM json_each(?))");
}

}  // namespace provexa::sql
