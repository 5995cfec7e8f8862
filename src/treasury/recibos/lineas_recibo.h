#pragma once
// The budget lines of an official receipt as rules, without widgets: the grid's columns, what
// happens when the cursor leaves a cell of a line (padding, names, duplicates, refusals, the
// line's figures) and where it goes next, the figures of a line, the check of a line's amount
// and the receipt total. The look-ups behind the keys are handed in, so the rules run on any
// source of names and figures.
//
// Rows are numbered from 0: the first data row of the grid (below its two heading rows) is 0.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "requests/reglas_renglones.h"
#include "treasury/recibos/modos_captura.h"

namespace provexa::recibos {

// The columns of the lines grid for the masks' level counts.
struct ColumnasLineas {
    int nivelesCuenta = 0, nivelesCCosto = 0;
    bool usaMetas = false;

    int PrimeraCCosto() const { return nivelesCuenta; }
    int Meta() const { return usaMetas ? nivelesCuenta + nivelesCCosto : -1; }
    int Actividad() const { return usaMetas ? nivelesCuenta + nivelesCCosto + 1 : -1; }
    int Asignado() const { return nivelesCuenta + nivelesCCosto + (usaMetas ? 2 : 0); }
    int Ejercido() const { return Asignado() + 1; }
    int Comprometido() const { return Asignado() + 2; }
    int Importe() const { return Asignado() + 3; }
    int Saldo() const { return Asignado() + 4; }
    int Total() const { return Asignado() + 5; }
    bool EsCuenta(int c) const { return c >= 0 && c < nivelesCuenta; }
    bool EsCCosto(int c) const { return c >= nivelesCuenta && c < nivelesCuenta + nivelesCCosto; }
    bool EsClave(int c) const { return c >= 0 && c < Asignado(); }
    bool EsCifra(int c) const { return c >= Asignado() && c <= Saldo(); }
};

// What the rules read of the company and the receipt.
struct ConfiguracionLineas {
    ColumnasLineas columnas;
    std::vector<int> anchosCuenta, anchosCCosto;
    solicitudes::ValidacionContable validacion;
    bool capturaSinRegistro = false;  // PAR_CapturaCtasSinRegEnPptos
    int comparaAcumulado = 0;         // EMP_ComparaPresupuestoAcumulado

    static ConfiguracionLineas DeEmpresa(const std::vector<int>& anchosCuenta, const std::vector<int>& anchosCCosto);
};

// The three figures of a line that come from elsewhere.
struct CifrasBase {
    Moneda asignado, ejercido, comprometido;
};

// The look-ups behind the keys. A look-up that failed has been reported and answers as "not
// found" (an empty name, nothing).
struct BusquedasLineas {
    std::function<QString(const QStringList& niveles, int tipo)> clave;  // levels joined and formatted
    std::function<QString(const QString&)> nombreCuenta, nombreCCosto;
    std::function<bool(const QString&)> cuentaUsaCCosto;
    std::function<bool(const QString&, int tipo)> esUltimoNivel;
    std::function<std::optional<QString>(const QString& ccosto1, int meta)> meta;
    std::function<std::optional<QString>(const QString& ccosto1, int meta, int actividad)> actividad;
    std::function<CifrasBase(const QString& cuenta, const QString& ccosto, int mes)> cifras;

    // The accounting database on the context's `contable`, as it is (the caller's handler holds it
    // open while these run), and the company one on its `empresa`.
    static BusquedasLineas DeSesion(const ContextoSesion& ctx);
};

// The look-ups on the connections of the context a grid's handler makes for one event.
using HazBusquedasLineas = std::function<BusquedasLineas(const ContextoSesion& ctx)>;

using RenglonesLineas = std::vector<QStringList>;

// The key of a line as the rules read it.
struct ClaveLinea {
    QString cuenta, ccosto;
    int meta = 0, actividad = 0;
};
ClaveLinea LeeClaveLinea(const ConfiguracionLineas& cfg, const BusquedasLineas& b, const QStringList& renglon);
// Whether the key of a line requires its cost centre (types 6, 7 and 9 need none when the
// budget is checked by account and cost centre).
bool RequiereCCosto(const ConfiguracionLineas& cfg, const BusquedasLineas& b, const QString& cuenta, int tipo);

// The figures of a line: "Asignado" for the receipt's month (the whole year when the company
// compares the whole year), "Ejercido", "Comprometido", the amount as typed, and "Saldo".
struct CifrasLinea {
    QString asignado, ejercido, comprometido, importe, saldo;
};
CifrasLinea CalculaCifrasLinea(const CifrasBase& base, const QString& importe);
// The balance of a line, assigned − exercised − committed − amount, worked exactly: none when it
// lies outside the money type (its cell is then left blank), and on which side of zero it lies
// either way, so a balance short of budget is refused whatever its size.
struct SaldoLinea {
    std::optional<Moneda> saldo;
    bool negativo = false;
};
SaldoLinea CalculaSaldoLinea(Moneda asignado, Moneda ejercido, Moneda comprometido, Moneda importe);
int MesCifras(const ConfiguracionLineas& cfg, int mesRecibo);
// An amount of a figure cell: "#,###,###,###.#0", or "0" for zero.
QString TextoCifra(Moneda m);
// The balance: "#,###,###,###.#0" above zero, else the plain number.
QString TextoSaldo(Moneda m);

// What leaving a cell of a line does (the cursor going from (fila, col) to (filaDestino,
// colDestino)).
struct DecisionMovimiento {
    bool rechaza = false;
    std::optional<QString> mensaje;  // with its title; information icon unless `duplicado`
    QString titulo;
    bool duplicado = false;          // the duplicate's message (OK and Cancel buttons)
    std::vector<std::pair<int, QString>> celdas;  // cells of the row written (padding, emptied, figures)
    std::optional<CifrasBase> base;  // the figures from elsewhere the row's figure cells were worked from
    std::optional<QString> lblCuentaCentroCosto, lblCuenta, lblCCosto, lblMeta, lblActividad;
    std::optional<int> columna;      // the cursor goes to this column of the row (refusals: 0)
};
struct Movimiento {
    int fila = 0, col = 0, filaDestino = 0, colDestino = 0;
};
DecisionMovimiento DecideMovimiento(const ConfiguracionLineas& cfg, const BusquedasLineas& b,
                                    const RenglonesLineas& renglones, const Movimiento& m, int tipo, int mesRecibo);

// Where the cursor goes after it moved from (fila, col) to (filaDestino, colDestino); nothing:
// it stays.
struct DestinoCursor {
    int fila = 0, col = 0;
};
std::optional<DestinoCursor> NavegaLinea(const ConfiguracionLineas& cfg, const BusquedasLineas& b,
                                         const RenglonesLineas& renglones, const Movimiento& m, int tipo,
                                         bool modoNoValidar);

// The check of an amount typed in a line.
struct ChequeoImporteLinea {
    bool revisado = false;          // the cell was an amount with a value: the rest applies
    bool aceptado = false;
    std::optional<QString> mensaje;
    QString titulo;
    std::optional<QString> saldo;   // the balance cell's new text
    bool vaciaImporte = false;      // a refused amount leaves the cell, whose figures are recomputed
    bool totalSinRetenciones = false;  // the prior-period and initial-balance modes
    bool recalculaTotal = false;
};
ChequeoImporteLinea ChequeoImporte(const ConfiguracionLineas& cfg, const CifrasLinea& cifras, int tipo,
                                   const EstadoModos& modos);

// Σ amounts (non-empty) − retentions + VAT; the retentions do not count in the prior-period and
// initial-balance modes. None when a partial sum leaves the money type.
std::optional<Moneda> TotalRecibo(const QStringList& importes, const QString& retenciones, const QString& iva,
                                  bool conRetenciones);
// The total as `lblTOTAL` shows it ("#,##0.00"); blank when there is none.
QString TextoTotalLineas(const std::optional<Moneda>& total);

namespace textos {
inline const QString kDuplicado =
    QStringLiteral("No puede incluir dos registros con la misma referencia de Cuenta y Centro de costo");
inline const QString kTituloDuplicado = QStringLiteral("ERROR DE CAPTURA");
inline const QString kSegundoTexto = QStringLiteral(" Si es un error, favor de eliminarlo, sino favor de corregir");
inline const QString kCuentasIncorrectas = QStringLiteral("Los datos contables estan incorrectos!!, ");
inline const QString kTituloCuentas = QStringLiteral("Validacion de Cuentas contables en Recibos Oficiales");
inline const QString kMetaIncorrecta = QStringLiteral("Los datos de la Meta estan incorrectos!!, ");
inline const QString kTituloMetas = QStringLiteral("Validacion de Metas en Recibos Oficiales");
inline const QString kActividadIncorrecta = QStringLiteral("Los datos de la Actividad estan incorrectos!!, ");
inline const QString kTituloActividades = QStringLiteral("Validacion de Actividades en Recibos Oficiales");
inline const QString kSinPresupuestoCuenta = QStringLiteral(
    "La cuenta contable capturada, no existe, no esta en presupuestos o su presupuesto asignado es cero(0), favor de "
    "corregir");
inline const QString kTituloVerificacion = QStringLiteral("Verificacion de cuentas");
inline const QString kNoEsSuficiente = QStringLiteral("No existe presupuesto ó no es suficiente ");
inline const QString kFechaPrimero = QStringLiteral("Debe indicar la fecha primero");
inline const QString kEliminarRenglon = QStringLiteral("Esta seguro de que desea eliminar el renglon?");
}  // namespace textos

}  // namespace provexa::recibos
