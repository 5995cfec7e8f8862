#pragma once
// The physical count as a document: its header and lines as values, read once. The capture
// window's texts become this value in one place (ConteoDePantalla) before a save or a counted
// line's write; a count the document engine loaded is read straight from its stored values into
// it (ConteoCargado), and the window's texts are made from it (MuestraConteo). What a count may
// not store is refused on the value by a list of named steps (PasosConteo), each with the
// window's own message, so that a count made elsewhere than its window is refused alike.

#include <QDate>
#include <QString>
#include <optional>
#include <span>
#include <vector>

#include "core/cuerpo_detalle.h"
#include "core/valores.h"
#include "inventory/documento_stock/control_documento_stock.h"
#include "inventory/physical/lineas_conteo.h"

namespace provexa::conteo {

// A count's header as its window holds it: a stock document's folio, date, warehouse and
// observations (it has no movement type), and the status of the document loaded.
struct EncabezadoConteo : stock::EncabezadoStock {
    QString estatus;  // "" captured, "A" applied, "B" cancelled
};

using FocoConteo = stock::FocoStock;

// One counted line (a grid row among the document's lines, or a stored line).
struct LineaConteo {
    QString codigo;       // PRD_Codigo, trimmed
    QString descripcion;  // what the window shows of the product
    Moneda teorica;       // DIF_ExiTeorica
    Moneda fisica;        // DIF_ExiFisica
    Moneda costo;         // DIF_Costo
};

// A figure of the screen the value could not take as it reads: no plain number, or one past
// what its column holds. Its line holds 0 there, and the save refuses it.
struct CifraNoLeidaConteo {
    int renglon = 0;  // 1 on
    int columna = kColFisica;
    QString texto;
    bool excede = false;  // a number past the column
};

struct ConteoFisico {
    int empresa = 0;
    int folio = 0;
    QDate fecha;
    int almacen = 0;
    QString nombreAlmacen;
    QString observaciones;  // CIF_Observaciones, up to 100 characters
    QString estatus;
    // Line n is stored as DIF_Consecutivo n + 1.
    std::vector<LineaConteo> lineas;
    std::vector<CifraNoLeidaConteo> noLeidas;
};

// The window's header and lines (rows 1 to Total) as the document of company `empresa`: each
// figure read once; one it could not take is listed in noLeidas.
ConteoFisico ConteoDePantalla(int empresa, const EncabezadoConteo& encabezado, const LineasConteo& lineas);
// The document the engine loaded, from its stored values.
ConteoFisico ConteoCargado(cCuerpoDetalle& documento);
// The window's header and lines made from the document (the header's folio included).
void MuestraConteo(const ConteoFisico& c, EncabezadoConteo& encabezado, LineasConteo& lineas);

// Why the document may not be stored: the window's message, its title and where the focus goes.
struct RechazoConteo {
    QString mensaje;
    QString titulo;
    FocoConteo foco = FocoConteo::Rejilla;
};
// One check of the save, by name.
struct PasoConteo {
    const char* nombre;
    std::optional<RechazoConteo> (*revisa)(const ConteoFisico&);
};
// The save's checks in the order they run.
std::span<const PasoConteo> PasosConteo();
// The first refusal of the save's checks; none when the document may be stored.
std::optional<RechazoConteo> RevisaConteo(const ConteoFisico& c);
// The checks of line `renglon` (1 on) alone, as a counted line is written at once.
std::optional<RechazoConteo> RevisaLineaConteo(const ConteoFisico& c, int renglon);

}  // namespace provexa::conteo
