/*
 * Converts between slider values and thumb places, and decides which writes are accepted. A
 * refused write raises the error and changes nothing, while an accepted one appends its events to
 * the caller's list. Vertical places count from the top, so the minimum stands at the far end.
 */
#include "ui/deslizador.h"

#include <QString>
#include <cmath>

#include "platform/sql/errores.h"

namespace provexa::ui {
namespace {
bool Rechaza()
{
    sql::Err().Raise(kErrorValorPropiedad, QStringLiteral("Valor de propiedad no válido"));
    return false;
}
}  // namespace

bool ModeloDeslizador::EscribeValue(int v, std::vector<EventoDeslizador>& eventos)
{
    if (v < min_ || v > max_) return Rechaza();
    valor_ = v;
    // Compared with the last announced value, so repeating a value raises no event.
    if (v == ultimoAvisado_) return true;
    ultimoAvisado_ = v;
    eventos.push_back(EventoDeslizador::ValueChanged);
    if (v == max_) eventos.push_back(EventoDeslizador::ArrivedLast);
    if (v == min_) eventos.push_back(EventoDeslizador::ArrivedFirst);
    return true;
}

bool ModeloDeslizador::EscribeMin(int v, std::vector<EventoDeslizador>& eventos)
{
    if (v >= max_) return Rechaza();
    min_ = v;
    // The value follows the minimum: from 7 on 0 to 10, a minimum of 2 sets it to 2.
    return EscribeValue(v, eventos);
}

bool ModeloDeslizador::EscribeMax(int v)
{
    if (v <= min_) return Rechaza();
    max_ = v;
    return true;
}

int ModeloDeslizador::Lugar(int v, const Carril& c) const
{
    const int recorrido = c.largo - c.pulgar;
    const int rango = max_ - min_;
    if (rango <= 0) return c.horizontal ? 0 : recorrido;
    // With length 110, thumb 10 and range 0 to 10, value 3 stands at 30, or 70 when vertical.
    const int paso = int(std::lround(double(v - min_) * recorrido / rango));
    return c.horizontal ? paso : recorrido - paso;
}

int ModeloDeslizador::ValorDeLugar(int lugar, const Carril& c) const
{
    const int recorrido = c.largo - c.pulgar;
    if (recorrido <= 0) return 0;
    const double fraccion = c.horizontal ? double(lugar) / recorrido : double(recorrido - lugar) / recorrido;
    return int(std::lround(fraccion * (max_ - min_) + min_));
}

}  // namespace provexa::ui
