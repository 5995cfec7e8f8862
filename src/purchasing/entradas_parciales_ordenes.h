#pragma once
// Orders with partial receipts: the deliveries recorded for orders paid delivery by delivery,
// of one order or of all, each with the receipt that brought it; a total per order with more
// than one delivery and a general total.

#include "core/condiciones.h"
#include "core/sesion.h"
#include "purchasing/cabeza_reportes_ordenes.h"

namespace provexa::compras {

inline const QString kTituloEntradasParciales = QStringLiteral("Orden de Compra con Entradas Parciales");

// The deliveries of the order (every order for a folio of 0 or below) whose receipt exists, by
// order and delivery number.
CondicionSQL ConsultaEntradasParciales(int folio);

FinReporteOrdenes ImprimeEntradasParciales(const ConexionRef& con, int folio);

}  // namespace provexa::compras
