#pragma once
// Pieces the filter windows of the stock listings share: the product-list field kept laid out by
// the product mask as it is typed, and a list field that takes keys chosen in a catalogue.

#include <QString>
#include <QVariantList>
#include <array>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "inventory/listings/listado_stock.h"

class QLabel;
class QObject;
class QRadioButton;
class QWidget;

namespace provexa::controles {
class sFrame;
class sText;
}

namespace provexa::listados {

// A list field of a filter window: its index in sText1, its caption and its help line.
struct CampoListado {
    int indice;
    const char* etiqueta;
    const char* ayuda;
};

// The help lines of the list fields the listing windows share.
inline constexpr char kAyudaListaDestinos[] =
    "Teclee la clave o rango de claves de Tipos de Origenes/Destinos. Numérico hasta 999 VACIO para indicar TODOS. <F3> "
    "Catálogo";
inline constexpr char kAyudaListaAlmacenes[] =
    "Teclee la clave o rango de claves de Almacenes. Numérico hasta 999 VACIO para indicar TODOS. <F3> Catálogo";
inline constexpr char kAyudaListaProductos[] =
    "Teclee el codigo o rango de codigos de Productos. Alfanumerico hasta 24 caracteres, VACIO para indicar TODOS. <F3> "
    "Catálogo";
inline constexpr char kAyudaListaFolios[] =
    "Teclee el folio o rango de Folios. Numérico hasta 9999999 Vacio para indicar TODOS.";

// The period's date field sText1(`indice`): 5 the first day, 6 the last.
controles::sText* CreaFechaListado(QWidget* padre, int indice);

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

// A list field of a filter window and the filter's list it fills.
struct ListaDeFiltro {
    controles::sText* campo;
    QString FiltroListado::*lista;
};

// What every listing window reads the same way: the period (an empty date field, read as a
// date before 1900, is no date), the lists, the status, the grouping and the order.
void LeeFiltroComun(FiltroListado& f, const controles::sText* inicial, const controles::sText* final_,
                    const std::vector<ListaDeFiltro>& listas, const std::array<QRadioButton*, 3>& estatus,
                    const std::array<QRadioButton*, 6>& agrupa, const std::array<QRadioButton*, 6>& orden);

// The status frame "Filtro:" of a listing window: the options optEstatus(0) to (2), each with its
// caption ("Procesados", "Eliminados", "Sin Procesar") in the label lblModo(i) beside it, on a
// grid of two columns. `vigia` gets the labels' events, to hand their clicks to ClicModo.
controles::sFrame* CreaMarcoEstatus(QWidget* padre, std::array<QRadioButton*, 3>& opciones,
                                    std::array<QLabel*, 3>& etiquetas, QObject* vigia);
// A click on a lblModo label selects its option and gives it the focus. True when `objeto` is
// one of the labels (the click is then taken).
bool ClicModo(const QObject* objeto, const std::array<QLabel*, 3>& etiquetas,
              const std::array<QRadioButton*, 3>& opciones);

// Runs the listing, writes the lists back as it applied them (also when a missing date stopped
// it) and puts the focus on a missing date.
using ListadoStock = FinListado (*)(const ContextoSesion&, FiltroListado&);
void CorreListado(ListadoStock listado, FiltroListado f, const std::vector<ListaDeFiltro>& listas,
                  controles::sText* inicial, controles::sText* final_);

}  // namespace provexa::listados
