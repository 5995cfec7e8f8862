/*
 * Holds the editing rules of a validated text box for dates, numbers and plain text, apart from
 * any widget. EntradaFoco takes a snapshot of the text, Caracter and TeclaAbajo edit it, and
 * Salida validates, formats and reports whether it changed. The handlers return an Efectos that
 * tells the caller what to do, such as sending a Tab, beeping or taking the focus back. KeyAscii
 * carries the way out from the key handlers to Salida: 27 undoes, 13 accepts, and 0 means no
 * leaving key was recorded.
 */
#include "ui/caja_validada.h"

#include "platform/texto/decimal.h"

#include <QLocale>
#include <cmath>

namespace provexa::ui {
namespace {

QString Formato(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

QString Rellena(QString t, int n)
{
    while (t.size() < n) t += QLatin1Char(' ');
    return t;
}

// The number of a text with "," separators removed.
double NumeroDe(QString t)
{
    t.remove(QLatin1Char(','));
    return ValorNumerico(t);
}

// Text of a number with `decimales` decimals, "," grouping when asked.
QString FormateaNumero(double v, int decimales, bool comas) { return TextoDecimal(v, decimales, comas); }

}  // namespace

// Reads the longest numeric start after dropping blanks and tabs, even inner ones: "12 3.5x" gives
// 123.5. A comma ends the number, which is why NumeroDe removes commas first. Text without a
// number gives 0.
double ValorNumerico(const QString& texto)
{
    QString t;
    for (QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) t += c;
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    bool punto = false;
    while (i < t.size() && (t[i].isDigit() || (t[i] == QLatin1Char('.') && !punto))) {
        if (t[i] == QLatin1Char('.')) punto = true;
        ++i;
    }
    return QLocale::c().toDouble(t.left(i));
}

// Months and days out of range roll over instead of failing: 31/02/2023 becomes 3 March 2023 and
// month 13 is January of the next year. ChecaValidacion relies on this to detect impossible dates.
// A year QDate does not accept, such as 0, gives a null date.
QDate FechaSerial(int anio, int mes, int dia)
{
    const QDate base = QDate(anio, 1, 1).addMonths(mes - 1);
    return base.isValid() ? base.addDays(dia - 1) : QDate();
}

// Packs two limits in one number: 8.2 means 8 integer digits and 2 decimals. The small additions
// are needed because 8.2 - 8 is slightly below 0.2 in binary and would otherwise truncate to 1
// decimal. A negative value becomes 1, the one-digit field.
void CajaValidada::setRNumero(double v)
{
    if (v < 0) v = 1;
    rNumero_ = std::round(v * 10000) / 10000;
    enteros_ = int(rNumero_ + 1e-9);
    decimales_ = int((rNumero_ - enteros_) * 10 + 1e-6);
}

CajaValidada::Tipo CajaValidada::TipoCaja() const
{
    // The date flag wins over a number format when both are set.
    if (RFecha) return Tipo::Fecha;
    if (rNumero_ != 0) return Tipo::Numero;
    return Tipo::Texto;
}

QString CajaValidada::Ayuda(const QString& rayuda) const
{
    if (TipoCaja() != Tipo::Fecha) return rayuda;
    return rayuda + QStringLiteral("  DD/MM/AAAA,  Ejemplo: ") + Formato(hoy);
}

void CajaValidada::EntradaFoco()
{
    // Salida sets this flag when the user chooses to go on correcting a date. Skipping the set-up
    // once keeps the text being corrected and the earlier snapshot that Escape restores.
    if (saltaValidacion_) {
        saltaValidacion_ = false;
        return;
    }
    perdioFocoControl_ = false;
    insertar_ = false;
    if (TipoCaja() == Tipo::Fecha) {
        // A value that is already a date leaves the text as it stands.
        if (valor_.typeId() == QMetaType::QDate || valor_.typeId() == QMetaType::QDateTime) {
        } else {
            const QString v = valor_.toString().trimmed();
            const bool numero = valor_.typeId() != QMetaType::QString && valor_.toDouble() > 1;
            if ((valor_.typeId() == QMetaType::QString || numero) && v.size() >= 6) {
                // The pieces are taken by position from DD/MM/YYYY: day at 0, month at 3, year at
                // 6.
                const QDate d = FechaSerial(v.mid(6, 4).toInt(), v.mid(3, 2).toInt(), v.left(2).toInt());
                if (d.isValid()) {
                    valor_ = d;
                    texto = Formato(d);
                } else {
                    texto = QStringLiteral(" ");
                }
            } else {
                // A single blank stands for an empty date; later tests trim it away.
                texto = QStringLiteral(" ");
            }
        }
    } else if (TipoCaja() == Tipo::Numero) {
        setRNumero(rNumero_);
        // Grouping commas and alignment blanks are removed for editing; FormateaNumeroSalida puts
        // them back on leaving.
        texto.remove(QLatin1Char(','));
        texto = texto.trimmed();
    }
    // Taken after the clean-up above, so that the clean-up itself does not count as a change in
    // Salida.
    alEntrar_ = texto;
    RFiltro = RFiltro.toUpper();
    caret = 0;
    seleccion = 0;
}

Efectos CajaValidada::Caracter(int keyAscii)
{
    Efectos e;
    if (keyAscii == 0) {
        e.tragada = true;
        return e;
    }
    const Tipo tipo = TipoCaja();
    if (keyAscii == 27) {
        e.tragada = true;
        if (tipo == Tipo::Numero) {
            // A shown zero counts as an empty number, both in the snapshot and in the text, so it
            // is not seen as something to undo.
            if (alEntrar_ == QLatin1String("0")) alEntrar_.clear();
            if (texto == QLatin1String("0")) texto.clear();
        }
        // The first Escape restores the snapshot; with nothing to undo and the caret at the start,
        // it goes back to the previous control.
        if (caret != 0 || texto != alEntrar_) {
            texto = alEntrar_;
            caret = 0;
            seleccion = 0;
        } else {
            e.enviaShiftTab = true;
            KeyAscii = 27;
        }
        return e;
    }
    if (keyAscii == 9 || keyAscii == 13) {
        // Typing just "0" and then Enter or Tab in a date is a shortcut for the default date, or
        // for today when there is none.
        if (tipo == Tipo::Fecha && caret == 1 && texto.startsWith(QLatin1Char('0')))
            texto = RDefault.isEmpty() ? Formato(hoy) : RDefault;
        // Tab is left to the caller and checked only in Salida, while Enter is swallowed, checked
        // here and turned into a Tab.
        if (keyAscii == 9) {
            KeyAscii = 13;
            return e;
        }
        e.tragada = true;
        if (ChecaValidacion()) {
            KeyAscii = 13;
            e.enviaTab = true;
        } else {
            e.pita = true;
            caret = 0;
        }
        return e;
    }
    if (keyAscii == 8 && tipo == Tipo::Fecha) {
        e.tragada = true;
        // Backspace erases nothing in a date; it moves the caret to the start of a group: from 5
        // to 3, from 8 to 6, from 3 to 0.
        caret = caret < 4 ? 0 : caret < 7 ? 3 : 6;
        seleccion = 0;
        return e;
    }
    if (keyAscii < 32) return e;  // left to the inner box
    QChar c(keyAscii);
    if (RMayusculas) c = c.toUpper();
    e.tragada = true;
    switch (tipo) {
    case Tipo::Fecha: return CaracterFecha(c);
    case Tipo::Numero: return CaracterNumero(c);
    case Tipo::Texto: return CaracterTexto(c);
    }
    return e;
}

// Overtypes a ten-character mask and completes each group as soon as its digits are unambiguous.
// Typing 5, 3, 9, 8 gives "05/", then "05/03/", then "05/03/199" and finally 05/03/1998.
// Impossible days such as 39 can still be typed; ChecaValidacion catches them on leaving.
Efectos CajaValidada::CaracterFecha(QChar c)
{
    Efectos e;
    e.tragada = true;
    seleccion = 0;
    if (caret >= 10) {
        e.pita = true;
        return e;
    }
    QString t = Rellena(texto, 10);
    int p = caret;
    // Positions below are counted from 1, as the mask is described: t[i - 1].
    if (c == QLatin1Char('/')) {
        // A slash just after a separator or inside the year is ignored. Elsewhere it ends the
        // group, and a day or month left blank this way is filled from today by Completa.
        if (p == 3 || p == 6 || p > 5) return e;
        if (p <= 2) t[2] = QLatin1Char('/'), caret = 3;
        else t[5] = QLatin1Char('/'), caret = 6;
        texto = t;
        return e;
    }
    // A caret resting on a separator steps over it, so digits never overwrite the slashes.
    if (p == 2) p = 3;
    if (p == 5) p = 6;
    if (!c.isDigit()) return e;
    const int d = c.digitValue();
    switch (p) {
    case 0:
        if (d <= 3) t = QString(c) + t.mid(1), caret = 1;
        else t = QStringLiteral("0") + c + QLatin1Char('/') + t.mid(3), caret = 3;
        break;
    case 1:
        // Refuses day 00; the first digit may still be a blank if the caret was moved past it.
        if (d == 0 && (t[0] == QLatin1Char('0') || t[0] == QLatin1Char(' '))) {
            e.pita = true;
            caret = 1;
            return e;
        }
        t = QString(t[0]) + c + QLatin1Char('/') + t.mid(3);
        caret = 3;
        break;
    case 3:
        if (d <= 1) t[3] = c, caret = 4;
        else t.replace(3, 3, QStringLiteral("0") + c + QLatin1Char('/')), caret = 6;
        break;
    case 4: {
        const QChar m = t[3];
        // Refuses months 13 to 19 and 00.
        if ((d >= 3 && m == QLatin1Char('1')) || (d == 0 && (m == QLatin1Char('0') || m == QLatin1Char(' ')))) {
            e.pita = true;
            caret = 4;
            return e;
        }
        t.replace(4, 2, QString(c) + QLatin1Char('/'));
        caret = 6;
        break;
    }
    case 6:
        // A year starting with 1 or 2 is typed in full. A 0 writes 2000 with the caret on the last
        // digit, so 0 and 7 give 2007; 3 to 9 are taken as 193x to 199x.
        if (d == 1 || d == 2) t[6] = c, caret = 7;
        else if (d == 0) t.replace(6, 4, QStringLiteral("2000")), caret = 9;
        else t.replace(6, 3, QStringLiteral("19") + c), caret = 9;
        break;
    default:  // 7, 8, 9
        t[p] = c;
        caret = p + 1;
        break;
    }
    texto = t;
    return e;
}

void CajaValidada::Inserta(QChar c)
{
    // Replaces the selected characters, or inserts at the caret when none are selected.
    texto.replace(caret, seleccion, QString(c));
    ++caret;
    seleccion = 0;
}

Efectos CajaValidada::CaracterNumero(QChar c)
{
    Efectos e;
    e.tragada = true;
    const int punto = texto.indexOf(QLatin1Char('.'));
    bool aceptado = c.isDigit();
    // A sign or a point is only considered when the field has decimals.
    if (decimales_ > 0) {
        if (c == QLatin1Char('-')) {
            if (RFmtNeg) {
                // The minus works as a toggle wherever the caret is, and the caret moves along
                // with the digit it stood at.
                if (texto.startsWith(QLatin1Char('-'))) {
                    texto.remove(0, 1);
                    if (caret > 0) --caret;
                } else {
                    texto.prepend(QLatin1Char('-'));
                    ++caret;
                }
            }
            return e;
        }
        // A point may be typed up to the existing one; if that leaves two, FormateaNumeroSalida
        // cuts the text at the second.
        if (c == QLatin1Char('.') && (punto < 0 || caret <= punto)) aceptado = true;
    }
    if (!aceptado) return e;
    if (c != QLatin1Char('.')) {
        // In a one-digit field each new digit replaces the old one.
        if (rNumero_ == 1) {
            texto.clear();
            caret = 0;
            seleccion = 0;
        }
        const int pt = texto.indexOf(QLatin1Char('.'));
        if (pt >= 0 && caret > pt) {
            // With format 5.2 and "123.45", a caret at 6 already has 2 decimals before it, so the
            // digit is dropped. A decimal count of 8 or more lifts this limit.
            if (decimales_ < 8 && caret - (pt + 1) >= decimales_) return e;
        } else {
            // The sign does not use up one of the integer digits.
            const int limite = enteros_ + (texto.startsWith(QLatin1Char('-')) ? 1 : 0);
            if (caret >= limite) return e;
        }
    }
    if (MaxLength > 0 && caret == MaxLength) return e;
    // Digits are inserted only at the end or over a selection; elsewhere they overtype.
    if (seleccion > 0 || caret >= texto.size()) {
        Inserta(c);
    } else {
        texto[caret] = c;
        ++caret;
    }
    return e;
}

Efectos CajaValidada::CaracterTexto(QChar c)
{
    Efectos e;
    e.tragada = true;
    if (!RFiltro.isEmpty()) {
        c = c.toUpper();
        // The typed character is in upper case here, and EntradaFoco does the same to RFiltro, so
        // the filter matches whatever the case.
        if (!RFiltro.contains(c)) return e;
        // A filtered one-character box commits at once: the value is stored and the change
        // reported without waiting for Salida.
        if (MaxLength == 1) {
            texto = QString(c);
            valor_ = texto;
            caret = 1;
            seleccion = 0;
            e.cambio = true;
            return e;
        }
    }
    if (MaxLength > 0 && caret == MaxLength) {
        e.pita = true;
        return e;
    }
    if (insertar_) {
        // Inserting into a full box pushes out its last character.
        if (MaxLength > 0 && texto.size() == MaxLength) texto.chop(1);
        Inserta(c);
        return e;
    }
    // The added blank guarantees that the caret's index exists when typing at the end. Salida cuts
    // the text at the caret when it is left with Enter, which drops the surplus blanks.
    texto += QLatin1Char(' ');
    texto[caret] = c;
    ++caret;
    seleccion = 0;
    return e;
}

Efectos CajaValidada::TeclaAbajo(int keyCode)
{
    Efectos e;
    switch (keyCode) {
    case 35: {  // End: after the last non-blank character
        int n = int(texto.size());
        while (n > 0 && texto[n - 1] == QLatin1Char(' ')) --n;
        caret = n;
        seleccion = 0;
        e.tragada = true;
        break;
    }
    // Up leaves backwards like Escape: with KeyAscii at 27, Salida restores the entry text.
    case 38:
        e.tragada = true;
        e.enviaShiftTab = true;
        caret = int(texto.size());
        KeyAscii = 27;
        break;
    case 40:
        e.tragada = true;
        if (ChecaValidacion()) {
            e.enviaTab = true;
            // Down accepts like Enter, but the caret goes to the end first, since Salida drops
            // whatever is to its right.
            caret = int(texto.size());
            KeyAscii = 13;
        } else {
            e.pita = true;
            caret = 0;
        }
        break;
    case 45:
        // Insert mode lasts until the box is next entered, because EntradaFoco goes back to
        // overtyping.
        insertar_ = !insertar_;
        break;
    case 9:
        KeyAscii = 13;
        break;
    case 46:
        if (TipoCaja() == Tipo::Fecha) {
            e.tragada = true;
            texto.clear();
            caret = 0;
            seleccion = 0;
        }
        break;
    default:
        break;
    }
    return e;
}

// Fills the missing parts of a partial date from hoy: "15" with hoy at 10/06/2024 becomes
// "15/06/2024". A year below 1000 counts as missing. The three pointers are written
// unconditionally and must not be null.
QString CajaValidada::Completa(QString t, int* dia, int* mes, int* anio) const
{
    t = Rellena(t, 10);
    t[2] = QLatin1Char('/');
    t[5] = QLatin1Char('/');
    int d = int(ValorNumerico(t.mid(0, 2)));
    int m = int(ValorNumerico(t.mid(3, 2)));
    int a = int(ValorNumerico(t.mid(6, 4)));
    if (d == 0) d = hoy.day(), t.replace(0, 2, QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    if (m == 0) m = hoy.month(), t.replace(3, 2, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    if (a < 1000) a = hoy.year(), t.replace(6, 4, QString::number(a));
    *dia = d, *mes = m, *anio = a;
    return t.left(10);
}

// A date is good when it survives the trip through FechaSerial unchanged: 31/02/2023 comes back as
// 03/03/2023 and is refused. Blank dates and the other kinds pass; Salida deals with them.
bool CajaValidada::ChecaValidacion() const
{
    if (TipoCaja() != Tipo::Fecha || texto.trimmed().isEmpty()) return true;
    int d, m, a;
    const QString completo = Completa(texto, &d, &m, &a);
    const QDate f = FechaSerial(a, m, d);
    return f.isValid() && Formato(f) == completo;
}

void CajaValidada::FormateaNumeroSalida()
{
    const Tipo tipo = TipoCaja();
    // Whatever lies to the right of the caret is discarded, except with the caret at 0, which
    // keeps the whole text.
    if (tipo != Tipo::Fecha && caret > 0) texto = texto.left(caret);
    if (texto.trimmed().isEmpty()) texto = RDefault;
    // Noted before formatting, which would turn "00" into "0" or an empty text.
    SWCero = texto == QLatin1String("00");
    if (tipo != Tipo::Numero) return;
    setRNumero(rNumero_);
    while (texto.startsWith(QLatin1Char(' '))) texto.remove(0, 1);
    if (!texto.trimmed().isEmpty()) {
        int punto = texto.indexOf(QLatin1Char('.'));
        if (punto >= 0) {
            const int segundo = texto.indexOf(QLatin1Char('.'), punto + 1);
            if (segundo >= 0) texto = texto.left(segundo);
        }
        // With format 5.2, "1234567" is cut to "12345" and "12.345" to "12.34"; decimals are
        // truncated, not rounded.
        if (punto < 0) texto = texto.left(enteros_ + (texto.startsWith(QLatin1Char('-')) ? 1 : 0));
        else if (decimales_ < 8) texto = texto.left(punto + 1 + decimales_);
        const double v = NumeroDe(texto);
        if (v != 0) {
            valor_ = v;
            QString f = FormateaNumero(v, decimales_, RFmtComas);
            // Without RFixed, 12.50 shows as 12.5 and 12.00 as 12. The test for a point keeps 100
            // from losing its zeros.
            if (f.contains(QLatin1Char('.')) && (!RFixed || decimales_ > 8)) {
                while (f.endsWith(QLatin1Char('0'))) f.chop(1);
                if (f.endsWith(QLatin1Char('.'))) f.chop(1);
            }
            // Right-aligned to MaxLength; a longer number is kept whole rather than cut.
            if (MaxLength > 0 && f.size() < MaxLength) f = QString(MaxLength - f.size(), QLatin1Char(' ')) + f;
            texto = f;
            return;
        }
    }
    // A zero and an empty text both end here, and RZero decides which of the two is shown.
    texto = RZero ? QStringLiteral("0") : QString();
    valor_ = 0;
}

// Runs the checks in a fixed order: undo first, then a bad date, then conversion by kind and last
// the comparison with the entry text. Paths that ask for the focus back on a bad date leave valor_
// untouched.
Efectos CajaValidada::Salida(const std::function<bool()>& respuestaFecha)
{
    Efectos e;
    if (saltaValidacion_) return e;
    const Tipo tipo = TipoCaja();
    if (KeyAscii == 27) {
        texto = alEntrar_;
        e.perdioFoco = true;
        return e;
    }
    if (!ChecaValidacion()) {
        // With no leaving key recorded the user is asked: true from the callback means keep
        // correcting, while false or no callback restores the entry text. After a key the focus
        // simply returns.
        if (KeyAscii == 0) {
            e.preguntaFecha = true;
            if (respuestaFecha && respuestaFecha()) {
                saltaValidacion_ = true;
                e.regresaFoco = true;
            } else {
                texto = alEntrar_;
                e.perdioFoco = true;
            }
        } else {
            e.regresaFoco = true;
        }
        return e;
    }
    if (tipo == Tipo::Fecha) {
        if (texto.trimmed().isEmpty()) {
            if (RFecCero) {
                texto.clear();
                valor_ = QString();
                if (!alEntrar_.trimmed().isEmpty()) e.modificado = true;
                e.perdioFoco = true;
                return e;
            }
            texto = RDefault.isEmpty() ? Formato(hoy) : RDefault;
        }
        int d, m, a;
        Completa(texto, &d, &m, &a);
        while (d > 26 && FechaSerial(a, m, d).day() != d) --d;
        const QDate f = FechaSerial(a, m, d);
        valor_ = f;
        texto = Formato(f);
    } else if (tipo == Tipo::Numero) {
        FormateaNumeroSalida();
        // Both limits at 0 mean no range. An empty number reads as 0, so it is out of range when
        // the minimum is 1.
        if (RNumMin != 0 || RNumMax != 0) {
            const double v = NumeroDe(texto);
            if (v < RNumMin || v > RNumMax) {
                if (!perdioFocoControl_) {
                    e.mensajeRango = QStringLiteral("El numero seleccionado esta fuera de rango\nSeleccione un numero entre %1 y %2")
                                         .arg(RNumMin)
                                         .arg(RNumMax);
                    KeyAscii = 0;
                    e.regresaFoco = true;
                }
                // The value is replaced even when the focus goes back, so the user returns to the
                // default or the minimum.
                texto = RDefault.isEmpty() ? QString::number(RNumMin) : RDefault;
                valor_ = NumeroDe(texto);
            }
        }
    } else {
        if (KeyAscii == 13 && caret > 0) texto = texto.left(caret);
        valor_ = texto;
        if (texto.isEmpty() && !RDefault.isEmpty()) texto = RDefault, valor_ = RDefault;
    }
    QString ahora = texto, antes = alEntrar_;
    if (tipo == Tipo::Numero) {
        // Commas and alignment blanks are ignored, so "1250.5" redisplayed as "1,250.5" is not a
        // change.
        ahora = ahora.remove(QLatin1Char(',')).trimmed();
        antes = antes.remove(QLatin1Char(',')).trimmed();
    }
    if (ahora != antes) e.modificado = true;
    e.perdioFoco = true;
    return e;
}

QVariant CajaValidada::RText() const
{
    const Tipo tipo = TipoCaja();
    // A blank date or number reads as the integer 0, and an empty text below as one blank, so the
    // caller never gets a null.
    if (tipo != Tipo::Texto && texto.trimmed().isEmpty()) return 0;
    if (tipo == Tipo::Fecha)
        return FechaSerial(texto.right(4).toInt(), texto.mid(3, 2).toInt(), texto.left(2).toInt());
    if (tipo == Tipo::Numero) return NumeroDe(texto);
    return texto.isEmpty() ? QStringLiteral(" ") : texto;
}

void CajaValidada::setRText(const QVariant& valor)
{
    SWCero = false;
    const Tipo tipo = TipoCaja();
    valor_ = valor.isNull() ? QVariant(QString()) : valor;
    if (tipo == Tipo::Fecha) {
        const QString t = valor.toString();
        if (valor.isNull() || t.isEmpty() || t == QLatin1String("0")) {
            texto.clear();
            valor_ = QString();
        } else {
            QDate f = valor.toDate();
            // Strings are read by position as DD/MM/YYYY, because QVariant's own conversion
            // expects the ISO order.
            if (valor.typeId() == QMetaType::QString || !f.isValid())
                f = FechaSerial(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.left(2).toInt());
            valor_ = f;
            texto = f.isValid() ? Formato(f) : QString();
        }
    } else if (tipo == Tipo::Numero) {
        if (NumeroDe(valor.toString()) == 0) texto = RZero ? QStringLiteral("0") : QString();
        else texto = valor.toString();
        // A caret left from earlier editing would make FormateaNumeroSalida cut the new text.
        caret = 0;
        FormateaNumeroSalida();
    } else {
        texto = valor.toString();
    }
    caret = 0;
    seleccion = 0;
    // A value set by code becomes the new reference, so it is not reported as the user's change.
    alEntrar_ = texto;
}

}  // namespace provexa::ui
