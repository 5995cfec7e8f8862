#pragma once
// The workstation's Provexa.conf with a content of the test's own, put back as it was afterwards.

#include <QByteArray>
#include <QFile>
#include <QString>

#include "core/hash_clave.h"
#include "platform/programa/carpeta.h"

namespace provexa::pruebas {

class ConfiguracionDePrueba {
public:
    explicit ConfiguracionDePrueba(const QByteArray& contenido)
        : ruta_(CarpetaPrograma() + QStringLiteral("Provexa.conf")), habia_(QFile::exists(ruta_))
    {
        if (QFile f(ruta_); habia_ && f.open(QIODevice::ReadOnly)) antes_ = f.readAll();
        QFile f(ruta_);
        if (f.open(QIODevice::WriteOnly)) f.write(contenido);
    }
    ~ConfiguracionDePrueba()
    {
        QFile::remove(ruta_);
        if (!habia_) return;
        QFile f(ruta_);
        if (f.open(QIODevice::WriteOnly)) f.write(antes_);
    }
    ConfiguracionDePrueba(const ConfiguracionDePrueba&) = delete;
    ConfiguracionDePrueba& operator=(const ConfiguracionDePrueba&) = delete;

private:
    QString ruta_;
    bool habia_;
    QByteArray antes_;
};

// A Provexa.conf whose company chooser's master is `clave`.
inline QByteArray ConfiguracionConMaestraDelSelector(const QString& clave)
{
    return "[Empresas]\nClaveMaestra=\"" + HashClave(clave).toUtf8() + "\"\n";
}

}  // namespace provexa::pruebas
