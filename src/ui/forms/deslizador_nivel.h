#pragma once
// DeslizadorNivel: a drawn slider, a rail and a thumb dragged with the mouse over a whole-number
// range, horizontal or vertical, with the value shown in a small tip while dragging. It reports
// every change of value, and separately when the value reaches either end.

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include "ui/deslizador.h"

class QLabel;

namespace provexa::ui {

class DeslizadorNivel : public QWidget {
    Q_OBJECT
public:
    explicit DeslizadorNivel(QWidget* parent = nullptr);

    int min() const { return modelo_.min(); }
    int max() const { return modelo_.max(); }
    int value() const { return modelo_.value(); }
    // Each returns false, with the run-time error 380 set, when the value is refused.
    bool setMin(int v);
    bool setMax(int v);
    bool setValue(int v);

    int Orientation() const { return orientacion_; }
    void setOrientation(int v);
    int RailStyle() const { return estiloCarril_; }
    void setRailStyle(int v) { estiloCarril_ = v; Redimensiona(); }
    QPixmap RailPicture() const { return imagenCarril_; }
    void setRailPicture(const QPixmap& p) { imagenCarril_ = p; Redimensiona(); }
    QPixmap SliderIcon() const { return pulgar_; }
    void setSliderIcon(const QPixmap& p) { pulgar_ = p; Redimensiona(); }
    bool ShowValueTip() const { return muestraTip_; }
    void setShowValueTip(bool v) { muestraTip_ = v; }
    QColor BackColor() const { return fondo_; }
    void setBackColor(const QColor& c) { fondo_ = c; update(); }
    bool Enabled() const { return habilitado_; }
    void setEnabledDeslizador(bool v) { habilitado_ = v; }

    // The thumb's rectangle (pixels) and the rail's.
    QRect RectPulgar() const;
    QRect RectCarril() const;
    bool Arrastrando() const { return arrastrando_; }
    QLabel* Tip() const { return tip_; }

signals:
    void Click();
    void ArrivedFirst();
    void ArrivedLast();
    void ValueChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool Horizontal() const { return orientacion_ == 0; }
    QSize TamPulgar() const;
    Carril CarrilActual() const;
    void Emite(const std::vector<EventoDeslizador>& eventos);
    void ColocaPulgar();
    void ColocaTip();
    void Redimensiona();

    ModeloDeslizador modelo_;
    int orientacion_ = 1;
    int estiloCarril_ = 0;
    QPixmap imagenCarril_, pulgar_;
    bool muestraTip_ = true;
    QColor fondo_;
    bool habilitado_ = true;
    int lugar_ = 0;  // thumb place along the rail
    bool arrastrando_ = false;
    QPoint agarre_;
    QLabel* tip_;
    bool redimensionando_ = false;
};

}  // namespace provexa::ui
