#pragma once
// Pieces the filter windows of the stock listings share: the product-list field kept laid out by
// the product mask as it is typed, and a list field that takes keys chosen in a catalogue.

#include <QString>
#include <QVariantList>

class QWidget;

namespace provexa::controles {
class sText;
}

namespace provexa::listados {

// The product-list field's key filter (see FiltraTeclaCodigos), with the company's code kind.
void ConectaListaCodigos(controles::sText* campo);

// A catalogue a list field searches.
struct CatalogoListado {
    QString titulo, tabla, clave, nombre;
    int largoClave = 0;
    QString filtro;
    QVariantList valores;
};

// Opens the catalogue search; a key chosen is appended to the field (after a "," when it holds
// something), which then takes the focus with the cursor at its end. Nothing chosen: unchanged.
void AgregaDeCatalogo(QWidget* padre, controles::sText* campo, const CatalogoListado& catalogo);

// The catalogues of the list fields: products (keys as long as the company's product mask + 1),
// warehouses, and origins/destinations under the window's title.
CatalogoListado CatalogoProductos();
CatalogoListado CatalogoAlmacenes();
CatalogoListado CatalogoDestinos(const QString& titulo);

}  // namespace provexa::listados
