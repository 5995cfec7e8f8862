#pragma once
// The requisition grid's events in both windows, without widgets: a product typed (look-up,
// repeated product, stock at selection, the line filled and its account derived), a quantity
// or a cost typed (the stock check, the amount, the line's row in the document), a line
// committed when the cursor leaves it complete, Supr/Delete, and the check of every line that
// saving and processing run; the keys and cursor moves of each grid (insert mode, where the
// cursor is held or moved on, help texts, the product search) and the account and cost-centre
// checks made as cells are left, entered or changed. What needs the window is asked of the host.
// The events every stock grid shares (the key filter of the figures, the standard product
// search, the amount of a line, the cursor moved by the lines themselves) are the shared stock
// lines' (lineas_stock.h), over the column positions of the grid's layout.

#include <optional>
#include <vector>

#include "catalogs/rejilla_datos.h"
#include "inventory/documento_stock/lineas_stock.h"
#include "inventory/requisitions/captura_requisicion.h"
#include "inventory/requisitions/controlador_requisicion.h"
#include "inventory/requisitions/cuentas_requisicion.h"
#include "inventory/requisitions/existencia_requisicion.h"
#include "inventory/requisitions/lineas_requisicion.h"

namespace provexa::requisiciones {

// What the lines ask of the requisition window: what every stock grid asks of its window (the
// document marked changed, the totals shown again, the product search, the focus to the toolbar
// with GUARDAR as its default button or to the movement type, the help line), and what only the
// requisition's grid asks.
class AnfitrionLineasRq : public stock::AnfitrionLineasStock {
public:
    // ChReqNoProcesadas is ticked.
    virtual bool NoProcesadas() const = 0;
    // The stock panel with these rows; nothing: hidden.
    virtual void MuestraAlmacenes(const std::optional<std::vector<QStringList>>& filas) = 0;
    virtual void TooltipRejilla(const QString& texto) = 0;
};

class EventosLineasRq final : public stock::LineasStock {
public:
    EventosLineasRq(ControladorRequisicion& ctl, AnfitrionLineasRq& anfitrion, ConexionRef con);

    CapturaExtendidaRq captura;
    bool insertado = false;  // standard: the grid is in insert mode
    bool marcaEsc = false;   // standard: Esc left a cell editor; no copy from the line above on the next move

    // The line of a grid row as the document holds it.
    RenglonRq LeeRenglon(int fila) const;
    // Commits the row's line into the document when it has a code and a description.
    void PasaRenglon(int fila);
    // Every line's stock, first to last: the first refusal's message and false; the lines stay.
    bool ValidaExistenciasRenglones();

    // --- Grid events ---
    catalogos::Validacion ValidaCelda(int fila, int columna, const QString& texto) override;
    bool AntesBorrarRenglon() override;
    // Not the stock lines' move on to the first free line: a requisition moves as the grid does.
    void DespuesCambioRenglon(int) override {}
    void KeyPress(int& caracter) override;
    bool TeclaEditor(int tecla) override;
    void RenglonInsertado(int fila) override;
    bool AntesEditar(int fila, int columna) override;
    void CursorMovido(int filaDejada, int colDejada) override;

    // F2 (standard) or F3 in the code column: the product search; true when used.
    bool TeclaBusqueda(int tecla);
    // The grid lost the focus.
    void PierdeFoco();

private:
    // The grid event running makes the context of its accounting look-ups (opened with the
    // link on) for its own length; an event inside another shares the outer one's.
    class EventoRq {
    public:
        explicit EventoRq(EventosLineasRq& e);
        ~EventoRq();
        EventoRq(const EventoRq&) = delete;
        EventoRq& operator=(const EventoRq&) = delete;

    private:
        EventosLineasRq& e_;
        bool propio_ = false;
    };
    // The accounting connection of the event running.
    ConexionRef Contable() const { return ctxEvento_ ? ctxEvento_->contable : ConexionRef(); }

    catalogos::Validacion ValidaProducto(int fila, const QString& texto);
    catalogos::Validacion ValidaCantidad(int fila, const QString& texto);
    catalogos::Validacion ValidaCosto(int fila, const QString& texto);
    catalogos::Validacion ValidaCeldaVariante(int fila, int columna, const QString& texto);
    // The grid's Delete on the row (standard: asks for a stored line).
    void SuprimeFila(int fila);
    // The amount recomputed, the line passed and the totals with it.
    void ActualizaImporte(int fila);
    int Posicion(int fila) const { return fila - ctl_.PrimeraFila(); }
    ConsultaCantidadRq ConsultaLinea(int fila, Moneda cantidad) const;
    // Writes the line's account level cells derived from the product and the destination.
    void DerivaCuentaFila(int fila, const ClavesProductoRq& claves, bool conPartida);

    // --- Keys and cursor moves ---
    // A Right (1) or Left (-1) keystroke within the row, validating the cell as the user's would.
    void Paso(int direccion);
    bool TeclaEstandar(int tecla);
    bool TeclaExtendida(int tecla);
    // Extended: Left or Esc in a later line's code cell.
    void ALaCantidadDeArriba();
    void MovidoEstandar(int filaDejada, int colDejada);
    void MovidoExtendida(int filaDejada, int colDejada);
    // After the edit of (fila, columna) the cursor moved: false when the handling ends there.
    bool DespuesDeEditar(int fila, int columna);
    void AyudaColumna(int columna);
    int UltimaLinea() const;  // the row after the document's lines (standard)

    // --- Accounts and cost centres ---
    bool EsNivelCuenta(int c) const;
    bool EsNivelCCosto(int c) const;
    QStringList Niveles(int fila, int primera, int cuantos) const;
    QString CuentaFila(int fila) const;
    QString CCostoFila(int fila) const;
    QString TextoCCostoFila(int fila) const;  // for messages
    QString TextoCuentaFila(int fila) const;  // for messages
    QString TextoNivelesFila(int fila, int primera, int cuantos, const QString& clave) const;
    // Standard: leaving a cell of a line (derivation, header cost centre, copy from above, the
    // checks of the level left); false after a refusal.
    bool SaleCeldaCuentas(int fila, int colDejada, bool esc);
    bool RevisaNivelDejado(int fila, int colDejada);
    // Standard, where the levels come from the product: the cost-centre cells open for the line
    // at `fila` when its account is a posting account that asks for a cost centre, and close
    // otherwise, so they take typing as soon as the line's account is known.
    void AbreCCostoFila(int fila);
    void CCostoDeEncabezado(int fila);
    void CopiaDeArriba(int fila, int columna);
    catalogos::Validacion ValidaNivelEstandar(int fila, int columna, const QString& texto);
    catalogos::Validacion CambioNivelExtendida(int fila, int columna, const QString& texto);
    // Extended: the quantity may be typed only under a posting account and cost centre.
    bool CuentaCompletaParaCantidad(int fila);
    // A refusal of the account steps: the message, the cell emptied (-1 none), the cursor put on
    // the row's column (-1 left where it is), saving disabled when asked, the grid focused.
    void RehusaNivel(const QString& mensaje, const QString& titulo, int fila, int columnaVacia, int colCursor,
                     bool sinGuardar);

    ControladorRequisicion& ctl_;
    AnfitrionLineasRq& anfitrionRq_;

    // The cell whose edit was accepted last, until the cursor's next move.
    int filaEditada_ = -1, colEditada_ = -1;
    bool cortada_ = false;  // the cell's handling ended early: its row removed or its value refused
    // The last account whose cost-centre use was asked, and the answer.
    QString cuentaCCosto_;
    bool usaCCosto_ = false;
    std::optional<ContextoSesion> ctxEvento_;
};

namespace textos {
inline const QString kProductoNoExisteRq = QStringLiteral("El producto seleccionado no existe.  Favor de verificar su captura...");
inline const QString kProductoRepetidoRq =
    QStringLiteral("El producto seleccionado ya existe en el documento. Favor de verificar su captura...");
inline const QString kFaltaCodigoRq = QStringLiteral("Debe de especificar el código del producto....");
inline const QString kFaltaCantidadRq = QStringLiteral("Debe de especificar la CANTIDAD...");
inline const QString kAyudaCodigoExtendida = QStringLiteral("Código del Producto, <F3>=Ver catálogo.");
inline const QString kAyudaCantidadExtendida = QStringLiteral("Cantidad a solicitar.");
inline const QString kAyudaCantidadRq = QStringLiteral("Cantidad del Producto.");
inline const QString kTituloUnidades = QStringLiteral("UNIDADES");
inline const QString kNoUltimoNivelDatos =
    QStringLiteral("Los datos contables capturados no corresponden a Cuenta o Centro de Costo de Ultimo Nivel");
}  // namespace textos

}  // namespace provexa::requisiciones
