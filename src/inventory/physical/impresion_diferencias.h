#pragma once
// The printout of a differences run: one line per work row of the warehouse with its
// theoretical and physical existence, the difference, the unit cost and the amount, grouped by
// product line and sub-line with their totals and a general total.

#include <QDate>

#include "inventory/physical/diferencias_fisico.h"

namespace provexa::conteo {

enum class ResultadoImpresion {
    Impreso,
    SinRenglones,  // the listing is empty: nothing printed
    Fallo,         // a statement failed (errors on the connection)
};

// The report title for the option and date.
QString TituloDiferencias(OpcionDiferencias opcion, const QDate& fecha);

// Prints the listing of the option (orden 0 by description, 1 by code) on gImpresora.
ResultadoImpresion ImprimeDiferencias(sql::Conexion& con, int empresa, int almacen, OpcionDiferencias opcion, int orden,
                                      const QDate& fecha);

}  // namespace provexa::conteo
