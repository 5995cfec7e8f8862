#pragma once
// Formato_SolMat, "Formato de solicitud de materiales": the layout designer of the material and
// service requests (".SOL" files), with the request code table.

#include "ui/forms/frm_disenador_formato.h"

namespace provexa::solicitudes {

class Formato_SolMat : public ui::DisenadorFormato {
    Q_OBJECT
public:
    explicit Formato_SolMat(QWidget* padre = nullptr);
};

namespace textos {
inline const QString kTituloFormatoSolMat = QStringLiteral("Formato de solicitud de materiales");
}  // namespace textos

}  // namespace provexa::solicitudes
