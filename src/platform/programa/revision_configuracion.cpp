/*
 * Reports what the settings reader could not take from Provexa.conf: the file's text becomes a
 * list of faulty lines, and that list becomes one message for the user, empty when the list is.
 */
#include "platform/programa/revision_configuracion.h"

#include <QFile>
#include <QFileInfo>

#include "platform/programa/carpeta.h"

namespace provexa {

QList<LineaConfiguracion> RevisaTextoConfiguracion(const QByteArray& texto) { return LeeTextoAjustes(texto).lineas; }

RevisionConfiguracion RevisaArchivoConfiguracion()
{
    RevisionConfiguracion r;
    r.archivo = CarpetaPrograma() + QStringLiteral("Provexa.conf");
    if (!QFileInfo::exists(r.archivo)) return r;
    QFile f(r.archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        // Number 0 stands for the file as a whole, so the message reads "el archivo no se puede
        // abrir: ..." with no line number.
        r.lineas.append({0, QStringLiteral("no se puede abrir: ") + f.errorString()});
        return r;
    }
    r.lineas = RevisaTextoConfiguracion(f.readAll());
    return r;
}

QString TextoRevisionConfiguracion(const RevisionConfiguracion& r)
{
    if (r.Correcta()) return {};
    QString t = QStringLiteral("No se pudo leer el archivo de configuración %1:\n").arg(r.archivo);
    // The reason is substituted last, so a "%1" inside it is printed as it stands.
    for (const LineaConfiguracion& l : r.lineas)
        t += l.numero > 0 ? QStringLiteral("  línea %1: %2\n").arg(l.numero).arg(l.motivo)
                          : QStringLiteral("  el archivo %1\n").arg(l.motivo);
    return t + QStringLiteral("\nLos ajustes de esas líneas toman los valores con los que se entrega el sistema. Corrija el "
                              "archivo y vuelva a iniciar el programa.");
}

}  // namespace provexa
