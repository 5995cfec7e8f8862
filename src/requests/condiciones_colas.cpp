/*
 * Turns a queue window's filters into the WHERE text and bound values of one SELECT over
 * COM_SolicMaterialC. CondicionCola calls one builder per group of filters and joins the results
 * with AND; SentenciaCola then places the joined text in the statement, and the values go to its
 * placeholders in the order they were collected. An empty CondicionSQL means that the filter sets
 * no restriction. Text and values must therefore grow together in every builder, and a builder
 * that uses OR wraps it in parentheses so that the later AND cannot split it.
 */
#include "requests/condiciones_colas.h"

#include <QRegularExpression>
#include <QStringList>

#include "platform/sql/dialecto.h"
#include "requests/codigos_solicitud.h"

namespace provexa::solicitudes {

namespace {

// "(columna = ? OR columna = ? ...)" over the values, with an optional first alternative.
CondicionSQL Alternativas(const QString& columna, const QList<int>& valores, const QString& primera = {})
{
    // `primera` goes in as finished text and adds no value, so it must not contain a placeholder.
    // Values 1 and 3 give "(columna = ? OR columna = ?)" with 1 and 3 bound in that order.
    QStringList partes;
    CondicionSQL c;
    if (!primera.isEmpty()) partes << primera;
    for (int v : valores) {
        partes << columna + QStringLiteral(" = ?");
        c.valores << v;
    }
    // Without this exit an empty selection would become "()", which is not valid SQL.
    if (partes.isEmpty()) return {};
    c.texto = QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return c;
}

const QDate kLimiteFechas(2000, 1, 1);

}  // namespace

CondicionSQL CondicionTipos(const std::array<bool, 6>& tipos, const QString& columna)
{
    QList<int> elegidos;
    for (int t = 1; t <= 5; ++t)
        if (tipos[t]) elegidos << t;
    return Alternativas(columna, elegidos);
}

CondicionSQL CondicionSituaciones(ColaSolicitud cola, const std::array<bool, 6>& cajas, bool hayTipos)
{
    const QString columna = QStringLiteral("SMSC_Situacion");
    if (cola == ColaSolicitud::Subdireccion) {
        // Boxes 1 to 4 of the sub-direction queue.
        static const int kSituacionDeCaja[] = {0, situacion::kEnValoracion, situacion::kAutorizadaSubdireccion,
                                               situacion::kRechazada, situacion::kCancelada};
        QList<int> elegidas;
        for (int caja = 1; caja <= 4; ++caja)
            if (cajas[caja]) elegidas << kSituacionDeCaja[caja];
        // Must come before the next case: with nothing ticked, its extra alternative alone would
        // still restrict the list.
        if (elegidas.isEmpty()) return {};
        // With types chosen and only box 3 ticked the result is "(SMSC_Situacion <> 5 OR
        // SMSC_Situacion = ?)" with 3 bound, so statuses 1, 2 and 4 are listed too.
        if (hayTipos && !cajas[1] && !cajas[2])
            return Alternativas(columna, elegidas, columna + QStringLiteral(" <> %1").arg(situacion::kAutorizadaSubdireccion));
        return Alternativas(columna, elegidas);
    }
    QList<int> elegidas;
    for (int caja = 1; caja <= 5; ++caja)
        if (cajas[caja]) elegidas << caja;
    return Alternativas(columna, elegidas);
}

// This is joined by AND to the status boxes and narrows them. With boxes 1 and 5 ticked, a request
// in status 1 passes only if its sub-direction is 0 or less, while one in status 5 passes whatever
// its sub-direction.
CondicionSQL CondicionCaja5Direccion(const FiltroCola& f)
{
    if (f.cola != ColaSolicitud::Direccion || !f.caja5Visible || !f.situaciones[5]) return {};
    // Without a sub-direction (0 or -1, see SinSubdireccion) a request needs none's authorisation.
    return CondicionSQL(QStringLiteral("(SMSC_Situacion = ? OR SDD_ClaveSubDire <= ?)"),
                        {situacion::kAutorizadaSubdireccion, 0});
}

// Each end is widened separately and the two are not put in order: a start later than the end
// stays so, and the condition then matches no row.
std::pair<QDate, QDate> LimitesFechas(const QDate& inicial, const QDate& final_)
{
    return {inicial.isValid() && inicial >= kLimiteFechas ? inicial : QDate(1899, 1, 1),
            final_.isValid() && final_ >= kLimiteFechas ? final_ : QDate(2099, 12, 31)};
}

// The upper limit is exclusive and one day later: for `hasta` 31 March the bound value is 1 April
// 00:00, so a row of 31 March at 23:59:59 is still included.
CondicionSQL CondicionDiasCompletos(const QString& columna, const QDate& desde, const QDate& hasta)
{
    return CondicionSQL(QStringLiteral("(%1 >= ? AND %1 < ?)").arg(columna),
                        {QDateTime(desde, QTime(0, 0)), QDateTime(hasta.addDays(1), QTime(0, 0))});
}

CondicionSQL CondicionFechas(const QDate& inicial, const QDate& final_, const QString& columna)
{
    const auto [desde, hasta] = LimitesFechas(inicial, final_);
    return CondicionDiasCompletos(columna, desde, hasta);
}

// Minutes may have one digit, so "7:5" gives 705, the same as "0705". Three digits without a
// colon, such as "705", match neither pattern, and "24:00" fails the range check; both return
// nothing.
std::optional<int> HoraMinuto(const QString& texto)
{
    static const QRegularExpression conPuntos(QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?$"));
    static const QRegularExpression cuatroCifras(QStringLiteral("^(\\d{2})(\\d{2})$"));
    const QString t = texto.trimmed();
    int h = 0, m = 0;
    if (auto r = cuatroCifras.match(t); r.hasMatch()) {
        h = r.captured(1).toInt();
        m = r.captured(2).toInt();
    } else if (auto r2 = conPuntos.match(t); r2.hasMatch()) {
        h = r2.captured(1).toInt();
        m = r2.captured(2).isEmpty() ? 0 : r2.captured(2).toInt();
    } else {
        return std::nullopt;
    }
    if (h > 23 || m > 59) return std::nullopt;
    return h * 100 + m;
}

// Text that is not a time widens its end of the range instead of failing. Hour × 100 + minute
// skips numbers (759 is followed by 800) but keeps the order, which is all BETWEEN needs. A range
// does not wrap past midnight: 22:00 to 06:00 becomes 2200 to 600 and matches nothing.
CondicionSQL CondicionHoras(const QString& inicial, const QString& final_, sql::Motor motor)
{
    const int desde = HoraMinuto(inicial).value_or(0);
    const int hasta = HoraMinuto(final_).value_or(2359);
    return CondicionSQL(QStringLiteral("(%1 BETWEEN ? AND ?)").arg(sql::HoraMinutoSQL(QStringLiteral("SMSC_HoraSituac"), motor)),
                        {desde, hasta});
}

// Department and sub-direction count only under a direction. Direction 3, department 0 and
// sub-direction 2 give two comparisons, with 3 and 2 bound.
CondicionSQL CondicionArea(int direccion, int departamento, int subdireccion)
{
    if (direccion <= 0) return {};
    CondicionSQL c(QStringLiteral("DYD_ClaveDire = ?"), {direccion});
    if (departamento > 0) {
        c.texto += QStringLiteral(" AND DYD_ClaveDepa = ?");
        c.valores << departamento;
    }
    if (subdireccion > 0) {
        c.texto += QStringLiteral(" AND SDD_ClaveSubDire = ?");
        c.valores << subdireccion;
    }
    c.texto = QLatin1Char('(') + c.texto + QLatin1Char(')');
    return c;
}

// COALESCE makes a NULL folio count as 0; a plain comparison with NULL would drop those requests
// from "Sin Aceptar". A request in a concentrate but without an order meets neither box.
CondicionSQL CondicionAceptacion(bool sinAceptar, bool aceptadas)
{
    if (sinAceptar == aceptadas) return {};
    if (sinAceptar)
        return CondicionSQL(QStringLiteral("(COALESCE(SMSC_FolioORC, 0) = 0 AND COALESCE(SMSC_Concentrado, 0) = 0)"));
    return CondicionSQL(QStringLiteral("(SMSC_FolioORC > 0)"));
}

// Comparing a prefix of the same length, not using LIKE, means that % or _ in the typed name match
// only themselves. "juan" compares the first 4 characters with "JUAN".
CondicionSQL CondicionPersona(const QString& nombre, sql::Motor motor)
{
    Q_UNUSED(motor);
    const QString n = nombre.trimmed().toUpper();
    if (n.isEmpty()) return {};
    // The stored names are upper case; the comparison is on the name's first characters.
    return CondicionSQL(QStringLiteral("(UPPER(SUBSTR(SMSC_Recibio, 1, ?)) = ?)"), {int(n.size()), n});
}

// The type condition is kept apart because whether it is empty also decides the sub-direction's
// status group. The date and time pieces are never empty, so the result always has text to follow
// WHERE.
CondicionSQL CondicionCola(const FiltroCola& f, sql::Motor motor)
{
    const CondicionSQL tipos = CondicionTipos(f.tipos);
    CondicionSQL c = tipos;
    c.Y(CondicionSituaciones(f.cola, f.situaciones, !tipos.Vacia()));
    c.Y(CondicionFechas(f.fechaInicial, f.fechaFinal));
    c.Y(CondicionHoras(f.horaInicial, f.horaFinal, motor));
    c.Y(CondicionArea(f.direccion, f.departamento, f.subdireccion));
    if (f.cola == ColaSolicitud::Direccion) c.Y(CondicionCaja5Direccion(f));
    if (f.cola == ColaSolicitud::Compras) {
        c.Y(CondicionAceptacion(f.sinAceptar, f.aceptadas));
        c.Y(CondicionPersona(f.persona, motor));
    }
    return c;
}

// `condicion` must not be empty, or WHERE would be followed directly by ORDER BY. Only its text is
// used here; the caller still has to bind its values, in order.
QString SentenciaCola(const CondicionSQL& condicion)
{
    return QStringLiteral(
               "SELECT SMSC_Consecutivo, SMSC_FechaSolMA, SMSC_FechaSituac, SMSC_HoraSituac, SMSC_Tipo1SolMA, "
               "SMSC_Situacion, SMSC_ConsecCOM, SMSC_FolioORC, SMSC_Recibio, SMSC_Observaciones, DYD_ClaveDire, "
               "DYD_ClaveDepa, SDD_ClaveSubDire, SMSC_Concentrado FROM COM_SolicMaterialC WHERE ") +
           condicion.texto + QStringLiteral(" ORDER BY SMSC_HoraSituac, SMSC_Consecutivo");
}

}  // namespace provexa::solicitudes
