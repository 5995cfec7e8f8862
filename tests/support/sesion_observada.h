#pragma once
// Which way a PostgreSQL session's last statement went, as the server shows it to another
// session: Qt's driver runs its prepared statements by their names (EXECUTE, then DEALLOCATE
// when the query goes), the client library sends the statement's own text.

#include <QString>

#include "support/base_prueba.h"

namespace provexa::pruebas {

class SesionObservada {
public:
    SesionObservada(const BaseDePrueba& base, sql::Conexion& sesion) : otra_(base.Abre())
    {
        const auto rs = sesion.Ejecuta(QStringLiteral("SELECT pg_backend_pid()"));
        if (rs && !rs->EOF_()) pid_ = rs->Campo(0).toLongLong();
    }
    QString Ultima() const
    {
        if (!otra_ || pid_ == 0) return {};
        const auto rs = otra_->Ejecuta(QStringLiteral("SELECT query FROM pg_stat_activity WHERE pid = ?"), {pid_});
        return rs && !rs->EOF_() ? rs->Campo(0).toString() : QString();
    }
    bool PorLaBiblioteca() const
    {
        const QString t = Ultima().trimmed();
        return !t.isEmpty() && !t.contains(QLatin1String("qpsqlpstmt_"), Qt::CaseInsensitive);
    }

private:
    sql::ConexionRef otra_;
    qlonglong pid_ = 0;
};

}  // namespace provexa::pruebas
