/*
 * Reads, checks and replaces the password held in a one-line file. Reading sorts the content into
 * empty, hash or older shifted text, and the comparison follows that result. Writing produces only
 * the hash form, so a file in the older form changes over when its password is next saved.
 */
#include "core/archivo_psw.h"

#include <QFile>

#include "platform/programa/escritura_archivo.h"
#include "core/hash_clave.h"
#include "core/texto_ansi.h"
#include "platform/log.h"
#include "platform/programa/carpeta.h"

namespace provexa {
namespace {

// A setting that is not a number gives 0, and the shift then leaves the bytes as they are.
int Desplazamiento() { return ValorConfiguracion(QStringLiteral("Claves/DesplazamientoPSW")).toInt(); }

}  // namespace

QString DescifraLineaPSW(const QByteArray& linea)
{
    const int d = Desplazamiento();
    QByteArray b = linea;
    // The cast back to char keeps the low eight bits, so the shift wraps round and both directions
    // undo each other. With an offset of 10, byte 250 is written as 4 (260 - 256) and read back as
    // 250 (4 - 10 + 256).
    for (char& c : b) c = static_cast<char>(static_cast<unsigned char>(c) - d);
    return DecodificaAnsi(b);
}

QByteArray CifraLineaPSW(const QString& clave)
{
    const int d = Desplazamiento();
    QByteArray b = CodificaAnsi(clave);
    for (char& c : b) c = static_cast<char>(static_cast<unsigned char>(c) + d);
    return b;
}

ContenidoPSW LeeArchivoPSW(const QString& ruta)
{
    ContenidoPSW r;
    QFile f(ruta);
    if (!f.exists()) {
        if (f.open(QIODevice::WriteOnly)) f.close();
        return r;
    }
    // A file that cannot be opened is reported like an empty one, so no password matches it.
    if (!f.open(QIODevice::ReadOnly)) return r;
    QByteArray todo = f.readAll();
    // One line, ended by CR LF. A scrambled character may itself be a CR or a LF, so only the
    // line's own ending is taken off, never a line break inside it.
    if (todo.endsWith("\r\n"))
        todo.chop(2);
    else if (todo.endsWith('\n') || todo.endsWith('\r'))
        todo.chop(1);
    if (todo.isEmpty()) return r;
    r.vacio = false;
    qsizetype fin = 0;
    while (fin < todo.size() && todo[fin] != '\r' && todo[fin] != '\n') ++fin;
    const QString primera = QString::fromLatin1(todo.left(fin));
    if (EsHashClave(primera)) {
        r.esHash = true;
        r.hash = primera.trimmed();
    } else {
        r.claveAnterior = DescifraLineaPSW(todo);
    }
    return r;
}

bool ComparaClavePSW(const ContenidoPSW& contenido, const QString& clave)
{
    // Without this test an empty password would equal the empty `claveAnterior` of a file with no
    // content.
    if (contenido.vacio) return false;
    if (contenido.esHash) return VerificaHashClave(contenido.hash, clave);
    return clave == contenido.claveAnterior;
}

bool GrabaClavePSW(const QString& ruta, const QString& clave)
{
    const QString hash = HashClave(clave);
    if (hash.isEmpty()) return false;
    QString error;
    if (GrabaArchivoCompleto(ruta, hash.toLatin1() + "\r\n", &error)) return true;
    EscribeLog(QStringLiteral("No se pudo grabar el archivo de contraseña %1: %2").arg(ruta, error));
    return false;
}

}  // namespace provexa
