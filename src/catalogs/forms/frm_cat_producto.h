#pragma once
// frmcatproducto, "Imprimir Catalogo Productos": the window of the printed product catalogue.
// It holds the product list, the eight criteria (each switched on by its box, with its search),
// the order, the data to include and the grouping; Imprimir hands them to the report and shows
// back the criteria lists as the report read them. The product and type lists are rebuilt
// as "," "-" and Enter are typed.

#include <QWidget>
#include <array>

#include "catalogs/impresion_productos.h"

class QGridLayout;
class QRadioButton;

namespace provexa::controles {
class NewSkin;
class sButton;
class sCheck;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::ui {
class Localizar;
class LocalizarProd;
}  // namespace provexa::ui

namespace provexa::catalogos {

class FrmCatProducto : public QWidget {
    Q_OBJECT
public:
    explicit FrmCatProducto(QWidget* padre = nullptr);

    controles::NewSkin* NewSkin1;
    controles::sText* sTxtCLI;
    controles::sButton* btnBuscaCLI;
    // The eight criteria in the order supplier, location, grouper, levels 1 to 4, type.
    std::array<controles::sCheck*, kCriterios> chk;
    std::array<controles::sText*, kCriterios> txt;
    std::array<controles::sButton*, kCriterios> btnBusca;
    std::array<controles::sLabel*, kCriterios> lbl;
    // The grouping options: [0] "Sin Agrupar", [1 + criterion] the criterion's.
    std::array<QRadioButton*, kCriterios + 1> opcAgrupar;
    QRadioButton* Option1_1;   // "Numérico"
    QRadioButton* Option1_2;   // "Alfabético"
    QRadioButton* optDatos_0;  // "Básicos"
    QRadioButton* optDatos_1;  // "Todos"
    controles::sButton* Imprimir;
    controles::sButton* SALIR;

    void ImprimirClick();
    // The search of a criterion (or of the product list, -1); `porClave` as F3.
    void Busca(int criterio, bool porClave);

    // The form's own search dialogs, created on first use.
    ui::Localizar& Buscador();
    ui::LocalizarProd& BuscadorProductos();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The window's build, from the top: the product list, the criteria, the three option
    // frames; then the connections and the levels in use.
    QGridLayout* ConstruyeProductos();
    controles::sFrame* ConstruyeSeleccion();
    void ConstruyeCriterio(QGridLayout* rejilla, int i, const QString& etiqueta);
    controles::sFrame* ConstruyeOrden();
    controles::sFrame* ConstruyeDatos();
    controles::sFrame* ConstruyeAgrupar();
    void Conecta();
    void MuestraNivelesEnUso();

    void CasillaCambiada(int criterio);
    // False (after the message, with the criterion switched off) when a level field is used
    // before the levels above it.
    bool RevisaNivelesSuperiores(int criterio);
    void TeclaLista(controles::sText* campo, int* tecla, bool codigos);
    void AgregaClave(controles::sText* campo, const QString& clave);

    ui::Localizar* localizar_ = nullptr;
    ui::LocalizarProd* localizarProd_ = nullptr;
};

}  // namespace provexa::catalogos
