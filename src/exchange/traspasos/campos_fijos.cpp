/*
 * Reads text files of fixed columns and converts the pieces cut from their lines. LeeLineasArchivo
 * decodes the whole file before splitting it, because columns are counted in characters, not
 * bytes. The cutting functions take columns counted from 1, and the strict number readers return
 * nullopt for text that is not wholly a number.
 */
#include "exchange/traspasos/campos_fijos.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include "core/texto_ansi.h"
#include "core/valores.h"
#include "platform/programa/carpeta.h"

namespace provexa::traspasos {

QString CampoFijo(const QString& linea, int desde, int hasta)
{
    if (desde < 1 || hasta < desde || desde > linea.size()) return {};
    // Both ends are included: columns 3 to 5 of "ABCDEFG" become mid(2, 3), "CDE". A line that
    // ends inside the field gives the part it has.
    return linea.mid(desde - 1, hasta - desde + 1);
}

QString CampoFijoResto(const QString& linea, int desde)
{
    if (desde < 1 || desde > linea.size()) return {};
    return linea.mid(desde - 1);
}

double NumeroInicial(const QString& campo) { return Val(campo); }

std::optional<double> NumeroCompleto(const QString& campo)
{
    const QString t = campo.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    // The C locale keeps the point as decimal sign whatever the system's settings.
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<qint64> EnteroDeCampo(const QString& campo)
{
    // QString::trimmed drops every Unicode blank; the digits are checked one by one, since
    // other scripts' digits are digits to QChar but no number here.
    const QString t = campo.trimmed();
    qsizetype i = !t.isEmpty() && (t.at(0) == QLatin1Char('+') || t.at(0) == QLatin1Char('-')) ? 1 : 0;
    // Covers both an empty field and a sign with nothing after it.
    if (i == t.size()) return std::nullopt;
    for (qsizetype j = i; j < t.size(); ++j)
        if (t.at(j) < QLatin1Char('0') || t.at(j) > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // Digits alone can still exceed the range of qint64.
    if (!ok) return std::nullopt;
    return v;
}

QString LimpiaRFC(const QString& campo)
{
    QString t = campo;
    t.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    // The result has exactly 13 characters: "ABC-010203-XY1" becomes "ABC010203XY1" and one blank.
    return t.left(13).leftJustified(13, QLatin1Char(' '));
}

EstadoPredeterminado EstadoDeConfiguracion()
{
    EstadoPredeterminado e;
    e.nombre = ValorConfiguracion(QStringLiteral("Traspasos/EstadoNombre")).toString();
    e.abreviatura = ValorConfiguracion(QStringLiteral("Traspasos/EstadoAbreviatura")).toString();
    e.entidad = ValorConfiguracion(QStringLiteral("Traspasos/EstadoEntidad")).toInt();
    return e;
}

CiudadEstado ReglaEstado(const QString& ciudad, const EstadoPredeterminado& estado)
{
    // The empty test is needed because every string contains the empty one. With "MEX" set,
    // "Toluca, MEX" gives "Toluca" and the configured state name.
    if (!estado.abreviatura.isEmpty() && ciudad.contains(estado.abreviatura, Qt::CaseSensitive)) {
        const qsizetype coma = ciudad.indexOf(QLatin1Char(','));
        return {(coma < 0 ? ciudad : ciudad.left(coma)).trimmed(), estado.nombre.trimmed()};
    }
    return {ciudad.trimmed(), QString()};
}

QString DecodificaArchivoTraspaso(const QByteArray& bytes)
{
    // An "Ñ" of a UTF-8 file stays one letter, so fixed columns keep their places.
    return DecodificaUtf8OAnsi(bytes);
}

bool LeeLineasArchivo(const QString& ruta, QStringList& lineas, QString& error)
{
    lineas.clear();
    QFile f(ruta);
    if (ruta.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("No se pudo leer el archivo %1").arg(ruta);
        return false;
    }
    const QByteArray bytes = f.readAll();
    // readAll returns whatever it got before an error, so only this check tells a partial read
    // from a full one.
    if (f.error() != QFileDevice::NoError) {
        error = QStringLiteral("No se pudo leer el archivo %1").arg(ruta);
        return false;
    }
    lineas = DecodificaArchivoTraspaso(bytes).split(QLatin1Char('\n'));
    // A final newline leaves one empty piece after it; only that one goes, so other blank lines
    // remain.
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    for (QString& l : lineas)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    return true;
}

}  // namespace provexa::traspasos
