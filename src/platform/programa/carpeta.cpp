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
    QFile actual(existia ? ruta : RutaEmbebida());
    QByteArray texto;
    // A file that cannot be read whole is never written over: its other lines would be lost.
    if (!actual.open(QIODevice::ReadOnly)) {
        if (existia) return falla(QStringLiteral("no se pudo leer %1 (%2)").arg(ruta, actual.errorString()));
    } else {
        texto = actual.readAll();
        if (actual.error() != QFileDevice::NoError || (existia && texto.size() != QFileInfo(ruta).size()))
            return falla(QStringLiteral("no se pudo leer %1 (%2)").arg(ruta, actual.errorString()));
    }
    actual.close();

    // The key goes where the program's reader will take it, and every other line keeps its
    // bytes: a line in another encoding, a header that does not read, the line ends.
    const LecturaAjustes leida = LeeTextoAjustes(texto);
    const QString buscada = seccion.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 ? QString() : seccion + QLatin1Char('/');
    const QByteArray nueva = (clave + QLatin1Char('=') + TextoValorConfiguracion(valor)).toUtf8();
    QList<RenglonAjustes> renglones = leida.renglones;
    // The file's own line end for a line it did not have.
    QByteArray fin("\n");
    for (const RenglonAjustes& r : renglones)
        if (!r.fin.isEmpty()) {
            fin = r.fin;
            break;
        }
    qsizetype propia = -1, ultima = -1;  // the key's line; the section's header or last key
    for (qsizetype i = 0; i < renglones.size(); ++i) {
        const RenglonAjustes& r = renglones[i];
        if (!r.enSeccion || r.seccion != buscada) continue;
        if (r.clase == RenglonAjustes::Clase::Seccion || r.clase == RenglonAjustes::Clase::Valor) ultima = i;
        if (r.clase == RenglonAjustes::Clase::Valor && r.tomado && r.clave == clave && propia < 0) propia = i;
    }
    const auto inserta = [&](qsizetype en, const QByteArray& bytes) {
        if (en > 0 && renglones[en - 1].fin.isEmpty()) renglones[en - 1].fin = fin;
        RenglonAjustes r;
        r.bytes = bytes;
        r.fin = fin;
        renglones.insert(en, r);
    };
    if (propia >= 0) {
        renglones[propia].bytes = nueva;
    } else if (ultima >= 0) {
        inserta(ultima + 1, nueva);
    } else {
        if (!renglones.isEmpty() && !renglones.last().bytes.trimmed().isEmpty()) inserta(renglones.size(), QByteArray());
        inserta(renglones.size(), '[' + seccion.toUtf8() + ']');
        inserta(renglones.size(), nueva);
    }
    QByteArray escrito;
    for (const RenglonAjustes& r : renglones) escrito += r.bytes + r.fin;
    // What is written reads back as before, but for this one value; otherwise nothing is written.
    QMap<QString, QString> esperados = leida.valores;
    esperados.insert(buscada + clave, valor.toString());
    if (LeeTextoAjustes(escrito).valores != esperados)
        return falla(QStringLiteral("%1 no se leería con el valor nuevo de %2").arg(ruta, nombre));
    QString motivo;
    if (!GrabaArchivoCompleto(ruta, escrito, &motivo))
        return falla(QStringLiteral("no se pudo escribir %1: %2").arg(ruta, motivo));
    return true;
}

}  // namespace provexa
