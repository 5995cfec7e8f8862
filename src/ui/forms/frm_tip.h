#pragma once
// frmTip: the balloon note, a borderless window with rounded corners that shows a title, an
// optional icon, a block of read-only text and an optional close box at a screen position,
// usually just below a field. It closes when clicked, by its close box, by Esc, or by itself
// after a given time; it can be dragged by its title.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace provexa::ui {

class FrmTip : public QDialog {
    Q_OBJECT
public:
    explicit FrmTip(QWidget* parent = nullptr);

    // Positions and sizes in twips. `sIcon` is turned to lower case (the caller's text too):
    // "i", "x", "!" choose the information, error and exclamation icons, "i9", "x9", "!9" the
    // same icons drawn smaller; anything else hides the icon.
    void SetBalloon(const QString& sTitle, const QString& sText, long lPosX, long lPosY, QString& sIcon,
                    bool bShowClose, long lAutoCloseAfter, long lHeight, long lWidth, const QString& sFont,
                    const QString& sRTFFilename = {});
    void HideBalloon();

    QLabel* Titulo() const { return lblTitle_; }
    QPlainTextEdit* Texto() const { return TxtTIP_; }
    QLabel* Icono() const { return imgDisplayIcon_; }
    QLabel* Cierre() const { return lblX_; }
    QTimer* Temporizador() const { return timAutoClose_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Redondea();

    QLabel* lblTitle_;
    QPlainTextEdit* TxtTIP_;
    QLabel* imgDisplayIcon_;
    QLabel* lblX_;
    QTimer* timAutoClose_;
    bool muestraCierre_ = true;
    bool conIcono_ = false;
    QPoint arrastre_;
    bool arrastrando_ = false;
};

}  // namespace provexa::ui
