#include "platform/programa/carpeta.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include "platform/programa/escritura_archivo.h"

namespace provexa {
namespace {

const char* const kArchivoConfiguracion = "Provexa.conf";
const char* const kRecursosEmbebidos = ":/db";

}  // namespace

QString CarpetaPrograma()
{
    QString c = qEnvironmentVariable("PROVEXA_DIR");
    if (c.isEmpty()) c = QDir::homePath() + QStringLiteral("/.local/share/provexa");
    if (!c.endsWith(QLatin1Char('/'))) c += QLatin1Char('/');
    return c;
}

bool PreparaCarpetaPrograma()
{
    const QString destino = CarpetaPrograma();
    if (!QDir().mkpath(destino)) return false;
    bool ok = true;
    QDirIterator it(QString::fromLatin1(kRecursosEmbebidos), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString origen = it.next();
        const QString relativo = origen.mid(int(qstrlen(kRecursosEmbebidos)) + 1);
        const QString archivo = destino + relativo;
        if (QFile::exists(archivo)) continue;
        QDir().mkpath(QFileInfo(archivo).absolutePath());
        QFile embebido(origen);
        // A copy cut short by a full disk would be read as the program's file: it is left out.
        if (!embebido.open(QIODevice::ReadOnly) || !GrabaArchivoCompleto(archivo, embebido.readAll())) {
            ok = false;
            continue;
        }
        QFile::setPermissions(archivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }
    return ok;
}

QVariant ValorConfiguracion(const QString& clave)
{
    QSettings local(CarpetaPrograma() + QLatin1String(kArchivoConfiguracion), QSettings::IniFormat);
    if (local.contains(clave)) return local.value(clave);
    QSettings embebido(QString::fromLatin1(kRecursosEmbebidos) + QLatin1Char('/') +
                           QLatin1String(kArchivoConfiguracion),
                       QSettings::IniFormat);
    return embebido.value(clave);
}

QVariant ValorConfiguracionEnviado(const QString& clave)
{
    QSettings embebido(QString::fromLatin1(kRecursosEmbebidos) + QLatin1Char('/') +
                           QLatin1String(kArchivoConfiguracion),
                       QSettings::IniFormat);
    return embebido.value(clave);
}

QStringList ClavesConfiguracion()
{
    QSettings local(CarpetaPrograma() + QLatin1String(kArchivoConfiguracion), QSettings::IniFormat);
    QSettings embebido(QString::fromLatin1(kRecursosEmbebidos) + QLatin1Char('/') +
                           QLatin1String(kArchivoConfiguracion),
                       QSettings::IniFormat);
    QStringList claves = local.allKeys() + embebido.allKeys();
    claves.sort();
    claves.removeDuplicates();
    return claves;
}

void GuardaConfiguracion(const QString& clave, const QVariant& valor)
{
    QDir().mkpath(CarpetaPrograma());
    QSettings local(CarpetaPrograma() + QLatin1String(kArchivoConfiguracion), QSettings::IniFormat);
    local.setValue(clave, valor);
}

}  // namespace provexa
