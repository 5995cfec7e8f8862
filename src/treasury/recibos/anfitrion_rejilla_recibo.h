#pragma once
// What the grids of a receipt window ask of the window alike. Each grid's own host adds what is
// its own (the total and the names it shows, the grid it focuses, its searches) over these; a
// window with several grids answers these once for all of them.

#include <QString>
#include <memory>

namespace provexa {
class ContextoSesion;
}

namespace provexa::recibos {

class AnfitrionRejillaRecibo {
public:
    virtual ~AnfitrionRejillaRecibo() = default;
    // The window's title, over the grids' messages.
    virtual QString TituloRecibo() const = 0;
    // The context the window makes for one grid event that reads the databases, its accounting
    // connection open for the event: the grid's look-ups run on it and it ends with the event.
    virtual std::unique_ptr<ContextoSesion> ContextoEvento() = 0;
};

// What the grids the user types accounts and amounts into (the budget lines, the retentions)
// share besides.
class AnfitrionCapturaRecibo : public virtual AnfitrionRejillaRecibo {
public:
    // The receipt may be changed (a new receipt, or one being changed).
    virtual bool ReciboEditable() const = 0;
    // Down on a grid's last row may add one.
    virtual bool PermiteAgregarRenglon() const = 0;
    // The receipt is being cancelled: a cell left checks nothing.
    virtual bool CancelandoRecibo() const = 0;
    // Enter on an empty first cell: the record toolbar with Save.
    virtual void FocoGuardar() = 0;
};

}  // namespace provexa::recibos
