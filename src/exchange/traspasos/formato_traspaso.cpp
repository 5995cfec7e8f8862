/*
 * Sorts every line of a loader file into skipped or data, checks the data lines against a column
 * layout and turns the outcome into Spanish messages. RevisaLineasTraspaso decides what a line is
 * and hands data lines to RevisaLineaTraspaso, which walks fields and separators from left to
 * right and stops at the first reason it finds. The reasons collect in a RevisionTraspaso, and the
 * message functions read only that, the layout or a list of lines. No state is kept between calls.
 */
#include "exchange/traspasos/formato_traspaso.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "exchange/traspasos/campos_fijos.h"

namespace provexa::traspasos {
namespace {

// Shared by the three lists of lines below, so the cut and the "... y n más" count stay in step.
constexpr int kErroresMostradosTraspaso = 20;

QString TextoCampoTraspaso(const QString& linea, const CampoTraspaso& c)
{
    return c.hasta == 0 ? CampoFijoResto(linea, c.desde) : CampoFijo(linea, c.desde, c.hasta);
}

QString ColumnasCampoTraspaso(const CampoTraspaso& c)
{
    if (c.hasta == 0) return QStringLiteral("columna %1 en adelante").arg(c.desde);
    if (c.hasta == c.desde) return QStringLiteral("columna %1").arg(c.desde);
    return QStringLiteral("columnas %1-%2").arg(c.desde).arg(c.hasta);
}

// Expects trimmed text. Thousands commas must split the digits in threes: "1,234.50", "1234" and
// ".5" pass, while "1,23" and "12." do not.
bool EsImporteTraspaso(const QString& t)
{
    static const QRegularExpression importe(QStringLiteral("^[+-]?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d+)?$|^[+-]?\\.\\d+$"));
    return importe.match(t).hasMatch();
}

bool EsFechaTraspaso(const QString& t)
{
    // The first format needs two digits for day and month, the second lets "5/3/2024" through.
    // Both go through the calendar, so "31/02/2024" fails although its shape is right.
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy"})
        if (QDate::fromString(t, QString::fromLatin1(formato)).isValid()) return true;
    return false;
}

// What is wrong with one field, or nothing.
QString RevisaCampoTraspaso(const QString& linea, const CampoTraspaso& c)
{
    const QString t = TextoCampoTraspaso(linea, c).trimmed();
    // A layout's own reason replaces the general text, except for the negative key below, which is
    // told in its own words.
    auto razon = [&](const QString& general) { return c.razon.isEmpty() ? general : c.razon; };
    // A blank optional field passes here whatever its type, so the checks below only see text.
    if (t.isEmpty())
        return c.obligatorio ? razon(QStringLiteral("falta %1 (%2)").arg(c.nombre, ColumnasCampoTraspaso(c))) : QString();
    switch (c.tipo) {
    case TipoCampoTraspaso::Texto: return {};
    case TipoCampoTraspaso::Numero: {
        // Read as the loaders read it, so what passes here is the number they store.
        const std::optional<qint64> n = EnteroDeCampo(t);
        // With mayorQueCero both 0 and -3 stop here. Without it 0 is accepted and -3 falls to the
        // next test. The texts go into one arg call, which fills all the marks in a single pass,
        // so a "%1" inside the field's own text is not taken for a mark.
        if (!n || (c.mayorQueCero && *n <= 0))
            return razon(QStringLiteral("%1 (%2) debe ser un número%3 y tiene \"%4\"")
                             .arg(c.nombre, ColumnasCampoTraspaso(c),
                                  c.mayorQueCero ? QStringLiteral(" mayor que cero") : QString(), t));
        // Every number of these files is a key, and no key is negative.
        if (*n < 0)
            return QStringLiteral("%1 (%2) debe ser un número mayor o igual a cero y tiene \"%3\"")
                .arg(c.nombre, ColumnasCampoTraspaso(c), t);
        return {};
    }
    case TipoCampoTraspaso::Importe:
        if (!EsImporteTraspaso(t))
            return razon(QStringLiteral("%1 (%2) debe ser un importe y tiene \"%3\"").arg(c.nombre, ColumnasCampoTraspaso(c), t));
        return {};
    case TipoCampoTraspaso::Fecha:
        if (!EsFechaTraspaso(t))
            return razon(QStringLiteral("%1 (%2) debe ser una fecha DD/MM/AAAA y tiene \"%3\"")
                             .arg(c.nombre, ColumnasCampoTraspaso(c), t));
        return {};
    }
    return {};
}

QString RevisaSeparadorTraspaso(const QString& linea, int columna)
{
    // A column past the end of the line is no fault here: the width check in RevisaLineaTraspaso
    // judges short lines. The test also keeps at() within the line.
    if (columna > linea.size()) return {};
    const QChar ch = linea.at(columna - 1);
    // Only the plain space counts as blank; a tab or a non-breaking space is refused.
    if (ch == QLatin1Char(' ')) return {};
    QString texto = QStringLiteral("la columna %1 va en blanco entre dos campos y tiene \"%2\"")
                        .arg(columna)
                        .arg(ch == QLatin1Char('\t') ? QStringLiteral("\\t") : QString(ch));
    if (ch == QLatin1Char(',') || ch == QLatin1Char(';') || ch == QLatin1Char('\t'))
        texto += QStringLiteral(" (el archivo parece separado por comas o tabuladores, no de ancho fijo)");
    return texto;
}

// The first thing wrong with a data line, or nothing.
QString RevisaLineaTraspaso(const FormatoTraspaso& f, const QString& linea)
{
    // The index runs on across the fields, so each separator is tested once, just before the first
    // field that starts after it. With fields at 1-6 and 8-57 and a separator at 7, the order is
    // first field, column 7, second field. This needs both the fields and the separators in
    // ascending order.
    size_t sep = 0;
    for (const CampoTraspaso& c : f.campos) {
        for (; sep < f.separadores.size() && f.separadores[sep] < c.desde; ++sep)
            if (QString r = RevisaSeparadorTraspaso(linea, f.separadores[sep]); !r.isEmpty()) return r;
        if (QString r = RevisaCampoTraspaso(linea, c); !r.isEmpty()) return r;
    }
    for (; sep < f.separadores.size(); ++sep)
        if (QString r = RevisaSeparadorTraspaso(linea, f.separadores[sep]); !r.isEmpty()) return r;
    // The widths come last so that a wrong field or separator, which says more, is reported before
    // a mere length.
    const int maximo = AnchoMaximoTraspaso(f);
    if (maximo > 0 && linea.size() > maximo)
        return QStringLiteral("tiene %1 caracteres y el formato termina en la columna %2").arg(linea.size()).arg(maximo);
    const int minimo = AnchoMinimoTraspaso(f);
    if (linea.size() < minimo)
        return QStringLiteral("tiene %1 caracteres y debe llegar al menos a la columna %2 (los campos vacíos van en "
                              "blanco)")
            .arg(linea.size())
            .arg(minimo);
    return {};
}

// True for empty text too, so a line with blank key columns can pass as a heading.
bool SinDigitosTraspaso(const QString& t)
{
    for (const QChar ch : t)
        if (ch.isDigit()) return false;
    return true;
}

}  // namespace

// The last field may be missing altogether: when it starts at column 50, a line of 49 characters
// is long enough.
int AnchoMinimoTraspaso(const FormatoTraspaso& f) { return f.campos.empty() ? 0 : f.campos.back().desde - 1; }

int AnchoMaximoTraspaso(const FormatoTraspaso& f) { return f.campos.empty() ? 0 : f.campos.back().hasta; }

RevisionTraspaso RevisaLineasTraspaso(const FormatoTraspaso& f, const QStringList& lineas)
{
    RevisionTraspaso r;
    r.leidas = int(lineas.size());
    // Turns true at the first line that reaches the full check. From then on a key without digits
    // is an error, not a heading; lines skipped before that leave it false.
    bool hayDatos = false;
    for (int i = 0; i < lineas.size(); ++i) {
        const QString& l = lineas[i];
        // Under Pasa a blank line is passed over without being counted in sinDatos; under Revisa
        // it goes on like any other line.
        if (l.trimmed().isEmpty() && f.enBlanco != FormatoTraspaso::EnBlanco::Revisa) {
            if (f.enBlanco == FormatoTraspaso::EnBlanco::Omite) ++r.sinDatos;
            continue;
        }
        if (!f.campos.empty()) {
            const QString clave = TextoCampoTraspaso(l, f.campos.front()).trimmed();
            if (f.admiteEncabezado && !hayDatos && SinDigitosTraspaso(clave)) {
                ++r.sinDatos;
                continue;
            }
            // Negative keys are skipped along with 0. A key that is not a number gives no value
            // here and goes on to the full check, which can refuse it. The skipped line is kept in
            // sinCargar with its reason, as it may carry data the user expects to see loaded.
            if (const std::optional<qint64> n = EnteroDeCampo(clave); f.omiteClaveCero && n && *n <= 0) {
                ++r.sinDatos;
                r.sinCargar.push_back({i + 1, QStringLiteral("%1 (%2) es %3: una clave que no es mayor que cero no se carga")
                                                  .arg(f.campos.front().nombre, ColumnasCampoTraspaso(f.campos.front()))
                                                  .arg(*n)});
                continue;
            }
        }
        hayDatos = true;
        if (QString razon = RevisaLineaTraspaso(f, l); !razon.isEmpty()) r.errores.push_back({i + 1, razon});
    }
    return r;
}

namespace {

QString MasErroresTraspaso(const RevisionTraspaso& r)
{
    // With 23 errors it says 3 more; with 20 or fewer the difference is not positive and nothing
    // is added.
    const int resto = int(r.errores.size()) - kErroresMostradosTraspaso;
    return resto > 0 ? QStringLiteral("\n... y %1 línea(s) más con errores.").arg(resto) : QString();
}

}  // namespace

QString MensajeFormatoTraspaso(const FormatoTraspaso& f, const RevisionTraspaso& r)
{
    QString texto = QStringLiteral("El archivo %1 no se cargó: %2 de sus %3 líneas no siguen el formato de ancho fijo "
                                   "del traspaso. No se borró ni se cargó nada.")
                        .arg(f.archivo)
                        .arg(r.errores.size())
                        .arg(r.leidas);
    // The number is filled in before the reason, so a "%1" that a reason quotes from the file
    // stays as it is.
    for (size_t i = 0; i < r.errores.size() && i < size_t(kErroresMostradosTraspaso); ++i)
        texto += QStringLiteral("\nLínea %1: %2").arg(r.errores[i].linea).arg(r.errores[i].razon);
    return texto + MasErroresTraspaso(r);
}

QString MensajeErroresArchivoTraspaso(const RevisionTraspaso& r)
{
    QStringList partes;
    for (size_t i = 0; i < r.errores.size() && i < size_t(kErroresMostradosTraspaso); ++i)
        partes << QStringLiteral("Se encontró un error en el archivo, línea ") + QString::number(r.errores[i].linea) +
                      QStringLiteral("\r\n") + r.errores[i].razon;
    return partes.join(QStringLiteral("\r\n")) + MasErroresTraspaso(r) +
           QStringLiteral("\r\nNo se borró ni se cargó nada.");
}

QString LineasLeidasTraspaso(const RevisionTraspaso& r)
{
    QString texto = QStringLiteral("Líneas leídas: %1").arg(r.leidas);
    if (r.sinDatos > 0)
        texto += QStringLiteral(" (%1 en blanco, de encabezado o con clave 0, que no se cargan)").arg(r.sinDatos);
    return texto;
}

// Takes the list by value because it sorts its own copy; the caller's order is untouched.
QString LineasNoCargadasTraspaso(std::vector<LineaErroneaTraspaso> lineas)
{
    if (lineas.empty()) return {};
    // The sort is stable, so several reasons for the same line keep the order in which they were
    // added.
    std::stable_sort(lineas.begin(), lineas.end(),
                     [](const LineaErroneaTraspaso& a, const LineaErroneaTraspaso& b) { return a.linea < b.linea; });
    QString texto = QStringLiteral("Líneas que no se cargaron:");
    for (size_t i = 0; i < lineas.size() && i < size_t(kErroresMostradosTraspaso); ++i)
        texto += QStringLiteral("\nLínea %1: %2").arg(lineas[i].linea).arg(lineas[i].razon);
    const int resto = int(lineas.size()) - kErroresMostradosTraspaso;
    if (resto > 0) texto += QStringLiteral("\n... y %1 línea(s) más que no se cargaron.").arg(resto);
    return texto;
}

}  // namespace provexa::traspasos
