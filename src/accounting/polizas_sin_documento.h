#pragma once
// What the accounting database still holds for documents the company database no longer has.
// When the company database is put back to an older copy, the entries the daily runs wrote since
// stay in accounting, and the copy may not have the documents they booked (or has them
// cancelled): only the accountant can reverse such an entry, in Vantrel. They are found from the
// document keys that the kinds marking what they book record with each entry (ORIGENPOL), each
// day's keys checked against the company database by the kind's own test of a gone document.
// The kinds that mark nothing record no documents and are not read; an entry deleted in Vantrel
// already is not named.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "accounting/corrida_polizas.h"
#include "accountinglink/poliza_diario.h"
#include "core/valores.h"

namespace provexa {

struct PolizaSinDocumento {
    QString clase;  // the kind as the user knows it ("Recibos Oficiales")
    PolizaAsentada poliza;
    Moneda importe;          // its debits as accounting holds them now
    QStringList documentos;  // the documents it booked that the company does not have
};

// Those entries, by day and number, read on `cx` (both connections open). Nothing after a
// failed read (the errors are on the connection that failed); none when the accounting
// database has no record of sources.
std::optional<std::vector<PolizaSinDocumento>> PolizasSinDocumento(const ConexionesPoliza& cx);

namespace textos_polizas_sin_documento {
// The list, one line per entry: "- Recibos Oficiales D-10 del 26/04/2026 por 100.00 (documentos 7000)".
QString Lista(const std::vector<PolizaSinDocumento>& polizas);
// Before the list, at the end of a restore.
inline const QString kEncabezado = QStringLiteral(
    "Contabilidad conserva pólizas de documentos que esta base de datos ya no tiene (se generaron después del "
    "respaldo, o sus documentos están cancelados). Debe cancelarlas en Vantrel:");
}  // namespace textos_polizas_sin_documento

}  // namespace provexa
