/*
 * Keeps the logins of a workstation's links in a text file with one line for each link, values
 * sealed. Reading and saving both build the same key from kind, server and database, and both take
 * the file apart through one line reader. Saving rewrites the whole file under a lock file, with
 * the link's old line left out and the new one added at the end.
 */
#include "core/accesos_enlace.h"

#include <QFile>
#include <QLockFile>
#include <QStringList>

#include "core/cifrado_credencial.h"
#include "platform/log.h"
#include "platform/programa/carpeta.h"
#include "platform/programa/escritura_archivo.h"

namespace provexa {
namespace {

// Base64 output has no space or line break, so the key can stand as the first field of a line
// split on spaces. The line feeds between the parts keep "ab" + "c" apart from "a" + "bc". Server
// and database are trimmed, the kind is not, and letter case counts.
QByteArray ClaveDeAcceso(const QString& tipo, const QString& servidor, const QString& base)
{
    return (tipo + QLatin1Char('\n') + servidor.trimmed() + QLatin1Char('\n') + base.trimmed()).toUtf8().toBase64();
}

// An empty result means only that sealing failed, since an empty value is written "-".
QString CampoAcceso(const QString& valor)
{
    if (valor.isEmpty()) return QStringLiteral("-");
    bool ok = false;
    const QString sellado = CifraCredencial(valor, &ok);
    return ok ? sellado : QString();
}

// Nothing means the field did not open; an empty string is a value that was stored empty.
std::optional<QString> LeeCampoAcceso(const QString& campo)
{
    if (campo == QStringLiteral("-")) return QString();
    bool ok = false;
    const QString valor = DescifraCredencial(campo, &ok);
    if (!ok) return std::nullopt;
    return valor;
}

QList<QByteArray> RenglonesAccesos()
{
    QFile f(ArchivoAccesosEnlace());
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> r;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.trimmed().isEmpty()) r << l.trimmed();
    return r;
}

}  // namespace

QString ArchivoAccesosEnlace() { return CarpetaCredenciales() + QStringLiteral("Provexa.enlaces"); }

std::optional<AccesoEnlace> LeeAccesoEnlace(const QString& tipo, const QString& servidor, const QString& base)
{
    const QByteArray clave = ClaveDeAcceso(tipo, servidor, base);
    // The first line with three fields and this key decides: if either value does not open, the
    // search ends with nothing.
    for (const QByteArray& l : RenglonesAccesos()) {
        const QList<QByteArray> campos = l.split(' ');
        if (campos.size() != 3 || campos[0] != clave) continue;
        const auto usuario = LeeCampoAcceso(QString::fromLatin1(campos[1]));
        const auto contrasena = LeeCampoAcceso(QString::fromLatin1(campos[2]));
        if (!usuario || !contrasena) return std::nullopt;
        return AccesoEnlace{*usuario, *contrasena};
    }
    return std::nullopt;
}

bool GuardaAccesoEnlace(const QString& tipo, const QString& servidor, const QString& base, const AccesoEnlace& acceso)
{
    const QString archivo = ArchivoAccesosEnlace();
    const QByteArray clave = ClaveDeAcceso(tipo, servidor, base);
    QByteArray renglon;
    // A login of blanks alone counts as empty, but a password of blanks is kept, because it is
    // never trimmed. If both are empty, `renglon` stays empty, which means removal below.
    if (!acceso.usuario.trimmed().isEmpty() || !acceso.contrasena.isEmpty()) {
        const QString usuario = CampoAcceso(acceso.usuario.trimmed());
        const QString contrasena = CampoAcceso(acceso.contrasena);
        if (usuario.isEmpty() || contrasena.isEmpty()) return false;
        renglon = clave + ' ' + usuario.toLatin1() + ' ' + contrasena.toLatin1();
    }
    // Removing from a file that does not exist is already done, so no lock is taken and no file is
    // created.
    if (renglon.isEmpty() && !QFile::exists(archivo)) return true;
    // Other sessions of this user (another company, a scheduled backup) write the same file.
    QLockFile bloqueo(archivo + QStringLiteral(".bloqueo"));
    // Waits up to ten seconds for the other session. The file is read only after this, so lines
    // that session has just saved are carried over.
    if (!bloqueo.tryLock(10000)) {
        EscribeLog(QStringLiteral("Los accesos de los enlaces %1 están ocupados por otra sesión del programa.").arg(archivo));
        return false;
    }
    QByteArray contenido;
    // Drops every line with this key, duplicates included, and copies the others as they are,
    // still sealed.
    for (const QByteArray& l : RenglonesAccesos())
        if (l.split(' ').value(0) != clave) contenido += l + '\n';
    if (!renglon.isEmpty()) contenido += renglon + '\n';
    QString error;
    if (!GrabaArchivoCompleto(archivo, contenido, &error, LecturaArchivo::Propietario)) {
        EscribeLog(QStringLiteral("No se pudieron guardar los accesos de los enlaces %1: %2").arg(archivo, error));
        return false;
    }
    return true;
}

}  // namespace provexa
