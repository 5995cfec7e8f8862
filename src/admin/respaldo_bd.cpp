#include "admin/respaldo_bd.h"

#include "platform/dialogs/dialogos.h"
#include "platform/programa/carpeta.h"
#include "platform/sql/mantenimiento_bd.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace provexa::admin {
namespace {

const QString kSaltoRespaldo = QStringLiteral("\r\n");

// A piece of a file name: blanks and "-" become "_", "." goes.
QString LimpiaNombreArchivoRespaldo(QString texto)
{
    texto.replace(QLatin1Char(' '), QLatin1Char('_'));
    texto.replace(QChar(0x00A0), QLatin1Char('_'));
    texto.replace(QLatin1Char('-'), QLatin1Char('_'));
    texto.remove(QLatin1Char('.'));
    return texto;
}

}  // namespace

QString NombreBaseActual(const sql::DatosConexion& datos)
{
    return datos.motor == sql::Motor::SQLite ? QFileInfo(datos.archivo).fileName() : datos.base;
}

QString NombreRespaldoPropuesto(const QString& base, const QDateTime& momento, const QLocale& idioma)
{
    const QString nombre = base.trimmed().section(QLatin1Char('.'), 0, 0);
    const QString estampa = idioma.toString(momento.date(), QStringLiteral("yyyy_MMM_dd_")) +
                            idioma.toString(momento.time(), QStringLiteral("hhmmAP"));
    return nombre + QLatin1Char('_') + LimpiaNombreArchivoRespaldo(estampa) + QStringLiteral(".BAK");
}

QString RutaRespaldoPropuesta(const QString& carpeta, const QString& base, const QDateTime& momento,
                              const QLocale& idioma)
{
    QString c = carpeta.trimmed().isEmpty() ? CarpetaPrograma() : carpeta;
    if (!c.endsWith(QLatin1Char('/'))) c += QLatin1Char('/');
    return c + NombreRespaldoPropuesto(base, momento, idioma);
}

QString EtiquetaRespaldo(const QString& ruta) { return LimpiaNombreArchivoRespaldo(QFileInfo(ruta).fileName()); }

QString NombreRestauracionPropuesto(const QString& etiqueta) { return etiqueta.left(qMax(0, int(etiqueta.size()) - 3)); }

bool TeclaNombreRestauracion(QChar c, int posicion)
{
    if (c == QLatin1Char('_')) return true;
    if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) return true;
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') && posicion > 0;
}

QString DevuelveDatos(const sql::DatosConexion& actual, const QString& base)
{
    if (base.trimmed().isEmpty() || actual.motor != sql::Motor::SQLite) return {};
    if (!sql::NombreBaseDatosValido(sql::Motor::SQLite, base.trimmed())) return {};
    return sql::DatosDeBase(actual, base.trimmed()).archivo;
}

QString DevuelveLog(const sql::DatosConexion& actual, const QString& base)
{
    const QString datos = DevuelveDatos(actual, base);
    return datos.isEmpty() ? QString() : datos + QStringLiteral("-wal");
}

QString TextoAyudaMantenimiento()
{
    const QString s = kSaltoRespaldo;
    const QString sangria(46, QLatin1Char(' '));
    return QStringLiteral("1. Seleccione la acción que desea hacer (Respaldar/Restaurar/Eliminar)") + s + s + s + sangria +
           QStringLiteral("RESPALDAR") + s + s + QStringLiteral("a. Seleccione la base de datos a respaldar de la lista.") + s +
           QStringLiteral("b. Seleccione la ruta y nombre del archivo donde se guardará el respaldo.") + s +
           QStringLiteral("c. Presione el botón de respaldar.") + s + s + s + sangria + QStringLiteral("RESTAURAR") + s + s +
           QStringLiteral("a. Especifique el archivo de respaldo que desea restaurar.") + s +
           QStringLiteral("b. Especifique el nombre de la base de datos que se creará a partir del respaldo.") + s +
           QStringLiteral("c. Presione el botón de restaurar.") + s + s + s + sangria + QStringLiteral("ELIMINAR") + s + s +
           QStringLiteral("a. Especifique la base de datos que desea eliminar.") + s +
           QStringLiteral("b. Presione el botón de eliminar.") + s + s + s + textos_respaldo::kPrecaucion + s + s + s;
}

ResultadoMantenimiento RespaldaBaseDatos(const sql::DatosConexion& actual, const QString& base, const QString& destino,
                                         bool porTabla)
{
    using namespace textos_respaldo;
    ResultadoMantenimiento r;
    const QString nombre = base.trimmed();
    if (nombre.isEmpty()) {
        Mensaje(kSeleccioneBase, Icono::Informacion, kTitulo);
        r.foco = FocoMantenimiento::BaseDeDatos;
        return r;
    }
    if (destino.isEmpty()) {
        Mensaje(kEspecifiqueArchivo, Icono::Informacion, kTitulo);
        r.foco = FocoMantenimiento::Destino;
        return r;
    }
    const QFileInfo archivo(destino);
    if (archivo.exists() &&
        Pregunta(QStringLiteral("Esta carpeta ya contiene un archivo con el nombre") + kSaltoRespaldo + destino +
                     QStringLiteral(".") + kSaltoRespaldo + kSaltoRespaldo +
                     QStringLiteral("¿Desea reemplazar el archivo existente?"),
                 kTitulo, Botones::SiNoCancelar, Icono::Pregunta) != Respuesta::Si)
        return r;
    if (porTabla) {
        Mensaje(kPorTablaRespaldo);
        return r;
    }
    if (!archivo.absoluteDir().exists() || archivo.isDir()) {
        r.ErrorNumber = 76;
        r.ErrorDescription = kSinRuta;
        Mensaje(kSinRuta, Icono::Informacion, kTitulo);
        r.foco = FocoMantenimiento::Destino;
        return r;
    }
    if (!sql::NombreBaseDatosValido(actual.motor, nombre)) {
        r.ErrorNumber = -1;
        r.ErrorDescription = QStringLiteral("Nombre de base de datos no válido: ") + nombre;
        Mensaje(r.ErrorDescription);
        return r;
    }
    QString error;
    if (!sql::RespaldaBD(sql::DatosDeBase(actual, nombre), destino, &error)) {
        r.ErrorNumber = -1;
        r.ErrorDescription = error.isEmpty() ? QStringLiteral("No se pudo hacer el respaldo.") : error;
        Mensaje(r.ErrorDescription);
        return r;
    }
    r.hecho = true;
    Mensaje(QStringLiteral("La base de datos ") + nombre + QStringLiteral(" fue respaldada satisfactoriamente."),
            Icono::Informacion, kTitulo);
    return r;
}

}  // namespace provexa::admin
