#include "treasury/pagos/numero_banco.h"

#include <algorithm>
#include <limits>

#include "budget/polizas_bancos.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/valores.h"

namespace provexa::pagos {

TomaNumeroBanco TomaNumeroBancoContable()
{
    return [](const QString& cuenta, bool transferencia, long minimo) {
        return TomaFolioBanco(cuenta, transferencia, minimo);
    };
}

std::optional<int32_t> NumeroBancoDePago(sql::Conexion& con, const QString& cuenta, bool transferencia,
                                         int32_t tecleado, const TomaNumeroBanco& toma, int32_t folioCheque,
                                         int32_t folioReposicion)
{
    // Where a cheque is stored as a transfer whatever its box said, the stored flag no longer
    // tells the two counters apart: every number of the account then counts.
    const bool ambos = Parametros().PAR_MomentoPagadoCheque;
    const QString clase = ambos ? QStringLiteral("1 = 1") : QStringLiteral("COALESCE(%1, 0) = ?");
    QVariantList valores{folioCheque, cuenta.trimmed()};
    if (!ambos) valores << (transferencia ? 1 : 0);
    valores << folioReposicion << cuenta.trimmed();
    if (!ambos) valores << (transferencia ? 1 : 0);
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT MAX(n) FROM (SELECT CHE_NoCheque AS n FROM CXP_Cheques WHERE CHE_Estatus <> 'B' AND "
                           "CHE_Folio <> ? AND CHE_CtaBanco = ? AND ") +
            clase.arg(QStringLiteral("CHE_Transferencia")) +
            QStringLiteral(" UNION ALL SELECT CPR_NoCheque FROM CXP_CajaPagadoraReposicion WHERE CPR_Estatus <> 'B' AND "
                           "CPR_Folio <> ? AND CPR_CtaBanco = ? AND ") +
            clase.arg(QStringLiteral("CPR_Transferencia")) + QStringLiteral(") x"),
        valores);
    if (!rs) return std::nullopt;
    const long minimo = std::max<long>(long(NuloALargo(rs->Campo(0))) + 1, tecleado);
    const long numero = toma ? toma(cuenta.trimmed(), transferencia, minimo) : 0;
    if (numero <= 0 || numero > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return int32_t(numero);
}

QString NotaNumeroBancoTomado(int32_t tecleado, int32_t guardado)
{
    if (tecleado == guardado) return {};
    return QStringLiteral("El número de cheque o transferencia ") + QString::number(tecleado) +
           QStringLiteral(" ya ha sido utilizado. El número actual se cambiará a: ") + QString::number(guardado);
}

}  // namespace provexa::pagos
