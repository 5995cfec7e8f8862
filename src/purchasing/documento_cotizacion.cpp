/*
 * Gathers the texts that a request for quotation prints: the supplier from the database, the
 * company from the loaded parameters and, for one client, a footer from a text file. Address parts
 * go through the shared joining helpers, so blank fields leave no stray separators. The document's
 * own methods only format values it already holds.
 */
#include "purchasing/documento_cotizacion.h"

#include <QFile>
#include <QTextStream>

#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/rutas.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "purchasing/domicilios_impresos.h"

namespace provexa::compras {
std::optional<ProveedorCotizacion> LeeProveedorCotizacion(const sql::ConexionRef& con, int32_t clave)
{
    const auto rs = LeeConReintento(
        con,
        QStringLiteral("SELECT PRO_Nombre, PRO_Domicilio, PRO_NumExterior, PRO_NumInterior, PRO_Colonia, PRO_CodigoPostal, "
                       "PRO_Ciudad, PRO_Municipio, PRO_Estado, PRO_Telefono, PRO_Fax FROM GEN_Proveedor WHERE PRO_Clave = ?"),
        {clave});
    if (!rs) return std::nullopt;
    ProveedorCotizacion p;
    // An engaged optional with empty texts means the supplier was not found, while nullopt is kept
    // for a failed read.
    if (rs->EOF_()) return p;
    const auto c = [&](const char* columna) { return NuloATexto(rs->Campo(QString::fromLatin1(columna))); };
    p.nombre = c("PRO_Nombre");
    p.domicilio = LineaDomicilioProveedor(c("PRO_Domicilio"), c("PRO_NumExterior"), c("PRO_NumInterior"), c("PRO_Colonia"),
                                          c("PRO_CodigoPostal"));
    p.lugar = UneNoVacios({c("PRO_Ciudad"), c("PRO_Municipio"), c("PRO_Estado")});
    p.telefono = UneNoVacios({c("PRO_Telefono"), c("PRO_Fax")}, QStringLiteral("  "));
    return p;
}

QStringList LineasPieCotizacion(const QString& carpeta)
{
    const QString ruta = RutaCompletaArchivo(kArchivoPieCotizacion, carpeta);
    QFile f(ruta);
    if (!f.exists()) {
        QFile nuevo(ruta);
        // Opening for writing creates the file, and is done only when it is missing because it
        // would truncate existing text. If creating or opening fails, the padding below still
        // yields ten empty lines.
        if (nuevo.open(QIODevice::WriteOnly)) nuevo.close();
    }
    QStringList lineas;
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        while (lineas.size() < kLineasPieCotizacion && !in.atEnd()) lineas << in.readLine();
    }
    while (lineas.size() < kLineasPieCotizacion) lineas << QString();
    return lineas;
}

EmpresaCotizacion EmpresaCotizacion::DeSesion(const QString& nombreEmpresa, const QString& carpeta)
{
    const CParametros& p = Parametros();
    EmpresaCotizacion e;
    e.institucion = DBINSGRAL().CIANOM;
    e.rfc = DBINSGRAL().ERFC1;
    e.idDocumento = p.PAR_IdDoctoSolCot.trimmed();
    e.logotipo = p.EMP_Logotipo.trimmed();
    e.oficina = LineaOficinaCotizacion(p.EMP_CalleNumero, p.EMP_Referencia, p.EMP_Colonia, p.EMP_Fax, p.EMP_Telefono);
    // The name matches when it contains the constant anywhere, with the same capitals. For other
    // companies `pie` stays an empty list, not ten blank lines, and no file is created.
    e.nelvaro = nombreEmpresa.contains(kEmpresaNelvaro);
    if (e.nelvaro) e.pie = LineasPieCotizacion(carpeta);
    return e;
}

QString DocumentosCotizacion::Numero(int n) const
{
    return QStringLiteral("%1-%2-%3").arg(consecCOM).arg(grupo).arg(n);
}

QString DocumentosCotizacion::FechaHora() const
{
    const QDate f = ahora.date();
    // Day and year are padded with zeros, so day 5 prints as 05.
    return QStringLiteral("%1/%2/%3 %4")
        .arg(f.day(), 2, 10, QLatin1Char('0'))
        .arg(Mes2Letra(f.month(), 1))
        .arg(f.year(), 4, 10, QLatin1Char('0'))
        .arg(ahora.time().toString(QStringLiteral("HH:mm")));
}

}  // namespace provexa::compras
