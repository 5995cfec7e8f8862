#include "platform/sql/postgres/resultado_postgres.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>

#include "platform/sql/postgres/lectura_postgres.h"

namespace provexa::sql {
namespace {

quint64 OchoBytes(const char* p)
{
    quint64 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Whether `n` bytes at `a` and `b` are the same, compared eight at a time (the last eight
// overlapping the ones before): most values are a few bytes long, shorter than a call to memcmp
// is worth.
inline bool MismosBytes(const char* a, const char* b, int n)
{
    if (a == b) return true;
    if (n < 8) {
        for (int k = 0; k < n; ++k)
            if (a[k] != b[k]) return false;
        return true;
    }
    for (int k = 0; k < n - 8; k += 8)
        if (OchoBytes(a + k) != OchoBytes(b + k)) return false;
    return OchoBytes(a + n - 8) == OchoBytes(b + n - 8);
}

// A quick mark of a value's text for the table of a column's recent values: its length and
// three stretches of eight bytes (start, middle and end, where a code, a date's day or a
// name's number differ), or every byte of a shorter one.
inline size_t Huella(const char* t, int n)
{
    quint64 h = quint64(n);
    if (n < 8) {
        for (int k = 0; k < n; ++k) h = h * 0x100000001b3ULL ^ uchar(t[k]);
    } else {
        h ^= OchoBytes(t) * 0x9e3779b97f4a7c15ULL;
        h ^= OchoBytes(t + n / 2 - 4) * 0xc2b2ae3d27d4eb4fULL;
        h ^= OchoBytes(t + n - 8) * 0x165667b19e3779f9ULL;
    }
    return size_t(h ^ (h >> 29) ^ (h >> 47));
}

// A mark of the running thread: the address of a variable each thread has its own of, taken
// without a call into the system's thread library (every field read asks which thread reads).
thread_local const char tHilo = 0;
inline const void* MarcaDeHilo() { return &tHilo; }

}  // namespace

ResultadoPostgres::ResultadoPostgres(pg_result* res)
    : res_(res), columnas_(std::make_unique<const ColumnasPostgres>(res)), filas_(PQntuples(res)),
      lector_(MarcaDeHilo())
{
    // A report's rows repeat values that are not next to each other too (a supplier, a product,
    // a price, a day): a large result keeps a table of each column's recent values.
    const size_t n = columnas_->oids.size();
    porColumna_ = filas_ >= kFilasConTabla ? kRecientes : 1;
    if (porColumna_ > 1) recientes_.resize(n * porColumna_);
    ultimos_.resize(n);
    nulos_.reserve(columnas_->metas.size());
    for (const QMetaType& m : columnas_->metas) nulos_.emplace_back(m, nullptr);
}

ResultadoPostgres::~ResultadoPostgres() { PQclear(res_); }

const QStringList& ResultadoPostgres::Columnas() const { return columnas_->nombres; }

QVariant ResultadoPostgres::Valor(int fila, int i) const
{
    QVariant espacio;
    const QVariant& v = ValorEnLugar(fila, i, espacio);
    if (&v == &espacio) return espacio;
    return v;
}

const QVariant& ResultadoPostgres::ValorEnLugar(int fila, int i, QVariant& espacio) const
{
    if (convertidas_.load(std::memory_order_acquire)) return todas_[size_t(fila)][i];
    const char* v = PQgetvalue(res_, fila, i);
    // A value in the text form holds no zero byte: one that starts with it is empty, or a Null
    // (the only value that may be mistaken for an empty text), and only a longer one's length is
    // asked for.
    int n = 0;
    if (v[0] == '\0') {
        if (PQgetisnull(res_, fila, i)) return nulos_[size_t(i)];
    } else {
        n = PQgetlength(res_, fila, i);
    }
    if (MarcaDeHilo() != lector_) {
        espacio = ValorDeTextoPostgres(v, n, i, *columnas_);
        return espacio;
    }
    // The same text gives the same value: the column's last value or one of its recent ones is
    // taken again, its string shared, rather than parsed and built anew. A report reads every
    // field, and each copy of a text's value is a call and a count kept across threads: the
    // value is handed out where it is kept, and copied at most once, by Valor.
    Ultimo& ultimo = ultimos_[size_t(i)];
    // Each text compared is the latest one seen (a run's first row is long out of the cache).
    if (ultimo.texto && ultimo.largo == n && MismosBytes(ultimo.texto, v, n)) {
        ultimo.texto = v;
        return porColumna_ > 1 ? recientes_[ultimo.entrada].valor : ultimo.valor;
    }
    return ValorNuevo(ultimo, v, n, i);
}

const QVariant& ResultadoPostgres::ValorNuevo(Ultimo& ultimo, const char* v, int n, int i) const
{
    ultimo.texto = v;
    ultimo.largo = n;
    if (porColumna_ == 1) {
        ultimo.valor = ValorDeTextoPostgres(v, n, i, *columnas_);
        return ultimo.valor;
    }
    ultimo.entrada = size_t(i) * porColumna_ + (Huella(v, n) & (porColumna_ - 1));
    Anterior& a = recientes_[ultimo.entrada];
    if (!(a.texto && a.largo == n && MismosBytes(a.texto, v, n))) {
        a.valor = ValorDeTextoPostgres(v, n, i, *columnas_);
        a.largo = n;
    }
    a.texto = v;
    return a.valor;
}

const std::vector<QVariantList>& ResultadoPostgres::Todas() const
{
    std::call_once(unaVez_, [this] {
        const int n = int(columnas_->oids.size());
        std::vector<QVariantList> todas(static_cast<size_t>(filas_));
        // Rows [desde, hasta), each value's text in the row before kept (none for Null): the same
        // text gives the same value, taken again.
        const auto convierte = [&](int desde, int hasta) {
            std::vector<QByteArrayView> antes(static_cast<size_t>(n));
            const QVariantList* previa = nullptr;
            for (int f = desde; f < hasta; ++f) {
                QVariantList& fila = todas[size_t(f)];
                fila.reserve(n);
                for (int i = 0; i < n; ++i) {
                    QByteArrayView& antes_i = antes[size_t(i)];
                    if (PQgetisnull(res_, f, i)) {
                        antes_i = {};
                        fila.append(QVariant(columnas_->metas[size_t(i)], nullptr));
                        continue;
                    }
                    const QByteArrayView texto(PQgetvalue(res_, f, i), PQgetlength(res_, f, i));
                    if (previa && antes_i.data() && antes_i == texto) fila.append((*previa)[i]);
                    else fila.append(ValorDeTextoPostgres(texto.data(), int(texto.size()), i, *columnas_,
                                                          previa ? &(*previa)[i] : nullptr));
                    antes_i = texto;
                }
                previa = &fila;
            }
        };
        // A large result is converted in parts at once, on as many threads as the machine offers
        // up to four: its rows are independent. A part's failure (memory, say) is kept and thrown
        // again here once every part has ended, as a failure on this thread would be: no thread
        // may end the program, nor be left writing while this one unwinds. A thread the system
        // refuses leaves its part to this one.
        constexpr int kFilasPorParte = 20000;
        const int partes =
            std::clamp(std::min(filas_ / kFilasPorParte, int(std::thread::hardware_concurrency())), 1, 4);
        std::vector<std::exception_ptr> fallas(static_cast<size_t>(partes));
        const auto parte = [&](int p) {
            try {
                convierte(int(qint64(filas_) * p / partes), int(qint64(filas_) * (p + 1) / partes));
            } catch (...) {
                fallas[size_t(p)] = std::current_exception();
            }
        };
        std::vector<std::thread> otras;
        otras.reserve(size_t(partes));
        std::vector<int> propias{0};
        propias.reserve(size_t(partes));
        for (int p = 1; p < partes; ++p) {
            try {
                otras.emplace_back(parte, p);
            } catch (...) {
                propias.push_back(p);
            }
        }
        for (const int p : propias) parte(p);
        for (std::thread& t : otras) t.join();
        for (const std::exception_ptr& falla : fallas)
            if (falla) std::rethrow_exception(falla);
        todas_ = std::move(todas);
        convertidas_.store(true, std::memory_order_release);
    });
    return todas_;
}

}  // namespace provexa::sql
