#pragma once
// What the folio payouts (factoring chains and their payments) share when they save or cancel:
// the transaction under the payout turn, the folio proposed, the folio kept or re-chosen inside
// the saving transaction, the note that tells the user of a re-chosen folio, their detail rows
// written a hundred to a statement and read back.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "platform/sql/transaccion.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/pagos/rejilla_documentos.h"

namespace provexa::pagos {

// The header table of a payout and its folio column (names of this program, never typed).
struct TablaFolioPago {
    QString tabla;
    QString folio;
};

// The transaction of a payout's save or cancellation: a transaction guard begun with the payout
// turn taken (so the live checks made inside it see every payout saved before). What is not
// confirmed is rolled back when it ends.
class TransaccionPago {
public:
    explicit TransaccionPago(const ConexionRef& con);
    TransaccionPago(const TransaccionPago&) = delete;
    TransaccionPago& operator=(const TransaccionPago&) = delete;

    // False when it could not begin or take the turn (reported).
    bool Abierta() const { return turno_ && t_.Abierta(); }
    explicit operator bool() const { return Abierta(); }
    // Reports the connection's errors (ManejaErrorBD) and rolls back.
    void Falla();
    // Rolls back without a report: a refusal the caller tells.
    void Deshace() { t_.Deshace(); }
    // Commits; a failed commit is reported as Falla. True when committed.
    bool Confirma();

private:
    ConexionRef con_;
    sql::Transaccion t_;
    bool turno_ = false;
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

// --- Numbered lists of documents (factoring chains, cash-office dispatches) ---

// A payout that is a numbered list of documents on a date: its header and detail tables and the
// prefixes of their columns (header: Folio, Fecha, Estatus and the further dates; detail:
// Folio, TipoDoc, FolioDoc, Beneficiario, CtaProveedor, Total, Estatus, Referencia, Anio), the
// live payouts its documents are checked against, its audit entries and Cancelar's texts.
struct ListaDocumentosPago {
    QString cabeza;
    QString prefijoCabeza;
    QString detalle;
    QString prefijoDetalle;
    QStringList fechasExtra;  // further date columns of the header, in their order
    std::vector<PagoRetenedor> ordenVigentes;
    int moduloBitacora = 0;
    QString bitacora;  // the audit text before the folio ("Cadena productiva No.: ")
    QString otro;      // what took a folio, in the note ("otra cadena productiva")
    QString titulo, pregunta1, pregunta2, pagada, cancelada;
};

struct ListaPagoGuardada {
    QDate fecha;
    std::vector<QDate> fechasExtra;
    QString estatus;  // 'G', 'P' (a document of it paid) or 'B'
    int64_t version = 0;
    std::vector<RenglonDocumento> documentos;  // in the order of their key
};
// The stored list of the folio; nothing when there is none (`ok` false after a reported failure).
std::optional<ListaPagoGuardada> LeeListaDocumentosPago(const ConexionRef& con, const ListaDocumentosPago& l,
                                                        int32_t folio, bool& ok);

struct ResultadoListaPago {
    enum class Estado { Guardada, Rechazada, Falla };
    Estado estado = Estado::Falla;
    QString mensaje;  // Rechazada: a document taken by another payout; Guardada: the note of a re-chosen folio
};
// Saves a new list in one transaction under the payout turn: the folio given, or the highest + 1
// when another workstation took it; each document checked again against the live payouts;
// header 'G' with its dates, its documents, the audit entry. Nothing is stored on a refusal or
// a failure (reported). `folio` becomes the folio stored.
ResultadoListaPago GuardaListaDocumentosPago(const ConexionRef& con, long usuario, const ListaDocumentosPago& l, int32_t& folio,
                                             const QDate& fecha, const std::vector<QDate>& fechasExtra,
                                             const std::vector<RenglonDocumento>& documentos, const QString& textoTotal);

// Cancelar: asks the two questions, then in one transaction turns the list loaded at `version`
// from 'G' to 'B' with its audit entry; a list with a paid document is refused. Shows the
// outcome; true when cancelled.
bool CancelaListaDocumentosPago(const ConexionRef& con, long usuario, const ListaDocumentosPago& l, int32_t folio, int64_t version,
                                const QString& textoTotal);

}  // namespace provexa::pagos
