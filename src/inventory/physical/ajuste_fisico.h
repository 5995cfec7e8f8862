#pragma once
// The application of the count differences to the theoretical stock: every work row of the
// company (INV_InventarioFisico) whose count differs from the warehouse's existence at its date
// becomes a count adjustment (kardex kind 99) posted through the stock engine, so the warehouse
// takes the count at that date, all warehouses move by the difference, and movements dated
// after it stay. Then the documents the differences run read are marked applied and the work
// rows go. Everything happens in one transaction.

#include <QDateTime>

#include "inventory/kardex/descriptor_documento.h"
#include "platform/sql/conexion.h"

namespace provexa::conteo {

// The count adjustments of one company and warehouse as a stock document: its lines are the
// work rows with a difference at their date.
const DescriptorDocumentoStock& DescriptorAjusteFisico();

enum class ResultadoAjuste {
    Aplicado,
    SinMovimientos,  // no work row, or the counts changed since the differences run
    Rechazado,       // a warehouse the user may not use (told)
    Fallido,         // a statement failed (errors on the connection); nothing changed
};

struct AjusteFisico {
    ResultadoAjuste resultado = ResultadoAjuste::Fallido;
    int renglones = 0;  // work rows applied
};

// Applies every work row of the company, warehouse by warehouse, in one transaction.
AjusteFisico AjustaInventario(sql::Conexion& con, int empresa, const QDateTime& momento);

}  // namespace provexa::conteo
