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
//   2. the documents the day's entry books are listed; each one's source key (the kind, the day
//      and the document) is looked up in the accounting database's ORIGENPOL: an entry found
//      there was committed by a run that died (or lost its main connection) before its main
//      commit, so the marks of the documents it booked (those only) are written now with that
//      entry's number and the user is told what was completed; no second entry. A document
//      added to the day since then is not in that entry and is left to step 3;
//   3. the day's lines over what is still not posted; the accounting transaction writes the
//      entry with one source key per document, the kind's addition writes the marks inside the
//      main transaction, the accounting side commits, then the main side.
// A crash before the accounting commit leaves nothing of the day in either database (earlier
// days stay written); a crash between the two commits leaves an entry whose source key the
// next run of the day recognises in step 2. A main commit that fails after the accounting one
// is told with the entry's number and day, and the next run completes it.
// Kinds that mark nothing (their Part writes them again on every run) have no documents: their
// source key carries the entry's own number, so it records the entry and never stops a rerun.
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

namespace provexa {

// The entry a day got, as its addition sees it.
struct PolizaDelDia {
    QDate dia;
    int32_t numero = 0;
    QString tipo;
    int32_t usuario = 0;
    // Empty: the day's documents. Else the entry completes a run that never wrote its marks and
    // marks only these (as the kind's `documentos` lists them), the documents that entry booked.
    QStringList documentos;
};

// The folios of the documents `poliza` marks: all of `folios` for a day's own entry, only those
// it booked when it completes an earlier run. None left means another run marked them: the
// document is told as changed and the answer is false.
bool FoliosQueMarcaLaPoliza(sql::Conexion& con, const PolizaDelDia& poliza, QList<int32_t>& folios);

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
    // The closing message after the count of entries written; empty: kGeneradas.
    QString cierre;
    // After the day's entry is written, on gConexion inside the day's transaction: the kind's
    // marks. False after a failure (errors on gConexion): the day is undone.
    std::function<bool(const PolizaDelDia&)> DespuesDePoliza;
    // For a kind that marks what it books: on gConexion inside the day's transaction, under the
    // day's claim, the keys of the documents the day's entry books and its addition marks (in
    // a stable order); empty: nothing left to book. Nothing after a failure (errors on
    // gConexion). Not set: the kind marks nothing and is written again on every run.
    std::function<std::optional<QStringList>(const QDate&)> documentos;
};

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
