#pragma once
// A whole read on PostgreSQL's client library kept as the server wrote it, each value converted
// into what Qt's driver gives (ValorDeTextoPostgres) when a reader asks for it. A report reads
// every field of a hundred thousand rows once: converting them all first, keeping a variant for
// each and freeing them all after cost as much as the server's own reading, where a value read in
// place costs one conversion, and none when it repeats the column's value read before it (the
// account, the supplier, a price), which is taken again.
//
// Reading is safe from any thread at once, as reading a recordset always was: the column's value
// read before is kept by the thread that made the read (the one that walks its rows), and any
// other thread converts each value it reads.

#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

struct pg_result;

namespace provexa::sql {

struct ColumnasPostgres;

class ResultadoPostgres {
public:
    // Takes `res`, a result of rows in the client library's text form, which is freed with the
    // object.
    explicit ResultadoPostgres(pg_result* res);
    ~ResultadoPostgres();
    ResultadoPostgres(const ResultadoPostgres&) = delete;
    ResultadoPostgres& operator=(const ResultadoPostgres&) = delete;

    int Filas() const { return filas_; }
    const QStringList& Columnas() const;
    // Row `fila`, column `i` (both within the result), as Qt's driver gives it.
    QVariant Valor(int fila, int i) const;
    // The same value where it is held, without a copy for the caller: valid until this column
    // is read again. A value held nowhere (read from another thread than the one that walks
    // the rows) is made into `espacio`.
    const QVariant& ValorEnLugar(int fila, int i, QVariant& espacio) const;
    // The result as the server wrote it and its columns' types, for a reader that converts the
    // values' texts itself (CamposFila): valid while the object lives.
    const pg_result* Crudo() const { return res_; }
    const ColumnasPostgres& Tipos() const { return *columnas_; }
    // Every row converted, once (on as many threads as a large result is worth); the same values
    // Valor gives.
    const std::vector<QVariantList>& Todas() const;

private:
    struct Anterior {
        const char* texto = nullptr;  // within the result; null: none yet
        int largo = 0;
        QVariant valor;
    };
    // A column's last text read, and where its value is: the column's entry of recientes_ that
    // holds it (only reads of that column touch its entries, and each one moves this mark), or
    // valor in a small result.
    struct Ultimo {
        const char* texto = nullptr;  // within the result; null: none yet
        int largo = 0;
        size_t entrada = 0;
        QVariant valor;
    };
    // A value read by lector_ that is not its column's last one.
    const QVariant& ValorNuevo(Ultimo& ultimo, const char* v, int n, int i) const;
    static constexpr int kFilasConTabla = 256;
    static constexpr size_t kRecientes = 64;  // a power of two
    pg_result* res_;
    std::unique_ptr<const ColumnasPostgres> columnas_;
    int filas_ = 0;
    std::vector<QVariant> nulos_;  // by column, its Null of the kind the driver gives
    const void* lector_;  // MarcaDeHilo of the thread that made the read
    // Kept by lector_ only: each column's recent values by a mark of their text (porColumna_ of
    // them, one in a small result), and the one it read last.
    size_t porColumna_ = 1;
    mutable std::vector<Anterior> recientes_;
    mutable std::vector<Ultimo> ultimos_;
    mutable std::once_flag unaVez_;
    mutable std::atomic<bool> convertidas_{false};
    mutable std::vector<QVariantList> todas_;
};

}  // namespace provexa::sql
