#include "inventory/kardex/escritor_kardex.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/moneda_bd.h"
#include "platform/sql/capacidades.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/filas_memoria.h"
#include "platform/sql/lectura_directa.h"
#include "platform/sql/sentencia_repetida.h"

namespace provexa {
namespace {

const QStringList kColumnasKardex{
    QStringLiteral("EMP_Clave"),       QStringLiteral("PRD_Codigo"),      QStringLiteral("ALM_Clave"),
    QStringLiteral("KAR_Fecha"),       QStringLiteral("KAR_Consecutivo"), QStringLiteral("KAR_ForClave"),
    QStringLiteral("KAR_Folio"),       QStringLiteral("KAR_Tipo"),        QStringLiteral("TES_Clave"),
    QStringLiteral("TOD_Clave"),       QStringLiteral("KAR_Observacion"), QStringLiteral("KAR_Cantidad"),
    QStringLiteral("KAR_Importe"),     QStringLiteral("KAR_Costo"),       QStringLiteral("KAR_Existencia"),
    QStringLiteral("KAR_VendidoOCompradoA"), QStringLiteral("KAR_FechaProcesada"),
    QStringLiteral("KAR_ConsecutivoAlmacenes"), QStringLiteral("KAR_ExistenciaAlmacenes"),
    QStringLiteral("KAR_CostoAlmacenes"), QStringLiteral("KAR_ImporteAlmacenes"),
};
constexpr int kColumnasLlave = 5;  // the first five: EMP_Clave ... KAR_Consecutivo
// Rows a statement on SQLite: enough for the engine's cursors to stay where the last row went
// over a product's history, few enough to hold.
constexpr size_t kFilasSentencia = 1000;
// Fewer rows than this go row by row, each through a one-row statement the connection keeps:
// a posting's few rows were measured to cost less so than through the statement that reads them
// from memory.
constexpr size_t kFilasSueltas = 100;
// The columns a replacement compares: all but the number's.
bool Comparada(int i) { return i >= kColumnasLlave || i == 3; }

// A row whose number is taken already replaces the row there, and only when something in it
// differs: a rebuild that finds most rows as they were writes almost nothing.
QString Reemplazo()
{
    QStringList asigna, difiere;
    for (int i = 0; i < kColumnasKardex.size(); ++i) {
        if (!Comparada(i)) continue;
        const QString& c = kColumnasKardex[i];
        asigna << c + QStringLiteral(" = excluded.") + c;
        difiere << QStringLiteral("INV_Kardex.") + c + QStringLiteral(" IS DISTINCT FROM excluded.") + c;
    }
    return QStringLiteral(" ON CONFLICT (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Consecutivo) DO UPDATE SET ") +
           asigna.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + difiere.join(QStringLiteral(" OR "));
}

const QString& InsercionKardex()
{
    static const QString r =
        QStringLiteral("INSERT INTO INV_Kardex (") + kColumnasKardex.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
    return r;
}

// What the rows of a batch go between. On the server the rows open a WITH that the insert
// reads: such a statement runs as a read does, its rows bound as arrays of a statement kept
// prepared, not spliced into its text by Qt's driver for the server to parse at every batch.
QString AntesLote(sql::Motor motor)
{
    return sql::CadaSentenciaEsUnViaje(motor) ? QStringLiteral("WITH v AS (VALUES ") : InsercionKardex();
}
QString DespuesLote(sql::Motor motor, bool reemplaza)
{
    QString r;
    if (sql::CadaSentenciaEsUnViaje(motor)) {
        QStringList columnas;
        for (qsizetype i = 1; i <= kColumnasKardex.size(); ++i) columnas << QStringLiteral("column") + QString::number(i);
        r = QStringLiteral(") INSERT INTO INV_Kardex (") + kColumnasKardex.join(QStringLiteral(", ")) +
            QStringLiteral(") SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM v");
    }
    return reemplaza ? r + Reemplazo() : r;
}

// The statement that reads the pending rows from memory, built once for each kind (a writer is
// made for every posting). An upsert after an INSERT ... SELECT needs the WHERE it has.
const QString& InsercionMemoria(bool reemplaza)
{
    static const std::array<QString, 2> r = [] {
        QStringList columnas;
        for (qsizetype i = 0; i < kColumnasKardex.size(); ++i) columnas << QStringLiteral("c") + QString::number(i);
        const QString insercion = QStringLiteral("INSERT INTO INV_Kardex (") + kColumnasKardex.join(QStringLiteral(", ")) +
                                  QStringLiteral(") SELECT ") + columnas.join(QStringLiteral(", ")) +
                                  QStringLiteral(" FROM filas_memoria WHERE origen = ?");
        return std::array<QString, 2>{insercion, insercion + Reemplazo()};
    }();
    return r[reemplaza ? 1 : 0];
}

std::vector<TipoValor> TiposKardex()
{
    return {TipoValor::Entero, TipoValor::Texto,   TipoValor::Entero,  TipoValor::Fecha,   TipoValor::Entero,
            TipoValor::Entero, TipoValor::Entero,  TipoValor::Entero,  TipoValor::Entero,  TipoValor::Entero,
            TipoValor::Texto,  TipoValor::Decimal, TipoValor::Decimal, TipoValor::Decimal, TipoValor::Decimal,
            TipoValor::Texto,  TipoValor::Fecha,   TipoValor::Entero,  TipoValor::Decimal, TipoValor::Decimal,
            TipoValor::Decimal};
}

// Whether the stored text in column `i` of `g` is `v` as it is bound: ASCII byte for byte
// first (dates, codes and most observations), which settles nearly every comparison in one
// pass; anything else as LecturaDirecta compares it.
bool TextoGuardadoIgual(const sql::LecturaDirecta& g, int i, const QString& v)
{
    if (v.isNull() || g.ClaseDe(i) != sql::LecturaDirecta::Clase::Texto) return g.IgualTexto(i, v);
    const QStringView t = sql::ClaveBD(QStringView(v));
    const QByteArrayView b = g.Bytes(i);
    if (b.size() != t.size()) return g.IgualTexto(i, v);
    for (qsizetype k = 0; k < t.size(); ++k) {
        const char16_t c = t[k].unicode();
        if (c >= 0x80) return g.IgualTexto(i, v);
        // An ASCII character stands for itself in UTF-8: a different byte here is a different text.
        if (uchar(b[k]) != c) return false;
    }
    return true;
}

}  // namespace

EscritorKardex::EscritorKardex(sql::Conexion& con, int empresa, bool reemplaza, const QDate& desde, bool compara)
    : con_(con), empresa_(empresa), motor_(con.motor()), desde_(desde),
      lote_(con, AntesLote(con.motor()), TiposKardex(), DespuesLote(con.motor(), reemplaza), 150)
{
    if (motor_ == sql::Motor::SQLite) {
        sqlVarias_ = InsercionMemoria(reemplaza);
        pendientes_.reserve(kFilasSentencia);
    }
    if (!reemplaza) return;
    if (motor_ != sql::Motor::SQLite && !compara) return;
    compara_ = true;
    if (motor_ != sql::Motor::SQLite) {
        // Over the whole history, a warehouse with no stored row at all takes its rows as
        // plain inserts: nothing there can clash with them.
        if (!desde_.isValid()) nuevas_ = std::make_unique<LoteFilas>(con, InsercionKardex(), TiposKardex(), QString(), 150);
        return;
    }
    QStringList comparadas;
    for (int i = 0; i < kColumnasKardex.size(); ++i)
        if (Comparada(i)) comparadas << kColumnasKardex[i];
    guardadas_ = std::make_unique<sql::LecturaDirecta>(
        con, QStringLiteral("SELECT KAR_Consecutivo, ") + comparadas.join(QStringLiteral(", ")) +
                 QStringLiteral(" FROM INV_Kardex WHERE EMP_Clave = ? AND PRD_Codigo = ? AND ALM_Clave = ? "
                                "AND KAR_Consecutivo >= ? ORDER BY KAR_Consecutivo"));
    if (guardadas_->Valida()) return;
    guardadas_.reset();  // every row goes to the replacing statement
    compara_ = false;
}

EscritorKardex::~EscritorKardex() = default;

EscritorKardex::Calculo::Calculo() : nulo_(Nuevo(QString())) {}

const sql::TextoFijo* EscritorKardex::Calculo::Nuevo(const QString& t)
{
    fijos_.emplace_back(t);
    return &fijos_.back();
}

const sql::TextoFijo* EscritorKardex::Calculo::Fijo(const QString& t, const sql::TextoFijo*& ultimo)
{
    // A null text is Null, where an empty one is a text: a look-up by text would take one for the other.
    if (t.isNull()) return nulo_;
    // The rows of a product, and the lines of a document, carry the same copy of the text.
    if (ultimo && ultimo->Texto().constData() == t.constData() && ultimo->Texto().size() == t.size()) return ultimo;
    auto it = porTexto_.constFind(t);
    if (it == porTexto_.constEnd()) it = porTexto_.insert(t, Nuevo(t));
    return ultimo = *it;
}

EscritorKardex::FilaKardex EscritorKardex::Calculo::Calcula(const KardexCalculado& k)
{
    const MovimientoLeido& m = *k.origen;
    auto fecha = fechas_.constFind(m.fecha.toJulianDay());
    if (fecha == fechas_.constEnd()) fecha = fechas_.insert(m.fecha.toJulianDay(), Nuevo(TextoFecha(m.fecha)));
    const sql::TextoFijo* momento = nulo_;
    if (m.fechaProcesada.isValid()) {
        // By the date and time the text shows, whatever zone the moment carries.
        const qint64 clave = m.fechaProcesada.date().toJulianDay() * 86400000 + m.fechaProcesada.time().msecsSinceStartOfDay();
        auto t = momentos_.constFind(clave);
        if (t == momentos_.constEnd()) t = momentos_.insert(clave, Nuevo(TextoFechaHora(m.fechaProcesada)));
        momento = *t;
    }
    return {Fijo(m.producto, ultimoProducto_), m.almacen, k.consecutivo, m.forClave, m.folio, m.mov.tipo, m.tesClave,
            m.todClave, k.secuencia, *fecha, Fijo(m.observacion, ultimaObservacion_),
            Fijo(m.vendidoA, ultimoVendido_), momento, k.cantidad, k.importe, k.costo, k.existencia, k.almacenes};
}

// Column `columna` of kColumnasKardex of a row, handed to `s` by its kind: every way a row is
// written (a variant each, a batch, the rows in memory) reads the columns from here.
template <typename Salida>
void ColumnaKardex(const EscritorKardex::FilaKardex& f, int empresa, int columna, Salida& s)
{
    switch (columna) {
    case 0: return s.Entero(empresa);
    case 1: return s.Texto(*f.producto);
    case 2: return s.Entero(f.almacen);
    case 3: return s.Texto(*f.fecha);
    case 4: return s.Entero(f.consecutivo);
    case 5: return s.Entero(f.forClave);
    case 6: return s.Entero(f.folio);
    case 7: return s.Entero(f.tipo);
    case 8: return s.Entero(f.tesClave);
    case 9: return s.Entero(f.todClave);
    case 10: return s.Texto(*f.observacion);
    case 11: return s.Importe(f.cantidad);
    case 12: return s.Importe(f.importe);
    case 13: return s.Importe(f.costo);
    case 14: return s.Importe(f.existencia);
    case 15: return s.Texto(*f.vendidoA);
    case 16: return f.momento->Texto().isNull() ? s.Nulo() : s.Texto(*f.momento);
    case 17: return s.Entero(f.secuencia);
    case 18: return s.Importe(f.almacenes.existencia);
    case 19: return s.Importe(f.almacenes.costo);
    default: return s.Importe(f.almacenes.importe);
    }
}

// The value the statement takes for each column of kColumnasKardex.
QVariant EscritorKardex::Valor(const FilaKardex& f, int columna) const
{
    struct Variante {
        sql::Motor motor;
        QVariant v;
        void Entero(int x) { v = x; }
        void Texto(const sql::TextoFijo& x) { v = x.Texto(); }
        void Importe(Moneda m) { v = ValorMoneda(m, motor); }
        void Nulo() { v = QVariant(); }
    } s{motor_, {}};
    ColumnaKardex(f, empresa_, columna, s);
    return s.v;
}

QVariantList EscritorKardex::Fila(const FilaKardex& f) const
{
    QVariantList r;
    r.reserve(kColumnasKardex.size());
    for (int i = 0; i < kColumnasKardex.size(); ++i) r << Valor(f, i);
    return r;
}

bool EscritorKardex::AgregaA(LoteFilas& lote, const FilaKardex& f) const
{
    // The same values Valor() gives, without a list and, on the server, a text of each amount:
    // a posting among later movements writes thousands of rows, and those cost more than the
    // rows' fold.
    struct AlLote {
        LoteFilas& lote;
        void Entero(int x) { lote.Valor(x); }
        void Texto(const sql::TextoFijo& x) { lote.Valor(x.Texto()); }
        void Importe(Moneda m) { lote.Importe(m.Diezmilesimos()); }
        void Nulo() { lote.Valor(QVariant()); }
    } s{lote};
    for (int i = 0; i < kColumnasKardex.size(); ++i) ColumnaKardex(f, empresa_, i, s);
    return lote.FinFila();
}

bool EscritorKardex::Escribe(FilaKardex f)
{
    if (sqlVarias_.isEmpty()) return AgregaA(lote_, f);
    pendientes_.push_back(std::move(f));
    return pendientes_.size() < kFilasSentencia || EjecutaVarias();
}

// The pending rows as the statement reads them, each column as Valor() gives it (amounts as
// the doubles SQLite keeps).
class EscritorKardex::Pendientes : public sql::OrigenFilas {
public:
    explicit Pendientes(const EscritorKardex& e) : e_(e) {}
    size_t Filas() const override { return e_.pendientes_.size(); }
    void Columna(size_t fila, int columna, sql::ValorFila& v) const override
    {
        struct AlMotor {
            sql::ValorFila& v;
            void Entero(int x) { v.Entero(x); }
            // The row's text where it lies: its Calculo outlives the statement.
            void Texto(const sql::TextoFijo& x) { v.Texto(x); }
            void Importe(Moneda m) { v.Real(m.ADoble()); }
            void Nulo() { v.Nulo(); }
        } s{v};
        if (columna < kColumnasKardex.size()) ColumnaKardex(e_.pendientes_[fila], e_.empresa_, columna, s);
        else v.Nulo();
    }

private:
    const EscritorKardex& e_;
};

// Writes the pending rows in one statement that reads them where they are.
bool EscritorKardex::EjecutaVarias()
{
    if (pendientes_.size() < kFilasSueltas) {
        for (const FilaKardex& f : pendientes_)
            if (!lote_.Agrega(Fila(f))) return false;
        pendientes_.clear();
        return true;
    }
    // Prepared when rows first wait: a writer that writes none never needs it.
    if (!varias_) varias_ = std::make_unique<sql::SentenciaRepetida>(con_, sqlVarias_);
    const Pendientes filas(*this);
    bool ok = varias_->Directa() && varias_->Posiciones() == 1 && varias_->VinculaFilas(1, filas) &&
              varias_->EjecutaVinculados() >= 0;
    if (!ok) {
        // Row by row through the batch, which records the engine's error on the connection (and
        // condemns the transaction) as every failed statement does.
        ok = true;
        for (size_t i = 0; ok && i < pendientes_.size(); ++i) ok = lote_.Agrega(Fila(pendientes_[i]));
    }
    pendientes_.clear();
    return ok;
}

bool EscritorKardex::Agrega(FilaKardex f)
{
    if (!compara_) return Escribe(std::move(f));
    const auto otro = [&] {
        const sql::TextoFijo* p = producto_.front().producto;
        return p != f.producto && p->Texto() != f.producto->Texto();
    };
    if (!producto_.empty() && otro() && !EscribeProducto()) return false;
    producto_.push_back(std::move(f));
    return true;
}

bool EscritorKardex::Termina()
{
    return EscribeProducto() && EjecutaVarias() && lote_.Termina() && (!nuevas_ || nuevas_->Termina());
}

// The product's rows in the order of the kardex's number: a row found as it is stays; the
// others are written.
bool EscritorKardex::EscribeProducto()
{
    if (producto_.empty()) return true;
    std::vector<Numero> numeros;
    numeros.reserve(producto_.size());
    for (size_t i = 0; i < producto_.size(); ++i)
        numeros.push_back({producto_[i].almacen, producto_[i].consecutivo, i});
    std::sort(numeros.begin(), numeros.end());
    std::vector<bool> igual(producto_.size(), false), nueva(producto_.size(), false);
    if (!(guardadas_ ? IgualesGuardadas(numeros, igual) : IgualesHuellas(numeros, igual, nueva))) return false;
    for (const Numero& n : numeros) {
        if (igual[n.fila]) continue;
        // Each row is written once: what Escribe takes may leave the product's rows.
        if (!(nueva[n.fila] ? AgregaA(*nuevas_, producto_[n.fila]) : Escribe(std::move(producto_[n.fila]))))
            return false;
    }
    producto_.clear();
    return true;
}

// Beside the rows stored for the product in the same order, each warehouse's from the first
// number written there: a run from a date reads back the rows it may replace, not the
// product's whole history (the reading is over before they are written).
bool EscritorKardex::IgualesGuardadas(const std::vector<Numero>& numeros, std::vector<bool>& igual)
{
    for (size_t desde = 0, hasta = 0; desde < numeros.size(); desde = hasta) {
        hasta = desde;
        while (hasta < numeros.size() && numeros[hasta].almacen == numeros[desde].almacen) ++hasta;
        if (!guardadas_->Ejecuta(
                {empresa_, producto_.front().producto->Texto(), numeros[desde].almacen, numeros[desde].consecutivo}))
            return false;
        size_t j = desde;
        while (j < hasta && guardadas_->Siguiente()) {
            if (guardadas_->ClaseDe(0) != sql::LecturaDirecta::Clase::Entero) continue;
            const qint64 guardado = guardadas_->Entero(0);
            while (j < hasta && numeros[j].consecutivo < guardado) ++j;
            if (j == hasta || numeros[j].consecutivo != guardado) continue;
            igual[numeros[j].fila] = Guardada(producto_[numeros[j].fila]);
            ++j;
        }
        if (guardadas_->Fallo()) return false;
        guardadas_->Termina();
    }
    return true;
}

// Whether the row read by `guardadas_` holds what `f` would write: each column compared as
// Valor() binds it (amounts as the doubles SQLite keeps), without a variant for each value.
bool EscritorKardex::Guardada(const FilaKardex& f) const
{
    const sql::LecturaDirecta& g = *guardadas_;
    return TextoGuardadoIgual(g, 1, f.fecha->Texto()) && g.IgualEntero(2, f.forClave) && g.IgualEntero(3, f.folio) &&
           g.IgualEntero(4, f.tipo) && g.IgualEntero(5, f.tesClave) && g.IgualEntero(6, f.todClave) &&
           TextoGuardadoIgual(g, 7, f.observacion->Texto()) && g.IgualReal(8, f.cantidad.ADoble()) &&
           g.IgualReal(9, f.importe.ADoble()) && g.IgualReal(10, f.costo.ADoble()) &&
           g.IgualReal(11, f.existencia.ADoble()) && TextoGuardadoIgual(g, 12, f.vendidoA->Texto()) &&
           TextoGuardadoIgual(g, 13, f.momento->Texto()) && g.IgualEntero(14, f.secuencia) &&
           g.IgualReal(15, f.almacenes.existencia.ADoble()) && g.IgualReal(16, f.almacenes.costo.ADoble()) &&
           g.IgualReal(17, f.almacenes.importe.ADoble());
}

// A warehouse's rows stay whole when they add up to the digest of the stored ones.
// A warehouse with no stored row goes to `nuevas_` when there is one.
bool EscritorKardex::IgualesHuellas(const std::vector<Numero>& numeros, std::vector<bool>& igual,
                                    std::vector<bool>& nueva)
{
    if (!huellas_ && !(huellas_ = LeeHuellasKardex(con_, empresa_, desde_, kColumnasKardex))) return false;
    const QString& producto = producto_.front().producto->Texto();
    for (size_t desde = 0, hasta = 0; desde < numeros.size(); desde = hasta) {
        hasta = desde;
        while (hasta < numeros.size() && numeros[hasta].almacen == numeros[desde].almacen) ++hasta;
        const auto guardada = huellas_->constFind({producto, int(numeros[desde].almacen)});
        if (guardada == huellas_->constEnd() && nuevas_)
            for (size_t i = desde; i < hasta; ++i) nueva[numeros[i].fila] = true;
        if (guardada == huellas_->constEnd() || guardada->filas != qint64(hasta - desde)) continue;
        for (size_t i = desde; i < hasta; ++i) calculo_.Agrega(Fila(producto_[numeros[i].fila]));
        if (calculo_.Termina() == *guardada)
            for (size_t i = desde; i < hasta; ++i) igual[numeros[i].fila] = true;
    }
    return true;
}

}  // namespace provexa
