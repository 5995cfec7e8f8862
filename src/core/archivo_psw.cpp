#include "core/archivo_psw.h"

#include <QFile>
#include <QSaveFile>

#include "core/hash_clave.h"
#include "core/texto_ansi.h"
#include "platform/programa/carpeta.h"

namespace provexa {
namespace {

int Desplazamiento() { return ValorConfiguracion(QStringLiteral("Claves/DesplazamientoPSW")).toInt(); }

}  // namespace

QString DescifraLineaPSW(const QByteArray& linea)
{
    const int d = Desplazamiento();
    QByteArray b = linea;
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
    if (!f.open(QIODevice::ReadOnly)) return r;
    QByteArray linea = f.readLine();
    while (linea.endsWith('\n') || linea.endsWith('\r')) linea.chop(1);
    if (linea.isEmpty()) return r;
    r.vacio = false;
    const QString texto = QString::fromLatin1(linea);
    if (EsHashClave(texto)) {
        r.esHash = true;
        r.hash = texto.trimmed();
    } else {
        r.claveAnterior = DescifraLineaPSW(linea);
    }
    return r;
}

bool ComparaClavePSW(const ContenidoPSW& contenido, const QString& clave)
{
    if (contenido.vacio) return false;
    if (contenido.esHash) return VerificaHashClave(contenido.hash, clave);
    return clave == contenido.claveAnterior;
}

bool GrabaClavePSW(const QString& ruta, const QString& clave)
{
    const QString hash = HashClave(clave);
    if (hash.isEmpty()) return false;
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(hash.toLatin1() + "\r\n");
    return f.commit();
}

}  // namespace provexa
