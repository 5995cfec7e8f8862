/*
 * Builds two separate selections of authorised requests from one FiltroListado: the sources a
 * concentrate may take and the rows of the list report. CondicionCandidatos starts from the fixed
 * requirements of CondicionFuenteConcentrable and adds the window's filters, and its result goes
 * to SentenciaCandidatos. CondicionListado starts from CondicionAutorizadas alone, and its result
 * goes to SentenciaListado. Both starting conditions always have text, so neither statement gets
 * an empty WHERE.
 */
#include "requests/condiciones_listado.h"

#include <QDateTime>

#include "requests/codigos_solicitud.h"
#include "requests/condiciones_colas.h"

namespace provexa::solicitudes {

namespace {

const QDate kLimiteListado(2000, 1, 1);

bool EsCota(const QDate& d) { return d.isValid() && d >= kLimiteListado; }

}  // namespace

// The parentheses matter once this is joined to other pieces: AND binds tighter than OR, so
// without them a request in the second status would escape the other requirements.
CondicionSQL CondicionAutorizadas()
{
    return CondicionSQL(QStringLiteral("(SMSC_Situacion = ? OR SMSC_Situacion = ?)"),
                        {situacion::kAutorizadaDireccion, situacion::kAutorizadaSubdireccion});
}

// An open side adds no comparison, so with both open a request with a NULL date still passes; once
// either bound is set it does not. An end of 15 March alone gives "(columna < ?)" with 16 March
// 00:00 bound.
CondicionSQL CondicionRangoFechas(const QString& columna, const QDate& inicial, const QDate& final_)
{
    CondicionSQL c;
    // The whole last day, whatever time of day the column carries.
    if (EsCota(inicial)) c.Y(CondicionSQL(columna + QStringLiteral(" >= ?"), {QDateTime(inicial, QTime(0, 0))}));
    if (EsCota(final_)) c.Y(CondicionSQL(columna + QStringLiteral(" < ?"), {QDateTime(final_.addDays(1), QTime(0, 0))}));
    if (!c.Vacia()) c.texto = QLatin1Char('(') + c.texto + QLatin1Char(')');
    return c;
}

CondicionSQL CondicionFechasListado(const QDate& inicial, const QDate& final_)
{
    return CondicionRangoFechas(QStringLiteral("SMSC_FechaSituac"), inicial, final_);
}

CondicionSQL CondicionAgrupador(int agrupador)
{
    if (agrupador <= 0) return {};
    return CondicionSQL(QStringLiteral("AGP_Clave = ?"), {agrupador});
}

// A NULL concentrate or order folio counts as 0, that is, as a request still free to be taken.
CondicionSQL CondicionFuenteConcentrable()
{
    CondicionSQL c(QStringLiteral("COALESCE(SMSC_Concentrado, 0) = 0"));
    c.Y(CondicionAutorizadas());
    c.Y(CondicionSQL(QStringLiteral("(COALESCE(SMSC_FolioORC, 0) = 0)")));
    return c;
}

CondicionSQL CondicionCandidatos(const FiltroListado& f, sql::Motor motor)
{
    CondicionSQL c = CondicionFuenteConcentrable();
    c.Y(CondicionTipos(f.tipos));
    c.Y(CondicionFechasListado(f.fechaInicial, f.fechaFinal));
    c.Y(CondicionHoras(f.horaInicial, f.horaFinal, motor));
    c.Y(CondicionArea(f.direccion, f.departamento, f.subdireccion));
    c.Y(CondicionPersona(f.persona, motor));
    c.Y(CondicionAgrupador(f.agrupador));
    return c;
}

QString SentenciaCandidatos(const CondicionSQL& condicion) { return SentenciaCola(condicion); }

CondicionSQL CondicionListado(const FiltroListado& f, sql::Motor motor)
{
    CondicionSQL c = CondicionAutorizadas();
    c.Y(CondicionFechasListado(f.fechaInicial, f.fechaFinal));
    // Empty texts give the full range 0 to 2359, so the typed times in the filter have no effect
    // here.
    c.Y(CondicionHoras(QString(), QString(), motor));
    c.Y(CondicionArea(f.direccion, f.departamento, f.subdireccion));
    return c;
}

// The join takes only the direction's row with department 0; without that test a request would be
// repeated for each department row of its direction.
QString SentenciaListado(const CondicionSQL& condicion)
{
    // The condition names the request's own columns: it applies to the requests before the
    // direction's row (which has direction and department columns of its own) is joined.
    return QStringLiteral(
               "SELECT S.SMSC_Consecutivo, S.SMSC_FechaSolMA, S.SMSC_Observaciones, D.DYD_NombreDD "
               "FROM (SELECT SMSC_Consecutivo, SMSC_FechaSolMA, SMSC_Observaciones, DYD_ClaveDire "
               "FROM COM_SolicMaterialC WHERE ") +
           condicion.texto +
           QStringLiteral(") S INNER JOIN GEN_DirecDepa D ON S.DYD_ClaveDire = D.DYD_ClaveDire AND D.DYD_ClaveDepa = 0 "
                          "ORDER BY S.SMSC_Consecutivo");
}

}  // namespace provexa::solicitudes
