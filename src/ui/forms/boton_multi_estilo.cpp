/*
 * Draws a push button in one of several numbered styles and turns mouse, Space and hot-key input
 * into a Click signal. Setters store a value and ask for a redraw; paintEvent then gathers colours
 * and state, has DibujaBoton paint the body, and lays picture and caption over it on an image
 * copied to the widget at the end. The three kinds of input meet in Actua, which flips the check
 * value before it signals. The flags for pressed, pointer over and drawing allowed are shared by
 * the input handlers and the painting.
 */
#include "ui/forms/boton_multi_estilo.h"

#include <QApplication>
#include <QBitmap>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <cmath>
#include <functional>

#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"

namespace provexa::ui {
namespace {

// The modifiers are added up as bits, so several can be told at once: Ctrl with Alt gives 2 + 4 =
// 6.
int ShiftDe(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

// One button gives one value, the same bits mouseMoveEvent combines for the buttons held. A button
// other than these three gives 0.
int BotonDe(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Both end points are painted, so a caller drawing to the far edge passes W - 1 or H - 1, not W or
// H.
void Linea(QPainter& p, const QColor& c, int x1, int y1, int x2, int y2)
{
    p.setPen(c);
    p.drawLine(x1, y1, x2, y2);
}

// A line in `a` along the left and top edges of r and in `b` along its right and bottom edges.
void Bisel(QPainter& p, const QRect& r, const QColor& a, const QColor& b)
{
    Linea(p, a, r.left(), r.bottom(), r.left(), r.top());
    Linea(p, a, r.left(), r.top(), r.right(), r.top());
    // The `b` lines come second on purpose: the top-right and bottom-left corner pixels belong to
    // both colours, and the later line decides them.
    Linea(p, b, r.right(), r.top(), r.right(), r.bottom());
    Linea(p, b, r.left(), r.bottom(), r.right(), r.bottom());
}

// `a` and `b` make the outer ring, `c` and `d` the ring one pixel inside it. Callers swap the
// light and dark colours to turn a raised edge into a sunken one.
void BiselDoble(QPainter& p, const QRect& r, const QColor& a, const QColor& b, const QColor& c, const QColor& d)
{
    Bisel(p, r, a, b);
    Bisel(p, r.adjusted(1, 1, -1, -1), c, d);
}

// drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height, so it
// is shrunk first: a 20 by 10 rectangle at the origin is outlined up to column 19 and row 9.
void Marco(QPainter& p, const QRect& r, const QColor& c)
{
    p.setPen(c);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// The picture as drawn: the mask colour left out when asked.
QImage ImagenBoton(const QPixmap& p, const QColor& mascara, bool usaMascara)
{
    // The loops here and in the helpers below read each pixel as a QRgb with plain, not
    // premultiplied, colour; this conversion is what makes those casts and comparisons hold.
    QImage img = p.toImage().convertToFormat(QImage::Format_ARGB32);
    if (!usaMascara) return img;
    // Only red, green and blue are compared, so a half-transparent pixel of the mask colour is
    // cleared too.
    const QRgb m = mascara.rgb() & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y) {
        QRgb* fila = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((fila[x] & 0xFFFFFF) == m) fila[x] = qRgba(0, 0, 0, 0);
    }
    return img;
}

// Every pixel of the picture in one colour; `oscuros`: only those whose red + green + blue is
// at most 384.
QImage Silueta(const QImage& img, const QColor& color, bool oscuros)
{
    // The new image starts with undefined contents, so the loop has to write each pixel, the
    // transparent ones included.
    QImage s(img.size(), QImage::Format_ARGB32);
    const QRgb c = color.rgb();
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* de = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        QRgb* a = reinterpret_cast<QRgb*>(s.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb v = de[x];
            // A pixel of 128, 128, 128 adds up to 384 and is still painted; 129, 128, 128 is not.
            // Whatever has some opacity comes out fully opaque, since only the colour of `color`
            // is used.
            const bool pinta = qAlpha(v) > 0 && (!oscuros || qRed(v) + qGreen(v) + qBlue(v) <= 384);
            a[x] = pinta ? c : qRgba(0, 0, 0, 0);
        }
    }
    return s;
}

// Works on its own copy of the picture, so the caller's image keeps its colours.
QImage Gris(QImage img)
{
    for (int y = 0; y < img.height(); ++y) {
        QRgb* fila = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = fila[x];
            // The weights add up to 1, so the result stays within 0 to 255: pure green gives 0.59
            // × 255 = 150.45, that is 150. The transparency is kept.
            const int v = int(std::lround(0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c)));
            fila[x] = qRgba(v, v, v, qAlpha(c));
        }
    }
    return img;
}

// The picture blended into what is already drawn under it: each channel (background + 2 ×
// picture) / 3.
QImage Mezcla(const QImage& img, const QImage& fondo, QPoint lugar)
{
    QImage m = img;
    const qreal escala = fondo.devicePixelRatio();  // the background may have more pixels per point
    for (int y = 0; y < m.height(); ++y) {
        // `lugar` is in points while the background is read in its own pixels: at a scale of 2,
        // point 10 reads row 20. Rows and columns that fall outside the background keep the
        // picture's own colour.
        const int fy = int((lugar.y() + y) * escala);
        if (fy < 0 || fy >= fondo.height()) continue;
        QRgb* fila = reinterpret_cast<QRgb*>(m.scanLine(y));
        for (int x = 0; x < m.width(); ++x) {
            const int fx = int((lugar.x() + x) * escala);
            if (fx < 0 || fx >= fondo.width() || qAlpha(fila[x]) == 0) continue;
            const QRgb b = fondo.pixel(fx, fy);
            const QRgb c = fila[x];
            // With a background of 30 and a picture of 90, the channel becomes (30 + 180) / 3 =
            // 70.
            fila[x] = qRgba((qRed(b) + 2 * qRed(c)) / 3, (qGreen(b) + 2 * qGreen(c)) / 3, (qBlue(b) + 2 * qBlue(c)) / 3,
                            qAlpha(c));
        }
    }
    return m;
}

}  // namespace

// Paints the body, edges and focus marks, but neither caption nor picture. Several styles draw
// with coordinates counted from 0, so `r` has to start at the painter's origin, as the widget's
// rect() does. The face colour is laid first, and styles with nothing more to show leave just
// that.
void DibujaBoton(QPainter& p, const QRect& r, int estilo, const ColoresBoton& k, const EstadoDibujo& e,
                 bool marcoFoco, bool suave)
{
    const int W = r.width(), H = r.height();
    const QRect dentro = r.adjusted(0, 0, -1, -1);  // last pixel inclusive
    p.fillRect(r, k.cara);
    // A disabled button is not drawn sunken, even when its check value is on.
    const bool pres = e.presionado && e.habilitado;
    switch (estilo) {
    case 1:
        Marco(p, r, k.sombraOscura);
        if (pres) BiselDoble(p, dentro.adjusted(1, 1, -1, -1), k.sombra, k.brillo, k.sombra, k.brillo);
        else BiselDoble(p, dentro.adjusted(1, 1, -1, -1), k.brillo, k.sombra, k.brillo, k.sombra);
        break;
    case 3: {
        const QColor base = pres ? Desplaza(k.caraDegradado, -32, suave, true) : k.caraDegradado;
        for (int i = 1; i <= H; ++i) {
            // One line per row, shifted further as `i` grows: with H = 25 the top row is shifted
            // by 1 and the bottom row by 25. Pressed, the rows are filled from the bottom up, so
            // the strongest shift lands at the top.
            const int paso = int(std::lround(25.0 / H * i));
            const int fila = pres ? H - i : i - 1;
            Linea(p, Desplaza(base, -paso, suave, true), 0, fila, W - 1, fila);
        }
        // Disabled, a flat colour covers the gradient just drawn; the frame and corner points
        // follow, and the break below skips the highlights.
        if (!e.habilitado) p.fillRect(r, Desplaza(k.caraDegradado, -24, suave, true));
        const QColor marco = e.habilitado ? QColor(0, 60, 115) : Desplaza(k.caraDegradado, -84, suave, true);
        Marco(p, r, marco);
        p.setPen(e.habilitado ? QColor(16, 77, 123) : Desplaza(k.caraDegradado, -72, suave, true));
        // RegionBoton cuts three pixels off each corner in this style, so these four points are
        // the outermost ones left there and carry the frame round the corner.
        p.drawPoint(1, 1), p.drawPoint(W - 2, 1), p.drawPoint(1, H - 2), p.drawPoint(W - 2, H - 2);
        if (!e.habilitado) break;
        if (pres) {
            Linea(p, Desplaza(base, 16, suave, true), 1, H - 2, W - 2, H - 2);
            Linea(p, Desplaza(base, -32, suave, true), 1, 1, W - 2, 1);
            Linea(p, Desplaza(base, -32, suave, true), 1, 1, 1, H - 2);
            Linea(p, Desplaza(base, 5, suave, true), W - 2, 1, W - 2, H - 2);
        } else if (e.sobre || ((e.foco || e.predeterminado) && marcoFoco)) {
            // The pointer wins over the focus: with both, the orange shades are used, and green is
            // left for a focused or default button without the pointer.
            const bool verde = !e.sobre;
            Marco(p, QRect(1, 2, W - 2, H - 4), verde ? QColor(0, 255, 0) : QColor(255, 178, 49));
            Linea(p, verde ? QColor(0, 255, 0) : QColor(231, 150, 0), 2, H - 3, W - 3, H - 3);
            Linea(p, verde ? QColor(0, 255, 0) : QColor(255, 243, 206), 2, 1, W - 3, 1);
            Linea(p, verde ? QColor(0, 255, 0) : QColor(255, 219, 140), 2, 2, W - 3, 2);
            Linea(p, verde ? QColor(0, 255, 0) : QColor(255, 203, 107), 2, 3, 2, H - 4);
            Linea(p, verde ? QColor(0, 255, 0) : QColor(255, 203, 107), W - 3, 3, W - 3, H - 4);
        } else {
            // At rest the edges are shaded from the unpressed gradient colour, two lines on each
            // side. They are drawn over the gradient, so they have to come after it.
            const QColor g = k.caraDegradado;
            Linea(p, Desplaza(g, -48, suave, true), 1, H - 2, W - 2, H - 2);
            Linea(p, Desplaza(g, -32, suave, true), 1, H - 3, W - 2, H - 3);
            Linea(p, Desplaza(g, -36, suave, true), W - 2, 1, W - 2, H - 2);
            Linea(p, Desplaza(g, -24, suave, true), W - 3, 1, W - 3, H - 2);
            Linea(p, Desplaza(g, 16, suave, true), 1, 1, W - 2, 1);
            Linea(p, Desplaza(g, 10, suave, true), 1, 2, W - 2, 2);
            Linea(p, Desplaza(g, -5, suave, true), 1, 1, 1, H - 2);
            Linea(p, Desplaza(g, -10, suave, true), 2, 1, 2, H - 2);
        }
        break;
    }
    case 4:
        if (pres) {
            p.fillRect(r, Desplaza(k.sombra, -16, suave));
            Marco(p, r, k.sombraOscura);
            Marco(p, r.adjusted(1, 1, -1, -1), Desplaza(k.sombra, -64, suave));
            Marco(p, r.adjusted(2, 2, -2, -2), Desplaza(k.sombra, -32, suave));
        } else {
            p.fillRect(r.adjusted(1, 1, -1, -1), k.luz);
            Marco(p, r, k.sombraOscura);
            Linea(p, k.brillo, 1, 1, W - 3, 1);
            Linea(p, k.brillo, 1, 1, 1, H - 3);
            Linea(p, k.cara, W - 3, 2, W - 3, H - 3);
            Linea(p, k.cara, 2, H - 3, W - 3, H - 3);
            Linea(p, k.sombra, W - 2, 1, W - 2, H - 2);
            Linea(p, k.sombra, 1, H - 2, W - 2, H - 2);
        }
        // As in style 3, these points are the visible corners once the region has cut the three
        // pixels outside each of them.
        p.setPen(k.sombraOscura);
        p.drawPoint(1, 1), p.drawPoint(W - 2, 1), p.drawPoint(1, H - 2), p.drawPoint(W - 2, H - 2);
        break;
    case 5:
        if (!e.habilitado) {
            Marco(p, r, k.sombra);
        } else if (pres) {
            p.fillRect(r, Desplaza(k.sombra, 16, suave));
            Marco(p, r, Desplaza(k.sombra, -26, suave));
            Linea(p, k.brillo, W - 1, 0, W - 1, H - 1);
            Linea(p, k.brillo, 0, H - 1, W - 1, H - 1);
        } else {
            // An etched edge: a highlight frame one pixel in, under a dark frame one pixel
            // short, and the two pixels where they cross.
            p.fillRect(r, Desplaza(k.cara, 12, suave));
            Marco(p, QRect(1, 1, W - 1, H - 1), k.brillo);
            Marco(p, QRect(0, 0, W - 1, H - 1), Desplaza(k.sombra, -26, suave));
            p.setPen(Desplaza(k.sombra, 26, suave));
            p.drawPoint(1, H - 2), p.drawPoint(W - 2, 1);
        }
        break;
    // The same two colours serve both states; pressing only exchanges which sides get the light
    // one.
    case 6: {
        const QColor l = Desplaza(k.luz, 8, suave);
        if (pres) BiselDoble(p, dentro, k.sombra, l, k.sombra, l);
        else BiselDoble(p, dentro, l, k.sombra, l, k.sombra);
        break;
    }
    case 7:
        if (pres) Bisel(p, dentro, k.sombra, k.brillo);
        else Bisel(p, dentro, k.brillo, k.sombra);
        break;
    // Flat at rest: the edge appears when the button is pressed, or checked, or when the pointer
    // is over it while enabled.
    case 8:
        if (pres) Bisel(p, dentro, k.sombra, k.brillo);
        else if (e.sobre && e.habilitado) Bisel(p, dentro, k.brillo, k.sombra);
        break;
    // Nothing but the face is drawn here without the pointer, so a checked button of this style
    // shows its darker selection fill only while the pointer is over it.
    case 9:
        if (e.sobre && e.habilitado) {
            p.fillRect(r, pres ? Desplaza(k.seleccionLuz, -32, suave) : k.seleccionLuz);
            Marco(p, r, k.seleccion);
        }
        break;
    case 12:
        if (pres) BiselDoble(p, dentro, k.sombraOscura, k.brillo, k.sombra, k.luz);
        else if (e.sobre && e.habilitado) BiselDoble(p, dentro, k.brillo, k.sombraOscura, k.luz, k.sombra);
        break;
    case 13:
        p.fillRect(r, Qt::transparent);
        p.setRenderHint(QPainter::Antialiasing);
        // The pen is two pixels wide and centred on the outline, so the ellipse is drawn one pixel
        // in to keep its edge inside the button.
        p.setPen(QPen(pres ? k.sombraOscura : (e.sobre ? k.sombra : k.cara), 2));
        p.setBrush(pres ? Desplaza(k.cara, -32, suave) : k.cara);
        p.drawEllipse(QRectF(r).adjusted(1, 1, -1, -1));
        // Smoothing is switched off again because the focus rectangle below uses the same painter
        // and would come out blurred.
        p.setRenderHint(QPainter::Antialiasing, false);
        break;
    case 14:
        if (pres) {
            p.fillRect(r, Desplaza(k.cara, -9, suave));
            Marco(p, r, Desplaza(k.sombra, -48, suave));
        } else {
            // Without the pointer each row is shifted a little more than the one above: with H =
            // 29, row 0 by 2 and row 28 by 58. With the pointer over it the same loop paints a
            // single flat colour.
            for (int b = 1; b <= H; ++b)
                Linea(p, e.sobre ? k.luz : Desplaza(k.brillo, -int(std::lround(58.0 / H * b)), suave), 0, b - 1, W - 1, b - 1);
            Marco(p, r, Desplaza(k.sombra, -50, suave));
            Marco(p, r.adjusted(1, 1, -1, -1), Desplaza(k.cara, -9, suave));
            p.fillRect(2, 2, W - 4, 2, k.brillo);
            p.fillRect(2, 4, 2, H - 6, k.brillo);
        }
        break;
    // These two styles have no edge of their own; style 11 still gets the focus rectangle below,
    // style 10 does not.
    case 10:
    case 11:
        break;
    // A style number without a case of its own is drawn as style 2 as well.
    default:  // 2
        if (pres && e.predeterminado && marcoFoco) {
            Marco(p, r, k.sombraOscura);
            Marco(p, r.adjusted(1, 1, -1, -1), k.sombra);
        } else if (pres) {
            BiselDoble(p, dentro, k.sombraOscura, k.brillo, k.sombra, k.luz);
        } else if (e.predeterminado && marcoFoco && e.habilitado) {
            // The default button has a dark frame on the outside, so its bevel moves one pixel in
            // to make room.
            Marco(p, r, k.sombraOscura);
            BiselDoble(p, dentro.adjusted(1, 1, -1, -1), k.brillo, k.sombraOscura, k.luz, k.sombra);
        } else {
            BiselDoble(p, dentro, k.brillo, k.sombraOscura, k.luz, k.sombra);
        }
        break;
    }
    // The dotted focus rectangle, inside the button, in the text colour.
    const bool conRectangulo = estilo != 3 && estilo != 4 && estilo != 5 && estilo != 10;
    // Style 3 shows the focus by its green lines and style 5 by the frame paintEvent puts round
    // the caption, so neither gets this rectangle.
    if (conRectangulo && e.foco && marcoFoco && e.habilitado) {
        // Styles 7 to 13 that reach this line set the rectangle 3 pixels in, the others 4. The
        // extra -1 in drawRect allows for the pen, as in Marco.
        const int m = (estilo >= 7 && estilo <= 13) ? 3 : 4;
        QPen pen(k.texto, 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(m, m, -m - 1, -m - 1));
    }
}

// The colours start from the application palette, with the same value at rest and under the
// pointer, so hovering changes no colour of these until a setter gives another one.
BotonMultiEstilo::BotonMultiEstilo(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Lets mouseMoveEvent, and so the MouseMove signal, come with no button held down.
    setMouseTracking(true);
    const QPalette s = QApplication::palette();
    back_ = backOver_ = s.color(QPalette::Button);
    fore_ = foreOver_ = s.color(QPalette::ButtonText);
}

// Hiding the button as it goes moves the focus: the redraw it would ask for finds nothing left.
BotonMultiEstilo::~BotonMultiEstilo() { disconnect(qApp, nullptr, this, nullptr); }

// The shape depends on the style, so the mask is set again before the redraw; otherwise the
// corners of the old style would stay cut.
void BotonMultiEstilo::setButtonType(int v)
{
    tipo_ = v;
    AplicaRegion();
    Redibuja();
}

// Gives the shape left after cutting the corners. It is used as the widget's mask, so pixels taken
// out are neither shown nor clickable. For a style 3 button 40 wide, row 0 keeps columns 2 to 37
// and row 1 columns 1 to 38.
QRegion RegionBoton(int estilo, int W, int H)
{
    QRegion r(0, 0, W, H);
    // On a button this small the cuts would take too much of an edge, so it stays a full
    // rectangle.
    if (W < 6 || H < 6) return r;
    const auto quita = [&r](int x, int y, int w = 1, int h = 1) { r -= QRegion(x, y, w, h); };
    switch (estilo) {
    case 1:
    case 14:  // the four corner pixels
        quita(0, 0), quita(W - 1, 0), quita(0, H - 1), quita(W - 1, H - 1);
        break;
    case 5:  // bottom-left and top-right corner pixels
        quita(0, H - 1), quita(W - 1, 0);
        break;
    case 3:
    case 4:  // rounded corners: two pixels along the outer rows, one along the next
        quita(0, 0, 2, 1), quita(W - 2, 0, 2, 1), quita(0, H - 1, 2, 1), quita(W - 2, H - 1, 2, 1);
        quita(0, 1), quita(W - 1, 1), quita(0, H - 2), quita(W - 1, H - 2);
        break;
    case 13:
        return QRegion(0, 0, W, H, QRegion::Ellipse);
    default:
        break;
    }
    return r;
}

// The region comes from both style and size, which is why setButtonType and resizeEvent each call
// this.
void BotonMultiEstilo::AplicaRegion() { setMask(RegionBoton(tipo_, width(), height())); }

void BotonMultiEstilo::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    AplicaRegion();
}

void BotonMultiEstilo::setCaption(const QString& v)
{
    leyenda_ = v;
    // The & only marks the hot key, so it is taken out of the name given to assistive tools.
    setAccessibleName(QString(v).remove(QLatin1Char('&')));
    tecla_ = TeclaAcceso(v);
    // The shortcut of the former caption goes first, or its key would go on clicking the button. A
    // caption without a hot key leaves the pointer null, which the next call can delete
    // harmlessly.
    delete atajo_;
    atajo_ = nullptr;
    if (!tecla_.isNull()) {
        // Alt + the hot key clicks the button from anywhere in its window.
        atajo_ = new QShortcut(QKeySequence(Qt::ALT | QKeySequence(QString(tecla_.toUpper()))[0].key()), this);
        atajo_->setContext(Qt::WindowShortcut);
        connect(atajo_, &QShortcut::activated, this, [this] { PulsaTeclaAcceso(); });
    }
    // The caption is part of sizeHint, so the layout is told to measure again.
    updateGeometry();
    Redibuja();
}

void BotonMultiEstilo::setEnabledBoton(bool v) { setEnabled(v); }
// These setters keep the value even while drawing is off: Redibuja then asks for nothing, and the
// next paint reads what was stored.
void BotonMultiEstilo::setColorScheme(int v) { esquema_ = v; Redibuja(); }
void BotonMultiEstilo::setShowFocusRect(bool v) { marcoFoco_ = v; Redibuja(); }
void BotonMultiEstilo::setBackColor(const QColor& c) { back_ = c; Redibuja(); }
void BotonMultiEstilo::setBackOver(const QColor& c) { backOver_ = c; Redibuja(); }
void BotonMultiEstilo::setForeColor(const QColor& c) { fore_ = c; Redibuja(); }
void BotonMultiEstilo::setForeOver(const QColor& c) { foreOver_ = c; Redibuja(); }
void BotonMultiEstilo::setMaskColor(const QColor& c) { mascara_ = c; Redibuja(); }
void BotonMultiEstilo::setMousePointer(int v) { puntero_ = v; AplicaPuntero(); }
void BotonMultiEstilo::setHandPointer(bool v) { mano_ = v; AplicaPuntero(); }
void BotonMultiEstilo::setMouseIcon(const QPixmap& p)
{
    // A picture that cannot serve as a pointer leaves the old one.
    if (p.isNull()) return;
    icono_ = p;
    AplicaPuntero();
}
void BotonMultiEstilo::setPictureNormal(const QPixmap& p) { imagen_ = p; updateGeometry(); Redibuja(); }
void BotonMultiEstilo::setPictureOver(const QPixmap& p) { imagenSobre_ = p; if (sobre_) Redibuja(); }
void BotonMultiEstilo::setPicturePosition(int v) { posImagen_ = v; updateGeometry(); Redibuja(); }
void BotonMultiEstilo::setUseMaskColor(bool v) { usaMascara_ = v; if (!imagen_.isNull()) Redibuja(); }
void BotonMultiEstilo::setUseGreyscale(bool v) { gris_ = v; if (!imagen_.isNull()) Redibuja(); }
void BotonMultiEstilo::setSoftBevel(bool v) { suave_ = v; Redibuja(); }
void BotonMultiEstilo::setSpecialEffect(int v) { efecto_ = v; Redibuja(); }
void BotonMultiEstilo::setCheckBoxBehaviour(bool v) { casilla_ = v; Redibuja(); }
// Sets the value without emitting Click, unlike Actua, so a window can load a state without
// running its click handler. It shows only in check-box mode.
void BotonMultiEstilo::setValue(bool v) { valor_ = v; if (casilla_) Redibuja(); }
void BotonMultiEstilo::setPredeterminado(bool v)
{
    predeterminado_ = v;
    // The default look moves to whichever button of the window takes the focus, and back.
    if (v && !siguiendoFoco_) {
        // Marks the connection as made, so setting the default repeatedly does not pile up
        // redraws. It stays connected when the default is taken away; the lambda then finds the
        // flag off and does nothing.
        siguiendoFoco_ = true;
        connect(qApp, &QApplication::focusChanged, this, [this] {
            if (predeterminado_) Redibuja();
        });
    }
    Redibuja();
}

bool BotonMultiEstilo::ComoPredeterminado() const
{
    // As a standard button: the one with the focus shows as the window's default; the button
    // made the default shows so while no other button of its window has the focus.
    if (hasFocus()) return true;
    if (!predeterminado_) return false;
    // Only a button of this class takes the default look away. With the focus in a text field
    // `otro` is null and the default button keeps it; the same holds for a button focused in
    // another window.
    const auto* otro = qobject_cast<const BotonMultiEstilo*>(QApplication::focusWidget());
    return !otro || otro->window() != window();
}

void BotonMultiEstilo::Refresh() { dibujoActivo_ = true; update(); }
// The flag stops both the requests made through Redibuja and paintEvent itself, until Refresh or
// the next showEvent turns it on again.
void BotonMultiEstilo::DisableRefresh() { dibujoActivo_ = false; }
void BotonMultiEstilo::Redibuja() { if (dibujoActivo_) update(); }

// The first match wins: the hand, then the custom picture, then the arrow. A pointer of 99 with no
// picture falls through to the last branch, which takes the cursor from the parent widget.
void BotonMultiEstilo::AplicaPuntero()
{
    if (mano_) setCursor(Qt::PointingHandCursor);
    else if (puntero_ == 99 && !icono_.isNull()) setCursor(QCursor(icono_));
    else if (puntero_ == 0 || puntero_ == 1) setCursor(Qt::ArrowCursor);
    else unsetCursor();
}

// Collects what CalculaColores needs, afresh at each paint, so a changed palette or parent is
// picked up without storing anything. Only scheme 2 has a separate background under the pointer.
ColoresBoton BotonMultiEstilo::Colores(bool sobre) const
{
    OpcionesColor o;
    o.esquema = esquema_;
    o.backColor = (sobre && esquema_ == 2) ? backOver_ : back_;
    o.foreColor = fore_;
    o.foreOver = foreOver_;
    o.maskColor = mascara_;
    o.sistema = QApplication::palette();
    o.contenedor = parentWidget() ? parentWidget()->palette() : palette();
    o.suave = suave_;
    o.estilo = tipo_;
    return CalculaColores(o);
}

// A caption 50 wide in a font 16 high gives 66 by 28. A 16 by 16 picture beside it makes that 86
// by 28; above or below it, 66 by 46; in position 4 it adds nothing, as the two overlap. The gaps
// of 4 and 2 are those paintEvent leaves.
QSize BotonMultiEstilo::sizeHint() const
{
    const QFontMetrics fm(font());
    QString t = leyenda_;
    t.remove(QLatin1Char('&'));
    QSize s(fm.horizontalAdvance(t) + 16, fm.height() + 12);
    if (!imagen_.isNull()) {
        if (posImagen_ == 2 || posImagen_ == 3) s = QSize(std::max(s.width(), imagen_.width() + 12), s.height() + imagen_.height() + 2);
        else if (posImagen_ != 4) s.rwidth() += imagen_.width() + 4;
    }
    return s;
}

void BotonMultiEstilo::paintEvent(QPaintEvent*)
{
    if (!dibujoActivo_ || height() == 0) return;
    // Drawn on an image first: the blended picture of style 9 reads what lies under it.
    const qreal escala = devicePixelRatioF();
    // Sized in device pixels: a 100 by 30 button at a scale of 2 gets a 200 by 60 image. With the
    // ratio set before the painter opens, the drawing code goes on counting in points.
    QImage lienzo(size() * escala, QImage::Format_ARGB32_Premultiplied);
    lienzo.setDevicePixelRatio(escala);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    // A painter on an image does not take the widget's font by itself, and the caption is measured
    // with this one.
    p.setFont(font());
    // A check button that is on is drawn as held down, with no mouse button or key involved.
    const bool pres = presionado_ || (casilla_ && valor_);
    const bool habilitado = isEnabled();
    const ColoresBoton k = Colores(sobre_);
    EstadoDibujo e;
    e.presionado = pres;
    e.sobre = sobre_;
    e.foco = hasFocus();
    e.habilitado = habilitado;
    e.predeterminado = ComoPredeterminado();
    DibujaBoton(p, rect(), tipo_, k, e, marcoFoco_, suave_);

    // Caption area by picture position, then the picture beside it.
    const int W = width(), H = height();
    const bool normalSobre = habilitado && !pres && sobre_;
    // The second picture serves for a pressed button as well as for the pointer, but not in style
    // 9. It also needs the normal picture: without that one no picture is drawn.
    const bool conSobre = !imagenSobre_.isNull() && habilitado && tipo_ != 9 && (pres || normalSobre);
    const QImage img = imagen_.isNull() ? QImage()
                                        : ImagenBoton(conSobre ? imagenSobre_ : imagen_, mascara_, usaMascara_);
    const int PW = img.isNull() ? 0 : img.width(), PH = img.isNull() ? 0 : img.height();
    // Both corners are inclusive and leave one pixel at the border. With W = 100 and a picture 16
    // wide, position 1 gives the caption columns 1 to 82 and position 0 columns 17 to 98.
    QRect area;
    switch (posImagen_) {
    case 1: area = QRect(QPoint(1, 1), QPoint(W - PW - 2, H - 2)); break;
    case 2: area = QRect(QPoint(1, PH + 1), QPoint(W - 2, H - 2)); break;
    case 3: area = QRect(QPoint(1, 1), QPoint(W - 2, H - PH - 2)); break;
    case 4: area = QRect(QPoint(1, 1), QPoint(W - 2, H - 2)); break;
    default: area = QRect(QPoint(PW + 1, 1), QPoint(W - 2, H - 2)); break;
    }
    const int banderas = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    // Finds where the wrapped, centred caption will fall in that area. The same flags are used to
    // draw it, so that the text fills the rectangle measured here.
    QRect medida = p.fontMetrics().boundingRect(area, banderas, leyenda_);
    // This centred place is final when there is no caption or the position is 4; otherwise the
    // switch below moves the picture beside the caption.
    QPoint lugarImagen((W - PW) / 2, (H - PH) / 2);
    if (!leyenda_.trimmed().isEmpty() && posImagen_ != 4 && PW > 0) {
        // The caption and the picture are centred together.
        switch (posImagen_) {
        case 0: {
            // With W = 100, a picture 16 wide and a caption 40 wide, the total is 60: the picture
            // starts at 20 and the caption at 40.
            const int total = PW + 4 + medida.width();
            medida.moveLeft((W - total) / 2 + PW + 4);
            lugarImagen = QPoint(medida.left() - PW - 4, (H - PH) / 2);
            break;
        }
        case 1: {
            const int total = PW + 4 + medida.width();
            medida.moveLeft((W - total) / 2);
            lugarImagen = QPoint(medida.right() + 4, (H - PH) / 2);
            break;
        }
        case 2: {
            // With H = 60, a picture 16 high and a caption 14 high, the total is 32: the picture
            // starts at 14 and the caption at 32.
            const int total = PH + 2 + medida.height();
            medida.moveTop((H - total) / 2 + PH + 2);
            lugarImagen = QPoint((W - PW) / 2, medida.top() - PH - 2);
            break;
        }
        case 3: {
            const int total = PH + 2 + medida.height();
            medida.moveTop((H - total) / 2);
            lugarImagen = QPoint((W - PW) / 2, medida.bottom() + 2);
            break;
        }
        }
    }

    // The special effect: copies of the caption or of the picture's silhouette in shades of a
    // base colour, one pixel right and down and one pixel left and up.
    const bool seleccion9 = tipo_ == 9 && sobre_ && !pres && esquema_ != 2;
    // Runs before the real picture or caption is drawn, so that only the rims of the copies show.
    // Effect 1 shifts the lower copy by -40 and the upper by +40, effect 2 swaps the signs, effect
    // 3 draws just the lower copy, and other values draw nothing. `copia` paints one copy, which
    // lets picture and caption share this.
    const auto efecto = [&](const QColor& base, const std::function<void(QPoint, const QColor&)>& copia, QPoint en) {
        if (efecto_ < 1 || efecto_ > 3) return;
        const int signo = efecto_ == 2 ? -1 : 1;
        copia(en + QPoint(1, 1), Desplaza(base, -40 * signo, suave_));
        if (efecto_ != 3) copia(en + QPoint(-1, -1), Desplaza(base, 40 * signo, suave_));
    };
    if (!img.isNull()) {
        // The base has to match the surface under the picture, since the copies are shades of it:
        // the gradient colour in style 3, the selection colour under the pointer in style 9.
        const QColor baseImagen = tipo_ == 3 ? k.caraDegradado : seleccion9 ? k.seleccionLuz : k.cara;
        const auto silueta = [&](QPoint en, const QColor& c) { p.drawImage(en, Silueta(img, c, false)); };
        if (!habilitado) {
            // Only the darker pixels, as a silhouette.
            if (tipo_ == 3 || tipo_ == 5 || tipo_ == 6 || tipo_ == 9) {
                p.drawImage(lugarImagen, Silueta(img, tipo_ == 9 ? Desplaza(k.sombra, 13, suave_) : k.sombra, true));
            } else {
                // The light copy goes down first, one pixel off, and the shadow over it, which
                // makes the picture look engraved.
                p.drawImage(lugarImagen + QPoint(1, 1), Silueta(img, k.brillo, true));
                p.drawImage(lugarImagen, Silueta(img, k.sombra, true));
            }
        } else if (pres) {
            // The picture moves with the press except in styles 5 and 9; the caption stays still
            // only in style 5, so in style 9 it moves alone.
            const QPoint en = lugarImagen + ((tipo_ == 5 || tipo_ == 9) ? QPoint() : QPoint(1, 1));
            if (!conSobre) efecto(baseImagen, silueta, en);
            p.drawImage(en, img);
        } else if (sobre_ && tipo_ == 9) {
            // Raised: up and left, over its own shadow.
            const QPoint arriba = lugarImagen + QPoint(-1, -1);
            efecto(baseImagen, silueta, arriba);
            p.drawImage(lugarImagen + QPoint(1, 1), Silueta(img, k.sombra, false));
            p.drawImage(arriba, img);
        } else {
            efecto(baseImagen, silueta, lugarImagen);
            // Grey applies only at rest: the colours come back while the pointer is over the
            // button, and a pressed button keeps them too.
            const QImage vista = !sobre_ && gris_ ? Gris(img) : img;
            // Mezcla reads the image being painted, so the body has to be there already;
            // DibujaBoton runs first for that reason.
            p.drawImage(lugarImagen, tipo_ == 9 && !sobre_ ? Mezcla(vista, lienzo, lugarImagen) : vista);
        }
    }

    if (!leyenda_.isEmpty()) {
        // Pressed captions move one pixel right and down, except in style 5.
        const QRect r = pres && tipo_ != 5 ? medida.translated(1, 1) : medida;
        if (!habilitado) {
            if (tipo_ == 3) {
                p.setPen(Desplaza(k.caraDegradado, -104, suave_, true));
                p.drawText(r, banderas, leyenda_);
            } else if (tipo_ == 5 || tipo_ == 6 || tipo_ == 9) {
                p.setPen(k.sombra);
                p.drawText(medida, banderas, leyenda_);
            } else {
                // Same engraved look as the picture: the light text one pixel off, then the shadow
                // text over it.
                p.setPen(k.brillo);
                p.drawText(medida.translated(1, 1), banderas, leyenda_);
                p.setPen(k.sombra);
                p.drawText(medida, banderas, leyenda_);
            }
        } else {
            const QColor base = (tipo_ == 3 || tipo_ == 4 || tipo_ == 14) ? k.caraDegradado
                                : seleccion9                              ? k.seleccionLuz
                                                                          : k.cara;
            // `r` already holds the shift of a pressed button, so the copies start from a zero
            // offset and follow it.
            efecto(base, [&](QPoint d, const QColor& c) {
                p.setPen(c);
                p.drawText(r.translated(d), banderas, leyenda_);
            }, QPoint());
            QColor texto = k.texto;
            if (pres) texto = tipo_ == 4 ? k.luz : k.textoSobre;
            else if (sobre_) texto = k.textoSobre;
            p.setPen(texto);
            p.drawText(r, banderas, leyenda_);
        }
        // Style 5 frames its caption while it has the focus.
        if (tipo_ == 5 && habilitado && marcoFoco_ && hasFocus()) {
            p.setPen(QColor(153, 153, 204));
            p.setBrush(Qt::NoBrush);
            p.drawRect(medida.adjusted(-2, -1, 1, 0));
        }
    }
    // The painter on the image is closed before the image is drawn, so nothing is still using it
    // when it is copied to the widget.
    p.end();
    QPainter(this).drawImage(0, 0, lienzo);
}

// Shared by single and double clicks. The signal goes out before the button is drawn down, and the
// button remembered here is what mouseReleaseEvent checks, so a click needs both press and release
// with the left one. A right press is signalled but does not sink the button.
void BotonMultiEstilo::Pulsa(int boton, Qt::KeyboardModifiers mods, QPointF pos)
{
    emit MouseDown(boton, ShiftDe(mods), float(pos.x()), float(pos.y()));
    ultimoBoton_ = boton == 1 ? Qt::LeftButton : boton == 2 ? Qt::RightButton : Qt::MiddleButton;
    if (boton != 2) {
        presionado_ = true;
        Redibuja();
    }
}

void BotonMultiEstilo::mousePressEvent(QMouseEvent* e)
{
    Pulsa(BotonDe(e->button()), e->modifiers(), e->position());
}

// A double-click therefore gives two clicks, one at each release. In check-box mode the value
// flips twice and ends where it began.
void BotonMultiEstilo::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second click of a double-click presses (and then clicks) again.
    if (e->button() == Qt::LeftButton) Pulsa(1, e->modifiers(), QPointF(0, 0));
}

// MouseUp goes out before Click, and the button is raised before Actua runs, so a click handler
// that opens a window does not leave it drawn as held.
void BotonMultiEstilo::mouseReleaseEvent(QMouseEvent* e)
{
    emit MouseUp(BotonDe(e->button()), ShiftDe(e->modifiers()), float(e->position().x()), float(e->position().y()));
    if (e->button() != Qt::RightButton) {
        presionado_ = false;
        Redibuja();
    }
    // Letting go outside the button gives no click, which lets the user change their mind by
    // dragging away.
    if (ultimoBoton_ == Qt::LeftButton && e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()))
        Actua();
}

void BotonMultiEstilo::mouseMoveEvent(QMouseEvent* e)
{
    int b = 0;
    if (e->buttons() & Qt::LeftButton) b |= 1;
    if (e->buttons() & Qt::RightButton) b |= 2;
    if (e->buttons() & Qt::MiddleButton) b |= 4;
    emit MouseMove(b, ShiftDe(e->modifiers()), float(e->position().x()), float(e->position().y()));
    // With the right or middle button held, the move is signalled but the pressed look is left
    // alone.
    if (b & 6) return;
    const bool dentro = rect().contains(e->position().toPoint());
    if (b & 1) {
        // While the left button is held, the look follows the pointer out and back in, showing
        // whether letting go now would click. Redrawing only on a change avoids a repaint at each
        // move.
        if (presionado_ != dentro) {
            presionado_ = dentro;
            Redibuja();
        }
    }
}

void BotonMultiEstilo::enterEvent(QEnterEvent*)
{
    // With the flag already set, a repeated enter sends no second MouseOver; leaveEvent does the
    // same for MouseOut.
    if (sobre_) return;
    sobre_ = true;
    Redibuja();
    emit MouseOver();
}

void BotonMultiEstilo::leaveEvent(QEvent*)
{
    if (!sobre_) return;
    sobre_ = false;
    Redibuja();
    emit MouseOut();
}

// The common end of mouse, Space and hot key. The value flips before Click goes out, so the
// handler already reads the new one.
void BotonMultiEstilo::Actua()
{
    if (casilla_) valor_ = !valor_;
    Redibuja();
    emit Click();
}

// True means the key has been used, even if the field refused its value and no Click followed;
// false means the button is disabled or hidden and the key is free for something else.
bool BotonMultiEstilo::PulsaTeclaAcceso()
{
    if (!isEnabled() || !isVisible()) return false;
    // The hot key acts without the focus leaving the field being typed in: its value is checked
    // first, as a click on the button would, or a save would take the value shown as unchecked
    // (and keep the old one). A refused value keeps the focus and the key does nothing.
    if (auto* campo = qobject_cast<controles::sText*>(QApplication::focusWidget());
        campo && campo->window() == window() && campo->HayCambioPendiente() && !campo->AceptaCambio())
        return true;
    Actua();
    return true;
}

// Presses the first button in the window with that hot key that is enabled and visible, so a
// hidden button sharing the letter does not block the one on screen.
bool BotonMultiEstilo::TeclaAccesoEnVentana(QWidget* ventana, QChar letra)
{
    // A null letter has to stop here: it would equal the empty hot key of a button that has none
    // and press it.
    if (!ventana || letra.isNull()) return false;
    const QChar l = letra.toLower();
    for (BotonMultiEstilo* b : ventana->findChildren<BotonMultiEstilo*>())
        if (b->tecla_ == l && b->isEnabled() && b->isVisible()) return b->PulsaTeclaAcceso();
    return false;
}

void BotonMultiEstilo::keyPressEvent(QKeyEvent* e)
{
    // Key codes as the form handlers number them (27 Esc, 65 A ...).
    const int original = controles::CodigoTecla(e->key());
    // The handler gets its own copy of the code to set to 0. The original is kept to tell a key
    // the host took from one that had no code to begin with.
    int codigo = original;
    emit KeyDown(codigo, ShiftDe(e->modifiers()));
    if (original != 0 && codigo == 0) return;  // the host took the key
    // Recorded for keyReleaseEvent and focusOutEvent, which act only on a Space that was pressed
    // here.
    ultimaTecla_ = e->key();
    switch (e->key()) {
    case Qt::Key_Space:
        // Holding Space down repeats the press; only the first one sinks the button. Space and the
        // arrows return before KeyPress, so for them the host hears KeyDown only.
        if (!e->isAutoRepeat()) {
            presionado_ = true;
            Redibuja();
        }
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusNextChild();
        return;
    default:
        break;
    }
    if (!e->text().isEmpty()) {
        int ascii = e->text().at(0).unicode();
        emit KeyPress(ascii);
        // A KeyPress handler swallows the character by setting it to 0; it can also change it, and
        // the hot-key search below then uses the new one.
        if (ascii == 0) return;
        // A plain letter on a button acts as a hot key in its window.
        if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && QChar(ascii).isLetterOrNumber() &&
            TeclaAccesoEnVentana(window(), QChar(ascii)))
            return;
    }
    // What is not used here, Enter for example, goes to the base class, which lets it pass on to
    // the parent widget.
    QWidget::keyPressEvent(e);
}

void BotonMultiEstilo::keyReleaseEvent(QKeyEvent* e)
{
    // The releases made by auto-repeat are dropped, or holding Space would click again and again.
    if (e->isAutoRepeat()) return;
    int codigo = controles::CodigoTecla(e->key());
    emit KeyUp(codigo, ShiftDe(e->modifiers()));
    // Both keys are compared so that a Space pressed in another widget and released here does not
    // click. State is cleared before Actua, whose handler may move the focus.
    if (e->key() == Qt::Key_Space && ultimaTecla_ == Qt::Key_Space) {
        presionado_ = false;
        ultimaTecla_ = 0;
        if (isEnabled()) Actua();
    }
}

void BotonMultiEstilo::focusInEvent(QFocusEvent* e) { QWidget::focusInEvent(e); update(); }
void BotonMultiEstilo::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    // The release of Space will go to the widget that now has the focus, so the button is raised
    // here or it would stay drawn as held.
    if (presionado_ && ultimaTecla_ == Qt::Key_Space) presionado_ = false;
    update();
}

void BotonMultiEstilo::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // All three alter what paintEvent draws: the disabled look, the colours computed from the
    // palettes, and the measured caption.
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange || e->type() == QEvent::FontChange)
        update();
}

// Being shown undoes an earlier DisableRefresh, so that a button is not left blank when its window
// appears.
void BotonMultiEstilo::showEvent(QShowEvent* e) { dibujoActivo_ = true; QWidget::showEvent(e); }
void BotonMultiEstilo::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // Cleared without a MouseOut. If it stayed set, the next enterEvent would return at once, with
    // neither a redraw nor a MouseOver.
    if (sobre_) sobre_ = false;
}

}  // namespace provexa::ui
