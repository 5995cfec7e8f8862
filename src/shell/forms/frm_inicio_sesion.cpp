/*
 * Draws the start-up backdrop and keeps the company chooser in front of it. The first showing
 * reads the update text, allows the headings to be painted and creates the chooser; later
 * activations and focus changes are passed on to the chooser while it is visible. A single pointer
 * gives the rest of the program access to the live backdrop, through which other forms set the
 * status bar hint.
 */
#include "shell/forms/frm_inicio_sesion.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QTextStream>

#include "core/forms/formas.h"
#include "platform/programa/carpeta.h"
#include "shell/forms/frm_empresas.h"

namespace provexa {
namespace {

// Set by the constructor and cleared on destruction, so it suits one backdrop at a time.
FrmInicioSesion* actual = nullptr;

const QColor kGris(144, 144, 144);

// 1440 twips make an inch: at 96 dpi, 700 twips give 46 pixels, the fraction being cut off.
int TwipsAPixeles(const QWidget* w, int twips) { return twips * w->logicalDpiY() / 1440; }

QString PrimeraLineaDe(const QString& ruta)
{
    QFile f(ruta);
    // A file that cannot be opened gives an empty line, not an error.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream s(&f);
    return s.readLine();
}

}  // namespace

FrmInicioSesion::FrmInicioSesion(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmInicioSesion"));
    setWindowTitle(QStringLiteral("Provexa 2018"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    auto* barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    panel1_ = new QLabel(barra);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel2_ = new QLabel(barra);
    panel2_->setObjectName(QStringLiteral("Panel2"));
    barra->addWidget(panel1_, 1);
    barra->addPermanentWidget(panel2_);
    setStatusBar(barra);
    setCentralWidget(new QWidget(this));
    panel2_->setText(QStringLiteral("Ver.") + QStringLiteral(PROVEXA_VERSION));
    actual = this;
    // The signal comes from QObject's destructor, when this class's own part is already gone, so
    // the lambda touches no member.
    connect(this, &QObject::destroyed, [] { actual = nullptr; });
    // Forms centre on the backdrop while no main window is open.
    RegistraVentanaRespaldo(this);
}

FrmInicioSesion* FrmInicioSesion::Actual() { return actual; }

void FrmInicioSesion::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // The chooser takes the activation at once, so the backdrop may never be activated itself:
    // its first showing counts as its first activation.
    AlActivarse();
    // Showing the backdrop again keeps the existing chooser; a new one is made only after the old
    // one was destroyed.
    if (!selector_) MuestraSelector();
}

void FrmInicioSesion::MuestraSelector()
{
    selector_ = CreaSelectorEmpresas(this);
    if (selector_) selector_->show();
}

void FrmInicioSesion::EstableceAyuda(const QString& texto) { panel1_->setText(texto); }
QString FrmInicioSesion::TextoVersion() const { return panel2_->text(); }

void FrmInicioSesion::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        AlActivarse();
        PasaFocoAlSelector();
    }
}

void FrmInicioSesion::focusInEvent(QFocusEvent* e)
{
    QMainWindow::focusInEvent(e);
    PasaFocoAlSelector();
}

void FrmInicioSesion::AlActivarse()
{
    const QString ruta = CarpetaPrograma() + QStringLiteral("versión.dat");
    const QString texto = QFile::exists(ruta) ? QStringLiteral("Actualización: ") + PrimeraLineaDe(ruta) : QString();
    if (pintado_) return;
    // The text is taken once, on the first activation; later activations leave it as painted.
    actualizacion_ = texto;
    pintado_ = true;
    update();
}

void FrmInicioSesion::PasaFocoAlSelector()
{
    // A hidden chooser, as during a login, is left alone, so the backdrop does not try to activate
    // it.
    if (isVisible() && selector_ && selector_->isVisible() && !selector_->isMaximized()) {
        selector_->raise();
        selector_->activateWindow();
    }
}

void FrmInicioSesion::paintEvent(QPaintEvent* e)
{
    QMainWindow::paintEvent(e);
    if (!pintado_) return;
    QPainter p(this);
    p.setPen(kGris);
    auto linea = [&](const QString& texto, int puntos, int yTwips) {
        QFont f(QStringLiteral("Times New Roman"), puntos);
        f.setBold(true);
        p.setFont(f);
        const QFontMetrics fm(f);
        const int x = width() / 2 - fm.horizontalAdvance(texto) / 2;
        // drawText takes the baseline, so the ascent is added to make yTwips the top of the line.
        p.drawText(x, TwipsAPixeles(this, yTwips) + fm.ascent(), texto);
    };
    linea(QStringLiteral("Control Presupuestal"), 35, 30);
    linea(QStringLiteral("Provexa 2018"), 35, 700);
    linea(actualizacion_, 15, 1400);
}

}  // namespace provexa
