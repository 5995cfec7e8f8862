// The request form's catalogue searches on its header key fields: F2 lists a catalogue by name,
// F3 by key, and the key chosen is typed into the field as the user's own entry.

#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "platform/datos/sado.h"
#include "platform/log.h"
#include "requests/forms/solmaterial.h"
#include "ui/forms/localizar.h"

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
        c.campo->setCatalogo(QString::fromLatin1(c.nombre));
        c.campo->setAdoCampo(QString::fromLatin1(c.clave));
        c.campo->setCatRestriccionFija(QString::fromLatin1(c.restriccion));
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
    const datos::DefinicionCatalogo* cat = datos::AdoPrincipal().Catalogo(campo->CatalogoNombre());
    if (!cat) {
        EscribeLog(QStringLiteral("Catálogo no registrado: ") + campo->CatalogoNombre());
        return;
    }
    EnManejadorPropio g(guardia_);
    QStringList condiciones;
    QVariantList valores;
    if (!campo->CatRestriccionFija().isEmpty()) condiciones << campo->CatRestriccionFija();
    // Sub-directions and departments are those of the direction typed.
    const int32_t direccion = ctl_->encabezado.direccion;
    if (campo == txtClaveSubDire && direccion > 0) {
        condiciones << QStringLiteral("SDD_ClaveDire = ?");
        valores << direccion;
    } else if (campo == txtClaveDepa) {
        condiciones << QStringLiteral("DYD_ClaveDire = ? AND DYD_ClaveDepa <> 0");
        valores << direccion;
    }

    ui::Localizar dlg(this);
    dlg.FldEnca = QStringLiteral("Catálogo de ") + cat->nombre;
    dlg.DabaseName = cat->tabla;
    dlg.FldCve = campo->AdoCampo().isEmpty() ? cat->clave.nombre : campo->AdoCampo();
    dlg.FldName = cat->descripcion.nombre;
    dlg.FldCveMaxLen = cat->clave.ancho;
    dlg.FldFiltro = condiciones.join(QStringLiteral(" AND "));
    dlg.FldFiltroValores = valores;
    dlg.FldClasiF = porClave;
    dlg.FldFind = 1;
    dlg.CodigoSalida = 0;
    dlg.exec();
    dlg.FldFind = 0;
    if (dlg.CodigoSalida.typeId() != QMetaType::QString) return;
    const QString clave = dlg.CodigoSalida.toString().trimmed();
    if (clave.isEmpty() || !campo->isEnabled()) return;
    // Typed over what the field showed and accepted as an Enter would: the field's check and
    // change rules run once, as for a key the user typed.
    campo->setFocus();
    campo->selectAll();
    campo->insert(clave);
    campo->AceptaCambio();
}

}  // namespace provexa::solicitudes
