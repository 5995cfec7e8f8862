#pragma once
// Database errors as the rest of the program sees them: one set of native numbers for both
// engines (0 lost connection, 6 server unreachable, 547 reference conflict, 2627 duplicate key,
// 50998 raised by a procedure ...) and a run-time error number (the provider's HRESULT), both
// derived in one table from SQLite extended result codes and PostgreSQL SQLSTATEs.

#include <QList>
#include <QString>

class QSqlError;

namespace provexa::sql {

enum class Motor { SQLite, PostgreSQL };

// One entry of a connection's error list.
struct ErrorBD {
    long nativo = 0;
    QString descripcion;
    QString codigoMotor;  // SQLite result code or PostgreSQL SQLSTATE, for the log
};

// Run-time error numbers the error handler knows.
namespace hresult {
constexpr long kErroresEnComando = -2147217900;      // 0x80040E14
constexpr long kViolacionIntegridad = -2147217873;   // 0x80040E2F
constexpr long kFallaNoEspecificada = -2147467259;   // 0x80004005
constexpr long kObjetoInexistente = -2147217865;     // 0x80040E37
constexpr long kAutenticacionFallida = -2147217843;  // 0x80040E4D
}  // namespace hresult

namespace nativo {
constexpr long kConexionPerdida = 0;
constexpr long kServidorInaccesible = 6;
constexpr long kServidorDesconocido = 17;    // no such host, or the host refused the connection
constexpr long kSintaxis = 102;
constexpr long kColumnaInexistente = 207;
constexpr long kObjetoInexistente = 208;
constexpr long kNuloNoPermitido = 515;
constexpr long kConflictoReferencia = 547;
constexpr long kBloqueoInterbloqueo = 1205;
constexpr long kTiempoBloqueo = 1222;
constexpr long kClaveDuplicada = 2627;
constexpr long kValorNoCabe = 8152;         // a value its column cannot hold (too long, too wide, not valid)
constexpr long kBaseDatosEnUso = 3702;       // the database cannot be dropped or renamed while in use
constexpr long kBaseDatosInexistente = 4060; // the database (or the embedded database file) is not there
constexpr long kUsuariosConectados = 5070;   // other workstations use the database
constexpr long kBaseDatosEnActualizacion = 5071;  // the database takes no connections while another workstation updates it
constexpr long kBaseDatosCerradaPorActualizacion = 5072;  // an update that did not finish left it shut
constexpr long kRecursoAgotado = 1105;      // the disk, the memory or the connections of the database's machine ran out
constexpr long kAccesoDenegado = 18456;
constexpr long kErrorGeneral = 50000;
constexpr long kDocumentoModificado = 50001;  // a save refused: the row changed since it was read
constexpr long kErrorDeProcedimiento = 50998;
}  // namespace nativo

struct ErrorTraducido {
    ErrorBD error;
    long hresult = hresult::kFallaNoEspecificada;
};

// Whether the engine failed because the disk of the database (the workstation's for an embedded
// one, the server's) has no room left.
bool EsDiscoLleno(const ErrorBD& e);

// What the user reads when the database's machine ran out of a resource (`codigo` an SQLSTATE of
// class 53, or SQLite's SQLITE_FULL / SQLITE_NOMEM), in his words: nothing already saved was
// lost, what ran out and who must free it. Empty for any other code.
QString TextoRecursoAgotado(Motor motor, const QString& codigo);

// What the user reads when a whole-database job (a backup, a restore) could not reach the
// server, or the server ran out of a resource meanwhile, from the client program's or library's
// own words; empty when they say neither.
QString TextoFallaServidorMantenimiento(const QString& textoServidor);

// Maps an engine error. `alAbrir` marks a failure to open the connection (server unreachable).
ErrorTraducido TraduceError(Motor motor, const QSqlError& e, bool alAbrir = false);

// The process-wide run-time error (Err()): set by every failing database
// operation, read by the error handler, cleared by callers.
struct ErrorEjecucion {
    long Number = 0;
    QString Description;
    void Clear() { Number = 0; Description.clear(); }
    void Raise(long numero, const QString& descripcion) { Number = numero; Description = descripcion; }
};
ErrorEjecucion& Err();

}  // namespace provexa::sql
