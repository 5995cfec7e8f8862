#pragma once
// The journal entry of a payout (a cheque or transfer, a factoring-chain payment, a cash-office
// replenishment) in the accounting database. The payout's procedure on the company database
// gives the lines.
//
// Generar books a stored payout in one order across the two databases (no transaction spans
// both), three commits in all:
//   1. the payout is saved and committed first, with the marks of what it pays (its folio is
//      then its own for good): the payout is the claim, and a second payout of the same
//      documents is refused from here on;
//   2. Generar's company transaction begins and re-reads the payout's state and version under its
//      row lock (FOR UPDATE; on SQLite the writing transaction itself), refusing a cancelled or
//      changed one; a cancel or another Generar of the payout waits here until step 3 ends;
//   3. the accounting transaction writes the entry with the source key (kind, folio), its number
//      taken by the writer under the type's lock from the number stored on the payout; when the
//      writer gave another number, the payout and its marks take it inside the company
//      transaction; the accounting side commits, then the company side.
// What each crash point leaves:
//   - before step 1 commits: nothing (the window still holds the payout);
//   - between steps 1 and 3's accounting commit: the payout stored without an entry; the next
//     Generar books it; a cancel then finds no entry under its source key and names none;
//   - between the accounting and the company commit: an entry whose source key the next Generar
//     finds (it writes the number on the payout and its marks, the one the entry has in Vantrel
//     now, and books nothing twice; an entry cancelled there since is written again). The
//     payout's version is unchanged, so a window loaded before may still cancel it: the cancel
//     is the payout's own choice (a payout is cancelled with its entry left standing, and the
//     user cancels the entry in the accounting product), and it names the entry found under the
//     source key, whose number may differ from the one stored on the payout
//     (CancelarPolizaDelPago). A Generar after that cancel refuses the cancelled payout.
// A payout is never edited once stored (Generar only books it), so no stale save can change what
// its entry booked.

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "accountinglink/poliza_de_documento.h"
#include "accountinglink/poliza_diario.h"
#include "core/sesion.h"

namespace provexa {

// What the payout's window holds when its entry is written.
struct DatosPolizaPago {
    QString tipo;          // journal type letter
    int32_t numero = 0;    // journal number
    int32_t usuario = 0;   // accounting user number
    QDate fecha;           // the payout's date
    QDate escrita;         // the workstation's date
    QString concepto;      // header pieces 1 to 10
    QString beneficiario;  // header pieces 11 to 20, only when not blank
    bool transferencia = false;  // PCONCILIA '1' on every row, else '0'
    bool paraAbono = false;      // PDH '1' on the beneficiary's rows ("Para abono en cuenta del beneficiario")
    int moduloBitacora = 0;      // the audit entry written after the entry (action 4)
    QString textoBitacora;
    long usuarioBitacora = 0;    // the work's user, the audit entry's own
};

// The stored payout an entry books, as Generar re-reads it.
struct PagoGuardado {
    QString clase;           // ORIGENPOL.OCLASE of its entries
    QString titulo;          // the window's title, for the stale-document message
    QString tabla;           // its header table, keyed by `columnaFolio`
    QString columnaFolio;
    QString columnaEstatus;  // 'B': cancelled
    QString columnaNumero;   // the journal number stored on it
    // The version the window loaded; none right after this workstation's own save (its state is
    // still checked).
    std::optional<int64_t> version;
    // The payout's marks take `numero` (the entry's, when the writer gave another number than
    // the one stored); on the company's connection inside Generar's transaction.
    std::function<bool(sql::Conexion&, int32_t numero)> renumera;
};

// Runs `procedimiento` (folio) on the company connection `con`, then writes the entry on the
// accounting connection `contable` the caller holds open (not open: nothing is written, a company
// without accounting database is told so), then the audit entry on `con`. Without `pago`: with the number of
// `datos` exactly. With it: in the order of the header, from the number stored on the payout
// (Asentada: an entry an earlier Generar committed was completed; `numero` is the entry's
// either way). Failures have been reported (ManejaErrorBD, the accounting-link message, the
// stale-document message) when Falla comes back; the window shows the other outcomes' messages
// (textos_poliza_pago).
ResultadoPoliza EscribePolizaPago(const ConexionRef& con, const ConexionRef& contable, const QString& procedimiento,
                                  int32_t folio, const DatosPolizaPago& datos, const PagoGuardado* pago = nullptr);

// CON_SP_PolizaCheques (cheque folio): the lines of a cheque's entry.
void RegistraProcedimientosPolizaPago();

// Test seam: when set, called between the accounting commit and the company commit of Generar
// of a stored payout; false stands for a workstation that dies there (the company transaction is
// dropped, Generar ends without a word).
inline std::function<bool()> gEntreConfirmacionesPago;

// The message of a cancelled payout: `texto`, then the entry to cancel when there is one.
inline QString ConAvisoDePoliza(const QString& texto, const QString& aviso)
{
    return aviso.isEmpty() ? texto : texto + QStringLiteral("\n\n") + aviso;
}

namespace textos_poliza_pago {
inline const QString kYaExiste = QStringLiteral("Ya existe la póliza. No se genero. Verifique...");
// The number stored on the payout was taken meanwhile: the entry took the next free one.
inline const QString kOtroNumero = QStringLiteral("La póliza %1 ya existía; se generó con el número %2.");
}  // namespace textos_poliza_pago

}  // namespace provexa
