#include "core/esquema.h"

#include <QDir>
#include <QFile>

namespace provexa {

QString GuionInstalacion()
{
    QDir carpeta(QStringLiteral(":/db/instalacion"));
    QString guion;
    const QStringList piezas = carpeta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& pieza : piezas) {
        QFile f(carpeta.filePath(pieza));
        if (!f.open(QIODevice::ReadOnly)) continue;
        guion += QString::fromUtf8(f.readAll());
        if (!guion.endsWith(QLatin1Char('\n'))) guion += QLatin1Char('\n');
        guion += QStringLiteral("GO\n");
    }
    return guion;
}

sql::ResultadoGuion InstalaEsquema(sql::Conexion& con)
{
    return sql::EjecutaGuion(con, GuionInstalacion(), true);
}

}  // namespace provexa
