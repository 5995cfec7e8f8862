/*
 * Keeps fields in column order and finds them by name through a hash of positions. Collections
 * made from one model share that hash.
 */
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

ColeccionCampos::ColeccionCampos() : indice_(std::make_shared<QHash<QString, int>>()) {}

ColeccionCampos ColeccionCampos::ConIndiceDe(const ColeccionCampos& modelo)
{
    ColeccionCampos c;
    c.indice_ = modelo.indice_;
    c.campos_.reserve(modelo.campos_.size());
    return c;
}

cCampo& ColeccionCampos::Agrega(std::unique_ptr<cCampo> campo)
{
    // A shared index is copied before it changes, so the other collections keep their own
    // positions.
    if (indice_.use_count() > 1) indice_ = std::make_shared<QHash<QString, int>>(*indice_);
    // Indexed as written and in lower case: the usual look-up spells the name as the schema does.
    indice_->insert(campo->Nombre, int(campos_.size()));
    indice_->insert(campo->Nombre.toLower(), int(campos_.size()));
    campos_.push_back(std::move(campo));
    return *campos_.back();
}

int ColeccionCampos::Posicion(const QString& nombre) const
{
    auto it = indice_->constFind(nombre);
    // With "Clave" stored, "CLAVE" misses the first look-up and is found as "clave".
    if (it == indice_->constEnd()) it = indice_->constFind(nombre.toLower());
    // A shared index can know columns not yet appended here: position 3 with two fields held gives
    // -1.
    if (it == indice_->constEnd() || size_t(*it) >= campos_.size()) return -1;
    return *it;
}

cCampo* ColeccionCampos::Busca(const QString& nombre) const
{
    const int i = Posicion(nombre);
    return i < 0 ? nullptr : campos_[size_t(i)].get();
}

void ColeccionCampos::Limpia()
{
    campos_.clear();
    // Replaced, not emptied, because other collections may still use the old index.
    indice_ = std::make_shared<QHash<QString, int>>();
}

}  // namespace provexa
