#pragma once
// The rows of a query as texts, for comparing what a test left in its tables: columns joined
// by "|", trimmed, the columns `montos` as amounts with two decimals, dates as dd/MM/yyyy.

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <initializer_list>

#include "core/valores.h"
#include "platform/sql/conexion.h"

namespace provexa::pruebas {

inline QStringList FilasComoTexto(sql::Conexion& con, const QString& sql, std::initializer_list<int> montos = {})
{
    QStringList r;
    const auto rs = con.Ejecuta(sql);
    EXPECT_TRUE(rs) << sql.toStdString();
    for (; rs && !rs->EOF_(); rs->MoveNext()) {
        QStringList c;
        for (int i = 0; i < int(rs->Columnas().size()); ++i) {
            const QVariant v = rs->Campo(i);
            if (std::find(montos.begin(), montos.end(), i) != montos.end())
                c << QString::number(NuloADoble(v), 'f', 2);
            else if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate)
                c << v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            else
                c << NuloATexto(v).trimmed();
        }
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

}  // namespace provexa::pruebas
