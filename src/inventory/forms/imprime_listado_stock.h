#pragma once
// The filter windows of the listings of other entries and exits ("Verificador de Otras
// Entradas/Salidas") and of requisition returns ("Relación de DEVOLUCION de REQUISICIONES"):
// one layout, the period, the kinds, the lists (F3 opens each list's catalogue), the status,
// the grouping, the order and the detail box; "Imprimir" hands the filter to the listing.

#include <array>

#include "inventory/forms/campos_listado.h"
#include "inventory/forms/ventana_filtro_listado.h"
#include "inventory/listings/listado_stock.h"

class QCheckBox;
class QLabel;

namespace provexa::listados {

enum class VarianteListado { EntradasSalidas, Devoluciones };

class FrmImprimeListadoStock : public VentanaFiltroListado {
    Q_OBJECT
public:
    explicit FrmImprimeListadoStock(VarianteListado variante, QWidget* padre = nullptr);

    // 0 entry types, 1 exit types, 2 origins/destinations, 3 warehouses, 4 folios, 5 and 6 the
    // period, 7 products.
    std::array<controles::sText*, 8> sText1{};
    std::array<QLabel*, 5> Label1{};
    std::array<QCheckBox*, 3> Check2{};  // "Entradas", "Salidas", "Detalle de Productos"

    FiltroListado Filtro() const;
    void Imprime();
    // F3 in a list field: the catalogue of that list; the chosen key is appended.
    void Selecciona(int campo);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::vector<ListaDeFiltro> Listas() const;
    void Pinta(QWidget* w, const char* color);
    void PintaOpciones(const std::array<QRadioButton*, 6>& grupo);
    void CambiaCheck(int i);

    VarianteListado variante_;
};

}  // namespace provexa::listados
