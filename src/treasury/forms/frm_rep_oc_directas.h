#pragma once
// The lists of direct-delivery orders and their payment requests: frmRepOCDirectasSolicPago
// (marked orders, with "Seleccionar" to choose the rows to print in
// frmRepOCDirectasSolicPagoSeleccionar) and frmRepOCDirectasLibSinSolPago (released orders
// without a mark). Each is a period of two dates and the purchase-order reports' frame.

#include <QDialog>
#include <optional>
#include <vector>

#include "purchasing/forms/forma_reporte_ordenes.h"
#include "treasury/solicitudes_pago/reportes_solicitud_pago.h"

class QTableWidget;
class QTableWidgetItem;

namespace provexa::controles {
class sButton;
class sCheck;
class sText;
}  // namespace provexa::controles

namespace provexa::solicitudes_pago {

// The two windows differ in their list and in the selection box of the first.
class FormaOCDirectas : public compras::FormaReporteOrdenes {
    Q_OBJECT
public:
    controles::sText* txtFechaINI = nullptr;
    controles::sText* txtFechaFIN = nullptr;
    controles::sCheck* chkSeleccionar = nullptr;  // the first window's only

protected:
    FormaOCDirectas(const QString& nombre, const QString& titulo, bool seleccionar, QWidget* padre);
    // The rows of the period; false when there are none (told) or the read failed (reported).
    bool Filas(const CondicionSQL& consulta, std::vector<FilaOCDirecta>& filas);
};

class frmRepOCDirectasSolicPago : public FormaOCDirectas {
    Q_OBJECT
public:
    explicit frmRepOCDirectasSolicPago(QWidget* padre = nullptr);

protected:
    void Imprime() override;
};

class frmRepOCDirectasLibSinSolPago : public FormaOCDirectas {
    Q_OBJECT
public:
    explicit frmRepOCDirectasLibSinSolPago(QWidget* padre = nullptr);

protected:
    void Imprime() override;
};

// "Seleccionar": the marked orders with a tick each; Aceptar prints the ticked ones from what
// the grid shows and closes.
class frmRepOCDirectasSolicPagoSeleccionar : public QDialog {
    Q_OBJECT
public:
    frmRepOCDirectasSolicPagoSeleccionar(const std::vector<FilaOCDirecta>& filas, const QDate& inicial,
                                         const QDate& final_, QWidget* padre = nullptr);

    QTableWidget* fgDatos = nullptr;
    controles::sButton* btnAceptar = nullptr;
    int Impresas() const { return impresas_; }
    // The exact total of the printed orders; nothing when it does not fit the money type.
    std::optional<Moneda> TotalImpreso() const { return total_; }

    void Aceptar();
    // A tick on an order whose amount does not fit is taken back with the order's message.
    void RevisaMarca(QTableWidgetItem* item);

private:
    QDate inicial_, final_;
    int impresas_ = 0;
    std::optional<Moneda> total_ = Moneda();
};

void RegistraFormasOCDirectas();

}  // namespace provexa::solicitudes_pago
