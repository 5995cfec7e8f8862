#pragma once
// The figures of public-works contracts, read from COM_VD_ControldeObra: the current amount of a
// contract, what was exercised on it, what all contracts of an account and cost centre take of
// its budget and what was exercised on them, and the dates of a contract's last movements.
//
// Cancelled rows ('B') count nowhere. The contract row ("ALTA") counts OBR_Importe; extensions
// ("AM", "RA") add OBR_ImporteMOV, reductions ("RD", "RR") subtract it; reschedulings ("RE") and
// payments ("PG") leave the amount alone. A payment counts as exercised once it carries a
// payment order number that is not blank. Accounts and cost centres are matched as the exact
// formatted keys given. Each figure is one statement; the amounts come back exact (four
// decimals).

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/valores.h"
#include "platform/sql/conexion.h"

namespace provexa::obras {

// The six figures every works entry window shows for an account, a cost centre and a contract.
struct FigurasObra {
    Moneda presupuestado;     // LblPresupuestado: the authorised budget (month 0)
    Moneda ejercido;          // LblEjercido: EjercidoContratado
    Moneda contratado;        // LblContratado: Contratado
    Moneda disponible;        // LblDisponible: Disponible below
    Moneda ejercidoContrato;  // LblEjercidoContrato: EjercidoContrato
    Moneda saldo;             // lblComprometido: the contract amount shown - ejercidoContrato
};

// The dates of a contract's last movements as the information frame shows them (dd/MM/yyyy),
// a single blank for a group without rows.
struct UltimosMovimientos {
    QString reprogramacion;  // "RE", "RA", "RR"
    QString ampliacion;      // "AM", "RA"
    QString reduccion;       // "RD", "RR"
    QString estimacion;      // "PG"
};

// The authorised budget of an account and cost centre for month 0; nothing after a failure.
using FuentePresupuestado = std::function<std::optional<Moneda>(const QString& cuenta, const QString& ccosto)>;
// AsignadoLeido(account, cost centre, 0), read from the accounting database on `contable` (the
// caller's context's, open while the source is used).
FuentePresupuestado PresupuestadoContable(const sql::ConexionRef& contable);

// The figures on one connection. Every reader answers nothing after a database failure (the
// errors stay on the connection).
class CifrasObra {
public:
    explicit CifrasObra(sql::Conexion& con) : con_(con) {}

    std::optional<Moneda> TotalContrato(int32_t folio);
    std::optional<Moneda> EjercidoContrato(int32_t folio);
    std::optional<Moneda> Contratado(const QString& cuenta, const QString& ccosto);
    std::optional<Moneda> EjercidoContratado(const QString& cuenta, const QString& ccosto);
    std::optional<UltimosMovimientos> CargarInformacion(int32_t folio);
    // The budget of the account and cost centre that contracts may still take: the authorised
    // budget less what the works exercised and less everything the committed-budget store holds
    // for the key (the contracts' own balance, orders, official receipts ...), so a budget
    // another document took is not offered again. Read inside a save's transaction it sees what
    // that transaction wrote.
    std::optional<Moneda> Disponible(const QString& cuenta, const QString& ccosto, Moneda presupuestado);

    // The six figures for the account and cost centre (the cost centre trimmed) and the folio,
    // with the contract amount the window shows; the authorised budget from `presupuestado`.
    std::optional<FigurasObra> Figuras(const QString& cuenta, const QString& ccosto, int32_t folio,
                                       Moneda importeContrato, const FuentePresupuestado& presupuestado);

private:
    std::optional<Moneda> Suma(const QString& importe, const QString& condicion, const QVariantList& valores);
    sql::Conexion& con_;
};

// A key or text as it is bound: never Null (an empty text stays an empty text).
QString ClaveObra(const QString& clave);

// A figure a statement summed over the works' amounts; none when it (or a figure worked out from
// sums) lies past the money type, with the reason left on the connection as a database failure's
// is, so that the caller's failure path tells it and no figure is taken as 0 or wrapped round.
std::optional<Moneda> SumaObraLeida(sql::Conexion& con, const QVariant& v);
std::optional<Moneda> CifraObraCabe(sql::Conexion& con, const std::optional<Moneda>& m);
inline const QString kCifraObraExcedida =
    QStringLiteral("La suma de los importes de las obras excede el importe máximo que se puede manejar.");

// An amount as typed or passed ("$", "," and blanks dropped); nothing when it does not fit the
// amount columns.
std::optional<Moneda> ImporteObra(const QString& texto);

// An amount as the figures show it: "###,###,##0.00".
QString TextoCifra(Moneda m);

}  // namespace provexa::obras
