#pragma once
// The hot keys of a working form shown inside the main window. Qt gives a button's or a label's
// Alt+letter the whole top-level window as its reach, and inside the MDI area that window is the
// main window, whose menu bar holds the same letters ("&Solicitudes", "U&suarios"): the menu bar
// then took the key, and a button of the form that shared it only got the focus. The clerk reads
// the hot keys of the form he is typing in, so while the focus is in a form of the area, an
// Alt+letter that the form itself has is the form's: its button is pressed, its label's field
// takes the focus, its tab is shown. Letters the form has not go on to the menu bar, and one Esc
// closes the menu they opened and gives the keys back to the form.

#include <QObject>

class QMdiArea;
class QWidget;

namespace provexa {

class TeclasAccesoForma : public QObject {
public:
    // Watches the keys of the application for as long as `area` lives.
    explicit TeclasAccesoForma(QMdiArea* area);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The form of the area that holds the focus, or null.
    QWidget* FormaConFoco() const;
    // Does what the form's own hot key `tecla` does; false when the form has none for it.
    static bool Actua(QWidget* forma, int tecla, bool hacer);
    // Esc on a menu of the main window's menu bar closes the menu and gives the keys back to the
    // window that had them, instead of leaving them on the bar until a second Esc.
    bool CierraMenuConEsc(QObject* objeto, QEvent* evento);

    QMdiArea* area_;
    int pendiente_ = 0;  // the key whose override was taken, until its press arrives
    bool cerrandoMenu_ = false;
};

}  // namespace provexa
