#include "core/limites_columna.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "platform/sql/errores.h"

namespace provexa {
namespace {

// The whole digits of a number written as text ("-00123.4500" has 3); -1 when the text is no
// plain decimal number.
int DigitosEnterosDeTexto(const QString& texto)
{
    const QString t = texto.trimmed();
    qsizetype i = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) ? 1 : 0;
    int enteros = 0;
    bool punto = false, alguno = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('.') && !punto) {
            punto = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            alguno = true;
            if (!punto && (enteros > 0 || c != QLatin1Char('0'))) ++enteros;
        } else {
            return -1;
        }
    }
    return alguno ? enteros : -1;
}

// The whole digits of an integer as DigitosEnterosDeTexto counts them in its text (0 has none).
int DigitosEnterosDeEntero(qint64 n)
{
    quint64 m = n < 0 ? 0 - quint64(n) : quint64(n);
    int enteros = 0;
    for (; m > 0; m /= 10) ++enteros;
    return enteros;
}

// The whole digits of a number once rounded to the column's decimals (99.99995 stored with four
// decimals is 100.0000: three).
int DigitosEnterosDeNumero(double d, int decimales)
{
    if (!std::isfinite(d)) return 1000;
    // Rounding can add a whole digit only where the whole part plus one is a power of ten
    // (9.99995, 0.6): anywhere else the whole part's digits are the answer, with no text.
    const double r = std::fabs(d);
    if (r < 1e15) {
        const qint64 entera = qint64(r);
        qint64 siguiente = entera + 1;
        while (siguiente % 10 == 0) siguiente /= 10;
        if (siguiente != 1) return DigitosEnterosDeEntero(entera);
    }
    return DigitosEnterosDeTexto(QString::number(r, 'f', qBound(0, decimales, 15)));
}

// Whether a number is the double nearest to a decimal of at most `decimales` decimals, so that
// its shortest text has no more: a save's amounts mostly are (12.25, 3.5).
bool CabeEnDecimales(double d, int decimales)
{
    static constexpr double kPotencias[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (decimales < 0 || decimales > 15) return false;
    const double p = kPotencias[decimales];
    const double m = d * p;
    return std::fabs(m) < 9007199254740992.0 && m == std::trunc(m) && m / p == d;
}

QString SeparaPalabras(const QString& t)
{
    QString r;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (i > 0 && c.isUpper() && t.at(i - 1).isLower()) r += QLatin1Char(' ');
        r += c;
    }
    return r;
}

}  // namespace

LimiteColumna LimiteDe(const ColumnaEsquema& c)
{
    LimiteColumna l;
    l.tipo = c.tipo;
    const QString t = c.tipoDeclarado.trimmed().toLower();
    if (c.tipo == kTipoTexto) {
        // "text" has no limit; a CHAR/VARCHAR declares its size.
        if (t.contains(QLatin1String("char"))) l.caracteres = c.tamano;
        return l;
    }
    if (c.tipo != kTipoNumerico) return l;
    if (t.startsWith(QLatin1String("numeric")) || t.startsWith(QLatin1String("decimal"))) {
        if (c.precision > 0) {
            l.digitosEnteros = qMax(0, c.precision - c.escala);
            l.decimales = c.escala;
        }
        return l;
    }
    static const QRegularExpression entero(QStringLiteral("^(tinyint|smallint|int2|int|integer|int4|bigint|int8)\\b"));
    const auto m = entero.match(t);
    if (!m.hasMatch()) return l;
    const QString k = m.captured(1);
    if (k == QLatin1String("tinyint")) {
        l.minimo = 0;
        l.maximo = 255;
    } else if (k == QLatin1String("smallint") || k == QLatin1String("int2")) {
        l.minimo = -32768;
        l.maximo = 32767;
    } else if (k == QLatin1String("bigint") || k == QLatin1String("int8")) {
        l.minimo = std::numeric_limits<qint64>::min();
        l.maximo = std::numeric_limits<qint64>::max();
    } else {
        l.minimo = -2147483648LL;
        l.maximo = 2147483647LL;
    }
    return l;
}

QString EtiquetaDeColumna(const QString& columna)
{
    const qsizetype guion = columna.indexOf(QLatin1Char('_'));
    QString t = guion >= 0 && guion + 1 < columna.size() ? columna.mid(guion + 1) : columna;
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    t = SeparaPalabras(t).trimmed();
    // PostgreSQL gives the names folded to lower case.
    if (!t.isEmpty()) t[0] = t.at(0).toUpper();
    return t;
}

std::optional<QString> RevisaValorColumna(const LimiteColumna& limite, const QVariant& valor,
                                          const std::function<QString()>& etiqueta)
{
    if (valor.isNull()) return std::nullopt;
    const bool esTexto = valor.typeId() == QMetaType::QString;
    if (esTexto) {
        const QString t = valor.toString();
        // PostgreSQL cannot hold the character at all, and SQLite would cut what follows it on
        // the way back: neither engine keeps what was typed.
        if (t.contains(QChar(0)))
            return QStringLiteral("El campo %1 contiene un carácter nulo (código 0), que no se puede guardar. Bórrelo "
                                  "y vuelva a escribir el texto.")
                .arg(etiqueta());
    }
    switch (limite.tipo) {
    case kTipoTexto: {
        if (limite.caracteres <= 0) return std::nullopt;
        // Texts are stored right-trimmed: trailing blanks do not count.
        const QString t = valor.toString();
        qsizetype unidades = t.size();
        while (unidades > 0 && t.at(unidades - 1).isSpace()) --unidades;
        // Characters as both engines count them: a letter outside the basic plane (an emoji) is
        // one, though it takes two UTF-16 units.
        const qsizetype n = QStringView(t).left(unidades).toUcs4().size();
        if (n > limite.caracteres)
            return QStringLiteral("El campo %1 admite hasta %2 caracteres y tiene %3. Acórtelo para guardar.")
                .arg(etiqueta())
                .arg(limite.caracteres)
                .arg(n);
        return std::nullopt;
    }
    case kTipoNumerico: {
        int enteros = 0;
        double d = 0;
        bool entero = false;
        qint64 n = 0;
        switch (valor.typeId()) {
        case QMetaType::Bool: return std::nullopt;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::Long:
            n = valor.toLongLong();
            entero = true;
            enteros = DigitosEnterosDeEntero(n);
            d = double(n);
            break;
        case QMetaType::QString: {
            const QString t = valor.toString().trimmed();
            if (t.isEmpty()) return std::nullopt;
            enteros = DigitosEnterosDeTexto(t);
            if (enteros < 0)
                return QStringLiteral("El campo %1 debe ser un número; «%2» no lo es.").arg(etiqueta(), t.left(40));
            bool ok = false;
            n = t.toLongLong(&ok);
            entero = ok;
            const qsizetype punto = t.indexOf(QLatin1Char('.'));
            const bool masDecimales = limite.digitosEnteros >= 0 && punto >= 0 && t.size() - punto - 1 > limite.decimales;
            // The value as a number only where it is looked at: a save checks hundreds of amounts.
            if (masDecimales || limite.minimo != 0 || limite.maximo != 0) d = t.toDouble();
            if (masDecimales) {
                // More decimals than the column keeps: what it stores once rounded may carry
                // into one more whole digit (99.99995 kept with four decimals is 100.0000).
                enteros = qMax(enteros, DigitosEnterosDeNumero(d, limite.decimales));
            }
            break;
        }
        default: {
            bool ok = false;
            d = valor.toDouble(&ok);
            if (!ok) return std::nullopt;
            enteros = DigitosEnterosDeNumero(d, limite.digitosEnteros >= 0 ? limite.decimales : 0);
            entero = d == std::trunc(d) && std::fabs(d) < 9.0e18;
            if (entero) n = qint64(d);
            break;
        }
        }
        if (limite.digitosEnteros >= 0 && enteros > limite.digitosEnteros) {
            QString mayor = QString(limite.digitosEnteros, QLatin1Char('9'));
            for (int i = int(mayor.size()) - 3; i > 0; i -= 3) mayor.insert(i, QLatin1Char(','));
            if (mayor.isEmpty()) mayor = QStringLiteral("0");
            if (limite.decimales > 0) mayor += QLatin1Char('.') + QString(limite.decimales, QLatin1Char('9'));
            return QStringLiteral("El campo %1 no cabe: admite hasta %2 cifras enteras (hasta %3).")
                .arg(etiqueta())
                .arg(limite.digitosEnteros)
                .arg(mayor);
        }
        if (limite.minimo != 0 || limite.maximo != 0) {
            // An integer column holds whole numbers only: SQLite would keep 1.5 as it comes and
            // PostgreSQL round or refuse it.
            if (!entero && std::isfinite(d) && d != std::trunc(d))
                return QStringLiteral("El campo %1 admite solo números enteros; %2 tiene decimales.")
                    .arg(etiqueta(), valor.typeId() == QMetaType::QString ? valor.toString().trimmed().left(40)
                                                                         : QString::number(d, 'g', 17));
            if (!entero && valor.typeId() == QMetaType::QString) {
                // A text with a point is no whole number as typed: "2.000" may mean two thousand,
                // SQLite would keep 2 and PostgreSQL refuse it. One of more digits than 64 bits
                // hold is out of range.
                const QString t = valor.toString().trimmed();
                if (t.contains(QLatin1Char('.')))
                    return QStringLiteral("El campo %1 admite solo números enteros; %2 tiene decimales.")
                        .arg(etiqueta(), t.left(40));
                bool ok = false;
                n = t.toLongLong(&ok);
                entero = ok;
            } else if (!entero && std::isfinite(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
                n = qint64(d);
                entero = true;
            } else if (valor.typeId() == QMetaType::ULongLong) {
                entero = valor.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
                n = entero ? qint64(valor.toULongLong()) : 0;
            }
            const bool fuera = !entero || n < limite.minimo || n > limite.maximo;
            if (fuera)
                return QStringLiteral("El campo %1 no cabe: admite valores de %2 a %3.")
                    .arg(etiqueta())
                    .arg(limite.minimo)
                    .arg(limite.maximo);
        }
        return std::nullopt;
    }
    case kTipoFecha: {
        // Dates are bound as dates; a year outside 1 to 9999 reads back empty from the server
        // and as no date from SQLite's text. A date that is none (29/02/2021 built from its
        // parts) would be stored as Null, and a text that reads as no date ("31/02/2020",
        // "10000-01-01") as an empty date, a text or a number, each engine its own way.
        QDate f;
        switch (valor.typeId()) {
        case QMetaType::QDateTime:
        case QMetaType::QDate: {
            const bool valida = valor.typeId() == QMetaType::QDate ? valor.toDate().isValid() : valor.toDateTime().isValid();
            if (!valida) return QStringLiteral("El campo %1 no tiene una fecha válida.").arg(etiqueta());
            f = valor.typeId() == QMetaType::QDate ? valor.toDate() : valor.toDateTime().date();
            break;
        }
        case QMetaType::QString: {
            const QString t = valor.toString().trimmed();
            if (t.isEmpty()) return std::nullopt;
            const std::optional<QDateTime> leida = FechaDeTextoColumna(t);
            if (!leida)
                return QStringLiteral("El campo %1 no tiene una fecha válida («%2»).").arg(etiqueta(), t.left(30));
            f = leida->date();
            break;
        }
        default: return std::nullopt;
        }
        if (f.year() >= 1 && f.year() <= 9999) return std::nullopt;
        return QStringLiteral("El campo %1 tiene una fecha fuera de las que se pueden guardar (años 1 a 9999).")
            .arg(etiqueta());
    }
    default: return std::nullopt;
    }
}

std::optional<QDateTime> FechaDeTextoColumna(const QString& texto)
{
    const QString t = texto.trimmed();
    static const char* const formatos[] = {"yyyyMMdd HH:mm:ss", "yyyyMMdd", "d/M/yyyy H:mm:ss", "d/M/yyyy",
                                           "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"};
    for (const char* f : formatos) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

std::optional<QString> RevisaValorColumna(const LimiteColumna& limite, const QVariant& valor, const QString& etiqueta)
{
    return RevisaValorColumna(limite, valor, [&etiqueta] { return etiqueta; });
}

QVariant RedondeaADecimalesDeColumna(const LimiteColumna& limite, const QVariant& valor)
{
    if (limite.tipo != kTipoNumerico || limite.digitosEnteros < 0 || valor.isNull()) return valor;
    QString t;
    const bool texto = valor.typeId() == QMetaType::QString;
    if (texto) {
        t = valor.toString().trimmed();
    } else if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float) {
        const double d = valor.toDouble();
        if (!std::isfinite(d) || d == std::trunc(d) || CabeEnDecimales(d, limite.decimales)) return valor;
        // The decimals as the value is written (the shortest text that reads back as it).
        t = QString::number(d, 'f', QLocale::FloatingPointShortest);
    } else {
        return valor;
    }
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    if (punto < 0 || t.size() - punto - 1 <= limite.decimales || DigitosEnterosDeTexto(t) < 0) return valor;
    const bool negativo = t.startsWith(QLatin1Char('-'));
    QString cifras = t.mid(negativo || t.startsWith(QLatin1Char('+')) ? 1 : 0);
    const qsizetype p = cifras.indexOf(QLatin1Char('.'));
    const bool sube = cifras.at(p + 1 + limite.decimales) >= QLatin1Char('5');
    cifras.truncate(p + 1 + limite.decimales);
    cifras.remove(p, 1);
    if (sube) {
        qsizetype i = cifras.size() - 1;
        for (; i >= 0 && cifras.at(i) == QLatin1Char('9'); --i) cifras[i] = QLatin1Char('0');
        if (i >= 0) cifras[i] = QChar(cifras.at(i).unicode() + 1);
        else cifras.prepend(QLatin1Char('1'));
    }
    if (limite.decimales > 0) cifras.insert(cifras.size() - limite.decimales, QLatin1Char('.'));
    if (cifras.startsWith(QLatin1Char('.'))) cifras.prepend(QLatin1Char('0'));
    if (negativo) cifras.prepend(QLatin1Char('-'));
    if (texto) return cifras;
    return cifras.toDouble();
}

QString MensajeValoresNoCaben(const QStringList& rechazos)
{
    if (rechazos.isEmpty()) return QString();
    if (rechazos.size() == 1) return rechazos.first() + QStringLiteral(" No se guardó nada.");
    return QStringLiteral("No se guardó nada:\n- ") + rechazos.join(QStringLiteral("\n- "));
}

bool LimitesTabla::Lee(sql::Conexion& con, const QString& tabla)
{
    const QString clave = QStringLiteral("LimitesTabla:") + tabla.toLower();
    if (auto guardadas = con.Guardado(clave)) {
        columnas_ = std::static_pointer_cast<const Columnas>(guardadas);
        return true;
    }
    EsquemaTabla esquema;
    if (!LeeEsquemaTabla(con, tabla, esquema)) return false;
    auto leidas = std::make_shared<Columnas>();
    for (const ColumnaEsquema& c : esquema.columnas) {
        leidas->limites.insert(c.nombre.toLower(), LimiteDe(c));
        leidas->nombres.insert(c.nombre.toLower(), c.nombre);
    }
    columnas_ = leidas;
    // A table not there yet (no columns) is asked again next time.
    if (esquema.existe) con.Guarda(clave, columnas_);
    return true;
}

void LimitesTabla::Revisa(const QStringList& columnas, const QVariantList& valores, QStringList& rechazos,
                          const std::function<QString(const QString&)>& etiqueta, const QString& sufijo) const
{
    for (qsizetype i = 0; i < columnas.size() && i < valores.size(); ++i) {
        // A save checks its rows' columns row after row: each spelling is folded once.
        auto plegada = plegadas_.constFind(columnas[i]);
        if (plegada == plegadas_.cend()) plegada = plegadas_.insert(columnas[i], columnas[i].toLower());
        const QString& llave = *plegada;
        const auto l = columnas_->limites.constFind(llave);
        if (l == columnas_->limites.cend()) continue;
        // The field is named only when it is refused: most values fit. What names it is reached
        // through one pointer, so the callable is built in place, not allocated, for every value.
        const struct {
            const std::function<QString(const QString&)>& etiqueta;
            const QHash<QString, QString>& nombres;
            const QString& llave;
            const QString& sufijo;
        } datos{etiqueta, columnas_->nombres, llave, sufijo};
        const auto nombre = [d = &datos] {
            const QString columna = d->nombres.value(d->llave);
            QString n = d->etiqueta ? d->etiqueta(columna) : QString();
            if (n.isEmpty()) n = EtiquetaDeColumna(columna);
            return n + d->sufijo;
        };
        if (const auto r = RevisaValorColumna(*l, valores[i], nombre)) rechazos << *r;
    }
}

bool RegistraValorNoCabe(sql::Conexion& con, const QString& mensaje)
{
    con.LimpiaErrores();
    con.RegistraError(sql::nativo::kValorNoCabe, mensaje, sql::hresult::kErroresEnComando);
    return false;
}

std::optional<QString> RevisaFechaDocumento(const QDate& fecha, const QString& etiqueta)
{
    if (fecha.isValid() && fecha >= kPrimeraFechaDocumento && fecha <= kUltimaFechaDocumento) return std::nullopt;
    return QStringLiteral("La %1 %2 está fuera del rango que se puede registrar (del %3 al %4).")
        .arg(etiqueta,
             fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("capturada"),
             kPrimeraFechaDocumento.toString(QStringLiteral("dd/MM/yyyy")),
             kUltimaFechaDocumento.toString(QStringLiteral("dd/MM/yyyy")));
}

std::optional<QString> RevisaCifraDeRenglon(const QString& texto, const QString& que, bool femenino, int renglon)
{
    const std::optional<Moneda> leido = ImporteCapturado(texto);
    if (!leido)
        return QStringLiteral("%1 del renglón %2 debe ser un número: «%3» no lo es.")
            .arg(que)
            .arg(renglon)
            .arg(texto.trimmed().left(30));
    if (*leido < Moneda())
        return QStringLiteral("%1 del renglón %2 no puede ser negativ%3.")
            .arg(que)
            .arg(renglon)
            .arg(femenino ? QStringLiteral("a") : QStringLiteral("o"));
    return std::nullopt;
}

}  // namespace provexa
