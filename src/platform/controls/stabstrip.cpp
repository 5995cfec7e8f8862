#include "platform/controls/stabstrip.h"

namespace provexa::controles {

sTabStrip::sTabStrip(QWidget* padre, const QString& nombre) : QTabBar(padre)
{
    if (!nombre.isEmpty()) setObjectName(nombre);
    // The strip takes the focus on a click, as any other control: a field whose value is
    // refused keeps the focus and the tab does not change under it (it would hide the field).
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QTabBar::currentChanged, this, [this](int) {
        MuestraMarco();
        emit Click();
    });
}

int sTabStrip::AgregaTab(const QString& caption, QWidget* marco)
{
    const int i = addTab(caption);
    AsociaMarco(i + 1, marco);
    return i + 1;
}

void sTabStrip::AsociaMarco(int tab, QWidget* marco)
{
    if (tab < 1) return;
    if (int(marcos_.size()) < tab) marcos_.resize(tab);
    marcos_[tab - 1] = marco;
    MuestraMarco();
}

void sTabStrip::setTabActual(int tab)
{
    if (tab >= 1 && tab <= count()) setCurrentIndex(tab - 1);
}

void sTabStrip::MuestraMarco()
{
    for (size_t i = 0; i < marcos_.size(); ++i)
        if (marcos_[i]) marcos_[i]->setVisible(int(i) == currentIndex());
}

}  // namespace provexa::controles
