#pragma once
// The assignment of an "Asignada Ordinaria" or "Asignada Urgente" request to a supplier: the
// values the assignment dialog collects (returned as one value object), its acceptance rules,
// the advance kept in step with its percentage, and the record the request's save writes:
// one COM_CuadroASIG row per request and its payment schedule through COM_GuardaFormaPago.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "core/valores.h"
#include "platform/sql/conexion.h"

namespace provexa::solicitudes {

// One line of the payment scheme: 0 the form of payment, 1 the remaining balance.
struct EsquemaPago {
    int32_t forma = 0;            // PAG_FormaPago
    bool diasHabilitado = false;  // its days of credit are asked for
    int32_t dias = 0;
    int32_t periodos = 0;
    bool operator==(const EsquemaPago&) const = default;
};

struct CuadroAsignacion {
    bool aplicado = false;  // the dialog was accepted for the request shown (chAplicar)
    int32_t folio = 0;      // the request it was accepted for
    int32_t proveedor = 0;
    QString nombreProveedor;
    QString telefonoProveedor;
    QString motivo;
    Moneda monto;  // the request's subtotal without taxes
    std::array<EsquemaPago, 2> esquemas;
    bool segundaForma = false;          // the first form leaves a remaining balance with its own form
    bool porcentajeHabilitado = false;  // the first form takes an advance
    Moneda porcentaje;
    std::optional<Moneda> importe;      // the advance amount; nothing while its field is empty
    QString detalle;
    int32_t moneda = 0;                 // GEN_TipoMoneda
    bool sinDefinicionDePago = false;   // the first form needs no currency
    bool operator==(const CuadroAsignacion&) const = default;
};

// The flags of a form of payment (COM_FormaPago; Null counts as false).
struct BanderasFormaPago {
    QString descripcion;
    bool porcentaje = false;
    bool plazo = false;
    bool defineRestante = false;
    bool sinDefinicionDePago = false;
};
// The form's flags; nothing when there is no such form. `ok` false after a failure (errors on
// the connection).
std::optional<BanderasFormaPago> LeeFormaPago(sql::Conexion& con, int32_t forma, bool& ok);

// The acceptance rules of the dialog: a currency (or a first form that needs none), a first
// form, the advance's percentage and the balance's form when the advance is asked for, and days
// and periods of each line whose days are asked for. False: "Los datos estan incompletos. Verifique".
bool DatosCompletos(const CuadroAsignacion& c);

// The amount of each period of scheme line 0 or 1: the total with taxes less the advance (when
// one is given) over that line's own periods, to four decimals; nothing when the line has no
// periods or the amount lies past the money type.
std::optional<Moneda> ImportePeriodo(const CuadroAsignacion& c, int esquema, Moneda total);

// The message for the first amount the assignment would store past its NUMERIC(18,4) column
// (the subtotal, the advance and its percentage, each period's amount, the total); nothing when
// every amount fits.
std::optional<QString> ImportesAsignacionFallan(const CuadroAsignacion& c, Moneda total);

// Writes the assignment of the request with the values accepted: its COM_CuadroASIG row
// (inserted or updated, currency included), the request's supplier, and its payment schedule
// replaced through COM_GuardaFormaPago (the form of payment copied on the single line when there
// is no balance line). An empty motive writes nothing. `total` is the request's total with taxes.
// Runs inside the caller's transaction; false at the first failure (errors on the connection).
// An amount past its column is refused with its message (ImportesAsignacionFallan) before anything
// is written.
bool GuardaCuadroAsignacion(sql::Conexion& con, int32_t folio, const CuadroAsignacion& c, Moneda total);

// Deletes the assignment of a request that is not assigned (row and schedule).
bool BorraCuadroAsignacion(sql::Conexion& con, int32_t folio);

// The stored assignment of a request into `c` (motive, supplier with its name and telephone,
// currency, and the payment schedule read through COM_ObtenerFormaPago with the flags of its
// forms); `hay` false when the request has none. False after a failure.
bool LeeCuadroAsignacion(sql::Conexion& con, int32_t folio, CuadroAsignacion& c, bool& hay);

namespace textos {
inline const QString kDatosIncompletos = QStringLiteral("Los datos estan incompletos. Verifique");
inline const QString kProveedorDifiere = QStringLiteral(
    "Aviso: el Proveedor de la asignación difiere del proveedor de la solicitud. Se tomará la clave definida en esta "
    "asignacion");
inline const QString kMontoAsignacionExcede = QStringLiteral(
    "El monto de la asignación excede el máximo que se puede guardar (99,999,999,999,999.9999); verifique las "
    "CANTIDADES y los PRECIOS...");
inline const QString kAnticipoAsignacionExcede = QStringLiteral(
    "El anticipo de la forma de pago excede el máximo que se puede guardar (99,999,999,999,999.9999); verifique el "
    "porcentaje y el importe...");
inline const QString kPeriodoAsignacionExcede = QStringLiteral(
    "El importe por período de la forma de pago excede el máximo que se puede guardar (99,999,999,999,999.9999); "
    "verifique el anticipo y los períodos...");
inline const QString kTituloAsignaciones = QStringLiteral("ASIGNACIONES");
}  // namespace textos

}  // namespace provexa::solicitudes
