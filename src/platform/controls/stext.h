#pragma once
// sText: the entry field every form is built from.
//
// Kinds (`Edit`): 0 plain text, 1 number, 2 date dd/mm/yyyy, 3 time hh:mm, 4 RFC, 5 CURP,
// 7 catalogue key, 10 list with free text, 11 fixed list.
//
// Value and typed text:
//  - `Text()` is the accepted value: a double for numbers (0 when empty), a QDate for dates (an
//    empty date reads as 30/12/1899, below 1900), the time text for times, the trimmed key for
//    catalogue keys (0 when empty), the text otherwise. `setText(v)` is a change made by code:
//    it shows and accepts the value at once and never raises Validar or Modificado. Changes
//    made through the line edit's own API (clear(), QLineEdit::setText) count as code too.
//  - `TextoSinFormato()` / `CurrentText()` is what the user has typed (numbers without their
//    thousands separators).
//
// A user's change is accepted when the user leaves the field (Tab, Shift+Tab, a mouse click on
// another control) or presses Enter: the kind's check runs first (an invalid date or number, a
// key missing from its catalogue shows a message titled with the form's skin caption and keeps
// the focus; so does a key whose look-up failed, after the error handler, and a field whose
// catalogue is not registered), then `Validar(valor, &Cancel)` with the new value while `Text()` still holds the
// old one. Cancel = true keeps the focus in the field (leaving by mouse or by a button's access
// key is refused before the other control gets the focus or the click); writing `setText` in the handler undoes the edit.
// Once accepted: `EstaModificado` becomes true, the fore colour becomes `ForeColorModificado`
// when set, a catalogue key fills its label, and `Modificado` is raised. `Cambio` is raised on
// every change of the shown text, also by code.
//
//
// A check on leaving tells a problem once and never traps the user. Only a move to another
// control of the field's window leaves it (and runs its checks, `Validar` and `LostFocus`
// included); a move to the window's exit ("Salir", "Cerrar") runs none, so the window goes; the
// frame of its sub-window (title bar, close box) and another window do not leave it at all.
// When a check told a problem in a box and kept the field, leaving again with the same text
// does not tell it again: a refused typed value goes back to the accepted one (said in the
// status line; a click that caused it does nothing more), and a form's `LostFocus` check runs
// with its boxes sent to the status line and without holding the focus. A save still checks.
// Keys: `KeyDown(&KeyCode, Shift)` first (key codes as in teclas.h; a handler that sets KeyCode
// to 0 stops the field's own handling of that key), then `KeyPress(&KeyAscii)` for characters
// (0 drops the key; another value replaces it), then `KeyUp`. `UltimaTecla` keeps the code of
// the last key pressed in the field (27 when it was left with Esc). On a catalogue-key field F2
// (alphabetic) and F3 (by key) raise `AntesCatalogo` and open the catalogue search installed
// with InstalaBuscadorCatalogo; Insert on a field that accepts new keys raises `NuevaClave`.
//
// Lists: `AgregaElemento(texto, vacio, codigo, numero)`, `LimpiaElementos`, `Seleccion` (1 the
// first choice, 0 no choice), `ClaveElemento(i)`. An arrow at the field's end (action
// "btnLista"), F4 or Alt+Down opens the list, and so does a click on a fixed list; on a fixed
// list Up/Down move through the choices, a letter jumps to the next choice starting with it and
// Delete leaves no choice. A choice taken from the open list is pending like a typed text.
//
// Control arrays: fields named "txtNivel(3)" carry their `Index`; handlers read it from the
// sender.

#include "platform/controls/controles_basicos.h"
#include "platform/datos/catalogos.h"

#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>

class QAction;
class QCompleter;
class QStringListModel;

namespace provexa::controles {

// What a catalogue search is asked for; the search dialog of the program answers with the
// chosen key, or nothing.
struct PeticionBusqueda {
    const datos::DefinicionCatalogo* catalogo = nullptr;
    QString columnaClave;     // the field's key column (adocampo), empty: the catalogue's
    QString restriccion;      // fixed restriction and CatRestriccion, joined with AND
    bool porClave = false;    // false F2 (alphabetic), true F3 (by key)
    QString textoInicial;
    QWidget* padre = nullptr;
};
using BuscadorCatalogo = std::function<std::optional<QString>(const PeticionBusqueda&)>;
void InstalaBuscadorCatalogo(BuscadorCatalogo buscador);

// A catalogue look-up that fails (the statement fails, or there is no connection to run it on)
// is handed to the program's database-error handler, which the main window installs; without
// one it is written to the program log. The key is then neither accepted nor called missing.
using ManejadorErrorCatalogo = std::function<void(const sql::ConexionRef&)>;
void InstalaManejadorErrorCatalogo(ManejadorErrorCatalogo manejador);

// The rule of the field's leave check, for the other controls that check something when they
// lose the focus: called as the focus leaves `control` (from its focus-out or editing-finished
// notification), true when the user left it for another control of its own window, where the
// check runs. Another window, the frame of its own, no control at all, a menu, the window going
// away and the window's exit ("Salir", "Cerrar") do not count; a control that still has the
// focus (Enter) does.
bool SaleDentroDeSuVentana(const QWidget* control);
// Runs `accion` when the user presses Enter in `campo` or leaves it for another control of its
// window, under the rule above (in place of its editing-finished notification).
void AlDejarCampo(QLineEdit* campo, QObject* contexto, std::function<void()> accion);

class sText : public QLineEdit {
    Q_OBJECT
public:
    enum Tipo { Texto = 0, Numero = 1, Fecha = 2, Hora = 3, RFC = 4, CURP = 5, Catalogo = 7, ListaLibre = 10, ListaFija = 11 };

    explicit sText(QWidget* padre = nullptr, const QString& nombre = {}, int tipo = Texto);
    ~sText() override;

    // Kind.
    int Edit() const { return tipo_; }
    void setEdit(int tipo);

    // Value (see above) and typed text.
    QVariant Text() const;
    void setText(const QVariant& valor);
    void clear();  // a change by code, as setText("")
    QString TextoSinFormato() const;
    QString CurrentText() const { return text(); }

    bool Enabled() const { return isEnabled(); }
    int MaxLength() const { return maxLength(); }
    void setMaxLength(int n) { QLineEdit::setMaxLength(n); }
    QString Help() const { return help_; }
    void setHelp(const QString& h) { help_ = h; }
    int UltimaTecla() const { return ultimaTecla_; }
    bool EstaModificado() const { return estaModificado_; }
    void setEstaModificado(bool m);
    int Index() const { return indice_; }

    // Settings.
    void setAlineacion(int a);                      // 0 left, 1 right, 2 centre
    bool EditPermiteCero() const { return permiteCero_; }
    void setEditPermiteCero(bool p) { permiteCero_ = p; }
    // A number field that takes no sign: a "-" typed or pasted is refused like a letter.
    bool EditPermiteSigno() const { return permiteSigno_; }
    void setEditPermiteSigno(bool p);
    // A whole-number key typed in a text or catalogue field: only digits are taken.
    void setSoloDigitos();
    void setForeColorModificado(const QColor& c) { colorModificado_ = c; }

    // Catalogue key.
    QString CatalogoNombre() const { return catalogo_; }
    void setCatalogo(const QString& nombre) { catalogo_ = nombre; }
    QString AdoCampo() const { return adoCampo_; }
    void setAdoCampo(const QString& columna) { adoCampo_ = columna; }
    QString CatRestriccionFija() const { return restriccionFija_; }
    void setCatRestriccionFija(const QString& r) { restriccionFija_ = r; }
    QString CatRestriccion() const { return catRestriccion_; }
    void setCatRestriccion(const QString& r) { catRestriccion_ = r; }
    void setLabel(sLabel* etiqueta) { etiqueta_ = etiqueta; }
    sLabel* Label() const { return etiqueta_; }
    bool EditCatalogoNuevos() const { return catalogoNuevos_; }
    void setEditCatalogoNuevos(bool n) { catalogoNuevos_ = n; }
    // Looks the current key up again and refreshes the label.
    void ActualizaDescripcion();

    // Lists.
    void AgregaElemento(const QString& texto, const QString& vacio = {}, const QVariant& codigo = {},
                        const QVariant& numero = {});
    void LimpiaElementos();
    int ListCount() const { return int(elementos_.size()); }
    int Seleccion() const;
    void setSeleccion(int i);
    QVariant ClaveElemento(int i) const;
    QString Elemento(int i) const;

    // Runs the acceptance of a pending change as when the user leaves the field; false when it
    // was refused (the focus should stay). Nothing pending: true.
    bool AceptaCambio();
    bool HayCambioPendiente() const { return text() != aceptado_; }

signals:
    void KeyDown(int* KeyCode, int Shift);
    void KeyPress(int* KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    void MouseDown(int Boton, int Shift, int X, int Y);
    void Validar(const QVariant& valor, bool* Cancel);
    void Modificado();
    void Cambio();
    void AntesCatalogo();
    void NuevaClave();
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool siguiente) override;

private:
    // The window holding the field (top-level, or a form in the main window) is hidden.
    bool VentanaQueSeCierra() const;
    struct Elemento_ {
        QString texto;
        QVariant codigo;
        QVariant numero;
    };

    QVariant ValorDe(const QString& texto) const;
    QString TextoDe(const QVariant& valor) const;
    // The kind's check and normal form of a typed text; nothing when it is invalid (after the
    // message).
    std::optional<QString> RevisaTipo(const QString& texto);
    void Aviso(const QString& texto);
    void MuestraDescripcion(const QString& descripcion);
    void AplicaTipo();
    void AbreLista();
    void MueveSeleccion(int paso);
    void BuscaEnCatalogo(bool porClave);
    QString RestriccionCompleta() const;
    // The message of a value that is not valid, remembering the value (see rechazado_).
    void RechazaValor(const QString& texto, const QString& motivo);

    int tipo_ = Texto;
    QString aceptado_;
    // The text whose problem a check told in a box when the field was left: a typed value that
    // was refused (`Valor`), or what the field held when the form's check on leaving kept the
    // user here (`Salida`). Leaving again with it does not tell it again: a refused value goes
    // back to the accepted one, told in the status line; a form's check runs with its boxes
    // sent to the status line, and the user goes where they were going.
    enum class Rechazo { Ninguno, Valor, Salida };
    Rechazo rechazo_ = Rechazo::Ninguno;
    QString rechazado_;
    bool devuelto_ = false;   // the last acceptance put a refused text back
    bool soltando_ = false;   // the focus is being sent on from a field leaving again
    bool enSalida_ = false;   // the form's handlers of a leave are running
    // Runs the form's handling of leaving the field towards `destino`.
    void Sale(QWidget* destino, Qt::FocusReason razon);
    QString help_;
    int ultimaTecla_ = 0;
    bool estaModificado_ = false;
    int indice_ = -1;
    bool permiteCero_ = true;
    bool permiteSigno_ = true;
    bool soloDigitos_ = false;
    QColor colorModificado_;
    QString catalogo_;
    QString adoCampo_;
    QString restriccionFija_;
    QString catRestriccion_;
    QPointer<sLabel> etiqueta_;
    bool catalogoNuevos_ = false;
    std::vector<Elemento_> elementos_;
    QCompleter* completador_ = nullptr;
    QAction* botonLista_ = nullptr;  // the arrow that opens a list
    QStringListModel* modeloLista_ = nullptr;
    bool aceptando_ = false;
    bool enPausa_ = false;          // its window lost the activation while the field had the focus
    QString descripcionPendiente_;
    bool editado_ = false;          // the change being announced is the user's typing
    bool eleccionUsuario_ = false;  // the field is showing a choice the user made
    // Shows a text the user chose (a list choice, a search result, the kind's normal form of
    // what was typed): a pending change like typing.
    void EligeTexto(const QString& t);
};

}  // namespace provexa::controles
