#pragma once
// frmCadenasProductivas, "Cadenas productivas": the documents the treasury uploads to a
// factoring programme on a date, with a due date. A new folio takes the dates and the documents;
// Grabar saves them. A stored folio shows the chain read-only; Cancelar cancels it.

#include "treasury/forms/ventana_lista_folio.h"
#include "treasury/pagos/cadena_productiva.h"

namespace provexa::pagos {

class frmCadenasProductivas final : public VentanaListaFolio {
    Q_OBJECT
public:
    explicit frmCadenasProductivas(QWidget* padre = nullptr);

    controles::sText* txtFechaVence = nullptr;

protected:
    std::optional<RechazoVentanaLista> Valida(int32_t folio, const QDate& fecha, const std::vector<QDate>& fechasExtra,
                                              bool cancelada) const override;
};

}  // namespace provexa::pagos
