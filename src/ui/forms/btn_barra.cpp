/*
 * Builds a toolbar of command buttons and turns what happens on them into signals of its own. The
 * look of the buttons follows one state object: a change is written there first and AplicaEstado
 * then carries it to them. Clicks and hot letters meet in EmiteClick, while a press goes through
 * EmiteMouseDown, which marks the entry as made by mouse before it gives the button the focus. The
 * application's focus signal leads to EntradaFoco; the exit can be noticed in several places, and
 * conFoco_ makes it count once. A host can listen to the signals or hand its callbacks to
 * ConectaAcciones.
 */
#include "ui/forms/btn_barra.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QStyle>
#include <cmath>

#include "core/forms/formas.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/teclas.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/twips.h"

namespace provexa::ui {
namespace {

QStyle::StandardPixmap Imagen(BotonBarra b)
{
    switch (b) {
    case BotonBarra::Alta: return QStyle::SP_FileIcon;
    case BotonBarra::Baja: return QStyle::SP_TrashIcon;
    case BotonBarra::Cambio: return QStyle::SP_FileDialogDetailedView;
    case BotonBarra::Inicio: return QStyle::SP_MediaSkipBackward;
    case BotonBarra::Anterior: return QStyle::SP_MediaSeekBackward;
    case BotonBarra::Siguiente: return QStyle::SP_MediaSeekForward;
    case BotonBarra::Fin: return QStyle::SP_MediaSkipForward;
    case BotonBarra::Localizar: return QStyle::SP_FileDialogContentsView;
    case BotonBarra::Otro: return QStyle::SP_FileDialogNewFolder;
    case BotonBarra::Guardar: return QStyle::SP_DialogSaveButton;
    case BotonBarra::Cerrar: return QStyle::SP_DialogCloseButton;
    case BotonBarra::Cancelar: return QStyle::SP_DialogCancelButton;
    }
    // Reached by a number cast to BotonBarra that matches no case above.
    return QStyle::SP_FileIcon;
}

// The form a widget lies on: its window, or the MDI child window that holds it.
const QWidget* FormaDe(const QWidget* w)
{
    // The search starts at the widget itself, so a window gives itself back and a null widget
    // gives null. An MDI child is not a window for Qt; without the second test two child forms of
    // one main window would count as the same form.
    for (; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w)) return w;
    return nullptr;
}

}  // namespace

BtnBarra::BtnBarra(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BtnBarra1"));
    // Neither Tab nor a click puts the focus on the bar itself, though setFocus from code still
    // can.
    setFocusPolicy(Qt::NoFocus);
    QFont letra = font();
    letra.setBold(true);
    for (int i = 0; i < kBotonesBarra; ++i) {
        // The enumeration counts from 1 and the array from 0: botones_[0] is BotonBarra(1).
        const auto b = BotonBarra(i + 1);
        auto* boton = new BotonMultiEstilo(this);
        botones_[i] = boton;
        boton->setObjectName(NombreBotonBarra(b));
        boton->setCaption(LeyendaBotonBarra(b));
        boton->setButtonType(3);
        boton->setColorScheme(2);
        boton->setShowFocusRect(true);
        boton->setBackColor(QColor(192, 204, 237));
        boton->setBackOver(QColor(255, 224, 192));
        boton->setForeColor(QColor(0, 0, 255));
        boton->setForeOver(QColor(255, 0, 0));
        const bool blanco = b == BotonBarra::Cerrar || b == BotonBarra::Cambio;
        boton->setMaskColor(blanco ? QColor(255, 255, 255) : QColor(255, 0, 255));
        boton->setUseMaskColor(true);
        boton->setSoftBevel(true);
        boton->setPicturePosition(2);
        boton->setUseGreyscale(false);
        boton->setSpecialEffect(1);
        boton->setMousePointer(1);
        boton->setHandPointer(false);
        boton->setCheckBoxBehaviour(false);
        boton->setFont(letra);
        boton->setPictureNormal(style()->standardIcon(Imagen(b)).pixmap(16, 16));
        // The focus arrives after the press has been told (see EmiteMouseDown).
        boton->setFocusPolicy(Qt::TabFocus);
        boton->installEventFilter(this);

        // b is captured by value because the loop variable is gone by the time a click arrives.
        connect(boton, &BotonMultiEstilo::Click, this, [this, b] { EmiteClick(b); });
        connect(boton, &BotonMultiEstilo::MouseDown, this,
                [this, b](int btn, int sh, float x, float y) { EmiteMouseDown(b, btn, sh, x, y); });
        // The key code comes by reference, so a 0 written here is what the button finds when the
        // signal returns. Esc is passed on as the bar's own KeyDown, through a copy, and then
        // cleared.
        connect(boton, &BotonMultiEstilo::KeyDown, this, [this](int& codigo, int sh) {
            if (codigo == controles::kTeclaEsc) {
                int copia = codigo;
                emit KeyDown(copia, sh);
                codigo = 0;
                return;
            }
            if (!estado_.TeclaAtajoBarra(codigo)) return;  // O and the rest go on to the button
            // Looked up before the code is cleared, as the lookup needs it. The b here is the
            // button the state names for the letter, which need not be the one with the focus; an
            // empty result swallows the key without a click.
            const auto b = estado_.LetraQueActua(codigo);
            codigo = 0;
            if (b) EmiteClick(*b);
        });
    }
    // Links neighbours in array order, first to second, second to third, and stops one short so
    // that i + 1 stays inside the array.
    for (int i = 0; i + 1 < kBotonesBarra; ++i) setTabOrder(botones_[i], botones_[i + 1]);
    // Walks the whole array, so it has to come after the loop that fills it.
    AplicaEstado();
    connect(qApp, &QApplication::focusChanged, this, &BtnBarra::AlCambiarFoco);
    resize(589, 37);
}

// The child buttons are destroyed later, in the QWidget destructor, and one of them may lose the
// focus then. Cutting the application's signal first keeps AlCambiarFoco from running on members
// that are already gone.
BtnBarra::~BtnBarra() { disconnect(qApp, nullptr, this, nullptr); }

void BtnBarra::EscribeUp(BotonBarra b, bool v)
{
    estado_.EscribeUp(b, v);
    AplicaEstado();
}

void BtnBarra::setViCANCELAR(bool v)
{
    estado_.EscribeViCANCELAR(v);
    AplicaEstado();
}

void BtnBarra::setViCERRAR(bool v)
{
    estado_.EscribeViCERRAR(v);
    AplicaEstado();
}

// Takes over the given state except for btnDEFAULT, which stays the bar's own: with 2 here and 5
// in the argument, 2 remains. It is read first because the assignment overwrites it.
void BtnBarra::MuestraEstado(const EstadoBarra& estado)
{
    const int predeterminado = estado_.btnDEFAULT();
    estado_ = estado;
    estado_.EscribeBtnDEFAULT(predeterminado);
    AplicaEstado();
}

// Runs the focus entry at once, even when the bar does not have the focus, so writing this value
// can move the focus.
void BtnBarra::setBtnDEFAULT(int v)
{
    estado_.EscribeBtnDEFAULT(v);
    EntradaFoco();
}

// Disabling or hiding the button that has the focus makes Qt move the focus elsewhere, so this
// call can set off the focus handlers below.
void BtnBarra::AplicaEstado()
{
    for (int i = 0; i < kBotonesBarra; ++i) {
        const auto b = BotonBarra(i + 1);
        botones_[i]->setEnabled(estado_.Habilitado(b));
        botones_[i]->setHidden(!estado_.Visible(b));
    }
}

// isAncestorOf does not count the widget itself, hence the separate comparison. Null gives false.
bool BtnBarra::Contiene(const QWidget* w) const { return w && (w == this || isAncestorOf(w)); }

void BtnBarra::EntradaFoco()
{
    // A focus change made during the entry can lead back here through AlCambiarFoco; the nested
    // call ends at once.
    if (enEntrada_) return;
    enEntrada_ = true;
    controles::MuestraAyuda(kAyudaBarra);
    if (entradaPorMouse_) {
        entradaPorMouse_ = false;
        emit EntradaConMouse();
    } else {
        // Entry without the mouse: the state chooses which buttons are offered the focus, and in
        // what order. After a press this is skipped, so the focus stays on the pressed button.
        for (const auto& [b, bandera] : estado_.DestinoFoco()) {
            BotonMultiEstilo* boton = Boton(b);
            PonFoco(boton, bandera);
        }
    }
    enEntrada_ = false;
}

void BtnBarra::AlCambiarFoco(QWidget*, QWidget* ahora)
{
    // Entry and exit are moves of the focus on the host form. Another window taking the focus
    // (a message box or dialog the host opens from a click, another program) and giving it
    // back is neither: the focus comes back to the button that had it, with nothing raised.
    if (Contiene(ahora)) {
        // Moving from one button to another finds conFoco_ already set, so the entry is not
        // repeated.
        if (!conFoco_) {
            conFoco_ = true;
            EntradaFoco();
        }
        return;
    }
    SalidaFoco(ahora);
}

// Called from the event filter, the focus signal and focusOutEvent for what may be the same move;
// the first call that passes the test clears conFoco_ and the rest do nothing. A null target, as
// when the whole program loses the focus, is no exit.
void BtnBarra::SalidaFoco(QWidget* ahora)
{
    if (conFoco_ && ahora && !Contiene(ahora) && FormaDe(ahora) == FormaDe(this)) {
        conFoco_ = false;
        controles::MuestraAyuda(QString());
    }
}

void BtnBarra::hideEvent(QHideEvent* e)
{
    // A spontaneous hide comes from the window system, for example on minimising, and leaves
    // conFoco_ as it was.
    QWidget::hideEvent(e);
    // The host form closing or hiding the toolbar takes the focus away from it for good.
    if (conFoco_ && !e->spontaneous()) {
        conFoco_ = false;
        controles::MuestraAyuda(QString());
    }
}

void BtnBarra::EmiteClick(BotonBarra b)
{
    // Written before the signal goes out, so a help text set by a directly connected slot is not
    // overwritten.
    if (b == BotonBarra::Cambio || b == BotonBarra::Baja || b == BotonBarra::Cerrar) controles::MuestraAyuda(kAyudaBarra);
    switch (b) {
    case BotonBarra::Alta: emit btnALTAClick(); break;
    case BotonBarra::Baja: emit btnBAJAClick(); break;
    case BotonBarra::Cambio: emit btnCambioClick(); break;
    case BotonBarra::Inicio: emit btnINICIOClick(); break;
    case BotonBarra::Anterior: emit btnANTERIORClick(); break;
    case BotonBarra::Siguiente: emit btnSIGUIENTEClick(); break;
    case BotonBarra::Fin: emit btnFINClick(); break;
    case BotonBarra::Localizar: emit btnLOCALIZARClick(); break;
    case BotonBarra::Otro: emit btnOTROClick(); break;
    case BotonBarra::Guardar: emit btnGUARDARClick(); break;
    case BotonBarra::Cerrar: emit btnCERRARClick(); break;
    case BotonBarra::Cancelar: emit btnCANCELARClick(); break;
    }
}

void BtnBarra::EmiteMouseDown(BotonBarra b, int boton, int sh, float x, float y)
{
    entradaPorMouse_ = true;
    switch (b) {
    case BotonBarra::Alta: emit btnALTAMouseDown(boton, sh, x, y); break;
    case BotonBarra::Baja: emit btnBAJAMouseDown(boton, sh, x, y); break;
    case BotonBarra::Cambio: emit btnCAMBIOMouseDown(boton, sh, x, y); break;
    case BotonBarra::Inicio: emit btnINICIOMouseDown(boton, sh, x, y); break;
    case BotonBarra::Anterior: emit btnANTERIORMouseDown(boton, sh, x, y); break;
    case BotonBarra::Siguiente: emit btnSIGUIENTEMouseDown(boton, sh, x, y); break;
    case BotonBarra::Fin: emit btnFINMouseDown(boton, sh, x, y); break;
    case BotonBarra::Localizar: emit btnLOCALIZARMouseDown(boton, sh, x, y); break;
    case BotonBarra::Otro: emit btnOTROMouseDown(boton, sh, x, y); break;
    case BotonBarra::Guardar: emit btnGUARDARMouseDown(boton, sh, x, y); break;
    case BotonBarra::Cerrar: emit btncerrarMouseDown(boton, sh, x, y); break;
    case BotonBarra::Cancelar: emit btnCANCELARMouseDown(boton, sh, x, y); break;
    }
    // The press is told first (mouse-down event, entry by mouse); then the button takes the
    // focus, so the focus entry knows it came by the mouse. Buttons do not take the focus on a
    // click by themselves.
    BotonMultiEstilo* pulsado = Boton(b);
    // Tested after the signal because a slot may have disabled the button or moved the focus
    // meanwhile.
    if (pulsado->isEnabled() && !pulsado->hasFocus()) pulsado->setFocus(Qt::MouseFocusReason);
}

bool BtnBarra::eventFilter(QObject* o, QEvent* e)
{
    auto* boton = qobject_cast<BotonMultiEstilo*>(o);
    // The exit is told while the focus leaves the button, before the control that takes it
    // writes its own help line (the focus change itself is announced only after that).
    if (boton && e->type() == QEvent::FocusOut) SalidaFoco(QApplication::focusWidget());
    if (boton && e->type() == QEvent::FocusIn && boton != Boton(BotonBarra::Alta) &&
        boton != Boton(BotonBarra::Cancelar))
        controles::MuestraAyuda(kAyudaBarra);
    // The filter just watches: the base class answer lets the event go on to the button.
    return QWidget::eventFilter(o, e);
}

QSize BtnBarra::minimumSizeHint() const
{
    int ancho = 0;
    int alto = 0;
    // Hidden buttons are measured too, so the minimum does not change as buttons come and go.
    for (const BotonMultiEstilo* b : botones_) {
        const QSize s = b->sizeHint();
        ancho = std::max(ancho, s.width());
        alto = std::max(alto, s.height());
    }
    // The buttons share the width left after the 300-twip margin in equal places (see
    // DistribucionBarra), so the widest caption decides every place.
    const double margen = 300.0 / kTwipsPorPixel;
    constexpr int kLugares = kBotonesBarra - 1;  // Cancel and Close share the last place
    // For example, with 15 twips to a pixel, twelve buttons and a widest hint of 60, the margin is
    // 20 and the width 20 + 11 * 61 = 691.
    return {int(std::ceil(margen)) + kLugares * (ancho + 1), alto};
}

QSize BtnBarra::sizeHint() const { return minimumSizeHint().expandedTo(QSize(589, 37)); }

// The places are worked out in twips and rounded to pixels here: at 15 twips to a pixel, a left
// edge of 1250 becomes 83. The result uses the same index as botones_.
void BtnBarra::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const auto r = DistribucionBarra(width() * kTwipsPorPixel, height() * kTwipsPorPixel);
    for (int i = 0; i < kBotonesBarra; ++i) {
        const int x = int(std::lround(r[i].left() / kTwipsPorPixel));
        const int w = int(std::lround(r[i].width() / kTwipsPorPixel));
        botones_[i]->setGeometry(x, 0, w, height());
    }
}

void BtnBarra::focusInEvent(QFocusEvent* e) { QWidget::focusInEvent(e); }

// Covers the focus leaving the bar itself; the event filter does this for the buttons.
void BtnBarra::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    SalidaFoco(QApplication::focusWidget());
}

void BtnBarra::keyPressEvent(QKeyEvent* e)
{
    // Only keys that reach the toolbar itself, not those its buttons pass on.
    if (!hasFocus()) {
        // Ignoring the event lets Qt offer it to the parent, so a key that a button did not use
        // still reaches the host form.
        e->ignore();
        return;
    }
    int codigo = controles::CodigoTecla(e->key());
    emit KeyDown(codigo, controles::EstadoShift(e->modifiers()));
    // Keys without text, such as the arrows, raise KeyDown alone; a typed "a" also raises KeyPress
    // with 97.
    if (!e->text().isEmpty()) {
        int ascii = e->text().at(0).unicode();
        emit KeyPress(ascii);
    }
}

// Empty callbacks are left unconnected. The connections end when either the bar or receptor is
// destroyed. Calling this twice for the same bar connects twice, and each click then runs its
// action twice.
void ConectaAcciones(BtnBarra* barra, QObject* receptor, const AccionesBarra& a)
{
    const auto conecta = [&](void (BtnBarra::*senal)(), const std::function<void()>& accion) {
        if (accion) QObject::connect(barra, senal, receptor, accion);
    };
    conecta(&BtnBarra::btnALTAClick, a.alta);
    conecta(&BtnBarra::btnOTROClick, a.otro);
    conecta(&BtnBarra::btnGUARDARClick, a.guardar);
    conecta(&BtnBarra::btnBAJAClick, a.baja);
    conecta(&BtnBarra::btnCANCELARClick, a.cancelar);
    conecta(&BtnBarra::btnCERRARClick, a.cerrar);
    // Leaves early when there is no navigation callback, so connections that do not depend on it
    // belong above.
    if (!a.navega) return;
    const std::pair<void (BtnBarra::*)(), BotonBarra> navegacion[] = {{&BtnBarra::btnINICIOClick, BotonBarra::Inicio},
                                                                      {&BtnBarra::btnANTERIORClick, BotonBarra::Anterior},
                                                                      {&BtnBarra::btnSIGUIENTEClick, BotonBarra::Siguiente},
                                                                      {&BtnBarra::btnFINClick, BotonBarra::Fin}};
    // Each lambda keeps its own copy of the callback and of its button, since a and the loop's
    // bindings may be gone when the click comes.
    for (const auto& [senal, boton] : navegacion)
        QObject::connect(barra, senal, receptor, [navega = a.navega, boton = boton] { navega(boton); });
}

}  // namespace provexa::ui
