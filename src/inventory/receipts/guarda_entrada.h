#pragma once
// Saving and cancelling a purchase receipt, each one transaction: the header, the lines, the
// received and pending quantities of the order lines, the invoices, the order's status and the
// audit entry. The order counters move by single-statement increments from what is stored, so a
// receipt saved again first gives back what it had taken, and two workstations receiving the
// same order at once add up. A receipt changed, posted or cancelled elsewhere since it was
// loaded is refused, writing nothing.

#include <QString>
#include <optional>

#include "core/condiciones.h"
#include "core/sesion.h"
#include "inventory/receipts/documento_entrada.h"
#include "inventory/receipts/entrada_compra.h"
#include "inventory/receipts/facturas_entrada.h"

namespace provexa::entradas {

enum class FinGuardado {
    Hecho,
    Modificada,  // changed, posted or cancelled elsewhere since the load (nothing written)
    Falla,       // the database failed (errors on the connection; nothing written)
    Excede,      // an amount does not fit its column (told, naming the line or the total; nothing written)
    Registrada   // a cancel refused: an entry booked the receipt, or the accounting database could not
                 // be read to know (told; nothing written)
};

struct ResultadoGuardado {
    FinGuardado fin = FinGuardado::Falla;
    int32_t folio = 0;          // the folio saved (a new receipt's may have moved up)
    bool folioMovido = false;   // another workstation saved the folio shown meanwhile
    int renglonExcedido = 0;    // Excede: the line (1 on) past its column; 0: a total
    std::vector<size_t> costosNuevos;  // Hecho: the rows whose unit cost the save worked out again
};

// The key of a stored receipt header of the company.
CondicionSQL LlaveEntrada(int empresa, int32_t folio);

// The audit text of the receipt's content (" con Renglones = " ...).
QString DatosBITdeEXC(const DocumentoEntrada& d);

// Every line's warehouse is one the user may work in (the refusal is shown).
bool AlmacenesDelUsuario(const EntradaCompra& e);

// Saves the receipt of company `empresa` (op 3), the audit entry user `usuario`'s. `nueva`: the header is inserted under a folio chosen inside the
// transaction (the one shown, or the highest + 1 when it was taken meanwhile). With
// PAR_CapturaFacturas the receipt's invoices are written again from `facturas`. A line or a total
// that does not fit its column (a unit cost worked out included) is refused and told. On success the
// receipt takes the folio, the unit costs of its lines (their rows in `costosNuevos`), the order
// lines they moved and its new version. A document with a figure past its column (FueraDeColumna,
// a figure typed so included) is refused first, naming the line or the total.
ResultadoGuardado GuardaEntrada(sql::Conexion& con, int empresa, long usuario, DocumentoEntrada& d, bool nueva,
                                const FacturasEntrada& facturas);

// Cancels the stored receipt of company `empresa`, the entries booked read on the accounting
// connection `contable` as it is (op 4 after its questions): 'B' only where it is not 'B' yet, the
// quantities given back to the order, its invoices 'B', the order's status, the kardex of its
// products rebuilt and user `usuario`'s audit entry. A receipt that a day's entry booked, that a run has
// claimed, or that a live paid mark of its order records is refused with a message naming the
// entry (Registrada), as is one whose entry the accounting database holds though the run died
// before marking it (see accountinglink/poliza_de_documento.h).
FinGuardado CancelaEntrada(sql::Conexion& con, const ConexionRef& contable, int empresa, long usuario,
                           const EntradaCompra& e);

// The cancel button's steps before op 4: the user's warehouse on every line, the confirmation,
// the process date `fechaProceso` (a receipt dated before it only offers to move it) and the
// supervisor password. True when the receipt may be cancelled.
bool ConfirmaBajaEntrada(const EntradaCompra& e, const QDate& fechaProceso);

// The order counters of the receipt's stored lines given back to its order: DEC_Cantidad leaves
// DOC_CantEntrada and returns to DOC_CantSaldo of each line's own order line. One statement.
bool ActualizaRestantesOC(sql::Conexion& con, int empresa, int32_t folio);

// The order's status from its lines: 'T' when no line with an amount has more than 0.001
// pending, 'P' when something was received, '' otherwise. A cancelled order keeps its 'C'.
bool ActualizaEstatusOrden(sql::Conexion& con, int32_t orden);

// The kind under which the daily receipts entry records what it books.
inline const QString kOrigenPolizaEntradas = QStringLiteral("ENTRADAS");

namespace textos {
QString PreguntaBajaEntrada(const QString& folio);
inline const QString kEnLugarDeBajaEntrada = QStringLiteral(
    "Para regresar la mercancía registre una salida en Otras Entradas/Salidas y corrija la póliza en Vantrel.");
inline const QString kClaveBaja =
    QStringLiteral("Para eliminar un documento debe ingresar la contraseña del supervisor de almacenes");
inline const QString kSinUnidades =
    QStringLiteral("NO se capturaron unidades de entrada, Desea eliminar los Movimientos?....");
inline const QString kBitacoraAlta = QStringLiteral("Entrada - Alta - Folio: ");
inline const QString kBitacoraCambio = QStringLiteral("Entrada - Cambio - Folio: ");
inline const QString kBitacoraBaja = QStringLiteral("Entrada - Baja - Folio: ");
}  // namespace textos

}  // namespace provexa::entradas
