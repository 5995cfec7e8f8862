/*
 * Builds the about window and moves its credits upwards with a timer. The constructor loads the
 * texts from the program folder and starts the animation, but the scrolling waits for the first
 * showEvent, when the layout has given the credits window its real height. The position is kept in
 * twips, 1440 to the inch, and converted to pixels for each move. Closing stops both the timer and
 * the animation.
 */
#include "shell/forms/frm_about.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/forms/formas.h"
#include "core/texto_ansi.h"
#include "platform/programa/carpeta.h"
#include "shell/forms/animacion.h"

namespace provexa {
namespace {

constexpr int kIntervaloMs = 40;
constexpr int kRecursoAnimacion = 101;

// The built-in credits, one item a line.
const char* const kCreditosPropios[] = {
    "CONTROL PRESUPUESTAL, COMPRAS E INVENTARIOS.",
    "Versión 2018",
    "",
    "",
    "Sistemas Provexa, S.A. de C.V.",
    "Blvd. Kino 1045, Piso 3",
    "Col. Pitic",
    "C.P. 83150",
    "Hermosillo, Sonora, México",
    "Tel. (662) 210 4500",
    "",
    "",
    "Visitenos en Internet:",
    "www.provexa.mx",
    "",
    "ó escríbanos a:",
    "soporte@provexa.mx",
    "",
    "",
};

// Whole-number division drops the fraction: at 96 dpi 15 twips make one pixel and 14 make none.
int TwipsAPixeles(int twips, const QWidget* w) { return twips * w->logicalDpiY() / 1440; }
// At 96 dpi 180 pixels give 2700 twips. qMax keeps a reported resolution of 0 from dividing by
// zero.
int PixelesATwips(int pixeles, const QWidget* w) { return pixeles * 1440 / qMax(1, w->logicalDpiY()); }

}  // namespace

// The date and version shown are the constants below, not values from the file. A file whose first
// line is blank counts as not available, like a missing one.
QString LineaActualizacion(const QString& archivo)
{
    QFile f(archivo);
    // Only whether the file's first item can be read matters.
    if (f.open(QIODevice::ReadOnly) && !f.readLine().trimmed().isEmpty())
        return QStringLiteral("Última Actualización: 06 Abr 2018 : Ver. 2018");
    return QStringLiteral("Última Actualización: No disponible");
}

// `delArchivo` may be null; it tells whether the text came from the file. An empty file can be
// opened, so it gives empty credits and not the built-in ones.
QString CreditosDe(const QString& archivo, bool* delArchivo)
{
    QFile f(archivo);
    if (delArchivo) *delArchivo = false;
    if (!f.open(QIODevice::ReadOnly)) {
        QString t;
        for (const char* linea : kCreditosPropios) t += QString::fromUtf8(linea) + QLatin1Char('\n');
        return t;
    }
    if (delArchivo) *delArchivo = true;
    QString t;
    const QString tres = QStringLiteral("   ");
    QList<QByteArray> lineas = f.readAll().split('\n');
    // A closing line break leaves an empty piece after the split ("a\nb\n" gives three); dropping
    // it avoids an extra blank line.
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    for (QByteArray crudo : lineas) {
        if (crudo.endsWith('\r')) crudo.chop(1);
        QString linea = DecodificaAnsi(crudo);
        const int i = int(linea.indexOf(tres));
        // "Ventas   Soporte" becomes the two lines "Ventas" and "Soporte". Later runs of blanks
        // stay inside the second line, and a line that starts with three blanks gets an empty line
        // before its text.
        if (i >= 0) {
            t += linea.left(i).trimmed() + QLatin1Char('\n');
            linea = linea.mid(i).trimmed();
        }
        t += linea + QLatin1Char('\n');
    }
    return t;
}

FrmAbout::FrmAbout(QWidget* propietario) : QDialog(propietario)
{
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("Acerca de Provexa 2018"));
    // The window deletes itself on closing, so it has to be created with new, and a pointer to it
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    resize(460, 380);

    auto* titulo = new QLabel(QStringLiteral("Provexa 2018"), this);
    titulo->setObjectName(QStringLiteral("Image1"));
    QFont ft = titulo->font();
    ft.setPointSize(18);
    ft.setBold(true);
    titulo->setFont(ft);
    Label2_ = new QLabel(this);
    Label2_->setObjectName(QStringLiteral("Label2"));
    Picture1_ = new QLabel(this);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->setFixedSize(96, 96);

    Picture2_ = new QWidget(this);
    Picture2_->setObjectName(QStringLiteral("Picture2"));
    Picture2_->setMinimumHeight(180);
    Picture2_->setAutoFillBackground(true);
    // Kept out of any layout, because ColocaCreditos and Avanza position it by hand and a layout
    // would move it back.
    Frame1_ = new QWidget(Picture2_);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Label1_ = new QLabel(Frame1_);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    sButton1_ = new QPushButton(QStringLiteral("&Cerrar"), this);
    sButton1_->setObjectName(QStringLiteral("sButton1"));
    connect(sButton1_, &QPushButton::clicked, this, &QDialog::close);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(kIntervaloMs);
    connect(Timer1_, &QTimer::timeout, this, &FrmAbout::Avanza);

    auto* cabeza = new QHBoxLayout;
    auto* textos = new QVBoxLayout;
    textos->addWidget(titulo);
    textos->addWidget(Label2_);
    textos->addStretch();
    cabeza->addLayout(textos, 1);
    cabeza->addWidget(Picture1_);
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    pie->addWidget(sButton1_);
    auto* l = new QVBoxLayout(this);
    l->addLayout(cabeza);
    l->addWidget(Picture2_, 1);
    l->addLayout(pie);

    // Centred on the screen.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        move((r.width() - width()) / 2, (r.height() - height()) / 2);
    }
    // The icon picker of the chooser closes.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("FrmCambiaIcono") && w->isVisible()) w->close();

    Label2_->setText(LineaActualizacion(CarpetaPrograma() + QStringLiteral("version.dat")));
    Label1_->setText(CreditosDe(CarpetaPrograma() + QStringLiteral("distribu.ido")));
    QFont fc = Label1_->font();
    fc.setPointSize(10);
    Label1_->setFont(fc);

    ReproduceAnimacionRecurso(Picture1_, kRecursoAnimacion);
}

// Deleting the window, for instance with its owner, sends no close event, so the timer is stopped
// here too.
FrmAbout::~FrmAbout()
{
    Timer1_->stop();
}

QString FrmAbout::TextoActualizacion() const { return Label2_->text(); }
QString FrmAbout::Creditos() const { return Label1_->text(); }

int FrmAbout::AltoVentanaCreditos() const { return PixelesATwips(Picture2_->height(), this); }

// Sets the range of the scrolling. With credits 400 pixels high at 96 dpi the frame is 500 pixels,
// or 7500 twips; in a window of 180 pixels the position starts at 2700 and falls to -7500.
void FrmAbout::ColocaCreditos()
{
    // The credits' height h plus a quarter, so the last line has passed before they start again.
    Label1_->adjustSize();
    const int alto = Label1_->sizeHint().height();
    altoFrame_ = PixelesATwips(alto + alto / 4, this);
    Frame1_->resize(qMax(Picture2_->width(), Label1_->sizeHint().width()), alto + alto / 4);
    Label1_->resize(Frame1_->width(), alto);
    posicion_ = AltoVentanaCreditos();
    Frame1_->move(0, TwipsAPixeles(posicion_, this));
}

// Moves one twip a tick, so at 96 dpi the text climbs one pixel every 15 ticks, about 0.6 seconds.
// Once the whole frame is above the window it starts again from the bottom edge, using the
// window's height at that moment.
void FrmAbout::Avanza()
{
    if (posicion_ <= -altoFrame_) posicion_ = AltoVentanaCreditos();
    --posicion_;
    // The width follows a resized window; the heights stay as ColocaCreditos set them.
    Frame1_->resize(Picture2_->width(), Frame1_->height());
    Label1_->resize(Frame1_->width(), Label1_->height());
    Frame1_->move(0, TwipsAPixeles(posicion_, this));
}

// The four keys go through close(), so closeEvent stops the timer and the animation whichever one
// is pressed.
void FrmAbout::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space: close(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void FrmAbout::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Restoring a minimized window can bring another show event, which must not send the credits
    // back to the start.
    if (colocados_) return;
    // The credits start at the bottom edge of their window as it is shown: before the layout
    // has sized it, its height is not the one on screen.
    colocados_ = true;
    // Applies the pending layout now, so that ColocaCreditos measures the final height.
    if (layout()) layout()->activate();
    ColocaCreditos();
    Timer1_->start();
}

// The event comes both on gaining and on losing activation; the focus moves to the button only
// when the window is the active one.
void FrmAbout::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) PonFoco(sButton1_);
}

void FrmAbout::closeEvent(QCloseEvent* e)
{
    Timer1_->stop();
    DetieneAnimacion();
    QDialog::closeEvent(e);
}

}  // namespace provexa
