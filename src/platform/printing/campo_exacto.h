#pragma once
// A numeric field of a template for an exact fixed-point amount (see plantilla.h for how a
// number picture prints), apart so that callers of templates need not know it.

#include <QString>
#include <QtGlobal>

namespace provexa::impresion {

// One numeric field for `unidades` of 10^-`escala` (a Moneda is its ten-thousandths with 4):
// the text its exact decimal text prints, read without that text.
QString CampoNumericoExacto(qint64 unidades, int escala, const QString& imagen);

}  // namespace provexa::impresion
