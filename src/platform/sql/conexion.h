#pragma once
// A connection to a company (or accounting) database: a SQLite file or a PostgreSQL database.
// Statements take positional "?" values, which are always bound, never spliced into the text.
// A failure leaves the engine's errors, translated, in the connection's error list and in the
// process-wide run-time error (Err()), where the error handler reads it.

#include "platform/sql/errores.h"
#include "platform/sql/recordset.h"

#include <QSqlDatabase>
#include <QVariantList>
#include <functional>
#include <memory>

class QSqlQuery;
struct sqlite3_stmt;

namespace provexa::sql {

struct DatosConexion {
    Motor motor = Motor::SQLite;
    QString archivo;             // SQLite: the database file
    QString servidor;            // PostgreSQL: host
    int puerto = 5432;
    QString base;                // PostgreSQL: database name
    QString usuario;
    QString contrasena;
    QString opciones;            // PostgreSQL: extra connect options ("connect_timeout=5")
    // SQLite: the program owns the file and may set its journal mode. A file another product
    // owns (the accounting database, possibly shared over a network, where WAL does not work)
    // keeps the mode it has.
    bool propia = true;
    // Only read: SQLite opens the file read-only, PostgreSQL makes every transaction of the
    // session read-only, so no statement on it can change that database.
    bool soloLectura = false;

    static DatosConexion SQLite(const QString& archivo);
    // "postgresql://user:password@host:port/base" or libpq "host=... port=... dbname=..." text.
    static DatosConexion PostgreSQL(const QString& cadena);
    // Database `base` of the PostgreSQL server at `direccion` (as EstableceServidor takes it),
    // with that login.
    static DatosConexion Servidor(const QString& direccion, const QString& base, const QString& usuario,
                                  const QString& contrasena);
    // Sets `servidor` and `puerto` from a server address as a company's data source writes it:
    // "host", "host:port", an IPv6 address ("::1", "fe80::1") or one in brackets, with or
    // without a port ("[::1]", "[::1]:5432"). The port stays as it was when the address gives
    // none; a text that is none of these forms is taken whole as the host.
    void EstableceServidor(const QString& direccion);
    // The data of database `nombre` beside this one, as a company names another year's
    // database: on SQLite the file `nombre` in this file's folder, kept in the journal mode it
    // has (another product may own it); on a server database `nombre` of the server at
    // `direccion` (as EstableceServidor takes it). The login and the rest stay as they are.
    DatosConexion Vecina(const QString& direccion, const QString& nombre) const;
    // True when these data name a SQLite file that is not there: opening it would create an
    // empty database in its place. Never for a server's database.
    bool FaltaArchivo() const;
};

class Conexion {
public:
    explicit Conexion(DatosConexion datos);
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    // Opens the connection (foreign keys enforced, waits on locks held by other workstations).
    bool Abre();
    // Closes it on purpose: until the program opens it again, every statement fails as run on a
    // closed connection (3704), never as a lost one that the user might ask to reopen.
    void Cierra();
    // Closes and opens again with the same data, as after a lost connection. A transaction that
    // was open died with the old session: the new one starts a transaction already condemned,
    // so what the caller runs next is never committed without what came before, and its
    // CommitTrans reports the failure (RollbackTrans ends it). A session opened again by the
    // last call, on which nothing has run or failed since, is fresh already and is kept: the
    // error handler reopens a lost connection when the user asks, and the caller that reopens
    // it again before its retry costs no second connection.
    bool Reabre();
    bool EstaAbierta() const;
    int State() const { return EstaAbierta() ? 1 : 0; }
    // True when open. Otherwise records why not, as a failed statement would: closed by the
    // program (never opened, or Cierra) is run-time error 3704 with no server error; a session
    // lost (and not reopened yet) is native error 0, the lost connection.
    bool VerificaAbierta();

    Motor motor() const { return datos_.motor; }
    const DatosConexion& datos() const { return datos_; }
    QSqlDatabase db() const;

    // The error list of the last failure on this connection.
    const QList<ErrorBD>& Errors() const { return errores_; }
    // The description of the first error of that list (what the engine said first), or the
    // empty text when none was recorded.
    QString DescripcionError() const { return errores_.isEmpty() ? QString() : errores_.constFirst().descripcion; }
    void LimpiaErrores() { errores_.clear(); }
    // Records an error as the engine would have (used by procedures that raise their own).
    void RegistraError(long nativo, const QString& descripcion, long hresultado);
    // Records a statement that failed on a path of its own (rows read on the engine's handle)
    // as Ejecuta records its own failures: the engine's error translated and, inside a
    // transaction, the transaction condemned.
    void RegistraFallo(const QSqlError& e) { Falla(e); }

    // The statements run on SQLite's own handle (LecturaDirecta, SentenciaRepetida), kept
    // prepared between uses by their text: a statement run once per posting would otherwise cost
    // its whole preparation every time. TomaPreparada lends the statement kept for the text (null when
    // none is); DevuelvePreparada takes a statement back, reset and unbound, and keeps it when
    // nothing was let go of since it was lent (`generacion`, given by TomaPreparada) and no
    // other is kept for the text, else finalises it. They are let go of with every other cached
    // statement (a change of the schema, the session closed).
    sqlite3_stmt* TomaPreparada(const QString& sql, quint64& generacion);
    void DevuelvePreparada(const QString& sql, sqlite3_stmt* st, quint64 generacion);

    // What a caller works out from the schema and keeps for the session (a table's column
    // limits), by name. Let go of with the cached statements (a change of the schema made on
    // this connection, the session closed, lost or reopened) and, on SQLite, when the file's
    // schema changed on any connection; nothing is kept while a change of the schema made in
    // the open transaction may still be undone. A server's schema changes for its sessions
    // only through an update, which makes a new database while no one else is on the old one.
    // Empty when nothing is kept.
    std::shared_ptr<const void> Guardado(const QString& nombre);
    void Guarda(const QString& nombre, std::shared_ptr<const void> valor);

    // Runs one statement. Returns its rows, a closed recordset when it returns none, or an
    // empty reference when it failed (errors recorded).
    RecordsetRef Ejecuta(const QString& sql, const QVariantList& valores = {});
    // As Ejecuta, for statements whose rows are not wanted; the number of rows changed, or -1.
    int EjecutaCambio(const QString& sql, const QVariantList& valores = {});

    // Transactions: only the main connection holds them. On SQLite a transaction takes the
    // write lock at once, so two workstations wait for each other instead of failing. Once a
    // statement has failed inside a transaction (and no savepoint of Atomico undid it),
    // CommitTrans rolls back and reports failure: nothing half-done is ever committed.
    // A BeginTrans inside an open transaction opens a level of it. Rolling back an inner level
    // rolls the whole transaction back at once (its locks go with it) and leaves the outer
    // levels open but undone: every statement, read or write, by any path (and a further
    // BeginTrans) fails with 3930 until they end, an inner CommitTrans fails and leaves its level
    // for RollbackTrans to close, and the outermost CommitTrans reports failure. So nothing the
    // outer code runs after an inner failure is saved on its own.
    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();
    bool EnTransaccion() const { return nivelTransaccion_ > 0; }
    // A transaction is open, or one was lost with its session and the caller has not ended it
    // yet: reopening the connection cannot bring its work back.
    bool TransaccionPendiente() const { return nivelTransaccion_ > 0 || nivelPerdido_ > 0; }
    // True while the open transaction is undone by an inner level's rollback (above).
    bool TransaccionDeshecha() const { return deshecha_ && nivelTransaccion_ > 0; }
    // For the paths that run statements on the engine's own client library: false, with the
    // error recorded as Ejecuta records it, while the transaction is undone; true otherwise.
    bool AdmiteSentencias();

    // Runs `cuerpo` atomically: inside a savepoint when a transaction is open, else in a
    // transaction of its own. A false return or a failed statement undoes what it did.
    bool Atomico(const std::function<bool()>& cuerpo);

    // Defers (false) or restores (true) the checking of foreign keys until the end of the
    // current transaction; only this connection's transaction is affected.
    bool DifiereRelaciones(bool restaurar);

    // Last auto-numbered key inserted on this connection.
    QVariant UltimoId();

    // The errors of every statement that failed in the open transaction (or in the last one it
    // ended), from its BeginTrans on, savepoints undone or not, in the order they failed. Errors()
    // holds the last failure only, and once a statement has aborted a server's transaction every
    // later one fails as run in an aborted transaction: what aborted it (a deadlock, say) would
    // be lost to a caller that decides from it whether the transaction may be run again.
    const QList<ErrorBD>& ErroresTransaccion() const { return erroresTransaccion_; }

private:
    friend class TransaccionIndivisible;

    QSqlQuery& Preparada(const QString& sql, bool& ok);
    bool Falla(const QSqlError& e, bool alAbrir = false);
    RecordsetRef Ejecuta(const QString& sql, const QVariantList& valores, int* afectadas);
    bool Directo(const QString& sql);
    bool AbreSesion();
    void CierraSesion();

    DatosConexion datos_;
    QString nombre_;
    QList<ErrorBD> errores_;
    int nivelTransaccion_ = 0;
    int puntos_ = 0;
    // A statement failed inside the open transaction and no savepoint undid it: the transaction
    // may only be rolled back (PostgreSQL would turn the COMMIT into a silent rollback).
    bool fallaEnTransaccion_ = false;
    // An inner level was rolled back: the engine's transaction is gone, the levels are not.
    bool deshecha_ = false;
    // Depth of a transaction lost with its session while the connection could not be reopened
    // yet; the caller has not rolled it back.
    int nivelPerdido_ = 0;
    // Closed by the program (or never opened), as opposed to a session that was lost.
    bool cerradaAdrede_ = true;
    // Reabre opened this session and nothing has run or failed on it since.
    bool recienReabierta_ = false;
    QList<ErrorBD> erroresTransaccion_;
    // TransaccionIndivisible guards of this connection alive now.
    mutable int indivisibles_ = 0;
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

using ConexionRef = std::shared_ptr<Conexion>;

// Text keys and codes are compared without trailing blanks everywhere in the program: every
// bound text is right-trimmed here, so "1 2 " and "1 2" are one key.
QString ClaveBD(const QString& texto);
// The same trimming as a view of the text's own characters (for the paths that bind by the
// thousand without a copy of each text).
QStringView ClaveBD(QStringView texto);

}  // namespace provexa::sql
