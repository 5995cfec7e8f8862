#pragma once
// What a database's own catalogue says about its tables, asked as each engine keeps it:
// sqlite_master and its pragmas on SQLite, information_schema and pg_catalog (the current
// schema's) on PostgreSQL.

#include "platform/sql/conexion.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace provexa::sql {

// The tables (or, with `vistas`, the views) of the database in name order, the engine's own
// aside. False after a failed read (the error on the connection).
bool TablasDeBase(Conexion& con, QStringList& tablas, bool vistas);

// Whether the database holds an index of that name (case aside; PostgreSQL keeps an unquoted name
// in lower case). False after a failed read (the error on the connection).
bool ExisteIndice(Conexion& con, const QString& indice, bool& existe);

// The (table, column) pairs, in that order, of the other tables' columns that hold a value of
// column `columna` of table `tabla` (both in lower case): those whose single-column foreign key
// names it, and those of the same name. Names as the catalogue gives them. False after a failed
// read.
bool ColumnasQueGuardan(Conexion& con, const QString& tabla, const QString& columna,
                        std::vector<std::pair<QString, QString>>& columnas);

// A column of a table as the catalogue declares it.
struct ColumnaDeCatalogo {
    QString nombre;
    // The type as the engine declares it: as written in its CREATE on SQLite ("SMALLINT",
    // "NUMERIC(18,4)"), the standard's name on PostgreSQL ("smallint", "numeric").
    QString tipo;
    int tamano = 0;     // characters of a text column (SQLite: the first figure of its type), 0 when none
    int precision = 0;  // figures and decimals of an exact number (numeric, decimal); 0 for any other
    int escala = 0;
    bool admiteNulo = true;
};

// The columns of table `tabla` in their order and its primary key's in key order (empty when it
// has none); none at all when the table is not there. `tabla` must be a plain identifier: any
// other name is refused, nothing run. False after a failed read (the error on the connection).
bool ColumnasDeTabla(Conexion& con, const QString& tabla, std::vector<ColumnaDeCatalogo>& columnas,
                     QStringList& llavePrimaria);

}  // namespace provexa::sql
