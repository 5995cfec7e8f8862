#pragma once
// Helpers for the option trees of the menu editor and of the rights screen: one node per
// option, the bars as root nodes, a bar's name in its node's tag (the data of column 0 under
// kRolEtiqueta).

#include <QString>
#include <Qt>
#include <cstdint>

class QTreeWidget;
class QTreeWidgetItem;

namespace provexa {

constexpr int kRolEtiqueta = Qt::UserRole;

// A node without parent.
bool EsNodoRaiz(const QTreeWidgetItem* nodo);
// The root of a quick-start bar: a root whose tag contains "Barra de inicio rápido ".
bool EsNodoBarraInicio(const QTreeWidgetItem* nodo);
// The deepest level of the tree, the roots being level 0; 0 for an empty tree.
uint8_t MaxNivelArbol(const QTreeWidget* arbol);
// Expands `nodo`, its following siblings and everything below them exactly down to level
// `limite` (a node is expanded when its level is lower than the limit, collapsed otherwise);
// `nivel` is the level of `nodo`. Called on the first root with level 0 it shows the tree down
// to that level.
void ExpandeArbolNivel(QTreeWidgetItem* nodo, int nivel, int limite, QTreeWidget* arbol = nullptr);
// The legend of the level slider: "Solo las barras" at 0, "Todos los niveles" at the deepest
// level, else "Nivel " and the value.
QString LeyendaNivel(int valor, int maximo);

}  // namespace provexa
