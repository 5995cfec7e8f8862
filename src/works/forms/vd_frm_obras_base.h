#pragma once
// What the works contract windows share: the contract header (folio, the contract's fields, the
// budget keys with their names and the contract amount), the budget figures and the information
// frame of the last movements, with how a stored contract is shown in them. The contract window
// types a new contract into the header; the changes and payments windows show it read-only.

#include <QDate>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/sql/conexion.h"
#include "works/cifras_obra.h"
#include "works/contrato_obra.h"
#include "works/movimiento_obra.h"

class QGridLayout;
class QVBoxLayout;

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
    void ConstruyeCabecera(QWidget* tipo = nullptr, QWidget* fondo = nullptr);
    // The budget figures and the information frame, side by side; `extra` (a window's own frame)
    // after them on the same row.
    void ConstruyeCifras(QWidget* extra = nullptr);
    // The toolbar at the bottom, with the handlers every window shares connected.
    void ConstruyeBarra();

    // The contract a window looks up: the active one carrying the number when a number is given,
    // else the one of the folio whatever its status. Nothing when there is none, or after a
    // failure (reported, `ok` false). With `avisaUtilizado` a number found says so and one not
    // found hides the banner.
    std::optional<DatosContrato> BuscaContrato(int32_t folio, const QString& numero, bool& ok, bool avisaUtilizado);
    virtual bool CargaContrato(int32_t folio, const QString& numero) = 0;
    // A contract number typed while no contract is shown looks that contract up.
    void CambioNumero();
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
    // The window's column, top to bottom: the header, the figures and the toolbar.
    QVBoxLayout* raiz_ = nullptr;

private:
    // The steps of ConstruyeCabecera, in the order the controls are made.
    void CreaCamposCabecera();
    void CreaCajasCCosto();
    void FilaFolio();
    void RejillaCabecera(QWidget* tipo, QWidget* fondo);
    // txtDato(i) with its caption in the grid.
    void ParCabecera(QGridLayout* g, int i, int fila, int col, int ancho = 1);
    void RejillaClaves();
    // An account's three level boxes and its name on row r, its cost centre's four boxes and its
    // name on the row below.
    void FilaClaves(QGridLayout* claves, int r, const QString& texto, int primeraCuenta, controles::sLabel*& nombreCuenta,
                    const char* nc, int primerCC, controles::sLabel*& nombreCC, const char* ncc);
    QWidget* MarcoControl();
    QWidget* MarcoInformacion();
    void CambioNivelCuenta(int i);
    void CambioNivelCCosto(int i);
};

// One field of a movement frame: caption, kind, length and place in the frame's grid.
struct CampoMovimientoObra {
    const char* caption;
    int tipo, largo, fila, col, ancho;
};

// What the changes and payments windows share: the contract shown read-only, a movement frame of
// six fields (txtDato 20 to 25, the amount last) with the movement's internal folio, and the walk
// through the contract's movements.
class VDfrmObrasMovimiento : public VDfrmObrasBase {
    Q_OBJECT
public:
    // Shows the movement of the contract's internal folio when it is of the window's kind; any
    // other leaves the movement frame empty.
    virtual int CargarDatosCambios(int32_t folio, int32_t interno) = 0;
    virtual void LimpiaContrato() = 0;

    controles::sLabel* lblFolioInterno = nullptr;

protected:
    using VDfrmObrasBase::VDfrmObrasBase;

    static constexpr int kPrimerCampoMovimiento = dato_obra::kCampos, kImporteMovimiento = dato_obra::kCampos + 5;

    // Builds the whole window with the movement frame of the six fields; the frame's grid is
    // handed back for what else the window puts in it.
    QGridLayout* ConstruyeMovimiento(const QString& titulo, const std::array<CampoMovimientoObra, 6>& campos);
    // Opening: the highest contract folio that is not cancelled, when there is one.
    void AbreUltimoContrato();
    // The movement fields emptied and closed, no movement shown.
    void LimpiaMovimiento();
    int32_t InternoEnPantalla() const;
    // The rules with this window's budget source and date.
    // The rules on the window's connection; the budget figure read on `contable` unless a source
    // was installed.
    MovimientosObra Reglas(const sql::ConexionRef& contable) const;
    // Leaving the amount: an empty one, or one `excede` gives a message for (nothing when it
    // does not fit the column), keeps the focus with that message; otherwise it is shown
    // formatted, Guardar is enabled when `guardar` and, when the amount was left with the
    // keyboard, becomes the default with the focus (a click keeps the field clicked).
    void SaleImporteMovimiento(const std::function<QString(const std::optional<Moneda>&)>& excede, bool guardar);
    // A refused or failed operation's message.
    void AvisaRechazo(const ResultadoMovimiento& r);
    bool eventFilter(QObject* o, QEvent* e) override;
    // After a save: one done, or refused for a zero amount, clears the form for another contract
    // (true); any other refusal or failure is reported and the form kept as typed (false).
    bool TerminaGrabacion(const ResultadoMovimiento& r);
    // The form cleared for another contract: folio and contract number open.
    void Otro() override;
    void Navega(int modo) override;

    std::optional<MovimientoLeido> mostrado_;
private:
    // The movement frame's grid: the internal folio and the six fields.
    QGridLayout* RejillaMovimiento(QWidget* marco, const std::array<CampoMovimientoObra, 6>& campos);
    // A folio or contract number typed looks that contract up.
    void ConectaMovimiento();
    Qt::FocusReason salidaImporte_ = Qt::OtherFocusReason;
};

}  // namespace provexa::obras
