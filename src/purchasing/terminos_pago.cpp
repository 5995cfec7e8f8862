#include "purchasing/terminos_pago.h"

#include "core/moneda_bd.h"
#include "core/porcentajes_moneda.h"
#include "core/valores.h"
#include "platform/sql/procedimientos.h"
#include "purchasing/captura_cotizacion.h"

namespace provexa::compras {

namespace {

QVariant Valor(Moneda m) { return m.Texto(); }

}  // namespace

void TerminosPago::EligeForma(int linea, int32_t forma, const std::optional<solicitudes::BanderasFormaPago>& banderas)
{
    solicitudes::EsquemaPago& e = esquemas[size_t(linea)];
    e = {forma, false, 0, 0};
    if (linea == 0) {
        porcentajeHabilitado = false;
        porcentaje = Moneda();
        importe.reset();
        esquemas[1] = {};
        saldoHabilitado = false;
    }
    if (!banderas) return;
    if (linea == 0) {
        saldoHabilitado = banderas->defineRestante;
        sinDefinicionDePago = banderas->sinDefinicionDePago;
    }
    if (banderas->porcentaje) {
        // Either line: a form with the advance flag opens the advance fields.
        porcentajeHabilitado = true;
        return;
    }
    if (banderas->plazo) {
        e.diasHabilitado = true;
        e.periodos = 1;
    }
}

std::optional<QString> TerminosPago::RevisaAceptar() const
{
    namespace tx = textos::terminos;
    if (porcentajeHabilitado && porcentaje == Moneda()) return tx::kPorcentaje;
    if (esquemas[0].diasHabilitado && esquemas[0].dias == 0) return tx::kDias;
    if (saldoHabilitado && esquemas[1].diasHabilitado && esquemas[1].dias == 0) return tx::kDiasSaldo;
    if (moneda == 0 && !sinDefinicionDePago) return tx::kMoneda;
    return std::nullopt;
}

std::optional<Moneda> TerminosPago::ImportePeriodo(int linea, Moneda total) const
{
    const int32_t periodos = esquemas[size_t(linea)].periodos;
    if (periodos <= 0) return std::nullopt;
    // The balance is worked in 128 bits: the total less an advance may leave the money type.
    __int128 base = total.Diezmilesimos();
    if (linea == 1 && importe) base -= importe->Diezmilesimos();
    return Moneda::Cociente(base, periodos);
}

std::optional<Moneda> AnticipoDePorcentaje(Moneda total, Moneda porcentaje)
{
    // No percentage typed (or one below 0) is no advance, where the shared rule would work one out.
    if (!(porcentaje > Moneda())) return Moneda();
    return ImporteDePorcentaje(total, porcentaje);
}

std::optional<QString> ImportesTerminosFallan(const TerminosPago& t, Moneda total)
{
    namespace tx = textos::terminos;
    if (!Moneda::CabeColumna(total)) return textos::captura::kTotalExcede;
    if (t.porcentajeHabilitado && (!Moneda::CabeColumna(t.porcentaje) || (t.importe && !Moneda::CabeColumna(*t.importe))))
        return tx::kAnticipoExcede;
    for (int i = 0; i < (t.saldoHabilitado ? 2 : 1); ++i) {
        if (t.esquemas[size_t(i)].periodos <= 0) continue;
        const std::optional<Moneda> cada = t.ImportePeriodo(i, total);
        if (!cada || !Moneda::CabeColumna(*cada)) return tx::kPeriodoExcede;
    }
    return std::nullopt;
}

std::optional<Moneda> PorcentajeDeAnticipo(Moneda total, Moneda importe)
{
    // A total of 0 derives no percentage; an advance of 0 (or below) is 0 % of any other total,
    // where the shared rule would work one out.
    if (total == Moneda()) return std::nullopt;
    if (!(importe > Moneda())) return Moneda();
    return PorcentajeDeImporte(total, importe);
}

bool CargaFormaPago(sql::Conexion& con, const LlaveCotizacion& llave, TerminosPago& t, bool& hay)
{
    hay = false;
    t = {};
    const auto rs = sql::EjecutaProcedimiento(con, QStringLiteral("COM_ObtenerFormaPago"),
                                              {true, llave.consecCOM, llave.grupo, llave.numero});
    if (!rs) return false;
    if (rs->EOF_()) return true;
    hay = true;
    bool ok = false;
    // Each stored form goes through the same handling as when it is chosen, so OK judges a
    // reopened frame exactly as a new one.
    const int32_t forma = NuloALargo(rs->Campo(QStringLiteral("PAG_FormaPago")));
    const auto banderas = solicitudes::LeeFormaPago(con, forma, ok);
    if (!ok) return false;
    t.EligeForma(0, forma, banderas);
    const QVariant porc = rs->Campo(QStringLiteral("PAG_PorcAnticipo"));
    const Moneda importe = LeeMoneda(rs->Campo(QStringLiteral("PAG_ImporteAnticipo")));
    if (!porc.isNull() && importe > Moneda()) {
        t.porcentajeHabilitado = true;
        t.porcentaje = LeeMoneda(porc);
        t.importe = importe;
    }
    auto dias = [&](solicitudes::EsquemaPago& e) {
        const QVariant d = rs->Campo(QStringLiteral("PAG_DiasCredito"));
        if (d.isNull() || NuloALargo(d) <= 0) return;
        e.diasHabilitado = true;
        e.dias = NuloALargo(d);
        e.periodos = NuloALargo(rs->Campo(QStringLiteral("PAG_Periodos")));
    };
    dias(t.esquemas[0]);
    t.detalle = NuloATexto(rs->Campo(QStringLiteral("PAG_Detalle"))).trimmed();
    t.moneda = NuloALargo(rs->Campo(QStringLiteral("TIM_Clave")));
    rs->MoveNext();
    if (rs->EOF_()) return true;
    const int32_t saldo = NuloALargo(rs->Campo(QStringLiteral("PAG_FormaPago")));
    const auto banderasSaldo = solicitudes::LeeFormaPago(con, saldo, ok);
    if (!ok) return false;
    // A stored balance line is shown whatever the first form's flags say now.
    t.saldoHabilitado = true;
    const bool porcentaje = t.porcentajeHabilitado;
    t.EligeForma(1, saldo, banderasSaldo);
    t.porcentajeHabilitado = t.porcentajeHabilitado || porcentaje;
    dias(t.esquemas[1]);
    return true;
}

bool GuardaTerminosPago(sql::Conexion& con, const LlaveCotizacion& llave, const TerminosPago& t, Moneda total)
{
    const QVariantList clave{llave.consecCOM, llave.grupo, llave.numero};
    if (con.EjecutaCambio(QStringLiteral("DELETE FROM COM_FormaPagoCotizacion WHERE SMSC_ConsecCOM = ? AND "
                                         "SCOC_Grupo = ? AND SCOC_Numero = ?"),
                          clave) < 0)
        return false;
    const int lineas = t.saldoHabilitado ? 2 : 1;
    for (int i = 0; i < lineas; ++i) {
        const solicitudes::EsquemaPago& e = t.esquemas[size_t(i)];
        const bool anticipo = i == 0 && t.porcentajeHabilitado;
        const std::optional<Moneda> cada = t.ImportePeriodo(i, total);
        const QVariantList valores = clave + QVariantList{
            int16_t(i + 1),
            e.forma,
            anticipo ? Valor(t.porcentaje) : QVariant(),
            // An empty advance box is stored as the currency reading of an empty field: 0.
            anticipo ? Valor(t.importe.value_or(Moneda())) : QVariant(),
            e.diasHabilitado ? QVariant(e.dias) : QVariant(),
            e.periodos > 0 ? QVariant(e.periodos) : QVariant(),
            cada ? Valor(*cada) : QVariant(),
            t.detalle,
            t.moneda,
            Valor(total)};
        if (!sql::EjecutaProcedimiento(con, QStringLiteral("COM_GuardaFormaPago"), valores)) return false;
    }
    return true;
}

}  // namespace provexa::compras
