#include "budget/base_contable.h"

#include <QDir>
#include <QFile>

namespace provexa {

QString GuionBaseContable()
{
    const QDir carpeta(QStringLiteral(":/db/contable"));
    QString guion;
    for (const QString& pieza : carpeta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(carpeta.filePath(pieza));
        if (!f.open(QIODevice::ReadOnly)) continue;
        guion += QString::fromUtf8(f.readAll());
        if (!guion.endsWith(QLatin1Char('\n'))) guion += QLatin1Char('\n');
        guion += QStringLiteral("GO\n");
    }
    return guion;
}

sql::ResultadoGuion CreaBaseContable(sql::Conexion& con) { return sql::EjecutaGuion(con, GuionBaseContable(), true); }

}  // namespace provexa
