/*
 * Binds each grid to its ListaDocumentos and turns double-clicks into row moves between lists.
 */
#include "treasury/forms/rejilla_lista.h"

namespace provexa::pagos {

RejillaLista::RejillaLista(ListaDocumentos& lista, const QString& nombre, QWidget* padre)
    : catalogos::VistaRejilla(lista.Datos(), padre), lista_(lista)
{
    setObjectName(nombre);
    AplicaColumnas();
}

void EnlazaRejillasLista(RejillaLista* busqueda, RejillaLista* lista, bool devuelve)
{
    // Both handlers capture raw pointers to the pair, so neither grid may outlive the other while
    // it can be double-clicked.
    busqueda->alDobleClic = [busqueda, lista] {
        busqueda->Lista().PasaActualA(lista->Lista());
        return true;
    };
    lista->alDobleClic = [busqueda, lista, devuelve] {
        lista->Lista().QuitaActual(devuelve ? &busqueda->Lista() : nullptr);
        return true;
    };
}

}  // namespace provexa::pagos
