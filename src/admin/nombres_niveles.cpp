/*
 * Reads and writes one company's row of level names, with a numbered column for each level.
 * Reading fills the two lists in level order and adds the print level; writing checks the input,
 * makes sure the row exists and then updates just the columns of the levels it was given. Both
 * take the company key as a bound value.
 */
#include "admin/nombres_niveles.h"

#include "core/basedatos.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::admin {

std::optional<NombresNiveles> LeeNombresNiveles(const ConexionRef& con, int empresa, bool& ok)
{
    const RecordsetRef rs =
        LeeConReintento(con, QStringLiteral("SELECT * FROM GEN_Empresa_EtiquetasNombres WHERE EMP_Clave = ?"), {empresa});
    // Tells the two empty results apart: a failed read leaves `ok` false, while a company without
    // a row also returns nothing but leaves it true.
    ok = rs != nullptr;
    if (!rs || rs->EOF_()) return std::nullopt;
    NombresNiveles n;
    for (int i = 1; i <= kMaxNivelesCuenta; ++i) n.cuentas << NuloATexto(rs->Campo(QStringLiteral("EMP_CtaNivel%1").arg(i)));
    for (int i = 1; i <= kMaxNivelesCCosto; ++i) n.ccostos << NuloATexto(rs->Campo(QStringLiteral("EMP_CCNivel%1").arg(i)));
    n.nivelImprimir = NuloALargo(rs->Campo(QStringLiteral("EMP_NivelImprimirNombreCta")));
    return n;
}

bool GuardaNombresNiveles(const ConexionRef& con, int empresa, const NombresNiveles& n)
{
    // What the window refuses before it saves is refused for every caller, with its message: no
    // account level to name (no mask), a print level past the account levels given.
    if (n.cuentas.isEmpty()) {
        Mensaje(textos_niveles::kSinMascara);
        return false;
    }
    if (n.nivelImprimir > n.cuentas.size()) {
        Mensaje(textos_niveles::kNivelExcedido, Icono::Informacion, textos_niveles::kTitulo);
        return false;
    }
    const auto existe =
        ExisteConReintento(con, QStringLiteral("SELECT 1 FROM GEN_Empresa_EtiquetasNombres WHERE EMP_Clave = ?"), {empresa});
    // An empty optional means the check itself failed; only a definite "no row" leads to the
    // INSERT, which gives the UPDATE below a row to change.
    if (!existe) return false;
    if (!*existe &&
        !EjecutaSP(con, false, QStringLiteral("INSERT INTO GEN_Empresa_EtiquetasNombres (EMP_Clave) VALUES (?)"), {empresa}))
        return false;
    QStringList cambios;
    QVariantList valores;
    // A name is bound as typed ('' when empty: the columns take no Null).
    const auto nombre = [](const QString& t) { return t.isEmpty() ? QStringLiteral("") : t; };
    // The lists count from 0 and the columns from 1, so n.cuentas[0] goes to EMP_CtaNivel1.
    // Entries past the maximum are ignored, as they have no column.
    for (int i = 0; i < std::min<int>(n.cuentas.size(), kMaxNivelesCuenta); ++i) {
        cambios << QStringLiteral("EMP_CtaNivel%1 = ?").arg(i + 1);
        valores << nombre(n.cuentas[i]);
    }
    for (int i = 0; i < std::min<int>(n.ccostos.size(), kMaxNivelesCCosto); ++i) {
        cambios << QStringLiteral("EMP_CCNivel%1 = ?").arg(i + 1);
        valores << nombre(n.ccostos[i]);
    }
    cambios << QStringLiteral("EMP_NivelImprimirNombreCta = ?");
    // The values must follow the order of the question marks, so the company goes last, for the
    // WHERE. Three accounts and two cost centres give six assignments and seven values.
    valores << n.nivelImprimir << empresa;
    return EjecutaSP(con, false,
                     QStringLiteral("UPDATE GEN_Empresa_EtiquetasNombres SET ") + cambios.join(QStringLiteral(", ")) +
                         QStringLiteral(" WHERE EMP_Clave = ?"),
                     valores) != nullptr;
}

}  // namespace provexa::admin
