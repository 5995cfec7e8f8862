#include "core/textos_moneda.h"

#include <QVariant>

#include "platform/printing/plantilla.h"

namespace provexa {

QString ImagenMoneda(Moneda m, const QString& imagen)
{
    // From the exact digits: a double carries 15 or 16 of them and a column holds 18.
    return impresion::FormatoImagen(QVariant(m.Texto()), imagen);
}

QString TextoCeldaNumero(const std::optional<Moneda>& m)
{
    return m ? TextoCeldaNumero(*m) : QString();
}

QString TextoCeldaNumero(Moneda m)
{
    // Written straight from the ten-thousandths: a receipt read fills six cells a line with it.
    const qint64 d = m.Diezmilesimos();
    quint64 a = d < 0 ? quint64(0) - quint64(d) : quint64(d);
    char buf[32];
    char* fin = buf + sizeof buf;
    char* p = fin;
    unsigned fraccion = unsigned(a % 10000);
    a /= 10000;
    if (fraccion != 0) {
        int cifras = 4;
        while (fraccion % 10 == 0) {
            fraccion /= 10;
            --cifras;
        }
        for (int i = 0; i < cifras; ++i) {
            *--p = char('0' + fraccion % 10);
            fraccion /= 10;
        }
        *--p = '.';
    }
    do {
        *--p = char('0' + a % 10);
        a /= 10;
    } while (a != 0);
    if (d < 0) *--p = '-';
    return QString::fromLatin1(p, fin - p);
}

}  // namespace provexa
