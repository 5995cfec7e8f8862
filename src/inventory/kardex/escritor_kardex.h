#pragma once
// Kardex rows written in batches, by the posting and by the rebuild alike.

#include <QDate>
#include <QHash>
#include <QVariantList>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "inventory/kardex/huellas_kardex.h"
#include "inventory/kardex/plegado_kardex.h"
#include "platform/sql/filas_memoria.h"
#include "platform/sql/lote_filas.h"

namespace provexa {

namespace sql {
class LecturaDirecta;
class SentenciaRepetida;
}

class EscritorKardex {
public:
    // A row as computed; Valor() gives the statement's value of each column from it. Its texts
    // are the Calculo's that made it, which outlives the row.
    struct FilaKardex {
        const sql::TextoFijo* producto;
        int almacen, consecutivo, forClave, folio, tipo, tesClave, todClave, secuencia;
        const sql::TextoFijo *fecha, *observacion, *vendidoA, *momento;  // a moment's null text: Null
        Moneda cantidad, importe, costo, existencia;
        EstadoKardex almacenes;
    };
    // Turns folded movements into rows, with each text they carry made once (a rebuild writes
    // millions of rows, most of whose texts are another row's): the rows point at them. A
    // rebuild that folds on a thread of its own makes the rows there and writes them here,
    // which reads the texts without touching what the other thread shares.
    class Calculo {
    public:
        Calculo();
        Calculo(const Calculo&) = delete;
        Calculo& operator=(const Calculo&) = delete;
        FilaKardex Calcula(const KardexCalculado& k);

    private:
        // `t` kept once; `ultimo` is the text the same column took last, tried first.
        const sql::TextoFijo* Fijo(const QString& t, const sql::TextoFijo*& ultimo);
        const sql::TextoFijo* Nuevo(const QString& t);

        std::deque<sql::TextoFijo> fijos_;  // where each stays while more are made
        const sql::TextoFijo* nulo_;
        QHash<QString, const sql::TextoFijo*> porTexto_;
        QHash<qint64, const sql::TextoFijo*> fechas_, momentos_;
        const sql::TextoFijo* ultimoProducto_ = nullptr;
        const sql::TextoFijo* ultimaObservacion_ = nullptr;
        const sql::TextoFijo* ultimoVendido_ = nullptr;
    };

    // `reemplaza`: a row may take a number a row already holds (the rebuild writes over the
    // rows it recomputes: those of the run's products dated from `desde`, all when invalid);
    // otherwise every row is new. `compara` false: on the server the stored rows are not read
    // first to pass over those found alike; every row goes to the replacing statement, which
    // leaves a row that holds the same values as it is.
    EscritorKardex(sql::Conexion& con, int empresa, bool reemplaza = false, const QDate& desde = {},
                   bool compara = true);
    ~EscritorKardex();
    bool Agrega(const KardexCalculado& k) { return Agrega(calculoFilas_.Calcula(k)); }
    bool Agrega(FilaKardex f);
    bool Termina();

private:
    struct Numero {
        qint64 almacen, consecutivo;
        size_t fila;
        auto operator<=>(const Numero&) const = default;
    };
    QVariant Valor(const FilaKardex& f, int columna) const;
    QVariantList Fila(const FilaKardex& f) const;
    // Adds the row to `lote`: on the server value by value, each amount as its ten-thousandths.
    bool AgregaA(LoteFilas& lote, const FilaKardex& f) const;
    // Writes a row: on SQLite it waits for a statement's worth of rows.
    bool Escribe(FilaKardex f);
    bool EscribeProducto();
    // Marks the product's rows (`numeros` in the kardex's order) found as they are stored.
    bool IgualesGuardadas(const std::vector<Numero>& numeros, std::vector<bool>& igual);
    bool Guardada(const FilaKardex& f) const;
    bool IgualesHuellas(const std::vector<Numero>& numeros, std::vector<bool>& igual, std::vector<bool>& nueva);

    sql::Conexion& con_;
    int empresa_;
    sql::Motor motor_;
    QDate desde_;
    // The texts of the rows Agrega computes here: they outlive every row and statement below.
    Calculo calculoFilas_;
    LoteFilas lote_;
    // Replacing: a product's rows wait until its last one, then only those that differ from the
    // stored rows are written. SQLite compares each row with the row stored under its number;
    // a server compares each warehouse's rows with the digest of the stored ones (read before
    // the first row is written).
    bool compara_ = false;
    std::unique_ptr<sql::LecturaDirecta> guardadas_;
    std::optional<HuellasKardex> huellas_;
    // A server's rebuild of the whole history: the rows of a warehouse that holds none go in
    // as plain inserts, which the server writes without looking for a row to replace first.
    std::unique_ptr<LoteFilas> nuevas_;
    CalculoHuella calculo_;
    std::vector<FilaKardex> producto_;
    // SQLite: rows go many to a statement. Within one statement the table's and the indexes'
    // cursors stay where the last row went, so rows in key order are appended without a
    // search from the root each, as a bare INSERT ... SELECT does; a statement a row opens
    // them and searches again for every row. The rows wait in `pendientes_`; the statement
    // reads them from there (filas_memoria), one bound value for all: a rebuild writes millions
    // of values, and binding each cost more than the engine's own work. A failed one writes
    // them again row by row through the connection, which records why.
    QString sqlVarias_;  // empty elsewhere: every row goes to lote_
    std::unique_ptr<sql::SentenciaRepetida> varias_;  // prepared when rows first wait
    std::vector<FilaKardex> pendientes_;
    class Pendientes;
    // Writes the pending rows.
    bool EjecutaVarias();
};

}  // namespace provexa
