/*
 * Checks the accounts and cost centres typed in the company editor against the accounting
 * catalogue and words the refusals. RevisaCuentaNiveles gives a state and a name, and
 * MensajeCuentaNiveles turns that state into text. The retention list has its own pair:
 * VerificaRetenciones reads the catalogue, while RetencionRepetida compares only the texts given.
 * Nothing is written and no state is kept between calls.
 */
#include "admin/cuentas_empresa.h"

#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"

namespace provexa::admin {

RevisionCuenta RevisaCuentaNiveles(const sql::ConexionRef& contable, const QString& clave, int nivel, int tipo)
{
    const int maximo = MaxNivel(contable, clave.trimmed(), tipo);
    if (maximo == 0) return {EstadoCuenta::NoExiste, {}};
    // `nivel` counts from 0 and `maximo` from 1: with three levels in the catalogue, box 2 passes
    // (3 < 3 is false) and box 3 gives NivelDeMas.
    if (maximo < nivel + 1) return {EstadoCuenta::NivelDeMas, {}};
    const QString nombre = tipo == kTipoCCosto ? BuscaNombreCCosto(contable, clave.trimmed())
                                                : BuscaNombreCuenta(contable, clave.trimmed());
    return {nombre.isEmpty() ? EstadoCuenta::SinNombre : EstadoCuenta::Aceptada, nombre};
}

QString MensajeCuentaNiveles(EstadoCuenta estado, int tipo)
{
    const bool ccosto = tipo == kTipoCCosto;
    switch (estado) {
    case EstadoCuenta::NoExiste:
        return ccosto ? QStringLiteral("El Centro de costos especificada no existe.")
                      : QStringLiteral("La cuenta especificada no existe.");
    case EstadoCuenta::SinNombre:
        return ccosto ? QStringLiteral("El Centro de costos especificado no existe.")
                      : QStringLiteral("La cuenta especificada no existe");
    // Neither state has a text here, so the caller gets an empty string and must tell them apart
    // by the state.
    case EstadoCuenta::NivelDeMas:
    case EstadoCuenta::Aceptada: break;
    }
    return {};
}

std::optional<FallaRetencion> VerificaRetenciones(const sql::ConexionRef& contable, const QStringList& cuentas)
{
    for (int i = 0; i < cuentas.size(); ++i) {
        const QString cuenta = cuentas[i].trimmed();
        if (cuenta.isEmpty()) continue;
        if (BuscaNombreCuenta(contable, cuenta).isEmpty())
            return FallaRetencion{i, QStringLiteral("Los datos contables del renglon %1 estan incorrectos!!, ").arg(i + 2) +
                                         QStringLiteral("\n") +
                                         QStringLiteral(" Si el renglon es un error, favor de eliminarlo, sino favor de corregir")};
        if (!EsUltimoNivel(contable, cuenta, kTipoCuenta))
            return FallaRetencion{i, QStringLiteral("El renglon %1 Tiene los datos de Cuenta incompletos ó incorrectos ").arg(i + 1)};
    }
    return std::nullopt;
}

bool RetencionRepetida(const QStringList& cuentas, int fila)
{
    // value() gives an empty text for a row outside the list, so such a row is never a repeat.
    const QString cuenta = cuentas.value(fila).trimmed();
    if (cuenta.isEmpty()) return false;
    for (int i = 0; i < cuentas.size(); ++i)
        if (i != fila && cuentas[i].trimmed() == cuenta) return true;
    return false;
}

}  // namespace provexa::admin
