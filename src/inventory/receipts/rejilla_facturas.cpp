/*
 * Answers the events of the invoice grid. A cell check writes the typed text into the grid, has
 * the invoice rules judge a snapshot of all its rows, copies the row back and recounts the total
 * the host shows. No copy of the invoices is kept here: each snapshot is built anew from the grid
 * data. The mark puedeAgregar, set by the checks and by a deletion, decides whether Down may add a
 * row.
 */
#include "inventory/receipts/rejilla_facturas.h"

#include <utility>

#include "core/teclas.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::entradas {

namespace {
constexpr int kF3 = 114;
}  // namespace

std::vector<catalogos::ColumnaRejilla> ColumnasFacturas()
{
    using catalogos::TipoColumna;
    std::vector<catalogos::ColumnaRejilla> c;
    for (int i = 0; i < kColumnasFactura; ++i) {
        const bool numero = i == colfac::kTotal || i == colfac::kDirectorio;
        c.push_back({numero ? TipoColumna::Numero : TipoColumna::Texto, LongitudColumnaFactura(i), {}});
    }
    c[colfac::kPorIva].lista = ListaPorIva();
    return c;
}

std::vector<catalogos::EncabezadoColumna> EncabezadosFacturas()
{
    // Matched to ColumnasFacturas by position alone, so adding or moving a column means changing
    // both.
    return {{QStringLiteral("Factura"), 1500},  {QStringLiteral("Fecha"), 1300}, {QStringLiteral("Vencimiento"), 1300},
            {QStringLiteral("% IVA"), 700},     {QStringLiteral("Total"), 1300}, {QStringLiteral("Directorio"), 1000},
            {QStringLiteral("UUID"), 3600}};
}

RejillaFacturas::RejillaFacturas(catalogos::RejillaDatos& datos, AnfitrionFacturas& anfitrion,
                                 PoliticaFacturas politica)
    : d_(datos), anfitrion_(anfitrion), politica_(std::move(politica))
{
}

FacturasEntrada RejillaFacturas::Facturas() const
{
    FacturasEntrada f;
    // Entry 0 stays blank so that invoices count from 1: two grid rows give three entries, and
    // grid row 1 lands in entry 2.
    f.filas.assign(size_t(d_.Renglones()) + 1, RenglonFactura{});
    for (int r = 0; r < d_.Renglones(); ++r)
        for (int c = 0; c < kColumnasFactura; ++c) f.filas[size_t(r) + 1][size_t(c)] = d_.Celda(r, c);
    return f;
}

void RejillaFacturas::Pon(const FacturasEntrada& f)
{
    catalogos::RejillaDatos::Lote lote(d_);
    // Three invoices give four grid rows, the last one free for the next capture; with none there
    // is still one row to type in.
    d_.PonRenglones(std::max(1, f.Ultima() + 1));
    for (int r = 0; r < d_.Renglones(); ++r)
        for (int c = 0; c < kColumnasFactura; ++c) d_.PonCelda(r, c, f.Celda(r + 1, c));
    SumaFacturas();
}

void RejillaFacturas::SumaFacturas()
{
    const std::optional<Moneda> total = TotalFacturasEntrada(Facturas());
    anfitrion_.MuestraTotal(TextoTotalFacturas(total));
    // Told once each time the total stops fitting, not on every recount while it does not.
    if (!total && !totalExcedido_) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, politica_.titulo);
    totalExcedido_ = !total;
}

catalogos::Validacion RejillaFacturas::ValidaCelda(int fila, int columna, const QString& texto)
{
    // The text goes into the grid first because Facturas() reads from there: the check then sees
    // the row with its new value.
    d_.PonCelda(fila, columna, texto);
    FacturasEntrada f = Facturas();
    puedeAgregar = false;
    const ChequeoCelda r = ChequeaCeldaFactura(f, fila + 1, columna, politica_);
    // The check works on the local snapshot, so whatever it changes in the row reaches the grid
    // only through this copy.
    for (int c = 0; c < kColumnasFactura; ++c) d_.PonCelda(fila, c, f.Celda(fila + 1, c));
    if (r.buscaNombre && !d_.Celda(fila, colfac::kDirectorio).isEmpty())
        anfitrion_.MuestraNombreDirectorio(anfitrion_.NombreDirectorio(f, fila + 1, politica_.titulo));
    if (r.mensaje) {
        Mensaje(*r.mensaje, r.repetida ? Icono::Informacion : Icono::Critico, politica_.titulo);
        // A repeated invoice goes on to the lines below, where its row may still count as
        // complete, though the cell is refused; other messages leave here with puedeAgregar false.
        if (!r.repetida) {
            SumaFacturas();
            return catalogos::Validacion::Rechaza;
        }
    }
    puedeAgregar = r.completa;
    SumaFacturas();
    return r.repetida ? catalogos::Validacion::Rechaza : catalogos::Validacion::Escrita;
}

void RejillaFacturas::KeyPress(int& caracter)
{
    const int c = d_.Col();
    if (c != colfac::kPorIva && c != colfac::kTotal && c != colfac::kDirectorio) return;
    if (caracter == catalogos::tecla::kEsc) return;
    // The filter gets the text typed so far, or none when no editor is open, and its answer
    // replaces the key.
    caracter = ValidaTeclaNumeroDecimal(d_.Editando() ? d_.TextoEditor() : QString(), caracter);
}

bool RejillaFacturas::TeclaEditor(int tecla)
{
    const int fila = d_.Fila();
    if (tecla == kF3 && d_.Col() == colfac::kDirectorio) {
        if (const auto elegido = anfitrion_.BuscarDirectorio()) {
            d_.PonCelda(fila, colfac::kDirectorio, elegido->first);
            anfitrion_.MuestraNombreDirectorio(elegido->second);
        }
        return true;
    }
    if (tecla == catalogos::tecla::kAbajo && fila == d_.Renglones() - 1 && (puedeAgregar || d_.Renglones() == 0)) {
        d_.AgregaRenglon();
        d_.PonCursor(d_.Renglones() - 1, 0);
        puedeAgregar = false;
        return true;
    }
    if (tecla == catalogos::tecla::kSuprimir && fila >= 0 && fila < d_.Renglones()) {
        if (Pregunta(textos::kEliminarFactura, politica_.titulo, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si) return true;
        puedeAgregar = true;
        d_.QuitaRenglon(fila);
        // The cursor goes to the row above: deleting row 2 lands on row 1, deleting row 0 stays on
        // 0.
        if (d_.Renglones() > 0) d_.PonCursor(std::max(0, fila - 1), d_.Col());
        SumaFacturas();
        return true;
    }
    return false;
}

bool RejillaFacturas::AntesEditar(int, int columna)
{
    // The fiscal folio keeps what was loaded, unless the policy types it.
    return columna == colfac::kUuid && !politica_.uuidEditable;
}

}  // namespace provexa::entradas
