#pragma once
// The fixture of the tests in which the database server restarts under a session: a PostgreSQL
// server of the suite's own (started at its first test, stopped after its last), the scripted
// dialogs, and the session's connections let go after each test. On SQLite there is no server
// to restart: the tests skip.

#include <gtest/gtest.h>

#include <memory>

#include "core/basedatos.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"
#include "support/servidor_propio.h"

namespace provexa::pruebas {

class PruebaReinicioServidor : public PruebaConMotor {
protected:
    static void TearDownTestSuite() { servidor_.reset(); }

    // `recienArrancado_` tells the first test of the suite, which finds the server empty.
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        if (!EsPostgres()) GTEST_SKIP() << "sólo un servidor se reinicia";
        recienArrancado_ = !servidor_;
        if (!servidor_) {
            QString motivo;
            servidor_ = ServidorPropio::Arranca(motivo);
            if (!servidor_) GTEST_SKIP() << motivo.toStdString();
        }
    }
    void TearDown() override
    {
        gConexion.reset();
        gConexionContable.reset();
        PruebaConMotor::TearDown();
    }

    // Every session cut at once, the server back on the same port.
    void Reinicia()
    {
        ASSERT_TRUE(servidor_->Detiene());
        ASSERT_TRUE(servidor_->Inicia());
    }

    static inline std::unique_ptr<ServidorPropio> servidor_;
    bool recienArrancado_ = false;
    DialogosGuionados dialogos;
};

}  // namespace provexa::pruebas
