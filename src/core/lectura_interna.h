#pragma once
// Internal readers shared by the data-service files of this folder (not a public interface):
// the number any value reads as, and a number as a value to bind.

#include <QString>
#include <QVariant>

#include "core/valores.h"

namespace provexa::interno {

// The number a value reads as: numbers as they are, Booleans 1 / 0, texts by Val.
inline double NumeroDe(const QVariant& v)
{
    if (v.isNull()) return 0.0;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? 1.0 : 0.0;
    case QMetaType::QString: return Val(v.toString());
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? d : Val(v.toString());
    }
    }
}

// A number as a value to bind: whole numbers as integers, others as doubles.
inline QVariant ValorEnlazable(double d)
{
    if (d == double(qint64(d)) && d > -9.0e15 && d < 9.0e15) return QVariant(qint64(d));
    return QVariant(d);
}

}  // namespace provexa::interno
