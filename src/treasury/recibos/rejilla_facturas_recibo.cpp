/*
 * Keeps a receipt's invoice rows in step with the checks, the total and the payee name while they
 * are edited. The grid behind `d_` holds the only copy of the cells: `Facturas` rebuilds a
 * snapshot from it, `ValidaCelda` checks that snapshot and writes the corrected cells back, and
 * `SumaFacturas` recounts and hands the total to the host window. `ValidaCelda` also settles
 * `facturaLista`, which `TeclaEditor` reads before Down may append a row. The focus events set
 * `conFoco_`, which decides whether cursor moves repaint the highlight and the help.
 */
#include "treasury/recibos/rejilla_facturas_recibo.h"

#include <optional>

#include "accountinglink/contexto_sesion.h"
#include "core/teclas.h"
#include "core/valores.h"
#include "inventory/receipts/facturas_entrada.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::recibos {

namespace {

constexpr int kF3FacturasRecibo = 114;

// The purchase receipts' column of each receipt column (-1: the retention mark, theirs has none).
int ColumnaEntradaFactura(int columna)
{
    switch (columna) {
    case colfac::kFactura: return entradas::colfac::kFactura;
    case colfac::kFecha: return entradas::colfac::kFecha;
    case colfac::kVencimiento: return entradas::colfac::kVencimiento;
    case colfac::kPorIva: return entradas::colfac::kPorIva;
    case colfac::kImporte: return entradas::colfac::kTotal;
    case colfac::kDirectorio: return entradas::colfac::kDirectorio;
    case colfac::kUuid: return entradas::colfac::kUuid;
    // `ValidaCelda` takes any -1 as the retention column, so a new receipt column needs its own
    // case here or it will be checked as a retention mark.
    default: return -1;
    }
}

}  // namespace

// A column not set up here, such as the VAT percentage, keeps the defaults of `ColumnaRejilla`.
std::vector<catalogos::ColumnaRejilla> ColumnasFacturasRecibo()
{
    using catalogos::TipoColumna;
    std::vector<catalogos::ColumnaRejilla> c(kColumnasFacturaRecibo);
    c[colfac::kFactura].maxCaracteres = 20;
    c[colfac::kFecha].maxCaracteres = 10;
    c[colfac::kVencimiento].maxCaracteres = 10;
    c[colfac::kRetIsr].lista = {QStringLiteral("Si"), QStringLiteral("No")};
    c[colfac::kImporte] = {TipoColumna::Numero, 12, {}};
    c[colfac::kDirectorio] = {TipoColumna::Digitos, 5, {}};
    c[colfac::kUuid].maxCaracteres = 36;
    return c;
}

// The headings carry no column index, so their order has to follow the `colfac` positions.
std::vector<catalogos::EncabezadoColumna> EncabezadosFacturasRecibo()
{
    return {{QStringLiteral("Factura"), 1200}, {QStringLiteral("Fecha"), 1350},  {QStringLiteral("Vencimiento"), 1350},
            {QStringLiteral("% IVA"), 700},    {QStringLiteral("Ret. ISR"), 800}, {QStringLiteral("Total"), 1300},
            {QStringLiteral("Directorio"), 1000}, {QStringLiteral("UUID"), 4800}};
}

QString AyudaColumnaFactura(int columna)
{
    switch (columna) {
    case colfac::kFactura: return QStringLiteral("Folio de la factura.");
    case colfac::kFecha: return QStringLiteral("Fecha de la factura.");
    case colfac::kVencimiento: return QStringLiteral("Fecha de vencimiento de la factura.");
    case colfac::kPorIva: return QStringLiteral("Porcentaje de IVA de la factura.");
    case colfac::kRetIsr: return QStringLiteral("Si la factura tiene retención de ISR.");
    case colfac::kImporte: return QStringLiteral("Total de la factura.");
    case colfac::kDirectorio: return QStringLiteral("Clave de directorio del proveeror de la factura. <F3> Buscar");
    case colfac::kUuid: return QStringLiteral("Folio fiscal de la factura.");
    default: return QString();
    }
}

catalogos::ColoresCursor ColoresFactura(int columna)
{
    catalogos::ColoresCursor c;
    c.fondoRenglon = QColor(0, 0, 255);
    c.textoRenglon = QColor(Qt::white);
    // The fiscal folio is read-only: its cell says so in red.
    c.fondoCelda = columna == colfac::kUuid ? QColor(255, 0, 0) : QColor(0, 255, 255);
    c.textoCelda = columna == colfac::kUuid ? QColor(Qt::white) : QColor(Qt::black);
    return c;
}

// Both arguments are kept as references and must outlive this object.
RejillaFacturasRecibo::RejillaFacturasRecibo(catalogos::RejillaDatos& datos, AnfitrionFacturasRecibo& anfitrion)
    : d_(datos), anfitrion_(anfitrion)
{
}

FacturasRecibo RejillaFacturasRecibo::Facturas() const
{
    FacturasRecibo f;
    // Entry 0 stays blank because invoices count from 1: a grid of two rows gives three entries,
    // with grid row 0 in `filas[1]`.
    f.filas.assign(size_t(d_.Renglones()) + 1, RenglonFacturaRecibo{});
    for (int r = 0; r < d_.Renglones(); ++r)
        for (int c = 0; c < kColumnasFacturaRecibo; ++c) f.filas[size_t(r) + 1][size_t(c)] = d_.Celda(r, c);
    return f;
}

void RejillaFacturasRecibo::SumaFacturas()
{
    const std::optional<Moneda> total = TotalFacturas(Facturas());
    anfitrion_.MuestraTotalFacturas(entradas::TextoTotalFacturas(total));
    // Told once each time the total stops fitting, not on every recount while it does not.
    if (!total && !totalExcedido_)
        Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, anfitrion_.TituloRecibo());
    // A total that fits again clears the flag, so the next overflow is told anew.
    totalExcedido_ = !total;
}

catalogos::Validacion RejillaFacturasRecibo::ValidaCelda(int fila, int columna, const QString& texto)
{
    // The text goes into the grid first so that the snapshot below already contains it; this is
    // also why accepted paths answer `Escrita`.
    d_.PonCelda(fila, columna, texto);
    facturaLista = false;
    const FacturasRecibo f = Facturas();
    const int colEntrada = ColumnaEntradaFactura(columna);
    if (colEntrada < 0) {
        // Only an empty mark is refused here; the choice between the two values comes from the
        // column's list.
        if (texto.trimmed().isEmpty()) {
            Mensaje(textos::kFaltaRetencionIsr, Icono::Critico, anfitrion_.TituloRecibo());
            SumaFacturas();
            return catalogos::Validacion::Rechaza;
        }
        facturaLista = FacturaCompleta(f, fila + 1);
        SumaFacturas();
        return catalogos::Validacion::Escrita;
    }
    // The purchase receipts' check on the same row without the retention mark.
    entradas::FacturasEntrada e;
    // Same size as the receipt's snapshot, so `fila + 1` points to the same invoice in both.
    e.filas.resize(f.filas.size());
    const auto aEntrada = [](const RenglonFacturaRecibo& r) {
        entradas::RenglonFactura e;
        for (int c = 0; c < kColumnasFacturaRecibo; ++c)
            if (ColumnaEntradaFactura(c) >= 0) e[size_t(ColumnaEntradaFactura(c))] = r[size_t(c)];
        return e;
    };
    for (size_t i = 1; i < f.filas.size(); ++i) e.filas[i] = aEntrada(f.filas[i]);
    const entradas::ChequeoCelda r = entradas::ChequeaCeldaFactura(e, fila + 1, colEntrada);
    // The check works on `e`, not on the grid, so whatever it changed in this row has to be copied
    // back cell by cell.
    for (int c = 0; c < kColumnasFacturaRecibo; ++c)
        if (ColumnaEntradaFactura(c) >= 0) d_.PonCelda(fila, c, e.Celda(fila + 1, ColumnaEntradaFactura(c)));
    // The retention mark is not part of `e`, so wiping a repeated invoice must clear it
    // separately.
    if (r.repetida) d_.PonCelda(fila, colfac::kRetIsr, QString());
    // The key is read after the copy back, so a key wiped by the check starts no search. The
    // session context lives only for this look-up.
    if (r.buscaNombre && !d_.Celda(fila, colfac::kDirectorio).isEmpty()) {
        const std::unique_ptr<ContextoSesion> ctx = anfitrion_.ContextoEvento();
        anfitrion_.MuestraNombreDirectorio(entradas::BuscaNomDirectorio(ctx->contable, e, fila + 1));
    }
    // A repeated invoice is only informed: the row is already wiped, so the cell counts as written
    // and the cursor returns to the first column. Any other message refuses the cell. The total is
    // recounted before either exit.
    if (r.mensaje) {
        Mensaje(*r.mensaje, r.repetida ? Icono::Informacion : Icono::Critico, anfitrion_.TituloRecibo());
        SumaFacturas();
        if (!r.repetida) return catalogos::Validacion::Rechaza;
        d_.PonCursor(fila, 0);
        return catalogos::Validacion::Escrita;
    }
    // The grid is read again because `f` was taken before the corrected cells were copied back.
    facturaLista = FacturaCompleta(Facturas(), fila + 1);
    SumaFacturas();
    return catalogos::Validacion::Escrita;
}

void RejillaFacturasRecibo::KeyPress(int& caracter)
{
    const int c = d_.Col();
    if (c != colfac::kPorIva && c != colfac::kImporte && c != colfac::kDirectorio) return;
    // Esc passes unfiltered. For other keys the filter sees the editor's text, or an empty one
    // when no edit is open, and its answer replaces the typed character.
    if (caracter == catalogos::tecla::kEsc) return;
    caracter = ValidaTeclaNumeroDecimal(d_.Editando() ? d_.TextoEditor() : QString(), caracter);
}

bool RejillaFacturasRecibo::TeclaEditor(int tecla)
{
    const int fila = d_.Fila();
    if (tecla == kF3FacturasRecibo) {
        // F3 on another column is consumed without doing anything.
        if (d_.Col() != colfac::kDirectorio) return true;
        if (const auto elegido = anfitrion_.BuscarDirectorio()) {
            d_.AbandonaEdicion();
            d_.EscribeEnCelda(elegido->first);
            anfitrion_.MuestraNombreDirectorio(elegido->second);
        }
        return true;
    }
    // Down appends only from the last row; elsewhere, or while that row is not ready, the key
    // falls through and false is returned. Clearing `facturaLista` afterwards makes the new row
    // pass a check before another can follow.
    if (tecla == catalogos::tecla::kAbajo && fila == d_.Renglones() - 1 && (facturaLista || d_.Renglones() == 0)) {
        d_.AgregaRenglon();
        d_.PonCursor(d_.Renglones() - 1, 0);
        facturaLista = false;
        return true;
    }
    if (tecla == catalogos::tecla::kSuprimir && fila >= 0 && fila < d_.Renglones()) {
        const Respuesta r =
            Pregunta(entradas::textos::kEliminarFactura, anfitrion_.TituloRecibo(), Botones::SiNo, Icono::Pregunta, 1);
        if (r != Respuesta::Si) return true;
        facturaLista = true;
        d_.QuitaRenglon(fila);
        // The grid is never left without a row, so the cursor below has somewhere to stand:
        // deleting row 2 moves it to row 1, deleting row 0 keeps it at 0.
        if (d_.Renglones() == 0) d_.AgregaRenglon();
        d_.PonCursor(std::max(0, fila - 1), d_.Col());
        SumaFacturas();
        return true;
    }
    return false;
}

void RejillaFacturasRecibo::GanaFoco()
{
    conFoco_ = true;
    Resalta();
}

void RejillaFacturasRecibo::PierdeFoco()
{
    conFoco_ = false;
    // Default colours remove the highlight; the help text is left as it was.
    if (d_.Renglones() > 0) d_.PonColoresCursor({});
}

void RejillaFacturasRecibo::CursorMovido(int, int)
{
    // Without this test, a cursor moved while another control has the focus would overwrite the
    // status bar's help.
    if (conFoco_) Resalta();
}

void RejillaFacturasRecibo::Resalta()
{
    if (d_.Renglones() == 0) return;
    d_.PonColoresCursor(ColoresFactura(d_.Col()));
    anfitrion_.MuestraAyudaFactura(AyudaColumnaFactura(d_.Col()));
}

bool RejillaFacturasRecibo::AntesEditar(int, int columna)
{
    // The fiscal folio keeps what was loaded.
    return columna == colfac::kUuid;
}

}  // namespace provexa::recibos
