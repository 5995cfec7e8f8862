#pragma once
// The stock document headers as the kardex regeneration reads them (purchase receipts, other
// entries and exits, requisitions, requisition returns), of one company: the
// range of their dates and the documents still captured, with the printed list of these.

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa::inventario {

// The dates of the stock documents of company `empresa` that are not cancelled: the first
// and the last; each is today when there is none. Nothing when the statement failed.
struct RangoFechas {
    QDate inicio;
    QDate fin;
};
std::optional<RangoFechas> RangoRegeneracion(sql::Conexion& con, int empresa);

// One captured (not yet processed) stock document of a company.
struct DocumentoSinProcesar {
    int almacen = 0;  // 0 on purchase receipts, whose warehouse is on their lines
    long folio = 0;
    QDate fecha;
    QString tipo;     // kind of document, as the list prints it
};
// By warehouse, the latest first. Nothing when the statement failed.
std::optional<std::vector<DocumentoSinProcesar>> DocumentosSinProcesar(sql::Conexion& con, int empresa);
// The printed list "Documentos sin procesar al ..." with its total; `conAlmacen` false leaves
// out the warehouse column (the journal entries' list of a date range).
bool ImprimeDocumentosSinProcesar(const std::vector<DocumentoSinProcesar>& documentos, bool conAlmacen = true);

}  // namespace provexa::inventario
