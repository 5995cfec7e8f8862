#pragma once
// frmADEFAS_Cuentas, "Cuentas ADEFAS": the map from each supplier account of the previous year
// with unpaid documents to this year's prior-year obligations account. Opening completes the map
// from the previous year's database; the user types the ADEFAS account level by level; Guardar
// checks that each one is a posting account and stores the changed rows.

#include <QHeaderView>
#include <QTableView>
#include <QWidget>
#include <memory>

class QLabel;

namespace provexa {

namespace controles {
class sButton;
}  // namespace controles
namespace ui {
class ActivacionVentana;
}  // namespace ui

class ModeloCuentasADEFAS;

// Two heading rows: the group ("Cuentas", "ADEFAS") merged over its columns, and the level.
class EncabezadoCuentasADEFAS : public QHeaderView {
    Q_OBJECT
public:
    explicit EncabezadoCuentasADEFAS(QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* p, const QRect& r, int seccion) const override;
};

class frmADEFAS_Cuentas : public QWidget {
    Q_OBJECT
public:
    explicit frmADEFAS_Cuentas(QWidget* padre = nullptr);
    ~frmADEFAS_Cuentas() override;

    // Completes the map from the previous year's database and fills the grid.
    void CargarCuentas();
    // Stores the ADEFAS accounts; true when stored (the window then closes).
    bool Guardar();
    // Moves the grid's cursor as the user would (the checks of leaving a cell run).
    void MueveA(int fila, int columna);

    ModeloCuentasADEFAS* Modelo() const { return modelo_; }

    QTableView* fgCuentas = nullptr;
    QLabel* lblCuentaA = nullptr;
    controles::sButton* btnGUARDAR = nullptr;
    controles::sButton* btnCERRAR = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The opening's checks; false when the window closes.
    bool Verifica(bool alAbrir);
    void Abre();
    void AlMoverCursor(const QModelIndex& actual, const QModelIndex& anterior);
    void MuestraNombre(const QString& cuenta);

    ModeloCuentasADEFAS* modelo_ = nullptr;
    std::unique_ptr<ui::ActivacionVentana> activacion_;
    bool cargando_ = true;
    bool mostrada_ = false;
    bool cerrando_ = false;
    bool moviendo_ = false;
};

}  // namespace provexa
