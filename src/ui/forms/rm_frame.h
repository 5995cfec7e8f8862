#pragma once
// RmFrame: a drawn container with a plain or gradient background, a border of any thickness,
// an optional picture and a caption that can be aligned, shadowed or rotated. Forms use it as
// a coloured header band or as a group frame around other controls.

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace provexa::ui {

// Rings drawn for a border width: every ring from the outside to width − 1 pixels in.
QList<int> AnillosBorde(int ancho);

class RmFrame : public QWidget {
    Q_OBJECT
public:
    explicit RmFrame(QWidget* parent = nullptr);

    // Edge kinds as the callers number them (4 raised outer + sunken inner = 6
    // etched, 9 bump, 5 raised, 10 sunken ...); flags 1 left, 2 top, 4 right, 8 bottom.
    int BorderStyle() const { return bordeEstilo_; }
    void setBorderStyle(int v) { bordeEstilo_ = v; update(); }
    int BorderWidth() const { return bordeAncho_; }
    void setBorderWidth(int v) { bordeAncho_ = v; update(); }
    int BorderType() const { return bordeTipo_; }
    void setBorderType(int v) { bordeTipo_ = v; update(); }
    int BorderMarginTop() const { return bordeMargenArriba_; }
    void setBorderMarginTop(int v) { bordeMargenArriba_ = v; update(); }
    QString Caption() const { return leyenda_; }
    void setCaption(const QString& v) { leyenda_ = v; update(); }
    int CaptionAlign() const { return alineacion_; }
    void setCaptionAlign(int v) { alineacion_ = v; update(); }
    int CaptionRotationAngle() const { return angulo_; }
    void setCaptionRotationAngle(int v) { angulo_ = v; update(); }
    int CaptionAutoCenter() const { return autoCentro_; }
    void setCaptionAutoCenter(int v) { autoCentro_ = v; update(); }
    int CaptionMarginLeft() const { return margenIzq_; }
    void setCaptionMarginLeft(int v) { margenIzq_ = v; update(); }
    int CaptionMarginTop() const { return margenArriba_; }
    void setCaptionMarginTop(int v) { margenArriba_ = v; update(); }
    QColor BackColor() const { return fondo_; }
    void setBackColor(const QColor& c) { fondo_ = c; update(); }
    QColor ForeColor() const { return texto_; }
    void setForeColor(const QColor& c) { texto_ = c; update(); }
    int BackgroundType() const { return tipoFondo_; }
    void setBackgroundType(int v) { tipoFondo_ = v; update(); }
    QColor GradientColor1() const { return degradado1_; }
    void setGradientColor1(const QColor& c) { degradado1_ = c; update(); }
    QColor GradientColor2() const { return degradado2_; }
    void setGradientColor2(const QColor& c) { degradado2_ = c; update(); }
    bool CaptionShadow() const { return sombra_; }
    void setCaptionShadow(bool v) { sombra_ = v; update(); }
    int ShadowOffsetX() const { return sombraX_; }
    void setShadowOffsetX(int v) { sombraX_ = v; update(); }
    int ShadowOffsetY() const { return sombraY_; }
    void setShadowOffsetY(int v) { sombraY_ = v; update(); }
    QColor ShadowColor() const { return colorSombra_; }
    void setShadowColor(const QColor& c) { colorSombra_ = c; update(); }
    QPixmap Picture() const { return imagen_; }
    void setPicture(const QPixmap& p) { imagen_ = p; update(); }
    int PictureSize() const { return tamImagen_; }
    void setPictureSize(int v);
    int PictureWidth() const { return anchoImagen_; }
    void setPictureWidth(int v) { anchoImagen_ = v; tamImagen_ = 99; update(); }
    int PictureHeight() const { return altoImagen_; }
    void setPictureHeight(int v) { altoImagen_ = v; tamImagen_ = 99; update(); }
    int PictureAlign() const { return alineacionImagen_; }
    void setPictureAlign(int v) { alineacionImagen_ = v; update(); }
    int PictureMarginLeft() const { return mImgIzq_; }
    void setPictureMarginLeft(int v) { mImgIzq_ = v; update(); }
    int PictureMarginRight() const { return mImgDer_; }
    void setPictureMarginRight(int v) { mImgDer_ = v; update(); }
    int PictureMarginTop() const { return mImgArr_; }
    void setPictureMarginTop(int v) { mImgArr_ = v; update(); }
    int PictureMarginBottom() const { return mImgAba_; }
    void setPictureMarginBottom(int v) { mImgAba_ = v; update(); }

    // The rectangle the picture is painted in (empty when none is shown); for size 100 it also
    // records the computed size in PictureWidth and PictureHeight.
    QRect RectanguloImagen();

    void AboutBox();

signals:
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void Resize();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void DibujaBorde(QPainter& p);

    int bordeEstilo_ = 6, bordeAncho_ = 1, bordeTipo_ = 15, bordeMargenArriba_ = 0;
    QString leyenda_;
    int alineacion_ = 37, angulo_ = 0, autoCentro_ = 0, margenIzq_ = 0, margenArriba_ = 0;
    QColor fondo_, texto_ = Qt::black;
    int tipoFondo_ = 0;
    QColor degradado1_ = QColor(0, 255, 0), degradado2_ = QColor(0, 192, 0);
    bool sombra_ = false;
    int sombraX_ = 1, sombraY_ = 1;
    QColor colorSombra_ = QColor(128, 128, 128);
    QPixmap imagen_;
    int tamImagen_ = 32, anchoImagen_ = 32, altoImagen_ = 32, alineacionImagen_ = 2;
    int mImgIzq_ = 0, mImgDer_ = 0, mImgArr_ = 0, mImgAba_ = 0;
    bool pintando_ = false;
};

}  // namespace provexa::ui
