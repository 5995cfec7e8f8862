#pragma once
// What the asset group and subgroup windows do beyond the other grid catalogues: a key change
// that subgroups or assets name is asked ("CAMBIO") before it reaches them, with no transaction
// open while the user answers; a delete is refused while assets use the key and asked a second
// time; failures get the windows' own messages. Every save and delete is one unit of the asset
// windows' error path: after a lost connection it runs again from its start.

#include "assets/miembros_grupos.h"
#include "catalogs/controlador_catalogo.h"

namespace provexa::activos {

class ReglasGrupoActivos final : public catalogos::ReglasCatalogo {
public:
    explicit ReglasGrupoActivos(DiferenciasGrupo diferencias) : d_(std::move(diferencias)) {}

    const DiferenciasGrupo& Diferencias() const { return d_; }

    catalogos::ResultadoEscritura Escribe(catalogos::ControladorCatalogo& c, catalogos::EscrituraCatalogo& e) override;
    bool MuestraFalla(int accion, const QList<sql::ErrorBD>& errores, const sql::ErrorEjecucion& ejecucion) override;

private:
    catalogos::ResultadoEscritura Guarda(catalogos::ControladorCatalogo& c, catalogos::EscrituraCatalogo& e);
    catalogos::ResultadoEscritura Borra(catalogos::ControladorCatalogo& c, catalogos::EscrituraCatalogo& e);
    int Grupo(const catalogos::ControladorCatalogo& c) const;

    DiferenciasGrupo d_;
};

}  // namespace provexa::activos
