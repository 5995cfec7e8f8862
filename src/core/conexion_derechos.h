#pragma once
// The connection a change of the users, their groups and rights or the company's passwords is
// written on. The workstations' login of a server company only reads those tables (and adds to
// the password log); a change goes over the database owner's login, asked for when an
// administrator makes one and never kept: it lives in this connection for the length of that
// change. A session on a login that may change them already (an embedded company, an
// installation still on the owner's login) writes on its own connection without asking.

#include "platform/sql/conexion.h"

#include <QString>

namespace provexa {

class ConexionDerechos {
public:
    // `operacion` names the change for the owner's login box ("guardar los usuarios").
    ConexionDerechos(const sql::ConexionRef& diaria, const QString& operacion);
    ConexionDerechos(sql::Conexion& diaria, const QString& operacion);
    ~ConexionDerechos();
    ConexionDerechos(const ConexionDerechos&) = delete;
    ConexionDerechos& operator=(const ConexionDerechos&) = delete;

    // False when the owner's login was not given or was wrong (the user was told), or when the
    // server could not be asked (the error is in the daily connection's list).
    explicit operator bool() const { return con_ != nullptr; }
    const sql::ConexionRef& Ref() const { return con_; }
    sql::Conexion& operator*() const { return *con_; }
    sql::Conexion* operator->() const { return con_.get(); }
    // Whether the change goes over the owner's login rather than the daily connection.
    bool DelDueno() const { return delDueno_; }

private:
    void Elige(const sql::ConexionRef& diaria, const QString& operacion);

    sql::ConexionRef con_;
    bool delDueno_ = false;
};

namespace textos {
inline const QString kOperacionUsuarios = QStringLiteral("cambiar los usuarios, sus grupos o sus derechos");
inline const QString kOperacionClaves = QStringLiteral("cambiar una contraseña de la empresa");
inline const QString kOperacionMenu = QStringLiteral("guardar el menú, que lleva consigo los derechos de sus opciones");
}  // namespace textos

}  // namespace provexa
