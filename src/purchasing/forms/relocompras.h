#pragma once
// RelOCompras: "Relación de Órdenes de Compra Liberadas", the released orders of a period and a
// window of the time of day, listed, located (RelOComprasLocalizar), printed, and reprinted by
// a double-click through the reprint hook, which the order reprint window provides.

#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "purchasing/relacion_ordenes_liberadas.h"

class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace provexa::controles {
class NewSkin;
class sButton;
class sCheck;
class sLabel;
class sText;
}  // namespace provexa::controles
namespace provexa::ui {
class ActivacionVentana;
}

namespace provexa::compras {

inline const QString kTituloRelacionLiberadas = QStringLiteral("Relación de Órdenes de Compra Liberadas");

class RelOCompras : public QWidget {
    Q_OBJECT
public:
    explicit RelOCompras(QWidget* padre = nullptr);
    ~RelOCompras() override;

    // What the filter fields hold.
    FiltroRelacionOC Filtro() const;
    // Procesar: fills the list; false when nothing was listed.
    bool Procesar();
    // Moves the grid to the first row of the supplier (kind 1) or order folio (kind 2).
    bool BuscaEnRelacion(int tipo, long valor);
    void Localizar();
    void Imprimir();
    // Double-click: hands the current row's order folio to the reprint hook.
    void ReimprimeOrden();

    // The reprint of an order by its folio.
    std::function<void(long folio)> ReimprimeOC;
    // The locator dialog (tests answer it): the search kind and value; kind 0 for none, -1 when
    // it was cancelled.
    std::function<std::pair<int, long>()> PideBusqueda;

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText* txtFechaINI = nullptr;
    controles::sText* txtFechaFIN = nullptr;
    controles::sText* txtHoraINI = nullptr;
    controles::sText* txtHoraFIN = nullptr;
    controles::sText* txtProv = nullptr;
    controles::sText* txtAlmacen = nullptr;
    controles::sLabel* lblNomProv = nullptr;
    controles::sLabel* lblAlmacen = nullptr;
    controles::sCheck* chkCargo = nullptr;
    controles::sLabel* lblSolicitudes = nullptr;
    QTableView* FG = nullptr;
    QStandardItemModel* modelo = nullptr;
    controles::sButton* btnPROCESAR = nullptr;
    controles::sButton* BtnLOCALIZAR = nullptr;
    controles::sButton* btnIMPRIMIR = nullptr;
    controles::sButton* btnSALIR = nullptr;

private:
    void MuestraFilas();
    void ResaltaFila(int anterior, int actual);

    std::vector<FilaRelacionOC> filas_;
    int buscarTipo_ = 0;
    long buscarValor_ = 0;
    bool cargando_ = false;
    std::unique_ptr<ui::ActivacionVentana> activacion_;
};

// RelOComprasLocalizar: what to look for, a supplier key or an order folio.
class RelOComprasLocalizar : public QDialog {
    Q_OBJECT
public:
    explicit RelOComprasLocalizar(QWidget* padre = nullptr);
    // Kind 1 supplier, 2 order folio, 0 none, -1 cancelled; and the value typed.
    int tipo = 0;
    long valor = 0;

    controles::sText* stxtFOLIO = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    controles::sButton* btnACEPTAR = nullptr;
    controles::sButton* btnCANCELAR = nullptr;

private:
    void Elige(int i);
};

void RegistraRelOCompras();

// The reprint of an order by its folio that every new RelOCompras takes as its ReimprimeOC; the
// order reprint window sets it when it registers. Empty: a double-click does nothing.
std::function<void(long folio)>& ReimpresionOCPorOmision();

}  // namespace provexa::compras
