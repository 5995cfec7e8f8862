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

QByteArray CodificaAnsi(const QString& texto)
{
    QStringEncoder e(kCodigo);
    QStringDecoder d(kCodigo);
    if (!e.isValid() || !d.isValid()) return texto.toLatin1();
    // One character at a time: the converter writes a character the code page lacks as the
    // control character 0x1A, which would come back as an invisible character; it becomes "?".
    QByteArray r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const qsizetype n = texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate() ? 2 : 1;
        const QString c = texto.mid(i, n);
        const QByteArray b = e.encode(c);
        const QString vuelta = d.decode(b);
        r += b.size() == 1 && vuelta == c ? b : QByteArray("?");
        i += n - 1;
    }
    return r;
}

}  // namespace provexa
