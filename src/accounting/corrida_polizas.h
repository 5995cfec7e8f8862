#pragma once
// The daily journal-entry run that every kind of daily entry shares: the range is walked one
// calendar day at a time; the kind gives the day's lines (`Lineas`) and a day with lines gets
// one entry in [Polizas Diario], numbered from the first free number, after which the kind's
// addition runs with the number written (marks on the day's documents).
//
// No transaction spans the two databases, so a day is written in three commits, each short, and
// what is booked is closed in the company database before its entry exists in accounting:
//   (a) company transaction: the kind's day is claimed (a lock per kind and day: a second
//       workstation waits here, then finds the day's documents closed and nothing left to book);
//       the documents the day's entry books are listed once, the entry's lines made from that
//       list, and the whole entry (header, lines, documents, source keys) is stored as a pending
//       claim (CON_PolizaReclamo, 'P'); a kind that marks what it books also marks every listed
//       document pending (its own mark column at the kind's pending value, and a row in
//       CON_PolizaReclamoDoc), so every check that asks whether a document or day is booked
//       already finds it closed: no edit, re-save or cancellation changes it from here on, and
//       no other day's run lists it again.
//   (b) accounting transaction: the entry is written from the claim with its source keys in
//       ORIGENPOL (one per listed document; for a kind that marks nothing, the claim's own key,
//       which never repeats, not even after the company database is put back to an older copy),
//       which refuse a second entry for the same source, and the claim's own key beside them.
//       The claim's key met already is this claim's entry, whatever an accountant corrected in it
//       since; a document key met without it (an entry that recorded no claim key) stands for this
//       claim's entry only when that entry has the claim's lines. One with other lines is refused,
//       naming it: the claim stays pending, its documents closed, and the day's other documents
//       are booked all the same.
//   (c) company transaction, under the day's claim again: the pending marks become the booked
//       marks with the entry's number (the kind's addition, under the scope the claim stored),
//       and the claim becomes 'A' with it.
// What each crash point leaves:
//   - before (a) commits: nothing of the day in either database;
//   - between (a) and the accounting commit: a pending claim whose entry is not in accounting;
//     its documents stay closed, and the next run of the kind over that day writes the entry
//     from the claim (exactly the documents and lines listed then, never a new read of the day)
//     and then does (c);
//   - between the accounting commit and (c): a pending claim whose entry is in ORIGENPOL; the
//     next run finds it there and does (c) with that entry's number, writing no second entry;
//   - after (c): the day is booked.
// A run that meets another workstation's pending claim completes it the same way: the source
// keys let only one of them write the entry, and (c) finds the claim booked by the other. Either
// way the claim's marks are those of the run that made it (its warehouses, folio, release of
// orders), whatever the scope of the run that completes it.
// Entries of older runs that booked documents without their marks (a run that died between the
// accounting commit and its only company commit, or a company database put back to an older
// copy) are found by their documents' source keys while the day is listed, and marked with their
// own numbers only when what each holds now, per account, cost centre and side, is what its
// listed documents give today: a folio handed out again after a restore, or a document
// corrected since, may carry another amount or account. Otherwise the day is refused, naming the
// entry, the documents and what each side holds; bringing the entry (in Vantrel) or the
// documents to the same frees it. An entry is known by the identity its own rows carry
// (poliza_diario.h), never by its number alone: one deleted in Vantrel holds none of them, even
// once another entry takes its number, so they are booked anew and its keys cleared, and so is a
// pending claim whose entry was deleted before its marks; one renumbered there is found by its
// rows and marks, and is named, with its number now.
// A range run goes on past a refused day: it writes the other days and names the refused ones.
// Each run reports, by number, entries of its days whose documents are gone (cancelled or
// deleted after the entry booked them): they stay in accounting and are the user's to undo.
// Kinds that mark nothing claim their day just the same before they read what was posted: a
// day that another workstation posted since the user was asked is skipped and told, so two
// workstations over one day write one entry. A user who answers that days already posted are
// not to be posted again has those days left out (named at the end) and the others written.
// Locks are always taken main first, then accounting, so two runs never wait for each other in
// a circle; the company database is never held while the entry is written in accounting.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/poliza_diario.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/conexion.h"
#include "platform/sql/errores.h"

namespace provexa {

namespace sql {
class LlamadaProcedimiento;
}

// The entry a day got, as its addition sees it.
struct PolizaDelDia {
    QDate dia;
    int32_t numero = 0;
    QString tipo;
    int32_t usuario = 0;
    // The documents the entry booked, as the kind's `Documentos` listed them: the addition marks
    // exactly these, and a listed one it cannot find as listed undoes the day. When the entry
    // completes a run that never wrote its marks, the documents that entry booked. Empty
    // (callers outside the run): every document of the day.
    QStringList documentos;
    // Every document the run listed for the day (this entry's and those of entries it completes).
    QStringList listaDelDia;
    // The day's last entry of this run: a kind that closes the day as a whole closes it here.
    bool cierraDia = true;
    // The scope of the run that claimed the entry (its kind's `Alcance`, as the claim stored it):
    // the addition writes the marks under it, whichever run completes the claim. Empty (a claim
    // stored without one, callers outside the run): the addition's own.
    QVariantMap alcance;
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

// What a run works on, handed to every step of its kind: the company database's connection and
// the accounting database's (opened by the caller for the whole run; not open when the company
// has none or its opening failed, which the caller has told: `sinContable`, titled with the
// kind's caption), the company key the kind's documents are read under, the user and the date.
// Before each day the run asks it to bring back a connection lost meanwhile (Reanuda).
using ConexionesPoliza = ContextoSesion;

// What a kind of daily entry is called: the form, the source its entries record, the captions.
struct NombresClasePoliza {
    QString forma{};       // the form's name, as the menu opens it
    QString origen{};      // the kind as its entries record their source (ORIGENPOL.OCLASE)
    QString caption{};     // the window's caption, the title of its messages
    QString encabezado{};  // the banner's title
    // The closing text after the count of entries written; empty: kGeneradasDe with `nombre`, or
    // kGeneradas (the receipts) when the kind has no name. The entries written follow it.
    QString cierre{};
    // The kind as the closing message names it ("N Pólizas de <nombre> generada correctamente").
    QString nombre{};
};

class ClasePolizaDeDocumentos;
class ClasePolizaQueMarca;

// One kind of daily entry: its names and the steps the run asks of it. Every step runs on the
// connections it is handed (`empresa` for the company database). A kind owes its day's lines;
// one that lists the documents it books derives from ClasePolizaDeDocumentos, and one that also
// marks them from ClasePolizaQueMarca, each owing what its level adds.
class ClasePoliza : public NombresClasePoliza {
public:
    explicit ClasePoliza(NombresClasePoliza nombres) : NombresClasePoliza(std::move(nombres)) {}
    virtual ~ClasePoliza() = default;
    ClasePoliza(const ClasePoliza&) = delete;
    ClasePoliza& operator=(const ClasePoliza&) = delete;

    // Before any day: a text to show (information icon) when the kind cannot run, nothing when
    // it can. A failed read has been reported and answers an empty text: the run ends quietly.
    virtual std::optional<QString> Requisito(const ConexionesPoliza&) const { return std::nullopt; }
    // The day's lines, on `empresa` inside the day's transaction (day, the typed concept, the
    // documents the run listed for the entry: nothing, every document of the day); nothing after
    // a failure it has told the user.
    virtual std::optional<LineasDePoliza> Lineas(const ConexionesPoliza& cx, const QDate& dia, const QString& concepto,
                                                 const std::optional<QStringList>& documentos) const = 0;
    // After the day's entry is written, on `empresa` inside the day's transaction: the kind's
    // marks. False after a failure (errors on `empresa`): the day is undone.
    virtual bool DespuesDePoliza(const ConexionesPoliza&, const PolizaDelDia&) const { return true; }
    // For a day whose lines leave an amount without an account, or on an account that is not a
    // posting-level account of the accounting chart (the last list: those accounts): what is to
    // be given one, each named with the window and field where its account is set (and the
    // account it carries, when not blank), read on `empresa` inside the claim's transaction from
    // the documents the entry books (empty: the day as the kind reads it). Nothing after a
    // failure (errors on `empresa`). Nothing named (as by default): the lines are told by their
    // side and amount (and account). Either way the day is refused and nothing of it is written.
    virtual std::optional<QStringList> SinCuenta(const ConexionesPoliza&, const QDate&, const QStringList& documentos,
                                                 const QStringList& fueraDeCatalogo) const
    {
        (void)documentos;
        (void)fueraDeCatalogo;
        return QStringList();
    }
    // What the kind's addition takes from the run beyond the documents (its warehouses, its
    // folio, whether it releases orders): stored with each claim and handed back (as
    // `PolizaDelDia::alcance`) to the addition that completes it, so a claim left pending is
    // booked as the run that made it would have booked it, whatever the scope of the run that
    // finds it.
    virtual QVariantMap Alcance() const { return {}; }
    // A kind that marks nothing: before it writes again a day it already posted, the user is
    // asked (once for the range); No leaves those days out, writes the others and names the days
    // left out at the end.
    virtual bool PreguntaSiYaPosteo() const { return false; }
    // The kind as one that lists (and maybe marks) what it books; nothing: it lists nothing and
    // the day's lines are read as they are.
    virtual const ClasePolizaDeDocumentos* DeDocumentos() const { return nullptr; }
    virtual const ClasePolizaQueMarca* QueMarca() const { return nullptr; }
};

// A kind that lists the documents its day's entry books.
class ClasePolizaDeDocumentos : public ClasePoliza {
public:
    using ClasePoliza::ClasePoliza;
    // On `empresa` inside the claim's transaction, under the day's claim, the keys of the
    // documents the day's entry books (in a stable order), their rows locked until the claim
    // commits; empty: nothing left to book. Nothing after a failure (errors on `empresa`). The
    // lines are read for that list (`Lineas` takes it as its last).
    virtual std::optional<QStringList> Documentos(const ConexionesPoliza& cx, const QDate& dia) const = 0;
    const ClasePolizaDeDocumentos* DeDocumentos() const final { return this; }
};

// A kind that marks what it books; its entry's sources are its documents. A kind that marks
// nothing has its claim as its entry's source, and is written again on every run.
class ClasePolizaQueMarca : public ClasePolizaDeDocumentos {
public:
    using ClasePolizaDeDocumentos::ClasePolizaDeDocumentos;
    // Puts on (`pendiente`) or takes off the pending mark of the documents the entry books (the
    // second list: everything listed for the day), on `empresa` inside the claim's transaction
    // (taken off just before the addition writes the booked marks, in the same transaction).
    // False after a failure, or when a document is not in the state expected (told as changed).
    virtual bool MarcaPendiente(const ConexionesPoliza& cx, const QDate& dia, const QStringList& documentos,
                                const QStringList& delDia, bool pendiente) const = 0;
    // The documents among `documentos` (keys as listed) that are gone (cancelled or deleted),
    // read on `empresa`. Nothing after a failure.
    virtual std::optional<QStringList> DocumentosIdos(const ConexionesPoliza& cx, const QDate& dia,
                                                      const QStringList& documentos) const = 0;
    // The booked marks that replace the pending ones.
    bool DespuesDePoliza(const ConexionesPoliza& cx, const PolizaDelDia& poliza) const override = 0;
    const ClasePolizaQueMarca* QueMarca() const final { return this; }
};

// The values a run hands a kind's procedure: the day, the kind's own `valores`, the documents
// the run listed for the entry (Null: every document of the day) and the company key the run
// was handed (ConexionesPoliza::claveEmpresa), so a procedure's own values keep their places.
QVariantList ValoresProcedimientoPoliza(const ConexionesPoliza& cx, const QDate& dia, const QVariantList& valores,
                                        const std::optional<QStringList>& documentos);
// The day's lines as the kind's procedure gives them, called with those values on `empresa`;
// nothing after a failure it has told the user.
std::optional<LineasDePoliza> LineasDeProcedimientoPoliza(const ConexionesPoliza& cx, const QString& procedimiento,
                                                          const QVariantList& valores, const QDate& dia,
                                                          const QString& concepto,
                                                          const std::optional<QStringList>& documentos);
// The company key a procedure of a daily kind was handed at `posicion` (after its list). False,
// with the procedure's error raised, when the caller passed none.
bool ClaveEmpresaDeLaLlamada(sql::LlamadaProcedimiento& p, int posicion, int& empresa);

// Test seam: the points of a day at which another workstation may commit a document.
// EscribiendoContable: the claim is committed and the entry is being written in accounting
// (the company database is not held).
enum class PuntoCorridaPoliza { AntesDeLista, EntreListaYLineas, EntreLineasYMarcas, EscribiendoContable };
// When set, called at each point of a day of a kind that lists its documents.
inline std::function<void(PuntoCorridaPoliza)> gPuntoCorridaPoliza;

// Test seam: when set, called between the accounting commit and the company commit that books
// the marks; false stands for a workstation that dies there (the run ends without a word).
inline std::function<bool()> gEntreConfirmacionesPoliza;
// Test seam: when set, called before the accounting commit of an entry; false stands for a
// workstation that dies there (the accounting transaction is dropped, the run ends without a
// word, the claim stays pending).
inline std::function<bool()> gAntesDeConfirmacionContable;

// The pending marks of the kinds that mark what they book: a document closed by a claim whose
// entry may not be in accounting yet.
constexpr int kEntradaPolizaPendiente = 2;  // INV_CuerpoEntradaCompra.CEC_PolizaGenerada
constexpr int kReciboPolizaPendiente = -1;  // COM_VDReciboSolicPago.SPA_Poliza
constexpr int kDiaCajaPolizaPendiente = -1;  // CXP_CajaPagadoraPago.CJP_PolizaPagos

// The condition that the document `expresion` (its key as the kind lists it, a text) of kind
// `origen` is under a pending claim; the kind is appended to `valores`.
QString CondicionDocumentoReclamado(const QString& origen, const QString& expresion, QVariantList& valores);

// Claims the kind's day inside the main transaction of `con` (see above).
bool ReclamaDiaPoliza(sql::Conexion& con, const QString& origen, const QDate& dia);

// An entry claimed for the kind's day, its lines as its claim stored them.
struct PolizaReclamada {
    PolizaAsentada poliza;  // a claim still pending: the number its run began the search at
    std::vector<FilaPoliza> filas;     // as the claim stored them, each with the exact amount it books
    std::vector<FilaPoliza> escritas;  // as the writer wrote them: to the cent, lines of 0.00 left out
};
// The entries claimed for the kind's day that accounting still holds, read on `empresa` (under
// the day's claim, so no other run adds one meanwhile): what the day's entries hold, for a kind
// that books only what arrived since. A booked claim whose entry the accountant cancelled in the
// accounting product (no rows of `contable` carry that entry's identity, whatever entry took its
// number since, in the open period or in the year's table where a closed month goes) holds nothing
// any more; one renumbered there holds what it did, under its number now; a pending one is kept.
// With `contable` closed every claim is kept (the run cannot write without it anyway).
// Nothing after a failure, told.
std::optional<std::vector<PolizaReclamada>> PolizasReclamadasDelDia(const ConexionesPoliza& cx, const QString& origen,
                                                                    const QDate& dia);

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

// One message of a run, as the dialogs interface shows it.
struct MensajeCorrida {
    QString texto;
    Icono icono = Icono::Informacion;
    QString titulo;  // empty: the program's own title
};

// How a run talks to the user: it shows nothing and asks nothing by itself.
struct DialogoCorrida {
    // Each message as the run reaches it (all are kept in the result too). A window shows it
    // then, so that it keeps its place among what the layers below report meanwhile (a failed
    // statement, a procedure's error). Not set: the messages are only returned.
    std::function<void(const MensajeCorrida&)> avisa;
    // The run's one question, asked before any day is written (whether to post again days that a
    // kind marking nothing already posted): true for "Sí". Not set: "No".
    std::function<bool(const QString& texto, const QString& titulo)> pregunta;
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
    // What the run told, in order (titled with the kind's caption).
    QList<MensajeCorrida> mensajes;
};

// GenerarPoliza's checks of the fields and of the kind's `Requisito`, before anything is opened:
// a result Rechazada (with its messages) when the run may not start; nothing when it may.
std::optional<ResultadoCorridaPolizas> RevisaCorridaPolizas(const ConexionesPoliza& conexiones, const ClasePoliza& clase,
                                                            const DatosCorridaPolizas& datos,
                                                            const DialogoCorrida& dialogo = {});

// GenerarPoliza after its checks: walks the range on the connections given (the accounting one
// kept open by the caller for the whole run) and returns the outcome with what it told.
ResultadoCorridaPolizas CorrePolizasDiarias(const ConexionesPoliza& conexiones, const ClasePoliza& clase,
                                            const DatosCorridaPolizas& datos, const DialogoCorrida& dialogo = {});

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
// The closing line of a run whose user chose not to post again days already posted: %1 the
// kind's name, %2 the days ("dd/MM/yyyy, dd/MM/yyyy").
inline const QString kNoGeneradasOtraVez =
    QStringLiteral("No se generó otra vez la póliza de %1 de los días ya generados: %2.");
// A day refused because lines of its entry have no account: %1 the day, %2 one line per thing
// to give an account ("- el almacén 1 ...: where").
inline const QString kSinCuenta = QStringLiteral(
    "La póliza del día %1 no se generó: tiene movimientos sin cuenta contable. Asigne la cuenta contable a:\n%2");
// The same when the kind names nothing: %1 the day, %2 the lines ("cargo de 6,339.40, abono de ...").
inline const QString kSinCuentaLineas = QStringLiteral(
    "La póliza del día %1 no se generó: tiene movimientos sin cuenta contable (%2). Revise las cuentas de los "
    "documentos del día.");
// A day refused because lines of its entry name accounts that are not posting-level accounts of
// the accounting chart (and maybe lines without one): %1 the day, %2 those accounts, %3 one line
// per thing whose account is to be changed or given ("- el almacén 1 ..., cuenta 1151 01: where").
inline const QString kFueraDeCatalogo = QStringLiteral(
    "La póliza del día %1 no se generó: tiene movimientos en cuentas que no existen en el catálogo de cuentas de "
    "contabilidad o no son de último nivel (%2). Asigne una cuenta contable de último nivel a:\n%3");
// The same when the kind names nothing: %1 the day, %2 the accounts, %3 the lines.
inline const QString kFueraDeCatalogoLineas = QStringLiteral(
    "La póliza del día %1 no se generó: tiene movimientos en cuentas que no existen en el catálogo de cuentas de "
    "contabilidad o no son de último nivel (%2): %3. Revise las cuentas de los documentos del día.");
// The lines of one such account: %1 the account, %2 its lines ("cargo de 6,339.40").
inline QString LineasDeCuenta(const QString& cuenta, const QString& lineas)
{
    return QStringLiteral("la cuenta %1 (%2)").arg(cuenta, lineas);
}
inline const QString kSinInformacion = QStringLiteral("No se encontro información que procesar.");
// A day that failed before its entry was committed: nothing of it was written.
inline const QString kDiaNoGenerado = QStringLiteral("No se generó la póliza del día %1.");
// A day cut by a lost connection before its entry was committed.
inline const QString kDiaCortado = QStringLiteral(
    "Se perdió la conexión con la base de datos mientras se generaba la póliza del día %1: no se escribió nada de ella. "
    "Puede generarla otra vez.");
// A day not started because a connection was lost and not restored (the user said no, or the
// server does not answer yet).
inline const QString kSinConexion = QStringLiteral(
    "Se perdió la conexión con la base de datos y no se restableció: no se generó la póliza del día %1. Puede "
    "generarla otra vez cuando se restablezca la conexión.");
// The accounting commit of the day's entry cut by a lost connection: the server may have taken it
// or not; the claim stays pending either way, and the next run completes it.
inline const QString kConfirmacionCortada = QStringLiteral(
    "Se perdió la conexión con la base de datos al confirmar la póliza del día %1 en contabilidad. Genérela otra vez: "
    "si quedó escrita se marcarán sus documentos sin escribir otra, y si no, se escribirá.");
// Before the entry's number, when the marks were cut by a lost connection.
inline const QString kConexionPerdidaMarcas = QStringLiteral("Se perdió la conexión con la base de datos.");
// The entry was committed in the accounting database, the marks of the main one were not.
inline const QString kSinMarcar = QStringLiteral(
    "La póliza %1 del día %2 quedó en contabilidad sin marcar sus documentos; la siguiente generación del día los "
    "marcará.");
// A day skipped by a kind that marks nothing: another workstation posted it since the user was
// asked. %1 the kind's name, %2 the day, %3 its entries.
inline const QString kPosteadaEnOtra =
    QStringLiteral("La póliza de %1 del día %2 ya se generó en otra estación (%3); no se generó otra.");
// Names a claim of another workstation whose entry is being written.
inline const QString kEnProceso = QStringLiteral("en proceso");
// Entries of a day whose documents are gone: %1 the day, %2 the entries, %3 the documents.
inline const QString kDocumentosIdos = QStringLiteral(
    "La póliza %2 del día %1 asentó documentos que ya no existen o fueron cancelados (%3); debe cancelarse en "
    "contabilidad lo que corresponda.");
// A day whose entry an earlier run committed without its marks: this run wrote them.
inline const QString kCompletada = QStringLiteral(
    "La póliza %1 del día %2 ya estaba en contabilidad sin marcar sus documentos; se marcaron y no se generó otra.");
// A claim held back because another entry holds its documents (after the writer's text): %1 the
// day, %2 that entry ("D-12 15/03/2026").
inline const QString kReclamoRetenido = QStringLiteral(
    "Los documentos de esa póliza del día %1 quedan cerrados sin asentar hasta que la póliza %2 tenga en Vantrel los "
    "renglones de ellos; entonces la siguiente generación del día la tomará. Los demás documentos del día se generan "
    "aparte.");
// A day refused because an older entry found for its documents holds other amounts than they add
// up to today: the entry, the day, the documents, what the entry holds and what they add up to.
inline QString ImportesDistintos(const QString& poliza, const QString& dia, const QStringList& documentos,
                                 const QString& asentado, const QString& hoy)
{
    const bool uno = documentos.size() == 1;
    return QStringLiteral("La póliza %1 del día %2 asentó %3 %4 por %5, pero hoy %6 %7. No se marcaron ni se generó la "
                          "póliza del día: corrija en Vantrel la póliza %1, o los documentos, para que coincidan y "
                          "genere de nuevo el día.")
        .arg(poliza, dia, uno ? QStringLiteral("el documento") : QStringLiteral("los documentos"),
             documentos.join(QStringLiteral(", ")), asentado, uno ? QStringLiteral("suma") : QStringLiteral("suman"), hoy);
}
// The same when the amounts agree but not the accounts: what the entry holds and what the
// documents give, per account, cost centre and side (SumasPorCuenta).
inline QString CuentasDistintas(const QString& poliza, const QString& dia, const QStringList& documentos,
                                const QStringList& asentado, const QStringList& hoy)
{
    const bool uno = documentos.size() == 1;
    return QStringLiteral("La póliza %1 del día %2 asentó %3 %4 en %5, pero hoy %6 en %7. No se marcaron ni se generó la "
                          "póliza del día: corrija en Vantrel la póliza %1, o los documentos, para que coincidan y genere "
                          "de nuevo el día.")
        .arg(poliza, dia, uno ? QStringLiteral("el documento") : QStringLiteral("los documentos"),
             documentos.join(QStringLiteral(", ")), asentado.join(QStringLiteral(", ")),
             uno ? QStringLiteral("va") : QStringLiteral("van"), hoy.join(QStringLiteral(", ")));
}
// A daily claim's source met under an entry deleted in Vantrel, booked anew: %1 that entry
// ("D-10"), %2 the day, %3 the entry written.
inline const QString kAsentadaDeNuevo = QStringLiteral(
    "La póliza %1 ya no está en Vantrel: lo que asentaba del día %2 se asentó de nuevo en la póliza %3.");
// The closing line of a range run that refused days and wrote others: %1 the days refused.
inline const QString kDiasRechazados =
    QStringLiteral("No se generó la póliza de los días %1; los mensajes anteriores dicen por qué y qué la libera.");
}  // namespace textos_polizas

}  // namespace provexa
