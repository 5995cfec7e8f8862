#pragma once
// Kardex rows written in batches, by the posting and by the rebuild alike.

#include <QHash>
#include <QVariantList>
#include <memory>
#include <vector>

#include "platform/sql/lote_filas.h"
#include "inventory/kardex/plegado_kardex.h"

namespace provexa {

namespace sql {
class LecturaDirecta;
}

class EscritorKardex {
public:
    // `reemplaza`: a row may take a number a row already holds (the rebuild writes over the
    // rows it recomputes); otherwise every row is new.
    EscritorKardex(sql::Conexion& con, int empresa, bool reemplaza = false);
    ~EscritorKardex();
    bool Agrega(const KardexCalculado& k);
    bool Termina();

private:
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

    int empresa_;
    sql::Motor motor_;
    LoteFilas lote_;
    // SQLite, replacing: a product's rows wait until its last one, then only those that differ
    // from the rows stored under their numbers are written.
    std::unique_ptr<sql::LecturaDirecta> guardadas_;
    std::vector<FilaKardex> producto_;
    // The texts of the dates written, each made once (a rebuild writes millions of them).
    QHash<qint64, QString> fechas_, momentos_;
};

}  // namespace provexa
