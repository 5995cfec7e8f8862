#include "inventory/kardex/fila_movimiento.h"

#include "core/moneda_bd.h"
#include "inventory/kardex/fila_cruda.h"
#include "inventory/kardex/paso_kardex.h"

namespace provexa {

namespace {

using Clase = sql::LecturaDirecta::Clase;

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

}  // namespace

int64_t TextosLeidos::Numera(const QString& producto)
{
    const auto it = numeros_.constFind(producto);
    if (it != numeros_.constEnd()) return *it;
    lista_.push_back(producto);
    return *numeros_.insert(producto, int64_t(lista_.size() - 1));
}

template <typename F>
LectorFilaDe<F>::LectorFilaDe(const F& l, TextosLeidos& textos) : l_(l), textos_(textos)
{
    const QStringList columnas = l.Columnas();
    ix_ = IndicesMovimiento(columnas);
    renglon_ = int(columnas.indexOf(QStringLiteral("Renglon")));
}

// Values of the kinds the engine stores (whole numbers, doubles, dates as "yyyy-MM-dd HH:mm:ss",
// texts) are read directly; any other goes through the readers of the other paths, so all read
// alike.
template <typename F>
void LectorFilaDe<F>::Completa(MovimientoLeido& m, ClaveOrden& clave)
{
    auto hay = [&](int k) { return ix_[size_t(k)] >= 0; };
    if (hay(0)) {
        m.producto = Producto(ix_[0]);
        clave.producto = idProducto_;
    }
    if (hay(1)) m.almacen = Entero(ix_[1]);
    if (hay(2)) m.fecha = Fecha(ix_[2], &clave.fecha);
    if (hay(3)) {
        m.forClave = Entero(ix_[3]);
        clave.forClave = Numero(ix_[3]);
    }
    if (hay(4)) {
        m.folio = Entero(ix_[4]);
        clave.folio = Numero(ix_[4]);
    }
    if (hay(5)) {
        m.mov.tipo = Entero(ix_[5]);
        clave.tipo = Numero(ix_[5]);
        clave.ajuste = m.mov.tipo == kKardexAjuste ? 1 : 0;
    }
    if (hay(6)) m.tesClave = Entero(ix_[6]);
    if (hay(7)) m.todClave = Entero(ix_[7]);
    if (hay(8)) m.observacion = Texto(ix_[8]);
    if (hay(9)) m.mov.cantidad = Importe(ix_[9]);
    if (hay(10)) m.mov.costo = Importe(ix_[10]);
    if (hay(11)) m.mov.importe = Importe(ix_[11]);
    if (hay(12)) m.vendidoA = Texto(ix_[12]);
    if (hay(13)) m.fechaProcesada = FechaHora(ix_[13], &clave.procesada);
    if (hay(14)) m.mov.actualizaCosto = Entero(ix_[14]) != 0;
    if (hay(15)) clave.orden = Numero(ix_[15]);
    if (renglon_ >= 0) clave.renglon = Numero(renglon_);
}

template <typename F>
QVariant LectorFilaDe<F>::Valor(int c) const { return c >= 0 ? l_.Valor(c) : QVariant(); }
template <typename F>
Clase LectorFilaDe<F>::ClaseDe(int c) const { return c >= 0 ? l_.ClaseDe(c) : Clase::Nulo; }

template <typename F>
int LectorFilaDe<F>::Entero(int c) const
{
    switch (ClaseDe(c)) {
    case Clase::Entero: return int(l_.Entero(c));
    case Clase::Nulo: return 0;
    default: return LeeEntero(Valor(c));
    }
}

template <typename F>
int64_t LectorFilaDe<F>::Numero(int c) const
{
    switch (ClaseDe(c)) {
    case Clase::Entero: return l_.Entero(c);
    case Clase::Nulo: return kNulo;
    default: return Valor(c).toLongLong();
    }
}

template <typename F>
Moneda LectorFilaDe<F>::Importe(int c) const
{
    switch (ClaseDe(c)) {
    case Clase::Real: return MonedaDeReal(l_.Real(c)).value_or(Moneda());
    case Clase::Entero: return MonedaDeEntero(l_.Entero(c));
    case Clase::Nulo: return {};
    default: return LeeMoneda(Valor(c));
    }
}

template <typename F>
QDate LectorFilaDe<F>::Fecha(int c, int64_t* clave) const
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

template <typename F>
QDateTime LectorFilaDe<F>::FechaHora(int c, int64_t* clave) const
{
    const QDate f = Fecha(c, clave);
    if (ClaseDe(c) != Clase::Texto) return LeeFechaHora(Valor(c));
    const QByteArrayView t = l_.Bytes(c);
    if (!f.isValid() || !Ascii(t, std::min<qsizetype>(t.size(), 19))) return LeeFechaHora(Valor(c));
    QTime h(0, 0);
    if (t.size() >= 19 && t[13] == ':') h = QTime(Digitos(t, 11, 2), Digitos(t, 14, 2), Digitos(t, 17, 2));
    return QDateTime(f, h, Qt::UTC);
}

// A text as NuloATexto gives it (trimmed), one copy of each.
template <typename F>
QString LectorFilaDe<F>::Texto(int c)
{
    if (ClaseDe(c) != Clase::Texto) return NuloATexto(Valor(c));
    const QByteArrayView b = l_.Bytes(c);
    auto& vistos = textos_.textos_;
    const auto it = vistos.constFind(QByteArray::fromRawData(b.data(), b.size()));
    if (it != vistos.constEnd()) return *it;
    // The key first: the driver's decoding below may change the bytes the engine holds.
    const QByteArray clave = b.toByteArray();
    return *vistos.insert(clave, Decodifica(c, b));
}

// A text's bytes as the driver decodes them, trimmed as NuloATexto trims.
template <typename F>
QString LectorFilaDe<F>::Decodifica(int c, QByteArrayView b) const
{
    return (Ascii(b, b.size()) ? QString::fromLatin1(b) : l_.Texto(c)).trimmed();
}

// A product's code as NuloATexto gives it, one copy of each; its number in idProducto_.
template <typename F>
QString LectorFilaDe<F>::Producto(int c)
{
    if (ClaseDe(c) != Clase::Texto) {
        const QString t = NuloATexto(Valor(c));
        idProducto_ = textos_.Numera(t);
        return t;
    }
    const QByteArrayView b = l_.Bytes(c);
    auto& vistos = textos_.productos_;
    auto it = vistos.constFind(QByteArray::fromRawData(b.data(), b.size()));
    if (it == vistos.constEnd()) {
        const QByteArray clave = b.toByteArray();
        const QString t = Decodifica(c, b);
        it = vistos.insert(clave, {t, textos_.Numera(t)});
    }
    idProducto_ = it->numero;
    return it->codigo;
}

template class LectorFilaDe<sql::LecturaDirecta>;
template class LectorFilaDe<FilaCruda>;

}  // namespace provexa
