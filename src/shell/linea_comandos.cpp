/*
 * Turns the arguments after the program's name into one OrdenLinea. LeeLineaComandos first scans
 * the whole list for help or version, then walks it from left to right, matching commands against
 * a constant table, stepping over Qt's options and stopping with an Error order at the first
 * argument it cannot place. Finding no command is not an error: the order keeps its default type,
 * Programa. The rest is text for the terminal, and the usage text has to be kept in step with the
 * command table by hand.
 */
#include "shell/linea_comandos.h"

#include <QSet>

namespace provexa {

namespace {

// Qt's own options, which it takes out of the command line itself: those followed by a value,
// and those alone.
const QSet<QString>& OpcionesQtConValor()
{
    // Names are stored without dashes, because LeeLineaComandos strips them before it looks here.
    // The set is built on the first call and shared afterwards.
    static const QSet<QString> o{QStringLiteral("platform"),    QStringLiteral("platformpluginpath"),
                                 QStringLiteral("platformtheme"), QStringLiteral("plugin"),
                                 QStringLiteral("display"),     QStringLiteral("geometry"),
                                 QStringLiteral("style"),       QStringLiteral("stylesheet"),
                                 QStringLiteral("session"),     QStringLiteral("qwindowgeometry"),
                                 QStringLiteral("qwindowtitle"), QStringLiteral("qwindowicon"),
                                 QStringLiteral("name"),        QStringLiteral("title"),
                                 QStringLiteral("qmljsdebugger")};
    return o;
}

const QSet<QString>& OpcionesQtSolas()
{
    static const QSet<QString> o{QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                                 QStringLiteral("dograb"), QStringLiteral("sync")};
    return o;
}

struct Comando {
    const char* nombre;
    OrdenLinea::Tipo tipo;
    // Their sum is the most values the command takes; fewer than obligatorios is an error.
    int obligatorios, opcionales;
    const char* falta;  // what the message names when a value is missing
};

constexpr Comando kComandos[] = {
    {"--clave", OrdenLinea::Tipo::Clave, 1, 1, "el nombre de la contraseña"},
    {"--restablece-clave", OrdenLinea::Tipo::RestableceClave, 1, 1, "el nombre de la contraseña"},
    {"--importa-contable", OrdenLinea::Tipo::ImportaContable, 1, 1, "la carpeta de los archivos CSV"},
    {"--respaldos-programados", OrdenLinea::Tipo::RespaldosProgramados, 1, 0, "la empresa"},
    {"--extrae-respaldo", OrdenLinea::Tipo::ExtraeRespaldo, 2, 0, "el respaldo y el archivo destino"},
};

OrdenLinea Falla(const QString& error)
{
    OrdenLinea o;
    o.tipo = OrdenLinea::Tipo::Error;
    o.error = error;
    return o;
}

// A lone "-" does not count as an option, so a command can take it as a value.
bool EsOpcion(const QString& a) { return a.startsWith(QLatin1Char('-')) && a.size() > 1; }

}  // namespace

OrdenLinea LeeLineaComandos(const QStringList& argumentos)
{
    // Help and version win wherever they stand, even beside mistakes: "--clave --help" gives
    // Ayuda, not a missing value.
    for (const QString& a : argumentos) {
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) return {OrdenLinea::Tipo::Ayuda, {}, {}};
        if (a == QLatin1String("--version") || a == QLatin1String("-v")) return {OrdenLinea::Tipo::Version, {}, {}};
    }
    OrdenLinea orden;
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos[i];
        const Comando* comando = nullptr;
        for (const Comando& c : kComandos)
            if (a == QLatin1String(c.nombre)) comando = &c;
        if (comando) {
            // Programa doubles as "no command seen yet", so a second command is refused even when
            // it repeats the first.
            if (orden.tipo != OrdenLinea::Tipo::Programa)
                return Falla(QStringLiteral("Sólo se puede dar una orden a la vez: %1").arg(a));
            orden.tipo = comando->tipo;
            int tomados = 0;
            // Optional values are taken greedily. "--clave A B C" takes A and B, and C then
            // reaches the outer loop and is refused as unexpected; "--clave A --sync" stops at A
            // because the next argument is an option.
            while (tomados < comando->obligatorios + comando->opcionales && i + 1 < argumentos.size() &&
                   !EsOpcion(argumentos[i + 1])) {
                orden.valores << argumentos[++i];
                ++tomados;
            }
            // The text in falta has letters outside ASCII, hence fromUtf8 and not QLatin1String.
            if (tomados < comando->obligatorios)
                return Falla(QStringLiteral("Falta %1 después de %2").arg(QString::fromUtf8(comando->falta), a));
            continue;
        }
        // Qt accepts its options with one dash or two.
        QString qt = a;
        while (qt.startsWith(QLatin1Char('-'))) qt.remove(0, 1);
        // EsOpcion is tested on the argument as typed, since a bare "platform" would match the set
        // too. The value after the option is skipped unread, even if it starts with a dash.
        if (EsOpcion(a) && OpcionesQtConValor().contains(qt)) {
            if (i + 1 >= argumentos.size()) return Falla(QStringLiteral("Falta el valor de %1").arg(a));
            ++i;
            continue;
        }
        if (EsOpcion(a) && OpcionesQtSolas().contains(qt)) continue;
        return Falla(EsOpcion(a) ? QStringLiteral("Opción desconocida: %1").arg(a)
                                 : QStringLiteral("Argumento inesperado: %1").arg(a));
    }
    return orden;
}

QString TextoUsoPrograma()
{
    return QStringLiteral(
        "Uso: provexa [opción]\n"
        "Sin opciones inicia Provexa.\n"
        "\n"
        "  --clave NOMBRE [EMPRESA]         fija una contraseña de la empresa (la pide a un\n"
        "                                   administrador) o la del selector de empresas\n"
        "  --restablece-clave NOMBRE [EMPRESA]\n"
        "                                   restablece una contraseña olvidada de la empresa\n"
        "  --importa-contable CARPETA [EMPRESA]\n"
        "                                   carga los datos contables de los archivos CSV de CARPETA\n"
        "  --respaldos-programados EMPRESA  hace el respaldo programado de la empresa cuando toca\n"
        "  --extrae-respaldo RESPALDO DESTINO\n"
        "                                   verifica RESPALDO y escribe en DESTINO la base de datos\n"
        "                                   SQLite (para sqlite3) o el volcado de PostgreSQL (para\n"
        "                                   pg_restore) que contiene\n"
        "  -h, --help                       muestra esta ayuda\n"
        "  -v, --version                    muestra la versión\n");
}

// PROVEXA_VERSION has to be a macro that expands to a string literal, or QStringLiteral does not
// compile.
QString TextoVersionPrograma() { return QStringLiteral("Provexa %1").arg(QStringLiteral(PROVEXA_VERSION)); }

}  // namespace provexa
