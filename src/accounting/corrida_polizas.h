#pragma once
// The daily journal-entry run that every kind of daily entry shares: the range is walked one
// calendar day at a time; the kind's procedure gives the day's lines and a day with lines gets
// one entry in [Polizas Diario], numbered from the first free number, after which the kind's
// addition runs with the number written (marks on the day's documents).
//
// A day is one unit, and one order across the two databases (no transaction spans both):
//   1. the main transaction begins and claims the kind's day (a lock per kind and day: a
//      second workstation waits here until the first has committed, then finds the day's
//      documents posted and nothing left to book);
//   2. the documents the day's entry books are listed, once: the list is all the run ever
//      knows of the day. Each one's source key (the kind, the day and the document) is looked
//      up in the accounting database's ORIGENPOL: an entry found there was committed by a run
//      that died (or lost its main connection) before its main commit, so the marks of the
//      documents it booked (those only) are written now with that entry's number and the user
//      is told what was completed; no second entry. The rest of the list goes on to step 3;
//   3. the day's lines of exactly the listed documents (the list is the procedure's last
//      value); the accounting transaction writes the entry with one source key per listed
//      document, the kind's addition marks exactly the listed documents inside the main
//      transaction (a listed document it cannot find as it was listed undoes the day), the
//      accounting side commits, then the main side.
// Why one list rather than making the documents' saves take the day's claim: at READ COMMITTED
// each statement sees what was committed when it began, so a day read three times (documents,
// lines, marks) could mark a document committed between the reads without booking it, or book
// one without its source key. Making every save and cancellation of four kinds of document wait
// for a run (which holds the day across round trips to the accounting database) would stall
// the windows of every workstation for as long as a run lasts; a list read once makes a
// document committed while the run works either listed (booked, keyed and marked by this run)
// or not listed (left unmarked for the next run), with no change to the documents' saves.
// The listing locks the rows of the listed documents (on PostgreSQL; SQLite's writing
// transaction is already the only writer), so a listed document cannot be cancelled or changed
// between the list and the marks: such a change waits for the day's commit.
// A crash before the accounting commit leaves nothing of the day in either database (earlier
// days stay written); a crash between the two commits leaves an entry whose source key the
// next run of the day recognises in step 2. A main commit that fails after the accounting one
// is told with the entry's number and day, and the next run completes it.
// Kinds that mark nothing (their Part writes them again on every run) have no documents: their
// source key carries the entry's own number, so it records the entry and never stops a rerun;
// before such a run writes a day its kind already posted, the user is asked once for the range.
// Locks are always taken main first, then accounting, so two runs never wait for each other in
// a circle.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <optional>

#include "budget/poliza_diario.h"
#include "platform/sql/errores.h"

namespace provexa {

// The entry a day got, as its addition sees it.
struct PolizaDelDia {
    QDate dia;
    int32_t numero = 0;
    QString tipo;
    int32_t usuario = 0;
    // The documents the entry booked, as the kind's `documentos` listed them: the addition marks
    // exactly these, and a listed one it cannot find as listed undoes the day. When the entry
    // completes a run that never wrote its marks, the documents that entry booked. Empty
    // (callers outside the run): every document of the day.
    QStringList documentos;
    // Every document the run listed for the day (this entry's and those of entries it completes).
    QStringList listaDelDia;
    // The day's last entry of this run: a kind that closes the day as a whole closes it here.
    bool cierraDia = true;
};

// The folios of the documents `poliza` marks: `folios` (the day's documents as they are now)
// kept to those the entry listed. A listed document missing from `folios` (another run marked
// it, or it changed), or none at all, is told as a changed document and the answer is false.
bool FoliosQueMarcaLaPoliza(sql::Conexion& con, const PolizaDelDia& poliza, QList<int32_t>& folios);

// The documents a procedure of a daily kind is to read, from the value after its others: the
// run's list (see above); nothing when the caller passed no list (every document of the day).
std::optional<QStringList> DocumentosDeLaLlamada(const QVariant& valor);

// `columna` among the folios of `documentos` (sql::CondicionTuplasEnteras: one array on
// PostgreSQL), their values appended to `valores`; a condition no row meets when the list is
// empty.
QString CondicionFoliosPoliza(sql::Motor motor, const QString& columna, const QStringList& documentos,
                              QVariantList& valores);

// What tells one kind of daily entry from another.
struct ClasePoliza {
    QString forma;          // the form's name, as the menu opens it
    QString origen;         // the kind as its entries record their source (ORIGENPOL.OCLASE)
    QString caption;        // the window's caption, the title of its messages
    QString encabezado;     // the banner's title
    QString procedimiento;  // the day's lines: (day, valores...)
    QVariantList valores;   // values the kind passes after the day
    // Before any day: a text to show (information icon) when the kind cannot run, nothing when
    // it can. A failed read has been reported and answers an empty text: the run ends quietly.
    std::function<std::optional<QString>()> requisito;
    // When set, the day's lines in place of `procedimiento`, on gConexion inside the day's
    // transaction (day, the typed concept); nothing after a failure it has told the user.
    std::function<std::optional<LineasDePoliza>(const QDate&, const QString&)> lineas;
    // The closing text after the count of entries written; empty: kGeneradasDe with `nombre`, or
    // kGeneradas (the receipts) when the kind has no name. The entries written follow it.
    QString cierre;
    // After the day's entry is written, on gConexion inside the day's transaction: the kind's
    // marks. False after a failure (errors on gConexion): the day is undone.
    std::function<bool(const PolizaDelDia&)> DespuesDePoliza;
    // For a kind that marks what it books: on gConexion inside the day's transaction, under the
    // day's claim, the keys of the documents the day's entry books and its addition marks (in
    // a stable order), their rows locked until the day ends; empty: nothing left to book.
    // Nothing after a failure (errors on gConexion). Not set: the kind marks nothing and is
    // written again on every run. The procedure receives the list after its other values.
    std::function<std::optional<QStringList>(const QDate&)> documentos;
    // The kind as the closing message names it ("N Pólizas de <nombre> generada correctamente").
    QString nombre;
    // A kind that marks nothing: before it writes again a day it already posted, the user is
    // asked (once for the range); No writes nothing.
    bool preguntaSiYaPosteo = false;
};

// Test seam: the points of a day at which another workstation may commit a document.
enum class PuntoCorridaPoliza { AntesDeLista, EntreListaYLineas, EntreLineasYMarcas };
// When set, called at each point of a day of a kind that marks what it books.
inline std::function<void(PuntoCorridaPoliza)> gPuntoCorridaPoliza;

// Test seam: when set, called between the accounting commit and the main commit of a day; false
// stands for a workstation that dies there (the main transaction is dropped, the run ends
// without a word).
inline std::function<bool()> gEntreConfirmacionesPoliza;

// Claims the kind's day inside the main transaction of `con` (see above).
bool ReclamaDiaPoliza(sql::Conexion& con, const QString& origen, const QDate& dia);

// The dialog's fields as the run reads them.
struct DatosCorridaPolizas {
    QDate inicio;  // invalid: the field is blank
    QDate fin;
    QString tipo;
    int32_t numero = 0;  // where the number search of the first day begins
    QString concepto;
    int32_t usuario = 0;
    QDate hoy;  // the workstation's date, written on every row
};

struct ResultadoCorridaPolizas {
    enum class Fin {
        Rechazada,  // a check failed: nothing was opened
        Terminada,  // the range was walked; the form is reset
        Fallida,    // a day failed and was told; the fields stay
    };
    Fin fin = Fin::Rechazada;
    int polizas = 0;  // entries written
    int completadas = 0;  // entries found booked whose marks this run wrote
    QList<int32_t> numeros;  // the numbers of the entries written, in order
    // Rechazada: the field that takes the focus ("txtFechaIni", "txtNumero"), or empty.
    QString foco;
};

// GenerarPoliza: checks the fields, walks the range and tells the outcome (its messages go
// through the dialogs interface, titled with the kind's caption).
ResultadoCorridaPolizas CorrePolizasDiarias(const ClasePoliza& clase, const DatosCorridaPolizas& datos);

namespace textos_polizas {
inline const QString kFaltanFechas = QStringLiteral("Debe especificar las fechas de inicio y final");
inline const QString kFechasInvertidas = QStringLiteral("La fecha inicial debe de ser menor a la fecha final");
inline const QString kFaltaNumero = QStringLiteral("Debe especificar el número de poliza");
inline const QString kGeneradas = QStringLiteral(" Pólizas de entrada generada correctamente");
// After the count, for a kind other than the receipts: %1 the kind's name.
inline const QString kGeneradasDe = QStringLiteral(" Pólizas de %1 generada correctamente");
// The entries written, after the closing text: %1 "type-number (day)" joined by ", ".
inline const QString kNumerosGenerados = QStringLiteral("Pólizas escritas: %1.");
// A start number taken by another entry: %1 the number tried, %2 the one used, %3 the day.
inline const QString kNumeroOcupado =
    QStringLiteral("El número %1 ya estaba ocupado; la póliza del día %3 se escribió con el número %2.");
// Asked before a kind that marks nothing writes again days it already posted: %1 the kind's
// name, %2 one line per day ("dd/MM/yyyy: D-3, D-5").
inline const QString kYaGeneradas = QStringLiteral(
    "Ya se generó la póliza de %1 de estos días:\n%2\n¿Desea generarla otra vez? Cada día quedará registrado de nuevo en "
    "contabilidad.");
inline const QString kSinInformacion = QStringLiteral("No se encontro información que procesar.");
// A day that failed before its entry was committed: nothing of it was written.
inline const QString kDiaNoGenerado = QStringLiteral("No se generó la póliza del día %1.");
// The entry was committed in the accounting database, the marks of the main one were not.
inline const QString kSinMarcar = QStringLiteral(
    "La póliza %1 del día %2 quedó en contabilidad sin marcar sus documentos; la siguiente generación del día los "
    "marcará.");
// A day whose entry an earlier run committed without its marks: this run wrote them.
inline const QString kCompletada = QStringLiteral(
    "La póliza %1 del día %2 ya estaba en contabilidad sin marcar sus documentos; se marcaron y no se generó otra.");
}  // namespace textos_polizas

}  // namespace provexa
