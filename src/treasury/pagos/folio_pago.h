#pragma once
// What the folio payouts (factoring chains and their payments) share when they save or cancel:
// the transaction under the payout turn, the folio proposed, the folio kept or re-chosen inside
// the saving transaction, the note that tells the user of a re-chosen folio, their detail rows
// written a hundred to a statement and read back.

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/pagos/rejilla_documentos.h"

namespace provexa::pagos {

// The header table of a payout and its folio column (names of this program, never typed).
struct TablaFolioPago {
    QString tabla;
    QString folio;
};

// The transaction of a payout's save or cancellation, begun with the payout turn taken (so the
// live checks made inside it see every payout saved before). What is not confirmed is rolled
// back when it ends.
class TransaccionPago {
public:
    explicit TransaccionPago(const ConexionRef& con);
    ~TransaccionPago();
    TransaccionPago(const TransaccionPago&) = delete;
    TransaccionPago& operator=(const TransaccionPago&) = delete;

    // False when it could not begin (reported).
    bool Abierta() const { return abierta_; }
    // Reports the connection's errors (ManejaErrorBD) and rolls back.
    void Falla();
    // Rolls back without a report: a refusal the caller tells.
    void Deshace();
    // Commits; a failed commit is reported as Falla. True when committed.
    bool Confirma();

private:
    ConexionRef con_;
    bool abierta_ = false;
};

// The highest folio + 1 (1 when none; 0 after a reported failure).
int32_t SiguienteFolioPago(const ConexionRef& con, const TablaFolioPago& t);

// Inside the saving transaction, after the payout turn: `folio` when no payout has it, else the
// highest + 1; nothing after a failure (errors on the connection).
std::optional<int32_t> FolioLibrePago(sql::Conexion& con, const TablaFolioPago& t, int32_t folio);

// Told after a save whose folio another workstation took meanwhile; empty when it was kept.
// `documento` names what took it ("otra cadena productiva").
QString NotaFolioTomadoPago(int32_t tecleado, int32_t guardado, const QString& documento);

// Inserts the rows (each as many values as `columnas` names) into `tabla`, a hundred a
// statement; false after a failure (errors on the connection).
bool InsertaRenglonesPago(sql::Conexion& con, const QString& tabla, const QStringList& columnas,
                          const std::vector<QVariantList>& filas);

// The document rows of a stored payout, from a statement whose first columns are kind, year,
// key, document folio, name and amount, and (`conCuenta`) the supplier account.
std::vector<RenglonDocumento> RenglonesDocumentoPago(sql::Recordset& rs, bool conCuenta);

// The documents of the grid rows as the live checks and the paid marks take them.
std::vector<DocumentoAPagar> DocumentosAPagarDe(const std::vector<RenglonDocumento>& renglones);

}  // namespace provexa::pagos
