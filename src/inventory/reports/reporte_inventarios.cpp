/*
 * Prints the stock on hand at a date and, when costs are wanted, its value.
 * ImprimeReporteInventarios runs the query, loads the group names, starts the document and passes
 * the rows one by one to ImpresionExistencias, which compares each with the state left by the one
 * before to decide on headings, subtotals and lines. The rows must therefore arrive sorted by
 * warehouse and group, and Termina must follow the last one, since a subtotal prints when the next
 * key arrives. Sums are exact, and a figure that does not fit prints blank and raises one message
 * at the end.
 */
#include "inventory/reports/reporte_inventarios.h"

#include "catalogs/productos.h"
#include "core/parametros.h"
#include "core/redondeo.h"
#include "core/textos_fecha.h"
#include "inventory/reports/consulta_existencias.h"
#include "inventory/reports/grupos_stock.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::inventario {

namespace {

using impresion::CampoTexto;

// A group's exact sums; a sum past the money type (or a line amount that does not fit) leaves it
// unknown, printed blank rather than short of a product.
struct Acumulado {
    // Both sums travel together because the decision to print a total depends on the quantity
    // alone, even when amounts are shown.
    TotalExacto cantidad, importe;
    void Suma(Moneda c, const std::optional<Moneda>& i)
    {
        cantidad.Agrega(c);
        importe.Agrega(i);
    }
};

// Indexed by the same group number as acumulados_ and kSangriaGrupo, so the order here must follow
// the group constants.
const char* const kEtiquetas[kGrupos] = {"Total Agrupador ", "Total Género ", "Total Proveedor ", "Total Linea ",
                                         "Total SubLinea ", "Total SubSubLinea ", "Total SubSubSubLinea "};

// Turns the sorted rows into printed lines, keeping the sums of the open groups, of the current
// warehouse and of the whole report. Call Fila for each row, then Termina once, then Excedido.
class ImpresionExistencias {
public:
    // Without costs the two money columns are missing, so the narrower layout is pushed 15 blanks
    // to the right; Encabezados applies the same margin, and the two must stay equal.
    ImpresionExistencias(const FiltroStock& f, bool conCosto, const NombresGrupo& nombres)
        : conCosto_(conCosto), margen_(conCosto ? QString() : QString(15, QLatin1Char(' '))), nombres_(nombres),
          cortes_(ModoGrupoDe(f), {true, EmpresaUsaNivel(2), EmpresaUsaNivel(3), EmpresaUsaNivel(4)})
    {
    }

    // The order matters: a warehouse change closes the old totals first, then the group breaks
    // print, and then the product line is printed and added, so a row never counts in a total that
    // belongs to the rows before it.
    void Fila(const FilaExistencia& f)
    {
        if (almacen_ == 0) {
            almacen_ = f.almacen;
            if (const auto n = nombres_.Almacen(almacen_)) EncabezadoAlmacen(*n);
        }
        // A row with warehouse 0 does not count as a change and stays under the current heading.
        if (f.almacen != 0 && f.almacen != almacen_) {
            // Forgetting the last code lets the same product print again as the first line of the
            // new warehouse.
            ultimo_.clear();
            almacen_ = f.almacen;
            if (const auto n = nombres_.Almacen(almacen_)) {
                // The row is passed so that cortes_ takes its keys for these two groups before
                // Evalua compares them below.
                Subtotal(GNivel2, &f);
                Subtotal(GNivel1, &f);
                gImpresora.AvanzaLineas(1);
                LineaTotal(QStringLiteral("TOTAL ALMACEN"), totalAlmacen_);
                gImpresora.AvanzaLineas(2);
                totalAlmacen_ = {};
                EncabezadoAlmacen(*n);
            }
        }
        const CortesGrupo::Cambio c = cortes_.Evalua(f);
        // Subtotals of the closed groups come before the new headings, so they print below their
        // own products.
        for (int g : c.cierres) Subtotal(g, nullptr);
        for (int g : c.aperturas) Encabezado(g, f);
        // A row that repeats the previous code adds no line, no sum and no count. The test comes
        // after the group breaks, so a heading due on such a row still prints.
        if (f.codigo == ultimo_) return;
        ultimo_ = f.codigo;
        // The line amount is rounded before it is added, so totals match the printed lines: 3
        // units at 1.2345 give 3.7035, printed as 3.70, and two such lines total 7.40, not 7.41.
        std::optional<Moneda> importe = Moneda::Producto(f.costo, f.existencia);
        if (importe) importe = Redondea2Moneda(*importe);
        else if (conCosto_) excedido_ = true;  // without costs no amount is printed to leave blank
        // Both pictures are 10 characters wide, so whole and fractional quantities share the
        // column.
        const QString cantidad = EsEntero(f.existencia) ? QStringLiteral("##,###,##0") : QStringLiteral("##,##0.000");
        // The first two positions stay blank, which puts the code at column 3, the unit at 76, the
        // sub-line at 84 and the quantity at 92, where Encabezados places their titles.
        QString plantilla = margen_ + CampoTexto(2) + CampoTexto(73) + CampoTexto(8) + CampoTexto(7) + QLatin1Char(' ') + cantidad;
        QVariantList valores{QString(), f.codigo.trimmed() + QLatin1Char(' ') + f.descripcion, f.unidad.trimmed(),
                             QString::number(f.sublinea), f.existencia.Texto()};
        if (conCosto_) {
            // The leading blanks make both cost pictures 15 wide, so the amount column does not
            // move with the company's decimals.
            plantilla += Parametros().PAR_DecimalesRedondeo == 4 ? QStringLiteral(" #,###,##0.0000")
                                                                 : QStringLiteral("   #,###,##0.00");
            plantilla += QLatin1Char(' ') + ImagenTotalStock(importe, QStringLiteral("###,###,##0.00"));
            valores << f.costo.Texto() << TextoTotalStock(importe);
        }
        gImpresora.ImprimeFormato(plantilla, valores);
        // The row is added to all the groups, whether or not the chosen grouping uses them; a
        // group shows a total when Subtotal is called for it.
        for (Acumulado& a : acumulados_) a.Suma(f.existencia, importe);
        general_.Suma(f.existencia, importe);
        totalAlmacen_.Suma(f.existencia, importe);
        ++productos_;
    }

    void Termina()
    {
        for (int g : cortes_.Finales()) Subtotal(g, nullptr);
        // A quantity that adds up to 0, such as 5 and -5, prints no closing totals. An unknown sum
        // differs from 0 here, so its totals do print, blank.
        if (general_.cantidad.Valor() != Moneda()) {
            // If Finales has already closed one of these, its sums are back at 0 and nothing
            // prints twice.
            Subtotal(GNivel2, nullptr);
            Subtotal(GNivel1, nullptr);
            gImpresora.AvanzaLineas(1);
            LineaTotal(QStringLiteral("TOTAL ALMACEN"), totalAlmacen_);
            gImpresora.AvanzaLineas(2);
            Regla();
            LineaTotal(QStringLiteral("Total General "), general_);
        }
        gImpresora.ImprimeLinea(QStringLiteral(" "));
        gImpresora.ImprimeLinea(QStringLiteral(" "));
        gImpresora.ImprimeLinea(margen_ + QStringLiteral("Productos : ") + QString::number(productos_));
    }
    // Whether a figure was left blank because it did not fit the money type.
    bool Excedido() const { return excedido_; }

private:
    void EncabezadoAlmacen(const QString& nombre)
    {
        gImpresora.ModoImpresion(11);
        gImpresora.ImprimeFormato(QStringLiteral("ALMACEN:###0  ---  ") + CampoTexto(68), almacen_, nombre);
        gImpresora.ModoImpresion(12);
    }
    void Encabezado(int g, const FilaExistencia& f)
    {
        if (g == GNivel2) gImpresora.AvanzaLineas(1);
        gImpresora.ImprimeLinea(margen_ + QString(kSangriaGrupo[g], QLatin1Char(' ')) + nombres_.Texto(g, f));
        gImpresora.AvanzaLineas(1);
    }
    void Regla()
    {
        // After 91 blanks the 10 signs cover columns 92 to 101, under the quantities.
        QString r = margen_ + QString(91, QLatin1Char(' ')) + QString(10, QLatin1Char('='));
        if (conCosto_) r += QString(14, QLatin1Char(' ')) + QString(14, QLatin1Char('='));
        gImpresora.ImprimeLinea(r);
    }
    void LineaTotal(const QString& etiqueta, const Acumulado& a)
    {
        // The fields before the quantity take 44 + 31 + 15 = 90 positions and its picture 11, so
        // it ends at column 101 like the quantity of a product line.
        const std::optional<Moneda> cantidad = a.cantidad.Valor(), importe = a.importe.Valor();
        QString plantilla = margen_ + QString(44, QLatin1Char(' ')) + CampoTexto(31) + QString(15, QLatin1Char(' ')) +
                            ImagenTotalStock(cantidad, !cantidad || EsEntero(*cantidad) ? QStringLiteral("###,###,##0")
                                                                                         : QStringLiteral("###,##0.000"));
        QVariantList valores{etiqueta, TextoTotalStock(cantidad)};
        if (!cantidad) excedido_ = true;
        if (conCosto_) {
            plantilla += QString(14, QLatin1Char(' ')) + ImagenTotalStock(importe, QStringLiteral("###,###,##0.00"));
            valores << TextoTotalStock(importe);
            // An unknown amount sets the flag only when costs print, since otherwise no figure was
            // left blank.
            if (!importe) excedido_ = true;
        }
        gImpresora.ImprimeFormato(plantilla, valores);
    }
    // The subtotal of a group when its quantity is not 0; the group starts again (with the
    // row's key, when one is given).
    void Subtotal(int g, const FilaExistencia* f)
    {
        Acumulado& a = acumulados_[size_t(g)];
        // An empty optional differs from Moneda(), so a group whose quantity is past the money
        // type still prints its line, blank.
        if (a.cantidad.Valor() != Moneda()) {
            Regla();
            LineaTotal(QString::fromUtf8(kEtiquetas[g]), a);
        }
        // The reset is done even when nothing printed, so an amount left with a quantity of 0 does
        // not pass to the next group.
        a = {};
        if (f) cortes_.Toma(g, *f);
    }

    bool conCosto_;
    QString margen_;
    // Held by reference: the names must outlive this object.
    const NombresGrupo& nombres_;
    CortesGrupo cortes_;
    // 0 until a row brings a warehouse.
    int almacen_ = 0;
    QString ultimo_;
    std::array<Acumulado, kGrupos> acumulados_{};
    Acumulado general_, totalAlmacen_;
    // Counts printed lines, so a product found in two warehouses counts twice.
    long productos_ = 0;
    bool excedido_ = false;
};

// The running headers: the warehouse line and the columns.
QStringList Encabezados(const FiltroStock& f, const NombresGrupo& nombres, bool conCosto)
{
    QString almacen;
    const QString campo = f.almacen.trimmed();
    bool numero = false;
    // A field such as "3" converts and shows that warehouse's name; "1-5" does not and is shown as
    // typed, as a range. A number without a name leaves the line blank.
    const int clave = campo.toInt(&numero);
    if (numero) {
        if (const auto n = nombres.Almacen(clave))
            almacen = QStringLiteral("ALMACEN:%1, OBRA:%2").arg(clave).arg(*n);
    } else {
        almacen = QStringLiteral("RANGO DE ALMACENES: ") + campo;
    }
    const QString margen = conCosto ? QString() : QString(15, QLatin1Char(' '));
    // 35 + 17 + 36 = 88 characters, which from column 3 reach column 90, the end of the sub-line
    // field.
    const QString guiones = QString(35, QLatin1Char('-')) + QStringLiteral(" P R O D U C T O ") + QString(36, QLatin1Char('-'));
    std::vector<std::pair<int, QString>> columnas{{3, QStringLiteral("Código")},
                                                  {13, QStringLiteral("D e s c r i p c i ó n")},
                                                  {76, QStringLiteral("Unidad")},
                                                  {84, QStringLiteral("Partida")},
                                                  {92, QStringLiteral("Existencia")}};
    std::vector<std::pair<int, QString>> rayas{{3, guiones}};
    if (conCosto) {
        columnas.insert(columnas.end(), {{106, QStringLiteral("Promedio")}, {123, QStringLiteral("Total")}});
        rayas.push_back({108, QStringLiteral("Costo")});
    }
    return {QString(40, QLatin1Char(' ')) + almacen, margen + EnColumnas(rayas), margen + EnColumnas(columnas),
            margen + QString(conCosto ? 135 : 102, QLatin1Char('-'))};
}

}  // namespace

ResultadoReporteStock ImprimeReporteInventarios(const ContextoSesion& ctx, FiltroStock& f, const QDate& fecha, Valuacion valuacion)
{
    if (!RevisaAlmacenes(f)) return ResultadoReporteStock::Rechazado;
    // Remembered because the long product list ticks all three boxes for the query, and f belongs
    // to the caller.
    const bool sinExistencia = f.existencia[SinExistencia];
    if (f.listas[Producto].size() > 2) f.existencia = {true, true, true};
    const auto filas = ConsultaExistencias(ctx, f, fecha);
    // Put back before the result is checked, so a failed query restores it too.
    f.existencia[SinExistencia] = sinExistencia;
    if (!filas) return ResultadoReporteStock::Fallo;
    if (filas->empty()) {
        Mensaje(kSinRegistrosStock, Icono::Informacion, kTituloReporteInventarios);
        return ResultadoReporteStock::SinRegistros;
    }
    // The names are read before the document starts, so a failure here leaves no print job open.
    NombresGrupo nombres;
    if (!nombres.Lee(ctx.empresa, ModoGrupoDe(f), true)) return ResultadoReporteStock::Fallo;

    const bool conCosto = valuacion != Valuacion::SinCosto;
    IniciaDocumentoStock(QStringLiteral("Relación de Existencias al ") + TextoRangoFechas(fecha, QDate()),
                         Encabezados(f, nombres, conCosto));
    ImpresionExistencias impresion(f, conCosto, nombres);
    for (const FilaExistencia& fila : *filas) impresion.Fila(fila);
    impresion.Termina();
    const bool impreso = gImpresora.TerminaDocumento();
    // Asked after Termina, because the closing totals can also set the flag.
    if (impresion.Excedido()) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, kTituloReporteInventarios);
    return impreso ? ResultadoReporteStock::Impreso : ResultadoReporteStock::Fallo;
}

}  // namespace provexa::inventario
