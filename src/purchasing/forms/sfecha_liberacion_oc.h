#pragma once
// SFechaLiberacionOC, "Fecha de Liberación de la ORDEN DE COMPRA": shows whether the order is
// released and with which date, takes the release date and saves it ("Grabar").

#include "purchasing/forms/marco_seguimiento_oc.h"

namespace provexa::compras {

class SFechaLiberacionOC : public MarcoSeguimientoOC {
    Q_OBJECT
public:
    explicit SFechaLiberacionOC(QWidget* padre = nullptr);

    controles::sText* txtFechaLiberacion = nullptr;
    controles::sLabel* lblLiberada = nullptr;
    controles::sButton* btnCANCELAR = nullptr;  // "Grabar"

    // The release state of the order shown: the stored date and "**LIBERADA**", or today.
    void MuestraLiberacion();
    // The date field left: an earlier date than the order's asks; false sends the focus back.
    bool SaleFechaLiberacion();
    // "Grabar"; true when saved.
    bool Graba();

protected:
    void TrasCargar() override { MuestraLiberacion(); }
    void AlCancelada() override;
    void LimpiaPropios() override;
    bool AntesDeDejar(bool salir) override;
};

void RegistraSFechaLiberacionOC();

}  // namespace provexa::compras
