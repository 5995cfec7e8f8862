#pragma once
// An editable grid on screen: a QTableView over the grid's table model that hands the grid the
// user's keys and clicks and keeps its current cell on the grid's cursor. It keeps no state of
// its own and knows no catalogue, so any form with a RejillaDatos shows it through this view.

#include <QTableView>
#include <functional>

#include "catalogs/modelo_rejilla.h"

namespace provexa::catalogos {

class VistaRejilla : public QTableView {
    Q_OBJECT
public:
    explicit VistaRejilla(RejillaDatos& datos, QWidget* padre = nullptr);
    // Lets go of the grid's model first: the focus change of a view that goes while it has the
    // focus, and whatever it sets off in the form that watches it, must reach no part of the
    // view already destroyed.
    ~VistaRejilla() override;

    ModeloRejilla* Modelo() const { return modelo_; }
    // Shows the columns as the grid defines them: their titles as headings (when any has one),
    // their widths and hidden columns. A grid that takes them from elsewhere does not call it.
    // From then on a column is never narrower than its heading, and widens to the values it
    // comes to hold (a unit, a quantity, a description), so neither is cut on a small screen.
    void AplicaColumnas();
    // A double-click on the current cell; true when the form handled it (otherwise the cell
    // is edited).
    std::function<bool()> alDobleClic;
    // The frame drawn around the current cell while the grid has the keyboard focus: where the
    // next key goes is always in sight, whatever colour its row has.
    static QColor ColorCursor();

signals:
    void GanoFoco();
    void PerdioFoco();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }

    // Offers the drop-down list of the current column, when it has one; true when offered.
    bool MuestraLista();

private:
    void SigueCursor();

    RejillaDatos& datos_;
    ModeloRejilla* modelo_;
};

}  // namespace provexa::catalogos
