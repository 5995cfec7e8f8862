#include "catalogs/impresion_comun.h"

#include "core/textos_fecha.h"

#include <QGuiApplication>

namespace provexa::catalogos {

QString FechaDiaMesAnio(const QDate& fecha)
{
    return QStringLiteral("%1/%2/%3")
        .arg(fecha.day(), 2, 10, QLatin1Char('0'))
        .arg(Mes2Letra(fecha.month(), 1))
        .arg(fecha.year(), 4, 10, QLatin1Char('0'));
}

QString Blancos(int n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }

void RestauraPuntero()
{
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

QString TextoWhere(const CondicionSQL& c)
{
    return c.Vacia() ? QString() : QStringLiteral(" WHERE ") + c.texto;
}

QString CondicionListaNumeroEnTexto(CondicionSQL& where, const QString& columna, const QString& lista)
{
    CondicionSQL propia;
    const QString normalizada = CondicionLista(propia, columna, lista, false);
    if (propia.Vacia()) return normalizada;
    // The column was checked as a name by CondicionLista; the guard keeps the cast away from
    // texts that are not numbers (PostgreSQL would refuse them).
    const QString numero = QStringLiteral(
                               "(CASE WHEN TRIM(%1) <> '' AND LTRIM(TRIM(%1), '0123456789') = '' "
                               "THEN CAST(TRIM(%1) AS BIGINT) END)")
                               .arg(columna);
    propia.texto.replace(columna, numero);
    where.Y(propia);
    return normalizada;
}

}  // namespace provexa::catalogos
