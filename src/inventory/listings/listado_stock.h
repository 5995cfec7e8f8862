#pragma once
// The listings of stock documents: other entries and exits, requisition returns and
// requisitions. One filter value object (the filter windows fill it), one walk over one query
// (documents, their lines, groups, sections, counts, footers, the summary by product line or
// grouper and the user's cancellation) and three configurations that give each listing its
// headings, templates, groupings and orders. Every list, code and date travels as a bound value;
// the lists are written back normalised. Nothing is written to the database.

#include <QDate>
#include <QString>

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"

namespace provexa::listados {

enum class EstatusListado { Procesados, Eliminados, SinProcesar };
enum class AgrupaListado { Fecha, Almacen, Destino, TipoMovimiento, SinAgrupar, Producto };
enum class OrdenListado { Fecha, Folio, Almacen, Destino, TipoMovimiento, Producto };

// What a filter window hands its listing. Lists are typed as "1,3,5-12"; an empty list
// restricts nothing. Fields that a listing does not read are ignored by it.
struct FiltroListado {
    QDate inicial, final_;
    bool entradas = true, salidas = true;  // other movements: the kinds; returns: only required
    QString tiposEntrada, tiposSalida;     // other movements only
    QString direcciones, departamentos;    // requisitions only
    QString destinos, almacenes, productos, folios;
    QString requisiciones;                 // requisitions only (CRQ_Referencia)
    EstatusListado estatus = EstatusListado::Procesados;
    AgrupaListado agrupa = AgrupaListado::Fecha;
    OrdenListado orden = OrdenListado::Folio;
    bool detalle = true;  // "Detalle de Productos"
};

enum class FinListado {
    Impreso,
    SinTipoMovimiento,  // neither kind checked: its message shown, nothing printed
    SinFechaInicial,    // its message shown, nothing printed (the form focuses the field)
    SinFechaFinal,
    Falla  // a statement failed (reported through the error handler)
};

FinListado ImprimeListadoEntradasSalidas(const ContextoSesion& ctx, FiltroListado& f);
FinListado ImprimeListadoDevoluciones(const ContextoSesion& ctx, FiltroListado& f);
FinListado ImprimeListadoRequisiciones(const ContextoSesion& ctx, FiltroListado& f);

namespace textos {
inline const QString kSinTipoMovimiento =
    QStringLiteral("No ha seleccionado Tipo de movimiento (Entrada y/o Salida).  Favor de verificar su captura...");
inline const QString kFaltaFechaInicial =
    QStringLiteral("La fecha de inicio de período es dato requerido.  Favor de verificar su captura...");
inline const QString kFaltaFechaFinal =
    QStringLiteral("La fecha de fin de período es dato requerido.  Favor de verificar su captura...");
inline const QString kCanceladaUsuario = QStringLiteral("** IMPRESION CANCELADA POR EL USUARIO **");
inline const QString kSinNombre = QStringLiteral("** NO EXISTE **");
}  // namespace textos

}  // namespace provexa::listados
