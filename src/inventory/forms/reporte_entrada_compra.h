#pragma once
// ReporteEntradaCompra, "Reporte de Entradas Por Compra": the status, the date range, the lists of
// folios, suppliers, products and warehouses and the order of the purchase receipts report; the
// report itself is the receipts' rules (reporte_entradas).

#include <QWidget>
#include <array>

#include "inventory/receipts/reporte_entradas.h"

class QCheckBox;
class QRadioButton;

namespace provexa::controles {
class sButton;
class sText;
}  // namespace provexa::controles

namespace provexa::ui {
class Localizar;
}

namespace provexa::entradas {

class ReporteEntradaCompra : public QWidget {
    Q_OBJECT
public:
    explicit ReporteEntradaCompra(QWidget* padre = nullptr);

    std::array<QRadioButton*, 3> optEstatus{};  // "Procesados", "Eliminados", "Sin Procesar"
    std::array<controles::sText*, 6> sText1{};  // folios, from, to, suppliers, products, warehouses
    QCheckBox* sCheck1 = nullptr;               // "Detallado", always ticked
    std::array<QRadioButton*, 5> Option1{};     // the order
    controles::sButton* IMPRIMIR = nullptr;
    controles::sButton* SALIR = nullptr;

    // What the fields hold.
    FiltroReporteEntradas Filtro() const;
    // "Imprimir": the report, the lists written back as applied.
    void Imprime();
    // F2 / F3 in the supplier (3) or product (4) field.
    void Busca(int campo, bool porClave);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ValidaFecha(int campo, const QVariant& valor, bool* cancelar);
    ui::Localizar& Buscador();

    ui::Localizar* localizar_ = nullptr;
    bool saltaUna_ = false;  // a search dialog was shown: the next focus check is skipped
};

}  // namespace provexa::entradas
