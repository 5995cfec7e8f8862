#pragma once
// A stock document with a movement type (entry or exit, type, origin or destination, warehouse):
// what other entries and exits, requisition returns and requisitions add alike to the stock
// document's life (control_documento_stock.h). Entering the lines runs one chain of header
// checks (date, movement type, the kind's own fields) and reads the movement type's flags,
// which decide whether the cost is captured. Each kind supplies its window's state (Estado),
// where the flags go and how its grid is readied for typing. Documents on the shared stock grid
// (LineasStock) derive through ControlLineasMovimiento (control_lineas_movimiento.h).

#include "inventory/documento_stock/banderas_movimiento.h"
#include "inventory/documento_stock/control_documento_stock.h"

namespace provexa::stock {

class ControlMovimientoStock : public ControlDocumentoStock {
    Q_OBJECT
public:
    ControlMovimientoStock(ConexionRef con, int claveEmpresa, long usuario, const TipoDocumentoStock& tipo,
                           QObject* padre = nullptr);
    ~ControlMovimientoStock() override;

    // The grid takes the focus: the first header field still missing (its message shown), or
    // nothing; the movement type's flags are read again and the grid readied.
    std::optional<FocoStock> EntraRejilla();

protected:
    // The grid entered with the date and the movement type given: the header field of this kind
    // still missing (its message shown), or nothing.
    virtual std::optional<FocoStock> FaltaEnEncabezado() = 0;
    // The grid entered without a movement type: its message.
    virtual void AvisaFaltaTipo() = 0;
    // The flags read for the header's movement type: where the kind keeps them.
    virtual void PonBanderas(const BanderasTipoMovimiento& banderas) = 0;
    // The end of entering the grid, whatever the checks found: the cost column opened or
    // locked as the kind's grid does it.
    virtual void RejillaLista() = 0;

    // Browsing and cancelling start from a document of a movement type.
    bool HayDocumento() const override { return Encabezado().tipo != 0; }

    // The header movement type's flags into PonBanderas (neither for a type not found). False
    // when the read failed (reported).
    bool LeeBanderas();
};

}  // namespace provexa::stock
