#pragma once
// The selection block of the stock report windows, one widget for every form: the year and
// month (or none), warehouse, product and catalogue lists, the group marks (one ticked at a
// time), the existence marks, the order and the existence date. The form reads the filter from
// it, hands it to the report and writes back what the report normalised.

#include <QWidget>
#include <array>

#include "inventory/reports/filtro_stock.h"

class QRadioButton;

namespace provexa::controles {
class sCheck;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::ui {
class Localizar;
}

namespace provexa::inventario {

class FiltroStockWidget : public QWidget {
    Q_OBJECT
public:
    explicit FiltroStockWidget(FormaStock forma, QWidget* padre = nullptr);

    // The fields by their index (0 year, 1 month, 2 warehouse, 3 product, 4 genre, 5 to 14
    // attributes, 15 line, 16 grouper, 17 to 19 lower levels, 20 location, 21 supplier); nullptr
    // for a field the form lacks.
    std::array<controles::sText*, 22> sText1{};
    std::array<controles::sLabel*, 22> sLabel1{};
    std::array<controles::sCheck*, 19> Check2{};
    std::array<controles::sCheck*, 3> Check1{};  // nullptr where the form has no existence marks
    QRadioButton* Option1_0;                     // "Alfabético"
    QRadioButton* Option1_1;                     // "Numérico"
    controles::sText* stextFECHA;
    controles::sLabel* slblFECHA = nullptr;

    FiltroStock Lee() const;
    // The lists, warehouse and existence marks as the report left them.
    void Escribe(const FiltroStock& f);
    QDate FechaExistencia() const;

    // F2 (alphabetic) or F3 (by key) in a field.
    void Busca(int indice, bool porClave);
    ui::Localizar& Buscador();

private:
    void MarcaGrupo(int k);
    void CascadaNiveles();
    void MesCambiado(const QString& mes);
    void EtiquetaFecha(const QDate& fecha);

    FormaStock forma_;
    ui::Localizar* localizar_ = nullptr;
};

}  // namespace provexa::inventario
