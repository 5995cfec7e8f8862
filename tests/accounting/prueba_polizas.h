#pragma once
// What the journal-entry tests share: a company and accounting database whose reference checks
// are off (the documents' catalogues are beside the point), with the accounting masks and the
// area's procedures, and the lines a day's procedure gives as texts.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "../budget/base_contable.h"
#include "accounting/procedimientos_contabilidad.h"
#include "core/basedatos.h"
#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::pruebas {

class PruebaPolizas : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CargaAnchosDePrueba();
        CatalogoDePolizas();
        RegistraProcedimientosContabilidad();
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
    }
    void Ejecuta(const QString& sql, const QVariantList& v = {}) { ASSERT_TRUE(con->Ejecuta(sql, v)) << sql.toStdString(); }
    // Before a backup that is to be restored: the documents name catalogue rows that are not
    // there (the reference checks are off), and a server's restore checks the references again,
    // so on the server they go for good.
    void QuitaReferenciasParaRespaldo()
    {
        if (!EsPostgres()) return;
        Ejecuta(QStringLiteral("DO $$ DECLARE r record; BEGIN FOR r IN SELECT conrelid::regclass AS t, conname FROM "
                               "pg_constraint WHERE contype = 'f' AND connamespace = current_schema()::regnamespace LOOP "
                               "EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', r.t, r.conname); END LOOP; END $$"));
    }
    // The procedure's lines, each its TOTAL with two decimals and the other `columnas` as texts,
    // joined by "|".
    static QStringList LineasDelProcedimiento(const QString& procedimiento, const QVariantList& valores,
                                              const QStringList& columnas)
    {
        QStringList r;
        const RecordsetRef rs = EjecutaSP(gConexion, true, procedimiento, valores);
        EXPECT_TRUE(rs) << procedimiento.toStdString();
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList c{QString::number(NuloADoble(rs->Campo(QStringLiteral("TOTAL"))), 'f', 2)};
            for (const QString& columna : columnas) c << NuloATexto(rs->Campo(columna));
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
};

}  // namespace provexa::pruebas
