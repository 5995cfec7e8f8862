#pragma once
// Kardex rows written in batches, by the posting and by the rebuild alike.

#include <QDate>
#include <QHash>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

#include "inventory/kardex/huellas_kardex.h"
#include "inventory/kardex/plegado_kardex.h"
#include "platform/sql/lote_filas.h"

namespace provexa {

namespace sql {
class LecturaDirecta;
}

class EscritorKardex {
public:
    // `reemplaza`: a row may take a number a row already holds (the rebuild writes over the
    // rows it recomputes: those of the run's products dated from `desde`, all when invalid);
    // otherwise every row is new.
    EscritorKardex(sql::Conexion& con, int empresa, bool reemplaza = false, const QDate& desde = {});
    ~EscritorKardex();
    bool Agrega(const KardexCalculado& k);
    bool Termina();

private:
    struct Numero {
        qint64 almacen, consecutivo;
        size_t fila;
        auto operator<=>(const Numero&) const = default;
    };
    // A row as computed; Valor() gives the statement's value of each column from it.
    struct FilaKardex {
        QString producto;
        int almacen, consecutivo, forClave, folio, tipo, tesClave, todClave;
        QString fecha, observacion, vendidoA, momento;  // momento null: Null
        Moneda cantidad, importe, costo, existencia;
    };
    FilaKardex Calcula(const KardexCalculado& k);
    QVariant Valor(const FilaKardex& f, int columna) const;
    QVariantList Fila(const FilaKardex& f) const;
    bool EscribeProducto();
    // Marks the product's rows (`numeros` in the kardex's order) found as they are stored.
    bool IgualesGuardadas(const std::vector<Numero>& numeros, std::vector<bool>& igual);
    bool IgualesHuellas(const std::vector<Numero>& numeros, std::vector<bool>& igual);

    sql::Conexion& con_;
    int empresa_;
    sql::Motor motor_;
    QDate desde_;
    LoteFilas lote_;
    // Replacing: a product's rows wait until its last one, then only those that differ from the
    // stored rows are written. SQLite compares each row with the row stored under its number;
    // a server compares each warehouse's rows with the digest of the stored ones (read before
    // the first row is written).
    bool compara_ = false;
    std::unique_ptr<sql::LecturaDirecta> guardadas_;
    std::optional<HuellasKardex> huellas_;
    CalculoHuella calculo_;
    std::vector<FilaKardex> producto_;
    // The texts of the dates written, each made once (a rebuild writes millions of them).
    QHash<qint64, QString> fechas_, momentos_;
};

}  // namespace provexa
