#include "purchasing/forma_pago.h"

#include <QDateTime>
#include <cmath>

#include "core/moneda_bd.h"
#include "core/valores.h"
#include "platform/sql/procedimientos.h"
#include "purchasing/moneda_orden.h"
#include "purchasing/procedimientos_orden.h"

namespace provexa {

using sql::LlamadaProcedimiento;

namespace {

// A number given by position: Null when the caller sent no value or an empty text.
QVariant Numero(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return {};
        return Val(t);
    }
    return v.toDouble();
}

QVariant Entero(const QVariant& v)
{
    const QVariant n = Numero(v);
    return n.isNull() ? QVariant() : QVariant(qint64(RedondeoPar(n.toDouble())));
}

// An amount given by position, exactly: a text read as its decimal digits, a number as the
// engines' numbers read; written back as its text so that no double stands between the caller
// and the NUMERIC(18,4) column. Null when the caller sent no value or an empty text; `valido`
// false when the value is no amount or does not fit the column.
QVariant ImporteExacto(const QVariant& v, bool& valido)
{
    if (v.isNull() || !v.isValid()) return {};
    std::optional<Moneda> m;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return {};
        m = ImporteCapturado(t);
    } else {
        // A number past the money type reads as 0 there: it is refused here, not stored as 0.00.
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) >= 1e15) {
            valido = false;
            return {};
        }
        m = LeeMoneda(v);
        if (!Moneda::CabeColumna(*m)) m.reset();
    }
    if (!m) {
        valido = false;
        return {};
    }
    return m->Texto();
}

// The key of a request's assignment: group and number absent or both 0.
bool EsAsignacion(const QVariant& grupo, const QVariant& numero)
{
    return NuloALargo(Numero(grupo)) == 0 && NuloALargo(Numero(numero)) == 0;
}

bool GuardaFormaPago(LlamadaProcedimiento& p)
{
    QVariantList v{Entero(p.Arg(0))};
    const bool asignacion = EsAsignacion(p.Arg(1), p.Arg(2));
    if (!asignacion) v << Entero(p.Arg(1)) << Entero(p.Arg(2));
    const QVariant dias = Entero(p.Arg(7));
    bool importes = true;
    v << Entero(p.Arg(3)) << Entero(p.Arg(4)) << ImporteExacto(p.Arg(5), importes) << ImporteExacto(p.Arg(6), importes)
      << dias << Entero(p.Arg(8)) << ImporteExacto(p.Arg(9), importes)
      << (p.Arg(10).isNull() ? QVariant() : QVariant(p.Arg(10).toString().trimmed().left(250))) << Entero(p.Arg(11))
      << ImporteExacto(p.Arg(12), importes);
    if (v.first().isNull() || v.at(asignacion ? 1 : 3).isNull())
        return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("COM_GuardaFormaPago: falta el folio o la línea."));
    // Alike on both engines: nothing stored rounded, cut or past its column.
    if (!importes)
        return p.Falla(sql::nativo::kErrorGeneral,
                       QStringLiteral("COM_GuardaFormaPago: un importe no es válido o excede el máximo permitido."));
    if (asignacion)
        return p.Ejecuta(QStringLiteral("INSERT INTO COM_FormaPagoCuadroAsignacion (SMSC_Consecutivo, PAG_Consecutivo, "
                                        "PAG_FormaPago, PAG_PorcAnticipo, PAG_ImporteAnticipo, PAG_DiasCredito, "
                                        "PAG_Periodos, PAG_ImportePeriodo, PAG_Detalle, TIM_Clave, PAG_Total) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         v) != nullptr;
    // The payment is expected once the days of credit have passed from the day the terms are
    // stored.
    v << QDateTime(QDate::currentDate().addDays(NuloALargo(dias)), QTime(0, 0));
    return p.Ejecuta(QStringLiteral("INSERT INTO COM_FormaPagoCotizacion (SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero, "
                                    "PAG_Consecutivo, PAG_FormaPago, PAG_PorcAnticipo, PAG_ImporteAnticipo, "
                                    "PAG_DiasCredito, PAG_Periodos, PAG_ImportePeriodo, PAG_Detalle, TIM_Clave, "
                                    "PAG_Total, PAG_FechaEstimada) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     v) != nullptr;
}

// The stored lines of a scheme with the columns given after "SELECT", line 1 first.
sql::RecordsetRef Lineas(LlamadaProcedimiento& p, const QString& columnas, bool cotizacion, const QVariant& numero,
                         const QVariant& grupo, const QVariant& otro)
{
    if (!cotizacion)
        return p.Ejecuta(QStringLiteral("SELECT ") + columnas +
                             QStringLiteral(" FROM COM_FormaPagoCuadroAsignacion F WHERE F.SMSC_Consecutivo = ? "
                                            "ORDER BY F.PAG_Consecutivo"),
                         {Entero(numero)});
    return p.Ejecuta(QStringLiteral("SELECT ") + columnas +
                         QStringLiteral(" FROM COM_FormaPagoCotizacion F WHERE F.SMSC_ConsecCOM = ? AND F.SCOC_Grupo = ? "
                                        "AND F.SCOC_Numero = ? ORDER BY F.PAG_Consecutivo"),
                     {Entero(numero), Entero(grupo), Entero(otro)});
}

bool ObtenerFormaPago(LlamadaProcedimiento& p)
{
    const bool cotizacion = NuloABooleano(p.Arg(0));
    auto rs = Lineas(p,
                     QStringLiteral("F.PAG_FormaPago, F.PAG_PorcAnticipo, F.PAG_ImporteAnticipo, F.PAG_DiasCredito, "
                                    "F.PAG_Periodos, F.PAG_Detalle, F.TIM_Clave"),
                     cotizacion, p.Arg(1), p.Arg(2), p.Arg(3));
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

QString Importe(const QVariant& v) { return FormatoNumeroVacio(v, 2); }

// "CREDITO A 30 DIAS EN 2 PAGOS DE $ 350.00", "ANTICIPO DEL 30% ($ 300.00)", then the detail and
// the currency when given.
QString Redaccion(const sql::Recordset& rs, bool conDetalle)
{
    QString t = NuloATexto(rs.Campo(QStringLiteral("PAG_Descripcion"))).trimmed();
    if (t.isEmpty()) t = QStringLiteral("FORMA DE PAGO %1").arg(NuloALargo(rs.Campo(QStringLiteral("PAG_FormaPago"))));
    const QVariant porc = rs.Campo(QStringLiteral("PAG_PorcAnticipo"));
    if (!porc.isNull() && NuloADoble(porc) > 0)
        t += QStringLiteral(" DEL %1% ($ %2)")
                 .arg(TextoNumero(NuloADoble(porc)), Importe(rs.Campo(QStringLiteral("PAG_ImporteAnticipo"))));
    const int32_t dias = NuloALargo(rs.Campo(QStringLiteral("PAG_DiasCredito")));
    if (dias > 0) t += QStringLiteral(" A %1 DIAS").arg(dias);
    const int32_t periodos = NuloALargo(rs.Campo(QStringLiteral("PAG_Periodos")));
    if (periodos > 0) {
        t += periodos == 1 ? QStringLiteral(" EN 1 PAGO") : QStringLiteral(" EN %1 PAGOS").arg(periodos);
        const QString cada = Importe(rs.Campo(QStringLiteral("PAG_ImportePeriodo")));
        if (!cada.isEmpty()) t += QStringLiteral(" DE $ ") + cada;
    }
    if (conDetalle) {
        const QString detalle = NuloATexto(rs.Campo(QStringLiteral("PAG_Detalle"))).trimmed();
        if (!detalle.isEmpty()) t += QStringLiteral(", ") + detalle;
        const QString moneda = NuloATexto(rs.Campo(QStringLiteral("TIM_Descripcion"))).trimmed();
        if (!moneda.isEmpty()) t += QStringLiteral(" (") + moneda + QStringLiteral(")");
    }
    return t;
}

bool ObtenerTextoFormaPago(LlamadaProcedimiento& p)
{
    const bool cotizacion = !EsAsignacion(p.Arg(1), p.Arg(2));
    const auto rs = Lineas(p,
                           QStringLiteral("F.PAG_FormaPago, F.PAG_PorcAnticipo, F.PAG_ImporteAnticipo, F.PAG_DiasCredito, "
                                          "F.PAG_Periodos, F.PAG_ImportePeriodo, F.PAG_Detalle, "
                                          "(SELECT FP.PAG_Descripcion FROM COM_FormaPago FP "
                                          "WHERE FP.PAG_FormaPago = F.PAG_FormaPago) AS PAG_Descripcion, "
                                          "(SELECT M.TIM_Descripcion FROM GEN_TipoMoneda M "
                                          "WHERE M.TIM_Clave = F.TIM_Clave) AS TIM_Descripcion"),
                           cotizacion, p.Arg(0), p.Arg(1), p.Arg(2));
    if (!rs) return false;
    std::vector<QVariantList> filas;
    if (!rs->EOF_()) {
        // The detail and currency belong to the terms as a whole: they close the first line.
        const QString r1 = Redaccion(*rs, true);
        rs->MoveNext();
        const QString r2 = rs->EOF_() ? QString() : QStringLiteral("SALDO RESTANTE: ") + Redaccion(*rs, false);
        filas.push_back({r1, r2});
    }
    p.Devuelve(std::make_shared<sql::Recordset>(QStringList{QStringLiteral("R1"), QStringLiteral("R2")}, filas));
    return true;
}

}  // namespace

void RegistraProcedimientosCompras()
{
    sql::RegistraProcedimiento(QStringLiteral("COM_GuardaFormaPago"), GuardaFormaPago);
    sql::RegistraProcedimiento(QStringLiteral("COM_ObtenerFormaPago"), ObtenerFormaPago);
    sql::RegistraProcedimiento(QStringLiteral("COM_ObtenerTextoFormaPago"), ObtenerTextoFormaPago);
    RegistraProcedimientoMonedaOrden();
    RegistraProcedimientosOrdenCompra();
}

}  // namespace provexa
