#pragma once
// Column widths of a grid on a small screen: a column is never narrower than its heading, and
// widens to the values it holds (a unit, a quantity, a description) up to a limit, so neither
// is cut. A column is never narrowed: the widths a window chose stay the least.

#include <QTableView>

namespace provexa::ui {

// Widens the visible columns of `v` to their headings (when shown) and their values.
void EnsanchaColumnas(QTableView* v, int maximo = 420);
// The same now and whenever the grid's model is filled or changes, measured once per turn of
// the event loop however many cells changed in it. Calling it again on the same view adds nothing.
void SigueAnchosColumnas(QTableView* v, int maximo = 420);

}  // namespace provexa::ui
