#include "core/texto_ansi.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace provexa {
namespace {

const char* const kCodigo = "windows-1252";

}  // namespace

QString DecodificaAnsi(const QByteArray& bytes)
{
    QStringDecoder d(kCodigo);
    if (!d.isValid()) return QString::fromLatin1(bytes);
    return d.decode(bytes);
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
