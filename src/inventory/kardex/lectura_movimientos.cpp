#include "inventory/kardex/lectura_movimientos.h"

#include <QHash>
#include <algorithm>

#include "inventory/kardex/claves_lectura.h"
#include "inventory/kardex/descriptor_documento.h"
#include "inventory/kardex/fila_movimiento.h"
#include "inventory/kardex/lectura_partida.h"
#include "platform/sql/lectura_directa.h"
#include "platform/sql/recorre_filas.h"

namespace provexa {

const QString kEnProductosCorrida = QStringLiteral(" IN (SELECT PRD_Codigo FROM tmp_kardex_productos)");

namespace {

const QString kOrdenKardex = QStringLiteral(
    " ORDER BY U.PRD_Codigo, U.KAR_Fecha, CASE WHEN U.KAR_Tipo = 99 THEN 1 ELSE 0 END, U.KAR_Orden NULLS FIRST, "
    "U.KAR_FechaProcesada NULLS FIRST, U.KAR_Tipo, U.KAR_ForClave, U.KAR_Folio, U.Renglon");

// The counts' rows of the run, aside in tmp_kardex_ajustes, as movements.
QString LecturaAjustes(int empresa, const QString& productos, QVariantList& v)
{
    v << empresa;
    return QStringLiteral("SELECT K.PRD_Codigo AS PRD_Codigo, K.ALM_Clave AS ALM_Clave, K.KAR_Fecha AS KAR_Fecha, "
                          "K.KAR_ForClave AS KAR_ForClave, K.KAR_Folio AS KAR_Folio, K.KAR_Tipo AS KAR_Tipo, "
                          "K.TES_Clave AS TES_Clave, K.TOD_Clave AS TOD_Clave, K.KAR_Observacion AS KAR_Observacion, "
                          "K.KAR_Existencia AS KAR_Cantidad, K.KAR_Costo AS KAR_Costo, K.KAR_Importe AS KAR_Importe, "
                          "K.KAR_VendidoOCompradoA AS KAR_VendidoOCompradoA, K.KAR_FechaProcesada AS KAR_FechaProcesada, "
                          "0 AS ActualizaCosto, NULL AS KAR_Orden, K.KAR_Consecutivo AS Renglon FROM tmp_kardex_ajustes K "
                          "WHERE K.EMP_Clave = ? AND K.PRD_Codigo") +
           productos;
}

// One statement over the movements of the run, ordered or not. With `ranuras` it reads one
// product, whose value goes at the positions it lists.
QString Lectura(int empresa, const QDate& inicio, bool ordenada, QVariantList& v, std::vector<int>* ranuras = nullptr)
{
    const bool unProducto = ranuras != nullptr;
    auto ranura = [&] {
        if (!unProducto) return;
        ranuras->push_back(int(v.size()));
        v << QVariant();
    };
    auto desde = [&](const QString& columna) {
        if (!inicio.isValid()) return QString();
        v << inicio;
        return QStringLiteral(" AND ") + columna + QStringLiteral(" >= ?");
    };
    const QString productos = unProducto ? QStringLiteral(" = ?") : kEnProductosCorrida;
    QStringList partes;
    for (const DescriptorDocumentoStock* d : DescriptoresStock()) {
        v << empresa;
        QString parte = QStringLiteral("SELECT ") + d->columnas + QStringLiteral(" FROM ") + d->origen +
                        QStringLiteral(" WHERE H.EMP_Clave = ? AND H.") + d->columnaEstatus + QStringLiteral(" = 'A'");
        parte += desde(d->columnaFecha);
        partes << parte + QStringLiteral(" AND ") + d->producto + productos;
        ranura();
    }
    partes << LecturaAjustes(empresa, productos, v);
    ranura();
    return QStringLiteral("SELECT * FROM (") + partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") U") +
           (ordenada ? kOrdenKardex : QString());
}

// Movements keep one copy of each repeated text (product codes, observations, names).
class Textos {
public:
    void Comparte(MovimientoLeido& m)
    {
        Uno(m.producto);
        Uno(m.observacion);
        Uno(m.vendidoA);
    }

private:
    void Uno(QString& t)
    {
        // A null text and an empty one are one key to the hash, not one value to the kardex.
        if (t.isEmpty()) return;
        auto it = textos_.constFind(t);
        if (it == textos_.constEnd()) it = textos_.insert(t, t);
        t = *it;
    }
    QHash<QString, QString> textos_;
};

// Reads the rows of one statement, unordered, appending them and their order keys.
bool LeeTodo(sql::LecturaDirecta& lectura, const QVariantList& v, TextosLeidos& textos, MovimientosCorrida& leidos,
             ClavesLectura& claves)
{
    if (!lectura.Valida() || !lectura.Ejecuta(v)) return false;
    LectorFila lector(lectura, textos);
    while (lectura.Siguiente()) {
        ClaveOrden clave{};
        MovimientoLeido m;
        lector.Completa(m, clave);
        clave.posicion = leidos.Agrega(std::move(m));
        claves.Agrega(clave);
    }
    return !lectura.Fallo();
}

// The lines of the company and the counts' rows: no fewer than the movements read by parts.
// One look at each table's key, far cheaper than moving a million read movements as their
// vectors grow. 0 when it cannot be told.
size_t LineasCompania(sql::Conexion& con, int empresa)
{
    QStringList cuentas;
    QVariantList v;
    for (const DescriptorDocumentoStock* d : DescriptoresStock()) {
        cuentas << QStringLiteral("(SELECT COUNT(*) FROM ") + d->tablaDetalle + QStringLiteral(" WHERE EMP_Clave = ?)");
        v << empresa;
    }
    cuentas << QStringLiteral("(SELECT COUNT(*) FROM tmp_kardex_ajustes WHERE EMP_Clave = ?)");
    v << empresa;
    sql::LecturaDirecta l(con, QStringLiteral("SELECT ") + cuentas.join(QStringLiteral(" + ")));
    if (!l.Valida() || !l.Ejecuta(v) || !l.Siguiente()) return 0;
    return size_t(std::max<qlonglong>(0, l.Valor(0).toLongLong()));
}

// Every kind of document read apart (headers, then lines matched to them), then the counts.
LecturaPartida LeePorPartes(sql::Conexion& con, int empresa, const QDate& inicio, const QSet<QByteArray>& productos,
                            TextosLeidos& textos, MovimientosCorrida& leidos, ClavesLectura& claves)
{
    const size_t lineas = LineasCompania(con, empresa);
    leidos.ReservaLineas(lineas);
    claves.Reserva(lineas);
    for (const DescriptorDocumentoStock* d : DescriptoresStock()) {
        const LecturaPartida e = LeePartida(con, *d, empresa, inicio, productos, textos, leidos, claves);
        if (e != LecturaPartida::Leida) return e;
    }
    QVariantList v;
    sql::LecturaDirecta ajustes(con, LecturaAjustes(empresa, kEnProductosCorrida, v));
    return LeeTodo(ajustes, v, textos, leidos, claves) ? LecturaPartida::Leida : LecturaPartida::Fallo;
}

// SQLite: the run's movements on the engine's handle.
std::optional<MovimientosCorrida> LeeEnSQLite(sql::Conexion& con, int empresa, const QDate& inicio)
{
    const auto productos = LeeProductosCorrida(con);
    if (!productos) return std::nullopt;
    MovimientosCorrida r;
    if (productos->valores.isEmpty()) return r;
    TextosLeidos textos;
    if (productos->valores.size() < kProductosAparte) {
        // Each product's statement gives its movements in order already.
        QVariantList v;
        std::vector<int> ranuras;
        sql::LecturaDirecta lectura(con, Lectura(empresa, inicio, true, v, &ranuras));
        if (!lectura.Valida()) return std::nullopt;
        LectorFila lector(lectura, textos);
        for (const QVariant& p : productos->valores) {
            for (int i : ranuras) v[i] = p;
            if (!lectura.Ejecuta(v)) return std::nullopt;
            while (lectura.Siguiente()) {
                ClaveOrden clave{};
                MovimientoLeido m;
                lector.Completa(m, clave);
                r.Agrega(std::move(m));
            }
            if (lectura.Fallo()) return std::nullopt;
        }
        r.OrdenLeido();
        return r;
    }
    // Many products: the lines as they lie, put in kardex order here.
    ClavesLectura claves;
    // A code that is no text would compare in the engine by rules the reading by parts does not follow.
    const LecturaPartida e = productos->textos
                                 ? LeePorPartes(con, empresa, inicio, productos->codigos, textos, r, claves)
                                 : LecturaPartida::NoSirve;
    if (e == LecturaPartida::Fallo) return std::nullopt;
    if (e == LecturaPartida::NoSirve) {
        textos = TextosLeidos();
        r = MovimientosCorrida();
        claves.Limpia();
        QVariantList v;
        sql::LecturaDirecta lectura(con, Lectura(empresa, inicio, false, v));
        if (!LeeTodo(lectura, v, textos, r, claves)) return std::nullopt;
    }
    r.PonProductos(textos.Productos());
    r.PonOrden(claves.Ordena(textos.Productos()));
    return r;
}

// PostgreSQL sorts the one statement well.
std::optional<MovimientosCorrida> LeeEnServidor(sql::Conexion& con, int empresa, const QDate& inicio)
{
    QVariantList v;
    const QString sql = Lectura(empresa, inicio, true, v);
    MovimientosCorrida r;
    Textos textos;
    std::vector<int> indices;
    const bool ok = sql::RecorreFilas(con, sql, v, [&](const QStringList& nombres, const QVariantList& fila) {
        if (indices.empty()) indices = IndicesMovimiento(nombres);
        MovimientoLeido m = LeeMovimiento(fila, indices);
        textos.Comparte(m);
        r.Agrega(std::move(m));
    });
    if (!ok) return std::nullopt;
    r.OrdenLeido();
    return r;
}

}  // namespace

std::optional<MovimientosCorrida> LeeMovimientosCorrida(sql::Conexion& con, int empresa, const QDate& inicio)
{
    if (con.motor() == sql::Motor::SQLite) return LeeEnSQLite(con, empresa, inicio);
    return LeeEnServidor(con, empresa, inicio);
}

}  // namespace provexa
