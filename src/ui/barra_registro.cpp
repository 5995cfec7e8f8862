/*
 * Works out what a twelve-button record toolbar shows, enables and focuses from the properties a
 * host writes. The stored up flags, the enabled flags and the visibility of Close and Cancel are
 * kept apart, so editing can change what Save allows without losing the host's own setting. A
 * letter key is first mapped to its button and then filtered by that button's state.
 */
#include "ui/barra_registro.h"

#include <Qt>
#include <algorithm>

namespace provexa::ui {

QString NombreBotonBarra(BotonBarra b)
{
    static const char* const nombres[] = {"btnALTA",    "btnBAJA",      "btnCAMBIO",    "btnINICIO",
                                          "btnANTERIOR", "btnSIGUIENTE", "btnFIN",       "btnLOCALIZAR",
                                          "btnOTRO",    "btnGUARDAR",   "btnCERRAR",    "btnCANCELAR"};
    // Enumerators start at 1 and the table at 0, so its order must follow BotonBarra.
    return QString::fromLatin1(nombres[int(b) - 1]);
}

QString LeyendaBotonBarra(BotonBarra b)
{
    static const char* const leyendas[] = {"&Alta", "&Baja",    "&Cambio", "&Inicio", "a&Nt",   "&Sig",
                                           "&Fin",  "busca&R",  "&Otro",   "&Grabar", "Sa&Lir", "&Cancelar"};
    return QString::fromLatin1(leyendas[int(b) - 1]);
}

EstadoBarra::EstadoBarra()
{
    up_.fill(true);
    up_[Indice(BotonBarra::Cancelar)] = false;
    habilitado_.fill(true);
}

bool EstadoBarra::up(BotonBarra b) const { return b != BotonBarra::Cancelar && up_[Indice(b)]; }

void EstadoBarra::EscribeUp(BotonBarra b, bool valor)
{
    if (b == BotonBarra::Cancelar) return;
    up_[Indice(b)] = valor;
    // Save's flag is also written by EscribeViCANCELAR, so the later of the two calls decides
    // whether Save is enabled.
    habilitado_[Indice(b)] = valor;
}

void EstadoBarra::EscribeViCANCELAR(bool valor)
{
    // Editing shows Cancel in Close's place and enables Save; the stored upGUARDAR is kept.
    viCancelar_ = valor;
    cancelarVisible_ = valor;
    cerrarVisible_ = !valor;
    habilitado_[Indice(BotonBarra::Guardar)] = valor;
}

// Swaps the same visible pair as EscribeViCANCELAR, but leaves Save's enabled flag and viCancelar_
// as they were.
void EstadoBarra::EscribeViCERRAR(bool valor)
{
    viCerrar_ = valor;
    cerrarVisible_ = valor;
    cancelarVisible_ = !valor;
}

bool EstadoBarra::Visible(BotonBarra b) const
{
    if (b == BotonBarra::Cerrar) return cerrarVisible_;
    if (b == BotonBarra::Cancelar) return cancelarVisible_;
    return true;
}

std::optional<BotonBarra> EstadoBarra::TeclaAtajoBarra(int tecla) const
{
    switch (tecla) {
    case Qt::Key_A: return BotonBarra::Alta;
    case Qt::Key_B: return BotonBarra::Baja;
    case Qt::Key_C: return BotonBarra::Cambio;
    case Qt::Key_I: return BotonBarra::Inicio;
    case Qt::Key_N: return BotonBarra::Anterior;
    case Qt::Key_S: return BotonBarra::Siguiente;
    case Qt::Key_U: return BotonBarra::Fin;
    case Qt::Key_R: return BotonBarra::Localizar;
    case Qt::Key_G: return BotonBarra::Guardar;
    case Qt::Key_L: return viCerrar_ ? BotonBarra::Cerrar : BotonBarra::Cancelar;
    default: return std::nullopt;
    }
}

std::optional<BotonBarra> EstadoBarra::LetraQueActua(int tecla) const
{
    const auto b = TeclaAtajoBarra(tecla);
    if (!b || !Habilitado(*b) || !Visible(*b)) return std::nullopt;
    return b;
}

std::vector<std::pair<BotonBarra, bool>> EstadoBarra::DestinoFoco() const
{
    // Exactly one of these two flags is set, because both visibility setters write the pair as
    // opposites.
    if (btnDefault_ == 11)
        return {{BotonBarra::Guardar, cancelarVisible_}, {BotonBarra::Cerrar, cerrarVisible_}};
    if (btnDefault_ >= 1 && btnDefault_ <= 12) return {{BotonBarra(btnDefault_), true}};
    return {};
}

std::array<QRectF, kBotonesBarra> DistribucionBarra(double anchoTwips, double altoTwips)
{
    std::array<QRectF, kBotonesBarra> r;
    // Eleven slots share what is left after 300 twips: a width of 11300 gives 1000 each, starting
    // at 0, 1001, 2002 and so on.
    const double ancho = std::max(0.0, (anchoTwips - 300.0) / 11.0);
    double izquierda = 0;
    for (int i = 0; i < 10; ++i) {
        r[i] = QRectF(izquierda, 0, ancho, altoTwips);
        izquierda += ancho + 1;
    }
    r[10] = r[11] = QRectF(izquierda, 0, ancho, altoTwips);
    return r;
}

}  // namespace provexa::ui
