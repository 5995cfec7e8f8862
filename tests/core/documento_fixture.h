#pragma once
// A small stock-document fixture: other entries and exits with their lines, a product
// catalogue and an entry/exit type catalogue keyed by company and type. The installed schema
// has tables of the same names with other columns and keys: they are dropped first (on
// PostgreSQL with what depends on them), so the fixture stands alone whether or not the
// schema was installed.

#include <QString>

namespace provexa::pruebas {

inline QString GuionDocumentoInventario(bool postgres)
{
    QString guion;
    for (const char* tabla :
         {"INV_DetalleEntradaSalida", "INV_CuerpoEntradaSalida", "INV_TipoEntradaSalida", "INV_Producto"})
        guion += QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(tabla) +
                 (postgres ? QStringLiteral(" CASCADE;") : QStringLiteral(";"));
    return guion + QStringLiteral(
        "CREATE TABLE INV_Producto (EMP_Clave SMALLINT NOT NULL, PRD_Codigo VARCHAR(20) NOT NULL, "
        "PRD_Descripcion VARCHAR(60), PRD_Unidad VARCHAR(10), PRIMARY KEY (EMP_Clave, PRD_Codigo));"
        "CREATE TABLE INV_TipoEntradaSalida (EMP_Clave SMALLINT NOT NULL, TES_Clave INT NOT NULL, "
        "TES_Descripcion VARCHAR(40), TES_Tipo VARCHAR(1), PRIMARY KEY (EMP_Clave, TES_Clave));"
        "CREATE TABLE INV_CuerpoEntradaSalida (EMP_Clave SMALLINT NOT NULL, FOR_Clave INT NOT NULL, "
        "CES_Folio INT NOT NULL, CES_Fecha DATETIME, TES_Clave INT, CES_Observaciones VARCHAR(100), "
        "CES_Estatus VARCHAR(1), CES_Total NUMERIC(18,4), VersionFila INT NOT NULL DEFAULT 1, "
        "PRIMARY KEY (EMP_Clave, FOR_Clave, CES_Folio));"
        "CREATE TABLE INV_DetalleEntradaSalida (EMP_Clave SMALLINT NOT NULL, FOR_Clave INT NOT NULL, "
        "CES_Folio INT NOT NULL, DES_Consecutivo INT NOT NULL, PRD_Codigo VARCHAR(20) NOT NULL, "
        "DES_Cantidad NUMERIC(18,4), DES_Costo NUMERIC(18,4), CES_Fecha DATETIME, "
        "PRIMARY KEY (EMP_Clave, FOR_Clave, CES_Folio, DES_Consecutivo), "
        "FOREIGN KEY (EMP_Clave, FOR_Clave, CES_Folio) REFERENCES INV_CuerpoEntradaSalida "
        "(EMP_Clave, FOR_Clave, CES_Folio) DEFERRABLE INITIALLY IMMEDIATE, "
        "FOREIGN KEY (EMP_Clave, PRD_Codigo) REFERENCES INV_Producto (EMP_Clave, PRD_Codigo) "
        "DEFERRABLE INITIALLY IMMEDIATE)");
}

}  // namespace provexa::pruebas
