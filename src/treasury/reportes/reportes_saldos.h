#pragma once
// What the entity still owes its suppliers: the open invoices of receipts, official receipts and
// ordered purchases (neither cancelled nor paid) under the supplier account of their document,
// printed as balances per supplier ("Resumen"), invoice by invoice ("Detalle"), or by age
// against a cut-off date in five columns set by three thresholds.

#include <QDate>
#include <QStringList>
#include <array>

#include "accountinglink/contexto_sesion.h"
#include "core/condiciones.h"
#include "core/sesion.h"
#include "treasury/reportes/lineas_reportes.h"

namespace provexa::reportes_tesoreria {

enum class FormatoSaldos { Resumen, Detalle };

// The statement of the open invoices: one common table expression of the three invoice kinds
// with their supplier account, filtered by the supplier levels; "Resumen" gives CtaProveedor and
// Total per account, "Detalle" each invoice; ordered by supplier account. `empresa`: the company key.
CondicionSQL ConsultaSaldosProveedores(int empresa, FormatoSaldos formato, const QStringList& niveles);

// The three thresholds of the ageing report, in days.
struct VencimientosAntiguedad {
    int d1 = 30, d2 = 60, d3 = 90;
};

// Which field a refused ageing request names.
enum class CampoAntiguedad { Ninguno, Fecha, Primero, Segundo };
struct RevisionAntiguedad {
    CampoAntiguedad campo = CampoAntiguedad::Ninguno;
    QString mensaje;
};
// The checks before an ageing report: a cut-off date, then 1 <= d1 <= d2 <= d3.
RevisionAntiguedad RevisaAntiguedad(const QDate& corte, const VencimientosAntiguedad& v);

// The age column (0 "Por vencer" to 4 beyond the third threshold) of an invoice at the cut-off
// date, by its due date or, without one, its invoice date; "Por vencer" with neither.
int ColumnaAntiguedad(const QDate& vence, const QDate& factura, const QDate& corte, const VencimientosAntiguedad& v);

// The captions of the five columns; those of columns 2 to 5 right-aligned in 14 characters
// (a longer one is kept whole).
std::array<QString, 5> RotulosAntiguedad(const VencimientosAntiguedad& v);

enum class FinReporteSaldos { Impreso, Rechazado, SinDatos, Falla };

// Print on the report printer. No invoice found: the message titled `titulo` and nothing
// printed; a failed statement goes through the database-error handler. The ageing report checks
// its request first (the message titled `titulo`; Rechazado). The invoices are read on the
// context's company connection, the suppliers' names on its accounting connection.
FinReporteSaldos ImprimeSaldosProveedores(const ContextoSesion& ctx, FormatoSaldos formato, const QStringList& niveles,
                                          const QString& titulo);
FinReporteSaldos ImprimeAntiguedadSaldos(const ContextoSesion& ctx, const QStringList& niveles, const QDate& corte,
                                         const VencimientosAntiguedad& v, const QString& titulo);

namespace textos {
inline const QString kSinFacturasSaldos =
    QStringLiteral("No se encontraron informacón con esos criterios, Verifique...");
inline const QString kAntiguedadSinFecha = QStringLiteral("Debe indicar la fecha.");
inline const QString kAntiguedadPrimeroMenor = QStringLiteral("El primer vencimiento no puede ser menor a 1.");
inline const QString kAntiguedadPrimeroSegundo = QStringLiteral("El primer vencimiento no puede ser mayor al segundo.");
inline const QString kAntiguedadPrimeroTercero = QStringLiteral("El primer vencimiento no puede ser mayor al tercero.");
inline const QString kAntiguedadSegundoTercero =
    QStringLiteral("El segundo vencimiento no puede ser mayor al tercero.");
}  // namespace textos

}  // namespace provexa::reportes_tesoreria
