#pragma once
// The printed reports of goals and activities: frmMetasYActividadesReporte (the plan) and its
// twin frmMetasYActividadesAvanceRep (the progress per quarter or, with "Importes", the money
// spent against each activity's cost). Both select by lists of cost centres, goals and
// activities ("1,3,5-9").

#include <QWidget>

#include "budget/reportes_metas.h"

namespace provexa {

namespace controles {
class NewSkin;
class sButton;
class sCheck;
class sText;
}  // namespace controles

class FormaReporteMetas : public QWidget {
    Q_OBJECT
public:
    // btnImprimir.
    void Imprime();

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText* txtCentroCostos = nullptr;
    controles::sText* txtMetas = nullptr;
    controles::sText* txtActividades = nullptr;
    controles::sCheck* chkImportes = nullptr;  // the progress report only
    controles::sButton* btnImprimir = nullptr;
    controles::sButton* btnSalir = nullptr;

protected:
    FormaReporteMetas(const QString& nombre, const QString& caption, const QString& banner, bool avance, QWidget* padre);
    ~FormaReporteMetas() override;

private:
    QString caption_;  // titles the messages
    bool avance_;
    bool imprimiendo_ = false;
};

class frmMetasYActividadesReporte : public FormaReporteMetas {
    Q_OBJECT
public:
    explicit frmMetasYActividadesReporte(QWidget* padre = nullptr);
};

class frmMetasYActividadesAvanceRep : public FormaReporteMetas {
    Q_OBJECT
public:
    explicit frmMetasYActividadesAvanceRep(QWidget* padre = nullptr);
};

}  // namespace provexa
