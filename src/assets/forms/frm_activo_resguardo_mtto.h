/*
 * Keeps one custody receipt as a CapturaResguardo held by value and shows it through two table
 * models, one for its assets and one for its holders. Both models take their rows from the shared
 * ModeloFilasActivos template and add only the columns, texts and headings. The shared and the
 * one-holder receipt use the same class, told apart by the constructor's flag. Widgets and capture
 * steps are public, so outside code can drive the window.
 */
#pragma once
// frmActivo_ResguardoMttoCompartidos and its one-holder twin frmActivo_ResguardoMtto: capture of
// a new custody receipt, or assets and holders added to a stored one, over CapturaResguardo.
// Closing the window, however it is closed, drops the assets it was holding.

#include <optional>

#include "assets/captura_resguardo.h"
#include "assets/forms/ventana_activos.h"

class QTableView;

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::activos {

// The base constructors are inherited, so it is built just as ModeloFilasActivos is. A new column
// has to go into all three overrides together, or the view will ask for one without text or
// heading.
class ModeloActivosCaptura : public ModeloFilasActivos<ActivoCaptura> {
public:
    using ModeloFilasActivos::ModeloFilasActivos;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
};

class ModeloResponsablesCaptura : public ModeloFilasActivos<ResponsableCaptura> {
public:
    using ModeloFilasActivos::ModeloFilasActivos;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
};

class frmActivo_ResguardoMttoCompartidos : public VentanaActivos {
    Q_OBJECT
public:
    // `compartido` false: the one-holder twin.
    explicit frmActivo_ResguardoMttoCompartidos(bool compartido = true, QWidget* padre = nullptr);

    controles::sText* txtResguardo = nullptr;
    controles::sText* txtFecha = nullptr;
    controles::sLabel* lblNuevo = nullptr;
    QTableView* FGActivos = nullptr;
    controles::sText* txtActivo = nullptr;
    controles::sButton* btnAgregar = nullptr;
    controles::sText* txtClaveResp = nullptr;
    controles::sLabel* lblPersonal = nullptr;
    controles::sLabel* lblDireccion = nullptr;
    controles::sLabel* lblDepartamento = nullptr;
    controles::sButton* btnAgregarResponsable = nullptr;
    QTableView* FG = nullptr;
    controles::sButton* btnNuevo = nullptr;
    controles::sButton* btnGrabar = nullptr;
    controles::sButton* btnSalir = nullptr;

    // Hands out the window's own capture, not a copy: changes made through the reference act on it
    // directly, and the reference ends with the window.
    CapturaResguardo& Captura() { return captura_; }

    void Nuevo();
    void CambiaResguardo();
    void CambiaResponsable();
    void AgregaResponsable();
    void AgregaActivo();
    void Grabar();

private:
    void Muestra();

    CapturaResguardo captura_;
    bool compartido_;
    std::optional<ResponsableCaptura> leido_;
    ModeloActivosCaptura* activos_ = nullptr;
    ModeloResponsablesCaptura* responsables_ = nullptr;
};

}  // namespace provexa::activos
