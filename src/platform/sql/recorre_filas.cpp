#include "platform/sql/recorre_filas.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/sql/dialecto.h"
#include "platform/sql/lectura_directa.h"
#include "platform/sql/lectura_postgres.h"
#include "platform/sql/sentencia_repetida.h"

namespace provexa::sql {
namespace {

void RegistraFalloLectura(Conexion& con, const QSqlError& e)
{
    con.RegistraFallo(e);
}

enum class Recorrido { NoAplica, Leido, Fallido };

// The rows on PostgreSQL's client library, one result a row as Qt's forward-only query reads
// them (a read of a million rows is never held whole), each value converted as the driver
// converts it.
Recorrido RecorrePostgres(Conexion& con, const QString& sql, const QVariantList& valores, const PorFila& porFila)
{
    if (!EsLecturaPostgres(sql)) return Recorrido::NoAplica;
    PGconn* pg = SesionPostgresLibre(con.db());
    SentenciaPostgres s;
    if (!pg || !PreparaPostgres(sql, valores, s)) return Recorrido::NoAplica;
    QVariantList fila;
    const FinFilasPostgres fin = LeeFilasPostgres(pg, s, [&](const PGresult* res, int f, const ColumnasPostgres& columnas) {
        const int n = int(columnas.oids.size());
        fila.resize(n);
        // The row before is still in `fila`: a text it repeats is shared, not decoded again.
        for (int i = 0; i < n; ++i) fila[i] = ValorPostgres(res, f, i, columnas, &fila[i]);
        porFila(columnas.nombres, fila);
    });
    if (fin.error) {
        RegistraFalloLectura(con, *fin.error);
        return Recorrido::Fallido;
    }
    return Recorrido::Leido;
}

}  // namespace

bool RecorreFilas(Conexion& con, const QString& sql, const QVariantList& valores, const PorFila& porFila)
{
    if (con.motor() == Motor::SQLite) {
        LecturaDirecta l(con, sql);
        if (l.Valida()) {
            if (!l.Ejecuta(valores)) return false;
            const QStringList nombres = l.Columnas();
            for (QVariantList fila; l.Siguiente(fila);) porFila(nombres, fila);
            return !l.Fallo();
        }
    } else {
        switch (RecorrePostgres(con, sql, valores, porFila)) {
        case Recorrido::Leido: return true;
        case Recorrido::Fallido: return false;
        case Recorrido::NoAplica: break;
        }
    }
    QSqlQuery q(con.db());
    q.setForwardOnly(true);
    bool ok = q.prepare(AdaptaSQL(sql, con.motor()));
    for (int i = 0; ok && i < valores.size(); ++i) q.bindValue(i, ValorParaMotor(valores[i]));
    if (ok) ok = q.exec();
    QStringList nombres;
    for (int i = 0; ok && i < q.record().count(); ++i) nombres << q.record().fieldName(i);
    QVariantList fila;
    while (ok && q.next()) {
        fila.clear();
        for (int i = 0; i < nombres.size(); ++i) fila << q.value(i);
        porFila(nombres, fila);
    }
    if (!ok || q.lastError().isValid()) {
        RegistraFalloLectura(con, q.lastError());
        return false;
    }
    q.finish();
    return true;
}

}  // namespace provexa::sql
