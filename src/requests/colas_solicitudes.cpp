/*
 * Reads the request queues, turns their rows into display cells, and decides what may be done with
 * a chosen row. ConsultaCola builds the condition and ConsultaFilasCola runs it; the Revisa
 * functions then judge a row without touching the database, using facts the caller has looked up
 * beforehand. AbreSolicitudParaAutorizar joins that judgement to the user's answer and the
 * direction's password. Where a look-up returns an optional, an empty one means that the read
 * failed, not that nothing was found.
 */
#include "requests/colas_solicitudes.h"

#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "requests/codigos_solicitud.h"

namespace provexa::solicitudes {

namespace {

// A null column reads as 0 here and as an empty text in Texto, so a row with gaps still loads.
int Entero(const sql::Recordset& rs, const char* columna) { return rs.Campo(QLatin1String(columna)).toInt(); }
QString Texto(const sql::Recordset& rs, const char* columna) { return rs.Campo(QLatin1String(columna)).toString(); }

// Earliest status date that CeldasCola shows; anything before it counts as no date.
const QDate kLimiteFechas(2000, 1, 1);
const QString kEmpresaPersonaObligatoria = QStringLiteral("Nelvaro DE Torvale");

}  // namespace

std::optional<std::vector<FilaCola>> ConsultaCola(const sql::ConexionRef& con, const FiltroCola& filtro)
{
    // The condition depends on the connection's database engine. Its values are bound by position,
    // so the sentence and `c.valores` must come from the same condition.
    const CondicionSQL c = CondicionCola(filtro, con->motor());
    return ConsultaFilasCola(con, SentenciaCola(c), c.valores);
}

// An empty vector means that the queue has no rows. The sentence has to return all the columns
// named below, whatever its condition.
std::optional<std::vector<FilaCola>> ConsultaFilasCola(const sql::ConexionRef& con, const QString& sentencia,
                                                       const QVariantList& valores)
{
    const RecordsetRef rs = EjecutaSP(con, false, sentencia, valores);
    if (!rs) return std::nullopt;
    std::vector<FilaCola> filas;
    for (; !rs->EOF_(); rs->MoveNext()) {
        FilaCola f;
        f.folio = Entero(*rs, "SMSC_Consecutivo");
        f.fechaSolicitud = rs->Campo(QStringLiteral("SMSC_FechaSolMA")).toDateTime();
        f.fechaSituacion = rs->Campo(QStringLiteral("SMSC_FechaSituac")).toDateTime();
        f.horaSituacion = rs->Campo(QStringLiteral("SMSC_HoraSituac")).toDateTime();
        f.tipo = Entero(*rs, "SMSC_Tipo1SolMA");
        f.situacion = Entero(*rs, "SMSC_Situacion");
        f.consecCOM = Entero(*rs, "SMSC_ConsecCOM");
        f.folioORC = Entero(*rs, "SMSC_FolioORC");
        f.recibio = Texto(*rs, "SMSC_Recibio");
        f.observaciones = Texto(*rs, "SMSC_Observaciones");
        f.direccion = Entero(*rs, "DYD_ClaveDire");
        f.departamento = Entero(*rs, "DYD_ClaveDepa");
        f.subdireccion = Entero(*rs, "SDD_ClaveSubDire");
        f.concentrado = Entero(*rs, "SMSC_Concentrado") != 0;
        filas.push_back(std::move(f));
    }
    return filas;
}

QString TextoTipoCola(int tipo)
{
    static const QString kTextos[] = {QString(), QStringLiteral("Ord."), QStringLiteral("Urg."), QStringLiteral("Cont."),
                                      QStringLiteral("As.Ord."), QStringLiteral("As.Urg.")};
    // The bounds check keeps an unknown code from indexing past the six entries; it shows as
    // blank.
    return tipo >= 1 && tipo <= 5 ? kTextos[tipo] : QString();
}

// In the direction queue a request without sub-direction shows "Aut.S." whatever its stored
// status, as if that step were already done: status 1 shows "Valor." elsewhere but "Aut.S." there.
// RevisaAtencionCompras searches this text, so changing an abbreviation can change what purchasing
// accepts.
QString TextoSituacionCola(const FilaCola& fila, ColaSolicitud cola)
{
    static const QString kTextos[] = {QString(), QStringLiteral("Valor."), QStringLiteral("Autor."), QStringLiteral("Rech."),
                                      QStringLiteral("Canc."), QStringLiteral("Aut.S.")};
    if (cola == ColaSolicitud::Direccion && SinSubdireccion(fila.subdireccion)) return kTextos[5];
    return fila.situacion >= 1 && fila.situacion <= 5 ? kTextos[fila.situacion] : QString();
}

// Day and year are zero-filled, so the 5th of a month starts with "05/"; the month is lower-case
// text from Mes2Letra. An invalid date gives an empty text.
QString FechaCorta(const QDateTime& fecha)
{
    if (!fecha.isValid()) return {};
    const QDate d = fecha.date();
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(Mes2Letra(d.month(), 1).toLower())
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

// The cells follow a fixed column order: ten for every queue, and the direction queue adds the
// sub-direction key as an eleventh.
QStringList CeldasCola(const FilaCola& fila, ColaSolicitud cola)
{
    // A status date of 31 December 1999 leaves both date and time blank, while 1 January 2000 is
    // shown. The time depends on the date, so it never appears alone.
    const bool conFecha = fila.fechaSituacion.isValid() && fila.fechaSituacion.date() >= kLimiteFechas;
    QStringList c;
    c << RellenaCeros(fila.folio, 6) << FechaCorta(fila.fechaSolicitud)
      << (conFecha ? FechaCorta(fila.fechaSituacion) : QStringLiteral(" "))
      << (conFecha && fila.horaSituacion.isValid() ? fila.horaSituacion.time().toString(QStringLiteral("HH:mm"))
                                                   : QStringLiteral(" "))
      << TextoTipoCola(fila.tipo) << TextoSituacionCola(fila, cola) << QString::number(fila.consecCOM)
      << QString::number(fila.folioORC) << fila.recibio.trimmed() << fila.observaciones.trimmed();
    if (cola == ColaSolicitud::Direccion) c << QString::number(fila.subdireccion);
    return c;
}

// Tells whether the request's direction has any sub-direction, not whether the request names one.
// An unknown folio also gives false, because the join finds no row.
std::optional<bool> TieneSubdireccion(const sql::ConexionRef& con, int32_t folio)
{
    const RecordsetRef rs = EjecutaSP(con, false,
                                      QStringLiteral("SELECT s.SDD_ClaveSubDire FROM COM_SolicMaterialC c "
                                                     "INNER JOIN GEN_SubDirecDepa s ON s.SDD_ClaveDire = c.DYD_ClaveDire "
                                                     "WHERE c.SMSC_Consecutivo = ?"),
                                      {folio});
    if (!rs) return std::nullopt;
    return !rs->EOF_();
}

// Compares the stored status with the one the row had when it was opened. Opened at 1 and now at
// 2, it gives the notice with "Autorizada x Direcc Area". A failed read, a missing request, an
// unchanged status or one without a caption gives an empty text, meaning nothing to tell.
QString AvisoColaVaciaTrasGestion(const sql::ConexionRef& con, const FilaCola& abierta)
{
    if (abierta.folio < 1) return {};
    const RecordsetRef rs = EjecutaSP(con, false,
                                      QStringLiteral("SELECT SMSC_Situacion FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"),
                                      {abierta.folio});
    if (!rs || rs->EOF_()) return {};
    const int situacion = NuloAEntero(rs->Campo(0));
    if (situacion == abierta.situacion || situacion < 1 || situacion >= int(kNombresSituacion.size())) return {};
    return textos::colas::kGestionadaSinPendientes.arg(RellenaCeros(abierta.folio, 6), kNombresSituacion[size_t(situacion)]);
}

// The same question as TieneSubdireccion, asked by direction key instead of by folio.
std::optional<bool> DireccionConSubdirecciones(const sql::ConexionRef& con, int direccion)
{
    const RecordsetRef rs = EjecutaSP(con, false,
                                      QStringLiteral("SELECT SDD_ClaveSubDire FROM GEN_SubDirecDepa WHERE SDD_ClaveDire = ?"),
                                      {direccion});
    if (!rs) return std::nullopt;
    return !rs->EOF_();
}

std::optional<int32_t> FolioOrdenSolicitud(const sql::ConexionRef& con, int32_t folio)
{
    const RecordsetRef rs = EjecutaSP(
        con, false, QStringLiteral("SELECT SMSC_FolioORC FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"), {folio});
    if (!rs) return std::nullopt;
    // 0 stands for no order, whether the request is missing or its column is null.
    return rs->EOF_() ? 0 : rs->Campo(QStringLiteral("SMSC_FolioORC")).toInt();
}

namespace {

// The refusals both authorisation queues share. They look at the stored status, not at the
// text the direction queue shows for a request without a sub-direction.
std::optional<DecisionApertura> RechazosComunes(const FilaCola& fila)
{
    // Direction approval alone does not refuse: a request at status 2 is closed only once it also
    // has a purchasing number or an order folio.
    if (fila.situacion == situacion::kAutorizadaDireccion && (fila.consecCOM > 0 || fila.folioORC > 0))
        return DecisionApertura{DecisionApertura::Rechazo, textos::colas::kYaAutorizada, textos::colas::kTituloAutorizada};
    if (fila.situacion == situacion::kCancelada)
        return DecisionApertura{DecisionApertura::Rechazo, textos::colas::kYaCancelada, textos::colas::kTituloCancelada};
    return std::nullopt;
}

}  // namespace

DecisionApertura RevisaAperturaSubdireccion(const FilaCola& fila)
{
    if (fila.folio <= 0) return {};
    if (auto r = RechazosComunes(fila)) return *r;
    return {DecisionApertura::Abre, {}, {}};
}

// The sub-direction must act first when the request names one and the direction has them. With
// sub-direction 3, status 1 is refused and status 5 opens; with 0 or -1 the user is asked to
// confirm instead.
DecisionApertura RevisaAperturaDireccion(const FilaCola& fila, bool tieneSubdirecciones)
{
    if (fila.folio <= 0) return {};
    if (auto r = RechazosComunes(fila)) return *r;
    if (!SinSubdireccion(fila.subdireccion) && tieneSubdirecciones && fila.situacion != situacion::kAutorizadaSubdireccion)
        return {DecisionApertura::Rechazo, textos::colas::kSinAutorizarSubdireccion, textos::colas::kTituloAutorizada};
    if (SinSubdireccion(fila.subdireccion)) return {DecisionApertura::Pregunta, textos::colas::kSinSubdireccionAsignada, {}};
    return {DecisionApertura::Abre, {}, {}};
}

DecisionAtencion RevisaAtencionCompras(const FilaCola& fila, int32_t folioOrden, bool tieneSubdirecciones,
                                       bool caja5Visible, const QString& empresa)
{
    // This tests the shortened text: "Autor." (status 2) contains "AUTO" in upper case, while
    // "Aut.S." (status 5) does not, so approval by the sub-direction alone is not enough for
    // purchasing.
    if (!TextoSituacionCola(fila, ColaSolicitud::Compras).toUpper().contains(QStringLiteral("AUTO")))
        return {DecisionAtencion::Rechazo, textos::colas::kNoAutorizada, textos::colas::kTituloNoAutorizada, 0};
    if (empresa.contains(kEmpresaPersonaObligatoria) && fila.recibio.trimmed().isEmpty())
        return {DecisionAtencion::Rechazo, textos::colas::kSinPersona, textos::colas::kTituloPersona, 0};
    // Tested after the refusals above, so a row without a folio can still get one of their
    // messages.
    if (fila.folio <= 0) return {};
    if (fila.tipo == tipo::kOrdinaria || fila.tipo == tipo::kUrgente) return {DecisionAtencion::Cotizacion, {}, {}, 0};
    if (EsContratoOAsignada(fila.tipo)) {
        DecisionAtencion d{DecisionAtencion::Solicitud, {}, textos::colas::kTituloAviso, 0};
        // An existing order does not block the request; it only adds a notice with its folio.
        if (folioOrden > 0) d.mensaje = textos::colas::kOrdenYaHecha.arg(folioOrden);
        return d;
    }
    // The five known types have already returned, so only a type outside 1 to 5 gets here.
    if (caja5Visible && !tieneSubdirecciones)
        return {DecisionAtencion::Rechazo, textos::colas::kSinAutorizarSubdireccion, textos::colas::kTituloAutorizada, 1};
    return {};
}

// The order is review, question, password: a refused row or a declined question never asks for a
// password. An empty result means that nothing is to be opened.
std::optional<AperturaSolicitud> AbreSolicitudParaAutorizar(ColaSolicitud cola, const FilaCola& fila,
                                                            bool tieneSubdirecciones, AceptacionesCola& aceptaciones,
                                                            const PasosApertura& pasos)
{
    const DecisionApertura d = cola == ColaSolicitud::Direccion ? RevisaAperturaDireccion(fila, tieneSubdirecciones)
                                                                 : RevisaAperturaSubdireccion(fila);
    switch (d.tipo) {
    case DecisionApertura::Nada:
        return std::nullopt;
    case DecisionApertura::Rechazo:
        Mensaje(d.mensaje, Icono::Critico, d.titulo);
        return std::nullopt;
    case DecisionApertura::Pregunta:
        // A missing callback counts as a no, here and for the password below.
        if (!pasos.pregunta || !pasos.pregunta(d.mensaje)) return std::nullopt;
        break;
    case DecisionApertura::Abre:
        break;
    }
    // The password is the one of the request's own direction.
    if (!aceptaciones.Aceptada(fila.direccion)) {
        // Acceptance is recorded only after the password step succeeds, and it is kept per
        // direction: further requests of that direction skip the prompt while the caller passes
        // the same `aceptaciones`.
        if (!pasos.pideClave || !pasos.pideClave(fila.folio, fila.direccion)) return std::nullopt;
        aceptaciones.Acepta(fila.direccion);
    }
    return cola == ColaSolicitud::Direccion ? AperturaSolicitud::ColaDireccion(fila.folio, fila.direccion)
                                            : AperturaSolicitud::ColaSubdireccion(fila.folio, fila.direccion);
}

bool GrabaPermisoSMS(const sql::ConexionRef& con, int empresa, bool noPermite, const QString& mensaje)
{
    // The company data editor shows this switch too: its version moves first, so an editor
    // opened before it cannot write the old value back.
    if (!EjecutaSP(con, false, QStringLiteral("UPDATE GEN_Empresa SET ") + SumaVersion() + QStringLiteral(" WHERE EMP_Clave = ?"),
                   {empresa}))
        return false;
    const RecordsetRef rs = EjecutaSP(con, false,
                                      QStringLiteral("UPDATE GEN_Empresa_Parametros SET PAR_NoPermiteSMS = ?, "
                                                     "PAR_NoPermiteSMSMensaje = ? WHERE PAR_ClaveEmpresa = ?"),
                                      {noPermite ? 1 : 0, mensaje, empresa});
    if (!rs) return false;
    // The parameters in memory change only after both updates have succeeded, so a failed write
    // leaves the running program on its earlier values.
    Parametros().PAR_NoPermiteSMS = noPermite;
    Parametros().PAR_NoPermiteSMSMensaje = mensaje;
    return true;
}

}  // namespace provexa::solicitudes
