#pragma once
// The requisition grid's events in both windows, without widgets: a product typed (look-up,
// repeated product, stock at selection, the line filled and its account derived), a quantity
// or a cost typed (the stock check, the amount, the line's row in the document), a line
// committed when the cursor leaves it complete, Supr/Delete, and the check of every line that
// saving and processing run. What needs the window is asked of the host.

#include <optional>
#include <vector>

#include "catalogs/rejilla_datos.h"
#include "inventory/requisitions/captura_requisicion.h"
#include "inventory/requisitions/controlador_requisicion.h"
#include "inventory/requisitions/existencia_requisicion.h"
#include "inventory/requisitions/lineas_requisicion.h"

namespace provexa::requisiciones {

class AnfitrionLineasRq {
public:
    virtual ~AnfitrionLineasRq() = default;
    // ChReqNoProcesadas is ticked.
    virtual bool NoProcesadas() const = 0;
    // The stock panel with these rows; nothing: hidden.
    virtual void MuestraAlmacenes(const std::optional<std::vector<QStringList>>& filas) = 0;
    virtual void Refresca() = 0;
};

class EventosLineasRq final : public catalogos::EventosRejilla {
public:
    EventosLineasRq(ControladorRequisicion& ctl, AnfitrionLineasRq& anfitrion, ConexionRef con);

    CapturaExtendidaRq captura;
    bool insertado = false;  // standard: the grid is in insert mode

    // The line of a grid row as the document holds it.
    RenglonRq LeeRenglon(int fila) const;
    // Commits the row's line into the document when it has a code and a description.
    void PasaRenglon(int fila);
    // Every line's stock, first to last: the first refusal's message and false; the lines stay.
    bool VerificaExistencias();

    // --- Grid events ---
    void CambioCelda(int, int) override {}
    void MarcaCambioBorrada() override {}
    catalogos::Validacion ValidaCelda(int fila, int columna, const QString& texto) override;
    bool ValidaRenglon(int) override { return false; }
    bool AntesMoverCelda(int) override { return false; }
    bool AntesBorrarRenglon() override;
    void CambioColumna(int) override {}
    void DespuesCambioRenglon(int filaDejada) override;
    void KeyPress(int& caracter) override;
    bool TeclaEditor(int) override { return false; }
    bool TeclaEditor2(int) override { return false; }
    void RenglonInsertado(int fila) override;
    bool AntesEditar(int fila, int columna) override;

private:
    catalogos::Validacion ValidaProducto(int fila, const QString& texto);
    catalogos::Validacion ValidaCantidad(int fila, const QString& texto);
    catalogos::Validacion ValidaCosto(int fila, const QString& texto);
    // The grid's Delete on the row (standard: asks for a stored line).
    void SuprimeFila(int fila);
    void ActualizaImporte(int fila);
    int Posicion(int fila) const { return fila - ctl_.PrimeraFila(); }
    ConsultaCantidadRq ConsultaLinea(int fila, Moneda cantidad) const;

    ControladorRequisicion& ctl_;
    AnfitrionLineasRq& anfitrion_;
    ConexionRef con_;
};

namespace textos {
inline const QString kProductoNoExisteRq = QStringLiteral("El producto seleccionado no existe.  Favor de verificar su captura...");
inline const QString kProductoRepetidoRq =
    QStringLiteral("El producto seleccionado ya existe en el documento. Favor de verificar su captura...");
inline const QString kFaltaCodigoRq = QStringLiteral("Debe de especificar el código del producto....");
}  // namespace textos

}  // namespace provexa::requisiciones
