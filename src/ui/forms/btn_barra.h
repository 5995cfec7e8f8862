#pragma once
// BtnBarra: the record toolbar of the record-maintenance forms. Twelve drawn buttons for the
// record cycle; it holds no data and runs no database work, it only turns clicks, presses,
// letter keys, Esc and the arrival of the focus into events for its host, and shows the state
// the host gives it through its properties.

#include <QWidget>
#include <array>
#include <functional>

#include "ui/barra_registro.h"

namespace provexa::ui {

class BotonMultiEstilo;

class BtnBarra : public QWidget {
    Q_OBJECT
public:
    explicit BtnBarra(QWidget* parent = nullptr);
    ~BtnBarra() override;

    // Enables or disables one button by its kind; Cancel follows viCANCELAR and is left alone.
    void EscribeUp(BotonBarra b, bool v);

    bool upALTA() const { return estado_.up(BotonBarra::Alta); }
    void setUpALTA(bool v) { EscribeUp(BotonBarra::Alta, v); }
    bool upBAJA() const { return estado_.up(BotonBarra::Baja); }
    void setUpBAJA(bool v) { EscribeUp(BotonBarra::Baja, v); }
    bool upCAMBIO() const { return estado_.up(BotonBarra::Cambio); }
    void setUpCAMBIO(bool v) { EscribeUp(BotonBarra::Cambio, v); }
    bool upINICIO() const { return estado_.up(BotonBarra::Inicio); }
    void setUpINICIO(bool v) { EscribeUp(BotonBarra::Inicio, v); }
    bool upANTERIOR() const { return estado_.up(BotonBarra::Anterior); }
    void setUpANTERIOR(bool v) { EscribeUp(BotonBarra::Anterior, v); }
    bool upSIGUIENTE() const { return estado_.up(BotonBarra::Siguiente); }
    void setUpSIGUIENTE(bool v) { EscribeUp(BotonBarra::Siguiente, v); }
    bool upFIN() const { return estado_.up(BotonBarra::Fin); }
    void setUpFIN(bool v) { EscribeUp(BotonBarra::Fin, v); }
    bool upBUSCAR() const { return estado_.up(BotonBarra::Localizar); }
    void setUpBUSCAR(bool v) { EscribeUp(BotonBarra::Localizar, v); }
    bool upOTRO() const { return estado_.up(BotonBarra::Otro); }
    void setUpOTRO(bool v) { EscribeUp(BotonBarra::Otro, v); }
    bool upGUARDAR() const { return estado_.up(BotonBarra::Guardar); }
    void setUpGUARDAR(bool v) { EscribeUp(BotonBarra::Guardar, v); }
    bool upCERRAR() const { return estado_.up(BotonBarra::Cerrar); }
    void setUpCERRAR(bool v) { EscribeUp(BotonBarra::Cerrar, v); }

    bool viCANCELAR() const { return estado_.viCANCELAR(); }
    void setViCANCELAR(bool v);
    bool viCERRAR() const { return estado_.viCERRAR(); }
    void setViCERRAR(bool v);
    // The buttons as a window's rules hold them: enabled, Cancel or Close shown. The default
    // button stays until setBtnDEFAULT.
    void MuestraEstado(const EstadoBarra& estado);
    int btnDEFAULT() const { return estado_.btnDEFAULT(); }
    // Stores the value and runs the focus entry at once.
    void setBtnDEFAULT(int v);

    BotonMultiEstilo* Boton(BotonBarra b) const { return botones_[int(b) - 1]; }

    // Wide enough for every button's caption and picture: a layout never cuts them.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    const EstadoBarra& Estado() const { return estado_; }

signals:
    void btnALTAClick();
    void btnALTAKeyDown();  // declared only: never raised
    void btnANTERIORClick();
    void btnBAJAClick();
    void btnCambioClick();
    void btnCERRARClick();
    void btnFINClick();
    void btnGUARDARClick();
    void btnINICIOClick();
    void btnLOCALIZARClick();
    void btnOTROClick();
    void btnSIGUIENTEClick();
    void EntradaConMouse();
    void btnCANCELARClick();
    void MouseDown(int Button, int Shift, float X, float Y);  // declared only: never raised
    void btnALTAMouseDown(int Button, int Shift, float X, float Y);
    void btnANTERIORMouseDown(int Button, int Shift, float X, float Y);
    void btnBAJAMouseDown(int Button, int Shift, float X, float Y);
    void btnCAMBIOMouseDown(int Button, int Shift, float X, float Y);
    void btnFINMouseDown(int Button, int Shift, float X, float Y);
    void btnGUARDARMouseDown(int Button, int Shift, float X, float Y);
    void btnINICIOMouseDown(int Button, int Shift, float X, float Y);
    void btnLOCALIZARMouseDown(int Button, int Shift, float X, float Y);
    void btnOTROMouseDown(int Button, int Shift, float X, float Y);
    void btnSIGUIENTEMouseDown(int Button, int Shift, float X, float Y);
    void btncerrarMouseDown(int Button, int Shift, float X, float Y);
    void btnCANCELARMouseDown(int Button, int Shift, float X, float Y);
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AplicaEstado();
    void EntradaFoco();
    void AlCambiarFoco(QWidget* antes, QWidget* ahora);
    // The focus went to `ahora`: when that is another control of the host form, the toolbar is
    // left and its hint cleared.
    void SalidaFoco(QWidget* ahora);
    void EmiteClick(BotonBarra b);
    void EmiteMouseDown(BotonBarra b, int boton, int shift, float x, float y);
    bool Contiene(const QWidget* w) const;

    EstadoBarra estado_;
    std::array<BotonMultiEstilo*, kBotonesBarra> botones_{};
    bool entradaPorMouse_ = false;
    bool enEntrada_ = false;
    bool conFoco_ = false;  // the focus is on the toolbar as far as its host form goes
};

// What a document window's toolbar buttons do; an empty action leaves its button unconnected.
struct AccionesBarra {
    std::function<void()> alta, otro, guardar, baja, cancelar, cerrar;
    std::function<void(BotonBarra)> navega;  // INICIO, ANTERIOR, SIGUIENTE and FIN
};

// Connects the buttons' clicks to their actions for as long as `receptor` lives.
void ConectaAcciones(BtnBarra* barra, QObject* receptor, const AccionesBarra& acciones);

}  // namespace provexa::ui
