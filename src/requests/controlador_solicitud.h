#pragma once
// The request form's state and life cycle without widgets: opening in a mode, the reaction to
// each load of the document, activation, clearing, the toolbar's states, New, Other and Close,
// the purchasing office's actions and the read-only view. The form shows what this holds
// (header, lines, totals, control state) and calls it from its handlers.

#include <QObject>
#include <functional>

#include "accountinglink/contexto_sesion.h"
#include "core/cuerpo_detalle.h"
#include "requests/acciones_compras.h"
#include "requests/apertura_solicitud.h"
#include "requests/carga_solicitud.h"
#include "requests/encabezado_solicitud.h"
#include "requests/estado_controles.h"
#include "requests/impuestos_solicitud.h"
#include "requests/lineas_solicitud.h"

namespace provexa::solicitudes {

// The company values the form works with.
struct ConfiguracionSolicitud {
    bool enlaceContable = false;
    bool usaMetas = false;
    bool autorizaAutomatico = false;  // EMP_SolicAutorizaAutomaticoPorDireccion
    bool agrupadorEnSMS = false;
    int32_t folioInicial = 0;          // PAR_FolioInicialSMS
    int maxRenCaptura = 0;            // PAR_MaxRenCapturaSMS
    QString nombreEmpresa;
    int nivelesCuenta = 1;
    int nivelesCCosto = 1;
    // The lines of a warehouse request: the same grid rules without a ledger account, grouper,
    // quotation, budget or goal check of their own (the warehouse save checks goals), and their
    // messages titled for the warehouse window.
    bool almacen = false;
    // The short user id a stored request is checked against when it is loaded, and the process
    // date a new request's date is compared with: the opening context's.
    int32_t usuario = 0;
    QDate fechaProceso;
    // The opening context's company: the folio reservations and the destination's budget item.
    int empresa = 0;

    // From the company parameters of the session and the context's user and date; the levels are
    // set by the form's grid.
    static ConfiguracionSolicitud DeSesion(const ContextoSesion& ctx);
};

// Where the form puts the focus after an action.
enum class FocoSolicitud { Ninguno, Folio, Barra, Proveedor, TipoOrdinaria, Rejilla };

// What the form does for its openers when it closes.
struct DevolucionCierre {
    bool muestraColaCompras = false;  // the purchasing queue it hid
    bool muestraReorden = false;      // the automatic-reorder form of a generated request
    bool operator==(const DevolucionCierre&) const = default;
};

class ControladorSolicitud : public QObject {
    Q_OBJECT
public:
    ControladorSolicitud(ConexionRef con, AperturaSolicitud apertura, ConfiguracionSolicitud config,
                         QObject* padre = nullptr);
    ~ControladorSolicitud() override;

    // The document engine of the request tables; every load raises DatosNuevos.
    cCuerpoDetalle Documento;

    AperturaSolicitud apertura;
    ConfiguracionSolicitud config;
    EncabezadoSolicitud encabezado;
    ModeloLineasSMS lineas;
    TotalesSMS totales;
    EstadoControles estado;

    bool HayCambiosSMS = false;
    bool AsignarConsecCOM = false;
    bool LlenandoGridSMS = false;
    int MaxRenglonesSMS = 20;
    // The number of the automatic request a generated request came from.
    int32_t numeroSolicitudAutomatica = 0;

    // Filled in by the save and the printout of the request: GuardaDATOS answers true once
    // saved; Imprime prints the request shown.
    std::function<bool()> GuardaDATOS;
    std::function<void()> Imprime;
    // The reads of the load (the database by default; tests may replace them).
    std::unique_ptr<FuentesCargaSMS> fuentes;

    // The form's load: prepares the document, then loads the folio handed in or proposes the
    // next one. False when the document could not be prepared (the form closes).
    bool Inicia();

    // Another opener's context for the form already open, or the sub-direction queue's look-up
    // after the form opened: the folio it hands in is looked up.
    void Reabre(const AperturaSolicitud& nueva);

    // The reaction to a load of the document: 0 no request with the folio, 1 loaded, 3 the
    // table holds none.
    void DatosNuevos(long codigo);
    // The activation steps (run only when the form comes active from another window).
    void Activacion();
    void LimpiaSolicitud();
    void HabilitaBarraSMS(bool habilita);

    // The folio field's exit: loads the request with the folio, or starts a new one.
    void BuscaFolio(int32_t folio);
    // The folio the user typed, before it is taken: emptied, it starts a new request as New
    // does; below 1 it is refused with its notice. True when the field may be left with it
    // (false also after the new request, whose focus New has already placed).
    bool ValidaFolio(const QString& tecleado);
    // Another folio typed over a request with unsaved changes: leaving it for that folio asks
    // first, as closing does. False keeps the request. An empty field or a folio below 1 goes
    // on to ValidaFolio, which asks or refuses on its own.
    bool DejaSolicitudPorFolio(const QString& tecleado);
    // The folio field takes the focus: the first time after a load nothing happens; otherwise
    // the next folio is proposed in place of the one shown (an empty field first clears the
    // form). Nothing is proposed over unsaved changes of the request form (the look-up form's
    // changes are only for the reprint), for a folio an opener handed in, or in the contract
    // conversion. The folio the field shows now, or nothing.
    std::optional<int32_t> FolioConFoco(bool campoVacio);
    // The toolbar.
    void Alta();
    void Otro();
    // Close: true when the form may close (asks first when there are unsaved changes).
    bool Cerrar();
    // A status option chosen by the user.
    void EligeSituacion(int situacion);

    // Purchasing: "Marcar como CONCLUIDA" and the hand-off to the direct purchase order
    // (nothing when it may not be handed over; the user has been told).
    void MarcaConcluida();
    std::optional<EntregaOrdenCompra> EntregaOrden();

    // Loads the request and shows it with nothing enabled; the first line with the product code
    // (when given) is painted and scrolled to the top. The view stays locked through later
    // activations and recalculations, until another opener takes the form (Reabre); only Close
    // is left on the toolbar.
    void MuestraSolicitudInhabilitada(int32_t folio, const QString& codigo);
    bool VistaSoloLectura() const { return vistaSoloLectura_; }

    // Taxes, totals and the buttons that depend on them. False (told) when they could not be
    // worked out: a rate not read, or a line or total past its column.
    bool CalculaImpuestosSMS();

    DevolucionCierre AlDescargar() const;

    // The form shows a stored request.
    bool Cargada() const { return cargada_; }
    // The look-up form keeps the grid of a stored request that left "En valoración" locked:
    // such a request reprints its stored lines.
    bool RejillaBloqueada() const;
    // After the request shown was printed: outside purchasing, an authorised request is cleared
    // from the form (the request form then starts a new one). True when it was cleared.
    bool TrasImprimir();
    // The company connection the form works on.
    const ConexionRef& Conexion() const { return con_; }

    // The title of the form's messages.
    static QString Titulo();

signals:
    // The state changed: the form shows it again.
    void Cambio();
    void PideFoco(FocoSolicitud foco);
    // The form must close (after printing an authorised request for one client).
    void PideCierre();

private:
    // False when the new request could not have its folio (the user has been told).
    bool NuevaSolicitud(bool tablaVacia);
    void DejaSolicitudNueva();
    void ReaccionCargada();
    void ReaccionConsulta();
    void SinSolicitudConsulta();
    void AplicaModo();
    void PintaCargados();
    // False when the user asked to save and the request was not saved.
    bool PreguntaGuardarSMS();
    void AvisaFechaProceso();
    void Avisa(FocoSolicitud foco);
    bool ReservaFolioNuevo();
    void BloqueaTodo();
    bool CalculaImpuestosYBotones();

    ConexionRef con_;
    bool imprimiendo_ = false;
    int32_t folioDeCola_ = 0;  // the folio the opener handed in
    bool cargada_ = false;     // the form shows a stored request
    bool recienCargada_ = false;  // loaded, and the folio field has not had the focus since
    bool vistaSoloLectura_ = false;
    int situacionGuardada_ = 0;
};

namespace textos {
inline const QString kTituloSolicitud = QStringLiteral("Solicitud de MATERIALES y SERVICIOS");
inline const QString kMensajeALTA = QStringLiteral("ALTA DE SOLICITUD");
inline const QString kPreguntaSalir =
    QStringLiteral("Si se sale PERDERA los CAMBIOS realizados, aún así DESEA SALIR ?");
inline const QString kTituloSalir = QStringLiteral("SALIR");
inline const QString kPreguntaGuardar = QStringLiteral("Desea guardar los cambios realizados ?...");
inline const QString kTituloGuardar = QStringLiteral("GUARDAR");
inline const QString kOrdenHecha = QStringLiteral("Ya se hizo la ORDEN DE COMPRA número %1 para esta solicitud...");
inline const QString kCuadroHecho = QStringLiteral("Ya se elaboró el CUADRO DE COTIZACIONES para esta solicitud el %1...");
inline const QString kCotizacionesHechas =
    QStringLiteral("Ya se elaboraron las COTIZACIONES para esta solicitud el %1...");
inline const QString kTituloMensaje = QStringLiteral("MENSAJE");
inline const QString kAutorizadaDirector = QStringLiteral(
    "La solicitud ya ha sido autorizada por el DIRECTOR del AREA, no se puede modificar, desea IMPRIMIR LA SOLICITUD ?");
inline const QString kAutorizadaSubdirector = QStringLiteral(
    "La solicitud ya ha sido autorizada por el SUBDIRECTOR, no se puede modificar, desea IMPRIMIR LA SOLICITUD ?");
inline const QString kTituloAutorizada = QStringLiteral("AUTORIZADA");
inline const QString kFolioMenorAUno = QStringLiteral(
    "Aviso: Debe de especificar el número CONSECUTIVO de la Solicitud de Materiales y Servicios...");
inline const QString kSMSNoExiste = QStringLiteral("La SMS indicada no existe, por favor verifique.");
inline const QString kFechaMinimaProceso =
    QStringLiteral("La fecha mínima de proceso es menor a la indicada en el documento. ");
}  // namespace textos

}  // namespace provexa::solicitudes
