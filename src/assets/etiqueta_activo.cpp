/*
 * Composes the asset label and paints it on a paged device. The company's texts and the asset's
 * data become text lines in LineasEtiquetaActivo, which PintaEtiquetaActivo draws together with
 * the bar code. The PDF version runs the same painter over a memory buffer and then hands the
 * finished bytes to the file writer.
 */
#include "assets/etiqueta_activo.h"

#include <QFontMetrics>
#include <QImage>
#include <QPagedPaintDevice>
#include <QBuffer>
#include <algorithm>
#include <QPainter>
#include <QPdfWriter>

#include "core/lineas_impresion.h"
#include "core/parametros.h"
#include "platform/programa/escritura_archivo.h"

namespace provexa::activos {
namespace {

// Twips (1/1440 inch) to the device's units.
int PuntosEtiquetaActivo(const QPaintDevice& d, int twips, bool vertical)
{
    // Multiplies before dividing, to keep precision in integers: 700 twips at 300 dpi give 210000
    // / 1440 = 145 units.
    return twips * (vertical ? d.logicalDpiY() : d.logicalDpiX()) / 1440;
}

}  // namespace

FormatoEtiquetaActivo FormatoEtiquetaDeSesion()
{
    const CParametros& p = Parametros();
    return {p.PAR_IdDoctoEtiquetaActivo, p.PAR_EtiquetaActivo1, p.PAR_EtiquetaActivo2,
            std::clamp(p.PAR_EspaciosInicioEtiquetaActivo, 0, 255)};
}

QStringList LineasEtiquetaActivo(const DatosEtiquetaActivo& d, const FormatoEtiquetaActivo& f)
{
    // Limited again here, because a caller may build the format without FormatoEtiquetaDeSesion.
    const QString margen(std::clamp(f.espacios, 0, 255), QLatin1Char(' '));
    const QStringList lineas = {f.idDocumento,
                                f.linea1,
                                f.linea2,
                                d.descripcion.left(13) + QLatin1Char(',') + d.marca,
                                d.modelo,
                                QStringLiteral("S/N: ") + d.serie,
                                d.inventario};
    QStringList conMargen;
    for (const QString& l : lineas) conMargen << margen + l;
    return conMargen;
}

bool PintaEtiquetaActivo(QPagedPaintDevice& dispositivo, const DatosEtiquetaActivo& d, const FormatoEtiquetaActivo& f)
{
    QPainter p;
    if (!p.begin(&dispositivo)) return false;
    QFont letra(QStringLiteral("Liberation Sans"));
    letra.setPointSize(10);
    p.setFont(letra);
    // Measured for the device, so that the line spacing suits its resolution and not the screen's.
    const QFontMetrics m(letra, &dispositivo);
    // drawText takes the baseline, so starting at the ascent keeps the first line wholly on the
    // page.
    int y = m.ascent();
    for (const QString& linea : LineasEtiquetaActivo(d, f)) {
        p.drawText(0, y, linea);
        y += m.lineSpacing();
    }
    // The bar code as the register draws it: 56 units high, with the key under it.
    // Opaque, so the page holds one picture (no separate transparency mask).
    const QImage codigo = ImprimeCodigoBarras(QString::number(d.clave), 56).convertToFormat(QImage::Format_RGB32);
    const int x0 = PuntosEtiquetaActivo(dispositivo, 700, false);
    const int y0 = PuntosEtiquetaActivo(dispositivo, 1350, true);
    // The picture keeps its proportions at the screen's 96 dots per inch.
    const QSizeF tamano(codigo.width() * dispositivo.logicalDpiX() / 96.0, codigo.height() * dispositivo.logicalDpiY() / 96.0);
    // A picture 96 pixels wide covers 300 units at 300 dpi, which is one inch.
    p.drawImage(QRectF(QPointF(x0, y0), tamano), codigo);
    return p.end();
}

bool EtiquetaActivoEnPdf(const QString& ruta, const DatosEtiquetaActivo& d, const FormatoEtiquetaActivo& f)
{
    QBuffer contenido;
    contenido.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&contenido);
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Etiqueta de activo %1").arg(d.clave));
        if (!PintaEtiquetaActivo(pdf, d, f)) return false;
    }
    // The buffer is read after the block, once the writer has been destroyed.
    return GrabaArchivoCompleto(ruta, contenido.data(), nullptr, LecturaArchivo::Propietario);
}

}  // namespace provexa::activos
