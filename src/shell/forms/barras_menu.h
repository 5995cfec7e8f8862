#pragma once
// The main window's menu, built at login from the company's menu options with the logged
// user's access to each (derechos_menu.h):
//
// - a bar of level 0 named "Barra de inicio rápido ..." becomes a tool bar of the window (its
//   object name: the option number); any other bar puts its options into the window's menu
//   bar (several menu bars share it, one after the other);
// - an option below a bar is a tool: a QAction whose object name is its internal key (the key
//   the dispatcher compares), enabled only when the user's access is "PERMITIR"; an option
//   with options below it opens a menu of them;
// - a bar whose access is "BARRAOCULTA" is hidden; tools never are.
//
// Pictures are decoded from the stored bytes in memory, light grey (192, 192, 192) being
// transparent. Only what the build adds is touched: whatever else the window's menu bar holds
// stays.

#include <QString>
#include <cstdint>
#include <functional>

class QAction;
class QColor;
class QMainWindow;
class QProgressBar;
class QToolBar;
class QWidget;

namespace provexa {

// Receives the click on every tool of the built menu (set by the main window).
extern std::function<void(QAction*)> gDespachaMenu;

// The first build of a login: does nothing when the window already has a built menu;
// otherwise makes the main connection the menu connection, brings the company's options up
// to the master menu file (VerificaVersionMenus) and builds. False when the program cannot go
// on (the company has no menu and no usable master file), after the message.
bool CargaMenuPrincipal(QMainWindow* ventana, long usuario, QProgressBar* progreso = nullptr);
// Empties the built menu and builds it again (after changes of the menu or the rights).
void RecargaMenu(QMainWindow* ventana, long usuario, QProgressBar* progreso = nullptr);
// The build itself; nothing when the window already has a built menu.
void ConstruyeMenu(QMainWindow* ventana, long usuario, QProgressBar* progreso = nullptr);

// Whether the window holds nothing of a build; removing all of it.
bool MenuVacio(QMainWindow* ventana);
void LimpiaBarras(QMainWindow* ventana);

// Applies the company's look settings (font and colours) to a bar and every menu and tool bar
// within it (a main window: its menu bar and its tool bars).
void AplicaApariencia(QWidget* barra);

// A colour of the platform's encoding (red in the low byte; a system colour when the high
// bit is set) as this desktop shows it.
QColor ColorPlataforma(int32_t color);

// The tool bar built for quick-start bar `numero`, or nullptr.
QToolBar* BarraInicio(QMainWindow* ventana, int32_t numero);

}  // namespace provexa
