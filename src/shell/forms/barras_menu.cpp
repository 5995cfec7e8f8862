/*
 * Turns the menu options into Qt menus, tool bars and actions on the main window, and takes them
 * down again. ConstruyeMenu walks gMenuIds once and places each option through a hash of the bands
 * made so far, so a parent has to come before its children. What it adds to the window carries a
 * dynamic property, and the emptiness test, the clean-up and the bar lookup go by that mark.
 * Clicks leave through gDespachaMenu; the company's colours and font are put on last, when the
 * widgets exist.
 */
#include "shell/forms/barras_menu.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>

#include "core/sesion.h"
#include "shell/apariencia_menu.h"
#include "shell/derechos_menu.h"
#include "shell/menus_xml.h"
#include "shell/usuarios.h"

namespace provexa {

// Read at the moment of the click, so it can be set or replaced after the menu is built; while it
// is empty a click does nothing.
std::function<void(QAction*)> gDespachaMenu;

namespace {

// Marks what a build added, so that only that is found and removed again.
const char* const kConstruido = "provexaMenuConstruido";

// The trailing blank counts: "Barra de inicio rápido 1" contains it and becomes a tool bar, while
// a name that ends right after "rápido" goes to the menu bar.
const QString kBarraInicio = QStringLiteral("Barra de inicio rápido ");

bool EsConstruido(const QObject* o) { return o && o->property(kConstruido).toBool(); }
void MarcaConstruido(QObject* o) { o->setProperty(kConstruido, true); }

// Looks at direct children, not at tool bars nested deeper. The result is a separate list, so
// LimpiaBarras can delete bars while it walks it.
QList<QToolBar*> BarrasConstruidas(QMainWindow* v)
{
    QList<QToolBar*> r;
    for (QToolBar* b : v->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (EsConstruido(b)) r << b;
    return r;
}

// Where the tools of one option go: the window's menu bar (a menu bar), a tool bar (a
// quick-start bar) or a menu (an option with options below it).
struct Banda {
    // ConstruyeMenu sets one of these three pointers; Widget and Separa try `menu` first, then
    // `barra`, and fall back to `barraMenu`.
    QMenuBar* barraMenu = nullptr;
    QToolBar* barra = nullptr;
    QMenu* menu = nullptr;
    // A tool bar is hidden as a whole. The menu bar is shared by several bands, so there the flag
    // is applied to the band's actions one by one.
    bool visible = true;

    QWidget* Widget() const
    {
        if (menu) return menu;
        if (barra) return barra;
        return barraMenu;
    }
    void Separa()
    {
        QAction* s = menu ? menu->addSeparator() : barra ? barra->addSeparator() : barraMenu->addSeparator();
        // Marked like the tools, otherwise LimpiaBarras would leave the separator on the menu bar.
        MarcaConstruido(s);
        if (barraMenu && !menu) s->setVisible(visible);
    }
};

// Gives a null icon when the extension or the bytes are missing or Qt cannot decode the picture;
// AplicaEstiloBoton tests for that.
QIcon IconoDe(const OpcionMenu& o)
{
    if (o.extensionImagen.trimmed().isEmpty() || o.imagen.isEmpty()) return {};
    const QImage imagen = QImage::fromData(o.imagen);
    if (imagen.isNull()) return {};
    QPixmap px = QPixmap::fromImage(imagen);
    // Pixels of exactly this grey become transparent; a neighbouring shade such as (193, 192, 192)
    // stays visible.
    px.setMask(px.createMaskFromColor(QColor(192, 192, 192)));
    return QIcon(px);
}

// The tool's look on a tool bar: style 1 text, 2 picture, 3 picture and text (the text above
// or below the picture for caption positions 3 and 4).
void AplicaEstiloBoton(QToolBar* barra, QAction* a, const OpcionMenu& o)
{
    // The bar creates the button when the action is added, so this must run after addAction.
    auto* boton = qobject_cast<QToolButton*>(barra->widgetForAction(a));
    if (!boton) return;
    switch (o.style) {
    case 1:
        boton->setToolButtonStyle(Qt::ToolButtonTextOnly);
        break;
    case 2:
        // A button without a picture would be blank, so it shows its text instead.
        boton->setToolButtonStyle(a->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        break;
    case 3:
        // Qt has no style with the text above the picture, so both positions put it below.
        boton->setToolButtonStyle(o.captionPos == 3 || o.captionPos == 4 ? Qt::ToolButtonTextUnderIcon
                                                                         : Qt::ToolButtonTextBesideIcon);
        break;
    default:
        boton->setToolButtonStyle(a->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
        break;
    }
    // An option with a menu dispatches nothing itself; a plain press has to open the menu.
    if (a->menu()) boton->setPopupMode(QToolButton::InstantPopup);
    // Zero leaves the size to Qt. Other values are minimums, so a longer text can still widen the
    // button.
    if (o.width != 0) boton->setMinimumWidth(o.width);
    if (o.height != 0) boton->setMinimumHeight(o.height);
}

}  // namespace

QColor ColorPlataforma(int32_t color)
{
    const uint32_t v = uint32_t(color);
    // With the high bit set the low byte is an index, not a colour: 0x80000005 gives 5 and so the
    // palette's Base. An index without a case of its own gets the Button colour.
    if (v & 0x80000000u) {
        const QPalette p = QApplication::palette();
        switch (v & 0xFFu) {
        case 5: return p.color(QPalette::Base);
        case 8: return p.color(QPalette::Text);
        case 13: return p.color(QPalette::Highlight);
        case 14: return p.color(QPalette::HighlightedText);
        case 16: return p.color(QPalette::Dark);
        case 17: return p.color(QPalette::Disabled, QPalette::Text);
        case 18: return p.color(QPalette::ButtonText);
        case 20: return p.color(QPalette::Light);
        case 4: return p.color(QPalette::Window);
        case 7: return p.color(QPalette::WindowText);
        default: return p.color(QPalette::Button);
        }
    }
    // The bytes run red, green, blue from the lowest up: 0x00FF8000 gives red 0, green 128, blue
    // 255.
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

void AplicaApariencia(QWidget* barra)
{
    if (!barra) return;
    const AparienciaMenu a = LeeAparienciaMenu();
    QPalette p = barra->palette();
    const QColor fondo = ColorPlataforma(a.fondo);
    const QColor letras = ColorPlataforma(a.letras);
    p.setColor(QPalette::Window, fondo);
    p.setColor(QPalette::Button, fondo);
    p.setColor(QPalette::WindowText, letras);
    p.setColor(QPalette::ButtonText, letras);
    p.setColor(QPalette::Text, letras);
    p.setColor(QPalette::Light, ColorPlataforma(a.resalte));
    p.setColor(QPalette::Dark, ColorPlataforma(a.sombra));
    p.setColor(QPalette::Shadow, ColorPlataforma(a.sombra));
    // Starts from the application's font, so its size and weight stay; the family changes only for
    // style 1 with a name given.
    QFont fuente = QApplication::font();
    if (a.estiloFuente == 1 && !a.fuente.isEmpty()) fuente.setFamily(a.fuente);

    // A main window is not a target itself, only its bars and menus are; any other widget passed
    // in is styled along with those inside it.
    QList<QWidget*> destinos;
    if (auto* v = qobject_cast<QMainWindow*>(barra)) {
        destinos << v->menuBar();
        for (QToolBar* b : v->findChildren<QToolBar*>()) destinos << b;
        for (QMenu* m : v->menuBar()->findChildren<QMenu*>()) destinos << m;
    } else {
        destinos << barra;
    }
    for (QToolBar* b : barra->findChildren<QToolBar*>()) destinos << b;
    for (QMenu* m : barra->findChildren<QMenu*>()) destinos << m;
    for (QWidget* w : destinos) {
        w->setPalette(p);
        w->setFont(fuente);
        // Without this a child widget does not fill its background with the Window colour set
        // above.
        w->setAutoFillBackground(true);
    }
}

// Menu bar actions that lack the mark do not count, so a window with menus of its own can still be
// "empty" and be built.
bool MenuVacio(QMainWindow* ventana)
{
    if (!BarrasConstruidas(ventana).isEmpty()) return false;
    for (QAction* a : ventana->menuBar()->actions())
        if (EsConstruido(a)) return false;
    return true;
}

// Deletes at once rather than later, so pointers to the old bars, menus and actions held elsewhere
// are stale after this call. The tools and submenus of a band go with it because it is their
// parent.
void LimpiaBarras(QMainWindow* ventana)
{
    for (QToolBar* b : BarrasConstruidas(ventana)) {
        ventana->removeToolBar(b);
        delete b;
    }
    QMenuBar* barra = ventana->menuBar();
    for (QAction* a : barra->actions()) {
        if (!EsConstruido(a)) continue;
        barra->removeAction(a);
        if (QMenu* m = a->menu())
            delete m;  // its own action goes with it
        else
            delete a;
    }
}

// Finds the bar by the object name ConstruyeMenu gave it, the option number in decimal.
QToolBar* BarraInicio(QMainWindow* ventana, int32_t numero)
{
    for (QToolBar* b : BarrasConstruidas(ventana))
        if (b->objectName() == QString::number(numero)) return b;
    return nullptr;
}

void ConstruyeMenu(QMainWindow* ventana, long usuario, QProgressBar* progreso)
{
    if (!ventana || !MenuVacio(ventana)) return;
    // What loaded before a failure is still built (the failure was reported).
    CargaDerechosUsuario(usuario);
    if (progreso) {
        progreso->setRange(0, int(gMenuIds.size()));
        progreso->setValue(0);
        progreso->setVisible(true);
    }
    // Keyed by option number. Bars of level 0 and options with children add an entry, and later
    // options find their place in it through `padre`.
    QHash<int32_t, Banda> bandas;
    int cuenta = 0;
    for (const int32_t id : gMenuIds) {
        // Counted before anything is skipped, so the bar reaches its end even when some options
        // are not built.
        if (progreso) progreso->setValue(++cuenta);
        const OpcionMenu* o = gMenuOpciones.Busca(id);
        if (!o) continue;
        const QString k = QString::number(id);
        if (o->nivel == 0) {
            Banda b;
            b.visible = o->acceso != kAccesoBarraOculta;
            if (o->nombre.contains(kBarraInicio)) {
                b.barra = new QToolBar(o->nombre.trimmed(), ventana);
                b.barra->setObjectName(k);
                MarcaConstruido(b.barra);
                ventana->addToolBar(b.barra);
                // Set after addToolBar, so a hidden bar still has its place in the window.
                b.barra->setVisible(b.visible);
            } else {
                b.barraMenu = ventana->menuBar();
            }
            bandas.insert(id, b);
            continue;
        }
        const auto banda = bandas.find(o->padre);
        if (banda == bandas.end()) continue;  // its bar or menu is not in the menu
        Banda& b = banda.value();
        QAction* a = nullptr;
        if (o->tieneHijos) {
            // The parent is the band's widget, which ties the life of the submenu to that of its
            // bar or menu.
            auto* menu = new QMenu(o->nombre, b.Widget());
            menu->setObjectName(k);
            a = menu->menuAction();
            Banda hija;
            hija.menu = menu;
            bandas.insert(id, hija);
        } else {
            a = new QAction(o->nombre, b.Widget());
            QPointer<QAction> herramienta(a);
            QObject::connect(a, &QAction::triggered, a, [herramienta] {
                if (herramienta && gDespachaMenu) gDespachaMenu(herramienta);
            });
        }
        MarcaConstruido(a);
        // The internal key goes on the action, also for a submenu; the QMenu itself keeps the
        // option number as its name.
        a->setObjectName(o->nombreInterno.trimmed());
        a->setText(o->nombre);
        a->setIconText(o->nombre);
        a->setStatusTip(o->descripcion);
        a->setIcon(IconoDe(*o));
        a->setIconVisibleInMenu(o->style != 1);
        // This covers options with children as well: without the right to the parent its submenu
        // cannot be opened.
        a->setEnabled(o->acceso == kAccesoPermitir);
        // The separator has to be added before the tool, since both are appended at the end.
        if (o->beginGroup) b.Separa();
        if (b.menu) {
            b.menu->addAction(a);
        } else if (b.barra) {
            b.barra->addAction(a);
            AplicaEstiloBoton(b.barra, a, *o);
        } else {
            b.barraMenu->addAction(a);
            a->setVisible(b.visible);
        }
    }
    if (progreso) progreso->setVisible(false);
    // Comes last because it styles the bars and menus that exist at the time of the call.
    AplicaApariencia(ventana);
}

// A null window or a menu already built counts as success, since there is nothing to do. The
// version check comes before the build, so the menu is made from the updated options.
bool CargaMenuPrincipal(QMainWindow* ventana, long usuario, QProgressBar* progreso)
{
    if (!ventana || !MenuVacio(ventana)) return true;
    AsignaConexionMenu(gConexion);
    AsignaTablasMenu();
    if (!VerificaVersionMenus()) return false;
    ConstruyeMenu(ventana, usuario, progreso);
    return true;
}

// The clean-up must come first: ConstruyeMenu returns at once while anything of an earlier build
// is left. The connection and version steps of the first load are not repeated.
void RecargaMenu(QMainWindow* ventana, long usuario, QProgressBar* progreso)
{
    if (!ventana) return;
    LimpiaBarras(ventana);
    ConstruyeMenu(ventana, usuario, progreso);
}

}  // namespace provexa
