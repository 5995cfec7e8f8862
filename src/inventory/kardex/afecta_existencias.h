#pragma once
// Posting a stock document: its lines become kardex rows and move the balance rows of their
// products, through the one rule of PasoKardex, inside one transaction.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "inventory/kardex/compras_existencias.h"
#include "inventory/kardex/descriptor_documento.h"
#include "inventory/kardex/plegado_kardex.h"

namespace provexa {

// One document to post: its kind, the values of its key (descriptor's `llave`, company first)
// and the processing moment, which the header and every kardex row record.
struct DocumentoStock {
    const DescriptorDocumentoStock* descriptor = nullptr;
    QVariantList llave;
    QDateTime momento;
    // For a kind whose exits must be covered by the stock (checked before the processing only
    // as advice): when set, the exits of each product and warehouse are compared with the
    // existence read under the posting's lock, and when it no longer covers them the posting
    // fails (Fallido) and the products lacking stock are listed here, in line order.
    QStringList* sinExistencia = nullptr;
    // A purchase receipt's lines as the purchase columns of the balance rows record them: added
    // to the rows its lines move, in the same write.
    const std::vector<CompraSaldo>* compras = nullptr;
};

enum class ResultadoStock {
    Procesado,   // posted and marked 'A'
    Silencioso,  // not posted: missing, already posted or cancelled (nothing to say)
    Fallido,     // not posted: a statement failed (errors on the connection) or the document is wrong
};

// Posts the document inside the caller's transaction: claims the header (status 'A' and the
// moment, only while it is neither 'A' nor 'B'), moves the balance rows and writes the kardex
// rows of its lines in line order. Lines of product code 0 move nothing; a line of warehouse 0
// fails the document. A document dated before movements already recorded for its products
// recomputes them from its date. On Silencioso or Fallido the caller rolls back.
ResultadoStock AfectaExistencias(sql::Conexion& con, const DocumentoStock& documento);

// What a kind of document does besides the stock, in the posting's transaction: `antes` before
// the claim (say, the figures of its lines that the descriptor's select reads), `despues` after
// the balance and kardex rows. A step that returns false rolls everything back.
struct PasosDocumentoStock {
    std::function<bool(sql::Conexion&)> antes;
    std::function<bool(sql::Conexion&)> despues;
};

// The whole processing: one transaction around AfectaExistencias and the document's steps, the
// audit entry under `usuario` (the descriptor's module, action 5, its text, the folio and
// `detalleBitacora`; in a savepoint, so its failure is shown and does not undo the processing)
// and the commit. Nothing of a silent or failed processing remains; nothing is shown.
ResultadoStock ProcesaDocumentoStock(const ConexionRef& con, long usuario, const DocumentoStock& documento,
                                     const QString& folioBitacora, const QString& detalleBitacora = {},
                                     const PasosDocumentoStock& pasos = {});

// Cancelling a document in one transaction: the header becomes 'B' (only when it is not
// already), `devoluciones` gives back what the document took elsewhere (it may be empty), the
// balances and kardex of its products are computed again without it when it was posted, and
// the audit entry (action 2, under `usuario`) is written (none for module 0). A failure anywhere
// leaves everything as it was. False when the document was already cancelled or missing, or
// when something failed.
bool CancelaDocumentoStock(const ConexionRef& con, long usuario, const DocumentoStock& documento,
                           const std::function<bool()>& devoluciones, int modulo, const QString& textoBitacora);

// A stored NUMERIC(18,4) total that is added to and written back whole, read exactly: the
// column as a SELECT names it (the server gives its decimals as floating point, which keeps
// some 15 of the 18 figures a column holds, and is asked for whole ten-thousandths instead;
// SQLite holds them as floating point already), and the value read from it; none when SQLite
// holds more than the column's type (SQLite stores any number), which no sum may write over.
QString ColumnaTotalExacta(const char* columna, sql::Motor motor);
std::optional<Moneda> LeeTotalGuardado(const QVariant& v, bool sqlite);
// Records `mensaje` (an amount that does not fit its column, named) as the failure of the
// statement the posting was about to run, which the posting's rollback then reports; false.
bool RechazaNoCabe(sql::Conexion& con, const QString& mensaje);
// The same for a balance figure of `producto` (a stock, a cost, a value, a period's sum).
bool SaldoNoCabe(sql::Conexion& con, const QString& producto);
// Whether every figure of a kardex row the fold computed fits its column (and, for a count, its
// difference at the cost): SQLite would store them as they came.
bool KardexCabe(const KardexCalculado& k);
// The same for a balance row the fold left: its state (and its value, cost times existence)
// and its last costs and count.
bool SaldoCabe(const FilaSaldo& f);

// The message of a failed processing.
inline const QString kErrorProcesoStock = QStringLiteral(
    "Ocurrió un error en la transacción de guardado de información\nNo se llevó a cabo la inserción, favor de verificar");

}  // namespace provexa
