#pragma once
// The purchase receipts report: the lines of the receipts of one status and date range, narrowed
// by lists of folios, suppliers, products and warehouses, ordered and grouped by supplier, folio,
// date, product code or product name, with group totals, a grand total, a record count, the
// legend of the status marks and two summaries (per product line, or grouper, and per supplier).
// Every list travels as bound values; the lists are written back normalised.

#include <QDate>
#include <QString>
#include <optional>

#include "accountinglink/contexto_sesion.h"
#include "core/condiciones.h"
#include "core/sesion.h"

namespace provexa::entradas {

enum class OrdenReporteEntradas { Proveedor, Folio, Fecha, CodigoProducto, NombreProducto };

struct FiltroReporteEntradas {
    QString estatus = QStringLiteral("A");  // 'A' posted, 'B' cancelled, '' captured
    QString folios, proveedores, productos, almacenes;
    QDate inicial, final_;
    OrdenReporteEntradas orden = OrdenReporteEntradas::Folio;
};

// The condition of the filter over the report's statement (the view as V), the company's
// receipts only (of company `empresa`). Nothing, after its message, when a date is missing or a list of numbers holds
// an item that is neither a number nor a range; otherwise the lists are written back normalised.
std::optional<CondicionSQL> CondicionReporteEntradas(int empresa, FiltroReporteEntradas& f);

// The item of a list of numbers that is neither a number nor a range of two, if any.
std::optional<QString> ItemNoNumerico(const QString& lista);

enum class FinReporteEntradas {
    Impreso,
    SinRegistros,  // its message shown, nothing printed
    Rechazado,     // a filter was refused (its message shown)
    Falla          // a statement or the print failed (reported; no job left open)
};

// Builds the query over the context's company connection and prints the report of its company
// on gImpresora.
FinReporteEntradas ImprimeReporteEntradas(const ContextoSesion& ctx, FiltroReporteEntradas& f);

// The report's title for its order and dates.
QString TituloReporteEntradas(OrdenReporteEntradas orden, const QDate& inicial, const QDate& final_);

namespace textos {
inline const QString kSinEntradas =
    QStringLiteral("No se encontraron REGISTROS con los criterios seleccionados, verifique...");
inline const QString kTituloSinEntradas = QStringLiteral("ERROR DE TABLA FACTURAS");
inline const QString kTituloReporte = QStringLiteral("Reporte de Entradas Por Compra");
inline const QString kFechaInicialMayor =
    QStringLiteral("La Fecha INICIAL no puede ser MAYOR a la Fecha FINAL, verifique...");
inline const QString kFechaFinalMenor =
    QStringLiteral("La Fecha FINAL no puede ser MENOR a la Fecha INICIAL, verifique...");
QString ListaNoNumerica(const QString& campo, const QString& item);
QString FechaRequerida(const QString& campo);
}  // namespace textos

}  // namespace provexa::entradas
