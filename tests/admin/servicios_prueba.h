#pragma once
// A user's service manager for the tests of the automatic backup: it records what was asked of
// it, and the step named in `fallaEn` fails.

#include <QString>
#include <QStringList>

#include "admin/respaldo_programado.h"

namespace provexa::pruebas {

class ServiciosDePrueba final : public admin::AdministradorServicios {
public:
    bool disponible = true;
    QString fallaEn;
    QStringList pasos;
    bool Disponible() override { return disponible; }
    bool Verifica(const QStringList&, QString* e) override { return Paso(QStringLiteral("verify"), e); }
    bool Recarga(QString* e) override { return Paso(QStringLiteral("daemon-reload"), e); }
    bool Activa(const QString& u, QString* e) override { return Paso(QStringLiteral("enable ") + u, e); }
    bool Desactiva(const QString& u, QString* e) override { return Paso(QStringLiteral("disable ") + u, e); }

private:
    bool Paso(const QString& paso, QString* e)
    {
        pasos << paso;
        if (fallaEn.isEmpty() || !paso.startsWith(fallaEn)) return true;
        if (e) *e = QStringLiteral("falla de ") + paso;
        return false;
    }
};

}  // namespace provexa::pruebas
