#pragma once
// "Relación de REQUISICIONES AL ALMACEN": the filter window of the requisition listing. The
// lists (directions, departments, destinations, warehouses, products, folios, requisition
// numbers; F3 opens a list's catalogue), the period, the status, the grouping, the order and the
// detail box; "Imprimir" hands the filter to the listing and shows the lists as it applied them.

#include <array>

#include "inventory/forms/campos_listado.h"
#include "inventory/forms/ventana_filtro_listado.h"
#include "inventory/listings/listado_stock.h"

class QAbstractButton;
class QCheckBox;
class QLabel;

namespace provexa::listados {

class FrmImprimeRequisiciones : public VentanaFiltroListado {
    Q_OBJECT
public:
    explicit FrmImprimeRequisiciones(QWidget* padre = nullptr);

    // 0 departments, 1 directions, 2 destinations, 3 warehouses, 4 folios, 5 and 6 the period,
    // 7 products, 8 requisition numbers.
    std::array<controles::sText*, 9> sText1{};
    std::array<QLabel*, 9> Label1{};  // the labels of the fields with a catalogue
    QCheckBox* Check2 = nullptr;  // "Detalle de Productos"

    FiltroListado Filtro() const;
    void Imprime();
    // The catalogue of a list field (nothing for a field without one).
    void Selecciona(int campo);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::vector<ListaDeFiltro> Listas() const;
    void CambiaDetalle();
    // The buttons of the group of `b`, each grey, the selected one `seleccion`'s colour.
    void PintaGrupo(QAbstractButton* b, const QColor& seleccion);
};

namespace textos {
inline const QString kTituloListadoRq = QStringLiteral("Relación de REQUISICIONES AL ALMACEN");
}

}  // namespace provexa::listados
