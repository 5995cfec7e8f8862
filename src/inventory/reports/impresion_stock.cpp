/*
 * Places report texts at fixed character columns, supplies the text of totals that may be absent,
 * and opens a report document with the company data, title and headings.
 */
#include "inventory/reports/impresion_stock.h"

#include "core/parametros.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::inventario {

QString EnColumnas(const std::vector<std::pair<int, QString>>& piezas)
{
    QString linea;
    for (const auto& [columna, texto] : piezas) {
        // Columns count from 1: "AB" at 1 and "C" at 5 give "AB  C". A piece that starts inside
        // earlier text cuts that text off there.
        if (linea.size() < columna - 1) linea = linea.leftJustified(columna - 1);
        linea = linea.left(columna - 1) + texto;
    }
    return linea;
}

QString ImagenTotalStock(const std::optional<Moneda>& m, const QString& imagen)
{
    return m ? imagen : impresion::CampoTexto(int(imagen.size()));
}

QString TextoTotalStock(const std::optional<Moneda>& m) { return m ? m->Texto() : QString(); }

void IniciaDocumentoStock(const QString& titulo, const QStringList& encabezados, bool horizontal)
{
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    if (horizontal) gImpresora.ConfiguraPagina(-1, -1, 2);
    gImpresora.Titulo(titulo);
    for (const QString& e : encabezados) gImpresora.AgregaEncabezado(e);
    gImpresora.AvanzaLineas(1);
}

}  // namespace provexa::inventario
