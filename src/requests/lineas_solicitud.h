#pragma once
// The lines of a request as values: what each grid row holds, the rows in use, and the columns
// the grid lays out for the company's account and cost-centre masks. The request form shows
// these values; the look-up form and the warehouse request form use the same model.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/valores.h"

namespace provexa::solicitudes {

// One grid row (row 1 is element 0). A row without a code is empty.
struct LineaSolicitud {
    QString codigo;
    QStringList nivelesCuenta;  // one text per account level shown
    QStringList nivelesCCosto;  // one text per cost-centre level shown
    int meta = 0;
    int actividad = 0;
    QString descripcion;
    Moneda cantidad;
    Moneda precio;
    Moneda importe;
    Moneda impuesto;
    bool esPRSE = false;
    QString unidad;
    QString estatus;
    int32_t noOC = 0;  // a warehouse request's purchase-order number
    QList<int> resaltadas;  // grid columns shown bold and dark blue

    bool Vacia() const { return codigo.trimmed().isEmpty(); }
    bool operator==(const LineaSolicitud&) const = default;
};

// What a grid column shows.
enum class RolColumna { Codigo, NivelCuenta, NivelCCosto, Meta, Actividad, Descripcion, Cantidad, Precio, Importe,
                        Impuesto, EsPRSE, Unidad, Estatus, NoOC };

struct ColumnaRejilla {
    RolColumna rol = RolColumna::Codigo;
    int nivel = 0;  // level from 1 for the level columns
    QString titulo;
    int ancho = 0;  // twips
    bool oculta = false;
};

struct DisposicionRejilla {
    std::vector<ColumnaRejilla> columnas;
    int nivelesCuenta = 0;
    int nivelesCCosto = 0;
    bool metas = false;
    // Index of the column with that role (and level); -1 when the grid has none.
    int Columna(RolColumna rol, int nivel = 0) const;
};

class ModeloLineasSMS {
public:
    // Grid rows kept even when empty, as the grid shows them.
    static constexpr int kFilasVisibles = 8;

    // Empties every row (LimpiaGridSMS); the layout and the marks stay.
    void Limpia() { filas_.clear(); RenglonesSMS = 0; }
    int Filas() const { return int(filas_.size()); }
    // The row (from 1), added with its empty rows before it when it is not there yet.
    LineaSolicitud& Fila(int fila);
    const LineaSolicitud* FilaSiExiste(int fila) const;
    const std::vector<LineaSolicitud>& Todas() const { return filas_; }
    std::vector<LineaSolicitud>& Todas() { return filas_; }
    // The last row (from 1) with a code; 0 when none.
    int UltimaConCodigo() const;
    // The first row (from 1) whose code, trimmed, equals the text; 0 when none.
    int BuscaCodigo(const QString& codigo) const;

    // Takes the row (from 1) out; the rows below move up.
    void Elimina(int fila);

    // Lines in use (the rows the capture and the load counted).
    int RenglonesSMS = 0;
    // The grid's columns.
    DisposicionRejilla disposicion;
    // A search dialog or a navigation key is being handled: the cell rules do nothing.
    bool SinValidarSMS = false;
    // The code cells are being written from a reorder proposal: the product rule reads the cell.
    bool SolicitudGeneradaSMS = false;
    // Rows the grid shows, at least kFilasVisibles (rows appended by the keys count).
    int filasRejilla = kFilasVisibles;

private:
    std::vector<LineaSolicitud> filas_;
};

// A cell of a line as the grid shows it (the price with `decimalesPrecio` decimals), and a typed
// text written into the line's cell.
// A whole number typed into a goal, activity or order-number cell; nothing for anything else.
std::optional<int32_t> EnteroCelda(const QString& texto);
QString TextoCelda(const LineaSolicitud& l, const ColumnaRejilla& c, int decimalesPrecio = 4);
void PonTextoCelda(LineaSolicitud& l, const ColumnaRejilla& c, const QString& texto);

// Repeated lines: each row with a code takes in, in turn, every later row with the same code
// that `junta`(first, later) accepts; the later row's quantity is added to the first and the row
// is taken out (one line in use less when it was counted). 0 when done; the row of the first
// line whose added quantity would not fit its NUMERIC(18,4) column, with the lines left as they
// were, so a save refuses it naming that row rather than dropping a quantity.
int JuntaRenglones(ModeloLineasSMS& lineas,
                    const std::function<bool(const LineaSolicitud& primera, const LineaSolicitud& otra)>& junta);

// The grid for the masks' level widths. With the accounting link: one column per account and
// cost-centre level (the cost-centre ones hidden when the budget is checked by account alone or
// by account and cost centre), the goal and activity columns when the company uses goals, then
// the product columns; without it one hidden account and one hidden cost-centre column and no
// goals. `anchoRejilla` is the grid's width in twips.
DisposicionRejilla DisponeRejillaSMS(bool enlaceContable, const std::vector<int>& anchosCuenta,
                                     const std::vector<int>& anchosCCosto, bool ocultaCCosto, bool usaMetas,
                                     int anchoRejilla);

// How many lines may be typed: 20, or the company's limit when that is above 0.
int MaxRenglonesDe(int maxRenCapturaSMS);

}  // namespace provexa::solicitudes
