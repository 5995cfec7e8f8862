#pragma once
// The payment terms of a supplier's quotation: the form of payment (line 1) and, for a form that
// leaves a remaining balance, the balance's own form (line 2), with an advance, days of credit
// and periods as each form asks for, a detail and a currency. Built on the pieces of a request's
// assignment (the scheme lines and the flags of a form of payment); the advance and the period
// amounts are worked on the quotation's total, the terms are read and stored through the
// payment-terms procedures under the quotation's key.

#include <array>
#include <optional>

#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "requests/cuadro_asignacion.h"

namespace provexa::compras {

struct LlaveCotizacion {
    int32_t consecCOM = 0;
    int32_t grupo = 0;
    int32_t numero = 0;
    bool operator==(const LlaveCotizacion&) const = default;
};

struct TerminosPago {
    std::array<solicitudes::EsquemaPago, 2> esquemas;  // forma, days asked for, days, periods
    bool saldoHabilitado = false;       // the balance line may be captured (the first form defines one)
    bool porcentajeHabilitado = false;  // the advance percentage and amount are captured
    Moneda porcentaje;
    std::optional<Moneda> importe;      // the advance; nothing while its field is empty
    QString detalle;
    int32_t moneda = 0;
    bool sinDefinicionDePago = false;   // the first form needs no currency

    // A form of payment chosen for line `linea` (0 or 1), with its flags (nothing: not in the
    // catalogue, the fields are emptied and no flag applies). Line 0 empties the advance and the
    // whole balance line.
    void EligeForma(int linea, int32_t forma, const std::optional<solicitudes::BanderasFormaPago>& banderas);

    // The checks of OK, first failure wins; the message of a refusal.
    std::optional<QString> RevisaAceptar() const;

    // The amount of each period of line `linea` on the quotation total: line 0 the total over its
    // periods, line 1 the total less the advance (when one is typed); nothing without periods.
    std::optional<Moneda> ImportePeriodo(int linea, Moneda total) const;

    bool operator==(const TerminosPago&) const = default;
};

// The advance of a percentage of the total, and the percentage an advance is of it: core's
// ImporteDePorcentaje and PorcentajeDeImporte, except that no percentage (or one below 0) is an
// advance of 0 and an advance of 0 (or below) is 0 %. Nothing for a percentage of a total not
// above 0 (none is derived), nor for an advance past the money type.
std::optional<Moneda> AnticipoDePorcentaje(Moneda total, Moneda porcentaje);
std::optional<Moneda> PorcentajeDeAnticipo(Moneda total, Moneda importe);

// The stored terms of a quotation with the flags of their forms applied, as if chosen again;
// `hay` false when none are stored. False after a failure (errors on the connection).
bool CargaFormaPago(sql::Conexion& con, const LlaveCotizacion& llave, TerminosPago& t, bool& hay);

// Whether every amount the terms store fits its NUMERIC(18,4) column: the quotation total, the
// advance and its percentage, and each line's amount per period; the message of a refusal.
std::optional<QString> ImportesTerminosFallan(const TerminosPago& t, Moneda total);

// Replaces the stored terms of a quotation: the old lines deleted by the key, then one
// COM_GuardaFormaPago per line. Inside the caller's transaction; false at the first failure.
bool GuardaTerminosPago(sql::Conexion& con, const LlaveCotizacion& llave, const TerminosPago& t, Moneda total);

namespace textos::terminos {
inline const QString kTitulo = QStringLiteral("DATOS");
inline const QString kPorcentaje = QStringLiteral("Debe especificar el porcentaje de la forma de pago");
inline const QString kDias = QStringLiteral("Debe especificar los días de la forma de pago");
inline const QString kDiasSaldo = QStringLiteral("Debe especificar los días de la forma de pago del saldo restante");
inline const QString kMoneda = QStringLiteral("Debe especificar el tipo de moneda de la forma de pago");
inline const QString kAnticipoExcede = QStringLiteral(
    "El anticipo de la forma de pago excede el máximo que se puede guardar (99,999,999,999,999.9999); verifique el "
    "porcentaje y el importe...");
inline const QString kPeriodoExcede = QStringLiteral(
    "El importe por período de la forma de pago excede el máximo que se puede guardar (99,999,999,999,999.9999); "
    "verifique el anticipo y los períodos...");
}  // namespace textos::terminos

}  // namespace provexa::compras
