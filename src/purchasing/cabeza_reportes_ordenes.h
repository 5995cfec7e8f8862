#pragma once
// What the purchase-order reports share: how a print run ends, and the opening of the printout
// (company, title, the date and time lines, a blank line, the column head and its rule).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/valores.h"

namespace provexa::compras {

enum class FinReporteOrdenes { Impreso, SinDatos, Falla };

// Opens the document on the report printer with the title (style 2) and the running head.
void IniciaReporteOrdenes(const QString& titulo, const QString& columnas, const QString& regla);
// The same with the head lines that follow the date and time given in order.
void IniciaReporteOrdenes(const QString& titulo, const QStringList& encabezados);

// A date column as the order reports print it: DD/MM/YYYY.
QString FechaReporteOrdenes(const QVariant& valor);

// The rule over the amount column (116 to 129, margin included) and the total under it with
// its label at 91 to 114, in bold when asked.
void ImprimeTotalOrdenes(const QString& etiqueta, const Moneda& total, bool negrita = false);
// The same for a sum that may not fit the money type: none prints the amount's field blank.
void ImprimeTotalOrdenes(const QString& etiqueta, const std::optional<Moneda>& total, bool negrita = false);

namespace textos {
inline const QString kSinInformacion = QStringLiteral("No se encontraron informacón con esos criterios, Verifique...");
}

}  // namespace provexa::compras
