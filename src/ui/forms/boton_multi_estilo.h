#pragma once
// BotonMultiEstilo: the program's own command button, drawn by itself in one of thirteen
// styles with a colour scheme, an optional picture, caption effects, a check-box mode and a hot
// key taken from its caption. It raises its own mouse and key events before acting on them, and
// tells when the pointer enters and leaves it.

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "ui/boton_estilo.h"

class QShortcut;

namespace provexa::ui {

class BotonMultiEstilo : public QWidget {
    Q_OBJECT
public:
    explicit BotonMultiEstilo(QWidget* parent = nullptr);
    ~BotonMultiEstilo() override;

    int ButtonType() const { return tipo_; }
    void setButtonType(int v);
    QString Caption() const { return leyenda_; }
    void setCaption(const QString& v);
    bool Enabled() const { return isEnabled(); }
    void setEnabledBoton(bool v);
    int ColorScheme() const { return esquema_; }
    void setColorScheme(int v);
    bool ShowFocusRect() const { return marcoFoco_; }
    void setShowFocusRect(bool v);
    QColor BackColor() const { return back_; }
    void setBackColor(const QColor& c);
    QColor BackOver() const { return backOver_; }
    void setBackOver(const QColor& c);
    QColor ForeColor() const { return fore_; }
    void setForeColor(const QColor& c);
    QColor ForeOver() const { return foreOver_; }
    void setForeOver(const QColor& c);
    QColor MaskColor() const { return mascara_; }
    void setMaskColor(const QColor& c);
    int MousePointer() const { return puntero_; }
    void setMousePointer(int v);
    QPixmap MouseIcon() const { return icono_; }
    void setMouseIcon(const QPixmap& p);  // used while MousePointer is 99 (custom)
    bool HandPointer() const { return mano_; }
    void setHandPointer(bool v);
    QPixmap PictureNormal() const { return imagen_; }
    void setPictureNormal(const QPixmap& p);
    QPixmap PictureOver() const { return imagenSobre_; }
    void setPictureOver(const QPixmap& p);
    int PicturePosition() const { return posImagen_; }
    void setPicturePosition(int v);
    bool UseMaskColor() const { return usaMascara_; }
    void setUseMaskColor(bool v);
    bool UseGreyscale() const { return gris_; }
    void setUseGreyscale(bool v);
    bool SoftBevel() const { return suave_; }
    void setSoftBevel(bool v);
    int SpecialEffect() const { return efecto_; }
    void setSpecialEffect(int v);
    bool CheckBoxBehaviour() const { return casilla_; }
    void setCheckBoxBehaviour(bool v);
    bool value() const { return valor_; }
    void setValue(bool v);
    static QString Version() { return QStringLiteral("1.0.0"); }
    // The hot key of the caption (lower case), or a null character.
    QChar HotKey() const { return tecla_; }
    // Made the default button of its window. The look of a default button (styles 2, 3 and 14)
    // is drawn on the button that has the focus, or on this one while no other button of the
    // window has it.
    void setPredeterminado(bool v);
    bool Predeterminado() const { return predeterminado_; }
    bool ComoPredeterminado() const;

    void Refresh();
    void DisableRefresh();

    // Clicks the button as its hot key does (nothing when disabled or hidden).
    bool PulsaTeclaAcceso();
    // A plain letter typed on a button of the window acts as the hot key of the button that has
    // it: returns whether one was clicked.
    static bool TeclaAccesoEnVentana(QWidget* ventana, QChar letra);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {16, 16}; }

signals:
    void Click();
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void KeyPress(int& KeyAscii);
    void KeyDown(int& KeyCode, int Shift);
    void KeyUp(int& KeyCode, int Shift);
    void MouseOver();
    void MouseOut();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void AplicaRegion();
    void Pulsa(int boton, Qt::KeyboardModifiers mods, QPointF pos);
    void Actua();
    void Redibuja();
    void AplicaPuntero();
    ColoresBoton Colores(bool sobre) const;

    int tipo_ = 2;
    QString leyenda_;
    QChar tecla_;
    int esquema_ = 1;
    bool marcoFoco_ = true;
    QColor back_, backOver_, fore_, foreOver_;
    QColor mascara_ = QColor(192, 192, 192);
    int puntero_ = 0;
    bool mano_ = false;
    QPixmap icono_;
    QPixmap imagen_, imagenSobre_;
    int posImagen_ = 0;
    bool usaMascara_ = true;
    bool gris_ = false;
    bool suave_ = false;
    int efecto_ = 0;
    bool casilla_ = false;
    bool valor_ = false;
    bool predeterminado_ = false;
    bool siguiendoFoco_ = false;

    bool sobre_ = false;
    bool presionado_ = false;
    bool dibujoActivo_ = true;
    Qt::MouseButton ultimoBoton_ = Qt::NoButton;
    int ultimaTecla_ = 0;
    QShortcut* atajo_ = nullptr;
};

// Draws a button face: used by the widget and kept separate so the looks can be tested.
struct EstadoDibujo {
    bool presionado = false, sobre = false, foco = false, habilitado = true, predeterminado = false;
};
// The window region of a style (rounded or cut corners, an ellipse for style 13).
QRegion RegionBoton(int estilo, int ancho, int alto);
void DibujaBoton(QPainter& p, const QRect& r, int estilo, const ColoresBoton& k, const EstadoDibujo& e,
                 bool marcoFoco, bool suave);

}  // namespace provexa::ui
