#pragma once
// The supplier invoices of a purchase receipt as rules, without widgets: the rows of the invoice
// grid (row 0 is the heading, invoices from row 1), the check of each cell, a complete row, a
// repeated invoice, their total and the checks a save makes on the list. The payee names come
// from the accounting directory.

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::entradas {

constexpr int kColumnasFactura = 7;
namespace colfac {
constexpr int kFactura = 0, kFecha = 1, kVencimiento = 2, kPorIva = 3, kTotal = 4, kDirectorio = 5, kUuid = 6;
}  // namespace colfac

using RenglonFactura = std::array<QString, kColumnasFactura>;

// The grid's rows: index 0 stands for the heading row and is never read.
struct FacturasEntrada {
    std::vector<RenglonFactura> filas = std::vector<RenglonFactura>(2);

    int Ultima() const { return int(filas.size()) - 1; }
    QString Celda(int fila, int columna) const;
};

// The longest entry of each column (0: no limit) and the drop-down list of "% IVA".
int LongitudColumnaFactura(int columna);
QStringList ListaPorIva();

// What the invoice grids of the documents that share these rules differ in: the receipt's by
// default; the payment request of a direct-delivery order takes any amount other than 0 and the
// fiscal folio typed.
struct PoliticaFacturas {
    QString titulo = QStringLiteral("Entrada Por Compra");  // the title of the grid's messages
    bool importeEntero = true;  // a complete row's amount rounds to a whole number other than 0
    bool uuidEditable = false;  // the fiscal folio is typed in the grid
};

// A row is complete: folio, both dates and the VAT percentage given, an amount other than 0 (one
// that rounds to a whole number other than 0 under `importeEntero`), and a payee.
bool ValidaFactura(const FacturasEntrada& f, int fila, const PoliticaFacturas& politica = {});
// An earlier row has the same folio, VAT percentage and payee.
bool FacturaDuplicada(const FacturasEntrada& f, int fila);
// The amounts of every row added, exact: none when the sum leaves the money type (never a sum
// short of a row).
std::optional<Moneda> TotalFacturasEntrada(const FacturasEntrada& f);
// The total as the label shows it ("#,##0.00"); blank for a sum without an amount.
QString TextoTotalFacturas(Moneda total);
QString TextoTotalFacturas(const std::optional<Moneda>& total);

// What a changed cell asks of the panel.
struct ChequeoCelda {
    std::optional<QString> mensaje;  // a "Debe indicar" message, or the duplicate's
    bool repetida = false;           // the row was emptied: the cursor goes to column 0
    bool buscaNombre = false;        // look the payee's name up
    bool completa = false;           // the row may be followed by a new one
};
// Checks the cell just changed; the duplicate empties its row and an amount of 0 or less, or one
// past what its column holds, becomes "0" in `f`.
ChequeoCelda ChequeaCeldaFactura(FacturasEntrada& f, int fila, int columna, const PoliticaFacturas& politica = {});

// The checks a save makes: the first invoiced row that is incomplete, else whether the total
// differs from the receipt's, both to cents.
struct RevisionFacturas {
    int filaIncompleta = 0;  // 0: none
    bool totalDistinto = false;
    bool Ok() const { return filaIncompleta == 0 && !totalDistinto; }
};
RevisionFacturas RevisaFacturas(const FacturasEntrada& f, Moneda totalEntrada, const PoliticaFacturas& politica = {});

// The receipt's invoices (type 1) as the panel shows them, with one spare row at the end;
// nothing after a database failure (reported).
std::optional<FacturasEntrada> LeeFacturasEntrada(const ConexionRef& con, int32_t folio);
// The same for the invoices of a document of type `tipo` (CXP_Tipo).
std::optional<FacturasEntrada> LeeFacturasDocumento(const ConexionRef& con, int tipo, int32_t folio);
// Replaces the invoices of the document (type `tipo`, folio) by the rows of `f` whose folio is
// not blank, in batched inserts inside the caller's transaction; false after a failure (errors
// on the connection).
bool EscribeFacturas(sql::Conexion& con, int tipo, int32_t folio, const FacturasEntrada& f);

// The payee's name in the accounting directory ("" when missing; shows the message then, under
// `titulo`).
QString BuscaNomDirectorio(const ConexionRef& contable, const FacturasEntrada& f, int fila,
                           const QString& titulo = PoliticaFacturas{}.titulo);

namespace textos {
inline const QString kFaltaFolioFactura = QStringLiteral("Debe indicar el folio de la factura.");
inline const QString kFaltaFechaFactura = QStringLiteral("Debe indicar la fecha de la factura.");
inline const QString kFaltaVencimiento = QStringLiteral("Debe indicar la fecha de vencimiento de la factura.");
inline const QString kFaltaPorIva = QStringLiteral("Debe indicar el % de IVA de la factura.");
inline const QString kFaltaImporte = QStringLiteral("Debe indicar el importe de la factura.");
inline const QString kImporteFacturaExcede = QStringLiteral(
    "El importe de la factura excede el máximo que se puede guardar (99,999,999,999,999.9999), Verifique...");
inline const QString kFaltaDirectorio = QStringLiteral("Debe indicar el no. de directorio del proveedor.");
inline const QString kFacturaRegistrada = QStringLiteral("La factura ya esta registrada.");
inline const QString kDirectorioNoExiste = QStringLiteral("El número de directorio que indico no existe.");
inline const QString kEliminarFactura = QStringLiteral("¿Está seguro que desea eliminar la factura?");
inline const QString kTotalesFacturas =
    QStringLiteral("El total de la entrada no es igual al total de las facturas indicadas. Verifique...");
QString FacturaIncorrecta(int fila);
}  // namespace textos

}  // namespace provexa::entradas
