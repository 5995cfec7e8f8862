#pragma once
// The schedule of a company's automatic backup, apart from any window: the frequency kinds and
// values the schedule keeps (daily 4, weekly 8, monthly 16; the day boxes summed from Domingo 1
// to Sabado 64), the next run after a moment, and the texts that show a stored schedule.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>

namespace provexa::admin {

enum TipoProgramacion : int { kDiariamente = 4, kSemanalmente = 8, kMensualmente = 16 };

// The day boxes in order (Domingo … Sabado) and their values.
inline constexpr std::array<int, 7> kValoresDiaSemana = {1, 2, 4, 8, 16, 32, 64};

struct ProgramacionRespaldo {
    int tipo = kDiariamente;
    // Daily: every how many days. Weekly: the ticked days summed. Monthly: the day of the month.
    int intervalo = 1;
    // Weekly and monthly: every how many weeks or months.
    int factor = 1;
    QDate fechaInicio;
    int horaInicio = 0;  // HHMMSS
};

// The kind of the list's choice (0 daily, 1 weekly, 2 monthly).
int TipoFrecuencia(int indiceLista);
// The interval the schedule keeps: daily, the typed number (1 when 0 or empty); weekly, the
// ticked days summed; monthly, the day of the month.
int IntervaloFrecuencia(int tipo, const QString& frecuencia, const std::array<bool, 7>& dias, int diaMes);
// A typed "every how many" number: 1 when it is 0, empty or no number.
int FactorFrecuencia(const QString& frecuencia);
// The day boxes a weekly interval ticks, read back from Sabado (64) down.
std::array<bool, 7> DiasDeIntervalo(int intervalo);

// The first run strictly after `despues`: every n days from the start; every n weeks on the
// ticked days (weeks counted from the start's week, Sunday first); every n months on the day of
// the month (the last day of a shorter month). Invalid when the schedule can never run.
QDateTime ProximoRespaldo(const ProgramacionRespaldo& p, const QDateTime& despues);

// "YYYYMMDD" → "DD/MM/YYYY".
QString FormatoFechaProgramacion(const QString& fecha);
// A stored or typed time: "" or "0" → "24:00 Horas "; otherwise the hour (two characters when
// the first is 0, 1 or 2, else one), ":", the next two characters, " Horas ".
QString FormatoHoraProgramacion(const QString& hora);
// The schedule line: "No hay respaldos programados" without a start date; otherwise
// "Fecha y hora de la programación: " + date + " a las " + time text + the frequency text.
QString MuestraProgramacion(const QString& fecha, const QString& hora, int tipo, int intervalo, int factor);

}  // namespace provexa::admin
