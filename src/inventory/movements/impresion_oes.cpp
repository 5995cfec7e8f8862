/*
 * Prints another entry or exit on the shared printer object, from the header down to the
 * signatures. The signers are read before the job starts, so a failed read leaves nothing half
 * printed. Lines then go through fixed templates, with long descriptions continued on extra rows.
 * The preparer's name is asked for after the table and the total have been sent, while the job is
 * still open. The result is that of closing the job.
 */
#include "inventory/movements/impresion_oes.h"

#include <QStringList>

#include "budget/cabeza_reportes.h"
#include "catalogs/impresion_comun.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "inventory/firmantes_almacen.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::oes {
namespace {

// Narrower than the 58 characters of the description field, so a full piece still fits with five
// to spare.
constexpr int kAnchoDescripcionOES = 53;
constexpr int kAnchoElaboroOES = 32;

QString BlancosOES(int n) { return QString(std::max(0, n), QLatin1Char(' ')); }

// Each printed with one blank in front.
const QString kEncabezadoOES = LineaColumnas()
                                   .En(1, QStringLiteral("Partida"))
                                   .En(10, QStringLiteral("Prod."))
                                   .En(20, QStringLiteral("Unidad"))
                                   .En(28, QStringLiteral("D e s c r i p c i ó n"))
                                   .En(88, QStringLiteral("Cant."))
                                   .En(101, QStringLiteral("Costo"))
                                   .En(116, QStringLiteral("Importe"))
                                   .Texto() +
                               BlancosOES(3);
// The fields before the description take 8 + 10 + 1 + 6 + 2 = 27 characters. kContinuacionOES
// starts with that many blanks, so continued text falls under the first piece; both must change
// together.
const QString kCamposRenglonOES = QStringLiteral("  ##### ") + CampoTexto(10) + QLatin1Char(' ') + CampoTexto(6) +
                                  QStringLiteral("  ") + CampoTexto(58) + QLatin1Char(' ');
const QString kRenglonEnteroOES = kCamposRenglonOES + QStringLiteral("###,##0   ###,##0.##00 ##,###,##0.00   ");
// Nine characters and one blank for the quantity here, seven and three in the whole form: ten
// either way, so cost and amount do not shift between lines.
const QString kRenglonFraccionOES = kCamposRenglonOES + QStringLiteral("##,##0.00 ###,##0.##00 ##,###,##0.00   ");
const QString kRayaOES = QString(124, QLatin1Char('-'));
const QString kTotalOES = BlancosOES(88) + CampoTexto(18) + QStringLiteral(" ##,###,##0.00   ");
const QString kTotalSinImporteOES = BlancosOES(88) + CampoTexto(18);
const QString kContinuacionOES = BlancosOES(27) + CampoTexto(58);

// The signature block.
const QString kLineasFirmaOES = QStringLiteral("    ") + QString(30, QLatin1Char('_')) + BlancosOES(16) +
                                QString(29, QLatin1Char('_')) + BlancosOES(17) + QString(32, QLatin1Char('_'));
const QString kLeyendasFirmaOES = BlancosOES(14) + QStringLiteral("ELABORO") + BlancosOES(37) +
                                  QStringLiteral("ALMACENISTA") + BlancosOES(32) + QStringLiteral("CONTROL DE INVENTARIOS");

// Any remainder in ten-thousandths counts as a fraction: 3 is 30000 and prints whole, 3.25 is
// 32500 and prints with decimals.
bool TieneFraccionOES(Moneda m) { return m.Diezmilesimos() % 10000 != 0; }

}  // namespace

// A length of 10 gives 15 - 5 = 10 blanks. A length of 7 falls on 11.5 and gives 12, and a length
// of 5 falls on 12.5 and also gives 12.
int BlancosCentrado(int longitud)
{
    // 15 − n/2: whole for an even n; for an odd one halfway between two numbers, the even one.
    if (longitud % 2 == 0) return std::max(0, 15 - longitud / 2);
    // The lower of the two neighbours: for length 7 it is 15 - 4 = 11, which is odd, so the next
    // number is taken. From length 30 on the result is 0.
    const int abajo = 15 - (longitud + 1) / 2;
    return std::max(0, abajo % 2 == 0 ? abajo : abajo + 1);
}

// A text of 120 characters cut at 53 gives pieces of 53, 53 and 14. `ancho` must be above zero, or
// the loop would not advance.
QStringList TrozosTexto(const QString& texto, int ancho)
{
    QStringList r;
    for (qsizetype i = 0; i < texto.size(); i += ancho) r << texto.mid(i, ancho);
    // Keeps the list from being empty, because the printing below takes its first piece without
    // asking.
    if (r.isEmpty()) r << QString();
    return r;
}

bool ImprimeOtraEntradaSalida(const ConexionRef& con, int empresa, const OtraEntradaSalidaImpresa& d)
{
    const std::optional<std::pair<QString, QString>> firmantes = FirmantesAlmacen(con, empresa);
    if (!firmantes) {
        ManejaErrorBD(con);
        return false;
    }
    // These names refer into `firmantes`, which has to live until the signature block is printed.
    const auto& [almacenista, control] = *firmantes;
    const QString identificador = (d.entrada ? Parametros().PAR_IdDoctoOE : Parametros().PAR_IdDoctoOS).trimmed();

    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(d.nombreTipo + QStringLiteral(" No. ") + QString::number(d.folio) + QStringLiteral(" - ") +
                      catalogos::FechaDiaMesAnio(d.fecha));
    gImpresora.AvanzaLineas(1);
    gImpresora.ImprimeLinea(QStringLiteral(" Tipo de Origen/Destino: ") + d.nombreOrigen);
    gImpresora.ImprimeLinea(QStringLiteral(" Almacén: ") + d.nombreAlmacen + BlancosOES(67) + identificador);
    gImpresora.ImprimeTexto(QStringLiteral(" Observaciones: ") + d.observaciones);
    if (d.estatus == QLatin1String("A") || d.estatus == QLatin1String("B")) {
        gImpresora.ModoImpresion(11);
        gImpresora.ModoImpresion(1);
        gImpresora.ImprimeTexto(BlancosOES(10) + (d.estatus == QLatin1String("A") ? QStringLiteral("   ACTUALIZADO")
                                                                                  : QStringLiteral("  DADO DE BAJA")));
        // Compact from here to the end of the document.
        gImpresora.ModoImpresion(12);
        gImpresora.ModoImpresion(2);
    }
    gImpresora.AvanzaLineas(1);
    gImpresora.ImprimeLinea(QLatin1Char(' ') + kEncabezadoOES);
    gImpresora.ImprimeLinea(QLatin1Char(' ') + kRayaOES);

    // Lines without quantity are left out; the total is the window's, all lines counted.
    for (const RenglonImpresoOES& r : d.renglones) {
        // Only an exact zero is skipped; a negative quantity prints.
        if (r.cantidad == Moneda()) continue;
        const QStringList trozos = TrozosTexto(r.descripcion, kAnchoDescripcionOES);
        gImpresora.ImprimeFormato(QLatin1Char(' ') + (TieneFraccionOES(r.cantidad) ? kRenglonFraccionOES : kRenglonEnteroOES),
                                  r.partida, r.codigo.trimmed(), r.unidad, trozos.first(), r.cantidad.Texto(),
                                  r.costo.Texto(), r.importe.Texto());
        // Further rows carry the description alone, so the figures appear once per product.
        for (qsizetype i = 1; i < trozos.size(); ++i)
            gImpresora.ImprimeFormato(QLatin1Char(' ') + kContinuacionOES, trozos[i]);
    }
    gImpresora.ImprimeLinea(QLatin1Char(' ') + kRayaOES);
    // This mode is set for the total line alone; mode 12 follows right after it.
    gImpresora.ModoImpresion(11);
    // A total past the money type prints blank, never short of a line.
    if (d.total)
        gImpresora.ImprimeFormato(QLatin1Char(' ') + kTotalOES, QStringLiteral("Total Documento:"), d.total->Texto());
    else
        gImpresora.ImprimeFormato(QLatin1Char(' ') + kTotalSinImporteOES, QStringLiteral("Total Documento:"));
    gImpresora.ModoImpresion(12);
    gImpresora.AvanzaLineas(3);

    const QString elaboro = PideNombreElaboro();
    gImpresora.ImprimeLinea(kLineasFirmaOES);
    // The names as values of fields of their own width: they print as written.
    const QString plantillaNombres = BlancosOES(3) + CampoTexto(kAnchoElaboroOES) + BlancosOES(17) +
                                     CampoDeNombre(almacenista) + BlancosOES(15) + CampoDeNombre(control);
    // The preparer's name is centred by the blanks put in front of it, inside a field of fixed
    // width. The two signers have fields made from their own names, so the template has to be
    // built anew for each document.
    gImpresora.ImprimeFormato(plantillaNombres, BlancosOES(BlancosCentrado(int(elaboro.size()))) + elaboro, almacenista,
                              control);
    gImpresora.ImprimeLinea(kLeyendasFirmaOES);
    gImpresora.SaltoPagina();
    return gImpresora.TerminaDocumento();
}

}  // namespace provexa::oes
