/*
 * Sets up and runs the catalogue search of a header key field. PreparaCatalogoEncabezado leaves
 * the catalogue, key column and fixed condition on the field itself, and BuscaCatalogoEncabezado
 * reads them back later, so the first must have run for a field before the second can find its
 * catalogue.
 */
#include "requests/forms/catalogos_encabezado.h"

#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "platform/log.h"
#include "ui/forms/localizar.h"

#include <QStringList>
#include <QVariantList>

namespace provexa::solicitudes {

using controles::sText;

void PreparaCatalogoEncabezado(sText* campo, const char* catalogo, const char* clave, const char* restriccion)
{
    campo->setCatalogo(QString::fromLatin1(catalogo));
    campo->setAdoCampo(QString::fromLatin1(clave));
    campo->setCatRestriccionFija(QString::fromLatin1(restriccion));
}

void BuscaCatalogoEncabezado(QWidget* padre, sText* campo, bool porClave, AreaCatalogo area, int32_t direccion)
{
    QStringList condiciones;
    QVariantList valores;
    // A sub-direction is narrowed only once a direction is typed; with 0 all of them are listed. A
    // department is always narrowed, so direction 0 searches among departments of direction 0.
    if (area == AreaCatalogo::Subdireccion && direccion > 0) {
        condiciones << QStringLiteral("SDD_ClaveDire = ?");
        valores << direccion;
    } else if (area == AreaCatalogo::Departamento) {
        condiciones << QStringLiteral("DYD_ClaveDire = ? AND DYD_ClaveDepa <> 0");
        valores << direccion;
    }
    const datos::DefinicionCatalogo* cat = datos::AdoPrincipal().Catalogo(campo->CatalogoNombre());
    if (!cat) {
        EscribeLog(QStringLiteral("Catálogo no registrado: ") + campo->CatalogoNombre());
        return;
    }
    QStringList todas;
    if (!campo->CatRestriccionFija().isEmpty()) todas << campo->CatRestriccionFija();
    // The fixed condition is joined in as text with no values of its own, so it must not contain a
    // "?": `valores` holds only the direction.
    todas << condiciones;

    ui::Localizar dlg(padre);
    dlg.FldEnca = datos::EncabezadoBusqueda(*cat);
    dlg.DabaseName = cat->tabla;
    dlg.FldCve = campo->AdoCampo().isEmpty() ? cat->clave.nombre : campo->AdoCampo();
    dlg.FldName = cat->descripcion.nombre;
    dlg.FldCveMaxLen = cat->clave.ancho;
    dlg.FldFiltro = todas.join(QStringLiteral(" AND "));
    dlg.FldFiltroValores = valores;
    dlg.FldClasiF = porClave;
    dlg.FldFind = 1;
    dlg.CodigoSalida = 0;
    dlg.exec();
    dlg.FldFind = 0;
    // CodigoSalida goes in as the number 0, so only a text coming back means that a key was
    // chosen.
    if (dlg.CodigoSalida.typeId() != QMetaType::QString) return;
    const QString clave = dlg.CodigoSalida.toString().trimmed();
    if (clave.isEmpty() || !campo->isEnabled()) return;
    // Typed over what the field showed and accepted as an Enter would: the field's check and
    // change rules run once, as for a key the user typed.
    campo->setFocus();
    // Selecting everything first makes the insert replace the old key instead of adding to it.
    campo->selectAll();
    campo->insert(clave);
    campo->AceptaCambio();
}

}  // namespace provexa::solicitudes
