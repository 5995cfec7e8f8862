/*
 * Paints a decorated panel from stored settings and reports mouse and size events as signals. The
 * setters store values and ask for a repaint; paintEvent then draws background, picture, caption
 * and border in that order, so each layer lies over the earlier ones. RectanguloImagen works out
 * where the picture goes, and AnillosBorde how far in each line of the border lies. Two local
 * helpers translate between Qt's flags and the callers' numbers.
 */
#include "ui/forms/rm_frame.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::ui {
namespace {

// Packs buttons into bits: 1 left, 2 right, 4 middle; other buttons give 0. It takes a set, so
// left and right held together give 3.
int Boton(Qt::MouseButtons b)
{
    return ((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) | ((b & Qt::MiddleButton) ? 4 : 0);
}

// Text format flags as the frame's callers pass them: 0 left, 1 centre, 2 right; 0 top, 4 vertical
// centre, 8 bottom; 16 word wrap; 32 single line.
int BanderasTexto(int f)
{
    int q = 0;
    // Bit 1 wins over bit 2. The default 37 is 32 + 4 + 1: a single line centred both ways.
    q |= (f & 1) ? Qt::AlignHCenter : (f & 2) ? Qt::AlignRight : Qt::AlignLeft;
    // The vertical flags count only together with 32; a value such as 5 still puts the text at the
    // top.
    if (f & 32) q |= (f & 4) ? Qt::AlignVCenter : (f & 8) ? Qt::AlignBottom : Qt::AlignTop;
    else q |= Qt::AlignTop;
    if (f & 16) q |= Qt::TextWordWrap;
    return q;
}

}  // namespace

// Pairs each ring with its mirror from the inner side, skipping repeats. Width 5 makes int(2.5 +
// 0.99) = 3 turns, adding 0 and 4, 1 and 3, then 2, sorted to 0..4. Width 0 or less gives an empty
// list.
QList<int> AnillosBorde(int ancho)
{
    QList<int> anillos;
    const int vueltas = int(ancho / 2.0 + 0.99);
    for (int i = 1; i <= vueltas; ++i) {
        if (!anillos.contains(i - 1)) anillos << i - 1;
        if (!anillos.contains(ancho - i)) anillos << ancho - i;
    }
    std::sort(anillos.begin(), anillos.end());
    return anillos;
}

RmFrame::RmFrame(QWidget* parent) : QWidget(parent)
{
    fondo_ = QApplication::palette().color(QPalette::Button);
    // Qt then does not clear the widget before painting, so paintEvent must fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RmFrame::setPictureSize(int v)
{
    tamImagen_ = v;
    // Other sizes leave the stored width and height alone: 99 uses them as they are and 100
    // replaces them when the rectangle is next computed.
    if (v == 16 || v == 20 || v == 32) anchoImagen_ = altoImagen_ = v;
    update();
}

QRect RmFrame::RectanguloImagen()
{
    if (imagen_.isNull()) return {};
    const int W = width(), H = height();
    int w, h;
    if (tamImagen_ == 16 || tamImagen_ == 20 || tamImagen_ == 32) {
        w = h = tamImagen_;
    } else if (tamImagen_ == 99) {
        w = anchoImagen_, h = altoImagen_;
    } else if (tamImagen_ == 100) {
        // The picture fills the frame less its margins: a 200 × 50 frame with margins of 4 gives
        // 192 × 42.
        w = W - mImgIzq_ - mImgDer_;
        h = H - mImgArr_ - mImgAba_;
        anchoImagen_ = w, altoImagen_ = h;
        return QRect(mImgIzq_, mImgArr_, w, h);
    } else {
        // With any other size the picture is not painted.
        return {};
    }
    int x = 0, y = 0;
    switch (alineacionImagen_) {
    case 0: x = (W - w) / 2, y = (H - h) / 2; break;
    case 1: x = mImgIzq_, y = (H - h - (mImgArr_ - mImgAba_)) / 2; break;
    case 3: y = mImgArr_, x = (W - w - (mImgIzq_ - mImgDer_)) / 2; break;
    case 4: y = H - h - mImgAba_, x = (W - w - (mImgIzq_ - mImgDer_)) / 2; break;
    default: x = W - w - mImgDer_, y = (H - h - (mImgArr_ - mImgAba_)) / 2; break;
    }
    return QRect(x, y, w, h);
}

void RmFrame::DibujaBorde(QPainter& p)
{
    if (bordeAncho_ <= 0) return;
    const QRect base(0, bordeMargenArriba_, width(), height() - bordeMargenArriba_);
    const QPalette pal = QApplication::palette();
    const QColor luz = pal.color(QPalette::Light), sombra = pal.color(QPalette::Mid),
                 oscura = pal.color(QPalette::Shadow), media = pal.color(QPalette::Midlight);
    // Outer and inner lines of the edge kind: raised outer 1, sunken outer 2, raised inner 4,
    // sunken inner 8.
    const auto linea = [&](const QRect& r, const QColor& a, const QColor& b) {
        const QRect q = r.adjusted(0, 0, -1, -1);
        // `a` colours the left and top edges and `b` the right and bottom ones; swapping light and
        // dark turns raised into sunken.
        if (bordeTipo_ & 1) p.setPen(a), p.drawLine(q.topLeft(), q.bottomLeft());
        if (bordeTipo_ & 2) p.setPen(a), p.drawLine(q.topLeft(), q.topRight());
        if (bordeTipo_ & 4) p.setPen(b), p.drawLine(q.topRight(), q.bottomRight());
        if (bordeTipo_ & 8) p.setPen(b), p.drawLine(q.bottomLeft(), q.bottomRight());
    };
    // The order matters: the inner line of one ring falls on the same rectangle as the outer line
    // of the next, which is drawn over it.
    for (int anillo : AnillosBorde(bordeAncho_)) {
        const QRect r = base.adjusted(anillo, anillo, -anillo, -anillo);
        // On a small frame the inner rings have no room left and are skipped.
        if (r.width() < 2 || r.height() < 2) continue;
        const int e = bordeEstilo_;
        // Bit 1 wins over 2, and below 4 wins over 8. The default 6 is a sunken outer line with a
        // raised inner one.
        if (e & 1) linea(r, media, oscura);
        else if (e & 2) linea(r, sombra, luz);
        const QRect r2 = r.adjusted(1, 1, -1, -1);
        if (e & 4) linea(r2, luz, sombra);
        else if (e & 8) linea(r2, oscura, media);
    }
}

void RmFrame::paintEvent(QPaintEvent*)
{
    // A paint arriving during another is dropped. The flag is cleared only at the end, so a new
    // early return in between would stop all later painting.
    if (pintando_) return;
    pintando_ = true;
    QPainter p(this);
    // Background.
    if (tipoFondo_ == 1 || tipoFondo_ == 2) {
        QLinearGradient g(0, 0, tipoFondo_ == 1 ? width() : 0, tipoFondo_ == 2 ? height() : 0);
        g.setColorAt(0, degradado1_);
        g.setColorAt(1, degradado2_);
        p.fillRect(rect(), g);
    } else {
        p.fillRect(rect(), fondo_);
    }
    // Picture.
    const QRect ri = RectanguloImagen();
    if (!ri.isEmpty()) p.drawPixmap(ri, imagen_);
    // Caption.
    if (!leyenda_.isEmpty()) {
        p.setFont(font());
        if (angulo_ == 0) {
            const QRect fin(QPoint(0, 0), QPoint(width() - bordeAncho_, height() - bordeAncho_));
            const int banderas = BanderasTexto(alineacion_);
            // The shadow goes first so that the text covers it.
            if (sombra_) {
                p.setPen(colorSombra_);
                p.drawText(QRect(QPoint(bordeAncho_ + sombraX_ + margenIzq_, bordeAncho_ + sombraY_ + margenArriba_),
                                 fin.bottomRight()),
                           banderas, leyenda_);
            }
            p.setPen(texto_);
            p.drawText(QRect(QPoint(bordeAncho_ + margenIzq_, bordeAncho_ + margenArriba_), fin.bottomRight()), banderas,
                       leyenda_);
        } else {
            // The rotated caption ignores the alignment flags and the shadow. Auto-centre 1
            // centres it vertically, 2 horizontally and 3 both ways; otherwise the margins place
            // it.
            double x = margenIzq_, y = margenArriba_;
            if (autoCentro_ == 1 || autoCentro_ == 3) y = height() / 2.0;
            if (autoCentro_ == 2 || autoCentro_ == 3) x = width() / 2.0;
            const double medio = font().pointSizeF() / 2.0;
            p.save();
            p.translate(x + medio, y + medio);
            // Qt turns clockwise for positive angles, so the minus sign makes 90 read upwards.
            p.rotate(-angulo_);
            p.setPen(texto_);
            const int ancho = p.fontMetrics().horizontalAdvance(leyenda_);
            p.drawText(QPointF(-ancho / 2.0, 0), leyenda_);
            // Without this the border below would be drawn moved and rotated too.
            p.restore();
        }
    }
    DibujaBorde(p);
    pintando_ = false;
}

void RmFrame::resizeEvent(QResizeEvent* e)
{
    // The widget already has its new size here, so listeners can read it.
    emit Resize();
    QWidget::resizeEvent(e);
    update();
}

void RmFrame::mousePressEvent(QMouseEvent* e)
{
    emit MouseDown(Boton(e->button()), controles::EstadoShift(e->modifiers()), float(e->position().x()), float(e->position().y()));
}
void RmFrame::mouseReleaseEvent(QMouseEvent* e)
{
    emit MouseUp(Boton(e->button()), controles::EstadoShift(e->modifiers()), float(e->position().x()), float(e->position().y()));
    // Click follows MouseUp, for any button, and only when the release falls inside the frame.
    if (rect().contains(e->position().toPoint())) emit Click();
}
void RmFrame::mouseMoveEvent(QMouseEvent* e)
{
    // A move has no single button of its own, so all the buttons held are reported.
    emit MouseMove(Boton(e->buttons()), controles::EstadoShift(e->modifiers()), float(e->position().x()), float(e->position().y()));
}
void RmFrame::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }

void RmFrame::AboutBox()
{
    Mensaje(QApplication::applicationName() + QLatin1Char('\n') + QApplication::organizationName(), Icono::Informacion,
            QApplication::applicationName());
}

}  // namespace provexa::ui
