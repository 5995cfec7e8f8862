#include "treasury/pagos/numero_banco.h"

#include <algorithm>
#include <limits>

#include "accountinglink/polizas_bancos.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/valores.h"

namespace provexa::pagos {

TomaNumeroBanco TomaNumeroBancoContable()
{
    return [](const QString& cuenta, bool transferencia, long minimo) {
        return TomaFolioBanco(gConexionContable, cuenta, transferencia, minimo);
    };
}

std::optional<int32_t> NumeroBancoDePago(sql::Conexion& con, const QString& cuenta, bool transferencia,
                                         int32_t tecleado, const TomaNumeroBanco& toma, int32_t folioCheque,
                                         int32_t folioReposicion)
{
    // Where a cheque is stored as a transfer whatever its box said, a stored cheque's flag no
    // longer tells which counter gave its number: only the rows that are certainly of this
    // counter count (cheques stored as cheques; replenishments always keep their box), so a
    // transfer is not pushed into the cheques' series. The counter itself, taken inside the
    // save, still never gives one number twice.
    const bool dudoso = Parametros().PAR_MomentoPagadoCheque;
    const QString claseCheque = !dudoso         ? QStringLiteral("COALESCE(CHE_Transferencia, 0) = ?")
                                : transferencia ? QStringLiteral("1 = 0")
                                                : QStringLiteral("COALESCE(CHE_Transferencia, 0) = 0");
    QVariantList valores{cuenta.trimmed()};
    if (!dudoso) valores << (transferencia ? 1 : 0);
    valores << folioCheque << cuenta.trimmed() << (transferencia ? 1 : 0) << folioReposicion;
    // The highest number of each table as its account and counter's index gives it, read from
    // the top down: the cancelled and the payout's own rows above it are all the walk passes,
    // never the account's whole history.
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT (SELECT CHE_NoCheque FROM CXP_Cheques WHERE CHE_CtaBanco = ? AND ") + claseCheque +
            QStringLiteral(" AND CHE_NoCheque IS NOT NULL AND CHE_Estatus <> 'B' AND CHE_Folio <> ? ORDER BY "
                           "CHE_NoCheque DESC LIMIT 1), (SELECT CPR_NoCheque FROM CXP_CajaPagadoraReposicion WHERE "
                           "CPR_CtaBanco = ? AND COALESCE(CPR_Transferencia, 0) = ? AND CPR_NoCheque IS NOT NULL AND "
                           "CPR_Estatus <> 'B' AND CPR_Folio <> ? ORDER BY CPR_NoCheque DESC LIMIT 1)"),
        valores);
    if (!rs || rs->EOF_()) return std::nullopt;
    const long mayor = std::max(long(NuloALargo(rs->Campo(0))), long(NuloALargo(rs->Campo(1))));
    const long minimo = std::max<long>(mayor + 1, tecleado);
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
