#pragma once
// What the works contract windows share: the contract header (folio, the contract's fields, the
// budget keys with their names and the contract amount), the budget figures and the information
// frame of the last movements, with how a stored contract is shown in them. The contract window
// types a new contract into the header; the changes and payments windows show it read-only.

#include <QDate>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "platform/sql/conexion.h"
#include "works/cifras_obra.h"
#include "works/contrato_obra.h"

class QBoxLayout;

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

class VDfrmObrasBase : public QWidget {
    Q_OBJECT
public:
    // Where the authorised budget and today's date come from (tests set them).
    FuentePresupuestado presupuestado;
    QDate hoy = QDate::currentDate();

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sLabel* lblProceso = nullptr;
    controles::sText* txtFolio = nullptr;
    // The header fields 0 to 19; a window's own fields follow them.
    std::vector<controles::sText*> txtDato;
    std::array<controles::sText*, 8> txtCCosto{};
    controles::sLabel *lblCuenta = nullptr, *lblCCosto = nullptr, *LblCuentaSupervision = nullptr,
                      *LblCcostoSupervision = nullptr;
    controles::sLabel *LblPresupuestado = nullptr, *LblEjercido = nullptr, *LblContratado = nullptr,
                      *LblDisponible = nullptr, *LblEjercidoContrato = nullptr, *lblComprometido = nullptr;
    controles::sLabel *lblUltimaReprogramacion = nullptr, *lblUltimaAmpliacion = nullptr,
                      *lblUltimaReduccion = nullptr, *lblUltimaEstimacion = nullptr;
    ui::BtnBarra* BARRA = nullptr;

protected:
    VDfrmObrasBase(const QString& nombre, const QString& titulo, QWidget* padre);
    ~VDfrmObrasBase() override;

    // The banner, the folio row, the header fields (the investment type and fund shown by the
    // given widgets, or by their text fields when none is given) and the key rows with the amount.
    void ConstruyeCabecera(QBoxLayout* raiz, QWidget* tipo = nullptr, QWidget* fondo = nullptr);
    // The budget figures and the information frame, side by side; `extra` (a window's own frame)
    // after them on the same row.
    void ConstruyeCifras(QBoxLayout* raiz, QWidget* extra = nullptr);
    // The toolbar at the bottom, with the handlers every window shares connected.
    void ConstruyeBarra(QBoxLayout* raiz);

    // A contract's fields, keys and names in the header.
    void MuestraCabecera(const DatosContrato& c);
    // The contract amount, the six figures and the last movements of the loaded folio; false,
    // with the error reported, after a failure.
    bool MuestraCifrasContrato(int32_t folio);
    void MuestraFiguras(int32_t folio);
    // Every header field, key box and shown name, figure and date emptied.
    void LimpiaCabecera();
    void HabilitaCabecera(bool si);
    void Banner(const QString& texto);
    int32_t FolioEnPantalla() const;
    QString CuentaDeCajas(int primera) const;
    QString CCostoDeCajas(int primera) const;

    virtual void Alta() {}
    virtual void Otro() {}
    virtual void Guardar() {}
    virtual void Cambio() {}
    virtual void Baja() {}
    virtual void Navega(int) {}
    void Cerrar();

    sql::ConexionRef con_;
    std::optional<DatosContrato> cargado_;
    int silencio_ = 0;

private:
    void CambioNivelCuenta(int i);
    void CambioNivelCCosto(int i);
};

}  // namespace provexa::obras
