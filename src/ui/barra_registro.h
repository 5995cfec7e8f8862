#pragma once
// The record toolbar's own rules, without widgets: which of its twelve buttons are enabled and
// shown for the properties a host writes, which button a letter key stands for, where the
// focus goes when the toolbar is entered, and how the buttons share its width.

#include <QRect>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace provexa::ui {

// The buttons in slot order; Cerrar and Cancelar share slot 11. The numbers are those of
// `btnDEFAULT` (11 there means "Save or Close", 12 Cancelar).
enum class BotonBarra { Alta = 1, Baja, Cambio, Inicio, Anterior, Siguiente, Fin, Localizar, Otro, Guardar, Cerrar, Cancelar };
constexpr int kBotonesBarra = 12;

// objectName and caption of each button.
QString NombreBotonBarra(BotonBarra b);
QString LeyendaBotonBarra(BotonBarra b);

// The help line written while the toolbar has the focus.
inline const QString kAyudaBarra = QStringLiteral("PARA SALIR OPRIMA LA TECLA <ESC>.");

class EstadoBarra {
public:
    EstadoBarra();

    // The eleven enabling properties (upALTA ... upCERRAR; upBUSCAR drives Localizar).
    // Cancelar has none: asking for it gives false and writing it does nothing.
    bool up(BotonBarra b) const;
    void EscribeUp(BotonBarra b, bool valor);

    bool viCANCELAR() const { return viCancelar_; }
    void EscribeViCANCELAR(bool valor);
    bool viCERRAR() const { return viCerrar_; }
    void EscribeViCERRAR(bool valor);

    int btnDEFAULT() const { return btnDefault_; }
    void EscribeBtnDEFAULT(int valor) { btnDefault_ = valor; }

    bool Habilitado(BotonBarra b) const { return habilitado_[Indice(b)]; }
    bool Visible(BotonBarra b) const;

    // The button a letter key stands for, whatever its state (A B C I N S U R G, and L for
    // Cerrar or Cancelar by viCERRAR); nothing for other keys, O included. `tecla` is the
    // key's code as the form handlers number them (the letter's upper-case code, with or
    // without Shift).
    std::optional<BotonBarra> TeclaAtajoBarra(int tecla) const;
    // The button whose click event a letter key raises: only an enabled, shown button acts, so
    // a letter never does what its disabled or hidden button would not.
    std::optional<BotonBarra> LetraQueActua(int tecla) const;

    // The buttons tried in turn, with the focus flag of each, when the toolbar is entered by
    // the keyboard (by btnDEFAULT); a try succeeds when its flag is set and the button enabled.
    std::vector<std::pair<BotonBarra, bool>> DestinoFoco() const;

private:
    static int Indice(BotonBarra b) { return int(b) - 1; }
    std::array<bool, kBotonesBarra> up_{};
    std::array<bool, kBotonesBarra> habilitado_{};
    bool viCancelar_ = false;
    bool viCerrar_ = true;
    bool cerrarVisible_ = true;
    bool cancelarVisible_ = false;
    int btnDefault_ = 9;
};

// Slot geometry in twips for a toolbar of the given size: every button is (ancho − 300) / 11
// wide (never negative), a twip apart, Cerrar and Cancelar on the same place.
std::array<QRectF, kBotonesBarra> DistribucionBarra(double anchoTwips, double altoTwips);

}  // namespace provexa::ui
