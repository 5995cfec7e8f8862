#pragma once
// Account and cost-centre keys. Both are made of levels whose number and widths come from two
// masks of the accounting database ('RCTA' accounts, 'RCCTO' cost centres: segments separated
// by single blanks). The accounting database stores keys formatted: the segments of the key,
// each exactly as wide as its level, joined by one blank; a key may stop after any level.
//
// Kind codes: 1 account, 2 cost centre.
//
// The operations that read the accounting database run on the accounting connection given, as it
// is, never opening or closing it. Database failures go to
// ManejaErrorBD with the accounting connection; the operation then answers "", 0 or false and
// leaves the connection as it was when the failure happened.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa {

constexpr int kTipoCuenta = 1;
constexpr int kTipoCCosto = 2;

// Level widths of a mask: VALOR plus one blank, scanned from the start; each blank closes a
// segment and the scan ends at the end of VALOR, so a trailing blank adds no level and two
// blanks in a row give a level of width 0.
std::vector<int> AnchosDeMascara(const QString& mascara);

// A levels table of the company database (GEN_Empresa_NivelesCuenta, GEN_Empresa_NivelesCCosto)
// rewritten from the widths of a mask through its procedure, in one transaction of the main
// connection, so another workstation never reads it half written. True without a main
// connection; false after a failure (reported).
bool ReescribeNiveles(const QString& tabla, const QString& procedimiento, const std::vector<int>& anchos);

// The mask text of a kind, trimmed; "" without querying when the company has no accounting
// setting or the connection is not open, and "" for a blank value. Reading the account mask also
// keeps it in gMascaraCuenta.
QString LeeMascaraContable(const sql::ConexionRef& contable, int tipo);

// Read the account ('RCTA') or cost-centre ('RCCTO') mask into gLongitudesCuenta or
// gLongitudesCCosto and the parameters' level count; without a mask row nothing changes.
// The cost-centre load also rewrites GEN_Empresa_NivelesCCosto on the company database and
// reloads gCaracteresNivelCCosto from it. Nothing changes when the accounting connection is not
// open.
void CargaMascaraCuentas(const sql::ConexionRef& contable);
void CargaMascaraCCostos(const sql::ConexionRef& contable);
// gCaracteresNivelCCosto from GEN_Empresa_NivelesCCosto (levels 1 to 4; other rows ignored).
// False when the table cannot be read (the failure is left to the caller in Err() and on the
// main connection).
bool CargaNivelesCCosto();

// Deepest NIVEL of the accounting catalogue under the key's first segment (as wide as level 1);
// 0 for a blank key or when there is none. A failure is reported; after a lost connection that
// the user asks to retry the statement is tried again (at most kMaxReintentos times); any other
// failure answers 0.
int MaxNivel(const sql::ConexionRef& contable, const QString& clave, int tipo);

// Formats a raw key (the characters of its levels without separators), cut to at most
// MaxNivel(raw) levels (none when the major account does not exist). A raw text that ends inside
// a level is filled with zeros on the left of the whole text until its last level is complete;
// the caller's variable keeps the filled text.
QString FormateaCuenta(const sql::ConexionRef& contable, QString& crudo);
QString FormateaCCosto(const sql::ConexionRef& contable, QString& crudo);
// The raw cost centre cut by the cost-centre widths through every level the text reaches (no
// catalogue bound), zero-filled the same way; with EMP_CombinaCCostoSLI on, a subline above 0
// and an account coupled with cost centre, one blank and the subline number follow.
QString FormateaCCostoConSubLinea(const QString& cuenta, QString& crudoCCosto, int subLinea);
// The key held one level per text (a grid row's level cells): the texts from the first, at most
// one per level, joined up to the first that is blank or whose numeric value is 0, then
// formatted (FormateaCuenta or FormateaCCosto); "" when nothing was joined.
QString ClaveDeNiveles(const sql::ConexionRef& contable, const QStringList& niveles, int tipo);

// Start position (from 1) of level n of a formatted key, from the widths alone; 0 outside 1 to
// the number of levels.
int PosicionNivel(const QString& clave, int nivel, int tipo);
// Text of level n of a formatted key (shorter or empty when the key ends earlier); "" outside.
QString ExtraeNivel(const QString& clave, int nivel, int tipo);

// NIVELA (posting level) of the exact key; false when missing.
bool EsUltimoNivel(const sql::ConexionRef& contable, const QString& clave, int tipo);
// The keys of `cuentas` (trimmed, blanks left out, each once, sorted) that are not posting-level
// accounts of the chart (CUENTAS) read on `contable`: deleted or restructured in the accounting
// product after they were set, or never there. Nothing after a failure (errors on `contable`).
std::optional<QStringList> CuentasFueraDeCatalogo(sql::Conexion& contable, const QStringList& cuentas);
// CCCTO of the account is "S" (exact case); false when missing.
bool CuentaUsaCCosto(const sql::ConexionRef& contable, const QString& cuenta);
// CCCTO of the account when it is a posting level, "" otherwise.
QString CuentaUsaCCostoNivel1(const sql::ConexionRef& contable, const QString& cuenta);
// Account level configured for budget-item level 1 to 4 (line, subline, sub-subline,
// sub-sub-subline); 0 for any other level.
int NivelPartidaEnCuenta(int nivelPartida);
// GEN_CuentaAcoplada of the account (or major account) on the main connection: the account's
// major account is coupled with cost centre. False when no row or on failure.
bool EsCuentaAcoplada(const QString& cuenta);

// Width in twips of a level box for a number of characters.
int AnchoCajaNivel(int tipo, int caracteres);

}  // namespace provexa
