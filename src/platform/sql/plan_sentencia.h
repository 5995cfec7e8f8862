#pragma once
// How the engine would run a statement with its values, without running it: SQLite's query
// plan (one line a step: "SEARCH d USING INDEX ... (CHD_FolioDoc=?)", "SCAN c") or the
// server's plan as text (one line a node or a condition: "Seq Scan on cxp_cheques c",
// "Index Cond: (...)"). For checking that an operation's look-ups are served by an index.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace provexa::sql {

class Conexion;

// Sees each statement a connection runs through Ejecuta, with its values, before it runs: the
// statements of an operation, to be planned. One for the whole process; installing one returns
// the one it replaces.
using ObservadorSentencias = std::function<void(const Conexion&, const QString& sql, const QVariantList& valores)>;
ObservadorSentencias InstalaObservadorSentencias(ObservadorSentencias observador);

// Shows the observer, if one is installed, a statement about to run on a path of its own
// (the server's reads on its client library): every statement is seen, whichever way it runs.
void ObservaSentencia(const Conexion& con, const QString& sql, const QVariantList& valores);

// The plan's lines; nothing when the engine refused the statement (its reason in `error`).
std::optional<QStringList> PlanSentencia(Conexion& con, const QString& sql, const QVariantList& valores,
                                         QString* error = nullptr);

}  // namespace provexa::sql
