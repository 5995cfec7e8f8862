/*
 * Reads and checks the area that asks for a requisition, against the directions table and the
 * accounting catalogues. The direction and department readers return two nested optionals: the
 * outer one is empty after a failed read, the inner one when the row does not exist, so callers
 * must test the outer one first. A department's function code feeds CajasDeDepartamento, which
 * fills the cost-centre boxes, while CajaCCostoModificada checks those boxes again after an edit.
 * No state is kept between calls; what the caller needs comes back in the result.
 */
#include "inventory/requisitions/area_requisicion.h"

#include "accountinglink/consulta_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "requests/validaciones_solicitud.h"

namespace provexa::requisiciones {

std::optional<std::optional<DatosDireccion>> LeeDireccion(const ConexionRef& con, int32_t direccion)
{
    const auto nombre = NombreArea(con, direccion, 0);
    if (!nombre) return std::nullopt;
    if (!*nombre) return std::optional<DatosDireccion>();
    const RecordsetRef rs = LeeConReintento(
        con, QStringLiteral("SELECT DYD_CuentaMayor FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = 0"),
        {direccion});
    if (!rs) return std::nullopt;
    DatosDireccion d;
    d.nombre = **nombre;
    // The name and the account come from separate reads, so the row may be gone by the second one;
    // the account is then 0, as for Null.
    d.cuentaMayor = rs->EOF_() ? 0 : NuloALargo(rs->Campo(QStringLiteral("DYD_CuentaMayor")), 0);
    return std::optional<DatosDireccion>(d);
}

std::optional<std::optional<QString>> NombreArea(const ConexionRef& con, int32_t direccion, int32_t departamento)
{
    const RecordsetRef rs = LeeConReintento(con,
                                            QStringLiteral("SELECT DYD_NombreDD, DYD_TitularDD FROM GEN_DirecDepa "
                                                           "WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = ?"),
                                            {direccion, departamento});
    if (!rs) return std::nullopt;
    if (rs->EOF_()) return std::optional<QString>();
    // The separator is added even when the holder is blank, so a row that exists does not give an
    // empty text.
    return std::optional<QString>(NuloATexto(rs->Campo(QStringLiteral("DYD_NombreDD"))).trimmed() + QStringLiteral(" - ") +
                                  NuloATexto(rs->Campo(QStringLiteral("DYD_TitularDD"))).trimmed());
}

std::optional<std::optional<int32_t>> LeeFuncionDepartamento(const ConexionRef& con, int32_t direccion,
                                                              int32_t departamento)
{
    const RecordsetRef rs = LeeConReintento(
        con, QStringLiteral("SELECT DYD_Funcion FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = ?"),
        {direccion, departamento});
    if (!rs) return std::nullopt;
    // Built in place: converting an empty inner value makes the optimiser warn of reading it.
    if (rs->EOF_()) return std::optional<std::optional<int32_t>>(std::in_place);
    return std::optional<int32_t>(NuloALargo(rs->Campo(QStringLiteral("DYD_Funcion")), 0));
}

QStringList CajasDeDepartamento(int32_t funcion, int32_t direccion, int32_t departamento,
                                const std::vector<int>& anchos, QStringList cajas)
{
    if (funcion <= 0) return cajas;
    while (cajas.size() < int(anchos.size())) cajas << QString();
    const int32_t valores[3] = {funcion, direccion, departamento};
    // With widths 2, 3 and 3, function 1, direction 5 and department 12 give 01, 005 and 012. The
    // second bound covers masks of fewer than three levels.
    for (size_t i = 0; i < 3 && i < anchos.size(); ++i) cajas[int(i)] = RellenaCeros(valores[i], anchos[i]);
    return cajas;
}

ResultadoCuentaMayor ValidaCuentaMayor(const ConexionRef& contable, const QString& tecleado, int anchoPrimerNivel)
{
    ResultadoCuentaMayor r;
    if (tecleado.trimmed().isEmpty()) {
        r.tipo = ResultadoCuentaMayor::Tipo::Vacia;
        return r;
    }
    r.rellena = RellenaCeros(tecleado.trimmed(), anchoPrimerNivel);
    bool ok = false;
    // The same width pads the typed account and cuts the stored ones, or the two would not match:
    // 12 at width 4 becomes 0012, which an account beginning with 0012 proves.
    const QVariant nombre = contable::Valor(contable, QStringLiteral("SELECT CNOM FROM CUENTAS WHERE SUBSTRING(CCTAS, 1, ?) = ?"),
                                            {anchoPrimerNivel, r.rellena}, ok);
    if (!ok) {
        r.tipo = ResultadoCuentaMayor::Tipo::Falla;
        return r;
    }
    if (nombre.isNull()) {
        r.tipo = ResultadoCuentaMayor::Tipo::NoRegistrada;
        return r;
    }
    r.tipo = ResultadoCuentaMayor::Tipo::Registrada;
    r.nombre = NuloATexto(nombre);
    return r;
}

EfectoCajaCCosto CajaCCostoModificada(const ConexionRef& contable, int indice, QStringList cajas,
                                      const std::vector<int>& anchos)
{
    EfectoCajaCCosto ef;
    while (cajas.size() < int(anchos.size())) cajas << QString();
    // The deeper boxes qualified the former value of this one, so they go before the key is
    // joined.
    for (int i = indice + 1; i < cajas.size(); ++i) cajas[i].clear();
    QString& caja = cajas[indice];
    const int ancho = indice < int(anchos.size()) ? anchos[size_t(indice)] : 0;
    // Blank, zero and non-numeric boxes are left alone; 5 in a level of width 3 becomes 005.
    if (caja.trimmed().toInt() > 0 && caja.trimmed().size() < ancho) caja = RellenaCeros(caja, ancho);
    ef.cajas = cajas;
    const QString centro = ClaveDeNiveles(contable, cajas, kTipoCCosto).trimmed();
    const auto niveles = solicitudes::LecturaContable([&] { return MaxNivel(contable, centro, kTipoCCosto); });
    if (!niveles) {
        ef.falla = true;
        return ef;
    }
    // No level of the key was found: the boxes keep their text and the focus returns to the first
    // one.
    if (*niveles == 0) {
        ef.noExiste = true;
        ef.foco = 0;
        return ef;
    }
    // A box at index 2 needs three levels; if the catalogue reaches two, that box is emptied and
    // the focus goes to index 1.
    if (*niveles < indice + 1) {
        // Deeper than any cost centre of that first level: the level goes, without a message.
        ef.cajas[indice].clear();
        ef.foco = std::max(indice - 1, 0);
        return ef;
    }
    const auto nombre = solicitudes::LecturaContable([&] { return BuscaNombreCCosto(contable, centro); });
    if (!nombre) {
        ef.falla = true;
        return ef;
    }
    // Here the levels are deep enough but the joined key has no name, so, unlike the case of zero
    // levels, all the boxes are emptied.
    if (nombre->isEmpty()) {
        ef.noExiste = true;
        for (QString& c : ef.cajas) c.clear();
        ef.foco = 0;
        return ef;
    }
    ef.nombre = *nombre;
    return ef;
}

}  // namespace provexa::requisiciones
