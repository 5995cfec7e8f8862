/*
 * Lists layout names from a folder and turns a name back into a path. Both directions apply
 * NombreFormatoValido and match the extension without regard to case. ListaFormatos reads the
 * folder it is given, while ArchivoFormato looks in the program folder.
 */
#include "ui/formatos_impresion.h"

#include "platform/programa/carpeta.h"

#include <QDir>
#include <QFileInfo>

namespace provexa::ui {

bool NombreFormatoValido(const QString& nombre)
{
    const QString n = nombre.trimmed();
    if (n.isEmpty()) return false;
    // The name is joined directly to the folder, so separators or ".." could lead out of it;
    // "a..b" is refused too.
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
        // The whole name before the extension: a layout saved as "Especial.v2" is listed so, and
        // that is the name its file is found by.
        const QString nombre = a.left(a.size() - extensionConPunto.size());
        if (!NombreFormatoValido(nombre) || nombres.contains(nombre)) continue;
        nombres << nombre;
    }
    return nombres;
}

QString ArchivoFormato(const QString& nombre, const QString& extensionConPunto)
{
    if (!NombreFormatoValido(nombre)) return {};
    const QString carpeta = CarpetaPrograma();
    const QString buscado = nombre + extensionConPunto;
    // The exact spelling wins; the scan below finds files differing only in case.
    if (QFileInfo::exists(carpeta + buscado)) return carpeta + buscado;
    const QDir dir(carpeta);
    for (const QString& a : dir.entryList(QDir::Files, QDir::Name))
        if (a.compare(buscado, Qt::CaseInsensitive) == 0) return carpeta + a;
    // With no match the composed path is still returned, so a non-empty result doesn't prove the
    // file exists.
    return carpeta + buscado;
}

}  // namespace provexa::ui
