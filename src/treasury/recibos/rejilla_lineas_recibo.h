#pragma once
// The budget-line grid of the official receipt as the editable grid's events: the check before
// the cursor leaves a cell (padding, names, a repeated line, a key not found, the line's
// figures), where the cursor goes next, the check of a typed amount with the receipt total, and
// the grid's keys (Enter copying the cell above, Delete, Esc, Down, F3). The window answers what
// only it knows through `AnfitrionLineasRecibo`.

#include <QString>
#include <functional>
#include <optional>

#include "catalogs/rejilla_datos.h"
#include "treasury/recibos/anfitrion_rejilla_recibo.h"
#include "treasury/recibos/lineas_recibo.h"

namespace provexa::recibos {

class AnfitrionLineasRecibo : public virtual AnfitrionCapturaRecibo {
public:
    virtual int TipoDelRecibo() const = 0;
    virtual int MesRecibo() const = 0;
    virtual const EstadoModos& ModosRecibo() const = 0;
    virtual QString TextoRetenciones() const = 0;
    virtual QString TextoImporteIva() const = 0;
    virtual void MuestraNombresLinea(const DecisionMovimiento& d) = 0;
    virtual void MuestraTotalRecibo(const QString& total) = 0;
    // The account chosen in the accounts search, or nothing.
    virtual std::optional<QString> BuscaCuentaLinea() = 0;
    virtual void FocoLineas() = 0;
};

// An amount typed beyond what its column keeps.
bool ImporteReciboExcede(const QString& texto);

// The keys both account grids of the receipt share. Outside the cell editor only digits and
// Enter pass; inside it also ".", "-", "$", "#" and Backspace.
void FiltraTeclaRejillaRecibo(const catalogos::RejillaDatos& d, int& caracter);
// Enter on an empty account level below the first row copies the level above; on a still empty
// first cell the record toolbar's Save is offered (`focoGuardar`); true when Enter was used up.
bool EnterRejillaRecibo(catalogos::RejillaDatos& d, int nivelesCuenta, const std::function<void()>& focoGuardar);
// Esc steps left; Down on the last row adds one when `permiteAgregar`. True when handled.
bool EscAbajoRejillaRecibo(catalogos::RejillaDatos& d, int tecla, bool permiteAgregar);

class RejillaLineasRecibo final : public catalogos::EventosRejilla {
public:
    RejillaLineasRecibo(catalogos::RejillaDatos& datos, AnfitrionLineasRecibo& anfitrion, ConfiguracionLineas cfg,
                        HazBusquedasLineas busquedas);

    const ConfiguracionLineas& Configuracion() const { return cfg_; }
    RenglonesLineas Renglones() const;
    // The figures of one line again, without clean-up, duplicate check or refusal: the figures
    // from elsewhere they were worked from, nothing when its key gives none (the cells stay).
    std::optional<CifrasBase> RecalculaLinea(int fila);
    // `lblTOTAL` from the amounts, the retentions and the VAT amount.
    void SumaTotal();
    // F3: the accounts search fills the account levels of the current row.
    void BuscaCuenta();

    catalogos::Validacion ValidaCelda(int fila, int columna, const QString& texto) override;
    bool AntesBorrarRenglon() override;
    void KeyPress(int& caracter) override;
    bool TeclaEditor(int tecla) override;
    bool TeclaEditor2(int tecla) override;
    void CursorMovido(int filaAntes, int colAntes) override;
    bool AntesMoverA(int fila, int columna, int filaDestino, int colDestino) override;

private:
    void Aplica(const DecisionMovimiento& d, int fila);
    void DespuesEditarImporte(int fila);

    catalogos::RejillaDatos& d_;
    AnfitrionLineasRecibo& anfitrion_;
    ConfiguracionLineas cfg_;
    HazBusquedasLineas b_;
    bool decidiendo_ = false;  // a refusal's message box must not run the check again
    bool totalExcedido_ = false;  // the total shown is blank, past the money type
};

namespace textos {
inline const QString kImporteExcede =
    QStringLiteral("El importe excede el máximo que se puede guardar (99,999,999,999,999.9999), Verifique...");
}

}  // namespace provexa::recibos
