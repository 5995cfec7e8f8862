/*
 * Builds and prints the stock movements summary of a date range. One statement sets beside each
 * product its balance before the range, the movements inside it and its balance at the end; the
 * rows are read whole into memory before printing starts. The print loop opens level headings,
 * prints the product lines and adds the same figures into exact totals. The statement's columns,
 * the reader's indexes and the print picture share one order (initial, entries, exits, final,
 * units before amount), so a change to one must be made in the others.
 */
#include "inventory/reports/resumen_inventario.h"

#include <QDateTime>
#include <algorithm>
#include <array>

#include "catalogs/productos.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/redondeo.h"
#include "core/sesion.h"
#include "core/textos_fecha.h"
#include "inventory/kardex/regenera_kardex.h"
#include "inventory/reports/grupos_stock.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::inventario {

namespace {

using impresion::CampoTexto;

struct ParResumen {
    Moneda unidades, importe;
};

// The report's exact totals of a column pair; one past the money type prints blank, never short
// of a product.
struct TotalResumen {
    TotalExacto unidades, importe;
    void Suma(const ParResumen& o)
    {
        unidades.Agrega(o.unidades);
        importe.Agrega(o.importe);
    }
};

struct LineaResumen {
    FilaExistencia producto;  // code, description and the level keys
    ParResumen inicial, entradas, salidas, final;
};

// The units and value of the chosen warehouses at a date, per product.
CondicionSQL SaldoProductos(const QDate& fecha, const CondicionSQL& almacenes)
{
    const CondicionSQL s = ExistenciaAFecha(fecha, almacenes);
    // The value takes its sign from the units, as the cost enters unsigned: 4 units at 10 in one
    // warehouse and 6 at 20 in another give 10 units worth 160, while -3 units at 10 give -30.
    return CondicionSQL(QStringLiteral("SELECT PRD_Codigo, SUM(Existencia) AS Unidades, SUM(ABS(Costo) * Existencia) "
                                       "AS Importe FROM (") +
                            s.texto + QStringLiteral(") S GROUP BY PRD_Codigo"),
                        s.valores);
}

// Products are the left side of three joins, I (initial), M (movements) and F (final), so one
// without rows in a join comes with Null figures there, unless the WHERE condition drops it.
CondicionSQL SentenciaResumen(int empresa, FiltroStock& f, const QDate& desde, const QDate& hasta)
{
    CondicionSQL where = CondicionListasUnaVez(f, false);
    CondicionSQL existencia = CondicionExistencia(f.existencia);
    // The class condition is written against E.Existencia; the outer query has no table called E,
    // so it is pointed at the final units of the F join.
    existencia.texto.replace(QStringLiteral("E.Existencia"), QStringLiteral("F.Unidades"));
    where.Y(existencia);
    // The reserved product "0" of a new company is no article of the stock.
    where.Y(CondicionSQL(QStringLiteral("P.PRD_Codigo <> '0'")));
    const CondicionSQL almacenes = CondicionAlmacenesKardex(f, empresa);
    const CondicionSQL inicial = SaldoProductos(desde.addDays(-1), almacenes);
    const CondicionSQL final = SaldoProductos(hasta, almacenes);
    // The values go in the order of their question marks in the text: opening subquery, the
    // movements' warehouses and two dates, closing subquery, WHERE. Moving a piece of the text
    // means moving its values too.
    QVariantList valores = inicial.valores;
    valores += almacenes.valores;
    // The range is half open, to keep rows with a time of day on the last date: 1 to 31 March runs
    // from 1 March 00:00 up to, not including, 1 April 00:00.
    valores << desde.startOfDay() << hasta.addDays(1).startOfDay();
    valores += final.valores;
    valores += where.valores;

    // Kinds up to 10 and kind 99 are entries; the ELSE branches below send the rest, 11 to 98 for
    // instance, to the exits, so a row falls on one side and not on both.
    const QString entrada = QStringLiteral("(KAR_Tipo < 11 OR KAR_Tipo = 99)");
    QString texto = QStringLiteral(
        "SELECT P.PRD_Codigo, P.PRD_Descripcion, P.LIN_Clave, P.SLI_Clave, P.SSL_Clave, P.SSS_Clave, I.Unidades, "
        "I.Importe, M.EntradasU, M.EntradasI, M.SalidasU, M.SalidasI, F.Unidades, F.Importe FROM GEN_Producto P "
        "LEFT JOIN (");
    texto += inicial.texto + QStringLiteral(") I ON I.PRD_Codigo = P.PRD_Codigo LEFT JOIN (SELECT PRD_Codigo, ");
    // One arg call fills the four %1 marks. Entries carry the stored amount; exits are valued as
    // unsigned cost times quantity.
    texto += QStringLiteral("SUM(CASE WHEN %1 THEN KAR_Cantidad ELSE 0 END) AS EntradasU, "
                            "SUM(CASE WHEN %1 THEN KAR_Importe ELSE 0 END) AS EntradasI, "
                            "SUM(CASE WHEN %1 THEN 0 ELSE KAR_Cantidad END) AS SalidasU, "
                            "SUM(CASE WHEN %1 THEN 0 ELSE ABS(KAR_Costo) * KAR_Cantidad END) AS SalidasI "
                            "FROM INV_Kardex WHERE ")
                 .arg(entrada);
    texto += almacenes.texto + QStringLiteral(" AND KAR_Fecha >= ? AND KAR_Fecha < ? GROUP BY PRD_Codigo) M "
                                              "ON M.PRD_Codigo = P.PRD_Codigo LEFT JOIN (");
    texto += final.texto + QStringLiteral(") F ON F.PRD_Codigo = P.PRD_Codigo");
    if (!where.Vacia()) texto += QStringLiteral(" WHERE ") + where.texto;
    QString orden = ColumnasOrden(f.alfabetico);
    orden.replace(QStringLiteral("P.PRD_Descripcion"), QStringLiteral("P.PRD_Descripcion COLLATE ESPANOL"));
    const int modo = ModoGrupoDe(f);
    // The level columns sort first so that the products of one heading come together, as the print
    // loop needs. ColumnasGrupo has to bring its own closing comma, since the order is appended
    // directly.
    texto += QStringLiteral(" ORDER BY ") + (modo >= PorNivel1 && modo <= PorNivel4 ? ColumnasGrupo(modo) : QString()) + orden;
    return CondicionSQL(texto, valores);
}

std::optional<std::vector<LineaResumen>> LeeLineas(const ConexionRef& con, const CondicionSQL& s)
{
    const RecordsetRef rs = LeeConReintento(con, s.texto, s.valores);
    if (!rs) return std::nullopt;
    std::vector<LineaResumen> lineas;
    for (; !rs->EOF_(); rs->MoveNext()) {
        LineaResumen l;
        l.producto.codigo = NuloATexto(rs->Campo(0));
        l.producto.descripcion = NuloATexto(rs->Campo(1));
        l.producto.linea = rs->Campo(2).toInt();
        l.producto.sublinea = rs->Campo(3).toInt();
        l.producto.subsublinea = rs->Campo(4).toInt();
        l.producto.subsubsublinea = rs->Campo(5).toInt();
        ParResumen* pares[4] = {&l.inicial, &l.entradas, &l.salidas, &l.final};
        for (int i = 0; i < 4; ++i) {
            // Pair i sits in columns 6 + 2i and 7 + 2i: the entries (i = 1) come from 8 and 9, the
            // final balance (i = 3) from 12 and 13.
            pares[i]->unidades = LeeMoneda(rs->Campo(6 + 2 * i));
            // Rounded before anything is added, so the totals are the sum of the amounts held in
            // the lines.
            pares[i]->importe = Redondea2Moneda(LeeMoneda(rs->Campo(7 + 2 * i)));
        }
        lineas.push_back(std::move(l));
    }
    return lineas;
}

// Units in a field of 10 (three decimals unless whole), amounts in 13 or 14. A figure that is
// unknown (`cifras`, in the order units, amount of the four pairs) takes a blank field as wide.
QString PlantillaResumen(bool entera, const std::array<std::optional<Moneda>, 8>& cifras = {
                                          Moneda(), Moneda(), Moneda(), Moneda(), Moneda(), Moneda(), Moneda(), Moneda()})
{
    const QString u = entera ? QStringLiteral("##,###,##0") : QStringLiteral("##,##0.000");
    const QString a13 = QStringLiteral("##,###,##0.00");
    const auto c = [&cifras](size_t i, const QString& imagen) { return ImagenTotalStock(cifras[i], imagen); };
    // The two text fields and nine figures follow the values of ValoresResumen in order; changing
    // a width also moves the columns away from the positions set in EncabezadosResumen.
    return CampoTexto(21) + CampoTexto(55) + QLatin1Char(' ') + c(0, u) + QLatin1Char(' ') + c(1, a13) + QLatin1Char(' ') +
           c(2, u) + QLatin1Char(' ') + c(3, QStringLiteral("###,###,##0.00")) + QLatin1Char(' ') + c(4, u) +
           QLatin1Char(' ') + c(5, a13) + QLatin1Char(' ') + c(6, u) + QLatin1Char(' ') + c(7, a13) +
           QStringLiteral(" #,###,##0.00");
}

QVariantList ValoresResumen(const QString& codigo, const QString& descripcion, const ParResumen& i, const ParResumen& e, const ParResumen& s,
                     const ParResumen& f, std::optional<Moneda> costo)
{
    QVariantList v{codigo, descripcion};
    for (const ParResumen* p : {&i, &e, &s, &f}) v << p->unidades.Texto() << p->importe.Texto();
    if (costo) v << costo->Texto();
    return v;
}

QStringList EncabezadosResumen()
{
    const QString regla = QString(27, QLatin1Char('-')) + QStringLiteral(" P R O D U C T O ") + QString(28, QLatin1Char('-'));
    return {QStringLiteral("Impresión : ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
            EnColumnas({{2, regla},
                        {81, QStringLiteral("Existencia Inicial")},
                        {112, QStringLiteral("Entradas")},
                        {138, QStringLiteral("Salidas")},
                        {158, QStringLiteral("Existencia Final")},
                        {185, QStringLiteral("Costo")}}),
            EnColumnas({{8, QStringLiteral("Codigo")},
                        {43, QStringLiteral("D e s c r i p c i ó n")},
                        {79, QStringLiteral("Unidades")},
                        {92, QStringLiteral("Importes")},
                        {105, QStringLiteral("Unidades")},
                        {118, QStringLiteral("Importes")},
                        {131, QStringLiteral("Unidades")},
                        {144, QStringLiteral("Importes")},
                        {156, QStringLiteral("Unidades")},
                        {169, QStringLiteral("Importes")},
                        {183, QStringLiteral("Promedio")}}),
            QString(191, QLatin1Char('-'))};
}

}  // namespace

ResultadoReporteStock ImprimeResumenInventario(const ContextoSesion& ctx, FiltroStock& f, const QDate& desde, const QDate& hasta)
{
    const auto lineas = LeeLineas(ctx.empresa, SentenciaResumen(ctx.claveEmpresa, f, desde, hasta));
    if (!lineas) return ResultadoReporteStock::Fallo;
    if (lineas->empty()) {
        Mensaje(kSinRegistrosStock, Icono::Critico, QStringLiteral("REGISTROS"));
        return ResultadoReporteStock::SinRegistros;
    }
    const int modo = ModoGrupoDe(f);
    const bool niveles = modo >= PorNivel1 && modo <= PorNivel4;
    NombresGrupo nombres;
    // The names are read before the document starts, so a failure here leaves nothing half
    // printed.
    if (niveles && !nombres.Lee(ctx.empresa, modo, false)) return ResultadoReporteStock::Fallo;
    CortesGrupo cortes(PorNivel1, {true, EmpresaUsaNivel(2), EmpresaUsaNivel(3), EmpresaUsaNivel(4)});

    IniciaDocumentoStock(QStringLiteral("Resumen de Movimientos de ") + TextoRangoFechas(desde, hasta), EncabezadosResumen(), true);
    std::array<TotalResumen, 4> totales;  // initial balance, entries, exits, final balance
    long productos = 0;
    for (const LineaResumen& l : *lineas) {
        if (niveles)
            for (int g : cortes.Evalua(l.producto).aperturas) {
                gImpresora.AvanzaLineas(1);
                gImpresora.ImprimeLinea(QString(15, QLatin1Char(' ')) + nombres.Nombre(g, l.producto).value_or(QString()));
                gImpresora.AvanzaLineas(1);
            }
        // The headings above come before this check, so a row with a blank code can still open a
        // level, but it prints no line and enters neither the totals nor the article count.
        if (l.producto.codigo.trimmed().isEmpty()) continue;
        // Average cost at the end of the range: a final balance of 250.00 for 8 units gives 31.25.
        const Moneda costo = DivideMoneda(l.final.importe, l.final.unidades, 4);
        gImpresora.ImprimeFormato(PlantillaResumen(EsEntero(l.final.unidades)),
                                  ValoresResumen(l.producto.codigo, l.producto.descripcion, l.inicial, l.entradas, l.salidas,
                                          l.final, costo));
        totales[0].Suma(l.inicial);
        totales[1].Suma(l.entradas);
        totales[2].Suma(l.salidas);
        totales[3].Suma(l.final);
        ++productos;
    }
    gImpresora.ImprimeLinea(QString(191, QLatin1Char('-')));
    // Even positions hold units and odd ones amounts, so 6 is the final units and 7 the final
    // amount; an empty entry is a total past the money type.
    std::array<std::optional<Moneda>, 8> cifras;
    for (size_t i = 0; i < totales.size(); ++i) {
        cifras[2 * i] = totales[i].unidades.Valor();
        cifras[2 * i + 1] = totales[i].importe.Valor();
    }
    const bool excedido = std::find(cifras.begin(), cifras.end(), std::nullopt) != cifras.end();
    // An empty optional differs from zero too, so the total line still prints when the final units
    // are too large to show; it is left out when they add up to exactly zero.
    if (cifras[6] != Moneda()) {
        QVariantList valores{QStringLiteral("Total General "), QString()};
        for (const std::optional<Moneda>& c : cifras) valores << TextoTotalStock(c);
        gImpresora.ImprimeFormato(PlantillaResumen(cifras[6] && EsEntero(*cifras[6]), cifras), valores);
    }
    gImpresora.ImprimeLinea(QStringLiteral(" "));
    gImpresora.ImprimeLinea(QStringLiteral(" "));
    gImpresora.ImprimeLinea(QStringLiteral("Articulos : ") + QString::number(productos));
    const bool impreso = gImpresora.TerminaDocumento();
    // The notice about blank totals waits until the document is closed and does not alter the
    // result, which depends on TerminaDocumento alone.
    if (excedido) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, QStringLiteral("Resumen de Movimientos"));
    return impreso ? ResultadoReporteStock::Impreso : ResultadoReporteStock::Fallo;
}

}  // namespace provexa::inventario
