#pragma once
// The turn of an update of one database: one program at a time rebuilds it, and a login that
// finds the database closed can tell an update going on from one that died. An embedded
// database's turn is the lock of a file beside it (ArchivoAvisoActualizacion), which its
// holder removes when it lets it go and the system releases when the holder dies; a server
// database's is an advisory lock of a session of its own on the server's "postgres" database,
// held until that session ends.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/sql/conexion.h"

namespace provexa {
class BloqueoArchivo;
}

namespace provexa::sql {

class TurnoActualizacion {
public:
    // Takes the turn of database `datos` without waiting.
    explicit TurnoActualizacion(const DatosConexion& datos);
    ~TurnoActualizacion();
    TurnoActualizacion(const TurnoActualizacion&) = delete;
    TurnoActualizacion& operator=(const TurnoActualizacion&) = delete;

    // This program holds the turn.
    bool Tomado() const { return tomado_; }
    // Whether it could be asked at all: false when the server could not be reached or did not
    // answer (the server session's errors say why); an embedded turn is always asked.
    bool Preguntado() const { return preguntado_; }
    // A server database's turn: its session to the server opened (it was the question that
    // failed, not the connection).
    bool Conectado() const { return conectado_; }
    // An embedded database's lock file was there before this turn took it: an update that died
    // left it.
    bool AvisoDejado() const { return avisoDejado_; }
    // A server database's turn: the session that holds it (open on "postgres"), for the
    // statements on whole databases. Null for an embedded one.
    Conexion* Servidor() { return servidor_.get(); }

private:
    std::unique_ptr<BloqueoArchivo> aviso_;
    std::unique_ptr<Conexion> servidor_;
    bool tomado_ = false;
    bool preguntado_ = false;
    bool conectado_ = false;
    bool avisoDejado_ = false;
};

// Whether another program updates the embedded database `datos` now (its lock file is held). A
// server database is shut to new connections instead, and refuses them itself: false.
bool BaseEnActualizacion(const DatosConexion& datos);

// A server database `datos` found shut to new connections while no update of it runs (the
// program that shut it died during the run) is opened again on the login `dueno` gives for the
// server (`datos` with the "postgres" database; only the owner may open it; none leaves it
// shut), and the log says so. True when it was; an embedded database: false.
using DuenoDeBase = std::function<std::optional<DatosConexion>(const DatosConexion& servidor)>;
bool ReabreBaseCerrada(const DatosConexion& datos, const DuenoDeBase& dueno);

}  // namespace provexa::sql
