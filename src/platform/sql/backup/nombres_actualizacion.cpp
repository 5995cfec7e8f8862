#include "platform/sql/backup/nombres_actualizacion.h"

#include <QCryptographicHash>

namespace provexa::sql {

QString NombreBaseSinFecha(const QString& nombre)
{
    const qsizetype i = nombre.indexOf(QLatin1Char('#'));
    return i < 0 ? nombre : nombre.left(i);
}

QString NombreCopiaBase(const QString& base, const QDateTime& momento)
{
    const QString sufijo = QLatin1Char('_') + momento.toString(QStringLiteral("ddMMyyyy_HHmmss"));
    QString nombre = base;
    if (nombre.size() + sufijo.size() > kLargoMaximoNombreBase) {
        // A long name is shortened and told apart from its neighbours by a short hash of the
        // whole name: the copy and the set-aside old database of one base never meet.
        const QString huella = QString::fromLatin1(
            QCryptographicHash::hash(base.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
        nombre = base.left(kLargoMaximoNombreBase - sufijo.size() - huella.size() - 1) + QLatin1Char('_') + huella;
    }
    return (nombre + sufijo).toLower();
}

QString NombreBaseApartada(const QString& base, const QDateTime& momento)
{
    return NombreCopiaBase(base + QStringLiteral("_ant"), momento);
}

QString ArchivoRespaldo(const QString& carpeta, const QString& base, const QDateTime& momento)
{
    QString c = carpeta;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!c.endsWith(QLatin1Char('/'))) c += QLatin1Char('/');
    return c + base + QLatin1Char('_') + momento.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_') +
           momento.toString(QStringLiteral("HHmmss")) + QStringLiteral(".Bak");
}

QString ArchivoAvisoActualizacion(const QString& archivoBase) { return archivoBase + QStringLiteral(".actualizando"); }

}  // namespace provexa::sql
