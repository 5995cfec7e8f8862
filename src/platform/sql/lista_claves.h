#pragma once
// A list of text keys bound as one value and read in SQL as a table of one column `value`: a
// statement that must look at a thousand keys is one statement, planned once, with no marker a
// key and no key spliced into its text. SQLite reads the value as a JSON array (json_each),
// PostgreSQL as an array (unnest).

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include "platform/sql/conexion.h"

namespace provexa::sql {

// The value to bind for `claves`, each right-trimmed as every bound key is.
inline QString ValorListaClaves(Motor motor, const QStringList& claves)
{
    if (motor == Motor::SQLite) {
        QJsonArray a;
        for (const QString& c : claves) a.append(ClaveBD(c));
        return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
    }
    // An array literal: every element quoted, its quotes and backslashes escaped.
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

// The FROM item that reads such a value (its one marker) under `alias`, the keys in its column
// `value`.
inline QString FuenteListaClaves(Motor motor, const QString& alias)
{
    if (motor == Motor::PostgreSQL) return QStringLiteral("unnest(CAST(? AS VARCHAR ARRAY)) AS %1(value)").arg(alias);
    return QStringLiteral("json_each(?) AS %1").arg(alias);
}

}  // namespace provexa::sql
