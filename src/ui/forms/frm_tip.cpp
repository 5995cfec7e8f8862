/*
 * Shows a borderless note whose rounded corners are cut by a window mask and whose title band and
 * border are painted by hand. SetBalloon fills it, places it and starts or stops its timer, while
 * resizeEvent places the child widgets by arithmetic, without a layout manager. Input over the
 * children comes through one event filter; clicks on the bare background reach mousePressEvent.
 * The closing gestures and the timer all end in HideBalloon.
 */
#include "ui/forms/frm_tip.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>
#include "ui/twips.h"

namespace provexa::ui {
namespace {
// A diameter: it is halved where used, giving a radius of 12.5, and the mask and the painted
// outline must share it to match.
constexpr int kEsquina = 25;
const QColor kColorTitulo(243, 245, 158);
}  // namespace

FrmTip::FrmTip(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmTip"));
    setAttribute(Qt::WA_TranslucentBackground);
    lblTitle_ = new QLabel(QStringLiteral("<Title>"), this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    lblTitle_->setStyleSheet(QStringLiteral("font-weight: bold"));
    TxtTIP_ = new QPlainTextEdit(this);
    TxtTIP_->setObjectName(QStringLiteral("TxtTIP"));
    TxtTIP_->setReadOnly(true);
    TxtTIP_->setFrameShape(QFrame::NoFrame);
    imgDisplayIcon_ = new QLabel(this);
    imgDisplayIcon_->setObjectName(QStringLiteral("imgDisplayIcon"));
    lblX_ = new QLabel(QStringLiteral("✕"), this);
    lblX_->setObjectName(QStringLiteral("lblX"));
    lblX_->setCursor(Qt::PointingHandCursor);
    timAutoClose_ = new QTimer(this);
    timAutoClose_->setObjectName(QStringLiteral("timAutoClose"));
    connect(timAutoClose_, &QTimer::timeout, this, &FrmTip::HideBalloon);
    // The text box is watched twice because its mouse events arrive at the viewport and its keys
    // at the widget itself.
    for (QWidget* w : {static_cast<QWidget*>(lblTitle_), static_cast<QWidget*>(imgDisplayIcon_),
                       static_cast<QWidget*>(lblX_), TxtTIP_->viewport(), static_cast<QWidget*>(TxtTIP_)})
        w->installEventFilter(this);
    resize(400, 200);
    Redondea();
}

void FrmTip::SetBalloon(const QString& sTitle, const QString& sText, long lPosX, long lPosY, QString& sIcon,
                        bool bShowClose, long lAutoCloseAfter, long lHeight, long lWidth, const QString& sFont,
                        const QString& sRTFFilename)
{
    lblTitle_->setText(sTitle);
    // An empty text leaves the earlier text in place.
    if (!sText.isEmpty()) {
        TxtTIP_->setPlainText(sText);
        TxtTIP_->moveCursor(QTextCursor::End);
    }
    move(int(lPosX / kTwipsPorPixel), int(lPosY / kTwipsPorPixel));
    sIcon = sIcon.toLower();
    static const QStringList codigos = {QStringLiteral("i"), QStringLiteral("x"), QStringLiteral("!"),
                                        QStringLiteral("i9"), QStringLiteral("x9"), QStringLiteral("!9")};
    // Only an exact code shows an icon; the prefix and suffix tests below merely pick its picture
    // and size. For example "X9" becomes "x9", is found in the list, and gives the critical icon
    // at 16 pixels.
    conIcono_ = codigos.contains(sIcon);
    QStyle::StandardPixmap icono = QStyle::SP_MessageBoxInformation;
    if (sIcon.startsWith(QLatin1Char('x'))) icono = QStyle::SP_MessageBoxCritical;
    else if (sIcon.startsWith(QLatin1Char('!'))) icono = QStyle::SP_MessageBoxWarning;
    // A "9" at the end asks for the small icon.
    const int tam = sIcon.endsWith(QLatin1Char('9')) ? 16 : 20;
    if (conIcono_) imgDisplayIcon_->setPixmap(style()->standardIcon(icono).pixmap(tam, tam));
    imgDisplayIcon_->setVisible(conIcono_);
    muestraCierre_ = bShowClose;
    lblX_->setVisible(bShowClose);
    // Zero means no automatic closing, and stopping also cancels a countdown left by an earlier
    // call.
    if (lAutoCloseAfter != 0) timAutoClose_->start(int(lAutoCloseAfter));
    else timAutoClose_->stop();
    resize(int(lWidth / kTwipsPorPixel), int(lHeight / kTwipsPorPixel));
    QFont f = font();
    if (!sFont.isEmpty()) f.setFamily(sFont);
    setFont(f);
    // Only the family is replaced, so the title keeps its own size.
    QFont ft = lblTitle_->font();
    ft.setFamily(f.family());
    lblTitle_->setFont(ft);
    if (sRTFFilename.isEmpty()) TxtTIP_->setFont(f);
    Redondea();
}

void FrmTip::HideBalloon()
{
    // The timer repeats by default; unless stopped it would fire again after the note has closed.
    timAutoClose_->stop();
    done(QDialog::Rejected);
    hide();
}

void FrmTip::Redondea()
{
    QPainterPath camino;
    camino.addRoundedRect(QRectF(rect()), kEsquina / 2.0, kEsquina / 2.0);
    setMask(QRegion(camino.toFillPolygon().toPolygon()));
}

void FrmTip::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int W = width(), H = height();
    const int T = lblTitle_->sizeHint().height();
    const int xAncho = lblX_->sizeHint().width();
    // With a window of 400 by 200 and a title 16 high, the text starts at y 26 and is 380 wide and
    // 164 high, which leaves 10 pixels below it.
    TxtTIP_->setGeometry(8, T + 10, W - 20, H - T - 20);
    lblX_->move(W - xAncho - 13, 5);
    imgDisplayIcon_->move(10, 2);
    // Without an icon the title takes the icon's place.
    const int izquierda = conIcono_ ? 34 : 10;
    // The left edge cancels out in the width, so with or without an icon the title ends 5 pixels
    // before the close mark.
    lblTitle_->setGeometry(izquierda, 1, W - izquierda - xAncho - 18, T + 6);
    imgDisplayIcon_->resize(22, 22);
    Redondea();
}

void FrmTip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath camino;
    // The 2-pixel pen is centred on its path, so the outline is drawn one pixel inside the window
    // to show its full width.
    camino.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kEsquina / 2.0, kEsquina / 2.0);
    p.fillPath(camino, QApplication::palette().color(QPalette::Base));
    p.save();
    // Clipping keeps the square title band from painting over the rounded top corners.
    p.setClipPath(camino);
    p.fillRect(QRect(0, 0, width(), lblTitle_->geometry().bottom() + 2), kColorTitulo);
    p.restore();
    p.setPen(QPen(Qt::black, 2));
    p.drawPath(camino);
}

bool FrmTip::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (o == lblTitle_) {
            // Dragging by the title.
            arrastrando_ = !isMaximized();
            // Keeps the distance from the window's corner to the pointer. Pressed at (110, 60)
            // with the window at (100, 50) it is (10, 10), so a pointer at (150, 80) moves the
            // window to (140, 70).
            arrastre_ = m->globalPosition().toPoint() - frameGeometry().topLeft();
            // The press must end here: a label passes it on to its parent, whose mousePressEvent
            // would close the note.
            return true;
        }
        if (o == lblX_) {
            HideBalloon();
            return true;
        }
        if (o == imgDisplayIcon_) {
            HideBalloon();
            return true;
        }
        // With a close box showing, single clicks stay free for selecting text, and a double click
        // still closes.
        if (o == TxtTIP_->viewport() && !muestraCierre_) {
            HideBalloon();
            return true;
        }
    } else if (e->type() == QEvent::MouseMove && o == lblTitle_ && arrastrando_) {
        move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - arrastre_);
        return true;
    } else if (e->type() == QEvent::MouseButtonRelease && o == lblTitle_) {
        arrastrando_ = false;
        return true;
    } else if (e->type() == QEvent::MouseButtonDblClick && o == TxtTIP_->viewport()) {
        HideBalloon();
        return true;
    } else if (e->type() == QEvent::KeyPress && (o == TxtTIP_ || o == TxtTIP_->viewport()) &&
               static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        HideBalloon();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void FrmTip::mousePressEvent(QMouseEvent*) { HideBalloon(); }

void FrmTip::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) HideBalloon();
    else QDialog::keyPressEvent(e);
}

}  // namespace provexa::ui
