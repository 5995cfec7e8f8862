#pragma once
// The current row of a recordset read field by field as what its reader takes it for (a text, a
// whole number, an amount's ten-thousandths, a day), for a reader of every field of a hundred
// thousand rows: a report. On a read kept as the server wrote it each field is converted straight
// from its text, with no variant made for it and none of the column's earlier values looked up
// (Campo keeps a table of them, whose look-up cost a report more than the client library's own
// parsing of the values); a text the same as the column's in the row read before keeps the
// string made for it. Each read answers only what it takes exactly as Campo's value gives it;
// anything else (another kind, a shape it does not read, rows held as values) it leaves to the
// caller (`Otro`), who converts Campo's value (Valor) as before: the result is the same either way.
//
// Outside the set (before the first row, after the last, a closed recordset, a column it does not
// have) every field is Null, as Campo's value is then. A reader belongs to one thread; the
// recordset may be read meanwhile by others, as always.

#include <QDate>
#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/sql/recordset.h"

namespace provexa::sql {

class ResultadoPostgres;

class CamposFila {
public:
    explicit CamposFila(const Recordset& rs);
    ~CamposFila();
    CamposFila(const CamposFila&) = delete;
    CamposFila& operator=(const CamposFila&) = delete;

    enum class Leido { Nulo, Valor, Otro };
    // A text column's value as Campo's string: valid until this column is read again.
    Leido Texto(int i, const QString*& texto);
    // A whole-number column's value (not one beyond 64 bits).
    Leido Entero(int i, qint64& valor) const;
    // An exact decimal column's value written plainly with at most four decimals, as its count of
    // ten-thousandths.
    Leido Diezmilesimos(int i, qint64& valor) const;
    // The day of a date, or of a date and time to the second, column.
    Leido Fecha(int i, QDate& fecha) const;
    // Campo's value handed to `lector` where the recordset holds it (Recordset::LeeCampo).
    template <class Lector>
    decltype(auto) Valor(int i, Lector&& lector) const
    {
        return rs_.LeeCampo(i, std::forward<Lector>(lector));
    }

private:
    // What the server wrote for field `i` of the current row (a zero byte after it).
    Leido Crudo(int i, const char*& v) const;
    // Field `i` where the recordset holds it as a value; null (with `leido` Nulo or Otro) where
    // it is not one.
    const QVariant* EnLugar(int i, Leido& leido) const;
    // Field `i` of a recordset that holds its values as values, for the readers that leave them
    // to Campo's value: Nulo for a Null, Otro for anything else.
    Leido SoloNulo(int i) const;

    enum class Tipo : std::uint8_t { Texto, Entero, Decimal, Dia, DiaYHora, Otro };
    struct TextoPrevio {
        const char* bytes = nullptr;  // within the result; null: none yet
        int largo = 0;
        QString texto;
    };
    const Recordset& rs_;
    std::shared_ptr<const ResultadoPostgres> resultado_;  // the one read, kept while its texts are
    std::vector<Tipo> tipos_;
    std::vector<TextoPrevio> previos_;
};

}  // namespace provexa::sql
