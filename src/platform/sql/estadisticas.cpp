#include "platform/sql/estadisticas.h"

#include <QRegularExpression>

#include "platform/sql/conexion.h"

namespace provexa::sql {

bool ActualizaEstadisticas(Conexion& con, const QStringList& tablas, bool vaciadas)
{
    // A plain name, or a bracketed one of words ("[Centros de Costo]"), which the dialect step
    // quotes for the server.
    static const QRegularExpression identificador(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_]{0,62}|\\[[A-Za-z_][A-Za-z0-9_ ]{0,60}\\])$"));
    for (const QString& t : tablas)
        if (!identificador.match(t).hasMatch()) {
            con.LimpiaErrores();
            con.RegistraError(nativo::kErrorGeneral, QStringLiteral("Nombre de tabla no válido: ") + t,
                              hresult::kErroresEnComando);
            return false;
        }
    if (con.motor() != Motor::PostgreSQL) return true;
    const QString orden = vaciadas ? QStringLiteral("VACUUM (ANALYZE)") : QStringLiteral("ANALYZE");
    return con.Ejecuta(tablas.isEmpty() ? orden : orden + QLatin1Char(' ') + tablas.join(QStringLiteral(", "))) != nullptr;
}

}  // namespace provexa::sql
