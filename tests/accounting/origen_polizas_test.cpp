// The table of the entries' sources, the index of its reads by kind and day and the identity of
// the entries its keys name, as the ensure step leaves them on a new accounting database and on
// one made before any of them.
#include <gtest/gtest.h>

#include "../budget/base_contable.h"
#include "accountinglink/poliza_diario.h"
#include "platform/sql/catalogo.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class OrigenPolizas : public PruebaContable {
protected:
    // The index's columns in key order, "OCLASE,PFEC"; empty when there is no such index.
    QString ColumnasIndiceDelDia()
    {
        return ValorContable(EsPostgres()
                                 ? QStringLiteral("SELECT string_agg(upper(pg_get_indexdef(i.indexrelid, k, true)), ',' "
                                                  "ORDER BY k) FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                                                  "CROSS JOIN generate_series(1, i.indnatts) k WHERE c.relname = "
                                                  "'ix_origenpol_dia' AND c.relnamespace = "
                                                  "to_regnamespace(current_schema())")
                                 : QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM "
                                                  "pragma_index_info('IX_ORIGENPOL_Dia') ORDER BY seqno)"))
            .toString();
    }
};

TEST_P(OrigenPolizas, ElPasoQueAseguraLaTablaDejaElIndiceDelDia)
{
    struct Caso {
        const char* base;
        const char* prepara;  // on the accounting database, before the ensure step ("; " between statements)
    };
    const Caso casos[] = {
        {"nueva", ""},
        {"sin la tabla de origenes", "DROP TABLE ORIGENPOL"},
        {"con la tabla y sin el indice", "DROP INDEX IX_ORIGENPOL_Dia"},
        {"con la tabla sin la identidad de las polizas",
         "DROP INDEX IX_ORIGENPOL_Poliza; ALTER TABLE ORIGENPOL DROP COLUMN OPOLIZA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.base);
        for (const QString& sentencia : QString::fromLatin1(c.prepara).split(QStringLiteral("; "), Qt::SkipEmptyParts))
            EjecutaContable(sentencia, {});
        // Twice: the second finds everything there.
        for (int vez = 0; vez < 2; ++vez) {
            ASSERT_TRUE(AseguraOrigenPolizas(*contable)) << vez;
            EXPECT_TRUE(contable->Errors().isEmpty()) << vez;
            EXPECT_EQ(ColumnasIndiceDelDia(), QStringLiteral("OCLASE,PFEC")) << vez;
            // The identity each key records of its entry's rows.
            EXPECT_TRUE(contable->Ejecuta(QStringLiteral("SELECT OPOLIZA FROM ORIGENPOL WHERE OPOLIZA = 'x'"))) << vez;
            // And the index that finds an entry's keys by it.
            bool indice = false;
            EXPECT_TRUE(sql::ExisteIndice(*contable, QStringLiteral("IX_ORIGENPOL_Poliza"), indice)) << vez;
            EXPECT_TRUE(indice) << vez;
        }
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM ORIGENPOL")).toInt(), 0);
    }
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(OrigenPolizas);
