#pragma once
// The catalogue grid on screen: draws a RejillaDatos (cells, colours, cursor, the text being
// typed) and hands it the user's keys and clicks. It keeps no state of its own.

#include <QTableWidget>
#include <functional>

#include "catalogs/miembros_catalogo.h"
#include "catalogs/rejilla_datos.h"

namespace provexa::catalogos {

class RejillaCatalogo : public QTableWidget {
    Q_OBJECT
public:
    RejillaCatalogo(RejillaDatos& datos, const MiembroCatalogo& miembro, QWidget* padre = nullptr);

    // Draws the model again (the model calls it after every change).
    void Refresca();
    // A double-click on the current cell; true when the window handled it (otherwise the cell
    // is edited).
    std::function<bool()> alDobleClic;

signals:
    void GanoFoco();
    void PerdioFoco();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    RejillaDatos& datos_;
    bool refrescando_ = false;
    bool pendiente_ = false;
};

// Twips of the classic layouts to pixels at this program's 96 dots per inch.
inline int Pixeles(int twips) { return twips / 15; }

}  // namespace provexa::catalogos
