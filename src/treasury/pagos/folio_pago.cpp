/*
 * Saves, reads back and cancels payouts that are numbered lists of documents, building the SQL
 * from the table names and column prefixes that a ListaDocumentosPago carries. Saving and
 * cancelling both run inside a TransaccionPago, which takes the payout turn as it begins; the
 * folio choice and the live checks must come after it, because their answers hold only under that
 * turn. A save goes from key checks to folio, live checks, header, detail rows, audit entry and
 * commit. A cancellation is a single update guarded by status and row version. Table and column
 * names are joined into the statements as text, while values travel as parameters.
 */
#include "treasury/pagos/folio_pago.h"

#include <algorithm>

#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/folios.h"
#include "core/moneda_bd.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/conexion.h"

namespace provexa::pagos {

namespace {

// Rows a statement: a payout's few hundred documents stay far below every engine's limit of values.
constexpr size_t kRenglonesPorSentenciaFolioPago = 100;

}  // namespace

// The guard begins the transaction on the same connection that con_ keeps for reporting. A
// constructor has no result to return, so callers must test Abierta() before their first
// statement.
TransaccionPago::TransaccionPago(const ConexionRef& con) : con_(con), t_(*con)
{
    // The turn is requested only when the transaction did begin; if either step fails turno_ stays
    // false, and Abierta() then answers false even before the guard is asked.
    turno_ = t_.Abierta() && BloqueaEleccionFolio(*con_, kTurnoPagos);
    if (!turno_) Falla();
}

void TransaccionPago::Falla()
{
    // The errors are reported before the rollback runs on the same connection.
    ManejaErrorBD(con_);
    t_.Deshace();
}

bool TransaccionPago::Confirma()
{
    // A failed commit is reported but not rolled back here; that is left to the guard when it
    // ends.
    if (t_.Confirma()) return true;
    ManejaErrorBD(con_);
    return false;
}

// Read outside the payout turn, so the number is only a proposal: two windows can both be offered
// 42 when the highest is 41, and FolioLibrePago settles it at save time. Cancelled lists count
// too, since their rows stay in the table.
int32_t SiguienteFolioPago(const ConexionRef& con, const TablaFolioPago& t)
{
    // MAX over an empty table gives one row holding NULL; COALESCE turns it into 0, so the first
    // folio is 1 and a result of 0 is left to mean failure.
    const RecordsetRef rs =
        LeeConReintento(con, QStringLiteral("SELECT COALESCE(MAX(") + t.folio + QStringLiteral("), 0) FROM ") + t.tabla);
    if (!rs) return 0;
    return NuloALargo(rs->Campo(0)) + 1;
}

// With 42 proposed and 45 the highest stored, a free 42 is kept even though it is not the highest,
// while a taken 42 becomes 46. An empty result must end the caller's transaction, as no folio was
// chosen.
std::optional<int32_t> FolioLibrePago(sql::Conexion& con, const TablaFolioPago& t, int32_t folio)
{
    const auto o = LeeOcupacionFolio(con, t.tabla, t.folio, {}, {}, folio);
    if (!o) return std::nullopt;
    if (!o->tomado) return folio;
    return FolioSiguiente(con, o->ultimo);
}

QString NotaFolioTomadoPago(int32_t tecleado, int32_t guardado, const QString& documento)
{
    if (tecleado == guardado) return {};
    return QStringLiteral("El folio ") + QString::number(tecleado) + QStringLiteral(" ya ha sido utilizado por ") +
           documento + QStringLiteral(". El folio actual se cambiará a: ") + QString::number(guardado);
}

// Values are matched to columns by position alone, so each row must follow the order of `columnas`
// exactly. With 250 rows it runs three statements, of 100, 100 and 50; with none it runs nothing
// and returns true. If a later batch fails, the earlier ones are already written, so the caller
// must roll back.
bool InsertaRenglonesPago(sql::Conexion& con, const QString& tabla, const QStringList& columnas,
                          const std::vector<QVariantList>& filas)
{
    // One group of marks serves each row: three columns give "(?, ?, ?)".
    const QString marcas = QLatin1Char('(') + QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                           QLatin1Char(')');
    for (size_t i = 0; i < filas.size(); i += kRenglonesPorSentenciaFolioPago) {
        QStringList grupos;
        QVariantList v;
        for (size_t j = i; j < std::min(filas.size(), i + kRenglonesPorSentenciaFolioPago); ++j) {
            grupos << marcas;
            // Appends the row's values one by one, not the row as a single nested value, so that
            // they line up with the marks.
            v << filas[j];
        }
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") +
                                  columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ") +
                                  grupos.join(QStringLiteral(", ")),
                              v) < 0)
            return false;
    }
    return true;
}

// Columns are read by position, so a change to the order of the caller's SELECT must be made here
// too. Column 6 is touched only with `conCuenta`, as other statements need not have it.
std::vector<RenglonDocumento> RenglonesDocumentoPago(sql::Recordset& rs, bool conCuenta)
{
    std::vector<RenglonDocumento> v;
    for (; !rs.EOF_(); rs.MoveNext()) {
        RenglonDocumento r;
        r.tipo = NuloALargo(rs.Campo(0));
        r.anio = NuloALargo(rs.Campo(1));
        r.clave = NuloATexto(rs.Campo(2));
        r.folioDoc = NuloALargo(rs.Campo(3));
        r.nombre = NuloATexto(rs.Campo(4));
        r.importe = LeeMoneda(rs.Campo(5));
        if (conCuenta) r.cuenta = NuloATexto(rs.Campo(6));
        v.push_back(std::move(r));
    }
    return v;
}

// A key without a canonical form passes through as it was typed, which lets PrimeraClaveSinForma
// still find and refuse it.
std::vector<DocumentoAPagar> DocumentosAPagarDe(const std::vector<RenglonDocumento>& renglones)
{
    std::vector<DocumentoAPagar> v;
    v.reserve(renglones.size());
    for (const RenglonDocumento& r : renglones)
        v.push_back({r.tipo, r.anio, ClaveDocumentoGuardada(r.tipo, r.clave), r.folioDoc});
    return v;
}

namespace {

QString TextoBitacoraListaPago(const ListaDocumentosPago& l, int32_t folio, const QString& total)
{
    return l.bitacora + QString::number(folio) + QStringLiteral(" Total: ") + total;
}

}  // namespace

// An empty result has two meanings told apart by `ok`: true when the folio has no list, false when
// a read failed.
std::optional<ListaPagoGuardada> LeeListaDocumentosPago(const ConexionRef& con, const ListaDocumentosPago& l,
                                                        int32_t folio, bool& ok)
{
    ok = false;
    const QString& c = l.prefijoCabeza;
    QStringList columnas{c + QStringLiteral("Fecha"), c + QStringLiteral("Estatus"), QStringLiteral("VersionFila")};
    columnas << l.fechasExtra;
    const RecordsetRef rs =
        LeeConReintento(con,
                        QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                            l.cabeza + QStringLiteral(" WHERE ") + c + QStringLiteral("Folio = ?"),
                        {folio});
    if (!rs) return std::nullopt;
    ok = true;
    if (rs->EOF_()) return std::nullopt;
    ListaPagoGuardada g;
    g.fecha = NuloAFecha(rs->Campo(0));
    g.estatus = NuloATexto(rs->Campo(1)).trimmed();
    g.version = rs->Campo(2).toLongLong();
    // The further dates start at column 3, after the date, status and version selected first.
    for (int i = 0; i < l.fechasExtra.size(); ++i) g.fechasExtra.push_back(NuloAFecha(rs->Campo(3 + i)));
    // The detail has no line number: its documents come in the order of their key.
    const QString& d = l.prefijoDetalle;
    // The same three columns open the SELECT, where RenglonesDocumentoPago expects kind, year and
    // key, and close it as the sort order.
    const QString clave = d + QStringLiteral("TipoDoc, ") + d + QStringLiteral("Anio, ") + d + QStringLiteral("Referencia");
    const RecordsetRef det = LeeConReintento(
        con,
        QStringLiteral("SELECT ") + clave + QStringLiteral(", ") + d + QStringLiteral("FolioDoc, ") + d +
            QStringLiteral("Beneficiario, ") + d + QStringLiteral("Total, ") + d + QStringLiteral("CtaProveedor FROM ") +
            l.detalle + QStringLiteral(" WHERE ") + d + QStringLiteral("Folio = ? ORDER BY ") + clave,
        {folio});
    if (!det) {
        // The header read had already set `ok` to true; without this reset a failed detail read
        // would look like a list that does not exist.
        ok = false;
        return std::nullopt;
    }
    g.documentos = RenglonesDocumentoPago(*det, true);
    return g;
}

// `fechasExtra` must hold as many dates as `l.fechasExtra` names columns, in the same order. The
// result starts as Falla, so each early return without another state reports a failure, and
// `folio` is left untouched until the commit succeeds.
ResultadoListaPago GuardaListaDocumentosPago(const ConexionRef& con, long usuario, const ListaDocumentosPago& l, int32_t& folio,
                                             const QDate& fecha, const std::vector<QDate>& fechasExtra,
                                             const std::vector<RenglonDocumento>& documentos, const QString& textoTotal)
{
    ResultadoListaPago r;
    // This check needs no database, so it refuses before the payout turn is taken and other
    // workstations are not kept waiting.
    if (const auto sinForma = PrimeraClaveSinForma(DocumentosAPagarDe(documentos))) {
        r.estado = ResultadoListaPago::Estado::Rechazada;
        r.mensaje = *sinForma;
        return r;
    }
    sql::Conexion& c = *con;
    // Under the payout turn a document checked free here stays free until this transaction ends.
    TransaccionPago t(con);
    if (!t.Abierta()) return r;
    const auto falla = [&] {
        t.Falla();
        return r;
    };
    const auto libre = FolioLibrePago(c, {l.cabeza, l.prefijoCabeza + QStringLiteral("Folio")}, folio);
    if (!libre) return falla();
    bool ok = false;
    const auto vigente = PrimerPagoVigente(con, DocumentosAPagarDe(documentos), l.ordenVigentes, ok);
    if (!ok) return falla();
    // Skipped when a live payout already holds a document, as that refusal is shown first; `ok`
    // then keeps the true it had from the check before.
    const auto ajeno = vigente ? std::nullopt : PrimerReciboAjeno(con, DocumentosAPagarDe(documentos), ok);
    if (!ok) return falla();
    if (vigente || ajeno) {
        // A refusal is not a database error, so it rolls back without the report that Falla would
        // make.
        t.Deshace();
        r.estado = ResultadoListaPago::Estado::Rechazada;
        r.mensaje = vigente ? *vigente : *ajeno;
        return r;
    }
    const QString& p = l.prefijoCabeza;
    QStringList columnas{p + QStringLiteral("Folio"), p + QStringLiteral("Fecha")};
    // This column order is the order in which `valores` is filled below: folio, date, further
    // dates, status, version.
    columnas << l.fechasExtra << p + QStringLiteral("Estatus") << QStringLiteral("VersionFila");
    QVariantList valores{*libre, fecha};
    for (const QDate& f : fechasExtra) valores << f;
    valores << QStringLiteral("G") << qlonglong(VersionInicial());
    std::vector<QVariantList> filas;
    // Key and year are stored in the form the live checks compare: a current-year order typed as "
    // 0100" with year 2024 is kept as "100" with year 0. The values follow the order of the detail
    // column names listed next.
    for (const RenglonDocumento& x : documentos)
        filas.push_back({*libre, x.tipo, x.folioDoc, x.nombre, x.cuenta, x.importe.Texto(), QStringLiteral("G"),
                         ClaveDocumentoGuardada(x.tipo, x.clave), AnioDocumento(x.tipo, x.anio)});
    QStringList detalle;
    for (const char* s : {"Folio", "TipoDoc", "FolioDoc", "Beneficiario", "CtaProveedor", "Total", "Estatus", "Referencia",
                          "Anio"})
        detalle << l.prefijoDetalle + QLatin1String(s);
    if (!InsertaRenglonesPago(c, l.cabeza, columnas, {valores}) || !InsertaRenglonesPago(c, l.detalle, detalle, filas))
        return falla();
    // The audit entry runs in a savepoint: its failure is told and the save goes on.
    RecordTrace(c, usuario, l.moduloBitacora, accion_bitacora::kNuevo, TextoBitacoraListaPago(l, *libre, textoTotal));
    if (!t.Confirma()) return r;
    // The note compares the folio typed with the one stored, so it must be built before `folio` is
    // overwritten.
    r.mensaje = NotaFolioTomadoPago(folio, *libre, l.otro);
    folio = *libre;
    r.estado = ResultadoListaPago::Estado::Guardada;
    return r;
}

bool CancelaListaDocumentosPago(const ConexionRef& con, long usuario, const ListaDocumentosPago& l, int32_t folio, int64_t version,
                                const QString& textoTotal)
{
    // Both questions come before the transaction, so the payout turn is not held while the user
    // decides.
    if (Pregunta(l.pregunta1, l.titulo, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si) return false;
    if (Pregunta(l.pregunta2, l.titulo, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si) return false;
    sql::Conexion& c = *con;
    // After another payout's save or cancellation, never in the middle of one.
    TransaccionPago t(con);
    if (!t.Abierta()) return false;
    const auto falla = [&] {
        t.Falla();
        return false;
    };
    const QString& p = l.prefijoCabeza;
    // Only a saved list, as the window loaded it, is cancelled; its rows stay (its status frees them).
    const int cambiados = c.EjecutaCambio(QStringLiteral("UPDATE ") + l.cabeza + QStringLiteral(" SET ") + p +
                                              QStringLiteral("Estatus = 'B', ") + SumaVersion() + QStringLiteral(" WHERE ") +
                                              p + QStringLiteral("Folio = ? AND ") + p +
                                              QStringLiteral("Estatus = 'G' AND VersionFila = ?"),
                                          {folio, qlonglong(version)});
    if (cambiados < 0) return falla();
    // No row changed means the folio is missing, its status is no longer 'G' or its version moved
    // on; the status is read again to choose the message.
    if (cambiados == 0) {
        const RecordsetRef rs = c.Ejecuta(QStringLiteral("SELECT ") + p + QStringLiteral("Estatus FROM ") + l.cabeza +
                                              QStringLiteral(" WHERE ") + p + QStringLiteral("Folio = ?"),
                                          {folio});
        if (!rs) return falla();
        // Rolled back before a message is shown, so no transaction stays open while the user reads
        // it.
        t.Deshace();
        if (rs->EOF_()) return false;
        if (NuloATexto(rs->Campo(0)).trimmed() == QLatin1String("P"))
            Mensaje(l.pagada, Icono::Informacion, l.titulo);
        else
            AvisaDocumentoModificado(l.titulo);
        return false;
    }
    RecordTrace(c, usuario, l.moduloBitacora, accion_bitacora::kCancelacion, TextoBitacoraListaPago(l, folio, textoTotal));
    if (!t.Confirma()) return false;
    Mensaje(l.cancelada, Icono::Informacion, l.titulo);
    return true;
}

}  // namespace provexa::pagos
