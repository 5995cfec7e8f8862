#pragma once
// A stock document with a movement type as a value: its header and lines typed, read once from
// the window (each kind's ValorDePantalla) or straight from what its engine loaded
// (ValorCargadoStock), never from cells again. Its checks are a list of named steps on the value
// (PasoStock): the window runs them before its save and the save runs them again on the value it
// is handed, so a loader or another window is refused what the window refuses, in its words.
// What a kind adds to the value (a return's requisition and accounts) travels beside it in the
// kind's own value and is put into the engine by the kind.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/cuerpo_detalle.h"
#include "core/valores.h"
#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::stock {

enum class FocoStock { Folio, Fecha, Tipo, Origen, Almacen, Requisicion, Rejilla, Barra };

// The header fields every stock document has.
struct EncabezadoStock {
    QString tipoES = QStringLiteral("E");
    int folio = 0;
    QDate fecha;
    int tipo = 0;
    int origen = 0;
    int almacen = 0;
    QString observaciones;
    QString nombreTipo, nombreOrigen, nombreAlmacen;
    bool Entrada() const { return tipoES == QLatin1String("E"); }
};

// One line as the document holds it. A quantity or cost typed that is no plain number cannot be
// a figure: its text is kept (cantidadNoNumero, costoNoNumero) and the value refuses its save.
struct RenglonStock {
    QString producto;
    QString descripcion;  // what the window shows of the product (not stored with the line)
    Moneda cantidad, costo, importe;
    QString cantidadNoNumero, costoNoNumero;
};

struct ValorDocumentoStock {
    int empresa = 0;
    int formato = 0;
    EncabezadoStock encabezado;
    QString estatus;  // '' captured, 'A' processed, 'B' cancelled
    std::vector<RenglonStock> renglones;
};

// A figure typed in a line's cell as the value takes it: its exact amount, or the text kept when
// it is no plain number or does not fit its column (`noNumero`, the figure then 0).
Moneda CifraDeCelda(const QString& texto, QString& noNumero);

// A step's refusal: the step, the window's own message, its icon and title, and where the window
// puts the focus (none: it stays).
struct RechazoStock {
    QString paso;
    QString mensaje;
    Icono icono = Icono::Critico;
    QString titulo = QStringLiteral("ERROR");
    std::optional<FocoStock> foco;
};

struct PasoStock {
    QString nombre;
    std::function<std::optional<RechazoStock>(const ValorDocumentoStock&)> revisa;
};
using PasosStock = std::vector<PasoStock>;

// The names of the steps every kind shares.
inline const QString kPasoFecha = QStringLiteral("fecha");
inline const QString kPasoRenglones = QStringLiteral("renglones");
inline const QString kPasoCifras = QStringLiteral("cifras");
inline const QString kPasoProductos = QStringLiteral("productos");

// The header date within the years a document may carry (a missing one is each kind's check).
PasoStock PasoFechaStock();
// At least one line, else `mensaje` and the focus to the grid.
PasoStock PasoRenglonesStock(const QString& mensaje);
// No product on two lines (codes compared trimmed, in upper case, as the grid compares them),
// else `mensaje` and the focus to the grid.
PasoStock PasoProductosStock(const QString& mensaje);
// Every line's quantity and cost a plain figure not below zero, and the line's figures fit their
// columns, naming the line (from 1).
PasoStock PasoCifrasStock();

// The first step that refuses the value, in the list's order; nothing when all accept it.
std::optional<RechazoStock> RevisaValorStock(const ValorDocumentoStock& v, const PasosStock& pasos);

// The columns of a kind's header and lines: "CES" and "DES" name CES_Fecha, DES_Cantidad ...
struct ColumnasValorStock {
    QString cuerpo, detalle;
};

// The value as the engine loaded it (a stored document), its figures read as stored.
ValorDocumentoStock ValorCargadoStock(cCuerpoDetalle& motor, const ColumnasValorStock& c);
// The value's header put into the engine's header fields.
void PonEncabezadoEnMotor(const ValorDocumentoStock& v, cCuerpoDetalle& motor, const ColumnasValorStock& c);
// The value put into the engine, ready to be written: the header, and the lines numbered as they
// stand from 0. `propiasRenglon` adds a kind's own columns to line i (its engine key given).
void PonValorEnMotor(const ValorDocumentoStock& v, cCuerpoDetalle& motor, const ColumnasValorStock& c,
                     const std::function<void(const QString&, size_t)>& propiasRenglon = {});

}  // namespace provexa::stock
