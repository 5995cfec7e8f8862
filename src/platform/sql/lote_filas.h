#pragma once
// Rows written many at a time: one statement carries many rows of values ("INSERT ... VALUES
// (...), (...)" or "UPDATE ... FROM (VALUES ...) AS v"), so a posting of many lines or a rebuild
// of many movements costs a handful of round trips. Values are bound, each cast to its column's
// type, which a bare VALUES list would leave as text. On PostgreSQL the rows of those two forms
// travel as one array a column, unnested into the same rows, up to thousands a statement.
// SQLite has no round trips to save: there each row runs at once through one statement of one
// row, prepared once on the engine's handle; an "UPDATE ... FROM (VALUES ...) AS v ..." runs
// there as a plain UPDATE of the row, its v.columnN bound as ?N.

#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

#include "platform/sql/conexion.h"
#include "platform/sql/sentencia_repetida.h"

namespace provexa {

enum class TipoValor { Texto, Entero, Decimal, Fecha };

class LoteFilas {
public:
    // `antes` + "(?, ?), (?, ?)" + `despues`; at most `filasPorSentencia` rows a statement.
    LoteFilas(sql::Conexion& con, QString antes, std::vector<TipoValor> tipos, QString despues = {},
              int filasPorSentencia = 200);
    ~LoteFilas();
    // Adds a row (as many values as types); false when a statement failed (errors on the
    // connection; later rows are not written).
    bool Agrega(QVariantList fila);
    // Writes the rows still held; false when a statement failed.
    bool Termina();
    int Escritas() const { return escritas_; }

private:
    sql::Conexion& con_;
    QString antes_, despues_;
    std::vector<TipoValor> tipos_;
    int filasPorSentencia_;
    QString marcaFila_;
    QString enArreglos_;                             // PostgreSQL: the statement over arrays
    std::vector<QString> arreglos_;                  // PostgreSQL: each column's array, as text
    static constexpr int kFilasPorArreglo = 10000;
    std::unique_ptr<sql::SentenciaRepetida> fila_;  // SQLite: the one-row statement
    QVariantList valores_;
    int filas_ = 0;
    int escritas_ = 0;
    bool ok_ = true;
};

}  // namespace provexa
