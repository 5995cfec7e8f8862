#pragma once
// The printed product catalogue: products chosen by a list of codes and ranges and by eight
// optional key lists (supplier, location, grouper, the four classification levels, product
// type), in code or description order, optionally grouped by one of those criteria with a
// heading and a count per group, with one line per product ("Básicos") or three ("Todos"), on
// landscape pages.
//
// A product is printed once for each of its supplier links, each time with that link's
// supplier (a product without links once); every count counts a product once. Products whose
// group value is missing or empty make one group under the criterion's "Sin ..." text. Codes
// are compared and printed as they are stored (the company's segmented format).
//
// Nothing typed reaches the SQL text: every list becomes a condition with bound values.

#include <QChar>
#include <QString>
#include <array>
#include <functional>

#include "catalogs/impresion_comun.h"
#include "platform/sql/conexion.h"

namespace provexa::catalogos {

// The eight criteria, in the order of their fields.
enum CriterioProducto {
    kCritProveedor = 0,
    kCritUbicacion,
    kCritAgrupador,
    kCritNivel1,
    kCritNivel2,
    kCritNivel3,
    kCritNivel4,
    kCritTipo,
    kCriterios
};

struct FiltroCatalogoProductos {
    QString productos;  // list of product codes and ranges
    // The eight key lists (an unchecked criterion is empty).
    std::array<QString, kCriterios> criterios;
    bool alfabetico = false;
    bool todos = false;   // "Todos": three lines per product; else "Básicos", one
    int agrupar = -1;     // the criterion whose values group the products; -1 none
};

struct ResultadoCatalogoProductos {
    EstadoImpresion estado = EstadoImpresion::SinRegistros;
    // The criteria lists as the conditions read them (empty for an empty field).
    std::array<QString, kCriterios> criterios;
    int productos = 0;  // distinct products printed
    int lineas = 0;     // product rows printed (one per supplier link)
    bool cancelado = false;
    bool entregado = false;
};

// The criterion's text for the value "0" and for a missing group value: "Sin proveedor",
// "Sin Ubicacion", "Sin Producto Agrupador", "Sin " and a level name, "Sin Tipo De Producto".
QString TextoSinCriterio(int criterio);

// What a criterion's field shows in the headings: "TODOS" when it is blank, the criterion's
// "Sin ..." text for "0", else the first 25 characters of the list.
QString TextoEncabezadoCriterio(int criterio, const QString& normalizada);

// The three heading lines of the criteria, by the number of levels in use.
std::array<QString, 3> LineasCriterios(const std::array<QString, kCriterios>& textos, int niveles);
// The column heading line for the code width of the company's format and the levels in use.
QString LineaColumnas(int niveles);

// A list of product codes with every code in the stored format (ValidaCodigoSegmentado, silent,
// with the company's masks); ranges keep their "-", empty items are dropped.
QString FormateaListaCodigos(const QString& lista);

// The list-field rebuild done when "," "-" or Enter (13) is typed: `texto` (the field's text)
// trimmed, followed by `tecla`, cut at every separator; each element passed through `formato`
// and written back followed by its separator (nothing after Enter), up to the first empty
// element.
QString ReconstruyeLista(const QString& texto, QChar tecla, const std::function<QString(const QString&)>& formato);
// The format of a product-code element; of any other element: trimmed.
QString FormatoCodigoProducto(const QString& elemento);
QString FormatoElementoSimple(const QString& elemento);

// Prints the catalogue through gImpresora from `con`. An empty selection shows "Aviso: No
// se encontraron registros por mostrar" (title "Catálogo de Productos") and begins no job. A
// cancel in the printer ends the listing after the current group (or row, without grouping)
// with "** IMPRESION CANCELADA POR EL USUARIO **", and the total and the end of the job follow.
ResultadoCatalogoProductos ImprimeCatalogoProductos(const sql::ConexionRef& con, const FiltroCatalogoProductos& f);

}  // namespace provexa::catalogos
