#pragma once
// The printout windows of the small catalogues: the order (numeric or alphabetic), a key-list
// field ("1,3,5-12") and, for origins and destinations and warehouses, a search that adds a key
// to the list (button, F2 alphabetic, F3 numeric); frmCatTipoEntradaSalida has one list per kind.
// Imprimir prints and shows back the lists as the printout read them.

#include <QWidget>
#include <functional>

#include "catalogs/impresion_almacen.h"
#include "ui/busqueda.h"

class QPushButton;
class QRadioButton;

namespace provexa::controles {
class sButton;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::catalogos {

// The list after a key chosen in the search: the key alone when the list is empty, else the
// list, "," and the key.
QString AgregaClaveALista(const QString& lista, const QString& clave);

class FrmCatImpresionBase : public QWidget {
    Q_OBJECT
public:
    explicit FrmCatImpresionBase(QWidget* padre = nullptr);

    QRadioButton* Option1_1 = nullptr;  // "Numérico"
    QRadioButton* Option1_2 = nullptr;  // "Alfabético"
    controles::sFrame* Frame1 = nullptr;
    controles::sButton* Imprimir = nullptr;
    controles::sButton* Salir = nullptr;

    // Shows the search dialog and answers the chosen key ("0" or empty: none); tests replace it.
    std::function<QString(const ui::BusquedaCatalogo&)> buscador;

    virtual void ImprimirClick() = 0;

protected:
    // Lays out the order frame, the hint and the buttons below `campos`.
    void Completa(QLayout* campos, bool navegacionOpciones);
    // The search for one list field: F2 alphabetic, F3 numeric, the button as it was.
    void ConBusqueda(controles::sText* campo, QPushButton* boton, ui::BusquedaCatalogo busqueda);
    void BuscaClaveLista(controles::sText* campo, const ui::BusquedaCatalogo& busqueda);
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    struct BusquedaCampo {
        controles::sText* campo;
        ui::BusquedaCatalogo b;
    };
    std::vector<BusquedaCampo> busquedas_;
    bool clasificacion_ = false;
    bool navegacion_ = false;
};

// The seven windows of one catalogue each.
class FrmCatImpresion : public FrmCatImpresionBase {
    Q_OBJECT
public:
    FrmCatImpresion(const ImpresionCatalogo& catalogo, QWidget* padre = nullptr);

    controles::sText* campo = nullptr;  // objectName from the catalogue (RtxtTIM, RTxtALM ...)
    QPushButton* btnBusca = nullptr;    // only where the catalogue has a search
    ResultadoImpresion ultimo;

    void ImprimirClick() override;

private:
    ImpresionCatalogo c_;
};

class frmCatTipoEntradaSalida : public FrmCatImpresionBase {
    Q_OBJECT
public:
    explicit frmCatTipoEntradaSalida(QWidget* padre = nullptr);

    controles::sText* RTxtENTRADAS = nullptr;
    controles::sText* rtxtSALIDAS = nullptr;
    QPushButton* btnBuscaENT = nullptr;
    QPushButton* btnBuscaSAL = nullptr;
    ResultadoImpresion ultimo;

    void ImprimirClick() override;
};

}  // namespace provexa::catalogos
