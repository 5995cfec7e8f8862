#pragma once
// Dates and times as the engines keep them: "yyyy-MM-dd HH:mm:ss" text on SQLite, TIMESTAMP(0)
// on PostgreSQL, which the server writes out as the same text. Both carry no time zone: they
// are the workstation's local date and time, and they come back as a local QDateTime, as Qt's
// drivers give them.
//
// Turning a local date and time into a QDateTime asks the C library for the local time zone,
// and with TZ unset it checks the zone file on disk each time: a report of many thousand lines
// paid that for every date it read. Here the text is taken apart by hand and each distinct
// date and time is converted once per thread (while the TZ setting stays the same); the lines
// of a report share a few hundred dates.

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace provexa::sql {

// "yyyy-MM-dd HH:mm:ss" as a local date and time; an invalid QDateTime when the text is not
// exactly that or names no such date or time.
QDateTime FechaHoraDeTexto(QStringView texto);
QDateTime FechaHoraDeTexto(QByteArrayView texto);

// "yyyy-MM-dd" as a date; an invalid QDate when the text is not exactly that.
QDate FechaDeTexto(QByteArrayView texto);

// Whether a text has the shape of a stored date and time (19 characters, separators in place):
// the quick test before a conversion.
bool PareceFechaHora(QStringView texto);
bool PareceFechaHora(QByteArrayView texto);

// The stored text of a valid date and time, "yyyy-MM-dd HH:mm:ss" (years outside 1000..9999 as
// Qt writes them).
QString TextoFechaHora(const QDate& fecha, const QTime& hora);
// A date is stored as its midnight: the stored text carries no zone, so it is the day's
// 00:00:00 whatever the local clock did that night.
QString TextoFechaHora(const QDate& fecha);

}  // namespace provexa::sql
