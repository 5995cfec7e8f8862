#pragma once
// The printed lists of the small catalogues: currencies, tax types, genres, units, groupers,
// origins and destinations and warehouses (one routine over a description of each), the entry
// and exit types grouped by kind, the asset locations and the alternate budget items of the
// destinations. Each prints a title with the date, two heading lines repeated on every page, one
// line per row and the total, through gImpresora from `con`.
//
// Typed key lists ("1,3,5-12") become conditions with bound values; the reserved key-0 rows are
// left out (the locations list prints every row). The rows are read before the job begins, so a
// list with nothing to print begins no job.

#include <QString>
#include <QStringList>
#include <vector>

#include "catalogs/impresion_comun.h"
#include "platform/sql/conexion.h"

namespace provexa::catalogos {

// One printout window of the simple catalogues.
struct ImpresionCatalogo {
    enum class SinFilas { Aviso, Imprime, Nada };

    QString forma;           // window objectName
    QString titulo;          // window caption
    QString tituloPiel;      // skin title (empty: the caption)
    int contextoAyuda = 0;
    QString campoLista;      // objectName of the key-list field
    QString etiquetaLista;   // its label
    QString botonBusqueda;   // objectName of the search button; empty: none
    QString encabezadoBusqueda;

    QString tabla;
    QString columnaClave;
    QString columnaAlfabetica;
    QStringList columnasLinea;  // printed after the key, before the flag text
    QString columnaIndicador;
    QString tituloReporte;      // followed by the date
    QString encabezado;         // heading line, without the indent
    QString plantilla;          // line template, without the indent
    int guiones = 0;
    int sangria = 0;
    QString textoNo, textoSi;   // flag texts
    bool reloj = true;          // the hourglass while it prints
    SinFilas sinFilas = SinFilas::Aviso;
    QString aviso;              // the no-rows notice
};

const std::vector<ImpresionCatalogo>& ImpresionesCatalogo();
// The printout of a window (objectName, case ignored); nullptr when none.
const ImpresionCatalogo* ImpresionPorForma(const QString& forma);

struct ResultadoImpresion {
    EstadoImpresion estado = EstadoImpresion::SinRegistros;
    QStringList listas;  // the key lists as the conditions read them, for the fields to show
    int registros = 0;   // rows printed
    bool entregado = false;
};

// One catalogue in key order or by its alphabetic column, limited to the typed list.
ResultadoImpresion ImprimeCatalogo(const sql::ConexionRef& con, const ImpresionCatalogo& c, const QString& lista, bool alfabetico);

// The entry types and then the exit types, each kind limited by its own list when one of the two
// is typed (a kind whose list is empty is then left out), each group with its total; the no-rows
// notice is titled `tituloAviso`.
ResultadoImpresion ImprimeTiposEntradaSalida(const sql::ConexionRef& con, const QString& entradas, const QString& salidas, bool alfabetico,
                                             const QString& tituloAviso);

// Every location, key 0 too, in the order last chosen in the grid (1 key, 2 description, 3
// responsible). Stops with the cancel line when the user cancels the job.
ResultadoImpresion ImprimeUbicaciones(const sql::ConexionRef& con, int ordenActual, const QString& tituloAviso);

// The alternate budget items of the destinations, by key: destination, name and alternate item.
ResultadoImpresion ImprimePartidasAlternas(const sql::ConexionRef& con, const QString& tituloAviso);

}  // namespace provexa::catalogos
