#pragma once
// What the lines of a daily entry would leave without an account, or on an account that is not
// a posting-level account of the accounting chart, named for the user with the window and field
// where its account is set: the warehouses or the products (as the company takes the inventory
// account), the suppliers, the company's tax account, the requisition lines and so on. The run
// refuses such a day (an amount booked on no account, or on a key the accountant deleted or
// restructured after it was set, would leave the entry's sides on nothing, and the supplier's
// control account owing what the cheque pays); these name what to fix.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "accounting/poliza_entradas.h"
#include "platform/sql/conexion.h"

namespace provexa {

// Of the day's receipts the entry books (`documentos`, keys as listed; empty: every receipt of
// the day in the range), read on `con`: what carries a blank account or one of
// `fueraDeCatalogo`. Nothing after a failure (errors on `con`).
std::optional<QStringList> SinCuentaEntradas(sql::Conexion& con, int empresa, const QDate& dia, const RangoAlmacenes& rango,
                                             const QStringList& documentos, const QStringList& fueraDeCatalogo);

// Of the day's issues (requisition keys "form-folio-warehouse"), the same.
std::optional<QStringList> SinCuentaSalidas(sql::Conexion& con, int empresa, const QDate& dia, const RangoAlmacenes& rango,
                                            const QStringList& documentos, const QStringList& fueraDeCatalogo);

// The things named by a statement of four columns (ORDER BY 1, 2, 4 is appended): the class (1 a
// warehouse, 2 a product, 3 a supplier, 4 the company's tax account, 5 a requisition line, 6 an
// order line, 7 the company's cash-office account, 8 a document paid at the cash office, 9 and
// 10 the debit and the credit account of a memorandum kind, 11 an official receipt's line, 12
// its tax account, 13 a retention of it, 14 its supplier's account), a key and a name (for a
// requisition or order line, its product or its line number; for a document paid at the cash
// office, its beneficiary; for a memorandum kind, its type and its name; for a receipt's line,
// its line number), and the account it carries; run on `con`. Only the rows whose account is
// blank or one of `fueraDeCatalogo` are named, the account with them when it is not blank.
// Nothing after a failure (errors on `con`).
std::optional<QStringList> CuentasFaltantes(sql::Conexion& con, const QString& sql, const QVariantList& valores,
                                            const QStringList& fueraDeCatalogo);

namespace textos_cuentas_faltantes {
QString Almacen(const QString& clave, const QString& nombre);
QString Producto(const QString& clave, const QString& nombre);
QString Proveedor(const QString& clave, const QString& nombre);
QString CuentaIVA();
QString LineaRequisicion(const QString& folio, const QString& producto);
QString LineaOrden(const QString& folio, const QString& renglon);
QString CuentaCaja();
QString PagoCaja(const QString& referencia, const QString& beneficiario);
QString CuentaCuentasOrden(bool cargo, const QString& tipo, const QString& clase);
QString LineaRecibo(const QString& folio, const QString& renglon);
QString IVARecibo(const QString& folio);
QString RetencionRecibo(const QString& folio);
QString ProveedorRecibo(const QString& folio);
// `texto` (what carries an account, then ": " and where it is set) naming the account it carries.
QString ConCuenta(const QString& texto, const QString& cuenta);
}  // namespace textos_cuentas_faltantes

}  // namespace provexa
