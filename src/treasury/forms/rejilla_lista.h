#pragma once
// The grids of a list-building window on screen: a search grid and the list being built, each
// a read-only view of its ListaDocumentos with the columns it defines. A double-click on a
// search row moves it into the list; a double-click on a list row asks the host's question and
// removes it.

#include "catalogs/forms/vista_rejilla.h"
#include "treasury/pagos/lista_documentos.h"

namespace provexa::pagos {

class RejillaLista final : public catalogos::VistaRejilla {
    Q_OBJECT
public:
    RejillaLista(ListaDocumentos& lista, const QString& nombre, QWidget* padre = nullptr);
    ListaDocumentos& Lista() const { return lista_; }

private:
    ListaDocumentos& lista_;
};

// Wires the double-clicks of the pair; with `devuelve` a row leaving the list goes back into
// the search grid.
void EnlazaRejillasLista(RejillaLista* busqueda, RejillaLista* lista, bool devuelve = false);

}  // namespace provexa::pagos
