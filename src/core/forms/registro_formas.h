#pragma once
// The working forms of every area, opened by name.
//
// Each area registers a factory for each of its forms in a RegistraFormas<Area>() function,
// called once at start-up (static initialisers are dropped from static libraries), so that the
// shell opens any form by its name without the area linking the shell. The menus open forms
// with AbreForma: a form that is already open is brought forward with its current content, not
// made twice; a name nobody registered yet opens a plain window saying that it is not yet
// available.
//
// A form is known by its object name, which the registry sets to the registered name: that is
// the name FormaCargada finds it by and the name the menus ask for.

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

#include "core/apertura_formas.h"

class QWidget;

namespace provexa {

// Makes the form. `clave` is the menu key that opened it (empty when code opened it);
// `contexto` the opener's values. The factory makes the widget only: the registry names it,
// places it, applies the context and shows it. nullptr when the form cannot be made (it has
// told the user why).
using FabricaForma = std::function<QWidget*(const QString& clave, const ContextoApertura& contexto)>;

// Registers the factory of a form, replacing an earlier one of the same name. Names are
// compared without regard to case.
void RegistraForma(const QString& nombre, FabricaForma fabrica);
bool FormaRegistrada(const QString& nombre);
// Forgets a registration (tests).
void QuitaRegistroForma(const QString& nombre);
// Every registration as it stands (the registered name and its factory), and the registry made
// exactly that copy again: a test that needs to know which forms are registered starts from its
// own and puts the program's back, whatever tests ran before it in the same process.
QList<QPair<QString, FabricaForma>> CopiaRegistroFormas();
void RestableceRegistroFormas(const QList<QPair<QString, FabricaForma>>& copia);

// Implemented by a form that takes values from its opener. Both are called at every opening,
// also when the form was already open and is only brought forward.
class FormaConContexto {
public:
    virtual ~FormaConContexto() = default;
    // Before the form is shown: values its load reads (the report kind, the purchasing mode).
    virtual void AplicaAntesDeMostrar(const ContextoApertura& contexto) {}
    // Right after it is shown: values that override what its load set (UsuarioComun).
    virtual void AplicaDespuesDeMostrar(const ContextoApertura& contexto) {}
};

// Opens the form called `nombre` and returns it: the loaded one brought forward, or a new one
// from its factory (a plain "not yet available" window when it has none) placed as
// `presentacion` says, centred in the main window's client area and shown. Inside the main
// window means inside its MDI area; without one (no session open) the form is a window of its
// own over the backdrop. A new form is deleted when it is closed. nullptr when the factory made
// nothing.
QWidget* AbreForma(const QString& nombre, const QString& clave = {}, const ContextoApertura& contexto = {},
                   Presentacion presentacion = Presentacion::Interna);

// Brings a loaded form to the front: the active window of the MDI area, or the active window.
void TraeAlFrente(QWidget* forma);

// Whether the window is the plain one that stands in for a form not yet built.
bool EsFormaNoDisponible(const QWidget* forma);

namespace textos {
inline const QString kFormaNoDisponible = QStringLiteral("Esta ventana aún no está disponible.");
}  // namespace textos

}  // namespace provexa
