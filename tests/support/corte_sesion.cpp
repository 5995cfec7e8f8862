/*
 * Ends one PostgreSQL session from a second connection once pg_stat_activity shows it waiting on a
 * lock; a background thread polls for that, and its result is read only after joining it.
 */
#include "support/corte_sesion.h"

#include <chrono>

#include "support/base_prueba.h"

namespace provexa::pruebas {

CorteDeSesion::CorteDeSesion(sql::Conexion& victima)
{
    // Runs on the victim's own connection because pg_backend_pid() names the session that asks;
    // without a pid no thread starts and Cortada() gives false.
    if (const sql::RecordsetRef rs = victima.Ejecuta(QStringLiteral("SELECT pg_backend_pid()"))) pid_ = rs->Campo(0);
    if (!pid_.isValid()) return;
    hilo_ = std::thread([this] {
        const sql::ConexionRef admin = ConexionAdministrativaPG();
        if (!admin) return;
        for (int i = 0; i < 200; ++i) {
            const sql::RecordsetRef espera = admin->Ejecuta(
                QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ? AND wait_event_type = 'Lock'"), {pid_});
            if (espera && !espera->EOF_()) {
                cortada_ = bool(admin->Ejecuta(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid_}));
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
}

CorteDeSesion::~CorteDeSesion()
{
    if (hilo_.joinable()) hilo_.join();
}

bool CorteDeSesion::Cortada()
{
    // joinable() is false after the first join, so repeated calls and the destructor don't join
    // twice, which would throw.
    if (hilo_.joinable()) hilo_.join();
    return cortada_;
}

}  // namespace provexa::pruebas
