#pragma once
// What both official receipt windows share: the folio and header fields, "Saldo Ejercido" with
// the policy fields, the status and mode labels with the password box, the record toolbar, the
// form state, and the actions that work alike on both (navigation, CAMBIO, closing, the capture
// modes' password, the policy check of "Fecha ejercido:").

#include <QDate>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "treasury/forms/marco_recibo.h"
#include "treasury/recibos/anfitrion_rejilla_recibo.h"
#include "treasury/recibos/carga_recibo.h"
#include "treasury/recibos/modos_captura.h"
#include "treasury/recibos/recibo.h"

class QBoxLayout;
class QGridLayout;
class QVBoxLayout;
class QCheckBox;
class QLineEdit;

namespace provexa::controles {
class NewSkin;
}

namespace provexa::ui {
class BtnBarra;
}

namespace provexa::recibos {

struct ResultadoGuardado;

// Fields of txtDato, alike in both windows.
namespace dato {
constexpr int kReferencia = 0, kUnidadResp = 1, kConcepto = 2, kNombre = 3, kFecha = 4, kBeneficiario = 5,
              kPoliza = 9, kTipoPoliza = 10, kFechaEjercido = 11;
constexpr int kCampos = 12;
}  // namespace dato

// Both windows answer what their grids ask alike here, once for all their grids.
class VentanaRecibo : public QWidget, protected virtual AnfitrionCapturaRecibo {
    Q_OBJECT
public:
    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText* txtFolio = nullptr;
    std::array<controles::sText*, dato::kCampos> txtDato{};
    QCheckBox* chkEjercer = nullptr;
    controles::sLabel* lblTipo = nullptr;
    controles::sLabel* lblComprometido = nullptr;
    controles::sLabel* lblActualizado = nullptr;
    controles::sLabel* lblBaja = nullptr;
    controles::sLabel* lblAnterior = nullptr;
    controles::sLabel* lblSaldos = nullptr;
    controles::sLabel* lblSinPresupuesto = nullptr;  // only with the NO VALIDAR mode
    controles::sFrame* fraContrasena = nullptr;
    QLineEdit* txtContrasena = nullptr;
    controles::sButton* btnAceptarContra = nullptr;
    ui::BtnBarra* BARRA = nullptr;

    // Form state.
    bool ReciboNuevo = false;
    bool CambioEjercido = false;
    bool Cancelando = false;
    // The exercised data as they were when CAMBIO was pressed.
    int32_t PolizaAnterior = 0;
    QString TipoPolAnterior;
    QDate FechaEjercidoAnterior;
    const EstadoModos& Modos() const { return modos_; }

    // The authorisation-key dialog for the folio text; tests replace it.
    std::function<bool(const QString& folio)> PideAutorizacion;

    // ALTA and OTRO: the screen cleared for a new receipt under a folio reserved for this
    // workstation.
    void Alta();
    // GUARDAR: the checks, then the save.
    virtual void Guarda() = 0;
    // BAJA: cancels the loaded receipt after a question; the screen is cleared whatever the answer.
    void EliminarRecibo();
    // Leaving the folio field.
    virtual void SaleFolio() = 0;
    virtual void LimpiaPantalla() = 0;
    // CAMBIO: on an exercised receipt, lets "Saldo Ejercido" be unticked and keeps the exercised
    // data as they are; on any other receipt nothing.
    void Cambio();
    void Navega(RepositorioRecibos::Accion accion);
    void Cerrar();
    // Accept in the password box.
    void AceptaContrasena();
    bool CampoConValor(controles::sText* campo);

protected:
    explicit VentanaRecibo(QWidget* padre);

    // Loads a stored receipt by its folio; false when none is shown.
    virtual bool CargaFolio(int32_t folio) = 0;
    // The stored receipt's fields, lines and status shown.
    virtual void MuestraRecibo(const Recibo& r) = 0;
    // The loaded receipt cancelled (the question answered yes).
    virtual ResultadoCancelacion CancelaCargado() = 0;

    // The window's column with its banner ("RECIBO OFICIAL - Solicitud de Pago") at the top.
    QVBoxLayout* CreaRaiz();
    controles::sLabel* Etiqueta(const QString& texto, const QString& nombre = {});
    // The header fields (txtFolio, txtDato) and "Saldo Ejercido", not yet laid out.
    void CreaCampos();
    // Folio, reference and date, responsible unit and concept, name and beneficiary in three
    // rows; concept and beneficiary over `columnas` columns.
    QGridLayout* RejillaEncabezado(int columnas);
    // The receipt's bold total, right-aligned.
    controles::sLabel* EtiquetaTotal();
    // The record toolbar at the bottom of `raiz`, and its buttons' actions with the folio's.
    void CreaBarra(QVBoxLayout* raiz);
    void ConectaBarra();
    // The status and mode labels into `fila`, the password box (laid out by the caller).
    void CreaMarcas(QBoxLayout* fila, bool conNoValidar);
    // "Saldo Ejercido" and the password box's handlers.
    void ConectaEjercidoYModos();
    void AplicaModos(const EventoModos& evento);
    void MuestraModos();
    void MuestraEstatus(const EstatusRecibo* estatus);
    // The exercised data of a stored receipt shown read-only, its status and what it allows.
    void MuestraEjercidoYEstatus(const Recibo& r);
    // Before a stored receipt is read: "Saldo Ejercido" and the exercised data off, no status,
    // the form state cleared.
    void PreparaCarga();
    // A receipt read (`ok` false: the read failed, told): shown, or, found by its reference,
    // loaded again by its folio. False when none is shown.
    bool MuestraLeido(bool ok, const std::optional<Recibo>& r, bool porReferencia);
    // Leaving the folio field: true when the stored receipt under it was loaded; a folio nobody
    // stored starts a new receipt under it, not reserved.
    bool CargaFolioTecleado();
    // The end of a save: refused (without budget: `sinPresupuesto` told), or a new receipt
    // after the folio taken meanwhile was told.
    void TerminaGuardado(const ResultadoGuardado& g, int32_t folio, const QString& sinPresupuesto);
    // A stored receipt is saved again only to exercise a committed one: true when the one shown
    // (outside CAMBIO) is not, after saying in the status line why nothing was stored. The screen
    // keeps what was typed; a missing exercise date gets the focus.
    bool NoSeGuardaElMostrado(int32_t folio, bool conFechaEjercido);
    bool EstatusMostrado() const;
    void LiberaFolios();
    int32_t FolioEnPantalla() const;
    QDate FechaDe(int i) const;
    // "Fecha ejercido:" accepted: with policy number, type and date, the policy must exist.
    void CompruebaPolizaEjercida();
    // A save, cancel or removal that failed: changed at another workstation, or the database.
    void ReportaFalla(bool modificado);

    // What every grid of the window asks alike.
    QString TituloRecibo() const override { return windowTitle(); }
    std::unique_ptr<ContextoSesion> ContextoEvento() override;
    bool ReciboEditable() const override { return capturaHabilitada_; }
    // A new receipt, or CAMBIO.
    bool PermiteAgregarRenglon() const override { return !EstatusMostrado() || CambioEjercido; }
    bool CancelandoRecibo() const override { return Cancelando; }
    void FocoGuardar() override;

    ConexionRef con_;
    RepositorioRecibos repo_;
    EstadoModos modos_;
    MarcasRecibo marcas_;
    std::optional<Recibo> reciboCargado_;  // the stored receipt on screen
    bool capturaHabilitada_ = true;
};

namespace textos {
inline const QString kCaptionRecibo = QStringLiteral("RECIBO OFICIAL");
inline const QString kEncabezadoRecibo = QStringLiteral("RECIBO OFICIAL - Solicitud de Pago");
inline const QString kPolizaNoExiste = QStringLiteral("La poliza especificada no existe");
}  // namespace textos

}  // namespace provexa::recibos
