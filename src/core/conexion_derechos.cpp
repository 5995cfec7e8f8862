#include "core/conexion_derechos.h"

#include "core/login_dueno.h"
#include "core/rol_estaciones.h"
#include "platform/dialogs/dialogos.h"

namespace provexa {

ConexionDerechos::ConexionDerechos(const sql::ConexionRef& diaria, const QString& operacion) { Elige(diaria, operacion); }

ConexionDerechos::ConexionDerechos(sql::Conexion& diaria, const QString& operacion)
{
    // The daily connection stays its caller's: borrowed, never closed here.
    Elige(sql::ConexionRef(&diaria, [](sql::Conexion*) {}), operacion);
}

ConexionDerechos::~ConexionDerechos()
{
    if (delDueno_ && con_) con_->Cierra();
}

void ConexionDerechos::Elige(const sql::ConexionRef& diaria, const QString& operacion)
{
    if (!diaria) return;
    bool ok = false;
    if (PuedeCambiarDerechos(*diaria, &ok)) {
        con_ = diaria;
        return;
    }
    if (!ok) return;
    const std::optional<sql::DatosConexion> dueno = PideDatosDelDueno(diaria->datos(), operacion);
    if (!dueno) return;
    auto propia = std::make_shared<sql::Conexion>(*dueno);
    if (!propia->Abre()) {
        Mensaje(textos::kNoEsDueno.arg(dueno->usuario, dueno->base), Icono::Critico, textos::kTituloDueno);
        return;
    }
    con_ = std::move(propia);
    delDueno_ = true;
}

}  // namespace provexa
