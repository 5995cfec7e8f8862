/*
 * Answers a stored procedure call from program code: given a quotation or a request, it returns
 * one row with the name and key of its currency. ObtenerTipoMoneda first finds the key, then looks
 * up its name; it returns false only when a query fails.
 */
#include "purchasing/moneda_orden.h"

#include "core/valores.h"
#include "platform/sql/procedimientos.h"

namespace provexa {
namespace {

constexpr int32_t kMonedaNacional = 1;

int32_t EnteroMoneda(const QVariant& v) { return int32_t(RedondeoPar(Val(TextoValor(v)))); }

bool ObtenerTipoMoneda(sql::LlamadaProcedimiento& p)
{
    const int32_t consec = EnteroMoneda(p.Arg(0)), grupo = EnteroMoneda(p.Arg(1)), numero = EnteroMoneda(p.Arg(2));
    // A group above 0 selects the quotation, and this value goes unused. Otherwise the assignment
    // is searched by the fourth argument, or by the first when the fourth is not above 0: (57, 0,
    // 0, 0) searches request 57.
    const int32_t solicitud = EnteroMoneda(p.Arg(3)) > 0 ? EnteroMoneda(p.Arg(3)) : consec;
    const auto rs =
        grupo > 0
            ? p.Ejecuta(QStringLiteral("SELECT TIM_Clave AS Clave FROM COM_SolicCOTC WHERE SMSC_ConsecCOM = ? AND "
                                       "SCOC_Grupo = ? AND SCOC_Numero = ?"),
                        {consec, grupo, numero})
            : p.Ejecuta(QStringLiteral("SELECT CUAA_TipoMoneda AS Clave FROM COM_CuadroASIG WHERE SMSC_Consecutivo = ?"),
                        {solicitud});
    if (!rs) return false;
    int32_t clave = rs->EOF_() ? 0 : NuloALargo(rs->Campo(QStringLiteral("Clave")));
    // No row, or a key of 0 or below, counts as the national currency, so the answer carries key
    // 1.
    if (clave <= 0) clave = kMonedaNacional;
    const auto moneda = p.Ejecuta(
        QStringLiteral("SELECT TIM_Descripcion, TIM_Clave FROM GEN_TipoMoneda WHERE TIM_Clave = ?"), {clave});
    if (!moneda) return false;
    // A key missing from the catalogue still answers one row, with an empty name.
    const QString nombre = moneda->EOF_() ? QString() : NuloATexto(moneda->Campo(QStringLiteral("TIM_Descripcion")));
    p.Devuelve(std::make_shared<sql::Recordset>(QStringList{QStringLiteral("TIM_Descripcion"), QStringLiteral("TIM_Clave")},
                                                std::vector<QVariantList>{{nombre, clave}}));
    return true;
}

}  // namespace

void RegistraProcedimientoMonedaOrden()
{
    sql::RegistraProcedimiento(QStringLiteral("COM_ObtenerTipoMonedaORDC_MulSolic"), ObtenerTipoMoneda);
}

}  // namespace provexa
