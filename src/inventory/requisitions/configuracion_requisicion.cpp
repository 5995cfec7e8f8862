/*
 * Turns the company's name and parameters into the decisions the requisition windows run on.
 * DeSesion takes one copy of the parameters, the session's warehouse and the context; the other
 * members answer from that copy, so a parameter changed later does not reach a configuration
 * already made. The name tests are plain substring checks, and their order matters where one name
 * can satisfy two.
 */
#include "inventory/requisitions/configuracion_requisicion.h"

#include "core/consultas_empresa.h"
#include "core/parametros.h"
#include "core/sesion.h"

namespace provexa::requisiciones {

namespace {

bool Contiene(const QString& nombre, const char* parte) { return nombre.contains(QLatin1String(parte)); }

}  // namespace

VarianteRequisicion VariantePorEmpresa(const QString& nombreEmpresa)
{
    return Contiene(nombreEmpresa, "DE Quendara") || Contiene(nombreEmpresa, "Calvessa") ? VarianteRequisicion::Extendida
                                                                                          : VarianteRequisicion::Estandar;
}

QString NombreForma(VarianteRequisicion variante)
{
    return variante == VarianteRequisicion::Extendida ? QStringLiteral("frmRequisicionesNueva")
                                                      : QStringLiteral("frmREQUISICIONES");
}

ConfiguracionRequisicion ConfiguracionRequisicion::DeSesion(const ContextoSesion& ctx, VarianteRequisicion variante)
{
    const auto& p = Parametros();
    ConfiguracionRequisicion c;
    c.variante = variante;
    c.enlaceContable = p.EMP_EnlaceContable;
    c.soloCuenta = p.EMP_PttosValidarSoloCuenta;
    c.cuentaYCCosto = p.EMP_PttosValidarCuentayCCosto;
    c.mixto = p.EMP_PttosValidarMixto;
    c.sinPresupuesto = p.EMP_CapturarSolicitudesSinPresupuesto;
    c.validarRequisiciones = p.EMP_PttosValidarRequisiciones;
    c.nivelDepto = p.EMP_PttosNivelDeptoenCuenta;
    c.nombreEmpresa = NombreEmpresa(ctx.empresa, ctx.claveEmpresa);
    c.nivelLinea = p.EMP_PttosNivelLineaenCuenta;
    c.nivelSubLinea = p.EMP_PttosNivelSubLineaenCuenta;
    c.nivelSubSubLinea = p.EMP_PttosNivelSubSubLineaenCuenta;
    c.nivelSubSubSubLinea = p.EMP_PttosNivelSubSubSubLineaenCuenta;
    c.nivelPartida = p.EMP_PttosNivelPartidaenCuenta;
    c.decimalesRedondeo = p.PAR_DecimalesRedondeo;
    c.almacenUsuario = gAlmacenUsuario;
    c.empresa = ctx.claveEmpresa;
    c.usuario = ctx.usuario;
    return c;
}

bool ConfiguracionRequisicion::CCostoOcultoEnRejilla() const
{
    // cuentaYCCosto by itself hides the columns only in the extended window; the standard one
    // keeps them unless soloCuenta or the name hides them.
    if (Extendida()) return soloCuenta || cuentaYCCosto;
    return soloCuenta || Contiene(nombreEmpresa, "DE Torvale");
}

bool ConfiguracionRequisicion::NivelesEditables() const
{
    return Contiene(nombreEmpresa, "Nelvaro DE Torvale") || Contiene(nombreEmpresa, "Brastemo") ||
           Contiene(nombreEmpresa, "MUNICIPIO DE Torvale");
}

int ConfiguracionRequisicion::NivelPartida() const
{
    if (!Extendida()) return nivelLinea;
    // nivelPartida picks which level is returned and is not the level itself: with nivelPartida 3
    // and nivelSubSubLinea 5 the result is 5. A value outside 1 to 4 gives 0.
    switch (nivelPartida) {
    case 1: return nivelLinea;
    case 2: return nivelSubLinea;
    case 3: return nivelSubSubLinea;
    case 4: return nivelSubSubSubLinea;
    default: return 0;
    }
}

ConfiguracionRequisicion::Derivacion ConfiguracionRequisicion::DerivacionCuenta() const
{
    if (Extendida()) return Contiene(nombreEmpresa, "Nelvaro DE Torvale") ? Derivacion::VaciaNivel1 : Derivacion::Sobrescribe;
    // Tested before the next line, so a name that also holds "Nelvaro " still derives nothing.
    if (Contiene(nombreEmpresa, "Brastemo")) return Derivacion::Ninguna;
    // The trailing blank counts: "Nelvaro DE Torvale" matches, a name that ends in "Nelvaro" does
    // not.
    return Contiene(nombreEmpresa, "Nelvaro ") ? Derivacion::RespetaTecleadas : Derivacion::Sobrescribe;
}

}  // namespace provexa::requisiciones
