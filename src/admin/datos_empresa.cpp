/*
 * Loads the company record from its tables into DatosEmpresa and writes it back in one
 * transaction. The column tables drive both ways: a value's index in DatosEmpresa is its column's
 * position in the table, and the column's class decides how it is converted. LeeDatosEmpresa must
 * fill the object before GuardaDatosEmpresa, which claims the row with the key and version the
 * load left there. The save runs its checks before it opens the transaction, lets EscribeEmpresa
 * do the writing, and after the commit refreshes the parameters and the accounting link.
 */
#include "admin/datos_empresa.h"

#include <cstring>

#include "accountinglink/enlace_contable.h"
#include "admin/enlace_empresa.h"
#include "core/basedatos.h"
#include "core/columnas.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/programa/carpeta.h"
#include "platform/sql/transaccion.h"
#include "platform/texto/decimal.h"

namespace provexa::admin {

using C = ClaseColumna;

// The order is a contract: ValoresParametros binds the values by position, and
// ParametrosPorOmision sets positions 0, 2, 3 and 34 by number. Counted from 0, position 34 is
// PAR_DecimalesRedondeo, so a column inserted above it would move the default of 2 to another
// parameter.
const std::array<ColumnaEmpresa, kTotalParametros> kColumnasParametros = {{
    {"PAR_ClaveEmpresa", C::Numero},
    {"PAR_ModificarPartida", C::Logico},
    {"PAR_NombreAlmacenista", C::Texto},
    {"PAR_NombreControlInventarios", C::Texto},
    {"PAR_IdDoctoSMS", C::Texto},
    {"PAR_IdDoctoSolCot", C::Texto},
    {"PAR_IdDoctoCuadroCot", C::Texto},
    {"PAR_IdDoctoOC", C::Texto},
    {"PAR_IdDoctoRO", C::Texto},
    {"PAR_IdDoctoEC", C::Texto},
    {"PAR_IdDoctoRQ", C::Texto},
    {"PAR_IdDoctoDRQ", C::Texto},
    {"PAR_IdDoctoOE", C::Texto},
    {"PAR_IdDoctoOS", C::Texto},
    {"PAR_RFCProveedor", C::Logico},
    {"PAR_TextoPiePaginaCuadroCot", C::Texto},
    {"PAR_MaxRenCapturaSMS", C::Numero},
    {"PAR_CapturaCtasSinRegEnPptos", C::Logico},
    {"PAR_NoPermiteSMS", C::Logico},
    {"PAR_NoPermiteSMSMensaje", C::Texto},
    {"PAR_AlmacenEntregaDirecta", C::Numero},
    {"PAR_FolioInicialSMS", C::Numero},
    {"PAR_CONClaveDire", C::Numero},
    {"PAR_CONClaveSubDire", C::Numero},
    {"PAR_CONClaveDepa", C::Numero},
    {"PAR_CONEntregarEn", C::Numero},
    {"PAR_CONUsarEn", C::Numero},
    {"PAR_GenPolCtasOrdenConCC", C::Logico},
    {"PAR_SepararIVA", C::Logico},
    {"PAR_CuentaIVA", C::Texto},
    {"PAR_CuentaAlmacenDeProductos", C::Logico},
    {"PAR_TrimCapturaAvance", C::Numero},
    {"PAR_TrimBlock", C::Numero},
    {"PAR_AgrupadorEnSMS", C::Logico},
    {"PAR_DecimalesRedondeo", C::Numero},
    {"PAR_IdDoctoResguardo", C::Texto},
    {"PAR_IVARecuperacion", C::Logico},
    {"PAR_CarteraCtaProveedor", C::Logico},
    {"PAR_CtaIVARecuperacion", C::Texto},
    {"PAR_CapturaFacturas", C::Logico},
    {"PAR_CtaIVARecuperacion0", C::Texto},
    {"PAR_CtaIVARecuperacionE", C::Texto},
    {"PAR_CtaIVARecuperacionAbono", C::Texto},
    {"PAR_CtaISRHonorarios", C::Texto},
    {"PAR_CtaISRArrendamientos", C::Texto},
    {"PAR_CtaAsimilableSueldo", C::Texto},
    {"PAR_CtaOtrasRetenciones", C::Texto},
    {"PAR_RetencionesEnCheque", C::Logico},
    {"PAR_CtasOrdenGtosXComp", C::Logico},
    {"PAR_IdDoctoEtiquetaActivo", C::Texto},
    {"PAR_EtiquetaActivo1", C::Texto},
    {"PAR_EtiquetaActivo2", C::Texto},
    {"PAR_EspaciosInicioEtiquetaActivo", C::Numero},
    {"PAR_LimiteCajaPagadora", C::Dinero},
    {"PAR_CtaCajaPagadora", C::Texto},
    {"PAR_GrupoVehiculos", C::Numero},
    {"PAR_CtaGastoADEFAS", C::Texto},
    {"PAR_CCGastoADEFAS", C::Texto},
    {"PAR_MomentoPagadoCheque", C::Logico},
    {"PAR_CtaGastoAlmacen", C::Logico},
    {"PAR_AnioEjercicio", C::Numero},
}};

// The row's key is not in the list: it is kept in DatosEmpresa::clave. A DatosEmpresa sizes its
// values from this vector when it is built, so it must be built after the vector is initialised.
const std::vector<ColumnaEmpresa> kColumnasEmpresa = {
    {"EMP_Nombre", C::Texto},
    {"EMP_CalleNumero", C::Texto},
    {"EMP_Referencia", C::Texto},
    {"EMP_Colonia", C::Texto},
    {"EMP_CodigoPostal", C::Texto},
    {"EMP_Ciudad", C::Texto},
    {"EMP_Estado", C::Texto},
    {"EMP_Pais", C::Texto},
    {"EMP_Telefono", C::Texto},
    {"EMP_Fax", C::Texto},
    {"EMP_Email", C::Texto},
    {"EMP_RFC", C::Texto},
    {"EMP_RutaFisicaRespaldo", C::Texto},
    {"EMP_RutaLogicaRespaldo", C::Texto},
    {"EMP_TipoCodigoProducto", C::Logico},
    {"EMP_SegmentoProducto", C::Texto},
    {"EMP_DBaseContable", C::Texto},
    {"EMP_Linea", C::Logico},
    {"EMP_SLinea", C::Logico},
    {"EMP_SSLinea", C::Logico},
    {"EMP_SSSLinea", C::Logico},
    {"EMP_NomLinea", C::Texto},
    {"EMP_NomSLinea", C::Texto},
    {"EMP_NomSSLinea", C::Texto},
    {"EMP_NomSSSLinea", C::Texto},
    {"EMP_ComparaPresupuestoAcumulado", C::Numero},
    {"EMP_Logotipo", C::Texto},
    {"EMP_CapturarSolicitudesSinPresupuesto", C::Logico},
    {"EMP_PttosValidarRequisiciones", C::Logico},
    {"EMP_PttosValidarSoloCuenta", C::Logico},
    {"EMP_PttosValidarCuentayCCosto", C::Logico},
    {"EMP_PttosValidarMixto", C::Logico},
    {"EMP_UsaMetas", C::Logico},
    {"EMP_EnlaceContable", C::Logico},
    {"EMP_PttosNivelDeptoenCuenta", C::Numero},
    {"EMP_PttosNivelPartidaenCuenta", C::Numero},
    {"EMP_PttosNivelLineaenCuenta", C::Numero},
    {"EMP_PttosNivelSubLineaenCuenta", C::Numero},
    {"EMP_PttosNivelSubSubLineaenCuenta", C::Numero},
    {"EMP_PttosNivelSubSubSubLineaenCuenta", C::Numero},
    {"EMP_SolicAutorizaAutomaticoDireccion", C::Logico},
};

// Entry i belongs to etiquetas[i] in both the load and the save, so the two arrays must keep the
// same length and order.
const std::array<const char*, 10> kColumnasEtiquetas = {
    "EMP_NombreDireccion",        "EMP_NombreSubDireccion",     "EMP_NombreDepartamento",
    "EMP_NombreEntregarEn",       "EMP_NombreParaUsarEn",       "EMP_NombreSMSTipoOrdinaria",
    "EMP_NombreSMSTipoUrgente",   "EMP_NombreSMSTipoAsignadaOrdinaria",
    "EMP_NombreSMSTipoAsignadaUrgente", "EMP_NombreSMSTipoContrato",
};
// Flag i here and name i in the next array describe the same level. Both are looked up through
// Empresa(), so each of these columns must also be in kColumnasEmpresa.
const std::array<const char*, 4> kColumnasNivel = {"EMP_Linea", "EMP_SLinea", "EMP_SSLinea", "EMP_SSSLinea"};
const std::array<const char*, 4> kColumnasNombreNivel = {"EMP_NomLinea", "EMP_NomSLinea", "EMP_NomSSLinea",
                                                         "EMP_NomSSSLinea"};

namespace {

// Linear search that ignores case: "par_cuentaiva" finds position 29 of the parameters.
int Posicion(const char* columna, const auto& tabla)
{
    for (int i = 0; i < int(tabla.size()); ++i)
        if (qstricmp(tabla[size_t(i)].nombre, columna) == 0) return i;
    return -1;
}

// A text as it is bound: '' for an empty one (a null text would be bound as Null).
QString TextoNoNulo(const QString& t) { return t.isEmpty() ? QStringLiteral("") : t; }

// Reads from the current row to the end and leaves out empty accounts. A null recordset gives an
// empty list, the same as a table without rows, so LeeDatosEmpresa tests for failure before it
// calls this.
QStringList LeeLista(const RecordsetRef& rs)
{
    QStringList r;
    for (; rs && !rs->EOF_(); rs->MoveNext()) {
        const QString c = NuloATexto(rs->Campo(QStringLiteral("EMP_Cuenta")));
        if (!c.isEmpty()) r << c;
    }
    return r;
}

QVariantList ValoresParametros(int claveEmpresa, const DatosEmpresa& d)
{
    QVariantList v;
    for (int i = 0; i < kTotalParametros; ++i) v << d.parametros[size_t(i)];
    // The key given replaces whatever the field holds, so the parameters are always saved under
    // the session's company.
    v[0] = claveEmpresa;
    return v;
}

// Builds 19 values by position: the key, four level flags as 1 or 0, four level names and ten
// labels. The flags and names come from the same fields that the GEN_Empresa update writes.
QVariantList ValoresEtiquetas(int claveEmpresa, const DatosEmpresa& d)
{
    QVariantList v{claveEmpresa};
    for (const char* c : kColumnasNivel) v << (d.Empresa(c).toBool() ? 1 : 0);
    for (const char* c : kColumnasNombreNivel) v << d.Empresa(c).toString();
    for (const QString& e : d.etiquetas) v << e;
    return v;
}

// Deletes every row of the table and inserts the list again, so an account removed in the editor
// disappears and an empty list leaves the table empty. It needs the caller's transaction: if an
// insert fails, the deleted rows come back only with the rollback.
bool ReescribeLista(const ConexionRef& con, const char* tabla, const QStringList& cuentas,
                    const std::function<bool(const QString&)>& agrega)
{
    if (!EjecutaSP(con, false, QStringLiteral("DELETE FROM ") + QLatin1String(tabla))) return false;
    for (const QString& c : cuentas)
        if (!c.trimmed().isEmpty() && !agrega(c.trimmed())) return false;
    return true;
}

// Everything the save writes, inside the caller's transaction, the company row claimed first
// with the version it was loaded with; false at the first failure (already reported when
// `reportado` is set; `modificado` when another workstation saved the company meanwhile).
bool EscribeEmpresa(const ConexionRef& con, int claveEmpresa, const DatosEmpresa& d, bool& reportado, bool& modificado)
{
    // The row is found by `d.clave`, the key read together with the version. `claveEmpresa` serves
    // only the parameters and the labels.
    switch (ReclamaVersion(*con, QStringLiteral("GEN_Empresa"), CondicionSQL(QStringLiteral("EMP_Clave = ?"), {d.clave}),
                           d.version)) {
    case ReclamoVersion::Hecho: break;
    case ReclamoVersion::Modificado:
    case ReclamoVersion::NoExiste:
        // A company row that is gone was not the one loaded either.
        modificado = true;
        return false;
    case ReclamoVersion::Falla: return false;
    }
    CollColumnas columnas;
    for (size_t i = 0; i < kColumnasEmpresa.size(); ++i) {
        const QVariant& v = d.empresa[i];
        // An invalid value leaves its column out of the update, so the stored value stays.
        if (!v.isValid()) continue;
        const ColumnaEmpresa& c = kColumnasEmpresa[i];
        // Switches end up as 1 or 0 through toLongLong. No column of kColumnasEmpresa is Dinero,
        // and none can be added without a branch of its own: that class keeps a text such as
        // "12.50", which toLongLong turns into 0.
        if (c.clase == C::Texto) columnas.Add(QLatin1String(c.nombre), TextoNoNulo(v.toString().trimmed()), 1);
        else columnas.Add(QLatin1String(c.nombre), ValorDeClase(v, c.clase).toLongLong(), 0);
    }
    if (!columnas.UpdateSQL(con, QStringLiteral("GEN_Empresa"))) return false;
    // From here on each failure comes from EjecutaSP, which reports it. Before this point a
    // failure is still unreported and GuardaDatosEmpresa must show it.
    reportado = true;
    const auto sp = [&](const char* nombre, const QVariantList& valores) {
        return EjecutaSP(con, true, QLatin1String(nombre), valores) != nullptr;
    };
    // The chain stops at the first step that fails, leaving the earlier ones to be rolled back. An
    // unset retention list skips its step and counts as success.
    return ReescribeLista(con, "GEN_Empresa_CuentasAcopladasConCCosto", d.cuentasAcopladas,
                          [&](const QString& c) { return sp("GEN_ActualizaCuentasAcopladas", {c, 2, 4}); }) &&
           ReescribeLista(con, "GEN_Empresa_CuentaNoValidar", d.cuentasNoValidar,
                          [&](const QString& c) { return sp("GEN_ActualizaCuentaNoValidar", {c}); }) &&
           sp("GEN_ActualizaParametros", ValoresParametros(claveEmpresa, d)) && sp("GEN_ActualizaNombresLabels", ValoresEtiquetas(claveEmpresa, d)) &&
           (!d.cuentasRetenciones ||
            ReescribeLista(con, "GEN_Empresa_CuentasRetenciones", *d.cuentasRetenciones, [&](const QString& c) {
                return EjecutaSP(con, false, QStringLiteral("INSERT INTO GEN_Empresa_CuentasRetenciones (EMP_Cuenta) VALUES (?)"),
                                 {c}) != nullptr;
            }));
}

// Asks for at least one mode and does not refuse several. A value that was never set reads as
// false.
bool ModoValidacionElegido(const DatosEmpresa& d)
{
    return d.Empresa("EMP_PttosValidarSoloCuenta").toBool() || d.Empresa("EMP_PttosValidarCuentayCCosto").toBool() ||
           d.Empresa("EMP_PttosValidarMixto").toBool();
}

}  // namespace

int PosicionParametro(const QString& columna) { return Posicion(columna.toLatin1().constData(), kColumnasParametros); }

QVariant ValorDeClase(const QVariant& valor, ClaseColumna clase)
{
    switch (clase) {
    case C::Texto: return TextoNoNulo(NuloATexto(valor));
    // The value may come as a boolean or as a number. Any number other than 0 means on, so -1
    // reads as true.
    case C::Logico: return valor.typeId() == QMetaType::Bool ? valor.toBool() : NuloALargo(valor) != 0;
    case C::Numero: return qlonglong(NuloALargo(valor));
    // The amount is kept as text with fixed decimals: 1234.5 becomes "1234.50".
    case C::Dinero: return TextoDecimal(TextoAMoneda(NuloATexto(valor)).ADoble(), 2);
    }
    return {};
}

// The four accessors take only names that are in their table: the position is used as an index
// without a test, and an unknown name would give -1.
QVariant& DatosEmpresa::Empresa(const char* columna) { return empresa[size_t(Posicion(columna, kColumnasEmpresa))]; }
const QVariant& DatosEmpresa::Empresa(const char* columna) const
{
    return empresa[size_t(Posicion(columna, kColumnasEmpresa))];
}
QVariant& DatosEmpresa::Parametro(const char* columna)
{
    return parametros[size_t(Posicion(columna, kColumnasParametros))];
}
const QVariant& DatosEmpresa::Parametro(const char* columna) const
{
    return parametros[size_t(Posicion(columna, kColumnasParametros))];
}

// Every position first gets the empty value of its class, so none stays an invalid QVariant. Then
// the exceptions are set by position: the key, the two names and two rounding decimals.
std::array<QVariant, kTotalParametros> ParametrosPorOmision(int claveEmpresa)
{
    std::array<QVariant, kTotalParametros> p;
    for (int i = 0; i < kTotalParametros; ++i) p[size_t(i)] = ValorDeClase(QVariant(), kColumnasParametros[size_t(i)].clase);
    p[0] = qlonglong(claveEmpresa);
    p[2] = textos_empresa::kAlmacenistaPorOmision;
    p[3] = textos_empresa::kControlInventariosPorOmision;
    p[34] = qlonglong(2);
    return p;
}

// Fills `d` step by step, so after Fallo it may mix new values with old ones and must not be
// saved.
ResultadoCarga LeeDatosEmpresa(const ConexionRef& con, int claveEmpresa, DatosEmpresa& d)
{
    RecordsetRef rs = LeeConReintento(con, QStringLiteral("SELECT * FROM GEN_Empresa"));
    if (!rs) return ResultadoCarga::Fallo;
    if (rs->EOF_()) return ResultadoCarga::SinEmpresa;
    // Key and version come from the same read as the values below, so the version claimed at the
    // save is the one these values belong to.
    d.clave = int(NuloALargo(rs->Campo(QStringLiteral("EMP_Clave"))));
    d.version = int64_t(NuloALargo(rs->Campo(kColumnaVersion)));
    for (size_t i = 0; i < kColumnasEmpresa.size(); ++i) {
        const QVariant v = rs->Campo(QLatin1String(kColumnasEmpresa[i].nombre));
        d.empresa[i] = ValorDeClase(v, kColumnasEmpresa[i].clase);
    }
    // The recordset is asked, not `d`, because ValorDeClase has already turned Null into an empty
    // text. A path stored as empty therefore stays empty. This must come before `rs` is reused for
    // the parameters.
    for (const char* ruta : {"EMP_RutaFisicaRespaldo", "EMP_RutaLogicaRespaldo"})
        if (rs->Campo(QLatin1String(ruta)).isNull()) d.Empresa(ruta) = CarpetaPrograma();
    // The comparison option is the absolute value of what is stored.
    d.Empresa("EMP_ComparaPresupuestoAcumulado") = qAbs(d.Empresa("EMP_ComparaPresupuestoAcumulado").toLongLong());
    // A Null code type keeps the numeric codes the company is created with.
    if (rs->Campo(QStringLiteral("EMP_TipoCodigoProducto")).isNull()) d.Empresa("EMP_TipoCodigoProducto") = true;

    rs = LeeConReintento(con, QStringLiteral("SELECT * FROM GEN_Empresa_Parametros WHERE PAR_ClaveEmpresa = ?"),
                         {claveEmpresa});
    if (!rs) return ResultadoCarga::Fallo;
    // Tells the editor whether the values come from a stored row or are the defaults.
    d.conParametros = !rs->EOF_();
    if (!d.conParametros) {
        d.parametros = ParametrosPorOmision(claveEmpresa);
    } else {
        for (int i = 0; i < kTotalParametros; ++i) {
            const ColumnaEmpresa& c = kColumnasParametros[size_t(i)];
            d.parametros[size_t(i)] = ValorDeClase(rs->Campo(QLatin1String(c.nombre)), c.clase);
        }
    }

    const QString etiquetas = QStringLiteral("SELECT * FROM GEN_Empresa_EtiquetasNombres WHERE EMP_Clave = ?");
    rs = LeeConReintento(con, etiquetas, {claveEmpresa});
    if (!rs) return ResultadoCarga::Fallo;
    // The new row holds only the key, so it is read again to take the label values the database
    // gives it.
    if (rs->EOF_()) {
        if (!EjecutaSP(con, false, QStringLiteral("INSERT INTO GEN_Empresa_EtiquetasNombres (EMP_Clave) VALUES (?)"),
                       {claveEmpresa}))
            return ResultadoCarga::Fallo;
        rs = LeeConReintento(con, etiquetas, {claveEmpresa});
        if (!rs) return ResultadoCarga::Fallo;
    }
    // If the second read finds no row either, the labels stay empty and the load goes on.
    for (size_t i = 0; i < kColumnasEtiquetas.size(); ++i)
        d.etiquetas[i] = rs->EOF_() ? QString() : NuloATexto(rs->Campo(QLatin1String(kColumnasEtiquetas[i])));

    const RecordsetRef acopladas = EjecutaSP(con, true, QStringLiteral("GEN_ObtenerListaCuentasAcopladas"));
    const RecordsetRef noValidar = LeeConReintento(con, QStringLiteral("SELECT EMP_Cuenta FROM GEN_Empresa_CuentaNoValidar"));
    const RecordsetRef retenciones =
        LeeConReintento(con, QStringLiteral("SELECT EMP_Cuenta FROM GEN_Empresa_CuentasRetenciones"));
    if (!acopladas || !noValidar || !retenciones) return ResultadoCarga::Fallo;
    d.cuentasAcopladas = LeeLista(acopladas);
    d.cuentasNoValidar = LeeLista(noValidar);
    // This sets the optional, so a later save rewrites the retention table unless the caller
    // resets it.
    d.cuentasRetenciones = LeeLista(retenciones);
    return ResultadoCarga::Cargada;
}

ResultadoGuardado GuardaDatosEmpresa(const ConexionRef& con, int claveEmpresa, DatosEmpresa& d,
                                     const std::function<bool()>& verificacion)
{
    if (!ModoValidacionElegido(d)) return ResultadoGuardado::SinModoValidacion;
    // Without a `verificacion` this check counts as passed.
    if (verificacion && !verificacion()) return ResultadoGuardado::Rechazado;
    // The window refuses a server link whose server or database holds a blank; so does the save,
    // for any caller: the setting (kind, server, two empty tokens, database) would be read back
    // split at it.
    const QString enlace = d.Empresa("EMP_DBaseContable").toString();
    const QStringList tokens = TokensEnlaceContable(enlace);
    // A server link has five tokens, so a database typed as "conta dos" makes six and is refused.
    // An empty setting passes, and testing for it first protects tokens[0].
    if (!tokens.isEmpty() && !EsEnlaceArchivo(tokens[0]) && tokens.size() > 5) {
        Mensaje(textos_enlace::kEnlaceConBlancos, Icono::Informacion, textos_empresa::kTitulo);
        return ResultadoGuardado::Rechazado;
    }

    bool reportado = false;
    bool modificado = false;
    sql::Transaccion t(*con);
    // If the transaction cannot start, nothing is written and `reportado` stays false, so the
    // error is shown below.
    bool ok = t && EscribeEmpresa(con, claveEmpresa, d, reportado, modificado);
    if (ok) {
        ok = t.Confirma();
        // EscribeEmpresa left the flag set for its procedures. Without this reset a failed commit
        // would return Fallo with no message.
        if (!ok) reportado = false;
    } else {
        t.Deshace();
    }
    // Must come before the failure branch: `ok` is false here too, but there is no database error
    // to show.
    if (modificado) return ResultadoGuardado::Modificado;
    if (!ok) {
        // The procedures report their own failure; the update and the commit do not.
        if (!reportado) ManejaErrorBD(con);
        return ResultadoGuardado::Fallo;
    }
    // Follows the version the claim gave the row: loaded as 7, it is now 8. Without this, a second
    // save from the same editor would be taken for another workstation's change. It waits for the
    // commit because a rollback leaves the old version in the row.
    if (d.version) ++*d.version;
    // The company is already committed, so a failed reload is shown but the result is still
    // Guardado. The reload goes before the accounting step so that the step finds the new link
    // setting.
    if (!Parametros().LeerParametros(con, claveEmpresa)) ManejaErrorBD(con);
    EnlazaContabilidadAlIniciarSesion();
    return ResultadoGuardado::Guardado;
}

}  // namespace provexa::admin
