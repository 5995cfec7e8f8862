/*
 * Lays out the grid of a requisition return and checks its lines as they are typed. DisenaDevRq
 * turns the accounting masks into column positions, and the other methods find their cells through
 * those positions. A product brings its description, cost and accounts from the requisition and is
 * offered with the quantity still returnable; later changes of quantity or cost recompute the
 * amount. LimiteDevolucion supplies the limit to both the product and the quantity checks, working
 * on the warehouse and folios the document keeps in the shared context.
 */
#include "inventory/devoluciones/lineas_devrq.h"

#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/moneda_bd.h"
#include "core/textos_moneda.h"
#include "inventory/devoluciones/textos_devrq.h"
#include "inventory/movements/lineas_oes.h"
#include "inventory/movements/textos_oes.h"
#include "inventory/requisitions/rejilla_requisicion.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::devrq {

using catalogos::Validacion;
namespace tecla = catalogos::tecla;
namespace txo = oes::textos;

namespace {

// Grid width given to each digit of a level: a level of four digits gets a column of 720.
constexpr int kTwipsPorDigito = 180;

}  // namespace

// Positions run on from each other, so one more level shifts all that follows. Three account
// levels and two cost-centre levels give colCuenta 2, colCCosto 5, colCantidad 7, colCosto 8 and
// colImporte 9.
DisenoDevRq DisenaDevRq(bool enlace, const std::vector<int>& anchosCuenta, const std::vector<int>& anchosCCosto,
                        bool ocultaCCosto)
{
    DisenoDevRq d;
    // Without account widths the layout counts as unlinked even when the link was asked for, and
    // the cost-centre widths are then dropped as well.
    d.enlace = enlace && !anchosCuenta.empty();
    if (d.enlace) {
        d.anchosCuenta = anchosCuenta;
        d.anchosCCosto = anchosCCosto;
        d.ocultaCCosto = ocultaCCosto;
    }
    d.colCuenta = 2;
    d.colCCosto = d.colCuenta + d.NivelesCuenta();
    d.colCantidad = d.colCCosto + d.NivelesCCosto();
    d.colCosto = d.colCantidad + 1;
    d.colImporte = d.colCantidad + 2;
    return d;
}

// Hidden columns keep their place, so the positions stay valid whether or not levels are shown.
// Without the link all level columns are hidden; with it, just the cost-centre ones, and only when
// ocultaCCosto is set.
bool DisenoDevRq::Oculta(int c) const
{
    if (c < colCuenta || c >= colCantidad) return false;
    if (!enlace) return true;
    return c >= colCCosto && ocultaCCosto;
}

// The order pushed here must match the positions of DisenaDevRq: product, description, account
// levels, cost-centre levels, then quantity, cost and amount.
std::vector<catalogos::ColumnaRejilla> DisenoDevRq::ColumnasRejilla() const
{
    using catalogos::TipoColumna;
    std::vector<catalogos::ColumnaRejilla> r{{TipoColumna::Texto, 24, {}}, {TipoColumna::Texto, 0, {}}};
    for (int c = colCuenta; c < colCantidad; ++c) {
        const bool cuenta = c < colCCosto;
        const std::vector<int>& anchos = cuenta ? anchosCuenta : anchosCCosto;
        // Level within its own group, from 0: with colCCosto at 5, column 6 is k = 1, the second
        // cost-centre level.
        const int k = c - (cuenta ? colCuenta : colCCosto);
        // Without the link both width vectors are empty, so the fixed 2 is used instead of
        // indexing them.
        r.push_back({Oculta(c) ? TipoColumna::Oculta : TipoColumna::Digitos, enlace ? anchos[size_t(k)] : 2, {}});
    }
    r.push_back({TipoColumna::Numero, 10, {}});
    r.push_back({TipoColumna::Numero, 0, {}});
    r.push_back({TipoColumna::Numero, 0, {}});
    return r;
}

std::vector<catalogos::EncabezadoColumna> DisenoDevRq::Encabezados(int anchoRejilla) const
{
    std::vector<catalogos::EncabezadoColumna> r{{QStringLiteral("Producto"), 990},
                                                {QStringLiteral("D e s c r i p c i ó n"), 5100}};
    int niveles = 0;
    for (int c = colCuenta; c < colCantidad; ++c) {
        const bool cuenta = c < colCCosto;
        const int k = c - (cuenta ? colCuenta : colCCosto);
        // Leaves before the width vectors, empty in this case, are indexed. These columns are
        // hidden, so their 360 is not added to niveles either.
        if (!enlace) {
            r.push_back({cuenta ? QStringLiteral("Niv 1") : QStringLiteral("CC"), 360});
            continue;
        }
        const int digitos = (cuenta ? anchosCuenta : anchosCCosto)[size_t(k)];
        const QString titulo = !cuenta && anchosCCosto.size() == 1 ? QStringLiteral("CC")
                                                                     : requisiciones::TituloNivel(k + 1, digitos);
        r.push_back({titulo, digitos * kTwipsPorDigito});
        if (!Oculta(c)) niveles += digitos * kTwipsPorDigito;
    }
    // The three figures share what is left; 6090 is 990 + 5100, the first two columns. For a width
    // of 12000 and 12 visible level digits, niveles is 2160 and each gets (12000 - 300 - 2160 -
    // 6090) / 3 = 1150. Many levels cannot push them below 600.
    const int w = std::max(600, (anchoRejilla - 300 - niveles - 6090) / 3);
    for (const char* t : {"Cantidad", "Costo", "Importe"}) r.push_back({QString::fromLatin1(t), w});
    return r;
}

// Issued quantity less what other returns of the same requisition took, leaving out those with
// status 'B' and the return named by folioPropio. No value means the read failed, which callers
// must keep apart from zero, nothing left to return. DocumentoDevRq::RevisaLimites applies the
// same rule to the stored rows, so a change in one belongs in both.
std::optional<Moneda> LimiteDevolucion(const ConexionRef& con, const ContextoDevRq& cx, const QString& producto)
{
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral(
            "SELECT (SELECT SUM(R.DRQ_Cantidad) FROM INV_DetalleRequisicion R WHERE R.EMP_Clave = ? AND R.FOR_Clave = 1 "
            "AND R.CRQ_Folio = ? AND R.ALM_Clave = ? AND R.PRD_Codigo = ?), "
            "(SELECT SUM(D.DRQ_Cantidad) FROM INV_DetalleDEVRequisicion D INNER JOIN INV_CuerpoDEVRequisicion H ON "
            "H.EMP_Clave = D.EMP_Clave AND H.FOR_Clave = D.FOR_Clave AND H.CRQ_Folio = D.CRQ_Folio WHERE H.EMP_Clave = ? "
            "AND H.CRQ_FolioREQ = ? AND H.ALM_Clave = ? AND D.PRD_Codigo = ? AND H.CRQ_Folio <> ? AND "
            "COALESCE(H.CRQ_Estatus, '') <> 'B')"),
        {cx.empresa, cx.folioRequisicion, cx.almacen, producto, cx.empresa, cx.folioRequisicion, cx.almacen,
         producto, cx.folioPropio});
    if (!rs) return std::nullopt;
    if (rs->EOF_()) return Moneda();
    const Moneda pedida = LeeMoneda(rs->Campo(0));
    const Moneda devuelta = LeeMoneda(rs->Campo(1));
    // A difference past the money type leaves nothing to return: the return is refused rather
    // than allowed past what was issued.
    const Moneda resto = Moneda::Resta(pedida, devuelta).value_or(Moneda());
    // When more was returned than issued the limit is zero, never negative: 5 less 6 gives 0.
    return resto < Moneda() ? Moneda() : resto;
}

LineasDevRq::LineasDevRq(catalogos::RejillaDatos& datos, const DisenoDevRq& diseno, AnfitrionLineasDevRq& anfitrion,
                         const ContextoDevRq& contexto, ConexionRef con)
    : LineasStock(datos, anfitrion, contexto, std::move(con), {diseno.colCantidad, diseno.colCosto, diseno.colImporte}),
      diseno_(diseno),
      anfitrionDevRq_(anfitrion),
      contextoDevRq_(contexto)
{
    // The level cells are filled from the requisition by LlenaNiveles, so the user is kept from
    // typing in them.
    for (int c = diseno_.colCuenta; c < diseno_.colCantidad; ++c) d_.ProtegeColumna(c, true);
}

// Splits a key over its level cells, the reverse of CuentaDeRenglon. Any tipo other than
// kTipoCuenta is taken as the cost centre, and without the link the cells are written blank.
void LineasDevRq::LlenaNiveles(int fila, const QString& clave, int tipo)
{
    const int primera = tipo == kTipoCuenta ? diseno_.colCuenta : diseno_.colCCosto;
    const int niveles = tipo == kTipoCuenta ? diseno_.NivelesCuenta() : diseno_.NivelesCCosto();
    for (int k = 0; k < niveles; ++k)
        d_.PonCelda(fila, primera + k, diseno_.enlace ? ExtraeNivel(clave, k + 1, tipo).trimmed() : QString());
}

void LineasDevRq::Carga(const std::vector<Linea>& lineas)
{
    Limpia();
    // While this is set CambioColumna returns at once, so filling the grid brings no recalculation
    // or message. The inner braces end the batch before the flag is lowered.
    moviendo_ = true;
    {
        catalogos::RejillaDatos::Lote lote(d_);
        // Room for the lines and at least one free row: three lines need four. A grid that is
        // already larger is not reduced.
        if (d_.Renglones() <= int(lineas.size())) d_.PonRenglones(int(lineas.size()) + 1);
        for (size_t i = 0; i < lineas.size(); ++i) {
            const int f = int(i);
            const Linea& l = lineas[i];
            d_.PonCelda(f, col::kProducto, l.producto);
            d_.PonCelda(f, col::kDescripcion, l.descripcion);
            LlenaNiveles(f, l.cuenta, kTipoCuenta);
            LlenaNiveles(f, l.ccosto, kTipoCCosto);
            d_.PonCelda(f, diseno_.colCantidad, TextoCeldaNumero(l.cantidad));
            d_.PonCelda(f, diseno_.colCosto, TextoCeldaNumero(l.costo));
            // The stored amount is shown as it is, not worked out again from quantity and cost.
            d_.PonCelda(f, diseno_.colImporte, oes::TextoImporte(l.importe));
        }
    }
    moviendo_ = false;
    renglones_ = int(lineas.size());
    anfitrion_.Refresca();
}

QString LineasDevRq::CuentaDeRenglon(const ConexionRef& contable, int fila, int tipo) const
{
    // Unlinked layouts hold no levels to compose, so each line gets this fixed text for both
    // account and cost centre.
    if (!diseno_.enlace) return QStringLiteral("SC");
    const int primera = tipo == kTipoCuenta ? diseno_.colCuenta : diseno_.colCCosto;
    const int niveles = tipo == kTipoCuenta ? diseno_.NivelesCuenta() : diseno_.NivelesCCosto();
    QStringList celdas;
    for (int k = 0; k < niveles; ++k) celdas << d_.Celda(fila, primera + k);
    return ClaveDeNiveles(contable, celdas, tipo);
}

Moneda LineasDevRq::SubCuenta(int fila, int nivel) const
{
    // Levels count from 1, and level 1 or one beyond the mask gives zero. With colCuenta at 2,
    // level 3 is read from column 4.
    if (!diseno_.enlace || nivel < 2 || nivel > diseno_.NivelesCuenta()) return Moneda();
    return stock::CifraCeldaStock(d_.Celda(fila, diseno_.colCuenta + nivel - 1));
}

// Columns other than product, quantity and cost are accepted as they come. The checks receive fila
// + 1, the row counted from 1.
Validacion LineasDevRq::ValidaCelda(int fila, int columna, const QString& texto)
{
    Validacion v = Validacion::Acepta;
    if (columna == col::kProducto) v = ValidaProducto(fila, texto);
    else if (columna == diseno_.colCantidad) v = ValidaCantidad(fila, texto);
    else if (columna == diseno_.colCosto) {
        if (!RevisaCifraTecleada(fila + 1, texto) || !RevisaCifraDeColumna(fila + 1, columna, texto))
            return Validacion::Rechaza;
        // The cost comes from the typed text, since the cell does not hold it until this check
        // accepts it; the quantity comes from the grid. The amount is checked before it is
        // computed and written.
        const Moneda costo = stock::CifraCeldaStock(texto);
        if (!RevisaImporteRenglon(fila + 1, Monto(fila, diseno_.colCantidad), costo))
            return Validacion::Rechaza;
        d_.PonCelda(fila, diseno_.colImporte, oes::TextoImporte(oes::ImporteRenglon(Monto(fila, diseno_.colCantidad), costo)));
    }
    // Both accepted outcomes mark the cell as edited; a refused one leaves no mark.
    if (v != Validacion::Rechaza) MarcaEditada(fila, columna);
    return v;
}

// All the checks and reads come before the first PonCelda, so a refused product leaves the row as
// it was.
Validacion LineasDevRq::ValidaProducto(int fila, const QString& texto)
{
    QString tecleado = texto;
    const std::optional<QString> leido = ProductoExistente(tecleado);
    if (!leido) return Validacion::Rechaza;
    const QString& codigo = *leido;
    if (RechazaRepetido(codigo, fila)) return Validacion::Rechaza;
    if (contexto_.entrada && !contexto_.actualizaCosto) {
        const std::optional<bool> saldo = ExisteConReintento(
            con_,
            QStringLiteral("SELECT PRD_Codigo FROM INV_Existencias WHERE EMP_Clave = ? AND EXI_AAAAMMProceso = 999999 "
                           "AND ALM_Clave = ? AND PRD_Codigo = ?"),
            {contexto_.empresa, contexto_.almacen, codigo});
        // No value is a failed read and is refused without a message; false means the product has
        // no existence row, and that is explained to the user.
        if (!saldo) return Validacion::Rechaza;
        if (!*saldo) {
            Mensaje(textos::kEntradaSinMovimientos, Icono::Critico, txo::kTituloERROR);
            return Validacion::Rechaza;
        }
    }
    // A product can stand on several lines of the requisition. The first by consecutive number
    // gives cost and accounts, while the limit below adds up the quantities of all of them.
    const RecordsetRef rs = LeeConReintento(
        con_,
        QStringLiteral("SELECT P.PRD_Descripcion, R.DRQ_Costo, R.DRQ_Cuenta, R.DRQ_CCosto FROM INV_DetalleRequisicion R "
                       "INNER JOIN GEN_Producto P ON P.PRD_Codigo = R.PRD_Codigo WHERE R.EMP_Clave = ? AND "
                       "R.FOR_Clave = 1 AND R.CRQ_Folio = ? AND R.ALM_Clave = ? AND R.PRD_Codigo = ? "
                       "ORDER BY R.DRQ_Consecutivo"),
        {contexto_.empresa, contextoDevRq_.folioRequisicion, contexto_.almacen, codigo});
    if (!rs) return Validacion::Rechaza;
    if (rs->EOF_()) {
        Mensaje(textos::kNoEnRequisicion.arg(tecleado).arg(contextoDevRq_.folioRequisicion), Icono::Critico, txo::kTituloERROR);
        return Validacion::Rechaza;
    }
    const QString descripcion = NuloATexto(rs->Campo(0));
    const Moneda costo = LeeMoneda(rs->Campo(1));
    const QString cuenta = NuloATexto(rs->Campo(2));
    const QString ccosto = NuloATexto(rs->Campo(3));
    // What is still to be returned, not the whole quantity issued: the line is valid as offered.
    const std::optional<Moneda> limite = LimiteDevolucion(con_, contextoDevRq_, codigo);
    // The amount is checked for the full quantity offered, because that quantity is written into
    // the line without passing through ValidaCantidad.
    if (!limite || !RevisaImporteRenglon(fila + 1, *limite, costo)) return Validacion::Rechaza;
    d_.PonCelda(fila, col::kProducto, codigo);
    d_.PonCelda(fila, col::kDescripcion, descripcion);
    LlenaNiveles(fila, cuenta, kTipoCuenta);
    LlenaNiveles(fila, ccosto, kTipoCCosto);
    d_.PonCelda(fila, diseno_.colCosto, TextoCeldaNumero(costo));
    // Zero is written too when nothing is left to return; CambioColumna then stops the user from
    // moving forward past the quantity.
    d_.PonCelda(fila, diseno_.colCantidad, TextoCeldaNumero(*limite));
    d_.PonCelda(fila, diseno_.colImporte, oes::TextoImporte(oes::ImporteRenglon(*limite, costo)));
    AseguraRenglonLibre();
    // Tells the grid that the cell has been written here, with the code as it was found and not as
    // it was typed.
    return Validacion::Escrita;
}

Validacion LineasDevRq::ValidaCantidad(int fila, const QString& texto)
{
    // The text must pass both figure checks before it is converted and compared with the limit.
    if (!RevisaCifraTecleada(fila + 1, texto) || !RevisaCifraDeColumna(fila + 1, diseno_.colCantidad, texto))
        return Validacion::Rechaza;
    const Moneda cantidad = stock::CifraCeldaStock(texto);
    const QString producto = d_.Celda(fila, col::kProducto).trimmed();
    const std::optional<Moneda> limite = LimiteDevolucion(con_, contextoDevRq_, producto);
    if (!limite) return Validacion::Rechaza;
    // Shows the cost centre of the product's requisition line in the header. It happens before the
    // limit is judged, so it also changes for a refused quantity; a failed read just leaves the
    // header alone.
    if (const RecordsetRef rs = LeeConReintento(
            con_,
            QStringLiteral("SELECT DRQ_CCosto FROM INV_DetalleRequisicion WHERE EMP_Clave = ? AND FOR_Clave = 1 AND "
                           "CRQ_Folio = ? AND ALM_Clave = ? AND PRD_Codigo = ? ORDER BY DRQ_Consecutivo"),
            {contexto_.empresa, contextoDevRq_.folioRequisicion, contexto_.almacen, producto});
        rs && !rs->EOF_())
        anfitrionDevRq_.MuestraCCosto(NuloATexto(rs->Campo(0)));
    // The limit itself is allowed: with 7 left, 7 passes and 8 is refused.
    if (*limite < cantidad) {
        Mensaje(textos::kCantidadMayor.arg(TextoCeldaNumero(*limite)), Icono::Critico, txo::kTituloERROR);
        return Validacion::Rechaza;
    }
    const Moneda costo = Monto(fila, diseno_.colCosto);
    if (!RevisaImporteRenglon(fila + 1, cantidad, costo)) return Validacion::Rechaza;
    d_.PonCelda(fila, diseno_.colImporte, oes::TextoImporte(oes::ImporteRenglon(cantidad, costo)));
    return Validacion::Acepta;
}

void LineasDevRq::CambioColumna(int dejada)
{
    if (moviendo_) return;
    const int f = d_.Fila();
    // Only forward moves are held back below, so the user can always go left to correct the
    // product.
    const bool adelante = d_.Col() > dejada;
    if (dejada == col::kProducto && Vacia(f, col::kProducto) && adelante) {
        // A line is begun by its product.
        Mueve(f, col::kProducto);
    } else if ((dejada == diseno_.colCantidad || dejada == diseno_.colCosto) && !Vacia(f, col::kProducto)) {
        // Brings the amount in line with the cells whenever quantity or cost is left, in either
        // direction, before the zero checks.
        d_.PonCelda(f, diseno_.colImporte,
                    oes::TextoImporte(oes::ImporteRenglon(Monto(f, diseno_.colCantidad), Monto(f, diseno_.colCosto))));
        anfitrion_.Refresca();
        if (dejada == diseno_.colCantidad && adelante && Monto(f, diseno_.colCantidad) == Moneda()) {
            Mensaje(txo::kSinUnidades, Icono::Informacion, textos::kTituloUnidades);
            Mueve(f, diseno_.colCantidad);
            return;
        }
        // A zero cost holds the cursor only where the cost can be edited; otherwise the user would
        // be stuck on a cell that cannot be changed.
        if (dejada == diseno_.colCosto && adelante && CostoEditable() && Monto(f, diseno_.colCosto) == Moneda()) {
            Mueve(f, diseno_.colCosto);
            return;
        }
    }
    // The column is read again because the product branch above may have moved the cursor, and the
    // help must match where it is now.
    const int c = d_.Col();
    if (c == col::kProducto) anfitrion_.LineaAyuda(txo::kAyudaProducto);
    else if (c == diseno_.colCantidad)
        anfitrion_.LineaAyuda(Monto(f, c) > Moneda() ? txo::kAyudaCantidadF2 : txo::kAyudaCantidad);
}

}  // namespace provexa::devrq
