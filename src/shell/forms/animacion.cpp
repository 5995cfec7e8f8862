/*
 * Plays one resource clip at a time in a host label: starting a clip tears down the previous one,
 * and the two shared pointers are set only once the new clip proves valid.
 */
#include "shell/forms/animacion.h"

#include <QLabel>
#include <QMovie>
#include <QPointer>

namespace provexa {
namespace {

// The movie is a child of its label, so destroying the label deletes it too; the QPointer then
// reads as null instead of dangling.
QPointer<QMovie> pelicula;
QPointer<QLabel> anfitrionActual;

QString RutaRecurso(int numero)
{
    switch (numero) {
    case 101:  // the About box
    case 102: return QStringLiteral(":/res/animacion.gif");
    default: return {};
    }
}

}  // namespace

bool CreaAnimacion(QLabel* anfitrion, const QString& recurso, bool centra, bool autoReproduce)
{
    // Runs before the checks, so a null host or an unknown clip number still ends the previous
    // animation.
    DetieneAnimacion();
    if (!anfitrion || recurso.isEmpty()) return false;
    auto* m = new QMovie(recurso, QByteArray(), anfitrion);
    if (!m->isValid()) {
        delete m;
        return false;
    }
    m->setCacheMode(QMovie::CacheAll);
    anfitrion->setMovie(m);
    anfitrion->setAlignment(centra ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    pelicula = m;
    anfitrionActual = anfitrion;
    if (autoReproduce) m->start();
    return true;
}

void ReproduceAnimacionRecurso(QLabel* anfitrion, int recurso)
{
    CreaAnimacion(anfitrion, RutaRecurso(recurso), true, true);
}

void DetieneAnimacion()
{
    if (pelicula) {
        pelicula->stop();
        if (anfitrionActual) anfitrionActual->setMovie(nullptr);
        delete pelicula;
    }
    pelicula = nullptr;
    anfitrionActual = nullptr;
}

void CentraAnimacion(QWidget*)
{
    if (anfitrionActual) anfitrionActual->setAlignment(Qt::AlignCenter);
}

bool AnimacionActiva() { return pelicula && pelicula->state() == QMovie::Running; }

}  // namespace provexa
