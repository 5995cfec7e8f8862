#include "platform/programa/archivo_ajustes.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace provexa {

namespace {

// A quoted value without its quotes and escapes; false when it is not closed where the line
// ends. A leading "@" is doubled by the writer (older versions read "@..." as a typed value).
bool ValorEntreComillas(const QString& t, QString& valor, QString& motivo)
{
    valor.clear();
    for (qsizetype i = 1; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('"')) {
            if (i + 1 != t.size()) {
                motivo = QStringLiteral("tiene texto después de las comillas que cierran el valor");
                return false;
            }
            if (valor.startsWith(QLatin1String("@@"))) valor.remove(0, 1);
            return true;
        }
        if (c == QLatin1Char('\\') && i + 1 < t.size()) {
            const QChar s = t.at(++i);
            valor += s == QLatin1Char('n') ? QChar('\n') : s == QLatin1Char('r') ? QChar('\r') : s == QLatin1Char('t') ? QChar('\t') : s;
            continue;
        }
        valor += c;
    }
    motivo = QStringLiteral("abre comillas que no se cierran en la misma línea");
    return false;
}

}  // namespace

LecturaAjustes LeeTextoAjustes(const QByteArray& texto)
{
    static const QRegularExpression nombreClave(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    LecturaAjustes r;
    QString seccion;               // with its "/", empty for General
    bool seccionIlegible = false;  // the keys below a header that did not read belong nowhere
    QMap<QString, int> vistas;
    const QList<QByteArray> lineas = texto.split('\n');
    for (int i = 0; i < lineas.size(); ++i) {
        QByteArray bytes = lineas[i];
        if (bytes.endsWith('\r')) bytes.chop(1);
        if (i == 0 && bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.mid(3);
        const auto nombra = [&](const QString& motivo) { r.lineas.append({i + 1, motivo}); };
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString t = QString(utf8.decode(bytes)).trimmed();
        if (utf8.hasError()) {
            nombra(QStringLiteral("tiene caracteres que no son texto UTF-8"));
            continue;
        }
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) continue;
        if (t.startsWith(QLatin1Char('['))) {
            const QString nombre = t.endsWith(QLatin1Char(']')) ? t.mid(1, t.size() - 2).trimmed() : QString();
            if (!nombreClave.match(nombre).hasMatch()) {
                nombra(QStringLiteral("no es un nombre de sección \"[Seccion]\""));
                seccionIlegible = true;
                continue;
            }
            seccionIlegible = false;
            seccion = nombre.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 ? QString() : nombre + QLatin1Char('/');
            continue;
        }
        const qsizetype igual = t.indexOf(QLatin1Char('='));
        if (igual < 0) {
            nombra(QStringLiteral("no tiene la forma Clave=Valor (un comentario empieza con \";\" o \"#\")"));
            continue;
        }
        const QString clave = t.left(igual).trimmed();
        if (!nombreClave.match(clave).hasMatch()) {
            // The text is not repeated: it may be part of a password's hash.
            nombra(clave.isEmpty() ? QStringLiteral("no tiene nombre de clave antes del \"=\"")
                                   : QStringLiteral("el nombre de clave antes del \"=\" tiene blancos u otros signos"));
            continue;
        }
        QString valor = t.mid(igual + 1).trimmed();
        if (valor.startsWith(QLatin1Char('"'))) {
            QString motivo, limpio;
            if (!ValorEntreComillas(valor, limpio, motivo)) {
                nombra(motivo);
                continue;
            }
            valor = limpio;
        }
        if (seccionIlegible) continue;
        const QString nombre = seccion + clave;
        if (const auto antes = vistas.constFind(nombre); antes != vistas.constEnd()) {
            nombra(QStringLiteral("repite la clave %1 de la línea %2, cuyo valor queda").arg(clave).arg(*antes));
            continue;
        }
        vistas.insert(nombre, i + 1);
        r.valores.insert(nombre, valor);
    }
    return r;
}

}  // namespace provexa
