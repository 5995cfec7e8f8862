#pragma once
// frmActivo_Bodega: the assets in storage as a grid, the return of one to the warehouse and the
// report of the list, over the storage rules.

#include <QAbstractTableModel>
#include <QWidget>
#include <vector>

#include "assets/bodega_activos.h"

class QTableView;

namespace provexa::controles {
class sButton;
class sCheck;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::activos {

class ModeloBodega : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;

    void Pon(std::vector<FilaBodega> filas);
    const std::vector<FilaBodega>& Filas() const { return filas_; }
    bool Tiene(int32_t clave) const;

private:
    std::vector<FilaBodega> filas_;
};

class frmActivo_Bodega : public QWidget {
    Q_OBJECT
public:
    explicit frmActivo_Bodega(QWidget* padre = nullptr);
    ~frmActivo_Bodega() override;

    controles::sText* txtClave = nullptr;
    controles::sLabel* lblDescripcion = nullptr;
    controles::sCheck* chkEnviar = nullptr;
    QTableView* FG = nullptr;
    controles::sButton* btnModificar = nullptr;
    controles::sButton* btnImprimir = nullptr;
    controles::sButton* btnSalir = nullptr;

    ModeloBodega& Modelo() { return *modelo_; }

    void Llena();
    // A double-click on the grid's row.
    void EligeFila(int fila);
    void CambiaClave();
    void Regresa();
    void Imprime();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Reinicia();

    ModeloBodega* modelo_ = nullptr;
    bool centrada_ = false;
};

}  // namespace provexa::activos
