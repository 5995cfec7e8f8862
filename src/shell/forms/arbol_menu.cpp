/*
 * Measures how deep an option tree goes, unfolds it to a chosen level and recognises its root
 * nodes. Both walks start at a node and go on through its following siblings. Siblings are reached
 * through the parent or, for a root, through the tree widget.
 */
#include "shell/forms/arbol_menu.h"

#include <QTreeWidget>

namespace provexa {

namespace {

// The walk behind MaxNivelArbol: the deepest level of a childless node among `nodo`, its
// following siblings and their descendants.
void RecorreNivelArbol(const QTreeWidgetItem* nodo, int nivel, int& maximo)
{
    const QTreeWidgetItem* padre = nodo->parent();
    const QTreeWidget* arbol = nodo->treeWidget();
    const int desde = padre ? padre->indexOfChild(const_cast<QTreeWidgetItem*>(nodo))
                            : (arbol ? arbol->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(nodo)) : -1);
    const int total = padre ? padre->childCount() : (arbol ? arbol->topLevelItemCount() : 0);
    for (int i = desde; i >= 0 && i < total; ++i) {
        const QTreeWidgetItem* n = padre ? padre->child(i) : arbol->topLevelItem(i);
        if (n->childCount() == 0) {
            if (nivel > maximo) maximo = nivel;
        } else {
            // Only the first child is passed, because the call itself goes on through that child's
            // siblings. A root with a child and a grandchild ends at nivel 2.
            RecorreNivelArbol(n->child(0), nivel + 1, maximo);
        }
    }
}

void Expande(QTreeWidgetItem* nodo, int nivel, int limite)
{
    // With limite 2, levels 0 and 1 open and level 2 closes, so nodes show down to level 2.
    nodo->setExpanded(nivel < limite);
    for (int i = 0; i < nodo->childCount(); ++i) Expande(nodo->child(i), nivel + 1, limite);
}

}  // namespace

QString LeyendaNivel(int valor, int maximo)
{
    // Tested first, so a tree of bare roots (maximo 0) reads as bars only.
    if (valor == 0) return QStringLiteral("Solo las barras");
    if (valor == maximo) return QStringLiteral("Todos los niveles");
    return QStringLiteral("Nivel ") + QString::number(valor);
}

bool EsNodoRaiz(const QTreeWidgetItem* nodo) { return nodo && !nodo->parent(); }

bool EsNodoBarraInicio(const QTreeWidgetItem* nodo)
{
    return EsNodoRaiz(nodo) &&
           nodo->data(0, kRolEtiqueta).toString().contains(QStringLiteral("Barra de inicio rápido "));
}

uint8_t MaxNivelArbol(const QTreeWidget* arbol)
{
    if (!arbol || arbol->topLevelItemCount() == 0) return 0;
    int maximo = 0;
    RecorreNivelArbol(arbol->topLevelItem(0), 0, maximo);
    // Capped because a depth of 256 would wrap to 0 in uint8_t.
    return uint8_t(qMin(maximo, 255));
}

void ExpandeArbolNivel(QTreeWidgetItem* nodo, int nivel, int limite, QTreeWidget* arbol)
{
    if (!nodo) return;
    QTreeWidgetItem* padre = nodo->parent();
    QTreeWidget* t = arbol ? arbol : nodo->treeWidget();
    const int desde = padre ? padre->indexOfChild(nodo) : (t ? t->indexOfTopLevelItem(nodo) : -1);
    // A root not found in the tree has no siblings to walk, so only its own subtree is handled.
    if (desde < 0) {
        Expande(nodo, nivel, limite);
        return;
    }
    const int total = padre ? padre->childCount() : t->topLevelItemCount();
    for (int i = desde; i < total; ++i) Expande(padre ? padre->child(i) : t->topLevelItem(i), nivel, limite);
}

}  // namespace provexa
