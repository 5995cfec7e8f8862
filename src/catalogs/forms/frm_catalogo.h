#pragma once
// The catalogue grid window: the record toolbar, the heading buttons (two of them sort), the
// grid, the record count and the print button, over one ControladorCatalogo. The five
// catalogue windows are this window with their member's description.

#include <QWidget>
#include <functional>
#include <memory>

#include "catalogs/controlador_catalogo.h"
#include "ui/forms/activacion_ventana.h"

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace provexa::ui {
class BtnBarra;
}
namespace provexa::controles {
class NewSkin;
}

namespace provexa::catalogos {

class RejillaCatalogo;

class FrmCatalogo : public QWidget, public VistaCatalogo {
    Q_OBJECT
public:
    FrmCatalogo(MiembroCatalogo miembro, sql::ConexionRef con, QWidget* padre = nullptr);
    ~FrmCatalogo() override;

    ControladorCatalogo& Controlador() { return *controlador_; }

    controles::NewSkin* NewSkin1 = nullptr;
    ui::BtnBarra* BtnBarra1 = nullptr;
    QPushButton* btnCLAVE = nullptr;
    QPushButton* btnDESCRIPCION = nullptr;
    QPushButton* btnActivo = nullptr;
    QPushButton* btnIMPRIMIR = nullptr;
    RejillaCatalogo* dtb = nullptr;
    QLabel* TotalREG = nullptr;

    // VistaCatalogo
    void MuestraAyuda(const QString& texto) override;
    void FocoRejilla() override;
    void FocoBarra() override;
    bool BarraHabilitada() const override;
    void HabilitaBarra(bool habilitada) override;
    void MuestraRegistros(const QString& texto) override;
    QString Localiza(const ui::BusquedaCatalogo& busqueda) override;
    void AbreImpresion(const QString& forma) override;
    void Descarga() override;
    bool EnTrabajo(const std::function<bool(const ContextoSesion&)>& paso) override;

protected:
    // The window's column of rows and its bottom row, for the windows built on this one.
    QVBoxLayout* Raiz() const { return raiz_; }
    QHBoxLayout* Pie() const { return pie_; }
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CambiaActivacion(bool activa);
    bool TecleoEnBarra(const QKeyEvent& e);

    std::unique_ptr<ControladorCatalogo> controlador_;
    QVBoxLayout* raiz_ = nullptr;
    QHBoxLayout* pie_ = nullptr;
    bool cargada_ = false;
    bool cerrando_ = false;
    std::unique_ptr<ui::ActivacionVentana> activacion_;
};

// The printout windows of the catalogues belong to another part of the program; it installs
// here how to open one by its name.
void InstalaAbridorImpresionCatalogo(std::function<void(const QString&)> abridor);

// The five windows, each a FrmCatalogo of its member, named as the menu opens them.
class frmTipoMoneda : public FrmCatalogo {
    Q_OBJECT
public:
    explicit frmTipoMoneda(QWidget* padre = nullptr);
};
class FrmTipoImpuesto : public FrmCatalogo {
    Q_OBJECT
public:
    explicit FrmTipoImpuesto(QWidget* padre = nullptr);
};
class frmTipoProducto : public FrmCatalogo {
    Q_OBJECT
public:
    explicit frmTipoProducto(QWidget* padre = nullptr);
};
class frmUNIDADINV : public FrmCatalogo {
    Q_OBJECT
public:
    explicit frmUNIDADINV(QWidget* padre = nullptr);
};
class frmAgrupProducto : public FrmCatalogo {
    Q_OBJECT
public:
    explicit frmAgrupProducto(QWidget* padre = nullptr);
};

}  // namespace provexa::catalogos
