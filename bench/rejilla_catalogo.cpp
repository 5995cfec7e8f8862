// Opening the product groupers window offscreen at its row limit (9 999 rows) and sorting it
// by description, against the same list and sort through the catalogue controller alone (no
// window), same database, same run. The window's cost above the controller is the grid's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include "accountinglink/contexto_sesion.h"
#include "catalogs/controlador_catalogo.h"
#include "catalogs/forms/frm_catalogo.h"
#include "catalogs/procedimientos_catalogos.h"
#include "catalogs/siembra_catalogs.h"
#include "core/basedatos.h"
#include "core/esquema.h"
#include "core/sesion.h"

using namespace provexa;
using namespace provexa::catalogos;

namespace {

constexpr int kAgrupadores = 9999;

struct BaseAgrupadores {
    QTemporaryDir carpeta;
    BaseAgrupadores()
    {
        auto con = std::make_shared<sql::Conexion>(sql::DatosConexion::SQLite(carpeta.filePath(QStringLiteral("b.db"))));
        con->Abre();
        if (!InstalaEsquema(*con).ok || !SiembraDatosCatalogos(*con)) qFatal("no se instaló el esquema");
        RegistraProcedimientosCatalogos();
        // Descriptions in no order of their keys, so the sort moves every row.
        static const char* const palabras[] = {"TORNILLO", "ácido", "ÉTER", "PAPEL", "ñora", "CABLE", "zapato", "Lámina"};
        con->BeginTrans();
        for (int i = 1; i <= kAgrupadores; ++i)
            con->Ejecuta(QStringLiteral("INSERT INTO GEN_AgrupadorProducto (AGP_Clave, AGP_Descripcion, AGP_Activo) "
                                        "VALUES (?, ?, 1)"),
                         {i, QStringLiteral("%1 %2").arg(QString::fromUtf8(palabras[(i * 7) % 8])).arg((i * 7919) % 10007)});
        con->CommitTrans();
        gConexion = con;
    }
};

BaseAgrupadores& LaBase()
{
    static BaseAgrupadores b;
    return b;
}

class VistaSinVentana : public VistaCatalogo {
public:
    void MuestraAyuda(const QString&) override {}
    void FocoRejilla() override {}
    void FocoBarra() override {}
    bool BarraHabilitada() const override { return barra; }
    void HabilitaBarra(bool h) override { barra = h; }
    void MuestraRegistros(const QString&) override {}
    QString Localiza(const ui::BusquedaCatalogo&) override { return QStringLiteral("0"); }
    void AbreImpresion(const QString&) override {}
    void Descarga() override {}
    bool EnTrabajo(const std::function<bool(const ContextoSesion&)>& paso) override
    {
        ContextoSesion ctx;
        return paso(ctx);
    }
    bool barra = true;
};

// The list and the sort as the window runs them, with no window: the rows reach the grid's
// model (cells, colours, cursor) and nothing draws them.
double SegundosControlador()
{
    QElapsedTimer t;
    t.start();
    VistaSinVentana vista;
    ControladorCatalogo c(MiembroAgrupadorProducto(), gConexion, 1, vista);
    c.Carga();
    c.Reordena(1);
    const double s = t.nsecsElapsed() / 1e9;
    if (c.Registros() != kAgrupadores) qFatal("el controlador no listó todos los agrupadores");
    return s;
}

// The window as the menu opens it, shown and drawn, then the description button; `apertura`
// receives the seconds until the opened window was drawn.
double SegundosVentana(double& apertura)
{
    QElapsedTimer t;
    t.start();
    double s = 0;
    {
        frmAgrupProducto forma;
        forma.resize(640, 480);
        forma.show();
        QApplication::processEvents();
        apertura = t.nsecsElapsed() / 1e9;
        forma.btnDESCRIPCION->click();
        QApplication::processEvents();
        s = t.nsecsElapsed() / 1e9;
        if (forma.Controlador().Registros() != kAgrupadores) qFatal("la ventana no listó todos los agrupadores");
    }
    return s;
}

// One run times both; the figure reported is the window's, with the controller's and the ratio
// as counters.
void BM_VentanaContraControlador(benchmark::State& estado)
{
    LaBase();
    double ventana = 0, controlador = 0, apertura = 0;
    for (auto _ : estado) {
        controlador += SegundosControlador();
        double a = 0;
        const double v = SegundosVentana(a);
        ventana += v;
        apertura += a;
        estado.SetIterationTime(v);
    }
    const double n = double(estado.iterations());
    estado.counters["ventana_ms"] = 1000 * ventana / n;
    estado.counters["apertura_ms"] = 1000 * apertura / n;
    estado.counters["controlador_ms"] = 1000 * controlador / n;
    estado.counters["razon"] = ventana / controlador;
}

}  // namespace

BENCHMARK(BM_VentanaContraControlador)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gConexion.reset();
    return 0;
}
