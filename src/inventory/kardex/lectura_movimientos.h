#pragma once
// The reading of a kardex rebuild: every posted movement of the run's products from its start,
// each product's in kardex order (date; a count last in its day; time of processing, Null
// first; kind; format; folio; line), products one after another. The run's products are the
// rows of the temporary table tmp_kardex_productos; the counts' rows from the start wait in
// tmp_kardex_ajustes (their quantity is the counted existence, their line the former number).

#include <QDate>
#include <optional>
#include <vector>

#include "inventory/kardex/movimientos_corrida.h"
#include "platform/sql/conexion.h"

namespace provexa {

// " IN (SELECT PRD_Codigo FROM tmp_kardex_productos)": a product of the run.
extern const QString kEnProductosCorrida;

// Below this many products SQLite reads each product apart through the product indexes, and the
// server reads only the documents the kardex names; from it, one pass over a table costs less
// than that many look-ups.
constexpr int kProductosAparte = 100;

// Which posted documents a reading from a start takes their lines from.
enum class DocumentosLeidos {
    // Every one dated from the start.
    Todos,
    // Those the run's kardex rows from the start name: after a posting that only added
    // movements, these are the same documents (with the posted one, whose rows it leaves to the
    // run), found through the rows from the start rather than through every line of the product.
    DelKardex,
};

// No result when a statement failed (the error is on the connection). `ademas`: with
// DelKardex, the format and folio of a posted document the kardex does not name yet (empty:
// none).
std::optional<MovimientosCorrida> LeeMovimientosCorrida(sql::Conexion& con, int empresa, const QDate& inicio,
                                                        DocumentosLeidos documentos = DocumentosLeidos::Todos,
                                                        const QVariantList& ademas = {});

}  // namespace provexa
