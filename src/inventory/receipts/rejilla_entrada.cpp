/*
 * Applies the entry rules of the receipt's line grid: what a cell accepts, what it fills in beside
 * it and where the cursor may rest. Typed text goes through ValidaCelda, keys through TeclaEditor
 * and TeclaBusqueda, and cursor changes through CambioColumna or DespuesCambioRenglon, which may
 * send the cursor back. The cells themselves hold the line, read again through Linea whenever its
 * figures are needed. Three flags tie the steps together: saltaUna lets one validation or move
 * pass unchecked, moviendo_ marks the class's own moves, and productoBuscado_ spares a second
 * product look-up.
 */
#include "inventory/receipts/rejilla_entrada.h"

#include <cmath>

#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/limites_columna.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/parametros.h"
#include "core/redondeo.h"
#include "core/textos_moneda.h"
#include "inventory/kardex/afecta_existencias.h"
#include "inventory/receipts/documento_entrada.h"
#include "inventory/receipts/entrada_compra.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::entradas {

using catalogos::ColumnaRejilla;
using catalogos::TipoColumna;
using catalogos::Validacion;
namespace tecla = catalogos::tecla;

namespace {

constexpr int kTeclaF3Entrada = 114;
const Moneda kMilesimaEntrada = Moneda::DeDiezmilesimos(10);

// A quantity as the received cell shows it: whole ("##,###,###") or with three decimals.
QString TextoCantidad(Moneda q)
{
    if (q == Moneda()) return QStringLiteral("0");
    // A fraction of 0.001 or less is not shown: 2.5 leaves 5000 ten-thousandths and takes the
    // three-decimal picture, while 2.001 leaves 10 and takes the whole one. The absolute value
    // makes negative quantities follow the same test.
    const int64_t fraccion = std::llabs(q.Diezmilesimos() % 10000);
    return fraccion > 10 ? ImagenMoneda(q, QStringLiteral("##,###.000"))
                         : ImagenMoneda(q, QStringLiteral("##,###,###"));
}

}  // namespace

QString textos::RecibidaMayor(const QString& tecleada, const QString& pedida)
{
    return QStringLiteral("La Cantidad RECIBIDA (") + tecleada +
           QStringLiteral(") no debe de ser mayor a la PEDIDA (") + pedida +
           QStringLiteral("), sólo que haya ELIMINADO la ENTRADA, Continuamos ?...");
}

namespace {

struct DefinicionColumnaEntrada {
    TipoColumna tipo;
    const char* titulo;
    int anchoTwips;
};

// The position in this table is the column index used by Linea and the cell handlers, so the
// entries must keep the order of the col constants. An entry left out would still compile,
// shifting the later columns and leaving the last title null.
const DefinicionColumnaEntrada kDefinicionesColumnas[kColumnasEntrada] = {
    {TipoColumna::Numero, "Alm", 480},
    {TipoColumna::Texto, "Prod.", 1500},
    {TipoColumna::Texto, "D e s c r i p c i ó n", 3600},
    {TipoColumna::Numero, "Por Rec.", 1000},
    {TipoColumna::Numero, "Recibido", 1000},
    {TipoColumna::Numero, "Costo", 1200},
    {TipoColumna::Numero, "Importe", 1300},
    {TipoColumna::Numero, "% IVA", 700},
    {TipoColumna::Texto, "unidad de medida", 1200},
    {TipoColumna::Numero, "Clave de IVa", 800},
    {TipoColumna::Numero, "Importe de IVA", 1200},
    {TipoColumna::Texto, "Estatus", 700},
    {TipoColumna::Numero, "Acumulado Entrada", 1200},
    {TipoColumna::Numero, "%D", 600},
    {TipoColumna::Numero, "Importe Descuento", 1200},
    {TipoColumna::Numero, "% de prorrateo", 1100},
    {TipoColumna::Oculta, "P.Venta", 1100},
    {TipoColumna::Texto, "Cuenta Contable", 1800},
    {TipoColumna::Texto, "Centro de Costo", 1500},
    {TipoColumna::Texto, "Partida", 900},
};

}  // namespace

std::vector<ColumnaRejilla> ColumnasEntrada()
{
    std::vector<ColumnaRejilla> r;
    for (const DefinicionColumnaEntrada& d : kDefinicionesColumnas) {
        ColumnaRejilla c;
        c.tipo = d.tipo;
        r.push_back(c);
    }
    return r;
}

std::vector<catalogos::EncabezadoColumna> EncabezadosEntrada()
{
    std::vector<catalogos::EncabezadoColumna> r;
    for (const DefinicionColumnaEntrada& d : kDefinicionesColumnas)
        r.push_back({QString::fromUtf8(d.titulo), d.anchoTwips});
    return r;
}

RejillaEntrada::RejillaEntrada(catalogos::RejillaDatos& datos, AnfitrionRejillaEntrada& anfitrion, ConexionRef con)
    : d_(datos), anfitrion_(anfitrion), con_(std::move(con))
{
}

// Rebuilds the line from its cells on each call, so a figure read after a PonCelda already
// reflects it; callers that need the earlier value must take it before writing.
LineaEntrada RejillaEntrada::Linea(int fila) const
{
    RenglonEntrada r;
    for (int c = 0; c < kColumnasEntrada; ++c) r[size_t(c)] = d_.Celda(fila, c);
    return LineaDe(r);
}

bool RejillaEntrada::Vacia(int fila, int columna) const
{
    return d_.Celda(fila, columna).trimmed().isEmpty();
}

// The capture counts as started once the first row has a warehouse; until then SigueMovimiento
// holds the cursor at the first cell.
bool RejillaEntrada::ConLineas() const
{
    return d_.Renglones() > 0 && Linea(0).almacen != 0;
}

// Judged from the figures alone, not from a link to the order: pending and cost must both exceed
// 0.001. ValidaRecibido writes the pending cell of manual rows, so the answer can change while a
// row is being filled.
bool RejillaEntrada::RenglonDeOrden(int fila) const
{
    const LineaEntrada l = Linea(fila);
    return l.pendiente > kMilesimaEntrada && l.costo > kMilesimaEntrada;
}

// Moves the cursor without setting off the movement rules again: SigueMovimiento stops while
// moviendo_ is set. The earlier value is put back rather than false, so a move nested in another
// does not end the outer one's protection.
void RejillaEntrada::Mueve(int fila, int columna)
{
    const bool antes = moviendo_;
    moviendo_ = true;
    d_.PonCursor(fila, columna);
    moviendo_ = antes;
}

// Both product look-ups, in ValidaProducto and SaleDeProducto, pass through here, so they search
// for the same trimmed, upper-case, segmented form of the code.
QString RejillaEntrada::CodigoFormateado(const QString& texto) const
{
    QString codigo = texto.trimmed().toUpper();
    int16_t modo = 0;
    return ValidaCodigoSegmentado(codigo, modo, gSegmentosProducto).trimmed();
}

// An empty result has two meanings told apart by `ok`: false when the read failed, true when no
// product has the code. Callers must test `ok` first, or a database failure would be announced as
// an unregistered product.
std::optional<RejillaEntrada::Producto> RejillaEntrada::BuscaProductoBD(const QString& codigo, bool& ok)
{
    const RecordsetRef rs = LeeConReintento(
        con_, QStringLiteral("SELECT PRD_Descripcion, TII_Clave FROM GEN_Producto WHERE PRD_Codigo = ?"), {codigo});
    ok = bool(rs);
    if (!rs || rs->EOF_()) return std::nullopt;
    return Producto{NuloATexto(rs->Campo(QStringLiteral("PRD_Descripcion"))).left(50),
                    QString::number(NuloALargo(rs->Campo(QStringLiteral("TII_Clave"))))};
}

void RejillaEntrada::CambioCelda(int, int)
{
    d_.PonColorRenglonCursor(kBlancoRenglon);
}

// Returns Escrita where the handler has filled the cells itself, Acepta where the text is left as
// typed, and Rechaza where the entry is refused. The document is marked as changed before the
// checks, so a refused entry marks it too.
Validacion RejillaEntrada::ValidaCelda(int fila, int columna, const QString& texto)
{
    d_.PonColorRenglonCursor(QColor());
    // The skip serves once and is cleared here; the text passes with no check and without marking
    // a change.
    if (saltaUna) {
        saltaUna = false;
        return Validacion::Acepta;
    }
    anfitrion_.MarcaCambio();
    switch (columna) {
        case col::kProducto: return ValidaProducto(fila, texto);
        case col::kRecibido: return ValidaRecibido(fila, texto);
        case col::kAlmacen: {
            // Once given, the warehouse is locked. Product and cost are locked as well on a row
            // with pending quantity and cost, and opened on the others, so these locks follow the
            // row whose warehouse was validated last.
            d_.BloqueaColumna(col::kAlmacen, true);
            const bool deOrden = RenglonDeOrden(fila);
            d_.BloqueaColumna(col::kProducto, deOrden);
            d_.BloqueaColumna(col::kCosto, deOrden);
            return Validacion::Acepta;
        }
        case col::kCosto: {
            const std::optional<Moneda> costo = CifraTecleada(texto);
            const std::optional<Moneda> importe =
                costo ? Moneda::Producto(*costo, Linea(fila).recibido) : std::nullopt;
            // The order of the tests matters: the amount is dereferenced for rounding only after
            // the first test has found a value that fits. The second is needed because rounding to
            // cents can carry an amount past the column's limit.
            if (!CabeEnColumna(importe) || !CabeEnColumna(Redondea2Moneda(*importe))) return RechazaExcedido(fila);
            // The cost keeps four decimals and only the amount is rounded: 3 received at 2.3456
            // give 7.0368, shown as 7.04. A new cost also empties the sale price, which then has
            // to be typed again.
            d_.PonCelda(fila, col::kCosto, ImagenMoneda(*costo, QStringLiteral("##,###.0000")));
            d_.PonCelda(fila, col::kImporte, ImagenMoneda(Redondea2Moneda(*importe), QStringLiteral("###,###.00")));
            d_.PonCelda(fila, col::kPrecioVenta, QString());
            return Validacion::Escrita;
        }
        // A typed amount stands as given; quantity and cost are not worked out again from it.
        case col::kImporte:
        case col::kPrecioVenta: {
            // Shown, and stored, rounded to cents: a figure within the column may round past it.
            const std::optional<Moneda> cifra = CifraTecleada(texto);
            if (!CabeEnColumna(cifra) || !CabeEnColumna(Redondea2Moneda(*cifra))) return RechazaExcedido(fila);
            d_.PonCelda(fila, columna, ImagenMoneda(*cifra, QStringLiteral("##,###.00")));
            return Validacion::Escrita;
        }
        default: return Validacion::Acepta;
    }
}

Validacion RejillaEntrada::ValidaProducto(int fila, const QString& texto)
{
    // A product, once entered, changes only by deleting the row.
    if (!Vacia(fila, col::kProducto)) {
        d_.AbandonaEdicion();
        return Validacion::Rechaza;
    }
    const QString codigo = CodigoFormateado(texto);
    // The code may not be longer than the company's product segment mask. The editor is emptied
    // and saltaUna set, so the next validation or cursor move is let through instead of checking
    // the emptied text.
    if (codigo.size() > Parametros().EMP_SegmentoProducto.size()) {
        Mensaje(textos::kLongitudCodigo, Icono::Critico, QStringLiteral("ERROR"));
        d_.PonTextoEditor(QString());
        saltaUna = true;
        d_.PonColorRenglonCursor(kVerdeRenglon);
        return Validacion::Rechaza;
    }
    bool ok = false;
    const std::optional<Producto> p = BuscaProductoBD(codigo, ok);
    // Written before the result is examined, so the code survives a failed read. In that case
    // productoBuscado_ is not set here, and CambioColumna can try the look-up again through
    // SaleDeProducto.
    d_.PonCelda(fila, col::kProducto, codigo);
    if (!ok) return Validacion::Escrita;
    if (!p) {
        const Respuesta r =
            Pregunta(textos::kProductoNoRegistradoAlta, QStringLiteral("ERROR"), Botones::SiNo, Icono::Critico, 1);
        if (r == Respuesta::Si) {
            anfitrion_.EnviaAtras();
            // The new product is not opened from here: the flag waits until the cursor reaches the
            // received column, where AyudaYRebotes calls AbreProductoPendiente.
            SWAltaProducto = true;
            return Validacion::Escrita;
        }
        // The code stays typed and the cursor on it.
        productoBuscado_ = true;
        saltaUna = true;
        d_.AbandonaEdicion();
        return Validacion::Rechaza;
    }
    d_.PonCelda(fila, col::kDescripcion, p->descripcion);
    d_.PonCelda(fila, col::kClaveIva, p->claveIva);
    productoBuscado_ = true;
    return Validacion::Escrita;
}

Validacion RejillaEntrada::RechazaExcedido(int fila)
{
    // Refused where typed: the amount would otherwise show as 0.00 and count as nothing.
    Mensaje(textos::RenglonExcede(fila + 1), Icono::Informacion, QStringLiteral("ERROR"));
    d_.AbandonaEdicion();
    return Validacion::Rechaza;
}

Validacion RejillaEntrada::ValidaRecibido(int fila, const QString& texto)
{
    // Letters or a sign below zero would receive something other than what the clerk meant.
    if (CifraTecleada(texto)) {
        // Text for which CifraTecleada gives no figure does not reach this check; its amount stays
        // empty and RechazaExcedido refuses it below.
        if (const auto rechazo = RevisaCifraDeRenglon(texto, QStringLiteral("La cantidad recibida"), true, fila + 1)) {
            Mensaje(*rechazo, Icono::Informacion, QStringLiteral("ERROR"));
            d_.AbandonaEdicion();
            return Validacion::Rechaza;
        }
    }
    const std::optional<Moneda> tecleada = CifraTecleada(texto);
    const std::optional<Moneda> importe =
        tecleada ? Moneda::Producto(*tecleada, Linea(fila).costo) : std::nullopt;
    if (!CabeEnColumna(importe) || !CabeEnColumna(Redondea2Moneda(*importe))) return RechazaExcedido(fila);
    const Moneda cantidad = *tecleada;
    const Moneda pendiente = Linea(fila).pendiente;
    // Only a row judged to come from an order asks about an excess: with 10 pending, typing 12
    // needs a yes, and any other answer leaves the cells as they were. Nothing is written to the
    // row before this point.
    if (RenglonDeOrden(fila)) {
        if (cantidad > pendiente &&
            Pregunta(textos::RecibidaMayor(texto.trimmed(), TextoCeldaNumero(pendiente)), QStringLiteral("ERROR"),
                     Botones::SiNo, Icono::Critico, 1) != Respuesta::Si) {
            d_.AbandonaEdicion();
            return Validacion::Rechaza;
        }
    } else {
        // A manual row: what is received is what was pending.
        d_.PonCelda(fila, col::kPendiente, TextoCeldaNumero(cantidad));
    }
    d_.PonCelda(fila, col::kRecibido, TextoCantidad(cantidad));
    d_.PonCelda(fila, col::kImporte, ImagenMoneda(Redondea2Moneda(*importe), QStringLiteral("###,###.00")));
    // Receiving nothing also clears the cost, so the row stops meeting RenglonDeOrden even if it
    // still has a pending quantity.
    if (cantidad == Moneda()) d_.PonCelda(fila, col::kCosto, QString());
    return Validacion::Escrita;
}

// Common gate of the movement handlers; false means the handler must do nothing more. The class's
// own moves are tested first so that they neither repaint the row nor use up saltaUna, which is
// meant for the user's next move.
bool RejillaEntrada::SigueMovimiento()
{
    if (moviendo_) return false;
    d_.PonColorRenglonCursor(kVerdeRenglon);
    if (saltaUna) {
        saltaUna = false;
        return false;
    }
    if (!ConLineas()) {
        Mueve(0, 0);
        return false;
    }
    return true;
}

// Runs after the cursor has changed column: d_ already gives the new position and `columnaDejada`
// the old one. Forced returns come first, then the work of leaving the old column, and finally the
// rules of the new one in AyudaYRebotes.
void RejillaEntrada::CambioColumna(int columnaDejada)
{
    if (!SigueMovimiento()) return;
    const int fila = d_.Fila();
    const int actual = d_.Col();
    const bool derecha = actual > columnaDejada;
    // Right past a blank key cell, or past a blank quantity or cost of a row without pending.
    if (derecha && Vacia(fila, columnaDejada) &&
        (columnaDejada <= col::kDescripcion ||
         ((columnaDejada == col::kRecibido || columnaDejada == col::kCosto) && Vacia(fila, col::kPendiente)))) {
        Mueve(fila, columnaDejada);
        return;
    }
    // While a new product waits to be opened the leaving checks are skipped; SaleDeProducto would
    // otherwise find the code unregistered and erase it before AbreProductoPendiente could pass it
    // on.
    if (!SWAltaProducto) {
        // The look-up is repeated only if validation did not complete it, and not when going back
        // to the warehouse. The flag is cleared on leaving the column so that it does not cover
        // another row's product.
        if (columnaDejada == col::kProducto && actual != col::kAlmacen && !productoBuscado_) SaleDeProducto(fila);
        if (columnaDejada == col::kProducto) productoBuscado_ = false;
        if (columnaDejada == col::kRecibido) {
            // SaleDeRecibido calls AyudaYRebotes itself when the cursor stays on the row, hence
            // the return.
            SaleDeRecibido(fila, columnaDejada);
            return;
        }
        if (columnaDejada == col::kCosto && derecha) {
            // A cost below 0.001 holds the cursor only when nothing is pending; a row with a
            // pending quantity may be left with cost zero.
            if (Linea(fila).costo < kMilesimaEntrada && Linea(fila).pendiente == Moneda()) {
                Mueve(fila, col::kCosto);
                return;
            }
            Totales();
        }
    }
    AyudaYRebotes(columnaDejada);
}

// A failed read leaves the cell untouched, whereas a code that is not registered is erased and the
// cursor returned to it. When found, the code is written back in its segmented form.
void RejillaEntrada::SaleDeProducto(int fila)
{
    const QString codigo = CodigoFormateado(d_.Celda(fila, col::kProducto));
    if (codigo.isEmpty()) return;
    bool ok = false;
    const std::optional<Producto> p = BuscaProductoBD(codigo, ok);
    if (!ok) return;
    if (!p) {
        Mensaje(textos::kProductoNoRegistrado, Icono::Critico, QStringLiteral("ERROR"));
        d_.PonCelda(fila, col::kProducto, QString());
        Mueve(fila, col::kProducto);
        return;
    }
    d_.PonCelda(fila, col::kDescripcion, p->descripcion);
    d_.PonCelda(fila, col::kClaveIva, p->claveIva);
    d_.PonCelda(fila, col::kProducto, codigo);
}

// Moving right first requires a received or pending quantity and then settles the tax percentage;
// moving left skips both. A row with nothing received is afterwards left for a neighbour in either
// direction.
void RejillaEntrada::SaleDeRecibido(int fila, int columnaDejada)
{
    if (d_.Col() > columnaDejada) {
        if (Linea(fila).recibido == Moneda() && Linea(fila).pendiente == Moneda()) {
            Mueve(fila, col::kRecibido);
            return;
        }
        // The tax follows the product's tax type, not the percentage the order carried.
        d_.PonCelda(fila, col::kPorIva, QStringLiteral("0"));
        // The percentage was set to 0 just before, so it stays 0 when the row has no tax key, the
        // read fails, the type does not exist or its percentage is not positive.
        const int32_t clave = NuloALargo(d_.Celda(fila, col::kClaveIva).trimmed());
        if (clave > 0) {
            const RecordsetRef rs = LeeConReintento(
                con_, QStringLiteral("SELECT TII_Porcentaje FROM GEN_TipoImpuesto WHERE TII_Clave = ?"), {clave});
            if (rs && !rs->EOF_()) {
                const Moneda porcentaje = LeeMoneda(rs->Campo(QStringLiteral("TII_Porcentaje")));
                if (porcentaje > Moneda()) d_.PonCelda(fila, col::kPorIva, TextoCeldaNumero(porcentaje));
            }
        }
        Totales();
    }
    // The first two rows go down and the others up: from row 0 to 1, from 1 to 2, from 2 to 1,
    // from 5 to 4. If the target row does not exist the cursor stays.
    if (Linea(fila).recibido == Moneda()) {
        // Nothing received here: on to a neighbouring row.
        const int destino = fila < 2 ? fila + 1 : fila - 1;
        if (destino >= 0 && destino < d_.Renglones()) {
            Mueve(destino, col::kAlmacen);
            // Mueve silences the movement rules, so the row change has to be handled by an
            // explicit call; by now moviendo_ is back to its former value and the call is not
            // ignored.
            DespuesCambioRenglon(fila);
        }
        return;
    }
    AyudaYRebotes(columnaDejada);
}

// The flag is cleared before the host opens the product, so that coming back to the received
// column does not open it again.
void RejillaEntrada::AbreProductoPendiente()
{
    const int fila = d_.Fila();
    Mueve(fila, col::kProducto);
    SWAltaProducto = false;
    anfitrion_.AbreProducto(d_.Celda(fila, col::kProducto).trimmed());
}

// Sets only the help line and never moves the cursor, unlike AyudaYRebotes. The first row has its
// own text because Enter on an empty warehouse ends the capture only below it.
void RejillaEntrada::AyudaAlEntrar()
{
    switch (d_.Col()) {
    case col::kAlmacen:
        anfitrion_.LineaAyuda(d_.Fila() == 0
                                  ? QStringLiteral("Clave de Almacén 1-99. Catálogo Almacén:<F2>=Alfabético,<F3>=Numérico.")
                                  : QStringLiteral("<Enter> Para terminar captura, <Supr>=Borrar Renglón. Catálogo "
                                                   "Almacén:<F2>=Alfabético,<F3>=Numérico"));
        break;
    case col::kRecibido: anfitrion_.LineaAyuda(QStringLiteral("Indique la Cantidad recibida del producto.")); break;
    case col::kPorDescuento: anfitrion_.LineaAyuda(QStringLiteral("Indique el % de Descuento para esta producto")); break;
    case col::kPrecioVenta: anfitrion_.LineaAyuda(QStringLiteral("Indique el Precio de Venta")); break;
    case col::kProducto:
    case col::kCosto: break;  // the line keeps what it said
    default: anfitrion_.LineaAyuda(QString()); break;
    }
}

// Applies the rules of the column just entered. raton_ is taken and cleared at once, so it bears
// on a single move and DespuesCambioRenglon will not see it if it runs later.
void RejillaEntrada::AyudaYRebotes(int columnaDejada)
{
    const int fila = d_.Fila();
    const bool porRaton = raton_;
    raton_ = false;
    switch (d_.Col()) {
        case col::kAlmacen:
            anfitrion_.LineaAyuda(
                fila == 0 ? QStringLiteral("Clave de Almacén. Catálogo Almacén: <F2>=Alfabético, <F3>=Numérico.")
                          : QStringLiteral("<Enter> Terminar la captura, <Supr>=Borrar Renglón. Catálogo "
                                           "Almacén: <F2>=Alfabético, <F3>=Numérico"));
            break;
        case col::kProducto:
            anfitrion_.LineaAyuda(QStringLiteral("Catálogo Productos: <F2>=Alfabético,<F3>=Numérico"));
            break;
        case col::kRecibido:
            anfitrion_.LineaAyuda(QStringLiteral("Indique la Cantidad del producto."));
            // A product waiting to be opened goes before the blank-cell rule.
            if (SWAltaProducto) {
                AbreProductoPendiente();
            } else if (Vacia(fila, col::kProducto)) {
                Mueve(fila, col::kProducto);
            }
            break;
        case col::kCosto:
            anfitrion_.LineaAyuda(
                QStringLiteral("Indique el Precio Unitario del producto.     Cero(0) = Asigna el Precio de "
                               "la Lista que le corresponda"));
            // Cells are required from left to right: first the product, then a received quantity,
            // which a pending one can replace.
            if (Vacia(fila, col::kProducto))
                Mueve(fila, col::kProducto);
            else if (Vacia(fila, col::kRecibido) && Vacia(fila, col::kPendiente))
                Mueve(fila, col::kRecibido);
            break;
        case col::kPorDescuento:
            anfitrion_.LineaAyuda(QStringLiteral("Indique el % de Descuento para este producto"));
            break;
        case col::kPrecioVenta: anfitrion_.LineaAyuda(QStringLiteral("Indique el Precio de Venta")); break;
        // Clears the help line and shares the rule below: a mouse move into these columns returns
        // to the column left, while a keyboard move may pass through them.
        case col::kImporte: anfitrion_.LineaAyuda(QString()); [[fallthrough]];
        case col::kDescripcion:
        case col::kPendiente:
            if (porRaton) Mueve(fila, columnaDejada);
            break;
        default: break;
    }
}

// Going down asks for a complete row above and may extend the grid; going up either clears the
// unfinished row or returns to it. A call with the same row changes nothing but the flags and the
// row colour.
void RejillaEntrada::DespuesCambioRenglon(int filaDejada)
{
    if (!SigueMovimiento()) return;
    const int fila = d_.Fila();
    const int columna = d_.Col();
    const bool porRaton = raton_;
    raton_ = false;
    if (fila > filaDejada) {
        if (columna == col::kAlmacen) {
            // The row tested is the one directly above the new position, not the one left: a jump
            // from row 1 to row 4 depends on row 3, and on failure returns to row 1.
            const int arriba = fila - 1;
            if (Vacia(arriba, col::kAlmacen) ||
                (Linea(arriba).recibido == Moneda() && Linea(arriba).pendiente == Moneda()))
                Mueve(filaDejada, columna);
        } else if (Vacia(fila, columna)) {
            // Returns to the row left, or to the one before it when the row left has no warehouse,
            // never above row 0.
            const int regreso = Vacia(filaDejada, col::kAlmacen) ? std::max(0, filaDejada - 1) : filaDejada;
            Mueve(regreso, porRaton ? col::kProducto : columna);
        }
        AjustaRenglones();
        return;
    }
    if (fila < filaDejada) {
        // Going up is refused only for a row with a warehouse and no cost, unless the cursor lands
        // on the warehouse column. Where it is allowed, a row that has an amount keeps its cells.
        if (Vacia(filaDejada, col::kAlmacen) || columna == col::kAlmacen ||
            Linea(filaDejada).costo != Moneda()) {
            // An unfinished row without amount is dropped.
            if (Linea(filaDejada).importe == Moneda())
                for (int c = 0; c <= col::kPrecioVenta; ++c) d_.PonCelda(filaDejada, c, QString());
        } else {
            Mueve(filaDejada, columna);
        }
    }
}

// Keeps a spare row under the cursor: on row 6 of 7 the grid grows to 8. A grid of five rows or
// fewer is set to 7 instead.
void RejillaEntrada::AjustaRenglones()
{
    const int fila = d_.Fila();
    if (d_.Renglones() > 5) {
        if (fila + 1 >= d_.Renglones()) d_.PonRenglones(fila + 2);
    } else {
        d_.PonRenglones(7);
    }
}

// Discards a character by setting it to 0. The warehouse column takes none, and the figure columns
// take digits, the point and backspace, so a minus sign or a thousands comma cannot be typed
// there.
void RejillaEntrada::KeyPress(int& caracter)
{
    switch (d_.Col()) {
        case col::kAlmacen: caracter = 0; break;
        case col::kRecibido:
        case col::kCosto:
        case col::kImporte:
        case col::kPorDescuento:
        case col::kPrecioVenta: {
            const bool digito = caracter >= '0' && caracter <= '9';
            if (!digito && caracter != '.' && caracter != tecla::kRetroceso) caracter = 0;
            break;
        }
        default: break;
    }
}

// Checks the warehouse before leaving its cell. A failed read leaves the cursor where it is; an
// unknown key is blanked and the cursor placed again.
void RejillaEntrada::EnterAlmacen()
{
    const int fila = d_.Fila();
    const QString texto = d_.TextoEditor().trimmed();
    if (texto.isEmpty()) {
        // Enter on an empty warehouse below the first row ends the capture.
        if (fila > 0) anfitrion_.FocoABarra();
        return;
    }
    // Rows count from 0, so the last one accepted is kRenglonesCaptura - 1.
    if (fila >= kRenglonesCaptura) {
        Mensaje(textos::kSinRenglones, Icono::Informacion, QStringLiteral("MENSAJE"));
        return;
    }
    const RecordsetRef rs = LeeConReintento(
        con_, QStringLiteral("SELECT ALM_Clave FROM INV_Almacen WHERE ALM_Clave = ?"), {NuloALargo(texto)});
    if (!rs) return;
    if (rs->EOF_()) {
        Mensaje(textos::kNoExisteAlmacen, Icono::Informacion, QStringLiteral("MENSAJE"));
        d_.PonCelda(fila, col::kAlmacen, QStringLiteral(" "));
        d_.RecolocaCursor();
        return;
    }
    d_.MueveA(fila, col::kProducto);
}

// Returns true when the key has been dealt with. Enter visits product, received, cost and
// discount, passing over the columns between them; Esc drops the edit and walks back. These moves
// call d_ directly rather than Mueve, so moviendo_ does not silence the movement rules.
bool RejillaEntrada::TeclaEditor(int t)
{
    const int fila = d_.Fila();
    const int columna = d_.Col();
    if (t == tecla::kEnter) {
        switch (columna) {
            case col::kAlmacen: EnterAlmacen(); break;
            case col::kProducto: d_.MueveA(fila, col::kRecibido); break;
            case col::kRecibido: d_.MueveA(fila, col::kCosto); break;
            case col::kCosto: d_.MueveA(fila, col::kPorDescuento); break;
            default: d_.PasoAdelante(); break;
        }
        Totales();
        return true;
    }
    if (t == tecla::kEsc) {
        d_.AbandonaEdicion();
        switch (columna) {
            case col::kAlmacen:
                if (fila == 0) {
                    // Set before the focus goes to the reference field, so that leaving the grid
                    // with an unfinished first cell is not held up by a check.
                    saltaUna = true;
                    anfitrion_.FocoAReferencia();
                } else if (Linea(fila).importe == Moneda()) {
                    d_.MueveA(fila - 1, col::kAlmacen);
                } else {
                    d_.PasoAtras();
                }
                return true;
            case col::kRecibido: d_.MueveA(fila, col::kProducto); return true;
            case col::kPorDescuento: d_.MueveA(fila, col::kCosto); return true;
            case col::kPrecioVenta: d_.MueveA(fila, col::kPorDescuento); return true;
            default: d_.PasoAtras(); return true;
        }
    }
    return false;
}

// F2 searches alphabetically starting from the text in the editor, F3 numerically with no starting
// text. In the two columns with a catalogue the key counts as handled even when the search returns
// nothing.
bool RejillaEntrada::TeclaBusqueda(int t)
{
    if (t != tecla::kF2 && t != kTeclaF3Entrada) return false;
    const bool numerico = t == kTeclaF3Entrada;
    const int columna = d_.Col();
    if (columna == col::kAlmacen) {
        const std::optional<QString> clave = anfitrion_.BuscaAlmacen(numerico, numerico ? QString() : d_.TextoEditor());
        if (clave) d_.EscribeEnCelda(QString::number(NuloALargo(*clave)));
        return true;
    }
    if (columna == col::kProducto) {
        const std::optional<QString> codigo =
            anfitrion_.BuscaProducto(numerico, numerico ? QString() : d_.TextoEditor());
        // A product chosen from the catalogue continues as if Enter had been pressed, moving on to
        // the received quantity; a chosen warehouse is only written in its cell.
        if (codigo && d_.EscribeEnCelda(codigo->trimmed())) TeclaEditor(tecla::kEnter);
        return true;
    }
    return false;
}

bool RejillaEntrada::AntesBorrarRenglon()
{
    const int fila = d_.Fila();
    // Deletion is offered only from the warehouse column, and not when both this row and the next
    // have no warehouse.
    if (d_.Col() != col::kAlmacen || (Vacia(fila, col::kAlmacen) && Vacia(fila + 1, col::kAlmacen))) return true;
    if (Pregunta(textos::kBorrarRenglon, QStringLiteral("Facturación"), Botones::SiNo, Icono::Pregunta, 1) !=
        Respuesta::Si)
        return true;
    for (int c = 0; c <= col::kPrecioVenta; ++c) d_.PonCelda(fila, c, QString());
    // A row is added before the cleared one is removed, so the grid keeps its number of rows. The
    // totals come afterwards because they must no longer count the removed line.
    d_.AgregaRenglon();
    d_.QuitaRenglon(fila);
    Totales();
    return false;
}

}  // namespace provexa::entradas
