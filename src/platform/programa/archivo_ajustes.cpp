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

// The lines of the file with the end each has: LF, CR LF or a lone CR, as editors of every
// system save them. A file that ends with a line end has nothing after it.
QList<RenglonAjustes> RenglonesDeAjustes(const QByteArray& texto)
{
    QList<RenglonAjustes> r;
    for (qsizetype inicio = 0; inicio < texto.size();) {
        qsizetype fin = inicio;
        while (fin < texto.size() && texto[fin] != '\n' && texto[fin] != '\r') ++fin;
        RenglonAjustes renglon;
        renglon.bytes = texto.mid(inicio, fin - inicio);
        if (fin < texto.size())
            renglon.fin = texto[fin] == '\r' && fin + 1 < texto.size() && texto[fin + 1] == '\n' ? QByteArray("\r\n")
                                                                                              : QByteArray(1, texto[fin]);
        inicio = fin + renglon.fin.size();
        r.append(renglon);
    }
    return r;
}

}  // namespace

LecturaAjustes LeeTextoAjustes(const QByteArray& texto)
{
    static const QRegularExpression nombreClave(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    LecturaAjustes r;
    QString seccion;               // with its "/", empty for General
    bool seccionIlegible = false;  // the keys below a header that did not read belong nowhere
    QMap<QString, int> vistas;
    r.renglones = RenglonesDeAjustes(texto);
    for (qsizetype i = 0; i < r.renglones.size(); ++i) {
        RenglonAjustes& actual = r.renglones[i];
        const int numero = int(i + 1);
        QByteArray bytes = actual.bytes;
        if (i == 0 && bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.mid(3);
        const auto nombra = [&](const QString& motivo) { r.lineas.append({numero, motivo}); };
        actual.seccion = seccion;
        actual.enSeccion = !seccionIlegible;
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
                actual.enSeccion = false;
                continue;
            }
            seccionIlegible = false;
            seccion = nombre.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 ? QString() : nombre + QLatin1Char('/');
            actual.clase = RenglonAjustes::Clase::Seccion;
            actual.seccion = seccion;
            actual.enSeccion = true;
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
        actual.clase = RenglonAjustes::Clase::Valor;
        actual.clave = clave;
        if (seccionIlegible) continue;
        const QString nombre = seccion + clave;
        if (const auto antes = vistas.constFind(nombre); antes != vistas.constEnd()) {
            nombra(QStringLiteral("repite la clave %1 de la línea %2, cuyo valor queda").arg(clave).arg(*antes));
            continue;
        }
        actual.tomado = true;
        vistas.insert(nombre, numero);
        r.valores.insert(nombre, valor);
    }
    return r;
}

}  // namespace provexa
