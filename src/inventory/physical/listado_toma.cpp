/*
 * Prints the sheet on which a physical count is written by hand. The existences and the group
 * names are read before the document starts, so a failed read or an empty result returns with
 * nothing sent to the printer. One pass over the rows then asks CortesGrupo which groups close and
 * open at each row, and prints totals, headings and product lines through the shared gImpresora.
 * Rows of one product must arrive together, since a repeat is recognised only against the row
 * before it.
 */
#include "inventory/physical/listado_toma.h"

#include "catalogs/productos.h"
#include "core/sesion.h"
#include "core/textos_fecha.h"
#include "inventory/reports/consulta_existencias.h"
#include "inventory/reports/grupos_stock.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::inventario {

namespace {

using impresion::CampoTexto;

// Ends the product, total and column heading lines: 111 columns of content plus these 10 blanks
// make 121.
const QString kMargenToma = QString(10, QLatin1Char(' '));

// "0" in the pictures: a product counted at 0 shows its 0.
QString Numero(Moneda m) { return EsEntero(m) ? QStringLiteral("##,###,##0") : QStringLiteral("##,##0.000"); }

// The widths add up to the 111 columns of the heading rule: 87 for code and description, 1 blank,
// 10 for the existence, 2 blanks, 10 underscores for the handwritten count, 1 blank. Both pictures
// of Numero are 10 characters wide, so choosing one by the value does not shift the rule.
// PlantillaTotal puts its figure under the same column (54 + 33 = 87).
QString PlantillaLinea(Moneda existencia)
{
    return CampoTexto(87) + QLatin1Char(' ') + Numero(existencia) + QStringLiteral("  ") + QString(10, QLatin1Char('_')) +
           QLatin1Char(' ') + kMargenToma;
}

// A total; one that does not fit the money type takes a blank field as wide.
QString PlantillaTotal(const std::optional<Moneda>& total)
{
    // The default only picks the picture of a blank field (both pictures are as wide).
    return QString(54, QLatin1Char(' ')) + CampoTexto(33) + QLatin1Char(' ') +
           ImagenTotalStock(total, Numero(total.value_or(Moneda()))) + QString(13, QLatin1Char(' ')) + kMargenToma;
}

// These lines are laid out by hand to the widths of PlantillaLinea, so a width changed there must
// change here too. In the first one, 37 + 17 + 33 = 87 covers the product column.
QStringList EncabezadosToma()
{
    return {QString(37, QLatin1Char('-')) + QStringLiteral(" P R O D U C T O ") + QString(33, QLatin1Char('-')) +
                QLatin1Char(' ') + QString(5, QLatin1Char('-')) + QStringLiteral(" Existencia ") +
                QString(5, QLatin1Char('-')) + QLatin1Char(' ') + kMargenToma,
            QStringLiteral("Código") + QString(8, QLatin1Char(' ')) + QStringLiteral("D e s c r i p c i ó n") +
                QString(55, QLatin1Char(' ')) + QStringLiteral("Teórica") + QString(6, QLatin1Char(' ')) +
                QStringLiteral("Física") + QString(2, QLatin1Char(' ')) + kMargenToma,
            QString(111, QLatin1Char('-')) + kMargenToma};
}

// The default case is what GNivel4 gets, and so would a group added without a case of its own.
QString EtiquetaTotal(int g)
{
    switch (g) {
    case GAgrupador: return QStringLiteral("Total Agrupador ");
    case GGenero: return QStringLiteral("Total Género ");
    case GProveedor: return QStringLiteral("Total Proveedor ");
    case GNivel1: return QStringLiteral("Total ") + gNomLinea.trimmed();
    case GNivel2: return QStringLiteral("Total SubLinea ");
    case GNivel3: return QStringLiteral("Total SubSubLinea ");
    default: return QStringLiteral("Total SubSubSubLinea ");
    }
}

void Encabezado(int g, const FilaExistencia& f, const NombresGrupo& nombres)
{
    const auto nombre = nombres.Nombre(g, f);
    // The two upper levels print their key before the name.
    const auto conClave = [&] {
        // Without a name the key is not put in front, and Texto supplies the whole heading.
        return nombre ? QString::number(ClaveGrupo(f, g)) + QLatin1Char(' ') + *nombre : nombres.Texto(g, f);
    };
    switch (g) {
    // Level 1 leaves its blank line above and level 2 leaves it below, so the two print as one
    // block when they open together.
    case GNivel1:
        gImpresora.AvanzaLineas(1);
        gImpresora.ImprimeLinea(QString(10, QLatin1Char(' ')) + gNomLinea.trimmed() + QStringLiteral(": ") + conClave());
        break;
    case GNivel2:
        gImpresora.ImprimeLinea(QString(15, QLatin1Char(' ')) + QStringLiteral("SubLINEA: ") + conClave());
        gImpresora.AvanzaLineas(1);
        break;
    case GNivel3:
    case GNivel4:
        gImpresora.AvanzaLineas(1);
        gImpresora.ImprimeLinea(QString(g == GNivel3 ? 10 : 15, QLatin1Char(' ')) + nombres.Texto(g, f));
        gImpresora.AvanzaLineas(1);
        break;
    default:
        gImpresora.AvanzaLineas(1);
        gImpresora.ImprimeLinea(nombres.Texto(g, f));
        gImpresora.AvanzaLineas(1);
    }
}

}  // namespace

ResultadoReporteStock ImprimeListadoTomaInvFisico(const ContextoSesion& ctx, FiltroStock& f, const QDate& fecha, const QDate& hoy)
{
    const auto filas = ConsultaExistencias(ctx, f, fecha);
    if (!filas) return ResultadoReporteStock::Fallo;
    if (filas->empty()) {
        Mensaje(kSinRegistrosStock + QLatin1Char('.'), Icono::Informacion, kTituloListadoToma);
        return ResultadoReporteStock::SinRegistros;
    }
    const int modo = ModoGrupoDe(f);
    NombresGrupo nombres;
    if (!nombres.Lee(ctx.empresa, modo, false)) return ResultadoReporteStock::Fallo;

    IniciaDocumentoStock(QStringLiteral("Listado para la toma de Inventario Físico al ") + TextoRangoFechas(hoy, QDate()),
                         EncabezadosToma());
    // Level 1 is always in use; levels 2 to 4 depend on the company.
    CortesGrupo cortes(modo, {true, EmpresaUsaNivel(2), EmpresaUsaNivel(3), EmpresaUsaNivel(4)});
    // Exact sums; one past the money type prints blank, never short of a product.
    std::array<TotalExacto, kGrupos> totales{};
    TotalExacto general;
    bool excedido = false;
    const auto cierra = [&](int g) {
        const std::optional<Moneda> t = totales[size_t(g)].Valor();
        // A total that overflowed is nullopt, which also differs from zero: it enters here, prints
        // blank and sets `excedido`. A total of exactly 0, as from existences of 5 and -5, prints
        // no line.
        if (t != Moneda()) {
            if (!t) excedido = true;
            gImpresora.ImprimeLinea(QString());
            gImpresora.ImprimeFormato(PlantillaTotal(t), EtiquetaTotal(g), TextoTotalStock(t));
        }
        // Cleared even when nothing was printed, or the next group of this level would start from
        // this sum.
        totales[size_t(g)] = {};
    };
    QString ultimo;
    for (const FilaExistencia& fila : *filas) {
        const CortesGrupo::Cambio c = cortes.Evalua(fila);
        // Closing comes first: the old totals must be printed and cleared before the new headings
        // and before this row's existence is added.
        for (int g : c.cierres) cierra(g);
        for (int g : c.aperturas) Encabezado(g, fila, nombres);
        // The test comes after the breaks, so a repeated product still closes and opens groups but
        // is printed and summed only once.
        if (fila.codigo == ultimo) continue;
        ultimo = fila.codigo;
        gImpresora.ImprimeFormato(PlantillaLinea(fila.existencia), fila.codigo.trimmed() + QLatin1Char(' ') + fila.descripcion,
                                  fila.existencia.Texto());
        // Every accumulator takes the row, whatever the grouping; only those that CortesGrupo
        // closes are printed.
        for (TotalExacto& t : totales) t.Agrega(fila.existencia);
        general.Agrega(fila.existencia);
    }
    // The groups still open after the last row have no later row to close them.
    for (int g : cortes.Finales()) cierra(g);
    gImpresora.ImprimeLinea(QString());
    if (general.Valor() != Moneda()) {
        if (!general.Valor()) excedido = true;
        gImpresora.ImprimeFormato(PlantillaTotal(general.Valor()), QStringLiteral("Total General "),
                                  TextoTotalStock(general.Valor()));
    }
    const bool impreso = gImpresora.TerminaDocumento();
    if (excedido) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, QStringLiteral("Listado para la toma"));
    return impreso ? ResultadoReporteStock::Impreso : ResultadoReporteStock::Fallo;
}

}  // namespace provexa::inventario
