#pragma once
// The tab strip: tabs numbered from 1; `TabActual` is the current tab and tab N shows the frame
// associated with it (AsociaMarco) and hides the others. Click is raised when the user changes
// the tab and when the program sets TabActual.

#include <QTabBar>
#include <QPointer>
#include <vector>

namespace provexa::controles {

class sTabStrip : public QTabBar {
    Q_OBJECT
public:
    explicit sTabStrip(QWidget* padre = nullptr, const QString& nombre = {});

    // Adds a tab and the frame it shows (may be null); returns its number (1 the first).
    int AgregaTab(const QString& caption, QWidget* marco = nullptr);
    void AsociaMarco(int tab, QWidget* marco);

    int TabActual() const { return currentIndex() + 1; }
    void setTabActual(int tab);

signals:
    void Click();

private:
    void MuestraMarco();
    std::vector<QPointer<QWidget>> marcos_;
};

}  // namespace provexa::controles
