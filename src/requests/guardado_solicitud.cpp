/*
 * Checks a request, writes it in one transaction and brings the form into line with the result.
 * GuardaDATOS runs the sequence: amounts, validation, supplier assignment, then Escribe, which is
 * repeated after a database error if the error handler asks for it. Before each new attempt the
 * form's data goes back to a snapshot, because Escribe changes folio, lines, times and assignment
 * as it works. What the user may authorise (situation, purchasing number, stock purchase) is
 * decided again here from the grants of the opening, not taken from the screen. Guardar and
 * EnviarACompras wrap the sequence and clear the form after it.
 */
#include "requests/guardado_solicitud.h"
#include "requests/pasos_encabezado.h"

#include <QDateTime>

#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/codigo_segmentado.h"
#include "core/folios.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/sql/transaccion.h"
#include "requests/controlador_solicitud.h"
#include "requests/cuentas_renglones.h"
#include "requests/escritura_encabezado.h"
#include "requests/folio_solicitud.h"
#include "requests/guardado_renglones.h"
#include "requests/reglas_renglones.h"
#include "requests/textos_solicitud.h"
#include "requests/validaciones_solicitud.h"

namespace provexa::solicitudes {

namespace {

// A local static is built on first use, so installing a callback does not depend on the order in
// which globals are initialised. It starts empty, and GuardaDATOS tests it before calling.
RegistroGeneradoSMS& Registro()
{
    static RegistroGeneradoSMS r;
    return r;
}

// The name under which the choice of a new purchasing number is serialised.
const QString kEleccionConsecutivo = QStringLiteral("COM_SolicMaterialC.SMSC_ConsecCOM");

// The header columns the save writes: a failed save puts back what the document held.
const QStringList kColumnasEncabezado = {
    QStringLiteral("SMSC_Consecutivo"),  QStringLiteral("Usuario_ID"),       QStringLiteral("SMSC_FechaSolMA"),
    QStringLiteral("SMSC_HoraSolMA"),    QStringLiteral("SMSC_Tipo1SolMA"),  QStringLiteral("PRO_Clave"),
    QStringLiteral("SMSC_Tipo2SolMA"),   QStringLiteral("SMSC_FechaElab"),   QStringLiteral("SMSC_HoraElab"),
    QStringLiteral("DYD_ClaveDire"),     QStringLiteral("SMSC_TitularDire"), QStringLiteral("DYD_ClaveDepa"),
    QStringLiteral("SMSC_TitularDepa"),  QStringLiteral("SDD_ClaveSubDire"), QStringLiteral("SMSC_NombreSD"),
    QStringLiteral("SMSC_TitularSD"),    QStringLiteral("SMSC_ParaUsoEn"),   QStringLiteral("SMSC_Observaciones"),
    QStringLiteral("SMSC_CuentaMayor"),  QStringLiteral("SMSC_CentroCosto"), QStringLiteral("SMSC_Situacion"),
    QStringLiteral("SMSC_FechaSituac"),  QStringLiteral("SMSC_HoraSituac"),  QStringLiteral("SMSC_ConsecCOM"),
    QStringLiteral("SMSC_FechaREC"),     QStringLiteral("SMSC_HoraREC"),     QStringLiteral("SMSC_Recibio"),
    QStringLiteral("SMSC_FolioORC"),     QStringLiteral("SMSC_Estatus"),     QStringLiteral("SMSC_ValidaPresupuesto"),
    QStringLiteral("SMSC_GSR"),          QStringLiteral("ALM_Clave"),        QStringLiteral("TOD_Clave"),
    QStringLiteral("SMSC_ObsDirector"),  QStringLiteral("AGP_Clave")};

// Midnight of the day, for columns that hold only a date. An invalid date becomes today, so the
// result is never an invalid date-time.
QDateTime Dia(const QDate& fecha) { return QDateTime(fecha.isValid() ? fecha : QDate::currentDate(), QTime(0, 0)); }

// A line that the save stores: a product code and a quantity above 0.
bool Califica(const LineaSolicitud& l) { return !l.Vacia() && l.cantidad > Moneda(); }

// Without the accounting link the literal SC is stored instead of an account. CCostoDe follows the
// same rule, and both the detail rows and the goal rows take their keys from these two functions.
QString CuentaDe(const ConexionRef& contable, const LineaSolicitud& l, bool enlace)
{
    return enlace ? ClaveDeNiveles(contable, l.nivelesCuenta, kTipoCuenta).trimmed() : QStringLiteral("SC");
}
QString CCostoDe(const ConexionRef& contable, const LineaSolicitud& l, bool enlace)
{
    return enlace ? ClaveDeNiveles(contable, l.nivelesCCosto, kTipoCCosto).trimmed() : QStringLiteral("SC");
}

// With conTitulo false the title stays empty, and GuardaDATOS passes it to the message box as it
// is.
FallaGuardado Falla(const QString& mensaje, CampoEncabezado foco, bool conTitulo = true, Icono icono = Icono::Informacion)
{
    return FallaGuardado{mensaje, conTitulo ? ControladorSolicitud::Titulo() : QString(), icono, foco};
}

// The database already spoke (through the error handler).
FallaGuardado Reportada() { return FallaGuardado{}; }

// A purchasing grant with folio 0 covers any request; any other grant must match both folio and
// direction. A purchasing grant for folio 0 therefore admits request 120, while a direction grant
// for folio 0 admits none.
bool Concedida(const AperturaSolicitud& a, ColaSolicitud cola, int32_t folio, int32_t direccion)
{
    for (const ConcesionCola& c : a.concesiones) {
        if (c.cola != cola) continue;
        if (c.folio == 0 && cola == ColaSolicitud::Compras) return true;
        if (c.folio > 0 && c.folio == folio && c.direccion == direccion) return true;
    }
    return false;
}

}  // namespace

// Gathers process-wide parameters and globals with the session's date and user, so the checks
// below read one object. It is a copy: a later change of the parameters does not reach a
// configuration already made.
ConfiguracionGuardado ConfiguracionGuardado::DeSesion(const ContextoSesion& ctx)
{
    const CParametros& p = Parametros();
    ConfiguracionGuardado c;
    c.validarMixto = p.EMP_PttosValidarMixto;
    c.nivelPartida = p.EMP_PttosNivelPartidaenCuenta;
    c.almacenUsuario = gAlmacenUsuario;
    c.centrosUsuario = gCCostosUsuario;
    c.fechaProceso = ctx.fecha;
    c.usuario = int16_t(ctx.usuario);
    return c;
}

void InstalaRegistroGenerado(RegistroGeneradoSMS registro) { Registro() = std::move(registro); }

// Stops at the first check that fails. Nothing returned means the save may go on. A failure with
// an empty message still stops it: the database error or the check has already been told, or the
// user answered the question with something other than yes.
std::optional<FallaGuardado> ValidaGuardado(const ConexionRef& contable, ControladorSolicitud& ctl,
                                            const ConfiguracionGuardado& config)
{
    const ConexionRef& con = ctl.Conexion();
    EncabezadoSolicitud& e = ctl.encabezado;
    const bool nueva = ctl.estado.mensajeALTA;
    namespace t = textos::guardado;

    // 1. A new request of a direction with sub-directions, saved without one.
    const auto subdirecciones =
        ExisteConReintento(con, QStringLiteral("SELECT SDD_ClaveDire FROM GEN_SubDirecDepa WHERE SDD_ClaveDire = ?"), {e.direccion});
    // An empty optional is a failed query, not a missing row; the row's existence is the value
    // inside. The other lookups here make the same distinction.
    if (!subdirecciones) return Reportada();
    if (nueva && e.subdireccion == 0 && *subdirecciones &&
        Pregunta(t::kSinSubdireccion, ControladorSolicitud::Titulo(), Botones::SiNo) != Respuesta::Si)
        return Reportada();
    // 2–9. The header's catalogues, by their named steps.
    if (auto f = RevisaCatalogosEncabezado(con, contable, e, config, ctl.config.enlaceContable)) return f;
    // 9. The lines' accounting data.
    if (ctl.config.enlaceContable) {
        // The messages of the lines' checks are their own.
        if (!ValidaCuentasSMS(contable, ctl.lineas)) return FallaGuardado{{}, {}, Icono::Informacion, CampoEncabezado::Rejilla};
        // Cost centres are checked only under this parameter. The lines must first pass the
        // accounting check, then each line that has a product and a cost centre is compared with
        // the centres the user may use.
        if (config.validarMixto) {
            if (!ValidaCuentasCCostoSMS(contable, ctl.lineas))
                return FallaGuardado{{}, {}, Icono::Informacion, CampoEncabezado::Rejilla};
            for (int fila = 1; fila <= ctl.lineas.RenglonesSMS; ++fila) {
                const LineaSolicitud* l = ctl.lineas.FilaSiExiste(fila);
                if (!l || l->Vacia()) continue;
                const QString cc = ClaveDeNiveles(contable, l->nivelesCCosto, kTipoCCosto).trimmed();
                if (cc.isEmpty()) continue;
                const PermisoCCosto permiso = CentroCostoPermitido(cc, config.centrosUsuario);
                if (permiso != PermisoCCosto::Permitido)
                    return Falla(MensajePermisoCCosto(permiso), CampoEncabezado::Rejilla);
            }
        }
        // Goals are not checked when purchasing opened the request. The cost centre looked up is
        // level 1 of the header's, the same for all lines, while goal and activity come from each
        // line; the activity must exist under that very goal.
        if (ctl.config.usaMetas && !ctl.apertura.gSMSDesdeCompras) {
            const QString caja = ExtraeNivel(e.centroCosto.trimmed(), 1, kTipoCCosto).trimmed();
            for (int fila = 1; fila <= ctl.lineas.RenglonesSMS; ++fila) {
                const LineaSolicitud* l = ctl.lineas.FilaSiExiste(fila);
                if (!l || l->Vacia()) continue;
                const auto meta = ExisteConReintento(con, QStringLiteral("SELECT MET_Clave FROM PPT_Metas WHERE MET_CCostos = ? "
                                                             "AND MET_Clave = ?"),
                                                     {caja, l->meta});
                if (!meta) return Reportada();
                if (!*meta) return Falla(t::kMetaInexistente.arg(fila).arg(caja), CampoEncabezado::Rejilla);
                const auto actividad =
                    ExisteConReintento(con, QStringLiteral("SELECT ACT_Clave FROM PPT_Actividades WHERE ACT_CCostos = ? "
                                               "AND ACT_Meta = ? AND ACT_Clave = ?"),
                                       {caja, l->meta, l->actividad});
                if (!actividad) return Reportada();
                if (!*actividad)
                    return Falla(t::kActividadInexistente.arg(fila).arg(caja).arg(l->meta), CampoEncabezado::Rejilla);
            }
        }
    }
    // 10. At least one line.
    if (SinProductosSMS(ctl.lineas)) return Falla(t::kSinProductos, CampoEncabezado::Rejilla, false);
    // The header's dates, by the steps their fields run as they are typed.
    return RevisaFechasEncabezado(e, nueva, config.fechaProceso);
}

// --- The save ---

struct GuardadoSolicitud::Instantanea {
    // The fields from here to documento are copies by value, so nothing done to the form later
    // reaches the snapshot.
    EncabezadoSolicitud encabezado;
    ModeloLineasSMS lineas;
    TotalesSMS totales;
    bool asignarConsecCOM = false;
    // Values in the order of kColumnasEncabezado. Restaura pairs them by index, so both loops must
    // go over that same list.
    QVariantList documento;

    static Instantanea De(ControladorSolicitud& c)
    {
        Instantanea i{c.encabezado, c.lineas, c.totales, c.AsignarConsecCOM, {}};
        for (const QString& col : kColumnasEncabezado) i.documento << c.Documento.Campo(col)->ValorActual;
        return i;
    }
    // Does not cover the assignment or the stock authorisation, which GuardaDATOS puts back
    // itself. Detail rows are not kept either, since LlenaDetalle empties and rebuilds them on
    // each attempt.
    void Restaura(ControladorSolicitud& c) const
    {
        c.encabezado = encabezado;
        c.lineas = lineas;
        c.totales = totales;
        c.AsignarConsecCOM = asignarConsecCOM;
        for (int k = 0; k < kColumnasEncabezado.size(); ++k)
            c.Documento.Campo(kColumnasEncabezado[k])->ValorActual = documento[k];
    }
};

// The controller is held by reference and must outlive this object. Giving this as the
// connection's context makes Qt drop the connection when the object is destroyed, so the lambda
// cannot run on a dead one.
GuardadoSolicitud::GuardadoSolicitud(ControladorSolicitud& ctl, ConfiguracionGuardado c, QObject* padre)
    : QObject(padre), config(std::move(c)), ctl_(ctl)
{
    // Every load (and every new folio) starts with an assignment not accepted.
    connect(&ctl_.Documento, &cCuerpoDetalle::DatosNuevos, this, [this] {
        cuadro = CuadroAsignacion();
        folioStock_ = 0;
    });
}

// Ties the assignment to the folio on screen; PreparaAsignacion accepts it only while both match.
// The supplier also goes to the header, and the request counts as changed even if nothing else was
// edited.
void GuardadoSolicitud::AceptaCuadro(const CuadroAsignacion& c)
{
    cuadro = c;
    cuadro.aplicado = true;
    cuadro.folio = ctl_.encabezado.folio;
    ctl_.encabezado.proveedor = c.proveedor;
    ctl_.HayCambiosSMS = true;
}

// The authorisation is remembered as a folio, so it does not hold for another request. Folio 0
// stands for none, as StockPermitido requires a folio other than 0.
void GuardadoSolicitud::StockAutorizado() { folioStock_ = ctl_.encabezado.folio; }

// Decides which situation is stored, as the one on screen is only a wish. An authorisation needs
// its grant; without it the situation held by the document stays. If the document holds 3 and the
// screen shows an authorisation by the direction that was not granted, 3 is written.
int GuardadoSolicitud::SituacionAGrabar(bool enviar) const
{
    const EncabezadoSolicitud& e = ctl_.encabezado;
    const AperturaSolicitud& a = ctl_.apertura;
    const int guardada = EncabezadoDeMotor(ctl_.Documento).situacion;
    // A document value outside 1 to 5, such as the 0 of a request without situation, falls back to
    // kEnValoracion.
    const int sinCambio = guardada >= 1 && guardada <= 5 ? guardada : situacion::kEnValoracion;
    switch (e.situacion) {
    case situacion::kEnValoracion:
    case situacion::kRechazada:
    case situacion::kCancelada:
        return e.situacion;
    case situacion::kAutorizadaDireccion:
        // Sending with automatic authorisation needs no grant. Otherwise the form must be in
        // direction mode and also hold the direction's grant for this folio.
        if (enviar && ctl_.config.autorizaAutomatico) return e.situacion;
        if (a.Modo() == ModoSolicitud::Direccion && Concedida(a, ColaSolicitud::Direccion, e.folio, e.direccion))
            return e.situacion;
        return sinCambio;
    case situacion::kAutorizadaSubdireccion:
        return Concedida(a, ColaSolicitud::Subdireccion, e.folio, e.direccion) ? e.situacion : sinCambio;
    default:
        return sinCambio;
    }
}

// Two conditions: the form asked for a number, and the user may give one, through an automatic
// send or a grant of the direction or purchasing queue. Escribe uses it to decide whether to write
// the number and reception data.
bool GuardadoSolicitud::ConsecutivoPermitido(bool enviar) const
{
    if (!ctl_.AsignarConsecCOM) return false;
    if (enviar && ctl_.config.autorizaAutomatico) return true;
    const EncabezadoSolicitud& e = ctl_.encabezado;
    return Concedida(ctl_.apertura, ColaSolicitud::Direccion, e.folio, e.direccion) ||
           Concedida(ctl_.apertura, ColaSolicitud::Compras, e.folio, e.direccion);
}

// Says whether the stock mark may be stored. It is enough that the loaded request already had it,
// that it was authorised in this form for this folio, or that the opening grants it. Otherwise
// EncabezadoAGuardar writes the request without the mark.
bool GuardadoSolicitud::StockPermitido() const
{
    const EncabezadoSolicitud& e = ctl_.encabezado;
    if (!e.paraStock) return false;
    // Stored as a purchase for stock (a Null mark is not one, unlike the load's reading of it).
    if (ctl_.Cargada() && !NuloABooleano(ctl_.Documento.Campo(QStringLiteral("SMSC_ValidaPresupuesto"))->ValorActual, true))
        return true;
    return (folioStock_ != 0 && folioStock_ == e.folio) || ctl_.apertura.Concede(e.folio, e.direccion);
}

// Settles the supplier of an assigned request before the transaction opens, so no dialog of this
// step waits with rows locked. False means the save must stop, and GuardaDATOS then restores the
// form but keeps an assignment the user accepted.
bool GuardadoSolicitud::PreparaAsignacion()
{
    EncabezadoSolicitud& e = ctl_.encabezado;
    const ConexionRef& con = ctl_.Conexion();
    namespace t = textos::guardado;
    // Once quotations exist under the request's purchasing number, a direct assignment is refused.
    // The condition above 0 keeps requests without a number from matching quotations by that 0.
    const auto cotizada = ExisteConReintento(con,
                                             QStringLiteral("SELECT S.SMSC_Consecutivo FROM COM_SolicMaterialC S INNER JOIN COM_SolicCOTC C "
                                                "ON S.SMSC_ConsecCOM = C.SMSC_ConsecCOM WHERE S.SMSC_Consecutivo = ? "
                                                "AND S.SMSC_ConsecCOM > 0"),
                                             {e.folio});
    if (!cotizada) return false;
    if (*cotizada) {
        Mensaje(t::kConCotizacion, Icono::Informacion, ControladorSolicitud::Titulo());
        emit ctl_.PideFoco(FocoSolicitud::Folio);
        return false;
    }
    auto aceptado = [&] { return cuadro.aplicado && cuadro.folio == e.folio; };
    auto salir = [&] {
        return Pregunta(t::kSalirSinGrabar, t::kTituloSalir, Botones::SiNo, Icono::Pregunta, 1) == Respuesta::Si;
    };
    // The outer loop ends only with a supplier of 1 or more, the inner one with an assignment
    // accepted for this folio. In both, the way out without one is to answer yes to leaving
    // without saving. If no PideCuadro is set, only that question is asked.
    for (;;) {
        while (!aceptado()) {
            if (PideCuadro) {
                const CuadroAsignacion c = PideCuadro(cuadro, ctl_.totales.subtotal);
                if (c.aplicado) {
                    AceptaCuadro(c);
                    break;
                }
            }
            if (salir()) {
                emit ctl_.PideFoco(FocoSolicitud::Folio);
                return false;
            }
        }
        // The supplier of the assignment is the request's.
        if (e.proveedor > 0 && e.proveedor != cuadro.proveedor)
            Mensaje(textos::kProveedorDifiere, Icono::Informacion, textos::kTituloAsignaciones);
        e.proveedor = cuadro.proveedor;
        if (e.proveedor >= 1) break;
        if (salir()) {
            emit ctl_.PideFoco(FocoSolicitud::Folio);
            return false;
        }
        // Withdrawing the acceptance makes the inner loop open the assignment again. Left
        // accepted, the same missing supplier would be found on each turn without a chance to
        // correct it.
        cuadro.aplicado = false;
    }
    // An amount of the assignment past its column is refused before anything is written.
    CuadroAsignacion guardado = cuadro;
    // The check uses the request's subtotal, the amount Escribe will put in the assignment, and
    // works on a copy. On failure the acceptance is withdrawn, so the next save asks for the
    // assignment again.
    guardado.monto = ctl_.totales.subtotal;
    if (const auto falla = ImportesAsignacionFallan(guardado, ctl_.totales.total)) {
        Mensaje(*falla, Icono::Critico, textos::kTituloAsignaciones);
        cuadro.aplicado = false;
        return false;
    }
    // The supplier may come from the assignment and not from the header field, so its key is
    // looked up in the catalogue after the loop.
    const auto proveedor =
        ExisteConReintento(con, QStringLiteral("SELECT PRO_Clave FROM GEN_Proveedor WHERE PRO_Clave = ?"), {e.proveedor});
    if (!proveedor) return false;
    if (!*proveedor) {
        Mensaje(t::kProveedorInvalido, Icono::Informacion, ControladorSolicitud::Titulo());
        emit ctl_.PideFoco(FocoSolicitud::Proveedor);
        return false;
    }
    return true;
}

// Replaces all the goal rows of the request: delete, then insert one for each line that qualifies,
// numbered by its grid row. It must run inside Escribe's transaction, or a failed insert would
// leave the request without the rows deleted.
bool GuardadoSolicitud::EscribeMetas(const ConexionRef& contable)
{
    sql::Conexion& con = *ctl_.Conexion();
    const int32_t folio = ctl_.encabezado.folio;
    if (con.EjecutaCambio(QStringLiteral("DELETE FROM COM_SolicMaterialDxMetas WHERE SMSC_Consecutivo = ?"), {folio}) < 0)
        return false;
    const bool enlace = ctl_.config.enlaceContable;
    for (int fila = 1; fila <= ctl_.lineas.Filas(); ++fila) {
        const LineaSolicitud& l = ctl_.lineas.Fila(fila);
        if (!Califica(l)) continue;
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO COM_SolicMaterialDxMetas (SMSC_Consecutivo, SMSD_Renglon, "
                                             "PRD_Codigo, SMSD_Descripcion, SMSD_Cuenta, SMSD_CCostos, SMSD_UnidadM, "
                                             "SMSD_Cantidad, SMSD_Meta, SMSD_Actividad) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {folio, fila, l.codigo.trimmed(), l.descripcion.trimmed().left(250), CuentaDe(contable, l, enlace),
                               CCostoDe(contable, l, enlace), l.unidad.left(8), l.cantidad.Texto(), l.meta, l.actividad}) < 0)
            return false;
    }
    return true;
}

// Builds the value to store on a copy, so the form keeps what the user sees. Without a
// sub-direction its name and holder are cleared, the cost centre is stored only with the
// accounting link, and a negative purchasing number becomes 0.
ValorEncabezadoSMS GuardadoSolicitud::EncabezadoAGuardar(bool nueva, bool enviar) const
{
    ValorEncabezadoSMS v = ctl_.encabezado;
    if (nueva) v.usuario = config.usuario;
    if (v.subdireccion <= 0) {
        v.nombreSD.clear();
        v.titularSD.clear();
    }
    v.centroCosto = ctl_.config.enlaceContable ? v.centroCosto.trimmed() : QString();
    v.situacion = SituacionAGrabar(enviar);
    v.consecCOM = std::max<int32_t>(0, v.consecCOM);
    v.paraStock = StockPermitido();
    return v;
}

// Rebuilds the document's detail from the lines. The old rows are removed first, so lines merged
// or deleted on screen do not survive. The folio and the merge must be final before this, because
// the rows carry both.
void GuardadoSolicitud::LlenaDetalle(const ConexionRef& contable)
{
    cCuerpoDetalle& d = ctl_.Documento;
    const QStringList claves = d.ClavesDetalle();
    for (auto it = claves.crbegin(); it != claves.crend(); ++it) d.EliminaDetalle(*it, d.CountDetalle());
    const EncabezadoSolicitud& e = ctl_.encabezado;
    const bool enlace = ctl_.config.enlaceContable;
    // A configured level outside 1 to 4 gives 0, and the partida column is then stored empty, as
    // it is without the accounting link.
    const int nivelCuenta = config.nivelPartida >= 1 && config.nivelPartida <= 4 ? NivelPartidaEnCuenta(config.nivelPartida) : 0;
    const QDate captura = e.fechaCaptura.isValid() ? e.fechaCaptura : QDate::currentDate();
    for (int fila = 1; fila <= ctl_.lineas.Filas(); ++fila) {
        LineaSolicitud& l = ctl_.lineas.Fila(fila);
        if (!Califica(l)) continue;
        // The line is a reference, so the default status also reaches the form's line and not just
        // the stored row.
        if (l.estatus.trimmed().isEmpty()) l.estatus = QStringLiteral("X");
        const QString clave = QStringLiteral("Row%1").arg(fila);
        d.AgregaDetalle(clave);
        auto pon = [&](const char* columna, const QVariant& v) { d.SetCampoDetalle(clave, QString::fromLatin1(columna), v); };
        // A copy is passed, so the line keeps its code whatever the call does to its argument. An
        // empty result falls back to the trimmed code.
        QString codigo = l.codigo;
        int16_t modo = 0;
        const QString formateado = ValidaCodigoSegmentado(codigo, modo, gSegmentosProducto);
        const QString cuenta = CuentaDe(contable, l, enlace);
        pon("SMSC_Consecutivo", e.folio);
        pon("SMSC_FechaSolMA", Dia(captura));
        pon("SMSD_Renglon", fila);
        pon("PRD_Codigo", formateado.isEmpty() ? l.codigo.trimmed() : formateado);
        pon("SMSD_Descripcion", l.descripcion.trimmed().left(250));
        pon("SMSD_Cuenta", cuenta);
        pon("SMSD_CCostos", CCostoDe(contable, l, enlace));
        pon("SMSD_Partida", enlace && nivelCuenta > 0 ? ExtraeNivel(cuenta, nivelCuenta, kTipoCuenta) : QString());
        pon("SMSD_SubCta", 0);
        pon("SMSD_SSubCta", 0);
        pon("SMSD_SSSubCta", 0);
        pon("SMSD_UnidadM", l.unidad.left(8));
        pon("SMSD_Marca", QString());
        pon("SMSD_TiempoENT", 0);
        // Every figure goes as its exact text: a double would store a large amount's cents wrong.
        pon("SMSD_Cantidad", l.cantidad.Texto());
        pon("SMSD_PrecioUNITARIO", l.precio.Texto());
        // The lines were just worked out whole (GuardaDATOS stops otherwise): every amount and tax
        // fits its column, so neither figure below can be empty.
        pon("SMSD_Importe", Moneda::Producto(l.cantidad, l.precio).value_or(Moneda()).Texto());
        // Quantity 3 at 10.00 with a tax of 4.80 is stored as amount 30.00, tax 4.80 and total
        // 34.80.
        pon("SMSD_Impuesto", l.impuesto.Texto());
        pon("SMSD_Total", Moneda::Suma(l.importe, l.impuesto).value_or(l.importe).Texto());
        pon("SMSD_Estatus", l.estatus.left(1));
    }
}

// One attempt at the whole write, kept only if it reaches Confirma. On false, the output arguments
// tell GuardaDATOS how to speak: rechazo holds a refusal of the header still to be shown,
// reportado means no general error message is due, and errorConsecutivo that the purchasing number
// step failed.
bool GuardadoSolicitud::Escribe(const ContextoSesion& ctx, bool nueva, bool enviar, const QString& bitacora, bool& reportado,
                                bool& errorConsecutivo, int32_t& folioAnterior, std::optional<FallaGuardado>& rechazo)
{
    const ConexionRef& contable = ctx.contable;
    reportado = errorConsecutivo = false;
    sql::Conexion& con = *ctl_.Conexion();
    EncabezadoSolicitud& e = ctl_.encabezado;
    sql::Transaccion t(con);
    if (!t) return false;
    // The folio of a new request first: the choice waits for no row another save holds.
    folioAnterior = e.folio;
    if (nueva) {
        const FolioAsignado f = AsignaFolioSMS(con, ctx.claveEmpresa, e.folio);
        if (!f.ok) return false;
        // The stock purchase authorised for the folio shown goes with the request to its folio.
        if (folioStock_ != 0 && folioStock_ == e.folio) folioStock_ = f.folio;
        e.folio = f.folio;
    }
    // Comes after the folio is chosen, because the assignment is stored under it. The folio is
    // then copied to the assignment so that it still matches if the request moved to another
    // number. A request of another type has its stored assignment deleted, so changing the type
    // leaves none behind.
    if (EsAsignada(e.tipo)) {
        cuadro.monto = ctl_.totales.subtotal;
        if (!GuardaCuadroAsignacion(con, e.folio, cuadro, ctl_.totales.total)) return false;
        cuadro.folio = e.folio;
    } else {
        if (!BorraCuadroAsignacion(con, e.folio)) return false;
        // An ordinary or urgent request gets its supplier from the quotations; a contract keeps
        // the one its direct order is issued to.
        if (e.tipo != tipo::kContrato) e.proveedor = 0;
    }
    // Times are cut to the precision kept: at 14:37:52.480 the capture time is 14:37:52 and the
    // situation time 14:37:00.
    if (nueva) {
        const QTime ahora = QTime::currentTime();
        e.horaCaptura = e.horaElab = QTime(ahora.hour(), ahora.minute(), ahora.second());
        e.horaSituacion = QTime(ahora.hour(), ahora.minute());
        e.folioORC = 0;
        e.estatus.clear();
    }
    if (e.consecCOM < 1) e.consecCOM = 0;
    // Goals are written before the merge, so repeated products keep their own goal and activity.
    // Rows of 3 and 2 of one product give two goal rows here and one detail row of 5 later.
    if (ctl_.config.usaMetas && !ctl_.AsignarConsecCOM && !EscribeMetas(contable)) return false;
    // Repeated products become one line with its amount and tax recomputed, and the totals the
    // printout offered after the save shows are those of the merged lines.
    const bool tasas = AcumulaProductosRepetidos(
        ctl_.lineas, e.tipo,
        [&](const QString& codigo, double& tasa) { return ctl_.fuentes->TasaImpuesto(codigo, tasa); }, &ctl_.totales);
    if (!tasas) return false;
    // Decided before the header is written because the header write takes it into account; the
    // number itself is given further down.
    const bool consecutivo = ConsecutivoPermitido(enviar);
    LlenaDetalle(contable);
    // The header goes to the engine through its value, which refuses what the window refuses.
    const ResultadoEscrituraSMS escrita =
        EscribeSolicitudEnMotor(ctl_.Conexion(), contable, ctl_.Documento, EncabezadoAGuardar(nueva, enviar), config,
                                EscrituraSMS{nueva, !consecutivo, ctl_.config.enlaceContable});
    if (escrita.rechazo) {
        rechazo = escrita.rechazo;
        reportado = true;
        return false;
    }
    if (!escrita.escrita) return false;
    // Runs on the same connection, inside this transaction, and after the detail is stored, as it
    // copies from there. It reports its own failure, hence reportado, which stops GuardaDATOS from
    // telling it twice or trying again.
    if (!ActualizaSolicitudCotizacion(ctl_.Conexion(), e.folio, ctl_.apertura.gSMSDesdeCompras)) {
        reportado = true;
        return false;
    }
    // The flag goes up before the step and down after it, so each return in between is told as a
    // purchasing number error. The step follows the header write because its updates need the
    // request's row to exist.
    if (consecutivo) {
        errorConsecutivo = true;
        const QDateTime ahora = QDateTime::currentDateTime();
        const QDateTime hora(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute()));
        // A request that already has a number keeps it, and only its reception date and time are
        // renewed. Exactly one row must change.
        if (e.consecCOM < 1) {
            const int32_t numero = AsignaConsecutivoCOM(con, e.folio, ahora);
            if (numero < 1) return false;
            e.consecCOM = numero;
        } else if (con.EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FechaREC = ?, SMSC_HoraREC = ? "
                                                    "WHERE SMSC_Consecutivo = ?"),
                                     {Dia(ahora.date()), hora, e.folio}) != 1) {
            return false;
        }
        // The form receives the reception data just written, as a new load would not happen after
        // this save.
        e.fechaRecepcion = ahora.date();
        e.horaRecepcion = ahora.time().toString(QStringLiteral("HH:mm"));
    }
    errorConsecutivo = false;
    // The audit entry commits with the request (a request is never stored without it); in its
    // savepoint, its own failure (shown) does not undo the save.
    RecordTrace(con, ctx.usuario, modulo_bitacora::kSolicitud, nueva ? accion_bitacora::kNuevo : accion_bitacora::kCambio,
                QStringLiteral("SMS No. %1 ").arg(e.folio) + bitacora);
    // A commit that fails returns false and is handled by GuardaDATOS like any other failed
    // attempt.
    return t.Confirma();
}

// Gives the request the next purchasing number and its reception date, and returns that number, or
// 0 on failure. It is meant to run inside the caller's transaction, with the request's row already
// stored.
int32_t AsignaConsecutivoCOM(sql::Conexion& con, int32_t folio, const QDateTime& ahora)
{
    // Numbers are given one save at a time; the unique index on numbers above 0 stays the guard.
    if (!BloqueaEleccionFolio(con, kEleccionConsecutivo)) return 0;
    const auto rs = con.Ejecuta(QStringLiteral("SELECT COALESCE(MAX(SMSC_ConsecCOM), 0) + 1 AS Consec "
                                               "FROM COM_SolicMaterialC"));
    if (!rs) return 0;
    // With 57 as the highest number the next is 58; an empty table gives 1. The lower bound of 1
    // covers a table whose highest value is negative.
    const int32_t numero = std::max<int32_t>(1, NuloALargo(rs->Campo(0)));
    const QDateTime hora(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute()));
    if (con.EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_ConsecCOM = ?, SMSC_FechaREC = ?, "
                                         "SMSC_HoraREC = ? WHERE SMSC_Consecutivo = ?"),
                          {numero, Dia(ahora.date()), hora, folio}) != 1)
        return 0;
    return numero;
}

// Returns true only once the transaction is committed. What follows the commit (messages, report
// to the pre-request, printing) cannot turn the result into a failure.
bool GuardadoSolicitud::GuardaDATOS(const ContextoSesion& ctx, bool enviar)
{
    if (ctl_.VistaSoloLectura()) return false;
    // Lines whose amounts could not be worked out are never written (as 0.00 or otherwise).
    if (!ctl_.CalculaImpuestosSMS()) return false;
    // An empty message means there is nothing more to tell, but the save stops all the same and
    // the focus still moves if a field is named.
    if (const auto falla = ValidaGuardado(ctx.contable, ctl_, config)) {
        if (!falla->mensaje.isEmpty()) Mensaje(falla->mensaje, falla->icono, falla->titulo);
        if (falla->foco != CampoEncabezado::Ninguno) emit EnfocaCampo(falla->foco);
        return false;
    }
    // One product's quantities that together do not fit their column: refused, naming the row,
    // before anything is written (the merge inside the save would fail with a second message).
    if (const int fila = CantidadJuntaExcedida(ctl_.lineas); fila != 0) {
        Mensaje(textos::kCantidadRenglonExcedida.arg(fila), Icono::Critico, textos::kTituloERROR);
        return false;
    }
    EncabezadoSolicitud& e = ctl_.encabezado;
    // Two snapshots are taken. This one precedes the assignment dialog and serves when the user
    // leaves it; the later one includes the accepted supplier and serves to undo a failed write.
    const Instantanea antes = Instantanea::De(ctl_);
    if (EsAsignada(e.tipo) && !PreparaAsignacion()) {
        // The assignment accepted meanwhile stays for the next save; the rest is as it was.
        const CuadroAsignacion aceptado = cuadro;
        antes.Restaura(ctl_);
        if (aceptado.aplicado) ctl_.encabezado.proveedor = aceptado.proveedor;
        return false;
    }
    // Kept in a local because mensajeALTA is cleared after the save, while the steps after that
    // still need to know whether the request was new.
    const bool nueva = ctl_.estado.mensajeALTA;
    // The audit text describes the lines as the user captured them.
    const QString tipoTexto = TextoTipo ? TextoTipo(e.tipo) : kNombresTipo[size_t(std::clamp(e.tipo, 0, 5))];
    const QString detalleBitacora = DatosBITdeSMS(ctl_.lineas);
    const Instantanea previa = Instantanea::De(ctl_);
    const CuadroAsignacion cuadroPrevio = cuadro;
    const int32_t stockPrevio = folioStock_;
    const bool consecutivo = ConsecutivoPermitido(enviar);
    int32_t folioMostrado = e.folio;
    // Each turn is a complete save with its own transaction. The loop ends on success, on a
    // failure that repeating would not cure, when the error handler does not ask for a retry, or
    // after kMaxReintentos attempts.
    for (int intento = 1;; ++intento) {
        bool reportado = false, errorConsecutivo = false;
        std::optional<FallaGuardado> rechazo;
        if (Escribe(ctx, nueva, enviar, QStringLiteral("del tipo %1").arg(tipoTexto) + detalleBitacora, reportado,
                    errorConsecutivo, folioMostrado, rechazo))
            break;
        // The errors are copied first, before the calls that follow can replace or clear them.
        const QList<sql::ErrorBD> errores = ctl_.Conexion()->Errors();
        const sql::ErrorEjecucion err = sql::Err();
        // Without this the next attempt would start from half-changed data. A request shown as 120
        // and moved to 121 goes back to 120, and the rows merged in the attempt are separate
        // again.
        previa.Restaura(ctl_);
        cuadro = cuadroPrevio;
        folioStock_ = stockPrevio;
        if (rechazo) {
            // The header changed under the save (a catalogue row another workstation removed):
            // told as the window tells it, after the transaction is undone.
            if (!rechazo->mensaje.isEmpty()) Mensaje(rechazo->mensaje, rechazo->icono, rechazo->titulo);
            if (rechazo->foco != CampoEncabezado::Ninguno) emit EnfocaCampo(rechazo->foco);
            return false;
        }
        if (reportado) return false;
        if (EsDocumentoModificado(errores)) {
            // Saving again would be refused the same way: what is on screen stays for the user.
            AvisaDocumentoModificado(ControladorSolicitud::Titulo());
            return false;
        }
        // The list is emptied and filled from the copy, so that the calls below, which are given
        // only the connection, find the errors of this attempt.
        ctl_.Conexion()->LimpiaErrores();
        for (const sql::ErrorBD& x : errores) ctl_.Conexion()->RegistraError(x.nativo, x.descripcion, err.Number);
        // Cut by a lost connection: told once, and saved again only when the user repeats it.
        if (ReportaGuardadoCortado(ctl_.Conexion())) return false;
        if (errorConsecutivo) {
            Mensaje(textos::guardado::kErrorConsecutivo, Icono::Critico, textos::guardado::kTituloError);
        } else {
            // The first error of the connection is the one told; the general error record is used
            // only when the connection lists none.
            const long numero = errores.isEmpty() ? err.Number : errores.first().nativo;
            const QString descripcion = errores.isEmpty() ? err.Description : errores.first().descripcion;
            Mensaje(textos::guardado::kErrorGuardaDatos.arg(numero).arg(descripcion), Icono::Informacion,
                    ControladorSolicitud::Titulo());
        }
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(ctl_.Conexion(), reintentar, nativo);
        if (!reintentar || intento >= kMaxReintentos) return false;
        // The connection is reopened before the next turn, so the new transaction does not start
        // on the one that failed.
        ctl_.Conexion()->Reabre();
    }

    // Saved.
    ctl_.Documento.ConfirmaGuardado();
    // The request has its number now. Left up, the flag could make the next save renew the
    // reception date and time.
    if (consecutivo) ctl_.AsignarConsecCOM = false;
    // From here the request exists in the database, so later saves are changes and it can be sent
    // to purchasing.
    if (nueva) {
        ctl_.estado.mensajeALTA = false;
        ctl_.estado.enviarHabilitado = true;
    }
    // The state is completed before Cambio is emitted, so whoever redraws on that signal sees the
    // form as saved.
    ctl_.HayCambiosSMS = false;
    ctl_.HabilitaBarraSMS(true);
    ctl_.estado.barra.upBUSCAR = false;
    ctl_.estado.btnIMPRIMIR = true;
    emit ctl_.Cambio();
    // Told only when the number differs, for example shown as 120 and stored as 121.
    if (nueva && e.folio != folioMostrado) Mensaje(MensajeFolioMovido(e.folio, folioMostrado));
    // The save is told in the status line with the situation it left, which is what an
    // authorisation changed.
    Aviso(textos::guardado::kGuardada.arg(RellenaCeros(e.folio, 6),
                                          kNombresSituacion[size_t(std::clamp(e.situacion, 0, 5))]));
    // When the configured company name contains this text, the save ends here, without the
    // pre-request report or the print question. Guardar makes the same test and leaves the request
    // on screen.
    if (ctl_.config.nombreEmpresa.contains(QStringLiteral("Brastemo"))) return true;
    // Only the request this form filled from a pre-request is reported, at the save that stores
    // it: a stored request that once came from a proposal (loaded later, or by another form)
    // belongs to no pre-request of the proposal shown now.
    if (nueva && e.generada && ctl_.numeroSolicitudAutomatica > 0 && !consecutivo && Registro())
        Registro()(ctl_.numeroSolicitudAutomatica, e.folio);
    // Asked for new requests only. The request is already stored, so the answer affects the
    // printout and nothing else.
    if (nueva && Pregunta(textos::guardado::kPreguntaImprimir, textos::guardado::kTituloImprimir, Botones::SiNo,
                          Icono::Pregunta, 1) == Respuesta::Si &&
        ctl_.Imprime)
        ctl_.Imprime();
    return true;
}

// After a successful save the form is cleared for the next request. The direction flag is read
// before clearing, so the decision to close does not depend on what LimpiaSolicitud does to the
// opening.
void GuardadoSolicitud::Guardar(const ContextoSesion& ctx)
{
    if (!GuardaDATOS(ctx, false)) return;
    if (ctl_.config.nombreEmpresa.contains(QStringLiteral("Brastemo"))) return;
    const bool direccion = ctl_.apertura.gSMSAutDireccion;
    ctl_.LimpiaSolicitud();
    emit ctl_.Cambio();
    if (ctl_.estado.folioHabilitado) emit ctl_.PideFoco(FocoSolicitud::Folio);
    if (direccion) emit ctl_.PideCierre();
}

// Saves the request as authorised by the direction. The situation, and the demand for a number
// where authorisation is automatic, are set before the save because GuardaDATOS reads them from
// the form. SituacionAGrabar still decides which situation is stored.
void GuardadoSolicitud::EnviarACompras(const ContextoSesion& ctx)
{
    EncabezadoSolicitud& e = ctl_.encabezado;
    const int situacionPrevia = e.situacion;
    const bool asignarPrevio = ctl_.AsignarConsecCOM;
    if (!ctl_.apertura.gSMSDesdeCompras && ctl_.config.autorizaAutomatico) ctl_.AsignarConsecCOM = true;
    e.situacion = situacion::kAutorizadaDireccion;
    // The snapshots in GuardaDATOS are taken after these two values were changed, so they would
    // bring back the changed ones. They have to be undone here for the form to show the request as
    // it was.
    if (!GuardaDATOS(ctx, true)) {
        e.situacion = situacionPrevia;
        ctl_.AsignarConsecCOM = asignarPrevio;
        emit ctl_.Cambio();
        return;
    }
    // Once sent, the form is cleared and the send action is hidden and disabled before the redraw.
    ctl_.LimpiaSolicitud();
    ctl_.estado.enviarVisible = false;
    ctl_.estado.enviarHabilitado = false;
    emit ctl_.Cambio();
}

}  // namespace provexa::solicitudes
