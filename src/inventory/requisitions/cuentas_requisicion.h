#pragma once
// The account and cost centre of a requisition line, without widgets: the first account level
// of a budget item, the account derived from the product and the destination over the line's
// level cells, the account of a line's cells, and the budget look-ups made while a line is
// captured (each answering nothing after a failure of the accounting database, which is never
// taken for "no budget").

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "inventory/requisitions/configuracion_requisicion.h"

namespace provexa::requisiciones {

// "5", then "2" for an item beginning with "4" and "1" otherwise, then its first two characters.
QString PrimerNivelDePartida(const QString& partida);

// The classification keys of a product.
struct ClavesProductoRq {
    QString linea, subLinea, subSubLinea, subSubSubLinea;
};

// The line's account level cells (one per level of `anchos`) after deriving them from the
// product, the header department and the destination's alternate budget item (blank: none).
QStringList DerivaCuentaRq(const ConfiguracionRequisicion& config, const std::vector<int>& anchos, QStringList celdas,
                           const ClavesProductoRq& producto, const QString& departamento,
                           const QString& partidaAlterna);

// The budget item shown when a product is chosen: the destination's alternate one, else the
// product's sub-line.
inline QString PartidaDeProductoRq(const QString& partidaAlterna, const QString& subLinea)
{
    return partidaAlterna.trimmed().isEmpty() ? subLinea.trimmed() : partidaAlterna.trimmed();
}

// ArmaCuenta: each cell from the first while not blank, zero-padded to its width (written back
// into `celdas`), joined and formatted as an account.
QString ArmaCuenta(const ConexionRef& contable, QStringList& celdas, const std::vector<int>& anchos);

// The major account of the header is exempt from the budget checks: false when listed in
// GEN_Empresa_CuentaNoValidar. Nothing after a failure the user did not retry.
std::optional<bool> CuentaMayorSeValida(const ConexionRef& con, const QString& cuentaMayor);

// A budget row of the account (`[Presupuestos]`), or of the account and cost centre
// (`[Presupuestos Adicionales]`), the account matched as a prefix. Nothing after a failure.
std::optional<bool> HayPresupuestoCuenta(const ConexionRef& contable, const QString& cuenta);
std::optional<bool> HayPresupuestoCCosto(const ConexionRef& contable, const QString& cuenta, const QString& ccosto);

// The budget check of the extended window after a level cell changed (the line's account a
// posting account longer than the major account).
enum class PresupuestoRq { Acepta, SinPresupuestoCuenta, SinPresupuestoCCosto, Falla };
PresupuestoRq RevisaPresupuestoExtendida(const ConexionRef& contable, const ConfiguracionRequisicion& config, const QString& cuenta,
                                         const QString& ccosto, bool usaCCosto);
// The standard window's check of the line's cost centre against the header's (account and
// header cost centre mode): SinPresupuestoCCosto disables saving.
PresupuestoRq RevisaCCostoEstandar(const ConexionRef& contable, const ConfiguracionRequisicion& config, const ConexionRef& con,
                                   const QString& cuenta, const QString& ccosto, const QString& cuentaMayor);
QString MensajePresupuesto(PresupuestoRq r, bool extendida, const QString& cuenta, const QString& ccosto);
QString TituloPresupuesto(PresupuestoRq r);

namespace textos {
inline const QString kTituloCentroCosto = QStringLiteral("CENTRO DE COSTO");
inline const QString kTituloPresupuesto = QStringLiteral("PRESUPUESTO");
}  // namespace textos

}  // namespace provexa::requisiciones
