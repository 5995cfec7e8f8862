#include "inventory/kardex/regenera_kardex.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/redondeo.h"
#include "core/valores.h"
#include "inventory/kardex/afecta_existencias.h"
#include "inventory/kardex/compras_existencias.h"
#include "inventory/kardex/descriptor_documento.h"
#include "inventory/kardex/escritor_kardex.h"
#include "inventory/kardex/hilo_plegado.h"
#include "inventory/kardex/lectura_movimientos.h"
#include "inventory/kardex/plegado_kardex.h"
#include "inventory/physical/diferencias_fisico.h"
#include "inventory/receipts/guarda_entrada.h"
#include "inventory/receipts/procesa_entrada.h"
#include "platform/sql/bloqueos.h"
#include "platform/sql/cache_amplia.h"
#include "platform/sql/capacidades.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/estadisticas.h"
#include "platform/sql/listas_claves.h"
#include "platform/sql/procedimientos.h"

namespace provexa {
namespace {

// The rows' columns that the rebuild computes, in the order the work table holds them.
const QString kColumnasSaldo = QStringLiteral(
    "EXI_ExistenciaActual, EXI_CostoActual, EXI_ImporteActual, EXI_UltimoMovKardex, EXI_CantidadEntrada, "
    "EXI_ImporteEntrada, EXI_CantidadSalida, EXI_ImporteSalida, ENS_FechaEntrada, ENS_FolioEntrada, "
    "ENS_ForClaveEntrada, EXI_CostoUltimaEntrada, ENS_FechaSalida, ENS_FolioSalida, ENS_ForClaveSalida, "
    "EXI_CostoUltimaSalida, EXI_FechaInvFisico, EXI_FolioInvFisico, EXI_ForClaveInvFisico, EXI_CantidadAjustada, "
    "EXI_ImporteAjustado");

struct Corrida {
    sql::Conexion& con;
    int empresa;
    QDate inicio;  // invalid: the whole history
    bool compras = true;  // the purchase columns computed again too
    const AvanceRegeneracion& avance;
    ResultadoKardex resultado;
    AvanceProductoKardex avanceProducto = {};
    // The number before the first row the run writes in each product and warehouse it writes in.
    std::map<std::pair<QString, int>, int> semillas;
    int productos = 0;  // of the run
    // A recalculation after a change dated within the year: the movements from `inicio` are
    // folded for the states and balance rows, but the kardex rows before this date cannot have
    // changed and are neither read back, compared nor written. Invalid: every row from `inicio`.
    QDate escribe;

    // A recalculation after a posting, which only adds movements: it starts at `inicio` itself
    // (not at the first of January), from the states the rows before it keep, and the balance
    // rows of the year and month under way are taken as they stand less what their movements
    // from `inicio` on added.
    bool desdeFecha = false;
    // Such a recalculation after a posting that wrote no rows of its own: the posted document's
    // format and folio, whose lines the run reads with the documents the kardex names.
    QVariantList posteado = {};

    // The first date whose kardex rows the run writes (invalid: all).
    QDate DesdeEscritura() const { return escribe.isValid() ? escribe : inicio; }

    void Avanza(int porcentaje, const QString& etapa) const
    {
        if (avance) avance(porcentaje, etapa);
    }
    bool Ejecuta(const QString& sql, const QVariantList& v = {}) { return con.EjecutaCambio(sql, v) >= 0; }
    // " AND <columna> >= ?" when the run has a start, with its value appended.
    QString Desde(const QString& columna, QVariantList& v, const QVariant& valor) const
    {
        if (!inicio.isValid()) return {};
        v << valor;
        return QStringLiteral(" AND ") + columna + QStringLiteral(" >= ?");
    }
};

// The run's work tables, kept for the connection's session. On the server they are made by its
// first run: defining them again each run would cost it a catalogue change a table and would
// make the connection let go of every statement it keeps prepared. A transaction that made them
// and was rolled back took them away: the look-up finds them missing and they are made again.
const std::array<std::pair<const char*, const char*>, 5> kTablasTrabajo{{
    {"tmp_kardex_productos", "(PRD_Codigo VARCHAR(24) NOT NULL PRIMARY KEY)"},
    {"tmp_kardex_resto", "(PRD_Codigo VARCHAR(24) NOT NULL PRIMARY KEY)"},
    {"tmp_kardex_ajustes", "AS SELECT * FROM INV_Kardex WHERE 1 = 0"},
    {"tmp_kardex_sobrantes", "(PRD_Codigo VARCHAR(24), ALM_Clave SMALLINT, Desde INT, Hasta INT)"},
    {"tmp_kardex_saldos",
     "(EMP_Clave SMALLINT, PRD_Codigo VARCHAR(24), EXI_AAAAMMProceso INT, ALM_Clave SMALLINT, "
     "EXI_ExistenciaActual NUMERIC(18,4), EXI_CostoActual NUMERIC(18,4), EXI_ImporteActual NUMERIC(18,4), "
     "EXI_UltimoMovKardex INT, EXI_CantidadEntrada NUMERIC(18,4), EXI_ImporteEntrada NUMERIC(18,4), "
     "EXI_CantidadSalida NUMERIC(18,4), EXI_ImporteSalida NUMERIC(18,4), ENS_FechaEntrada DATETIME, "
     "ENS_FolioEntrada INT, ENS_ForClaveEntrada INT, EXI_CostoUltimaEntrada NUMERIC(18,4), ENS_FechaSalida DATETIME, "
     "ENS_FolioSalida INT, ENS_ForClaveSalida INT, EXI_CostoUltimaSalida NUMERIC(18,4), EXI_FechaInvFisico DATETIME, "
     "EXI_FolioInvFisico INT, EXI_ForClaveInvFisico INT, EXI_CantidadAjustada NUMERIC(18,4), "
     "EXI_ImporteAjustado NUMERIC(18,4), PRIMARY KEY (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave))"},
}};

// `analizados`: how many rows the server's planner takes tmp_kardex_productos to hold: what it
// last counted there (ANALYZE) over the pages the table holds now, as the planner scales it;
// negative when it never counted. The emptied table is never shrunk (nothing vacuums a
// session's table): each run's rows take pages of their own, and the scaled count grows with
// the runs of the session while the count last taken stays.
bool DefineTablaTrabajo(Corrida& r, const char* nombre, const char* definicion)
{
    return r.Ejecuta(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + QLatin1String(nombre) + QLatin1Char(' ') +
                     QLatin1String(definicion));
}

bool PreparaTablasTrabajo(Corrida& r, double& analizados)
{
    analizados = -1;
    const auto define = [&] {
        for (const auto& [nombre, definicion] : kTablasTrabajo)
            if (!DefineTablaTrabajo(r, nombre, definicion)) return false;
        return true;
    };
    QStringList nombres;
    for (const auto& [nombre, definicion] : kTablasTrabajo) nombres << QLatin1Char('\'') + QLatin1String(nombre) + QLatin1Char('\'');
    const auto hechas = r.con.Ejecuta(
        QStringLiteral("SELECT COUNT(*), MAX(CASE WHEN relname = 'tmp_kardex_productos' AND relpages > 0 AND "
                       "reltuples >= 0 THEN CAST(reltuples AS FLOAT8) * CAST(pg_catalog.pg_relation_size(oid) AS FLOAT8) / "
                       "(CAST(pg_catalog.current_setting('block_size') AS FLOAT8) * relpages) END) FROM "
                       "pg_catalog.pg_class WHERE relnamespace = pg_catalog.pg_my_temp_schema() AND relkind = 'r' "
                       "AND relname IN (") +
        nombres.join(QStringLiteral(", ")) + QLatin1Char(')'));
    if (!hechas || hechas->EOF_()) return false;
    if (NuloALargo(hechas->Campo(0)) != qint64(kTablasTrabajo.size())) return define();
    if (!hechas->Campo(1).isNull()) analizados = hechas->Campo(1).toDouble();
    return true;
}

// Empties the work tables a run fills (not tmp_kardex_resto, which a run with products lacking
// their stored state keeps across the run it starts for them) in one statement: whatever an
// earlier run of the transaction left there is never read as this run's.
bool VaciaTrabajo(Corrida& r)
{
    return r.Ejecuta(QStringLiteral("WITH a AS (DELETE FROM tmp_kardex_ajustes), s AS (DELETE FROM tmp_kardex_saldos), "
                                    "b AS (DELETE FROM tmp_kardex_sobrantes) DELETE FROM tmp_kardex_productos"));
}

// The work table `nombre` as a step of the run first fills it: empty. On the server the run's
// start made and emptied it already. SQLite has no round trips to save: there each table is
// defined (if missing) and emptied by the step that fills it, as a run always did there.
bool TablaDeCorrida(Corrida& r, const char* nombre)
{
    if (sql::CadaSentenciaEsUnViaje(r.con.motor())) return true;
    for (const auto& [tabla, definicion] : kTablasTrabajo)
        if (qstrcmp(tabla, nombre) == 0)
            return DefineTablaTrabajo(r, tabla, definicion) && r.Ejecuta(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
    return false;
}

bool PreparaProductos(Corrida& r, const std::optional<QStringList>& productos)
{
    double analizados = -1;
    if (sql::CadaSentenciaEsUnViaje(r.con.motor()) ? !PreparaTablasTrabajo(r, analizados) || !VaciaTrabajo(r)
                                                   : !TablaDeCorrida(r, "tmp_kardex_productos"))
        return false;
    if (!productos) {
        const int n = r.con.EjecutaCambio(QStringLiteral("INSERT INTO tmp_kardex_productos (PRD_Codigo) "
                                                         "SELECT PRD_Codigo FROM GEN_Producto WHERE PRD_Codigo <> '0'"));
        r.productos = n;
        return n >= 0;
    }
    // A product listed twice is computed once.
    LoteFilas lote(r.con, QStringLiteral("INSERT INTO tmp_kardex_productos (PRD_Codigo) VALUES "), {TipoValor::Texto},
                   QStringLiteral(" ON CONFLICT DO NOTHING"), 300);
    for (const QString& p : *productos)
        if (!EsTodoCeros(p) && !lote.Agrega({p.trimmed()})) return false;
    r.productos = int(productos->size());  // at most: repeated ones are computed once
    if (!lote.Termina()) return false;
    // The server plans every statement over the run's products from what it knows of this
    // table: untold, it takes it for thousands of codes and reads the stock tables whole. It is
    // told again only when the count it would take is far from this run's (a posting's run of
    // as many products as the last one does not pay a count), that count being what it was
    // last told scaled over the pages the table holds now.
    const int n = lote.Escritas();
    if (analizados >= 0 && n <= 2 * analizados && 2 * n >= analizados) return true;
    return sql::ActualizaEstadisticas(r.con, {QStringLiteral("tmp_kardex_productos")});
}

// Other workstations' postings of these products wait until the run ends: on the product's
// (999999, …) rows, which every posting locks first. A product's first posting in the company
// finds none to wait on and would be taken away by the run, which read no movement of it: it
// waits on the product itself, which the rows it inserts refer to.
bool BloqueaSaldos(Corrida& r)
{
    if (sql::TransaccionTomaLaBase(r.con.motor())) return true;
    return r.con.Ejecuta(QStringLiteral("SELECT PRD_Codigo FROM INV_Existencias WHERE EMP_Clave = ? "
                                        "AND EXI_AAAAMMProceso = 999999 AND PRD_Codigo") +
                             kEnProductosCorrida + QStringLiteral(" ORDER BY PRD_Codigo, ALM_Clave FOR UPDATE"),
                         {r.empresa}) &&
           r.con.Ejecuta(QStringLiteral("SELECT P.PRD_Codigo FROM GEN_Producto P WHERE P.PRD_Codigo") +
                             kEnProductosCorrida +
                             QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM INV_Existencias E WHERE E.EMP_Clave = ? "
                                            "AND E.PRD_Codigo = P.PRD_Codigo AND E.EXI_AAAAMMProceso = 999999) "
                                            "ORDER BY P.PRD_Codigo FOR UPDATE"),
                         {r.empresa});
}

// The last kardex row of one warehouse before the start, as the seed reads it.
struct UltimaAntes {
    int almacen = 0;
    int consecutivo = 0;
    EstadoKardex estado;  // the warehouse's
    std::optional<int> secuencia;
    std::optional<EstadoKardex> almacenes;  // all the product's warehouses after it
};

// The states before the start: each warehouse's from its last kardex row before it (whose
// number the new rows continue), and all warehouses' from the latest of those rows in kardex
// order (the highest number among all the product's movements), which keeps them after it.
// The products whose rows there carry no such state (written before it was kept) are left in
// `sinEstado`, not seeded: they are computed over their whole history.
bool Siembra(Corrida& r, PlegadoKardex& plegado, QStringList& sinEstado)
{
    if (!r.inicio.isValid()) return true;
    // Each warehouse of a product has its (999999, warehouse) row; its last kardex row before the
    // start is found through the date index: the last date before it, then the highest number
    // of that date (the numbers follow the kardex order). A few index steps per warehouse,
    // whatever the length of the history.
    const QString columnas = QStringLiteral(
        "K.PRD_Codigo, K.ALM_Clave, K.KAR_Existencia, K.KAR_Costo, K.KAR_Consecutivo, K.KAR_ConsecutivoAlmacenes, "
        "K.KAR_ExistenciaAlmacenes, K.KAR_CostoAlmacenes, K.KAR_ImporteAlmacenes, K.KAR_Tipo, K.KAR_Importe, "
        "P.KAR_Existencia AS ExistenciaPrevia, P.KAR_Costo AS CostoPrevio");
    // The movement before that row (numbers follow the kardex order), through the number's index:
    // an entry onto a warehouse back at 0 left it the line's own amount, not cost × existence.
    const QString previa = QStringLiteral(
        " LEFT JOIN INV_Kardex P ON P.EMP_Clave = K.EMP_Clave AND P.PRD_Codigo = K.PRD_Codigo AND P.ALM_Clave = "
        "K.ALM_Clave AND P.KAR_Consecutivo = K.KAR_Consecutivo - 1");
    const QString almacenes = QStringLiteral("W.EMP_Clave = ? AND W.EXI_AAAAMMProceso = 999999 AND W.ALM_Clave <> 0 "
                                             "AND W.PRD_Codigo") +
                              kEnProductosCorrida;
    // The server is told to walk the index from each warehouse row (a lateral look-up with a
    // limit): given aggregates nested in a join, its planner may read them for every row of a
    // product's history instead.
    const QString consulta =
        sql::AdmiteLateral(r.con.motor())
            ? QStringLiteral("SELECT ") + columnas +
                  QStringLiteral(" FROM INV_Existencias W CROSS JOIN LATERAL (SELECT * FROM INV_Kardex X WHERE "
                                 "X.PRD_Codigo = W.PRD_Codigo AND X.EMP_Clave = W.EMP_Clave AND X.ALM_Clave = W.ALM_Clave "
                                 "AND X.KAR_Fecha < ? ORDER BY X.KAR_Fecha DESC, X.KAR_Consecutivo DESC LIMIT 1) K") +
                  previa + QStringLiteral(" WHERE ") + almacenes
            : QStringLiteral("SELECT ") + columnas +
                  QStringLiteral(" FROM (SELECT W.EMP_Clave, W.PRD_Codigo, W.ALM_Clave, (SELECT MAX(X.KAR_Consecutivo) "
                                 "FROM INV_Kardex X WHERE X.EMP_Clave = W.EMP_Clave AND X.PRD_Codigo = W.PRD_Codigo "
                                 "AND X.ALM_Clave = W.ALM_Clave AND X.KAR_Fecha = (SELECT MAX(Y.KAR_Fecha) FROM INV_Kardex Y "
                                 "WHERE Y.EMP_Clave = W.EMP_Clave AND Y.PRD_Codigo = W.PRD_Codigo AND Y.ALM_Clave = "
                                 "W.ALM_Clave AND Y.KAR_Fecha < ?)) AS Ultimo FROM INV_Existencias W WHERE ") +
                  almacenes +
                  QStringLiteral(") U INNER JOIN INV_Kardex K ON K.EMP_Clave = U.EMP_Clave AND K.PRD_Codigo = "
                                 "U.PRD_Codigo AND K.ALM_Clave = U.ALM_Clave AND K.KAR_Consecutivo = U.Ultimo") +
                  previa;
    const auto ultimos = r.con.Ejecuta(consulta, {r.inicio, r.empresa});
    if (!ultimos) return false;
    std::map<QString, std::vector<UltimaAntes>> porProducto;
    for (; !ultimos->EOF_(); ultimos->MoveNext()) {
        UltimaAntes u;
        u.almacen = int(NuloALargo(ultimos->Campo(1)));
        u.consecutivo = int(NuloALargo(ultimos->Campo(4)));
        u.estado = {LeeMoneda(ultimos->Campo(2)), LeeMoneda(ultimos->Campo(3)), {}};
        // The warehouse's value is its cost × existence but after an entry of another kind onto
        // stock back at 0 (a movement before it that left existence 0 and a cost), which left the
        // line's amount (PasoKardex).
        const bool enCero = NuloALargo(ultimos->Campo(9)) == kKardexEntrada && !ultimos->Campo(11).isNull() &&
                            LeeMoneda(ultimos->Campo(11)) == Moneda() && LeeMoneda(ultimos->Campo(12)) != Moneda();
        u.estado.importe = enCero ? LeeMoneda(ultimos->Campo(10))
                                  : Redondea2Moneda(MultiplicaMoneda(u.estado.costo, u.estado.existencia));
        bool completo = true;
        for (int c = 5; c <= 8; ++c) completo = completo && !ultimos->Campo(c).isNull();
        if (completo) {
            u.secuencia = int(NuloALargo(ultimos->Campo(5)));
            u.almacenes = EstadoKardex{LeeMoneda(ultimos->Campo(6)), LeeMoneda(ultimos->Campo(7)),
                                       LeeMoneda(ultimos->Campo(8))};
        }
        porProducto[NuloATexto(ultimos->Campo(0)).trimmed()].push_back(u);
    }
    for (const auto& [producto, filas] : porProducto) {
        const UltimaAntes* ultima = nullptr;
        bool completo = true;
        for (const UltimaAntes& u : filas) {
            completo = completo && u.secuencia;
            if (completo && (!ultima || *u.secuencia > *ultima->secuencia)) ultima = &u;
        }
        if (!completo || !ultima) {
            sinEstado << producto;
            continue;
        }
        plegado.SiembraAlmacenes(producto, *ultima->almacenes, *ultima->secuencia);
        for (const UltimaAntes& u : filas) plegado.SiembraAlmacen(producto, u.almacen, u.estado, u.consecutivo);
    }
    return true;
}

// The balance rows whose periods began before the start (the all-time rows, and the year's and
// month's that the start falls within) as they stood before the movements from the start on:
// the stored figures less what the kardex rows from the start added to them, the last entry,
// exit and count kept when dated before the start (a later one is one of the movements the
// fold goes through again, as the change only added movements). The all-time rows keep the
// state and counter the kardex seeded them with. Only the rows of each product's warehouses
// from the start are read, through the date index.
bool SiembraPeriodos(Corrida& r, PlegadoKardex& plegado)
{
    const int anio = PeriodoAnio(r.inicio), mes = PeriodoMes(r.inicio);
    const bool conAnio = r.inicio.dayOfYear() > 1, conMes = r.inicio.day() > 1;
    const auto guardadas = r.con.Ejecuta(
        QStringLiteral("SELECT PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, EXI_CostoActual, "
                       "EXI_ImporteActual, EXI_CantidadEntrada, EXI_ImporteEntrada, EXI_CantidadSalida, "
                       "EXI_ImporteSalida, ENS_FechaEntrada, ENS_FolioEntrada, ENS_ForClaveEntrada, "
                       "EXI_CostoUltimaEntrada, ENS_FechaSalida, ENS_FolioSalida, ENS_ForClaveSalida, "
                       "EXI_CostoUltimaSalida, EXI_FechaInvFisico, EXI_FolioInvFisico, EXI_ForClaveInvFisico, "
                       "EXI_CantidadAjustada, EXI_ImporteAjustado FROM INV_Existencias WHERE EMP_Clave = ? "
                       "AND PRD_Codigo") +
            kEnProductosCorrida +
            QStringLiteral(" AND (EXI_AAAAMMProceso = 999999 OR (EXI_AAAAMMProceso = ? AND ALM_Clave = 0) OR "
                           "EXI_AAAAMMProceso = ?)"),
        {r.empresa, conAnio ? anio : -1, conMes ? mes : -1});
    if (!guardadas) return false;
    std::map<LlaveSaldo, FilaSaldo> filas;
    for (; !guardadas->EOF_(); guardadas->MoveNext()) {
        const auto campo = [&](int i) { return guardadas->Campo(i); };
        const LlaveSaldo k{NuloATexto(campo(0)).trimmed(), int(NuloALargo(campo(1))), int(NuloALargo(campo(2)))};
        FilaSaldo f;
        f.estado = {LeeMoneda(campo(3)), LeeMoneda(campo(4)), LeeMoneda(campo(5))};
        AcumuladoPeriodo& a = f.acumulado;
        a.cantidadEntrada = LeeMoneda(campo(6));
        a.importeEntrada = LeeMoneda(campo(7));
        a.cantidadSalida = LeeMoneda(campo(8));
        a.importeSalida = LeeMoneda(campo(9));
        const auto antes = [&](int i) { return !campo(i).isNull() && LeeFecha(campo(i)) < r.inicio; };
        const auto origen = [&](int i) {
            return OrigenMovimiento{LeeFecha(campo(i)), int(NuloALargo(campo(i + 1))), int(NuloALargo(campo(i + 2)))};
        };
        if ((a.hayEntrada = antes(10))) {
            a.ultimaEntrada = origen(10);
            a.costoUltimaEntrada = LeeMoneda(campo(13));
        }
        if ((a.haySalida = antes(14))) {
            a.ultimaSalida = origen(14);
            a.costoUltimaSalida = LeeMoneda(campo(17));
        }
        if ((a.hayAjuste = antes(18))) {
            a.ultimoAjuste = origen(18);
            a.cantidadAjustada = LeeMoneda(campo(21));
            a.importeAjustado = LeeMoneda(campo(22));
        }
        filas[k] = f;
    }
    // What the movements from the start added to the entries and exits of those rows (a
    // purchase is counted in the purchase columns, a count in neither).
    // On the server as a lateral look-up from each warehouse row, which keeps its planner on the
    // date index whatever it estimates.
    const bool lateral = sql::AdmiteLateral(r.con.motor());
    const QString cruce = lateral ? QStringLiteral(" CROSS JOIN LATERAL (SELECT * FROM INV_Kardex K WHERE ")
                                  : QStringLiteral(" INNER JOIN INV_Kardex K ON ");
    const QString fin = lateral ? QStringLiteral(") K") : QString();
    const auto desde = r.con.Ejecuta(
        QStringLiteral("SELECT K.PRD_Codigo, K.ALM_Clave, K.KAR_Fecha, K.KAR_Tipo, K.KAR_Cantidad, K.KAR_Importe "
                       "FROM INV_Existencias W") +
            cruce +
            QStringLiteral("K.PRD_Codigo = W.PRD_Codigo AND K.EMP_Clave = W.EMP_Clave AND K.ALM_Clave = W.ALM_Clave "
                           "AND K.KAR_Fecha >= ? AND K.KAR_Tipo NOT IN (1, 99)") +
            fin +
            QStringLiteral(" WHERE W.EMP_Clave = ? AND W.EXI_AAAAMMProceso = 999999 AND W.ALM_Clave <> 0 AND W.PRD_Codigo") +
            kEnProductosCorrida,
        {r.inicio, r.empresa});
    if (!desde) return false;
    for (; !desde->EOF_(); desde->MoveNext()) {
        const QString producto = NuloATexto(desde->Campo(0)).trimmed();
        const QDate fecha = LeeFecha(desde->Campo(2));
        const bool salida = EsSalidaKardex(int(NuloALargo(desde->Campo(3))));
        const Moneda cantidad = LeeMoneda(desde->Campo(4)), importe = LeeMoneda(desde->Campo(5));
        const int almacen = int(NuloALargo(desde->Campo(1)));
        std::vector<LlaveSaldo> llaves{{producto, kPeriodoTotal, 0}, {producto, kPeriodoTotal, almacen}};
        if (conAnio && PeriodoAnio(fecha) == anio) llaves.push_back({producto, anio, 0});
        if (conMes && PeriodoMes(fecha) == mes) llaves.push_back({producto, mes, almacen});
        for (const LlaveSaldo& k : llaves) {
            const auto f = filas.find(k);
            if (f == filas.end()) continue;
            AcumuladoPeriodo& a = f->second.acumulado;
            Moneda& c = salida ? a.cantidadSalida : a.cantidadEntrada;
            Moneda& i = salida ? a.importeSalida : a.importeEntrada;
            const std::optional<Moneda> rc = Moneda::Resta(c, cantidad), ri = Moneda::Resta(i, importe);
            if (!rc || !ri) return SaldoNoCabe(r.con, producto);
            c = *rc;
            i = *ri;
        }
    }
    for (const auto& [k, f] : filas) {
        if (k.periodo == kPeriodoTotal) plegado.SiembraAcumulado(k, f.acumulado);
        else plegado.SiembraFila(k, f);
    }
    return true;
}

// The counts' rows from the start (kind 99, which only the kardex holds) move aside to a work
// table: the fold gives them their new numbers and differences and writes them back with the
// documents' rows. The documents' rows stay where they are: the fold writes over them.
bool ApartaKardex(Corrida& r)
{
    QVariantList v{r.empresa};
    const QString desde = r.Desde(QStringLiteral("KAR_Fecha"), v, r.inicio);
    // The counts are found through their own index (IX_INV_Kardex_Ajustes), whatever the
    // length of the history around them.
    const QString ajustes = QStringLiteral(" FROM INV_Kardex WHERE EMP_Clave = ? AND KAR_Tipo = 99") + desde +
                            QStringLiteral(" AND PRD_Codigo") + kEnProductosCorrida;
    if (!TablaDeCorrida(r, "tmp_kardex_ajustes")) return false;
    const int apartadas = r.con.EjecutaCambio(QStringLiteral("INSERT INTO tmp_kardex_ajustes SELECT *") + ajustes, v);
    // Without counts there is nothing to take out (the deletion would still read the kardex).
    // Those before the rows the run writes are folded from here and stay where they are.
    if (apartadas <= 0) return apartadas == 0;
    QVariantList w{r.empresa};
    const QString escritas = r.Desde(QStringLiteral("KAR_Fecha"), w, r.DesdeEscritura());
    return r.Ejecuta(QStringLiteral("DELETE FROM INV_Kardex WHERE EMP_Clave = ? AND (PRD_Codigo, ALM_Clave, "
                                    "KAR_Consecutivo) IN (SELECT PRD_Codigo, ALM_Clave, KAR_Consecutivo FROM "
                                    "tmp_kardex_ajustes WHERE 1 = 1") +
                         escritas + QLatin1Char(')'),
                     w);
}

// For each product and warehouse of the run: its highest kardex number and its lowest from the
// date the run writes from (every row when it writes all).
RecordsetRef NumerosKardex(Corrida& r)
{
    const QDate desde = r.DesdeEscritura();
    if (!r.escribe.isValid()) {
        // Every warehouse the run's products have kardex rows in (warehouse 0 too), each the next
        // one above the last found: a seek of the number's index, as are its highest and lowest
        // numbers (each asked in the index's order, which only that index gives without a sort).
        // Its cost follows the run's warehouses whatever the server last counted in the kardex: a
        // whole rebuild writes it all in one transaction, a server's automatic count taken
        // meanwhile sees none of those rows, and a grouping of the rows was then planned for one
        // row and matched every kardex row against the run's products one by one. Counted empty,
        // the server still reads each product's rows for these look-ups: one pass of them.
        const QString mismo = QStringLiteral(" FROM INV_Kardex K WHERE K.EMP_Clave = A.EMP_Clave AND K.PRD_Codigo = "
                                             "A.PRD_Codigo AND K.ALM_Clave = A.ALM_Clave");
        QString posteriores = QStringLiteral("(SELECT K.KAR_Consecutivo") + mismo +
                              QStringLiteral(" ORDER BY K.KAR_Consecutivo LIMIT 1)");
        QVariantList v{r.empresa};
        if (desde.isValid()) {
            // + 0 keeps the number's index, which would walk the rows before the date, out of it.
            posteriores = QStringLiteral("(SELECT MIN(K.KAR_Consecutivo + 0)") + mismo + QStringLiteral(" AND K.KAR_Fecha >= ?)");
            v << desde;
        }
        const QString siguiente = QStringLiteral(" ORDER BY K.EMP_Clave, K.PRD_Codigo, K.ALM_Clave LIMIT 1)");
        return r.con.Ejecuta(
            QStringLiteral("WITH RECURSIVE A(EMP_Clave, PRD_Codigo, ALM_Clave) AS (SELECT P.EMP_Clave, P.PRD_Codigo, "
                           "(SELECT K.ALM_Clave FROM INV_Kardex K WHERE K.EMP_Clave = P.EMP_Clave AND K.PRD_Codigo = "
                           "P.PRD_Codigo") + siguiente +
                QStringLiteral(" FROM (SELECT CAST(? AS SMALLINT) AS EMP_Clave, PRD_Codigo FROM tmp_kardex_productos) P "
                               "UNION ALL SELECT A.EMP_Clave, A.PRD_Codigo, (SELECT K.ALM_Clave FROM INV_Kardex K WHERE "
                               "K.EMP_Clave = A.EMP_Clave AND K.PRD_Codigo = A.PRD_Codigo AND K.ALM_Clave > A.ALM_Clave") +
                siguiente +
                QStringLiteral(" FROM A WHERE A.ALM_Clave IS NOT NULL) SELECT A.PRD_Codigo, A.ALM_Clave, (SELECT "
                               "K.KAR_Consecutivo") +
                mismo + QStringLiteral(" ORDER BY K.KAR_Consecutivo DESC LIMIT 1), ") + posteriores +
                QStringLiteral(" FROM A WHERE A.ALM_Clave IS NOT NULL"),
            v);
    }
    // A recalculation after a change: each warehouse the product was ever posted in (its
    // all-time row) asked through the indexes, the highest number by the number's, the lowest
    // from the date by the date's (+ 0 keeps the number's index, which would walk the rows
    // before the date, out of it). A few index steps each, whatever the history.
    const QString mismo = QStringLiteral(" FROM INV_Kardex K WHERE K.EMP_Clave = W.EMP_Clave AND K.PRD_Codigo = "
                                         "W.PRD_Codigo AND K.ALM_Clave = W.ALM_Clave");
    return r.con.Ejecuta(QStringLiteral("SELECT W.PRD_Codigo, W.ALM_Clave, (SELECT MAX(K.KAR_Consecutivo)") + mismo +
                             QStringLiteral("), (SELECT MIN(K.KAR_Consecutivo + 0)") + mismo +
                             QStringLiteral(" AND K.KAR_Fecha >= ?) FROM INV_Existencias W WHERE W.EMP_Clave = ? "
                                            "AND W.EXI_AAAAMMProceso = 999999 AND W.ALM_Clave <> 0 AND W.PRD_Codigo") +
                             kEnProductosCorrida,
                         {desde, r.empresa});
}

// The kardex rows from the date the run writes from that it did not write again: numbers past
// the last movement of their product and warehouse (all of a warehouse that has none any more)
// and numbers up to the one before the first the run gave (all but those past the last when it
// gave none there).
bool QuitaSobrantes(Corrida& r, const PlegadoKardex& plegado)
{
    std::map<std::pair<QString, int>, int> ultimos;
    for (const auto& [k, f] : plegado.Filas())
        if (k.periodo == kPeriodoTotal && k.almacen != 0) ultimos[{k.producto, k.almacen}] = f.contador;
    const auto rs = NumerosKardex(r);
    if (!rs) return false;
    std::vector<QVariantList> rangos;
    for (; !rs->EOF_(); rs->MoveNext()) {
        if (rs->Campo(2).isNull()) continue;  // no kardex row at all
        const std::pair<QString, int> par{NuloATexto(rs->Campo(0)).trimmed(), int(NuloALargo(rs->Campo(1)))};
        const auto u = ultimos.find(par);
        const int ultimo = u == ultimos.end() ? 0 : u->second;
        if (NuloALargo(rs->Campo(2)) > ultimo) rangos.push_back({par.first, par.second, ultimo + 1, rs->Campo(2)});
        const auto s = r.semillas.find(par);
        const int semilla = s == r.semillas.end() ? ultimo : s->second;
        if (!rs->Campo(3).isNull() && NuloALargo(rs->Campo(3)) <= semilla)
            rangos.push_back({par.first, par.second, rs->Campo(3), semilla});
    }
    if (rangos.empty()) return true;
    if (!TablaDeCorrida(r, "tmp_kardex_sobrantes")) return false;
    LoteFilas lote(r.con, QStringLiteral("INSERT INTO tmp_kardex_sobrantes (PRD_Codigo, ALM_Clave, Desde, Hasta) VALUES "),
                   {TipoValor::Texto, TipoValor::Entero, TipoValor::Entero, TipoValor::Entero});
    for (const QVariantList& f : rangos)
        if (!lote.Agrega(f)) return false;
    if (!lote.Termina()) return false;
    QVariantList w{r.empresa};
    const QString desde = r.Desde(QStringLiteral("K.KAR_Fecha"), w, r.DesdeEscritura());
    const QString cruce = QStringLiteral("K.EMP_Clave = ? AND K.PRD_Codigo = R.PRD_Codigo AND K.ALM_Clave = R.ALM_Clave "
                                         "AND K.KAR_Consecutivo BETWEEN R.Desde AND R.Hasta") + desde;
    // Each engine led from the few ranges to the kardex rows by its index.
    if (sql::BorraConUsing(r.con.motor()))
        return r.Ejecuta(QStringLiteral("DELETE FROM INV_Kardex K USING tmp_kardex_sobrantes R WHERE ") + cruce, w);
    return r.Ejecuta(QStringLiteral("DELETE FROM INV_Kardex WHERE rowid IN (SELECT K.rowid FROM tmp_kardex_sobrantes R "
                                    "CROSS JOIN INV_Kardex K WHERE ") + cruce + QLatin1Char(')'),
                     w);
}

// Reads the movements once, folds them and writes their kardex rows (the counts' with their new
// numbers and differences) over the rows there, then takes away the rows left over.
bool Pliega(Corrida& r, PlegadoKardex& plegado)
{
    // After a posting the kardex holds a row of every movement from the start but the posting's
    // own, which it left to this run. The documents it names, and the posted one, suit a few
    // products; for many, the server reads the headers from the start once and joins their
    // lines, where walking each product's kardex would cost more.
    const bool delKardex =
        r.desdeFecha && (r.con.motor() == sql::Motor::SQLite || r.productos < kProductosAparte);
    auto leidos = LeeMovimientosCorrida(r.con, r.empresa, r.inicio,
                                        delKardex ? DocumentosLeidos::DelKardex : DocumentosLeidos::Todos, r.posteado);
    if (!leidos) return false;
    const QDate escribe = r.DesdeEscritura();
    // After a posting the rows of its products that follow the new movement all change (each
    // carries the all-warehouse state it changed, and a number moved past it): the digests of
    // the stored rows would cost the server a statement and hardly ever find a warehouse's rows
    // alike. The replacing statement still leaves a row that holds the same values as it is.
    // The rows' texts outlive the writer and its statements, which read them where they lie.
    EscritorKardex::Calculo calculo;
    EscritorKardex kardex(r.con, r.empresa, true, escribe, !r.desdeFecha);
    QString noCabe;  // the product whose row would not fit its columns
    const auto pliega = [&](const HiloPlegado::Entrega& entrega) {
        HiloPlegado::Lote lote;
        QString productoAvisado;
        for (size_t i = 0; i < leidos->Cuantos(); ++i) {
            const MovimientoLeido& m = leidos->EnOrden(i);
            if (EsTodoCeros(m.producto) || m.almacen == 0) continue;
            if (r.avanceProducto && m.producto != productoAvisado) {
                productoAvisado = m.producto;
                lote.avisos.push_back({lote.filas.size(), productoAvisado});
            }
            if (++r.resultado.movimientos % 100000 == 0) lote.avisos.push_back({lote.filas.size(), QString()});
            const KardexCalculado k = plegado.Aplica(m);
            if (escribe.isValid() && m.fecha < escribe) continue;  // folded only
            r.semillas.try_emplace({m.producto, m.almacen}, k.consecutivo - 1);
            if (!KardexCabe(k)) {
                noCabe = m.producto;
                return false;
            }
            lote.filas.push_back(calculo.Calcula(k));
            if (lote.filas.size() == HiloPlegado::kFilasLote && !entrega(std::exchange(lote, {}))) return false;
        }
        return entrega(std::move(lote));
    };
    // Each product is told before its first row is written, as the fold reached it: a window
    // shows where the run stands, and what another workstation does meanwhile meets the
    // writes as they stand at that point.
    const auto escribeLote = [&](HiloPlegado::Lote&& lote) {
        auto aviso = lote.avisos.cbegin();
        for (size_t i = 0; i <= lote.filas.size(); ++i) {
            for (; aviso != lote.avisos.cend() && aviso->fila == i; ++aviso) {
                if (aviso->producto.isNull()) r.Avanza(40, QStringLiteral("Movimientos"));
                else r.avanceProducto(aviso->producto);
            }
            if (i < lote.filas.size() && !kardex.Agrega(std::move(lote.filas[i]))) return false;
        }
        return true;
    };
    if (!HiloPlegado::Ejecuta(leidos->Cuantos() >= HiloPlegado::kMovimientosEnHilo, pliega, escribeLote))
        return noCabe.isNull() ? false : SaldoNoCabe(r.con, noCabe);
    return kardex.Termina() && QuitaSobrantes(r, plegado);
}

QVariant FechaSi(bool hay, const OrigenMovimiento& o) { return hay ? QVariant(TextoFecha(o.fecha)) : QVariant(); }
QVariant EnteroSi(bool hay, int v) { return hay ? QVariant(v) : QVariant(); }

// The computed rows into `tabla` (its `columnas` besides the key): a new row goes in, a row
// there takes the figures only where one differs. A rebuild finds most rows as they were:
// rewriting each (and its indexes) costs far more than comparing it. The rows come from
// tmp_kardex_saldos, or with `deLista` from the list v of the same statement (column1, ... in
// the work table's order), where the rows already there are left to ActualizaDeLista: only a
// row that another transaction put in meanwhile takes the replacing branch.
QString ReemplazaSaldos(const QString& tabla, const QString& columnas, bool deLista = false)
{
    QStringList asigna, difiere;
    for (const QString& c : columnas.split(QStringLiteral(", "))) {
        asigna << c + QStringLiteral(" = excluded.") + c;
        difiere << tabla + QLatin1Char('.') + c + QStringLiteral(" IS DISTINCT FROM excluded.") + c;
    }
    const QString todas = QStringLiteral("EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, ") + columnas;
    QString fuente = todas + QStringLiteral(" FROM tmp_kardex_saldos WHERE 1 = 1");
    if (deLista) {
        QStringList lista;
        for (qsizetype i = 1; i <= todas.count(QLatin1Char(',')) + 1; ++i) lista << QStringLiteral("column") + QString::number(i);
        fuente = lista.join(QStringLiteral(", ")) + QStringLiteral(" FROM v WHERE NOT EXISTS (SELECT 1 FROM ") + tabla +
                 QStringLiteral(" X WHERE X.EMP_Clave = v.column1 AND X.PRD_Codigo = v.column2 AND X.EXI_AAAAMMProceso = "
                                "v.column3 AND X.ALM_Clave = v.column4)");
    }
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + todas + QStringLiteral(") SELECT ") + fuente +
           QStringLiteral(" ON CONFLICT (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave) DO UPDATE SET ") +
           asigna.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + difiere.join(QStringLiteral(" OR "));
}

// The rows of the list v (as ReemplazaSaldos reads it) already in `tabla` take their figures
// where one differs: a plain update of the rows found, which leaves the others untouched (a
// replacing insert locks every row it finds, changed or not, and writes it twice).
QString ActualizaDeLista(const QString& tabla, const QString& columnas)
{
    QStringList asigna, difiere;
    int n = 4;
    for (const QString& c : columnas.split(QStringLiteral(", "))) {
        const QString v = QStringLiteral("v.column") + QString::number(++n);
        asigna << c + QStringLiteral(" = ") + v;
        difiere << QStringLiteral("X.") + c + QStringLiteral(" IS DISTINCT FROM ") + v;
    }
    return QStringLiteral("UPDATE ") + tabla + QStringLiteral(" X SET ") + asigna.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM v WHERE X.EMP_Clave = v.column1 AND X.PRD_Codigo = v.column2 AND X.EXI_AAAAMMProceso = "
                          "v.column3 AND X.ALM_Clave = v.column4 AND (") +
           difiere.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

const QString kColumnasSaldoGlobal =
    QStringLiteral("EXI_ExistenciaActual, EXI_CostoActual, EXI_ImporteActual, EXI_UltimoMovKardex");

// The balance rows from the start: every row the fold left, with its period's figures; rows
// no movement reaches any more go; the all-time rows add up their periods (a run with a start
// adds the rows before it too). The purchase columns of a row that stays are left to
// RehaceCompras.
bool EscribeSaldos(Corrida& r, const PlegadoKardex& plegado)
{
    if (!TablaDeCorrida(r, "tmp_kardex_saldos")) return false;
    for (const auto& [k, f] : plegado.Filas()) {
        const AcumuladoPeriodo& a = f.acumulado;
        // A period's entries or exits beyond their column are refused as a posting refuses
        // them: SQLite would keep them as they came.
        for (const Moneda m : {a.cantidadEntrada, a.importeEntrada, a.cantidadSalida, a.importeSalida})
            if (!CabeEnColumna(m))
                return RechazaNoCabe(r.con, QStringLiteral("Un saldo del producto %1 no cabe en su columna.").arg(k.producto));
        // A warehouse's value after a change dated among its movements may leave its column
        // where all warehouses together stay within theirs: refused as the posting refuses it.
        if (!SaldoCabe(f)) return SaldoNoCabe(r.con, k.producto);
    }
    const sql::Motor motor = r.con.motor();
    // Where one WITH may hold several writing statements, both tables take the rows at once.
    const bool servidor = sql::VariasEscriturasEnWith(motor);
    QVariantList v{r.empresa};
    QString rango = QStringLiteral(" WHERE EMP_Clave = ? AND PRD_Codigo") + kEnProductosCorrida +
                    r.Desde(QStringLiteral("EXI_AAAAMMProceso"), v, PeriodoAnio(r.inicio));
    // The months of the year before the start's are not the run's.
    if (r.desdeFecha && r.inicio.isValid()) {
        rango += QStringLiteral(" AND NOT (EXI_AAAAMMProceso > ? AND EXI_AAAAMMProceso < ?)");
        v << PeriodoAnio(r.inicio) << PeriodoMes(r.inicio);
    }
    if (servidor) {
        // The server takes the rows of both tables without a work table: the rows no movement
        // reaches any more go in one statement (the fold's keys as arrays), the fold's rows go in
        // or replace those there in another, both tables at once.
        QStringList codigos;
        std::vector<int> periodos, almacenes;
        for (const auto& [k, f] : plegado.Filas()) {
            codigos << k.producto;
            periodos.push_back(k.periodo);
            almacenes.push_back(k.almacen);
        }
        const auto quita = [&](const QString& tabla) {
            return QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" X") + rango +
                   QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM k WHERE k.PRD_Codigo = X.PRD_Codigo AND k.Periodo = "
                                  "X.EXI_AAAAMMProceso AND k.Almacen = X.ALM_Clave)");
        };
        // Run as a read runs (the WITH gives back nothing): its arrays go bound, not spliced
        // into the statement's text by Qt's driver for the server to parse.
        if (!r.con.Ejecuta(QStringLiteral("WITH k AS (SELECT * FROM unnest(CAST(? AS VARCHAR ARRAY), CAST(? AS INTEGER "
                                      "ARRAY), CAST(? AS INTEGER ARRAY)) AS k(PRD_Codigo, Periodo, Almacen)), e AS (") +
                           quita(QStringLiteral("INV_Existencias")) + QStringLiteral(") ") +
                           quita(QStringLiteral("INV_ExiGlobal")),
                       QVariantList{sql::ArregloTextosPostgres(codigos), sql::ArregloEnterosPostgres(periodos),
                                    sql::ArregloEnterosPostgres(almacenes)} +
                           v + v))
            return false;
    }
    using T = TipoValor;
    LoteFilas lote(r.con,
                   servidor ? QStringLiteral("WITH v AS (VALUES ")
                            : QStringLiteral("INSERT INTO tmp_kardex_saldos (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, "
                                             "ALM_Clave, ") +
                                  kColumnasSaldo + QStringLiteral(") VALUES "),
                   {T::Entero, T::Texto, T::Entero, T::Entero, T::Decimal, T::Decimal, T::Decimal, T::Entero,
                    T::Decimal, T::Decimal, T::Decimal, T::Decimal, T::Fecha, T::Entero, T::Entero, T::Decimal,
                    T::Fecha, T::Entero, T::Entero, T::Decimal, T::Fecha, T::Entero, T::Entero, T::Decimal, T::Decimal},
                   servidor ? QStringLiteral("), a AS (") +
                                  ActualizaDeLista(QStringLiteral("INV_Existencias"), kColumnasSaldo) +
                                  QStringLiteral("), e AS (") +
                                  ReemplazaSaldos(QStringLiteral("INV_Existencias"), kColumnasSaldo, true) +
                                  QStringLiteral("), g AS (") +
                                  ActualizaDeLista(QStringLiteral("INV_ExiGlobal"), kColumnasSaldoGlobal) +
                                  QStringLiteral(") ") + ReemplazaSaldos(QStringLiteral("INV_ExiGlobal"), kColumnasSaldoGlobal, true)
                            : QString(),
                   100);
    // Value by value: a rebuild writes tens of thousands of these rows, a list each cost more
    // than writing them. An amount goes as ValorMoneda gives it, on the server without a text
    // of its own.
    const auto importe = [&](Moneda m) -> LoteFilas& { return lote.Importe(m.Diezmilesimos()); };
    for (const auto& [k, f] : plegado.Filas()) {
        const AcumuladoPeriodo& a = f.acumulado;
        lote.Valor(r.empresa).Valor(k.producto).Valor(k.periodo).Valor(k.almacen);
        for (const Moneda m : {f.estado.existencia, f.estado.costo, f.estado.importe}) importe(m);
        lote.Valor(f.contador);
        for (const Moneda m : {a.cantidadEntrada, a.importeEntrada, a.cantidadSalida, a.importeSalida}) importe(m);
        lote.Valor(FechaSi(a.hayEntrada, a.ultimaEntrada))
            .Valor(EnteroSi(a.hayEntrada, a.ultimaEntrada.folio))
            .Valor(EnteroSi(a.hayEntrada, a.ultimaEntrada.forClave));
        // An amount of a last movement the period lacks reads 0, as a new row holds it.
        importe(a.hayEntrada ? a.costoUltimaEntrada : Moneda())
            .Valor(FechaSi(a.haySalida, a.ultimaSalida))
            .Valor(EnteroSi(a.haySalida, a.ultimaSalida.folio))
            .Valor(EnteroSi(a.haySalida, a.ultimaSalida.forClave));
        importe(a.haySalida ? a.costoUltimaSalida : Moneda())
            .Valor(FechaSi(a.hayAjuste, a.ultimoAjuste))
            .Valor(EnteroSi(a.hayAjuste, a.ultimoAjuste.folio))
            .Valor(EnteroSi(a.hayAjuste, a.ultimoAjuste.forClave));
        importe(a.hayAjuste ? a.cantidadAjustada : Moneda());
        importe(a.hayAjuste ? a.importeAjustado : Moneda());
        if (!lote.FinFila()) return false;
    }
    if (!lote.Termina()) return false;

    const QString misma = QStringLiteral(
        "S.EMP_Clave = %1.EMP_Clave AND S.PRD_Codigo = %1.PRD_Codigo AND S.EXI_AAAAMMProceso = %1.EXI_AAAAMMProceso "
        "AND S.ALM_Clave = %1.ALM_Clave");
    const auto quitaSobrantes = [&](const QString& tabla) {
        return r.Ejecuta(QStringLiteral("DELETE FROM ") + tabla + rango +
                             QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM tmp_kardex_saldos S WHERE ") +
                             misma.arg(tabla) + QLatin1Char(')'),
                         v);
    };
    if (!servidor && (!quitaSobrantes(QStringLiteral("INV_Existencias")) ||
                      !r.Ejecuta(ReemplazaSaldos(QStringLiteral("INV_Existencias"), kColumnasSaldo))))
        return false;

    // The all-time rows of a run with a start: entries and exits of their periods added up (the
    // years of all warehouses, the months of one), the last entry, exit and count of their latest
    // period. A run from the first movement folded every period into them already, and one that
    // went on from the stored rows started them from what they held.
    if (r.inicio.isValid() && !r.desdeFecha) {
        const QString periodos = QStringLiteral(
            " FROM INV_Existencias P WHERE P.EMP_Clave = INV_Existencias.EMP_Clave AND P.PRD_Codigo = "
            "INV_Existencias.PRD_Codigo AND P.ALM_Clave = INV_Existencias.ALM_Clave AND P.EXI_AAAAMMProceso <> 999999");
        QStringList sumas, excedidas;
        QVariantList maximos{r.empresa};
        for (const QString& c : {QStringLiteral("EXI_CantidadEntrada"), QStringLiteral("EXI_ImporteEntrada"),
                                QStringLiteral("EXI_CantidadSalida"), QStringLiteral("EXI_ImporteSalida")}) {
            const QString suma = QStringLiteral("(SELECT ROUND(COALESCE(SUM(P.") + c + QStringLiteral("), 0), 4)") +
                                 periodos +
                                 QStringLiteral(" AND (INV_Existencias.ALM_Clave <> 0 OR P.EXI_AAAAMMProceso % 100 = 0))");
            sumas << c + QStringLiteral(" = ") + suma;
            excedidas << QStringLiteral("ABS(") + suma + QStringLiteral(") > ?");
            maximos << ValorMoneda(Moneda::MaximoColumna(), r.con.motor());
        }
        // The years before the start are added here, not in the fold: a sum beyond its column is
        // refused naming the product, as the fold's are (SQLite would keep it as it came).
        const auto excedida = r.con.Ejecuta(
            QStringLiteral("SELECT PRD_Codigo FROM INV_Existencias WHERE EMP_Clave = ? AND EXI_AAAAMMProceso = 999999 "
                           "AND PRD_Codigo") +
                kEnProductosCorrida + QStringLiteral(" AND (") + excedidas.join(QStringLiteral(" OR ")) +
                QStringLiteral(") ORDER BY PRD_Codigo"),
            maximos);
        if (!excedida) return false;
        if (!excedida->EOF_())
            return RechazaNoCabe(r.con, QStringLiteral("Un saldo del producto %1 no cabe en su columna.")
                                            .arg(NuloATexto(excedida->Campo(0)).trimmed()));
        const QList<QPair<QString, QStringList>> ultimos{
            {QStringLiteral("ENS_FechaEntrada"),
             {QStringLiteral("ENS_FechaEntrada"), QStringLiteral("ENS_FolioEntrada"), QStringLiteral("ENS_ForClaveEntrada"),
              QStringLiteral("EXI_CostoUltimaEntrada")}},
            {QStringLiteral("ENS_FechaSalida"),
             {QStringLiteral("ENS_FechaSalida"), QStringLiteral("ENS_FolioSalida"), QStringLiteral("ENS_ForClaveSalida"),
              QStringLiteral("EXI_CostoUltimaSalida")}},
            {QStringLiteral("EXI_FechaInvFisico"),
             {QStringLiteral("EXI_FechaInvFisico"), QStringLiteral("EXI_FolioInvFisico"),
              QStringLiteral("EXI_ForClaveInvFisico"), QStringLiteral("EXI_CantidadAjustada"),
              QStringLiteral("EXI_ImporteAjustado")}},
        };
        for (const auto& [marca, columnas] : ultimos)
            for (const QString& c : columnas) {
                const QString ultimo = QStringLiteral("(SELECT P.") + c + periodos + QStringLiteral(" AND P.") + marca +
                                       QStringLiteral(" IS NOT NULL ORDER BY P.EXI_AAAAMMProceso DESC LIMIT 1)");
                const bool importe = c.startsWith(QStringLiteral("EXI_Costo")) || c.startsWith(QStringLiteral("EXI_Cantidad")) ||
                                     c.startsWith(QStringLiteral("EXI_Importe"));
                sumas << c + QStringLiteral(" = ") + (importe ? QStringLiteral("COALESCE(") + ultimo + QStringLiteral(", 0)") : ultimo);
            }
        if (!r.Ejecuta(QStringLiteral("UPDATE INV_Existencias SET ") + sumas.join(QStringLiteral(", ")) +
                           QStringLiteral(" WHERE EMP_Clave = ? AND EXI_AAAAMMProceso = 999999 AND PRD_Codigo") + kEnProductosCorrida,
                       {r.empresa}))
            return false;
    }

    return servidor || (quitaSobrantes(QStringLiteral("INV_ExiGlobal")) &&
                        r.Ejecuta(ReemplazaSaldos(QStringLiteral("INV_ExiGlobal"), kColumnasSaldoGlobal)));
}

// Whether every purchase the rows take fits its column: each row's sums (the rows start emptied,
// so a sum is what its lines add up to) and each line's amounts in the slots. Otherwise the run
// is refused naming the product, as a posting refuses it: SQLite would keep a sum beyond the
// column as it came.
bool ComprasCaben(sql::Conexion& con, const std::vector<CompraSaldo>& compras, const ComprasPorFila& filas)
{
    for (const CompraSaldo& l : compras)
        for (const Moneda m : {l.cantidad, l.importe, l.descuento, l.gastos, l.neto})
            if (!CabeEnColumna(m)) return ComprasNoCaben(con, l.producto);
    for (const auto& [k, lineas] : filas) {
        SumasCompra s{Moneda(), Moneda(), Moneda(), Moneda()};
        for (const CompraSaldo* l : lineas) {
            const std::array<Moneda, 4> linea{l->cantidad, l->importe, l->descuento, l->gastos};
            for (size_t i = 0; i < s.size(); ++i)
                if (s[i]) s[i] = Moneda::Suma(*s[i], linea[i]);
        }
        if (!std::all_of(s.begin(), s.end(), CabeEnColumna)) return ComprasNoCaben(con, k.producto);
    }
    return true;
}

// The purchase columns follow the receipts still posted: emptied from the start and added again
// from every posted receipt of the run's products, each read and computed as its posting did,
// in the order the postings were made. The all-time rows take every receipt; the period rows
// before the start keep theirs.
bool RehaceCompras(Corrida& r)
{
    QVariantList v{r.empresa};
    const int desde = r.inicio.isValid() ? PeriodoAnio(r.inicio) : 0;
    const QString rango = QStringLiteral(" WHERE EMP_Clave = ? AND PRD_Codigo") + kEnProductosCorrida +
                          r.Desde(QStringLiteral("EXI_AAAAMMProceso"), v, desde);
    if (!VaciaComprasSaldos(r.con, rango, v)) return false;
    const auto productos = r.con.Ejecuta(QStringLiteral("SELECT PRD_Codigo FROM tmp_kardex_productos"));
    if (!productos) return false;
    QSet<QString> enCorrida;
    for (; !productos->EOF_(); productos->MoveNext()) enCorrida.insert(NuloATexto(productos->Campo(0)).trimmed());
    const RecordsetRef cuerpos = r.con.Ejecuta(
        QStringLiteral("SELECT H.* FROM INV_CuerpoEntradaCompra H WHERE H.EMP_Clave = ? AND H.CEC_ForClave = ? "
                       "AND H.CEC_Estatus = 'A' AND EXISTS (SELECT 1 FROM INV_DetalleEntradaCompra D WHERE "
                       "D.EMP_Clave = H.EMP_Clave AND D.CEC_ForClave = H.CEC_ForClave AND D.CEC_Folio = H.CEC_Folio "
                       "AND D.PRD_Codigo") +
            kEnProductosCorrida +
            QStringLiteral(") ORDER BY COALESCE(H.CEC_OrdenKardex, 0), H.CEC_FechaProcesada, H.CEC_Folio"),
        {r.empresa, entradas::kForClaveEntrada});
    if (!cuerpos) return false;
    // The receipts' reading takes a shared connection; this one stays the caller's.
    const ConexionRef con(&r.con, [](sql::Conexion*) {});
    std::vector<CompraSaldo> compras;
    for (; !cuerpos->EOF_(); cuerpos->MoveNext()) {
        const entradas::LecturaEntradaGuardada l = entradas::LeeDocumentoEntrada(con, cuerpos);
        if (!l.ok || !l.documento) return false;
        for (CompraSaldo& c : entradas::ComprasEntrada(entradas::EntradaGuardadaParaProceso(*l.documento)))
            if (enCorrida.contains(c.producto)) compras.push_back(std::move(c));
    }
    if (compras.empty()) return true;
    const ComprasPorFila filas = ReparteCompras(compras, desde);
    return ComprasCaben(r.con, compras, filas) && EscribeCompras(r.con, r.empresa, filas);
}

bool Reconstruye(Corrida& r, const std::optional<QStringList>& productos)
{
    // A wider page cache pays off over many products' histories; setting it and back costs a
    // run of a few products (a posting's) more than it saves.
    std::optional<sql::CacheAmplia> cache;
    if (!productos || productos->size() >= kProductosAparte) cache.emplace(r.con);
    if (r.inicio.isValid() && !r.desdeFecha) r.inicio = QDate(r.inicio.year(), 1, 1);
    r.Avanza(0, QStringLiteral("Productos"));
    PlegadoKardex plegado;
    QStringList sinEstado;
    // After a posting its own transaction holds the products' (999999, 0) rows already, which
    // every other posting or recalculation of them takes before any other of their rows.
    if (!PreparaProductos(r, productos) || (!r.desdeFecha && !BloqueaSaldos(r)) || !Siembra(r, plegado, sinEstado))
        return false;
    if (!sinEstado.isEmpty()) {
        // Their whole history first, which leaves the state on every row; then the others from
        // the start, on their own.
        if ((sql::CadaSentenciaEsUnViaje(r.con.motor()) ? !r.Ejecuta(QStringLiteral("DELETE FROM tmp_kardex_resto"))
                                                        : !TablaDeCorrida(r, "tmp_kardex_resto")) ||
            !r.Ejecuta(QStringLiteral("INSERT INTO tmp_kardex_resto (PRD_Codigo) SELECT PRD_Codigo FROM tmp_kardex_productos")))
            return false;
        Corrida completa{r.con, r.empresa, QDate(), r.compras, r.avance, {}, r.avanceProducto, {}, 0, {}};
        if (!Reconstruye(completa, sinEstado)) return false;
        r.resultado.movimientos += completa.resultado.movimientos;
        r.resultado.productos += completa.resultado.productos;
        r.productos = std::max(0, r.productos - int(sinEstado.size()));
        if (!r.Ejecuta(QStringLiteral("DELETE FROM tmp_kardex_resto WHERE PRD_Codigo IN (SELECT PRD_Codigo FROM "
                                      "tmp_kardex_productos)")) ||
            !(sql::CadaSentenciaEsUnViaje(r.con.motor()) ? VaciaTrabajo(r)
                                                         : r.Ejecuta(QStringLiteral("DELETE FROM tmp_kardex_productos"))) ||
            !r.Ejecuta(QStringLiteral("INSERT INTO tmp_kardex_productos (PRD_Codigo) SELECT PRD_Codigo FROM tmp_kardex_resto")))
            return false;
    }
    if (r.desdeFecha && !SiembraPeriodos(r, plegado)) return false;
    r.Avanza(10, QStringLiteral("Saldos iniciales"));
    if (!ApartaKardex(r)) return false;
    r.Avanza(20, QStringLiteral("Borrado"));
    if (!Pliega(r, plegado)) return false;
    r.Avanza(80, QStringLiteral("Existencias"));
    if (!EscribeSaldos(r, plegado) || (r.compras && !RehaceCompras(r))) return false;
    std::set<QString> vistos;
    for (const auto& [k, f] : plegado.Filas()) vistos.insert(k.producto);
    r.resultado.productos += int(vistos.size());
    r.resultado.ok = true;
    r.Avanza(100, QStringLiteral("Fin"));
    return true;
}

}  // namespace

bool RecalculaKardex(sql::Conexion& con, int empresa, const QStringList& productos, const QDate& desde, bool compras)
{
    Corrida r{con, empresa, desde, compras, {}, {}, {}, {}, 0, {}};
    // What changed is dated `desde`: the rows before it stay as they are.
    r.escribe = desde;
    return Reconstruye(r, productos);
}

bool RecalculaKardexTrasPosteo(sql::Conexion& con, int empresa, const QStringList& productos, const QDate& desde,
                               const QVariantList& posteado)
{
    Corrida r{con, empresa, desde, false, {}, {}, {}, {}, 0, {}};
    r.escribe = desde;
    r.desdeFecha = desde.isValid();
    r.posteado = posteado;
    return Reconstruye(r, productos);
}

ResultadoKardex RegeneraKardex(sql::Conexion& con, int empresa, const std::optional<QStringList>& productos,
                               const QDate& desde, const AvanceRegeneracion& avance,
                               const AvanceProductoKardex& avanceProducto)
{
    Corrida r{con, empresa, desde, true, avance, {}, avanceProducto, {}, 0, {}};
    // A regeneration of many products rewrites the kardex and the balances in bulk: the server
    // counts them again before the next posting plans on them.
    const bool masiva = !productos || productos->size() >= kProductosAparte;
    if (!con.Atomico([&] {
            return Reconstruye(r, productos) &&
                   (!masiva || sql::ActualizaEstadisticas(con, {QStringLiteral("INV_Kardex"), QStringLiteral("INV_Existencias"),
                                                                QStringLiteral("INV_ExiGlobal")}));
        }))
        r.resultado.ok = false;
    return r.resultado;
}

bool RegeneraKardexDocumento(sql::Conexion& con, int clase, const QVariantList& llave)
{
    const DescriptorDocumentoStock* d = DescriptorDeClase(clase);
    if (!d || llave.size() != d->llave.size()) return false;
    QStringList partes;
    for (const QString& c : d->llave) partes << QStringLiteral("H.") + c + QStringLiteral(" = ?");
    const auto rs = con.Ejecuta(QStringLiteral("SELECT DISTINCT ") + d->producto + QStringLiteral(", ") +
                                    d->columnaFecha + QStringLiteral(" FROM ") + d->origen + QStringLiteral(" WHERE ") +
                                    partes.join(QStringLiteral(" AND ")),
                                llave);
    if (!rs) return false;
    QStringList productos;
    QDate desde;
    for (; !rs->EOF_(); rs->MoveNext()) {
        productos << NuloATexto(rs->Campo(0)).trimmed();
        const QDate f = NuloAFecha(rs->Campo(1));
        if (f.isValid() && (!desde.isValid() || f < desde)) desde = f;
    }
    if (productos.isEmpty()) return true;
    return RecalculaKardex(con, llave.value(0).toInt(), productos, desde);
}

bool RegeneraKardexProducto(sql::Conexion& con, int empresa, const QString& producto)
{
    return RecalculaKardex(con, empresa, {producto}, QDate());
}

CondicionSQL ExistenciaAFecha(const QDate& fecha, const CondicionSQL& condicion)
{
    QVariantList v{fecha};
    QString filtro;
    if (!condicion.Vacia()) {
        filtro = QStringLiteral(" AND (") + condicion.texto + QLatin1Char(')');
        v << condicion.valores;
    }
    return CondicionSQL(
        QStringLiteral("SELECT K.EMP_Clave, K.PRD_Codigo, K.ALM_Clave, K.KAR_Existencia AS Existencia, "
                       "K.KAR_Costo AS Costo FROM INV_Kardex K INNER JOIN (SELECT EMP_Clave, PRD_Codigo, ALM_Clave, "
                       "MAX(KAR_Consecutivo) AS Ultimo FROM INV_Kardex WHERE KAR_Fecha <= ? AND ALM_Clave > 0") +
            filtro +
            QStringLiteral(" GROUP BY EMP_Clave, PRD_Codigo, ALM_Clave) U ON K.EMP_Clave = U.EMP_Clave "
                           "AND K.PRD_Codigo = U.PRD_Codigo AND K.ALM_Clave = U.ALM_Clave AND K.KAR_Consecutivo = U.Ultimo"),
        v);
}

CondicionSQL ExistenciaAFechaPorProducto(const QDate& fecha, int empresa, bool lateral, const CondicionSQL& condicion)
{
    // The warehouses of each product: the next one below the last found, each a seek. A
    // warehouse's last row up to the date is one seek too, backwards on the date index from the
    // date (its rows are numbered in date order, so the latest dated is the highest numbered):
    // neither the movements after the date nor the history before it are read. On the server one
    // seek gives the row (a lateral look-up); elsewhere each column is read by the same seek: a
    // read by the row's number afterwards is one more seek for nothing. The server is given the
    // warehouse's rows up to the date as one range of the date index (from the warehouse's first
    // entry to the date's last), which no other index serves: told the product, company and
    // warehouse as equalities, a planner that counts few rows (a kardex not analysed yet) may
    // take the number's index instead and sort every row of the warehouse.
    const QString ultima =
        lateral ? QStringLiteral("SELECT %1 FROM INV_Kardex K WHERE (K.PRD_Codigo, K.EMP_Clave, K.ALM_Clave) >= "
                                 "(A.PRD_Codigo, A.EMP_Clave, A.ALM_Clave) AND (K.PRD_Codigo, K.EMP_Clave, K.ALM_Clave, "
                                 "K.KAR_Fecha) <= (A.PRD_Codigo, A.EMP_Clave, A.ALM_Clave, ?) ORDER BY K.PRD_Codigo DESC, "
                                 "K.EMP_Clave DESC, K.ALM_Clave DESC, K.KAR_Fecha DESC, K.KAR_Consecutivo DESC LIMIT 1")
                : QStringLiteral("SELECT %1 FROM INV_Kardex K WHERE K.PRD_Codigo = A.PRD_Codigo AND K.EMP_Clave = "
                                 "A.EMP_Clave AND K.ALM_Clave = A.ALM_Clave AND K.KAR_Fecha <= ? ORDER BY K.KAR_Fecha "
                                 "DESC, K.KAR_Consecutivo DESC LIMIT 1");
    QString texto = QStringLiteral(
        "SELECT U.EMP_Clave, U.PRD_Codigo, U.ALM_Clave, U.Existencia, U.Costo FROM (WITH RECURSIVE A(EMP_Clave, "
        "PRD_Codigo, ALM_Clave) AS (SELECT CAST(? AS SMALLINT), P.PRD_Codigo, (SELECT MAX(K.ALM_Clave) FROM INV_Kardex K "
        "WHERE K.PRD_Codigo = P.PRD_Codigo AND K.EMP_Clave = ? AND K.ALM_Clave > 0) FROM GEN_Producto P UNION ALL SELECT "
        "A.EMP_Clave, A.PRD_Codigo, (SELECT MAX(K.ALM_Clave) FROM INV_Kardex K WHERE K.PRD_Codigo = A.PRD_Codigo AND "
        "K.EMP_Clave = A.EMP_Clave AND K.ALM_Clave > 0 AND K.ALM_Clave < A.ALM_Clave) FROM A WHERE A.ALM_Clave IS NOT "
        "NULL) ");
    QVariantList v{empresa, empresa};
    if (lateral) {
        texto += QStringLiteral("SELECT A.EMP_Clave, A.PRD_Codigo, A.ALM_Clave, L.KAR_Existencia AS Existencia, "
                                "L.KAR_Costo AS Costo FROM A CROSS JOIN LATERAL (") +
                 ultima.arg(QStringLiteral("K.KAR_Existencia, K.KAR_Costo")) + QStringLiteral(") L");
        v << fecha;
    } else {
        texto += QStringLiteral("SELECT EMP_Clave, PRD_Codigo, ALM_Clave, (") + ultima.arg(QStringLiteral("K.KAR_Consecutivo")) +
                 QStringLiteral(") AS Ultimo, (") + ultima.arg(QStringLiteral("K.KAR_Existencia")) +
                 QStringLiteral(") AS Existencia, (") + ultima.arg(QStringLiteral("K.KAR_Costo")) +
                 QStringLiteral(") AS Costo FROM A");
        v << fecha << fecha << fecha;
    }
    texto += QStringLiteral(" WHERE ALM_Clave IS NOT NULL");
    if (!condicion.Vacia()) {
        texto += QStringLiteral(" AND (") + condicion.texto + QLatin1Char(')');
        v << condicion.valores;
    }
    // A warehouse with no row up to the date has none: the lateral look-up gives it no row.
    return CondicionSQL(texto + (lateral ? QStringLiteral(") U") : QStringLiteral(") U WHERE U.Ultimo IS NOT NULL")), v);
}

void RegistraProcedimientosInventario()
{
    sql::RegistraProcedimiento(QStringLiteral("INV_SP_ReprocesoKardex"), [](sql::LlamadaProcedimiento& p) {
        return RecalculaKardex(p.con, NuloALargo(p.Arg(0)), {NuloATexto(p.Arg(1)).trimmed()}, NuloAFecha(p.Arg(3)));
    });
    conteo::RegistraProcedimientosInvFisico();
    // Called with the receipt folio alone: the call is where its work starts, for the session's
    // company.
    sql::RegistraProcedimiento(QStringLiteral("INV_ActualizaRestantesOC"), [](sql::LlamadaProcedimiento& p) {
        const ContextoSesion ctx;
        return entradas::ActualizaRestantesOC(p.con, ctx.claveEmpresa, NuloALargo(p.Arg(0)));
    });
}

}  // namespace provexa
