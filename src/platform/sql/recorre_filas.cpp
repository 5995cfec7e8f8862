#include "platform/sql/recorre_filas.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/sql/dialecto.h"
#include "platform/sql/lectura_directa.h"
#include "platform/sql/plan_sentencia.h"
#include "platform/sql/postgres/lectura_postgres.h"
#include "platform/sql/sentencia_repetida.h"

namespace provexa::sql {
namespace {

void RegistraFalloLectura(Conexion& con, const QSqlError& e)
{
    con.RegistraFallo(e);
}

// Through Qt's driver; `exacta`: every NUMERIC as the server's text.
bool RecorreConControlador(Conexion& con, const QString& sql, const QVariantList& valores, const PorFila& porFila,
                           bool exacta)
{
    // The connection's errors are those of the last statement that failed, as Conexion::Ejecuta
    // keeps them: a read that fails must not report an older failure first.
    con.LimpiaErrores();
    if (!con.AdmiteSentencias()) return false;
    QSqlQuery q(con.db());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(exacta || con.motor() == Motor::PostgreSQL ? QSql::HighPrecision : QSql::LowPrecisionDouble);
    bool ok = q.prepare(AdaptaSQL(sql, con.motor()));
    for (int i = 0; ok && i < valores.size(); ++i) q.bindValue(i, ValorParaMotor(valores[i]));
    if (ok) ok = q.exec();
    QStringList nombres;
    for (int i = 0; ok && i < q.record().count(); ++i) nombres << q.record().fieldName(i);
    // Through the high-precision reading, a NUMERIC comes as text: the exact reader keeps it so,
    // the others take it as every other read of the connection does (ValorNumericoPostgres).
    std::vector<bool> numericas;
    if (ok && con.motor() == Motor::PostgreSQL && !exacta) numericas = ColumnasNumericasPostgres(q.record());
    QVariantList fila;
    while (ok && q.next()) {
        fila.clear();
        for (int i = 0; i < nombres.size(); ++i)
            fila << (i < int(numericas.size()) && numericas[size_t(i)] ? ValorNumericoPostgres(q.value(i)) : q.value(i));
        porFila(nombres, fila);
    }
    if (!ok || q.lastError().isValid()) {
        RegistraFalloLectura(con, q.lastError());
        return false;
    }
    q.finish();
    return true;
}

}  // namespace

// One result a row, as Qt's forward-only query reads them: a read of a million rows is never
// held whole.
FinRecorrido RecorreFilasPostgres(Conexion& con, const QString& sql, const QVariantList& valores,
                                  const PorFilaTipada& porFila)
{
    if (con.motor() != Motor::PostgreSQL || !EsLecturaPostgres(sql)) return FinRecorrido::NoAplica;
    PGconn* pg = SesionPostgresLibre(con.db());
    SentenciaPostgres s;
    if (!pg || !PreparaPostgres(sql, valores, s)) return FinRecorrido::NoAplica;
    ObservaSentencia(con, sql, valores);
    con.LimpiaErrores();  // as every statement: a failure reports its own error first
    if (!con.AdmiteSentencias()) return FinRecorrido::Fallido;
    const FinFilasPostgres fin = LeeFilasPostgres(
        pg, s, [&](const PGresult* res, int f, const ColumnasPostgres& columnas) { porFila(FilaPostgres(res, f, columnas)); });
    if (fin.error) {
        RegistraFalloLectura(con, *fin.error);
        return FinRecorrido::Fallido;
    }
    return FinRecorrido::Leido;
}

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
        QVariantList fila;
        const auto valoresFila = [&](const FilaPostgres& f) {
            const int n = int(f.Columnas().size());
            fila.resize(n);
            // The row before is still in `fila`: a text it repeats is shared, not decoded again.
            for (int i = 0; i < n; ++i) fila[i] = f.Valor(i, &fila[i]);
            porFila(f.Columnas(), fila);
        };
        switch (RecorreFilasPostgres(con, sql, valores, valoresFila)) {
        case FinRecorrido::Leido: return true;
        case FinRecorrido::Fallido: return false;
        case FinRecorrido::NoAplica: break;
        }
    }
    return RecorreConControlador(con, sql, valores, porFila, false);
}

bool RecorreFilasExactas(Conexion& con, const QString& sql, const QVariantList& valores, const PorFila& porFila)
{
    return RecorreConControlador(con, sql, valores, porFila, true);
}

bool RecorreFilasImportes(Conexion& con, const QString& sql, const QVariantList& valores, const PorFila& porFila)
{
    if (con.motor() == Motor::SQLite) return RecorreFilas(con, sql, valores, porFila);
    QVariantList fila;
    const auto valoresFila = [&](const FilaPostgres& f) {
        const int n = int(f.Columnas().size());
        fila.resize(n);
        for (int i = 0; i < n; ++i) {
            qint64 d = 0;
            fila[i] = f.Diezmilesimos(i, d) ? QVariant(QString::fromLatin1(f.Texto(i))) : f.Valor(i);
        }
        porFila(f.Columnas(), fila);
    };
    switch (RecorreFilasPostgres(con, sql, valores, valoresFila)) {
    case FinRecorrido::Leido: return true;
    case FinRecorrido::Fallido: return false;
    case FinRecorrido::NoAplica: break;
    }
    return RecorreFilasExactas(con, sql, valores, porFila);
}

}  // namespace provexa::sql
