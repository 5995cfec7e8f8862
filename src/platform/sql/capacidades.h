#pragma once
// What each engine can do and what a statement costs it, for a rule that writes its statements
// one way or another by them: the rule asks the question by its name, never which engine it
// runs on.

#include "platform/sql/errores.h"

namespace provexa::sql {

// True when every statement is a round trip to a server (PostgreSQL): a plan that sends fewer,
// longer statements pays. SQLite runs in this process: a statement prepared once and run a row
// at a time costs least there, and a table made or emptied by the step that uses it costs
// nothing more.
bool CadaSentenciaEsUnViaje(Motor motor);

// True when the engine refuses by itself a value its NUMERIC(p, s) column cannot hold
// (PostgreSQL); SQLite stores any number, so a rule that must refuse one checks it first.
bool RechazaDesbordeNumerico(Motor motor);

// True when several writing statements may share one WITH, each reading its lists
// ("WITH v AS (...), a AS (INSERT ...), b AS (UPDATE ...) INSERT ..."): PostgreSQL. SQLite takes
// one writing statement after a WITH, none inside it.
bool VariasEscriturasEnWith(Motor motor);

// True when the engine joins the tables of a CROSS JOIN in the order written, as SQLite's
// planner does, so a statement can name the table to lead with. PostgreSQL plans a CROSS JOIN
// as any other join.
bool CruceEnOrdenEscrito(Motor motor);

// True when the engine takes a lateral subquery, "CROSS JOIN LATERAL (SELECT ... LIMIT 1)",
// run once for each row of the tables before it (PostgreSQL).
bool AdmiteLateral(Motor motor);

// True when a DELETE may join other tables to pick its rows, "DELETE FROM t USING r WHERE ..."
// (PostgreSQL); on SQLite the rows are picked by their rowid in a subquery.
bool BorraConUsing(Motor motor);

// True when the database is reached through the server's own logins (PostgreSQL): a login may
// own the database or not, may belong to the workstations' role, may hold rights that reach the
// whole server, and rights are granted on the tables. An embedded database (SQLite) is a file of
// its OS user, with no login to ask for, check or grant.
bool TieneLoginsDeServidor(Motor motor);

}  // namespace provexa::sql
