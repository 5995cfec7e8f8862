#pragma once
// The walk shared by the stock-document listings: a configuration says which query feeds it and
// how each listing heads, groups, orders and prints; the walk does the rest.

#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "core/condiciones.h"
#include "core/valores.h"
#include "inventory/listings/listado_stock.h"

namespace provexa::listados {

// One line of a document with its header and the names of its keys, or (summary mode) one
// document with the sums of its lines.
struct FilaListado {
    int empresa = 0, formato = 0, folio = 0, almacen = 0;
    QDate fecha;
    QString estatus, observaciones, tipo;
    int tesClave = 0, todClave = 0;
    QString tesDescripcion, todDescripcion, almNombre;
    QString producto, prdDescripcion, cuenta, ccosto;
    Moneda cantidad, costo, importe;
    // Summary mode: the sum of the document's quantities or amounts did not fit the money type;
    // the figure is unknown and prints blank, never short of a line.
    bool cantidadExcedida = false, importeExcedido = false;
    std::optional<int> linea, agrupador;
    int referencia = 0, ordenCompra = 0, direccion = 0;
    QString partida, programa;
};

// A list field of the filter: the column it restricts, how it is compared and its heading line.
struct ListaListado {
    QString FiltroListado::*campo;
    QString columna;
    bool citado = false;
    QString etiqueta;  // empty: no heading line
    QString vacio = QStringLiteral("TODOS");
};

struct ConfigListado {
    // "SELECT ... FROM ... " whose columns are named as FilaListado's (Empresa, Fecha, Formato,
    // Folio, Almacen, Estatus, Observaciones, Tipo, TesClave, TesDescripcion, TodClave,
    // TodDescripcion, AlmNombre, Producto, PrdDescripcion, Cantidad, Costo, Importe, Cuenta,
    // CCosto, Linea, Agrupador, Referencia, OrdenCompra, Direccion, Partida, Programa); the
    // WHERE and ORDER BY are added.
    std::function<QString(const FiltroListado&)> consulta;
    QString colEmpresa, colFecha, colEstatus, colProducto, colTipo, colTipoClave;
    bool tiposMovimiento = false;  // the entries/exits kinds restrict the rows (and head the page)
    bool exigeTipo = false;        // one kind must be checked
    std::vector<ListaListado> listas;
    std::array<QString, 6> columnaOrden;  // by OrdenListado
    std::array<QString, 6> claveGrupo;    // by AgrupaListado ("" for none)
    std::array<QString, 6> etiquetaGrupo;
    QString desempate;  // the document key and line order, last in ORDER BY
    bool ordenPorTipo = false;        // rows come entries first, then exits
    bool almacenPrimero = false;      // without grouping (or date by date) the warehouse leads
    std::function<QString(const FiltroListado&)> titulo;
    int anchoRaya = 135;
    bool secciones = false;           // "OTRAS ENTRADAS" / "OTRAS SALIDAS"
    bool resumenPorSeccion = false;   // summary by line after each section (detail mode)
    bool resumenSiempre = false;      // summary by line at the end in both modes
    bool resumenPorProducto = false;  // the product grouping feeds the summary and final totals
    bool totalesRequisicion = false;  // final totals by status; summary-mode quantity footers
    bool logotipo = false;
    // Headings and templates.
    std::function<QStringList(const FiltroListado&)> encabezados;  // after the heading lines
    std::function<void(const FilaListado&, const QString& marca, bool porFecha)> lineaDocumento, lineaProducto,
        lineaResumen, lineaAgrupada;
    int columnaRayaDocumento = 104, columnaImporte = 102, columnaCantidad = 0;
    QString rayaDocumento = QStringLiteral("============");
    QString textoTotalDocumento;
    int columnaCantidadProducto = 70, columnaRayaProducto = 72;
};

// Builds the condition over company `empresa` (lists written back normalised) and the heading lines; nothing after the
// message of a missing kind or date, `fin` saying which.
std::optional<CondicionSQL> CondicionListado(int empresa, const ConfigListado& c, FiltroListado& f,
                                             QStringList& cabeza, FinListado& fin);
QString OrdenListadoSQL(const ConfigListado& c, const FiltroListado& f);

// The whole listing of the context's company, on its connection, on gImpresora.
FinListado ImprimeListado(const ContextoSesion& ctx, const ConfigListado& c, FiltroListado& f);

// An amount for a numeric field of a line: its exact text, which the field prints digit for
// digit. A double is rounded by the field with an allowance for its last binary places, which
// for an amount of a billion with four decimals already moves a cent (1,234,567,890.1249 would
// print .13).
QVariant CifraListado(Moneda m);
// The picture of a summary row's amount field, or a blank text field as wide when the row's sum
// did not fit the money type; and the value for that field (empty then).
QString ImagenImporteListado(const FilaListado& r, const QString& imagen);
QVariant CifraImporteListado(const FilaListado& r);

// "Proc.", "Baja" or "S/Pr.".
QString MarcaListado(const QString& estatus);

}  // namespace provexa::listados
