#pragma once
// The windows of the automatic reorder: frmGenAutoSMS ("Generación Automática de Solicitudes"),
// where a warehouse's proposal is computed and a pre-request becomes a request in the request
// form; frmGenAutoSMS_Prod ("Vista previa de productos"), the products of one pre-request with
// their ticks; frmGenAutoSMS_Reporte ("Reporte de solicitudes automáticas generadas"), the
// history in three kinds, shown and printed. Their rules live in requests/reorden.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "core/forms/registro_formas.h"
#include "requests/reorden.h"

class QTableWidget;

namespace provexa::controles {
class NewSkin;
class sButton;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::solicitudes {

class frmGenAutoSMS : public QWidget {
    Q_OBJECT
public:
    explicit frmGenAutoSMS(QWidget* padre = nullptr);
    ~frmGenAutoSMS() override;

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText* txtAlmacen = nullptr;
    controles::sLabel* lblAlmacen = nullptr;
    QTableWidget* FG = nullptr;
    controles::sButton* btnGenerar = nullptr;
    controles::sButton* btnMostrar = nullptr;
    controles::sButton* btnProcesar = nullptr;
    controles::sButton* btnSalir = nullptr;

    GeneracionReorden& Generacion() { return gen_; }

    // The pre-request grid: 4 columns and the heading row only.
    void initGrid();
    // "Generar", "Mostrar Registros" (and double click, Enter), "Procesar Solicitud".
    void Generar();
    void MostrarRegistros();
    void ProcesarSolicitud();
    // The request form stored a request generated from the pre-request `SolAuto`.
    void RegistroGenerado(int32_t SolAuto, int32_t Consecutivo);
    // The data row (from 0) that is current; -1 on the heading row.
    int RenglonActual() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Construye();
    void MuestraFilas();
    void PintaFila(int fila, bool actual);
    void HabilitaProcesar();
    int32_t Almacen() const;

    GeneracionReorden gen_;
    bool cerrado_ = false;
    QPointer<QWidget> solicitud_;  // the request form that brings this one back
};

class frmGenAutoSMS_Prod : public QWidget {
    Q_OBJECT
public:
    explicit frmGenAutoSMS_Prod(QWidget* padre = nullptr);

    controles::sFrame* fraProductos = nullptr;
    QTableWidget* FG = nullptr;
    controles::sButton* btnProcesar = nullptr;
    controles::sButton* btnSalir = nullptr;

    ProductosPreSolicitud& Productos() { return productos_; }

    void initGrid();
    // Loads the products of the pre-request; true when the list was read.
    bool Solicitud(int32_t lnSol);
    void Procesar();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    ProductosPreSolicitud productos_;
    bool llenando_ = false;
};

class frmGenAutoSMS_Reporte : public QWidget, public FormaConContexto {
    Q_OBJECT
public:
    explicit frmGenAutoSMS_Reporte(QWidget* padre = nullptr);

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText* txtAlmacen = nullptr;
    controles::sLabel* lblAlmacen = nullptr;
    controles::sFrame* fraDatos = nullptr;
    QTableWidget* FG = nullptr;
    controles::sButton* btnGenerar = nullptr;
    controles::sButton* btnMostrar = nullptr;
    controles::sButton* btnImprimir = nullptr;
    controles::sButton* btnSalir = nullptr;

    int TipoReporte = 0;
    // The grid for the kind.
    void INICIALIZA();
    void Generar();
    void Mostrar();
    void Imprimir();
    const std::vector<QStringList>& Filas() const { return filas_; }

    void AplicaAntesDeMostrar(const ContextoApertura& contexto) override;

private:
    std::vector<QStringList> filas_;
};

void RegistraFormasReorden();

}  // namespace provexa::solicitudes
