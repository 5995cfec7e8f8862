#include "platform/programa/entrada_escritorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/programa/escritura_archivo.h"

namespace provexa {

namespace {

// A path as the Exec key of a desktop entry takes it: between double quotes, with the
// characters that are special there escaped, and "%" doubled (field codes start with it).
QString ArgumentoExec(const QString& ruta)
{
    QString r;
    for (const QChar c : ruta) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            r += QLatin1Char('\\');
        if (c == QLatin1Char('%')) r += QLatin1Char('%');
        r += c;
    }
    // The entry's own escape rules then apply to the backslashes of the quoting.
    r.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

bool Graba(const QString& ruta, const QByteArray& datos, QString* error)
{
    if (!QDir().mkpath(QFileInfo(ruta).absolutePath())) {
        if (error) *error = QStringLiteral("No se pudo crear la carpeta de %1").arg(ruta);
        return false;
    }
    return GrabaArchivoCompleto(ruta, datos, error);
}

}  // namespace

QString TextoEntradaEscritorio(const QString& programa)
{
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Version=1.0\n"
               "Name=Provexa\n"
               "GenericName=Control presupuestal\n"
               "Comment=Presupuesto, compras, almacenes, pagos y activos fijos del municipio\n"
               "Exec=%1\n"
               "Icon=provexa\n"
               "Terminal=false\n"
               "Categories=Office;Finance;\n"
               "StartupNotify=true\n")
        .arg(ArgumentoExec(QFileInfo(programa).absoluteFilePath()));
}

bool InstalaEntradaEscritorio(const QString& carpetaDatos, const QString& programa, QString* error)
{
    if (carpetaDatos.isEmpty()) return true;  // no data folder: no menu to appear in
    const QDir datos(carpetaDatos);
    const QString entrada = datos.filePath(QStringLiteral("applications/provexa.desktop"));
    const QString icono = datos.filePath(QStringLiteral("icons/hicolor/scalable/apps/provexa.svg"));
    if (!QFileInfo::exists(icono)) {
        QFile enviado(QStringLiteral(":/res/provexa.svg"));
        if (!enviado.open(QIODevice::ReadOnly) || !Graba(icono, enviado.readAll(), error)) {
            if (error && error->isEmpty()) *error = enviado.errorString();
            return false;
        }
    }
    const QByteArray texto = TextoEntradaEscritorio(programa).toUtf8();
    QFile actual(entrada);
    const bool igual = actual.open(QIODevice::ReadOnly) && actual.readAll() == texto;
    return igual || Graba(entrada, texto, error);
}

}  // namespace provexa
