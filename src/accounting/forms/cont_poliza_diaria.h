#pragma once
// The dialog of a daily journal entry (Cont_PolizaCompromiso and the other kinds): the journal
// type with its name, the first number, the concept, the accounting user and the date range,
// and the tools Nuevo, Generar and Salir. The kind's descriptor gives its captions, procedure
// and additions; the run itself is CorrePolizasDiarias.

#include <QWidget>
#include <memory>
#include <optional>

#include "accounting/corrida_polizas.h"

class QAction;
class QGridLayout;
class QToolBar;
class QVBoxLayout;

namespace provexa {

namespace controles {
class NewSkin;
class sLabel;
class sText;
}  // namespace controles

class ContPolizaDiaria : public QWidget {
    Q_OBJECT
public:
    explicit ContPolizaDiaria(std::shared_ptr<const ClasePoliza> clase, QWidget* padre = nullptr);
    ~ContPolizaDiaria() override;

    // Both dates today (the workstation's), the user gUsuarioContable, number and concept empty;
    // the type and its name stay.
    virtual void Nuevo();
    // The daily run from the fields.
    void GenerarPoliza();
    bool Generando() const { return generando_; }

    controles::NewSkin* Encabezado1 = nullptr;
    QToolBar* Barra = nullptr;
    controles::sText* txtTipo = nullptr;
    controles::sLabel* lblTipo = nullptr;
    controles::sText* txtNumero = nullptr;
    controles::sText* txtConcepto = nullptr;
    controles::sText* txtUsuario = nullptr;
    controles::sText* txtFechaIni = nullptr;
    controles::sText* txtFechaFin = nullptr;
    controles::sLabel* lblMensajeDes = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    // The kind a run of "Generar" posts: the one given, unless a window chooses among several;
    // nothing runs when there is none.
    virtual std::shared_ptr<const ClasePoliza> ClaseCorrida() { return clase_; }

    QVBoxLayout* raiz_ = nullptr;
    QGridLayout* rejilla_ = nullptr;  // the fields, row by row; the progress line in row 4
    DatosCorridaPolizas Datos() const;
    // A whole number typed in a field: right-aligned, digits and the editing keys only, as wide
    // as the journal's columns take.
    void CampoEntero(controles::sText* campo);

private:
    void Herramienta(const QString& nombre);
    void BuscaTipo();

    std::shared_ptr<const ClasePoliza> clase_;
    bool generando_ = false;
};

}  // namespace provexa
