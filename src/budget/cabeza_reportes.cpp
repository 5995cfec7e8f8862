/*
 * Supplies the budget reports with heading lines, column layout and guarded date and percentage
 * values. In LineaColumnas, Campo goes through En, which does the padding.
 */
#include "budget/cabeza_reportes.h"

#include <QDateTime>

#include "core/textos_fecha.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa {

void AgregaFechaHoraReporte()
{
    // One reading of the clock serves both lines, so date and time cannot fall on different sides
    // of midnight.
    const QDateTime ahora = QDateTime::currentDateTime();
    const QDate hoy = ahora.date();
    gImpresora.AgregaEncabezado(DiaSemanaCorto(hoy).toUpper() + QLatin1Char('-') +
                                    QStringLiteral("%1/%2/%3")
                                        .arg(hoy.day(), 2, 10, QLatin1Char('0'))
                                        .arg(Mes2Letra(hoy.month(), 1).toUpper())
                                        .arg(hoy.year()),
                                1);
    gImpresora.AgregaEncabezado(ahora.toString(QStringLiteral("hh:mm:ss")), 1);
}

LineaColumnas& LineaColumnas::En(int columna, const QString& texto)
{
    // With 5 characters written, a piece for column 10 gets 4 blanks before it.
    if (texto_.size() < columna - 1) texto_ += QString(columna - 1 - texto_.size(), QLatin1Char(' '));
    texto_ += texto;
    return *this;
}

// Both ends count: columns 10 to 14 make a field 5 wide.
LineaColumnas& LineaColumnas::Campo(int desde, int hasta) { return En(desde, CampoTexto(hasta - desde + 1)); }

QString CampoTexto(int ancho)
{
    // A width under 2 still gives both backslashes.
    return QLatin1Char('\\') + QString(qMax(0, ancho - 2), QLatin1Char(' ')) + QLatin1Char('\\');
}

QDate FechaPeriodo(const QDate& fecha, const QDate& porOmision)
{
    return fecha.isValid() && fecha >= QDate(1900, 1, 1) ? fecha : porOmision;
}

double Porcentaje(double parte, double todo) { return todo == 0 ? 0.0 : parte / todo * 100.0; }

}  // namespace provexa
