#pragma once
// The frame of the stock report windows: the title skin, the selection block, the form's own
// options, "Imprimir" and "Salir". A form adds its options and says how it prints; the frame
// reads the block, runs the report with the busy pointer and writes back what it normalised.

#include <QWidget>

#include "inventory/forms/filtro_stock_widget.h"
#include "inventory/reports/impresion_stock.h"

class QBoxLayout;

namespace provexa::controles {
class NewSkin;
class sButton;
}  // namespace provexa::controles

namespace provexa::inventario {

class FormaReporteStock : public QWidget {
    Q_OBJECT
public:
    FormaReporteStock(FormaStock forma, const QString& nombre, const QString& titulo, QWidget* padre = nullptr);

    controles::NewSkin* NewSkin1;
    FiltroStockWidget* Filtro;
    controles::sButton* IMPRIMIR;
    controles::sButton* SALIR;

    void ImprimirClick();

protected:
    // Where a form places its own option frames.
    QBoxLayout* Opciones() const { return opciones_; }
    virtual ResultadoReporteStock Imprime(FiltroStock& f, const QDate& fecha) = 0;
    void closeEvent(QCloseEvent* e) override;

private:
    QBoxLayout* opciones_;
};

}  // namespace provexa::inventario
