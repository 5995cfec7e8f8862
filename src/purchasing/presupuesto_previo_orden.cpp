/*
 * Works out which budget lines a new order would need, before anything is saved. It first settles
 * whether the check applies at all, then asks a stored procedure for the account, cost centre and
 * amount of each line to order, and adds up the amounts that share a pair. The caller must read
 * the result and aplica together: true with aplica false means there is nothing to check.
 */
#include "purchasing/presupuesto_previo_orden.h"

#include <algorithm>
#include <optional>

#include "budget/presupuesto_cuenta.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/redondeo.h"
#include "core/valores.h"
#include "platform/sql/errores.h"
#include "platform/sql/procedimientos.h"

namespace provexa::compras::orden {

namespace {

// A code without a product row counts as a product, as does one marked so.
std::optional<bool> EsProducto(sql::Conexion& con, const QString& codigo)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT PRD_Esproducto FROM GEN_Producto WHERE PRD_Codigo = ?"),
                                {sql::ClaveBD(codigo)});
    if (!rs) return std::nullopt;
    return rs->EOF_() || NuloABooleano(rs->Campo(0));
}

}  // namespace

bool LineasPresupuestoPrevio(sql::Conexion& con, const LlaveCotizacion& llave, const std::vector<RenglonOrden>& renglones,
                             bool& aplica, std::vector<LineaPresupuestoOrden>& lineas)
{
    aplica = false;
    lineas.clear();
    if (!Parametros().EMP_EnlaceContable) return true;
    const auto valida =
        sql::EjecutaProcedimiento(con, QStringLiteral("COM_ValidaPresupuesto"), {llave.consecCOM, llave.grupo, llave.numero});
    if (!valida) return false;
    aplica = !valida->EOF_() && NuloALargo(valida->Campo(0)) != 0;
    if (!aplica) return true;
    struct Suma {
        QString cuenta;
        QVariant ccosto;
        Moneda importe;
    };
    std::vector<Suma> sumas;
    for (size_t i = 0; i < renglones.size(); ++i) {
        const RenglonOrden& r = renglones[i];
        // Skipped lines still count in i, so a service is numbered by its place in the whole
        // order: with quantities 5, 0 and 3, a service in the third line is sent as 3, not 2.
        if (r.cantidad <= Moneda()) continue;
        const QString codigo = r.codigo.trimmed();
        const auto producto = EsProducto(con, codigo);
        if (!producto) return false;
        QVariantList args{llave.consecCOM, llave.grupo, llave.numero, codigo, r.cantidad.Texto()};
        if (!*producto) args << qlonglong(i + 1);
        const auto rs = sql::EjecutaProcedimiento(con, QStringLiteral("COM_CuentasImportesOCXProducto"), args);
        if (!rs) return false;
        if (rs->EOF_()) continue;
        const QString cuenta = NuloATexto(rs->Campo(QStringLiteral("Cuenta"))).trimmed();
        const QVariant ccosto = rs->Campo(QStringLiteral("CCosto"));
        const Moneda importe = LeeMoneda(rs->Campo(QStringLiteral("Importe")));
        // Cost centres are compared by their text, while the value as read is what the pair keeps
        // and hands on.
        auto it = std::find_if(sumas.begin(), sumas.end(), [&](const Suma& s) {
            return s.cuenta == cuenta && NuloATexto(s.ccosto) == NuloATexto(ccosto);
        });
        // The first amount of a pair is rounded to cents, the ones added to it are not.
        if (it == sumas.end()) {
            // For example, 10.006 starts a pair as 10.01, and 5.004 added later makes it 15.014.
            sumas.push_back({cuenta, ccosto, Redondea2Moneda(importe)});
            continue;
        }
        const std::optional<Moneda> suma = Moneda::Suma(it->importe, importe);
        if (!suma) {
            // A pair's lines summing past the money type are no amount to check: told, not wrapped round.
            con.RegistraError(sql::nativo::kErrorGeneral,
                              QStringLiteral("Los importes de la cuenta %1 suman más de lo que puede calcularse; revise las "
                                             "cantidades y los precios de la orden.")
                                  .arg(cuenta),
                              sql::hresult::kErroresEnComando);
            return false;
        }
        it->importe = *suma;
    }
    // Filled only once every line has been priced, so a failure midway leaves the list empty even
    // though aplica is already true. Pairs keep the order in which the lines first named them.
    for (const Suma& s : sumas) lineas.push_back({s.cuenta, s.ccosto, s.importe.Texto()});
    return true;
}

}  // namespace provexa::compras::orden
