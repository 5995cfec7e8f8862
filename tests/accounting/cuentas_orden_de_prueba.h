#pragma once
// A memorandum kind as a test shapes it: the day's lines of another procedure, no check of its
// accounts before the run, no accounts named for a line without one, or marks of its own after
// the entry. What is not set is the kind's own.

#include <QString>
#include <functional>
#include <optional>

#include "accounting/corrida_polizas.h"
#include "accounting/polizas_diarias.h"

namespace provexa {

class CuentasOrdenDePrueba : public PolizaDeCuentasOrden {
public:
    using PolizaDeCuentasOrden::PolizaDeCuentasOrden;

    // Not empty: the day's lines are this procedure's, given the day, a Null and the company key.
    QString procedimiento;
    bool revisa = true;         // the kind's check of its accounts before the run
    bool nombraCuentas = true;  // the kind names its accounts for a line without one
    // Set: the marks after the entry, in place of the kind's (none).
    std::function<bool(const PolizaDelDia&)> marcas;

    std::optional<QString> Requisito(const ConexionesPoliza& cx) const override
    {
        return revisa ? PolizaDeCuentasOrden::Requisito(cx) : std::nullopt;
    }
    std::optional<LineasDePoliza> Lineas(const ConexionesPoliza& cx, const QDate& dia, const QString& concepto,
                                         const std::optional<QStringList>& documentos) const override
    {
        if (procedimiento.isEmpty()) return PolizaDeCuentasOrden::Lineas(cx, dia, concepto, documentos);
        return LineasDeProcedimientoPoliza(cx, procedimiento, {}, dia, concepto, std::nullopt);
    }
    std::optional<QStringList> SinCuenta(const ConexionesPoliza& cx, const QDate& dia, const QStringList& documentos,
                                         const QStringList& fueraDeCatalogo) const override
    {
        if (!nombraCuentas) return QStringList();
        return PolizaDeCuentasOrden::SinCuenta(cx, dia, documentos, fueraDeCatalogo);
    }
    bool DespuesDePoliza(const ConexionesPoliza& cx, const PolizaDelDia& poliza) const override
    {
        return marcas ? marcas(poliza) : PolizaDeCuentasOrden::DespuesDePoliza(cx, poliza);
    }
};

}  // namespace provexa
