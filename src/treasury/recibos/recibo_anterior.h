#pragma once
// The earlier official receipt window (VDfrmReciboSolPago) as rules, without widgets. Its header
// holds the budget account's first three levels; its grid has nine fixed columns ("U. R.",
// "Prog", "Dpto", "Partida" and the five figures), and a line's account and cost centre are put
// together from the header levels and the line's key cells by the company's validation (by
// account only, or by account and cost centre) and whether the level-1 account is coupled:
//
//   by account only      account  levels 1, 2, 3 and "Partida" joined and formatted
//                        cost centre none; name: the account's, only with a "Partida"
//   coupled account      account  levels 1, 2, 3 joined and formatted (the header account)
//                        cost centre "U. R.", "Prog", "Dpto", "Partida" cut by the mask; name its
//   any other account    account  level 1 and "Partida"; cost centre "U. R.", "Prog", "Dpto"
//
// The save stores the keys so composed, formatted, as every reader of the receipt lines finds
// them; the load gives the cells back from the stored keys.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "treasury/recibos/guarda_recibo.h"
#include "treasury/recibos/lineas_recibo.h"
#include "treasury/recibos/modos_captura.h"
#include "treasury/recibos/recibo.h"

namespace provexa::sql {
class LlamadaProcedimiento;
}

namespace provexa::recibos {

// The grid's columns.
namespace colant {
constexpr int kUR = 0, kProg = 1, kDpto = 2, kPartida = 3, kAsignado = 4, kEjercido = 5, kComprometido = 6,
              kImporte = 7, kSaldo = 8;
constexpr int kColumnas = 9;
}  // namespace colant

// What the rules read of the company.
struct ConfiguracionAnterior {
    bool soloCuenta = false;        // EMP_PttosValidarSoloCuenta
    std::vector<int> anchosCCosto;  // EMP_LongitudCCosto
    std::vector<int> anchosCuenta;  // the header boxes' widths
    int nivelLinea = 0;             // EMP_PttosNivelLineaenCuenta
    int comparaAcumulado = 0;       // EMP_ComparaPresupuestoAcumulado

    static ConfiguracionAnterior DeEmpresa();
    // The key column: "Partida" by account only, "U. R." otherwise.
    int ColumnaClave() const { return soloCuenta ? colant::kPartida : colant::kUR; }
    bool EsClave(int c) const { return soloCuenta ? c == colant::kPartida : c >= colant::kUR && c <= colant::kPartida; }
    // A line's key is complete: "Partida" (by account only), or all four key cells.
    bool ClaveCompleta(const QStringList& renglon) const;
    // The lines: the rows from the first while their key cell is not empty.
    int CuentaLineas(const RenglonesLineas& renglones) const;
};

// The header account as stored (SPA_Cuenta): levels 1 to 3 joined and formatted, by account only
// or for a coupled account; level 1 as typed for any other.
QString CuentaEncabezadoAnterior(bool soloCuenta, bool acoplada, const QStringList& niveles, const BusquedasLineas& b);
// The stored header account cut back into the three boxes by the level widths.
QStringList NivelesDeCuentaAnterior(const QString& cuenta, const std::vector<int>& anchosCuenta);

// A line's account, cost centre and the name the window shows for it (nothing: the label keeps
// what it showed; by account only without a "Partida").
struct ComposicionLinea {
    QString cuenta, ccosto;
    std::optional<QString> nombre;
};
ComposicionLinea ComponeLinea(bool soloCuenta, bool acoplada, const QStringList& niveles, const QStringList& renglon,
                              const BusquedasLineas& b, bool conNombre = true);

// What the grid's rules read of the header.
struct EncabezadoLineasAnterior {
    QStringList niveles;  // the three account boxes
    bool acoplada = false;
    int mes = 0;          // the receipt date's month
};

// The check before the cursor leaves (fila, col) of a new receipt's grid for (filaDestino,
// colDestino): gaps, the key cell padded, a repeated line, the line's name and figures, a key
// not found. `lblCCosto` in the answer is the name label's new text.
DecisionMovimiento DecideMovimientoAnterior(const ConfiguracionAnterior& cfg, const BusquedasLineas& b,
                                            const RenglonesLineas& renglones, const Movimiento& m,
                                            const EncabezadoLineasAnterior& e);
// Where the cursor goes after it moved; nothing: it stays.
std::optional<DestinoCursor> NavegaLineaAnterior(const ConfiguracionAnterior& cfg, const RenglonesLineas& renglones,
                                                 const Movimiento& m);
// The check of a typed amount: the capture modes take any amount (the balance untouched); a
// balance of 0 or more is written as a plain number; below 0 "No existe presupuesto" and the
// amount goes.
ChequeoImporteLinea ChequeoImporteAnterior(const CifrasLinea& cifras, const EstadoModos& modos);
// Σ of the non-empty amounts; `hastaVacio`: up to the first empty one (the loaded receipt's total).
// None when the sum leaves the money type (the total is then shown blank, never short of a line).
std::optional<Moneda> TotalLineasAnterior(const QStringList& importes, bool hastaVacio);

// --- Save ---

// What the save reads of the window.
struct PantallaAnterior {
    QString folio, referencia, unidadResp, concepto, nombre, beneficiario;
    QDate fecha;                      // invalid: empty
    QStringList niveles;              // the three account boxes
    bool saldoEjercido = false;       // "Saldo Ejercido" ticked
    QString poliza, tipoPoliza;
    QDate fechaEjercido;              // invalid: empty
    RenglonesLineas renglones;        // the grid's rows, nine cells each
    bool acoplada = false;            // settled before the checks
    EstadoModos modos;
};

enum class FocoAnterior { Ninguno, Fecha, Lineas, Ejercer, Poliza, TipoPoliza, FechaEjercido };
struct ChequeoAnterior {
    bool ok = false;
    QStringList mensajes;  // shown in order, information icon, the window's caption as title
    FocoAnterior foco = FocoAnterior::Ninguno;
};
// The receipt date (GUARDAR's first check).
ChequeoAnterior ValidaFechaAnterior(const PantallaAnterior& p);
// The completeness check, then the exercised data a prior-period receipt needs. By account only
// the header asks for the levels above the budget line's (level 1 and 2 when the company sets no
// line level); a coupled account for all three.
ChequeoAnterior ValidaReciboAnterior(const ConfiguracionAnterior& cfg, const PantallaAnterior& p);

// The receipt as the save stores it: the header with its account, and the lines with their keys
// composed.
Recibo ReciboDePantallaAnterior(const ConfiguracionAnterior& cfg, const BusquedasLineas& b, const PantallaAnterior& p);

// Saves the receipt in one transaction (GrabarReciboPorCuenta / GrabarReciboPorCuentaCCosto):
// the header through COM_VD_CapturaReciboSolicPago, a new receipt's lines one by one by the step of
// COM_VD_CapturaReciboSolicPagoDet (on the context's look-ups) with their key cells and figures,
// its budget committed (normal capture, no policy), the ledger rows with their programme names; no
// audit row. `r` as
// ReciboDePantallaAnterior gives it, with the version and status loaded for a stored receipt.
ResultadoGuardado GuardaReciboAnterior(const ContextoSesion& ctx, sql::Conexion& con, const Recibo& r, bool acoplada,
                                       const OpcionesGuardado& o);

// COM_VD_CapturaReciboSolicPagoDet with the earlier window's 11 values (folio, "U. R.", "Prog",
// "Dpto", "Partida", the five figures, the coupled flag): the line's keys composed from the
// folio's header account.
bool CapturaReciboDetAnterior(sql::LlamadaProcedimiento& p);
// COM_VD_CapturaReciboSolicPago and COM_VD_ComprometePresupuesto.
void RegistraProcedimientosReciboAnterior();

namespace textos {
inline const QString kLlenarDatos = QStringLiteral("Debe llenar todos los datos");
inline const QString kTituloControlPresupuestal = QStringLiteral("CONTROL PRESUPUESTAL");
inline const QString kDuplicadoAnterior = QStringLiteral("No puede incluir dos registros con el mismo centro de costo");
inline const QString kNoExistePresupuesto = QStringLiteral("No existe presupuesto");
inline const QString kDatosIncompletos = QStringLiteral("Los datos estan incompletos");
inline const QString kIndicarFechaEjercidoAnterior =
    QStringLiteral("Debe indicar la fecha ejercido con el que se ejercio el recibo oficial");
}  // namespace textos

}  // namespace provexa::recibos
