#include "inventory/receipts/procesa_entrada.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "core/operaciones_moneda.h"
#include "core/version_documento.h"
#include "inventory/kardex/afecta_existencias.h"
#include "inventory/kardex/compras_existencias.h"
#include "inventory/kardex/plegado_kardex.h"
#include "inventory/receipts/guarda_entrada.h"
#include "platform/sql/lote_filas.h"
#include "platform/sql/recorre_filas.h"

namespace provexa::entradas {
namespace {

const QString kCuerpoProceso = QStringLiteral("INV_CuerpoEntradaCompra");

// A line that moves stock: with a quantity, an amount and a product (code 0 is none).
bool Mueve(const LineaRecibida& l) { return l.Postea() && !EsTodoCeros(l.producto); }

// The net unit cost and amount of every posted line, which the stock engine and later the
// kardex rebuild read from the line; exact, as their ten-thousandths.
bool GuardaCostosKardex(sql::Conexion& con, int empresa, const EntradaRecibida& r)
{
    using T = TipoValor;
    LoteFilas lote(con,
                   QStringLiteral("UPDATE INV_DetalleEntradaCompra SET DEC_CostoKardex = v.column5, "
                                  "DEC_ImporteKardex = v.column6 FROM (VALUES "),
                   {T::Entero, T::Entero, T::Entero, T::Entero, T::Decimal, T::Decimal},
                   QStringLiteral(") AS v WHERE INV_DetalleEntradaCompra.EMP_Clave = v.column1 AND "
                                  "INV_DetalleEntradaCompra.CEC_ForClave = v.column2 AND "
                                  "INV_DetalleEntradaCompra.CEC_Folio = v.column3 AND "
                                  "INV_DetalleEntradaCompra.DEC_Consecutivo = v.column4"));
    for (const LineaRecibida& l : r.lineas) {
        if (!Mueve(l)) continue;
        if (!l.v.cabe || !CabeEnColumna(l.v.u) || !CabeEnColumna(l.v.L))
            return RechazaNoCabe(con, QStringLiteral("El importe del producto %1 no cabe en su columna.").arg(l.producto));
        lote.Valor(empresa).Valor(kForClaveEntrada).Valor(r.folio).Valor(l.renglon);
        if (!lote.Decimal(l.v.u.Diezmilesimos()).Decimal(l.v.L.Diezmilesimos()).FinFila()) return false;
    }
    return lote.Termina();
}

// Why the receipt could not be claimed: posted or cancelled, or changed.
FinProceso Rechazo(sql::Conexion& con, int empresa, int32_t folio)
{
    const CondicionSQL llave = LlaveEntrada(empresa, folio);
    const RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT CEC_Estatus FROM INV_CuerpoEntradaCompra WHERE ") +
                                            llave.texto,
                                        llave.valores);
    if (!rs) return FinProceso::Falla;
    if (!rs->EOF_() && !NuloATexto(rs->Campo(0)).trimmed().isEmpty()) return FinProceso::YaProcesada;
    return FinProceso::Modificada;
}

}  // namespace

std::vector<CompraSaldo> ComprasEntrada(const EntradaRecibida& r)
{
    std::vector<CompraSaldo> c;
    const QString fecha = TextoFecha(r.fecha);
    for (const LineaRecibida& l : r.lineas)
        if (Mueve(l))
            c.push_back({l.producto, l.almacen, r.fecha, r.proveedor, r.folio, kForClaveEntrada, l.q, l.G, l.D, l.v.Eq,
                         l.v.L, fecha});
    return c;
}

bool ActualizaAcumuladoProveedor(sql::Conexion& con, int empresa, const EntradaRecibida& r)
{
    // The four sums, in the order of kSumasProveedor; none when one left the amounts' range.
    using Sumas = std::array<std::optional<Moneda>, 4>;
    struct Compra {
        Sumas sumas{Moneda(), Moneda(), Moneda(), Moneda()};
        const LineaRecibida* ultima = nullptr;
    };
    std::map<QString, Compra> productos;
    for (const LineaRecibida& l : r.lineas) {
        if (!Mueve(l)) continue;
        Compra& c = productos[l.producto];
        const std::array<Moneda, 4> linea{l.q, l.G, l.D, l.v.Eq};
        for (size_t i = 0; i < linea.size(); ++i)
            if (c.sumas[i]) c.sumas[i] = Moneda::Suma(*c.sumas[i], linea[i]);
        c.ultima = &l;
    }
    if (productos.empty()) return true;
    const std::array<const char*, 4> kSumasProveedor{"ACP_CantidadComprada", "ACP_ImporteOriginal", "ACP_Descuentos",
                                                     "ACP_FletesyGastos"};
    const int mes = PeriodoMes(r.fecha);
    const bool sqlite = con.motor() == sql::Motor::SQLite;

    // The stored rows of the products, read once and exactly: their totals are added to here,
    // not in the statement, so a total that its column cannot hold is refused before anything
    // of it is written. Only a receipt's posting writes these rows, and only after its stock
    // posting locked the balance rows of the same products (the lines that move stock are the
    // ones it posts): a posting that shares a product with this one committed before those
    // locks were granted, and this statement, taken afterwards, sees what it wrote. Locking the
    // rows again here would only cost the server a write of each.
    struct Guardada {
        Sumas totales;
        std::optional<qint64> numero;  // SQLite: the row's number, which the update goes to
    };
    std::map<std::pair<QString, int>, Guardada> guardadas;
    {
        QStringList columnas, marcas;
        for (const char* c : kSumasProveedor) columnas << ColumnaTotalExacta(c, con.motor());
        QVariantList v{empresa, r.proveedor, mes, kPeriodoTotal};
        for (const auto& p : productos) {
            marcas << QStringLiteral("?");
            v << p.first;
        }
        QString sql = QStringLiteral("SELECT PRD_Codigo, ACP_AnoMesProceso, %1%2 FROM INV_AcumComprasProveedor "
                                     "WHERE EMP_Clave = ? AND PRO_Clave = ? AND ACP_AnoMesProceso IN (?, ?) "
                                     "AND PRD_Codigo IN (%3)")
                          .arg(columnas.join(QStringLiteral(", ")), sqlite ? QStringLiteral(", rowid") : QString(),
                               marcas.join(QStringLiteral(", ")));
        if (!sql::RecorreFilas(con, sql, v, [&](const QStringList&, const QVariantList& f) {
                Guardada& g = guardadas[{NuloATexto(f[0]), LeeEntero(f[1])}];
                for (size_t i = 0; i < g.totales.size(); ++i) g.totales[i] = LeeTotalGuardado(f[2 + qsizetype(i)], sqlite);
                if (sqlite && f[6].typeId() == QMetaType::LongLong) g.numero = f[6].toLongLong();
            }))
            return false;
    }

    using T = TipoValor;
    const std::vector<TipoValor> tiposUltima{T::Fecha, T::Entero, T::Entero, T::Decimal, T::Decimal, T::Decimal, T::Decimal};
    const char* const kUltimaCompra[7] = {"ACP_FechaUltimaCompra",    "ACP_FORClave",
                                          "ACP_FolioCOmpra",          "ACP_CantidadUltimaCompra",
                                          "ACP_ImporteUltimaCompra",  "ACP_DescuentosUltimaCompra",
                                          "ACP_FletesyGastosUltimaCompra"};
    // A stored row takes its new totals and last purchase; on SQLite straight to its row.
    QStringList asigna;
    int n = 4;
    for (const char* c : kSumasProveedor) asigna << QStringLiteral("%1 = v.column%2").arg(QLatin1String(c)).arg(++n);
    for (const char* c : kUltimaCompra) asigna << QStringLiteral("%1 = v.column%2").arg(QLatin1String(c)).arg(++n);
    std::vector<TipoValor> tipos{T::Entero, T::Texto, T::Entero, T::Entero, T::Decimal, T::Decimal, T::Decimal, T::Decimal};
    tipos.insert(tipos.end(), tiposUltima.begin(), tiposUltima.end());
    const bool porNumero = sqlite && std::all_of(guardadas.begin(), guardadas.end(),
                                                  [](const auto& g) { return g.second.numero.has_value(); });
    QString donde = QStringLiteral(") AS v WHERE INV_AcumComprasProveedor.EMP_Clave = v.column1 AND "
                                   "INV_AcumComprasProveedor.PRD_Codigo = v.column2 AND "
                                   "INV_AcumComprasProveedor.PRO_Clave = v.column3 AND "
                                   "INV_AcumComprasProveedor.ACP_AnoMesProceso = v.column4");
    if (porNumero) {
        tipos.push_back(T::Entero);
        donde = QStringLiteral(") AS v WHERE INV_AcumComprasProveedor.rowid = v.column") + QString::number(tipos.size());
    }
    LoteFilas actualiza(con,
                        QStringLiteral("UPDATE INV_AcumComprasProveedor SET ") + asigna.join(QStringLiteral(", ")) +
                            QStringLiteral(" FROM (VALUES "),
                        std::move(tipos), donde);
    // A new row: inserted with the receipt's sums (added to, should one be there after all).
    QStringList columnas{QStringLiteral("EMP_Clave"), QStringLiteral("PRD_Codigo"), QStringLiteral("PRO_Clave"),
                         QStringLiteral("ACP_AnoMesProceso")};
    for (const char* c : kSumasProveedor) columnas << QString::fromLatin1(c);
    for (const char* c : kUltimaCompra) columnas << QString::fromLatin1(c);
    QStringList sumaNueva;
    for (const char* c : kSumasProveedor)
        sumaNueva << QStringLiteral("%1 = ROUND(COALESCE(INV_AcumComprasProveedor.%1, 0) + excluded.%1, 4)").arg(QLatin1String(c));
    for (const char* c : kUltimaCompra) sumaNueva << QStringLiteral("%1 = excluded.%1").arg(QLatin1String(c));
    std::vector<TipoValor> tiposNueva{T::Entero, T::Texto, T::Entero, T::Entero, T::Decimal, T::Decimal, T::Decimal, T::Decimal};
    tiposNueva.insert(tiposNueva.end(), tiposUltima.begin(), tiposUltima.end());
    LoteFilas inserta(con,
                      QStringLiteral("INSERT INTO INV_AcumComprasProveedor (") + columnas.join(QStringLiteral(", ")) +
                          QStringLiteral(") VALUES "),
                      std::move(tiposNueva),
                      QStringLiteral(" ON CONFLICT (EMP_Clave, PRD_Codigo, PRO_Clave, ACP_AnoMesProceso) DO UPDATE SET ") +
                          sumaNueva.join(QStringLiteral(", ")));

    const QString fecha = TextoFecha(r.fecha);
    for (const auto& [producto, c] : productos) {
        const LineaRecibida& u = *c.ultima;
        const std::array<Moneda, 4> ultima{u.q, u.G, u.D, u.v.Eq};
        const auto noCabe = [&] { return ComprasNoCaben(con, producto); };
        if (!std::all_of(c.sumas.begin(), c.sumas.end(), CabeEnColumna) ||
            !std::all_of(ultima.begin(), ultima.end(), [](Moneda m) { return CabeEnColumna(m); }))
            return noCabe();
        // The month's row holds the month's purchases; the running row all of them.
        for (const int periodo : {mes, kPeriodoTotal}) {
            const auto g = guardadas.find({producto, periodo});
            Sumas totales = c.sumas;
            if (g != guardadas.end())
                for (size_t i = 0; i < totales.size(); ++i)
                    totales[i] = g->second.totales[i] ? Moneda::Suma(*g->second.totales[i], *c.sumas[i]) : std::nullopt;
            if (!std::all_of(totales.begin(), totales.end(), CabeEnColumna)) return noCabe();
            LoteFilas& lote = g == guardadas.end() ? inserta : actualiza;
            lote.Valor(empresa).Valor(producto).Valor(r.proveedor).Valor(periodo);
            for (const std::optional<Moneda>& m : totales) lote.Decimal(m->Diezmilesimos());
            lote.Valor(fecha).Valor(kForClaveEntrada).Valor(r.folio);
            for (const Moneda m : ultima) lote.Decimal(m.Diezmilesimos());
            if (g != guardadas.end() && porNumero) lote.Valor(*g->second.numero);
            if (!lote.FinFila()) return false;
        }
    }
    return actualiza.Termina() && inserta.Termina();
}

bool ActualizaListaPrecio(sql::Conexion& con, int empresa, int32_t folio)
{
    // The stored lines with a sale price, read as stored: a price may carry four decimals.
    const QString conPrecio = QStringLiteral(
        " FROM INV_DetalleEntradaCompra D WHERE D.EMP_Clave = ? AND D.CEC_ForClave = 1 AND D.CEC_Folio = ? "
        "AND COALESCE(D.DEC_PrecioVenta, 0) <> 0 AND D.PRD_Codigo <> '0'");
    const QVariantList v{empresa, folio};
    return con.EjecutaCambio(QStringLiteral("INSERT INTO FAC_TablaPrecioCriterio (TPC_Clave, TPC_Descripcion, TPC_Limite, "
                                            "TPC_EsUnico) SELECT 1, 'Precio Unico', 999999, 1 WHERE EXISTS (SELECT 1") +
                                 conPrecio +
                                 QStringLiteral(") ON CONFLICT (TPC_Clave) DO UPDATE SET TPC_Descripcion = "
                                                "excluded.TPC_Descripcion, TPC_Limite = excluded.TPC_Limite, "
                                                "TPC_EsUnico = excluded.TPC_EsUnico"),
                             v) >= 0 &&
           con.EjecutaCambio(QStringLiteral("INSERT INTO FAC_DetalleListaPrecio (PRD_Codigo) SELECT DISTINCT D.PRD_Codigo") +
                                 conPrecio + QStringLiteral(" ON CONFLICT DO NOTHING"),
                             v) >= 0 &&
           // The product's first line with a price gives it: the receipt's priced lines numbered
           // within each product in one pass over them. A search of the product's first line for
           // every line (a join to their grouped minimum) is what the server picks when it takes
           // the receipt for a line or two, and reads the lines once a line.
           con.EjecutaCambio(QStringLiteral("INSERT INTO FAC_TablaPrecio (PRD_Clave, TPC_Clave, TAP_Precio, PRD_Codigo, "
                                            "TAP_FechaUltimoCambio, TAP_StatusCambio) SELECT 0, 1, F.DEC_PrecioVenta, "
                                            "F.PRD_Codigo, F.CEC_Fecha, '0' FROM (SELECT D.DEC_PrecioVenta, D.PRD_Codigo, "
                                            "D.CEC_Fecha, ROW_NUMBER() OVER (PARTITION BY D.PRD_Codigo ORDER BY "
                                            "D.DEC_Consecutivo) AS Orden") +
                                 conPrecio + QStringLiteral(") F WHERE F.Orden = 1 ON CONFLICT DO NOTHING"),
                             v) >= 0;
}

FinProceso ProcesaEntrada(const ConexionRef& con, int empresa, long usuario, int32_t folio, const QDateTime& momento)
{
    const LecturaEntradaGuardada l = LeeDocumentoEntrada(con, empresa, folio);
    if (!l.ok) return FinProceso::NoLeida;
    if (!l.documento) return FinProceso::Modificada;
    DocumentoEntrada d = *l.documento;
    if (!d.estatus.isEmpty()) return FinProceso::YaProcesada;
    // Its figures worked out as the window does; the audit names the taxes they give.
    std::optional<TotalesEntrada> totales;
    if (d.lineas > 0) {
        totales = TotalesDocumento(d);
        d.impuestos = totales->impuestos;
    }
    const EntradaRecibida r = EntradaParaProceso(d, totales ? &*totales : nullptr);
    if (std::none_of(r.lineas.begin(), r.lineas.end(), Mueve)) return FinProceso::NadaQueProcesar;

    FinProceso fin = FinProceso::Falla;
    PasosDocumentoStock pasos;
    // The receipt as it was read, or nothing: a save, posting or cancellation elsewhere since
    // then changed its version, and it waits for this transaction from here on.
    pasos.antes = [&](sql::Conexion& c) {
        switch (ReclamaVersion(c, kCuerpoProceso, LlaveEntrada(empresa, folio), d.version)) {
        case ReclamoVersion::Hecho: return GuardaCostosKardex(c, empresa, r);
        case ReclamoVersion::Falla: return false;
        default: fin = Rechazo(c, empresa, folio); return false;
        }
    };
    pasos.despues = [&](sql::Conexion& c) {
        return ActualizaAcumuladoProveedor(c, empresa, r) && ActualizaListaPrecio(c, empresa, folio);
    };
    // The purchase columns of the balance rows are written with the rows the posting moves.
    const std::vector<CompraSaldo> compras = ComprasEntrada(r);
    DocumentoStock documento{&DescriptorEntradaCompra(), {empresa, kForClaveEntrada, folio}, momento};
    documento.compras = &compras;
    switch (ProcesaDocumentoStock(con, usuario, documento, QString::number(folio), DatosBITdeEXC(d), pasos)) {
    case ResultadoStock::Procesado: return FinProceso::Procesada;
    case ResultadoStock::Silencioso: return FinProceso::YaProcesada;
    default: return fin;
    }
}

}  // namespace provexa::entradas
