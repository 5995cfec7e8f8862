#pragma once
// The requisition as a document: its keys and date as values, its lines' figures as Moneda, read
// once. The window's header and grid become this value in one place (RequisicionDePantalla) at a
// save; a stored requisition is read into it from the engine's stored values
// (RequisicionDeMotor) and the window is shown from it. Its checks are a list of named steps on
// the value (PasosRevisionRequisicion), and its save (EscribeRequisicion) refuses what they
// refuse, in the window's words, so a requisition made elsewhere than the window is refused alike.

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/cuerpo_detalle.h"
#include "core/sesion.h"
#include "inventory/requisitions/lineas_requisicion.h"

namespace provexa::requisiciones {

struct EncabezadoRequisicion;

struct DocumentoRequisicion {
    int empresa = 0;  // EMP_Clave
    QDate fecha;      // CRQ_Fecha
    int32_t folio = 0;
    QString tipoES = QStringLiteral("S");  // "E" entry, "S" exit
    int tipoMovimiento = 0;                // TES_Clave
    int destino = 0;                       // TOD_Clave
    int almacen = 0;                       // ALM_Clave
    int32_t ordenCompra = 0;
    QString observaciones;
    QString estatus;  // "" captured, "A" processed, "B" cancelled
    int32_t direccion = 0, departamento = 0, cuentaMayor = 0, referencia = 0;
    // The lines carry their account and cost centre (the accounting link); without it they are
    // stored as "SC".
    bool conCuentas = false;
    // Its lines in order: the first is DRQ_Consecutivo 0.
    std::vector<RenglonRq> lineas;
};

// The header as the window holds it, with these lines, as the document of company `empresa`.
DocumentoRequisicion RequisicionDePantalla(const EncabezadoRequisicion& e, const QString& estatus, int empresa,
                                           bool conCuentas, std::vector<RenglonRq> lineas);

// The requisition the engine holds as loaded: its stored values, its lines with their products'
// names.
DocumentoRequisicion RequisicionDeMotor(cCuerpoDetalle& motor, bool conCuentas);

// The engine's header row and lines made the value's (every line it held before replaced).
void PasaEncabezadoAMotor(const DocumentoRequisicion& d, cCuerpoDetalle& motor);
void PasaRequisicionAMotor(const DocumentoRequisicion& d, cCuerpoDetalle& motor);

// One check of the value: its name and the refusal (the window's message), nothing when it passes.
struct PasoRevisionRq {
    const char* nombre;
    std::function<std::optional<QString>(const DocumentoRequisicion&)> revisa;
};
// In the order the window checks them: "fecha" (a date a document may carry), "renglones" (each
// line's quantity and cost a number not below zero, and its quantity, cost and amount fitting
// their columns; line by line, as the window numbers them from 1), "productos" (no product on
// two lines, the grid's own message).
const std::vector<PasoRevisionRq>& PasosRevisionRequisicion();
// The first refusal of those steps; nothing when the value may be stored.
std::optional<QString> RechazoRequisicion(const DocumentoRequisicion& d);

// The save of the value over the engine the window loaded (a new one inserted only, a stored one
// only as it was loaded, `llave`), in one transaction with `despues`: a value RechazoRequisicion
// refuses is told (the window's message, "ERROR") and nothing is written.
bool EscribeRequisicion(const ConexionRef& con, cCuerpoDetalle& motor, const DocumentoRequisicion& d,
                        const QVariantList& llave, bool nuevo, const QString& titulo,
                        const std::function<bool(sql::Conexion&)>& despues = {});

}  // namespace provexa::requisiciones
