#pragma once
// The slider's arithmetic and its value rules, without widgets: where the thumb stands for a
// value, which value a thumb place means, and the events a change of value, minimum or maximum
// raises, in order.

#include <vector>

namespace provexa::ui {

enum class EventoDeslizador { Click, ArrivedFirst, ArrivedLast, ValueChanged };

// Run-time error for an invalid property value.
constexpr long kErrorValorPropiedad = 380;

// Along the rail: S the slider's inner length, T the thumb's length (pixels).
struct Carril {
    int largo = 0;   // S
    int pulgar = 0;  // T
    bool horizontal = false;
};

class ModeloDeslizador {
public:
    int min() const { return min_; }
    int max() const { return max_; }
    int value() const { return valor_; }

    // Each write returns false (and sets the run-time error 380) when refused; the events it
    // raised are appended to `eventos`.
    bool EscribeValue(int v, std::vector<EventoDeslizador>& eventos);
    bool EscribeMin(int v, std::vector<EventoDeslizador>& eventos);
    bool EscribeMax(int v);

    // Thumb place (left, or top for a vertical slider) of a value, and the value of a place,
    // rounded to the nearest whole number (0 when it cannot be computed).
    int Lugar(int v, const Carril& c) const;
    int ValorDeLugar(int lugar, const Carril& c) const;

private:
    int min_ = 0;
    int max_ = 10;
    int valor_ = 0;
    int ultimoAvisado_ = 0;
};

}  // namespace provexa::ui
