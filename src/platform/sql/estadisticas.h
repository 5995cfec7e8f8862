#pragma once
// What the engine knows of a table's size and contents, refreshed after a bulk change.
//
// The server plans every statement from the row counts and value spreads it last counted in
// each table (ANALYZE). A table emptied and refilled, loaded or rewritten in bulk keeps the
// counts of before until autovacuum catches up (a minute on a default server, never when it is
// off): a table counted empty over the pages it holds now is taken to hold one row, and a join
// planned on that walks it once for every row of the other side. Every operation that empties,
// fills or rewrites a table in bulk refreshes its counts here before its next big statement
// reads it. Inside a transaction the counts cover the rows the transaction wrote, and are
// published with its commit.
//
// SQLite plans without counts of its own unless they were collected (the program never does):
// there is nothing to go stale, and nothing is run there (the names are checked alike).

#include <QStringList>

namespace provexa::sql {

class Conexion;

// Refreshes the counts of `tablas` (names as written in the schema, a bracketed one as the
// statements write it; an empty list: every table
// of the database). False, with the reason in the connection's errors, when the engine refused;
// a name that is no plain identifier is refused without running anything.
//
// With `vaciadas` (tables just emptied, outside any transaction) their dead rows are cleared
// first and the empty pages at their end given back, so the server counts them empty over no
// pages, and rows written later are counted by their pages, never as one row over pages it
// knows empty. An emptied table only analysed would say "empty" over every page it still has.
// (Rows an older snapshot of another session may still read stay, and their pages with them:
// the statements over big tables are written not to depend on this.)
bool ActualizaEstadisticas(Conexion& con, const QStringList& tablas = {}, bool vaciadas = false);

}  // namespace provexa::sql
