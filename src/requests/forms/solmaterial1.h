#pragma once
// SolMaterial1, "ASIGNACIÓN": the modal dialog in which purchasing assigns a request directly to
// a supplier: the reason, the approving body by amount, and the payment terms (a form of payment
// with its advance or its days and periods, a second form for the remaining balance, a detail
// and a currency). It only collects and checks the values; the request's save writes them.

#include <QDialog>
#include <array>

#include "requests/cuadro_asignacion.h"

namespace provexa::controles {
class sButton;
class sCheck;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::solicitudes {

class SolMaterial1 : public QDialog {
    Q_OBJECT
public:
    explicit SolMaterial1(QWidget* padre = nullptr);

    // Shows the dialog for the request `folio` with its subtotal without taxes: the values held
    // for it when it was accepted before, otherwise its stored assignment (or an empty one).
    // Answers with the values as the user left them; `aplicado` tells whether it was accepted.
    CuadroAsignacion Asigna(const CuadroAsignacion& actual, int32_t folio, Moneda monto);

    // Prepares the dialog as Asigna does, without showing it (Asigna = Prepara + exec + Valores).
    void Prepara(const CuadroAsignacion& actual, int32_t folio, Moneda monto);
    // The values the fields hold.
    CuadroAsignacion Valores() const;

    controles::sText* txtClavePROVEEDOR = nullptr;
    controles::sLabel* lblNombrePROVEEDOR = nullptr;
    controles::sLabel* lblTelPROVEEDOR = nullptr;
    controles::sText* txtMotivoASIGNACION = nullptr;
    controles::sText* txtMONTO = nullptr;
    controles::sLabel* lblAUTORIZACION = nullptr;
    std::array<controles::sText*, 2> txtFormaPago{};  // "txtFormaPago(0)", "(1)"
    controles::sLabel* lblFormaPago0 = nullptr;
    controles::sLabel* lblFormaPago1 = nullptr;
    controles::sText* txtPorc = nullptr;
    controles::sText* txtImporte = nullptr;
    std::array<controles::sText*, 2> txtDias{};
    std::array<controles::sText*, 2> txtPeriodos{};
    controles::sFrame* fraSaldoRestante = nullptr;
    controles::sText* txtDetalleFormaPago = nullptr;
    controles::sText* txtMonedaFormaPago = nullptr;
    controles::sLabel* lblMonedaFormaPago = nullptr;
    controles::sCheck* chAplicar = nullptr;
    controles::sButton* btnACEPTAR = nullptr;
    controles::sButton* btnCANCELAR = nullptr;
    controles::sButton* btnCORREGIR = nullptr;

private:
    void Construye();
    void LimpiaFormaPago();
    void CargaFormaPago(const CuadroAsignacion& c);
    void MuestraAutorizacion();
    void MuestraTelefono();
    // A form of payment chosen for line i: the fields its flags ask for.
    void EligeFormaPago(int i);
    void CambiaImporte();
    void CambiaPorcentaje();
    void SiguienteTrasPlazo(int i);
    void Acepta();

    int32_t folio_ = 0;
    bool sinDefinicionDePago_ = false;
};

namespace textos::asignacion {
inline const QString kTitulo = QStringLiteral("ASIGNACIÓN");
inline const QString kFaltaProveedor = QStringLiteral("Debe de especificar la CLAVE de PROVEEDOR...");
inline const QString kFaltaMotivo =
    QStringLiteral("Debe de especificar el MOTIVO por el cual se está asignando la solicitud...");
inline const QString kTituloError = QStringLiteral("ERROR");
}  // namespace textos::asignacion

}  // namespace provexa::solicitudes
