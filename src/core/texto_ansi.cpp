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
    if (!e.isValid()) return texto.toLatin1();
    QByteArray r = e.encode(texto);
    return r;
}

}  // namespace provexa
