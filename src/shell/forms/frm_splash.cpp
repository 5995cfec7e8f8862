/*
 * Builds a frameless, always-on-top start window: a gradient label stretched behind a column of
 * texts, a picture area that receives an animation, and a status line the caller can rewrite.
 * Closing the window, which a key press also does, stops the animation and lets Qt delete the
 * object. A caller that keeps a pointer for status updates must therefore allow for the window
 * being gone.
 */
#include "shell/forms/frm_splash.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "shell/forms/animacion.h"

namespace provexa {
namespace {

QPixmap Fondo(const QSize& tam)
{
    QPixmap p(tam);
    QPainter pintor(&p);
    QLinearGradient g(0, 0, 0, tam.height());
    g.setColorAt(0, QColor(236, 240, 246));
    g.setColorAt(1, QColor(186, 198, 216));
    pintor.fillRect(p.rect(), g);
    return p;
}

QLabel* Etiqueta(QWidget* padre, const QString& nombre, const QString& texto, int puntos, bool negrita)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    QFont f(QStringLiteral("Liberation Sans"), puntos);
    f.setBold(negrita);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

}  // namespace

// The window is still hidden when resize() runs, so Qt holds back the resize event until it is
// shown; by then Image1_, which resizeEvent uses, exists.
frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(480, 300);
    // Subtracting the window's own centre gives its top-left corner: a 1920x1080 area at the
    // origin has centre (959,539), minus (239,149) gives (720,390).
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    // Background picture stretched over the whole window.
    Image1_ = new QLabel(this);
    Image1_->setObjectName(QStringLiteral("Image1"));
    Image1_->setGeometry(0, 0, width(), height());
    Image1_->setScaledContents(true);
    Image1_->setPixmap(Fondo(size()));

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(24, 24, 24, 16);
    capa->addWidget(Etiqueta(this, QStringLiteral("Label1(0)"), QStringLiteral("Provexa 2018"), 26, true));
    capa->addWidget(Etiqueta(this, QStringLiteral("Label1(1)"),
                             QStringLiteral("Control presupuestal, compras, almacenes y activo fijo"), 10, false));
    Picture1_ = new QLabel(this);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->setMinimumSize(64, 64);
    Picture1_->setAlignment(Qt::AlignCenter);
    capa->addWidget(Picture1_, 1);
    auto* picture2 = new QLabel(this);
    picture2->setObjectName(QStringLiteral("Picture2"));
    capa->addWidget(picture2);
    estado_ = Etiqueta(this, QStringLiteral("Label1(3)"), QStringLiteral("Cargando el Sistema..."), 10, false);
    capa->addWidget(estado_);
    capa->addWidget(Etiqueta(this, QStringLiteral("Label1(4)"), QStringLiteral("PostgreSQL · SQLite"), 8, false));

    ReproduceAnimacionRecurso(Picture1_, 102);
}

// Covers destruction without a close; the child labels still exist here, because QWidget deletes
// them afterwards.
frmSplash::~frmSplash() { DetieneAnimacion(); }

void frmSplash::EstableceEstado(const QString& texto) { estado_->setText(texto); }

void frmSplash::keyPressEvent(QKeyEvent*) { close(); }

void frmSplash::closeEvent(QCloseEvent* e)
{
    DetieneAnimacion();
    e->accept();
}

// The background is outside the layout, so its size is set by hand, and it is lowered to stay
// behind the texts.
void frmSplash::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Image1_->setGeometry(0, 0, width(), height());
    Image1_->lower();
}

}  // namespace provexa
