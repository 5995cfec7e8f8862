#pragma once
// frmActivo_Clasificacion: the asset classifications as a grid (key, name and the base, usable
// and restorable marks as check boxes, the default mark hidden) with an entry row for a new
// one, a save button and an exit button, over ReglasClasificaciones.

#include <QAbstractTableModel>
#include <QWidget>

#include "assets/reglas_clasificaciones.h"

class QPushButton;
class QTableView;

namespace provexa::activos {

class ModeloClasificaciones : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloClasificaciones(ReglasClasificaciones& reglas, QObject* padre = nullptr);

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int rol) override;
    void sort(int columna, Qt::SortOrder orden) override;

    // The rules changed the rows (fill, delete, a new entry row).
    void Recarga();

signals:
    // The rules moved the cursor (to the entry row, or back to a refused cell).
    void CursorMovido(int fila, int columna);

private:
    ReglasClasificaciones& reglas_;
};

class frmActivo_Clasificacion : public QWidget {
    Q_OBJECT
public:
    explicit frmActivo_Clasificacion(QWidget* padre = nullptr);
    ~frmActivo_Clasificacion() override;

    ReglasClasificaciones& Reglas() { return reglas_; }
    ModeloClasificaciones& Modelo() { return *modelo_; }

    QTableView* FG = nullptr;
    QPushButton* btnGuardar = nullptr;
    QPushButton* btnSalir = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void MueveCursor(int fila, int columna);

    ReglasClasificaciones reglas_;
    ModeloClasificaciones* modelo_ = nullptr;
    bool centrada_ = false;
};

}  // namespace provexa::activos
