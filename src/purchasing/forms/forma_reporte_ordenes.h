#pragma once
// The frame of the purchase-order report windows: the banner, the Imprimir and Salir buttons,
// the running flag that makes a click on Imprimir while a report runs do nothing, and the help
// line cleared when the window closes. Each window adds its filters and its print run.

#include <QDate>
#include <QWidget>

class QBoxLayout;
class QVBoxLayout;

namespace provexa::controles {
class NewSkin;
class sButton;
class sText;
}  // namespace provexa::controles

namespace provexa::compras {

class FormaReporteOrdenes : public QWidget {
    Q_OBJECT
public:
    FormaReporteOrdenes(const QString& nombre, const QString& titulo, QWidget* padre = nullptr);

    // Imprimir: the window's print run, unless one is running.
    void Imprimir();
    bool Imprimiendo = false;

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sButton* btnImprimir = nullptr;
    controles::sButton* btnSalir = nullptr;

protected:
    virtual void Imprime() = 0;
    void closeEvent(QCloseEvent* e) override;

    // A date field named `nombre` with its caption, placed in `fila`, holding today.
    controles::sText* CampoFecha(QWidget* padre, QBoxLayout* fila, const QString& etiqueta, const QString& nombre,
                                 const QString& ayuda = {});
    // The frame "FECHA" of a period, "del" txtFechaINI and "al" txtFechaFIN (both today, with
    // their help lines), added to the window; returns its row for what a window adds to it.
    QBoxLayout* CamposPeriodo(controles::sText*& inicial, controles::sText*& final_);
    // The buttons, named as the window names them, at the foot of the window.
    void AgregaBotones(const QString& imprimir, const QString& salir);

    QVBoxLayout* raiz_ = nullptr;
};

// Registers the purchase-order report windows in the form registry.
void RegistraFormasReportesOrdenes();

}  // namespace provexa::compras
