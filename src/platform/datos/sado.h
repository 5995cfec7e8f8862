#pragma once
// The main window's data control: the company connection (DataSource, InitialCatalog, UserID,
// Password; Conectar opens it and hands it back to become the session's main connection) and
// the catalogue look-ups that catalogue-key entry fields name (LimpiaCatalogos,
// AgregaCatalogo). One instance per process, reached with AdoPrincipal().
//
// DataSource: "sqlite:<folder>" names an embedded company (the folder of its database files,
// relative to the program folder when not absolute; InitialCatalog is the file name); anything
// else is a PostgreSQL server "host[:port]" ("[address]:port" for an IPv6 address) and
// InitialCatalog the database.

#include "platform/datos/catalogos.h"
#include "platform/sql/conexion.h"

namespace provexa::datos {

class sAdo {
public:
    QString DataSource;
    QString InitialCatalog;
    QString UserID;
    QString Password;

    // The connection data the four properties describe.
    sql::DatosConexion DatosDeConexion() const;

    // Opens the database and hands the connection back in `conexion` (also kept here for the
    // look-ups). False when it cannot be opened; the errors stay in the connection.
    bool Conectar(sql::ConexionRef& conexion);
    // Closes the control's own connection.
    void Desconectar();

    // The connection the look-ups use: the one Conectar opened, or one given by the program.
    const sql::ConexionRef& Conexion() const { return conexion_; }
    void EstableceConexion(sql::ConexionRef con) { conexion_ = std::move(con); }

    void LimpiaCatalogos() { catalogos_.LimpiaCatalogos(); }
    bool AgregaCatalogo(const QString& definicion, const QString& titulo = {})
    {
        return catalogos_.AgregaCatalogo(definicion, titulo);
    }
    const DefinicionCatalogo* Catalogo(const QString& nombre) const { return catalogos_.Busca(nombre); }
    const RegistroCatalogos& Catalogos() const { return catalogos_; }

private:
    sql::ConexionRef conexion_;
    RegistroCatalogos catalogos_;
};

// The process's one data control (the main window's).
sAdo& AdoPrincipal();

}  // namespace provexa::datos
