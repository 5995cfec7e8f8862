#pragma once
// The group-break engine of the purchasing listings. The rows come sorted by their group keys
// (outermost level first) and by order folio within the innermost group; each row names its
// keys, its order folio and the amount it adds. The engine keeps, per level, the open group with
// the row that opened it, its count of orders and the exact sum of its amounts, and the same for
// the whole run:
//   - a key that differs from the one held at a level closes the open groups from the innermost
//     up to that level (each told to print its line or subtotal) and opens new ones from that
//     level inwards (each told to print its heading);
//   - a level may ask for a page break before each of its groups but the first; however many
//     levels open at one row, the page breaks once;
//   - key 0 is a key like any other (orders without a direction form their own group);
//   - an order counts once in a group for every change of folio within it, so an order whose
//     lines are consecutive counts once wherever the group breaks fall.

#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/valores.h"

namespace provexa::compras {

// `Fila` is what the report keeps of the row that opens a group (its texts and keys).
template <typename Fila>
class CorteControl {
public:
    struct Grupo {
        QVariant clave;
        Fila fila{};           // the row that opened the group
        int ordenes = 0;
        // The exact sum of the group's amounts; none once it leaves the money type.
        TotalExacto suma;
        std::optional<Moneda> Importe() const { return suma.Valor(); }
        int indice = -1;       // 0 for the first group of its level in the run
        long ultimoFolio = 0;
        bool conFolio = false;
    };
    struct Nivel {
        bool saltoPagina = false;  // a page break before each of its groups but the first
        std::function<void(const Grupo&)> encabezado;
        std::function<void(const Grupo&)> cierre;
    };

    // `salto` breaks the page (the report printer's SaltoPagina).
    CorteControl(std::vector<Nivel> niveles, std::function<void()> salto)
        : niveles_(std::move(niveles)), grupos_(niveles_.size()), salto_(std::move(salto))
    {
    }

    // One row: `claves` holds one key per level, outermost first.
    // An unknown amount (none) leaves the sums of its groups unknown.
    void Renglon(const QVariantList& claves, const Fila& fila, long folio, const std::optional<Moneda>& importe)
    {
        size_t cambia = niveles_.size();
        for (size_t i = 0; i < niveles_.size(); ++i)
            if (!abiertos_ || claves.value(int(i)) != grupos_[i].clave) {
                cambia = i;
                break;
            }
        if (cambia < niveles_.size()) {
            if (abiertos_) Cierra(cambia);
            bool salta = false;
            for (size_t i = cambia; i < niveles_.size(); ++i) {
                const int indice = grupos_[i].indice + 1;
                grupos_[i] = Grupo{};
                grupos_[i].clave = claves.value(int(i));
                grupos_[i].fila = fila;
                grupos_[i].indice = indice;
                salta = salta || (niveles_[i].saltoPagina && indice > 0);
            }
            if (salta && salto_) salto_();
            for (size_t i = cambia; i < niveles_.size(); ++i)
                if (niveles_[i].encabezado) niveles_[i].encabezado(grupos_[i]);
            abiertos_ = true;
        }
        for (Grupo& g : grupos_) Suma(g, folio, importe);
        Suma(total_, folio, importe);
    }

    // After the last row: the open groups closed from the innermost outwards.
    void Termina()
    {
        if (abiertos_) Cierra(0);
        abiertos_ = false;
    }

    const Grupo& Total() const { return total_; }
    // The group open (or last closed) at a level.
    const Grupo& Abierto(size_t nivel) const { return grupos_[nivel]; }

private:
    static void Suma(Grupo& g, long folio, const std::optional<Moneda>& importe)
    {
        if (!g.conFolio || folio != g.ultimoFolio) {
            ++g.ordenes;
            g.ultimoFolio = folio;
            g.conFolio = true;
        }
        g.suma.Agrega(importe);
    }

    void Cierra(size_t hasta)
    {
        for (size_t i = niveles_.size(); i-- > hasta;)
            if (niveles_[i].cierre) niveles_[i].cierre(grupos_[i]);
    }

    std::vector<Nivel> niveles_;
    std::vector<Grupo> grupos_;
    Grupo total_;
    std::function<void()> salto_;
    bool abiertos_ = false;
};

}  // namespace provexa::compras
