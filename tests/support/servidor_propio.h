#pragma once
// A PostgreSQL server of a test's own, in a temporary folder, for what cannot be done to the
// shared server: stopping it as a crash or a restart would (every session cut at once) and
// starting it again on the same port. It needs the server's programs on this machine; as root
// they run as the user "postgres", which then owns the folder.

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/sql/conexion.h"

namespace provexa::pruebas {

class ServidorPropio {
public:
    // The server started, or nothing with the reason in `motivo` (the programs are not there,
    // it did not start).
    static std::unique_ptr<ServidorPropio> Arranca(QString& motivo);
    ~ServidorPropio();  // stops it and removes its folder

    // A new database on it, and the data of a connection to it.
    bool CreaBase(const QString& nombre);
    sql::DatosConexion Datos(const QString& base) const;

    // Stops it at once, as a crash or a restart does: every session is cut.
    bool Detiene();
    // Starts it again on the same port.
    bool Inicia();

private:
    ServidorPropio() = default;
    bool Corre(const QString& programa, const QStringList& argumentos, QString* salida = nullptr) const;
    bool InicioEnPuerto(int puerto);

    QTemporaryDir carpeta_;
    QString programas_;  // the folder of initdb and pg_ctl
    int puerto_ = 0;
    bool comoPostgres_ = false;
};

}  // namespace provexa::pruebas
