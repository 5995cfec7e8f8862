#include "ui/formatos_impresion.h"

#include "platform/programa/carpeta.h"

#include <QDir>
#include <QFileInfo>

namespace provexa::ui {

bool NombreFormatoValido(const QString& nombre)
{
    const QString n = nombre.trimmed();
    if (n.isEmpty()) return false;
    if (n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) || n.contains(QStringLiteral(".."))) return false;
    if (n.contains(QLatin1Char(':')) || n.contains(QChar(0))) return false;  // "C:..." drive names
    return true;
}

QStringList ListaFormatos(const QString& carpeta, const QString& extensionConPunto)
{
    QStringList nombres;
    if (extensionConPunto.isEmpty()) return nombres;
    const QDir dir(carpeta);
    const QStringList archivos = dir.entryList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& a : archivos) {
        if (!a.endsWith(extensionConPunto, Qt::CaseInsensitive)) continue;
        const QString nombre = a.section(QLatin1Char('.'), 0, 0);
        if (nombre.isEmpty() || nombres.contains(nombre)) continue;
        nombres << nombre;
    }
    return nombres;
}

QString ArchivoFormato(const QString& nombre, const QString& extensionConPunto)
{
    if (!NombreFormatoValido(nombre)) return {};
    const QString carpeta = CarpetaPrograma();
    const QString buscado = nombre + extensionConPunto;
    if (QFileInfo::exists(carpeta + buscado)) return carpeta + buscado;
    const QDir dir(carpeta);
    for (const QString& a : dir.entryList(QDir::Files, QDir::Name))
        if (a.compare(buscado, Qt::CaseInsensitive) == 0) return carpeta + a;
    return carpeta + buscado;
}

}  // namespace provexa::ui
