#pragma once
// The official-receipts report: the receipts chosen by status, commitment dates, account and
// cost-centre levels, folios, type and beneficiary, printed as a summary (one block per
// receipt), in detail (each receipt with its budget lines, their five amounts and totals) or as
// the support of a journal entry (each receipt with its lines' keys and amounts, with totals).

#include <QDate>
#include <QStringList>

#include "core/condiciones.h"
#include "core/sesion.h"

namespace provexa::recibos {

enum class FormatoRecibosOficiales { Resumen, Detalle, Soporte };

constexpr int kTipoReciboTodos = 10;

struct CriteriosRecibosOficiales {
    bool comprometidos = false, ejercidos = false, cancelados = false;
    // As typed: an empty date (or one before 01/01/1900) starts on 01/01/1900 / ends today.
    QDate fechaInicial, fechaFinal;
    // The text of each level box: values and ranges ("1,3,5-9").
    QStringList nivelesCuenta, nivelesCCosto;
    QString folios;  // folios and folio ranges
    int tipo = kTipoReciboTodos;  // 1 to 9, or 10 every type
    QString beneficiario;  // a part of the name
    FormatoRecibosOficiales formato = FormatoRecibosOficiales::Resumen;
};

// The dates the report covers.
QDate InicioRecibosOficiales(const CriteriosRecibosOficiales& c);
QDate FinRecibosOficiales(const CriteriosRecibosOficiales& c);

// The statement of the report: one row per receipt (summary) or per budget line (detail and
// support), by status, folio and date. The cost-centre levels count unless budgets are checked by
// account only. At least one status is chosen.
CondicionSQL ConsultaRecibosOficiales(const CriteriosRecibosOficiales& c);

enum class FinReporteRecibos { Impreso, SinEstatus, SinDatos, Falla };

// Prints the report on the report printer. No status chosen or no receipt found: the message and
// nothing printed; a failed statement goes through the database-error handler.
FinReporteRecibos ImprimeRecibosOficiales(const ConexionRef& con, const CriteriosRecibosOficiales& c);

namespace textos {
inline const QString kSinEstatusRecibos =
    QStringLiteral("Debe de seleccionar al menos un ESTADO de Recibos Oficiales , Verifique...");
inline const QString kSinRecibosOficiales =
    QStringLiteral("No se encontraron RECIBOS OFICIALES con esos criterios, Verifique...");
inline const QString kTituloSinRegistros = QStringLiteral(" No hay Registros ");
}  // namespace textos

}  // namespace provexa::recibos
