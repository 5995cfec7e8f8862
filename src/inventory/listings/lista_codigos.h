#pragma once
// The product-list field of the listing filters: what the user types is kept as a list of
// codes, each laid out by the company's product mask, joined by the separators typed.

#include <QString>
#include <QStringList>
#include <optional>

namespace provexa::listados {

// Splits a typed list into its codes and the separator after each ("," "-" or "" at the end; a
// carriage return counts as the end), each code normalised silently by the product mask.
void SeparaListaCodigos(const QString& texto, QStringList& codigos, QStringList& separadores);

// The field's text after "," "-" or Enter was typed after `texto`: every code normalised,
// followed by its separator, up to the first empty code.
QString ReformateaListaCodigos(const QString& texto, QChar tecla);

// What a key typed into a product-list field does: whether the key goes on into the field, and
// the field's new text when the list was laid out again.
struct TeclaListaCodigos {
    bool acepta = true;
    std::optional<QString> texto;
};
// `texto` is the field's text, `tecla` the key's character code. Into an empty field every key
// goes. Then digits, Backspace, Esc and the blank go; letters only when codes are not
// `numericos`; "," "-" and Enter lay the list out again (Enter still goes on); the rest is dropped.
TeclaListaCodigos FiltraTeclaCodigos(const QString& texto, int tecla, bool numericos);

}  // namespace provexa::listados
