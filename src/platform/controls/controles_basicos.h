#pragma once
// The simple controls of the form library: label (sLabel), button (sButton), check box
// (sCheck) and frame (sFrame). Each keeps the members the forms use under the names the forms
// call them by (Caption, Enabled, Value, Help), and its events are signals (Click, Cambio ...).

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace provexa::controles {

class sLabel : public QLabel {
    Q_OBJECT
public:
    explicit sLabel(QWidget* padre = nullptr, const QString& nombre = {});
    QString Caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    bool Enabled() const { return isEnabled(); }
    void Refresh() { update(); }

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class sButton : public QPushButton {
    Q_OBJECT
public:
    explicit sButton(const QString& caption = {}, QWidget* padre = nullptr, const QString& nombre = {});
    QString Help() const { return help_; }
    void setHelp(const QString& h) { help_ = h; }

signals:
    void Click();
    void MouseDown(int boton, int shift, int x, int y);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QString help_;
};

// Check box: Click on a user's click, Cambio on every change of Value (also by code).
class sCheck : public QCheckBox {
    Q_OBJECT
public:
    explicit sCheck(const QString& caption = {}, QWidget* padre = nullptr, const QString& nombre = {});
    bool Value() const { return isChecked(); }
    void setValue(bool v) { setChecked(v); }
    QString Caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    QString Help() const { return help_; }
    void setHelp(const QString& h) { help_ = h; }

signals:
    void Click();
    void Cambio();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString help_;
};

class sFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit sFrame(const QString& caption = {}, QWidget* padre = nullptr, const QString& nombre = {});
    QString Caption() const { return title(); }
    void setCaption(const QString& c) { setTitle(c); }
};

}  // namespace provexa::controles
