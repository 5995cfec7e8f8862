/*
 * Converts between fixed-width text such as "2024-03-05 07:09:00" and Qt date and time values.
 * Reading a date with its time runs one template for UTF-16 and byte text alike: shape first, then
 * digits, then calendar, and only then the per-thread store of converted values. Text that fails a
 * check gives an invalid value. Writing fills a fixed buffer digit by digit and does not use the
 * store.
 */
#include "platform/sql/fecha_hora.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace provexa::sql {
namespace {

int CodigoFecha(QChar c) { return c.unicode(); }
int CodigoFecha(char c) { return uchar(c); }

template <typename T>
int CifraDe(T c)
{
    // Only ASCII 0 to 9 count, so other Unicode digits give -1.
    const int u = CodigoFecha(c);
    return u >= '0' && u <= '9' ? u - '0' : -1;
}

template <typename Texto>
bool FormaFechaHora(const Texto& t)
{
    // The length is tested first, which keeps the indexes after it in range; the digit positions
    // are not looked at here.
    return t.size() == 19 && CodigoFecha(t[4]) == '-' && CodigoFecha(t[7]) == '-' && CodigoFecha(t[10]) == ' ' &&
           CodigoFecha(t[13]) == ':' && CodigoFecha(t[16]) == ':';
}

// The number written in `n` digits from `desde`; -1 when one of them is no digit.
template <typename Texto>
int NumeroEn(const Texto& t, int desde, int n)
{
    int r = 0;
    for (int i = desde; i < desde + n; ++i) {
        const int c = CifraDe(t[i]);
        if (c < 0) return -1;
        r = r * 10 + c;
    }
    return r;
}

// The local date and time of each distinct value already converted on this thread. A change of
// the TZ setting (tests move the workstation to another zone) starts it afresh; its size is
// bounded, as a read of many distinct moments would otherwise keep them all.
struct MemoriaFechas {
    QByteArray zona;
    bool zonaFijada = false;
    std::unordered_map<qint64, QDateTime> valores;
    static constexpr size_t kMaximo = 8192;

    // The reference returned lasts only until the store is next emptied, so the caller copies it
    // at once.
    const QDateTime& Local(qint64 clave, const QDate& f, const QTime& h)
    {
        const char* tz = std::getenv("TZ");
        // The flag tells an unset TZ from one set to an empty text, which the stored bytes alone
        // could not.
        if (zonaFijada != (tz != nullptr) || (tz && std::strcmp(tz, zona.constData()) != 0)) {
            valores.clear();
            zonaFijada = tz != nullptr;
            zona = tz ? QByteArray(tz) : QByteArray();
        }
        const auto it = valores.find(clave);
        if (it != valores.end()) return it->second;
        if (valores.size() >= kMaximo) valores.clear();
        return valores.emplace(clave, QDateTime(f, h)).first->second;
    }
};

template <typename Texto>
QDateTime Convierte(const Texto& t)
{
    if (!FormaFechaHora(t)) return {};
    const int anio = NumeroEn(t, 0, 4), mes = NumeroEn(t, 5, 2), dia = NumeroEn(t, 8, 2);
    const int hora = NumeroEn(t, 11, 2), minuto = NumeroEn(t, 14, 2), segundo = NumeroEn(t, 17, 2);
    if (anio < 0 || mes < 0 || dia < 0 || hora < 0 || minuto < 0 || segundo < 0) return {};
    const QDate f(anio, mes, dia);
    const QTime h(hora, minuto, segundo);
    // Must come before the key is built: month 16 of 2023 would pack to the same number as month 0
    // of 2024.
    if (!f.isValid() || !h.isValid()) return {};
    static thread_local MemoriaFechas memoria;
    // Each multiplier exceeds the largest value of the field added after it (12, 31, 23, 59, 59),
    // so two different moments never share a key.
    const qint64 clave = ((((qint64(anio) * 16 + mes) * 32 + dia) * 32 + hora) * 64 + minuto) * 64 + segundo;
    return memoria.Local(clave, f, h);
}

}  // namespace

QDateTime FechaHoraDeTexto(QStringView texto) { return Convierte(texto); }

QDateTime FechaHoraDeTexto(QByteArrayView texto) { return Convierte(texto); }

QDate FechaDeTexto(QByteArrayView t)
{
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return {};
    const int anio = NumeroEn(t, 0, 4), mes = NumeroEn(t, 5, 2), dia = NumeroEn(t, 8, 2);
    if (anio < 0 || mes < 0 || dia < 0) return {};
    return QDate(anio, mes, dia);
}

// True for "abcd-ef-gh ij:kl:mn" too, since only length and separators are tested.
bool PareceFechaHora(QStringView texto) { return FormaFechaHora(texto); }

bool PareceFechaHora(QByteArrayView texto) { return FormaFechaHora(texto); }

QString TextoFechaHora(const QDate& f, const QTime& h)
{
    // The buffer has four places for the year; an invalid date, whose year reads 0, also leaves
    // here and gives an empty text.
    if (f.year() < 1000 || f.year() > 9999) return QDateTime(f, h).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    char16_t t[19] = {u'0', u'0', u'0', u'0', u'-', u'0', u'0', u'-', u'0', u'0',
                      u' ', u'0', u'0', u':', u'0', u'0', u':', u'0', u'0'};
    const auto pon = [&t](int desde, int n, int valor) {
        // Fills from the right, so short values keep leading zeros: 7 in two places writes '7',
        // then '0'.
        for (int i = desde + n - 1; i >= desde; --i, valor /= 10) t[i] = char16_t(u'0' + valor % 10);
    };
    pon(0, 4, f.year());
    pon(5, 2, f.month());
    pon(8, 2, f.day());
    pon(11, 2, h.hour());
    pon(14, 2, h.minute());
    pon(17, 2, h.second());
    return QString(reinterpret_cast<const QChar*>(t), 19);
}

QString TextoFechaHora(const QDate& fecha) { return TextoFechaHora(fecha, QTime(0, 0)); }

}  // namespace provexa::sql
