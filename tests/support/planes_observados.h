#pragma once
// The server's plans of what an operation runs, taken as the operation runs them: each
// statement that names one of the tables watched is planned (EXPLAIN) on the operation's own
// session just before it runs, inside its transaction, with the settings it made and the
// counts the server holds at that moment. And a way to make the server's counts of a table say
// "empty" over the pages it holds, as a table emptied, counted and refilled looks until it is
// counted again.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/sql/conexion.h"
#include "platform/sql/plan_sentencia.h"

namespace provexa::pruebas {

// Whether the session may write the server's catalogue (the counts are kept there).
inline bool PuedeFijarEstadisticas(sql::Conexion& con)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user"));
    return rs && !rs->EOF_() && rs->Campo(0).toBool();
}

// The server's counts of `tablas` and of their indexes say no rows over one page, whatever
// they hold; autovacuum leaves them so. PostgreSQL only; needs PuedeFijarEstadisticas.
inline bool CuentaVaciasConPaginas(sql::Conexion& con, const QStringList& tablas)
{
    for (const QString& t : tablas) {
        if (!con.Ejecuta(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(t))) return false;
        if (!con.Ejecuta(QStringLiteral("UPDATE pg_class SET reltuples = 0, relpages = 1 WHERE oid = CAST(? AS regclass) "
                                        "OR oid IN (SELECT indexrelid FROM pg_index WHERE indrelid = CAST(? AS regclass))"),
                         {t.toLower(), t.toLower()}))
            return false;
    }
    return true;
}

class PlanesObservados {
public:
    PlanesObservados(sql::Conexion& con, const QString& tablas)
        : tablas_(QStringLiteral("\\b(%1)\\b").arg(tablas), QRegularExpression::CaseInsensitiveOption)
    {
        anterior_ = sql::InstalaObservadorSentencias([this, propia = &con](const sql::Conexion& c, const QString& s,
                                                                           const QVariantList& v) {
            static const QRegularExpression planificable(QStringLiteral("^\\s*(WITH|SELECT|INSERT|UPDATE|DELETE)\\b"),
                                                         QRegularExpression::CaseInsensitiveOption);
            if (&c != propia || !planificable.match(s).hasMatch() || !tablas_.match(s).hasMatch()) return;
            QString error;
            const auto plan = sql::PlanSentencia(*propia, s, v, &error);
            planes.push_back({s, plan ? *plan : QStringList{QStringLiteral("<sin plan> ") + error}});
        });
    }
    ~PlanesObservados() { Termina(); }
    void Termina()
    {
        if (activo_) sql::InstalaObservadorSentencias(std::move(anterior_));
        activo_ = false;
    }
    // Each statement with its plan's lines.
    std::vector<std::pair<QString, QStringList>> planes;

private:
    QRegularExpression tablas_;
    sql::ObservadorSentencias anterior_;
    bool activo_ = true;
};

}  // namespace provexa::pruebas
