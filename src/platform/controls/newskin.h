#pragma once
// The window skin: a title band drawn at the top of a form. Its Caption is the form's title (its
// window's, or its MDI child window's when the form lies in the main window) and also the title
// of the form's messages (TituloFormulario).

#include <QWidget>

namespace provexa::controles {

class NewSkin : public QWidget {
    Q_OBJECT
public:
    explicit NewSkin(QWidget* padre = nullptr, const QString& nombre = {});
    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString caption_;
};

using SkinForm = NewSkin;

// The title for messages of the form that holds `w` (its window, or its MDI child window): its
// skin's caption, else the form's title, else the application's title.
QString TituloFormulario(const QWidget* w);

}  // namespace provexa::controles
