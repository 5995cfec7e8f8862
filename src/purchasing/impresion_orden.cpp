/*
 * Gathers the data of a purchase order and supplies it to a printed layout by numeric code. For an
 * order born from a quotation, OrdenImpresaDeCotizacion copies what is already loaded and
 * LeeDatosOrdenImpresa completes it from the database; direct orders have their own reader. Both
 * readers search by keys held in the OrdenImpresa, so those must be filled in beforehand.
 * DocumentoOrden then answers from that structure, with variations for reprints, direct orders and
 * pages before the last.
 */
#include "purchasing/impresion_orden.h"

#include <algorithm>

#include "core/importe_letra.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "platform/sql/procedimientos.h"
#include "purchasing/documento_cotizacion.h"

namespace provexa::compras::orden {

namespace {

// Blank text becomes an invalid QVariant; other text is returned untrimmed.
QVariant TextoNoVacio(const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t); }
QVariant Marca(bool si) { return si ? QStringLiteral("X") : QStringLiteral(" "); }
// A text field of `ancho` characters, as a layout's "X" mask prints.
QString PlantillaTexto(int ancho) { return ui::PlantillaDeMascara(QStringLiteral("X%1").arg(ancho), false, {}); }

}  // namespace

// Codes 45 and 48 have cases in both ValorEncabezado and ValorRenglon; here they are declared as
// line fields.
bool DocumentoOrden::EsCampoRenglon(int c) const { return (c >= 17 && c <= 25) || c == 45 || c == 48; }

// Line numbers start at 1, and the range test must come before the vector is indexed. A blank
// product code also keeps a line out.
bool DocumentoOrden::RenglonImprimible(int renglon) const
{
    if (renglon < 1 || renglon > Renglones()) return false;
    const RenglonOrden& r = o_.renglones[size_t(renglon - 1)];
    // Only what the order stores: a line with no quantity above 0 is not written.
    return !r.codigo.trimmed().isEmpty() && r.cantidad > Moneda();
}

// An invalid date prints as empty text, whatever the type.
QString DocumentoOrden::TextoFecha(int codigo, const QDate& f, int tipo) const
{
    if (!f.isValid()) return {};
    // On a direct order printed for the first time, code 41 stays blank in format 9; a reprint
    // shows it.
    if (o_.directa && !o_.reimpresion && codigo == 41 && tipo == 9) return {};
    switch (tipo) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 8: return ui::TextoFechaFormato(f, tipo);
    // Month names use a different Mes2Letra variant for code 4 than for the other date codes.
    case 4: return Mes2Letra(f.month(), codigo == 4 ? 2 : 1);
    case 9: return Mes2Letra(f.month(), 2).left(12);
    default: return {};  // no format, or one this layout does not know
    }
}

// Chooses the field width to go with TextoFecha: 4 characters for types 0 to 3, 5 for type 4 and 6
// for type 5. Code 4 with type 4, and the remaining types, keep the layout's own template.
QString DocumentoOrden::PlantillaDeFecha(int codigo, int tipo, const QString& actual) const
{
    switch (tipo) {
    case 0: case 1: case 2: case 3: return PlantillaTexto(4);
    case 4: return codigo == 4 ? actual : PlantillaTexto(5);
    case 5: return PlantillaTexto(6);
    default: return actual;
    }
}

// Lets text stand where the layout expects a number, as when code 11 gives the continuation text
// instead of the subtotal. A template with "#" becomes a text field as wide as the longer of the
// two: a 6-character template and a 10-character text give 10, while a 3-character text keeps 6.
QString DocumentoOrden::PlantillaDeValor(int, const QVariant& valor, const QString& plantilla) const
{
    if (valor.typeId() != QMetaType::QString || !plantilla.contains(QLatin1Char('#'))) return plantilla;
    return PlantillaTexto(int(std::max(plantilla.size(), valor.toString().size())));
}

// Any date code other than 4 and 7 gets the commitment date, code 41 included.
QDate DocumentoOrden::FechaEncabezado(int codigo)
{
    if (codigo == 4) return o_.fechaElab;
    if (codigo == 7) return o_.fechaSolicitud;
    return o_.datos.fechaCompromiso;
}

// The tests run from special to general and the first match wins: shared ranges, then reprint,
// then direct order, then the common list. Moving a block changes which value codes 1 to 3, 45, 86
// and 87 print.
QVariant DocumentoOrden::ValorEncabezado(int c)
{
    const DatosAdicionalesOrden& d = o_.datos;
    const bool ultima = UltimaPagina();
    // Codes 63 to 71 continue the request's observations in pieces of 100 characters, the first
    // piece being code 37. Code 63 starts at offset 100 and code 71 at 900, so text beyond 1000
    // characters is not printed. Past the end of the text, mid gives an empty string.
    if (c >= 62 && c <= 71) {
        if (c == 62) return o_.personaSol;
        return o_.observacionesSolicitud.mid((c - 62) * 100, 100);
    }
    // Codes 82 to 85 stand for almacen values 1 to 4: value 3 marks code 84.
    if (c >= 82 && c <= 85) return Marca(o_.almacen == c - 81);
    // Codes not handled here go on to the blocks below. A reprinted direct order therefore takes
    // 45, 86 and 87 from this block and 1 to 3 from the next.
    if (o_.reimpresion) {
        switch (c) {
        case 45:
            return o_.cuentaMayor + (o_.tipo1 >= 4 ? textos::kCuentaAsignadaReimpresion : textos::kCuentaReimpresion);
        case 86: return Marca(o_.tipo1 == 1 || o_.tipo1 == 4);
        case 87: return Marca(o_.tipo1 == 2 || o_.tipo1 == 5);
        default: break;
        }
    }
    // A direct order prints its purchasing number as text for code 1 and zeros for the group and
    // number. Types 4 and 5 mark codes 86 and 87, where the common list tests for 1 and 2.
    if (o_.directa) {
        switch (c) {
        case 1: return QString::number(o_.consecutivoCompras).trimmed();
        case 2: case 3: return 0;
        case 45: return o_.cuentaPresupuestal + textos::kCuentaAsignada;
        case 86: return Marca(o_.tipo1 == 4);
        case 87: return Marca(o_.tipo1 == 5);
        default: break;
        }
    }
    switch (c) {
    case 1: return o_.llave.consecCOM;
    case 2: return o_.llave.grupo;
    case 3: return o_.llave.numero;
    case 5: return o_.proveedor.nombre;
    case 6: return o_.folioSolicitud;
    case 8: return o_.usoEn;
    case 9: return o_.personaSol;
    case 10: return o_.direccion;
    // Totals belong to the last page. Earlier pages show the continuation text here and leave tax
    // and total empty.
    case 11: return ultima ? QVariant(o_.subtotal.ADoble()) : QVariant(textos::kContinua);
    case 12: return ultima ? QVariant(o_.impuesto.ADoble()) : QVariant();
    case 13: return ultima ? QVariant(o_.total.ADoble()) : QVariant();
    case 14: return o_.folioOrden;
    case 15: return d.formulo;
    case 16: return d.controlPresupuestal;
    case 26: return d.autoriza;
    case 27: return d.dependencia;
    case 28: return d.claveProg;
    case 29: return d.nombreProg;
    case 30: return d.claveSProg;
    case 31: return d.nombreSProg;
    case 32: return d.claveObra;
    case 33: return d.nombreObra;
    case 34: return d.numReq;
    case 35: return d.nomUnidad;
    case 36:
        if (!ultima) return textos::kContinua;
        // The amount reads in the order's own currency.
        return ImporteConLetra(o_.total, o_.claveMoneda == 1 ? QString() : o_.nombreMoneda.trimmed());
    case 37: return o_.observacionesSolicitud.left(100);
    case 38: return o_.observacionesCotizacion;
    case 39: return d.numReq1;
    case 40: return d.nomUnidad1;
    case 42: return o_.proveedor.domicilio;
    case 43: return o_.proveedor.ciudad;
    case 44: return o_.proveedor.telefonos;
    // Key and description depend on the same test, so they print together or not at all.
    case 46: return o_.claveDestino > 0 ? QVariant(o_.claveDestino) : QVariant();
    case 47: return o_.claveDestino > 0 ? QVariant(o_.descripcionDestino) : QVariant();
    case 48: return o_.centroCosto;
    case 49: return o_.nombreCentroCosto;
    case 72: return d.tipoMaterial;
    // Codes 73 and 74 are a yes and no pair, so exactly one of them is marked; 75 and 76 work the
    // same way.
    case 73: return Marca(d.laboratorio);
    case 74: return Marca(!d.laboratorio);
    case 75: return Marca(d.chequeUrgente);
    case 76: return Marca(!d.chequeUrgente);
    case 78: return o_.formaPago;
    case 79: return o_.proveedor.rfc;
    case 80: return Marca(o_.tipoOrden == 1);
    case 81: return Marca(o_.tipoOrden == 2);
    case 86: return Marca(o_.tipo1 == 1);
    case 87: return Marca(o_.tipo1 == 2);
    case 89: return o_.nombreMoneda;
    case 90: return o_.claveMoneda != 1 ? textos::kLeyendaDolares : QString();
    default: return {};  // 45 outside the block among them
    }
}

// Does not check the line number itself: call it only for lines that RenglonImprimible accepts, or
// the index may run outside the vector.
QVariant DocumentoOrden::ValorRenglon(int c, int renglon, const ui::EntradaFormato& entrada, const QString& plantilla)
{
    const RenglonOrden& r = o_.renglones[size_t(renglon - 1)];
    switch (c) {
    case 17: return TextoNoVacio(r.codigo);
    case 18:
        if (r.descripcion.trimmed().isEmpty()) return {};
        // Companies whose name does not contain kEmpresaNelvaro get the whole description as one
        // value. For the others it goes through envoltura_, which FinRenglon uses again to print
        // what remains.
        if (!o_.nombreEmpresa.contains(kEmpresaNelvaro)) return r.descripcion;
        return envoltura_.Primera(r.descripcion, entrada, plantilla);
    case 19: return r.cantidad.ADoble();
    case 20: return TextoNoVacio(r.unidad);
    case 21: return TextoNoVacio(r.marca);
    case 22: return r.tiempoEntrega;
    case 23: return r.precio.ADoble();
    case 24: return r.importe.ADoble();
    case 25:
        // A direct order prints the partida as stored. Otherwise it is turned into a whole number:
        // "007" prints 7, "12.9" prints 12, and text that is not a number prints 0.
        if (o_.directa) return r.descripcion.trimmed().isEmpty() ? QVariant() : QVariant(r.partida);
        return int(r.partida.trimmed().toDouble());
    // Account and cost centre appear only on lines that have a description.
    case 45: return r.descripcion.trimmed().isEmpty() ? QVariant() : QVariant(r.cuenta);
    case 48: return r.descripcion.trimmed().isEmpty() ? QVariant() : QVariant(r.ccostos);
    default: return {};
    }
}

// Stops at the first query that fails and returns false, leaving the structure partly filled. A
// query that succeeds without rows is no failure, and for terms, currency and observations it
// keeps the values already there.
bool LeeDatosOrdenImpresa(sql::Conexion& con, bool nueva, OrdenImpresa& o)
{
    const LlaveCotizacion& k = o.llave;
    // A new order finds its payment terms by the quotation key, a stored one by its order folio.
    const auto terminos =
        nueva ? sql::EjecutaProcedimiento(con, QStringLiteral("COM_ObtenerTextoFormaPago"), {k.consecCOM, k.grupo, k.numero})
              : sql::EjecutaProcedimiento(con, QStringLiteral("COM_ObtenerTextoFormaPagoOC"), {o.folioOrden});
    if (!terminos) return false;
    if (!terminos->EOF_())
        o.formaPago = NuloATexto(terminos->Campo(QStringLiteral("R1"))) + NuloATexto(terminos->Campo(QStringLiteral("R2")));
    const auto moneda = sql::EjecutaProcedimiento(con, QStringLiteral("COM_ObtenerTipoMonedaORDC_MulSolic"),
                                                  {k.consecCOM, k.grupo, k.numero, 0});
    if (!moneda) return false;
    if (!moneda->EOF_()) {
        o.nombreMoneda = NuloATexto(moneda->Campo(QStringLiteral("TIM_Descripcion")));
        o.claveMoneda = int32_t(NuloALargo(moneda->Campo(QStringLiteral("TIM_Clave"))));
    }
    const auto obs = con.Ejecuta(QStringLiteral("SELECT SCOC_Observaciones FROM COM_SolicCOTC WHERE SMSC_ConsecCOM = ? AND "
                                                "SCOC_Grupo = ? AND SCOC_Numero = ?"),
                                 {k.consecCOM, k.grupo, k.numero});
    if (!obs) return false;
    if (!obs->EOF_()) o.observacionesCotizacion = NuloATexto(obs->Campo(0));
    if (o.claveDestino > 0) {
        const auto d = con.Ejecuta(QStringLiteral("SELECT TOD_Descripcion FROM INV_TipoOrigenDestino WHERE TOD_Clave = ?"),
                                   {o.claveDestino});
        if (!d) return false;
        // A destination the catalogue lost prints neither its key nor its name.
        if (d->EOF_()) o.claveDestino = 0;
        else o.descripcionDestino = NuloATexto(d->Campo(0));
    }
    return true;
}

// Differs from the quotation reader in its keys and in what an empty result does: here terms,
// observations and destination are overwritten even when no row is found, while the currency keeps
// its values.
bool LeeDatosOrdenDirectaImpresa(sql::Conexion& con, bool nueva, OrdenImpresa& o)
{
    // The quotation key goes in as zeros and the request folio identifies the order, the reverse
    // of the call for a quoted order.
    const auto moneda = sql::EjecutaProcedimiento(con, QStringLiteral("COM_ObtenerTipoMonedaORDC_MulSolic"),
                                                  {0, 0, 0, double(o.folioSolicitud)});
    if (!moneda) return false;
    if (!moneda->EOF_()) {
        o.nombreMoneda = NuloATexto(moneda->Campo(QStringLiteral("TIM_Descripcion")));
        o.claveMoneda = int32_t(NuloALargo(moneda->Campo(QStringLiteral("TIM_Clave"))));
    }
    // For a new direct order the payment terms are not read, so the text the caller put in
    // formaPago is what prints.
    if (!nueva) {
        const auto terminos = sql::EjecutaProcedimiento(con, QStringLiteral("COM_ObtenerTextoFormaPagoOC"), {o.folioOrden});
        if (!terminos) return false;
        o.formaPago = terminos->EOF_() ? QString()
                                       : NuloATexto(terminos->Campo(QStringLiteral("R1"))) +
                                             NuloATexto(terminos->Campo(QStringLiteral("R2")));
    }
    const auto obs = con.Ejecuta(QStringLiteral("SELECT SCOC_Observaciones FROM COM_SolicCOTC WHERE SMSC_ConsecCOM = ?"),
                                 {o.consecutivoCompras});
    if (!obs) return false;
    o.observacionesCotizacion = obs->EOF_() ? QString() : NuloATexto(obs->Campo(0));
    // Drops any destination the caller had set, so that only the one stored with the request can
    // print.
    o.claveDestino = 0;
    o.descripcionDestino.clear();
    const auto tod = con.Ejecuta(QStringLiteral("SELECT TOD_Clave FROM COM_SolicMaterialC WHERE SMSC_ConsecCOM = ?"),
                                 {o.consecutivoCompras});
    if (!tod) return false;
    if (!tod->EOF_()) o.claveDestino = int32_t(NuloALargo(tod->Campo(0)));
    if (o.claveDestino > 0) {
        const auto d = con.Ejecuta(QStringLiteral("SELECT TOD_Descripcion FROM INV_TipoOrigenDestino WHERE TOD_Clave = ?"),
                                   {o.claveDestino});
        if (!d) return false;
        // A destination missing from the catalogue keeps its key and prints a fixed text as its
        // name, whereas the quotation reader suppresses both.
        o.descripcionDestino = d->EOF_() ? textos::kDestinoNoRegistrado : NuloATexto(d->Campo(0));
    }
    return true;
}

// Copies only and does not touch the database. The currency name, the quotation's observations and
// the destination's description are left for LeeDatosOrdenImpresa, which relies on the key, folio
// and destination set here.
OrdenImpresa OrdenImpresaDeCotizacion(const OrdenCompraCargada& c, const TotalesOrden& t, int tipoOrden, int32_t almacen,
                                      int32_t folio, const DatosAdicionalesOrden& datos, const QString& nombreEmpresa)
{
    OrdenImpresa o;
    o.llave = c.llave;
    o.folioOrden = folio;
    o.folioSolicitud = c.folioSolicitud;
    // The date in the additional data wins when valid; otherwise the loaded order's own date is
    // used.
    o.fechaElab = datos.fecha.isValid() ? datos.fecha : c.fechaElab;
    o.fechaSolicitud = c.fechaSolicitud;
    o.proveedor = c.proveedor;
    o.usoEn = c.usoEn;
    o.personaSol = c.personaSol;
    o.direccion = c.direccion;
    // The totals come from the separate argument, not from the loaded order.
    o.subtotal = t.subtotal;
    o.impuesto = t.impuesto;
    o.total = t.total;
    o.datos = datos;
    o.observacionesSolicitud = c.observacionesSolicitud;
    o.claveDestino = c.claveTOD;
    o.centroCosto = c.centroCosto;
    o.nombreCentroCosto = c.nombreCentroCosto;
    o.formaPago = c.formaPago;
    o.tipoOrden = tipoOrden;
    o.almacen = almacen;
    o.tipo1 = c.tipo1;
    o.claveMoneda = c.claveMoneda;
    o.nombreEmpresa = nombreEmpresa;
    o.renglones = c.renglones;
    return o;
}

// Completes a description begun in ValorRenglon, so both must share the same envoltura_.
int DocumentoOrden::FinRenglon(impresion::Impresora& imp, int) { return envoltura_.Resto(imp); }

}  // namespace provexa::compras::orden
