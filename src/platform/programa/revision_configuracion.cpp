#include "platform/programa/revision_configuracion.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

#include "platform/programa/carpeta.h"

namespace provexa {

namespace {

// Why QSettings would not read `linea` (already without its line end) as it stands; empty when
// it would.
QString MotivoLinea(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString linea = utf8.decode(bytes);
    if (utf8.hasError()) return QStringLiteral("tiene caracteres que no son texto UTF-8");
    const QString t = linea.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) return {};
    if (t.startsWith(QLatin1Char('['))) {
        if (!t.endsWith(QLatin1Char(']')) || t.size() < 3) return QStringLiteral("el nombre de la sección no se cierra con \"]\"");
        return {};
    }
    const qsizetype igual = t.indexOf(QLatin1Char('='));
    if (igual < 0) return QStringLiteral("no tiene la forma Clave=Valor");
    if (t.left(igual).trimmed().isEmpty()) return QStringLiteral("no tiene nombre de clave antes del \"=\"");
    // A quote before the "=" is a value whose "=" was lost, its own "=" taken for the key's end.
    if (t.left(igual).contains(QLatin1Char('"'))) return QStringLiteral("no tiene la forma Clave=Valor");
    bool comillas = false;
    for (qsizetype i = igual + 1; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('\\')) {
            // An escape; a backslash at the very end joins the next line to this one.
            if (i + 1 == t.size()) return QStringLiteral("termina en \"\\\", que la une con la línea siguiente");
            ++i;
        } else if (c == QLatin1Char('"')) {
            comillas = !comillas;
        }
    }
    if (comillas) return QStringLiteral("abre comillas que no se cierran");
    return {};
}

}  // namespace

QList<LineaConfiguracion> RevisaTextoConfiguracion(const QByteArray& texto)
{
    QList<LineaConfiguracion> r;
    const QList<QByteArray> lineas = texto.split('\n');
    for (int i = 0; i < lineas.size(); ++i) {
        QByteArray l = lineas[i];
        if (l.endsWith('\r')) l.chop(1);
        const QString motivo = MotivoLinea(i == 0 && l.startsWith("\xEF\xBB\xBF") ? l.mid(3) : l);
        if (!motivo.isEmpty()) r.append({i + 1, motivo});
    }
    return r;
}

RevisionConfiguracion RevisaArchivoConfiguracion()
{
    RevisionConfiguracion r;
    r.archivo = CarpetaPrograma() + QStringLiteral("Provexa.conf");
    if (!QFileInfo::exists(r.archivo)) return r;
    QFile f(r.archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        r.lineas.append({0, QStringLiteral("no se puede abrir: ") + f.errorString()});
        return r;
    }
    r.lineas = RevisaTextoConfiguracion(f.readAll());
    // Whatever else QSettings finds wrong, though no line above was named.
    if (r.lineas.isEmpty() && QSettings(r.archivo, QSettings::IniFormat).status() != QSettings::NoError)
        r.lineas.append({0, QStringLiteral("no se pudo leer completo")});
    return r;
}

QString TextoRevisionConfiguracion(const RevisionConfiguracion& r)
{
    if (r.Correcta()) return {};
    QString t = QStringLiteral("No se pudo leer el archivo de configuración %1:\n").arg(r.archivo);
    for (const LineaConfiguracion& l : r.lineas)
        t += l.numero > 0 ? QStringLiteral("  línea %1: %2\n").arg(l.numero).arg(l.motivo)
                          : QStringLiteral("  el archivo %1\n").arg(l.motivo);
    return t + QStringLiteral("\nLos ajustes que no se pudieron leer toman los valores con los que se entrega el sistema, "
                              "los mismos en toda instalación (también las contraseñas maestras de fábrica). Corrija el "
                              "archivo y vuelva a iniciar el programa.");
}

}  // namespace provexa
