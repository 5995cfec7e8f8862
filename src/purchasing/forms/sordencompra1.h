#pragma once
// SOrdenCOMPRA1: the modal dialog asked just before an order is issued or printed again. It
// shows the folio, the date and the signatures the caller proposes, and the order's additional
// data: the stored ones of the folio, else the programme and sub-programme proposed for the
// request. The values leave it only on Aceptar (Resultado); cancelled, nothing leaves it.

#include <QDialog>
#include <array>
#include <optional>

#include "purchasing/orden_compra.h"

class QRadioButton;

namespace provexa::controles {
class sButton;
class sText;
}  // namespace provexa::controles

namespace provexa::compras {

class SOrdenCOMPRA1 : public QDialog {
    Q_OBJECT
public:
    // `inicial`: folio, date and the two signatures proposed; `solicitud`: the order's request.
    SOrdenCOMPRA1(const orden::DatosAdicionalesOrden& inicial, int32_t solicitud, QWidget* padre = nullptr);
    ~SOrdenCOMPRA1() override;

    bool SWCancelar = true;
    // The accepted values; nothing unless Aceptar closed the dialog.
    const std::optional<orden::DatosAdicionalesOrden>& Resultado() const { return resultado_; }

    controles::sText* txtFolioORDEN = nullptr;
    controles::sText* txtFecha = nullptr;
    controles::sText* txtDireccion = nullptr;
    controles::sText* txtAutorizacion = nullptr;
    controles::sText* txtAutoriza = nullptr;
    controles::sText* txtDependencia = nullptr;
    controles::sText* txtClavePrograma = nullptr;
    controles::sText* txtPrograma = nullptr;
    controles::sText* txtClaveSubPrograma = nullptr;
    controles::sText* txtSubPrograma = nullptr;
    controles::sText* txtClaveObra = nullptr;
    controles::sText* txtObra = nullptr;
    controles::sText* txtRequisicion = nullptr;
    controles::sText* txtUnidad = nullptr;
    controles::sText* txtRequisicion1 = nullptr;
    controles::sText* txtUnidad1 = nullptr;
    controles::sText* txtFechaCompromiso = nullptr;
    controles::sText* txtTipoMaterial = nullptr;
    std::array<QRadioButton*, 2> optLab{};     // "Si", "No"
    std::array<QRadioButton*, 2> optCheque{};  // "Si", "No"
    controles::sButton* btnACEPTAR = nullptr;
    controles::sButton* btnCORREGIR = nullptr;
    controles::sButton* btnCANCELAR = nullptr;

    // The opening: the stored data of the folio or the proposal (once per showing).
    void Activa();
    // The names looked up as the key fields are left.
    void SaleClavePrograma();
    void SaleClaveSubPrograma();
    void SaleClaveObra();
    // F3 in a key field.
    void BuscaPrograma();
    void BuscaSubPrograma();
    void BuscaObra();
    void Acepta();
    void Cancela();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void Construye();
    void Muestra(const orden::DatosAdicionalesOrden& d);
    orden::DatosAdicionalesOrden Lee() const;
    void LimpiaSubPrograma();
    void LimpiaObra();
    // A search of the programme catalogues; the key chosen, or nothing.
    std::optional<std::pair<QString, QString>> Busca(const QString& tabla, const QString& clave, const QString& nombre,
                                                     const QString& encabezado, const QString& filtro,
                                                     const QVariantList& valores);

    orden::DatosAdicionalesOrden inicial_;
    int32_t solicitud_ = 0;
    bool activado_ = false;
    std::optional<orden::DatosAdicionalesOrden> resultado_;
};

namespace textos::orden1 {
inline const QString kCaption = QStringLiteral("Datos de la ORDEN DE COMPRA");
inline const QString kTituloError = QStringLiteral("ERROR");
}  // namespace textos::orden1

}  // namespace provexa::compras
