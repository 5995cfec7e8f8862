#pragma once
// The earlier receipt window's budget grid as the editable grid's events: the check before the
// cursor leaves a cell, where it goes next, the check of a typed amount with the total, and the
// keys (Enter copying the cell above, Delete, Esc, Down). The window answers what only it knows
// through `AnfitrionLineasAnterior`.

#include <QString>

#include "catalogs/rejilla_datos.h"
#include "treasury/recibos/anfitrion_rejilla_recibo.h"
#include "treasury/recibos/recibo_anterior.h"

namespace provexa::recibos {

// Enter on an empty "Partida" below the first line (by account only) offers the record
// toolbar's Save (FocoGuardar).
class AnfitrionLineasAnterior : public virtual AnfitrionCapturaRecibo {
public:
    virtual EncabezadoLineasAnterior EncabezadoLineas() const = 0;
    virtual const EstadoModos& ModosRecibo() const = 0;
    virtual void MuestraNombreLinea(const QString& nombre) = 0;
    virtual void MuestraTotalLineas(const QString& total) = 0;
    virtual void FocoLineas() = 0;
};

class RejillaLineasReciboAnterior final : public catalogos::EventosRejilla {
public:
    RejillaLineasReciboAnterior(catalogos::RejillaDatos& datos, AnfitrionLineasAnterior& anfitrion,
                                ConfiguracionAnterior cfg, HazBusquedasLineas busquedas);

    const ConfiguracionAnterior& Configuracion() const { return cfg_; }
    RenglonesLineas Renglones() const;
    // The figures of one line again (the check with "Partida" as the cell left and entered).
    void RecalculaLinea(int fila);
    // The check of every line from (fila, "U. R.") to (fila, "Prog"), as a changed header
    // account asks.
    void RevisaLineas();

    catalogos::Validacion ValidaCelda(int fila, int columna, const QString& texto) override;
    bool AntesBorrarRenglon() override;
    void KeyPress(int& caracter) override;
    bool TeclaEditor(int tecla) override;
    bool TeclaEditor2(int tecla) override;
    void CursorMovido(int filaAntes, int colAntes) override;
    bool AntesMoverA(int fila, int columna, int filaDestino, int colDestino) override;

private:
    DecisionMovimiento Decide(const Movimiento& m);
    void SumaTotal();

    catalogos::RejillaDatos& d_;
    AnfitrionLineasAnterior& anfitrion_;
    ConfiguracionAnterior cfg_;
    HazBusquedasLineas b_;
    bool decidiendo_ = false;  // a refusal's message box must not run the check again
    bool totalExcedido_ = false;  // the total shown is blank: told when it stopped fitting
};

}  // namespace provexa::recibos
