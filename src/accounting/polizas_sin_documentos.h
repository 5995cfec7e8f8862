#pragma once
// The entries of a daily kind whose documents are gone: a document that an entry booked and that
// was later cancelled or removed from the company database (by an older version of the system,
// or outside it). Cancels no longer allow it (see budget/poliza_de_documento.h), but a company
// may hold such data already; every run of the kind reports them, by number, for the range it
// walked, so that the entries are corrected in the accounting product.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace provexa {

// The entries recorded in the accounting database under the kind `origen` for the days of
// [inicio, fin] whose documents are not all live in the company database, each as
// "D-12 06/04/2026: 1-15, 1-16" (the documents gone). A kind that books no documents of its own
// reports nothing. Nothing after a failure (reported). Reads on gConexion and on the accounting
// connection, which must be open.
std::optional<QStringList> PolizasSinDocumentos(const QString& origen, const QDate& inicio, const QDate& fin);

namespace textos_polizas {
// %1: one line per entry, as PolizasSinDocumentos gives them.
inline const QString kSinDocumentos = QStringLiteral(
    "Estas pólizas registran documentos que ya fueron cancelados o ya no existen; corríjalas en Vantrel:\n%1");
}  // namespace textos_polizas

}  // namespace provexa
