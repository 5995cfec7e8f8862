#pragma once
// The treasury's listing report windows: frmReporteCheques ("Reporte de cheques"),
// frmReporteSaldos ("Reporte de saldos") and frmReporteAntiguedad ("Reporte de antigüedad de
// saldos"). Each filters by the levels of the supplier account ("PROVEEDOR"), built from the
// account mask when it opens; Esc on Salir goes to Imprimir and Esc on Imprimir to the first
// supplier box.

#include <QList>

#include "purchasing/forms/forma_reporte_ordenes.h"

class QLabel;
class QRadioButton;

namespace provexa::controles {
class sButton;
class sText;
}  // namespace provexa::controles

namespace provexa::reportes_tesoreria {

class FormaReporteTesoreria : public compras::FormaReporteOrdenes {
    Q_OBJECT
public:
    QList<controles::sText*> sTxtCuenta;  // supplier levels
    QList<QLabel*> lblCuenta;

    QStringList NivelesProveedor() const;

protected:
    FormaReporteTesoreria(const QString& nombre, const QString& titulo, QWidget* padre);
    // The frame "PROVEEDOR" with its level boxes, added to `fila`.
    void AgregaProveedor(QBoxLayout* fila);
    // The buttons, then the level boxes from the account mask (or its message). `bancos` are
    // built too when given, after the supplier's.
    void Termina(QList<controles::sText*>* bancos = nullptr, QList<QLabel*>* lblBancos = nullptr);
    bool eventFilter(QObject* o, QEvent* e) override;
    QRadioButton* Opcion(const QString& nombre, const QString& texto, QBoxLayout* fila);
};

class frmReporteCheques : public FormaReporteTesoreria {
    Q_OBJECT
public:
    explicit frmReporteCheques(QWidget* padre = nullptr);

    QRadioButton* optResumen = nullptr;
    QRadioButton* optDetalle = nullptr;
    QRadioButton* optFacturas = nullptr;
    QList<controles::sText*> txtBanco;
    QList<QLabel*> lblBanco;
    controles::sText* txtFechaINI = nullptr;
    controles::sText* txtFechaFIN = nullptr;
    controles::sText* txtOrdenCompra = nullptr;
    controles::sText* txtReciboOficial = nullptr;

protected:
    void Imprime() override;
};

class frmReporteSaldos : public FormaReporteTesoreria {
    Q_OBJECT
public:
    explicit frmReporteSaldos(QWidget* padre = nullptr);

    QRadioButton* optResumen = nullptr;
    QRadioButton* optDetalle = nullptr;

protected:
    void Imprime() override;
};

class frmReporteAntiguedad : public FormaReporteTesoreria {
    Q_OBJECT
public:
    explicit frmReporteAntiguedad(QWidget* padre = nullptr);

    controles::sText* txtFecha = nullptr;
    QList<controles::sText*> txtVencimientos;  // "txtVencimientos(0)" to "(2)"

protected:
    void Imprime() override;
};

void RegistraFormasReportesTesoreria();

}  // namespace provexa::reportes_tesoreria
