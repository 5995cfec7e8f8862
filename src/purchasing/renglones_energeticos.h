#pragma once
// The rules of the energy order's lines grid, without widgets: before a cell opens for editing,
// when an edit is validated, when a cell's text changed, and the grid's keys. Each answers the
// effects the grid shows (the request grid's effects: cursor, focus, save button, status line,
// the name label under the grid, searches). With the accounting link a line's account is derived
// from its product and checked level by level against the accounting catalogue, its budget's
// existence, its goal and its activity are checked; messages go through the dialogs interface.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "purchasing/orden_energeticos.h"
#include "requests/reglas_renglones.h"

namespace provexa::compras {

using solicitudes::CeldaRejilla;
using solicitudes::DisposicionRejilla;
using solicitudes::EfectoRenglon;
using solicitudes::RolColumna;

// The grid of an energy order for the masks' level widths: the request grid's columns (cost
// centres hidden unless the validation is mixed; goals only with the link).
DisposicionRejilla DisponeRejillaOE(const ConfiguracionOE& config, int anchoRejilla);

class ReglasRenglonesOE : public solicitudes::ReglasRejilla {
public:
    ReglasRenglonesOE(ConexionRef con, OrdenEnergeticos& orden, const ConfiguracionOE& config);

    ModeloLineasSMS& Lineas() override { return orden_.lineas; }
    int FaltaAlEntrar() override { return int(EntradaRejilla()); }

    // The steps that read the accounting database take the handler's context.
    bool LeeContabilidad() const override { return config_.enlaceContable; }
    EfectoRenglon AntesDeEditar(const ContextoSesion& ctx, int fila, int columna) override;
    // The quantity precondition (accounting link on): the line's account (and, as the validation
    // asks, its cost centre) must be complete. A refusal has been told to the user.
    bool CantidadPermitida(const ConexionRef& contable, int fila, EfectoRenglon& e);
    EfectoRenglon ValidaEdicion(int fila, int columna, const QString& texto) override;
    EfectoRenglon CambioCelda(const ContextoSesion& ctx, int fila, int columna, const QString& texto) override;
    // Keys on the grid (not editing) and in the cell editor (Qt key codes).
    EfectoRenglon TeclaRejilla(int fila, int columna, int tecla) override;
    EfectoRenglon TeclaEditor(int fila, int columna, int tecla) override;

    // The grid takes the focus: the header field still missing.
    enum class FaltaEncabezado { Nada, Direccion, Departamento, Proveedor, CentroCosto };
    FaltaEncabezado EntradaRejilla() const;
    // A click: where the cursor goes.
    CeldaRejilla Clic(int fila, int columna) const override;

    QString Texto(int fila, int columna) const override;
    void PonTexto(int fila, int columna, const QString& texto);
    int Columnas() const { return int(orden_.lineas.disposicion.columnas.size()); }
    int Col(RolColumna rol, int nivel = 0) const { return orden_.lineas.disposicion.Columna(rol, nivel); }

private:
    int A() const { return orden_.lineas.disposicion.nivelesCuenta; }
    int C() const { return orden_.lineas.disposicion.nivelesCCosto; }
    bool EsCuenta(int columna) const;
    bool EsCCosto(int columna) const;
    QString CuentaDe(const ConexionRef& contable, int fila) const;
    QString CCostoDe(const ConexionRef& contable, int fila) const;
    QString PrimeraCajaCCosto() const;
    bool ReglaProducto(int fila, const QString& texto, EfectoRenglon& e);
    bool ReglaCuenta(const ConexionRef& contable, int fila, int columna, EfectoRenglon& e);
    bool ReglaCCosto(const ConexionRef& contable, int fila, int columna, EfectoRenglon& e);
    bool ReglaPresupuesto(const ConexionRef& contable, int fila, int columna, EfectoRenglon& e);
    bool RechazaCelda(int fila, int columna, EfectoRenglon& e);
    bool ReglaMeta(int fila, int columna, EfectoRenglon& e);
    bool ReglaActividad(int fila, int columna, EfectoRenglon& e);
    void Totales(EfectoRenglon& e);
    void SiguienteFila(int fila, EfectoRenglon& e);

    ConexionRef con_;
    OrdenEnergeticos& orden_;
    const ConfiguracionOE& config_;
};

namespace textos::oe {
inline const QString kAyudaCodigo = QStringLiteral("Código del Producto, <F3>=Ver catálogo.");
inline const QString kAyudaCantidad = QStringLiteral("Cantidad a solicitar.");
}  // namespace textos::oe

}  // namespace provexa::compras
