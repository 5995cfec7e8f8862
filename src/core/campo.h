#pragma once
// One column of a document's header or of one detail row, as the document engine holds it:
// name, kind, current value and, for a reference to a catalogue, the description found there.

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace provexa {

class cCampo {
public:
    QString Nombre;
    int tipo = 0;  // 1 numeric, 2 text, 3 date, 0 other
    QVariant ValorActual;
    bool FK = false;
    QString TablaRef;
    QString CampoRef;
    QString CampoRef2;
    QString Descripcion;
    QString Descripcion2;
    bool CampoNoExiste = false;
    int Tamano = 0;  // the column's defined size, 0 when none

    // Empties the names and descriptions, kind 0, no reference, value 0.
    void INICIALIZA();
};

// Fields keyed by column name without regard to case, kept in column order.
class ColeccionCampos {
public:
    ColeccionCampos();
    // An empty collection that will receive the same columns, in the same order, as `modelo`:
    // the name index is shared instead of rebuilt (detail rows are copies of one template).
    static ColeccionCampos ConIndiceDe(const ColeccionCampos& modelo);

    cCampo& Agrega(std::unique_ptr<cCampo> campo);
    // Appends a field that is at the same position as in the model whose index is shared.
    void AgregaEnOrden(std::unique_ptr<cCampo> campo) { campos_.push_back(std::move(campo)); }
    cCampo* Busca(const QString& nombre) const;
    // Position of a column, -1 when missing.
    int Posicion(const QString& nombre) const;
    int Count() const { return int(campos_.size()); }
    cCampo& operator[](int i) const { return *campos_[size_t(i)]; }
    void Limpia();

private:
    std::vector<std::unique_ptr<cCampo>> campos_;
    std::shared_ptr<QHash<QString, int>> indice_;
};

}  // namespace provexa
