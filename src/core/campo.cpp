#include "core/campo.h"

namespace provexa {

void cCampo::INICIALIZA()
{
    Nombre.clear();
    TablaRef.clear();
    CampoRef.clear();
    CampoRef2.clear();
    Descripcion.clear();
    Descripcion2.clear();
    tipo = 0;
    FK = false;
    ValorActual = 0;
}

cCampo& ColeccionCampos::Agrega(std::unique_ptr<cCampo> campo)
{
    indice_.insert(campo->Nombre.toLower(), int(campos_.size()));
    campos_.push_back(std::move(campo));
    return *campos_.back();
}

cCampo* ColeccionCampos::Busca(const QString& nombre) const
{
    const auto it = indice_.constFind(nombre.toLower());
    return it == indice_.constEnd() ? nullptr : campos_[size_t(*it)].get();
}

void ColeccionCampos::Limpia()
{
    campos_.clear();
    indice_.clear();
}

}  // namespace provexa
