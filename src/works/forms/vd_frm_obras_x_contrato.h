#pragma once
// VDfrmObrasXContrato: the capture of public-works contracts. A new contract is typed, checked
// against the available budget of its account and cost centre and saved; a saved one is shown
// read-only with its figures and may be cancelled while it has no active movement.

#include <QWidget>
#include <array>
#include <optional>

#include "platform/sql/conexion.h"
#include "works/cifras_obra.h"
#include "works/contrato_obra.h"

class QComboBox;

namespace provexa::controles {
class NewSkin;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::ui {
class BtnBarra;
}

namespace provexa::obras {

// Indexes of txtDato.
namespace dato_obra {
constexpr int kContrato = 0, kFecha = 1, kOficio = 2, kNumeroObra = 3, kNombreObra = 4, kInicio = 5, kFin = 6,
              kContratista = 7, kPrograma = 8, kFondo = 9, kOrigen = 10, kCuenta1 = 11, kImporte = 14, kTipo = 15,
              kRFC = 16, kSupervision1 = 17, kCampos = 20;
}

class VDfrmObrasXContrato : public QWidget {
    Q_OBJECT
public:
    explicit VDfrmObrasXContrato(QWidget* padre = nullptr);
    ~VDfrmObrasXContrato() override;

    void LimpiaContrato();
    // Loads the contract of the folio, or checks a typed contract number (Algorithms 3 and 4).
    bool CargaContrato(int32_t folio, const QString& numero);
    void GrabaContrato();
    void CancelaContrato();
    void CargarComboTipo();
    void CargarComboFondo();

    // Where the authorised budget and today's date come from (tests set them).
    FuentePresupuestado presupuestado;
    QDate hoy = QDate::currentDate();

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sLabel* lblProceso = nullptr;
    controles::sText* txtFolio = nullptr;
    std::array<controles::sText*, dato_obra::kCampos> txtDato{};
    std::array<controles::sText*, 8> txtCCosto{};
    QComboBox* cboTipo = nullptr;
    QComboBox* cboFondo = nullptr;
    controles::sLabel *lblCuenta = nullptr, *lblCCosto = nullptr, *LblCuentaSupervision = nullptr,
                      *LblCcostoSupervision = nullptr;
    controles::sLabel *LblPresupuestado = nullptr, *LblEjercido = nullptr, *LblContratado = nullptr,
                      *LblDisponible = nullptr, *LblEjercidoContrato = nullptr, *lblComprometido = nullptr;
    controles::sLabel *lblUltimaReprogramacion = nullptr, *lblUltimaAmpliacion = nullptr,
                      *lblUltimaReduccion = nullptr, *lblUltimaEstimacion = nullptr;
    ui::BtnBarra* BARRA = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Construye();
    void Conecta();
    void Alta();
    void Otro();
    void Guardar();
    void Baja();
    void Navega(int modo);
    void Cerrar();
    void SaleFolio();
    void CambioNumero();
    void CambioNivelCuenta(int i);
    void CambioNivelCCosto(int i);
    void MuestraFiguras(int32_t folio);
    void EntraImporte();
    void SaleImporte();
    void Banner(const QString& texto);
    void MuestraFolioSiguiente();
    void HabilitaCaptura(bool si);
    QString CuentaDeCajas(int primera) const;
    QString CCostoDeCajas(int primera) const;
    DatosContrato LeeCaptura() const;
    int32_t FolioEnPantalla() const;

    sql::ConexionRef con_;
    std::optional<DatosContrato> cargado_;
    int silencio_ = 0;
};

}  // namespace provexa::obras
