/*
 * Finds the accounting entries that booked a document, a payment or a day, and words the messages
 * about cancelling or correcting them. BuscaOrigenPoliza turns an origin key into an entry, and
 * CargosPoliza then tells whether that entry still exists and under which number. LeeOrigenes
 * wraps these reads, repeats them once after AseguraOrigenPolizas, and sets the flags that tell
 * "not booked" from "could not be read". Pending claims are read separately, on the connection the
 * caller gives.
 */
#include "accountinglink/poliza_de_documento.h"

#include <functional>

#include "accountinglink/consulta_contable.h"
#include "accountinglink/enlace_contable.h"
#include "core/basedatos.h"
#include "core/sesion.h"
#include "platform/sql/conexion.h"

namespace provexa {

QString OrigenDocumentoDelDia(const QDate& dia, const QString& documento)
{
    return dia.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + documento;
}

std::optional<std::pair<QDate, QString>> DocumentoDeOrigen(const QString& origen)
{
    // The date takes indexes 0 to 9, the blank index 10, and the document starts at 11, so 12
    // characters is the shortest key that names a document. A bare payment folio is shorter and
    // answers nothing.
    if (origen.size() < 12 || origen.at(10) != QLatin1Char(' ')) return std::nullopt;
    const QDate dia = QDate::fromString(origen.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!dia.isValid()) return std::nullopt;
    return std::make_pair(dia, origen.mid(11));
}

namespace {

// The two flags differ only when the connection is not open: leida then follows
// gContabilidadDisponible while consultada is false. After a real read both carry its result.
struct LecturaOrigenes {
    bool leida = false;       // as PolizaBuscada::leida
    bool consultada = false;  // as PolizaBuscada::consultada
};

// Runs `lee` (false: the read failed, the errors on the connection) on the accounting connection
// given, as it is. A database made before the source table gets it and is read again (empty
// there: nothing booked). A failure is reported.
LecturaOrigenes LeeOrigenes(const ConexionRef& contable, const std::function<bool(sql::Conexion&)>& lee)
{
    // No accounting database (or its opening failed, told then): nothing this system wrote can
    // book anything.
    if (!contable || !contable->EstaAbierta()) return {gContabilidadDisponible, false};
    sql::Conexion& c = *contable;
    bool ok = lee(c);
    // The table is ensured only after a failed read, and the read is repeated once. The first
    // errors are cleared so they do not mix with those of the second try. As `lee` may run twice,
    // it must reset whatever it fills.
    if (!ok && AseguraOrigenPolizas(c)) {
        c.LimpiaErrores();
        ok = lee(c);
    }
    if (!ok) ManejaErrorBD(contable);
    return {ok, ok};
}

}  // namespace

PolizaBuscada PolizaDelOrigen(const ConexionRef& contable, const QString& clase, const QString& origen)
{
    PolizaBuscada r;
    const LecturaOrigenes l = LeeOrigenes(contable, [&](sql::Conexion& c) {
        bool ok = false;
        r.poliza = BuscaOrigenPoliza(c, clase, origen, ok);
        if (!ok || !r.poliza) return ok;
        // A key never outlives its entry: one cancelled in Vantrel since (whatever entry took its
        // number) books nothing, and one renumbered there is named by the number its rows carry.
        const std::optional<CargosDePoliza> hay = CargosPoliza(c, *r.poliza);
        if (!hay) return false;
        if (hay->existe) {
            r.poliza = hay->donde;
        } else {
            r.cancelada = std::move(r.poliza);
            // A moved-from optional still holds a value, so without the reset poliza would look
            // found as well as cancelled.
            r.poliza.reset();
        }
        return true;
    });
    r.leida = l.leida;
    r.consultada = l.consultada;
    return r;
}

QString OrigenCuentasOrden(int tipo) { return QStringLiteral("CTASORDEN%1").arg(tipo); }

PolizasDelDiaBuscadas PolizasDelDia(const ConexionRef& contable, const QStringList& clases, const QDate& dia, bool enPie)
{
    PolizasDelDiaBuscadas r;
    // With no classes the IN list would be empty, so the result goes back as built, without a
    // query.
    if (clases.isEmpty()) return r;
    QVariantList valores;
    for (const QString& k : clases) valores << sql::ClaveBD(k);
    // The range is half open, so an entry with a time of day still falls in its day. The class
    // values go first because their marks come before the dates in the statement.
    valores << dia.startOfDay() << dia.addDays(1).startOfDay();
    const QString sql = QStringLiteral("SELECT DISTINCT PTPOL, PNPOL, PMUSUARIO, PFEC, OPOLIZA FROM ORIGENPOL WHERE OCLASE IN (") +
                        QStringList(clases.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                        QStringLiteral(") AND PFEC >= ? AND PFEC < ? ORDER BY PNPOL, PTPOL");
    r.leida = LeeOrigenes(contable, [&](sql::Conexion& c) {
        const RecordsetRef rs = c.Ejecuta(sql, valores);
        if (!rs) return false;
        // All rows are read before CargosPoliza runs on the same connection. Columns are taken by
        // position and must follow the order of the SELECT.
        std::vector<PolizaAsentada> leidas;
        for (; !rs->EOF_(); rs->MoveNext())
            leidas.push_back({NuloATexto(rs->Campo(0)).trimmed(), int32_t(NuloALargo(rs->Campo(1))),
                              int32_t(NuloALargo(rs->Campo(2))), NuloAFecha(rs->Campo(3)),
                              NuloATexto(rs->Campo(4)).trimmed()});
        // Cleared because this read may run twice. After a failure the list can be partly filled,
        // so leida decides whether it counts.
        r.polizas.clear();
        for (PolizaAsentada& p : leidas) {
            if (enPie) {
                const std::optional<CargosDePoliza> hay = CargosPoliza(c, p);
                if (!hay) return false;
                if (!hay->existe) continue;
                p = hay->donde;
            }
            r.polizas.push_back(std::move(p));
        }
        return true;
    }).leida;
    return r;
}

std::optional<bool> PolizaEnPie(const ConexionRef& contable, const PolizaAsentada& poliza, PolizaAsentada* donde)
{
    bool hay = false;
    const LecturaOrigenes l = LeeOrigenes(contable, [&](sql::Conexion& c) {
        const std::optional<CargosDePoliza> cargos = CargosPoliza(c, poliza);
        if (!cargos) return false;
        hay = cargos->existe;
        // Written only when the entry was really looked up: with the connection not open, `donde`
        // stays as the caller had it even if the answer is false.
        if (donde) *donde = hay ? cargos->donde : poliza;
        return true;
    });
    if (!l.leida) return std::nullopt;
    return hay;
}

PolizaBuscada PolizaDelDocumento(const ConexionRef& contable, const QString& clase, const QDate& dia,
                                 const QString& documento)
{
    return PolizaDelOrigen(contable, clase, OrigenDocumentoDelDia(dia, documento));
}

PolizaBuscada PolizaDelPago(const ConexionRef& contable, const QString& clase, int32_t folio)
{
    return PolizaDelOrigen(contable, clase, QString::number(folio));
}

QString textos_poliza_documento::NombrePoliza(const QString& tipo, int32_t numero, const QDate& fecha)
{
    return tipo.trimmed() + QLatin1Char('-') + QString::number(numero) + QLatin1Char(' ') +
           fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

QString textos_poliza_documento::NombrePoliza(const PolizaAsentada& p) { return NombrePoliza(p.tipo, p.numero, p.fecha); }

QString textos_poliza_documento::BajaRegistrada(const QString& documento, const QString& poliza, const QString& queHacer)
{
    // The three-value arg replaces its marks in one pass, so a "%2" inside the document text is
    // not taken for a mark.
    return QStringLiteral("No se puede cancelar %1: la póliza %2 ya lo registró en Vantrel.\n\n%3")
        .arg(documento, poliza, queHacer);
}

QString ConsultaDiaReclamoPendiente()
{
    return QStringLiteral("SELECT MIN(r.PRC_Dia) FROM CON_PolizaReclamoDoc x JOIN CON_PolizaReclamo r ON r.PRC_Clase = "
                          "x.PRD_Clase AND r.PRC_Origen = x.PRD_Origen WHERE x.PRD_Clase = ? AND x.PRD_Documento = ? AND "
                          "r.PRC_Estatus = 'P'");
}

QVariantList ValoresReclamoPendiente(const QString& clase, const QString& documento)
{
    return {sql::ClaveBD(clase), documento};
}

std::optional<QDate> DiaDelReclamoPendiente(sql::Conexion& con, const QString& clase, const QString& documento,
                                            bool& ok)
{
    ok = false;
    const RecordsetRef rs = con.Ejecuta(ConsultaDiaReclamoPendiente(), ValoresReclamoPendiente(clase, documento));
    if (!rs) return std::nullopt;
    ok = true;
    // MIN without grouping gives one row even when no claim matches, so the Null test is what
    // finds that none is pending; ok stays true then.
    if (rs->EOF_() || rs->Campo(0).isNull()) return std::nullopt;
    return NuloAFecha(rs->Campo(0));
}

QString textos_poliza_documento::BajaEnProceso(const QString& documento, const QDate& dia, const QString& queHacer)
{
    return QStringLiteral("No se puede cancelar %1: la póliza del día %2 lo está registrando en Vantrel. Genere de nuevo "
                          "la póliza de ese día para terminarla.\n\n%3")
        .arg(documento, dia.toString(QStringLiteral("dd/MM/yyyy")), queHacer);
}

QString textos_poliza_documento::CancelarPoliza(const QString& nombrePoliza)
{
    return QStringLiteral("Debe cancelar la póliza ") + nombrePoliza + QStringLiteral(" en Vantrel.");
}

QString textos_poliza_documento::CancelarPolizaDelPago(const ConexionRef& contable, const QString& clase, int32_t folio,
                                                       const QString& tipo, int32_t numero, const QDate& fecha)
{
    const PolizaBuscada b = PolizaDelPago(contable, clase, folio);
    if (b.poliza) return CancelarPoliza(NombrePoliza(*b.poliza));
    // An entry found by its origin comes first, as it carries the current number. A completed
    // search that found none leaves nothing to cancel, hence the empty text; otherwise the type,
    // number and date given are used.
    if (b.consultada) return {};
    return CancelarPoliza(NombrePoliza(tipo, numero, fecha));
}

QString textos_poliza_documento::CorregirPolizasDiarias(const QStringList& nombresPolizas)
{
    if (nombresPolizas.isEmpty()) return {};
    return (nombresPolizas.size() == 1 ? QStringLiteral("Este pago también quedó registrado en la póliza diaria ")
                                       : QStringLiteral("Este pago también quedó registrado en las pólizas diarias ")) +
           nombresPolizas.join(QStringLiteral(", ")) +
           (nombresPolizas.size() == 1 ? QStringLiteral("; corríjala en Vantrel.") : QStringLiteral("; corríjalas en Vantrel."));
}

}  // namespace provexa
