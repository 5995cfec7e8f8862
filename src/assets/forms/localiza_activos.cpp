/*
 * Copies the request into the search dialog, runs it modally and hands back the trimmed output
 * code as the key.
 */
#include "assets/forms/localiza_activos.h"

#include <QApplication>

#include "ui/forms/localizar.h"

namespace provexa::activos {

QString LocalizaActivos(QWidget* padre, const BusquedaActivos& b)
{
    ui::Localizar l(padre);
    l.FldTipoDB = false;
    l.FldEnca = b.encabezado;
    l.DabaseName = b.tabla;
    l.FldName = b.descripcion;
    l.FldCve = b.clave;
    l.FldCveMaxLen = b.largoClave;
    l.FldFiltro = b.filtro;
    l.OrderBy = b.orden;
    l.FldFind = 1;
    l.CodigoSalida = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    l.exec();
    QApplication::restoreOverrideCursor();
    l.FldFind = 0;
    const QString elegido = l.CodigoSalida.toString().trimmed();
    // CodigoSalida was preset to 0, so a "0" here means that no key was chosen.
    return elegido == QStringLiteral("0") ? QString() : elegido;
}

}  // namespace provexa::activos
