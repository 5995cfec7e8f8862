#include "shell/clave_supervisor.h"

#include "core/basedatos.h"
#include "core/cifrado.h"
#include "core/hash_clave.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/sql/procedimientos.h"

namespace provexa {

using sql::LlamadaProcedimiento;

namespace {

const QString kLeeClave =
    QStringLiteral("SELECT EMP_ClaveSupervisorBodega FROM GEN_Empresa WHERE EMP_Clave = ?");

// Whether the stored value is the password typed; *reemplazar when it matched in the older
// enciphered form, which should now give way to the hash.
bool ClaveCoincide(const QString& almacenado, const QString& clave, bool& reemplazar)
{
    reemplazar = false;
    const QString valor = almacenado.trimmed();
    if (valor.isEmpty() || clave.isEmpty()) return false;
    if (EsHashClave(valor)) return VerificaHashClave(valor, clave);
    if (Cifra(clave, ClaveCifradoSupervisor()) != valor) return false;
    reemplazar = true;
    return true;
}

bool ComparaClave(LlamadaProcedimiento& p)
{
    const sql::RecordsetRef rs = p.Ejecuta(kLeeClave, {gEmpClave});
    if (!rs) return false;
    if (rs->EOF_()) {
        p.Devuelve(std::make_shared<sql::Recordset>());
        return true;
    }
    const QString almacenado = NuloATexto(rs->Campo(QStringLiteral("EMP_ClaveSupervisorBodega")));
    bool reemplazar = false;
    const bool coincide = ClaveCoincide(almacenado, p.Arg(0).toString(), reemplazar);
    if (reemplazar) {
        const QString hash = HashClave(p.Arg(0).toString());
        // Only the value just read is replaced: a change made meanwhile stands.
        if (!hash.isEmpty() &&
            !p.Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_ClaveSupervisorBodega = ? "
                                      "WHERE EMP_Clave = ? AND EMP_ClaveSupervisorBodega = ?"),
                       {hash, gEmpClave, almacenado}))
            return false;
    }
    p.Devuelve(std::make_shared<sql::Recordset>(QStringList{QStringLiteral("result")},
                                                std::vector<QVariantList>{{coincide}}));
    return true;
}

bool NuevaClave(LlamadaProcedimiento& p)
{
    const QString clave = p.Arg(0).toString();
    if (!LongitudClaveSupervisorValida(clave)) return p.Falla(sql::nativo::kErrorGeneral, textos::kClaveSupervisorLongitud);
    const QString hash = HashClave(clave);
    if (hash.isEmpty()) return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("No se pudo proteger la contraseña."));
    const int cambiadas = p.con.EjecutaCambio(
        QStringLiteral("UPDATE GEN_Empresa SET EMP_ClaveSupervisorBodega = ? WHERE EMP_Clave = ?"), {hash, gEmpClave});
    if (cambiadas < 0) return false;
    if (cambiadas == 0) return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("La empresa no está registrada."));
    return true;
}

bool NuevaFechaProceso(LlamadaProcedimiento& p)
{
    const QDate fecha = p.Arg(0).toDate();
    if (!fecha.isValid()) return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("La fecha de proceso no es válida."));
    QDateTime cambio = p.Arg(2).toDateTime();
    if (!cambio.isValid()) cambio = QDateTime::currentDateTime();
    return p.Ejecuta(QStringLiteral("INSERT INTO GEN_FechaProceso (FPR_FechaProceso, FPR_Motivo, FPR_FechaCambio) "
                                    "VALUES (?, ?, ?)"),
                     {QDateTime(fecha, QTime(0, 0)), p.Arg(1).toString().trimmed().left(255), cambio}) != nullptr;
}

}  // namespace

void RegistraProcedimientosSupervisor()
{
    sql::RegistraProcedimiento(QStringLiteral("GEN_ComparaClaveSupervisor"), ComparaClave);
    sql::RegistraProcedimiento(QStringLiteral("GEN_NuevaClaveSupervisor"), NuevaClave);
    sql::RegistraProcedimiento(QStringLiteral("GEN_NuevaFechaProceso"), NuevaFechaProceso);
}

bool LongitudClaveSupervisorValida(const QString& clave) { return clave.size() >= kLongitudMinimaClaveSupervisor; }

bool ComparaClaveSupervisor(const QString& clave, bool* ok)
{
    const sql::RecordsetRef rs = EjecutaSP(gConexion, true, QStringLiteral("GEN_ComparaClaveSupervisor"), {clave});
    if (ok) *ok = rs != nullptr;
    if (!rs || rs->EOF_()) return false;
    return NuloABooleano(rs->Campo(QStringLiteral("result")));
}

CambioClaveSupervisor CambiaClaveSupervisor(const QString& actual, const QString& nueva, const QString& confirmacion)
{
    bool ok = false;
    if (!ComparaClaveSupervisor(actual, &ok)) return ok ? CambioClaveSupervisor::ActualIncorrecta : CambioClaveSupervisor::Fallo;
    if (nueva != confirmacion) return CambioClaveSupervisor::NoCoinciden;
    if (!LongitudClaveSupervisorValida(nueva)) return CambioClaveSupervisor::MuyCorta;
    if (!EjecutaSP(gConexion, true, QStringLiteral("GEN_NuevaClaveSupervisor"), {nueva})) return CambioClaveSupervisor::Fallo;
    return CambioClaveSupervisor::Cambiada;
}

QDate LeeFechaProceso(bool* ok)
{
    const sql::RecordsetRef rs = EjecutaSP(gConexion, true, QStringLiteral("GEN_ObtenerFechaProceso"));
    if (ok) *ok = rs != nullptr;
    if (!rs || rs->EOF_()) return {};
    return rs->Campo(QStringLiteral("FechaProceso")).toDate();
}

QDate FechaProcesoPermitida(const QDate& fecha, const QDate& hoy) { return fecha > hoy ? hoy : fecha; }

CambioFechaProceso CambiaFechaProceso(const QDate& fecha, const QString& motivo, const QString& clave)
{
    bool ok = false;
    if (!ComparaClaveSupervisor(clave, &ok)) return ok ? CambioFechaProceso::ClaveIncorrecta : CambioFechaProceso::Fallo;
    if (!EjecutaSP(gConexion, true, QStringLiteral("GEN_NuevaFechaProceso"),
                   {fecha, motivo, QDateTime::currentDateTime()}))
        return CambioFechaProceso::Fallo;
    gFechaProceso = fecha;
    return CambioFechaProceso::Cambiada;
}

}  // namespace provexa
