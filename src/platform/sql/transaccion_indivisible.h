#pragma once
// An indivisible transaction: while a TransaccionIndivisible of a connection lives, Atomico on
// that connection (and so every registered procedure) runs its body inside the open transaction
// with no savepoint, and a body that fails condemns the whole transaction (CommitTrans then
// rolls it all back). For a transaction that any failure fails whole anyway, such as one
// document of a run: on PostgreSQL each savepoint costs two round trips to the server. Outside
// a transaction Atomico is unchanged (a transaction of its own). The state belongs to the
// connection: other connections are not affected, a nested guard of the same connection changes
// nothing, and a guard lives no longer than its connection.

#include "platform/sql/conexion.h"

namespace provexa::sql {

class TransaccionIndivisible {
public:
    explicit TransaccionIndivisible(const Conexion& con);
    ~TransaccionIndivisible();
    TransaccionIndivisible(const TransaccionIndivisible&) = delete;
    TransaccionIndivisible& operator=(const TransaccionIndivisible&) = delete;

    // True while one of `con` lives.
    static bool Activa(const Conexion& con);

private:
    const Conexion& con_;
};

}  // namespace provexa::sql
