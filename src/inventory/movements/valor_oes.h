#pragma once
// The rules of an other entry or exit as a value (ValorDocumentoStock): its columns, the steps
// its save goes through and its audit text. Its window (documento_oes.h) reads the value once
// from the screen and shows a stored one; a loader builds the value and saves it alike.

#include "inventory/documento_stock/valor_documento_stock.h"

namespace provexa::oes {

inline const stock::ColumnasValorStock kColumnasValorOES{QStringLiteral("CES"), QStringLiteral("DES")};

inline const QString kPasoAlmacenOES = QStringLiteral("almacén");

// The date, the warehouse, some lines, no product twice, and each line's quantity and cost, in
// that order.
stock::PasosStock PasosOES();

// The audit text of the document's content (" con Renglones = " ...): quantities summed as whole
// numbers; a sum past the money type left out, never written short of a line.
QString DatosBitacoraOES(const stock::ValorDocumentoStock& v);

}  // namespace provexa::oes
