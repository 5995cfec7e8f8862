#pragma once
// frmCajaPagadoraEnviar, "Caja pagadora": the payable documents sent in a numbered list to the
// paying cash office. A new folio takes the date and the documents; Grabar saves them. A stored
// folio shows the list read-only; Cancelar cancels it while none of its documents is paid.

#include "treasury/caja/envio_caja.h"
#include "treasury/forms/ventana_lista_folio.h"

namespace provexa::caja {

class frmCajaPagadoraEnviar final : public pagos::VentanaListaFolio {
    Q_OBJECT
public:
    explicit frmCajaPagadoraEnviar(QWidget* padre = nullptr);

protected:
    std::optional<RechazoVentanaLista> Valida(int32_t folio, const QDate& fecha, const std::vector<QDate>& fechasExtra,
                                              bool cancelada) const override;
};

}  // namespace provexa::caja
