#pragma once
// A list of text keys bound to PostgreSQL as one array value, read in SQL as
// "unnest(CAST(? AS VARCHAR ARRAY))": a statement over a thousand keys is one statement with one
// marker, planned once, with no key spliced into its text.

#include <QString>
#include <QStringList>
#include <QVariantList>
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

// Rows whose columns `columnas` hold one of the tuples of whole numbers `filas` (each as many
// numbers as columns), the values added to `valores`. On PostgreSQL one array per column, so
// one short statement and one small plan whatever the count: "a = ANY(CAST(? AS INTEGER
// ARRAY))" for one column, "(a, b) IN (SELECT * FROM unnest(CAST(? AS INTEGER ARRAY), ...))"
// for more; a list of a few hundred alternatives would cost the server more to plan than to
// run. On SQLite "((a = ? AND b = ?) OR ...)", each alternative read through an index. "1 = 0"
// for none.
inline QString CondicionTuplasEnteras(Motor motor, const QStringList& columnas, const std::vector<std::vector<int>>& filas,
                                      QVariantList& valores)
{
    if (filas.empty() || columnas.isEmpty()) return QStringLiteral("1 = 0");
    if (motor == Motor::PostgreSQL) {
        const QString arreglo = QStringLiteral("CAST(? AS INTEGER ARRAY)");
        std::vector<int> columna;
        columna.reserve(filas.size());
        for (qsizetype c = 0; c < columnas.size(); ++c) {
            columna.clear();
            for (const std::vector<int>& f : filas) columna.push_back(f[size_t(c)]);
            valores << ArregloEnterosPostgres(columna);
        }
        if (columnas.size() == 1) return columnas.front() + QStringLiteral(" = ANY(") + arreglo + QLatin1Char(')');
        QStringList arreglos;
        for (qsizetype c = 0; c < columnas.size(); ++c) arreglos << arreglo;
        return QLatin1Char('(') + columnas.join(QStringLiteral(", ")) + QStringLiteral(") IN (SELECT * FROM unnest(") +
               arreglos.join(QStringLiteral(", ")) + QStringLiteral("))");
    }
    QStringList iguales;
    for (const QString& c : columnas) iguales << c + QStringLiteral(" = ?");
    const QString una = QLatin1Char('(') + iguales.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    QStringList partes;
    for (const std::vector<int>& f : filas) {
        partes << una;
        for (qsizetype c = 0; c < columnas.size(); ++c) valores << f[size_t(c)];
    }
    return QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

}  // namespace provexa::sql
