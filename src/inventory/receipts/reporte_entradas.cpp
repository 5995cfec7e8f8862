/*
 * Prints the report of purchase receipts. The user's filter is checked and turned into a
 * parameterised SQL condition, the detail lines are read whole into memory in the order asked, and
 * one pass over them prints each line, closes a group whenever its key changes and gathers the
 * sums for the two closing summaries. The pass relies on the sort of the query, since it compares
 * a line only with the one before. All reading is done before the print document is started, so a
 * failed query leaves no half-made printout. The amounts are summed exactly, and a total that
 * cannot be held is printed blank and told at the end.
 */
#include "inventory/receipts/reporte_entradas.h"

#include <QDateTime>
#include <QRegularExpression>
#include <map>
#include <vector>

#include "budget/cabeza_reportes.h"
#include "catalogs/impresion_comun.h"
#include "core/basedatos.h"
#include "core/consultas_empresa.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "inventory/receipts/entrada_compra.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::entradas {

QString textos::ListaNoNumerica(const QString& campo, const QString& item)
{
    // Both values go in one arg call, which replaces the two markers in a single pass: a percent
    // sign typed by the user is not taken for a marker.
    return QStringLiteral("El campo \"%1\" contiene \"%2\", que no es un número ni un rango, verifique...")
        .arg(campo, item.trimmed());
}

QString textos::FechaRequerida(const QString& campo)
{
    return QStringLiteral("La fecha \"%1\" es dato requerido.  Favor de verificar su captura...").arg(campo);
}

namespace {

const QString kTituloError = QStringLiteral("ERROR");

// One detail line of a receipt, with the receipt's own data repeated on each of its lines.
// `agrupa` is empty when the product has no grouping key or is not found in the catalogue.
struct LineaReporte {
    int32_t folio = 0;
    QDate fecha;
    int32_t proveedor = 0;
    QString nombreProveedor;
    int32_t orden = 0;
    QString referencia, observaciones, factura;
    QString codigo, descripcion;
    Moneda cantidad, costo, subtotal, iva, total;
    QString marca;
    std::optional<int32_t> agrupa;  // the product's line or grouper
};

// The totals of a group, of the whole report and of a summary entry, summed exactly: a sum that
// leaves the money type has no amount (printed blank), never one short of a line.
struct Acumulado {
    int renglones = 0;
    TotalExacto cantidad, subtotal, iva;
    void Suma(const LineaReporte& l)
    {
        ++renglones;
        cantidad.Agrega(l.cantidad);
        subtotal.Agrega(l.subtotal);
        iva.Agrega(l.iva);
    }
    // Derived from the summed subtotal and tax, not from the lines' own totals. There is no amount
    // when either sum has none or when adding the two does not fit.
    std::optional<Moneda> Total() const
    {
        return subtotal.Valor() && iva.Valor() ? Moneda::Suma(*subtotal.Valor(), *iva.Valor()) : std::nullopt;
    }
    bool Caben() const { return cantidad.Valor() && Total(); }
};

// Adds an amount field to a line's template and its value: the picture with the exact amount, or
// a blank field as wide when the sum has no amount.
void AgregaImporte(QString& plantilla, QVariantList& valores, const std::optional<Moneda>& m, const QString& imagen)
{
    if (m) {
        plantilla += imagen;
        valores << m->Texto();
    } else {
        // The blank field takes the width of the picture it replaces, so the columns after it do
        // not shift; an empty value still goes in because values are matched to fields by
        // position.
        plantilla += CampoTexto(int(imagen.size()));
        valores << QString();
    }
}

bool FraccionMayor(Moneda m)
{
    // The remainder is in ten-thousandths and counts as a fraction above 0.0010: 2.5 leaves 5000
    // and is one, 3.0010 leaves 10 and is not. A negative amount leaves a negative remainder,
    // hence the change of sign.
    const int64_t resto = m.Diezmilesimos() % 10000;
    return (resto < 0 ? -resto : resto) > 10;
}

QString MarcaEstatus(const QString& estatus)
{
    // Any status other than B or A, a blank one included, is shown as not processed.
    const QString e = estatus.trimmed().toUpper();
    return e == QLatin1String("B") ? QStringLiteral("BJ") : e == QLatin1String("A") ? QStringLiteral("PR") : QStringLiteral("SP");
}

// These 65 columns put the quantity of a total, 11 wide, at columns 66 to 76, ending where the
// quantity of a detail line ends. The count of records in the next template ends at column 76 too.
const QString kEtiquetaGrupo = QString(34, QLatin1Char(' ')) + CampoTexto(30) + QLatin1Char(' ');
const QString kPlantillaRegistros =
    QString(34, QLatin1Char(' ')) + CampoTexto(30) + QStringLiteral("     ###,###") + QString(48, QLatin1Char(' '));
const QString kPlantillaDocumento = QString(10, QLatin1Char(' ')) + CampoTexto(117);

QString PlantillaLinea(bool fraccion, bool cuatroDecimales)
{
    // Both layouts take 66 columns: 7+1+6+1+15+3+33 with code and description apart, 7+1+6+2+50
    // with them joined in one field. The caller must supply one value more for the first.
    const QString inicio = CampoTexto(7) + QLatin1Char(' ') + CampoTexto(6) +
                           (fraccion ? QLatin1Char(' ') + CampoTexto(15) + QStringLiteral("   ") + CampoTexto(33)
                                     : QStringLiteral("  ") + CampoTexto(50));
    // The two quantity pictures are 10 wide and the two cost pictures 13, so the amounts that
    // follow fall in the same columns whichever is chosen. Changing one width means changing its
    // pair and the spacing in Reporte::Totales.
    return inicio + (fraccion ? QStringLiteral(" #,##0.000") : QStringLiteral(" #,###,##0")) +
           (cuatroDecimales ? QStringLiteral(" ###,##0.0000") : QStringLiteral("   ###,##0.00")) +
           QStringLiteral(" #,###,##0.00 ###,##0.00 ##,###,##0.00 ") + CampoTexto(2);
}

QString ColumnaOrden(OrdenReporteEntradas o)
{
    // The leading column gathers the lines of a group, which Reporte::Imprime needs: for supplier,
    // folio, date and product code it is the very value that Llave compares. The other columns
    // settle the order inside the group.
    switch (o) {
        case OrdenReporteEntradas::Proveedor: return QStringLiteral(" ORDER BY V.PRO_Clave,V.CEC_Fecha,V.CEC_Folio,V.PRD_Codigo");
        case OrdenReporteEntradas::Folio: return QStringLiteral(" ORDER BY V.CEC_Folio,V.PRD_Codigo,V.CEC_Fecha,V.PRO_Clave");
        case OrdenReporteEntradas::Fecha: return QStringLiteral(" ORDER BY V.CEC_Fecha,V.CEC_Folio,V.PRD_Codigo");
        case OrdenReporteEntradas::CodigoProducto: return QStringLiteral(" ORDER BY V.PRD_Codigo,V.CEC_Folio,V.PRO_Clave");
        case OrdenReporteEntradas::NombreProducto:
            return QStringLiteral(" ORDER BY V.PRD_Descripcion,V.CEC_Folio,V.PRO_Clave");
    }
    return {};
}

// Reads every line that meets the condition. No value means that the query failed; an empty vector
// means that it ran and found nothing, and the caller answers the two differently.
std::optional<std::vector<LineaReporte>> LeeLineas(const ConexionRef& con, const CondicionSQL& where,
                                                   OrdenReporteEntradas orden, bool agrupador)
{
    // The grouping key of each product and the receipt's first invoice come with the lines.
    const QString sql =
        QStringLiteral("SELECT V.*, P.%1 AS ClaveAgrupa, F.PrimeraFactura FROM INV_VW_DetalleEntradaCompra V "
                       "LEFT JOIN GEN_Producto P ON P.PRD_Codigo = V.PRD_Codigo "
                       "LEFT JOIN (SELECT CXP_Folio, MIN(CXP_Factura) AS PrimeraFactura FROM CXP_DetalleFacturas "
                       "WHERE CXP_Tipo = 1 GROUP BY CXP_Folio) F ON F.CXP_Folio = V.CEC_Folio WHERE ")
            .arg(agrupador ? QStringLiteral("AGP_Clave") : QStringLiteral("LIN_Clave")) +
        where.texto + ColumnaOrden(orden);
    const RecordsetRef rs = con->Ejecuta(sql, where.valores);
    if (!rs) return std::nullopt;
    std::vector<LineaReporte> lineas;
    const auto texto = [&rs](const char* c) { return NuloATexto(rs->Campo(QString::fromLatin1(c))); };
    const auto monto = [&rs](const char* c) { return LeeMoneda(rs->Campo(QString::fromLatin1(c))); };
    for (; !rs->EOF_(); rs->MoveNext()) {
        LineaReporte l;
        l.folio = NuloALargo(rs->Campo(QStringLiteral("CEC_Folio")));
        l.fecha = NuloAFecha(rs->Campo(QStringLiteral("CEC_Fecha")));
        l.proveedor = NuloALargo(rs->Campo(QStringLiteral("PRO_Clave")));
        l.nombreProveedor = texto("PRO_Nombre");
        l.orden = NuloALargo(rs->Campo(QStringLiteral("COC_Folio")));
        l.referencia = texto("CEC_Referencia");
        l.observaciones = texto("CEC_ObservacionesAdic");
        l.factura = texto("PrimeraFactura");
        l.codigo = texto("PRD_Codigo");
        l.descripcion = texto("PRD_Descripcion");
        l.cantidad = monto("DEC_Cantidad");
        l.costo = monto("DEC_CostoUnitario");
        l.subtotal = monto("DEC_Subtotal");
        l.iva = monto("DEC_Impuesto1");
        l.total = monto("DEC_Total");
        l.marca = MarcaEstatus(texto("CEC_Estatus"));
        // A null key leaves `agrupa` empty instead of passing for a key: the line then stays out
        // of the summary by line or grouper, but still counts in the supplier summary and the
        // general total.
        if (const QVariant a = rs->Campo(QStringLiteral("ClaveAgrupa")); !a.isNull()) l.agrupa = NuloALargo(a);
        lineas.push_back(std::move(l));
    }
    return lineas;
}

// The names of the lines (or groupers): one read.
std::optional<std::map<int32_t, QString>> LeeNombresAgrupa(const ConexionRef& con, bool agrupador)
{
    // Both queries rename their columns to Clave and Nombre, so one loop serves either table.
    const RecordsetRef rs =
        con->Ejecuta(agrupador ? QStringLiteral("SELECT AGP_CLAVE AS Clave, AGP_Descripcion AS Nombre FROM GEN_AgrupadorProducto")
                               : QStringLiteral("SELECT LIN_CLAVE AS Clave, LIN_Descripcion AS Nombre FROM GEN_LINEA"));
    if (!rs) return std::nullopt;
    std::map<int32_t, QString> nombres;
    for (; !rs->EOF_(); rs->MoveNext())
        nombres[NuloALargo(rs->Campo(QStringLiteral("Clave")))] = NuloATexto(rs->Campo(QStringLiteral("Nombre")));
    return nombres;
}

// Prints the body of the report on gImpresora, whose document must already be started and is ended
// by the caller. An object serves for one printout: the general total and the summary maps are
// never reset. Read excedidos_ after Imprime.
class Reporte {
public:
    Reporte(const FiltroReporteEntradas& f, bool agrupador, std::map<int32_t, QString> nombres)
        : orden_(f.orden), agrupador_(agrupador), nombres_(std::move(nombres)),
          cuatro_(Parametros().PAR_DecimalesRedondeo == 4)
    {
    }

    // Prints everything from the lines in sorted order. With folios 12, 12, 15 the third line
    // finds a new key: the total of the two lines of 12 comes out, then the heading of 15, then
    // the line itself.
    void Imprime(const std::vector<LineaReporte>& lineas)
    {
        const bool conDocumento = orden_ == OrdenReporteEntradas::Proveedor || orden_ == OrdenReporteEntradas::Folio;
        for (size_t i = 0; i < lineas.size(); ++i) {
            const LineaReporte& l = lineas[i];
            if (i == 0) {
                if (conDocumento) Documento(l);
            } else if (Llave(l) != Llave(lineas[i - 1])) {
                // The finished group is totalled, and its sums cleared, before the new heading is
                // printed and before this line is added; in another order the line would be
                // counted in the wrong group.
                TotalGrupo();
                if (conDocumento) Documento(l);
            }
            if (l.agrupa) porAgrupa_[*l.agrupa].Suma(l);
            porProveedor_[l.proveedor].Suma(l);
            // Filled for the same keys as porProveedor_, so the supplier summary finds a name for
            // each of its entries.
            nombresProveedor_[l.proveedor] = l.nombreProveedor;
            Linea(l);
            grupo_.Suma(l);
            general_.Suma(l);
        }
        // The last group has no following line to close it, so it is closed here.
        TotalGrupo();
        TotalGeneral();
        ResumenAgrupa();
        ResumenProveedores();
    }

private:
    // The value whose change ends a group. A QVariant lets numbers, dates and text be compared
    // alike; both product orders fall to the default and group by code.
    QVariant Llave(const LineaReporte& l) const
    {
        switch (orden_) {
            case OrdenReporteEntradas::Proveedor: return l.proveedor;
            case OrdenReporteEntradas::Folio: return l.folio;
            case OrdenReporteEntradas::Fecha: return l.fecha;
            default: return l.codigo;
        }
    }
    QString EtiquetaGrupo() const
    {
        switch (orden_) {
            case OrdenReporteEntradas::Proveedor: return QStringLiteral("Total Proveedor : ");
            case OrdenReporteEntradas::Folio: return QStringLiteral("Total Documento : ");
            case OrdenReporteEntradas::Fecha: return QStringLiteral("Total Fecha : ");
            default: return QStringLiteral("Total Producto : ");
        }
    }

    void Linea(const LineaReporte& l)
    {
        const QString fecha = catalogos::FechaDiaMesAnio(l.fecha).left(6);
        QVariantList v{l.folio, fecha};
        // The size of the quantity picks the layout and the number of values together: 2.5 prints
        // code and description as two fields, 3 prints them joined in one.
        const bool fraccion = FraccionMayor(l.cantidad);
        if (fraccion) v << l.codigo.trimmed() << l.descripcion;
        else v << l.codigo.trimmed() + QLatin1Char(' ') + l.descripcion;
        v << l.cantidad.Texto() << l.costo.Texto() << l.subtotal.Texto() << l.iva.Texto() << l.total.Texto() << l.marca;
        gImpresora.ImprimeFormato(PlantillaLinea(fraccion, cuatro_), v);
    }

    void Totales(const QString& etiqueta, const Acumulado& a)
    {
        // Once set the mark stays set, whatever later totals hold.
        excedidos_ = excedidos_ || !a.Caben();
        QString plantilla = kEtiquetaGrupo;
        QVariantList v{etiqueta};
        const std::optional<Moneda> cantidad = a.cantidad.Valor();
        AgregaImporte(plantilla, v, cantidad,
                      cantidad && FraccionMayor(*cantidad) ? QStringLiteral("###,##0.000") : QStringLiteral("###,###,##0"));
        // These blanks cover the unit cost column, which has no total: the subtotal then ends at
        // column 102, the tax at 113 and the total at 127, as in PlantillaLinea.
        plantilla += QString(13, QLatin1Char(' '));
        AgregaImporte(plantilla, v, a.subtotal.Valor(), QStringLiteral("##,###,##0.00"));
        plantilla += QLatin1Char(' ');
        AgregaImporte(plantilla, v, a.iva.Valor(), QStringLiteral("###,##0.00"));
        plantilla += QLatin1Char(' ');
        AgregaImporte(plantilla, v, a.Total(), QStringLiteral("##,###,##0.00"));
        gImpresora.ImprimeFormato(plantilla, v);
    }

    void TotalGrupo()
    {
        // A group of one line gets no total, as it would only repeat that line. The sums are
        // cleared in either case, or the line would carry over into the next group.
        if (grupo_.renglones > 1) {
            gImpresora.AvanzaLineas();
            Totales(EtiquetaGrupo(), grupo_);
            gImpresora.AvanzaLineas();
        }
        grupo_ = {};
    }

    // Heading of a group, printed for the supplier and folio orders only. In folio order it adds
    // the purchase order and, after the slash, the first invoice when invoices are captured and
    // there is one, else the reference.
    void Documento(const LineaReporte& l)
    {
        QString extra;
        if (orden_ == OrdenReporteEntradas::Folio)
            extra = QStringLiteral("      Ord.Compra/Refer.: ") + QString::number(l.orden) + QLatin1Char('/') +
                    (Parametros().PAR_CapturaFacturas && !l.factura.isEmpty() ? l.factura : l.referencia);
        gImpresora.AvanzaLineas();
        gImpresora.ImprimeFormato(kPlantillaDocumento,
                                  QString::number(l.proveedor) + QLatin1Char(' ') + l.nombreProveedor.trimmed() + extra);
        if (!l.observaciones.isEmpty())
            gImpresora.ImprimeFormato(kPlantillaDocumento, QStringLiteral("Observaciones:  ") + l.observaciones);
        gImpresora.AvanzaLineas();
    }

    void TotalGeneral()
    {
        gImpresora.AvanzaLineas();
        Totales(QStringLiteral("TOTAL GENERAL :"), general_);
        gImpresora.AvanzaLineas();
        // Counts detail lines, not receipts: a receipt with three products adds three.
        gImpresora.ImprimeFormato(kPlantillaRegistros, QStringLiteral("TOTAL REGISTROS :"), general_.renglones);
        gImpresora.AvanzaLineas();
        gImpresora.ImprimeLinea(QStringLiteral("          ULTIMA COLUMNA... PR = PROCESADA."));
        gImpresora.ImprimeLinea(QStringLiteral("                            SP = SIN PROCESAR."));
        gImpresora.ImprimeLinea(QStringLiteral("                            BJ = BAJA."));
    }

    // The subtotal, tax and total columns of a summary line after `plantilla`, then the margin.
    void ImprimeImportesResumen(QString plantilla, QVariantList v, const std::optional<Moneda>& subtotal,
                                const std::optional<Moneda>& iva, const std::optional<Moneda>& total, int relleno)
    {
        excedidos_ = excedidos_ || !subtotal || !iva || !total;
        const QString imagen = QStringLiteral("##,###,###.#0");
        AgregaImporte(plantilla, v, subtotal, imagen);
        plantilla += QLatin1Char(' ');
        AgregaImporte(plantilla, v, iva, imagen);
        plantilla += QLatin1Char(' ');
        AgregaImporte(plantilla, v, total, imagen);
        gImpresora.ImprimeFormato(plantilla + QString(relleno, QLatin1Char(' ')), v);
    }

    // A summary: its title, heading and rule, then one line per key with a subtotal, and the sums.
    template <typename Nombre>
    void Resumen(const QString& titulo, const QString& encabezado, int raya, int relleno, const QString& plantilla,
                 int sangriaSumas, const std::map<int32_t, Acumulado>& entradas, Nombre nombre)
    {
        const QString blancos(relleno, QLatin1Char(' '));
        gImpresora.AvanzaLineas(2);
        gImpresora.ModoImpresion(11);
        gImpresora.ImprimeLinea(titulo + QString(48, QLatin1Char(' ')));
        gImpresora.ModoImpresion(12);
        gImpresora.AvanzaLineas();
        gImpresora.ImprimeLinea(encabezado + blancos);
        gImpresora.ImprimeLinea(QString(raya, QLatin1Char('-')) + blancos);
        Acumulado suma;
        // The map gives the keys in ascending order, whatever order the report was asked in.
        for (const auto& [clave, a] : entradas) {
            // A subtotal without an amount is no small one: it is printed, blank.
            if (a.subtotal.Valor() && *a.subtotal.Valor() <= Moneda::DeDiezmilesimos(10)) continue;
            ImprimeImportesResumen(plantilla, {clave, nombre(clave)}, a.subtotal.Valor(), a.iva.Valor(), a.Total(),
                                   relleno);
            // Subtotal and tax are enough, since Total() is worked out from them; the quantity
            // stays at zero and is not printed in a summary.
            suma.subtotal.Agrega(a.subtotal.Valor());
            suma.iva.Agrega(a.iva.Valor());
        }
        gImpresora.AvanzaLineas();
        // The indent stands in for the key and name columns and must equal the width of
        // `plantilla`: 7+29+1 = 37 by line or grouper, 8+49+1 = 58 by supplier. The three amounts
        // and their two blanks add 41, which gives the rules of 78 and 99 dashes.
        ImprimeImportesResumen(QString(sangriaSumas, QLatin1Char(' ')), {}, suma.subtotal.Valor(), suma.iva.Valor(),
                               suma.Total(), relleno);
    }

    // Lines without a grouping key are not here, so these sums can be lower than the general
    // total. A key that has no name in the catalogue is still printed, with a fixed text in place
    // of the name.
    void ResumenAgrupa()
    {
        // Keys of up to four digits fit the key column (it takes the blank after it).
        Resumen(agrupador_ ? QStringLiteral("R E S U M E N   P O R   A G R U P A D O R")
                           : QStringLiteral("R E S U M E N   P O R   L I N E A"),
                QStringLiteral("        N o m b r e                       SubTOTAL      Impuesto     T O T A L"), 78, 30,
                QStringLiteral(" ####  ") + CampoTexto(29) + QLatin1Char(' '), 37, porAgrupa_,
                [this](int32_t clave) {
                    const auto n = nombres_.find(clave);
                    return n == nombres_.end() ? textos::kNoExiste : n->second;
                });
    }

    void ResumenProveedores()
    {
        // Keys of up to five digits fit the key column (it takes the blank after it).
        Resumen(QStringLiteral("R E S U M E N   P O R   P R O V E E D O R"),
                QStringLiteral("Prov.          N o m b r e                                     SubTOTAL      Impuesto     "
                               "T O T A L"),
                99, 20, QStringLiteral(" #####  ") + CampoTexto(49) + QLatin1Char(' '), 58, porProveedor_, [this](int32_t clave) { return nombresProveedor_[clave]; });
    }

    OrdenReporteEntradas orden_;
    bool agrupador_;
    std::map<int32_t, QString> nombres_;
    bool cuatro_;
    // grupo_ starts again at each change of key; general_ runs through the whole report.
    Acumulado grupo_, general_;
    std::map<int32_t, Acumulado> porAgrupa_, porProveedor_;
    std::map<int32_t, QString> nombresProveedor_;

public:
    bool excedidos_ = false;  // a total was printed blank: told once the printout is out
};

}  // namespace

// Gives back the first item of a comma-separated list that is neither a number nor a range, or
// nothing when the list is good. "12, 5 - 9" passes; "3,,4" fails with an empty item, which is
// still a value for the caller to test. A blank list passes. Only the form is checked, not whether
// a range runs upwards.
std::optional<QString> ItemNoNumerico(const QString& lista)
{
    static const QRegularExpression kItem(QStringLiteral("^\\s*\\d+\\s*(-\\s*\\d+\\s*)?$"));
    if (lista.trimmed().isEmpty()) return std::nullopt;
    for (const QString& item : lista.split(QLatin1Char(',')))
        if (!kItem.match(item).hasMatch()) return item;
    return std::nullopt;
}

// Checks the filter and builds the condition, or tells the user and returns nothing at the first
// fault, with `f` untouched. On success the lists in `f` are replaced by what CondicionLista
// returns, so a caller that shows them later shows that form.
std::optional<CondicionSQL> CondicionReporteEntradas(int empresa, FiltroReporteEntradas& f)
{
    if (!f.inicial.isValid()) {
        Mensaje(textos::FechaRequerida(QStringLiteral("del")), Icono::Critico, kTituloError);
        return std::nullopt;
    }
    if (!f.final_.isValid()) {
        Mensaje(textos::FechaRequerida(QStringLiteral("Al")), Icono::Critico, kTituloError);
        return std::nullopt;
    }
    struct Numerica {
        QString* lista;
        const char* campo;
    };
    // Product codes are not in this check because they may hold letters. The names are converted
    // from UTF-8 for the accent in the last one.
    for (const Numerica& n : {Numerica{&f.folios, "Folio Entrada"}, Numerica{&f.proveedores, "Proveedor"},
                              Numerica{&f.almacenes, "Almacén"}})
        if (const std::optional<QString> item = ItemNoNumerico(*n.lista)) {
            Mensaje(textos::ListaNoNumerica(QString::fromUtf8(n.campo), *item), Icono::Critico, kTituloError);
            return std::nullopt;
        }
    // Each condition brings its text and its values together, which keeps the question marks and
    // the bound values in the same order.
    CondicionSQL w(QStringLiteral("V.EMP_Clave = ? AND V.CEC_ForClave = ?"), {empresa, kForClaveEntrada});
    f.folios = CondicionLista(w, QStringLiteral("V.CEC_Folio"), f.folios, false);
    // The upper limit is the last second of the final day, so a receipt dated that afternoon is
    // included. With the dates reversed the range matches nothing and the report ends as having no
    // records.
    w.Y(CondicionSQL(QStringLiteral("(V.CEC_Fecha BETWEEN ? AND ?)"),
                     {QDateTime(f.inicial, QTime(0, 0)), QDateTime(f.final_, QTime(23, 59, 59))}));
    w.Y(CondicionSQL(QStringLiteral("COALESCE(V.CEC_Estatus, '') = ?"), {f.estatus}));
    f.proveedores = CondicionLista(w, QStringLiteral("V.PRO_Clave"), f.proveedores, false);
    // Product codes are compared in their stored text form.
    f.productos = CondicionLista(w, QStringLiteral("V.PRD_Codigo"), f.productos, true);
    f.almacenes = CondicionLista(w, QStringLiteral("V.ALM_Clave"), f.almacenes, false);
    return w;
}

QString TituloReporteEntradas(OrdenReporteEntradas orden, const QDate& inicial, const QDate& final_)
{
    // Indexed by the numeric value of the order, so the names must follow the sequence of the
    // enumeration.
    static const char* const kPor[] = {"Proveedor", "Folio", "Fecha", "Producto", "Nombre de Producto"};
    return QStringLiteral("Entradas por Compra por ") + QString::fromLatin1(kPor[int(orden)]) + QStringLiteral(" del ") +
           TextoRangoFechas(inicial, final_);
}

// Runs the whole report and tells the caller how it ended: refused by the filter, failed, without
// records or printed. Messages are given here or in CondicionReporteEntradas, except when there is
// no connection or the document cannot be ended, which return a failure with no message of their
// own.
FinReporteEntradas ImprimeReporteEntradas(const ContextoSesion& ctx, FiltroReporteEntradas& f)
{
    const ConexionRef& con = ctx.empresa;
    if (!con) return FinReporteEntradas::Falla;
    const std::optional<CondicionSQL> where = CondicionReporteEntradas(ctx.claveEmpresa, f);
    if (!where) return FinReporteEntradas::Rechazado;
    // Common way out for a failed read: the pointer is restored before the error is handled.
    const auto falla = [&con] {
        catalogos::RestauraPuntero();
        ManejaErrorBD(con);
        return FinReporteEntradas::Falla;
    };
    bool ok = true;
    // A word in the company's name decides whether products are grouped by grouper or by line; the
    // same flag must reach both reads and the Reporte, or keys would be looked up among the wrong
    // names.
    const bool agrupador = NombreEmpresa(con, ctx.claveEmpresa, &ok).contains(QStringLiteral("Nelvaro"));
    if (!ok) return falla();
    const std::optional<std::vector<LineaReporte>> lineas = LeeLineas(con, *where, f.orden, agrupador);
    if (!lineas) return falla();
    if (lineas->empty()) {
        catalogos::RestauraPuntero();
        Mensaje(textos::kSinEntradas, Icono::Critico, textos::kTituloSinEntradas);
        return FinReporteEntradas::SinRegistros;
    }
    std::optional<std::map<int32_t, QString>> nombres = LeeNombresAgrupa(con, agrupador);
    if (!nombres) return falla();

    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(TituloReporteEntradas(f.orden, f.inicial, f.final_));
    gImpresora.AgregaEncabezado(
        QStringLiteral("                ---------------- P R O D U C T O -----------------                Precio              "));
    gImpresora.AgregaEncabezado(QStringLiteral("Folio   Fecha      Código   D e s c r i p c i ó n                   Cantidad  "
                                               "   Unitario     Subtotal      I.V.A        TOTAL"));
    gImpresora.AgregaEncabezado(QString(132, QLatin1Char('-')));
    if (Val(f.almacenes) > 0) {
        gImpresora.AgregaEncabezado(QStringLiteral(" "));
        // The list as CondicionReporteEntradas left it in `f`, not necessarily as it was typed.
        gImpresora.AgregaEncabezado(QStringLiteral("ALMACEN : ") + f.almacenes);
    }
    Reporte reporte(f, agrupador, std::move(*nombres));
    reporte.Imprime(*lineas);
    catalogos::RestauraPuntero();
    // The notice about blank totals comes after this, so it is given only for a document that was
    // ended properly.
    if (!gImpresora.TerminaDocumento()) return FinReporteEntradas::Falla;
    if (reporte.excedidos_) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, textos::kTituloReporte);
    return FinReporteEntradas::Impreso;
}

}  // namespace provexa::entradas
