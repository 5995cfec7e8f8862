#pragma once
// frmMetasYActividadesAvance: the events achieved by each activity of a goal in the quarter the
// company has opened for capture. The goal is loaded as in the goals window, only the open
// quarter's column can be typed in, and saving marks the goal for that quarter.

#include "budget/forms/frm_metas_actividades.h"

namespace provexa {

class frmMetasYActividadesAvance : public FormaMetas {
    Q_OBJECT
public:
    explicit frmMetasYActividadesAvance(QWidget* padre = nullptr);

    void LimpaCampos() override;
    void Graba() override;
    RenglonActividad Renglon(int renglon) const override;

    controles::sLabel* lblDescripcion = nullptr;
    controles::sLabel* lblMeta = nullptr;

protected:
    void CargaMeta(const QString& ccosto, int clave) override;
    bool Editable(int columna) const override;
    int LongitudMaxima(int columna) const override { return columna >= 4 ? 15 : 0; }
    bool SoloNumeros(int columna) const override { return columna >= 4; }
    void EnterUltimaColumna() override;
};

}  // namespace provexa
