#pragma once
// The one way a write sequence opens and ends a transaction: a Transaccion begins on its
// connection, and whatever it has not confirmed is rolled back when it leaves scope, so a path
// that returns early (a refusal, a failed statement, an exception) never leaves the connection
// inside a half-done transaction. Confirma commits; a commit refused because one of the
// transaction's statements failed is rolled back and told like any other failure. Why it failed
// stays on the connection (Errors, ErroresTransaccion) for the caller to report. A guard opened
// inside another transaction of the same connection joins it: its Confirma only closes its own
// level, and its rollback (Deshace, or leaving scope unconfirmed) undoes the whole transaction
// at once. The outer guards stay open but undone: every statement they run fails, and their
// Confirma reports failure, so nothing after an inner failure is saved on its own.

#include <QList>
#include <QString>

#include "platform/sql/conexion.h"

namespace provexa::sql {

class Transaccion {
public:
    explicit Transaccion(Conexion& con);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    // False when BEGIN failed (errors on the connection); nothing is to be run then.
    bool Abierta() const { return estado_ == Estado::Abierta; }
    explicit operator bool() const { return Abierta(); }
    // Commits. False when the commit failed or a statement of the transaction had failed (all of
    // it rolled back then), or when the guard was not open.
    bool Confirma();
    // Rolls back now: a refusal or a failure the caller tells. Nothing when not open.
    void Deshace();
    // What the engine said first in this transaction (the statement that aborted it), or the
    // last failure's text; empty when nothing failed.
    QString Motivo() const;
    const QList<ErrorBD>& Errores() const { return con_.ErroresTransaccion(); }
    Conexion& con() const { return con_; }

private:
    enum class Estado { Cerrada, Abierta, Confirmada, Deshecha };
    Conexion& con_;
    Estado estado_ = Estado::Cerrada;
};

}  // namespace provexa::sql
