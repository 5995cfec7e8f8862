#pragma once
// The key of a document a daily entry books, as the run lists it, stores with its claim and
// records among its entry's sources: its whole numbers joined by '-' (a receipt's or an order's
// folio "120"; a purchase receipt's form and folio "3-120"; a requisition's form, folio and
// warehouse "1-45-2") and, for a payment at the cash office, after its kind, year and folio, its
// reference as it stands ("2-2026-15-F-001", "2-2026-16-" without one). A kind writes its keys
// with Texto and reads them back with De, never by cutting the text, so the spelling stored in
// the claims and in accounting is made in one place.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace provexa {

struct ClaveDocumentoPoliza {
    std::vector<qint64> numeros;
    // The cash office's reference (the rest of the key after its numbers, '-' included); nothing
    // for the kinds whose keys are numbers only.
    std::optional<QString> referencia;

    QString Texto() const;
    // `texto` read back as a key of `partes` numbers and, with `conReferencia`, the reference
    // after them. A part missing or not a number reads as 0.
    static ClaveDocumentoPoliza De(const QString& texto, int partes, bool conReferencia = false);
};

// The numbers of each key of `claves` (of `partes` numbers), in the integer type of the columns
// they are compared with (sql::CondicionTuplasEnteras). A number that type cannot hold reads as
// 0, as one that is not a number does: cut down to the type it would name another document.
template <typename Entero = qint64>
std::vector<std::vector<Entero>> NumerosDeClaves(const QStringList& claves, int partes)
{
    std::vector<std::vector<Entero>> r;
    r.reserve(size_t(claves.size()));
    for (const QString& c : claves) {
        const ClaveDocumentoPoliza k = ClaveDocumentoPoliza::De(c, partes);
        std::vector<Entero>& numeros = r.emplace_back();
        numeros.reserve(k.numeros.size());
        for (const qint64 n : k.numeros) numeros.push_back(std::in_range<Entero>(n) ? Entero(n) : Entero(0));
    }
    return r;
}

// The keys of documents keyed by their folio alone.
QStringList ClavesDeFolios(const QList<int32_t>& folios);

}  // namespace provexa
