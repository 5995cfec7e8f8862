#pragma once
// VDfrmObrasXContratoReporte: the filters of the works-by-contract workbook and the button that
// builds it, saves it in the program folder and opens it.

#include <QWidget>

#include "platform/sql/conexion.h"
#include "works/forms/campos_filtro_obras.h"
#include "works/reporte_obras_contrato.h"

namespace provexa::controles {
class NewSkin;
class sButton;
class sText;
}  // namespace provexa::controles

namespace provexa::obras {

class FiltroCuentaCCosto;

class VDfrmObrasXContratoReporte : public QWidget {
    Q_OBJECT
public:
    explicit VDfrmObrasXContratoReporte(QWidget* padre = nullptr);

    void Imprime();

    // Where the workbook goes and whether it is opened (tests keep it closed).
    QString carpeta;
    bool abreLibro = true;
    // The name of a programme's cost centre (the accounting database's unless a test sets it).
    std::function<QString(const QString&)> nombreCCosto;
    QString ultimoArchivo;

    controles::NewSkin* Encabezado1 = nullptr;
    FiltroCuentaCCosto* filtro = nullptr;
    controles::sText *TxtContrato = nullptr, *TxtContratista = nullptr, *TxtOficioAutorizacion = nullptr,
                     *TxtNumeroObra = nullptr, *TxtFondo = nullptr, *TxtTipoInversion = nullptr;
    controles::sButton* btnIMPRIMIR = nullptr;

private:
    void Limpia();
    CamposFiltroObras campos_;
    sql::ConexionRef con_;
};

}  // namespace provexa::obras
