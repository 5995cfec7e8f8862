#include "inventory/kardex/afecta_existencias.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "accountinglink/contexto_sesion.h"
#include "core/bitacora.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "inventory/kardex/compras_existencias.h"
#include "inventory/kardex/escritor_kardex.h"
#include "inventory/kardex/regenera_kardex.h"
#include "platform/sql/capacidades.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/errores.h"
#include "platform/sql/importes_exactos.h"
#include "platform/sql/listas_claves.h"
#include "platform/sql/recorre_filas.h"
#include "platform/sql/reintento_interbloqueo.h"
#include "platform/sql/sentencia_repetida.h"
#include "platform/sql/transaccion.h"

namespace provexa {
namespace {

// "K1 = ? AND K2 = ? ..." over the descriptor's key, columns qualified by `alias` when given.
QString CondicionLlave(const DescriptorDocumentoStock& d, const QString& alias = {})
{
    QStringList partes;
    for (const QString& c : d.llave) partes << (alias.isEmpty() ? c : alias + QLatin1Char('.') + c) + QStringLiteral(" = ?");
    return partes.join(QStringLiteral(" AND "));
}

QString Marcas(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The document's lines as movements, in line order; false when a statement failed. A kind
// given in parts reads its header (with its look-ups and kardex text) once and then its lines
// alone: joining each line to the header and building the same text for each costs the
// engine more than reading the lines.
bool LeeLineasDocumento(sql::Conexion& con, const DescriptorDocumentoStock& d, const QVariantList& llave,
                        const std::function<void(MovimientoLeido)>& porMovimiento)
{
    std::vector<int> indices;
    if (d.lectura.columnas.empty())
        return sql::RecorreFilasImportes(con,
                                    QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY Renglon")
                                        .arg(d.columnas, d.origen, CondicionLlave(d, QStringLiteral("H"))),
                                    llave, [&](const QStringList& nombres, const QVariantList& fila) {
                                        if (indices.empty()) indices = IndicesMovimiento(nombres);
                                        porMovimiento(LeeMovimiento(fila, indices));
                                    });
    QStringList nombresCabecera;
    std::optional<QVariantList> cabecera;
    const QString sqlCabecera = QStringLiteral("SELECT %1 FROM %2 H %3 WHERE %4")
                                    .arg(ColumnasMovimiento(d, [](const ColumnaMovimiento& c) { return !c.deLinea; }),
                                         d.tablaCuerpo, d.lectura.busquedas, CondicionLlave(d, QStringLiteral("H")));
    if (!sql::RecorreFilasImportes(con, sqlCabecera, llave, [&](const QStringList& nombres, const QVariantList& fila) {
            nombresCabecera = nombres;
            cabecera = fila;
        }))
        return false;
    if (!cabecera) return true;  // no header, no lines
    QString sqlLineas = QStringLiteral("SELECT %1 FROM %2 D WHERE %3")
                            .arg(ColumnasMovimiento(d, [](const ColumnaMovimiento& c) { return c.deLinea; }),
                                 d.tablaDetalle, CondicionLlave(d, QStringLiteral("D")));
    if (!d.lectura.condicionLineas.isEmpty()) sqlLineas += QStringLiteral(" AND ") + d.lectura.condicionLineas;
    sqlLineas += QStringLiteral(" ORDER BY Renglon");
    QVariantList fila;
    return sql::RecorreFilasImportes(con, sqlLineas, llave, [&](const QStringList& nombres, const QVariantList& linea) {
        if (indices.empty()) indices = IndicesMovimiento(nombresCabecera + nombres);
        fila = *cabecera;
        fila += linea;
        porMovimiento(LeeMovimiento(fila, indices));
    });
}

// The balance rows a movement touches (as PlegadoKardex::Aplica writes them).
void LlavesDe(const MovimientoLeido& m, std::vector<LlaveSaldo>& llaves)
{
    llaves.push_back({m.producto, kPeriodoTotal, 0});
    llaves.push_back({m.producto, PeriodoAnio(m.fecha), 0});
    if (m.mov.tipo == kKardexAjuste) llaves.push_back({m.producto, PeriodoMes(m.fecha), 0});
    llaves.push_back({m.producto, kPeriodoTotal, m.almacen});
    llaves.push_back({m.producto, PeriodoMes(m.fecha), m.almacen});
}

// Keys in order, each once.
using Llaves = std::vector<LlaveSaldo>;

bool InsertaFaltantes(sql::Conexion& con, int empresa, const Llaves& llaves)
{
    for (const QString& tabla : {QStringLiteral("INV_Existencias"), QStringLiteral("INV_ExiGlobal")}) {
        LoteFilas lote(con, QStringLiteral("INSERT INTO ") + tabla +
                                QStringLiteral(" (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave) VALUES "),
                       {TipoValor::Entero, TipoValor::Texto, TipoValor::Entero, TipoValor::Entero},
                       QStringLiteral(" ON CONFLICT DO NOTHING"), 250);
        for (const LlaveSaldo& k : llaves)
            if (!lote.Agrega({empresa, k.producto, k.periodo, k.almacen})) return false;
        if (!lote.Termina()) return false;
    }
    return true;
}

// Where a key's row was found and the period's entries and exits it held. On SQLite its row
// number too: the update goes straight to the row, without looking the key up again (the
// transaction holds the database meanwhile).
struct FilaHallada {
    bool existe = false;
    std::optional<qint64> numero;
    // Quantity and amount of entries, then of exits (LeeTotalGuardado).
    std::array<std::optional<Moneda>, 4> acumulado{Moneda(), Moneda(), Moneda(), Moneda()};
    // A receipt's posting: the purchases the row accumulated (kAcumuladosCompra).
    SumasCompra compras{Moneda(), Moneda(), Moneda(), Moneda()};
};

// Locks the touched rows that exist, in key order, seeds the fold with the current states,
// which the (999999, …) rows hold, and notes in `halladas` (by position in `llaves`) the rows found.
bool LeeEstados(sql::Conexion& con, int empresa, const Llaves& llaves, PlegadoKardex& plegado,
                std::vector<FilaHallada>& halladas, bool conCompras)
{
    const sql::Motor motor = con.motor();
    const bool sqlite = motor == sql::Motor::SQLite;
    QVariantList valores{empresa};
    QString condicion;
    if (sql::TomaArreglos(motor)) {
        // The server takes the keys as three arrays (a thousand markers cost it more to parse
        // and bind than the read) and reaches each row through the table's key, a few index
        // steps whatever the months of history the product carries: only the rows the document
        // touches are read and locked.
        QStringList codigos;
        std::vector<int> periodos, almacenes;
        for (const LlaveSaldo& k : llaves) {
            codigos << k.producto;
            periodos.push_back(k.periodo);
            almacenes.push_back(k.almacen);
        }
        valores = {sql::ArregloTextosPostgres(codigos), sql::ArregloEnterosPostgres(periodos),
                   sql::ArregloEnterosPostgres(almacenes), empresa};
        condicion = QStringLiteral("PRD_Codigo = k.c AND EXI_AAAAMMProceso = k.p AND ALM_Clave = k.a");
    } else {
        // SQLite's transaction holds the whole database: a row beyond the keys (another
        // period's of the same products) is read and let go.
        QStringList productos;
        std::vector<int> periodos;
        for (const LlaveSaldo& k : llaves) {
            if (productos.isEmpty() || productos.last() != k.producto) productos << k.producto;
            periodos.push_back(k.periodo);
        }
        std::sort(periodos.begin(), periodos.end());
        periodos.erase(std::unique(periodos.begin(), periodos.end()), periodos.end());
        valores.reserve(1 + productos.size() + qsizetype(periodos.size()));
        for (const QString& p : productos) valores << p;
        for (int p : periodos) valores << p;
        condicion = QStringLiteral("PRD_Codigo IN (%1) AND EXI_AAAAMMProceso IN (%2)")
                        .arg(Marcas(int(productos.size())), Marcas(int(periodos.size())));
    }
    // The balance the fold goes on from, and the period's entries and exits, added to and
    // written back whole.
    QStringList totales;
    for (const char* c : {"EXI_ExistenciaActual", "EXI_CostoActual", "EXI_ImporteActual", "EXI_CantidadEntrada",
                          "EXI_ImporteEntrada", "EXI_CantidadSalida", "EXI_ImporteSalida"})
        totales << ColumnaTotalExacta(c, motor);
    // A receipt adds its purchases to the row's too.
    if (conCompras)
        for (const char* c : kAcumuladosCompra) totales << ColumnaTotalExacta(c, motor);
    constexpr qsizetype kEstado = 4, kAcumulado = 7, kCompras = 11;
    const qsizetype numero = kEstado + totales.size();
    QString sql = QStringLiteral("SELECT PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, EXI_UltimoMovKardex, %1%2 "
                                 "FROM INV_Existencias WHERE EMP_Clave = ? AND %3 ")
                      .arg(totales.join(QStringLiteral(", ")), sqlite ? QStringLiteral(", rowid") : QString(), condicion);
    // The server locks the rows in this order. Every path that writes stock rows takes a
    // product's (999999, …) rows before its other rows, products in code order (the lock order
    // of BloqueaSaldos): a posting and a recalculation of the same products never wait on each
    // other's rows. SQLite's transaction holds the whole database.
    if (sqlite) sql += QStringLiteral("ORDER BY PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave");
    else
        // Key by key in that order, each row locked as it is found.
        sql = QStringLiteral("SELECT x.* FROM (SELECT c, p, a FROM unnest(CAST(? AS VARCHAR ARRAY), CAST(? AS INTEGER "
                             "ARRAY), CAST(? AS INTEGER ARRAY)) AS k(c, p, a) ORDER BY c, CASE WHEN p = 999999 THEN 0 "
                             "ELSE 1 END, p, a) k CROSS JOIN LATERAL (") +
              sql + QStringLiteral("FOR UPDATE) x");
    // The rows come in the keys' order but for the server's collation of codes: the next key
    // is tried first, then searched. Each row is taken as it is read, not kept.
    size_t siguiente = 0;
    // A balance SQLite holds beyond its column (it stores any number) is no state to go on from.
    std::optional<QString> fuera;
    // One row read: its key, its kardex counter, its totals (by column) and, on SQLite, its number.
    const auto toma = [&](const LlaveSaldo& k, int contador, const auto& total, std::optional<qint64> fila) {
        size_t i = siguiente;
        if (i >= llaves.size() || !(llaves[i] == k)) {
            i = size_t(std::lower_bound(llaves.begin(), llaves.end(), k) - llaves.begin());
            if (i == llaves.size() || !(llaves[i] == k)) return;
        }
        siguiente = i + 1;
        FilaHallada& h = halladas[i];
        h.existe = true;
        for (size_t c = 0; c < h.acumulado.size(); ++c) h.acumulado[c] = total(kAcumulado + qsizetype(c));
        if (conCompras)
            for (size_t c = 0; c < h.compras.size(); ++c) h.compras[c] = total(kCompras + qsizetype(c));
        h.numero = fila;
        if (k.periodo != kPeriodoTotal) return;
        std::array<Moneda, 3> e;
        for (size_t c = 0; c < e.size(); ++c) {
            const std::optional<Moneda> m = total(kEstado + qsizetype(c));
            if (!m) {
                if (!fuera) fuera = k.producto;
                return;
            }
            e[c] = *m;
        }
        if (k.almacen == 0) plegado.SiembraAlmacenes(k.producto, {e[0], e[1], e[2]});
        else plegado.SiembraAlmacen(k.producto, k.almacen, {e[0], e[1], e[2]}, contador);
    };
    // The server's rows are read in place, each total as its whole count of ten-thousandths: a
    // posting reads thousands, and a value made of each would cost more than the reading.
    const sql::FinRecorrido enServidor = sql::RecorreFilasPostgres(con, sql, valores, [&](const sql::FilaPostgres& f) {
        qint64 periodo = 0, almacen = 0, contador = 0;
        f.Entero(1, periodo);
        f.Entero(2, almacen);
        f.Entero(3, contador);
        const QByteArrayView codigo = f.Texto(0);
        toma({QString::fromUtf8(codigo.data(), codigo.size()), int(periodo), int(almacen)}, int(contador),
             [&](qsizetype c) -> std::optional<Moneda> {
                 qint64 v = 0;
                 f.Entero(int(c), v);  // a Null total reads as 0, as it always has
                 return Moneda::DeDiezmilesimos(v);
             },
             std::nullopt);
    });
    if (enServidor == sql::FinRecorrido::Fallido) return false;
    const bool leidas =
        enServidor == sql::FinRecorrido::Leido ||
        sql::RecorreFilas(con, sql, valores, [&](const QStringList&, const QVariantList& f) {
            toma({NuloATexto(f[0]), LeeEntero(f[1]), LeeEntero(f[2])}, LeeEntero(f[3]),
                 [&](qsizetype c) { return LeeTotalGuardado(f[c], sqlite); },
                 sqlite && f[numero].typeId() == QMetaType::LongLong ? std::optional<qint64>(f[numero].toLongLong())
                                                                      : std::nullopt);
        });
    if (leidas && fuera) return SaldoNoCabe(con, *fuera);
    return leidas;
}

// The touched rows, locked and read: those that exist first; the missing ones are inserted
// (another workstation may insert one meanwhile: it is kept) and then locked and read too.
bool PreparaSaldos(sql::Conexion& con, int empresa, const Llaves& llaves, PlegadoKardex& plegado,
                   std::vector<FilaHallada>& halladas, bool conCompras)
{
    halladas.assign(llaves.size(), {});
    if (!LeeEstados(con, empresa, llaves, plegado, halladas, conCompras)) return false;
    Llaves faltantes;
    std::vector<size_t> lugares;
    for (size_t i = 0; i < llaves.size(); ++i)
        if (!halladas[i].existe) {
            faltantes.push_back(llaves[i]);
            lugares.push_back(i);
        }
    if (faltantes.empty()) return true;
    std::vector<FilaHallada> insertadas(faltantes.size());
    if (!InsertaFaltantes(con, empresa, faltantes) || !LeeEstados(con, empresa, faltantes, plegado, insertadas, conCompras))
        return false;
    for (size_t j = 0; j < lugares.size(); ++j) halladas[lugares[j]] = insertadas[j];
    return true;
}

// The columns of a period's last entry, exit and count, each group led by its date. A row
// whose period has none of a group keeps those columns: each combination of groups the rows
// show gets a statement that names only its own, so a posting of entries neither carries nor
// computes the others' for thousands of rows.
using ColumnasGrupo = std::vector<std::pair<QLatin1StringView, TipoValor>>;
const std::array<ColumnasGrupo, 3> kGruposUltimo{{
    {{QLatin1StringView("ENS_FechaEntrada"), TipoValor::Fecha},
     {QLatin1StringView("ENS_FolioEntrada"), TipoValor::Entero},
     {QLatin1StringView("ENS_ForClaveEntrada"), TipoValor::Entero},
     {QLatin1StringView("EXI_CostoUltimaEntrada"), TipoValor::Decimal}},
    {{QLatin1StringView("ENS_FechaSalida"), TipoValor::Fecha},
     {QLatin1StringView("ENS_FolioSalida"), TipoValor::Entero},
     {QLatin1StringView("ENS_ForClaveSalida"), TipoValor::Entero},
     {QLatin1StringView("EXI_CostoUltimaSalida"), TipoValor::Decimal}},
    {{QLatin1StringView("EXI_FechaInvFisico"), TipoValor::Fecha},
     {QLatin1StringView("EXI_FolioInvFisico"), TipoValor::Entero},
     {QLatin1StringView("EXI_ForClaveInvFisico"), TipoValor::Entero},
     {QLatin1StringView("EXI_CantidadAjustada"), TipoValor::Decimal},
     {QLatin1StringView("EXI_ImporteAjustado"), TipoValor::Decimal}},
}};

// The server's update of rows that take no purchases, written as an insert that finds its row
// taken: each row goes straight to its key's index entry, whatever the planner's counts say
// (an update joined to its values is planned from counts, and hashes the whole table, which
// grows with the months of history, once the batch outweighs it). Every row was read and
// locked before (PreparaSaldos), so none is inserted here. The mirror rows take the same
// balance in the same statement: the rows travel and are unpacked once.
std::unique_ptr<LoteFilas> LoteExistenciasPorLlave(sql::Conexion& con, int grupos, std::vector<TipoValor> tipos)
{
    QStringList columnas{QStringLiteral("EMP_Clave"),           QStringLiteral("PRD_Codigo"),
                         QStringLiteral("EXI_AAAAMMProceso"),   QStringLiteral("ALM_Clave"),
                         QStringLiteral("EXI_ExistenciaActual"), QStringLiteral("EXI_CostoActual"),
                         QStringLiteral("EXI_ImporteActual"),    QStringLiteral("EXI_UltimoMovKardex"),
                         QStringLiteral("EXI_CantidadEntrada"),  QStringLiteral("EXI_ImporteEntrada"),
                         QStringLiteral("EXI_CantidadSalida"),   QStringLiteral("EXI_ImporteSalida")};
    QStringList asigna;
    for (qsizetype i = 4; i < columnas.size(); ++i) asigna << QStringLiteral("%1 = excluded.%1").arg(columnas[i]);
    for (size_t g = 0; g < kGruposUltimo.size(); ++g) {
        if (!(grupos & (1 << g))) continue;
        const QString fecha = QStringLiteral("excluded.") + kGruposUltimo[g].front().first;
        for (const auto& [columna, tipo] : kGruposUltimo[g]) {
            columnas << columna;
            // A Null date keeps the group's columns as they were.
            asigna << QStringLiteral("%1 = CASE WHEN %2 IS NULL THEN INV_Existencias.%1 ELSE excluded.%1 END")
                          .arg(columna, fecha);
        }
    }
    const QString llave = QStringLiteral(" ON CONFLICT (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave) DO UPDATE SET ");
    const QString saldo = QStringLiteral("EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, "
                                         "EXI_CostoActual, EXI_ImporteActual, EXI_UltimoMovKardex");
    return std::make_unique<LoteFilas>(
        con, QStringLiteral("WITH e AS (INSERT INTO INV_Existencias (%1) VALUES ").arg(columnas.join(QStringLiteral(", "))),
        std::move(tipos),
        llave + asigna.join(QStringLiteral(", ")) + QStringLiteral(" RETURNING ") + saldo +
            QStringLiteral(") INSERT INTO INV_ExiGlobal (%1) SELECT %1 FROM e").arg(saldo) + llave +
            QStringLiteral("EXI_ExistenciaActual = excluded.EXI_ExistenciaActual, EXI_CostoActual = "
                           "excluded.EXI_CostoActual, EXI_ImporteActual = excluded.EXI_ImporteActual, "
                           "EXI_UltimoMovKardex = excluded.EXI_UltimoMovKardex"),
        100);
}

// The update of the rows that carry the groups in `grupos` (bit g: group g): the balance, the
// period's entries and exits, the groups' columns replaced (a Null date keeps them), and the
// purchases of the rows that one line (`compras` 1) or several (2) of a receipt reach.
std::unique_ptr<LoteFilas> LoteExistencias(sql::Conexion& con, int grupos, bool porNumero, int compras)
{
    using T = TipoValor;
    std::vector<TipoValor> tipos{T::Entero,  T::Texto,   T::Entero,  T::Entero,  T::Decimal, T::Decimal,
                                 T::Decimal, T::Entero,  T::Decimal, T::Decimal, T::Decimal, T::Decimal};
    QString sql = QStringLiteral(
        "UPDATE INV_Existencias SET EXI_ExistenciaActual = v.column5, EXI_CostoActual = v.column6, "
        "EXI_ImporteActual = v.column7, EXI_UltimoMovKardex = v.column8, EXI_CantidadEntrada = v.column9, "
        "EXI_ImporteEntrada = v.column10, EXI_CantidadSalida = v.column11, EXI_ImporteSalida = v.column12");
    for (size_t g = 0; g < kGruposUltimo.size(); ++g) {
        if (!(grupos & (1 << g))) continue;
        const QString fecha = QStringLiteral("v.column") + QString::number(tipos.size() + 1);
        for (const auto& [columna, tipo] : kGruposUltimo[g]) {
            tipos.push_back(tipo);
            sql += QStringLiteral(", %1 = CASE WHEN %2 IS NULL THEN %1 ELSE v.column%3 END")
                       .arg(columna, fecha, QString::number(tipos.size()));
        }
    }
    if (compras > 0) sql += QStringLiteral(", ") + AsignaCompras(compras > 1, int(tipos.size()) + 1, tipos, true);
    QString despues = QStringLiteral(
        ") AS v WHERE INV_Existencias.EMP_Clave = v.column1 AND INV_Existencias.PRD_Codigo = v.column2 "
        "AND INV_Existencias.EXI_AAAAMMProceso = v.column3 AND INV_Existencias.ALM_Clave = v.column4");
    if (porNumero) {
        // SQLite, the row's number found as it was read, last among the values.
        tipos.push_back(T::Entero);
        despues = QStringLiteral(") AS v WHERE INV_Existencias.rowid = v.column") + QString::number(tipos.size());
    }
    if (compras == 0 && sql::VariasEscriturasEnWith(con.motor())) return LoteExistenciasPorLlave(con, grupos, std::move(tipos));
    QString desde = QStringLiteral(" FROM (VALUES ");
    if (sql::VariasEscriturasEnWith(con.motor())) {
        // Rows with purchases only (the others go in by key above: their purchase slots shift
        // from the row's own values, which an insert's proposed row cannot carry). Each row is
        // reached through its key's index, and the row found by its place (a TID scan): the
        // server cannot plan these updates as a join. Planned as one, from counts of
        // a table refilled after it was counted empty, it takes the table for one row and walks
        // it whole for each row of the batch. The mirror rows take the same balance in the same
        // statement, reached alike: the rows travel and are unpacked once. Each row's place is
        // found once ("OFFSET 0" keeps the server from folding the look-up into the join, where
        // it runs again to check each match).
        desde = QStringLiteral(" FROM (SELECT (SELECT x.ctid FROM INV_Existencias x WHERE x.EMP_Clave = w.column1 AND "
                               "x.PRD_Codigo = w.column2 AND x.EXI_AAAAMMProceso = w.column3 AND x.ALM_Clave = w.column4) "
                               "AS fila, w.* FROM (VALUES ");
        despues = QStringLiteral(
            ") AS w OFFSET 0) AS v WHERE INV_Existencias.ctid = v.fila "
            "RETURNING INV_Existencias.EMP_Clave, INV_Existencias.PRD_Codigo, INV_Existencias.EXI_AAAAMMProceso, "
            "INV_Existencias.ALM_Clave, INV_Existencias.EXI_ExistenciaActual, INV_Existencias.EXI_CostoActual, "
            "INV_Existencias.EXI_ImporteActual, INV_Existencias.EXI_UltimoMovKardex) "
            "UPDATE INV_ExiGlobal SET EXI_ExistenciaActual = e.EXI_ExistenciaActual, EXI_CostoActual = e.EXI_CostoActual, "
            "EXI_ImporteActual = e.EXI_ImporteActual, EXI_UltimoMovKardex = e.EXI_UltimoMovKardex FROM (SELECT "
            "(SELECT g.ctid FROM INV_ExiGlobal g WHERE g.EMP_Clave = e.EMP_Clave AND g.PRD_Codigo = e.PRD_Codigo "
            "AND g.EXI_AAAAMMProceso = e.EXI_AAAAMMProceso AND g.ALM_Clave = e.ALM_Clave) AS fila, e.* FROM e "
            "OFFSET 0) AS e "
            "WHERE INV_ExiGlobal.ctid = e.fila");
        sql.prepend(QStringLiteral("WITH e AS ("));
    }
    return std::make_unique<LoteFilas>(con, sql + desde, std::move(tipos), despues, 100);
}

// Whether the figures the fold computed fit their NUMERIC(18,4) columns: SQLite would store
// them as they came. A value or an adjusted amount is a cost times a quantity, which the fold
// takes as 0 when it leaves the money type: the product itself is checked.
bool EstadoCabe(const EstadoKardex& e)
{
    return CabeEnColumna(e.existencia) && CabeEnColumna(e.costo) && CabeEnColumna(e.importe) &&
           CabeEnColumna(Moneda::Producto(e.costo, e.existencia));
}

bool AcumuladoCabe(const AcumuladoPeriodo& a)
{
    return CabeEnColumna(a.costoUltimaEntrada) && CabeEnColumna(a.costoUltimaSalida) &&
           CabeEnColumna(a.cantidadAjustada) && CabeEnColumna(a.importeAjustado);
}

}  // namespace

bool KardexCabe(const KardexCalculado& k)
{
    return CabeEnColumna(k.cantidad) && CabeEnColumna(k.importe) && CabeEnColumna(k.costo) &&
           CabeEnColumna(k.existencia) && EstadoCabe(k.almacenes) &&
           (k.origen->mov.tipo != kKardexAjuste || CabeEnColumna(Moneda::Producto(k.costo, k.cantidad)));
}

bool SaldoCabe(const FilaSaldo& f) { return EstadoCabe(f.estado) && AcumuladoCabe(f.acumulado); }

namespace {

// Writes what the fold left: the balance as computed, the period's entries and exits added to
// what the row held when read, the last entry, exit and count replaced when the document has one.
// The purchases of a receipt go in the same update of their rows, which then are written once;
// each row written takes its purchases out of `compras`.
bool EscribeSaldos(sql::Conexion& con, int empresa, const PlegadoKardex& plegado, const Llaves& llaves,
                   const std::vector<FilaHallada>& halladas, ComprasPorFila& compras)
{
    using T = TipoValor;
    const sql::Motor motor = con.motor();
    const bool sqlite = motor == sql::Motor::SQLite;
    // By the groups, then the purchases (none, one line, several), then the row's number.
    constexpr size_t kCombinaciones = size_t(1) << kGruposUltimo.size();
    std::array<std::unique_ptr<LoteFilas>, 2 * 3 * kCombinaciones> existencias;
    // Where several writes share one WITH, the mirror rows go with their balance rows
    // (LoteExistencias).
    std::optional<LoteFilas> global;
    if (!sql::VariasEscriturasEnWith(motor))
        global.emplace(con,
                       QStringLiteral("UPDATE INV_ExiGlobal SET EXI_ExistenciaActual = v.column5, "
                                      "EXI_CostoActual = v.column6, EXI_ImporteActual = v.column7, "
                                      "EXI_UltimoMovKardex = v.column8 FROM (VALUES "),
                       std::vector<TipoValor>{T::Entero, T::Texto, T::Entero, T::Entero, T::Decimal, T::Decimal,
                                              T::Decimal, T::Entero},
                       QStringLiteral(") AS v WHERE INV_ExiGlobal.EMP_Clave = v.column1 AND INV_ExiGlobal.PRD_Codigo = "
                                      "v.column2 AND INV_ExiGlobal.EXI_AAAAMMProceso = v.column3 AND "
                                      "INV_ExiGlobal.ALM_Clave = v.column4"),
                       200);
    size_t h = 0;  // the next key: the fold's rows and the keys go in the same order
    for (const auto& [k, f] : plegado.Filas()) {
        const AcumuladoPeriodo& a = f.acumulado;
        if (h >= llaves.size() || !(llaves[h] == k))
            h = size_t(std::lower_bound(llaves.begin(), llaves.end(), k) - llaves.begin());
        // Every row the fold touched was read (or inserted and read) and stays locked.
        if (h == llaves.size() || !(llaves[h] == k)) return false;
        const FilaHallada& hallada = halladas[h++];
        if (!EstadoCabe(f.estado) || !AcumuladoCabe(a)) return SaldoNoCabe(con, k.producto);
        const std::optional<qint64> numero = hallada.numero;
        // The period's entries and exits: what the row held plus this document's, added here
        // rather than in the statement (SQLite rounds a sum by printing and parsing it again,
        // a quarter of the write). A sum beyond what the column holds fails the posting, as
        // the server's own overflow would.
        std::array<Moneda, 4> suma;
        const std::array<Moneda, 4> periodo{a.cantidadEntrada, a.importeEntrada, a.cantidadSalida, a.importeSalida};
        for (size_t c = 0; c < suma.size(); ++c) {
            const std::optional<Moneda> s =
                hallada.acumulado[c] ? Moneda::Suma(*hallada.acumulado[c], periodo[c]) : std::nullopt;
            if (!CabeEnColumna(s)) return SaldoNoCabe(con, k.producto);
            suma[c] = *s;
        }
        const int grupos = (a.hayEntrada ? 1 : 0) | (a.haySalida ? 2 : 0) | (a.hayAjuste ? 4 : 0);
        const auto compra = compras.find(k);
        const int deCompras = compra == compras.end() ? 0 : compra->second.size() > 1 ? 2 : 1;
        std::unique_ptr<LoteFilas>& lote =
            existencias[size_t(grupos) + kCombinaciones * size_t(deCompras) + (numero ? existencias.size() / 2 : 0)];
        if (!lote) lote = LoteExistencias(con, grupos, numero.has_value(), deCompras);
        // Each row goes in value by value: a posting writes thousands. The server takes an
        // amount as its ten-thousandths, with no text of its own; SQLite as the number it stores.
        LoteFilas& l = *lote;
        const auto importe = [&](Moneda m) {
            if (sqlite) l.Valor(ValorMoneda(m, motor));
            else l.Decimal(m.Diezmilesimos());
        };
        l.Valor(empresa).Valor(k.producto).Valor(k.periodo).Valor(k.almacen);
        for (Moneda m : {f.estado.existencia, f.estado.costo, f.estado.importe}) importe(m);
        l.Valor(f.contador);
        if (global && !global->Agrega({empresa, k.producto, k.periodo, k.almacen, ValorMoneda(f.estado.existencia, motor),
                                       ValorMoneda(f.estado.costo, motor), ValorMoneda(f.estado.importe, motor),
                                       f.contador}))
            return false;
        for (Moneda m : suma) importe(m);
        // Dates as stored text: a QDate bound would cost a time-zone look-up per value.
        if (a.hayEntrada) {
            l.Valor(TextoFecha(a.ultimaEntrada.fecha)).Valor(a.ultimaEntrada.folio).Valor(a.ultimaEntrada.forClave);
            importe(a.costoUltimaEntrada);
        }
        if (a.haySalida) {
            l.Valor(TextoFecha(a.ultimaSalida.fecha)).Valor(a.ultimaSalida.folio).Valor(a.ultimaSalida.forClave);
            importe(a.costoUltimaSalida);
        }
        if (a.hayAjuste) {
            l.Valor(TextoFecha(a.ultimoAjuste.fecha)).Valor(a.ultimoAjuste.folio).Valor(a.ultimoAjuste.forClave);
            importe(a.cantidadAjustada);
            importe(a.importeAjustado);
        }
        if (deCompras > 0 && !ValoresCompras(l, compra->second, &hallada.compras)) return ComprasNoCaben(con, k.producto);
        if (numero) l.Valor(*numero);
        if (!l.FinFila()) return false;
        if (deCompras > 0) compras.erase(compra);
    }
    for (const auto& lote : existencias)
        if (lote && !lote->Termina()) return false;
    return !global || global->Termina();
}

// Where the document falls among the products' movements: whether some already lie after its
// place in the kardex order (a later date, or a count of its date: counts close their day), and
// each product's number of its last movement among all its warehouses (its new rows go on from
// it). The kardex is indexed by product, warehouse and date, so each product's warehouses are
// walked (one index step each) and each warehouse is asked for its last row, for a row after
// the date and for a count of the date: the look-up grows with the products and their
// warehouses, not with the history they carry.
struct LugarDocumento {
    bool retroactivo = false;
    QHash<QString, int> secuencias;
};

std::optional<LugarDocumento> LugarEnKardex(sql::Conexion& con, int empresa, const QStringList& productos,
                                            const QDate& fecha)
{
    QVariantList v;
    v.reserve(productos.size() + 6);
    // The server takes the codes as one array (their markers' parse and bind cost a sixth of the
    // look-up for a thousand).
    const QString codigos = sql::FilasDeClaves(con.motor(), productos, v);
    QString almacenes;
    if (sql::AdmiteLateral(con.motor())) {
        // From the highest warehouse down, each step finds the next warehouse and its last row
        // at once (the movements' index runs by warehouse, then number): one probe a warehouse
        // fewer than asking for each apart.
        v << empresa << empresa;
        almacenes = QStringLiteral(
            "W(Codigo, Almacen, Secuencia) AS (SELECT P.Codigo, U.ALM_Clave, U.KAR_ConsecutivoAlmacenes FROM P "
            "CROSS JOIN LATERAL (SELECT K.ALM_Clave, K.KAR_ConsecutivoAlmacenes FROM INV_Kardex K WHERE "
            "K.EMP_Clave = ? AND K.PRD_Codigo = P.Codigo ORDER BY K.ALM_Clave DESC, K.KAR_Consecutivo DESC LIMIT 1) U "
            "UNION ALL SELECT W.Codigo, U.ALM_Clave, U.KAR_ConsecutivoAlmacenes FROM W CROSS JOIN LATERAL (SELECT "
            "K.ALM_Clave, K.KAR_ConsecutivoAlmacenes FROM INV_Kardex K WHERE K.EMP_Clave = ? AND K.PRD_Codigo = "
            "W.Codigo AND K.ALM_Clave < W.Almacen ORDER BY K.ALM_Clave DESC, K.KAR_Consecutivo DESC LIMIT 1) U)");
    } else {
        // From the lowest warehouse up, then each warehouse's last row.
        v << empresa << empresa << empresa;
        almacenes = QStringLiteral(
            "A(Codigo, Almacen) AS (SELECT P.Codigo, (SELECT MIN(K.ALM_Clave) FROM INV_Kardex K WHERE K.EMP_Clave = ? "
            "AND K.PRD_Codigo = P.Codigo) FROM P UNION ALL SELECT A.Codigo, (SELECT MIN(K.ALM_Clave) FROM INV_Kardex K "
            "WHERE K.EMP_Clave = ? AND K.PRD_Codigo = A.Codigo AND K.ALM_Clave > A.Almacen) FROM A "
            "WHERE A.Almacen IS NOT NULL), "
            "W(Codigo, Almacen, Secuencia) AS (SELECT A.Codigo, A.Almacen, (SELECT K.KAR_ConsecutivoAlmacenes FROM "
            "INV_Kardex K WHERE K.EMP_Clave = ? AND K.PRD_Codigo = A.Codigo AND K.ALM_Clave = A.Almacen ORDER BY "
            "K.KAR_Consecutivo DESC LIMIT 1) FROM A WHERE A.Almacen IS NOT NULL)");
    }
    // A later row is looked for from the day after the date on (the date index's range starts
    // there, read from the index alone), a count of the date among the counts alone (their
    // own index): the rows the date already holds, as many as the postings of that day, are
    // not read one by one.
    v << empresa << fecha << empresa << fecha;
    LugarDocumento r;
    if (!sql::RecorreFilas(
            con,
            QStringLiteral("WITH RECURSIVE P(Codigo) AS (%1), %2 "
                           "SELECT W.Codigo, W.Secuencia, CASE WHEN EXISTS (SELECT 1 FROM INV_Kardex K WHERE "
                           "K.EMP_Clave = ? AND K.PRD_Codigo = W.Codigo AND K.ALM_Clave = W.Almacen AND K.KAR_Fecha > ?) "
                           "OR EXISTS (SELECT 1 FROM INV_Kardex K WHERE K.EMP_Clave = ? AND K.PRD_Codigo = W.Codigo "
                           "AND K.KAR_Tipo = 99 AND K.KAR_Fecha = ? AND K.ALM_Clave = W.Almacen) THEN 1 ELSE 0 END "
                           "FROM W")
                .arg(codigos, almacenes),
            v, [&](const QStringList&, const QVariantList& f) {
                int& s = r.secuencias[NuloATexto(f[0]).trimmed()];
                s = std::max(s, LeeEntero(f[1]));
                if (LeeEntero(f[2]) != 0) r.retroactivo = true;
            }))
        return std::nullopt;
    return r;
}

// ", VersionFila = VersionFila + 1": a window that loaded the document before it was posted or
// cancelled cannot save over it.
QString Version() { return QStringLiteral(", ") + SumaVersion(); }

// Gives the document its place among all postings: one past the highest any document holds.
// Taken while the posting holds its products' rows, so of two postings that share a product the
// later one reads the earlier one's place (committed meanwhile) and comes after it; postings
// that share none may take the same place, which orders nothing between them.
bool TomaOrden(sql::Conexion& con, const DescriptorDocumentoStock& d, const QVariantList& llave)
{
    if (d.columnaOrden.isEmpty()) return true;
    QStringList maximos;
    for (const DescriptorDocumentoStock* o : DescriptoresStock())
        if (!o->columnaOrden.isEmpty())
            maximos << QStringLiteral("SELECT MAX(%1) AS Orden FROM %2").arg(o->columnaOrden, o->tablaCuerpo);
    return con.EjecutaCambio(QStringLiteral("UPDATE %1 SET %2 = (SELECT COALESCE(MAX(Orden), 0) + 1 FROM (%3) O) WHERE %4")
                                 .arg(d.tablaCuerpo, d.columnaOrden, maximos.join(QStringLiteral(" UNION ALL ")),
                                      CondicionLlave(d)),
                             llave) == 1;
}

// The products whose exits in a warehouse exceed the existence the fold was seeded with (the
// warehouse rows as locked), in line order; each once.
QStringList SinExistencia(const std::vector<MovimientoLeido>& movimientos, const PlegadoKardex& plegado)
{
    std::map<std::pair<QString, int>, Moneda> salidas;
    for (const MovimientoLeido& m : movimientos)
        if (EsSalidaKardex(m.mov.tipo)) {
            Moneda& s = salidas[{m.producto, m.almacen}];
            // Exits beyond the money type exceed any existence a column holds.
            s = Moneda::Suma(s, m.mov.cantidad).value_or(Moneda::MaximoColumna());
        }
    QStringList r;
    for (const MovimientoLeido& m : movimientos) {
        const auto s = salidas.find({m.producto, m.almacen});
        if (s == salidas.end()) continue;
        const auto f = plegado.Filas().find({m.producto, kPeriodoTotal, m.almacen});
        const Moneda existencia = f == plegado.Filas().end() ? Moneda() : f->second.estado.existencia;
        if (s->second > existencia) r << m.producto;
        salidas.erase(s);
    }
    return r;
}

}  // namespace

QString ColumnaTotalExacta(const char* columna, sql::Motor motor)
{
    return sql::DiezmilesimosSQL(QString::fromLatin1(columna), motor);
}

std::optional<Moneda> LeeTotalGuardado(const QVariant& v, bool sqlite)
{
    if (!sqlite) return Moneda::DeDiezmilesimos(v.toLongLong());
    if (std::fabs(v.toDouble()) > Moneda::MaximoColumna().ADoble()) return std::nullopt;
    return LeeMoneda(v);
}

bool RechazaNoCabe(sql::Conexion& con, const QString& mensaje)
{
    con.RegistraError(sql::nativo::kErrorGeneral, mensaje, sql::hresult::kErroresEnComando);
    return false;
}

bool SaldoNoCabe(sql::Conexion& con, const QString& producto)
{
    return RechazaNoCabe(con, QStringLiteral("Un saldo del producto %1 no cabe en su columna.").arg(producto));
}

ResultadoStock AfectaExistencias(sql::Conexion& con, const DocumentoStock& doc)
{
    const DescriptorDocumentoStock& d = *doc.descriptor;
    if (doc.llave.size() != d.llave.size()) return ResultadoStock::Fallido;
    const int empresa = doc.llave.value(0).toInt();

    // The claim: only a saved document that nobody posted or cancelled meanwhile. A kind
    // without a status of its own (count adjustments) is claimed by its caller.
    if (!d.columnaEstatus.isEmpty()) {
        const int reclamadas = con.EjecutaCambio(
            QStringLiteral("UPDATE %1 SET %2 = 'A', %3 = ?%5 WHERE %4 AND COALESCE(%2, '') NOT IN ('A', 'B')")
                .arg(d.tablaCuerpo, d.columnaEstatus, d.columnaFechaProcesada, CondicionLlave(d), Version()),
            QVariantList{doc.momento} + doc.llave);
        if (reclamadas < 0) return ResultadoStock::Fallido;
        if (reclamadas == 0) return ResultadoStock::Silencioso;
    }

    std::vector<MovimientoLeido> movimientos;
    bool validos = true;
    if (!LeeLineasDocumento(con, d, doc.llave, [&](MovimientoLeido m) {
            if (EsTodoCeros(m.producto)) return;  // code 0 moves nothing
            if (m.almacen == 0 || !m.fecha.isValid()) validos = false;
            m.fechaProcesada = doc.momento;
            movimientos.push_back(std::move(m));
        }))
        return ResultadoStock::Fallido;
    if (!validos) return ResultadoStock::Fallido;
    if (movimientos.empty()) return ResultadoStock::Procesado;

    Llaves llaves;
    QStringList productos;
    for (const MovimientoLeido& m : movimientos) {
        LlavesDe(m, llaves);
        productos << m.producto;
    }
    std::sort(llaves.begin(), llaves.end());
    llaves.erase(std::unique(llaves.begin(), llaves.end()), llaves.end());
    productos.sort();
    productos.erase(std::unique(productos.begin(), productos.end()), productos.end());

    PlegadoKardex plegado;
    std::vector<FilaHallada> halladas;
    if (!PreparaSaldos(con, empresa, llaves, plegado, halladas, doc.compras != nullptr)) return ResultadoStock::Fallido;
    // Under the locks: a posting of the same products that committed meanwhile is seen, and
    // this one takes its place after it.
    const auto lugar = LugarEnKardex(con, empresa, productos, movimientos.front().fecha);
    if (!lugar || !TomaOrden(con, d, doc.llave)) return ResultadoStock::Fallido;
    for (auto it = lugar->secuencias.cbegin(); it != lugar->secuencias.cend(); ++it)
        plegado.SiembraSecuencia(it.key(), it.value());
    if (doc.sinExistencia) {
        *doc.sinExistencia = SinExistencia(movimientos, plegado);
        if (!doc.sinExistencia->isEmpty()) return ResultadoStock::Fallido;
    }
    // Posted among earlier movements: what follows it is computed again, its own rows with the
    // rest, each row written once. A document the rebuilds read from its lines (a kind with a
    // status, format and folio) leaves its rows to that run; a receipt writes its purchases with
    // the rows its lines moved, and so posts them first (the run leaves the purchase columns as
    // they stand).
    const bool leidoDeLineas = !d.columnaEstatus.isEmpty() && d.llave.size() >= 3 &&
                               std::find(DescriptoresStock().cbegin(), DescriptoresStock().cend(), &d) !=
                                   DescriptoresStock().cend();
    if (lugar->retroactivo && leidoDeLineas && !doc.compras)
        return RecalculaKardexTrasPosteo(con, empresa, productos, movimientos.front().fecha,
                                         {doc.llave.value(1), doc.llave.value(2)})
                   ? ResultadoStock::Procesado
                   : ResultadoStock::Fallido;
    EscritorKardex kardex(con, empresa);
    for (const MovimientoLeido& m : movimientos) {
        const KardexCalculado k = plegado.Aplica(m);
        if (!KardexCabe(k)) {
            SaldoNoCabe(con, m.producto);
            return ResultadoStock::Fallido;
        }
        if (!kardex.Agrega(k)) return ResultadoStock::Fallido;
    }
    if (!kardex.Termina()) return ResultadoStock::Fallido;
    // A receipt's purchases are written with the rows its lines moved; a row its posting left
    // alone (none, as receipts are read) would take them apart. What follows does not touch
    // them.
    ComprasPorFila compras;
    if (doc.compras) compras = ReparteCompras(*doc.compras);
    if (!EscribeSaldos(con, empresa, plegado, llaves, halladas, compras) ||
        (!compras.empty() && !EscribeCompras(con, empresa, compras)))
        return ResultadoStock::Fallido;
    // Posted among earlier movements with its rows written: what follows it is computed again
    // (the purchase columns stay as written).
    if (lugar->retroactivo && !RecalculaKardexTrasPosteo(con, empresa, productos, movimientos.front().fecha, {}))
        return ResultadoStock::Fallido;
    return ResultadoStock::Procesado;
}

ResultadoStock ProcesaDocumentoStock(const ConexionRef& con, long usuario, const DocumentoStock& doc,
                                     const QString& folioBitacora, const QString& detalleBitacora,
                                     const PasosDocumentoStock& pasos)
{
    if (!con || !doc.descriptor) return ResultadoStock::Fallido;
    return ConReintento<ResultadoStock>(*con, [&](bool& interbloqueo) {
        sql::Transaccion t(*con);
        if (!t) return ResultadoStock::Fallido;
        ResultadoStock r = pasos.antes && !pasos.antes(*con) ? ResultadoStock::Fallido : AfectaExistencias(*con, doc);
        if (r == ResultadoStock::Procesado && pasos.despues && !pasos.despues(*con)) r = ResultadoStock::Fallido;
        if (r != ResultadoStock::Procesado) {
            interbloqueo = EsInterbloqueo(*con);
            return r;
        }
        if (doc.descriptor->moduloBitacora > 0)
            RecordTrace(*con, usuario, doc.descriptor->moduloBitacora, 5,
                        doc.descriptor->textoBitacora + folioBitacora + detalleBitacora);
        if (!t.Confirma()) {
            interbloqueo = EsInterbloqueo(*con);
            return ResultadoStock::Fallido;
        }
        return ResultadoStock::Procesado;
    });
}

bool CancelaDocumentoStock(const ConexionRef& con, long usuario, const DocumentoStock& doc,
                           const std::function<bool()>& devoluciones, int modulo, const QString& textoBitacora)
{
    if (!con || !doc.descriptor) return false;
    const DescriptorDocumentoStock& d = *doc.descriptor;
    return ConReintento<bool>(*con, [&](bool& interbloqueo) {
        sql::Transaccion t(*con);
        if (!t) return false;
        // Decided from the row as locked: a processing of the document at another workstation
        // is waited for, and its posting is taken out (SQLite's transaction holds the database).
        QString lee = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(d.columnaEstatus, d.tablaCuerpo, CondicionLlave(d));
        lee += sql::BloqueaFilasLeidas(con->motor());
        const auto rs = con->Ejecuta(lee, doc.llave);
        bool ok = rs && !rs->EOF_();
        const bool posteado = ok && NuloATexto(rs->Campo(0)).trimmed() == QStringLiteral("A");
        if (ok)
            ok = con->EjecutaCambio(QStringLiteral("UPDATE %1 SET %2 = 'B'%4 WHERE %3 AND COALESCE(%2, '') <> 'B'")
                                        .arg(d.tablaCuerpo, d.columnaEstatus, CondicionLlave(d), Version()),
                                    doc.llave) == 1;
        if (ok && devoluciones) ok = devoluciones();
        if (ok && posteado) ok = RegeneraKardexDocumento(*con, d.clase, doc.llave);
        if (ok && modulo > 0) ok = RecordTrace(*con, usuario, modulo, 2, textoBitacora);
        if (!ok) {
            interbloqueo = EsInterbloqueo(*con);
            return false;
        }
        if (t.Confirma()) return true;
        interbloqueo = EsInterbloqueo(*con);
        return false;
    });
}

}  // namespace provexa
