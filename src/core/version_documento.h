#pragma once
// Stale saves. A document header carries a row version (column VersionFila): every write of the
// row adds one to it, the save of a whole document as well as a statement that changes one field
// of it (an authorisation, a mark, a conclusion, a number), and a write of a document's lines
// counts as a write of its header. A form remembers the version it loaded; inside the saving
// transaction it claims the row with that version, so a workstation that loaded the document
// before another one changed it is refused instead of writing the old values back.
//
// A version column was chosen over comparing the loaded values of the written columns: the
// document engine writes every header column, so the condition would compare dozens of values
// of every kind (amounts, dates, texts with trailing blanks, Nulls) alike on both engines, and a
// change of the lines alone would go unseen.

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/condiciones.h"
#include "platform/sql/conexion.h"

namespace provexa {

inline const QString kColumnaVersion = QStringLiteral("VersionFila");
inline const QString kDocumentoModificado =
    QStringLiteral("El documento fue modificado en otra estación desde que lo abrió; vuelva a cargarlo.");
inline const QString kTituloDocumentoModificado = QStringLiteral("Documento modificado");

// The version a new header row starts at: a number no earlier row of that key is likely to
// have had, so a form that loaded a document since deleted cannot claim a new document that
// took its folio.
int64_t VersionInicial();

// The set item of a statement that changes a stored header outside its form:
// "VersionFila = VersionFila + 1".
QString SumaVersion();

enum class ReclamoVersion {
    Hecho,       // the row had the version expected and now has the next one
    Modificado,  // the row changed since it was loaded (the error is on the connection)
    NoExiste,    // no row has the key
    Falla        // the database failed (errors on the connection)
};

// Inside the caller's open transaction, claims the row of `tabla` that `llave` selects: when it
// still holds version `esperada`, its version goes up by one and it stays locked until the
// caller ends the transaction. Without an expected version (a row the caller never read) the
// version goes up whatever it was. Used by every save of a whole document, also by saves that
// write their own statements.
ReclamoVersion ReclamaVersion(sql::Conexion& con, const QString& tabla, const CondicionSQL& llave,
                              std::optional<int64_t> esperada);

// The version the row of `tabla` that `llave` selects holds now; nothing when no row has the key
// or the read failed (`ok` false, errors on the connection).
std::optional<int64_t> LeeVersion(sql::Conexion& con, const QString& tabla, const CondicionSQL& llave, bool& ok);

// Records on the connection that a write found its row changed by another workstation: for a
// statement whose condition states the status it expects and that changed no row.
void RegistraDocumentoModificado(sql::Conexion& con);
// Runs `sentencia`, which states in its condition the status each of `esperadas` rows must
// still hold: all of them change, or it is a stale write (registered as above) and false.
bool CambiaTodasOModificado(sql::Conexion& con, const QString& sentencia, const QVariantList& valores,
                            qsizetype esperadas);
// Whether a failure was a refused stale write.
bool EsDocumentoModificado(const QList<sql::ErrorBD>& errores);
// Tells the user the document changed at another workstation.
void AvisaDocumentoModificado(const QString& titulo = kTituloDocumentoModificado);

}  // namespace provexa
