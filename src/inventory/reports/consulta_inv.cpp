/*
 * Finds products, fills the stock enquiry's view for one of them and prints its movements. The
 * view is built from the product master, its history row, the supplier tree and the month rows of
 * two chosen years, in that order, and a failed read at any stage gives no view at all. Balance
 * rows are loaded into a table of figures by column name, from which the column fillers derive
 * their cells. A single flag follows the whole build so that the user is told once about figures
 * that do not fit.
 */
#include "inventory/reports/consulta_inv.h"

#include <QHash>

#include "catalogs/impresion_comun.h"
#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/sesion.h"
#include "inventory/reports/reporte_kardex.h"
#include "inventory/reports/textos_consulta.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::inventario {

namespace {

const QString kFmt = QStringLiteral("###,###,###.00");
const QString kFmtCosto = QStringLiteral("###,###,##0.00#");
const Moneda kCien = Moneda::DeDiezmilesimos(1000000);

// The columns of a balance row the display reads, by name; a sum of month rows past the money
// type is unknown, shown blank rather than short of a month.
using Saldo = QHash<QString, std::optional<Moneda>>;
// SumaSaldo loads just these columns. A name asked for by the display but absent here would read
// as 0, not as unknown, because the lookups default to zero.
const char* const kColumnasSaldo[] = {
    "EXI_ExistenciaActual",  "EXI_CostoActual",        "EXI_CantidadRecibida",  "EXI_ImporteOriginal",
    "EXI_Descuentos",        "EXI_FletesyGastos",      "EXI_CantidadDevuelta",  "EXI_ImporteDevuelto",
    "EXI_CantidadEntrada",   "EXI_CantidadTraspasoR",  "EXI_CantidadVendidaAcum", "EXI_CantidadSalida",
    "EXI_CantidadTraspasoE", "EXI_CantidadCompra1",    "EXI_ImporteOriginal1",  "EXI_Descuentos1",
    "EXI_FletesyGastos1",    "EXI_CantidadDevuelta1",  "EXI_ImporteDevuelto1",  "EXI_ImporteNeto1"};


void SumaSaldo(Saldo& s, const RecordsetRef& rs)
{
    for (const char* c : kColumnasSaldo) {
        const QString n = QString::fromLatin1(c);
        // A column not seen yet starts from 0, so the first row is taken as it is. Once a sum is
        // unknown the lookup returns that empty figure, not the default.
        s[n] = SumaCifras(s.value(n, Moneda()), LeeMoneda(rs->Campo(n)));
    }
}

// A figure's cell: blank when unknown (`excedido` set), never a smaller figure.
QString CantidadConsulta(const std::optional<Moneda>& m, bool& excedido)
{
    if (m) return TextoCantidad(*m);
    excedido = true;
    return {};
}
QString ImporteConsulta(const std::optional<Moneda>& m, const QString& imagen, bool& excedido)
{
    if (m) return TextoImporte(*m, imagen);
    excedido = true;
    return {};
}

// One column of FG0 from a balance: the history or a month (`sufijo` empty) or the last
// purchase (`sufijo` "1").
void ColumnaCompras(VistaConsulta& v, int col, const Saldo& s, bool ultima, bool& excedido)
{
    const auto x = [&](const char* n) { return s.value(QString::fromLatin1(n), Moneda()); };
    const std::optional<Moneda> cantidad = ultima ? x("EXI_CantidadCompra1") : x("EXI_CantidadRecibida");
    const std::optional<Moneda> original = ultima ? x("EXI_ImporteOriginal1") : x("EXI_ImporteOriginal");
    const std::optional<Moneda> descuentos = ultima ? x("EXI_Descuentos1") : x("EXI_Descuentos");
    const std::optional<Moneda> gastos = ultima ? x("EXI_FletesyGastos1") : x("EXI_FletesyGastos");
    const std::optional<Moneda> devuelta = ultima ? x("EXI_CantidadDevuelta1") : x("EXI_CantidadDevuelta");
    const std::optional<Moneda> devuelto = ultima ? x("EXI_ImporteDevuelto1") : x("EXI_ImporteDevuelto");
    // The last purchase has its net amount stored, so only the returns come off it. The other
    // columns build it from the parts: 1000 − 100 + 50 − 200 = 750.
    const std::optional<Moneda> total =
        ultima ? RestaCifras(x("EXI_ImporteNeto1"), devuelto)
               : RestaCifras(SumaCifras(RestaCifras(original, descuentos), gastos), devuelto);
    auto& c = v.compras;
    c[1][col] = CantidadConsulta(cantidad, excedido);
    // A zero quantity leaves the unit price blank without raising the flag; an unknown quantity or
    // amount raises it through rows 1 and 3.
    if (cantidad && original && *cantidad != Moneda()) c[2][col] = TextoImporte(DivideMoneda(*original, *cantidad, 4), kFmt);
    c[3][col] = ImporteConsulta(original, kFmt, excedido);
    c[4][col] = ImporteConsulta(descuentos, kFmt, excedido);
    // Discounts of 50 on 400 give 50 × 100 / 400 = 12.50. With no discount, or no amount to
    // measure it against, the cell stays blank.
    if (descuentos && original && *descuentos != Moneda() && *original != Moneda())
        if (const std::optional<Moneda> d = Moneda::Producto(*descuentos, kCien))
            c[5][col] = TextoImporte(DivideMoneda(*d, *original, 4), ultima ? QStringLiteral("##.00") : QStringLiteral("###.00"));
    c[6][col] = ImporteConsulta(RestaCifras(original, descuentos), kFmt, excedido);
    c[7][col] = ImporteConsulta(gastos, kFmt, excedido);
    c[8][col] = ImporteConsulta(devuelta, kFmt, excedido);
    c[9][col] = ImporteConsulta(devuelto, kFmt, excedido);
    c[10][col] = ImporteConsulta(total, kFmt, excedido);
}

void ColumnaInventario(VistaConsulta& v, int col, const Saldo& s, bool& excedido)
{
    const auto x = [&](const char* n) { return s.value(QString::fromLatin1(n), Moneda()); };
    const std::optional<Moneda> otrasEntradas = SumaCifras(x("EXI_CantidadEntrada"), x("EXI_CantidadTraspasoR"));
    const std::optional<Moneda> otrasSalidas = SumaCifras(x("EXI_CantidadSalida"), x("EXI_CantidadTraspasoE"));
    const std::optional<Moneda> final = x("EXI_ExistenciaActual");
    // The opening stock is not read but worked back from the closing one, taking off what came in
    // and putting back what went out. Closing 70, received 50, other entries 10, sold 30 and other
    // exits 5 give 70 − 50 − 10 + 30 + 5 = 45. One unknown part makes the opening unknown too.
    const std::optional<Moneda> inicial = SumaCifras(
        SumaCifras(RestaCifras(RestaCifras(final, x("EXI_CantidadRecibida")), otrasEntradas), x("EXI_CantidadVendidaAcum")),
        otrasSalidas);
    auto& c = v.inventario;
    c[1][col] = CantidadConsulta(inicial, excedido);
    c[2][col] = CantidadConsulta(x("EXI_CantidadRecibida"), excedido);
    c[3][col] = CantidadConsulta(otrasEntradas, excedido);
    c[4][col] = CantidadConsulta(x("EXI_CantidadVendidaAcum"), excedido);
    c[5][col] = CantidadConsulta(x("EXI_CantidadDevuelta"), excedido);
    c[6][col] = CantidadConsulta(otrasSalidas, excedido);
    c[7][col] = CantidadConsulta(final, excedido);
}

// Gives the first field of the first row, so a statement that can match several rows needs its own
// order. A failed read and an empty result both come back as nothing.
std::optional<QString> Codigo(const ConexionRef& con, const QString& sql, const QVariantList& valores)
{
    const RecordsetRef rs = LeeConReintento(con, sql, valores);
    if (!rs || rs->EOF_()) return std::nullopt;
    return NuloATexto(rs->Campo(0));
}

}  // namespace

// The product's own code, in its normalised form, wins over a supplier's code. The second search
// uses the text exactly as typed, and the lowest product code is taken when several products share
// that supplier code.
std::optional<QString> BuscaProducto(const ConexionRef& con, const QString& tecleado)
{
    QString codigo = tecleado.trimmed();
    int16_t modo = 0;
    const QString normal = ValidaCodigoSegmentado(codigo, modo, gSegmentosProducto);
    if (auto c = Codigo(con, QStringLiteral("SELECT PRD_Codigo FROM GEN_Producto WHERE PRD_Codigo = ?"), {normal})) return c;
    if (auto c = Codigo(con, QStringLiteral("SELECT PRD_Codigo FROM GEN_Producto WHERE PRD_CodigoProveedor = ? "
                                       "ORDER BY PRD_Codigo"),
                        {tecleado}))
        return c;
    Mensaje(kProductoNoRegistrado, Icono::Critico, QStringLiteral("ERROR"));
    return std::nullopt;
}

std::optional<QString> NavegaProducto(const ConexionRef& con, Navegacion n, const QString& actual)
{
    // MIN and MAX without GROUP BY return one row with NULL even when nothing matches. HAVING
    // COUNT(*) > 0 removes that row, so moving past either end gives nothing instead of an empty
    // code: with products A, B and C, the next one after C is no product.
    switch (n) {
    case Navegacion::Primero: return Codigo(con, QStringLiteral("SELECT MIN(PRD_Codigo) FROM GEN_Producto HAVING COUNT(*) > 0"), {});
    case Navegacion::Ultimo: return Codigo(con, QStringLiteral("SELECT MAX(PRD_Codigo) FROM GEN_Producto HAVING COUNT(*) > 0"), {});
    case Navegacion::Anterior:
        return Codigo(con, QStringLiteral("SELECT MAX(PRD_Codigo) FROM GEN_Producto WHERE PRD_Codigo < ? HAVING COUNT(*) > 0"), {actual});
    case Navegacion::Siguiente:
        return Codigo(con, QStringLiteral("SELECT MIN(PRD_Codigo) FROM GEN_Producto WHERE PRD_Codigo > ? HAVING COUNT(*) > 0"), {actual});
    }
    return std::nullopt;
}

// A failed read also counts as 0, so the result alone does not tell an empty catalogue from an
// error.
long CuentaProductos(const ConexionRef& con)
{
    const RecordsetRef rs = LeeConReintento(con, QStringLiteral("SELECT COUNT(PRD_Codigo) FROM GEN_Producto WHERE PRD_Codigo <> ''"));
    return rs && !rs->EOF_() ? rs->Campo(0).toLongLong() : 0;
}

// Nothing is returned when the product does not exist or a read fails. The caller gets a finished
// view or none, except for a product without a history row, whose view stops at the master data.
std::optional<VistaConsulta> MuestraProducto(const ContextoSesion& ctx, const QString& codigo, int anioCompras, int anioInventario)
{
    const RecordsetRef p = LeeConReintento(
        ctx.empresa,
        QStringLiteral("SELECT PRD_Codigo, PRD_Descripcion, PRD_Maximo, PRD_Minimo, PRD_Reorden FROM GEN_Producto "
                       "WHERE PRD_Codigo = ?"),
        {codigo});
    if (!p || p->EOF_()) return std::nullopt;
    VistaConsulta v;
    v.codigo = NuloATexto(p->Campo(0));
    v.etiquetas[0] = NuloATexto(p->Campo(1));
    v.etiquetas[2] = TextoCantidad(LeeMoneda(p->Campo(2)));
    v.etiquetas[3] = TextoCantidad(LeeMoneda(p->Campo(3)));
    v.etiquetas[4] = TextoCantidad(LeeMoneda(p->Campo(4)));
    v.costos[7] = TextoImporte(Moneda(), QStringLiteral("###,###,##0.00"));

    const RecordsetRef total = LeeConReintento(
        ctx.empresa,
        QStringLiteral("SELECT * FROM INV_Existencias WHERE PRD_Codigo = ? AND EMP_Clave = ? AND EXI_AAAAMMProceso = 999999 "
                       "AND ALM_Clave = 0"),
        {v.codigo, ctx.claveEmpresa});
    if (!total) return std::nullopt;
    // No history row for this company: the tree and the month columns are not even read.
    if (total->EOF_()) return v;
    // The history row is one stored row: its figures are the columns' own, read as they are.
    Saldo s;
    SumaSaldo(s, total);
    const auto x = [&s](const char* n) { return s.value(QString::fromLatin1(n), Moneda()); };
    bool excedido = false;
    v.etiquetas[1] = CantidadConsulta(x("EXI_ExistenciaActual"), excedido);
    v.costos[0] = ImporteConsulta(x("EXI_CostoActual"), kFmtCosto, excedido);
    const std::optional<Moneda> compra1 = x("EXI_CantidadCompra1"), neto1 = x("EXI_ImporteNeto1");
    // Unit cost of the last purchase, from its net amount: 1200 for 50 units gives 24. It stays
    // blank when there was no quantity.
    if (compra1 && neto1 && *compra1 != Moneda()) v.costos[1] = TextoImporte(DivideMoneda(*neto1, *compra1, 4), kFmtCosto);
    v.costos[5] = catalogos::FechaDiaMesAnio(NuloAFecha(total->Campo(QStringLiteral("EXI_FechaCompra1"))));
    // A null date must leave the cell empty, whatever text the formatting gave for it.
    if (total->Campo(QStringLiteral("EXI_FechaCompra1")).isNull()) v.costos[5].clear();
    // The same stored row feeds both columns: the fields ending in 1 go to column 1, the
    // accumulated ones to column 2. Months start at column 3.
    ColumnaCompras(v, 1, s, true, excedido);
    ColumnaCompras(v, 2, s, false, excedido);

    // Passing the flag keeps the tree from showing its own message; figures already found too
    // large stay noted.
    const auto arbol = ArbolProveedores(ctx, v.codigo, v.etiquetas[0], &excedido);
    if (!arbol) return std::nullopt;
    v.arbol = *arbol;

    // The month rows of every warehouse of the two years, added per month.
    const RecordsetRef meses = LeeConReintento(
        ctx.empresa,
        QStringLiteral("SELECT * FROM INV_Existencias WHERE PRD_Codigo = ? AND EMP_Clave = ? AND ALM_Clave > 0 AND "
                       "((EXI_AAAAMMProceso > ? AND EXI_AAAAMMProceso <= ?) OR (EXI_AAAAMMProceso > ? AND EXI_AAAAMMProceso <= ?)) "
                       "ORDER BY EXI_AAAAMMProceso"),
        {v.codigo, ctx.claveEmpresa, anioCompras * 100, anioCompras * 100 + 12, anioInventario * 100, anioInventario * 100 + 12});
    if (!meses) return std::nullopt;
    QHash<int, Saldo> porMes;
    // The first row of a month creates its entry and the other warehouses add to it. The hash has
    // no order, which does no harm because each month writes to its own column.
    for (; !meses->EOF_(); meses->MoveNext()) SumaSaldo(porMes[meses->Campo(QStringLiteral("EXI_AAAAMMProceso")).toInt()], meses);
    for (auto it = porMes.cbegin(); it != porMes.cend(); ++it) {
        // Key 202403 splits into year 2024 and month 3, which goes to purchases column 5 and stock
        // column 3. The bounds of the statement, above 202400 and up to 202412, keep the month
        // between 1 and 12.
        const int anio = it.key() / 100, mes = it.key() % 100;
        // Two separate tests, since the same year may be chosen for both grids and its months must
        // then fill both.
        if (anio == anioCompras) ColumnaCompras(v, mes + 2, *it, false, excedido);
        if (anio == anioInventario) ColumnaInventario(v, mes, *it, excedido);
    }
    if (excedido) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, kTituloConsultaInv);
    return v;
}

// Prints the product's movements in every warehouse of the company, grouped by warehouse.
ResultadoReporteStock ImprimeKardexProducto(const ContextoSesion& ctx, const QString& codigo)
{
    const RecordsetRef rs = LeeConReintento(
        ctx.empresa,
        QStringLiteral("SELECT ALM_Clave, KAR_Folio, KAR_Fecha, KAR_Observacion, KAR_Tipo, KAR_Cantidad, KAR_Importe, "
                       "KAR_Existencia, KAR_Costo FROM INV_Kardex WHERE PRD_Codigo = ? AND EMP_Clave = ? "
                       "ORDER BY ALM_Clave, KAR_Consecutivo, KAR_Fecha"),
        {codigo, ctx.claveEmpresa});
    if (!rs) return ResultadoReporteStock::Fallo;
    // Checked before the document is started, so a product without movements prints nothing.
    if (rs->EOF_()) {
        catalogos::RestauraPuntero();
        Mensaje(kSinRegistrosStock, Icono::Critico, QStringLiteral("ERROR FACTURAS"));
        return ResultadoReporteStock::SinRegistros;
    }
    const QString margen(5, QLatin1Char(' '));
    IniciaDocumentoStock(QStringLiteral("K A R D E X"),
                         {margen + QString(87, QLatin1Char(' ')) + QStringLiteral("Existencia     Costo "),
                          margen + QStringLiteral(" Folio     Fecha       Tipo de Movimiento          Unidades        "
                                                  "Costo        Importe      Actual    Promedio"),
                          margen + QString(135, QLatin1Char('-'))});
    std::optional<int> almacen;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const Moneda cantidad = LeeMoneda(rs->Campo(5));
        // This comes before the warehouse change, so a warehouse with only zero movements gets no
        // heading. It also keeps the unit cost below from dividing by zero.
        if (cantidad == Moneda()) continue;
        const int clave = rs->Campo(0).toInt();
        // The empty optional makes the first printed row open a warehouse, without the two blank
        // lines that separate later ones.
        if (almacen != clave) {
            if (almacen) gImpresora.AvanzaLineas(2);
            almacen = clave;
            gImpresora.ModoImpresion(11);
            gImpresora.ModoImpresion(6);
            gImpresora.ImprimeLinea(margen + QStringLiteral("ALMACEN ") + QString::number(clave));
            gImpresora.ModoImpresion(7);
            gImpresora.ModoImpresion(12);
            gImpresora.AvanzaLineas();
        }
        const Moneda importe = LeeMoneda(rs->Campo(6));
        const Moneda existencia = LeeMoneda(rs->Campo(7));
        // The quantity comes from its NUMERIC(18,4) column, so its negative always fits.
        const Moneda signada =
            EsEntradaKardex(rs->Campo(4).toInt()) ? cantidad : Moneda::Resta(Moneda(), cantidad).value_or(Moneda());
        // The balance chooses the template: 12 takes the first, 12.5 the second. The fields are
        // equally wide in both, so the columns stay under the headings.
        const QString plantilla =
            margen + (EsEntero(existencia)
                          ? QStringLiteral("####### \\         \\  \\                       \\  ###,###,##0 ####,###.#0#  "
                                           "##,###,###.#0# ###,###,##0 ####,###.#0#")
                          : QStringLiteral("####### \\         \\  \\                       \\  ###,###.##0 ####,###.#0#  "
                                           "##,###,###.#0# ###,###.##0 ####,###.#0#"));
        // The values must follow the order of the template's fields. The unit cost divides by the
        // unsigned quantity: an exit of 4 units for 100 prints −4 as quantity and 25 as cost.
        gImpresora.ImprimeFormato(plantilla,
                                  QVariantList{rs->Campo(1).toLongLong(), catalogos::FechaDiaMesAnio(NuloAFecha(rs->Campo(2))),
                                               NuloATexto(rs->Campo(3)), signada.Texto(),
                                               DivideMoneda(importe, cantidad, 3).Texto(), importe.Texto(),
                                               existencia.Texto(), LeeMoneda(rs->Campo(8)).Texto()});
    }
    // The outcome is known only once the document is closed, so a printing failure is reported
    // here.
    return gImpresora.TerminaDocumento() ? ResultadoReporteStock::Impreso : ResultadoReporteStock::Fallo;
}

}  // namespace provexa::inventario
