#pragma once
// The kardex rows a server holds for a rebuild, summed up group by group (a product in a
// warehouse): how many rows and the MD5 of their values in the order of their numbers. A rebuild
// over a server compares the groups it computed with these and sends only those that differ:
// the server spends more on reading a million sent rows than on writing them, and a rebuild over
// a kardex as it stands finds almost every group as it was.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <optional>

#include "platform/sql/conexion.h"

namespace provexa {

struct HuellaKardex {
    qint64 filas = 0;
    QByteArray md5;  // in hexadecimal digits
    bool operator==(const HuellaKardex&) const = default;
};

using HuellasKardex = QHash<std::pair<QString, int>, HuellaKardex>;

// A group's digest from the rows a rebuild computed, as the server makes it from the stored
// rows: each row's text as the server writes a row value, the rows in the order of their
// numbers, separated by ';'. A row's text is the server's only while each value is bound as
// that text and read back alike, so a group found equal holds exactly the rows the rebuild
// would write; any other difference only makes the group look changed, and it is written.
class CalculoHuella {
public:
    CalculoHuella() : md5_(QCryptographicHash::Md5) {}
    // Adds a row as it is bound (values in the order of the table's columns).
    void Agrega(const QVariantList& fila);
    // The digest of the rows added since the last one, and a fresh start.
    HuellaKardex Termina();

private:
    QCryptographicHash md5_;
    QByteArray texto_;
    qint64 filas_ = 0;
};

// The groups of the company's kardex rows of the run's products (tmp_kardex_productos), those
// dated from `desde` (invalid: all of them), over `columnas`, the table's columns in the order
// the rows are bound. No result when the statement failed (the error is on the connection).
std::optional<HuellasKardex> LeeHuellasKardex(sql::Conexion& con, int empresa, const QDate& desde,
                                              const QStringList& columnas);

}  // namespace provexa
