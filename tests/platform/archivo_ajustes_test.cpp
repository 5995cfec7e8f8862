// The reader of Provexa.conf: comments are what a person expects ("#" and ";" lines, whatever
// they hold), a value is its whole line (commas and all), and a line that cannot be read is
// named and never changes how another line reads: every damage a hand edit can do to one line
// of the shipped file leaves the other keys as they were.

#include <gtest/gtest.h>

#include <QFile>

#include "platform/programa/archivo_ajustes.h"

using namespace provexa;

namespace {

struct CasoLinea {
    const char* linea;
    const char* valor;   // what "General/Clave" reads; nullptr when it reads nothing
    const char* motivo;  // nullptr: the line reads
};

}  // namespace

TEST(ArchivoAjustes, CadaLineaSeLeeSolaONombraPorQueNo)
{
    const CasoLinea casos[] = {
        {"", nullptr, nullptr},
        {"; comentario", nullptr, nullptr},
        // Comments that a lenient INI reader would take for a key swallowing the next lines.
        {"# cambiada el 3/02 por \"Luis = jefe", nullptr, nullptr},
        {"# la ruta era C:\\", nullptr, nullptr},
        {"  ; Clave=\"abierta", nullptr, nullptr},
        {"Clave=\"$argon2id$v=19$m=1,t=2,p=1$abc\"", "$argon2id$v=19$m=1,t=2,p=1$abc", nullptr},
        // Pasted without quotes, commas and all: the whole text, not a list.
        {"Clave=$argon2id$v=19$m=65536,t=2,p=1$abc", "$argon2id$v=19$m=65536,t=2,p=1$abc", nullptr},
        {"  Clave = uno; dos # tres ", "uno; dos # tres", nullptr},
        {"Clave=C:\\", "C:\\", nullptr},
        {"Clave=\"C:\\\\Respaldos\\\"\"", "C:\\Respaldos\"", nullptr},
        {"Clave=\"@@x\"", "@x", nullptr},
        {"Clave=", "", nullptr},
        {"Clave=\"abierta", nullptr, "abre comillas que no se cierran en la misma línea"},
        {"Clave=\"a\" b", nullptr, "tiene texto después de las comillas que cierran el valor"},
        {"Clave \"valor\"", nullptr, "no tiene la forma Clave=Valor (un comentario empieza con \";\" o \"#\")"},
        {"// comentario", nullptr, "no tiene la forma Clave=Valor (un comentario empieza con \";\" o \"#\")"},
        {"=valor", nullptr, "no tiene nombre de clave antes del \"=\""},
        {"Mi Clave=1", nullptr, "el nombre de clave antes del \"=\" tiene blancos u otros signos"},
        {"Clave=Jal\xff\xfe", nullptr, "tiene caracteres que no son texto UTF-8"},
    };
    for (const CasoLinea& c : casos) {
        SCOPED_TRACE(c.linea);
        // Among good lines, with Windows line ends: named by its own number, and the lines around
        // it read as they stand.
        const QByteArray texto = QByteArray("[General]\r\n") + c.linea + "\r\nOtra=1\r\n[Empresas]\r\nUsuarioOmision=SA\r\n";
        const LecturaAjustes r = LeeTextoAjustes(texto);
        EXPECT_EQ(r.valores.value(QStringLiteral("Otra")), QStringLiteral("1"));
        EXPECT_EQ(r.valores.value(QStringLiteral("Empresas/UsuarioOmision")), QStringLiteral("SA"));
        if (c.valor)
            EXPECT_EQ(r.valores.value(QStringLiteral("Clave")), QString::fromUtf8(c.valor));
        else
            EXPECT_FALSE(r.valores.contains(QStringLiteral("Clave")));
        if (!c.motivo) {
            EXPECT_TRUE(r.lineas.isEmpty()) << r.lineas.value(0).motivo.toStdString();
            continue;
        }
        ASSERT_EQ(r.lineas.size(), 1);
        EXPECT_EQ(r.lineas[0].numero, 2);
        EXPECT_EQ(r.lineas[0].motivo, QString::fromUtf8(c.motivo));
    }
}

TEST(ArchivoAjustes, UnaSeccionIlegibleYUnaClaveRepetidaSeNombran)
{
    // The keys under a header that does not read belong to no section: they are left out (the
    // shipped values answer) and the header is named; the next section reads again.
    const LecturaAjustes s = LeeTextoAjustes("[Cifrado\nEmpresas=x\n[Empresas]\nUsuarioOmision=SA\n");
    EXPECT_EQ(s.valores.keys(), QStringList{QStringLiteral("Empresas/UsuarioOmision")});
    ASSERT_EQ(s.lineas.size(), 1);
    EXPECT_EQ(s.lineas[0].numero, 1);
    EXPECT_EQ(s.lineas[0].motivo, QStringLiteral("no es un nombre de sección \"[Seccion]\""));

    const LecturaAjustes r = LeeTextoAjustes("[Empresas]\nUsuarioOmision=SA\n\n[Empresas]\nUsuarioOmision=otro\n");
    EXPECT_EQ(r.valores.value(QStringLiteral("Empresas/UsuarioOmision")), QStringLiteral("SA"));
    ASSERT_EQ(r.lineas.size(), 1);
    EXPECT_EQ(r.lineas[0].numero, 5);
    EXPECT_EQ(r.lineas[0].motivo, QStringLiteral("repite la clave UsuarioOmision de la línea 2, cuyo valor queda"));
}

// Line ends of every system: the shipped file saved with CR, CR LF or a mix of them reads the same
// values, and a line that does not read is named by the number an editor shows.
TEST(ArchivoAjustes, LosFinesDeLineaCrLfYCrLfSeLeenIgual)
{
    QFile f(QStringLiteral(":/db/Provexa.conf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray enviado = f.readAll();
    const LecturaAjustes lf = LeeTextoAjustes(enviado);
    ASSERT_GE(lf.valores.size(), 5);  // the shipped file without cipher keys
    QByteArray mezcla;
    int n = 0;
    for (const QByteArray& l : enviado.split('\n')) mezcla += l + (++n % 3 == 0 ? "\r" : n % 3 == 1 ? "\r\n" : "\n");
    const struct {
        const char* que;
        QByteArray texto;
    } casos[] = {
        {"CR", QByteArray(enviado).replace('\n', '\r')},
        {"CR LF", QByteArray(enviado).replace("\n", "\r\n")},
        {"mezcla", mezcla},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const LecturaAjustes r = LeeTextoAjustes(c.texto);
        EXPECT_EQ(r.valores, lf.valores);
        EXPECT_TRUE(r.lineas.isEmpty()) << r.lineas.value(0).motivo.toStdString();
    }
    const LecturaAjustes roto = LeeTextoAjustes("; uno\r[Empresas]\r\rUsuarioOmision\rOtra=1\r");
    EXPECT_EQ(roto.valores.keys(), QStringList{QStringLiteral("Empresas/Otra")});
    ASSERT_EQ(roto.lineas.size(), 1);
    EXPECT_EQ(roto.lineas[0].numero, 4);
}

// Each key or comment line of the shipped file damaged as a hand edit damages it: commented out
// with "#", a quote or a backslash added, its "=" lost, its quotes dropped, cut in half. No other
// key changes; when the line's own key no longer reads (and it was not commented out), the line
// is named.
TEST(ArchivoAjustes, UnaLineaDanadaNoCambiaNingunaOtraDelArchivoEnviado)
{
    QFile f(QStringLiteral(":/db/Provexa.conf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray enviado = f.readAll();
    const LecturaAjustes intacto = LeeTextoAjustes(enviado);
    EXPECT_TRUE(intacto.lineas.isEmpty());
    ASSERT_GE(intacto.valores.size(), 5);
    const QList<QByteArray> lineas = enviado.split('\n');
    const auto danos = {
        +[](const QByteArray& l) { return "# cambiada por \"Luis = " + l; },
        +[](const QByteArray& l) { return "#" + l + "\\"; },
        +[](const QByteArray& l) { return l + "\""; },
        +[](const QByteArray& l) { return l + "\\"; },
        +[](const QByteArray& l) { return QByteArray(l).replace('=', ' '); },
        +[](const QByteArray& l) { return QByteArray(l).replace("\"", ""); },
        +[](const QByteArray& l) { return "\"" + l; },
        +[](const QByteArray& l) { return l.left(l.size() / 2); },
    };
    int probados = 0;
    for (int i = 0; i < lineas.size(); ++i) {
        if (lineas[i].trimmed().startsWith('[')) continue;
        // The key the line holds, if any.
        const QMap<QString, QString> hasta = LeeTextoAjustes(lineas.mid(0, i + 1).join('\n')).valores;
        const QMap<QString, QString> antes = LeeTextoAjustes(lineas.mid(0, i).join('\n')).valores;
        QString propia;
        for (auto k = hasta.constBegin(); k != hasta.constEnd(); ++k) {
            if (!antes.contains(k.key())) propia = k.key();
        }
        for (const auto& dana : danos) {
            QList<QByteArray> copia = lineas;
            copia[i] = dana(lineas[i]);
            SCOPED_TRACE(QStringLiteral("line %1: %2").arg(i + 1).arg(QString::fromUtf8(copia[i])).toStdString());
            const LecturaAjustes r = LeeTextoAjustes(copia.join('\n'));
            for (auto k = intacto.valores.constBegin(); k != intacto.valores.constEnd(); ++k) {
                if (k.key() == propia) continue;
                EXPECT_EQ(r.valores.value(k.key()), k.value()) << k.key().toStdString();
            }
            // A line commented out is left out on purpose.
            if (!propia.isEmpty() && !r.valores.contains(propia) && !copia[i].trimmed().startsWith('#')) {
                ASSERT_EQ(r.lineas.size(), 1);
                EXPECT_EQ(r.lineas[0].numero, i + 1);
            }
            ++probados;
        }
    }
    EXPECT_GT(probados, 200);
}
