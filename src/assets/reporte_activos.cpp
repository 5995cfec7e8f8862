/*
 * Lays out texts by column and sends an asset report to the shared report printer: company data,
 * page setup and title, then the heading lines, the rows, their count and the end of the document.
 */
#include "assets/reporte_activos.h"

#include "core/parametros.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::activos {

QString LineaReporteActivos(std::initializer_list<std::pair<int, QString>> textos)
{
    QString linea;
    // leftJustified pads to columna - 1 and never cuts: a text at column 14 of an empty line
    // follows 13 blanks, and one whose column is already passed is appended directly.
    for (const auto& [columna, texto] : textos) linea = linea.leftJustified(columna - 1) + texto;
    return linea;
}

bool ImprimeReporteActivos(const FormatoReporteActivos& f, const std::vector<QVariantList>& filas)
{
    impresion::Impresora& p = gImpresora;
    p.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    p.IniciaDocumento();
    p.ConfiguraPagina(-1, -1, 2, 1);
    p.Titulo(f.titulo);
    const QString margen(13, QLatin1Char(' '));
    const QString regla = margen + QString(f.regla, QLatin1Char('-'));
    p.AgregaEncabezado(margen + QStringLiteral("CONSULTA: ") + f.consulta);
    p.AgregaEncabezado(regla);
    p.AgregaEncabezado(f.encabezado);
    p.AgregaEncabezado(regla);
    for (const QVariantList& fila : filas) p.ImprimeFormato(f.plantilla, fila);
    p.ImprimeLinea(QStringLiteral(" "));
    p.ImprimeLinea(margen + QStringLiteral("TOTAL DE REGISTROS: ") + QString::number(filas.size()));
    p.SaltoPagina();
    return p.TerminaDocumento();
}

}  // namespace provexa::activos
