/*
 * Lists the products whose stock at a date is above, at or below one of their three levels. The
 * chosen option picks a row of kComparacion, which supplies both the condition added to the stock
 * query and the title. The database makes the comparison, and Participa then drops rows without a
 * usable reorder point or with a negligible stock. The rest print in query order, with a heading
 * when a group opens and no totals.
 */
#include "inventory/reports/reporte_punto_reorden.h"

#include "catalogs/productos.h"
#include "core/textos_fecha.h"
#include "inventory/reports/consulta_existencias.h"
#include "inventory/reports/grupos_stock.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::inventario {

namespace {

// One option: its caption, the two pieces of the SQL condition and the title, which ends ready for
// a date. The column and operator are pasted into the statement as text, so they must remain fixed
// constants and never come from user input.
struct Comparacion {
    const char* texto;
    const char* columna;
    const char* operador;
    const char* titulo;
};
// The position is the option number that callers pass, so the order must match the form and
// kMenorReorden: 8 is "< P. Reorden".
constexpr Comparacion kComparacion[kComparaciones] = {
    {"> Máximo", "P.PRD_Maximo", ">", "Reporte de Existencias Mayores al Máximo al "},
    {"= Máximo", "P.PRD_Maximo", "=", "Reporte de Existencias Iguales al Máximo al "},
    {"< Máximo", "P.PRD_Maximo", "<", "Reporte de Existencias Menores al Máximo al "},
    {"> Mínimo", "P.PRD_Minimo", ">", "Reporte de Existencias Mayores al Mínimo al "},
    {"= Mínimo", "P.PRD_Minimo", "=", "Reporte de Existencias Iguales al Mínimo al "},
    {"< Mínimo", "P.PRD_Minimo", "<", "Reporte de Existencias Menores al Mínimo al "},
    {"> P. Reorden", "P.PRD_Reorden", ">", "Reporte de Existencias Mayores al Punto de Reorden al "},
    {"= P. Reorden", "P.PRD_Reorden", "=", "Reporte de Existencias Iguales al Punto de Reorden al "},
    {"< P. Reorden", "P.PRD_Reorden", "<", "Reporte de Existencias Menores al Punto de Reorden al "},
};

// Ten ten-thousandths, that is 0.001.
const Moneda kMilesima = Moneda::DeDiezmilesimos(10);

// A product takes part with a reorder point and an existence of 0, below 0 or of at least a
// thousandth.
bool Participa(const FilaExistencia& f)
{
    if (f.reorden < kMilesima) return false;
    // So 0, -2 and 0.001 take part, and 0.0005 does not.
    return f.existencia <= Moneda() || f.existencia >= kMilesima;
}

QStringList EncabezadosReorden()
{
    // The title line is 35 + 17 + 36 = 88 wide, like the product field. The blanks in the second
    // line make the number titles end at columns 99, 110, 121 and 133, where the figures of
    // PlantillaReorden end.
    return {QString(35, QLatin1Char('-')) + QStringLiteral(" P R O D U C T O ") + QString(36, QLatin1Char('-')) +
                QString(26, QLatin1Char(' ')) + QStringLiteral("Punto de") + QString(11, QLatin1Char(' ')),
            QStringLiteral("Código") + QString(3, QLatin1Char(' ')) + QStringLiteral("D e s c r i p c i ó n") +
                QString(63, QLatin1Char(' ')) + QStringLiteral("Máximo") + QString(5, QLatin1Char(' ')) +
                QStringLiteral("Mínimo") + QString(4, QLatin1Char(' ')) + QStringLiteral("Reorden") +
                QString(2, QLatin1Char(' ')) + QStringLiteral("Existencia"),
            QString(135, QLatin1Char('-'))};
}

QString PlantillaReorden(bool entera)
{
    // Both pictures are 10 wide, so the columns stay under their titles whichever is used.
    const QString n = entera ? QStringLiteral("##,###,##0") : QStringLiteral("##,##0.000");
    return impresion::CampoTexto(88) + QLatin1Char(' ') + n + QLatin1Char(' ') + n + QLatin1Char(' ') + n +
           QStringLiteral("  ") + n;
}

}  // namespace

// The number must be from 0 to 8; it is not limited here as it is when printing.
QString TextoComparacion(int comparacion) { return QString::fromUtf8(kComparacion[comparacion].texto); }

ResultadoReporteStock ImprimeReportePuntoReorden(const ContextoSesion& ctx, FiltroStock& f, const QDate& fecha, int comparacion, const QDate& hoy)
{
    // A number out of range takes the nearest option: -1 becomes 0 and 12 becomes 8.
    const Comparacion& c = kComparacion[std::clamp(comparacion, 0, kComparaciones - 1)];
    // No stock up to the date counts as an existence of 0.
    const CondicionSQL condicion(QStringLiteral("COALESCE(E.Existencia, 0) %1 %2")
                                     .arg(QString::fromLatin1(c.operador), QString::fromLatin1(c.columna)));
    // For option 8 the condition reads COALESCE(E.Existencia, 0) < P.PRD_Reorden.
    const auto filas = ConsultaExistencias(ctx, f, fecha, condicion);
    if (!filas) return ResultadoReporteStock::Fallo;
    if (filas->empty()) {
        Mensaje(kSinRegistrosStock, Icono::Critico, QStringLiteral("ERROR FACTURAS"));
        return ResultadoReporteStock::SinRegistros;
    }
    const int modo = ModoGrupoDe(f);
    NombresGrupo nombres;
    // Read before the document starts, so a failure leaves no print job open.
    if (!nombres.Lee(ctx.empresa, modo, false)) return ResultadoReporteStock::Fallo;

    // hoy goes into the title alone; the stock is the one at fecha.
    IniciaDocumentoStock(QString::fromUtf8(c.titulo) + TextoRangoFechas(hoy, QDate()), EncabezadosReorden());
    CortesGrupo cortes(modo, {true, EmpresaUsaNivel(2), EmpresaUsaNivel(3), EmpresaUsaNivel(4)});
    QString ultimo;
    for (const FilaExistencia& fila : *filas) {
        // Tested before the group breaks, so a group whose rows are all left out gets no heading.
        if (!Participa(fila)) continue;
        // Evalua must see each row that takes part, even one skipped below, because it compares
        // the row with the one before.
        for (int g : cortes.Evalua(fila).aperturas) {
            gImpresora.AvanzaLineas(1);
            gImpresora.ImprimeLinea(QString(kSangriaGrupo[g], QLatin1Char(' ')) + nombres.Texto(g, fila));
            gImpresora.AvanzaLineas(1);
        }
        // Neighbouring rows with the same code print one line, that of the first.
        if (fila.codigo == ultimo) continue;
        ultimo = fila.codigo;
        gImpresora.ImprimeFormato(PlantillaReorden(EsEntero(fila.existencia)),
                                  fila.codigo.trimmed() + QLatin1Char(' ') + fila.descripcion, fila.maximo.Texto(),
                                  fila.minimo.Texto(), fila.reorden.Texto(), fila.existencia.Texto());
    }
    return gImpresora.TerminaDocumento() ? ResultadoReporteStock::Impreso : ResultadoReporteStock::Fallo;
}

}  // namespace provexa::inventario
