/*
 * Checks, sets and changes a company's supervisor password, and moves the process date under it.
 * The three procedures at the top do the database work and run by name through EjecutaSP once
 * RegistraProcedimientosSupervisor has registered them; the session functions below call them and
 * turn their answers into result codes. The console command skips the procedures: it reads the
 * stored value directly and writes it in its own transaction, together with a log entry. Both ways
 * compare through ClaveCoincide, so the hash and the older enciphered form are told apart in one
 * place.
 */
#include "shell/clave_supervisor.h"

#include "core/basedatos.h"
#include "core/cifrado.h"
#include "core/claves_empresa.h"
#include "core/conexion_derechos.h"
#include "core/hash_clave.h"
#include "core/rol_estaciones.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/programa/carpeta.h"
#include "platform/sql/procedimientos.h"
#include "platform/sql/transaccion.h"

#include <QTextStream>

namespace provexa {

using sql::LlamadaProcedimiento;

namespace {

const QString kLeeClave =
    QStringLiteral("SELECT EMP_ClaveSupervisorBodega FROM GEN_Empresa WHERE EMP_Clave = ?");

// The value earlier versions gave every new company: the supervisor key of an earlier
// installation's settings (none ships now). A company still holding it has no password of its own.
QString ClaveSupervisorDeFabrica() { return ValorConfiguracion(QStringLiteral("Cifrado/Supervisor")).toString(); }

// Whether the stored value is the password typed; *reemplazar when it matched in the older
// enciphered form, which should now give way to the hash.
bool ClaveCoincide(const QString& almacenado, const QString& clave, bool& reemplazar)
{
    // Cleared first, so that each early return leaves it false; it becomes true only on the last
    // path, after a match in the enciphered form.
    reemplazar = false;
    const QString valor = almacenado.trimmed();
    // An empty stored value means no password is set, and it must match nothing, not even an empty
    // entry.
    if (valor.isEmpty() || clave.isEmpty()) return false;
    if (EsHashClave(valor)) return VerificaHashClave(valor, clave);
    // The older form is not deciphered: the typed text is enciphered under the same key and the
    // results are compared. Without that key in the settings an older value cannot match at all.
    const QString llave = ClaveSupervisorDeFabrica();
    if (llave.isEmpty() || Cifra(clave, llave) != valor) return false;
    reemplazar = true;
    return true;
}

// Arg(0) is the typed password and Arg(1) the company. Returning false means a statement failed; a
// wrong password is a success whose row holds false, and an unknown company a success with no
// rows. ComparaClaveSupervisor relies on this difference to set its ok.
bool ComparaClave(LlamadaProcedimiento& p)
{
    const sql::RecordsetRef rs = p.Ejecuta(kLeeClave, {p.Arg(1)});
    if (!rs) return false;
    if (rs->EOF_()) {
        p.Devuelve(std::make_shared<sql::Recordset>());
        return true;
    }
    // Kept exactly as read, without trimming, because the updates below look for this same value
    // in their WHERE; ClaveCoincide trims its own copy.
    const QString almacenado = NuloATexto(rs->Campo(QStringLiteral("EMP_ClaveSupervisorBodega")));
    bool reemplazar = false;
    bool coincide = ClaveCoincide(almacenado, p.Arg(0).toString(), reemplazar);
    // The workstations' login only reads the hash: an older value it meets stays as it is (the
    // factory one still opening nothing) until a login that may write it meets it.
    bool escribe = false;
    // The right to write is asked for only after a match, since a wrong password never changes the
    // row. Not having the right is no error and just leaves escribe false; failing to find out
    // ends the procedure.
    if (coincide) {
        bool ok = false;
        escribe = PuedeCambiarDerechos(p.con, &ok);
        if (!ok) return false;
    }
    // This compares the typed text, not the stored form, so the factory password is refused even
    // where the row holds its hash. With no factory key in the settings the test cannot hold here:
    // an empty entry has already failed to match.
    if (coincide && p.Arg(0).toString() == ClaveSupervisorDeFabrica()) {
        // The value every installation had opens nothing: the company is left without one until
        // an administrator sets it.
        coincide = reemplazar = false;
        if (escribe && !p.Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_ClaveSupervisorBodega = '' "
                                                 "WHERE EMP_Clave = ? AND EMP_ClaveSupervisorBodega = ?"),
                                  {p.Arg(1), almacenado}))
            return false;
    }
    if (reemplazar && escribe) {
        // If no hash could be made the old value stays and the answer is still true; the
        // replacement is tried again at the next match.
        const QString hash = HashClave(p.Arg(0).toString());
        // Only the value just read is replaced: a change made meanwhile stands.
        if (!hash.isEmpty() &&
            !p.Ejecuta(QStringLiteral("UPDATE GEN_Empresa SET EMP_ClaveSupervisorBodega = ? "
                                      "WHERE EMP_Clave = ? AND EMP_ClaveSupervisorBodega = ?"),
                       {hash, p.Arg(1), almacenado}))
            return false;
    }
    p.Devuelve(std::make_shared<sql::Recordset>(QStringList{QStringLiteral("result")},
                                                std::vector<QVariantList>{{coincide}}));
    return true;
}

// Stores the hash without asking for the current password: CambiaClaveSupervisor compares it
// before calling this.
bool NuevaClave(LlamadaProcedimiento& p)
{
    const QString clave = p.Arg(0).toString();
    if (!LongitudClaveSupervisorValida(clave)) return p.Falla(sql::nativo::kErrorGeneral, textos::kClaveSupervisorLongitud);
    const QString hash = HashClave(clave);
    if (hash.isEmpty()) return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("No se pudo proteger la contraseña."));
    // A negative count is a failed statement, already described by the connection; zero means that
    // no row has this company, which needs a message of its own.
    const int cambiadas = p.con.EjecutaCambio(
        QStringLiteral("UPDATE GEN_Empresa SET EMP_ClaveSupervisorBodega = ? WHERE EMP_Clave = ?"), {hash, p.Arg(1)});
    if (cambiadas < 0) return false;
    if (cambiadas == 0) return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("La empresa no está registrada."));
    return true;
}

// Adds a row and leaves the earlier ones as history. The process date is stored at midnight, the
// reason is trimmed and cut to 255 characters, and a missing or invalid change time becomes the
// current one.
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

// Must run before the first EjecutaSP that uses one of these names; the names here and in the
// calls below have to stay equal.
void RegistraProcedimientosSupervisor()
{
    sql::RegistraProcedimiento(QStringLiteral("GEN_ComparaClaveSupervisor"), ComparaClave);
    sql::RegistraProcedimiento(QStringLiteral("GEN_NuevaClaveSupervisor"), NuevaClave);
    sql::RegistraProcedimiento(QStringLiteral("GEN_NuevaFechaProceso"), NuevaFechaProceso);
}

// Counts the text as typed, without trimming: "abcd" is refused, "abcde" passes, and spaces count
// as characters.
bool LongitudClaveSupervisorValida(const QString& clave) { return clave.size() >= kLongitudMinimaClaveSupervisor; }

// Without a company connection nothing is read and *ok becomes false, so a caller that passes ok
// can tell "not set" from "not known".
bool ClaveSupervisorFijada(const ContextoSesion& ctx, bool* ok)
{
    bool leida = false;
    const QString valor = ctx.empresa ? LeeClaveSupervisorAlmacenada(*ctx.empresa, ctx.claveEmpresa, leida) : QString();
    if (ok) *ok = leida;
    return !valor.trimmed().isEmpty();
}

// An empty text has three causes: the read failed (ok false), the company has no row, or its value
// is blank (ok true in both). Check ok before taking it to mean that no password is set.
QString LeeClaveSupervisorAlmacenada(sql::Conexion& con, long empresa, bool& ok)
{
    const sql::RecordsetRef rs = con.Ejecuta(kLeeClave, {qlonglong(empresa)});
    ok = rs != nullptr;
    if (!rs || rs->EOF_()) return {};
    return NuloATexto(rs->Campo(0)).trimmed();
}

// Questions and checks come first and the write last, so each early return leaves the stored
// password as it was. The caller has already checked `admin`, which is used here only for the log.
int ComandoClaveSupervisor(sql::Conexion& con, long empresa, long admin, bool restablece,
                           const std::function<QString(const QString&)>& lee,
                           QTextStream& salida)
{
    const auto fallaBD = [&] {
        salida << QStringLiteral("No se pudo leer o escribir la base de datos de la empresa: %1; no se cambió nada.")
                      .arg(con.DescripcionError())
               << Qt::endl;
        return 1;
    };
    bool ok = false;
    const QString actual = LeeClaveSupervisorAlmacenada(con, empresa, ok);
    if (!ok) return fallaBD();
    // The current password is asked for only when there is one and this is not a reset. The
    // reemplazar answer goes unused, since the new hash overwrites either form anyway.
    if (!actual.isEmpty() && !restablece) {
        const QString tecleada = lee(QStringLiteral("Contraseña actual de %1: ").arg(kNombreClaveSupervisorBodega));
        bool reemplazar = false;
        if (!ClaveCoincide(actual, tecleada, reemplazar)) {
            AnotaBitacoraClave(con, kNombreClaveSupervisorBodega, accion_clave::kRechazada, admin);
            salida << QStringLiteral("La contraseña actual no es correcta; no se cambió nada. Si se olvidó, un "
                                     "administrador la restablece con: provexa --restablece-clave %1")
                          .arg(kNombreClaveSupervisorBodega)
                   << Qt::endl;
            return 1;
        }
    }
    const QString nueva = lee(QStringLiteral("Nueva contraseña para %1: ").arg(kNombreClaveSupervisorBodega));
    const QString confirmacion = lee(QStringLiteral("Confírmela: "));
    if (nueva != confirmacion) {
        salida << QStringLiteral("La contraseña y su confirmación no coinciden; no se cambió nada.") << Qt::endl;
        return 1;
    }
    if (!LongitudClaveSupervisorValida(nueva)) {
        salida << textos::kClaveSupervisorLongitud << QStringLiteral("; no se cambió nada.") << Qt::endl;
        return 1;
    }
    // The length check above has already turned away an empty text, so a missing factory key,
    // which reads as empty, cannot match here.
    if (nueva == ClaveSupervisorDeFabrica()) {
        salida << QStringLiteral("Esa es la contraseña que traían todas las instalaciones; escoja otra. No se cambió nada.")
               << Qt::endl;
        return 1;
    }
    const QString hash = HashClave(nueva);
    if (hash.isEmpty()) return fallaBD();
    // Having no earlier value comes first: a reset on a company without a password is logged as
    // kFijada, not as kRestablecida.
    const QString accion = actual.isEmpty() ? accion_clave::kFijada : restablece ? accion_clave::kRestablecida : accion_clave::kCambiada;
    // The workstations' login only reads the hash: it is written over the owner's login.
    const ConexionDerechos escritura(con, textos::kOperacionClaves);
    if (!escritura) {
        // No error on the connection means that the owner's login was not given, which gets its
        // own message; otherwise the database's error is shown.
        if (con.DescripcionError().isEmpty()) {
            salida << QStringLiteral("No se dio el usuario propietario de la base de datos; no se cambió nada.") << Qt::endl;
            return 1;
        }
        return fallaBD();
    }
    // The new hash and its log entry are confirmed together or not at all. Exactly one row must
    // change: with zero rows, a company that is not there, the chain stops before the log entry
    // and Confirma.
    sql::Transaccion t(*escritura);
    const bool grabada =
        t && escritura->EjecutaCambio(QStringLiteral("UPDATE GEN_Empresa SET EMP_ClaveSupervisorBodega = ? WHERE EMP_Clave = ?"),
                                      {hash, qlonglong(empresa)}) == 1 &&
        AnotaBitacoraClave(*escritura, kNombreClaveSupervisorBodega, accion, admin) && t.Confirma();
    if (!grabada) {
        salida << QStringLiteral("No se pudo leer o escribir la base de datos de la empresa: %1; no se cambió nada.")
                      .arg(escritura->DescripcionError())
               << Qt::endl;
        return 1;
    }
    salida << QStringLiteral("Se guardó la contraseña %1 en la base de datos de la empresa.").arg(kNombreClaveSupervisorBodega)
           << Qt::endl;
    return 0;
}

// False covers a wrong password, a company with no row and a failure; only the last one sets *ok
// to false.
bool ComparaClaveSupervisor(const ContextoSesion& ctx, const QString& clave, bool* ok)
{
    const sql::RecordsetRef rs =
        EjecutaSP(ctx.empresa, true, QStringLiteral("GEN_ComparaClaveSupervisor"), {clave, ctx.claveEmpresa});
    if (ok) *ok = rs != nullptr;
    if (!rs || rs->EOF_()) return false;
    return NuloABooleano(rs->Campo(QStringLiteral("result")));
}

CambioClaveSupervisor CambiaClaveSupervisor(const ContextoSesion& ctx, const QString& actual, const QString& nueva,
                                            const QString& confirmacion)
{
    bool ok = false;
    // A refusal does not say whether a password exists, so it is read again to choose the answer.
    // For example, typing the factory password over a login that may write empties the row, and
    // the answer is SinFijar; over one that only reads, the old value remains and it is
    // ActualIncorrecta.
    if (!ComparaClaveSupervisor(ctx, actual, &ok)) {
        if (!ok) return CambioClaveSupervisor::Fallo;
        const bool fijada = ClaveSupervisorFijada(ctx, &ok);
        return !ok ? CambioClaveSupervisor::Fallo : fijada ? CambioClaveSupervisor::ActualIncorrecta : CambioClaveSupervisor::SinFijar;
    }
    if (nueva != confirmacion) return CambioClaveSupervisor::NoCoinciden;
    if (!LongitudClaveSupervisorValida(nueva)) return CambioClaveSupervisor::MuyCorta;
    // The workstations' login only reads the hash: it is written over the owner's login.
    const ConexionDerechos escritura(ctx.empresa, textos::kOperacionClaves);
    if (!escritura ||
        !EjecutaSP(escritura.Ref(), true, QStringLiteral("GEN_NuevaClaveSupervisor"), {nueva, ctx.claveEmpresa}))
        return CambioClaveSupervisor::Fallo;
    return CambioClaveSupervisor::Cambiada;
}

QDate LeeFechaProceso(bool* ok)
{
    const sql::RecordsetRef rs = EjecutaSP(gConexion, true, QStringLiteral("GEN_ObtenerFechaProceso"));
    if (ok) *ok = rs != nullptr;
    // No rows leaves *ok true with an invalid date: no process date has been set yet.
    if (!rs || rs->EOF_()) return {};
    return rs->Campo(QStringLiteral("FechaProceso")).toDate();
}

// With hoy on the 10th, the 12th becomes the 10th and the 8th stays the 8th.
QDate FechaProcesoPermitida(const QDate& fecha, const QDate& hoy) { return fecha > hoy ? hoy : fecha; }

// The password is checked before anything is written, and a check that could not be made is Fallo,
// not ClaveIncorrecta.
CambioFechaProceso CambiaFechaProceso(const ContextoSesion& ctx, const QDate& fecha, const QString& motivo,
                                      const QString& clave)
{
    bool ok = false;
    if (!ComparaClaveSupervisor(ctx, clave, &ok)) return ok ? CambioFechaProceso::ClaveIncorrecta : CambioFechaProceso::Fallo;
    if (!EjecutaSP(ctx.empresa, true, QStringLiteral("GEN_NuevaFechaProceso"),
                   {fecha, motivo, QDateTime::currentDateTime()}))
        return CambioFechaProceso::Fallo;
    // Set only once the row is stored, so the running session never moves to a date the database
    // refused.
    gFechaProceso = fecha;
    return CambioFechaProceso::Cambiada;
}

}  // namespace provexa
