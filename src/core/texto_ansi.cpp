#include "core/texto_ansi.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <optional>

namespace provexa {
namespace {

const char* const kCodigo = "windows-1252";

// The code page is Latin-1 but for the 32 codes 0x80 to 0x9F: what the converter makes of each
// of those, taken once; nothing when it makes anything but one character of one.
const std::optional<std::array<char16_t, 32>>& CodigosAnsiAltos()
{
    static const std::optional<std::array<char16_t, 32>> tabla = []() -> std::optional<std::array<char16_t, 32>> {
        std::array<char16_t, 32> t{};
        for (int b = 0x80; b < 0xA0; ++b) {
            QStringDecoder d(kCodigo);
            if (!d.isValid()) return std::nullopt;
            const QString c = d.decode(QByteArray(1, char(b)));
            if (c.size() != 1) return std::nullopt;
            t[size_t(b - 0x80)] = c.front().unicode();
        }
        return t;
    }();
    return tabla;
}

}  // namespace

QString DecodificaAnsi(const QByteArray& bytes)
{
    // Byte by byte through the Latin-1 reading and the 32 codes apart: the same text as the
    // converter gives, several times faster on the files of many megabytes the exchange reads.
    const auto& altos = CodigosAnsiAltos();
    if (!altos) {
        QStringDecoder d(kCodigo);
        if (!d.isValid()) return QString::fromLatin1(bytes);
        return d.decode(bytes);
    }
    QString r = QString::fromLatin1(bytes);
    char16_t* c = reinterpret_cast<char16_t*>(r.data());
    for (qsizetype i = 0, n = r.size(); i < n; ++i)
        if (char16_t(c[i] - 0x80) < 0x20) c[i] = (*altos)[size_t(c[i] - 0x80)];
    return r;
}

LecturaUtf8 LeeComoUtf8(const QByteArray& bytes)
{
    LecturaUtf8 r;
    int linea = 1;
    const qsizetype n = bytes.size();
    const auto continuacion = [&bytes, n](qsizetype i) { return i < n && (uchar(bytes[i]) & 0xC0) == 0x80; };
    for (qsizetype i = 0; i < n; ++i) {
        const uchar b = uchar(bytes[i]);
        if (b == '\n') ++linea;
        if (b < 0x80) continue;
        const int siguen = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 0;
        bool valida = siguen > 0;
        char32_t c = siguen == 1 ? b & 0x1F : siguen == 2 ? b & 0x0F : b & 0x07;
        for (int k = 1; valida && k <= siguen; ++k) {
            valida = continuacion(i + k);
            if (valida) c = (c << 6) | (uchar(bytes[i + k]) & 0x3F);
        }
        // Overlong forms, surrogates and codes past Unicode are not UTF-8.
        valida = valida && !(siguen == 2 && c < 0x800) && !(siguen == 3 && (c < 0x10000 || c > 0x10FFFF)) &&
                 !(c >= 0xD800 && c <= 0xDFFF);
        if (!valida) {
            if (r.lineaInvalida == 0) r.lineaInvalida = linea;
            continue;
        }
        const bool propia = c == 0xFFFD ? false
                            : siguen > 1   ? true
                                           : (c >= 0xA0 && c <= 0x17F) || (c >= 0x300 && c <= 0x30F);
        if (!propia) r.parejasDudosas = true;
        else if (r.lineaPropia == 0) r.lineaPropia = linea;
        i += siguen;
    }
    return r;
}

QString DecodificaUtf8OAnsi(const QByteArray& bytes)
{
    if (!LeeComoUtf8(bytes).EsUtf8()) return DecodificaAnsi(bytes);
    QString texto = QString::fromUtf8(bytes);
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    return texto;
}

namespace {

// Calls `caracter` with each character of `texto` (a surrogate pair as one) and its code in the
// code page (empty when it has none), until it returns false.
template <typename F>
void RecorreAnsi(const QString& texto, F caracter)
{
    QStringEncoder e(kCodigo);
    QStringDecoder d(kCodigo);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const qsizetype n = texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate() ? 2 : 1;
        const QString c = texto.mid(i, n);
        // The converter writes a character the code page lacks as the control character 0x1A,
        // which would come back as an invisible character: only a code that reads back counts.
        QByteArray b = e.encode(c);
        if (b.size() != 1 || d.decode(b) != c) b.clear();
        if (!caracter(c, b)) return;
        i += n - 1;
    }
}

}  // namespace

QByteArray CodificaAnsi(const QString& texto)
{
    if (!QStringEncoder(kCodigo).isValid() || !QStringDecoder(kCodigo).isValid()) return texto.toLatin1();
    QByteArray r;
    r.reserve(texto.size());
    RecorreAnsi(texto, [&](const QString&, const QByteArray& b) {
        r += b.isEmpty() ? QByteArray("?") : b;
        return true;
    });
    return r;
}

QString PrimerCaracterNoAnsi(const QString& texto)
{
    QString fuera;
    RecorreAnsi(texto, [&](const QString& c, const QByteArray& b) {
        if (b.isEmpty()) fuera = c;
        return fuera.isEmpty();
    });
    return fuera;
}

}  // namespace provexa
