/*
 * Stands in for the user while the object lives: the constructor swaps in this answerer and a
 * notice collector, and the destructor restores the previous ones. Boxes of all three kinds are
 * recorded in one list before an answer is sought, so cancelled ones count in the queries too.
 */
#include "support/dialogos_guion.h"

namespace provexa::pruebas {

DialogosGuionados::DialogosGuionados()
    : anterior_(InstalaDialogos(this)), avisosAnteriores_(InstalaAvisos([this](const QString& t) { avisos << t; }))
{
}
DialogosGuionados::~DialogosGuionados()
{
    // The installed notice callback captures `this`, so it must go before the object does; nested
    // instances have to be destroyed in reverse order of creation.
    InstalaAvisos(avisosAnteriores_);
    InstalaDialogos(anterior_);
}

Respuesta DialogosGuionados::Muestra(const MensajeCaja& m)
{
    mostrados.push_back(m);
    // An answer from `contesta` leaves the queue untouched for later boxes.
    if (contesta)
        if (const auto r = contesta(m)) return *r;
    if (!respuestas.empty()) {
        const Respuesta r = respuestas.front();
        respuestas.pop_front();
        return r;
    }
    if (porOmision) return *porOmision;
    switch (m.botones) {
    case Botones::SiNo:
    // The default button counts from zero: for a yes/no box, 1 gives No and 0 gives Si.
    case Botones::SiNoCancelar: return m.botonPredeterminado == 1 ? Respuesta::No : Respuesta::Si;
    case Botones::AbortarReintentarIgnorar: return Respuesta::Abortar;
    case Botones::ReintentarCancelar: return Respuesta::Reintentar;
    default: return Respuesta::Aceptar;
    }
}

std::optional<QString> DialogosGuionados::PideTexto(const QString& texto, const QString& titulo,
                                                    const QString&)
{
    mostrados.push_back({texto, titulo, Icono::Ninguno, Botones::AceptarCancelar, 0});
    // A queued nullopt cancels just this box, while an empty queue cancels each one.
    if (textos.empty()) return std::nullopt;
    auto t = textos.front();
    textos.pop_front();
    return t;
}

std::optional<LoginTecleado> DialogosGuionados::PideLogin(const QString& texto, const QString& titulo)
{
    mostrados.push_back({texto, titulo, Icono::Ninguno, Botones::AceptarCancelar, 0});
    if (logins.empty()) return std::nullopt;
    auto l = logins.front();
    logins.pop_front();
    return l;
}

QStringList DialogosGuionados::Textos() const
{
    QStringList l;
    for (const auto& m : mostrados) l << m.texto;
    return l;
}

int DialogosGuionados::Cuenta(const QString& texto) const
{
    int n = 0;
    // Adds 1 per exact, case-sensitive match of the whole text.
    for (const auto& m : mostrados) n += m.texto == texto;
    return n;
}

}  // namespace provexa::pruebas
