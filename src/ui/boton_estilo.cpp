/*
 * Finds the hot key of a caption and derives a button's drawing colours from the chosen scheme.
 * CalculaColores sets the face first, because the custom and container schemes shift their bevel
 * colours from it through Desplaza. The mask colour and the gradient face are filled after the
 * switch, so they follow whichever face was picked.
 */
#include "ui/boton_estilo.h"

#include <algorithm>

namespace provexa::ui {

QChar TeclaAcceso(const QString& leyenda)
{
    if (leyenda.size() < 2) return {};
    // The search stops one short of the end, so p + 1 is a valid index whenever a mark is found.
    const auto marca = [&](int desde) {
        for (int i = desde; i < leyenda.size() - 1; ++i)
            if (leyenda[i] == QLatin1Char('&')) return i;
        return -1;
    };
    int p = marca(0);
    if (p < 0) return {};
    // In "A&&B&C" the first hit is the pair, the search resumes at B and the result is "c".
    if (leyenda[p + 1] == QLatin1Char('&')) {
        p = marca(p + 2);
        if (p < 0 || leyenda[p + 1] == QLatin1Char('&')) return {};
    }
    return leyenda[p + 1].toLower();
}

namespace {
int Limita(int v, int n)
{
    if (n > 0 && v > 255) return 255;
    if (n < 0 && v < 0) return 0;
    return std::clamp(v, 0, 255);
}
}  // namespace

QColor Desplaza(const QColor& c, int n, bool suave, bool proporcional)
{
    // Integer division drops the fraction toward zero: 31 becomes 15 and -64 becomes -32.
    if (suave) n /= 2;
    // With n = 48 a blue of 96 gains 24 and a blue of 0 stays 0, where the plain form would add 48
    // to both.
    const int azul = proporcional ? c.blue() + n * c.blue() / 192 : c.blue() + n;
    return QColor(Limita(c.red() + n, n), Limita(c.green() + n, n), Limita(azul, n));
}

QColor Aclara(const QColor& c, int base)
{
    // With base 176, 0 becomes 176, 128 becomes 215 and 255 stays 255.
    const auto canal = [base](int x) { return std::min(255, base + x * (255 - base) / 255); };
    return QColor(canal(c.red()), canal(c.green()), canal(c.blue()));
}

ColoresBoton CalculaColores(const OpcionesColor& o)
{
    ColoresBoton k;
    const QPalette& s = o.sistema;
    switch (o.esquema) {
    case 2:
        k.cara = o.backColor;
        k.texto = o.foreColor;
        k.textoSobre = o.foreOver;
        k.sombra = Desplaza(k.cara, -64, o.suave);
        k.luz = Desplaza(k.cara, 31, o.suave);
        k.brillo = Desplaza(k.cara, 47, o.suave);
        k.sombraOscura = Desplaza(k.cara, -192, o.suave);
        k.seleccion = Desplaza(k.cara, -128, o.suave);
        k.seleccionLuz = k.cara;
        break;
    case 3:
        k.cara = QColor(192, 192, 192);
        k.texto = k.textoSobre = Qt::black;
        k.sombra = QColor(128, 128, 128);
        k.luz = QColor(223, 223, 223);
        k.brillo = Qt::white;
        k.sombraOscura = Qt::black;
        k.seleccion = QColor(0, 0, 128);
        k.seleccionLuz = QColor(173, 173, 209);
        break;
    case 4:
        k.cara = o.contenedor.color(QPalette::Window);
        k.texto = k.textoSobre = o.contenedor.color(QPalette::WindowText);
        k.sombra = Desplaza(k.cara, -64, o.suave);
        k.luz = Desplaza(k.cara, 31, o.suave);
        k.brillo = Desplaza(k.cara, 47, o.suave);
        k.sombraOscura = Desplaza(k.cara, -192, o.suave);
        k.seleccion = s.color(QPalette::Highlight);
        k.seleccionLuz = Aclara(k.seleccion, 176);
        break;
    // Any scheme number other than 2, 3 or 4 lands here, so an unknown one still yields a full set
    // of colours.
    default:
        k.cara = s.color(QPalette::Button);
        k.texto = k.textoSobre = s.color(QPalette::ButtonText);
        k.sombra = s.color(QPalette::Mid);
        k.luz = s.color(QPalette::Midlight);
        k.brillo = s.color(QPalette::Light);
        k.sombraOscura = s.color(QPalette::Shadow);
        k.seleccion = s.color(QPalette::Highlight);
        k.seleccionLuz = Aclara(k.seleccion, 176);
        break;
    }
    k.mascara = o.maskColor;
    k.caraDegradado = Desplaza(k.cara, 48, o.suave, o.estilo == 3);
    return k;
}

}  // namespace provexa::ui
