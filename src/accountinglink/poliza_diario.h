#pragma once
// Journal entries written into the accounting database: the one writer of [Polizas Diario] in
// the system. An entry is the rows that share the type letter PTPOL, the number PNPOL and the
// accounting user PMUSUARIO: its header rows first (no account, amount 0, the concept in pieces
// of 30 characters numbered in PCNC2), then one row per movement (account, cost centre, "D"
// debit or "H" credit, the amount rounded to cents).
//
// An entry is written whole or not at all: its number check and its rows are one transaction
// of the accounting connection (a savepoint when the caller holds one open), under a lock per
// type letter, so two workstations never take one number and a failed entry leaves no row and
// can be written again.
//
// An entry that names its source (OrigenPoliza) records it in ORIGENPOL in the same
// transaction, under a unique key: a source already there is never booked a second time, the
// writer answers the entry that booked it (a daily run's claim by the claim's own key; met only
// under a document's key, an entry that must be that same entry is refused when its lines differ,
// naming it). An entry whose debits and credits differ is refused.
//
// Such an entry carries on every row (REFERENCIA2) an identity written once and never again,
// recorded with its keys (ORIGENPOL.OPOLIZA): Vantrel hands a deleted entry's number out again
// and renumbers entries, so a key stands for the rows that carry its identity and for no other
// entry under its number; an entry renumbered there is found by its rows and its keys follow it.
//
// Every cent is kept. A line's amount is the exact four-decimal sum of what it books, as its
// procedure gives it (never a sum of amounts already taken to cents), rounded to cents once
// here. When the exact debits equal the exact credits, the entry's total is that sum rounded to
// cents, the total of its documents; where a side's rounded lines add up to another figure
// (lines that group the documents otherwise than the other side's, or many sub-cent lines),
// the largest line of that side (by the size of its exact amount, the first of equal ones)
// carries the difference, so both sides reach the entry's total and the entry balances by construction
// (unless the kind put each line's cents itself: LineasDePoliza::centavosPuestos). A
// line left at 0.00 after that is not written. Exact sides that differ are not evened out: the
// entry is refused when its rounded sides differ.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/valores.h"

namespace provexa {

namespace sql {
class Conexion;
class Recordset;
}  // namespace sql

// One row of [Polizas Diario], the columns in the table's order. Texts are never Null: an empty
// (or null) text is written as ''. PMES, PTPOL, PNPOL, PFEC, PMUSUARIO, PMFECHA and FECPAGO are
// the entry's: the writer sets them on every row.
struct FilaPoliza {
    QString PCUENTA;
    int PMES = 0;
    QString PTPOL;
    int32_t PNPOL = 0;
    QDate PFEC;
    QString PCONC;
    QString PDH;
    Moneda PIMP;
    QString PBCU;
    QString PCONTAD;
    QString PCONCILIA;
    int32_t PCNC1 = 0;
    int32_t PCNC2 = 0;
    int32_t PMUSUARIO = 0;
    QDate PMFECHA;
    Moneda PDOLAR;
    QString PFLUJOE;
    Moneda PAGADO;
    QDate FECPAGO;
    int NOIETU = 0;
    int32_t REFERENCIA1 = 0;
    QString REFERENCIA2;
    // Not a column: the exact amount PIMP rounds, when the line came from a procedure's TOTAL.
    std::optional<Moneda> exacto;
};

// The header rows that carry a text (the concept, a payout's beneficiary), pieces numbered in
// PCNC2 from `primera`. The text trimmed: up to 30 characters (also empty) is one piece; a
// longer one is cut to 300 characters and split into pieces of 30, the last maybe shorter.
std::vector<FilaPoliza> PiezasConcepto(const QString& texto, int32_t primera);

// One row of what an entry's procedure returns (its columns TOTAL, Cuenta, CentroCosto, Concepto,
// tipo and, for some kinds, Senal), as read once from the result by those names.
struct RenglonPoliza {
    bool sinTotal = false;        // a Null TOTAL (or no such column)
    std::optional<Moneda> total;  // the exact TOTAL; nothing (and not Null) past what a column holds
    QString cuenta;
    QString centroCosto;
    QString concepto;
    QString tipo;
    QString senal;  // empty when the result has no Senal
};
std::vector<RenglonPoliza> RenglonesDeResultado(const sql::Recordset& resultado);

// The line rows of an entry from the rows its procedure returned, in their order:
//   - a TOTAL of 0 or Null writes nothing and takes no line number;
//   - tipo "C" writes a debit line ("D"), "A" a credit line ("H"); any other tipo takes a line
//     number (PCNC1 counts from 1) and writes nothing;
//   - PIMP is TOTAL rounded to cents (Redondea2), `exacto` the TOTAL itself (a TOTAL under half
//     a cent stays as a line of 0.00 until the writer evens the sides out), account and cost
//     centre trimmed, the concept the row's own or else `concepto`'s, 30 characters either way,
//     PBCU the row's Senal.
struct LineasDePoliza {
    // No row, or a Null TOTAL in the first one: the entry has nothing to book.
    bool nadaQueAsentar = false;
    std::vector<FilaPoliza> filas;
    // Not empty: a line's amount does not fit its column; the entry must not be written.
    QString rechazo;
    // Not empty: the kind refuses the day as its documents and entries stand, this text saying
    // why and what frees it; nothing of the day is written and a run over a range goes on.
    QString rehusa;
    // Each line's amount is already what is to be written, both sides at the entry's total (a
    // kind that books what its earlier entries of the day left to the cent): no cent is carried,
    // lines of 0.00 are still left out, and `exacto` keeps what each line books exactly.
    bool centavosPuestos = false;
};
LineasDePoliza LineasPoliza(const std::vector<RenglonPoliza>& renglones, const QString& concepto);
// The same from the procedure's result as it came.
LineasDePoliza LineasPoliza(const sql::Recordset& resultado, const QString& concepto);
// The refusal of an entry whose line `renglon` does not fit its amount column.
QString RechazoImportePoliza(int renglon);

// What an entry books: the kind of run or payout (OCLASE) and its source (OORIGEN: a day and
// the documents it posts, a payout). An empty kind records nothing.
struct OrigenPoliza {
    QString clase;
    QString origen;
    QString documentos;  // the documents booked, a trace to reconcile (cut to the column)
    // An entry written again on every run: the key is completed with the entry's type, number
    // and user, so it records the entry and never stops a later one.
    bool cadaCorrida = false;
    // A run that books documents: one key per document, each recorded on its own row in place
    // of `origen`, so a document is never booked twice whatever else its day's entry books.
    QStringList claves;
    // The key of the claim the entry is written from (a key that never repeats, not even after the
    // company database is put back to an older copy): recorded with the entry as a source of its
    // own when the entry records `claves`, and looked up first. Met, it is this claim's entry,
    // written before a crash or by another workstation, whatever its lines are now (an
    // accountant may have corrected them); the document keys are not looked at.
    QString reclamo{};
    // The entry of a claim that may be written again after a crash, met under a document key
    // but not under its claim's key (an entry written before claims recorded their key): it
    // answers that entry only when that entry's lines are the claim's (account, cost centre,
    // side and amount, in any order); an entry under the key with other lines is refused, naming
    // it (a key met again by another entry, not a retry of this one). Either key met under an
    // entry that accounting no longer holds (deleted in Vantrel: no rows carry its identity,
    // whatever entry took its number) answers nothing: that entry's keys are cleared and the
    // claim's entry is written. Without it (a payout), a key that carries an identity is taken
    // the same way: its entry renumbered in Vantrel is answered by its number now, and one
    // deleted there answers nothing, so the payout's entry is written again.
    bool mismasLineas = false;
    // How the refusal of an entry that does not balance names it: the kind and the day or folio.
    QString Descripcion() const;
};

// The entry that booked a source.
struct PolizaAsentada {
    QString tipo;
    int32_t numero = 0;
    int32_t usuario = 0;
    QDate fecha;
    // What the entry's own rows carry (REFERENCIA2) and its source keys record (ORIGENPOL.OPOLIZA):
    // a value written once, never again, so the entry is known by it wherever Vantrel keeps it or
    // renumbers it, and not at all once deleted, whatever entry takes its number. Empty: a key
    // recorded before entries carried one, known by its type, number, user and day.
    QString identidad{};
};

// Creates ORIGENPOL, or the index of its reads by kind and day, on an accounting database made
// before either existed; outside any transaction (the errors are on `con`).
bool AseguraOrigenPolizas(sql::Conexion& con);

// The entry that booked the source; nothing when none did. `ok` false: the read failed (the
// errors are on `con`).
std::optional<PolizaAsentada> BuscaOrigenPoliza(sql::Conexion& con, const QString& clase, const QString& origen,
                                                bool& ok);

// The entry's own columns.
struct EncabezadoPoliza {
    QString tipo;
    int32_t numero = 0;  // the number (NumeroExacto) or where the search begins (DesdeNumero)
    int32_t usuario = 0;
    QDate fecha;     // PFEC; PMES its month
    QDate escrita;   // PMFECHA: the workstation's date when written
    std::vector<FilaPoliza> cabecera;  // the header rows, written before the lines
    OrigenPoliza origen;
};

enum class NumeracionPoliza {
    // The first number from `numero` on that the type and user have not used (a number of
    // another user or type is free).
    DesdeNumero,
    // `numero` itself; refused (Existe) when the type, number and user are in the table.
    NumeroExacto,
};

struct ResultadoPoliza {
    // Asentada: the source was booked already (by another workstation, or before a crash):
    // nothing written, `asentada` the entry that booked it.
    enum class Estado { Escrita, Existe, NadaQueAsentar, Asentada, Falla };
    Estado estado = Estado::Falla;
    int32_t numero = 0;  // the number written
    PolizaAsentada asentada;
    // Falla because a source was met under another entry with other lines (see mismasLineas):
    // a refusal told on `con`, `asentada` that entry, not a failure of the database.
    bool otrosRenglones = false;
    // Entries of a daily claim's sources that accounting no longer holds (deleted in Vantrel):
    // their source keys were cleared and their documents booked in this entry (see mismasLineas).
    std::vector<PolizaAsentada> borradas;
};

// The rounding rule of the header applied to `lineas`: each side brought to the entry's total by
// its largest line (not when its cents are put already), lines left at 0.00 dropped.
// EscribePoliza applies it to what it writes.
// A carried amount past the column sets `rechazo`.
void CuadraCentavosPoliza(LineasDePoliza& lineas);

// Debits equal to credits: nothing when they are, else the refusal naming the source.
std::optional<QString> DescuadrePoliza(const LineasDePoliza& lineas, const QString& fuente);

// Writes one entry on the accounting connection `con`: its header rows, then its lines.
// NadaQueAsentar touches nothing. Falla: nothing of the entry is written, the errors are on `con`
// (a refused amount too) for the caller's ManejaErrorBD; a transaction the caller holds open
// stays usable.
ResultadoPoliza EscribePoliza(sql::Conexion& con, const EncabezadoPoliza& encabezado, const LineasDePoliza& lineas,
                              NumeracionPoliza modo);

// The key under which the entry of claim `reclamo` records that claim (OrigenPoliza::reclamo).
// It never begins with a day, so no read of a day's document keys meets it.
QString OrigenDelReclamo(const QString& reclamo);

// An entry as the accounting database holds it now (corrections made there included): in
// [Polizas Diario], or in [Polizas Ejercicio] once Vantrel has taken it there at the period's
// close (by type and number in the month of its day, as that table numbers them). An entry with
// an identity is the rows of its day that carry it, under its number or, renumbered in Vantrel,
// under whichever number of its type and user holds them; rows under its number that do not carry
// it are another entry's. `existe` false: in neither, deleted in Vantrel, so accounting holds
// nothing of what it booked.
struct LineaAsentada {
    QString cuenta;  // trimmed
    QString centroCosto;
    QString dh;  // "D" or "H"
    Moneda importe;
};
struct CargosDePoliza {
    bool existe = false;
    Moneda cargos;  // its debits
    std::vector<LineaAsentada> lineas;  // its line rows as they stand
    PolizaAsentada donde;  // the entry where it stands (its number now); the one asked when not found
};
// Nothing after a failed read (the errors are on `con`).
std::optional<CargosDePoliza> CargosPoliza(sql::Conexion& con, const PolizaAsentada& poliza);

// The keys of the entry `donde` (as CargosPoliza found it: its identity, its number now) name
// that number, so every reader of a key names the entry as Vantrel numbers it. False after a
// failed statement (the errors on `con`).
bool SigueOrigenPoliza(sql::Conexion& con, const PolizaAsentada& donde);

// Clears the keys of the entry `poliza` once CargosPoliza found no rows carrying its identity
// (deleted in Vantrel): they stand for nothing, and each read of them would look for it again. A
// key recorded without an identity is kept (its number alone cannot tell). False after a failed
// statement (the errors on `con`).
bool OlvidaOrigenPoliza(sql::Conexion& con, const PolizaAsentada& poliza);

// What the lines hold per account, cost centre and side, to the cent ("5101 01 001 / 01 02 03
// cargo 100.00", in that order): an entry corrected by splitting or merging lines of one account
// holds the same; an amount moved to another account or cost centre does not.
QStringList SumasPorCuenta(const std::vector<LineaAsentada>& lineas);
QStringList SumasPorCuenta(const LineasDePoliza& lineas);

namespace textos_poliza_diario {
// A source met again under an entry with other lines (see mismasLineas): %1 the source as
// OrigenPoliza::Descripcion gives it, %2 the entry ("D-12 15/03/2026").
inline QString OtrosRenglones(const QString& fuente, const QString& poliza)
{
    return QStringLiteral("El origen %1 ya está registrado en contabilidad con la póliza %2, cuyos renglones no son los "
                          "de esta póliza; no se generó otra ni se tomó esa. Verifique la póliza %2 en Vantrel.")
        .arg(fuente, poliza);
}
}  // namespace textos_poliza_diario

}  // namespace provexa
