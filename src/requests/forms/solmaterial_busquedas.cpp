// The request form's catalogue searches on its header key fields: F2 lists a catalogue by name,
// F3 by key, and the key chosen is typed into the field as the user's own entry.

#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "requests/forms/catalogos_encabezado.h"
#include "requests/forms/solmaterial.h"

namespace provexa::solicitudes {

using controles::sText;

void Solmaterial::ConectaBusquedasEncabezado()
{
    // Which registered catalogue each field searches, the key column when it is not the
    // catalogue's own, and the condition that always holds. The conditions that depend on the
    // direction typed are added by the search.
    struct Catalogo {
        sText* campo;
        const char* nombre;
        const char* clave;
        const char* restriccion;
    };
    const Catalogo catalogos[] = {
        {txtClaveDire, "GEN_DirecDepa", "DYD_ClaveDire", "DYD_ClaveDepa = 0"},
        {txtClaveSubDire, "GEN_SubDirecDepa", "SDD_ClaveSubDire", ""},
        {txtClaveDepa, "DEPARTAMENTO", "DYD_ClaveDepa", ""},
        {TxtSolicitud[1], "INV_Almacen", "", ""},
        {stxtCES, "INV_TipoOrigenDestino", "", ""},
        {txtClavePROVEEDOR, "GEN_Proveedor", "PRO_Clave", "PRO_CLAVE <> 0"},
        {txtAgrupador, "GEN_AgrupadorProducto", "AGP_Clave", "AGP_Clave <> 0"},
    };
    for (const Catalogo& c : catalogos) {
        // The fields keep their number kind (their own checks and messages stand): the catalogue
        // settings only say what their search lists.
        PreparaCatalogoEncabezado(c.campo, c.nombre, c.clave, c.restriccion);
        connect(c.campo, &sText::KeyDown, this, [this, campo = c.campo](int* tecla, int) {
            if (*tecla != controles::kTeclaF2 && *tecla != controles::kTeclaF3) return;
            const bool porClave = *tecla == controles::kTeclaF3;
            *tecla = 0;
            BuscaCatalogoEncabezado(campo, porClave);
        });
    }
}

void Solmaterial::BuscaCatalogoEncabezado(sText* campo, bool porClave)
{
    EnManejadorPropio g(guardia_);
    const AreaCatalogo area = campo == txtClaveSubDire ? AreaCatalogo::Subdireccion
                              : campo == txtClaveDepa  ? AreaCatalogo::Departamento
                                                       : AreaCatalogo::Otra;
    solicitudes::BuscaCatalogoEncabezado(this, campo, porClave, area, ctl_->encabezado.direccion);
}

}  // namespace provexa::solicitudes
