#pragma once
// Pieces shared by the printed budget reports: the date and time lines of their running head,
// and lines and templates laid out by column.

#include <QDate>
#include <QString>

namespace provexa {

// Adds to the report printer's running head, right-aligned, the upper-case short weekday and
// the date ("DOM-13/DIC/2026"), then the time.
void AgregaFechaHoraReporte();

// A line or template built from pieces placed at columns counted from 1 (the first blank of the
// margin is column 1); the gap before each piece is filled with blanks. A piece placed at a
// column already passed follows the text at once.
class LineaColumnas {
public:
    LineaColumnas& En(int columna, const QString& texto);
    // A text field of the templates covering columns `desde` to `hasta`.
    LineaColumnas& Campo(int desde, int hasta);
    const QString& Texto() const { return texto_; }
    operator QString() const { return texto_; }

private:
    QString texto_;
};

// The text field of a template `ancho` characters wide, both backslashes counted.
QString CampoTexto(int ancho);

// A date of a report period: an empty one, or one before 01/01/1900, gives `porOmision`.
QDate FechaPeriodo(const QDate& fecha, const QDate& porOmision);

// `parte` / `todo` × 100, or 0 when `todo` is 0.
double Porcentaje(double parte, double todo);

}  // namespace provexa
