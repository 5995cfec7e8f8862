/*
 * Looks up the names shown beside an energy order's keys and decides whether a newly typed cost
 * centre may replace the one in the header. The names come from one look-up per key, where a
 * missing row gives an empty name and only a database failure stops the work. The cost centre
 * passes a chain of checks, and the order is changed only once the last of them has passed.
 */
#include "purchasing/encabezado_energeticos.h"

#include "accountinglink/mascaras_contables.h"
#include "budget/metas.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "requests/cuentas_renglones.h"
#include "requests/validaciones_solicitud.h"

namespace provexa::compras {

namespace {

// The first column of the first row of a look-up by key; "" when none. False after a failure.
bool Nombre(const ConexionRef& con, const QString& sql, const QVariantList& v, QString& nombre, QString* titular = nullptr)
{
    nombre.clear();
    const RecordsetRef rs = LeeConReintento(con, sql, v);
    if (!rs) return false;
    if (rs->EOF_()) return true;
    nombre = NuloATexto(rs->Campo(0));
    // Written only when a row is found, so after a miss it still holds the holder from an earlier
    // look-up. NombreTitular hides that by returning nothing for an empty name.
    if (titular) *titular = NuloATexto(rs->Campo(1));
    return true;
}

QString NombreTitular(const QString& nombre, const QString& titular)
{
    return nombre.isEmpty() ? QString() : nombre + QStringLiteral(" - ") + titular;
}

}  // namespace

bool NombraEncabezadoOE(const ConexionRef& con, const EncabezadoOE& e, NombresOE& n)
{
    // Cleared first, so a failure part way leaves the names not yet reached empty instead of
    // showing those of an earlier order.
    n = NombresOE();
    QString nombre, titular;
    const QString dd = QStringLiteral("SELECT DYD_NombreDD, DYD_TitularDD FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = ?");
    // The direction's own name is in the row with department 0, which is why one query serves both
    // levels.
    if (!Nombre(con, dd, {e.direccion, 0}, nombre, &titular)) return false;
    n.direccion = NombreTitular(nombre, titular);
    if (e.departamento > 0) {
        if (!Nombre(con, dd, {e.direccion, e.departamento}, nombre, &titular)) return false;
        n.departamento = NombreTitular(nombre, titular);
    }
    const auto sub = ExisteConReintento(
        con, QStringLiteral("SELECT SDD_ClaveDire FROM GEN_SubDirecDepa WHERE SDD_ClaveDire = ?"), {e.direccion});
    if (!sub) return false;
    n.conSubdirecciones = *sub;
    return Nombre(con, QStringLiteral("SELECT PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave = ?"), {e.proveedor}, n.proveedor) &&
           Nombre(con, QStringLiteral("SELECT ACT_Descripcion FROM INV_Activo WHERE ACT_Clave = ?"), {e.vehiculo}, n.vehiculo) &&
           Nombre(con, QStringLiteral("SELECT CAT_Nombre FROM GEN_Personal WHERE CAT_Clave = ?"), {e.conductor}, n.conductor);
}

bool CambiaCCostoEncabezado(const ConexionRef& contable, OrdenEnergeticos& o, const QString& nuevo,
                            const ConfiguracionOE& config, QString& nombre)
{
    nombre.clear();
    const QString cc = nuevo.trimmed();
    const QString anterior = o.encabezado.centroCosto.trimmed();
    if (cc.isEmpty()) {
        o.encabezado.centroCosto.clear();
        return true;
    }
    if (MaxNivel(contable, cc, kTipoCCosto) == 0) {
        Mensaje(textos::oe::kCCostoInvalido, Icono::Informacion, textos::oe::kCaption);
        return false;
    }
    nombre = BuscaNombreCCosto(contable, cc);
    if (nombre.isEmpty()) {
        Mensaje(provexa::textos::kCCostoNoExiste, Icono::Informacion, provexa::textos::kTituloCCostos);
        return false;
    }
    // Permission and the carrying to the lines apply only to a last-level cost centre. A higher
    // level is taken into the header without either, and the lines keep what they had.
    if (EsUltimoNivel(contable, cc, kTipoCCosto)) {
        const solicitudes::PermisoCCosto permiso = solicitudes::CentroCostoPermitido(cc, config.centrosUsuario);
        if (permiso != solicitudes::PermisoCCosto::Permitido) {
            Mensaje(solicitudes::MensajePermisoCCosto(permiso), Icono::Critico, provexa::textos::kTituloCCostos);
            nombre.clear();
            return false;
        }
        // No question is asked for a first cost centre, for the same one typed again or when no
        // products are captured; the lines are then left alone.
        if (cc != anterior && !anterior.isEmpty() && !SinProductosCapturados(o.lineas)) {
            if (Pregunta(textos::oe::kCambioCCosto.arg(anterior, cc), textos::oe::kTituloCambioCCosto, Botones::SiNo) !=
                Respuesta::Si)
                return false;
            solicitudes::AplicaCCostoRenglones(o.lineas, cc);
        }
    }
    // Written last, so a refusal above leaves the header with its former cost centre.
    o.encabezado.centroCosto = cc;
    return true;
}

}  // namespace provexa::compras
