#pragma once
// Cont_GenPoliza, "Póliza para Vantrel": the daily journal dialog of the warehouse entries. To
// the fields of every daily entry it adds the choice of entry ("Poliza de Entrada" or "Poliza de
// Salida"), the warehouse filter, the switch that has the issues entry settle purchase orders
// and the progress line the settlements show.

#include <array>

#include "accounting/forms/cont_poliza_diaria.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace provexa {

class ContGenPoliza : public ContPolizaDiaria {
    Q_OBJECT
public:
    explicit ContGenPoliza(QWidget* padre = nullptr);

    // The warehouse chosen: the number of the first four characters of the list's text, 0 for
    // all warehouses.
    int Almacen() const;

    std::array<QRadioButton*, 2> optTipoPoliza{};
    QCheckBox* chkDescomprometer = nullptr;
    QComboBox* cboAlmacen = nullptr;

protected:
    std::shared_ptr<const ClasePoliza> ClaseCorrida() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CargaAlmacenes();
    void CambiaTipoPoliza();
    void MuestraAvance(const QString& texto);
    // The daily issues entry that "Generar" posts while "Poliza de Salida" is chosen: the run,
    // with the unprocessed documents of the range checked first.
    std::shared_ptr<const ClasePoliza> GenerarPolizaSalida();
};

namespace textos_polizas {
inline const QString kTodosLosAlmacenes = QStringLiteral("0000 - Todos");
}  // namespace textos_polizas

}  // namespace provexa
