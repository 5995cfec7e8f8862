#pragma once
// The few differences between the SQL the program writes and what each engine takes:
// [bracket] identifiers, SELECT TOP n, GETDATE(), ISNULL(), LEN(), case-insensitive LIKE on
// PostgreSQL, Spanish order ("x COLLATE ESPANOL": a collation SQLite connections register,
// ICU's "es-x-icu" on PostgreSQL), and the column types of CREATE/ALTER statements. Text inside
// quotes is never touched.

#include "platform/sql/errores.h"

#include <QString>
#include <QStringList>

namespace provexa::sql {

QString AdaptaSQL(const QString& sql, Motor motor);

// True for statements that change the schema (CREATE, ALTER, DROP), comments before them aside.
bool EsDefinicion(const QString& sql);

// Splits a batch into statements at the semicolons that are outside quotes and brackets.
QStringList DivideSentencias(const QString& lote);

// The month number (1 to 12) of a date expression, as each engine writes it. `expresion` is SQL
// the program wrote, never outside input.
QString MesSQL(const QString& expresion, Motor motor);

// The time of day of a date-and-time expression as one whole number, hour × 100 + minute
// (07:05 is 705), so two times compare as numbers; Null stays Null. `expresion` is SQL the
// program wrote, never outside input.
QString HoraMinutoSQL(const QString& expresion, Motor motor);

// Year and month of a date expression as one whole number, year × 100 + month (202403), as
// each engine writes it. `expresion` is SQL the program wrote, never outside input.
QString AnioMesSQL(const QString& expresion, Motor motor);

// The position (from 1) of the first `buscado` in text expression `texto`, 0 when it is not
// there: INSTR on SQLite, STRPOS on PostgreSQL. Both are SQL the program wrote.
QString PosicionEnTextoSQL(const QString& texto, const QString& buscado, Motor motor);

// The condition that text expression `expresion` holds digits only: a GLOB on SQLite, a regular
// expression on PostgreSQL. The engines differ on the empty text (the GLOB takes it, the
// expression does not): a caller that may meet it says what it wants of it. `expresion` is SQL
// the program wrote.
QString SoloDigitosSQL(const QString& expresion, Motor motor);

// The database's clock as a date-and-time column keeps it: local time to the whole second,
// without a zone. PostgreSQL's GETDATE() (CURRENT_TIMESTAMP) carries a zone and fractions,
// which a workstation would read in its own zone; SQLite's is adapted to the local time.
QString RelojLocalSQL(Motor motor);

// The ending of a SELECT that locks the rows it reads until the transaction ends: " FOR UPDATE"
// on PostgreSQL; nothing on SQLite, whose writing transaction already holds the only write lock.
QString BloqueaFilasLeidas(Motor motor);

// The highest value of `columna` in `tabla` among the rows `filtro` selects, as a parenthesised
// sub-select (NULL when none; its values those of `filtro`), written so that each engine reads
// it with one seek on an index led by the filter's columns and the column: SQLite reads a lone
// MAX so; the server, planning from counts never taken, would add up the whole of the filter's
// range for one, so it is asked for the first row of the index read backwards.
QString MayorValorSQL(Motor motor, const QString& tabla, const QString& columna, const QString& filtro);

// True when the text is a plain identifier (letters, digits, "_"), safe to place in SQL.
bool EsIdentificador(const QString& nombre);

}  // namespace provexa::sql
