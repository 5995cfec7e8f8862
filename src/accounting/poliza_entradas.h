#pragma once
// The lines of the daily receipts journal entry ("Poliza de Entrada" of Cont_GenPoliza).
//
// CON_SP_PolizaEntradas(day, first warehouse, last warehouse, receipts or Null, company): the lines of the day's receipts
//   of the company that are processed ('A') and not yet posted (CEC_PolizaGenerada 0), whose
//   lines are in the warehouse range: a debit ("C") per inventory account (ALM_CuentaContab of
//   the line's warehouse under PAR_CuentaAlmacenDeProductos, else PRD_CuentaContab of its
//   product) of the lines' subtotals under PAR_SepararIVA, else of their totals; under
//   PAR_SepararIVA a debit of the tax on PAR_CuentaIVA; a credit ("A") per supplier account
//   (PRO_CuentaContab of the receipt's supplier, else of its order's) of the totals. Sums of 0
//   give no line; no cost centre, concept or Senal. Given the run's list of receipts
//   ("format-folio"), only those.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <cstdint>

#include "platform/sql/errores.h"

namespace provexa {

// A purchase receipt by its whole key in the session's company.
struct EntradaCompraPoliza {
    int formato = 0;   // CEC_ForClave
    int32_t folio = 0;
};

// The warehouse range of the dialog's warehouse value: 0 all (1 to 3200), else that one.
struct RangoAlmacenes {
    int primero = 1, ultimo = 3200;
    static RangoAlmacenes De(int almacen);
};

// The day's receipts the entry posts, over `c` (header) and `d` (lines): the tables, the
// condition and its values (the company, the day, the next day and the warehouse range).
QString OrigenEntradasDelDia();
QString FiltroEntradasDelDia();
QVariantList ValoresEntradasDelDia(int empresa, const QDate& dia, const RangoAlmacenes& rango);

// A receipt as the daily run lists it: "format-folio".
QString ClaveEntradaListada(const EntradaCompraPoliza& e);
// The receipts of alias `c` among `documentos` (keys as above), their values appended.
QString CondicionEntradasListadas(sql::Motor motor, const QStringList& documentos, QVariantList& valores);

// CON_SP_PolizaEntradas.
void RegistraProcedimientosPolizaEntradas();

}  // namespace provexa
