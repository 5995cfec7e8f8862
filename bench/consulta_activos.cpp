// The asset query over 100 000 assets (60 000 held by employees of 40 directions, one in ten
// of them by two holders; the rest in the warehouse), all filters empty, read into its rows
// with the amounts counted once, against a bare select of the same assets read field by field,
// same database, same run, in turns. On SQLite by default; on the PostgreSQL server named by
// PROVEXA_PG (a schema of its own, dropped at the end) when set. After the benchmarks it prints
// the ratio of the best and of the median times.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "assets/consulta_activos.h"
#include "assets/procedimientos_activos.h"
#include "assets/siembra_assets.h"
#include "base_bench.h"
#include "platform/sql/estadisticas.h"
#include "core/esquema.h"
#include "core/valores.h"
#include "turnos_bench.h"

using namespace provexa;

namespace {

constexpr int kActivosConsulta = 100000;
constexpr int kAsignadosConsulta = 60000;
constexpr int kEmpleadosConsulta = 2000;
constexpr int kDireccionesConsulta = 40;

struct BaseConsultaActivos {
    bench::BaseBench empresa{QStringLiteral("e.db")};
    bench::TiemposEnTurnos tiempos;  // the query, the bare select
    long filas = 0;

    BaseConsultaActivos()
    {
        bench::BaseBench& e = empresa;
        InstalaEsquema(*e.con);
        RegistraProcedimientosActivos();
        SiembraDatosActivos(*e.con);
        gConexion = e.con;
        gEmpClave = 1;
        e.con->BeginTrans();
        e.con->Ejecuta(QStringLiteral("INSERT INTO INV_Ubicaciones (UBI_Clave, UBI_Descripcion) VALUES (1, 'PALACIO')"));
        e.con->Ejecuta(e.Serie(kDireccionesConsulta) +
                       QStringLiteral("INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) "
                                      "SELECT i + 1, 0, 'DIRECCION ' || i FROM s"));
        e.con->Ejecuta(e.Serie(kDireccionesConsulta) +
                       QStringLiteral("INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) "
                                      "SELECT i + 1, 7, 'DEPARTAMENTO ' || i FROM s"));
        e.con->Ejecuta(e.Serie(kEmpleadosConsulta) +
                       QStringLiteral("INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) SELECT i + 1, 'EMPLEADO ' || i "
                                      "FROM s"));
        e.con->Ejecuta(e.Serie(kEmpleadosConsulta) +
                       QStringLiteral("INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) "
                                      "SELECT i + 1, i % %1 + 1, '000007' FROM s")
                           .arg(kDireccionesConsulta));
        e.con->Ejecuta(e.Serie(kActivosConsulta) +
                       QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, ACT_Fecha, "
                                      "ACT_Marca, ACT_Modelo, ACT_Serie, ACT_NResguardo, ACT_Importe, ACT_Cuenta, "
                                      "ACT_Ubicacion, CLS_Clave, ACT_Eliminado) SELECT i + 1, 'INV-' || i, "
                                      "'ACTIVO NUMERO ' || i, %1, 'MARCA', 'MODELO', 'S' || i, i % 500, "
                                      "100 + (i % 977) + 0.35, '5101-' || (i % 90), 1, 1, 0 FROM s")
                           .arg(e.Fecha(QStringLiteral("i % 700"))));
        e.con->Ejecuta(e.Serie(kAsignadosConsulta) +
                       QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) SELECT i + 1, i % %1 + 1 FROM s")
                           .arg(kEmpleadosConsulta));
        e.con->Ejecuta(e.Serie(kAsignadosConsulta / 10) +
                       QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) SELECT i * 10 + 1, "
                                      "(i * 10 + 7) % %1 + 1 FROM s")
                           .arg(kEmpleadosConsulta));
        e.con->CommitTrans();
        // The server counts the loaded rows, as a site's has them; SQLite is left without counts,
        // as the program leaves it.
        sql::ActualizaEstadisticas(*e.con);
    }
};

BaseConsultaActivos& BaseConsulta()
{
    static BaseConsultaActivos b;
    return b;
}

// The same assets read with a bare select, each field converted as the query's rows are.
long SeleccionDesnudaActivos(BaseConsultaActivos& b)
{
    const auto rs = b.empresa.con->Ejecuta(QStringLiteral(
        "SELECT ACT_Clave, ACT_Inventario, ACT_Descripcion, ACT_Fecha, ACT_Marca, ACT_Modelo, ACT_Serie, "
        "ACT_NResguardo, ACT_Cuenta, ACT_Ubicacion, ACT_Importe FROM INV_Activo ORDER BY ACT_Clave"));
    if (!rs) return -1;
    std::vector<activos::FilaConsultaActivo> filas;
    Moneda total;
    for (; !rs->EOF_(); rs->MoveNext()) {
        activos::FilaConsultaActivo x;
        x.clave = NuloALargo(rs->Campo(0));
        x.inventario = NuloATexto(rs->Campo(1));
        x.descripcion = NuloATexto(rs->Campo(2));
        x.fecha = NuloAFecha(rs->Campo(3));
        x.marca = NuloATexto(rs->Campo(4));
        x.modelo = NuloATexto(rs->Campo(5));
        x.serie = NuloATexto(rs->Campo(6));
        x.resguardo = NuloATexto(rs->Campo(7));
        x.cuenta = NuloATexto(rs->Campo(8));
        x.ubicacion = NuloATexto(rs->Campo(9));
        x.importe = QuitaComasMoneda(rs->Campo(10));
        if (const auto t = Moneda::Suma(total, x.importe)) total = *t;
        filas.push_back(std::move(x));
    }
    return long(filas.size());
}

// Both reads in turns, as many rounds of each.
void BM_ConsultaActivosFrenteADesnuda(benchmark::State& estado)
{
    BaseConsultaActivos& b = BaseConsulta();
    bench::MideEnTurnos(
        estado, b.tiempos, [] {},
        [&b] {
            const activos::ResultadoConsultaActivos r = activos::ConsultaActivos(*b.empresa.con, {});
            b.filas = long(r.filas.size());
            return r.ok;
        },
        [&b] { return SeleccionDesnudaActivos(b) >= 0; });
    estado.counters["filas"] = double(b.filas);
}

}  // namespace

BENCHMARK(BM_ConsultaActivosFrenteADesnuda)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(bench::RondasEnTurnos(7));

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const BaseConsultaActivos& b = BaseConsulta();
    const QByteArray titulo = QStringLiteral("%1, %2 filas").arg(b.empresa.pg ? "PostgreSQL" : "SQLite").arg(b.filas).toUtf8();
    b.tiempos.Imprime(titulo.constData(), "consulta de activos", "selección desnuda");
    return 0;
}
