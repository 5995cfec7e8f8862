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
    if (!codigo.isEmpty()) guarda(QString());
}

QString ReformateaListaCodigos(const QString& texto, QChar tecla)
{
    QStringList codigos, separadores;
    SeparaListaCodigos(texto.trimmed() + tecla, codigos, separadores);
    QString r;
    for (qsizetype i = 0; i < codigos.size(); ++i) r += codigos[i] + separadores[i];
    return r;
}

}  // namespace provexa::listados
