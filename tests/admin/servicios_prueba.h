#pragma once
// A user's service manager for the tests of the automatic backup: it records what was asked of
// it, and the step named in `fallaEn` fails.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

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

// While it lives: the user's units go to a folder of its own and `servicios` answers for the
// service manager; both are put back when it goes.
class EntornoServiciosPrueba {
public:
    EntornoServiciosPrueba()
        : configAnterior_(qgetenv("XDG_CONFIG_HOME")), anterior_(admin::InstalaAdministradorServicios(&servicios))
    {
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    ~EntornoServiciosPrueba()
    {
        admin::InstalaAdministradorServicios(anterior_);
        if (configAnterior_.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", configAnterior_);
    }
    EntornoServiciosPrueba(const EntornoServiciosPrueba&) = delete;
    EntornoServiciosPrueba& operator=(const EntornoServiciosPrueba&) = delete;

    ServiciosDePrueba servicios;

private:
    QTemporaryDir config_;
    QByteArray configAnterior_;
    admin::AdministradorServicios* anterior_;
};

}  // namespace provexa::pruebas
