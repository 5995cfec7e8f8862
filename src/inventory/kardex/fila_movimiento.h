#pragma once
// Movements read in place from a statement on SQLite's handle, each with the key that puts it
// in kardex order (date; a count last in its day; place among the postings, then time of
// processing, Null first; kind; format; folio; line) as SQLite would order the same columns.

#include <QByteArray>
#include <QHash>
#include <cstdint>
#include <limits>
#include <vector>

#include "inventory/kardex/plegado_kardex.h"
#include "platform/sql/lectura_directa.h"

namespace provexa {

// Null first, then numbers; dates as the database layer stores them ("yyyy-MM-dd HH:mm:ss",
// with or without milliseconds, or the date alone), any other text after them. `producto` is
// the product's number among those read (TextosLeidos), `posicion` the place it was read at.
struct ClaveOrden {
    int64_t producto, fecha, ajuste, orden, procesada, tipo, forClave, folio, renglon;
    uint32_t posicion;
    auto operator<=>(const ClaveOrden&) const = default;
};

// The texts the statements of one reading gave, one copy of each, and its products numbered as
// they first appeared.
class TextosLeidos {
public:
    // The products read, by their numbers.
    const std::vector<QString>& Productos() const { return lista_; }

private:
    template <typename>
    friend class LectorFilaDe;
    struct Producto {
        QString codigo;
        int64_t numero;
    };
    int64_t Numera(const QString& producto);

    QHash<QByteArray, Producto> productos_;  // by the bytes read
    QHash<QByteArray, QString> textos_;
    QHash<QString, int64_t> numeros_;        // by the code
    std::vector<QString> lista_;
};

// Reads the movement columns a statement gives (by their names: kColumnasMovimiento and
// Renglon) into a movement and its order key; columns the statement lacks are left as they are.
// From the statement's row (LecturaDirecta) or from a copy of it (FilaCruda), alike.
template <typename Fuente>
class LectorFilaDe {
public:
    LectorFilaDe(const Fuente& l, TextosLeidos& textos);

    void Completa(MovimientoLeido& m, ClaveOrden& clave);

private:
    QVariant Valor(int c) const;
    sql::LecturaDirecta::Clase ClaseDe(int c) const;
    int Entero(int c) const;
    int64_t Numero(int c) const;
    Moneda Importe(int c) const;
    QDate Fecha(int c, int64_t* clave) const;
    QDateTime FechaHora(int c, int64_t* clave) const;
    QString Texto(int c);
    QString Producto(int c);
    QString Decodifica(int c, QByteArrayView b) const;

    const Fuente& l_;
    TextosLeidos& textos_;
    std::vector<int> ix_;
    int renglon_;
    int64_t idProducto_ = 0;
};
using LectorFila = LectorFilaDe<sql::LecturaDirecta>;

}  // namespace provexa
