#pragma once
// Another workstation as a real process: a child forked from the test with a company connection
// of its own (the parent's connections are never used, closed or released by it), which runs a
// body and ends with its result. At a point of its choosing it can tell the parent and wait, so
// the parent kills it there with SIGKILL: no destructor, no rollback of its own, the databases
// see a workstation that vanished.

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <cstdio>
#include <functional>
#include <memory>

#include "accountinglink/enlace_contable.h"
#include "core/sesion.h"
#include "platform/sql/conexion.h"

namespace provexa::pruebas {

class EstacionHija {
public:
    // `cuerpo` runs in the child with `avisa`: called at the point to be killed at, it tells the
    // parent and never returns. The child's exit code is what `cuerpo` returns.
    EstacionHija(const sql::DatosConexion& datos, const QString& preparacion,
                 const std::function<int(const std::function<void()>& avisa)>& cuerpo)
    {
        int tubo[2];
        if (pipe(tubo) != 0) return;
        // The accounting link is opened again by the child's run, never shared with the parent.
        if (ConexionContableAbierta()) gConexionContable->Cierra();
        std::fflush(stdout);
        std::fflush(stderr);
        pid_ = fork();
        if (pid_ == 0) {
            close(tubo[0]);
            // The parent's connection stays referenced for ever here: nothing of it is closed.
            new ConexionRef(gConexion);
            gConexion = std::make_shared<sql::Conexion>(datos);
            if (!gConexion->Abre() || (!preparacion.isEmpty() && !gConexion->Ejecuta(preparacion))) _exit(90);
            const int escribe = tubo[1];
            const int fin = cuerpo([escribe] {
                const char c = 'x';
                if (write(escribe, &c, 1) != 1) _exit(91);
                for (;;) pause();
            });
            _exit(fin);
        }
        close(tubo[1]);
        aviso_ = tubo[0];
    }
    EstacionHija(const EstacionHija&) = delete;
    EstacionHija& operator=(const EstacionHija&) = delete;
    ~EstacionHija()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (aviso_ >= 0) close(aviso_);
    }

    bool Inicio() const { return pid_ > 0; }

    // Waits (at most `segundos`) for the child to reach its point, then kills it. False when it
    // ended or timed out before.
    bool MataAlAviso(int segundos = 60)
    {
        pollfd p{aviso_, POLLIN, 0};
        char c = 0;
        const bool llego = poll(&p, 1, segundos * 1000) == 1 && read(aviso_, &c, 1) == 1;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return llego;
    }

    // Waits for the child to end on its own: its exit code, -1 when it did not exit.
    int Termina()
    {
        int estado = 0;
        if (waitpid(pid_, &estado, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }

private:
    pid_t pid_ = -1;
    int aviso_ = -1;
};

}  // namespace provexa::pruebas
