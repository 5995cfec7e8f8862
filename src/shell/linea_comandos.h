#pragma once
// The program's command line: which command it names, or that it starts the program. Usage and
// version are told and the program ends, as a desktop program does; an option it does not know,
// or a command without what it needs, is told with the usage and ends with code 2, never
// starting the whole program.

#include <QString>
#include <QStringList>

namespace provexa {

struct OrdenLinea {
    enum class Tipo {
        Programa,
        Ayuda,
        Version,
        Clave,
        RestableceClave,
        ImportaContable,
        RespaldosProgramados,
        ExtraeRespaldo,
        Error
    };
    Tipo tipo = Tipo::Programa;
    QStringList valores;  // the command's own values, in order
    QString error;        // what is wrong (Error)
};

// Reads the arguments after the program's name. The options of Qt itself ("-platform xcb",
// "-style", "-reverse" …) are left to Qt and start the program.
OrdenLinea LeeLineaComandos(const QStringList& argumentos);

// What --help prints.
QString TextoUsoPrograma();
// What --version prints.
QString TextoVersionPrograma();

}  // namespace provexa
