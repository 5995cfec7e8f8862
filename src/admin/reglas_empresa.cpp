/*
 * Applies the dependent-field rules of an editor to plain values, with no window involved: four
 * chained levels, a code format with its key filter, and an exclusive choice of three. State comes
 * in as arguments and goes back changed, so the caller must copy it to the screen. Only the last
 * function reads the database.
 */
#include "admin/reglas_empresa.h"

#include "core/basedatos.h"
#include "core/valores.h"

namespace provexa::admin {

namespace {

// Clears level k and every level below it; the boxes below are disabled.
void LimpiaDesde(NivelesAgrupacion& n, int k)
{
    for (int i = k; i < 4; ++i) {
        n[size_t(i)].nombre.clear();
        n[size_t(i)].nombreHabilitado = false;
        // Level k keeps its own box enabled so that it can be ticked again.
        if (i > k) {
            n[size_t(i)].marcado = false;
            n[size_t(i)].habilitado = false;
        }
    }
}

}  // namespace

NivelesAgrupacion NivelesAlCargar(const std::array<bool, 4>& marcados, const std::array<QString, 4>& nombres)
{
    NivelesAgrupacion n;
    n[0].habilitado = true;
    for (size_t i = 0; i < 4; ++i) {
        n[i].marcado = marcados[i];
        // The OR keeps what the previous pass enabled: with only level 1 marked, its pass opens
        // box 2, and this line must not close it again.
        if (i > 0) n[i].habilitado = n[i].habilitado || marcados[i];
        n[i].nombre = nombres[i].trimmed();
        n[i].nombreHabilitado = marcados[i];
        if (marcados[i] && i < 3) n[i + 1].habilitado = true;
    }
    return n;
}

int AplicaCambioNivel(NivelesAgrupacion& n, int k)
{
    if (k < 0 || k > 3) return -1;
    NivelAgrupacion& nivel = n[size_t(k)];
    // Undoing the mark here leads into the clearing branch below, so the lower levels are reset
    // too.
    if (nivel.marcado && k > 0 && !n[size_t(k - 1)].marcado) nivel.marcado = false;
    if (!nivel.marcado) {
        LimpiaDesde(n, k);
        return -1;
    }
    if (k < 3) n[size_t(k + 1)].habilitado = true;
    nivel.nombreHabilitado = true;
    return k;
}

QString FormatoSegunTipo(const QString& formato, bool numerica)
{
    QString r = formato;
    if (numerica) r.replace(QLatin1Char('X'), QLatin1Char('9'));
    else r.replace(QLatin1Char('9'), QLatin1Char('X'));
    return r;
}

int TeclaFormato(int ascii, bool numerica)
{
    if (ascii == 8 || ascii == ' ' || ascii == 13 || ascii == 27) return ascii;
    if (numerica) return ascii == '9' ? ascii : 0;
    if (ascii == 'x') return 'X';
    return ascii == 'X' ? ascii : 0;
}

std::array<bool, 3> ModosValidacion(const std::array<bool, 3>& actuales, int elegido)
{
    // Unticking a mode changes nothing else, so all three may end up off.
    if (elegido < 0 || elegido > 2 || !actuales[size_t(elegido)]) return actuales;
    std::array<bool, 3> r{};
    r[size_t(elegido)] = true;
    return r;
}

std::optional<bool> DireccionConSubdirecciones(const ConexionRef& con, int32_t direccion)
{
    return ExisteConReintento(con, QStringLiteral("SELECT 1 FROM GEN_SubDirecDepa WHERE SDD_ClaveDire = ?"), {direccion});
}

}  // namespace provexa::admin
