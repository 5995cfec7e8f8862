#pragma once
// The editable grid of the catalogue windows, without widgets: cells, colours, the cursor and
// its cell editor, and the notifications a host answers (cell and row validation that can be
// refused, cell changed, before delete, before a move to another row, column and row changed,
// keys). The Qt grid only draws this model and feeds it the user's keys and clicks, so the
// whole behaviour can be driven and checked without a window. Nothing here knows a catalogue:
// any editable grid of rows and typed cells builds on it.
//
// The editor always stands on the current cell and shows its text; typing edits that text and
// marks the cell changed (one change notification per edit). The typed text becomes the cell's
// value only when the cursor leaves the cell and the host's cell validation accepts it.

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/valores.h"

namespace provexa::catalogos {

enum class TipoColumna { Digitos, Texto, Numero, Casilla, Oculta };

// Keys as the form handlers number them.
namespace tecla {
constexpr int kRetroceso = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kIzquierda = 37;
constexpr int kArriba = 38;
constexpr int kDerecha = 39;
constexpr int kAbajo = 40;
constexpr int kInsertar = 45;
constexpr int kSuprimir = 46;
constexpr int kF2 = 113;
}  // namespace tecla

// How the host answers a cell validation.
enum class Validacion {
    Acepta,   // the typed text becomes the cell's value
    Rechaza,  // the move is refused; the cell keeps what the host left in it
    Escrita,  // the host wrote the cell itself: the edit ends, the move goes on
};

class EventosRejilla {
public:
    // Every event does nothing unless a grid's host says otherwise: a host overrides only the
    // events it acts on.
    virtual ~EventosRejilla() = default;
    virtual void CambioCelda(int /*fila*/, int /*columna*/) {}
    virtual void MarcaCambioBorrada() {}
    virtual Validacion ValidaCelda(int /*fila*/, int /*columna*/, const QString& /*texto*/) { return Validacion::Acepta; }
    // true: the row may not be left.
    virtual bool ValidaRenglon(int /*fila*/) { return false; }
    // true: the cursor may not move to `filaDestino`.
    virtual bool AntesMoverCelda(int /*filaDestino*/) { return false; }
    // The user asked to delete the current row (Supr); the host deletes it or not.
    virtual bool AntesBorrarRenglon() { return false; }
    virtual void CambioColumna(int /*columnaDejada*/) {}
    virtual void DespuesCambioRenglon(int /*filaDejada*/) {}
    // A character typed in a cell; set it to 0 to discard it.
    virtual void KeyPress(int& /*caracter*/) {}
    // A key pressed in the cell editor; true when the host handled it completely.
    virtual bool TeclaEditor(int /*tecla*/) { return false; }
    // The editor's second key notification (Enter, arrows, Esc); true when handled.
    virtual bool TeclaEditor2(int /*tecla*/) { return false; }
    // A character typed in a cell that takes none (a check cell: only the space ticks it).
    virtual void CaracterNoAdmitido(int /*fila*/, int /*columna*/, QChar /*caracter*/) {}
    // An empty row was inserted at `fila` (the rows below moved down by one).
    virtual void RenglonInsertado(int fila) {}
    // The user is about to edit the cell; true refuses the edit.
    virtual bool AntesEditar(int /*fila*/, int /*columna*/) { return false; }
    // The cursor has moved from (filaAntes, colAntes), after the column and row notifications.
    virtual void CursorMovido(int /*filaAntes*/, int /*colAntes*/) {}
    // The user moves the cursor from (fila, columna) to (filaDestino, colDestino), after the cell
    // and row checks passed; true refuses the move (the host may place the cursor itself).
    virtual bool AntesMoverA(int /*fila*/, int /*columna*/, int /*filaDestino*/, int /*colDestino*/) { return false; }
};

// What a view of the grid is told, as each change happens: rows inserted or removed (before
// and after, so a Qt model can pass them on as they are), a block of cells that shows something
// else (a value, a colour, the cursor row's colour, the text being typed) and the cursor's move.
class ObservadorRejilla {
public:
    virtual ~ObservadorRejilla() = default;
    virtual void AntesDeInsertar(int primera, int ultima) = 0;
    virtual void DespuesDeInsertar() = 0;
    virtual void AntesDeQuitar(int primera, int ultima) = 0;
    virtual void DespuesDeQuitar() = 0;
    // The rows are about to change places / have changed places; `destino[i]` is where the
    // row that stood at i went.
    virtual void AntesDeReordenar() = 0;
    virtual void DespuesDeReordenar(const std::vector<int>& destino) = 0;
    virtual void CeldasCambiadas(int fila1, int columna1, int fila2, int columna2) = 0;
    virtual void CursorCambiado() = 0;
};

struct ColumnaRejilla {
    TipoColumna tipo = TipoColumna::Texto;
    int maxCaracteres = 0;  // 0: no limit
    QStringList lista{};    // a drop-down list of the values offered (empty: none)
};

// How the cursor is drawn: the background and text of its row and of its cell. An invalid colour
// is none: the cell shows its own colour, or the row's; a row's text without one is black.
struct ColoresCursor {
    QColor fondoRenglon = Qt::white;
    QColor textoRenglon, fondoCelda, textoCelda;
    bool operator==(const ColoresCursor&) const = default;
};

// How a column is headed on screen.
struct EncabezadoColumna {
    QString titulo;      // a grid whose columns have no title shows no headings
    int anchoTwips = 0;  // 0: the view's own width
};

class RejillaDatos {
public:
    explicit RejillaDatos(std::vector<ColumnaRejilla> columnas);

    void PonEventos(EventosRejilla* e) { eventos_ = e; }
    // The view told of every change (one at a time; nullptr: none).
    void PonObservador(ObservadorRejilla* o);

    // While a batch lives, the cells that change are told to the view as one block when it
    // ends (or before the rows change), and the cursor once: filling many rows costs one
    // notification, not one a cell.
    class Lote {
    public:
        explicit Lote(RejillaDatos& r);
        ~Lote();
        Lote(const Lote&) = delete;
        Lote& operator=(const Lote&) = delete;

    private:
        RejillaDatos& r_;
    };

    int Columnas() const { return int(columnas_.size()); }
    const ColumnaRejilla& Columna(int c) const { return columnas_[c]; }
    int UltimaColumnaVisible() const;
    void PonEncabezados(std::vector<EncabezadoColumna> encabezados) { encabezados_ = std::move(encabezados); }
    EncabezadoColumna Encabezado(int c) const
    {
        return c >= 0 && size_t(c) < encabezados_.size() ? encabezados_[size_t(c)] : EncabezadoColumna{};
    }
    // A protected column is shown, but the cursor does not stop on it and its cells do not change.
    void ProtegeColumna(int c, bool protegida);
    bool Protegida(int c) const;
    // A locked column is read-only for the user: the cursor stops on it, nothing is typed into
    // it; the program (and a value chosen in a search) still writes it.
    void BloqueaColumna(int c, bool bloqueada);
    bool Bloqueada(int c) const;

    // --- Cells ---
    int Renglones() const { return int(filas_.size()); }
    // The rows the view has been told of (fewer than Renglones() only inside a batch).
    int RenglonesAvisados() const { return observador_ ? avisadas_ : Renglones(); }
    void PonRenglones(int n);
    void AgregaRenglon();
    // An empty row at `fila` (0 to Renglones()); the host hears RenglonInsertado.
    void InsertaRenglon(int fila);
    void QuitaRenglon(int fila);
    QString Celda(int fila, int columna) const;
    void PonCelda(int fila, int columna, const QString& texto);
    // The figure a cell shows ("," of its picture dropped): the grid's texts are read as amounts
    // here, once, and the rules above take the value. FiguraDe reads a text on its way into a
    // cell (the editor's) the same way.
    Moneda Figura(int fila, int columna) const { return FiguraDe(Celda(fila, columna)); }
    static Moneda FiguraDe(const QString& texto);
    QColor ColorFondo(int fila, int columna) const;
    QColor ColorTexto(int fila, int columna) const;
    void PonColorFondo(int fila, int columna, const QColor& c);
    void PonColorTexto(int fila, int columna, const QColor& c);
    // What the row held when it was last read from or written to the table (empty: nothing).
    const std::optional<QStringList>& Guardado(int fila) const;
    void PonGuardado(int fila, std::optional<QStringList> valores);
    QStringList Valores(int fila) const;
    // Orders the rows by a column, stable (rows that compare equal keep their order); the
    // cursor stays on its row. `menor` compares two cell texts; empty: by the column's kind
    // (digits and numbers as numbers, text as Spanish readers order it, empty cells last).
    void Ordena(int columna, bool ascendente = true,
                std::function<bool(const QString&, const QString&)> menor = {});

    // --- Cursor and editor ---
    int Fila() const { return fila_; }
    int Col() const { return col_; }
    QColor ColorRenglonCursor() const { return colores_.fondoRenglon; }
    void PonColorRenglonCursor(const QColor& c);
    const ColoresCursor& ColoresDelCursor() const { return colores_; }
    void PonColoresCursor(const ColoresCursor& c);
    bool Editando() const { return editando_; }
    QString TextoEditor() const;
    void PonTextoEditor(const QString& t);
    // Moves the cursor as the program does: no validation; column and row change notifications.
    void PonCursor(int fila, int columna);
    // Steps as the user does (the cell and the row are validated first); false when refused.
    bool PasoAdelante();
    bool PasoAtras();
    bool MueveA(int fila, int columna);
    // Abandons the edit: the cell's value shows again and the changed mark is cleared.
    void AbandonaEdicion();
    // Re-places the editing cursor on the current cell (an edit in progress ends unsaved).
    void RecolocaCursor();
    // A value chosen in a search goes into the current cell as if typed there, and the edit
    // ends (the cell is validated) without leaving it; false when the validation refused it.
    bool EscribeEnCelda(const QString& texto);

    // --- What the user does ---
    void Teclea(QChar caracter);
    void Tecla(int codigo);
    void Clic(int fila, int columna);
    // The flag cell of the cursor row is ticked or cleared (click or space).
    void AlternaCasilla();

private:
    struct Renglon {
        QStringList celdas;
        std::vector<QColor> fondo;
        std::vector<QColor> texto;
        std::optional<QStringList> guardado;
    };
    // What the view last showed of the cursor, to tell it only what changed.
    struct VistaCursor {
        int fila = -1;
        int col = -1;
        bool editando = false;
        QString editor;
        ColoresCursor colores;
    };
    Renglon RenglonVacio() const;
    bool Valida(int destinoFila);
    void Notifica();
    void AvisaCeldas(int fila1, int columna1, int fila2, int columna2);
    void VaciaPendientes();
    void EmiteBloquePendiente();
    void AvisaFila(int fila);
    void EmpiezaEdicion(const QString& inicial);
    // The user starts an edit of the current cell unless the host refuses it.
    bool EmpiezaEdicionUsuario(const QString& inicial);
    void MarcaCambio();
    bool Valido(int fila, int columna) const;

    bool Salta(int c) const;  // hidden or protected: the cursor passes it by

    std::vector<ColumnaRejilla> columnas_;
    std::vector<EncabezadoColumna> encabezados_;
    std::vector<bool> protegidas_;
    std::vector<bool> bloqueadas_;
    std::vector<Renglon> filas_;
    EventosRejilla* eventos_ = nullptr;
    int fila_ = 0;
    int col_ = 0;
    ColoresCursor colores_;
    bool editando_ = false;
    QString editor_;
    bool marcado_ = false;
    int profundidad_ = 0;

    ObservadorRejilla* observador_ = nullptr;
    VistaCursor mostrado_;
    int lotes_ = 0;
    int avisadas_ = 0;
    // The block of cells changed while a batch lives (fila1 < 0: none).
    int pendFila1_ = -1, pendCol1_ = 0, pendFila2_ = 0, pendCol2_ = 0;
    bool pendCursor_ = false;
};

}  // namespace provexa::catalogos
