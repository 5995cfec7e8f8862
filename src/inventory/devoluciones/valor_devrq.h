#pragma once
// A requisition return as a value: the stock document's value (ValorDocumentoStock) with what a
// return adds, the requisition it returns and the accounts of each line; its columns, the steps
// its save goes through and how it goes into and comes out of the document engine. Its window
// (documento_devrq.h) reads it once from the screen and shows a stored one.

#include <vector>

#include "inventory/documento_stock/valor_documento_stock.h"

namespace provexa::devrq {

inline const stock::ColumnasValorStock kColumnasValorDevRq{QStringLiteral("CRQ"), QStringLiteral("DRQ")};

inline const QString kPasoDestinoDevRq = QStringLiteral("destino");

// The accounts of one line: its account levels 2 to 4, its account and its cost centre as stored.
struct CuentasRenglonDevRq {
    Moneda subCuenta, sSubCuenta, ssSubCuenta;
    QString cuenta, ccosto;
};

struct DevolucionRq {
    stock::ValorDocumentoStock documento;
    int folioRequisicion = 0;
    int direccion = 0, departamento = 0, cuentaMayor = 0;
    // One per line of `documento`, in its order.
    std::vector<CuentasRenglonDevRq> cuentas;
};

// The date, the destination, some lines, no product twice, and each line's quantity and cost, in
// that order.
stock::PasosStock PasosDevRq();

// The stored return as the engine loaded it.
DevolucionRq DevolucionCargada(cCuerpoDetalle& motor);
// The return put into the engine, ready to be written (each line in the header's warehouse).
void PonDevolucionEnMotor(const DevolucionRq& d, cCuerpoDetalle& motor);
// Its header alone.
void PonEncabezadoDevRqEnMotor(const DevolucionRq& d, cCuerpoDetalle& motor);

}  // namespace provexa::devrq
