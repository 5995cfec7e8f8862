#pragma once
// The groupings of the stock reports: when a row opens or closes a group, and the names the
// group headings print. The names of the one catalogue a printout groups by (and of the
// warehouses) are read once, before the first line, not once per heading.

#include <QHash>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "inventory/reports/consulta_existencias.h"

namespace provexa::inventario {

// The groups a row can belong to: grouper, genre, supplier and the four classification levels.
enum Grupo { GAgrupador, GGenero, GProveedor, GNivel1, GNivel2, GNivel3, GNivel4, kGrupos };
// The blanks before a group heading: the lower classification levels are indented.
constexpr int kSangriaGrupo[kGrupos] = {0, 0, 0, 0, 5, 10, 15};

// The key of a row in a group (the level keys alone, as the breaks compare them).
int ClaveGrupo(const FilaExistencia& f, int grupo);

// What one row does to the groups of a mode: the groups it closes (innermost first) and the ones
// it opens (outermost first). Modes 1 to 3 break on their key; modes 4 to 7 on the first
// classification level in use, from level 1 down, whose key changed (the mode then only sorts).
class CortesGrupo {
public:
    CortesGrupo(int modo, const std::array<bool, 4>& nivelesEnUso);
    struct Cambio {
        std::vector<int> cierres;
        std::vector<int> aperturas;
    };
    // The change the row makes; the groups it opens take its keys.
    Cambio Evalua(const FilaExistencia& f);
    // The groups the end of the rows closes, innermost first.
    std::vector<int> Finales() const;
    // The group takes the row's key without a heading.
    void Toma(int grupo, const FilaExistencia& f) { actual_[size_t(grupo)] = ClaveGrupo(f, grupo); }
    bool EnUso(int nivel) const { return usados_[size_t(nivel)]; }

private:
    int modo_;
    std::array<bool, 4> usados_;
    std::array<int, kGrupos> actual_;
};

// The names of the group headings of a printout and of the warehouses.
class NombresGrupo {
public:
    // Reads the names of the catalogue of the mode (and of the warehouses when asked); false
    // after a failure, reported through ManejaErrorBD.
    bool Lee(const ConexionRef& con, int modo, bool almacenes);
    // The heading text of a row's group: the name, or the not-found text and the key.
    QString Texto(int grupo, const FilaExistencia& f) const;
    // The name alone; nothing when the catalogue has no such row.
    std::optional<QString> Nombre(int grupo, const FilaExistencia& f) const;
    std::optional<QString> Almacen(int clave) const;

private:
    std::array<QHash<QString, QString>, kGrupos> nombres_;
    QHash<int, QString> almacenes_;
};

}  // namespace provexa::inventario
