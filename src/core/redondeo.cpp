#include "core/redondeo.h"

#include <cmath>

namespace provexa {
namespace {

double Signo(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

// Fix((x + c·Sgn(x))·10^d) / 10^d
double Redondea(double x, double potencia, double c)
{
    return std::trunc((x + c * Signo(x)) * potencia) / potencia;
}

}  // namespace

double RedondeaEntero(double x) { return Redondea(x, 1.0, 0.5003); }
double Redondea1(double x) { return Redondea(x, 10.0, 0.05003); }
double Redondea2(double x) { return Redondea(x, 100.0, 0.005003); }
double Redondea3(double x) { return Redondea(x, 1000.0, 0.0005003); }
double Redondea4(double x) { return Redondea(x, 10000.0, 0.0000503); }
double Redondea6(double x) { return Redondea(x, 1000000.0, 0.000000503); }

double RedondeaCentavos2(double x)
{
    const double s = Signo(x);
    const double n = std::trunc((x + 0.0103 * s) / 0.02);
    return std::trunc(n * 0.02 * 100.0 + 0.3 * s) / 100.0;
}

Moneda Redondea2Moneda(Moneda x)
{
    const int64_t d = x.Diezmilesimos();
    const int64_t medio = Moneda::DeDoble(0.005003).Diezmilesimos();  // 50: 0.0050
    // Fix((d + 50·Sgn(d)) / 100) · 100, worked on the quotient and the remainder so that an
    // amount near the type's limits cannot overflow on the way (the result always fits).
    int64_t q = d / 100;  // integer division truncates toward zero
    const int64_t resto = d % 100;
    if (resto >= medio) ++q;
    else if (resto <= -medio) --q;
    return Moneda::DeDiezmilesimos(q * 100);
}

Moneda Redondea3Moneda(Moneda x)
{
    const int64_t d = x.Diezmilesimos();
    int64_t q = d / 10;
    const int64_t resto = d % 10;
    if (resto >= 5) ++q;
    else if (resto <= -5) --q;
    return Moneda::DeDiezmilesimos(q * 10);
}

Moneda EnteroPar(Moneda x)
{
    const int64_t d = x.Diezmilesimos();
    int64_t q = d / 10000, r = d % 10000;
    if (r < 0) {
        r += 10000;
        --q;
    }
    if (r > 5000 || (r == 5000 && (q % 2 != 0))) ++q;
    return Moneda::DeDiezmilesimos(q * 10000);
}

}  // namespace provexa
