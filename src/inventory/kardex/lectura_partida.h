#pragma once
// Reading the posted lines of many products on SQLite a kind of document at a time: its posted
// headers once each (with their look-ups and kardex texts), then every line of the company in
// the order the lines lie, each matched to its header by the key here. Joining each of a million
// lines to its header and look-ups and building its text again costs the engine more than
// reading the lines does.

#include <QByteArray>
#include <QDate>
#include <QSet>
#include <QVariantList>
#include <optional>

#include "inventory/kardex/claves_lectura.h"
#include "inventory/kardex/descriptor_documento.h"
#include "inventory/kardex/fila_movimiento.h"
#include "inventory/kardex/movimientos_corrida.h"

namespace provexa {

enum class LecturaPartida {
    Leida,
    NoSirve,  // a value is not as this reading compares it: read through the joined select
    Fallo,    // a statement failed (the error is on the connection)
};

// The run's products (tmp_kardex_productos) in the order of their codes: each value as stored
// (to bind), and their stored bytes (to match lines by) when all are texts. No result when the
// statement failed (the error is on the connection).
struct ProductosCorrida {
    QVariantList valores;
    QSet<QByteArray> codigos;
    bool textos = true;
};
std::optional<ProductosCorrida> LeeProductosCorrida(sql::Conexion& con);

// A company of this many lines has them read on a thread of their own (LeePartida's `enHilo`):
// fewer cost less read in turn than a thread costs to start.
constexpr size_t kLineasEnHilo = 2000;

// Adds the posted lines of kind `d` of the run's products dated from `inicio` (invalid: all)
// to `leidos`, with their order keys to `claves`. With `enHilo` the lines are matched to their
// headers and read on a thread of their own while this one reads the statement; `textos`,
// `leidos` and `claves` are not touched here meanwhile.
LecturaPartida LeePartida(sql::Conexion& con, const DescriptorDocumentoStock& d, int empresa, const QDate& inicio,
                          const QSet<QByteArray>& productos, TextosLeidos& textos, MovimientosCorrida& leidos,
                          ClavesLectura& claves, bool enHilo);

}  // namespace provexa
