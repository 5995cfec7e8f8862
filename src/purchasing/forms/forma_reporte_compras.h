#pragma once
// The purchasing report windows: twelve small forms of one frame, each a date range plus the
// filters its report reads (request-type boxes, a page-break box, direction and departments,
// account and cost-centre levels, a product range, a warehouse, a number of suppliers). Which
// filters a form carries is data (DefinicionReporteCompras); its print run is registered by
// the form's name and reads the fields through the accessors below.

#include <QDate>
#include <QList>
#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

#include "core/condiciones.h"
#include "purchasing/corrida_reporte_compras.h"
#include "purchasing/filtros_reportes_compras.h"

class QGridLayout;
class QLabel;
class QRadioButton;
class QVBoxLayout;

namespace provexa::controles {
class NewSkin;
class sButton;
class sCheck;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::ui {
class ActivacionVentana;
class LocalizarProd;
}  // namespace provexa::ui

namespace provexa::compras {

enum class FechasDeOmision { Hoy, Mes, Anio };

// What one form carries.
struct DefinicionReporteCompras {
    const char* nombre;
    const char* titulo;
    FechasDeOmision fechas = FechasDeOmision::Hoy;
    bool tipos = false;            // the five request-type boxes
    bool nombresTipos = false;     // their captions from the company's type names
    bool escCierra = false;        // Esc on type box 1 closes the form
    const char* saltoHoja = nullptr;  // caption of the page-break box, if any
    bool saltoMarcado = false;
    bool imprimeCuentas = false;   // "Imprimir importes por cuenta", with the accounting link
    bool almacen = false;          // txtAlmacen(1)
    bool direccion = false;        // txtClaveDire, all directions when empty
    bool departamentos = false;    // a required direction and a department range
    bool productos = false;        // the product range
    bool numeroProveedores = false;
    bool nivelesCCosto = false;    // cost-centre level boxes
    bool solicitudes = false;      // received requests, with the accounting link
    bool solicitudesSinSC = false; // received requests, without it
    bool activacion = true;        // activation paints the names and focuses Imprimir
    bool saltaActivacion = false;  // one activation after a message is skipped
};

// The twelve forms.
const std::vector<DefinicionReporteCompras>& DefinicionesReportesCompras();
const DefinicionReporteCompras* DefinicionReporteComprasDe(const QString& nombre);

class CampoAlmacenReporte;
class FormaReporteCompras;
// The print run of a form; registered by the form's name.
using ImpresionReporteCompras = std::function<void(FormaReporteCompras&)>;
void RegistraImpresionReporteCompras(const QString& forma, ImpresionReporteCompras impresion);

class FormaReporteCompras : public QWidget {
    Q_OBJECT
public:
    FormaReporteCompras(const DefinicionReporteCompras& def, QWidget* padre = nullptr);
    ~FormaReporteCompras() override;

    const DefinicionReporteCompras& Definicion() const { return def_; }

    // The state the print runs read and set.
    bool Imprimiendo = false;
    bool MensajeMostrado = false;
    RangoDepartamentos Departamentos;  // DeptoInicial, DeptoFinal
    int DeptoInicial() const { return Departamentos.DeptoInicial; }
    int DeptoFinal() const { return Departamentos.DeptoFinal; }
    bool ProductoInicialValido = false;
    bool OmitirValidacion = false;

    // "Imprimir": the form's print run, unless one is running.
    void Imprimir();

    // What the fields hold.
    RangoFechasReporte Fechas() const;
    std::array<bool, 6> Tipos() const;  // boxes 1 to 5
    // The checked types on `columna`; with none checked, the refusal: the message, box 1 checked
    // again and focused, and false.
    bool CondicionTiposElegidos(const QString& columna, CondicionSQL& condicion);
    QStringList NivelesCuenta() const;
    QStringList NivelesCCosto() const;
    // The segment conditions of the cost-centre boxes on a stored cost-centre column.
    CondicionSQL CondicionNivelesCCosto(const QString& columna) const;
    bool SaltoDeHoja() const;
    // Everything the print runs read from the fields, the message mark included.
    CriteriosReporteCompras Criterios();

    // Fields by their names (null where the form has none).
    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText* txtFechaINI = nullptr;
    controles::sText* txtFechaFIN = nullptr;
    std::array<controles::sCheck*, 6> Check1{};
    controles::sCheck* Check2 = nullptr;
    controles::sCheck* chkImprimeCuentas = nullptr;
    controles::sCheck* chkSinDetalle = nullptr;
    controles::sText* txtAlmacen1 = nullptr;  // "txtAlmacen(1)"
    controles::sLabel* lblUsoEn = nullptr;
    controles::sText* txtClaveDire = nullptr;
    controles::sLabel* lblNomTitDire = nullptr;
    controles::sText* txtClaveDireccion0 = nullptr;  // "txtClaveDireccion(0)"
    controles::sLabel* lblNomTitDireccion = nullptr;
    std::array<controles::sText*, 3> txtClaveDepa{};  // 1 and 2
    controles::sLabel* lblNomTitDepa = nullptr;
    controles::sLabel* lblNomTitDepa1 = nullptr;
    controles::sLabel* Label1 = nullptr;   // "DIRECCION"
    controles::sLabel* Label10 = nullptr;  // "DEPARTAMENTO"
    std::array<controles::sText*, 3> txtproducto{};  // 1 from, 2 to
    controles::sLabel* lblNomProducto = nullptr;
    controles::sLabel* lblNomProducto1 = nullptr;
    controles::sText* txtNumeroPROV = nullptr;
    QList<controles::sText*> CentroCosto;
    QList<QLabel*> lblCCosto;
    controles::sLabel* lblNombredelCentroCosto = nullptr;
    QList<controles::sText*> txtCuenta;
    QList<QLabel*> lblCuenta;
    QList<controles::sText*> txtCCostos;
    QList<QLabel*> lblCcosto;
    controles::sText* txtProductos = nullptr;
    CampoAlmacenReporte* Almacen = nullptr;  // the received-requests warehouse
    controles::sText* stxtCES2 = nullptr;  // "stxtCES(2)"
    controles::sLabel* slblCES2 = nullptr;
    std::array<QRadioButton*, 2> opTramites{};
    std::array<QRadioButton*, 6> opOrdenadoPor{};
    controles::sButton* btnIMPRIMIR = nullptr;
    controles::sButton* btnSALIR = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Construye();
    QWidget* ConstruyeFechas();
    QWidget* ConstruyeTipos();
    void ConstruyeDepartamentos(QGridLayout* g, int& r);
    void ConstruyeProductos(QGridLayout* g, int& r);
    void ConstruyeSolicitudes(QVBoxLayout* raiz);
    QWidget* ConstruyeOrdenado(std::initializer_list<int> opciones);
    // The order of Tab and Enter through the fields.
    void OrdenTabulacion();
    void ValoresIniciales();
    void CajasCentroCosto();
    void CajasSolicitudes();
    void Activacion();
    void SaleDireccionDepartamentos();
    void SaleDepartamento(int indice);
    void ValidaProducto(int indice, const QVariant& valor, bool* cancelar);
    void SaleProducto(int indice);
    void BuscaProductoRangoDialogo(int indice);
    void ModificadoCentroCosto(int indice);

    const DefinicionReporteCompras& def_;
    ui::LocalizarProd* localizarProd_ = nullptr;
    // Last among the members: gone before what its callback uses.
    std::unique_ptr<ui::ActivacionVentana> activacion_;
};

// Registers the twelve forms in the form registry and the purchase-order log's print run.
void RegistraReportesCompras();

}  // namespace provexa::compras
