/*
 * Checks, numbers, writes and reloads warehouse requests held in a SolicitudAlmacen.
 * ValidaGuardado is a step of its own that GuardaDATOS does not call, so a caller that wants the
 * checks runs it first. GuardaDATOS repeats EscribeAlmacen, one transaction per attempt, and puts
 * the request back to an earlier copy after a failure. The row version read by
 * CargaSolicitudAlmacen travels with the request and is claimed again when a stored request is
 * rewritten. The grid layout must be in the lines model before a load, because its level counts
 * decide how stored keys are split.
 */
#include "requests/solicitud_almacen.h"

#include <QDateTime>
#include <algorithm>
#include <optional>

#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/consultas_empresa.h"
#include "core/folios.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/transaccion.h"
#include "requests/carga_solicitud.h"
#include "requests/codigos_solicitud.h"
#include "requests/impuestos_solicitud.h"
#include "requests/reglas_renglones.h"
#include "requests/cuentas_renglones.h"
#include "requests/validaciones_solicitud.h"

namespace provexa::solicitudes::almacen {

namespace {

// Warehouse and material requests take their folios from one sequence of kind 6: the choice is
// serialised under the material requests' turn, so neither kind sees the other half-saved.
const QString kEleccionFolioKind6 = QStringLiteral("COM_SolicMaterialC");

// With conTitulo false the title stays empty; foco names the field of the form the refusal belongs
// to.
FallaGuardado FallaAlmacen(const QString& mensaje, CampoEncabezado foco, bool conTitulo = true)
{
    return FallaGuardado{mensaje, conTitulo ? textos::kTituloAlmacen : QString(), Icono::Informacion, foco};
}

// The line is written: a product code and a quantity above 0.
bool SeGuardaAlmacen(const LineaSolicitud& l) { return !l.Vacia() && l.cantidad > Moneda(); }

// Gives midnight of the day. An invalid date becomes today's, so the date columns are not written
// as Null.
QDateTime DiaAlmacen(const QDate& fecha)
{
    return QDateTime(fecha.isValid() ? fecha : QDate::currentDate(), QTime(0, 0));
}

// Tries "HH:mm" first and "HH:mm:ss" second, then drops the seconds: "14:05:37" is stored as
// 14:05. Empty or unreadable text gives 00:00, and an invalid date becomes today's.
QDateTime FechaHoraAlmacen(const QDate& fecha, const QString& hora)
{
    QTime t = QTime::fromString(hora.trimmed(), QStringLiteral("HH:mm"));
    if (!t.isValid()) t = QTime::fromString(hora.trimmed(), QStringLiteral("HH:mm:ss"));
    if (!t.isValid()) t = QTime(0, 0);
    return QDateTime(fecha.isValid() ? fecha : QDate::currentDate(), QTime(t.hour(), t.minute()));
}

// A grant counts only when queue, folio and direction all agree. A grant with folio 0 is passed
// over, so it cannot match a request that has no number yet. The direction compared is the one now
// on the request, so changing it on screen loses the grant.
bool ConcedidaAlmacen(const AperturaSolicitud& a, ColaSolicitud cola, int32_t folio, int32_t direccion)
{
    for (const ConcesionCola& c : a.concesiones)
        if (c.cola == cola && c.folio > 0 && c.folio == folio && c.direccion == direccion) return true;
    return false;
}

// Cuts a stored key into its levels, counted from 1. The list has exactly as many entries as
// levels asked for, whatever the length of the key, so it lines up with the grid's level columns.
QStringList NivelesAlmacen(const QString& clave, int niveles, int tipo)
{
    QStringList r;
    for (int n = 1; n <= niveles; ++n) r << ExtraeNivel(clave, n, tipo);
    return r;
}

// One attempt of the save in a transaction of its own; false at the first failure, all of it
// rolled back.
bool EscribeAlmacen(const ContextoSesion& ctx, sql::Conexion& con, SolicitudAlmacen& s, const AperturaSolicitud& apertura,
                    const ConfiguracionAlmacen& config, ResultadoGuardado& r)
{
    const ConexionRef& contable = ctx.contable;
    // A reference into the caller's request: the folio, time and status set below change what the
    // form holds. GuardaDATOS therefore keeps a copy to put back when the attempt fails.
    EncabezadoAlmacen& e = s.encabezado;
    // The audit text describes the lines as the user captured them, before repeated products merge.
    const ModeloLineasSMS capturadas = s.lineas;
    const bool nueva = s.nueva;
    sql::Transaccion t(con);
    if (!t) return false;
    r.folioMostrado = e.folio;
    if (s.nueva) {
        // The folio on screen is only a proposal. The final one is chosen inside the transaction
        // that inserts the row, so choice and insert stand or fall together.
        const FolioAsignado f = AsignaFolioAlmacen(con, ctx.claveEmpresa, e.folio);
        if (!f.ok) return false;
        e.folio = f.folio;
        r.folioMovido = f.movido;
        e.horaSituacion = QTime::currentTime().toString(QStringLiteral("HH:mm"));
        e.estatus.clear();
    }
    // Checked before the save began (GuardaDATOS): the same lines merge here.
    if (AcumulaProductosRepetidos(s.lineas) != 0) return false;
    // Comes after the folio is assigned, because the authorised situations are matched against
    // grants by the folio in the header.
    const int situacion = SituacionAGrabar(s, apertura);
    const QDateTime fechaSituacion = DiaAlmacen(e.fechaSituacion);
    const QDateTime horaSituacion = FechaHoraAlmacen(e.fechaSituacion, e.horaSituacion);
    // The number the row will carry after this save: a request loaded with version 7 ends with 8.
    // It is handed to the request only after the commit.
    int64_t version = s.version + 1;
    if (s.nueva) {
        version = VersionInicial();
        // The processed date and time start as Null. A negative sub-direction is stored as 0, the
        // recipient is cut to 1000 characters and the status to 1. Anything other than one
        // inserted row counts as a failure.
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO INV_SolicitudAlmacen (SOL_Folio, SOL_Fecha, SOL_Direccion, "
                                             "SOL_SubDireccion, SOL_Departamento, SOL_Almacen, SOL_Destino, SOL_Recibe, "
                                             "SOL_Situacion, SOL_FechaSituacion, SOL_HoraSituacion, SOL_FechaProcesada, "
                                             "SOL_HoraProcesada, SOL_Usuaruio, SOL_Estatus, VersionFila) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, NULL, ?, ?, ?)"),
                              {e.folio, DiaAlmacen(e.fecha), e.direccion, std::max<int32_t>(0, e.subdireccion),
                               e.departamento, e.almacen, e.destino, e.recibe.left(1000), situacion, fechaSituacion,
                               horaSituacion, config.usuario, e.estatus.left(1), qlonglong(version)}) != 1)
            return false;
    } else {
        // Written only over the request as it was loaded; a stored request that is gone is not
        // written in its place.
        const ReclamoVersion reclamo = ReclamaVersion(
            con, QStringLiteral("INV_SolicitudAlmacen"), CondicionSQL(QStringLiteral("SOL_Folio = ?"), {e.folio}), s.version);
        // A row that no longer exists is registered as a modified document, so GuardaDATOS can
        // find it among the connection's errors and stop instead of offering a retry.
        if (reclamo == ReclamoVersion::NoExiste) RegistraDocumentoModificado(con);
        if (reclamo != ReclamoVersion::Hecho) return false;
    }
    // Runs after the version claim, in the same transaction. The capture date, the user and the
    // status are not in the list, so a change to them on screen does not reach the stored row.
    if (!s.nueva &&
        con.EjecutaCambio(QStringLiteral("UPDATE INV_SolicitudAlmacen SET SOL_Direccion = ?, SOL_SubDireccion = ?, "
                                         "SOL_Departamento = ?, SOL_Almacen = ?, SOL_Destino = ?, SOL_Recibe = ?, "
                                         "SOL_Situacion = ?, SOL_FechaSituacion = ?, SOL_HoraSituacion = ? "
                                         "WHERE SOL_Folio = ?"),
                          {e.direccion, std::max<int32_t>(0, e.subdireccion), e.departamento, e.almacen, e.destino,
                           e.recibe.left(1000), situacion, fechaSituacion, horaSituacion, e.folio}) != 1)
        return false;
    // The lines are replaced as a whole rather than compared one by one. Deleting 0 rows is normal
    // for a new request; only a negative result is a failure.
    if (con.EjecutaCambio(QStringLiteral("DELETE FROM INV_SolicitudAlmacenDet WHERE SAD_Folio = ?"), {e.folio}) < 0)
        return false;
    // Every line is stored with the header's cost centre, not with the levels held in the line
    // itself. Without the accounting link the column is written empty.
    const QString ccostos = config.enlaceContable ? e.centroCosto.trimmed() : QString();
    int renglon = 0;
    for (const LineaSolicitud& l : s.lineas.Todas()) {
        // Skipped rows use up no number, since the counter moves only when a line is inserted: if
        // grid rows 1 and 3 qualify and row 2 has quantity 0, they are stored as 1 and 2.
        if (!SeGuardaAlmacen(l)) continue;
        // The account is held in the grid as separate levels, so the full key is put together
        // again here, on the accounting connection.
        const QString cuenta = config.enlaceContable ? ClaveDeNiveles(contable, l.nivelesCuenta, kTipoCuenta).trimmed() : QString();
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO INV_SolicitudAlmacenDet (SAD_Folio, SAD_Renglon, SAD_Producto, "
                                             "SAD_Cuenta, SAD_CCostos, SAD_Unidad, SAD_Cantidad, SAD_NoOC, SAD_Estatus) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {e.folio, ++renglon, l.codigo.trimmed(), cuenta, ccostos, l.unidad.trimmed().left(8),
                               l.cantidad.Texto(), std::max<int32_t>(0, l.noOC), QString()}) != 1)
            return false;
    }
    // The audit entry commits with the request (a request is never stored without it); in its
    // savepoint, its own failure (shown) does not undo the save.
    RecordTrace(con, ctx.usuario, modulo_bitacora::kSolicitudAlmacen, nueva ? accion_bitacora::kNuevo : accion_bitacora::kCambio,
                TextoBitacoraAlmacen(e.folio, e.fecha, capturadas));
    if (!t.Confirma()) return false;
    // Set only once the commit has succeeded, so that the next save of the same request claims the
    // version now in the table.
    s.version = version;
    return true;
}

}  // namespace

// Copies the parameters and session values into a plain structure, so a later change to them does
// not reach a configuration already built.
ConfiguracionAlmacen ConfiguracionAlmacen::DeSesion(const ContextoSesion& ctx)
{
    const CParametros& p = Parametros();
    ConfiguracionAlmacen c;
    c.enlaceContable = p.EMP_EnlaceContable;
    c.usaMetas = p.EMP_UsaMetas;
    c.validarMixto = p.EMP_PttosValidarMixto;
    c.cajasCCostoVisibles = p.EMP_EnlaceContable && p.EMP_PttosValidarCuentayCCosto && !p.EMP_PttosValidarSoloCuenta;
    c.almacenUsuario = gAlmacenUsuario;
    c.centrosUsuario = gCCostosUsuario;
    c.usuario = int16_t(ctx.usuario);
    c.empresa = ctx.claveEmpresa;
    c.nombreEmpresa = NombreEmpresa(ctx.empresa, ctx.claveEmpresa);
    c.maxRenCaptura = p.PAR_MaxRenCapturaSMS;
    return c;
}

// Starts from the request form's layout, keeps its columns up to the description, and rebuilds the
// product columns after that. The goal columns are asked for only when the accounting link is on
// as well.
DisposicionRejilla DisponeRejillaAlmacen(bool enlaceContable, const std::vector<int>& anchosCuenta,
                                         const std::vector<int>& anchosCCosto, bool ocultaCCosto, bool usaMetas,
                                         int anchoRejilla)
{
    // The request form's level and goal columns; the product columns are a warehouse's own.
    DisposicionRejilla d = DisponeRejillaSMS(enlaceContable, anchosCuenta, anchosCCosto, ocultaCCosto,
                                             enlaceContable && usaMetas, anchoRejilla);
    const int descripcion = d.Columna(RolColumna::Descripcion);
    // Drops the description column and whatever follows it. This relies on the level and goal
    // columns standing before the description.
    d.columnas.resize(size_t(descripcion));
    int visibles = 0;
    // Starts at 1 because column 0 gets its width from the space left over, which is not known
    // yet.
    for (size_t i = 1; i < d.columnas.size(); ++i)
        if (!d.columnas[i].oculta) visibles += d.columnas[i].ancho;
    const int anchoDescripcion = enlaceContable ? 4500 : 6500;
    // Shares out what remains after the visible level columns and the description. Without the
    // accounting link and with no visible level columns, a grid 12000 wide gives (12000 - 1505 -
    // 6500) / 3 = 1331 for column 0, quantity and order number. The lower bound of 0 keeps a
    // narrow grid from getting negative widths.
    const int otra = std::max(0, (anchoRejilla - 1505 - visibles - anchoDescripcion) / 3);
    d.columnas[0].ancho = otra;
    d.columnas.push_back({RolColumna::Descripcion, 0, QStringLiteral("Descripción del Producto"), anchoDescripcion, false});
    d.columnas.push_back({RolColumna::Cantidad, 0, QStringLiteral("Cantidad"), otra, false});
    d.columnas.push_back(
        {RolColumna::NoOC, 0, enlaceContable ? QStringLiteral("No. OC") : QStringLiteral("No. OC."), otra, false});
    d.columnas.push_back({RolColumna::Unidad, 0, QStringLiteral("Unidad"), enlaceContable ? otra : 1500, false});
    return d;
}

// Looks at warehouse requests alone, so the number proposed may already belong to a material
// request; AsignaFolioAlmacen settles that at the save. A failed query also returns 1, so the
// caller must read ok before using the number.
int32_t SiguienteDOCTO(sql::Conexion& con, bool& ok)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT COALESCE(MAX(SOL_Folio), 0) + 1 AS FOLIO FROM INV_SolicitudAlmacen"));
    ok = bool(rs);
    if (!rs || rs->EOF_()) return 1;
    return std::max<int32_t>(1, NuloALargo(rs->Campo(QStringLiteral("FOLIO"))));
}

// The folio is passed twice, once for each half of the UNION, which also drops duplicates.
// Starting at 10 with 10, 11 and 13 held, the result is 12.
int32_t BuscaFolioLibre(sql::Conexion& con, int32_t folio, bool& ok)
{
    // The folios held by either kind from this one on, in order: the first gap is free.
    return PrimerFolioLibre(con,
                            QStringLiteral("SELECT SOL_Folio AS Folio FROM INV_SolicitudAlmacen WHERE SOL_Folio >= ? "
                                           "UNION SELECT SMSC_Consecutivo AS Folio FROM COM_SolicMaterialC "
                                           "WHERE SMSC_Consecutivo >= ? ORDER BY 1"),
                            {folio, folio}, folio, ok);
}

// The order matters: take the turn, free the reservation, then search. Each failure returns with
// ok false, and the caller must then abandon its transaction.
FolioAsignado AsignaFolioAlmacen(sql::Conexion& con, int empresa, int32_t folioMostrado)
{
    FolioAsignado r;
    r.folio = folioMostrado;
    if (!BloqueaEleccionFolio(con, kEleccionFolioKind6)) return r;
    if (!LiberaFolioSMS(con, empresa)) return r;
    bool ok = false;
    // The search starts at 1 at the lowest. The result is compared with the folio as shown: 120
    // shown but already held, with 121 free, is saved as 121 and marked as moved.
    r.folio = BuscaFolioLibre(con, std::max<int32_t>(1, folioMostrado), ok);
    if (!ok) return r;
    r.movido = r.folio != folioMostrado;
    r.ok = true;
    return r;
}

// Supplies only the rule for joining rows. The order number of the later row is not looked at: 5
// units under order 12 followed by 3 of the same product without an order become 8 under order 12.
int AcumulaProductosRepetidos(ModeloLineasSMS& lineas)
{
    return JuntaRenglones(lineas, [](const LineaSolicitud& primera, const LineaSolicitud&) { return primera.noOC != 0; });
}

// Counts rows by their product code, even with quantity 0, while EscribeAlmacen stores only
// quantities above 0. The count can therefore be higher than the number of stored lines:
// quantities 2.5 and 0 give 2 products and 2.5000.
QString DatosBITdeSA(const ModeloLineasSMS& lineas)
{
    int cuenta = 0;
    TotalExacto cantidad;
    for (const LineaSolicitud& l : lineas.Todas()) {
        if (l.Vacia()) continue;
        ++cuenta;
        // The exact sum: no line's quantity is rounded away, none left out.
        cantidad.Agrega(l.cantidad);
    }
    // A sum past the money type is left blank rather than written short.
    const std::optional<Moneda> total = cantidad.Valor();
    return QStringLiteral(" con Productos/Servicios = %1 Cantidad Total SA = %2 ")
        .arg(cuenta)
        .arg(total ? TextoMiles(*total, 4) : QString());
}

// The save passes the lines as captured, so a product entered in two rows counts as two here even
// if they are stored as one. An invalid date leaves an empty text in its place.
QString TextoBitacoraAlmacen(int32_t folio, const QDate& fecha, const ModeloLineasSMS& lineas)
{
    return QStringLiteral("SA No. %1 Fecha %2").arg(folio).arg(fecha.toString(QStringLiteral("dd/MM/yyyy"))) +
           DatosBITdeSA(lineas);
}

int SituacionAGrabar(const SolicitudAlmacen& s, const AperturaSolicitud& a)
{
    const EncabezadoAlmacen& e = s.encabezado;
    // The fallback for a choice that may not be written. A request stored with situation 3 and
    // given an authorisation without a grant is written as 3 again; a new request, or a stored
    // value outside 1 to 5, falls back to "En valoración".
    const int sinCambio = !s.nueva && s.situacionGuardada >= 1 && s.situacionGuardada <= 5 ? s.situacionGuardada
                                                                                           : situacion::kEnValoracion;
    switch (e.situacion) {
    case situacion::kEnValoracion:
    case situacion::kRechazada:
    case situacion::kCancelada: return e.situacion;
    // Direction needs both the session's authorisation flag and a matching grant, whereas
    // sub-direction below needs the grant alone.
    case situacion::kAutorizadaDireccion:
        return a.gSMSAutDireccion && ConcedidaAlmacen(a, ColaSolicitud::Direccion, e.folio, e.direccion) ? e.situacion
                                                                                                         : sinCambio;
    case situacion::kAutorizadaSubdireccion:
        return ConcedidaAlmacen(a, ColaSolicitud::Subdireccion, e.folio, e.direccion) ? e.situacion : sinCambio;
    default: return sinCambio;
    }
}

// Stops at the first refusal, so the order of the checks decides which message the user sees. An
// empty optional from the function means the request may be saved.
std::optional<FallaGuardado> ValidaGuardado(const ConexionRef& contable, const ConexionRef& con, SolicitudAlmacen& s, const AperturaSolicitud& apertura,
                                            const ConfiguracionAlmacen& config)
{
    const EncabezadoAlmacen& e = s.encabezado;
    namespace t = solicitudes::textos::guardado;
    // A refusal without text: the save must stop, but there is nothing more to show, because a
    // query failed or the user turned down the question.
    const FallaGuardado reportada{};

    // 1. A new request of a direction with sub-directions, saved without one.
    const auto subdirecciones = ExisteConReintento(
        con, QStringLiteral("SELECT SDD_ClaveDire FROM GEN_SubDirecDepa WHERE SDD_ClaveDire = ?"), {e.direccion});
    // The lookups have three outcomes: no value when the query failed, otherwise true or false.
    // The optional must be tested before it is dereferenced.
    if (!subdirecciones) return reportada;
    // The question stands last in the condition, so it appears only for a new request without a
    // sub-direction in a direction that has some. Any answer but yes stops the save.
    if (s.nueva && e.subdireccion <= 0 && *subdirecciones &&
        Pregunta(t::kSinSubdireccion, textos::kTituloAlmacen, Botones::SiNo) != Respuesta::Si)
        return reportada;
    // 2, 3. Direction and department.
    const auto direccion =
        ExisteConReintento(con, QStringLiteral("SELECT DYD_ClaveDire FROM GEN_DirecDepa WHERE DYD_ClaveDire = ?"), {e.direccion});
    if (!direccion) return reportada;
    if (!*direccion) return FallaAlmacen(t::kDireccionInvalida, CampoEncabezado::Direccion);
    const auto departamento = ExisteConReintento(
        con, QStringLiteral("SELECT DYD_ClaveDire FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = ?"),
        {e.direccion, e.departamento});
    if (!departamento) return reportada;
    if (!*departamento) return FallaAlmacen(t::kDepartamentoInvalido, CampoEncabezado::Departamento);
    // 4, 5. The warehouse that delivers.
    const auto almacen =
        ExisteConReintento(con, QStringLiteral("SELECT ALM_Clave FROM INV_Almacen WHERE ALM_Clave = ?"), {e.almacen});
    if (!almacen) return reportada;
    if (!*almacen) return FallaAlmacen(t::kAlmacenInvalido, CampoEncabezado::EntregarEn);
    if (e.almacen < 1) return FallaAlmacen(t::kFaltaEntregarEn, CampoEncabezado::EntregarEn, false);
    // 6, 7. The destination, with the rule of its field.
    if (e.destino < 1) return FallaAlmacen(t::kFaltaParaUsarEn, CampoEncabezado::Destino, false);
    // The destination depends on the direction and on the user's warehouse, so it is checked after
    // the direction is known to exist. A failed query ends without text; the other refusals get
    // the message for their result.
    const ValidacionDestino destino = ValidaDestino(con, e.destino, e.direccion, config.almacenUsuario);
    if (destino.resultado == ResultadoDestino::Fallo) return reportada;
    if (destino.resultado != ResultadoDestino::Valido)
        return FallaAlmacen(MensajeDestino(destino.resultado), CampoEncabezado::Destino, false);
    // 8. The accounting data.
    if (config.enlaceContable) {
        if (config.cajasCCostoVisibles) {
            // A cost centre must reach the last level of its mask; a key that stops at an upper
            // level is refused like an empty one.
            if (e.centroCosto.trimmed().isEmpty() || !EsUltimoNivel(contable, e.centroCosto.trimmed(), kTipoCCosto))
                return FallaGuardado{t::kCentroCostoIncompleto, textos::kCaptionAlmacen, Icono::Informacion,
                                     CampoEncabezado::CentroCosto};
            // The boxes refuse a cost centre the user may not charge; a loaded or changed one is
            // checked again here.
            const PermisoCCosto permiso = CentroCostoPermitido(e.centroCosto.trimmed(), config.centrosUsuario);
            if (permiso != PermisoCCosto::Permitido)
                return FallaGuardado{MensajePermisoCCosto(permiso), QStringLiteral("Válida Centros de Costos"),
                                     Icono::Critico, CampoEncabezado::CentroCosto};
        }
        // The lines' checks show their own messages, titled with this window's title.
        if (!ValidaCuentasSMS(contable, s.lineas, textos::kTituloAlmacen))
            return FallaGuardado{{}, {}, Icono::Informacion, CampoEncabezado::Rejilla};
        if (config.validarMixto && !ValidaCuentasCCostoSMS(contable, s.lineas, textos::kTituloAlmacen))
            return FallaGuardado{{}, {}, Icono::Informacion, CampoEncabezado::Rejilla};
        // Goals are not checked when the request was opened from purchasing. Otherwise each row
        // with a code needs a goal of the header's cost centre and an activity of that same goal.
        if (config.usaMetas && !apertura.gSMSDesdeCompras) {
            const QString caja = e.centroCosto.trimmed();
            for (int fila = 1; fila <= s.lineas.RenglonesSMS; ++fila) {
                // The grid counts rows up to RenglonesSMS, but the model may hold no line for one
                // of them, so a null pointer is skipped like an empty row.
                const LineaSolicitud* l = s.lineas.FilaSiExiste(fila);
                if (!l || l->Vacia()) continue;
                const auto meta = ExisteConReintento(
                    con, QStringLiteral("SELECT MET_Clave FROM PPT_Metas WHERE MET_CCostos = ? AND MET_Clave = ?"),
                    {caja, l->meta});
                if (!meta) return reportada;
                if (!*meta) return FallaAlmacen(t::kMetaInexistente.arg(fila).arg(caja), CampoEncabezado::Rejilla);
                const auto actividad = ExisteConReintento(con,
                                                          QStringLiteral("SELECT ACT_Clave FROM PPT_Actividades WHERE "
                                                                    "ACT_CCostos = ? AND ACT_Meta = ? AND ACT_Clave = ?"),
                                                          {caja, l->meta, l->actividad});
                if (!actividad) return reportada;
                if (!*actividad)
                    return FallaAlmacen(t::kActividadInexistente.arg(fila).arg(caja).arg(l->meta), CampoEncabezado::Rejilla);
            }
        }
    }
    // 9. At least one line.
    if (SinProductosSMS(s.lineas)) return FallaAlmacen(t::kSinProductos, CampoEncabezado::Rejilla, false);
    return std::nullopt;
}

ResultadoGuardado GuardaDATOS(const ContextoSesion& ctx, const ConexionRef& con, SolicitudAlmacen& s,
                              const AperturaSolicitud& apertura, const ConfiguracionAlmacen& config)
{
    ResultadoGuardado r;
    // EscribeAlmacen changes the folio, time, status and lines in place. Without this copy a retry
    // would start from an already renumbered and merged request.
    const SolicitudAlmacen previa = s;
    // A repeated product whose quantities together do not fit the column is refused, naming its
    // row, before anything is written.
    ModeloLineasSMS juntas = s.lineas;
    // The merge is tried on a copy, so a refusal leaves the lines on screen as the user typed
    // them.
    if (const int fila = AcumulaProductosRepetidos(juntas); fila != 0) {
        Mensaje(solicitudes::textos::kCantidadRenglonExcedida.arg(fila), Icono::Critico, textos::kTituloAlmacen);
        return r;
    }
    for (int intento = 1;; ++intento) {
        // A failed attempt may already have filled in the shown folio and the moved mark, so each
        // attempt starts from a fresh result.
        r = ResultadoGuardado();
        if (EscribeAlmacen(ctx, *con, s, apertura, config, r)) break;
        // The errors are copied before the connection's list is cleared, then registered again, so
        // that the list handed on with the connection holds this attempt's errors.
        const QList<sql::ErrorBD> errores = con->Errors();
        const sql::ErrorEjecucion err = sql::Err();
        s = previa;
        con->LimpiaErrores();
        for (const sql::ErrorBD& x : errores) con->RegistraError(x.nativo, x.descripcion, err.Number);
        if (EsDocumentoModificado(errores)) {
            // Saving again would be refused the same way: what is on screen stays for the user.
            AvisaDocumentoModificado(textos::kTituloAlmacen);
            return ResultadoGuardado();
        }
        // The first database error is the one shown; the general error record serves only when the
        // connection reported none.
        const long numero = errores.isEmpty() ? err.Number : errores.first().nativo;
        const QString descripcion = errores.isEmpty() ? err.Description : errores.first().descripcion;
        Mensaje(textos::kErrorGuardaDatos.arg(numero).arg(descripcion), Icono::Informacion, textos::kTituloAlmacen);
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(con, reintentar, nativo);
        // Attempts are counted from 1, so the limit covers the first one too: with a limit of 3, a
        // third failure ends the save even if a retry was offered.
        if (!reintentar || intento >= kMaxReintentos) return ResultadoGuardado();
        con->Reabre();
    }
    // Read before the flag is cleared below, because only a newly stored request takes the current
    // user as its owner.
    const bool nueva = s.nueva;
    r.guardada = true;
    s.nueva = false;
    s.situacionGuardada = SituacionAGrabar(previa, apertura);
    s.encabezado.situacion = s.situacionGuardada;
    if (nueva) s.encabezado.usuario = config.usuario;
    s.lineas.RenglonesSMS = s.lineas.UltimaConCodigo();
    if (r.folioMovido) Mensaje(MensajeFolioMovido(s.encabezado.folio, r.folioMostrado));
    return r;
}

// Clears the labels first, so a key without a row shows an empty label and not the name of the
// previous one. A false return can leave some labels filled and others empty.
bool NombraEncabezadoAlmacen(const ConexionRef& con, EncabezadoAlmacen& e, int almacenUsuario)
{
    e.titularDire.clear();
    e.etiquetaDire.clear();
    e.titularDepa.clear();
    e.etiquetaDepa.clear();
    e.titularSD.clear();
    e.nombreSD.clear();
    e.etiquetaSubDire.clear();
    e.nombreAlmacen.clear();
    e.etiquetaDestino.clear();
    // One query names both levels, because the row with department 0 stands for the direction
    // itself. For direction 5 and department 3 it reads the rows (5, 0) and (5, 3).
    const RecordsetRef dire = LeeConReintento(
        con, QStringLiteral("SELECT DYD_ClaveDepa, DYD_NombreDD, DYD_TitularDD FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? "
                            "AND DYD_ClaveDepa IN (0, ?)"),
        {e.direccion, e.departamento});
    if (!dire) return false;
    for (; !dire->EOF_(); dire->MoveNext()) {
        const QString nombre = NuloATexto(dire->Campo(QStringLiteral("DYD_NombreDD")));
        const QString titular = NuloATexto(dire->Campo(QStringLiteral("DYD_TitularDD")));
        if (NuloALargo(dire->Campo(QStringLiteral("DYD_ClaveDepa"))) == 0) {
            e.titularDire = titular;
            e.etiquetaDire = EtiquetaNombreTitular(titular, nombre);
        }
        // Without the test for 0, a request with no department would show the direction's name as
        // its department.
        if (e.departamento != 0 && NuloALargo(dire->Campo(QStringLiteral("DYD_ClaveDepa"))) == e.departamento) {
            e.titularDepa = titular;
            e.etiquetaDepa = EtiquetaNombreTitular(titular, nombre);
        }
    }
    if (e.subdireccion > 0) {
        const RecordsetRef sd = LeeConReintento(con,
                                                QStringLiteral("SELECT SDD_NombreSD, SDD_TitularSD FROM GEN_SubDirecDepa "
                                                          "WHERE SDD_ClaveDire = ? AND SDD_ClaveSubDire = ?"),
                                                {e.direccion, e.subdireccion});
        if (!sd) return false;
        if (!sd->EOF_()) {
            e.nombreSD = NuloATexto(sd->Campo(QStringLiteral("SDD_NombreSD")));
            e.titularSD = NuloATexto(sd->Campo(QStringLiteral("SDD_TitularSD")));
            e.etiquetaSubDire = EtiquetaNombreTitular(e.titularSD, e.nombreSD);
        }
    } else {
        e.etiquetaSubDire = solicitudes::textos::kSinSubdireccion;
    }
    const RecordsetRef alm =
        LeeConReintento(con, QStringLiteral("SELECT ALM_Nombre FROM INV_Almacen WHERE ALM_Clave = ?"), {e.almacen});
    if (!alm) return false;
    if (!alm->EOF_()) e.nombreAlmacen = NuloATexto(alm->Campo(QStringLiteral("ALM_Nombre")));
    const ValidacionDestino destino = ValidaDestino(con, e.destino, e.direccion, almacenUsuario);
    if (destino.resultado == ResultadoDestino::Fallo) return false;
    // Taken even when the destination is no longer valid for this user: a stored request must
    // still open, and only a failed query stops the load.
    e.etiquetaDestino = destino.descripcion;

    return true;
}

// Builds header and lines in local variables and hands them over at the end, so any early return
// leaves the request on screen untouched.
ResultadoBusqueda CargaSolicitudAlmacen(const ConexionRef& con, int32_t folio, const AperturaSolicitud& apertura,
                                        const ConfiguracionAlmacen& config, SolicitudAlmacen& s)
{
    const RecordsetRef rs = LeeConReintento(con,
                                            QStringLiteral("SELECT SOL_Folio, SOL_Fecha, SOL_Direccion, SOL_SubDireccion, "
                                                      "SOL_Departamento, SOL_Almacen, SOL_Destino, SOL_Recibe, SOL_Situacion, "
                                                      "SOL_FechaSituacion, SOL_HoraSituacion, SOL_Usuaruio, SOL_Estatus, "
                                                      "VersionFila FROM INV_SolicitudAlmacen WHERE SOL_Folio = ?"),
                                            {folio});
    if (!rs) return ResultadoBusqueda::Fallo;
    if (rs->EOF_()) return ResultadoBusqueda::NoExiste;
    auto campo = [&](const char* c) { return rs->Campo(QString::fromLatin1(c)); };
    EncabezadoAlmacen e;
    e.folio = NuloALargo(campo("SOL_Folio"));
    e.direccion = NuloALargo(campo("SOL_Direccion"));
    // A Null owner becomes -1, which keeps it apart from a user whose number is 0.
    e.usuario = campo("SOL_Usuaruio").isNull() ? -1 : NuloALargo(campo("SOL_Usuaruio"));
    // Checked as soon as owner, folio and direction are known, before the names and lines are
    // read.
    if (!PuedeVerSolicitud(apertura, config.usuario, e.usuario, e.folio, e.direccion))
        return ResultadoBusqueda::NoCorresponde;
    e.fecha = NuloAFecha(campo("SOL_Fecha"));
    e.subdireccion = std::max<int32_t>(0, NuloALargo(campo("SOL_SubDireccion")));
    e.departamento = NuloALargo(campo("SOL_Departamento"));
    e.almacen = NuloALargo(campo("SOL_Almacen"));
    e.destino = NuloALargo(campo("SOL_Destino"));
    e.recibe = NuloATexto(campo("SOL_Recibe"));
    e.situacion = NuloAEntero(campo("SOL_Situacion"));
    e.fechaSituacion = NuloAFecha(campo("SOL_FechaSituacion"));
    const QVariant hora = campo("SOL_HoraSituacion");
    e.horaSituacion = hora.isNull() ? QString() : hora.toDateTime().toString(QStringLiteral("HH:mm"));
    e.estatus = NuloATexto(campo("SOL_Estatus"));

    if (!NombraEncabezadoAlmacen(con, e, config.almacenUsuario)) return ResultadoBusqueda::Fallo;

    // The lines, described by their products (a line keeps no description of its own).
    const RecordsetRef det = LeeConReintento(
        con,
        QStringLiteral("SELECT D.SAD_Producto, D.SAD_Cuenta, D.SAD_CCostos, D.SAD_Unidad, D.SAD_Cantidad, D.SAD_NoOC, "
                       "P.PRD_Descripcion FROM INV_SolicitudAlmacenDet D LEFT JOIN GEN_Producto P "
                       "ON P.PRD_Codigo = D.SAD_Producto WHERE D.SAD_Folio = ? ORDER BY D.SAD_Renglon"),
        {folio});
    if (!det) return ResultadoBusqueda::Fallo;
    ModeloLineasSMS lineas;
    // The layout and row count belong to the grid, not to the stored request, so they are carried
    // over into the fresh model.
    lineas.disposicion = s.lineas.disposicion;
    lineas.filasRejilla = s.lineas.filasRejilla;
    const int nivelesCuenta = std::max(1, lineas.disposicion.nivelesCuenta);
    const int nivelesCCosto = std::max(1, lineas.disposicion.nivelesCCosto);
    int fila = 0;
    for (; !det->EOF_(); det->MoveNext()) {
        // Rows are numbered again from 1 in stored order, so gaps in the stored line numbers do
        // not appear in the grid.
        LineaSolicitud& l = lineas.Fila(++fila);
        l.codigo = NuloATexto(det->Campo(QStringLiteral("SAD_Producto"))).trimmed();
        l.descripcion = NuloATexto(det->Campo(QStringLiteral("PRD_Descripcion")));
        l.cantidad = LeeMoneda(det->Campo(QStringLiteral("SAD_Cantidad")));
        l.unidad = NuloATexto(det->Campo(QStringLiteral("SAD_Unidad")));
        l.noOC = NuloALargo(det->Campo(QStringLiteral("SAD_NoOC")));
        if (config.enlaceContable) {
            l.nivelesCuenta = NivelesAlmacen(NuloATexto(det->Campo(QStringLiteral("SAD_Cuenta"))).trimmed(), nivelesCuenta,
                                             kTipoCuenta);
            const QString cc = NuloATexto(det->Campo(QStringLiteral("SAD_CCostos"))).trimmed();
            l.nivelesCCosto = NivelesAlmacen(cc, nivelesCCosto, kTipoCCosto);
            // The header row has no cost-centre column among those read, so the first line that
            // has one supplies it: lines with "", "0101" and "0102" give "0101".
            if (e.centroCosto.isEmpty()) e.centroCosto = cc;
        }
    }
    lineas.RenglonesSMS = fila;
    // The grid may grow but does not shrink: with 20 rows before and 35 lines loaded it gets at
    // least 35.
    lineas.filasRejilla = std::max({lineas.filasRejilla, fila, ModeloLineasSMS::kFilasVisibles});
    s.encabezado = e;
    s.lineas = std::move(lineas);
    s.nueva = false;
    s.situacionGuardada = e.situacion;
    // The version comes from the same read as the header, so a change made by someone else after
    // that read is noticed when this request is saved.
    s.version = rs->Campo(kColumnaVersion).toLongLong();
    return ResultadoBusqueda::Cargada;
}

}  // namespace provexa::solicitudes::almacen
