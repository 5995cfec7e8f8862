#pragma once
// The product-list field of the listing filters: what the user types is kept as a list of
// codes, each laid out by the company's product mask, joined by the separators typed.

#include <QString>
#include <QStringList>

namespace provexa::listados {

// Splits a typed list into its codes and the separator after each ("," "-" or "" at the end; a
// carriage return counts as the end), each code normalised silently by the product mask.
void SeparaListaCodigos(const QString& texto, QStringList& codigos, QStringList& separadores);

// The field's text after "," "-" or Enter was typed after `texto`: every code normalised,
// followed by its separator.
QString ReformateaListaCodigos(const QString& texto, QChar tecla);

}  // namespace provexa::listados
