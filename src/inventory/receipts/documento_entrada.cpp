#include "inventory/receipts/documento_entrada.h"

#include <algorithm>
#include <utility>

#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/redondeo.h"
#include "core/textos_moneda.h"
#include "core/version_documento.h"
#include "inventory/receipts/proveedor_entrada.h"

namespace provexa::entradas {
namespace {

const QString kColumnasGastoEntrada[5][2] = {
    {QStringLiteral("CEC_FleteFacturado"), QStringLiteral("CEC_IVAFleteFacturado")},
    {QStringLiteral("CEC_Maniobras"), QStringLiteral("CEC_IVAManiobras")},
    {QStringLiteral("CEC_OtrosGastos"), QStringLiteral("CEC_IVAOtrosGastos")},
    {QStringLiteral("CEC_GastosdeImportacion"), QStringLiteral("CEC_IVAGastosdeImportacion")},
    {QStringLiteral("CEC_AgenciaAduanal"), QStringLiteral("CEC_IVAAgenciaAduanal")},
};

Moneda ImporteDe(const sql::Recordset& rs, const QString& columna)
{
    return LeeMoneda(rs.Campo(columna));
}

// The grid columns that hold a line's figures.
constexpr std::pair<int, Moneda LineaEntrada::*> kCifrasRenglonEntrada[] = {
    {col::kPendiente, &LineaEntrada::pendiente},       {col::kRecibido, &LineaEntrada::recibido},
    {col::kCosto, &LineaEntrada::costo},               {col::kImporte, &LineaEntrada::importe},
    {col::kPorIva, &LineaEntrada::porIva},             {col::kIva, &LineaEntrada::iva},
    {col::kAcumulado, &LineaEntrada::acumulado},       {col::kPorDescuento, &LineaEntrada::porDescuento},
    {col::kDescuento, &LineaEntrada::descuento},       {col::kProrrateo, &LineaEntrada::prorrateo},
    {col::kPrecioVenta, &LineaEntrada::precioVenta},
};

// A figure the window shows, as the save has always read it: trimmed, commas dropped. The only
// reading of a shown figure: everything else works on what it gives.
Moneda CifraMostrada(const QString& texto) { return QuitaComasMoneda(texto.trimmed()); }

// The figure shown is one its column takes as typed (one past it would read as 0).
bool CifraMostradaCabe(const QString& texto) { return CabeEnColumna(CifraTecleada(texto)); }

// A label shows no figure when its amount does not fit.
std::optional<Moneda> Etiqueta(const QString& texto)
{
    return texto.trimmed().isEmpty() ? std::nullopt : std::optional<Moneda>(CifraMostrada(texto));
}

// The line figures the save stores, whose shown texts must fit their columns.
constexpr int kCifrasGuardadasEntrada[] = {col::kRecibido, col::kCosto,   col::kImporte,      col::kIva,        col::kPorIva,
                                           col::kAcumulado, col::kPendiente, col::kPorDescuento, col::kPrecioVenta};

// What the totals read of every row (a row without a line: zeros).
std::vector<RenglonTotales> RenglonesParaTotales(const DocumentoEntrada& d)
{
    std::vector<RenglonTotales> renglones(d.renglones.size());
    for (size_t i = 0; i < d.renglones.size(); ++i)
        if (const std::optional<LineaEntrada>& l = d.renglones[i]) renglones[i] = RenglonParaTotales(*l);
    return renglones;
}

// What the window refuses of what it shows: the first line with a quantity whose figures were
// shown past their columns, or whose quantity × cost or amount with its tax does not fit; 0 for a
// header figure or a total; none when everything fits.
std::optional<int> TecleadoFueraDeColumna(const DocumentoEntrada& d)
{
    for (size_t i = 0; i < d.renglones.size(); ++i) {
        if (!d.renglones[i] || d.renglones[i]->recibido <= Moneda()) continue;
        const LineaEntrada& l = *d.renglones[i];
        // The line's total is written rounded to cents: a sum within the column may round past it.
        const std::optional<Moneda> total = Moneda::Suma(l.importe, l.iva);
        const bool cabe = CabeEnColumna(Moneda::Producto(l.recibido, l.costo)) && CabeEnColumna(total) &&
                          CabeEnColumna(Redondea2Moneda(*total)) && l.cifrasCaben;
        if (!cabe) return int(i) + 1;
    }
    if (!d.gastosCaben || !d.descuentosCaben || !d.porcentajeVentaCabe) return 0;
    const TotalesEntrada t = CalculaTotales(RenglonesParaTotales(d), d.descuentos, d.gastos);
    // The header's figures are written from the labels, rounded to cents: a figure within the column
    // may round past it (the server would refuse it raw, SQLite store it).
    const auto cabe = [](const std::optional<Moneda>& m) { return CabeEnColumna(m) && CabeEnColumna(Redondea2Moneda(*m)); };
    if (!t.Caben() || !cabe(t.subtotal) || !cabe(t.impuestos) || !cabe(t.totalEntrada)) return 0;
    return std::nullopt;
}

// The totals written into the window's texts of the receipt: each row's tax and discount (blank
// where they have no amount; a row without an amount takes neither), its expense share, and
// the labels.
void PonTotales(EntradaCompra& e, const DocumentoEntrada& d, const TotalesEntrada& t)
{
    EscribeTotales(t, e.etiquetas);
    for (size_t i = 0; i < t.renglones.size() && i < e.renglones.size(); ++i) {
        const ResultadoRenglon& x = t.renglones[i];
        if (d.renglones[i] && d.renglones[i]->importe != Moneda()) {
            e.renglones[i][col::kIva] = x.cabe ? TextoCeldaNumero(x.impuesto) : QString();
            e.renglones[i][col::kDescuento] = x.cabe ? TextoCeldaNumero(x.descuento) : QString();
        }
        if (x.prorrateo) e.renglones[i][col::kProrrateo] = TextoCeldaNumero(*x.prorrateo);
    }
}

void LeeEncabezado(const sql::Recordset& rs, DocumentoEntrada& d)
{
    d.folio = NuloALargo(rs.Campo(QStringLiteral("CEC_Folio")));
    d.fecha = NuloAFecha(rs.Campo(QStringLiteral("CEC_Fecha")));
    d.orden = NuloALargo(rs.Campo(QStringLiteral("COC_Folio")));
    d.proveedor = NuloALargo(rs.Campo(QStringLiteral("PRO_Clave")));
    d.referencia = NuloATexto(rs.Campo(QStringLiteral("CEC_Referencia")));
    d.observaciones = NuloATexto(rs.Campo(QStringLiteral("CEC_ObservacionesAdic")));
    d.porcentajeVenta = ImporteDe(rs, QStringLiteral("CEC_PorcentajeVenta"));
    for (int k = 0; k < 6; ++k) d.descuentos[size_t(k)] = ImporteDe(rs, QStringLiteral("CEC_Descuento%1").arg(k + 1));
    // Freight: the pair that holds an amount chooses the option and is the receipt's freight.
    const Moneda facturado = ImporteDe(rs, QStringLiteral("CEC_FleteFacturado"));
    const Moneda xPagar = ImporteDe(rs, QStringLiteral("CEC_FleteXPagar"));
    d.flete = Flete::Ninguno;
    if (facturado != Moneda()) {
        d.flete = Flete::Facturado;
        d.gastos[0] = facturado;
        d.gastos[1] = ImporteDe(rs, QStringLiteral("CEC_IVAFleteFacturado"));
    }
    if (xPagar != Moneda()) {
        d.flete = Flete::PorPagar;
        d.gastos[0] = xPagar;
        d.gastos[1] = ImporteDe(rs, QStringLiteral("CEC_IVAFleteXPagar"));
    }
    for (int k = 1; k < 5; ++k) {
        d.gastos[size_t(2 * k)] = ImporteDe(rs, kColumnasGastoEntrada[k][0]);
        d.gastos[size_t(2 * k + 1)] = ImporteDe(rs, kColumnasGastoEntrada[k][1]);
    }
    d.estatus = NuloATexto(rs.Campo(QStringLiteral("CEC_Estatus"))).trimmed().toUpper();
    d.version = int64_t(NuloALargo(rs.Campo(kColumnaVersion)));
}

// The lines with their products' descriptions, in one read.
bool LeeLineas(const ConexionRef& con, DocumentoEntrada& d, int empresa)
{
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT d.*, p.PRD_Descripcion AS DescripcionProducto FROM INV_DetalleEntradaCompra d "
                       "LEFT JOIN GEN_Producto p ON p.PRD_Codigo = d.PRD_Codigo "
                       "WHERE d.CEC_Folio = ? AND d.CEC_ForClave = ? AND d.EMP_Clave = ? ORDER BY d.DEC_Consecutivo"),
        {d.folio, kForClaveEntrada, empresa});
    if (!rs) return false;
    d.lineas = 0;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const int fila = std::max(0, int(NuloALargo(rs->Campo(QStringLiteral("DEC_Consecutivo")))));
        if (fila >= int(d.renglones.size())) d.renglones.resize(size_t(fila) + 1);
        LineaEntrada l;
        const QVariant descripcion = rs->Campo(QStringLiteral("DescripcionProducto"));
        l.almacen = int(NuloALargo(rs->Campo(QStringLiteral("ALM_Clave"))));
        l.producto = NuloATexto(rs->Campo(QStringLiteral("PRD_Codigo")));
        l.descripcion = descripcion.isNull() ? textos::kNoExiste : NuloATexto(descripcion);
        l.pendiente = ImporteDe(*rs, QStringLiteral("DEC_CantSaldo"));
        l.recibido = ImporteDe(*rs, QStringLiteral("DEC_Cantidad"));
        l.costo = ImporteDe(*rs, QStringLiteral("DEC_CostoUnitario"));
        l.importe = Redondea2Moneda(ImporteDe(*rs, QStringLiteral("DEC_Subtotal")));
        l.porIva = ImporteDe(*rs, QStringLiteral("DEC_PorImpuesto1"));
        l.claveIva = int(NuloALargo(rs->Campo(QStringLiteral("DEC_ClaveImpuesto1"))));
        l.iva = ImporteDe(*rs, QStringLiteral("DEC_Impuesto1"));
        l.estatus = NuloATexto(rs->Campo(QStringLiteral("DEC_Estatus")));
        l.acumulado = ImporteDe(*rs, QStringLiteral("DEC_CantEntrada"));
        l.porDescuento = ImporteDe(*rs, QStringLiteral("DEC_PorDesc"));
        l.precioVenta = ImporteDe(*rs, QStringLiteral("DEC_PrecioVenta"));
        l.renglonOrden = NuloALargo(rs->Campo(QStringLiteral("ORDC_Renglon")));
        d.renglones[size_t(fila)] = std::move(l);
        ++d.lineas;
    }
    return true;
}

// The header's texts the window shows for a stored receipt's values.
CabeceraMostrada MostradaDe(const DocumentoEntrada& d)
{
    CabeceraMostrada m{QString::number(d.folio), QString::number(d.orden), QString::number(d.proveedor),
                       d.referencia, d.observaciones, {}};
    // A discount of 0 leaves its field empty.
    for (size_t k = 0; k < m.descuentos.size(); ++k)
        if (d.descuentos[k] != Moneda()) m.descuentos[k] = TextoCeldaNumero(d.descuentos[k]);
    return m;
}

}  // namespace

RenglonTotales RenglonParaTotales(const LineaEntrada& l)
{
    return {l.importe, l.recibido, l.pendiente, l.porIva, l.porDescuento};
}

LineaEntrada LineaDe(const RenglonEntrada& g)
{
    LineaEntrada l;
    l.almacen = int(ValorNumerico(g[col::kAlmacen]));
    l.producto = g[col::kProducto];
    l.descripcion = g[col::kDescripcion];
    for (const auto& [columna, cifra] : kCifrasRenglonEntrada) l.*cifra = CifraMostrada(g[size_t(columna)]);
    l.claveIva = int(ValorNumerico(g[col::kClaveIva]));
    l.estatus = g[col::kEstatus];
    for (int c : kCifrasGuardadasEntrada) l.cifrasCaben = l.cifrasCaben && CifraMostradaCabe(g[size_t(c)]);
    return l;
}

DocumentoEntrada DocumentoDe(const EntradaCompra& e)
{
    DocumentoEntrada d;
    const auto& c = e.campos;
    d.folio = e.Folio();
    d.fecha = NuloAFecha(c[campo::kFecha].trimmed());
    d.orden = int32_t(ValorNumerico(c[campo::kOrden]));
    d.proveedor = int32_t(ValorNumerico(c[campo::kProveedor]));
    d.referencia = c[campo::kReferencia].trimmed();
    d.observaciones = c[campo::kObservaciones].trimmed();
    d.porcentajeVenta = CifraMostrada(c[campo::kPorcentajeVenta]);
    d.porcentajeVentaCabe = CifraMostradaCabe(c[campo::kPorcentajeVenta]);
    for (int k = 0; k < 6; ++k) {
        const QString& texto = c[size_t(campo::kPrimerDescuento + k)];
        d.descuentos[size_t(k)] = CifraMostrada(texto);
        d.descuentosCaben = d.descuentosCaben && CifraMostradaCabe(texto);
    }
    d.flete = e.flete;
    for (int k = 0; k < 10; ++k) {
        const QString& texto = c[size_t(campo::kFlete + k)];
        d.gastos[size_t(k)] = CifraMostrada(texto);
        d.gastosCaben = d.gastosCaben && CifraMostradaCabe(texto);
    }
    d.subtotal = Etiqueta(e.etiquetas.subTotal);
    d.impuestos = Etiqueta(e.etiquetas.impuestos);
    d.estatus = e.estatus;
    d.version = e.version;
    d.lineas = e.lineas;
    d.nombreProveedor = e.etiquetas.nombreProveedor;
    d.proveedorExtranjero = e.proveedorExtranjero;
    d.mostrada = {c[campo::kFolio], c[campo::kOrden], c[campo::kProveedor], c[campo::kReferencia],
                  c[campo::kObservaciones], {}};
    for (int k = 0; k < 6; ++k) d.mostrada.descuentos[size_t(k)] = c[size_t(campo::kPrimerDescuento + k)];
    d.renglones.reserve(e.renglones.size());
    for (size_t i = 0; i < e.renglones.size(); ++i) {
        LineaEntrada l = LineaDe(e.renglones[i]);
        l.renglonOrden = i < e.renglonesOrden.size() ? e.renglonesOrden[i] : 0;
        d.renglones.push_back(std::move(l));
    }
    d.tecleadoFueraDeColumna = TecleadoFueraDeColumna(d);
    return d;
}

TotalesEntrada TotalesPantalla(const DocumentoEntrada& d)
{
    TotalesEntrada t = CalculaTotales(RenglonesParaTotales(d), d.descuentos, d.gastos);
    if (!d.descuentosCaben) t.subtotal = t.impuestos = t.total = t.descuento = t.totalEntrada = std::nullopt;
    if (!d.gastosCaben) t.gastos = t.totalEntrada = std::nullopt;
    return t;
}

TotalesEntrada AplicaTotales(EntradaCompra& e)
{
    const DocumentoEntrada d = DocumentoDe(e);
    const TotalesEntrada t = TotalesPantalla(d);
    PonTotales(e, d, t);
    return t;
}

std::optional<int> ImporteFueraDeColumnaEntrada(const EntradaCompra& e) { return DocumentoDe(e).tecleadoFueraDeColumna; }

void TomaGuardado(EntradaCompra& e, const DocumentoEntrada& d, const std::vector<size_t>& costosNuevos)
{
    e.campos[campo::kFolio] = QString::number(d.folio);
    for (size_t i : costosNuevos)
        e.renglones[i][col::kCosto] = ImagenMoneda(d.renglones[i]->costo, QStringLiteral("###,##0.0000"));
    e.renglonesOrden.resize(d.renglones.size());
    for (size_t i = 0; i < d.renglones.size(); ++i) e.renglonesOrden[i] = d.renglones[i]->renglonOrden;
    e.version = d.version;
}

std::optional<int> FueraDeColumna(const DocumentoEntrada& d)
{
    if (d.tecleadoFueraDeColumna) return d.tecleadoFueraDeColumna;
    for (size_t i = 0; i < d.renglones.size(); ++i) {
        if (!d.renglones[i] || d.renglones[i]->recibido <= Moneda()) continue;
        const LineaEntrada& l = *d.renglones[i];
        // The line's total is written rounded to cents: a sum within the column may round past it.
        const std::optional<Moneda> total = Moneda::Suma(l.importe, l.iva);
        bool cabe = CabeEnColumna(Moneda::Producto(l.recibido, l.costo)) && CabeEnColumna(total) &&
                    CabeEnColumna(Redondea2Moneda(*total));
        for (Moneda m : {l.recibido, l.costo, l.importe, l.iva, l.porIva, l.acumulado, l.pendiente, l.porDescuento,
                         l.precioVenta})
            cabe = cabe && CabeEnColumna(m);
        if (!cabe) return int(i) + 1;
    }
    const auto todas = [](const auto& cifras) {
        return std::all_of(cifras.begin(), cifras.end(), [](Moneda m) { return CabeEnColumna(m); });
    };
    if (!todas(d.descuentos) || !todas(d.gastos) || !CabeEnColumna(d.porcentajeVenta)) return 0;
    // The header's figures are written rounded to cents: a figure within the column may round past it.
    const auto cabe = [](const std::optional<Moneda>& m) { return CabeEnColumna(m) && CabeEnColumna(Redondea2Moneda(*m)); };
    if ((d.subtotal && !cabe(d.subtotal)) || (d.impuestos && !cabe(d.impuestos))) return 0;
    const TotalesEntrada t = TotalesDocumento(d);
    if (!t.Caben() || !cabe(t.subtotal) || !cabe(t.impuestos) || !cabe(t.totalEntrada)) return 0;
    return std::nullopt;
}

LecturaEntradaGuardada LeeDocumentoEntrada(const ConexionRef& con, const RecordsetRef& rs)
{
    LecturaEntradaGuardada l;
    if (!rs) return l;
    if (rs->EOF_()) {
        l.ok = true;
        return l;
    }
    DocumentoEntrada d;
    LeeEncabezado(*rs, d);
    d.mostrada = MostradaDe(d);
    const LecturaProveedorEntrada p = LeeProveedorDeEntrada(con, d.proveedor);
    if (!p.ok) return l;
    d.nombreProveedor = p.proveedor ? p.proveedor->nombre : textos::kNoExiste;
    d.proveedorExtranjero = p.proveedor && p.proveedor->extranjero;
    if (!LeeLineas(con, d, int(NuloALargo(rs->Campo(QStringLiteral("EMP_Clave")))))) return l;
    l.ok = true;
    l.documento = std::move(d);
    return l;
}

LecturaEntradaGuardada LeeDocumentoEntrada(const ConexionRef& con, int empresa, int32_t folio)
{
    return LeeDocumentoEntrada(
        con, LeeConReintento(con,
                             QStringLiteral("SELECT * FROM INV_CuerpoEntradaCompra WHERE CEC_Folio = ? AND "
                                            "CEC_ForClave = ? AND EMP_Clave = ?"),
                             {folio, kForClaveEntrada, empresa}));
}

std::array<Moneda, 10> GastosMostrados(const DocumentoEntrada& d)
{
    std::array<Moneda, 10> g;
    for (size_t k = 0; k < g.size(); ++k) g[k] = Redondea2Moneda(d.gastos[k]);
    return g;
}

TotalesEntrada TotalesDocumento(const DocumentoEntrada& d)
{
    const std::array<Moneda, 10> gastos = GastosMostrados(d);
    TotalesEntrada t = CalculaTotales(RenglonesParaTotales(d), d.descuentos, gastos);
    // A figure past its column has no amount the window could show: every figure it counts in
    // is left without one, as for a field typed so.
    const auto caben = [](const auto& cifras) {
        return std::all_of(cifras.begin(), cifras.end(), [](Moneda m) { return CabeEnColumna(m); });
    };
    if (!caben(d.descuentos)) t.subtotal = t.impuestos = t.total = t.descuento = t.totalEntrada = std::nullopt;
    if (!caben(gastos)) t.gastos = t.totalEntrada = std::nullopt;
    return t;
}

EntradaCompra PantallaDe(const DocumentoEntrada& d)
{
    EntradaCompra e;
    LimpiaPantalla(e);
    auto& c = e.campos;
    const CabeceraMostrada m = MostradaDe(d);
    c[campo::kFolio] = m.folio;
    c[campo::kFecha] = d.fecha.toString(QStringLiteral("dd/MM/yyyy"));
    c[campo::kOrden] = m.orden;
    c[campo::kProveedor] = m.proveedor;
    c[campo::kReferencia] = m.referencia;
    c[campo::kObservaciones] = m.observaciones;
    c[campo::kPorcentajeVenta] = TextoCeldaNumero(d.porcentajeVenta);
    for (int k = 0; k < 6; ++k) {
        // A discount of 0 leaves its field empty and closed.
        e.descuentoHabilitado[size_t(k)] = d.descuentos[size_t(k)] != Moneda();
        c[size_t(campo::kPrimerDescuento + k)] = m.descuentos[size_t(k)];
    }
    e.flete = d.flete;
    for (int k = 0; k < 5; ++k) {
        const Moneda monto = d.gastos[size_t(2 * k)], iva = d.gastos[size_t(2 * k + 1)];
        c[size_t(campo::kFlete + 2 * k)] = TextoCampoImporte(monto);
        c[size_t(campo::kIvaFlete + 2 * k)] = TextoCampoImporte(iva);
        // Two stored NUMERIC(18,4) figures added once always fit the money type.
        const Moneda suma = Moneda::Suma(monto, iva).value_or(Moneda());
        e.etiquetas.label3[size_t(k)] = suma == Moneda() ? QString() : TextoImporteEntrada(suma);
    }
    e.estatus = d.estatus;
    e.version = d.version;
    e.etiquetas.nombreProveedor = d.nombreProveedor;
    e.proveedorExtranjero = d.proveedorExtranjero;
    // One spare row below the lines.
    const size_t filas = std::max({e.renglones.size(), d.renglones.size(), size_t(d.lineas) + (d.lineas > 0 ? 1 : 0)});
    e.renglones.resize(filas);
    e.renglonesOrden.resize(filas);
    for (size_t i = 0; i < d.renglones.size(); ++i) {
        const std::optional<LineaEntrada>& l = d.renglones[i];
        if (!l) continue;
        RenglonEntrada& r = e.renglones[i];
        e.renglonesOrden[i] = l->renglonOrden;
        r[col::kAlmacen] = QString::number(l->almacen);
        r[col::kProducto] = l->producto;
        r[col::kDescripcion] = l->descripcion;
        r[col::kPendiente] = TextoCeldaNumero(l->pendiente);
        r[col::kRecibido] = TextoCeldaNumero(l->recibido);
        r[col::kCosto] = ImagenMoneda(l->costo, QStringLiteral("###,##0.0000"));
        r[col::kImporte] = ImagenMoneda(l->importe, QStringLiteral("###,##0.00"));
        r[col::kPorIva] = TextoCeldaNumero(l->porIva);
        r[col::kClaveIva] = QString::number(l->claveIva);
        r[col::kIva] = TextoCeldaNumero(l->iva);
        r[col::kEstatus] = l->estatus;
        r[col::kAcumulado] = TextoCeldaNumero(l->acumulado);
        r[col::kPorDescuento] = TextoCeldaNumero(l->porDescuento);
        r[col::kPrecioVenta] = ImagenMoneda(l->precioVenta, QStringLiteral("###,##0.00"));
    }
    e.lineas = d.lineas;
    // The figures worked out from the value itself (what its texts show is what it holds), over
    // every row the window shows.
    if (e.lineas > 0) {
        DocumentoEntrada filasMostradas = d;
        filasMostradas.renglones.resize(e.renglones.size());
        PonTotales(e, filasMostradas, TotalesDocumento(filasMostradas));
    }
    return e;
}

}  // namespace provexa::entradas
