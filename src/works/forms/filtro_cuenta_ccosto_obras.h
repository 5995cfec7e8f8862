#pragma once
// FiltroCuentaCCosto: the five boxes that filter the works workbooks by account (three levels)
// and cost centre (residence and programme), with the names of what was typed. A first level
// that is a coupled major account asks for the other two; any other skips to the residence.

#include <QWidget>
#include <array>

#include "platform/sql/conexion.h"
#include "works/reporte_obras_contrato.h"

namespace provexa::controles {
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::obras {

class FiltroCuentaCCosto : public QWidget {
    Q_OBJECT
public:
    // `unNombre`: one name for both cost-centre boxes, looked up for what the two hold together.
    explicit FiltroCuentaCCosto(bool unNombre, QWidget* padre = nullptr);

    // The boxes' values into the workbook's filter.
    void LlenaFiltro(FiltroObrasContrato& f) const;
    void Limpia();

    std::array<controles::sText*, 3> txtCuenta{};
    std::array<controles::sText*, 2> txtCCosto{};
    controles::sLabel *lblCuenta = nullptr, *lblResidencia = nullptr, *lblPrograma = nullptr;
    bool tresNiveles = false;

private:
    void CambioCuenta(int i);
    void SaleCuenta(int i);
    void CambioCCosto(int i);

    bool unNombre_;
    sql::ConexionRef con_;
    int silencio_ = 0;
};

}  // namespace provexa::obras
