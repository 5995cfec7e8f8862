#pragma once
// What the lines of a warehouse entry (receipts, issues) would leave without an account, named
// for the user with the window and field where its account is set: the warehouses or the
// products (as the company takes the inventory account), the suppliers, the company's tax
// account and the requisition lines. The run refuses a day whose lines lack an account (an
// amount booked on no account would leave the entry's sides on nothing, and the supplier's
// control account owing what the cheque pays); these name what to fix.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "accounting/poliza_entradas.h"

namespace provexa {

// Of the day's receipts the entry books (`documentos`, keys as listed; empty: every receipt of
// the day in the range), read on `con`. Nothing after a failure (errors on `con`).
std::optional<QStringList> SinCuentaEntradas(sql::Conexion& con, int empresa, const QDate& dia, const RangoAlmacenes& rango, const QStringList& documentos);

// Of the day's issues (requisition keys "form-folio-warehouse"), the same.
std::optional<QStringList> SinCuentaSalidas(sql::Conexion& con, int empresa, const QDate& dia, const RangoAlmacenes& rango, const QStringList& documentos);

// The things named by a statement of three columns (ORDER BY 1, 2 is appended): the class (1 a
// warehouse, 2 a product, 3 a supplier, 4 the company's tax account, 5 a requisition line, 6 an
// order line, 7 the company's cash-office account, 8 a document paid at the cash office), a key
// and a name (for a requisition or order line, its product or its line number; for a document
// paid at the cash office, its beneficiary), run on `con`. Nothing after a failure (errors on
// `con`).
std::optional<QStringList> CuentasFaltantes(sql::Conexion& con, const QString& sql, const QVariantList& valores);

namespace textos_cuentas_faltantes {
QString Almacen(const QString& clave, const QString& nombre);
QString Producto(const QString& clave, const QString& nombre);
QString Proveedor(const QString& clave, const QString& nombre);
QString CuentaIVA();
QString LineaRequisicion(const QString& folio, const QString& producto);
QString LineaOrden(const QString& folio, const QString& renglon);
QString CuentaCaja();
QString PagoCaja(const QString& referencia, const QString& beneficiario);
}  // namespace textos_cuentas_faltantes

}  // namespace provexa
