#pragma once
// VDfrmObrasXContratoInversion and VDfrmObrasXContratoPttoAutorizado: the report date, the
// supervision-only choice and the works filters of the investment and authorised-budget
// workbooks, and the button that builds one, saves it in the program folder and opens it.

#include <QWidget>

#include "platform/sql/conexion.h"
#include "works/forms/campos_filtro_obras.h"
#include "works/reporte_inversion.h"

class QCheckBox;

namespace provexa::controles {
class NewSkin;
class sButton;
class sText;
}  // namespace provexa::controles

namespace provexa::obras {

class FiltroCuentaCCosto;

class VDfrmObrasXContratoLibroInversion : public QWidget {
    Q_OBJECT
public:
    VDfrmObrasXContratoLibroInversion(LibroInversion libro, const QString& nombre, const QString& titulo,
                                      QWidget* padre = nullptr);

    void Imprime();

    // Where the workbook goes and whether it is opened (tests keep it closed).
    QString carpeta;
    bool abreLibro = true;
    QString ultimoArchivo;

    controles::NewSkin* Encabezado1 = nullptr;
    controles::sText* TxtFechaReporte = nullptr;
    QCheckBox* CheckSupervision = nullptr;
    FiltroCuentaCCosto* filtro = nullptr;
    CamposFiltroObras campos;
    controles::sButton* btnIMPRIMIR = nullptr;

private:
    void Limpia();
    LibroInversion libro_;
    sql::ConexionRef con_;
};

class VDfrmObrasXContratoInversion : public VDfrmObrasXContratoLibroInversion {
    Q_OBJECT
public:
    explicit VDfrmObrasXContratoInversion(QWidget* padre = nullptr);
};

class VDfrmObrasXContratoPttoAutorizado : public VDfrmObrasXContratoLibroInversion {
    Q_OBJECT
public:
    explicit VDfrmObrasXContratoPttoAutorizado(QWidget* padre = nullptr);
};

}  // namespace provexa::obras
