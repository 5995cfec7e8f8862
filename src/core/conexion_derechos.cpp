#include "core/conexion_derechos.h"

#include "core/login_dueno.h"
#include "core/rol_estaciones.h"
#include "platform/dialogs/dialogos.h"
#include "platform/programa/secreto.h"

namespace provexa {

ConexionDerechos::ConexionDerechos(const sql::ConexionRef& diaria, const QString& operacion) { Elige(diaria, operacion); }

ConexionDerechos::ConexionDerechos(sql::Conexion& diaria, const QString& operacion)
{
    // The daily connection stays its caller's: borrowed, never closed here.
    Elige(sql::ConexionRef(&diaria, [](sql::Conexion*) {}), operacion);
}

ConexionDerechos::~ConexionDerechos()
{
    if (!delDueno_ || !con_) return;
    con_->Cierra();
    // The owner's password lives in this connection alone (a text of its own): wiped, not just freed.
    BorraTexto(con_->datos().contrasena);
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
        propia->Cierra();
        BorraTexto(dueno->contrasena);  // shared with the refused connection's copy
        Mensaje(textos::kNoEsDueno.arg(dueno->usuario, dueno->base), Icono::Critico, textos::kTituloDueno);
        return;
    }
    con_ = std::move(propia);
    delDueno_ = true;
}

}  // namespace provexa
