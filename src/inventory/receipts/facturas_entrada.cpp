/*
 * Holds a document's supplier invoices as rows of text and checks, totals, loads and stores them.
 * LeeFacturasDocumento fills the rows, ChequeaCeldaFactura judges each edit and may rewrite the
 * row, and RevisaFacturas judges the whole list. EscribeFacturas then replaces what is stored
 * without validating, so the review has to come first. Amounts and payees stay as text and are
 * converted at each use, and loops start at 1 because index 0 is the heading.
 */
#include "inventory/receipts/facturas_entrada.h"

#include <QStringList>

#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/redondeo.h"
#include "core/textos_moneda.h"
#include "inventory/kardex/afecta_existencias.h"
#include "inventory/kardex/plegado_kardex.h"
#include "inventory/receipts/entrada_compra.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/lote_filas.h"

namespace provexa::entradas {

namespace {

bool Vacia(const FacturasEntrada& f, int fila, int columna) { return f.Celda(fila, columna).trimmed().isEmpty(); }

// Blank text is refused before converting; after that both a valid date and the ok flag are
// required.
bool EsFecha(const QString& texto)
{
    bool ok = false;
    return !texto.trimmed().isEmpty() && NuloAFecha(texto.trimmed(), {}, &ok).isValid() && ok;
}

Moneda Importe(const FacturasEntrada& f, int fila) { return TextoAMoneda(f.Celda(fila, colfac::kTotal)); }

long Directorio(const FacturasEntrada& f, int fila)
{
    return long(ValorNumerico(f.Celda(fila, colfac::kDirectorio).trimmed()));
}

}  // namespace

// Outside the grid, and for heading row 0, the result is an empty string, so callers may pass any
// row: ValidaFactura simply finds such a row incomplete.
QString FacturasEntrada::Celda(int fila, int columna) const
{
    if (fila < 1 || fila > Ultima() || columna < 0 || columna >= kColumnasFactura) return {};
    return filas[size_t(fila)][size_t(columna)];
}

int LongitudColumnaFactura(int columna)
{
    // In colfac order. The 0 belongs to kPorIva, and a column out of range also gets 0, which
    // means no limit.
    static const int kLongitudes[kColumnasFactura] = {20, 10, 10, 0, 12, 5, 36};
    return columna >= 0 && columna < kColumnasFactura ? kLongitudes[columna] : 0;
}

QStringList ListaPorIva() { return {QStringLiteral("16"), QStringLiteral("0"), QStringLiteral("E")}; }

bool ValidaFactura(const FacturasEntrada& f, int fila, const PoliticaFacturas& politica)
{
    for (int c : {colfac::kFactura, colfac::kFecha, colfac::kVencimiento, colfac::kPorIva})
        if (f.Celda(fila, c).isEmpty()) return false;
    const Moneda importe = Importe(f, fila);
    // Dividing by 1.0000 with no decimals rounds to a whole number: under importeEntero 0.40
    // becomes 0 and the row is incomplete, while 0.60 becomes 1 and passes. Without it, 0.40
    // passes too.
    if ((politica.importeEntero ? DivideMoneda(importe, Moneda::DeDiezmilesimos(10000), 0) : importe) == Moneda())
        return false;
    return Directorio(f, fila) != 0;
}

// Scans from the top and stops at the row itself, so only the lower row of a pair is reported:
// with equal rows 1 and 3, row 3 gives true and row 1 false. The same folio and payee under
// another VAT percentage is no duplicate, so one invoice can be split by rate.
bool FacturaDuplicada(const FacturasEntrada& f, int fila)
{
    if (f.Ultima() <= 1) return false;
    const QString folio = f.Celda(fila, colfac::kFactura);
    for (int i = 1; i <= f.Ultima(); ++i) {
        if (f.Celda(i, colfac::kFactura) != folio) continue;
        // Only rows above the one given count.
        if (i == fila) return false;
        if (f.Celda(i, colfac::kPorIva) == f.Celda(fila, colfac::kPorIva) &&
            f.Celda(i, colfac::kDirectorio) == f.Celda(fila, colfac::kDirectorio))
            return true;
    }
    return false;
}

std::optional<Moneda> TotalFacturasEntrada(const FacturasEntrada& f)
{
    TotalExacto suma;
    for (int i = 1; i <= f.Ultima(); ++i) suma.Agrega(Importe(f, i));
    return suma.Valor();
}

QString TextoTotalFacturas(Moneda total) { return ImagenMoneda(total, QStringLiteral("#,##0.00")); }

QString TextoTotalFacturas(const std::optional<Moneda>& total)
{
    return total ? TextoTotalFacturas(*total) : QString();
}

ChequeoCelda ChequeaCeldaFactura(FacturasEntrada& f, int fila, int columna, const PoliticaFacturas& politica)
{
    ChequeoCelda r;
    if (fila < 1 || fila > f.Ultima()) return r;
    // A reference into `f`: the cells rewritten below are what ValidaFactura reads at the end.
    RenglonFactura& renglon = f.filas[size_t(fila)];
    switch (columna) {
    case colfac::kFactura:
        if (Vacia(f, fila, columna)) r.mensaje = textos::kFaltaFolioFactura;
        break;
    case colfac::kFecha:
        if (!EsFecha(renglon[colfac::kFecha])) r.mensaje = textos::kFaltaFechaFactura;
        break;
    case colfac::kVencimiento:
        if (!EsFecha(renglon[colfac::kVencimiento])) r.mensaje = textos::kFaltaVencimiento;
        break;
    case colfac::kPorIva:
        if (Vacia(f, fila, columna)) r.mensaje = textos::kFaltaPorIva;
        break;
    case colfac::kTotal:
        if (!CabeEnColumna(CifraTecleada(renglon[colfac::kTotal]))) {
            // Past what CXP_Importe holds: refused where typed, never read as another amount.
            renglon[colfac::kTotal] = QStringLiteral("0");
            r.mensaje = textos::kImporteFacturaExcede;
        } else if (Importe(f, fila) <= Moneda()) {
            renglon[colfac::kTotal] = QStringLiteral("0");
            r.mensaje = textos::kFaltaImporte;
        }
        break;
    case colfac::kDirectorio:
        // A blank payee gives no message and asks for no name lookup.
        if (Vacia(f, fila, columna)) break;
        r.buscaNombre = true;
        if (Directorio(f, fila) <= 0) {
            renglon[colfac::kDirectorio].clear();
            r.mensaje = textos::kFaltaDirectorio;
        } else if (FacturaDuplicada(f, fila)) {
            // Every column except kTotal, which gets "0" instead of a blank.
            for (int c : {0, 1, 2, 3, 5, 6}) renglon[size_t(c)].clear();
            renglon[colfac::kTotal] = QStringLiteral("0");
            r.mensaje = textos::kFacturaRegistrada;
            r.repetida = true;
        }
        break;
    default: break;
    }
    // A duplicate goes on to ValidaFactura, but its folio was just cleared, so `completa` still
    // ends up false.
    if (r.mensaje && !r.repetida) return r;
    r.completa = ValidaFactura(f, fila, politica);
    return r;
}

// Stops at the first incomplete row; the totals are then not compared and totalDistinto stays
// false.
RevisionFacturas RevisaFacturas(const FacturasEntrada& f, Moneda totalEntrada, const PoliticaFacturas& politica)
{
    RevisionFacturas r;
    for (int i = 1; i <= f.Ultima(); ++i) {
        if (f.Celda(i, colfac::kFactura).trimmed().isEmpty()) continue;
        if (!ValidaFactura(f, i, politica)) {
            r.filaIncompleta = i;
            return r;
        }
    }
    // A sum past the money type equals no receipt's total.
    const std::optional<Moneda> suma = TotalFacturasEntrada(f);
    // The sum is rounded once, not row by row: 10.004 + 10.004 is 20.008 and compares as 20.01,
    // where rounded rows would give 20.00.
    r.totalDistinto = !suma || Redondea2Moneda(*suma) != Redondea2Moneda(totalEntrada);
    return r;
}

std::optional<FacturasEntrada> LeeFacturasEntrada(const ConexionRef& con, int32_t folio)
{
    return LeeFacturasDocumento(con, 1, folio);
}

std::optional<FacturasEntrada> LeeFacturasDocumento(const ConexionRef& con, int tipo, int32_t folio)
{
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT CXP_Factura, CXP_FechaFac, CXP_FechaVen, CXP_PorcIVA, CXP_Importe, CXP_ClaveDirectorio, "
                       "CXP_UUID FROM CXP_DetalleFacturas WHERE CXP_Tipo = ? AND CXP_Folio = ? ORDER BY CXP_Factura"),
        {tipo, folio});
    if (!rs) return std::nullopt;
    FacturasEntrada f;
    // The heading's place, so that stored invoices start at index 1. With the spare row added at
    // the end, a document without invoices has two rows and Ultima() is 1.
    f.filas.assign(1, RenglonFactura{});
    for (; !rs->EOF_(); rs->MoveNext()) {
        const auto fecha = [&](int i) { return NuloAFecha(rs->Campo(i)).toString(QStringLiteral("dd/MM/yyyy")); };
        // The amount takes the label's format, so 1234.5 becomes "1,234.50" and Importe has to
        // read the separator back.
        f.filas.push_back({NuloATexto(rs->Campo(0)), fecha(1), fecha(2), NuloATexto(rs->Campo(3)),
                           TextoTotalFacturas(LeeMoneda(rs->Campo(4))), QString::number(NuloALargo(rs->Campo(5))),
                           NuloATexto(rs->Campo(6))});
    }
    f.filas.push_back(RenglonFactura{});
    return f;
}

// Deletes first and inserts afterwards, so a false result can leave the old rows gone: the caller
// must roll back its transaction.
bool EscribeFacturas(sql::Conexion& con, int tipo, int32_t folio, const FacturasEntrada& f)
{
    if (con.EjecutaCambio(QStringLiteral("DELETE FROM CXP_DetalleFacturas WHERE CXP_Tipo = ? AND CXP_Folio = ?"),
                          {tipo, folio}) < 0)
        return false;
    using T = TipoValor;
    // The column list, these types and the values given to Agrega must keep the same order; a new
    // column goes into all three.
    LoteFilas lote(con,
                   QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_FechaFac, "
                                  "CXP_FechaVen, CXP_PorcIVA, CXP_Importe, CXP_ClaveDirectorio, CXP_Pagado, "
                                  "CXP_NoPoliza, CXP_TipoPoliza, CXP_FechaPoliza, CXP_UUID) VALUES "),
                   {T::Entero, T::Entero, T::Texto, T::Fecha, T::Fecha, T::Texto, T::Decimal, T::Entero, T::Entero,
                    T::Entero, T::Texto, T::Fecha, T::Texto});
    for (int i = 1; i <= f.Ultima(); ++i) {
        if (f.Celda(i, colfac::kFactura).trimmed().isEmpty()) continue;
        const auto fecha = [&](int c) { return TextoFecha(NuloAFecha(f.Celda(i, c).trimmed())); };
        // The paid mark and the CXP_NoPoliza, CXP_TipoPoliza and CXP_FechaPoliza columns get fixed
        // starting values on each write, whatever the deleted rows held.
        if (!lote.Agrega({tipo, folio, f.Celda(i, colfac::kFactura).trimmed(), fecha(colfac::kFecha),
                          fecha(colfac::kVencimiento), f.Celda(i, colfac::kPorIva).trimmed(),
                          ValorMoneda(TextoAMoneda(f.Celda(i, colfac::kTotal)), con.motor()),
                          int32_t(ValorNumerico(f.Celda(i, colfac::kDirectorio))), 0, 0, QString(),
                          TextoFecha(QDate(1900, 1, 1)), f.Celda(i, colfac::kUuid).trimmed()}))
            return false;
    }
    // Rows are sent in batches, so the write counts as done only when this last step succeeds too.
    return lote.Termina();
}

QString BuscaNomDirectorio(const ConexionRef& contable, const FacturasEntrada& f, int fila, const QString& titulo)
{
    const QString nombre = BuscaNombreDirectorio(contable, Directorio(f, fila));
    if (nombre.isEmpty()) Mensaje(textos::kDirectorioNoExiste, Icono::Informacion, titulo);
    return nombre;
}

QString textos::FacturaIncorrecta(int fila)
{
    // `fila` counts from 1 below the heading, as RevisionFacturas::filaIncompleta does.
    return QStringLiteral("Los datos de la factura en el renglón ") + QString::number(fila) +
           QStringLiteral(" estan incorrectos!!, \n Si el renglon es un error, favor de eliminarlo, de lo contrario "
                          "corregir.");
}

}  // namespace provexa::entradas
