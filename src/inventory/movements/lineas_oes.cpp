/*
 * Applies the line rules of a stock entry or exit on top of LineasStock. A typed product is looked
 * up and fills its whole line; a typed quantity or cost is checked and gives the line's amount.
 * CambioColumna then acts on the column just left: it refreshes the warehouses panel, gives
 * notices and holds the cursor where something is still missing. Carga puts stored rows into the
 * grid with those reactions switched off. A line without a product marks the end of the document's
 * lines.
 */
#include "inventory/movements/lineas_oes.h"

#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/limites_columna.h"
#include "core/moneda_bd.h"
#include "core/redondeo.h"
#include "core/textos_moneda.h"
#include "inventory/movements/textos_oes.h"
#include "inventory/movements/existencia_almacenes.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::oes {

using catalogos::Validacion;
namespace tecla = catalogos::tecla;

namespace {

// What a product lookup brings to a line. The tax rate is already in the text form its cell shows,
// while the cost stays as money.
struct ProductoLeido {
    QString descripcion;
    Moneda costo;
    QString iva, partida, unidad;
};

// The product's data with the warehouse's balance row (`conSaldo`) or alone; nothing when the
// query gives no row; `ok` false after a failure (reported by the handler).
std::optional<ProductoLeido> LeeProducto(const ConexionRef& con, int empresa, const QString& codigo, bool entrada,
                                         int almacen, bool conSaldo, bool exigeExistencia, bool& ok)
{
    // The unit of the movement: purchase unit for entries, issue unit for exits.
    const QString unidad = entrada ? QStringLiteral("PRD_UnidadCompra") : QStringLiteral("PRD_UnidadVenta");
    QString sql;
    QVariantList v;
    // Both queries return the same five columns in the same order, since the result is read by
    // position. Inner joins also drop a product that lacks its tax-type or unit row, so an empty
    // result does not by itself mean that there is no balance.
    if (conSaldo) {
        sql = QStringLiteral("SELECT P.PRD_Descripcion, E.EXI_CostoActual, I.TII_Porcentaje, P.SLI_Clave, "
                             "U.UNI_Descripcion FROM INV_Existencias E INNER JOIN GEN_Producto P ON P.PRD_Codigo = "
                             "E.PRD_Codigo INNER JOIN GEN_TipoImpuesto I ON P.TII_Clave = I.TII_Clave INNER JOIN "
                             "GEN_Unidad U ON P.") +
              unidad +
              QStringLiteral(" = U.UNI_Clave WHERE E.EMP_Clave = ? AND E.EXI_AAAAMMProceso = 999999 AND "
                             "E.ALM_Clave = ? AND E.PRD_Codigo = ?");
        if (exigeExistencia) sql += QStringLiteral(" AND E.EXI_ExistenciaActual <> 0");
        v = {empresa, almacen, codigo};
    } else {
        // The constant zero stands in the place of the balance's cost, so a product without a
        // balance row starts with cost 0.
        sql = QStringLiteral("SELECT P.PRD_Descripcion, 0 AS EXI_CostoActual, I.TII_Porcentaje, P.SLI_Clave, "
                             "U.UNI_Descripcion FROM GEN_Producto P INNER JOIN GEN_TipoImpuesto I ON P.TII_Clave = "
                             "I.TII_Clave INNER JOIN GEN_Unidad U ON P.") +
              unidad + QStringLiteral(" = U.UNI_Clave WHERE P.PRD_Codigo = ?");
        v = {codigo};
    }
    const RecordsetRef rs = LeeConReintento(con, sql, v);
    // Set before the row test: no value with `ok` true means that no row was found, and no value
    // with `ok` false means that the read failed.
    ok = bool(rs);
    if (!rs || rs->EOF_()) return std::nullopt;
    return ProductoLeido{NuloATexto(rs->Campo(0)), LeeMoneda(rs->Campo(1)),
                         TextoCeldaNumero(LeeMoneda(rs->Campo(2))), NuloATexto(rs->Campo(3)),
                         NuloATexto(rs->Campo(4))};
}

}  // namespace

// The order must match EncabezadosOES and the column numbers of `col`: product, description,
// quantity, cost, amount, tax, sub-line and unit. Carga and the lookups write cells by these
// positions.
std::vector<catalogos::ColumnaRejilla> ColumnasOES()
{
    using catalogos::TipoColumna;
    return {{TipoColumna::Texto, 24, {}}, {TipoColumna::Texto, 0, {}},  {TipoColumna::Numero, 0, {}},
            {TipoColumna::Numero, 0, {}}, {TipoColumna::Numero, 0, {}}, {TipoColumna::Numero, 0, {}},
            {TipoColumna::Texto, 0, {}},  {TipoColumna::Texto, 0, {}}};
}

std::vector<catalogos::EncabezadoColumna> EncabezadosOES()
{
    return {{QStringLiteral("Producto"), 1400}, {QStringLiteral("D e s c r i p c i ó n"), 3600},
            {QStringLiteral("Cantidad"), 1000}, {QStringLiteral("Costo"), 1000},
            {QStringLiteral("Importe"), 1200},  {QStringLiteral("IVA"), 600},
            {QStringLiteral("PARTIDA"), 900},   {QStringLiteral("Unidad"), 1100}};
}

// The host is kept a second time under its own type, because the base works with the general one
// and the warehouses panel is reached through this one.
LineasOES::LineasOES(catalogos::RejillaDatos& datos, AnfitrionLineasOES& anfitrion, const ContextoLineas& contexto,
                     ConexionRef con)
    : LineasStock(datos, anfitrion, contexto, std::move(con), {col::kCantidad, col::kCosto, col::kImporte}),
      anfitrionOES_(anfitrion)
{
    // These three come from the product's lookup, so they are closed to typing.
    for (int c : {col::kIva, col::kPartida, col::kUnidad}) d_.ProtegeColumna(c, true);
}

void LineasOES::Carga(const std::vector<QStringList>& renglones)
{
    Limpia();
    // While this is set CambioColumna returns at once, so filling the cells does not query the
    // database or show messages.
    moviendo_ = true;
    {
        catalogos::RejillaDatos::Lote lote(d_);
        // Keeps one free row after the last line: five lines in a grid of five rows make it six. A
        // row with fewer cells than columns is filled up with empty text.
        if (d_.Renglones() <= int(renglones.size())) d_.PonRenglones(int(renglones.size()) + 1);
        for (size_t f = 0; f < renglones.size(); ++f)
            for (int c = 0; c < kColumnasOES; ++c) d_.PonCelda(int(f), c, renglones[f].value(c));
    }
    moviendo_ = false;
    renglones_ = int(renglones.size());
    anfitrion_.Refresca();
}

// Stops at the first row without a product, and at the first line that lacks a quantity or a cost,
// so the clerk gets one message and not one per line.
bool LineasOES::DatosCompletos() const
{
    for (int f = 0; f < d_.Renglones() && !Vacia(f, col::kProducto); ++f)
        if (Vacia(f, col::kCantidad) || Vacia(f, col::kCosto)) {
            Mensaje(textos::kDatosIncompletos, Icono::Informacion, textos::kCaption);
            return false;
        }
    return true;
}

// Columns without a rule are accepted as typed. The line is marked as edited for an accepted and
// for an already written cell, but not after a refusal.
Validacion LineasOES::ValidaCelda(int fila, int columna, const QString& texto)
{
    Validacion v = Validacion::Acepta;
    if (columna == col::kProducto) v = ValidaProducto(fila, texto);
    else if (columna == col::kCantidad || columna == col::kCosto) v = ValidaMonto(fila, columna, texto);
    if (v != Validacion::Rechaza) MarcaEditada(fila, columna);
    return v;
}

// All the checks and lookups come before the first cell is written, so a refusal at any point
// leaves the line as it was.
Validacion LineasOES::ValidaProducto(int fila, const QString& texto)
{
    QString tecleado = texto;
    const std::optional<QString> leido = ProductoExistente(tecleado);
    if (!leido) return Validacion::Rechaza;
    const QString& codigo = *leido;
    // The cell keeps the product its line held (none on a new line): emptied, a held line
    // would end the document's lines there and the lines after it would not be saved.
    if (RechazaRepetido(codigo, fila)) return Validacion::Rechaza;
    bool ok = true;
    std::optional<ProductoLeido> p;
    if (!contexto_.entrada) {
        // An exit needs a balance row with existence (a negative one counts) in the warehouse.
        p = LeeProducto(con_, contexto_.empresa, codigo, false, contexto_.almacen, true, true, ok);
        if (!ok) return Validacion::Rechaza;
        if (!p) {
            Mensaje(textos::kSinExistencia, Icono::Critico, textos::kTituloERROR);
            return Validacion::Rechaza;
        }
    } else {
        // An entry tries the balance row first, to propose its current cost, and takes it even
        // with existence zero.
        p = LeeProducto(con_, contexto_.empresa, codigo, true, contexto_.almacen, true, false, ok);
        if (!ok) return Validacion::Rechaza;
        if (!p) {
            // The question is asked only when the context does not update costs. Unless the answer
            // is yes, the product is refused; otherwise it is read again without its balance.
            if (!contexto_.actualizaCosto &&
                Pregunta(textos::kEntradaSinMovimientos, textos::kTituloSinExistencia, Botones::SiNo,
                         Icono::Exclamacion, 1) != Respuesta::Si)
                return Validacion::Rechaza;
            p = LeeProducto(con_, contexto_.empresa, codigo, true, contexto_.almacen, false, false, ok);
            if (!ok) return Validacion::Rechaza;
            // A product without its tax-type or unit row cannot be entered.
            if (!p) {
                Mensaje(textos::kProductoNoExiste, Icono::Critico, textos::kTituloERROR);
                return Validacion::Rechaza;
            }
        }
    }
    d_.PonCelda(fila, col::kProducto, codigo);
    d_.PonCelda(fila, col::kDescripcion, p->descripcion);
    // A changed product starts again from quantity 0 and a zero amount, so the figures of the
    // former product do not stay on the line.
    d_.PonCelda(fila, col::kCantidad, QStringLiteral("0"));
    d_.PonCelda(fila, col::kCosto, TextoCeldaNumero(p->costo));
    d_.PonCelda(fila, col::kImporte, TextoImporte(Moneda()));
    d_.PonCelda(fila, col::kIva, p->iva);
    d_.PonCelda(fila, col::kPartida, p->partida);
    d_.PonCelda(fila, col::kUnidad, p->unidad);
    // Done after the line is filled, so there is a row for the next product.
    AseguraRenglonLibre();
    // Tells the caller that the product cell has already been written here, with the code as it
    // was found and not as it was typed.
    return Validacion::Escrita;
}

Validacion LineasOES::ValidaMonto(int fila, int columna, const QString& texto)
{
    if (!RevisaCifraTecleada(fila + 1, texto)) return Validacion::Rechaza;
    // A figure read from the start of what was typed ("12abc" as 12) or below zero would post
    // something other than what the clerk meant: refused where it is typed.
    if (!RevisaCifraDeColumna(fila + 1, columna, texto)) return Validacion::Rechaza;
    // The grid does not hold the new figure yet, so the typed one is paired with the stored one.
    // With 3 typed as quantity on a line of cost 12.50, the check and the amount use 3 and 12.50,
    // not the old quantity.
    const Moneda valor = stock::CifraCeldaStock(texto);
    const Moneda cantidad = columna == col::kCantidad ? valor : Monto(fila, col::kCantidad);
    const Moneda costo = columna == col::kCosto ? valor : Monto(fila, col::kCosto);
    // Checked before the amount is written, so a refused figure leaves the former amount standing.
    if (!RevisaImporteRenglon(fila + 1, cantidad, costo)) return Validacion::Rechaza;
    d_.PonCelda(fila, col::kImporte, TextoImporte(ImporteRenglon(cantidad, costo)));
    return Validacion::Acepta;
}

void LineasOES::CambioColumna(int dejada)
{
    if (moviendo_) return;
    const int f = d_.Fila();
    // Several rules apply only when moving to the right; the clerk can go back from an unfinished
    // cell without being held.
    const bool adelante = d_.Col() > dejada;
    if (dejada == col::kProducto) {
        const QString codigo = d_.Celda(f, col::kProducto).trimmed();
        if (codigo.isEmpty()) {
            // A line is begun by its product.
            if (adelante) Mueve(f, col::kProducto);
        } else if (const auto filas = FgALMACEN(con_, contexto_.empresa, codigo)) {
            // Reached only when the read gave rows; after a failure the panel is not touched.
            anfitrionOES_.MuestraAlmacenes(*filas);
        }
    } else if (dejada == col::kCantidad || dejada == col::kCosto) {
        anfitrionOES_.MuestraAlmacenes(std::nullopt);
        if (!Vacia(f, col::kProducto)) {
            // Works the amount out again from the cells as they now stand, before the zero checks
            // read them.
            RecalculaImporte(f);
            anfitrion_.Refresca();
            // A zero quantity only brings a notice, while a zero cost, where the cost can be
            // edited, sends the cursor back to its cell.
            if (dejada == col::kCantidad && adelante && Monto(f, col::kCantidad) == Moneda())
                Mensaje(textos::kSinUnidades, Icono::Informacion, textos::kTituloMensaje);
            if (dejada == col::kCosto && adelante && CostoEditable() && Monto(f, col::kCosto) == Moneda()) {
                Mueve(f, col::kCosto);
                // Leaves before the help line is set for the column the cursor had moved to.
                return;
            }
        }
    }
    Ayuda(d_.Col());
}

// Quantity and cost have two texts, chosen by whether the cell already holds a figure above zero.
// The columns not named here leave the help line as it is.
void LineasOES::Ayuda(int columna)
{
    const int f = d_.Fila();
    if (columna == col::kProducto) anfitrion_.LineaAyuda(textos::kAyudaProducto);
    else if (columna == col::kCantidad)
        anfitrion_.LineaAyuda(Monto(f, columna) > Moneda() ? textos::kAyudaCantidadF2 : textos::kAyudaCantidad);
    else if (columna == col::kCosto)
        anfitrion_.LineaAyuda(Monto(f, columna) > Moneda() ? textos::kAyudaCostoF2 : textos::kAyudaCosto);
}

}  // namespace provexa::oes
