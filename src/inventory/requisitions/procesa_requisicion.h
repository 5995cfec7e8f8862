#pragma once
// Processing the requisition a window shows: the checks in their order (plain user, warehouse,
// status, save of a new one, lines, accounts, stock, budget), the status read again, and one
// transaction that posts every line through the stock engine and marks the requisition
// processed, with its audit entry; then the window reloads it. The window's own routines (save,
// checks, reload) come in as callables, so both variants run this one rule and differ only in
// what they pass.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "core/valores.h"
#include "inventory/requisitions/controlador_requisicion.h"
#include "inventory/requisitions/guardado_requisicion.h"
#include "accountinglink/contexto_sesion.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::requisiciones {

// A grid line of the extended window: its stored line's number, its quantity and cost.
struct LineaRejillaRq {
    int consecutivo = 0;
    Moneda cantidad, costo;
};

// The requisition on screen as processing reads it (read again after the save of a new one,
// whose folio may have moved).
struct PantallaProcesoRq {
    int32_t folio = 0;
    int almacen = 0;
    QString estatus;  // CRQ_Estatus as last loaded or saved
    std::optional<int64_t> version;  // the row version loaded or last saved (none: never read)
    bool alta = false;        // MensajeALTA: new, never saved
    bool modificada = false;  // a stored one changed on screen since it was loaded or saved
    bool actualizada = false; // MensajeACTUALIZADA
    bool enlaceContable = false;
    int lineasDocumento = 0;  // lines the document holds
    int primeraFila = 0;      // the grid's first line row
    std::vector<int> filas;   // grid rows with a product code, in order
    bool extendida = false;
    // Extended variant: the grid's quantity and cost of each line; what is posted (the amount
    // is recomputed from them).
    std::vector<LineaRejillaRq> lineasRejilla;
};

// The window's routines. Each one that refuses has shown its own message.
struct RutinasProcesoRq {
    std::function<bool()> puedeProcesar;            // PuedeProcesar()
    std::function<PantallaProcesoRq()> pantalla;
    std::function<bool()> guarda;                   // true only when the requisition was written
    std::function<bool(int fila)> cuentaValida;     // ValidarSiExisteCuenta of a grid row (no message)
    std::function<bool()> existencias;              // ValidaExistenciasRenglones
    std::function<bool()> presupuesto;              // ValidaPresupuestoRequisicion / VerificaPresupuestoPorPartida
    std::function<QString()> datosBitacora;         // DatosBITdeRQA
    std::function<void(int32_t folio, int almacen)> recarga;  // the stored requisition shown again
    // The requisition's row now holds this version, written by this processing.
    std::function<void(int64_t version)> versionEscrita;
};

enum class ResultadoProcesoRq {
    Procesada,  // posted and marked 'A' (reloaded)
    SinCambio,  // processed or cancelled meanwhile, or gone: nothing posted (reloaded)
    Modificada, // changed at another workstation since it was loaded: nothing posted (reloaded)
    Rechazada,  // a check refused it, or a read failed (reported): nothing posted
    Fallida,    // the posting's transaction failed and was rolled back
};

struct ProcesoRq {
    ResultadoProcesoRq resultado = ResultadoProcesoRq::Rechazada;
    // The message to show (empty: none, or the routine that refused has shown its own).
    QString mensaje;
    QString titulo;
    Icono icono = Icono::Ninguno;
    FocoRequisicion foco = FocoRequisicion::Ninguno;
};

// On the context's company connection, of its company; the routines run within it.
ProcesoRq ProcesaRequisicion(const ContextoSesion& ctx, const RutinasProcesoRq& rutinas,
                             const QDateTime& momento = QDateTime::currentDateTime());

namespace textos {
// The refusals the save shares (kSinProductosRq, kTituloCuentasRq, CuentasIncorrectasRq,
// kTituloValidacionPresupuesto) are in guardado_requisicion.h.
inline const QString kPreguntaProcesoRq = QStringLiteral(
    "¿DESEA PROCESAR LA REQUISICIÓN?  Recuerde que se descontarán del inventario las cantidades de sus renglones y "
    "se escribirá el kardex, por lo que NO SE PODRÁ MODIFICAR la requisición después de procesarla.");
inline const QString kTituloProcesoRq = QStringLiteral("PROCESO");
inline const QString kSinPresupuestoRq = QStringLiteral(
    "El documento no puede ser actualizado ya que no se cuenta con suficiente presupuesto, Modifique...");
}  // namespace textos

}  // namespace provexa::requisiciones
