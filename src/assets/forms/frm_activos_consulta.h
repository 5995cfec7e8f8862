#pragma once
// frmActivos_Consulta: the asset query window. Filter boxes that enable their fields, the
// result grid with its total, the printed report and the CSV export of the same filters.

#include <QAbstractTableModel>
#include <QList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "assets/consulta_activos.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace provexa::controles {
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::activos {

// The result rows on the grid: 15 columns, the amount "0" on a repeated asset.
class ModeloConsultaActivos : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& = {}) const override { return int(filas_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 15; }
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    void Pon(std::vector<FilaConsultaActivo> filas);
    const std::vector<FilaConsultaActivo>& Filas() const { return filas_; }

private:
    std::vector<FilaConsultaActivo> filas_;
};

class frmActivos_Consulta : public QWidget {
    Q_OBJECT
public:
    explicit frmActivos_Consulta(QWidget* padre = nullptr);
    ~frmActivos_Consulta() override;

    using C = CasillaConsultaActivos;
    // The box of each filter, by CasillaConsultaActivos.
    std::array<QCheckBox*, kCasillasConsultaActivos> chk{};
    // txtDato(0) group, (1) subgroup, (2) description, (3)/(4) dates, (5)/(6) capture dates,
    // (7) employee, (8) location, (9) the serial / brand / model text.
    std::array<controles::sText*, 10> txtDato{};
    controles::sText* txtDireccion = nullptr;
    controles::sText* txtDepartamento = nullptr;
    controles::sText* txtClasificacion = nullptr;
    controles::sText* txtEliminados = nullptr;
    // The account: one box, or one per level with the accounting link.
    controles::sText* txtCuenta = nullptr;
    QList<controles::sText*> txtNivel;
    QLabel* lblNombreCuenta = nullptr;
    QLabel* lblF3 = nullptr;
    QLabel* lblTotal = nullptr;
    QTableView* FG = nullptr;
    QPushButton* cmdGenerar = nullptr;
    QPushButton* cmdImprimir = nullptr;
    QPushButton* cmdExportar = nullptr;
    QPushButton* cmdSalir = nullptr;
    QProgressBar* pbExportar = nullptr;

    ModeloConsultaActivos& Modelo() { return modelo_; }
    const CasillasConsultaActivos& Casillas() const { return casillas_; }
    const InstantaneaConsultaActivos& Instantanea() const { return instantanea_; }

    // The save dialog of the export (title, filter): the chosen file, nothing when cancelled;
    // and what opens the written file. Tests replace both.
    std::function<std::optional<QString>(const QString&, const QString&)> ElegirArchivo;
    std::function<void(const QString&)> AbrirArchivo;

    // The filters as the fields stand.
    FiltrosConsultaActivos Filtros() const;
    void Genera();
    void Imprime();
    // The export (the window's Municipio).
    void Municipio();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Builds the window: the filters, the grid, the total and the buttons, and what they do.
    void CreaControles();
    void CreaCasillas();
    void CreaCampos();
    void ColocaFiltrosArriba(QGridLayout* filtros);
    void ColocaFiltrosAbajo(QGridLayout* filtros);
    void CreaLista(QVBoxLayout* raiz);
    void CreaPie(QVBoxLayout* raiz);
    void ConectaBotones();
    void ConectaCampos();
    void PreparaCuentas();
    void CambiaCasilla(C c, bool marcada);
    void Refleja();
    void DesactivaSalidas();
    void CambioNivel(int indice);
    controles::sText* CampoDe(C c) const;
    QString Cuenta() const;

    CasillasConsultaActivos casillas_;
    ModeloConsultaActivos modelo_;
    InstantaneaConsultaActivos instantanea_;
    QWidget* nivelesCuenta_ = nullptr;
    bool enlace_ = false;
    bool reflejando_ = false;
    bool consultado_ = false;
};

}  // namespace provexa::activos
