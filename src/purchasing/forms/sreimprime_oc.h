#pragma once
// SReimprimeOC, "REIMPRIMIR ORDEN DE COMPRA": the order shown is printed again through the layout
// the user picks, as it is stored at that moment (AccionReimprimir, which tests may replace).
// The reprint writes nothing. The relation of released orders reprints through this window
// without showing it: ReimprimeOrdenCompra(folio).

#include <QString>
#include <functional>

#include "purchasing/forms/marco_seguimiento_oc.h"

namespace provexa::compras {

class SReimprimeOC : public MarcoSeguimientoOC {
    Q_OBJECT
public:
    explicit SReimprimeOC(QWidget* padre = nullptr);

    using Accion = std::function<void(SReimprimeOC&)>;
    static Accion AccionReimprimir;

    controles::sButton* btnIMPRIMIR = nullptr;  // "Re-Imprimir Orden de COMPRA"

    // The folio into the field, its check (which loads the order) and the reprint button, as
    // the user would; the reprint runs only for a folio the check accepted.
    void ReimprimeFolio(int32_t folio);

protected:
    void LimpiaPropios() override;
    void closeEvent(QCloseEvent* e) override;
};

// The hidden reprint of an order: a window that is never shown loads the folio, reprints it
// and is destroyed.
void ReimprimeOrdenCompra(int32_t folio);

void RegistraSReimprimeOC();

}  // namespace provexa::compras
