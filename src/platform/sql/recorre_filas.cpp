#include "platform/sql/recorre_filas.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/sql/dialecto.h"
#include "platform/sql/lectura_directa.h"
#include "platform/sql/sentencia_repetida.h"

namespace provexa::sql {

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
        con.RegistraError(q.lastError().nativeErrorCode().toLong(), q.lastError().text(), 0);
        return false;
    }
    q.finish();
    return true;
}

}  // namespace provexa::sql
