#pragma once
// The asset group and subgroup windows as members of the catalogue grid, and what their rules
// do differently from each other, as data: 1 groups (frmActivo_Grupo), 2 the subgroups of one
// group (frmActivo_SubGrupo).

#include "catalogs/miembros_catalogo.h"

namespace provexa::activos {

struct DiferenciasGrupo {
    int nivel = 1;
    QString mensajeActivos;     // delete refused while assets use the key
    QString segundaPregunta;    // the delete's second question, after "La clave K"
    QString tituloSegundaPregunta;
    QString mensajeReferencia;  // 547 during a delete
    QString preguntaCambio;     // key change question, after the new key
};

catalogos::MiembroCatalogo MiembroGrupoActivos(int nivel);
// The level names of the questions come from the company (gNomSLinea ...).
DiferenciasGrupo DiferenciasDeGrupo(int nivel);

}  // namespace provexa::activos
