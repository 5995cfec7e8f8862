/*
 * Copies statement rows into flat arrays that stay readable after the statement moves on, then
 * reads them back by row and column. Captura appends one entry per column to valores_, so a row
 * starts at its number times the column count, which is where Pon sets the reader. Texts and
 * binaries share one byte buffer, and a text beyond ASCII also keeps the index of its decoded
 * string.
 */
#include "inventory/kardex/fila_cruda.h"

namespace provexa {

namespace {
using Clase = sql::LecturaDirecta::Clase;

bool Ascii(QByteArrayView b)
{
    for (const char c : b)
        if (uchar(c) >= 0x80) return false;
    return true;
}
}  // namespace

void LoteCrudo::Captura(const sql::LecturaDirecta& l)
{
    directos_.resize(size_t(columnas_));
    l.Valores(directos_.data(), columnas_);
    for (int i = 0; i < columnas_; ++i) {
        const sql::LecturaDirecta::ValorDirecto& d = directos_[size_t(i)];
        Valor v{};
        v.clase = d.clase;
        v.texto = -1;
        switch (v.clase) {
        case Clase::Entero: v.entero = d.entero; break;
        case Clase::Real: v.real = d.real; break;
        case Clase::Nulo: break;
        case Clase::Texto:
        case Clase::Binario:
            // Offsets rather than pointers, since bytes_ may move as it grows; they are 32 bits
            // wide, so a batch has to stay under 4 GiB of bytes.
            v.bytes = {uint32_t(bytes_.size()), uint32_t(d.bytes.size())};
            bytes_.append(d.bytes);
            // The bytes first: the driver's decoding may change the bytes the engine holds.
            if (v.clase == Clase::Texto && !Ascii(d.bytes)) {
                // Decoded once a batch: a document's lines repeat their texts.
                const auto visto = decodificados_.constFind(QByteArray::fromRawData(d.bytes.data(), d.bytes.size()));
                // The lookup borrows the engine's bytes without copying them; the key inserted
                // below is a deep copy because the hash outlives the row.
                if (visto != decodificados_.constEnd()) {
                    v.texto = *visto;
                } else {
                    v.texto = int32_t(textos_.size());
                    decodificados_.insert(d.bytes.toByteArray(), v.texto);
                    textos_.push_back(l.Texto(i));
                }
            }
            break;
        }
        valores_.push_back(v);
    }
}

QByteArrayView FilaCruda::Bytes(int i) const
{
    const LoteCrudo::Valor& v = V(i);
    if (v.clase != Clase::Texto && v.clase != Clase::Binario) return {};
    return QByteArrayView(lote_->bytes_.constData() + v.bytes.desde, qsizetype(v.bytes.largo));
}

QString FilaCruda::Texto(int i) const
{
    const LoteCrudo::Valor& v = V(i);
    // Valor comes back here only for a text, so the two methods cannot call each other endlessly.
    if (v.clase != Clase::Texto) return Valor(i).toString();
    // ASCII reads the same in UTF-8 and UTF-16: as the driver decodes it.
    return v.texto >= 0 ? lote_->textos_[size_t(v.texto)] : QString::fromLatin1(Bytes(i));
}

QVariant FilaCruda::Valor(int i) const
{
    switch (ClaseDe(i)) {
    case Clase::Entero: return qlonglong(Entero(i));
    case Clase::Real: return Real(i);
    case Clase::Nulo: return {};
    case Clase::Binario: return Bytes(i).toByteArray();
    case Clase::Texto: break;
    }
    return Texto(i);
}

}  // namespace provexa
