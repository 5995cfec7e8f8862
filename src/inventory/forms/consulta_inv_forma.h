#pragma once
// ConsultaINV, "Consulta de Existencias y Movimientos": one product at a time, found by its
// code (or its supplier's code), a search, or the toolbar's moves in code order; its
// purchases, its purchases by supplier as a tree and its inventory month by month, and "VER
// KARDEX". The window only shows what the enquiry rules give; a product is loaded by an
// explicit action (Enter in the code field, a search, a toolbar move).

#include <QStringList>
#include <QWidget>
#include <array>

#include "inventory/reports/consulta_inv.h"

class QComboBox;
class QTableWidget;
class QTreeWidget;
class QVBoxLayout;

namespace provexa::controles {
class NewSkin;
class sButton;
class sLabel;
class sTabStrip;
class sText;
}  // namespace provexa::controles

namespace provexa::ui {
class BtnBarra;
class Localizar;
}  // namespace provexa::ui

namespace provexa::inventario {

class ConsultaINV : public QWidget {
    Q_OBJECT
public:
    explicit ConsultaINV(QWidget* padre = nullptr);

    controles::NewSkin* NewSkin1;
    controles::sText* rtxtbox1;
    std::array<controles::sLabel*, 6> sLabel1{};
    std::array<controles::sText*, 8> sText3{};
    ui::BtnBarra* BtnBarra1;
    controles::sButton* SBOTON1;
    controles::sTabStrip* sTab1;
    QComboBox* Combo1;  // year of the inventory
    QComboBox* Combo2;  // year of the purchases
    QTableWidget* FG0;
    QTableWidget* Fg;
    QTreeWidget* Fg2;

    // The code typed, as Enter in the code field loads it.
    void CargaTecleado();
    void Navega(Navegacion n);
    void LocalizaProducto();
    void VerKardex();
    const QString& Actual() const { return actual_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The window built in steps, top to bottom.
    void ConstruyeProducto(QVBoxLayout* capa);
    void ConstruyeCostos(QVBoxLayout* capa);
    void ConstruyeBarra(QVBoxLayout* capa);
    void ConstruyePaneles(QVBoxLayout* capa);
    QWidget* PanelCompras(const QStringList& meses);
    QWidget* PanelProveedores();
    QWidget* PanelInventario(const QStringList& meses);
    void PintaRejillas();
    void Conecta();
    void LimpiaConsulta();
    void Muestra(const QString& codigo);
    void LlenaArbol(const std::vector<FilaArbol>& filas);

    QString actual_;
    bool salidaConTab_ = false;  // the code field was left with Tab or Shift+Tab
    ui::Localizar* localizar_ = nullptr;
};

}  // namespace provexa::inventario
