#pragma once
// The requisition window's state and life cycle without widgets, one controller for both
// variants, on the stock-document frame (control_documento_stock.h), which runs its loads,
// browsing, ALTA, OTRO, GUARDAR, BAJA and CANCELAR; the requisition adds to them through the
// frame's hooks (its save's checks, budget included, in guardado_requisicion.cpp): the load (document, masks, grid layout), the activation,
// the display of a loaded requisition, the clearing and enabling of the window, the folio
// look-up, the entry/exit choice, the movement-type change, the editing state, the requesting
// area and the emptying of the lines. The header keeps the text typed (an empty folio is not
// folio 0); the frame reads it through its header hooks. The frame's Mostrar and Foco reach the
// window as Cambio and PideFoco. The window shows what this holds and calls it from its handlers.

#include <QObject>
#include <memory>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "catalogs/rejilla_datos.h"
#include "core/cuerpo_detalle.h"
#include "core/valores.h"
#include "inventory/documento_stock/control_movimiento_stock.h"
#include "inventory/documento_stock/estado_documento_stock.h"
#include "inventory/movements/textos_oes.h"
#include "inventory/requisitions/area_requisicion.h"
#include "inventory/requisitions/configuracion_requisicion.h"
#include "inventory/requisitions/documento_requisicion.h"
#include "inventory/requisitions/encabezado_requisicion.h"
#include "inventory/requisitions/rejilla_requisicion.h"
#include "inventory/requisitions/requisicion.h"
#include "ui/barra_registro.h"

namespace provexa::requisiciones {

class EventosLineasRq;

// What the window shows besides the header and the grid: the stock window's banners, toolbar,
// printing and enabled controls (capture: `rejilla`; movement type, date and options: `fecha`),
// and the requisition's own.
struct EstadoRequisicion : stock::EstadoDocumentoStock {
    bool departamentoHabilitado = false;
    bool btnPROCESAR = false;
    QString renglones = QStringLiteral("0");
    TotalesRequisicion totales;
};

// Where the window puts the focus after an action.
enum class FocoRequisicion {
    Ninguno, Folio, Barra, TipoMovimiento, Destino, Almacen, Fecha, Direccion, Departamento, CuentaMayor,
    CentroCosto, Referencia, Rejilla, OrdenCompra
};

// Where the focus goes for the frame's request.
FocoRequisicion FocoDeStock(stock::FocoStock foco);

class ControladorRequisicion : public stock::ControlMovimientoStock {
    Q_OBJECT
public:
    ControladorRequisicion(ConexionRef con, ConfiguracionRequisicion config, QObject* padre = nullptr);
    ~ControladorRequisicion() override;

    // `Documento` (the frame's) is the engine of the requisition tables; every load raises
    // DatosNuevos.
    ConfiguracionRequisicion config;
    DisenoRejilla diseno;
    EncabezadoRequisicion enc;
    EstadoRequisicion estado;

    // A plain user: he captures requisitions but does not process them (from the opening context).
    bool UsuarioComun = false;
    bool YaActivada = false;
    std::vector<int> AnchosNivelCuenta;  // the account mask's level widths, read at every activation
    bool IgnorarEvento = false;
    bool CapturaCosto = false;
    bool ActualizaCosto = false;
    bool GuardadoRechazado = false;
    int32_t FolioAnterior = 0;
    bool EsAlta = false;
    // The lines' first account level: the direction's or the checked major account, padded.
    QString primerNivelCuenta;
    // The level widths of the cost-centre mask (one header box per level); none without the link.
    std::vector<int> anchosCCosto;
    // The display and the clearing fill the grid: its change handlers do nothing meanwhile.
    bool escribiendoRejilla = false;

    // The key (company, format, folio, warehouse) of the requisition last loaded; empty when
    // none is shown.
    QVariantList llaveCargada;

    catalogos::RejillaDatos& Rejilla() { return *rejilla_; }
    const catalogos::RejillaDatos& Rejilla() const { return *rejilla_; }

    // The window's load: the document set up, the accounting connection and the cost-centre
    // mask, the grid laid out for `anchoRejilla` twips.
    enum class Carga {
        Lista,
        SinContabilidad,  // told; the grid is left without its account and cost-centre columns
        Falla,            // the document could not be prepared: the window closes
    };
    Carga Inicia(const ContextoSesion& ctx, int anchoRejilla);

    // The activation steps (when the window comes active from another window); false when the
    // window must close (its message was shown).
    bool Activacion(const ContextoSesion& ctx);

    // ALTA: a new requisition under the next folio, reserved (an unbound user is asked first);
    // false when he answered No.
    bool Alta();
    // GUARDAR: true when written; `lineas` run the stock check of every line. GuardadoRechazado
    // is set on every refusal and failure and cleared once written.
    bool Guarda(const ContextoSesion& ctx, EventosLineasRq& lineas);
    // The grid rows holding a product.
    std::vector<int> FilasConProducto() const;
    // The requisition the window shows, header and lines read once.
    DocumentoRequisicion DocumentoEnPantalla(const ConexionRef& contable) const;
    void CargaDocumento() override;
    void LimpiaPantalla();
    void HabilitaCaptura(bool habilita) override;
    void HabilitaTipoYFecha(bool habilita);
    // The requisition shown is stored and captured, and the user is not a plain one.
    bool PuedeProcesar() const;
    // The status the labels show: "A", "B" or "".
    QString EstatusMostrado() const;
    void PasaEncabezadoADocumento() override;
    // OTRO: the window emptied to look up another requisition; processing offered to all but a
    // plain user.
    void Otro() override;

    // The folio typed: below 1 refused with its message; else the form is cleared and the
    // requisition looked up. False when refused.
    bool ValidaFolio(const QString& tecleado);
    void BuscaFolio(int32_t folio);
    // An option clicked: "E" or "S".
    void EligeTipoES(const QString& tipo);
    // A header key accepted by its check.
    void ClaveAceptada(ClaveEncabezado campo, const QString& clave, const ResultadoClaveEncabezado& r);
    // The movement type changed: a new requisition under the folio shown.
    void CambiaTipoMovimiento();
    // A header field other than the folio changed.
    void MarcaEdicion();
    // The date left: the process-date rule.
    void SaleFecha();

    // The requesting area. Validar answers false when the value is refused (its message shown).
    bool ValidaDireccion(const QString& tecleado);
    void SaleDireccion(const ContextoSesion& ctx);
    bool ValidaDepartamento(const QString& tecleado);
    bool ValidaCuentaMayor(const ContextoSesion& ctx, const QString& tecleado);
    // The major account after its check or change: where the focus goes next.
    FocoRequisicion SiguienteDeCuentaMayor() const;
    void CajaCCostoModificada(const ContextoSesion& ctx, int indice);
    // A change of direction or department: every line emptied, in the grid and the document.
    void VaciaRenglones();

    // Entering the lines grid. The standard variant checks the major account, the cost centre
    // and the first empty of date, movement type, destination and warehouse, with their
    // messages; the extended one the area, the folio, the major account and the cost centre,
    // with a beep. `foco` is where the focus goes (Ninguno: the lines may be typed).
    struct EntradaLineas {
        FocoRequisicion foco = FocoRequisicion::Ninguno;
        bool pita = false;
    };
    EntradaLineas EntraLineas(const ContextoSesion& ctx, bool cuentaMayorHabilitada, bool cajaHabilitada);

    void RecalculaTotales();
    // The grid's first line row and the last row the totals read.
    int PrimeraFila() const { return config.PrimeraFila(); }

    // Unload: the activation mark cleared.
    void Descarga();

    static QString Titulo();

    // The context of the handler running (the company, user and process date its rules read),
    // for that handler's length only: the window keeps none while it is merely open.
    class EnContexto {
    public:
        EnContexto(ControladorRequisicion& ctl, const ContextoSesion& ctx) : ctl_(ctl), antes_(ctl.ctx_) { ctl.ctx_ = &ctx; }
        ~EnContexto() { ctl_.ctx_ = antes_; }
        EnContexto(const EnContexto&) = delete;
        EnContexto& operator=(const EnContexto&) = delete;

    private:
        ControladorRequisicion& ctl_;
        const ContextoSesion* antes_;
    };
    // The running handler's context; none outside one.
    const ContextoSesion* Contexto() const { return ctx_; }

signals:
    void Cambio();
    void PideFoco(FocoRequisicion foco, int caja = 0);
    void PideCierre();

protected:
    // --- The frame's hooks ---
    stock::EncabezadoStock& Encabezado() override;
    int FolioEncabezado() const override { return int(ValorNumerico(enc.folio)); }
    void PonFolioEncabezado(int folio) override { enc.folio = QString::number(folio); }
    int AlmacenEncabezado() const override { return int(ValorNumerico(enc.almacen)); }
    stock::EstadoDocumentoStock& Estado() override { return estado; }
    void LimpiaFormulario() override { LimpiaPantalla(); }
    // The lines are passed one by one as they are typed (EventosLineasRq::PasaRenglon); the
    // save writes the value read at its start (EscribeDocumento), not these.
    void PasaDetalleADocumento() override {}
    int CuentaRenglones() const override { return int(FilasConProducto().size()); }
    // --- The save's steps (guardado_requisicion.cpp) ---
    bool RevisaGuardado() override;
    bool RevisaEscritura() override;
    bool EscribeConDocumento(sql::Conexion& c, bool nuevo) override;
    // The value read at the save's start written (EscribeRequisicion), with what the kind writes with it.
    bool EscribeDocumento(bool nuevo) override;
    void AvisaFolioMovido(int folio, int mostrado) override;
    void RenglonesGuardados() override;
    void Guardado(bool nuevo) override;
    void SinDocumento() override;
    void SinDocumentos() override;
    void LiberaFolio() override;
    void NuevoDescartado() override;
    void EstadoFijado() override { estado.btnPROCESAR = PuedeProcesar(); }
    bool RevisaBaja() override;
    void RecargaGuardado() override;
    CondicionSQL DeEmpresaYFormato() const override;
    QVariantList Llave() const override;
    QString DatosBitacora() const override;
    // --- Entering the lines (the movement frame's chain) ---
    void AvisaFaltaTipo() override;
    std::optional<stock::FocoStock> FaltaEnEncabezado() override;
    void PonBanderas(const stock::BanderasTipoMovimiento& banderas) override;
    void RejillaLista() override;

private:
    void LlaveCargada();
    // A header key found missing on entering the lines: its own check on an empty value.
    void AvisaFaltaClave(ClaveEncabezado campo);
    void PreparaRejilla();
    void LineaEnRejilla(const RenglonRq& l, int fila);
    // No requisition under the folio typed, or none at all: a new one.
    void Nueva();

    // During GUARDAR: the lines whose stock is checked, and whether the checks reached the lines
    // (the extended window's budget-item warning follows such a save whatever its outcome).
    EventosLineasRq* lineasGuardado_ = nullptr;
    bool llegoALineas_ = false;
    const ContextoSesion* ctx_ = nullptr;
    // During GUARDAR: the requisition as the window showed it when the save began, which its
    // checks weigh and the save writes.
    DocumentoRequisicion aGuardar_;
    // What the frame reads of the typed header, as numbers.
    stock::EncabezadoStock vistaEncabezado_;
    std::unique_ptr<catalogos::RejillaDatos> rejilla_;
    bool cargada_ = false;  // the window shows a stored requisition
    // The directorate changed while the header held the previous one's major account (its
    // default, not one typed): leaving the directorate puts the new one's there.
    bool cuentaReemplazable_ = false;
};

namespace textos {
inline const QString kTituloRequisicion = QStringLiteral("REQUISICIONES de ALMACEN");
inline const QString kSinContabilidad = QStringLiteral(
    "NO EXISTE el registro de CONTABILIDAD o no se ha definido la BASE DE DATOS de Vantrel, entre a DATOS GENERALES - "
    "EMPRESA y registre la base de datos...");
// The opening checks' messages are the stock windows' own.
inline const QString& kTituloMensajeSistema = oes::textos::kTituloMensajeSistema;
inline const QString& kSinTiposEntrada = oes::textos::kSinTiposEntrada;
inline const QString& kSinTiposSalida = oes::textos::kSinTiposSalida;
inline const QString& kSinDestinos = oes::textos::kSinOrigenDestino;
inline const QString& kSinAlmacenes = oes::textos::kSinAlmacenes;
inline const QString kFaltaCuentaMayorLineas = QStringLiteral("Debe capturar una Cuenta de Mayo válida o dejar la asignada");
inline const QString kFaltaCCostoLineas = QStringLiteral("Debe capturar un Centro de Costos Válido");
}  // namespace textos

}  // namespace provexa::requisiciones
