#pragma once
// The small animation of the splash and the About box: a clip from the program's resources
// played with QMovie inside a host label. One animation plays at a time.

#include <QString>

class QLabel;
class QWidget;

namespace provexa {

// Plays the clip `recurso` (a resource path such as ":/res/animacion.gif") in `anfitrion`.
// Returns true when the clip is open and playing; the previous animation is removed first.
bool CreaAnimacion(QLabel* anfitrion, const QString& recurso, bool centra, bool autoReproduce);

// Plays the clip with a number of the program's resources (102: the start-up clip); failures
// leave the host empty, without a message.
void ReproduceAnimacionRecurso(QLabel* anfitrion, int recurso);

// Stops and removes the current animation.
void DetieneAnimacion();

// Centres the current animation inside its host.
void CentraAnimacion(QWidget* padre);

// True while an animation plays (for the windows that own one and for tests).
bool AnimacionActiva();

}  // namespace provexa
