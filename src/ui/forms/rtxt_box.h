#pragma once
// RtxtBox: the validated text box of the controls kit, a single-line entry of one of three
// kinds (date on a "dd/mm/yyyy" mask, number with fixed digits, or text), wrapping one inner
// box `Text1`. Enter, Tab and Down go forward, Esc undoes and then goes back, Up goes back. The
// typing rules live in CajaValidada; this widget feeds it the keys and shows its text.

#include <QColor>
#include <QWidget>

#include "ui/caja_validada.h"

class QLineEdit;

namespace provexa::ui {

class RtxtBox : public QWidget {
    Q_OBJECT
public:
    explicit RtxtBox(QWidget* parent = nullptr);

    QLineEdit* Text1;
    CajaValidada& Caja() { return caja_; }

    bool RFecha() const { return caja_.RFecha; }
    void setRFecha(bool v) { caja_.RFecha = v; }
    bool RFecCero() const { return caja_.RFecCero; }
    void setRFecCero(bool v) { caja_.RFecCero = v; }
    double RNumero() const { return caja_.RNumero(); }
    void setRNumero(double v) { caja_.setRNumero(v); }
    bool RFmtComas() const { return caja_.RFmtComas; }
    void setRFmtComas(bool v) { caja_.RFmtComas = v; }
    bool RFmtNeg() const { return caja_.RFmtNeg; }
    void setRFmtNeg(bool v) { caja_.RFmtNeg = v; }
    bool RFixed() const { return caja_.RFixed; }
    void setRFixed(bool v) { caja_.RFixed = v; }
    bool RZero() const { return caja_.RZero; }
    void setRZero(bool v) { caja_.RZero = v; }
    long RNumMin() const { return caja_.RNumMin; }
    void setRNumMin(long v) { caja_.RNumMin = v; }
    long RNumMax() const { return caja_.RNumMax; }
    void setRNumMax(long v) { caja_.RNumMax = v; }
    bool RMayusculas() const { return caja_.RMayusculas; }
    void setRMayusculas(bool v) { caja_.RMayusculas = v; }
    QString RFiltro() const { return caja_.RFiltro; }
    void setRFiltro(const QString& v) { caja_.RFiltro = v; }
    QString RDefault() const { return caja_.RDefault; }
    void setRDefault(const QString& v) { caja_.RDefault = v; }
    QString Rayuda() const { return caja_.Ayuda(ayuda_); }
    void setRayuda(const QString& v) { ayuda_ = v; }
    QString RAyudaW() const { return ayudaW_; }
    void setRAyudaW(const QString& v) { ayudaW_ = v; }
    QVariant RText() const;
    void setRText(const QVariant& v);
    int KeyAscii() const { return caja_.KeyAscii; }
    void setKeyAscii(int v) { caja_.KeyAscii = v; }
    bool SWCero() const { return caja_.SWCero; }
    int MaxLength() const { return caja_.MaxLength; }
    void setMaxLength(int v) { caja_.MaxLength = v; }
    bool Locked() const;
    void setLocked(bool v);
    int SelStart() const;
    void setSelStart(int v);
    int Alignment() const { return alineacion_; }
    void setAlignment(int v) { alineacion_ = v; }
    QColor BackColor() const { return fondo_; }
    void setBackColor(const QColor& c);
    QColor ForeColor() const { return texto_; }
    void setForeColor(const QColor& c);
    int BorderStyle() const { return borde_; }
    void setBorderStyle(int v);
    QColor SelectBackColor() const { return fondoControl_; }
    void setSelectBackColor(const QColor& c);
    int Appearance() const { return apariencia_; }
    void setAppearance(int v) { apariencia_ = v; }  // kept: Qt draws the box in the platform's look
    QObject* RAyudaObjeto() const { return ayudaObjeto_; }
    void setRAyudaObjeto(QObject* o) { ayudaObjeto_ = o; }
    QString ToolTipText() const;
    void setToolTipText(const QString& t);

    bool ChecaValidacion();
    // The key processed exactly as a typed character (an empty box first gets one blank).
    void SendKey(int key);

signals:
    void GanoFoco();
    void PerdioFoco();
    void CAMBIO();
    void Modificado();
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void RatonAbajo(int& Button, int& Shift, float& X, float& Y);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void LeeCaja();
    void MuestraCaja();
    void Aplica(const Efectos& e);
    void Salir();
    void Pinta();

    CajaValidada caja_;
    QString ayuda_, ayudaW_;
    int alineacion_ = 0;
    int borde_ = 1;
    QColor fondo_, texto_, fondoControl_;
    int apariencia_ = 1;
    QObject* ayudaObjeto_ = nullptr;
    bool enPausa_ = false;  // its window lost the activation while the box had the focus
};

}  // namespace provexa::ui
