#pragma once
// A SQLite connection keeps a small page cache, and its sorter holds no more than that cache in
// memory: a run that sorts or rewrites a large table, or one transaction that writes many pages,
// would spill to disk again and again. The connection gets a large cache while the object lives
// (nothing on a server).

#include <QVariant>

#include "platform/sql/conexion.h"

namespace provexa::sql {

class CacheAmplia {
public:
    explicit CacheAmplia(Conexion& con);
    ~CacheAmplia();
    CacheAmplia(const CacheAmplia&) = delete;
    CacheAmplia& operator=(const CacheAmplia&) = delete;

private:
    Conexion& con_;
    QVariant anterior_;
};

}  // namespace provexa::sql
