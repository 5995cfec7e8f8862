#pragma once
// Cont_PolizaRO, the daily entry of official receipts: the fields of every daily entry and the
// receipt field, 0 for every receipt of each day or the folio of one receipt.

#include "accounting/forms/cont_poliza_diaria.h"

namespace provexa {

class ContPolizaRO : public ContPolizaDiaria {
    Q_OBJECT
public:
    explicit ContPolizaRO(QWidget* padre = nullptr);

    // As every daily entry, and the receipt field back to 0.
    void Nuevo() override;

    controles::sText* txtFolioRO = nullptr;

protected:
    std::shared_ptr<const ClasePoliza> ClaseCorrida() override;
};

}  // namespace provexa
