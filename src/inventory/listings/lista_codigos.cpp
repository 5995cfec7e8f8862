/*
 * Cuts the text of a product-list field into codes and separators and joins it again with each
 * code passed through ValidaCodigoSegmentado. The key filter starts the round: a comma, a hyphen
 * or Enter is appended to the text as its last separator before the split. The mask is the
 * session's gSegmentosProducto, so it must be loaded first.
 */
#include "inventory/listings/lista_codigos.h"

#include "core/codigo_segmentado.h"
#include "core/sesion.h"

namespace provexa::listados {

void SeparaListaCodigos(const QString& texto, QStringList& codigos, QStringList& separadores)
{
    codigos.clear();
    separadores.clear();
    QString codigo;
    const auto guarda = [&](const QString& separador) {
        int16_t modo = 0;
        QString c = codigo;
        codigos << (c.trimmed().isEmpty() ? QString() : ValidaCodigoSegmentado(c, modo, gSegmentosProducto));
        separadores << separador;
        codigo.clear();
    };
    for (const QChar ch : texto) {
        if (ch == QLatin1Char(',') || ch == QLatin1Char('-')) guarda(QString(ch));
        else if (ch == QLatin1Char('\r')) guarda(QString());
        else codigo += ch;
    }
    // Only leftover text makes a last code: "1,3" gives two codes, while "1," gives one.
    if (!codigo.isEmpty()) guarda(QString());
}

QString ReformateaListaCodigos(const QString& texto, QChar tecla)
{
    QStringList codigos, separadores;
    SeparaListaCodigos(texto.trimmed() + tecla, codigos, separadores);
    QString r;
    // The first empty code ends the rebuild: "1,,3" closed with Enter keeps only the first code
    // and its comma.
    for (qsizetype i = 0; i < codigos.size() && !codigos[i].isEmpty(); ++i) r += codigos[i] + separadores[i];
    return r;
}

TeclaListaCodigos FiltraTeclaCodigos(const QString& texto, int tecla, bool numericos)
{
    if (texto.trimmed().isEmpty()) return {};
    const QChar ch(tecla);
    const bool letra = (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'));
    if ((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || tecla == 8 || tecla == 27 || tecla == 32) return {};
    if (letra) return {!numericos, std::nullopt};
    if (ch == QLatin1Char(',') || ch == QLatin1Char('-')) return {false, ReformateaListaCodigos(texto, ch)};
    if (tecla == 13) return {true, ReformateaListaCodigos(texto, QLatin1Char('\r'))};
    return {false, std::nullopt};
}

}  // namespace provexa::listados
