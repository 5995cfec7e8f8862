#pragma once
// A PostgreSQL session of the test cut by the server the moment it waits on a lock that another
// connection holds: the lost connection lands inside the statement sequence that waits, as a
// server restart in the middle of a save does, while the shared server stays up.

#include <QVariant>
#include <atomic>
#include <thread>

#include "platform/sql/conexion.h"

namespace provexa::pruebas {

class CorteDeSesion {
public:
    // Watches `victima`'s session from now on (from a connection of its own thread).
    explicit CorteDeSesion(sql::Conexion& victima);
    // Waits for the watch to end (the cut made, or about ten seconds without a wait).
    ~CorteDeSesion();
    CorteDeSesion(const CorteDeSesion&) = delete;
    CorteDeSesion& operator=(const CorteDeSesion&) = delete;
    // Whether the session was cut; waits for the watch to end first.
    bool Cortada();

private:
    QVariant pid_;
    std::atomic<bool> cortada_{false};
    std::thread hilo_;
};

}  // namespace provexa::pruebas
