#include "platform/sql/cache_amplia.h"

#include <QSqlQuery>
#include <QString>

#include "platform/sql/recordset.h"

namespace provexa::sql {

CacheAmplia::CacheAmplia(Conexion& con) : con_(con)
{
    if (con_.motor() != Motor::SQLite) return;
    const auto rs = con_.Ejecuta(QStringLiteral("PRAGMA cache_size"));
    if (!rs || rs->EOF_()) return;
    anterior_ = rs->Campo(0);
    con_.Ejecuta(QStringLiteral("PRAGMA cache_size = -262144"));
}

CacheAmplia::~CacheAmplia()
{
    // Past the connection's bookkeeping: a run that failed ends here, and the statement would
    // clear the errors its caller reads the failure from.
    if (anterior_.isValid())
        QSqlQuery(con_.db()).exec(QStringLiteral("PRAGMA cache_size = ") + QString::number(anterior_.toLongLong()));
}

}  // namespace provexa::sql
