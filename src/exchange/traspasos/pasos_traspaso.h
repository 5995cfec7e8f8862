#pragma once
// What the six one-shot loaders share: each run is one transaction; a line that the database
// refuses runs in a savepoint of its own, so the run goes on without it; a lost connection or a
// failed commit ends the run with nothing saved.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "exchange/traspasos/formato_traspaso.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/conexion.h"
#include "platform/sql/transaccion.h"

namespace provexa::traspasos {

// The progress line the window shows while a run goes (the line's key and the count).
using AvanceTraspaso = std::function<void(const QString& texto)>;
// What a window does when a run has ended and been saved, before its closing message (the end
// time it shows).
using FinTraspaso = std::function<void()>;

struct ResultadoTraspaso {
    bool hecho = false;  // the run ended and was saved
    int generados = 0;
    int omitidos = 0;    // ignored (catalogues) or failed (employees, assets, assignments)
    int sinReferencia = 0;  // products whose line or subline the catalogue lacks
    int leidas = -1;        // lines of the file (-1: not known)
    int sinDatos = 0;       // blank, heading or key-0 lines skipped
    // Every data line the run did not load, with why (told in the closing message).
    std::vector<LineaErroneaTraspaso> noCargadas;
    // Rows the company had that a line of the file replaced (the wizard's first line and
    // product, say), each named with its line; and rows it had that the file does not bring
    // and the run removed.
    int reemplazados = 0;
    std::vector<LineaErroneaTraspaso> reemplazos;
    int borrados = 0;
    // Rows the company had that its other rows use and the file does not bring: kept as they
    // were, each named with what uses it.
    QStringList conservados;
};

// The icon of a closing message: a warning when some line was not loaded.
Icono IconoFinTraspaso(const ResultadoTraspaso& r);

enum class FallaLinea {
    Integridad,  // a repeated key or a missing reference: the line is left out
    Otra,        // any other error of the line: shown, the line is left out
    Perdida      // the connection or the transaction is gone: the run ends
};

// What the connection's last failure means for the run.
FallaLinea ClasificaFalla(sql::Conexion& con);

// Runs one line's statements in a savepoint; true when they were all done.
bool EjecutaLinea(sql::Conexion& con, const std::function<bool()>& cuerpo);

// The first error of the connection: its native number and description.
long NativoFalla(const sql::Conexion& con);
QString DescripcionFalla(const sql::Conexion& con);

// Shows the first error of the connection under the title "ERROR", as `prefijo` + number + two
// blanks + description.
void MuestraFallaTraspaso(const sql::Conexion& con, const QString& prefijo);

// Ends the run's transaction: commits, or rolls back and shows why it could not.
bool ConfirmaTraspaso(sql::Transaccion& t);

inline const QString kTituloFinTraspaso = QStringLiteral("FIN");
inline const QString kTituloProcesoTraspaso = QStringLiteral("PROCESO");

}  // namespace provexa::traspasos
