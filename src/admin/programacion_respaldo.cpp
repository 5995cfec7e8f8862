/*
 * Converts a backup schedule between the choices of a window, the stored numbers (type, interval,
 * factor) and readable text, and works out when the next backup is due. The meaning of the
 * interval depends on the type: a number of days, a sum of weekday values or a day of the month.
 * The factor spaces weekly and monthly schedules and plays no part in daily ones.
 */
#include "admin/programacion_respaldo.h"

#include <QTime>

namespace provexa::admin {
namespace {

// The hour is a number read as HHMMSS: 233000 gives 23:30:00. An hour of 24 wraps to 0 on the same
// day, and minutes or seconds past 59 become 0.
QDateTime MomentoProgramado(const QDate& dia, int hora)
{
    const int h = (hora / 10000) % 24, m = (hora / 100) % 100, s = hora % 100;
    return QDateTime(dia, QTime(h, m < 60 ? m : 0, s < 60 ? s : 0));
}

// The Sunday that begins the week of `dia`.
QDate DomingoDeSemana(const QDate& dia) { return dia.addDays(-(dia.dayOfWeek() % 7)); }

}  // namespace

int TipoFrecuencia(int indiceLista)
{
    return indiceLista == 1 ? kSemanalmente : indiceLista == 2 ? kMensualmente : kDiariamente;
}

int FactorFrecuencia(const QString& frecuencia)
{
    bool ok = false;
    const int n = frecuencia.trimmed().toInt(&ok);
    // Text that is not a positive whole number counts as 1, and larger numbers stop at 255.
    return ok && n > 0 ? qMin(n, 255) : 1;
}

int IntervaloFrecuencia(int tipo, const QString& frecuencia, const std::array<bool, 7>& dias, int diaMes)
{
    if (tipo == kSemanalmente) {
        int suma = 0;
        for (size_t i = 0; i < dias.size(); ++i)
            if (dias[i]) suma += kValoresDiaSemana[i];
        return suma;
    }
    if (tipo == kMensualmente) return diaMes;
    return FactorFrecuencia(frecuencia);
}

std::array<bool, 7> DiasDeIntervalo(int intervalo)
{
    // Undoes the weekly sum by subtracting from the last value down to the first. This works only
    // while each value is greater than the sum of those before it.
    std::array<bool, 7> dias{};
    int resto = intervalo;
    for (int i = 6; i >= 0; --i) {
        dias[size_t(i)] = kValoresDiaSemana[size_t(i)] <= resto;
        if (dias[size_t(i)]) resto -= kValoresDiaSemana[size_t(i)];
    }
    return dias;
}

// Returns the first scheduled moment strictly after `despues`, so passing the moment of a backup
// gives the following one. An invalid date means there is none.
QDateTime ProximoRespaldo(const ProgramacionRespaldo& p, const QDateTime& despues)
{
    if (!p.fechaInicio.isValid()) return {};
    const int cada = qMax(1, p.factor);
    const QDate desde = qMax(p.fechaInicio, despues.date());
    switch (p.tipo) {
    case kDiariamente: {
        const int n = qMax(1, p.intervalo);
        const qint64 dias = p.fechaInicio.daysTo(desde);
        // Starts at the last due day not after `desde`. With n = 3, a start on the 1st and `desde`
        // on the 8th, 7 days have passed and 7 - 7 % 3 = 6 leads to the 7th; if that moment has
        // gone by, the 10th follows.
        for (QDate dia = p.fechaInicio.addDays(dias - dias % n);; dia = dia.addDays(n)) {
            const QDateTime m = MomentoProgramado(dia, p.horaInicio);
            if (m > despues) return m;
        }
    }
    case kSemanalmente: {
        const std::array<bool, 7> dias = DiasDeIntervalo(p.intervalo);
        const QDate primera = DomingoDeSemana(p.fechaInicio);
        // The range covers a whole cycle of weeks plus one more, enough to reach the next due week
        // when today's hour has passed.
        for (QDate dia = desde; dia <= desde.addDays(7 * cada + 7); dia = dia.addDays(1)) {
            const qint64 semanas = primera.daysTo(DomingoDeSemana(dia)) / 7;
            // Weeks are counted from Sunday to Sunday, so a start in midweek belongs to week 0.
            // The remainder by 7 turns Qt's Sunday, 7, into index 0.
            if (semanas % cada != 0 || !dias[size_t(dia.dayOfWeek() % 7)]) continue;
            const QDateTime m = MomentoProgramado(dia, p.horaInicio);
            if (m > despues) return m;
        }
        return {};
    }
    case kMensualmente: {
        if (p.intervalo < 1 || p.intervalo > 31) return {};
        const int mesInicio = p.fechaInicio.year() * 12 + p.fechaInicio.month() - 1;
        // Months are numbered as year * 12 + month - 1, so steps cross the year end: March 2024 is
        // 24290, and 24290 / 12 and 24290 % 12 + 1 give back 2024 and 3.
        for (int mes = desde.year() * 12 + desde.month() - 1; mes <= desde.year() * 12 + desde.month() + 2 * cada; ++mes) {
            if ((mes - mesInicio) % cada != 0) continue;
            const QDate primero(mes / 12, mes % 12 + 1, 1);
            // A day the month lacks falls on its last one: 31 becomes 30 in April.
            const QDate dia(primero.year(), primero.month(), qMin(p.intervalo, primero.daysInMonth()));
            // In the first month the chosen day may come before the start date.
            if (dia < p.fechaInicio) continue;
            const QDateTime m = MomentoProgramado(dia, p.horaInicio);
            if (m > despues) return m;
        }
        return {};
    }
    default: return {};
    }
}

QString FormatoFechaProgramacion(const QString& fecha)
{
    const QString f = fecha.trimmed();
    // Expects YYYYMMDD: 20240315 becomes 15/03/2024.
    return f.right(2) + QLatin1Char('/') + f.mid(f.size() - 4, 2) + QLatin1Char('/') + f.left(4);
}

QString FormatoHoraProgramacion(const QString& hora)
{
    const QString h = hora.trimmed();
    if (h.isEmpty() || h == QLatin1String("0")) return QStringLiteral("24:00 Horas ");
    const int ancho = QStringLiteral("012").contains(h.at(0)) ? 2 : 1;
    return h.left(ancho) + QLatin1Char(':') + h.mid(ancho, 2) + QStringLiteral(" Horas ");
}

QString MuestraProgramacion(const QString& fecha, const QString& hora, int tipo, int intervalo, int factor)
{
    if (fecha.trimmed().isEmpty()) return QStringLiteral("No hay respaldos programados");
    QString frecuencia;
    // The daily period is held in the interval, the weekly and monthly ones in the factor, as in
    // ProximoRespaldo.
    if (tipo == kDiariamente) frecuencia = QStringLiteral(" cada %1 dia(s)").arg(intervalo);
    else if (tipo == kSemanalmente) frecuencia = QStringLiteral(" cada %1 semana(s)").arg(factor);
    else if (tipo == kMensualmente) frecuencia = QStringLiteral(" cada %1 Mes(es)").arg(factor);
    return QStringLiteral("Fecha y hora de la programación: ") + fecha + QStringLiteral(" a las ") +
           FormatoHoraProgramacion(hora) + frecuencia;
}

}  // namespace provexa::admin
