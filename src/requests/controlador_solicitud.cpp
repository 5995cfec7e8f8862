/*
 * Runs one material request on screen: it holds the header, the lines, the totals and the state of
 * the controls, and tells the form about changes through signals. A folio goes to
 * Documento.Buscar, whose answer comes back through DatosNuevos and leads to a loaded request, a
 * new one or a cleared form. Loading fills header and lines first, then computes the totals, then
 * lets the opening mode adjust what is enabled. A new request works under a folio reserved for
 * this workstation, so leaving it has to release the reservation before the state is cleared. The
 * read-only view shares the same paths and is locked again after each of them.
 */
#include "requests/controlador_solicitud.h"

#include <QDateTime>

#include "core/basedatos.h"
#include "core/consultas_empresa.h"
#include "core/parametros.h"
#include "core/textos_fecha.h"
#include "platform/dialogs/dialogos.h"
#include "requests/folio_solicitud.h"
#include "requests/pasos_encabezado.h"
#include "requests/situaciones_habilitadas.h"

namespace provexa::solicitudes {

namespace {

// "DD/MMM/YYYY  HH:MM:SS" of a stored date and time.
QString FechaHoraCotizacion(const QVariant& v)
{
    // A null or unreadable value gives an empty text, so the message that embeds it shows a blank
    // instead of a false date. The day is padded to two digits: 5 becomes 05.
    const QDateTime dt = v.toDateTime();
    if (!dt.isValid()) return {};
    return QStringLiteral("%1/%2/%3  %4")
        .arg(dt.date().day(), 2, 10, QLatin1Char('0'))
        .arg(Mes2Letra(dt.date().month(), 1).toLower())
        .arg(dt.date().year())
        .arg(dt.time().toString(QStringLiteral("HH:mm:ss")));
}

}  // namespace

// Copies the parameters when called, so later changes to them do not reach a controller already
// built. The nivelesCuenta and nivelesCCosto that the loads read are not set here: they keep the
// structure's defaults unless the caller fills them.
ConfiguracionSolicitud ConfiguracionSolicitud::DeSesion(const ContextoSesion& ctx)
{
    const CParametros& p = Parametros();
    ConfiguracionSolicitud c;
    c.enlaceContable = p.EMP_EnlaceContable;
    c.usaMetas = p.EMP_UsaMetas;
    c.autorizaAutomatico = p.EMP_SolicAutorizaAutomaticoPorDireccion;
    c.agrupadorEnSMS = p.PAR_AgrupadorEnSMS;
    c.folioInicial = int32_t(p.PAR_FolioInicialSMS);
    c.maxRenCaptura = p.PAR_MaxRenCapturaSMS;
    c.nombreEmpresa = NombreEmpresa(ctx.empresa, ctx.claveEmpresa);
    c.usuario = int16_t(ctx.usuario);
    c.fechaProceso = ctx.fecha;
    c.empresa = ctx.claveEmpresa;
    return c;
}

ControladorSolicitud::ControladorSolicitud(ConexionRef con, AperturaSolicitud a, ConfiguracionSolicitud c,
                                           QObject* padre)
    : QObject(padre), apertura(std::move(a)), config(std::move(c)), con_(std::move(con))
{
    // The arguments were moved into the members, so from here on con_ and config must be read, not
    // con and c.
    fuentes = std::make_unique<FuentesCargaSMS>(con_, config.empresa);
    // Kept apart from apertura because Cerrar sets its gSMSConsecutivo to zero, and AlDescargar
    // still has to know afterwards that the form was opened on a folio.
    folioDeCola_ = apertura.gSMSConsecutivo;
    connect(&Documento, &cCuerpoDetalle::DatosNuevos, this, &ControladorSolicitud::DatosNuevos);
}

// Defined here, where FuentesCargaSMS is a complete type, as deleting it through fuentes requires.
ControladorSolicitud::~ControladorSolicitud() = default;

QString ControladorSolicitud::Titulo() { return textos::kTituloSolicitud; }

void ControladorSolicitud::Avisa(FocoSolicitud foco)
{
    // Whatever a step enabled, the read-only view keeps everything locked.
    if (vistaSoloLectura_) BloqueaTodo();
    // The new state goes out before the focus request, so a control that was just enabled can
    // already take the focus.
    emit Cambio();
    if (foco != FocoSolicitud::Ninguno) emit PideFoco(foco);
}

// Returns false when the form cannot open: the document does not initialise, or the next folio
// fails in a way AvisaFallaSiguienteDOCTO reports as final. When it opens on a stored request it
// returns true after the search, whether or not the folio was found.
bool ControladorSolicitud::Inicia()
{
    HayCambiosSMS = false;
    AsignarConsecCOM = false;
    MaxRenglonesSMS = 20;
    encabezado = EncabezadoSolicitud();
    encabezado.fechaElab = encabezado.fechaCaptura = encabezado.fechaSituacion = QDate::currentDate();
    encabezado.horaSituacion = MinutoActualSolicitud();

    Documento.TablaCuerpo = QStringLiteral("COM_SolicMaterialC");
    Documento.TablaDetalle = QStringLiteral("COM_SolicMaterialD");
    Documento.RelacionaFKDetalle(QStringLiteral("PRD_Codigo"), QStringLiteral("PRD_Descripcion"),
                                 QStringLiteral("GEN_Producto"));
    if (!Documento.INICIALIZA(con_)) return false;
    Documento.CampoFOLIOCuerpo = QStringLiteral("SMSC_Consecutivo");
    Documento.CampoORDENDetalle = QStringLiteral("SMSD_Renglon");
    for (const char* clave : {"DYD_ClaveDire", "DYD_ClaveDepa"})
        Documento.RelacionaFK(QString::fromLatin1(clave), QStringLiteral("DYD_NombreDD"), QStringLiteral("GEN_DirecDepa"),
                              QStringLiteral("DYD_TitularDD"));
    estado.barra.upGUARDAR = false;

    // With gSMSAutSubdireccion set the search is skipped even if a folio came along. A contract
    // opened without a folio passes 0, and BuscaFolio then just sends the focus to the folio
    // field.
    if (!apertura.gSMSAutSubdireccion && (apertura.gSMSConsecutivo > 0 || apertura.gSMSEsContrato)) {
        encabezado.folio = apertura.gSMSConsecutivo;
        if (apertura.gSMSEsContrato) encabezado.tipo = tipo::kContrato;
        BuscaFolio(encabezado.folio);
        return true;
    }
    bool ok = false;
    // This folio is a proposal for the field and reserves nothing; the reservation is made in
    // ReservaFolioNuevo when a new request really starts.
    encabezado.folio = SiguienteDOCTO(*con_, config.folioInicial, ok);
    // A company database without the requests' tables cannot open the form.
    if (!ok && AvisaFallaSiguienteDOCTO(*con_)) return false;
    // These options hang on a piece of the company name, so changing that name drops them.
    // LimpiaSolicitud carries the three arrays over, which lets the options outlast a cleared
    // form.
    if (config.nombreEmpresa.contains(QStringLiteral("Nelvaro DE Torvale"))) {
        estado.claseVisible[clase::kCotizar] = true;
        estado.tipoVisible[tipo::kContrato] = false;
        estado.tipoHabilitado[tipo::kAsignadaOrdinaria] = true;
        estado.tipoHabilitado[tipo::kAsignadaUrgente] = true;
    }
    AplicaModo();
    // Opened without a request: New, Other and the folio field start one; nothing to save yet.
    HabilitaBarraSMS(true);
    // Has to follow HabilitaBarraSMS(true), which turns Save and Change on together with New,
    // Other and Close.
    estado.barra.upGUARDAR = estado.barra.upCAMBIO = false;
    Avisa(FocoSolicitud::Ninguno);
    return true;
}

void ControladorSolicitud::Reabre(const AperturaSolicitud& nueva)
{
    // Another opener takes the form over: it is no longer the read-only view.
    if (vistaSoloLectura_) {
        // Cleared before any search or Avisa below, since Avisa would otherwise lock the controls
        // again.
        vistaSoloLectura_ = false;
        estado.soloLectura = false;
        estado.filaResaltada = 0;
        estado.folioHabilitado = true;
    }
    apertura = nueva;
    // An opening without a folio leaves the earlier queue folio in place, although apertura itself
    // was replaced as a whole.
    if (nueva.gSMSConsecutivo > 0) folioDeCola_ = nueva.gSMSConsecutivo;
    if (nueva.gSMSConsecutivo > 0) {
        BuscaFolio(nueva.gSMSConsecutivo);
        return;
    }
    // Without a folio the request on screen stays as it is; what changes is what the new mode
    // allows on it.
    AplicaModo();
    Avisa(FocoSolicitud::Ninguno);
}

void ControladorSolicitud::BuscaFolio(int32_t folio)
{
    // The field the look-up emptied may be left empty: the request stays shown.
    if (folio <= 0 && estado.folioVacio && cargada_) return;
    if (folio <= 0) {
        Avisa(FocoSolicitud::Folio);
        return;
    }
    // The answer arrives through DatosNuevos, which rewrites encabezado and estado. The date check
    // after it reads both, so it depends on the answer having been handled by the time Buscar
    // returns.
    Documento.Buscar(CondicionSQL(QStringLiteral("SMSC_Consecutivo = ?"), {folio}));
    AvisaFechaProceso();
}

// True means the text may be searched. In the request form an empty field asks for a new request,
// so Alta runs and the result is false because nothing is left to search.
bool ControladorSolicitud::ValidaFolio(const QString& tecleado)
{
    const QString t = tecleado.trimmed();
    if (apertura.consulta) {
        // The look-up form only looks requests up.
        if (TextoADoble(t) < 1) {
            Mensaje(textos::kFolioMenorAUno, Icono::Informacion, Titulo());
            return false;
        }
        return true;
    }
    if (t.isEmpty()) {
        Alta();
        return false;
    }
    if (TextoADoble(t) < 1) {
        Mensaje(textos::kFolioMenorAUno, Icono::Informacion, Titulo());
        return false;
    }
    return true;
}

// Tells whether the request on screen may be left for the folio typed. An empty or invalid folio
// passes without a question, because ValidaFolio refuses it or hands over to Alta, which asks
// about saving by itself.
bool ControladorSolicitud::DejaSolicitudPorFolio(const QString& tecleado)
{
    if (apertura.consulta || !HayCambiosSMS) return true;
    const QString t = tecleado.trimmed();
    if (t.isEmpty() || TextoADoble(t) < 1) return true;
    // With 120 on screen and changes pending, typing 120 again asks nothing and typing 121 asks.
    // If the field had been emptied, typing 120 counts as a fresh search and asks too.
    if (!estado.folioVacio && TextoALargo(t) == encabezado.folio) return true;
    return Pregunta(textos::kPreguntaSalir, textos::kTituloSalir, Botones::SiNo, Icono::Pregunta, 1) == Respuesta::Si;
}

void ControladorSolicitud::AvisaFechaProceso()
{
    // A new request may be captured with a date the process date no longer allows: the user is
    // told now, the save refuses it.
    if (const auto falla = FechaQuePermiteElProceso(encabezado, estado.mensajeALTA, config.fechaProceso))
        Mensaje(falla->mensaje, falla->icono);
}

// Code 1 brings a stored request, 0 a folio that was not found and 3 an empty table. The order of
// the tests matters: the read-only view and the look-up form must be handled before the switch,
// which can start new requests.
void ControladorSolicitud::DatosNuevos(long codigo)
{
    // While Imprime runs, answers from the document are ignored; otherwise a search made for the
    // print could reload the request or replace it with a new one.
    if (imprimiendo_) return;
    // The read-only view starts no request when the folio is not stored.
    if (vistaSoloLectura_ && (codigo == 0 || codigo == 3)) {
        LimpiaSolicitud();
        Avisa(FocoSolicitud::Ninguno);
        return;
    }
    if (apertura.consulta) {
        // The look-up form only searches: a folio not stored starts nothing.
        if (codigo == 1) ReaccionConsulta();
        else SinSolicitudConsulta();
        return;
    }
    switch (codigo) {
    case 0:
        NuevaSolicitud(false);
        break;
    case 1:
        ReaccionCargada();
        break;
    case 3:
        NuevaSolicitud(true);
        break;
    default:
        Avisa(FocoSolicitud::Barra);
        break;
    }
}

// Works in two steps: it asks for the next folio, then reserves it. On failure encabezado.folio is
// left alone; the form is asked to close when the first step fails for good, while a failed
// reservation is just reported.
bool ControladorSolicitud::ReservaFolioNuevo()
{
    bool ok = false;
    const int32_t propuesta = SiguienteDOCTO(*con_, config.folioInicial, ok);
    if (!ok) {
        if (AvisaFallaSiguienteDOCTO(*con_)) emit PideCierre();
        return false;
    }
    const int32_t reservado = ReservaFolioSMS(*con_, config.empresa, propuesta, ok);
    if (!ok) {
        ManejaErrorBD(con_);
        return false;
    }
    // The header takes the folio the reservation returned, not the one proposed: if 501 was
    // proposed and 502 came back, the request is 502.
    encabezado.folio = reservado;
    return true;
}

// Called when the folio field gets the focus. It returns the folio to propose there, or nothing
// when the field must stay as it is.
std::optional<int32_t> ControladorSolicitud::FolioConFoco(bool campoVacio)
{
    // Used up by the first focus after a load, so the folio just loaded is not replaced at once;
    // the next focus can propose a new one.
    if (recienCargada_) {
        recienCargada_ = false;
        return std::nullopt;
    }
    // The look-up form saves nothing: what was changed on it only reaches a reprint, and the next
    // folio is proposed over it as well.
    if ((HayCambiosSMS && !apertura.consulta) || vistaSoloLectura_) return std::nullopt;
    // The reservation is given back first, because LimpiaSolicitud replaces estado and with it the
    // mensajeALTA mark that DejaSolicitudNueva tests.
    if (campoVacio) {
        DejaSolicitudNueva();
        LimpiaSolicitud();
    }
    // A form opened on a folio from a queue, or for a contract, works on that request and gets no
    // proposal.
    if (folioDeCola_ > 0 || apertura.gSMSConsecutivo > 0 || apertura.gSMSEsContrato) return std::nullopt;
    bool ok = false;
    const int32_t propuesta = SiguienteDOCTO(*con_, config.folioInicial, ok);
    if (!ok) {
        if (AvisaFallaSiguienteDOCTO(*con_)) emit PideCierre();
        return std::nullopt;
    }
    // A request shown keeps its own folio until the field is left with the one proposed.
    if (!cargada_ && !estado.mensajeALTA) encabezado.folio = propuesta;
    // Needed because LimpiaSolicitud sends no signal of its own; when nothing was cleared there is
    // nothing to repaint.
    if (campoVacio) emit Cambio();
    return propuesta;
}

void ControladorSolicitud::DejaSolicitudNueva()
{
    // The new request on screen is given up: its folio goes back for the other workstations.
    if (!estado.mensajeALTA) return;
    // The mark is dropped before the release, so a second call does nothing even if the release
    // failed and was reported.
    estado.mensajeALTA = false;
    if (!LiberaFolioSMS(*con_, config.empresa)) ManejaErrorBD(con_);
}

// Builds an empty request under a reserved folio and returns false if none could be reserved.
// tablaVacia tells that no request is stored yet, which decides the first situation.
bool ControladorSolicitud::NuevaSolicitud(bool tablaVacia)
{
    // Clearing comes first because it also resets the header, and would wipe the folio that the
    // reservation writes there.
    LimpiaSolicitud();
    // The next folio, reserved for this workstation, whatever folio was typed. Without its
    // reservation there is no new request: the form stays empty.
    if (!ReservaFolioNuevo()) {
        Avisa(FocoSolicitud::Folio);
        return false;
    }
    estado.mensajeALTA = true;
    const QDate hoy = QDate::currentDate();
    encabezado.fechaElab = encabezado.fechaCaptura = encabezado.fechaSituacion = hoy;
    encabezado.horaSituacion = MinutoActualSolicitud();
    encabezado.tipo = tipo::kOrdinaria;
    encabezado.clase = clase::kComprar;
    // The first request of an empty table starts as authorised by the direction if
    // autorizaAutomatico is on. With stored requests, or without that setting, it starts in
    // valuation.
    encabezado.situacion = tablaVacia && config.autorizaAutomatico ? situacion::kAutorizadaDireccion
                                                                   : situacion::kEnValoracion;
    Documento.Restaura();
    // The save inserts the new request under the reserved folio (or the next free one), never
    // updating a stored request another workstation saved meanwhile.
    Documento.EstableceDocumentoNuevo(true);
    Documento.Campo(QStringLiteral("SMSC_Consecutivo"))->ValorActual = encabezado.folio;
    // Turns the whole bar off, Save included; Close is then given back so the form can still be
    // left.
    HabilitaBarraSMS(false);
    estado.barra.upCERRAR = true;
    estado.rejillaHabilitada = false;
    estado.barra.upCAMBIO = false;
    estado.encabezadoHabilitado = true;
    estado.datosHabilitados = true;
    cargada_ = false;
    situacionGuardada_ = 0;
    Avisa(FocoSolicitud::Ninguno);
    return true;
}

// Shows a stored request and then decides what may be done with it. The checks after the load run
// in order and the first that applies ends the method: read-only view, purchasing, existing order,
// existing quotations, contract, opening on a folio, authorised request. Moving one changes which
// message or question the user gets.
void ControladorSolicitud::ReaccionCargada()
{
    // Must come before the load, while mensajeALTA still says that a new request was holding a
    // reservation.
    DejaSolicitudNueva();
    estado.rejillaHabilitada = true;
    estado.barra.upCAMBIO = true;
    lineas.Limpia();
    HayCambiosSMS = false;
    // EligeSituacion ignores calls while this is set, so filling the controls does not count as a
    // change by the user.
    LlenandoGridSMS = true;
    ConfiguracionCarga cc{config.enlaceContable, config.usaMetas, config.nivelesCuenta, config.nivelesCCosto};
    const ResultadoCarga r =
        CargaSolicitud(Documento, apertura, config.usuario, cc, *fuentes, encabezado, lineas);
    LlenandoGridSMS = false;
    if (r == ResultadoCarga::NoCorresponde) {
        Mensaje(textos::kNoCorrespondeUsuario, Icono::Informacion, Titulo());
        LimpiaSolicitud();
        Avisa(FocoSolicitud::Folio);
        return;
    }
    if (r == ResultadoCarga::Fallo) {
        LimpiaSolicitud();
        Avisa(FocoSolicitud::Folio);
        return;
    }
    cargada_ = true;
    recienCargada_ = true;
    // Keeps the situation as stored. The one in the header moves when the user picks another, but
    // the situations offered and the grid lock follow the stored one.
    situacionGuardada_ = encabezado.situacion;
    estado.mensajeALTA = false;
    estado.datosHabilitados = true;
    // A stored request that left "En valoración" keeps its organisational units.
    estado.encabezadoHabilitado = encabezado.situacion == situacion::kEnValoracion;
    estado.entregarBloqueado = encabezado.generada;
    estado.proveedorHabilitado = apertura.gSMSEsContrato || encabezado.tipo == tipo::kContrato;
    const bool hayObservaciones = !encabezado.obsDirector.isEmpty();
    estado.btnObservacionesVisible = hayObservaciones;
    if (!hayObservaciones) estado.fraObservacionesVisible = false;
    estado.btnCUADRO = EsAsignada(encabezado.tipo);
    PintaCargados();
    // Every load recomputes its totals: none of the previous request's may stay on screen.
    totales = TotalesSMS();
    CalculaImpuestosSMS();
    estado.btnIMPRIMIR = true;
    const bool enValoracion = encabezado.situacion == situacion::kEnValoracion;
    estado.enviarVisible = estado.enviarHabilitado = enValoracion && config.autorizaAutomatico;

    // Outside valuation the lines are closed, except for the direction and for purchasing.
    if (!enValoracion && !apertura.gSMSAutDireccion && !apertura.gSMSDesdeCompras) estado.rejillaHabilitada = false;
    // Replaces the Other and Save states the totals have just set; their results for
    // btnOrdenCOMPRA and btnCUADRO stay.
    HabilitaBarraSMS(true);
    estado.barra.viCANCELAR = false;
    estado.barra.upBUSCAR = false;
    AplicaModo();
    // The read-only view shows the request as stored: nothing in it can be changed, so the
    // questions that protect a request from changes (its order, its quotations, printing an
    // authorised one instead) do not apply.
    if (vistaSoloLectura_) {
        Avisa(FocoSolicitud::Ninguno);
        return;
    }

    // Purchasing leaves here, so requests that already have an order or quotations stay open to
    // it.
    if (apertura.gSMSDesdeCompras) {
        estado.rejillaHabilitada = true;
        estado.barra.upCAMBIO = true;
        // Wider than the rule used with the totals: a purchasing number is enough here, whatever
        // the amounts, the supplier or the situation.
        if (EsContratoOAsignada(encabezado.tipo) && encabezado.consecCOM > 0) estado.btnOrdenCOMPRA = true;
        Avisa(FocoSolicitud::Ninguno);
        return;
    }
    if (encabezado.folioORC > 0) {
        Mensaje(textos::kOrdenHecha.arg(encabezado.folioORC), Icono::Ninguno, textos::kTituloMensaje);
        // The request just shown gives way to a new one. The load left HayCambiosSMS false, so
        // Alta does not ask about saving.
        Alta();
        return;
    }
    const auto cot = con_->Ejecuta(QStringLiteral("SELECT SCOC_FechaCuadro, SCOC_HoraCuadro, SCOC_HoraELAB "
                                                  "FROM COM_SolicCOTC WHERE SMSC_Consecutivo = ?"),
                                   {encabezado.folio});
    if (!cot) {
        // Unknown whether it was quoted: the request is not offered for changes.
        ManejaErrorBD(con_);
        LimpiaSolicitud();
        Avisa(FocoSolicitud::Folio);
        return;
    }
    if (!cot->EOF_()) {
        const QDate cuadro = NuloAFecha(cot->Campo(0));
        // A date up to 1 January 2000 counts as no comparison table: with 2000-01-01 the
        // quotations message appears, with 2000-01-02 the table one.
        if (cuadro.isValid() && cuadro > QDate(2000, 1, 1)) {
            Mensaje(textos::kCuadroHecho.arg(FechaHoraCotizacion(cot->Campo(1))), Icono::Ninguno, textos::kTituloMensaje);
        } else {
            Mensaje(textos::kCotizacionesHechas.arg(FechaHoraCotizacion(cot->Campo(2))), Icono::Ninguno,
                    textos::kTituloMensaje);
        }
        Alta();
        return;
    }
    if (apertura.gSMSEsContrato) {
        estado.proveedorHabilitado = true;
        Avisa(FocoSolicitud::Proveedor);
        return;
    }
    if (apertura.gSMSConsecutivo > 0 || apertura.gSMSAutDireccion) {
        estado.barra.btnDEFAULT = 9;
        Avisa(FocoSolicitud::Barra);
        return;
    }
    const bool porDireccion = encabezado.situacion == situacion::kAutorizadaDireccion;
    if (porDireccion || encabezado.situacion == situacion::kAutorizadaSubdireccion) {
        // Sent before the question so that the request is already painted while the user answers.
        Avisa(FocoSolicitud::Ninguno);
        const auto respuesta = Pregunta(porDireccion ? textos::kAutorizadaDirector : textos::kAutorizadaSubdirector,
                                        textos::kTituloAutorizada, Botones::SiNo, Icono::Pregunta, 1);
        if (respuesta != Respuesta::Si) {
            Alta();
            return;
        }
        // Imprime is optional; without it a Yes prints nothing and the request stays on screen.
        if (Imprime) {
            imprimiendo_ = true;
            Imprime();
            imprimiendo_ = false;
        }
        if (porDireccion && config.nombreEmpresa.contains(QStringLiteral("TECNOLOGICA DE Calvessa"))) emit PideCierre();
        return;
    }
    Avisa(FocoSolicitud::Ninguno);
}

void ControladorSolicitud::SinSolicitudConsulta()
{
    LimpiaSolicitud();
    Mensaje(textos::kSMSNoExiste, Icono::Informacion, Titulo());
    // Set after LimpiaSolicitud, which rebuilds estado and runs AplicaModo, so an earlier value
    // would be lost.
    estado.rejillaHabilitada = false;
    Avisa(FocoSolicitud::Folio);
}

// Look-up counterpart of ReaccionCargada. It reserves and releases no folio, and once the load
// succeeds it does not clear the request itself, whatever the quotations or the print answer.
void ControladorSolicitud::ReaccionConsulta()
{
    estado.folioVacio = false;
    lineas.Limpia();
    HayCambiosSMS = false;
    LlenandoGridSMS = true;
    ConfiguracionCarga cc{config.enlaceContable, config.usaMetas, config.nivelesCuenta, config.nivelesCCosto, true};
    const ResultadoCarga r =
        CargaSolicitud(Documento, apertura, config.usuario, cc, *fuentes, encabezado, lineas);
    LlenandoGridSMS = false;
    if (r != ResultadoCarga::Cargada) {
        // A failed load gets no message from here; both failures clear the form and return to the
        // folio.
        if (r == ResultadoCarga::NoCorresponde) Mensaje(textos::kNoCorrespondeConsulta, Icono::Informacion, Titulo());
        LimpiaSolicitud();
        Avisa(FocoSolicitud::Folio);
        return;
    }
    cargada_ = true;
    recienCargada_ = true;
    situacionGuardada_ = encabezado.situacion;
    estado.mensajeALTA = false;
    estado.datosHabilitados = true;
    estado.encabezadoHabilitado = true;
    estado.entregarBloqueado = encabezado.generada;
    estado.proveedorHabilitado = encabezado.tipo == tipo::kContrato;
    estado.btnCUADRO = EsAsignada(encabezado.tipo);
    estado.rejillaHabilitada = true;
    PintaCargados();
    totales = TotalesSMS();
    CalculaImpuestosSMS();
    estado.btnIMPRIMIR = true;
    AplicaModo();
    // Checked after AplicaModo, which fills situacionHabilitada and can open the grid in some
    // modes.
    if (RejillaBloqueada()) {
        estado.rejillaHabilitada = false;
        estado.situacionHabilitada.fill(false);
    }
    const auto cot = con_->Ejecuta(QStringLiteral("SELECT SCOC_FechaCuadro, SCOC_HoraCuadro, SCOC_HoraELAB "
                                                  "FROM COM_SolicCOTC WHERE SMSC_Consecutivo = ?"),
                                   {encabezado.folio});
    if (!cot) {
        ManejaErrorBD(con_);
        Avisa(FocoSolicitud::Folio);
        return;
    }
    if (!cot->EOF_()) {
        // The request stays shown; it is not offered for printing as a new one would be.
        const QDate cuadro = NuloAFecha(cot->Campo(0));
        if (cuadro.isValid() && cuadro > QDate(2000, 1, 1)) {
            Mensaje(textos::kCuadroHecho.arg(FechaHoraCotizacion(cot->Campo(1))), Icono::Informacion, textos::kTituloMensaje);
        } else {
            Mensaje(textos::kCotizacionesHechas.arg(FechaHoraCotizacion(cot->Campo(2))), Icono::Informacion,
                    textos::kTituloMensaje);
            // Quoted but with no comparison table yet: the folio field is emptied for the next
            // folio; the request stays shown.
            estado.folioVacio = estado.folioHabilitado;
        }
        Avisa(FocoSolicitud::Folio);
        return;
    }
    // In the look-up form just the sub-direction's authorisation leads to the print question; a
    // request authorised by the direction is simply shown.
    if (encabezado.situacion == situacion::kAutorizadaSubdireccion) {
        Avisa(FocoSolicitud::Ninguno);
        if (Pregunta(textos::kAutorizadaSubdirector, textos::kTituloAutorizada, Botones::SiNo, Icono::Pregunta, 1) !=
            Respuesta::Si) {
            // Not printed: only the folio field is emptied, the request stays shown.
            estado.folioVacio = true;
            Avisa(FocoSolicitud::Folio);
            return;
        }
        if (Imprime) {
            imprimiendo_ = true;
            Imprime();
            imprimiendo_ = false;
        }
        Avisa(FocoSolicitud::Ninguno);
        return;
    }
    Avisa(FocoSolicitud::Ninguno);
}

// Tests the stored situation, so picking "En valoración" on screen does not unlock the lines of a
// request stored as authorised.
bool ControladorSolicitud::RejillaBloqueada() const
{
    return apertura.consulta && cargada_ && situacionGuardada_ != situacion::kEnValoracion;
}

// Returns true when the printed request was left: the look-up form goes back to an empty folio,
// the request form starts a new request. Purchasing and requests not authorised keep theirs on
// screen.
bool ControladorSolicitud::TrasImprimir()
{
    if (apertura.gSMSDesdeCompras) return false;
    if (encabezado.situacion != situacion::kAutorizadaDireccion &&
        encabezado.situacion != situacion::kAutorizadaSubdireccion)
        return false;
    if (apertura.consulta) {
        LimpiaSolicitud();
        Avisa(FocoSolicitud::Folio);
        return true;
    }
    // Clearing first drops HayCambiosSMS, so Alta does not ask to save the request that was just
    // printed.
    LimpiaSolicitud();
    Alta();
    return true;
}

// The codes themselves are the indexes, so type 4 paints colorTipo[4] and position 0 stays normal.
// A code outside its range, such as the 0 of an empty header, highlights nothing.
void ControladorSolicitud::PintaCargados()
{
    estado.colorTipo.fill(kColorOpcionNormal);
    estado.colorClase.fill(kColorOpcionNormal);
    estado.colorSituacion.fill(kColorOpcionNormal);
    if (encabezado.tipo >= 1 && encabezado.tipo <= 5) estado.colorTipo[size_t(encabezado.tipo)] = kColorOpcionCargada;
    if (encabezado.clase >= 1 && encabezado.clase <= 3) estado.colorClase[size_t(encabezado.clase)] = kColorOpcionCargada;
    if (encabezado.situacion >= 1 && encabezado.situacion <= 5)
        estado.colorSituacion[size_t(encabezado.situacion)] = kColorOpcionCargada;
}

// Derives what the mode allows from apertura, the header and the stored situation, so it has to
// run again when they change. It also turns controls on, so callers that need a lock apply it
// afterwards.
void ControladorSolicitud::AplicaModo()
{
    const ModoSolicitud modo = apertura.Modo();
    estado.situacionHabilitada =
        SituacionesHabilitadas(modo, situacionGuardada_, encabezado.tipo, apertura.gSMSConsecutivo > 0);
    // Closes all the types for a contract opening. The purchasing block below must stay after it,
    // as it opens three of them again.
    if (apertura.gSMSEsContrato) estado.tipoHabilitado.fill(false);
    if (modo == ModoSolicitud::Direccion) estado.rejillaHabilitada = true;
    if (apertura.gSMSDesdeCompras) {
        estado.rejillaHabilitada = true;
        estado.barra.upCAMBIO = true;
    }
    // Purchasing may turn a request without order into a contract or assigned one, and conclude
    // one the direction authorised.
    const bool sinOrden = cargada_ && encabezado.folioORC < 1;
    if (apertura.gSMSDesdeCompras && sinOrden) {
        for (const int t : {tipo::kContrato, tipo::kAsignadaOrdinaria, tipo::kAsignadaUrgente})
            estado.tipoHabilitado[size_t(t)] = true;
    }
    estado.btnCONCLUIDA =
        apertura.gSMSDesdeCompras && sinOrden && encabezado.situacion == situacion::kAutorizadaDireccion;
    // The director writes the observations; the requester reads them when there are any.
    const bool modoAutoriza = modo != ModoSolicitud::Captura;
    estado.observacionesEditables = modoAutoriza;
    estado.btnObservacionesVisible = modoAutoriza || !encabezado.obsDirector.isEmpty();
    if (!estado.btnObservacionesVisible) estado.fraObservacionesVisible = false;
}

void ControladorSolicitud::Activacion()
{
    // The totals below run with the starting limit of 20; the configured one is set once they are
    // done.
    MaxRenglonesSMS = 20;
    AplicaModo();
    if (config.autorizaAutomatico) {
        estado.enviarVisible = true;
    } else {
        estado.enviarVisible = false;
        estado.enviarHabilitado = false;
    }
    // The look-up form holds no reservation, and must not drop the request form's.
    if (!apertura.consulta && !LiberaFolioSMS(*con_, config.empresa)) ManejaErrorBD(con_);
    CalculaImpuestosSMS();
    // Repeated here because AplicaModo may have opened the grid again.
    if (RejillaBloqueada()) estado.rejillaHabilitada = false;
    MaxRenglonesSMS = MaxRenglonesDe(config.maxRenCaptura);
    Avisa(FocoSolicitud::Ninguno);
}

void ControladorSolicitud::HabilitaBarraSMS(bool h)
{
    BarraSMS& b = estado.barra;
    b.viCANCELAR = false;
    // Just these five follow the argument. Callers that need a different mix, such as a new
    // request or a cleared form, change single buttons after the call.
    b.upALTA = b.upCAMBIO = b.upOTRO = b.upCERRAR = b.upGUARDAR = h;
    b.upBAJA = b.upBUSCAR = b.upINICIO = b.upANTERIOR = b.upSIGUIENTE = b.upFIN = false;
}

// Empties the request but sends no signal and releases no reservation: callers run
// DejaSolicitudNueva before it where needed and Avisa after it. vistaSoloLectura_ is left alone,
// so a read-only view is still locked at the next Avisa.
void ControladorSolicitud::LimpiaSolicitud()
{
    HayCambiosSMS = false;
    // A purchasing number is given to the request it was chosen for, never to the next one.
    AsignarConsecCOM = false;
    cargada_ = false;
    recienCargada_ = false;
    situacionGuardada_ = 0;
    encabezado = EncabezadoSolicitud();
    lineas.Limpia();
    totales = TotalesSMS();
    Documento.Restaura();
    Documento.EstableceDocumentoNuevo(false);
    // A fresh state drops everything tied to the old request. The three arrays copied over hold
    // the options Inicia set for the company, which no later step of the clearing would restore.
    EstadoControles limpio;
    limpio.tipoVisible = estado.tipoVisible;
    limpio.claseVisible = estado.claseVisible;
    limpio.tipoHabilitado = estado.tipoHabilitado;
    estado = limpio;
    HabilitaBarraSMS(true);
    estado.barra.upBAJA = estado.barra.upCAMBIO = estado.barra.upOTRO = false;
    estado.barra.upSIGUIENTE = estado.barra.upANTERIOR = false;
    estado.barra.viCANCELAR = false;
    // Has to come before AplicaModo, which reads apertura to work out the mode.
    apertura.LimpiaAlLimpiarForma();
    AplicaModo();
}

// True means the caller may go on: there are no lines to save, the user declined, or the save
// succeeded. A failed save, or a GuardaDATOS that was not set, gives false and keeps the request.
bool ControladorSolicitud::PreguntaGuardarSMS()
{
    if (lineas.RenglonesSMS <= 0) return true;
    if (Pregunta(textos::kPreguntaGuardar, textos::kTituloGuardar) != Respuesta::Si) return true;
    return GuardaDATOS && GuardaDATOS();
}

void ControladorSolicitud::Alta()
{
    // A save the user asked for that did not happen keeps the request on screen.
    if (HayCambiosSMS && !PreguntaGuardarSMS()) return;
    // As when the folio typed is not stored: the next folio, reserved.
    if (!NuevaSolicitud(false)) return;
    AvisaFechaProceso();
    // NuevaSolicitud has already sent the new state, so the focus is all that is left to ask for.
    emit PideFoco(FocoSolicitud::TipoOrdinaria);
}

// Leaves an empty form waiting for a folio; unlike Alta it reserves none.
void ControladorSolicitud::Otro()
{
    if (HayCambiosSMS && !PreguntaGuardarSMS()) return;
    DejaSolicitudNueva();
    LimpiaSolicitud();
    Avisa(FocoSolicitud::Folio);
}

// False cancels the closing. A release that fails is reported but does not hold the form open.
bool ControladorSolicitud::Cerrar()
{
    // The look-up form saves nothing: its changes were only for the reprint.
    if (!apertura.consulta && HayCambiosSMS &&
        Pregunta(textos::kPreguntaSalir, textos::kTituloSalir, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si) {
        emit PideFoco(FocoSolicitud::Barra);
        return false;
    }
    if (!apertura.consulta && !LiberaFolioSMS(*con_, config.empresa)) ManejaErrorBD(con_);
    apertura.gSMSConsecutivo = 0;
    return true;
}

void ControladorSolicitud::EligeSituacion(int s)
{
    if (LlenandoGridSMS || s < 1 || s > 5) return;
    encabezado.situacion = s;
    estado.colorSituacion.fill(kColorOpcionNormal);
    estado.colorSituacion[size_t(s)] = kColorOpcionElegida;
    HayCambiosSMS = true;
    // Reset on each choice and set again below only if it applies, so moving from the direction's
    // authorisation to another situation withdraws the purchasing number. An ordinary request gets
    // the number on that authorisation; a contract does not, except in the company named.
    AsignarConsecCOM = false;
    const ModoSolicitud modo = apertura.Modo();
    const bool modoAutoriza = modo == ModoSolicitud::Subdireccion || modo == ModoSolicitud::Direccion ||
                              apertura.gSMSDesdeCompras;
    if (modoAutoriza && s == situacion::kAutorizadaDireccion &&
        (encabezado.tipo == tipo::kOrdinaria || encabezado.tipo == tipo::kUrgente ||
         config.nombreEmpresa.contains(QStringLiteral("Nelvaro DE Torvale"))))
        AsignarConsecCOM = true;
    estado.btnObservacionesVisible = true;
    estado.btnCONCLUIDA = apertura.gSMSDesdeCompras && cargada_ && encabezado.folioORC < 1 &&
                          s == situacion::kAutorizadaDireccion;
    Avisa(FocoSolicitud::Ninguno);
}

void ControladorSolicitud::MarcaConcluida()
{
    const bool cotizar = encabezado.clase == clase::kCotizar;
    const auto r = Pregunta(cotizar ? textos::kPreguntaConcluidaCotizar : textos::kPreguntaConcluidaCajaChica,
                            textos::kTituloConcluida, Botones::SiNo, Icono::Pregunta, 1);
    if (r == Respuesta::Si) {
        // A positive result means marked, 0 that nothing was marked, and a negative one a database
        // error. An error repeats while the user asks for it and attempts remain: with a limit of
        // 3, the third failure ends the loop whatever the answer.
        for (int intento = 1;; ++intento) {
            const int marcadas = MarcaSolicitudConcluida(*con_, encabezado.folio, cotizar);
            if (marcadas > 0) {
                // A later save of this request keeps the mark, and is made over the row as this
                // write left it.
                encabezado.folioORC = cotizar ? kConcluidaSoloCotizar : kConcluidaCajaChica;
                Documento.CuentaEscrituraPropia();
                break;
            }
            if (marcadas == 0) {
                // Meanwhile it got a purchase order (or was concluded): its order stays.
                Mensaje(textos::kNoSeConcluyo, Icono::Exclamacion, textos::kTituloConcluida);
                break;
            }
            bool reintentar = false;
            long nativo = 0;
            ManejaErrorBD(con_, reintentar, nativo);
            if (!reintentar || intento >= kMaxReintentos) break;
        }
    }
    // Runs after each outcome, a No included. With changes pending Otro may save, and that is the
    // save that needs the mark set above.
    Otro();
}

// Returns nothing when the pending changes were not saved, or when EntregaAOrden finds no person
// assigned; in that second case the user is told and sent to the grid.
std::optional<EntregaOrdenCompra> ControladorSolicitud::EntregaOrden()
{
    // Unsaved changes are saved first; without a save they stay on screen.
    if (HayCambiosSMS && (!GuardaDATOS || !GuardaDATOS())) return std::nullopt;
    auto r = EntregaAOrden(encabezado.tipo, encabezado.folio, encabezado.recibio, config.nombreEmpresa);
    if (!r) {
        Mensaje(textos::kSinPersonaAsignada, Icono::Exclamacion, textos::kTituloPersonaAsignada);
        emit PideFoco(FocoSolicitud::Rejilla);
    }
    return r;
}

void ControladorSolicitud::MuestraSolicitudInhabilitada(int32_t folio, const QString& codigo)
{
    // A new request on screen is given up for the view.
    DejaSolicitudNueva();
    // Set before the search, so that its answer takes the read-only branches of DatosNuevos and
    // ReaccionCargada.
    vistaSoloLectura_ = true;
    encabezado.folio = folio;
    BuscaFolio(folio);
    const QString buscado = codigo.trimmed();
    // Needs the lines the search has just loaded; a blank code gives 0, no highlighted row.
    estado.filaResaltada = buscado.isEmpty() ? 0 : lineas.BuscaCodigo(buscado);
    Avisa(FocoSolicitud::Ninguno);
}

// Also drops mensajeALTA, after which DejaSolicitudNueva would release nothing. That is why
// MuestraSolicitudInhabilitada calls it before turning the view on.
void ControladorSolicitud::BloqueaTodo()
{
    EstadoControles& e = estado;
    e.soloLectura = true;
    e.mensajeALTA = false;
    e.rejillaHabilitada = false;
    e.folioHabilitado = false;
    e.encabezadoHabilitado = false;
    e.cuentaHabilitada = false;
    e.datosHabilitados = false;
    e.proveedorHabilitado = false;
    e.observacionesEditables = false;
    e.btnCONCLUIDA = e.btnCUADRO = e.btnIMPRIMIR = e.btnOrdenCOMPRA = false;
    e.enviarHabilitado = false;
    e.tipoHabilitado.fill(false);
    e.claseHabilitada.fill(false);
    e.situacionHabilitada.fill(false);
    // Only leaving the view is left.
    e.barra = BarraSMS();
    e.barra.upCERRAR = true;
}

// The totals can turn buttons on, so the read-only lock is applied again after them, even when
// they fail.
bool ControladorSolicitud::CalculaImpuestosSMS()
{
    const bool calculados = CalculaImpuestosYBotones();
    if (vistaSoloLectura_) BloqueaTodo();
    return calculados;
}

// Returns false when the totals could not be computed, and then totales and the buttons keep their
// earlier values.
bool ControladorSolicitud::CalculaImpuestosYBotones()
{
    // The totals are written as the form's own fill; a fill already under way (a load) stays
    // one when they are done.
    const bool llenando = LlenandoGridSMS;
    LlenandoGridSMS = true;
    const auto t = solicitudes::CalculaImpuestosSMS(lineas, encabezado.tipo, [this](const QString& codigo, double& tasa) {
        for (int intento = 1;; ++intento) {
            if (fuentes->TasaImpuesto(codigo, tasa)) return true;
            bool reintentar = false;
            long nativo = 0;
            ManejaErrorBD(con_, reintentar, nativo);
            if (!reintentar || intento >= kMaxReintentos) return false;
        }
    });
    // Restored before the result is checked, so a failure does not leave the form marked as
    // filling.
    LlenandoGridSMS = llenando;
    if (!t) return false;
    totales = *t;
    if (!EsContratoOAsignada(encabezado.tipo)) return true;
    BarraSMS& b = estado.barra;
    // First of two rules, and the second can overrule it. This one wants all the amounts, a
    // supplier, the direction's authorisation and an opening on a folio.
    if (totales.TodasConImporte && encabezado.proveedor > 0 && encabezado.situacion == situacion::kAutorizadaDireccion &&
        apertura.gSMSConsecutivo > 0) {
        if (encabezado.consecCOM > 0) estado.btnOrdenCOMPRA = true;
        b.upOTRO = b.upGUARDAR = true;
    } else {
        estado.btnOrdenCOMPRA = false;
        b.upOTRO = b.upGUARDAR = false;
    }
    // An assigned request with all its amounts but no supplier had Other and Save turned off above
    // and gets them back here. A contract in the same case keeps them off, and a missing amount
    // closes them for both.
    if (totales.TodasConImporte && EsAsignada(encabezado.tipo)) {
        estado.btnCUADRO = true;
        b.upOTRO = b.upGUARDAR = true;
    } else if (!totales.TodasConImporte) {
        estado.btnCUADRO = false;
        b.upOTRO = b.upGUARDAR = false;
    }
    return true;
}

// Tells whoever closes the form which windows to bring back. It reads folioDeCola_ because the
// folio in apertura is already zero after Cerrar.
DevolucionCierre ControladorSolicitud::AlDescargar() const
{
    DevolucionCierre d;
    d.muestraColaCompras = apertura.gSMSEsContrato || (apertura.gSMSDesdeCompras && folioDeCola_ > 0);
    d.muestraReorden = numeroSolicitudAutomatica > 0 && encabezado.generada;
    return d;
}

}  // namespace provexa::solicitudes
