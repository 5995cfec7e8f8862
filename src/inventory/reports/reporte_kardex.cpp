/*
 * Lists the kardex movements of a date range with the entries and exits of each product.
 * SentenciaKardex builds one statement from the filter, LeeFilasKardex turns its result into
 * FilaKardex records by column position, and ImpresionKardex prints them, closing a product
 * whenever the warehouse, a group or the code changes. The statement's order and its column list
 * are thus a contract with the other two steps. ImprimeKardex drives the sequence and starts the
 * document once the rows and the group names have been read, so failures before that point leave
 * nothing half printed.
 */
#include "inventory/reports/reporte_kardex.h"

#include "catalogs/impresion_comun.h"
#include "catalogs/productos.h"
#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "inventory/reports/grupos_stock.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::inventario {

namespace {

using impresion::CampoTexto;

// One movement with its product. The product part is a FilaExistencia so that CortesGrupo and
// NombresGrupo can take it as they take the rows of the stock reports.
struct FilaKardex {
    FilaExistencia producto;  // the product's keys, as the groupings read them
    QDate fecha;
    int folio = 0;
    int tipo = 0;
    QString observacion, compradoA;
    int destino = 0;
    // Empty when the movement's destination key has no match in the destination table.
    std::optional<QString> nombreDestino;
    Moneda cantidad, importe, existencia, costo;
};

// The movement templates by the company's decimals and whether the existence is whole.
QString PlantillaMovimiento(bool cuatroDecimales, bool entera)
{
    // These fields take 70 positions and each numeric part below takes 65, in total the 135 of the
    // dashed line in the headings. A change to one picture must keep its width in all four
    // variants.
    const QString campos = QStringLiteral("####### ") + CampoTexto(11) + QLatin1Char(' ') + CampoTexto(28) +
                           QLatin1Char(' ') + CampoTexto(21);
    if (cuatroDecimales)
        return campos + (entera ? QStringLiteral("###,###,##0 ####,##0.0000 ##,###,##0.00 ###,###,##0 ####,##0.0000")
                                : QStringLiteral("###,##0.000 ####,##0.0000 ##,###,##0.00 ###,##0.000 ####,##0.0000"));
    return campos + (entera ? QStringLiteral("###,###,##0   ####,##0.00 ##,###,##0.00 ###,###,##0   ####,##0.00")
                            : QStringLiteral("###,###.##0   ####,##0.00 ##,###,##0.00 ###,##0.000   ####,##0.00"));
}

// The statement: the range's kardex rows (of the company and the warehouses chosen) with the
// product's keys, the supplier relation when grouping by it and the destination's name.
CondicionSQL SentenciaKardex(int empresa, FiltroStock& f, const QDate& desde, const QDate& hasta)
{
    const bool porProveedor = ModoGrupoDe(f) == PorProveedor;
    // The supplier list filters through the relation without repeating the movements.
    CondicionSQL where = CondicionListasUnaVez(f, porProveedor);
    CondicionSQL kardex = CondicionAlmacenesKardex(f, empresa);
    // The end is exclusive and one day later, so movements at any hour of the last day count: with
    // hasta on the 31st, one at 23:59 that day is in and one at 00:00 on the 1st is out.
    kardex.Y(CondicionSQL(QStringLiteral("KAR_Fecha >= ? AND KAR_Fecha < ?"),
                          {desde.startOfDay(), hasta.addDays(1).startOfDay()}));

    // LeeFilasKardex reads these columns by number, from 0 to 21; adding, removing or moving one
    // means changing the indexes there.
    QString texto = QStringLiteral(
        "SELECT P.PRD_Codigo, P.PRD_Descripcion, P.AGP_Clave, P.TIP_Clave, P.LIN_Clave, P.SLI_Clave, P.SSL_Clave, "
        "P.SSS_Clave, ");
    // The constant 0 keeps the later columns in their positions when the relation is not joined.
    // With the join, a product without a supplier gets key 0 instead of null.
    texto += porProveedor ? QStringLiteral("COALESCE(PV.PRO_Clave, 0) AS PRO_Clave, ") : QStringLiteral("0 AS PRO_Clave, ");
    texto += QStringLiteral(
        "K.ALM_Clave, K.KAR_Fecha, K.KAR_Folio, K.KAR_Tipo, K.KAR_Observacion, K.KAR_VendidoOCompradoA, K.TOD_Clave, "
        "T.TOD_Descripcion, T.TOD_Clave, K.KAR_Cantidad, K.KAR_Importe, K.KAR_Existencia, K.KAR_Costo "
        "FROM GEN_Producto P INNER JOIN (SELECT * FROM INV_Kardex WHERE ");
    // The date and warehouse conditions go inside the subquery, so they limit the movements before
    // the product is joined.
    texto += kardex.texto + QStringLiteral(") K ON K.PRD_Codigo = P.PRD_Codigo ");
    if (porProveedor) texto += QStringLiteral("LEFT JOIN INV_ProveedorProducto PV ON PV.PRD_Codigo = P.PRD_Codigo ");
    texto += QStringLiteral("LEFT JOIN INV_TipoOrigenDestino T ON T.TOD_Clave = K.TOD_Clave");
    // Values are bound by position: those of the subquery come first because its placeholders
    // appear first in the text.
    QVariantList valores = kardex.valores;
    if (!where.Vacia()) {
        texto += QStringLiteral(" WHERE ") + where.texto;
        valores += where.valores;
    }
    QString orden = ColumnasOrden(f.alfabetico);
    // The collation applies to the ordering alone. When the order does not use the description,
    // the replacement finds nothing and changes nothing.
    orden.replace(QStringLiteral("P.PRD_Descripcion"), QStringLiteral("P.PRD_Descripcion COLLATE ESPANOL"));
    // ImpresionKardex detects changes by comparing neighbouring rows, so warehouse, group and
    // product must come in this order. KAR_Consecutivo comes last, to put the movements of a
    // product in sequence.
    texto += QStringLiteral(" ORDER BY K.ALM_Clave, ") + ColumnasGrupo(ModoGrupoDe(f)) + orden +
             QStringLiteral(", K.KAR_Consecutivo");
    return CondicionSQL(texto, valores);
}

// A failed read returns an empty optional, while a query without rows returns an empty vector; the
// caller answers the two differently.
std::optional<std::vector<FilaKardex>> LeeFilasKardex(const ConexionRef& con, const CondicionSQL& s)
{
    const RecordsetRef rs = LeeConReintento(con, s.texto, s.valores);
    if (!rs) return std::nullopt;
    std::vector<FilaKardex> filas;
    for (; !rs->EOF_(); rs->MoveNext()) {
        FilaKardex k;
        FilaExistencia& p = k.producto;
        p.codigo = NuloATexto(rs->Campo(0));
        p.descripcion = NuloATexto(rs->Campo(1));
        p.agrupador = rs->Campo(2).toInt();
        p.genero = rs->Campo(3).toInt();
        p.linea = rs->Campo(4).toInt();
        p.sublinea = rs->Campo(5).toInt();
        p.subsublinea = rs->Campo(6).toInt();
        p.subsubsublinea = rs->Campo(7).toInt();
        p.proveedor = rs->Campo(8).toInt();
        p.almacen = rs->Campo(9).toInt();
        k.fecha = NuloAFecha(rs->Campo(10));
        k.folio = rs->Campo(11).toInt();
        k.tipo = rs->Campo(12).toInt();
        k.observacion = NuloATexto(rs->Campo(13));
        k.compradoA = NuloATexto(rs->Campo(14));
        k.destino = rs->Campo(15).toInt();
        // The joined key, not the name, tells whether the destination exists, so one with a null
        // name still counts as found.
        if (!rs->Campo(17).isNull()) k.nombreDestino = NuloATexto(rs->Campo(16));
        k.cantidad = LeeMoneda(rs->Campo(18));
        k.importe = LeeMoneda(rs->Campo(19));
        k.existencia = LeeMoneda(rs->Campo(20));
        k.costo = LeeMoneda(rs->Campo(21));
        filas.push_back(std::move(k));
    }
    return filas;
}

// Prints the movements in the order received and keeps the totals of one product at a time. Call
// Fila for each row, then Termina, or the totals of the last product are lost.
class ImpresionKardex {
public:
    ImpresionKardex(int modo, const NombresGrupo& nombres)
        : nombres_(nombres), modo_(modo), niveles_{true, EmpresaUsaNivel(2), EmpresaUsaNivel(3), EmpresaUsaNivel(4)},
          cortes_(modo, niveles_), cuatro_(Parametros().PAR_DecimalesRedondeo == 4)
    {
    }

    void Fila(const FilaKardex& k)
    {
        const FilaExistencia& p = k.producto;
        // primero_ is needed because almacen_ starts at 0, and a first row with warehouse 0 would
        // otherwise print no heading.
        if (p.almacen != almacen_ || primero_) {
            // The last product closes under its own warehouse, and the groups and the product
            // start again under the new one, so no total mixes two warehouses.
            Cierra();
            // Clearing the code makes a product that continues in the next warehouse print its
            // heading again there.
            actual_.clear();
            cortes_ = CortesGrupo(modo_, niveles_);
            if (!primero_) gImpresora.AvanzaLineas(2);
            primero_ = false;
            almacen_ = p.almacen;
            gImpresora.ModoImpresion(11);
            gImpresora.ModoImpresion(6);
            gImpresora.ImprimeLinea(QStringLiteral("     ALMACEN ") + QString::number(almacen_));
            gImpresora.ModoImpresion(7);
            gImpresora.ModoImpresion(12);
            gImpresora.AvanzaLineas();
        }
        // The closed groups are not used, because this report has no group subtotals; a new group
        // just ends the current product.
        const CortesGrupo::Cambio c = cortes_.Evalua(p);
        if (!c.aperturas.empty()) {
            // The previous product's totals must print before the new headings. Right after a
            // warehouse change they are already at 0 and this prints nothing.
            Cierra();
            for (int g : c.aperturas) {
                gImpresora.AvanzaLineas(1);
                gImpresora.ImprimeLinea(nombres_.Texto(g, p));
                gImpresora.AvanzaLineas(1);
            }
            // A new group always repeats the product heading, even when the code is the same as
            // before, as with one product under two suppliers.
            Encabezado(p);
        } else if (p.codigo != actual_) {
            Cierra();
            Encabezado(p);
        }
        // A row with quantity 0 prints no line, which also keeps the division in Movimiento away
        // from a zero divisor, but its amount is still added to the product's totals.
        if (k.cantidad != Moneda()) Movimiento(k);
        Acumula(EsEntradaKardex(k.tipo) ? entradas_ : salidas_, k);
    }

    // Closes the last product.
    void Termina() { Cierra(); }
    // Whether a total was left blank because it did not fit the money type.
    bool Excedido() const { return excedido_; }

private:
    // A product's exact sums; one past the money type prints blank, never short of a movement.
    struct Totales {
        TotalExacto cantidad, importe;
    };
    // Quantities are added as the kardex holds them; the minus sign of an exit is put on in
    // Movimiento, for the printed line alone.
    static void Acumula(Totales& t, const FilaKardex& k)
    {
        t.cantidad.Agrega(k.cantidad);
        t.importe.Agrega(k.importe);
    }

    void Encabezado(const FilaExistencia& p)
    {
        // Set here so that Fila recognises the following rows of this product and prints no second
        // heading.
        actual_ = p.codigo;
        // A copy is passed to the formatting call, so actual_ and the row keep the stored code
        // that Fila compares.
        QString codigo = p.codigo;
        int16_t modo = 0;
        const QString normal = ValidaCodigoSegmentado(codigo, modo, gSegmentosProducto);
        gImpresora.AvanzaLineas(1);
        gImpresora.ImprimeFormato(QStringLiteral("Producto : ") + CampoTexto(106),
                                  QVariantList{normal + QLatin1Char(' ') + p.descripcion});
        gImpresora.AvanzaLineas(1);
    }

    void Movimiento(const FilaKardex& k)
    {
        // Stays blank for kinds other than 1, 2, 11 and 12.
        QString contraparte;
        if (k.tipo == 1 || k.tipo == 11) contraparte = k.compradoA;
        // A missing destination shows its key, so kind 12 with key 7 prints "** No Existe Destino
        // ** 7".
        if (k.tipo == 2 || k.tipo == 12)
            contraparte = k.nombreDestino ? *k.nombreDestino
                                          : QStringLiteral("** No Existe Destino ** ") + QString::number(k.destino);
        const bool entrada = EsEntradaKardex(k.tipo);
        // The kardex quantity comes from its NUMERIC(18,4) column, so its negative always fits.
        const Moneda cantidad = entrada ? k.cantidad : Moneda::Resta(Moneda(), k.cantidad).value_or(Moneda());
        // Worked out from the amount to four decimals, with the quantity as stored and not the
        // negated one, so an exit keeps a positive unit cost: 100.00 over 3 units gives 33.3333.
        const Moneda unitario = DivideMoneda(k.importe, k.cantidad, 4);
        gImpresora.ImprimeFormato(PlantillaMovimiento(cuatro_, EsEntero(k.existencia)),
                                  QVariantList{k.folio, catalogos::FechaDiaMesAnio(k.fecha), contraparte,
                                               k.observacion, cantidad.Texto(), unitario.Texto(), k.importe.Texto(),
                                               k.existencia.Texto(), k.costo.Texto()});
    }

    // Prints the totals of the current product, if it has any, and sets them to 0. It may be
    // called again with nothing pending, which Fila relies on when several changes fall on one
    // row.
    void Cierra()
    {
        const std::optional<Moneda> ce = entradas_.cantidad.Valor(), cs = salidas_.cantidad.Valor();
        const std::optional<Moneda> ie = entradas_.importe.Valor(), is = salidas_.importe.Valor();
        // Quantities whose sum is unknown count as a movement: their totals print (blank), never dropped.
        const bool hayMovimiento = !ce || !cs || Moneda::Suma(*ce, *cs) != Moneda();
        if (hayMovimiento) {
            gImpresora.ImprimeLinea(QString());
            const bool entera = !ce || EsEntero(*ce);
            gImpresora.ImprimeFormato(
                QString(49, QLatin1Char(' ')) + CampoTexto(30) + QLatin1Char(' ') +
                    ImagenTotalStock(ce, entera ? QStringLiteral("###,###,##0") : QStringLiteral("###,###.##0")) +
                    QStringLiteral(" Entradas    ") +
                    ImagenTotalStock(cs, entera ? QStringLiteral("##,###,##0") : QStringLiteral("##,###.##0")) +
                    QStringLiteral(" Salidas"),
                QVariantList{QStringLiteral("Total Producto "), TextoTotalStock(ce), TextoTotalStock(cs)});
            gImpresora.ImprimeFormato(QString(78, QLatin1Char(' ')) + ImagenTotalStock(ie, QStringLiteral("##,###,###.#0")) +
                                          QString(10, QLatin1Char(' ')) + ImagenTotalStock(is, QStringLiteral("##,###,###.#0")) +
                                          QString(8, QLatin1Char(' ')),
                                      QVariantList{TextoTotalStock(ie), TextoTotalStock(is)});
            // Any of the four unknown sums is enough for the message that ImprimeKardex shows at
            // the end.
            if (!ce || !cs || !ie || !is) excedido_ = true;
        }
        // Outside the condition, so that amounts from rows with quantity 0 do not pass to the next
        // product when no totals were printed.
        entradas_ = {};
        salidas_ = {};
    }

    const NombresGrupo& nombres_;
    bool excedido_ = false;
    // modo_ and niveles_ are kept to build a fresh CortesGrupo for each warehouse, and must stay
    // declared before cortes_, whose initialiser reads them.
    int modo_;
    std::array<bool, 4> niveles_;
    CortesGrupo cortes_;
    bool cuatro_;
    bool primero_ = true;
    int almacen_ = 0;
    // Code of the product whose heading was printed last; empty at the start and after a warehouse
    // change.
    QString actual_;
    Totales entradas_, salidas_;
};

// The dashed line sets the width, 135, which the movement lines also fill; the column titles are
// spaced by hand and must be moved along with the template.
QStringList EncabezadosKardex(const QDate& desde, const QDate& hasta)
{
    const auto fecha = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    return {QStringLiteral("MOVIMIENTOS DEL ") + fecha(desde) + QStringLiteral(" AL ") + fecha(hasta),
            QString(113, QLatin1Char(' ')) + QStringLiteral("Existencia      Costo "),
            QStringLiteral(" Folio     Fecha         Origen/Destino         Tipo de Movimiento       Unidades         "
                           "Costo       Importe      Actual      Promedio"),
            QString(135, QLatin1Char('-'))};
}

}  // namespace

ResultadoReporteStock ImprimeKardex(const ContextoSesion& ctx, FiltroStock& f, const QDate& desde, const QDate& hasta)
{
    if (!RevisaAlmacenes(f)) return ResultadoReporteStock::Rechazado;
    // The rows are all read into memory before printing, so a database error cannot cut the
    // listing halfway.
    const auto filas = LeeFilasKardex(ctx.empresa, SentenciaKardex(ctx.claveEmpresa, f, desde, hasta));
    if (!filas) return ResultadoReporteStock::Fallo;
    if (filas->empty()) {
        catalogos::RestauraPuntero();
        Mensaje(kSinRegistrosStock, Icono::Critico, QStringLiteral("ERROR FACTURAS"));
        return ResultadoReporteStock::SinRegistros;
    }
    const int modo = ModoGrupoDe(f);
    NombresGrupo nombres;
    // Read before the document starts, so that this failure has no open print job to close.
    if (!nombres.Lee(ctx.empresa, modo, false)) return ResultadoReporteStock::Fallo;

    IniciaDocumentoStock(QStringLiteral("K A R D E X"), EncabezadosKardex(desde, hasta));
    ImpresionKardex impresion(modo, nombres);
    for (const FilaKardex& k : *filas) impresion.Fila(k);
    impresion.Termina();
    // The document is closed before the message below, and its answer alone decides between
    // Impreso and Fallo; a blank total does not make the report fail.
    const bool impreso = gImpresora.TerminaDocumento();
    if (impresion.Excedido()) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, QStringLiteral("Kardex"));
    return impreso ? ResultadoReporteStock::Impreso : ResultadoReporteStock::Fallo;
}

}  // namespace provexa::inventario
