#include "inventory/kardex/lectura_movimientos.h"

#include <QHash>
#include <algorithm>
#include <functional>
#include <unordered_map>

#include "core/moneda_bd.h"
#include "core/valores.h"
#include "inventory/kardex/claves_lectura.h"
#include "inventory/kardex/descriptor_documento.h"
#include "inventory/kardex/fila_movimiento.h"
#include "inventory/kardex/lectura_partida.h"
#include "platform/sql/fecha_hora.h"
#include "platform/sql/lectura_directa.h"
#include "platform/sql/recorre_filas.h"

namespace provexa {

const QString kEnProductosCorrida = QStringLiteral(" IN (SELECT PRD_Codigo FROM tmp_kardex_productos)");

namespace {

// An undated movement (brought in from elsewhere) comes first on both engines: its figures
// depend on what it is folded onto, so the two must fold it at the same place.
const QString kOrdenKardex = QStringLiteral(
    " ORDER BY U.PRD_Codigo, U.KAR_Fecha NULLS FIRST, CASE WHEN U.KAR_Tipo = 99 THEN 1 ELSE 0 END, U.KAR_Orden NULLS FIRST, "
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

// The documents the run's kardex rows from `inicio` name, each once, as (ForKardex, FolioKardex):
// each warehouse of a product (its all-time row) walked through the kardex's date index from
// the start, so what is read grows with the rows from it, not with the product's history.
// The counts' rows name no document. `ademas` (format and folio): a document its posting has
// not written rows of, read too.
QString DocumentosDelKardex(int empresa, const QDate& inicio, const QString& productos, QVariantList& v,
                            const std::function<void()>& ranura, const QVariantList& ademas)
{
    v << empresa;
    const QString r = QStringLiteral(
                          "SELECT DISTINCT K.KAR_ForClave AS ForKardex, K.KAR_Folio AS FolioKardex FROM INV_Existencias W "
                          "CROSS JOIN INV_Kardex K WHERE W.EMP_Clave = ? AND W.EXI_AAAAMMProceso = 999999 AND "
                          "W.ALM_Clave <> 0 AND W.PRD_Codigo") +
                      productos;
    ranura();
    v << inicio;
    const QString nombrados = r + QStringLiteral(" AND K.PRD_Codigo = W.PRD_Codigo AND K.EMP_Clave = W.EMP_Clave AND "
                                                 "K.ALM_Clave = W.ALM_Clave AND K.KAR_Fecha >= ? AND K.KAR_Tipo <> 99");
    if (ademas.size() != 2) return nombrados;
    v << ademas;
    return nombrados + QStringLiteral(" UNION SELECT CAST(? AS INT), CAST(? AS INT)");
}

// One statement over the movements of the run, ordered or not. With `ranuras` it reads one
// product, whose value goes at the positions it lists. With `documentos` DelKardex (and a start)
// each kind reads only the documents the kardex names, looked up by their key.
QString Lectura(sql::Motor motor, int empresa, const QDate& inicio, DocumentosLeidos documentos, const QVariantList& ademas,
                bool ordenada, QVariantList& v, std::vector<int>* ranuras = nullptr)
{
    const bool unProducto = ranuras != nullptr;
    const std::function<void()> ranura = [&] {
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
    const bool delKardex = documentos == DocumentosLeidos::DelKardex && inicio.isValid();
    QStringList partes;
    for (const DescriptorDocumentoStock* d : DescriptoresStock()) {
        QString parte = QStringLiteral("SELECT ") + d->columnas + QStringLiteral(" FROM ");
        if (delKardex && d->llave.size() >= 3) {
            // The named documents first (SQLite keeps the order written in a CROSS JOIN), each
            // header by its key and the product's lines in it by the product's index.
            parte += QLatin1Char('(') + DocumentosDelKardex(empresa, inicio, productos, v, ranura, ademas) +
                     QStringLiteral(") X CROSS JOIN ") + OrigenPorCabeceras(*d, motor) + QStringLiteral(" WHERE H.") +
                     d->llave[1] + QStringLiteral(" = X.ForKardex AND H.") + d->llave[2] +
                     QStringLiteral(" = X.FolioKardex AND");
        } else {
            parte += d->origen + QStringLiteral(" WHERE");
        }
        v << empresa;
        parte += QStringLiteral(" H.EMP_Clave = ? AND H.") + d->columnaEstatus + QStringLiteral(" = 'A'");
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
        const LecturaPartida e =
            LeePartida(con, *d, empresa, inicio, productos, textos, leidos, claves, lineas >= kLineasEnHilo);
        if (e != LecturaPartida::Leida) return e;
    }
    QVariantList v;
    sql::LecturaDirecta ajustes(con, LecturaAjustes(empresa, kEnProductosCorrida, v));
    return LeeTodo(ajustes, v, textos, leidos, claves) ? LecturaPartida::Leida : LecturaPartida::Fallo;
}

// SQLite: the run's movements on the engine's handle.
std::optional<MovimientosCorrida> LeeEnSQLite(sql::Conexion& con, int empresa, const QDate& inicio,
                                              DocumentosLeidos documentos, const QVariantList& ademas)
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
        sql::LecturaDirecta lectura(con, Lectura(con.motor(), empresa, inicio, documentos, ademas, true, v, &ranuras));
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
        sql::LecturaDirecta lectura(con, Lectura(con.motor(), empresa, inicio, documentos, ademas, false, v));
        if (!LeeTodo(lectura, v, textos, r, claves)) return std::nullopt;
    }
    r.PonProductos(textos.Productos());
    r.PonOrden(claves.Ordena(textos.Productos()));
    return r;
}

// A movement read in place from a row on the server: each value as LeeMovimiento reads what
// Qt's driver gives (the same texts, whole numbers, dates and Nulls) without a variant a value,
// one copy of each text and one conversion of each distinct date. Amounts are read from their
// digits, exact: the driver's double keeps 15 of the 18 digits an amount column holds. Any value
// of another kind or shape is read from the driver's value, as LeeMovimiento reads it.
// What a row shares with the other lines of its document is kept once (MovimientosCorrida's
// headers and lines): a million movements kept whole touch four times the memory, and on the
// server's path that memory cost more than the reading.
class LectorServidor {
public:
    void Agrega(const sql::FilaPostgres& f, MovimientosCorrida& r)
    {
        if (ix_.empty()) ix_ = IndicesMovimiento(f.Columnas());
        // Rows whose shared columns hold the same bytes share their header.
        clave_.clear();
        for (int c : {kFecha, kForClave, kFolio, kTipo, kTesClave, kTodClave, kObservacion, kVendidoA, kProcesada,
                      kActualizaCosto})
            AgregaBytes(clave_, f, c);
        auto cabecera = cabeceras_.constFind(clave_);
        if (cabecera == cabeceras_.constEnd()) cabecera = cabeceras_.insert(clave_, r.AgregaCabecera(Cabecera(f)));
        clave_.clear();
        AgregaBytes(clave_, f, kProducto);
        auto producto = productos_.constFind(clave_);
        if (producto == productos_.constEnd()) {
            lista_.push_back(Texto(f, kProducto));
            producto = productos_.insert(clave_, uint32_t(lista_.size() - 1));
        }
        r.Agrega(MovimientosCorrida::Linea{*cabecera, *producto, Entero(f, kAlmacen), Importe(f, kCantidad),
                                           Importe(f, kCosto), Importe(f, kImporte)});
    }

    // The products read, by the numbers the lines carry.
    std::vector<QString> Productos() { return std::move(lista_); }

private:
    // Positions in kColumnasMovimiento.
    static constexpr int kProducto = 0, kAlmacen = 1, kFecha = 2, kForClave = 3, kFolio = 4, kTipo = 5, kTesClave = 6,
                         kTodClave = 7, kObservacion = 8, kCantidad = 9, kCosto = 10, kImporte = 11, kVendidoA = 12,
                         kProcesada = 13, kActualizaCosto = 14;

    // The column's place in the row; -1 when the statement lacks it (then read as Null).
    int Columna(int c) const { return ix_[size_t(c)]; }

    // A column's bytes as part of a key: Null (or no such column) told apart from any text.
    void AgregaBytes(QByteArray& clave, const sql::FilaPostgres& f, int c) const
    {
        const int i = Columna(c);
        if (i < 0 || f.Nulo(i)) {
            clave += '\0';
            return;
        }
        const QByteArrayView b = f.Texto(i);
        const qint32 n = qint32(b.size());
        clave += '\1';
        clave.append(reinterpret_cast<const char*>(&n), sizeof n);
        clave.append(b.data(), b.size());
    }

    // What the row's document gives all its lines.
    MovimientoLeido Cabecera(const sql::FilaPostgres& f)
    {
        MovimientoLeido m;
        m.fecha = Fecha(f, kFecha);
        m.forClave = Entero(f, kForClave);
        m.folio = Entero(f, kFolio);
        m.mov.tipo = Entero(f, kTipo);
        m.tesClave = Entero(f, kTesClave);
        m.todClave = Entero(f, kTodClave);
        m.observacion = Texto(f, kObservacion);
        m.vendidoA = Texto(f, kVendidoA);
        m.fechaProcesada = FechaHora(f, kProcesada);
        m.mov.actualizaCosto = Entero(f, kActualizaCosto) != 0;
        return m;
    }

    QString Texto(const sql::FilaPostgres& f, int c)
    {
        const int i = Columna(c);
        if (i < 0 || f.Nulo(i)) return {};
        if (f.ClaseDe(i) != sql::ClasePostgres::Texto) return NuloATexto(f.Valor(i)).trimmed();
        const QByteArrayView b = f.Texto(i);
        const auto it = textos_.constFind(QByteArray::fromRawData(b.data(), b.size()));
        if (it != textos_.constEnd()) return *it;
        return *textos_.insert(b.toByteArray(), QString::fromUtf8(b).trimmed());
    }

    int Entero(const sql::FilaPostgres& f, int c) const
    {
        const int i = Columna(c);
        if (i < 0 || f.Nulo(i)) return 0;
        qint64 n = 0;
        return f.Entero(i, n) ? int(n) : LeeEntero(f.Valor(i));
    }

    Moneda Importe(const sql::FilaPostgres& f, int c) const
    {
        const int i = Columna(c);
        if (i < 0 || f.Nulo(i)) return {};
        qint64 d = 0;
        return f.Diezmilesimos(i, d) ? Moneda::DeDiezmilesimos(d) : LeeMoneda(f.Valor(i));
    }

    QDate Fecha(const sql::FilaPostgres& f, int c)
    {
        const int i = Columna(c);
        if (i < 0 || f.Nulo(i)) return {};
        const QDateTime* guardada = Guardada(f, i);
        return guardada ? guardada->date() : LeeFecha(f.Valor(i));
    }

    QDateTime FechaHora(const sql::FilaPostgres& f, int c)
    {
        const int i = Columna(c);
        if (i < 0 || f.Nulo(i)) return {};
        const QDateTime* guardada = Guardada(f, i);
        return guardada ? *guardada : LeeFechaHora(f.Valor(i));
    }

    // A stored date and time ("yyyy-MM-dd HH:mm:ss") as LeeFechaHora reads the driver's local
    // value: its wall-clock date and time, marked UTC, with what the zone does to a moment it
    // skips. Null for any other shape or a day that does not exist.
    const QDateTime* Guardada(const sql::FilaPostgres& f, int i)
    {
        const QByteArrayView t = f.Texto(i);
        if (f.ClaseDe(i) != sql::ClasePostgres::FechaHora || !sql::PareceFechaHora(t)) return nullptr;
        qint64 clave = 0;
        for (qsizetype k = 0; k < t.size(); ++k) {
            if (k == 4 || k == 7 || k == 10 || k == 13 || k == 16) continue;
            if (t[k] < '0' || t[k] > '9') return nullptr;
            clave = clave * 10 + (t[k] - '0');
        }
        auto it = fechas_.find(clave);
        if (it == fechas_.end()) {
            const QDateTime local = sql::FechaHoraDeTexto(t);
            it = fechas_.emplace(clave, local.isValid() ? QDateTime(local.date(), local.time(), Qt::UTC) : QDateTime()).first;
        }
        return it->second.isValid() ? &it->second : nullptr;
    }

    std::vector<int> ix_;
    QHash<QByteArray, QString> textos_;
    std::unordered_map<qint64, QDateTime> fechas_;
    QByteArray clave_;
    QHash<QByteArray, uint32_t> cabeceras_, productos_;
    std::vector<QString> lista_;
};

// PostgreSQL sorts the one statement well. A session busy with another query of the driver
// reads through it, its amounts as their exact text.
std::optional<MovimientosCorrida> LeeEnServidor(sql::Conexion& con, int empresa, const QDate& inicio,
                                                DocumentosLeidos documentos, const QVariantList& ademas)
{
    QVariantList v;
    const QString sql = Lectura(con.motor(), empresa, inicio, documentos, ademas, true, v);
    MovimientosCorrida r;
    LectorServidor lector;
    switch (sql::RecorreFilasPostgres(con, sql, v, [&](const sql::FilaPostgres& f) { lector.Agrega(f, r); })) {
    case sql::FinRecorrido::Leido:
        r.PonProductos(lector.Productos());
        r.OrdenLeido();
        return r;
    case sql::FinRecorrido::Fallido: return std::nullopt;
    case sql::FinRecorrido::NoAplica: break;
    }
    Textos textos;
    std::vector<int> indices;
    const bool ok = sql::RecorreFilasExactas(con, sql, v, [&](const QStringList& nombres, const QVariantList& fila) {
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

std::optional<MovimientosCorrida> LeeMovimientosCorrida(sql::Conexion& con, int empresa, const QDate& inicio,
                                                        DocumentosLeidos documentos, const QVariantList& ademas)
{
    if (con.motor() == sql::Motor::SQLite) return LeeEnSQLite(con, empresa, inicio, documentos, ademas);
    return LeeEnServidor(con, empresa, inicio, documentos, ademas);
}

}  // namespace provexa
