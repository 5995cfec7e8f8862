#include "core/lectura_campos.h"

#include <limits>

#include "core/moneda_bd.h"

namespace provexa {

using Leido = sql::CamposFila::Leido;

QString NuloATexto(sql::CamposFila& fila, int i, const QString& porOmision)
{
    const QString* texto = nullptr;
    switch (fila.Texto(i, texto)) {
    case Leido::Nulo: return porOmision;
    case Leido::Valor: return texto->trimmed();
    case Leido::Otro: break;
    }
    return fila.Valor(i, [&](const QVariant& v) { return NuloATexto(v, porOmision); });
}

int32_t NuloALargo(sql::CamposFila& fila, int i, int32_t porOmision)
{
    qint64 n = 0;
    switch (fila.Entero(i, n)) {
    case Leido::Nulo: return porOmision;
    case Leido::Valor:
        // Outside the type's range the value's own reading says what it gives.
        if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) return int32_t(n);
        break;
    case Leido::Otro: break;
    }
    return fila.Valor(i, [&](const QVariant& v) { return NuloALargo(v, porOmision); });
}

QDate NuloAFecha(sql::CamposFila& fila, int i, const QDate& porOmision)
{
    QDate fecha;
    switch (fila.Fecha(i, fecha)) {
    case Leido::Nulo: return porOmision;
    case Leido::Valor: return fecha;
    case Leido::Otro: break;
    }
    return fila.Valor(i, [&](const QVariant& v) { return NuloAFecha(v, porOmision); });
}

Moneda LeeMoneda(sql::CamposFila& fila, int i)
{
    // Up to a hundred thousand million (every amount a document holds) the decimal the server
    // wrote is the amount LeeMoneda reads from its double; a larger one is read as LeeMoneda reads it.
    constexpr qint64 kLimite = 1000000000000000;  // ten-thousandths
    qint64 d = 0;
    switch (fila.Diezmilesimos(i, d)) {
    case Leido::Nulo: return Moneda();
    case Leido::Valor:
        if (d > -kLimite && d < kLimite) return Moneda::DeDiezmilesimos(d);
        break;
    case Leido::Otro: break;
    }
    return fila.Valor(i, [](const QVariant& v) { return LeeMoneda(v); });
}

}  // namespace provexa
