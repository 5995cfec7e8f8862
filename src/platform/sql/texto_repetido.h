#pragma once
// A report's rows repeat most of their texts down a column (the account, the supplier, the
// description): a value read that holds the same text as the column's value in the row before
// takes that value again, sharing its string, instead of a new one decoded and allocated.

#include <QString>
#include <QVariant>

namespace provexa::sql {

// `anterior` when it is a text of exactly the ASCII bytes `t` (`n` of them); null otherwise
// (also when any byte is not ASCII: those bytes are decoded as the engine decodes them).
inline const QVariant* MismoTextoAscii(const QVariant* anterior, const char* t, int n)
{
    if (!anterior || anterior->typeId() != QMetaType::QString) return nullptr;
    const QString& s = *static_cast<const QString*>(anterior->constData());
    if (s.size() != n || s.isNull()) return nullptr;
    const QChar* u = s.constData();
    for (int i = 0; i < n; ++i)
        if (uchar(t[i]) >= 0x80 || u[i].unicode() != uchar(t[i])) return nullptr;
    return anterior;
}

}  // namespace provexa::sql
