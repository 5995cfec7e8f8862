#pragma once
// The list-building grids of the treasury's day and hand-over windows, without widgets: a
// search grid above, the list being built below, each a read-only grid of text cells. A row is
// empty when its key column reads as no number (or no text, where the key is compared as
// text); every operation skips empty rows. Rows move from the search grid into the first empty
// row of the list (a key already listed is refused with the host's text and still leaves the
// search grid), a list row goes after the host's question (back into the search grid where the
// host keeps what leaves the list), and the list keeps a running total
// of its amount column on exact money.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "catalogs/rejilla_datos.h"
#include "core/valores.h"

namespace provexa::pagos {

// Data rows a grid never goes below (22 with its heading).
constexpr int kRenglonesListaMinimo = 21;

struct ColumnaLista {
    QString titulo;
    int anchoTwips = 0;
    bool derecha = false;  // right-aligned (numbers and amounts)
    bool oculta = false;
};

// What a window's lists hold and how their rows are told apart.
struct DefinicionLista {
    std::vector<ColumnaLista> columnas;
    int columnaClave = 0;
    bool claveTexto = false;  // the key is compared as the exact text (else as a number)
    int columnaImporte = 0;
    bool conImporte = false;  // a search row whose amount is 0 is not taken into the list
    // The host's texts: the message title, the duplicate message and the removal question.
    QString titulo;
    QString duplicado;
    QString pregunta;
};

class ListaDocumentos final : public catalogos::EventosRejilla {
public:
    explicit ListaDocumentos(DefinicionLista definicion);

    catalogos::RejillaDatos& Datos() { return datos_; }
    const catalogos::RejillaDatos& Datos() const { return datos_; }
    const DefinicionLista& Definicion() const { return def_; }

    // Told the total ("###,###,##0.00") each time it is recomputed.
    std::function<void(const QString&)> alCambiarTotal;

    // Every cell emptied (the rows stay, never fewer than the minimum), the cursor on the first cell.
    void Limpia();
    // Emptied, then one row each from the first; the grid grows so one empty row always follows.
    void Llena(const std::vector<QStringList>& renglones);

    bool Vacio(int fila) const;
    // The non-empty rows, top to bottom.
    std::vector<QStringList> Renglones() const;
    // The row holding the key (as the key column compares it); -1 when none.
    int BuscaClave(const QString& clave) const;

    enum class Agregado { Agregado, Duplicado };
    // Into the first empty row, or a row added at the end; a listed key adds nothing.
    Agregado Agrega(const QStringList& celdas);
    // The row leaves the grid (an empty row is added back below the minimum).
    void Quita(int fila);

    // The double-click on the search grid: its current row moves into `lista` (the duplicate
    // message when listed already) and leaves this grid either way. Nothing on an empty row.
    void PasaActualA(ListaDocumentos& lista);
    // The double-click on the list: the current row goes (back into `devuelveA`, when given)
    // when the user says yes to the host's question. The total is told again whatever the answer.
    void QuitaActual(ListaDocumentos* devuelveA = nullptr);

    // The exact sum of the rows' amounts; none past the money type (TextoTotal is then blank).
    std::optional<Moneda> Total() const;
    QString TextoTotal() const;

    catalogos::Validacion ValidaCelda(int, int, const QString&) override { return catalogos::Validacion::Rechaza; }
    void KeyPress(int& caracter) override { caracter = 0; }
    bool AntesEditar(int, int) override { return true; }

private:
    void AvisaTotal();

    DefinicionLista def_;
    catalogos::RejillaDatos datos_;
};

// An amount as the list grids show it ("#,###,###,###.#0").
QString TextoImporteLista(Moneda importe);

}  // namespace provexa::pagos
