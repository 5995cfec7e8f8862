#pragma once
// SCuadroCot, "Cuadro de COTIZACIONES": the quotations of one group of a purchase request side
// by side. The purchasing number and the group load the products of quotation 1 and the
// request; Imprimir asks preparer, authoriser and observations (SCuadroCot1), prints the table
// and records the preparer and observations (and the first print's date) on the quotations.

#include <QWidget>
#include <array>
#include <functional>

#include "purchasing/cuadro_cotizaciones.h"

class QRadioButton;
class QTableWidget;

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::compras {

class SCuadroCot1;

class SCuadroCot : public QWidget {
    Q_OBJECT
public:
    explicit SCuadroCot(QWidget* padre = nullptr);
    ~SCuadroCot() override;

    controles::sText* txtConsecutivo = nullptr;
    controles::sText* txtGRUPO = nullptr;
    QTableWidget* FG = nullptr;
    std::array<QRadioButton*, 3> Option1{};  // 1 "Ordinaria", 2 "Urgente"
    controles::sLabel* lblFechaELAB = nullptr;
    controles::sLabel* lblFolioSol = nullptr;
    controles::sLabel* lblFechaSol = nullptr;
    controles::sLabel* lblDireccion = nullptr;
    controles::sLabel* lblDepartamento = nullptr;
    controles::sLabel* lblUsoEn = nullptr;
    controles::sLabel* lblElaboro = nullptr;
    controles::sLabel* lblObsCuadro = nullptr;
    controles::sLabel* lblAutorizo = nullptr;
    controles::sButton* btnIMPRIMIR = nullptr;
    controles::sButton* btnOTRO = nullptr;
    controles::sButton* btnSALIR = nullptr;

    // What the key fields do when they are left with a value.
    void AceptaConsecutivo();
    void CargaGrupo();
    // Imprimir: the dialog, the printout and the write-back.
    void Imprime();

    // How the dialog is shown; true when it was accepted (tests drive it without a modal loop).
    std::function<bool(SCuadroCot1&)> muestraDialogo;
    const GrupoCuadro& Grupo() const { return grupo_; }
    bool ImpresoAntes() const { return impreso_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Construye();
    void LimpiaPantalla();
    void MuestraGrupo();

    GrupoCuadro grupo_;
    bool impreso_ = false;  // SWCuadroImpreso
};

void RegistraSCuadroCot();

}  // namespace provexa::compras
