#include "core/forms/formas.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QBoxLayout>
#include <QTextEdit>
#include <QThread>

namespace provexa {
namespace {

QPointer<QWidget> principal;
QPointer<QWidget> respaldo;

// Marks the widgets whose close went through. A closed window stays in memory until the event
// loop frees it (for good when it is not deleted on close), and must not be found as a loaded
// form meanwhile: a menu opening it again would bring forward a window on its way out.
constexpr const char* kCerrada = "_provexaCerrada";
// The widget inside a form's scroll area (ContenidoDesplazable).
constexpr const char* kInteriorDesplazable = "_provexaInteriorDesplazable";

class VigiaCierres final : public QObject {
public:
    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        if (!objeto->isWidgetType()) return false;
        if (e->type() == QEvent::Show) {
            if (objeto->property(kCerrada).isValid()) objeto->setProperty(kCerrada, QVariant());
            return false;
        }
        if (e->type() != QEvent::Close || enCurso_.contains(objeto)) return false;
        // The window decides now whether it closes; only then is the answer known.
        QPointer<QObject> vivo(objeto);
        enCurso_.append(objeto);
        QCoreApplication::sendEvent(objeto, e);
        enCurso_.removeOne(objeto);
        if (vivo && e->isAccepted()) vivo->setProperty(kCerrada, true);
        return true;
    }

private:
    QList<QObject*> enCurso_;
};

void InstalaVigiaCierres()
{
    static VigiaCierres* vigia = nullptr;
    if (vigia) return;
    vigia = new VigiaCierres;
    vigia->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(vigia);
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { vigia = nullptr; });
}

void Pausa(int ms)
{
    QApplication::processEvents();
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace

void RegistraVentanaPrincipal(QWidget* ventana) { principal = ventana; }
void RegistraVentanaRespaldo(QWidget* ventana) { respaldo = ventana; }

QWidget* VentanaPrincipal() { return principal ? principal.data() : respaldo.data(); }

QWidget* AreaClienteVentanaPrincipal()
{
    QWidget* v = VentanaPrincipal();
    if (!v) return nullptr;
    if (auto* mdi = v->findChild<QMdiArea*>()) return mdi->viewport();
    if (auto* mw = qobject_cast<QMainWindow*>(v); mw && mw->centralWidget()) return mw->centralWidget();
    return v;
}

void CentraForma(QWidget* forma)
{
    QWidget* area = AreaClienteVentanaPrincipal();
    if (!forma || !area) return;
    // A form held by the MDI area moves as its sub-window.
    QWidget* marco = qobject_cast<QMdiSubWindow*>(forma->parentWidget()) ? forma->parentWidget() : forma;
    const QPoint desplazamiento(std::max(0, area->width() / 2 - marco->width() / 2),
                                std::max(0, area->height() / 2 - marco->height() / 2));
    if (marco->isWindow()) {
        marco->move(area->mapToGlobal(QPoint(0, 0)) + desplazamiento);
    } else if (marco->parentWidget() == area || area->isAncestorOf(marco)) {
        marco->move(marco->parentWidget()->mapFrom(area, desplazamiento));
    } else {
        marco->move(desplazamiento);
    }
}

QWidget* ContenidoDesplazable(QWidget* forma, QBoxLayout* capa)
{
    auto* desplazable = new QScrollArea(forma);
    desplazable->setObjectName(QStringLiteral("desplazable"));
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setWidgetResizable(true);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* interior = new QWidget(desplazable);
    interior->setObjectName(QStringLiteral("interiorDesplazable"));
    desplazable->setWidget(interior);
    capa->addWidget(desplazable, 1);
    forma->setProperty(kInteriorDesplazable, QVariant::fromValue(static_cast<QObject*>(interior)));
    return interior;
}

QSize TamanoDeseadoForma(const QWidget* forma)
{
    QSize tamano = forma->testAttribute(Qt::WA_Resized) ? forma->size() : forma->sizeHint();
    auto* interior = qobject_cast<QWidget*>(forma->property(kInteriorDesplazable).value<QObject*>());
    if (!interior || forma->testAttribute(Qt::WA_Resized)) return tamano;
    // A scroll area asks for little; the form asks for what its scrolled part needs.
    const auto* desplazable = qobject_cast<const QScrollArea*>(interior->parentWidget()->parentWidget());
    // (with room for the vertical scroll bar, which a screen too low shows)
    if (desplazable)
        tamano += (interior->sizeHint() - desplazable->sizeHint()).expandedTo(QSize(0, 0)) +
                  QSize(desplazable->verticalScrollBar()->sizeHint().width(), 0);
    return tamano;
}

void MuestraFormaCentrada(QWidget* forma)
{
    if (!forma) return;
    CentraForma(forma);
    forma->show();
    forma->raise();
    forma->activateWindow();
}

void MuestraFormaCentrada(QWidget* forma, long contexto)
{
    if (forma && contexto > 0) forma->setProperty("VUPSI", qlonglong(contexto));
    MuestraFormaCentrada(forma);
}

bool FormaCerrada(const QWidget* forma) { return forma && forma->property(kCerrada).toBool(); }

QWidget* FormaPorNombre(const QString& nombre)
{
    if (nombre.isEmpty()) return nullptr;
    const QWidgetList todas = QApplication::allWidgets();
    for (QWidget* w : todas) {
        const bool esForma = w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (!esForma || FormaCerrada(w)) continue;
        // A form inside the MDI area whose sub-window was closed is on its way out too.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && FormaCerrada(sub)) continue;
        if (w->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return w;
    }
    return nullptr;
}

bool FormaCargada(const QString& nombre) { return FormaPorNombre(nombre) != nullptr; }

bool FormaAbierta(const QString& nombre) { return FormaCargada(nombre); }

void PonFoco(QWidget* control, bool poner)
{
    if (!control || !poner || !control->isEnabled()) return;
    if (!control->isVisible()) return;
    if (control->isWindow()) {
        control->raise();
        control->activateWindow();
    }
    control->setFocus(Qt::OtherFocusReason);
}

void HabilitaYLimpiaControl(QWidget* campo, int bandera)
{
    if (!campo) return;
    if (bandera == kVerdadero) {
        campo->setEnabled(true);
    } else if (bandera == kFalso) {
        campo->setEnabled(false);
        if (auto* e = qobject_cast<QLineEdit*>(campo)) e->clear();
        else if (auto* t = qobject_cast<QTextEdit*>(campo)) t->clear();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(campo)) p->clear();
        else if (auto* c = qobject_cast<QComboBox*>(campo)) c->setCurrentIndex(-1);
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(campo)) s->clear();
    }
}

void HabilitaCasilla(QCheckBox* casilla, int bandera)
{
    if (!casilla) return;
    if (bandera == kVerdadero) casilla->setEnabled(true);
    else if (bandera == kFalso) casilla->setEnabled(false);
}

void AnimaLogoAcceso(bool animar, QLabel* imagen0, QLabel* imagen1, QLabel* imagen2, QLabel* etiqueta, int pausaMs)
{
    QLabel* imagenes[] = {imagen0, imagen1, imagen2};
    auto soloImagen = [&](int n) {
        for (int i = 0; i < 3; ++i)
            if (imagenes[i]) imagenes[i]->setVisible(i == n);
        for (QLabel* l : imagenes)
            if (l && l->window()) l->window()->repaint();
    };
    soloImagen(0);
    if (!animar) return;
    if (etiqueta) etiqueta->setVisible(true);
    Pausa(pausaMs);
    soloImagen(1);
    Pausa(pausaMs);
    soloImagen(2);
    Pausa(pausaMs);
}

}  // namespace provexa

// Every program and test that can ask whether a form is loaded watches the closes from the
// moment its application object exists.
namespace {
void VigilaCierresDeFormas() { provexa::InstalaVigiaCierres(); }
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(VigilaCierresDeFormas)
