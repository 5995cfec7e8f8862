#include "platform/programa/carpeta.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/programa/archivo_ajustes.h"
#include "platform/programa/archivos_propios.h"
#include "platform/programa/escritura_archivo.h"

namespace provexa {
namespace {

const char* const kArchivoConfiguracion = "Provexa.conf";
const char* const kRecursosEmbebidos = ":/db";

}  // namespace

QString CarpetaPrograma()
{
    QString c = qEnvironmentVariable("PROVEXA_DIR");
    if (c.isEmpty()) c = QDir::homePath() + QStringLiteral("/.local/share/provexa");
    if (!c.endsWith(QLatin1Char('/'))) c += QLatin1Char('/');
    return c;
}

bool PreparaCarpetaPrograma()
{
    const QString destino = CarpetaPrograma();
    // What an earlier release left readable by others is tightened before anything is added.
    if (!ProtegeCarpetaPrograma()) return false;
    bool ok = true;
    QDirIterator it(QString::fromLatin1(kRecursosEmbebidos), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString origen = it.next();
        const QString relativo = origen.mid(int(qstrlen(kRecursosEmbebidos)) + 1);
        const QString archivo = destino + relativo;
        if (QFile::exists(archivo)) continue;
        CreaCarpetaPropia(QFileInfo(archivo).absolutePath());
        QFile embebido(origen);
        // A copy cut short by a full disk would be read as the program's file: it is left out.
        if (!embebido.open(QIODevice::ReadOnly) || !GrabaArchivoCompleto(archivo, embebido.readAll())) {
            ok = false;
            continue;
        }
    }
    return ok;
}

namespace {

// The settings of a file read by the program's own reader (platform/programa/archivo_ajustes.h);
// a file that is missing or cannot be opened has none.
QMap<QString, QString> AjustesDe(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return LeeTextoAjustes(f.readAll()).valores;
}

QString RutaLocal() { return CarpetaPrograma() + QLatin1String(kArchivoConfiguracion); }
QString RutaEmbebida() { return QString::fromLatin1(kRecursosEmbebidos) + QLatin1Char('/') + QLatin1String(kArchivoConfiguracion); }

}  // namespace

QVariant ValorConfiguracion(const QString& clave)
{
    const QMap<QString, QString> local = AjustesDe(RutaLocal());
    if (const auto v = local.constFind(clave); v != local.constEnd()) return *v;
    return ValorConfiguracionEnviado(clave);
}

QVariant ValorConfiguracionEnviado(const QString& clave)
{
    const QMap<QString, QString> embebido = AjustesDe(RutaEmbebida());
    const auto v = embebido.constFind(clave);
    return v == embebido.constEnd() ? QVariant() : QVariant(*v);
}

QStringList ClavesConfiguracion()
{
    QStringList claves = AjustesDe(RutaLocal()).keys() + AjustesDe(RutaEmbebida()).keys();
    claves.sort();
    claves.removeDuplicates();
    return claves;
}

namespace {

// A value as the settings file keeps it and its reader reads it back: quoted, with the escapes
// of a quoted value, and a leading "@" doubled (older versions read "@..." as a typed value).
QString TextoValorConfiguracion(const QVariant& valor)
{
    QString t = valor.toString();
    if (t.isEmpty()) return t;
    if (t.startsWith(QLatin1Char('@'))) t.prepend(QLatin1Char('@'));
    QString r(QLatin1Char('"'));
    for (const QChar c : t) {
        switch (c.unicode()) {
        case '\\': r += QLatin1String("\\\\"); break;
        case '"': r += QLatin1String("\\\""); break;
        case '\n': r += QLatin1String("\\n"); break;
        case '\r': r += QLatin1String("\\r"); break;
        case '\t': r += QLatin1String("\\t"); break;
        default: r += c;
        }
    }
    return r + QLatin1Char('"');
}

// The section and key of "Seccion/Clave" as written in the file; false for a name the file
// would have to encode.
bool SeccionYClave(const QString& nombre, QString& seccion, QString& clave)
{
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    const qsizetype barra = nombre.indexOf(QLatin1Char('/'));
    seccion = barra < 0 ? QStringLiteral("General") : nombre.left(barra);
    clave = barra < 0 ? nombre : nombre.mid(barra + 1);
    return simple.match(seccion).hasMatch() && simple.match(clave).hasMatch();
}

}  // namespace

bool GuardaConfiguracion(const QString& nombre, const QVariant& valor, QString* error)
{
    const auto falla = [error](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    QString seccion, clave;
    if (!SeccionYClave(nombre, seccion, clave)) return falla(QStringLiteral("nombre de ajuste no válido: ") + nombre);
    const QString ruta = CarpetaPrograma() + QLatin1String(kArchivoConfiguracion);
    if (!CreaCarpetaPropia(CarpetaPrograma())) return falla(QStringLiteral("no se puede crear la carpeta ") + CarpetaPrograma());
    const bool existia = QFileInfo::exists(ruta);
    QFile actual(existia ? ruta : QString::fromLatin1(kRecursosEmbebidos) + QLatin1Char('/') + QLatin1String(kArchivoConfiguracion));
    QByteArray texto;
    if (actual.open(QIODevice::ReadOnly)) texto = actual.readAll();
    else if (existia) return falla(actual.errorString());
    actual.close();

    // Lines without their ends; a file ended by a line end gives a last empty piece, kept so.
    QStringList lineas = QString::fromUtf8(texto).split(QLatin1Char('\n'));
    const QString nueva = clave + QLatin1Char('=') + TextoValorConfiguracion(valor);
    static const QRegularExpression encabezado(QStringLiteral("^\\s*\\[(.*)\\]\\s*$"));
    const QRegularExpression linea(QStringLiteral("^\\s*") + QRegularExpression::escape(clave) + QStringLiteral("\\s*="));
    bool enSeccion = false, escrita = false;
    qsizetype ultima = -1;  // the section's header or last key
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        QString l = lineas[i];
        const bool cr = l.endsWith(QLatin1Char('\r'));
        if (cr) l.chop(1);
        const QRegularExpressionMatch m = encabezado.match(l);
        if (m.hasMatch()) {
            enSeccion = m.captured(1).trimmed() == seccion;
            if (enSeccion && ultima < 0) ultima = i;
            continue;
        }
        if (!enSeccion) continue;
        const QString sinBlancos = l.trimmed();
        if (sinBlancos.isEmpty() || sinBlancos.startsWith(QLatin1Char(';')) || sinBlancos.startsWith(QLatin1Char('#')))
            continue;
        ultima = i;
        if (linea.match(l).hasMatch()) {
            lineas[i] = nueva + (cr ? QStringLiteral("\r") : QString());
            escrita = true;
        }
    }
    if (!escrita) {
        if (ultima >= 0) {
            lineas.insert(ultima + 1, nueva);
        } else {
            if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
            if (!lineas.isEmpty() && !lineas.last().trimmed().isEmpty()) lineas << QString();
            lineas << QLatin1Char('[') + seccion + QLatin1Char(']') << nueva << QString();
        }
    }
    QString motivo;
    if (!GrabaArchivoCompleto(ruta, lineas.join(QLatin1Char('\n')).toUtf8(), &motivo))
        return falla(QStringLiteral("no se pudo escribir %1: %2").arg(ruta, motivo));
    return true;
}

}  // namespace provexa
