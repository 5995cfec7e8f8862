#pragma once
// Placing, finding and preparing forms: centring in the main window's client area, safe focus,
// enabling and clearing fields, and the small access-logo animation.

#include <QString>

class QCheckBox;
class QLabel;
class QWidget;

class QBoxLayout;

namespace provexa {

// The window that holds the working forms. The main window registers itself when it opens
// (and passes nullptr when it closes); until then, and between sessions, the start-up backdrop,
// registered as the fallback, takes its place.
void RegistraVentanaPrincipal(QWidget* ventana);
void RegistraVentanaRespaldo(QWidget* ventana);
QWidget* VentanaPrincipal();
// The main window's client area (the central widget of a main window, the MDI area's viewport
// when it has one); nullptr when there is no main window.
QWidget* AreaClienteVentanaPrincipal();

// Left = inner width / 2 - form width / 2, top = inner height / 2 - form height / 2 of the main
// window's client area, never above or left of it (a form larger than the area keeps its title
// bar in sight). A form inside the main window is placed in the area's coordinates, a separate
// window over the area. Nothing happens when there is no main window.
void CentraForma(QWidget* forma);

// For a form taller than a small screen: a scroll area filling `forma` (through `capa`, the
// form's own layout), and the widget inside it, on which the form lays out the part that may
// scroll. The form opens at the size that part asks for, as far as the main window's area allows.
QWidget* ContenidoDesplazable(QWidget* forma, QBoxLayout* capa);
// The size a form asks to open at: the size it gave itself, else its hint with the whole of its
// scrolled part.
QSize TamanoDeseadoForma(const QWidget* forma);
// The same, then shows the form modeless and brings it to the front.
void MuestraFormaCentrada(QWidget* forma);
// As above; a context value above 0 is first stored in the form's property "VUPSI" (the value
// the form reads to know from where it was opened).
void MuestraFormaCentrada(QWidget* forma, long contexto);

// True when a form (a window, or a form held inside the main window) with that object name is
// loaded, shown or hidden; compared without regard to case. A form that was closed no longer
// counts, also while it waits to be freed (until it is shown again).
bool FormaCargada(const QString& nombre);
bool FormaAbierta(const QString& nombre);
// The loaded form with that name, as FormaCargada finds it; nullptr when none.
QWidget* FormaPorNombre(const QString& nombre);
// Whether the form was closed (and not shown again since).
bool FormaCerrada(const QWidget* forma);

// Gives the focus to the control when it exists, is enabled and `poner` is true; a hidden
// control or form is simply left as it is.
void PonFoco(QWidget* control, bool poner = true);

// Tri-state flags as the capture forms pass them: -1 (true) enables, 0 (false) disables (and
// for a text field clears its value); any other value does nothing.
constexpr int kVerdadero = -1;
constexpr int kFalso = 0;
void HabilitaYLimpiaControl(QWidget* campo, int bandera);
void HabilitaCasilla(QCheckBox* casilla, int bandera);

// Shows image 0 only; with `animar` also shows the label and lights image 1, then image 2, each
// alone, pausing `pausaMs` after each of the three states and repainting after each.
void AnimaLogoAcceso(bool animar, QLabel* imagen0, QLabel* imagen1, QLabel* imagen2, QLabel* etiqueta,
                     int pausaMs = 200);

}  // namespace provexa
