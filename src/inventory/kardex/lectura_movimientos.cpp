#include "inventory/kardex/lectura_movimientos.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <limits>

#include "inventory/kardex/descriptor_documento.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/lectura_directa.h"
#include "platform/sql/sentencia_repetida.h"

namespace provexa {

const QString kEnProductosCorrida = QStringLiteral(" IN (SELECT PRD_Codigo FROM tmp_kardex_productos)");

namespace {

const QString kOrdenKardex = QStringLiteral(
    " ORDER BY U.PRD_Codigo, U.KAR_Fecha, CASE WHEN U.KAR_Tipo = 99 THEN 1 ELSE 0 END, U.KAR_FechaProcesada NULLS FIRST, "
    "U.KAR_Tipo, U.KAR_ForClave, U.KAR_Folio, U.Renglon");

// Below this many products SQLite reads each product apart through the lines' product index;
// from it, one pass over the lines costs less than that many look-ups.
constexpr int kProductosAparte = 100;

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
    v << empresa;
    partes << QStringLiteral("SELECT K.PRD_Codigo AS PRD_Codigo, K.ALM_Clave AS ALM_Clave, K.KAR_Fecha AS KAR_Fecha, "
                             "K.KAR_ForClave AS KAR_ForClave, K.KAR_Folio AS KAR_Folio, K.KAR_Tipo AS KAR_Tipo, "
                             "K.TES_Clave AS TES_Clave, K.TOD_Clave AS TOD_Clave, K.KAR_Observacion AS KAR_Observacion, "
                             "K.KAR_Existencia AS KAR_Cantidad, K.KAR_Costo AS KAR_Costo, K.KAR_Importe AS KAR_Importe, "
                             "K.KAR_VendidoOCompradoA AS KAR_VendidoOCompradoA, K.KAR_FechaProcesada AS KAR_FechaProcesada, "
                             "0 AS ActualizaCosto, K.KAR_Consecutivo AS Renglon FROM tmp_kardex_ajustes K "
                             "WHERE K.EMP_Clave = ? AND K.PRD_Codigo") +
                  productos;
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
        auto it = textos_.constFind(t);
        if (it == textos_.constEnd()) it = textos_.insert(t, t);
        t = *it;
    }
    QHash<QString, QString> textos_;
};

// The kardex order of a product's movements, as SQLite orders the statement's columns: Null
// first, then numbers; dates as the database layer stores them ("yyyy-MM-dd HH:mm:ss", with
// or without milliseconds, or the date alone), any other text after them.
struct ClaveOrden {
    int64_t producto, fecha, ajuste, procesada, tipo, forClave, folio, renglon;
    uint32_t posicion;
    auto operator<=>(const ClaveOrden&) const = default;
};

constexpr int64_t kNulo = std::numeric_limits<int64_t>::min();
constexpr int64_t kOtroTexto = std::numeric_limits<int64_t>::max();

int64_t ClaveFecha(QByteArrayView t)
{
    static constexpr char kForma[] = "0000-00-00 00:00:00.000";
    if (t.size() != 10 && t.size() != 19 && t.size() != 23) return kOtroTexto;
    int64_t r = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (kForma[i] != '0') {
            if (c != kForma[i]) return kOtroTexto;
            continue;
        }
        if (c < '0' || c > '9') return kOtroTexto;
        r = r * 10 + (c - '0');
    }
    // The date alone sorts before the same day at midnight; the seconds before their milliseconds,
    // ".000" too (a text sorts after the one it begins with): in units of half a millisecond.
    if (t.size() == 10) return r * 2000000000 - 1;
    if (t.size() == 19) return r * 2000;
    return r * 2 + 1;
}

using Clase = sql::LecturaDirecta::Clase;

// The digits of a text from `desde`, -1 when one is no digit.
int Digitos(QByteArrayView t, int desde, int n)
{
    int r = 0;
    for (int i = desde; i < desde + n; ++i) {
        const int d = t[i] - '0';
        if (d < 0 || d > 9) return -1;
        r = r * 10 + d;
    }
    return r;
}

bool Ascii(QByteArrayView t, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (uchar(t[i]) >= 0x80) return false;
    return true;
}

// A movement read in place from the statement's row. Values of the kinds the engine stores
// (whole numbers, doubles, dates as "yyyy-MM-dd HH:mm:ss", texts) are read directly; any other
// goes through the readers of the other paths, so all read alike.
class LectorFila {
public:
    LectorFila(const sql::LecturaDirecta& l, std::vector<int> ix, int renglon) : l_(l), ix_(std::move(ix)), renglon_(renglon) {}

    MovimientoLeido Lee(ClaveOrden& clave)
    {
        MovimientoLeido m;
        m.producto = Texto(ix_[0], productos_, true);
        m.almacen = Entero(ix_[1]);
        m.fecha = Fecha(ix_[2], &clave.fecha);
        m.forClave = Entero(ix_[3]);
        m.folio = Entero(ix_[4]);
        m.mov.tipo = Entero(ix_[5]);
        m.tesClave = Entero(ix_[6]);
        m.todClave = Entero(ix_[7]);
        m.observacion = Texto(ix_[8], textos_, false);
        m.mov.cantidad = Importe(ix_[9]);
        m.mov.costo = Importe(ix_[10]);
        m.mov.importe = Importe(ix_[11]);
        m.vendidoA = Texto(ix_[12], textos_, false);
        m.fechaProcesada = FechaHora(ix_[13], &clave.procesada);
        m.mov.actualizaCosto = Entero(ix_[14]) != 0;
        clave.producto = idProducto_;
        clave.ajuste = m.mov.tipo == kKardexAjuste ? 1 : 0;
        clave.tipo = Numero(ix_[5]);
        clave.forClave = Numero(ix_[3]);
        clave.folio = Numero(ix_[4]);
        clave.renglon = Numero(renglon_);
        return m;
    }
    // The products read, by the number each row's key gives them.
    const std::vector<QString>& Productos() const { return listaProductos_; }

private:
    QVariant Valor(int c) const { return c >= 0 ? l_.Valor(c) : QVariant(); }
    Clase ClaseDe(int c) const { return c >= 0 ? l_.ClaseDe(c) : Clase::Nulo; }

    int Entero(int c) const
    {
        switch (ClaseDe(c)) {
        case Clase::Entero: return int(l_.Entero(c));
        case Clase::Nulo: return 0;
        default: return LeeEntero(Valor(c));
        }
    }
    int64_t Numero(int c) const
    {
        switch (ClaseDe(c)) {
        case Clase::Entero: return l_.Entero(c);
        case Clase::Nulo: return kNulo;
        default: return Valor(c).toLongLong();
        }
    }
    Moneda Importe(int c) const
    {
        switch (ClaseDe(c)) {
        case Clase::Real: return Moneda::DeDoble(l_.Real(c));
        case Clase::Entero: return Moneda::DeDoble(double(l_.Entero(c)));
        case Clase::Nulo: return {};
        default: return LeeMoneda(Valor(c));
        }
    }
    QDate Fecha(int c, int64_t* clave) const
    {
        const Clase k = ClaseDe(c);
        if (k == Clase::Nulo) {
            *clave = kNulo;
            return {};
        }
        if (k == Clase::Texto) {
            const QByteArrayView t = l_.Bytes(c);
            *clave = ClaveFecha(t);
            if (t.size() >= 10 && Ascii(t, 10) && t[4] == '-' && t[7] == '-')
                return QDate(Digitos(t, 0, 4), Digitos(t, 5, 2), Digitos(t, 8, 2));
            return LeeFecha(Valor(c));
        }
        *clave = Valor(c).toLongLong();
        return LeeFecha(Valor(c));
    }
    QDateTime FechaHora(int c, int64_t* clave) const
    {
        const QDate f = Fecha(c, clave);
        if (ClaseDe(c) != Clase::Texto) return LeeFechaHora(Valor(c));
        const QByteArrayView t = l_.Bytes(c);
        if (!f.isValid() || !Ascii(t, std::min<qsizetype>(t.size(), 19))) return LeeFechaHora(Valor(c));
        QTime h(0, 0);
        if (t.size() >= 19 && t[13] == ':') h = QTime(Digitos(t, 11, 2), Digitos(t, 14, 2), Digitos(t, 17, 2));
        return QDateTime(f, h, Qt::UTC);
    }
    // A text as NuloATexto gives it, one copy of each; products numbered as they appear.
    QString Texto(int c, QHash<QByteArray, QString>& vistos, bool producto)
    {
        const Clase k = ClaseDe(c);
        if (k != Clase::Texto) {
            const QString t = producto ? NuloATexto(Valor(c)).trimmed() : NuloATexto(Valor(c));
            if (producto) idProducto_ = Numera(t);
            return t;
        }
        const QByteArrayView b = l_.Bytes(c);
        const auto it = vistos.constFind(QByteArray::fromRawData(b.data(), b.size()));
        if (it != vistos.constEnd()) {
            if (producto) idProducto_ = numeros_.value(*it);
            return *it;
        }
        // The key first: the driver's decoding below may change the bytes the engine holds.
        const QByteArray clave = b.toByteArray();
        const QString t = (Ascii(b, b.size()) ? QString::fromLatin1(b) : l_.Texto(c)).trimmed();
        vistos.insert(clave, t);
        if (producto) idProducto_ = Numera(t);
        return t;
    }
    int64_t Numera(const QString& p)
    {
        const auto it = numeros_.constFind(p);
        if (it != numeros_.constEnd()) return *it;
        listaProductos_.push_back(p);
        return *numeros_.insert(p, int64_t(listaProductos_.size() - 1));
    }

    const sql::LecturaDirecta& l_;
    const std::vector<int> ix_;
    int renglon_;
    QHash<QByteArray, QString> productos_, textos_;
    QHash<QString, int64_t> numeros_;
    std::vector<QString> listaProductos_;
    int64_t idProducto_ = 0;
};

// SQLite: the run's movements on the engine's handle.
std::optional<MovimientosCorrida> LeeEnSQLite(sql::Conexion& con, int empresa, const QDate& inicio)
{
    std::vector<QString> productos;
    const auto rs = con.Ejecuta(QStringLiteral("SELECT PRD_Codigo FROM tmp_kardex_productos ORDER BY PRD_Codigo"));
    if (!rs) return std::nullopt;
    for (; !rs->EOF_(); rs->MoveNext()) productos.push_back(NuloATexto(rs->Campo(0)));
    MovimientosCorrida r;
    if (productos.empty()) return r;
    const bool aparte = productos.size() < size_t(kProductosAparte);
    QVariantList v;
    std::vector<int> ranuras;
    sql::LecturaDirecta lectura(con, Lectura(empresa, inicio, aparte, v, aparte ? &ranuras : nullptr));
    if (!lectura.Valida()) return std::nullopt;
    const QStringList columnas = lectura.Columnas();
    LectorFila lector(lectura, IndicesMovimiento(columnas), int(columnas.indexOf(QStringLiteral("Renglon"))));
    ClaveOrden clave{};
    if (aparte) {
        // Each product's statement gives its movements in order already.
        for (const QString& p : productos) {
            for (int i : ranuras) v[i] = p;
            if (!lectura.Ejecuta(v)) return std::nullopt;
            while (lectura.Siguiente()) {
                r.orden.push_back(uint32_t(r.leidos.size()));
                r.leidos.push_back(lector.Lee(clave));
            }
            if (lectura.Fallo()) return std::nullopt;
        }
        return r;
    }
    // One pass over the lines in the order they lie, put in kardex order here.
    if (!lectura.Ejecuta(v)) return std::nullopt;
    std::vector<ClaveOrden> claves;
    while (lectura.Siguiente()) {
        r.leidos.push_back(lector.Lee(clave));
        clave.posicion = uint32_t(claves.size());
        claves.push_back(clave);
    }
    if (lectura.Fallo()) return std::nullopt;
    // Products by their codes: a product's number becomes its place among them.
    const std::vector<QString>& vistos = lector.Productos();
    std::vector<uint32_t> porCodigo(vistos.size());
    for (uint32_t i = 0; i < porCodigo.size(); ++i) porCodigo[i] = i;
    std::sort(porCodigo.begin(), porCodigo.end(), [&](uint32_t a, uint32_t b) { return vistos[a] < vistos[b]; });
    std::vector<int64_t> lugar(vistos.size());
    for (size_t i = 0; i < porCodigo.size(); ++i) lugar[porCodigo[i]] = int64_t(i);
    for (ClaveOrden& c : claves) c.producto = lugar[size_t(c.producto)];
    // The position last: rows alike keep the order they were read in.
    std::sort(claves.begin(), claves.end());
    r.orden.reserve(claves.size());
    for (const ClaveOrden& c : claves) r.orden.push_back(c.posicion);
    return r;
}

// PostgreSQL sorts the one statement well. It hands a forward-only result over row by row and
// loses it when another statement runs on the connection meanwhile: the movements are read
// whole before anything else runs.
std::optional<MovimientosCorrida> LeeEnServidor(sql::Conexion& con, int empresa, const QDate& inicio)
{
    QVariantList v;
    const QString sql = Lectura(empresa, inicio, true, v);
    QSqlQuery q(con.db());
    q.setForwardOnly(true);
    auto falla = [&]() -> std::optional<MovimientosCorrida> {
        con.RegistraError(q.lastError().nativeErrorCode().toLong(), q.lastError().text(), 0);
        return std::nullopt;
    };
    if (!q.prepare(sql::AdaptaSQL(sql, con.motor()))) return falla();
    for (int i = 0; i < v.size(); ++i) q.bindValue(i, sql::ValorParaMotor(v[i]));
    if (!q.exec()) return falla();
    QStringList nombres;
    for (int i = 0; i < q.record().count(); ++i) nombres << q.record().fieldName(i);
    const std::vector<int> indices = IndicesMovimiento(nombres);
    MovimientosCorrida r;
    Textos textos;
    QVariantList fila;
    while (q.next()) {
        fila.clear();
        for (int i = 0; i < nombres.size(); ++i) fila << q.value(i);
        r.orden.push_back(uint32_t(r.leidos.size()));
        r.leidos.push_back(LeeMovimiento(fila, indices));
        textos.Comparte(r.leidos.back());
    }
    if (q.lastError().isValid()) return falla();
    q.finish();
    return r;
}

}  // namespace

std::optional<MovimientosCorrida> LeeMovimientosCorrida(sql::Conexion& con, int empresa, const QDate& inicio)
{
    if (con.motor() == sql::Motor::SQLite) return LeeEnSQLite(con, empresa, inicio);
    return LeeEnServidor(con, empresa, inicio);
}

}  // namespace provexa
