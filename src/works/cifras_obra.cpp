/*
 * Turns the rows of COM_VD_ControldeObra into amounts and dates for the works windows and for
 * saving contracts. The amount readers hand Suma an amount expression, a condition and its bound
 * values; Suma runs the statement and passes the result through SumaObraLeida, which leaves an
 * error on the connection when the figure does not fit. Disponible combines such a sum with the
 * committed budget, and Figuras chains the readers so that the first failure stops the rest. An
 * empty optional means failure, while an amount of 0 is a real answer.
 */
#include "works/cifras_obra.h"

#include "budget/presupuesto_cuenta.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/textos_moneda.h"
#include "platform/sql/errores.h"

namespace provexa::obras {

namespace {

// The signed amount a row adds to its contract.
const QString kImporteFilaObra = QStringLiteral(
    "CASE WHEN OBR_TipoObra = 'ALTA' THEN COALESCE(OBR_Importe, 0) "
    "WHEN OBR_TipoObra IN ('AM', 'RA') THEN COALESCE(OBR_ImporteMOV, 0) "
    "WHEN OBR_TipoObra IN ('RD', 'RR') THEN -COALESCE(OBR_ImporteMOV, 0) ELSE 0 END");
// A payment row that carries a payment order number.
const QString kPagoEjercidoObra = QStringLiteral(
    "OBR_TipoObra = 'PG' AND LENGTH(LTRIM(COALESCE(OBR_NoOrdendePago, ''))) > 0");

// An invalid date gives one blank, so a null column looks the same as a group without movements.
QString FechaMovimientoObra(const QVariant& v)
{
    const QDate d = NuloAFecha(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral(" ");
}

}  // namespace

QString ClaveObra(const QString& clave)
{
    // Bound as a text even when empty: a null text would bind Null and match nothing.
    return clave.isEmpty() ? QStringLiteral("") : clave;
}

// Passes the figure through unchanged, so that a calculation can be wrapped in a return; the error
// is registered only when the figure is empty.
std::optional<Moneda> CifraObraCabe(sql::Conexion& con, const std::optional<Moneda>& m)
{
    if (!m)
        con.RegistraError(sql::nativo::kErrorGeneral, kCifraObraExcedida, sql::hresult::kErroresEnComando);
    return m;
}

std::optional<Moneda> SumaObraLeida(sql::Conexion& con, const QVariant& v)
{
    return CifraObraCabe(con, ImporteSumadoLeido(v));
}

FuentePresupuestado PresupuestadoContable(const sql::ConexionRef& contable)
{
    // The lambda holds its own copy of the ConexionRef, so it does not depend on the caller's
    // variable. The last argument, 0, is the month.
    return [contable](const QString& cuenta, const QString& ccosto) -> std::optional<Moneda> {
        return AsignadoLeido(contable, cuenta, ccosto, 0);
    };
}

// The expression and condition become part of the SQL text, so they must be fixed fragments;
// anything entered by a user goes in valores, in the order of the question marks. COALESCE around
// SUM makes a condition that matches no rows give 0 instead of null.
std::optional<Moneda> CifrasObra::Suma(const QString& importe, const QString& condicion, const QVariantList& valores)
{
    // Rounded in the statement: on SQLite NUMERIC is floating point.
    const auto rs = con_.Ejecuta(
        QStringLiteral("SELECT ROUND(COALESCE(SUM(%1), 0), 4) FROM COM_VD_ControldeObra WHERE %2").arg(importe, condicion),
        valores);
    if (!rs) return std::nullopt;
    return rs->EOF_() ? Moneda() : SumaObraLeida(con_, rs->Campo(0));
}

// An ALTA row of 1000.00, an AM of 200.00 and an RD of 50.00 give 1150.00; a PG row adds 0. A row
// whose status is null is left out too, since in SQL null <> 'B' is not true.
std::optional<Moneda> CifrasObra::TotalContrato(int32_t folio)
{
    return Suma(kImporteFilaObra, QStringLiteral("OBR_Folio = ? AND OBR_Estatus <> 'B'"), {folio});
}

std::optional<Moneda> CifrasObra::EjercidoContrato(int32_t folio)
{
    return Suma(QStringLiteral("COALESCE(OBR_ImporteMOV, 0)"), QStringLiteral("OBR_Folio = ? AND OBR_Estatus <> 'B' AND ") + kPagoEjercidoObra,
                {folio});
}

// COALESCE on the columns pairs with ClaveObra on the values: a blank cost centre is bound as ''
// and so matches rows that hold null as well as ''.
std::optional<Moneda> CifrasObra::Contratado(const QString& cuenta, const QString& ccosto)
{
    return Suma(kImporteFilaObra, QStringLiteral("COALESCE(OBR_Cuenta, '') = ? AND COALESCE(OBR_CCosto, '') = ? "
                                                  "AND OBR_Estatus <> 'B'"),
                {ClaveObra(cuenta), ClaveObra(ccosto)});
}

std::optional<Moneda> CifrasObra::EjercidoContratado(const QString& cuenta, const QString& ccosto)
{
    return Suma(QStringLiteral("COALESCE(OBR_ImporteMOV, 0)"), QStringLiteral("COALESCE(OBR_Cuenta, '') = ? AND COALESCE(OBR_CCosto, '') = ? "
                               "AND OBR_Estatus <> 'B' AND ") +
                    kPagoEjercidoObra,
                {ClaveObra(cuenta), ClaveObra(ccosto)});
}

std::optional<UltimosMovimientos> CifrasObra::CargarInformacion(int32_t folio)
{
    // Last means the highest OBR_FolioInterno, not the latest date. Each use of the subquery has
    // its own question mark, hence the folio bound four times. An RA row can date both the
    // rescheduling and the extension, an RR row both the rescheduling and the reduction.
    const QString ultima = QStringLiteral(
        "(SELECT OBR_FechaMov FROM COM_VD_ControldeObra WHERE OBR_Folio = ? AND OBR_Estatus <> 'B' "
        "AND OBR_TipoObra IN (%1) ORDER BY OBR_FolioInterno DESC LIMIT 1)");
    const auto rs = con_.Ejecuta(QStringLiteral("SELECT ") + ultima.arg(QStringLiteral("'RE', 'RA', 'RR'")) +
                                     QStringLiteral(", ") + ultima.arg(QStringLiteral("'AM', 'RA'")) + QStringLiteral(", ") +
                                     ultima.arg(QStringLiteral("'RD', 'RR'")) + QStringLiteral(", ") +
                                     ultima.arg(QStringLiteral("'PG'")),
                                 {folio, folio, folio, folio});
    if (!rs) return std::nullopt;
    UltimosMovimientos u{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")};
    if (rs->EOF_()) return u;
    u.reprogramacion = FechaMovimientoObra(rs->Campo(0));
    u.ampliacion = FechaMovimientoObra(rs->Campo(1));
    u.reduccion = FechaMovimientoObra(rs->Campo(2));
    u.estimacion = FechaMovimientoObra(rs->Campo(3));
    return u;
}

// With 1000.00 authorised, 300.00 exercised and 450.00 committed the answer is 250.00. It can be
// negative, which ChecaImporteContrato treats as nothing available.
std::optional<Moneda> CifrasObra::Disponible(const QString& cuenta, const QString& ccosto, Moneda presupuestado)
{
    const QString cc = ccosto.trimmed();
    // The works commit under the key the budget is held by: with a company that validates by
    // account alone, the whole account's commitments and exercised payments count.
    CifrasContables clave;
    clave.porCCosto = !Parametros().EMP_PttosValidarSoloCuenta && !cc.isEmpty();
    bool ok = false;
    const Moneda comprometido = ComprometidoPresupuesto(con_, cuenta, cc, clave, false, ok);
    if (!ok) return std::nullopt;
    // Exercised payments must cover the same key as the commitments: without the cost centre in
    // the key, the condition on OBR_CCosto is dropped here as well.
    const std::optional<Moneda> ejercido =
        clave.porCCosto ? EjercidoContratado(cuenta, cc)
                        : Suma(QStringLiteral("COALESCE(OBR_ImporteMOV, 0)"),
                               QStringLiteral("COALESCE(OBR_Cuenta, '') = ? AND OBR_Estatus <> 'B' AND ") + kPagoEjercidoObra,
                               {ClaveObra(cuenta)});
    if (!ejercido) return std::nullopt;
    // Sums of many rows: their difference is checked, never wrapped round.
    const std::optional<Moneda> resto = Moneda::Resta(presupuestado, *ejercido);
    // If the first subtraction already overflowed, the empty value still goes through
    // CifraObraCabe, so the reason reaches the connection.
    return CifraObraCabe(con_, resto ? Moneda::Resta(*resto, comprometido) : std::nullopt);
}

std::optional<FigurasObra> CifrasObra::Figuras(const QString& cuenta, const QString& ccosto, int32_t folio,
                                               Moneda importeContrato, const FuentePresupuestado& presupuestado)
{
    const QString cc = ccosto.trimmed();
    // Calling an empty std::function would throw, so a missing source is answered as a failure.
    if (!presupuestado) return std::nullopt;
    const std::optional<Moneda> presupuesto = presupuestado(cuenta, cc);
    if (!presupuesto) return std::nullopt;
    // Each read runs only if the one before it succeeded, so testing the last one covers them all.
    const auto ejercido = EjercidoContratado(cuenta, cc);
    const auto contratado = ejercido ? Contratado(cuenta, cc) : std::nullopt;
    const auto ejercidoContrato = contratado ? EjercidoContrato(folio) : std::nullopt;
    const auto disponible = ejercidoContrato ? Disponible(cuenta, cc, *presupuesto) : std::nullopt;
    if (!disponible) return std::nullopt;
    FigurasObra f;
    f.presupuestado = *presupuesto;
    f.ejercido = *ejercido;
    f.contratado = *contratado;
    f.disponible = *disponible;
    f.ejercidoContrato = *ejercidoContrato;
    const std::optional<Moneda> saldo = CifraObraCabe(con_, Moneda::Resta(importeContrato, f.ejercidoContrato));
    if (!saldo) return std::nullopt;
    f.saldo = *saldo;
    return f;
}

std::optional<Moneda> ImporteObra(const QString& texto)
{
    const Moneda m = TextoAMoneda(texto);
    if (!Moneda::CabeColumna(m)) return std::nullopt;
    // TextoAMoneda gives 0 for a number beyond the type's range.
    const double leido = Val(QString(texto).remove(QLatin1Char('$')).remove(QLatin1Char(',')).remove(QLatin1Char(' ')));
    // Amounts have four decimals, so a zero beside a reading of 0.0001 or more means the
    // conversion lost the number. A typed 0 reads as 0 and is accepted.
    if (m == Moneda() && (leido >= 1e-4 || leido <= -1e-4)) return std::nullopt;
    return m;
}

QString TextoCifra(Moneda m) { return ImagenMoneda(m, QStringLiteral("###,###,##0.00")); }

}  // namespace provexa::obras
