#include "accountinglink/poliza_de_documento.h"

#include "accountinglink/enlace_contable.h"
#include "core/basedatos.h"
#include "core/sesion.h"
#include "platform/sql/conexion.h"

namespace provexa {

QString OrigenDocumentoDelDia(const QDate& dia, const QString& documento)
{
    return dia.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + documento;
}

PolizaBuscada PolizaDelOrigen(const QString& clase, const QString& origen)
{
    PolizaBuscada r;
    const bool abierta = ConexionContableAbierta();
    if (!abierta) {
        AbreConexionContable();
        if (!ConexionContableAbierta()) {
            // No accounting database: nothing this system wrote can book the source.
            r.leida = gContabilidadDisponible;
            return r;
        }
    }
    bool ok = false;
    r.poliza = BuscaOrigenPoliza(*gConexionContable, clase, origen, ok);
    // A database made before the source table gets it (empty: no source booked).
    if (!ok && AseguraOrigenPolizas(*gConexionContable)) {
        gConexionContable->LimpiaErrores();
        r.poliza = BuscaOrigenPoliza(*gConexionContable, clase, origen, ok);
    }
    if (!ok) {
        ManejaErrorBD(gConexionContable);
        r.poliza.reset();
    }
    r.leida = ok;
    r.consultada = ok;
    if (!abierta) CierraConexionContable();
    return r;
}

QString OrigenCuentasOrden(int tipo) { return QStringLiteral("CTASORDEN%1").arg(tipo); }

PolizasDelDiaBuscadas PolizasDelDia(const QStringList& clases, const QDate& dia)
{
    PolizasDelDiaBuscadas r;
    if (clases.isEmpty()) return r;
    const bool abierta = ConexionContableAbierta();
    if (!abierta) {
        AbreConexionContable();
        if (!ConexionContableAbierta()) {
            r.leida = gContabilidadDisponible;
            return r;
        }
    }
    sql::Conexion& c = *gConexionContable;
    QVariantList valores;
    for (const QString& k : clases) valores << sql::ClaveBD(k);
    valores << dia.startOfDay() << dia.addDays(1).startOfDay();
    const QString sql = QStringLiteral("SELECT DISTINCT PTPOL, PNPOL, PMUSUARIO, PFEC FROM ORIGENPOL WHERE OCLASE IN (") +
                        QStringList(clases.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                        QStringLiteral(") AND PFEC >= ? AND PFEC < ? ORDER BY PNPOL, PTPOL");
    RecordsetRef rs = c.Ejecuta(sql, valores);
    // A database made before the source table gets it (empty: nothing booked).
    if (!rs && AseguraOrigenPolizas(c)) {
        c.LimpiaErrores();
        rs = c.Ejecuta(sql, valores);
    }
    if (!rs) {
        ManejaErrorBD(gConexionContable);
        r.leida = false;
    } else {
        for (; !rs->EOF_(); rs->MoveNext())
            r.polizas.push_back({NuloATexto(rs->Campo(0)).trimmed(), int32_t(NuloALargo(rs->Campo(1))),
                                 int32_t(NuloALargo(rs->Campo(2))), NuloAFecha(rs->Campo(3))});
    }
    if (!abierta) CierraConexionContable();
    return r;
}

PolizaBuscada PolizaDelDocumento(const QString& clase, const QDate& dia, const QString& documento)
{
    return PolizaDelOrigen(clase, OrigenDocumentoDelDia(dia, documento));
}

PolizaBuscada PolizaDelPago(const QString& clase, int32_t folio) { return PolizaDelOrigen(clase, QString::number(folio)); }

QString textos_poliza_documento::NombrePoliza(const QString& tipo, int32_t numero, const QDate& fecha)
{
    return tipo.trimmed() + QLatin1Char('-') + QString::number(numero) + QLatin1Char(' ') +
           fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

QString textos_poliza_documento::NombrePoliza(const PolizaAsentada& p) { return NombrePoliza(p.tipo, p.numero, p.fecha); }

QString textos_poliza_documento::BajaRegistrada(const QString& documento, const QString& poliza, const QString& queHacer)
{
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

QString textos_poliza_documento::CancelarPolizaDelPago(const QString& clase, int32_t folio, const QString& tipo,
                                                       int32_t numero, const QDate& fecha)
{
    const PolizaBuscada b = PolizaDelPago(clase, folio);
    if (b.poliza) return CancelarPoliza(NombrePoliza(*b.poliza));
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
