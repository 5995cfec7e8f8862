#pragma once
// The database's machine out of disk, memory or connections at one table: every row written into
// it fails as the server (or SQLite) fails then, with the server's own English words, so a test
// sees what the user is told instead.

#include <QString>

#include "platform/sql/conexion.h"

namespace provexa::pruebas {

// The server's words for each resource its class 53 names.
inline QString TextoServidorRecursoAgotado(const QString& estado)
{
    if (estado == QLatin1String("53100"))
        return QStringLiteral("could not extend file \"base/16384/2619\": No space left on device");
    if (estado == QLatin1String("53200")) return QStringLiteral("out of memory");
    if (estado == QLatin1String("53300")) return QStringLiteral("sorry, too many clients already");
    return QStringLiteral("insufficient resources");
}

// From now on every insert or update of `tabla` on `con` fails as the server out of `estado`
// (a class 53 SQLSTATE) fails. On SQLite only a full disk can be made, whatever `estado`: the
// file may not grow on this connection, and each row written brings a large one with it.
inline bool AgotaRecursoAlEscribir(sql::Conexion& con, const QString& tabla, const QString& estado)
{
    if (con.motor() == sql::Motor::SQLite) {
        const sql::RecordsetRef paginas = con.Ejecuta(QStringLiteral("PRAGMA page_count"));
        if (!paginas || paginas->EOF_()) return false;
        const int tope = paginas->Campo(0).toInt() + 4;
        return con.Ejecuta(QStringLiteral("CREATE TABLE IF NOT EXISTS prueba_relleno_disco (r BLOB)")) &&
               con.Ejecuta(QStringLiteral("CREATE TRIGGER prueba_disco_%1 AFTER INSERT ON %1 BEGIN "
                                          "INSERT INTO prueba_relleno_disco VALUES (randomblob(4000000)); END")
                               .arg(tabla)) &&
               con.Ejecuta(QStringLiteral("CREATE TRIGGER prueba_disco_upd_%1 AFTER UPDATE ON %1 BEGIN "
                                          "INSERT INTO prueba_relleno_disco VALUES (randomblob(4000000)); END")
                               .arg(tabla)) &&
               con.Ejecuta(QStringLiteral("PRAGMA max_page_count = %1").arg(tope));
    }
    return con.Ejecuta(QStringLiteral("CREATE OR REPLACE FUNCTION prueba_agota_recurso() RETURNS trigger LANGUAGE plpgsql "
                                      "AS $$ BEGIN RAISE EXCEPTION '%1' USING ERRCODE = '%2', "
                                      "HINT = 'Check free disk space.'; END $$")
                           .arg(TextoServidorRecursoAgotado(estado).replace(QLatin1Char('\''), QStringLiteral("''")), estado)) &&
           con.Ejecuta(QStringLiteral("DROP TRIGGER IF EXISTS prueba_agota_recurso ON %1").arg(tabla)) &&
           con.Ejecuta(QStringLiteral("CREATE TRIGGER prueba_agota_recurso BEFORE UPDATE OR INSERT ON %1 "
                                      "FOR EACH ROW EXECUTE FUNCTION prueba_agota_recurso()")
                           .arg(tabla)) &&
           // Also on a session that turned triggers off to skip its references.
           con.Ejecuta(QStringLiteral("ALTER TABLE %1 ENABLE ALWAYS TRIGGER prueba_agota_recurso").arg(tabla));
}

}  // namespace provexa::pruebas
