#pragma once
// SCancOrdenCOMPRAProd: "Cancelación de Productos de una Orden de COMPRA". The user types an
// order folio, ticks the lines whose pending quantity is cancelled, chooses the department that
// cancels, types its permission code and the reason, and saves (purchasing/cancela_renglones_oc.h).

#include <QWidget>
#include <array>
#include <optional>

#include "purchasing/cancela_renglones_oc.h"

class QLineEdit;
class QRadioButton;
class QTableView;

namespace provexa::controles {
class NewSkin;
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::compras {

class ModeloCancelacionOC;

inline const QString kTituloCancelacionProductos = QStringLiteral("Cancelación de Productos de una Orden de COMPRA");

class SCancOrdenCOMPRAProd : public QWidget {
    Q_OBJECT
public:
    explicit SCancOrdenCOMPRAProd(QWidget* padre = nullptr);

    // Shows the order: its header, every line and the totals of what stays.
    void CargaOrden(const OrdenCancelable& orden);
    // Clears the window (the department chosen stays).
    void Restaura();
    void CalculaTotales();
    // Grabar: false when refused or failed.
    bool Grabar();
    // The folio field's check: an existing order not cancelled is loaded; otherwise the user is
    // told why (a cancelled order also clears the window).
    bool ValidaFolio(long folio);

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText* txtFolioORDEN = nullptr;
    controles::sLabel* lblFechaELAB = nullptr;
    controles::sLabel* lblCotizacion = nullptr;
    controles::sLabel* lblProveedor = nullptr;
    controles::sLabel* lblAlmacen = nullptr;
    controles::sLabel* lblFolioSol = nullptr;
    controles::sLabel* lblFechaSol = nullptr;
    controles::sLabel* lblUsoEn = nullptr;
    controles::sLabel* lblDireccion = nullptr;
    controles::sLabel* lblPersonaSol = nullptr;
    std::array<QRadioButton*, 6> Option1{};  // request type, 1 to 5
    std::array<QRadioButton*, 3> Option2{};  // order type, 1 and 2
    std::array<QRadioButton*, 3> optCancelEn{};
    QLineEdit* txtPassword = nullptr;
    controles::sText* txtMotivo = nullptr;
    controles::sLabel* lblSubTOTAL = nullptr;
    controles::sLabel* lblImpuesto = nullptr;
    controles::sLabel* lblTOTAL = nullptr;
    QTableView* FG = nullptr;
    ModeloCancelacionOC* modelo = nullptr;
    controles::sButton* btnGrabar = nullptr;
    controles::sButton* btnSALIR = nullptr;

private:
    std::optional<DepartamentoCancelacion> Departamento() const;

    std::optional<OrdenCancelable> orden_;
    bool totalesExceden_ = false;
};

void RegistraSCancOrdenCOMPRAProd();

}  // namespace provexa::compras
