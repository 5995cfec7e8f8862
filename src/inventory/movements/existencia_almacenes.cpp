/*
 * Reads one product's stock per warehouse at a date and lays it out as text rows.
 * ExistenciaPorAlmacen runs the query, FilasFgALMACEN formats the result without touching the
 * database, and FgALMACEN chains both, passing a failed read on as no value instead of an empty
 * list.
 */
#include "inventory/movements/existencia_almacenes.h"

#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/textos_moneda.h"
#include "inventory/kardex/regenera_kardex.h"
#include "inventory/movements/textos_oes.h"

namespace provexa::oes {

std::optional<std::vector<ExistenciaAlmacen>> ExistenciaPorAlmacen(const ConexionRef& con, int empresa,
                                                                   const QString& producto, const QDate& fecha)
{
    // The balance query becomes a subquery placed before the outer company condition. Placeholders
    // are matched by position, so its values must stay first in the list and the company last.
    const CondicionSQL saldo =
        ExistenciaAFecha(fecha, CondicionSQL(QStringLiteral("EMP_Clave = ? AND PRD_Codigo = ?"), {empresa, producto}));
    // The reserved warehouse is listed whatever its movements; the others only where the
    // product moved up to the date.
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT A.ALM_Clave, A.ALM_Nombre, E.Existencia FROM INV_Almacen A LEFT JOIN (") + saldo.texto +
            QStringLiteral(") E ON E.ALM_Clave = A.ALM_Clave WHERE A.ALM_Clave = 0 OR (A.EMP_Clave = ? AND "
                           "E.Existencia IS NOT NULL) ORDER BY A.ALM_Clave"),
        saldo.valores + QVariantList{empresa});
    if (!rs) return std::nullopt;
    std::vector<ExistenciaAlmacen> r;
    for (; !rs->EOF_(); rs->MoveNext()) {
        ExistenciaAlmacen a;
        a.almacen = NuloALargo(rs->Campo(0));
        a.nombre = rs->Campo(1).isNull() ? textos::kSinNombreAlmacen : NuloATexto(rs->Campo(1));
        // Warehouse 0 gets zero whatever the join brought, so it adds nothing to the total. The
        // other rows have a non-null figure because the WHERE clause asks for it.
        a.existencia = a.almacen == 0 ? Moneda() : LeeMoneda(rs->Campo(2));
        r.push_back(a);
    }
    return r;
}

// Stocks of 5 and 2.5 give four rows: the two warehouses, a blank one and a total of 7.5. An empty
// list gives no rows, not even a total.
std::vector<QStringList> FilasFgALMACEN(const std::vector<ExistenciaAlmacen>& almacenes)
{
    std::vector<QStringList> filas;
    for (const ExistenciaAlmacen& a : almacenes)
        filas.push_back({QString::number(a.almacen), a.nombre, TextoCeldaNumero(a.existencia)});
    if (!filas.empty()) {
        // A total past the money type is left blank: a smaller figure would read as the stock.
        const auto total = SumaExacta(almacenes, [](const ExistenciaAlmacen& a) { return a.existencia; });
        filas.push_back({QString(), QString(), QString()});
        filas.push_back({QString(), textos::kTotalAlmacenes, total ? TextoCeldaNumero(*total) : QString()});
    }
    return filas;
}

std::optional<std::vector<QStringList>> FgALMACEN(const ConexionRef& con, int empresa, const QString& producto)
{
    const auto almacenes = ExistenciaPorAlmacen(con, empresa, producto, QDate::currentDate());
    if (!almacenes) return std::nullopt;
    return FilasFgALMACEN(*almacenes);
}

}  // namespace provexa::oes
