#include "shell/forms/frm_empresas.h"

#include <QDialog>

namespace provexa {

QWidget* CreaSelectorEmpresas(QWidget* propietario)
{
    auto* d = new QDialog(propietario);
    d->setObjectName(QStringLiteral("FrmEmpresas"));
    d->setWindowTitle(QStringLiteral("Empresas"));
    d->resize(520, 360);
    return d;
}

}  // namespace provexa
