/*
 * Finds, loads, checks, saves and prints the documents a cash desk pays on one day. Rows travel as
 * text lists in a fixed column order: the search and the day's reading build them, and the save
 * turns them back into kind, year and reference. A save works in one transaction: it claims the
 * day by its version, frees the documents it held, checks the new ones and marks them paid, then
 * writes the day's rows and total. LeeDiaPago supplies the version that GuardaDiaPago compares, so
 * a stored day has to be read before it is saved again.
 */
#include "treasury/caja/dia_pago_caja.h"

#include <QSet>

#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/condiciones.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/textos_fecha.h"
#include "core/version_documento.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/sql/conexion.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/pagos/folio_pago.h"
#include "treasury/reportes/lineas_reportes.h"
#include "ui/busqueda.h"

namespace provexa::caja {

using namespace pagos;
using namespace textos_dia_pago;

QString textos_dia_pago::DocumentoYaPagado(const QString& referencia)
{
    return QStringLiteral("El documento ") + referencia + QStringLiteral(" ya fue pagado, Verifique...");
}

QString textos_dia_pago::DiaContabilizado(const QDate& dia, int32_t poliza)
{
    return QStringLiteral("El día ") + dia.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" ya fue contabilizado en la póliza de pagos en caja ") + QString::number(poliza) +
           QStringLiteral(", no se puede modificar.");
}

QString textos_dia_pago::DiaEnContabilizacion(const QDate& dia)
{
    return QStringLiteral("El día ") + dia.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" ya fue tomado por la póliza de pagos en caja, que aún no se confirma en contabilidad; "
                          "no se puede modificar.");
}

namespace {

// The live dispatch rows, joined to their lists (aliases d and c).
const QString kDetallesVivosCaja = QStringLiteral(
    "FROM CXP_CajaPagadoraDet d JOIN CXP_CajaPagadora c ON c.CAJ_Folio = d.CJD_Folio WHERE c.CAJ_Estatus <> 'B'");

// A grid row from a statement whose columns are kind, year, reference, name, amount, account,
// document folio and dispatch folio.
QStringList RenglonDiaPago(const sql::Recordset& rs)
{
    // Both SELECTs that feed this must keep the eight columns in this order, since they are read
    // by position. The year is shown just for kinds of an earlier year; for others the cell stays
    // blank.
    const int tipo = int(NuloALargo(rs.Campo(0)));
    const auto t = TipoDocumentoDeCodigo(tipo);
    const int anio = int(NuloALargo(rs.Campo(1)));
    return {t ? t->texto : QString(),
            t && t->deAnioAnterior ? QString::number(anio) : QString(),
            NuloATexto(rs.Campo(2)).trimmed(),
            NuloATexto(rs.Campo(3)).trimmed(),
            TextoImporteLista(LeeMoneda(rs.Campo(4))),
            NuloATexto(rs.Campo(5)).trimmed(),
            QString::number(NuloALargo(rs.Campo(6))),
            QString::number(NuloALargo(rs.Campo(7)))};
}

// No value means that the read failed, an empty vector that nothing matched; a caller must keep
// the two apart.
std::optional<std::vector<QStringList>> RenglonesDiaPago(const ConexionRef& con, const CondicionSQL& consulta)
{
    const RecordsetRef rs = LeeConReintento(con, consulta.texto, consulta.valores);
    if (!rs) return std::nullopt;
    std::vector<QStringList> v;
    for (; !rs->EOF_(); rs->MoveNext()) v.push_back(RenglonDiaPago(*rs));
    return v;
}

// The grid rows' documents by kind, year and reference.
std::vector<DocumentoAPagar> DocumentosDelDia(const std::vector<QStringList>& renglones)
{
    std::vector<DocumentoAPagar> v;
    for (const QStringList& r : renglones) {
        // A row whose kind text is not recognised is left out, so the result may be shorter than
        // the grid. GuardaDiaPago counts against this list, not against the grid's rows.
        const auto t = TipoDocumentoDeTexto(r.value(columna_dia_pago::kTipo));
        if (!t) continue;
        v.push_back({t->codigo, AnioDocumento(t->codigo, int(TextoALargo(r.value(columna_dia_pago::kAnio)))),
                     r.value(columna_dia_pago::kFolio).trimmed(),
                     int32_t(TextoALargo(r.value(columna_dia_pago::kReferencia)))});
    }
    return v;
}

// Joins the three parts into one key for a set: kind 3, year 2024 and reference A15 give
// 3|2024|A15. Both sides of a comparison must trim the reference, since a stray blank makes
// another key.
QString LlaveDiaPago(int tipo, int anio, const QString& referencia)
{
    return QString::number(tipo) + QLatin1Char('|') + QString::number(anio) + QLatin1Char('|') + referencia;
}

}  // namespace

// The columns follow the order in which RenglonDiaPago fills a row; moving one here means moving
// it there and in columna_dia_pago.
DefinicionLista DefinicionListaDiaPago()
{
    DefinicionLista d;
    d.columnas = {{QStringLiteral("Tipo"), 1500, false, false},   {QStringLiteral("Año"), 600, false, false},
                  {QStringLiteral("Folio"), 1500, false, false},  {QStringLiteral("Nombre"), 6795, false, false},
                  {QStringLiteral("Importe"), 960, true, false},  {QStringLiteral("Cta"), 960, false, true},
                  {QStringLiteral("Referencia"), 960, false, true}, {QStringLiteral("FolioCaja"), 960, false, true}};
    d.columnaClave = columna_dia_pago::kFolio;
    // Two documents of different kinds that share a reference text are one key here.
    d.claveTexto = true;
    d.columnaImporte = columna_dia_pago::kImporte;
    d.titulo = kTituloDiaPago;
    d.duplicado = kDocumentoAgregado;
    d.pregunta = kQuitarDocumento;
    return d;
}

std::optional<std::vector<QStringList>> BuscaDocumentosCaja(const ConexionRef& con, const FiltroDocumentosCaja& f)
{
    // The joined text already opens its WHERE with the live lists, so these conditions are added
    // after it with AND. A kind of 0 stands for every kind.
    CondicionSQL where(QStringLiteral("d.CJD_Estatus <> 'P'"));
    if (f.tipo != 0) where.Y(CondicionSQL(QStringLiteral("d.CJD_TipoDoc = ?"), {f.tipo}));
    // A reference whose text reads as zero, such as 0, does not narrow the search. Otherwise the
    // trimmed text itself is compared, not the amount.
    if (TextoAMoneda(f.referencia) != Moneda())
        where.Y(CondicionSQL(QStringLiteral("d.CJD_Referencia = ?"), {f.referencia.trimmed()}));
    if (!f.nombre.trimmed().isEmpty())
        where.Y(CondicionSQL(QStringLiteral("d.CJD_Beneficiario LIKE ? ESCAPE '!'"),
                             {ui::PatronContiene(f.nombre.trimmed())}));
    return RenglonesDiaPago(
        con, CondicionSQL(QStringLiteral("SELECT d.CJD_TipoDoc, d.CJD_Anio, d.CJD_Referencia, d.CJD_Beneficiario, "
                                         "d.CJD_Total, d.CJD_CtaProveedor, d.CJD_FolioDoc, d.CJD_Folio ") +
                              kDetallesVivosCaja + QStringLiteral(" AND ") + where.texto +
                              QStringLiteral(" ORDER BY d.CJD_Folio, d.CJD_TipoDoc, d.CJD_Anio, d.CJD_Referencia"),
                          where.valores));
}

// For a document found in several live lists the highest dispatch folio is shown. One that no live
// list holds still appears, since the folio comes from a subquery and not from a join.
std::optional<DiaPagoCaja> LeeDiaPago(const ConexionRef& con, const QDate& fecha)
{
    // The version is read before the rows. If another workstation saves the day between the two
    // reads, the rows are newer than the version, and a later save is refused as modified instead
    // of overwriting.
    const RecordsetRef rs = LeeConReintento(
        con, QStringLiteral("SELECT CJP_Estatus, VersionFila FROM CXP_CajaPagadoraPago WHERE CJP_Fecha = ?"), {fecha});
    if (!rs) return std::nullopt;
    DiaPagoCaja d;
    if (!rs->EOF_()) {
        d.existe = true;
        d.estatus = NuloATexto(rs->Campo(0)).trimmed();
        d.version = rs->Campo(1).toLongLong();
    }
    // Each paid document once, with the live dispatch list holding it (kind, year and reference).
    auto renglones = RenglonesDiaPago(
        con, CondicionSQL(QStringLiteral("SELECT P.CPD_TipoDoc, P.CPD_Anio, P.CPD_Referencia, P.CPD_Beneficiario, "
                                         "P.CPD_Total, P.CPD_CtaProveedor, P.CPD_FolioDoc, (SELECT MAX(d.CJD_Folio) ") +
                              kDetallesVivosCaja +
                              QStringLiteral(" AND d.CJD_TipoDoc = P.CPD_TipoDoc AND d.CJD_Anio = P.CPD_Anio AND "
                                             "d.CJD_Referencia = P.CPD_Referencia) FROM CXP_CajaPagadoraPagoDet P WHERE "
                                             "P.CPD_Fecha = ? ORDER BY P.CPD_TipoDoc, P.CPD_Anio, P.CPD_Referencia"),
                          {fecha}));
    if (!renglones) return std::nullopt;
    d.renglones = std::move(*renglones);
    return d;
}

std::optional<RechazoDiaPago> ValidaDiaPago(const QDate& fecha, const std::optional<Moneda>& total)
{
    if (!fecha.isValid()) return RechazoDiaPago{kFaltaFechaPago, CampoDiaPago::Fecha};
    // An empty total is not equal to zero, so it passes this test and is refused by the next as
    // too large. A zero total counts as no documents, even when the listed rows add up to nothing.
    if (total == Moneda()) return RechazoDiaPago{kFaltaDocumentos, CampoDiaPago::Busqueda};
    // The day's stored total is summed by the database into a NUMERIC(18,4) column: one past it is
    // refused here, alike on both engines.
    if (!total || !Moneda::CabeColumna(*total))
        return RechazoDiaPago{pagos::textos_documentos::kTotalExcede, CampoDiaPago::Busqueda};
    return std::nullopt;
}

// Saves the day as the grid has it, replacing what it held. versionCargada is empty when the day
// was not stored at loading, and otherwise the version read then. Once the transaction is open, a
// refusal leaves through rechaza and a failed statement through falla, so that no half-made save
// stays.
ResultadoDiaPago GuardaDiaPago(const ConexionRef& con, long usuario, const QDate& fecha, const std::vector<QStringList>& renglones,
                               std::optional<int64_t> versionCargada, const QString& textoTotal)
{
    ResultadoDiaPago r;
    // What Grabar refuses before it saves is refused for every caller: a day without a date, and
    // (once a booked, replenished or changed day has been refused whole, below) a day without
    // documents.
    if (!fecha.isValid()) {
        r.estado = ResultadoDiaPago::Estado::Rechazado;
        r.mensaje = kFaltaFechaPago;
        return r;
    }
    sql::Conexion& c = *con;
    // Under the payout turn no other day, dispatch or cancellation moves these documents meanwhile.
    TransaccionPago t(con);
    if (!t.Abierta()) return r;
    const auto falla = [&] {
        t.Falla();
        return r;
    };
    const auto rechaza = [&](ResultadoDiaPago::Estado estado, const QString& mensaje) {
        t.Deshace();
        return ResultadoDiaPago{estado, mensaje};
    };
    // A replenished day, and a day whose payments entry is booked, are closed: what was booked
    // (or replenished) must stay what the day holds. A window that loaded the day before either
    // is told so too, not merely that the day changed.
    bool existe = false;
    // Gives no value when the read failed, an empty text when the day is open or not stored, and
    // otherwise the reason to refuse. It also sets existe, which decides below between claiming
    // the day and inserting it, so it has to run first.
    const auto cerrado = [&]() -> std::optional<QString> {
        const RecordsetRef rs = c.Ejecuta(
            QStringLiteral("SELECT CJP_Estatus, CJP_PolizaPagos FROM CXP_CajaPagadoraPago WHERE CJP_Fecha = ?"), {fecha});
        if (!rs) return std::nullopt;
        existe = !rs->EOF_();
        if (!existe) return QString();
        if (NuloATexto(rs->Campo(0)).trimmed() == QLatin1String("P")) return kDiaRepuesto;
        // A negative number: the payments entry's run has claimed the day and is writing it.
        const int32_t poliza = int32_t(NuloALargo(rs->Campo(1)));
        // The entry number tells three cases apart: -7 is a day claimed by a run still writing, 0
        // an open day, and 57 a day booked under entry 57, which the message names.
        if (poliza < 0) return DiaEnContabilizacion(fecha);
        return poliza != 0 ? DiaContabilizado(fecha, poliza) : QString();
    };
    {
        const auto motivo = cerrado();
        if (!motivo) return falla();
        if (!motivo->isEmpty()) return rechaza(ResultadoDiaPago::Estado::Rechazado, *motivo);
    }
    // A day saved meanwhile by another workstation, or saved again since this one loaded it.
    if (existe != versionCargada.has_value()) return rechaza(ResultadoDiaPago::Estado::Modificado, {});
    // versionCargada has a value here, since the test above made it agree with existe. The old
    // documents must be released before the search for free ones: a document that stays in the day
    // is still marked 'P' and would otherwise be refused as already paid.
    if (existe) {
        // The claim states the day still open, so a run that books it meanwhile (its mark waits
        // for this claim, or this claim for its mark) is never written over.
        const int n = c.EjecutaCambio(QStringLiteral("UPDATE CXP_CajaPagadoraPago SET ") + SumaVersion() +
                                          QStringLiteral(" WHERE CJP_Fecha = ? AND CJP_Estatus <> 'P' AND "
                                                         "CJP_PolizaPagos = 0 AND VersionFila = ?"),
                                      {fecha, qlonglong(*versionCargada)});
        if (n < 0) return falla();
        // No row met the claim. The day is read again to tell why: replenished or booked in the
        // meantime gives its reason, and anything else, such as version 5 where 4 was loaded, is
        // reported as modified.
        if (n == 0) {
            const auto motivo = cerrado();
            if (!motivo) return falla();
            if (!motivo->isEmpty()) return rechaza(ResultadoDiaPago::Estado::Rechazado, *motivo);
            return rechaza(ResultadoDiaPago::Estado::Modificado, {});
        }
        // Its old documents go back to their live dispatch lists, then its rows go.
        if (c.EjecutaCambio(QStringLiteral("UPDATE CXP_CajaPagadoraDet SET CJD_Estatus = 'G' WHERE CJD_Estatus = 'P' "
                                           "AND EXISTS (SELECT 1 FROM CXP_CajaPagadoraPagoDet P WHERE P.CPD_Fecha = ? "
                                           "AND P.CPD_TipoDoc = CXP_CajaPagadoraDet.CJD_TipoDoc AND P.CPD_Anio = "
                                           "CXP_CajaPagadoraDet.CJD_Anio AND P.CPD_Referencia = "
                                           "CXP_CajaPagadoraDet.CJD_Referencia) AND EXISTS (SELECT 1 FROM "
                                           "CXP_CajaPagadora c WHERE c.CAJ_Folio = CXP_CajaPagadoraDet.CJD_Folio AND "
                                           "c.CAJ_Estatus <> 'B')"),
                            {fecha}) < 0 ||
            c.EjecutaCambio(QStringLiteral("DELETE FROM CXP_CajaPagadoraPagoDet WHERE CPD_Fecha = ?"), {fecha}) < 0)
            return falla();
    } else if (c.EjecutaCambio(QStringLiteral("INSERT INTO CXP_CajaPagadoraPago (CJP_Fecha, CJP_TipoPoliza, "
                                              "CJP_NoPoliza, CJP_CtaCaja, CJP_Total, CJP_Estatus, VersionFila) VALUES "
                                              "(?, '', 0, '', 0, '', ?)"),
                               {fecha, qlonglong(VersionInicial())}) != 1) {
        return falla();
    }

    const std::vector<DocumentoAPagar> documentos = DocumentosDelDia(renglones);
    // Refused once the day is claimed: a run booking it meanwhile is waited for and named first.
    if (documentos.empty()) return rechaza(ResultadoDiaPago::Estado::Rechazado, kFaltaDocumentos);
    // Each document must still wait unpaid in a live dispatch list.
    QVariantList valores;
    const QString llaves = CondicionClavesDocumentosPago(c.motor(), QStringLiteral("d.CJD_TipoDoc"),
                                                        QStringLiteral("d.CJD_Anio"),
                                                        QStringLiteral("d.CJD_Referencia"), documentos, valores);
    QSet<QString> libres;
    {
        const RecordsetRef rs = c.Ejecuta(QStringLiteral("SELECT d.CJD_TipoDoc, d.CJD_Anio, d.CJD_Referencia ") +
                                              kDetallesVivosCaja + QStringLiteral(" AND d.CJD_Estatus <> 'P' AND ") +
                                              llaves,
                                          valores);
        if (!rs) return falla();
        for (; !rs->EOF_(); rs->MoveNext())
            libres.insert(LlaveDiaPago(int(NuloALargo(rs->Campo(0))), int(NuloALargo(rs->Campo(1))),
                                       NuloATexto(rs->Campo(2)).trimmed()));
    }
    // One document that is no longer free refuses the whole day. The message names the first in
    // grid order, and the undo also takes back the release of the old documents.
    for (const DocumentoAPagar& x : documentos)
        if (!libres.contains(LlaveDiaPago(x.tipo, x.anio, x.clave)))
            return rechaza(ResultadoDiaPago::Estado::Rechazado, DocumentoYaPagado(x.clave));
    // Claimed by the state they were checked in: exactly one live row each.
    QVariantList marca;
    const QString llavesSinAlias =
        CondicionClavesDocumentosPago(c.motor(), QStringLiteral("CJD_TipoDoc"), QStringLiteral("CJD_Anio"),
                                      QStringLiteral("CJD_Referencia"), documentos, marca);
    const int marcados = c.EjecutaCambio(
        QStringLiteral("UPDATE CXP_CajaPagadoraDet SET CJD_Estatus = 'P' WHERE CJD_Estatus <> 'P' AND EXISTS "
                       "(SELECT 1 FROM CXP_CajaPagadora c WHERE c.CAJ_Folio = CXP_CajaPagadoraDet.CJD_Folio AND "
                       "c.CAJ_Estatus <> 'B') AND ") +
            llavesSinAlias,
        marca);
    if (marcados < 0) return falla();
    // Three documents must mark three rows. Fewer means that one is no longer free or that the
    // grid holds it twice, more that one stands in two live lists; either way the payment would
    // not match the day, so everything is undone.
    if (marcados != int(documentos.size())) return rechaza(ResultadoDiaPago::Estado::Modificado, {});
    // The day's rows take the values of the dispatch rows they pay.
    QVariantList insercion{fecha};
    // The date goes first in the list because its placeholder, in the SELECT, comes before those
    // of the keys; values are bound by position.
    const QString llavesInsercion = CondicionClavesDocumentosPago(c.motor(), QStringLiteral("d.CJD_TipoDoc"),
                                                        QStringLiteral("d.CJD_Anio"),
                                                        QStringLiteral("d.CJD_Referencia"), documentos, insercion);
    // Amount, payee and account are copied from the dispatch rows, not from the grid, so an
    // outdated cell does not reach the stored rows. They are found by the 'P' just set, and their
    // number must again equal the documents.
    if (c.EjecutaCambio(QStringLiteral("INSERT INTO CXP_CajaPagadoraPagoDet (CPD_Fecha, CPD_TipoDoc, CPD_FolioDoc, "
                                       "CPD_Beneficiario, CPD_CtaProveedor, CPD_Total, CPD_Estatus, CPD_Referencia, "
                                       "CPD_Anio) SELECT ?, d.CJD_TipoDoc, d.CJD_FolioDoc, d.CJD_Beneficiario, "
                                       "d.CJD_CtaProveedor, d.CJD_Total, '', d.CJD_Referencia, d.CJD_Anio ") +
                            kDetallesVivosCaja + QStringLiteral(" AND d.CJD_Estatus = 'P' AND ") + llavesInsercion,
                        insercion) != int(documentos.size()))
        return falla();
    QVariantList listas;
    const QString llavesListas = CondicionClavesDocumentosPago(c.motor(), QStringLiteral("d.CJD_TipoDoc"),
                                                        QStringLiteral("d.CJD_Anio"),
                                                        QStringLiteral("d.CJD_Referencia"), documentos, listas);
    // A list turns 'P' with its first paid document, though others in it may still wait. It stays
    // live, since only 'B' takes a list out, and BuscaDocumentosCaja keeps offering the rest.
    if (c.EjecutaCambio(QStringLiteral("UPDATE CXP_CajaPagadora SET CAJ_Estatus = 'P', ") + SumaVersion() +
                            QStringLiteral(" WHERE CAJ_Estatus <> 'B' AND CAJ_Folio IN (SELECT d.CJD_Folio FROM "
                                           "CXP_CajaPagadoraDet d WHERE d.CJD_Estatus = 'P' AND ") +
                            llavesListas + QLatin1Char(')'),
                        listas) < 0)
        return falla();
    // Has to follow the insertion of the day's rows, because it sums them; a new day's header
    // carries total 0 until here.
    if (c.EjecutaCambio(QStringLiteral("UPDATE CXP_CajaPagadoraPago SET CJP_Total = (SELECT ROUND(COALESCE(SUM(CPD_Total), "
                                       "0), 4) FROM CXP_CajaPagadoraPagoDet WHERE CPD_Fecha = ?) WHERE CJP_Fecha = ?"),
                        {fecha, fecha}) != 1)
        return falla();
    // textoTotal is the caller's wording and serves the log alone; the stored total is the
    // database's sum above. Saving a stored day again is logged as a change.
    RecordTrace(c, usuario, modulo_bitacora::kPagoCajaPagadora, existe ? accion_bitacora::kCambio : accion_bitacora::kNuevo,
                QStringLiteral("Documento(s) ") + QString::number(documentos.size()) + QStringLiteral(" pagado(s): ") +
                    fecha.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Total: ") + textoTotal);
    // Guardado is set just after the confirmation succeeds; until then r keeps its initial state,
    // as it does when the transaction did not open.
    if (!t.Confirma()) return r;
    r.estado = ResultadoDiaPago::Estado::Guardado;
    return r;
}

// Prints the grid's rows as given, without reading the day from the database, so the paper shows
// what the caller holds and not necessarily what was saved.
bool ImprimeDiaPago(const QDate& fecha, const std::vector<QStringList>& renglones)
{
    const QString separador = QStringLiteral("  ") + QString(120, QLatin1Char('-'));
    // The heading is laid over 122 blanks, the width of the separator (2 blanks and 120 dashes).
    // Each text replaces as many blanks as it has letters, so the rest does not shift: Importe
    // starts at 115 and ends at 121, the last column.
    QString cabeza(122, QLatin1Char(' '));
    for (const auto& [columna, texto] :
         {std::pair{2, "Tipo"}, std::pair{20, "No."}, std::pair{39, "Beneficiario"}, std::pair{115, "Importe"}})
        cabeza.replace(columna, int(qstrlen(texto)), QString::fromLatin1(texto));
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(kImpresionDia + TextoRangoFechas(fecha, QDate()));
    gImpresora.AgregaEncabezado(separador);
    gImpresora.AgregaEncabezado(cabeza);
    gImpresora.AgregaEncabezado(separador);
    gImpresora.AvanzaLineas(1);
    // The three pairs of backslashes frame the text fields and start at columns 2, 20 and 39,
    // under their headings. The amount takes 14 places, 108 to 121. A changed width also moves the
    // headings and the total line, whose amount starts at 108 too (94 + 12 + 2).
    const QString plantilla = QStringLiteral("  \\") + QString(15, QLatin1Char(' ')) + QStringLiteral("\\ \\") +
                              QString(14, QLatin1Char(' ')) + QStringLiteral("\\   \\") + QString(65, QLatin1Char(' ')) +
                              QStringLiteral("\\  ###,###,###.00");
    TotalExacto total;
    for (const QStringList& r : renglones) {
        gImpresora.ImprimeFormato(plantilla, {r.value(columna_dia_pago::kTipo), r.value(columna_dia_pago::kFolio),
                                              r.value(columna_dia_pago::kNombre), r.value(columna_dia_pago::kImporte)});
        total.Agrega(TextoAMoneda(r.value(columna_dia_pago::kImporte)));
    }
    gImpresora.ImprimeLinea(QString(109, QLatin1Char(' ')) + QString(14, QLatin1Char('-')));
    // A total past the money type prints blank (and is told), never short of an amount.
    gImpresora.ImprimeFormato(QString(94, QLatin1Char(' ')) + QStringLiteral("\\          \\  ") +
                                  (total.Valor() ? QStringLiteral("###,###,###.00") : QString()),
                              QStringLiteral("Total"), total.Valor().value_or(Moneda()));
    gImpresora.ImprimeLinea(QStringLiteral(" "));
    gImpresora.ImprimeLinea(QStringLiteral("  Documentos Pagados: ") + QString::number(renglones.size()));
    const bool entregado = gImpresora.TerminaDocumento();
    // The warning about a total that did not fit is given only for a delivered document; a failed
    // print returns false without it.
    reportes_tesoreria::AvisaTotalesExcedidos(entregado && !total.Valor(), kImpresionDia.trimmed());
    return entregado;
}

}  // namespace provexa::caja
