/*
 * Builds the requisition grid's column list and records where the account, cost-centre and figure
 * columns fall, so other code can address cells by index. Product, description and unit lead in
 * every layout; level columns follow when the accounting link is on, and the three figures close
 * the row. Each position is taken from the list's size as columns are appended, so the order of
 * the appends is what makes the indexes right.
 */
#include "inventory/requisitions/rejilla_requisicion.h"

namespace provexa::requisiciones {

namespace {

// Twips are 1440 to the inch. A two-digit level gets 360, the same width as the hidden column used
// without the link.
constexpr int kTwipsPorDigito = 180;

}  // namespace

// Narrow columns get the short form: level 1 with 2 digits is "N1", with 3 digits "Niv 1".
QString TituloNivel(int nivel, int digitos)
{
    return digitos > 2 ? QStringLiteral("Niv %1").arg(nivel) : QStringLiteral("N%1").arg(nivel);
}

// Account columns come first, then cost centres, hidden ones included. A group with zero levels
// adds nothing, so its first column is not used.
std::vector<int> DisenoRejilla::ColumnasNiveles() const
{
    std::vector<int> r;
    for (int k = 0; k < nivelesCuenta; ++k) r.push_back(colPrimeraCuenta + k);
    for (int k = 0; k < nivelesCCosto; ++k) r.push_back(colPrimeraCCosto + k);
    return r;
}

DisenoRejilla DisenaRejilla(const ConfiguracionRequisicion& config, const std::vector<int>& anchosCuenta,
                            const std::vector<int>& anchosCCosto, int anchoRejilla)
{
    const bool ext = config.Extendida();
    DisenoRejilla d;
    auto& cols = d.columnas;
    const int anchoDescripcion = ext ? 4080 : (config.enlaceContable ? 4130 : 6100);
    cols.push_back({QStringLiteral("Producto"), QString(), 1080, ext ? 24 : 0});
    cols.push_back({ext ? QStringLiteral("Descripción") : QStringLiteral("D e s c r i p c i ó n"), QString(),
                    anchoDescripcion});
    cols.push_back({QStringLiteral("Unidad"), QString(), 990});
    const QString prefijoNumero = ext ? QStringLiteral("ppto") : QStringLiteral("proddata");
    // Call it after the level columns are in place, since names and indexes come from the current
    // size. In the standard layout without the link four columns precede it, so quantity is
    // "proddata4" at index 4, cost is at 5 and amount at 6.
    auto numeros = [&](int ancho) {
        const char* titulos[3] = {"Cantidad", "Costo", "Importe"};
        for (int i = 0; i < 3; ++i) {
            ColumnaRequisicion c{QString::fromLatin1(titulos[i]), prefijoNumero + QString::number(cols.size()), ancho};
            if (!ext) {
                c.maxLargo = 10;
                c.soloLectura = i > 0;
            } else if (i == 0) {
                c.maxLargo = 12;
            }
            cols.push_back(c);
        }
        d.colCantidad = int(cols.size()) - 3;
        d.colCosto = d.colCantidad + 1;
        d.colImporte = d.colCantidad + 2;
    };
    if (!config.enlaceContable) {
        if (ext) {
            // The figures share the width left over, by integer division: a grid of 12550 gives
            // (12550 - 6550) / 3 = 2000 each.
            numeros((anchoRejilla - 6550) / 3);
            return d;
        }
        // One hidden cost-centre column keeps the place the lines' cost centre has with the link.
        d.colPrimeraCCosto = int(cols.size());
        d.nivelesCCosto = 1;
        cols.push_back({QStringLiteral("N 1"), QStringLiteral("CCto1"), 360, 2, true, true});
        numeros((anchoRejilla - 8600) / 3);
        return d;
    }
    const bool nivelesSoloLectura = !ext && !config.NivelesEditables();
    int w = 0;
    d.nivelesCuenta = int(anchosCuenta.size());
    d.colPrimeraCuenta = int(cols.size());
    for (int k = 0; k < d.nivelesCuenta; ++k) {
        const int digitos = anchosCuenta[size_t(k)];
        ColumnaRequisicion c{TituloNivel(k + 1, digitos), QStringLiteral("Cta%1").arg(cols.size() + 1),
                             digitos * kTwipsPorDigito};
        if (!ext) c.maxLargo = digitos;
        c.soloLectura = nivelesSoloLectura;
        w += c.ancho;
        cols.push_back(c);
    }
    d.nivelesCCosto = int(anchosCCosto.size());
    d.colPrimeraCCosto = int(cols.size());
    // A hidden cost centre keeps its columns, so its indexes stay valid and its cells can still be
    // read; only its width is left out of w, which leaves more room for the figures.
    const bool ccOculto = config.CCostoOcultoEnRejilla();
    for (int k = 0; k < d.nivelesCCosto; ++k) {
        const int digitos = anchosCCosto[size_t(k)];
        ColumnaRequisicion c{!ext && d.nivelesCCosto == 1 ? QStringLiteral("CC") : TituloNivel(k + 1, digitos),
                             QStringLiteral("CCto%1").arg(cols.size()), digitos * kTwipsPorDigito};
        if (!ext) c.maxLargo = digitos;
        c.oculta = ccOculto;
        c.soloLectura = nivelesSoloLectura;
        if (!c.oculta) w += c.ancho;
        cols.push_back(c);
    }
    // In the standard layout 6200 is the sum of the three leading columns, 1080 + 4130 + 990. With
    // a grid of 11300 and visible levels of 1800, each figure gets (11300 - 300 - 1800 - 6200) / 3
    // = 1000.
    numeros(ext ? (anchoRejilla - 1505 - w - 12075) / 4 : (anchoRejilla - 300 - w - 6200) / 3);
    const int nivel = config.NivelPartida();
    // The level counts from one: level 2 with accounts starting at column 3 gives column 4. A
    // level outside the account's range leaves colPartida at its default.
    if (nivel >= 1 && nivel <= d.nivelesCuenta) d.colPartida = d.colPrimeraCuenta + nivel - 1;
    return d;
}

}  // namespace provexa::requisiciones
