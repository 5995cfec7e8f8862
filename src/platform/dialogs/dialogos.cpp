/*
 * Routes message, input and login boxes to one replaceable answerer, and notices to a separate
 * replaceable destination. The free functions fill in the application title when the caller gives
 * none and then call the current answerer; until one is installed, a headless default answers by
 * itself. This state is shared by the whole process, and an installed answerer is not owned here,
 * so it must outlive its use.
 */
#include "platform/dialogs/dialogos.h"

#include "platform/log.h"

namespace provexa {
namespace {

// Rows follow the order of Botones and columns are the default button's position, so enum and
// table must change together: SiNo is row 4, and default 1 gives No. Sets with fewer than three
// buttons repeat their last one, and the position is clamped to 0..2.
Respuesta PrimerBoton(Botones b, int predeterminado)
{
    static const Respuesta tabla[][3] = {
        {Respuesta::Aceptar, Respuesta::Aceptar, Respuesta::Aceptar},
        {Respuesta::Aceptar, Respuesta::Cancelar, Respuesta::Cancelar},
        {Respuesta::Abortar, Respuesta::Reintentar, Respuesta::Ignorar},
        {Respuesta::Si, Respuesta::No, Respuesta::Cancelar},
        {Respuesta::Si, Respuesta::No, Respuesta::No},
        {Respuesta::Reintentar, Respuesta::Cancelar, Respuesta::Cancelar},
    };
    return tabla[static_cast<int>(b)][qBound(0, predeterminado, 2)];
}

class DialogosSinPantalla final : public Dialogos {
public:
    Respuesta Muestra(const MensajeCaja& m) override
    {
        EscribeLog(QStringLiteral("[%1] %2").arg(m.titulo, m.texto));
        return PrimerBoton(m.botones, m.botonPredeterminado);
    }
    std::optional<QString> PideTexto(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

DialogosSinPantalla sinPantalla;
Dialogos* actuales = &sinPantalla;
QString titulo = QStringLiteral("Provexa");
std::function<void(const QString&)> destinoAvisos;
int cajasDeAviso = 0;
int comoAvisos = 0;

}  // namespace

Dialogos* InstalaDialogos(Dialogos* d)
{
    // The headless default is reported as nullptr, so passing the returned value back to this
    // function restores it too.
    Dialogos* anterior = actuales == &sinPantalla ? nullptr : actuales;
    actuales = d ? d : &sinPantalla;
    return anterior;
}

Dialogos& DialogosActuales() { return *actuales; }

QString TituloAplicacion() { return titulo; }
void EstableceTituloAplicacion(const QString& t) { titulo = t; }

int CajasDeAvisoMostradas() { return cajasDeAviso; }

// A counter rather than a flag, so guards can nest: boxes are shown again when the last one is
// gone.
CajasComoAvisos::CajasComoAvisos() { ++comoAvisos; }
CajasComoAvisos::~CajasComoAvisos() { --comoAvisos; }

Respuesta Mensaje(const QString& texto, Icono icono, const QString& tit, Botones botones,
                  int botonPredeterminado)
{
    // A lone Aceptar button without the question icon marks a box that only tells. It is counted
    // when passed to the answerer, not when turned into a notice.
    if (botones == Botones::Aceptar && icono != Icono::Pregunta) {
        if (comoAvisos > 0) {
            Aviso(texto);
            return Respuesta::Aceptar;
        }
        ++cajasDeAviso;
    }
    return actuales->Muestra({texto, tit.isEmpty() ? titulo : tit, icono, botones, botonPredeterminado});
}

Respuesta Pregunta(const QString& texto, const QString& tit, Botones botones, Icono icono,
                   int botonPredeterminado)
{
    return Mensaje(texto, icono, tit, botones, botonPredeterminado);
}

std::optional<QString> PideTexto(const QString& texto, const QString& tit, const QString& inicial)
{
    return actuales->PideTexto(texto, tit.isEmpty() ? titulo : tit, inicial);
}

std::optional<LoginTecleado> PideLogin(const QString& texto, const QString& tit)
{
    return actuales->PideLogin(texto, tit.isEmpty() ? titulo : tit);
}

void Aviso(const QString& texto)
{
    if (destinoAvisos) destinoAvisos(texto);
    else EscribeLog(QStringLiteral("[Aviso] %1").arg(texto));
}

std::function<void(const QString&)> InstalaAvisos(std::function<void(const QString&)> destino)
{
    // After the swap the parameter holds the previous destination, ready to be returned.
    std::swap(destinoAvisos, destino);
    return destino;
}

}  // namespace provexa
