#pragma once
// A transaction the server aborted to break a deadlock is run again, so that two workstations
// whose transactions met in an unlucky order of locks both finish instead of one of them
// failing. The attempts are bounded and spaced by a pause that grows with each one, so that the
// other workstation's transaction ends first; a transaction that failed for any other reason is
// never run again.

#include <functional>

#include "platform/sql/conexion.h"

namespace provexa::sql {

// Attempts of a transaction the server keeps aborting, and the pause before the second one,
// doubled before each further one (20, 40, 80, 160 ms).
constexpr int kIntentosInterbloqueo = 5;
constexpr int kPausaInterbloqueoMs = 20;

// Whether the server aborted the connection's transaction to break a deadlock: at any of its
// failures, since the statement that reports the failure may be a later one, refused because
// the transaction was aborted already.
bool EsInterbloqueo(const Conexion& con);

// The pause after the `intento`-th attempt was aborted.
void PausaTrasInterbloqueo(int intento);

// One transaction, run again while the server aborted it to break a deadlock, at most
// kIntentosInterbloqueo times in all; then the failure stands. `intento` opens and ends its
// transaction and tells whether the server aborted it. Inside a caller's transaction nothing is
// run again: the abort took the caller's work too, and only the caller can run it all again.
template <typename R>
R ConReintento(Conexion& con, const std::function<R(bool& interbloqueo)>& intento)
{
    const bool propia = !con.EnTransaccion();
    for (int n = 1;; ++n) {
        bool interbloqueo = false;
        const R r = intento(interbloqueo);
        if (!interbloqueo || !propia || n == kIntentosInterbloqueo) return r;
        PausaTrasInterbloqueo(n);
    }
}

}  // namespace provexa::sql
