#pragma once
// Budget checks of a whole purchase document before it is written: every budget line must fit
// the available budget of its account (or account and cost centre) for the month of the
// document's date. A refused document shows its message and prints the refused lines on the
// report printer (gImpresora): account, account name, cost centre, its description and the
// shortfall.

#include <QString>
#include <QVariant>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa {

class ContextoSesion;
struct LineaRechazada;  // budget/comprometido.h

// One budget line of a document: account, cost centre and amount, as the document gathered
// them (any kind of value; Null allowed).
struct LineaPresupuestoOrden {
    QVariant Cuenta;
    QVariant CCosto;
    QVariant Importe;
};

// Checks the first `renglones` lines through ValidaImportePorCuentaVar. True when every line
// fits (nothing shown or printed); else the refusal message, the printout headed by the request
// folio and the quotation, and False. A line whose check failed refuses the document.
// The same on the context's connections, as they are (so for the three below).
bool ValidaPresupuestoOrden(const ContextoSesion& ctx, int renglones, const QVariant& fechaDocumento, long cotizacion,
                            long grupo, long numero, long folioSolicitud,
                            const std::vector<LineaPresupuestoOrden>& lineas);

// The same for the order being made from a request (its lines from COM_CuentasImportesOC of
// the request, group and number), each checked through ValidaImportePorCuenta; the printout is
// headed by the request and the purchasing consecutive. The document's cost centre is not
// used. At most `renglones` + 1 lines can be refused; more refuse the document as a failure.
bool ValidaPresupuestoOrdenCompra(const ContextoSesion& ctx, int renglones, const QString& ccostoDocumento,
                                  const QVariant& fechaDocumento, long consecutivoSolicitud, long grupo, long numero,
                                  long consecutivoCompras);

// The refusal of an order whose budget check, made as it was saved, refused `lineas` (account,
// cost centre, shortfall): the same message and printout as ValidaPresupuestoOrden.
void AvisaOrdenSinPresupuesto(const sql::ConexionRef& contable, long cotizacion, long grupo, long numero,
                              long folioSolicitud, const std::vector<LineaRechazada>& lineas);

// Refuses the order when one of its accounts (COM_CuentasImportesOC) has no budget row at all,
// listing them without amounts.
bool ValidaCuentasRegistradas(const ContextoSesion& ctx, int renglones, long consecutivoSolicitud, long grupo,
                              long numero);

}  // namespace provexa
