/*
 * Runs the two steps of the physical inventory for a window: it checks, calls the routine that
 * does the work, turns its result into messages, and leaves an audit entry only when the step went
 * through. Database failures go to ManejaErrorBD on the context's connection, which is used
 * without a null check and so must be set. The differences run comes first, because the
 * application reports that there is nothing to adjust when no movements are found.
 */
#include "inventory/physical/proceso_inv_fisico.h"

#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/busca_clave.h"
#include "core/consultas_empresa.h"
#include "inventory/physical/ajuste_fisico.h"
#include "inventory/physical/impresion_diferencias.h"
#include "inventory/physical/textos_conteo.h"
#include "inventory/physical/textos_diferencias.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::conteo {

namespace {

// Drops the milliseconds: 14:05:09.730 becomes 14:05:09.
QDateTime AlSegundo(const QDateTime& m) { return QDateTime(m.date(), QTime(m.time().hour(), m.time().minute(), m.time().second())); }

}  // namespace

std::optional<QString> NombreAlmacenDiferencias(const ConexionRef& con, int almacen)
{
    QString nombre;
    cBuscaCLAVE busca;
    const ResultadoBusca r = busca.Busca(con, QStringLiteral("INV_Almacen"), QStringLiteral("ALM_Clave"),
                                         QStringLiteral("ALM_Nombre"), {}, almacen, nombre, true);
    // Nothing is told here on a failed look-up, and the caller gets the same nullopt as for an
    // unknown warehouse. A blank name is still a value, not nullopt.
    if (r == ResultadoBusca::Falla) return std::nullopt;
    if (r == ResultadoBusca::NoExiste) {
        Mensaje(textos::kNoExisteAlmacen, Icono::Informacion, textos::kTituloMensajeSistema);
        return std::nullopt;
    }
    return nombre.trimmed();
}

bool CorreDiferencias(const ContextoSesion& ctx, int almacen, OpcionDiferencias opcion, int orden, const QDateTime& momento)
{
    const ConexionRef& con = ctx.empresa;
    if (almacen <= 0) {
        Mensaje(textos::kFaltaAlmacen, Icono::Critico, textos::kTituloERROR);
        return false;
    }
    if (!ValidaAlmacenUsuario(almacen)) return false;
    const ResultadoDiferencias r = ProcesaDiferencias(*con, ctx.claveEmpresa, almacen, opcion, AlSegundo(momento));
    if (!r.ok) {
        ManejaErrorBD(con);
        return false;
    }
    // The printout is given the date the run returned, not `momento`. If printing fails the result
    // is false although the differences were already processed.
    const ResultadoImpresion i = ImprimeDiferencias(*con, ctx.claveEmpresa, almacen, opcion, orden, r.fechaReporte);
    if (i == ResultadoImpresion::Fallo) {
        ManejaErrorBD(con);
        return false;
    }
    // An empty listing ends the run quietly.
    if (i == ResultadoImpresion::SinRenglones) return true;
    // Indexed by the value of `opcion`, so the order must follow the enum and a new option needs
    // its text here. An entry reads "Inv. Físico - Diferencias de SOLO CAPTURADOS Alm: 3".
    static const QString kOpciones[] = {QStringLiteral("TODOS"), QStringLiteral("SOLO CAPTURADOS"),
                                        QStringLiteral("LISTADO NO CAPTURADOS")};
    RecordTrace(*con, ctx.usuario, modulo_bitacora::kInventarioFisico, accion_bitacora::kPolizaOImpresion,
                textos::kBitacoraDiferencias + kOpciones[int(opcion)] + QStringLiteral(" Alm: ") + QString::number(almacen));
    return true;
}

bool CorreAjuste(const ContextoSesion& ctx, const std::function<void(int)>& procesados, const QDateTime& momento)
{
    const ConexionRef& con = ctx.empresa;
    const AjusteFisico a = AjustaInventario(*con, ctx.claveEmpresa, AlSegundo(momento));
    // Having nothing to adjust returns true, which closes the window, while a refusal or a failure
    // returns false and keeps it open. A refusal adds no message here.
    switch (a.resultado) {
    case ResultadoAjuste::SinMovimientos:
        Mensaje(textos::kSinAjustes, Icono::Critico, textos::kTituloERROR);
        return true;
    case ResultadoAjuste::Rechazado: return false;
    case ResultadoAjuste::Fallido: ManejaErrorBD(con); return false;
    case ResultadoAjuste::Aplicado: break;
    }
    // The callback may be empty. It gets the count before the closing message is shown.
    if (procesados) procesados(a.renglones);
    RecordTrace(*con, ctx.usuario, modulo_bitacora::kInventarioFisico, accion_bitacora::kProceso,
                textos::kBitacoraAplicacion + QString::number(a.renglones));
    Mensaje(textos::kProcesoConcluido, Icono::Informacion, textos::kTituloFin);
    return true;
}

}  // namespace provexa::conteo
