#pragma once
// What the document engine needs to know of a table: its columns in order (name, kind, size)
// and its primary key, read from the engine's own catalogue (SQLite or PostgreSQL).

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa {

// Kind of a column as the engine treats its values.
enum TipoCampo { kTipoOtro = 0, kTipoNumerico = 1, kTipoTexto = 2, kTipoFecha = 3 };

struct ColumnaEsquema {
    QString nombre;
    int tipo = kTipoOtro;
    int tamano = 0;  // defined size, 0 when none
    // The type as the engine declares it ("SMALLINT", "NUMERIC(18,4)" on SQLite; "smallint",
    // "numeric" on PostgreSQL), the precision and scale of an exact number (0 when none) and
    // whether the column takes Null.
    QString tipoDeclarado;
    int precision = 0;
    int escala = 0;
    bool admiteNulo = true;
};

struct EsquemaTabla {
    std::vector<ColumnaEsquema> columnas;
    QStringList llavePrimaria;  // in key order; empty when the table has none
    bool existe = false;
};

// The kind of a declared type name ("VARCHAR(30)", "numeric", "timestamp without time zone").
int TipoDeColumna(const QString& tipoDeclarado);

// Reads the table's columns and primary key; false when the catalogue could not be read (errors
// on the connection). A table that does not exist reads as `existe` false.
bool LeeEsquemaTabla(sql::Conexion& con, const QString& tabla, EsquemaTabla& esquema);

// Names of the database's tables (or, with `vistas`, its views) in name order, as the engine
// spells them; false when the catalogue could not be read.
bool LeeTablas(sql::Conexion& con, QStringList& tablas, bool vistas = false);

}  // namespace provexa
