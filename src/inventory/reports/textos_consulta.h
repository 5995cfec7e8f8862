#pragma once
// How the stock enquiry writes its values in its cells.

#include <QString>
#include <QVariant>

#include "core/valores.h"

namespace provexa::inventario {

// A quantity as read: its decimals without trailing zeros ("2.5", "10").
QString TextoCantidad(Moneda m);
// An amount by a number picture ("###,###,###.00").
QString TextoImporte(Moneda m, const QString& imagen);
// The enquiry's title, for its notices.
inline const QString kTituloConsultaInv = QStringLiteral("Consulta de Inventarios");
// A date as dd/MM/yyyy; empty for Null.
QString FechaCorta(const QVariant& v);

}  // namespace provexa::inventario
