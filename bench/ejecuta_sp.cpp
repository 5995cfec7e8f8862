// EjecutaSP against a bare prepared QSqlQuery on the same statement, same database, same run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "core/basedatos.h"

using namespace provexa;

namespace {

// Measures what EjecutaSP costs beside a plain Qt query for a look-up by primary key. Both
// benchmarks share the thousand-product SQLite database built on the first LaBase call, run
// kConsulta and walk the keys in the same order, so their times per iteration compare directly.
constexpr int kFilas = 1000;
const QString kConsulta = QStringLiteral("SELECT PRD_Codigo, PRD_Descripcion, PRD_Costo FROM INV_Producto WHERE PRD_Clave = ?");

struct Base {
    // Declared before con so that it is destroyed after it: the folder goes only once con has
    // dropped its reference.
    QTemporaryDir carpeta;
    ConexionRef con;
    Base()
    {
        con = std::make_shared<sql::Conexion>(sql::DatosConexion::SQLite(carpeta.filePath(QStringLiteral("b.db"))));
        con->Abre();
        con->Ejecuta(QStringLiteral("CREATE TABLE INV_Producto (PRD_Clave INT PRIMARY KEY, PRD_Codigo VARCHAR(20), "
                                    "PRD_Descripcion VARCHAR(80), PRD_Costo NUMERIC(18,4))"));
        con->BeginTrans();
        for (int i = 0; i < kFilas; ++i)
            con->Ejecuta(QStringLiteral("INSERT INTO INV_Producto VALUES (?, ?, ?, ?)"),
                         {i, QStringLiteral("01 %1").arg(i), QStringLiteral("Producto número %1").arg(i), i * 1.25});
        con->CommitTrans();
    }
};

Base& LaBase()
{
    static Base b;
    return b;
}

void BM_EjecutaSP(benchmark::State& estado)
{
    auto& b = LaBase();
    int i = 0;
    for (auto _ : estado) {
        // Keys run from 0 to 999 and start again, so each look-up has a row to find.
        auto rs = EjecutaSP(b.con, false, kConsulta, {i++ % kFilas});
        benchmark::DoNotOptimize(rs->Campo(QStringLiteral("PRD_Costo")).toDouble());
    }
}

void BM_QSqlQueryPreparada(benchmark::State& estado)
{
    auto& b = LaBase();
    QSqlQuery q(b.con->db());
    q.setForwardOnly(true);
    // Prepared once, so an iteration pays only for binding, running and reading.
    q.prepare(kConsulta);
    int i = 0;
    for (auto _ : estado) {
        q.bindValue(0, i++ % kFilas);
        q.exec();
        QVariantList fila;
        while (q.next()) fila = {q.value(0), q.value(1), q.value(2)};
        benchmark::DoNotOptimize(fila.value(2).toDouble());
        // Ends the read result before the statement is bound again.
        q.finish();
    }
}

}  // namespace

BENCHMARK(BM_QSqlQueryPreparada);
BENCHMARK(BM_EjecutaSP);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
