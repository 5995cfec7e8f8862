#pragma once
// The filter rules the purchasing report windows share: the date range with its wide defaults,
// the department range, the checks that run before the received-requests reports query, the
// product range, the warehouse field and the name of a cost centre typed level by level. The
// windows' print runs call them; nothing here touches a widget.

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/condiciones.h"
#include "core/sesion.h"

namespace provexa::compras {

// The date range of a report as typed. A start before 1 January 2000 (or none) counts as no
// limit (01/01/1899), and so does such an end (31/12/2099); the title still names the dates
// typed.
struct RangoFechasReporte {
    QDate inicial, final_;  // as typed; an empty field reads as a date before 1900

    QDate Desde() const;
    QDate Hasta() const;
    // The date column between the two limits, each day whole.
    CondicionSQL Condicion(const QString& columna) const;
    // "del ..." of the report titles, from the dates typed.
    QString Titulo() const;
};

// The product auxiliary's own start-date rule: an empty start, or one before 1900, becomes
// 01/01/1900.
QDate FechaInicialAuxiliar(const QDate& tecleada);

// The department range of the orders-by-department report, 1 to 999999 until the boxes are
// left. Leaving the from-box with a key above 0 starts a range of that department alone (the
// to-box then takes the same key: SaleDesde answers true); leaving it empty sets the lower bound
// back to 1 and keeps the upper one. Leaving the to-box sets the upper bound (999999 when below
// 1), the two swapped when reversed.
struct RangoDepartamentos {
    int DeptoInicial = 1;
    int DeptoFinal = 999999;

    bool SaleDesde(int clave);
    void SaleHasta(int clave);
};

// The received-requests report (with the accounting link): a warehouse is required and the end
// date may not come before the start. Each fault shows its message, both when both are met;
// false means nothing is printed.
bool ValidaFiltrosSolicitudes(const QString& almacen, const RangoFechasReporte& fechas);
// The same report without the link: only the order of the dates.
bool ValidaRangoFechas(const RangoFechasReporte& fechas);

// A product code typed in a range box: its stored form and description. Found false for a code
// missing from the product master, with the message of the range box shown.
struct ProductoDelRango {
    bool encontrado = false;
    bool falla = false;  // the look-up failed (already reported)
    QString codigo;      // the stored form of the code
    QString descripcion;
};
ProductoDelRango BuscaProductoRango(const ConexionRef& con, const QString& tecleado);

// The product range on `columna`: both codes between them, one alone at least or at most it,
// each code in its stored form; a reversed range is left as typed. Empty for two empty boxes.
CondicionSQL CondicionRangoProductos(const QString& desde, const QString& hasta, const QString& columna);

// The warehouse the received-requests report opens with: the lowest key and its name; empty
// when there is none.
struct AlmacenReporte {
    QString clave, nombre;
};
AlmacenReporte AlmacenDeOmision(const ConexionRef& con);

enum class ResultadoAlmacen { Aceptado, Rechazado };
// The warehouse typed in the report's warehouse box: the user's own warehouse rule first (its
// message shown), then the key must exist ("La clave ... del ALMACEN no existe..."). Accepted:
// `nombre` receives the warehouse's name. An emptied box is accepted with an empty name: the
// print's own check names the missing warehouse.
ResultadoAlmacen ValidaAlmacenReporte(const ConexionRef& con, const QString& tecleado, QString& nombre);

// The name shown beside cost-centre level boxes: nothing for empty boxes, "Varios Centros de
// Costo" when a box holds a list or a range, otherwise the name of the cost centre the levels
// make (noExiste when the accounting database has none, after the message).
struct NombreCCostoNiveles {
    QString nombre;
    bool noExiste = false;
};
NombreCCostoNiveles NombreCCostoDeNiveles(const ConexionRef& contable, const QStringList& niveles);

namespace textos {
inline const QString kVariosCentros = QStringLiteral("Varios Centros de Costo");
inline const QString kSinTipo = QStringLiteral("Debe de seleccionar al menos UN TIPO DE SOLICITUD, Verifique...");
inline const QString kSinOrdenes = QStringLiteral("No se encontraron ORDENES DE COMPRA con esos criterios, Verifique...");
inline const QString kSinProductos = QStringLiteral("No se encontraron PRODUCTOS con esos criterios, Verifique...");
}  // namespace textos

}  // namespace provexa::compras
