// The folio a new receipt, other entry or exit, or requisition proposes: the highest of its
// company (and format, or warehouse) read by one seek on a history never analysed, never a walk
// over every document of the company.

#include <QRegularExpression>
#include <functional>

#include "inventory/base_oes.h"
#include "inventory/receipts/entrada_compra.h"
#include "inventory/requisitions/documento_requisicion.h"
#include "support/planes_observados.h"

namespace provexa::pruebas {
namespace {

class FolioPropuesto : public PruebaOES {};

TEST_P(FolioPropuesto, ElUltimoFolioSeLeeSinRecorrerLaHistoria)
{
    const QString tablas[] = {QStringLiteral("INV_CuerpoEntradaCompra"), QStringLiteral("INV_CuerpoEntradaSalida"),
                              QStringLiteral("INV_CuerpoRequisicion")};
    if (EsPostgres())
        for (const QString& t : tablas)
            Ejecuta(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(t));
    // Receipts of company 1 up to 3000, of its format 2 up to 8000, of company 2 up to 9000;
    // other entries and exits of company 1 format 1 up to 4000, of its format 2 up to 9000, of
    // company 2 up to 6000; requisitions of company 1 in warehouse 1 up to 5000, in warehouse 2
    // up to 2000 and under another format up to 7000, of company 2 up to 9000.
    const QString serie = QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 9000) ");
    Ejecuta(serie + QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio) SELECT 1, 1, i "
                                   "FROM s WHERE i <= 3000 UNION ALL SELECT 1, 2, i FROM s WHERE i <= 8000 UNION ALL "
                                   "SELECT 2, 1, i FROM s"));
    Ejecuta(serie + QStringLiteral("INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, FOR_Clave, CES_Folio) SELECT 1, 1, i "
                                   "FROM s WHERE i <= 4000 UNION ALL SELECT 1, 2, i FROM s UNION ALL SELECT 2, 1, i "
                                   "FROM s WHERE i <= 6000"));
    Ejecuta(serie + QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave) SELECT "
                                   "1, 1, i, 1 FROM s WHERE i <= 5000 UNION ALL SELECT 1, 1, i, 2 FROM s WHERE i <= 2000 "
                                   "UNION ALL SELECT 1, 3, i, 2 FROM s WHERE i <= 7000 UNION ALL SELECT 2, 1, i, 1 FROM s"));
    const auto oes = AbreOES();
    const auto ultimo = [](std::optional<int32_t> f) { return f.value_or(-1); };
    struct Caso {
        const char* que;
        QString tabla, indice;
        std::function<int32_t()> lee;
        int32_t esperado;
    };
    const QString llave = QStringLiteral("(sqlite_autoindex_%1_1|%1_pkey)");
    const QString tablaRq = QStringLiteral("INV_CuerpoRequisicion");
    const Caso casos[] = {
        {"entrada", tablas[0], llave.arg(tablas[0]), [&] { return ultimo(entradas::ProponeFolioEntrada(con, gEmpClave)); }, 3001},
        {"otra entrada o salida", tablas[1], llave.arg(tablas[1]), [&] { return ultimo(oes->BuscaUltimo()); }, 4000},
        {"requisición sin almacén", tablaRq, QStringLiteral("IX_INV_CuerpoRequisicion_Folio"),
         [&] { return ultimo(requisiciones::BuscaUltimo(con, gEmpClave, 0)); }, 7000},
        {"requisición del almacén 1", tablaRq, QStringLiteral("IX_INV_CuerpoRequisicion_Almacen"),
         [&] { return ultimo(requisiciones::BuscaUltimo(con, gEmpClave, 1)); }, 5000},
        {"requisición del almacén 2", tablaRq, QStringLiteral("IX_INV_CuerpoRequisicion_Almacen"),
         [&] { return ultimo(requisiciones::BuscaUltimo(con, gEmpClave, 2)); }, 7000},
        {"requisición de un almacén sin ellas", tablaRq, QStringLiteral("IX_INV_CuerpoRequisicion_Almacen"),
         [&] { return ultimo(requisiciones::BuscaUltimo(con, gEmpClave, 5)); }, 0},
    };
    static const QRegularExpression recorre(QStringLiteral("Seq Scan on|Bitmap|^\\W*SCAN (?!CONSTANT ROW)|TEMP B-TREE|Sort"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        PlanesObservados planes(*con, c.tabla);
        EXPECT_EQ(c.lee(), c.esperado);
        planes.Termina();
        ASSERT_EQ(planes.planes.size(), 1u);
        const auto& [sentencia, plan] = planes.planes.front();
        const QString texto = sentencia + QLatin1Char('\n') + plan.join(QLatin1Char('\n'));
        // One index whose columns before the folio are the filter's, so the highest is one row:
        // SQLite reads a lone MAX so, the server the index backwards.
        EXPECT_TRUE(texto.contains(QRegularExpression(c.indice, QRegularExpression::CaseInsensitiveOption)))
            << texto.toStdString();
        for (qsizetype i = 0; i < plan.size(); ++i) {
            EXPECT_FALSE(recorre.match(plan[i]).hasMatch()) << texto.toStdString();
            if (EsPostgres() && plan[i].contains(QStringLiteral("Index Cond:"))) {
                EXPECT_TRUE(plan[i - 1].contains(QStringLiteral("Backward"))) << texto.toStdString();
            }
        }
    }
}

PROVEXA_INSTANCIA_MOTORES(FolioPropuesto);

}  // namespace
}  // namespace provexa::pruebas
