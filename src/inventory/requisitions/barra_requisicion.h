#pragma once
// The requisition window's record toolbar without widgets: ALTA (a new requisition under a
// proposed, reserved folio), BAJA (cancel the shown one under the supervisor's password: marked
// 'B', its products' stock computed again without it and the audit entry, all in one
// transaction), CANCELAR (drop a new capture and free its folio, or reload the stored
// requisition by its own key), the four moves within the user's requisitions and OTRO.

#include <QString>

#include "core/condiciones.h"
#include "inventory/requisitions/controlador_requisicion.h"
#include "ui/barra_registro.h"

namespace provexa::requisiciones {

// The requisitions the moves go through: the company's, of the user's warehouse when he has
// one, of the requisitions' format.
CondicionSQL FiltroNavegacionRq(int empresa, int almacenUsuario);

// False when the user answered No (unbound user) or nothing was started.
bool AltaRequisicion(ControladorRequisicion& ctl);
// True once cancelled; the process date is the context's.
bool BajaRequisicion(const ContextoSesion& ctx, ControladorRequisicion& ctl);
void CancelarRequisicion(ControladorRequisicion& ctl);
// INICIO, ANTERIOR, SIGUIENTE or FIN.
void NavegaRequisicion(ControladorRequisicion& ctl, ui::BotonBarra boton);
void OtraRequisicion(ControladorRequisicion& ctl);

namespace textos {
inline const QString kAltaSinAlmacen =
    QStringLiteral("El  usuario actual no tiene asigando almacen, no se recomienda que de ALTAS de documentos \n"
                   "Desea continuar ");
inline const QString kTituloAltaSinAlmacen = QStringLiteral("Alta de Documentos por usuario sin Almacen");
inline const QString kBitacoraBajaRq = QStringLiteral("Requisicion de Almacen - Baja -  Folio.  ");
}  // namespace textos

}  // namespace provexa::requisiciones
