#pragma once
// Internal readers shared by the data-service files of this folder (not a public interface):
// the number a captured text reads as, and the text of a number as SQL and the screens write it.

#include <QString>
#include <QVariant>

namespace provexa::interno {

// The leading number of a text: blanks, tabs and line feeds are skipped (also inside the
// number), "." is the decimal separator, reading stops at the first character that cannot
// continue the number; no number gives 0.
inline double LeeNumero(const QString& texto)
{
    QString limpio;
    limpio.reserve(texto.size());
    bool punto = false, exponente = false, digitos = false;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        const QChar ultimo = limpio.isEmpty() ? QChar() : limpio.back();
        if (c.isDigit() && c.unicode() < 128) { limpio += c; digitos = true; continue; }
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) &&
            (limpio.isEmpty() || ultimo == QLatin1Char('E'))) { limpio += c; continue; }
        if (c == QLatin1Char('.') && !punto && !exponente) { limpio += c; punto = true; continue; }
        if ((c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('d') || c == QLatin1Char('D')) &&
            digitos && !exponente) { limpio += QLatin1Char('E'); exponente = true; continue; }
        break;
    }
    while (!limpio.isEmpty() && !limpio.back().isDigit() && limpio.back() != QLatin1Char('.')) limpio.chop(1);
    bool ok = false;
    const double v = limpio.toDouble(&ok);
    return ok ? v : 0.0;
}

// The number a value reads as: numbers as they are, Booleans 1 / 0, texts by LeeNumero.
inline double NumeroDe(const QVariant& v)
{
    if (v.isNull()) return 0.0;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? 1.0 : 0.0;
    case QMetaType::QString: return LeeNumero(v.toString());
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? d : LeeNumero(v.toString());
    }
    }
}

// A number as a value to bind: whole numbers as integers, others as doubles.
inline QVariant ValorNumerico(double d)
{
    if (d == double(qint64(d)) && d > -9.0e15 && d < 9.0e15) return QVariant(qint64(d));
    return QVariant(d);
}

// A number in plain decimal text ("." separator, no exponent for ordinary sizes).
inline QString TextoNumero(double d)
{
    if (d == double(qint64(d)) && d > -9.0e15 && d < 9.0e15) return QString::number(qint64(d));
    QString s = QString::number(d, 'f', 10);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

}  // namespace provexa::interno
