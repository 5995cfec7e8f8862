#pragma once
// A list of text keys bound to PostgreSQL as one array value, read in SQL as
// "unnest(CAST(? AS VARCHAR ARRAY))": a statement over a thousand keys is one statement with one
// marker, planned once, with no key spliced into its text. Lists of whole-number keys take the
// same shape on SQLite (CondicionTuplasEnteras below).

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <concepts>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa::sql {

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

// Whole numbers as one array value, read as "CAST(? AS INTEGER ARRAY)".
inline QString ArregloEnterosPostgres(const std::vector<int>& numeros)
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

// Whole numbers at their full width as one array value, read as "CAST(? AS BIGINT ARRAY)".
inline QString ArregloEnteros64Postgres(const std::vector<qint64>& numeros)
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

// Rows whose columns `columnas` hold one of the tuples of whole numbers `filas` (each as many
// numbers as columns, at 64 bits whatever type the caller keeps them in), the values added to
// `valores`. Whatever the count, one short statement of a fixed depth with a fixed number of
// markers: on PostgreSQL one array per column, "a = ANY(CAST(? AS BIGINT ARRAY))" for one
// column, "(a, b) IN (SELECT * FROM unnest(CAST(? AS BIGINT ARRAY), ...))" for more (a list of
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
            valores << ArregloEnteros64Postgres(columna);
        }
        if (columnas.size() == 1) return columnas.front() + QStringLiteral(" = ANY(") + arreglo + QLatin1Char(')');
        QStringList arreglos;
        for (qsizetype c = 0; c < columnas.size(); ++c) arreglos << arreglo;
        return QLatin1Char('(') + columnas.join(QStringLiteral(", ")) + QStringLiteral(") IN (SELECT * FROM unnest(") +
               arreglos.join(QStringLiteral(", ")) + QStringLiteral("))");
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

}  // namespace provexa::sql
