/*
 * Keeps the rows of the request grid, turns their fields into cell text and back, merges rows and
 * lays out the grid's columns. Callers count rows from 1 while the storage counts from 0, hence
 * the subtraction at each access. DisponeRejillaSMS gives each column a role and a level, and by
 * these TextoCelda and PonTextoCelda pick the field to show or set.
 */
#include "requests/lineas_solicitud.h"

#include <algorithm>
#include <optional>

#include "requests/impuestos_solicitud.h"

namespace provexa::solicitudes {

// Creates rows on demand: asking for row 5 of a model with two adds rows 3 to 5. Growing may move
// the stored rows, so do not keep an earlier reference across a call with a higher number. A
// number below 1 gives row 1.
LineaSolicitud& ModeloLineasSMS::Fila(int fila)
{
    if (fila < 1) fila = 1;
    if (int(filas_.size()) < fila) filas_.resize(size_t(fila));
    return filas_[size_t(fila - 1)];
}

// Reads without growing the model: a row outside it gives null, where Fila would create it.
const LineaSolicitud* ModeloLineasSMS::FilaSiExiste(int fila) const
{
    if (fila < 1 || fila > int(filas_.size())) return nullptr;
    return &filas_[size_t(fila - 1)];
}

// The rows below move up by one. RenglonesSMS is not adjusted here; the caller does that, as
// JuntaRenglones shows.
void ModeloLineasSMS::Elimina(int fila)
{
    if (fila < 1 || fila > int(filas_.size())) return;
    filas_.erase(filas_.begin() + (fila - 1));
}

// Searches from the end, so blank rows in between count: codes in rows 1 and 4 give 4. With no
// code at all the result is 0, and a loop from 1 to it does nothing.
int ModeloLineasSMS::UltimaConCodigo() const
{
    for (int i = int(filas_.size()); i >= 1; --i)
        if (!filas_[size_t(i - 1)].Vacia()) return i;
    return 0;
}

// Compares trimmed codes, case included, and gives the first matching row. Since 0 is no row
// number it stands for not found, also when the code sought is blank.
int ModeloLineasSMS::BuscaCodigo(const QString& codigo) const
{
    const QString buscado = codigo.trimmed();
    for (int i = 1; i <= int(filas_.size()); ++i)
        if (!buscado.isEmpty() && filas_[size_t(i - 1)].codigo.trimmed() == buscado) return i;
    return 0;
}

std::optional<int32_t> EnteroCelda(const QString& texto)
{
    bool ok = false;
    // Parsed as 64 bits so that the range can be checked before narrowing: "3000000000" parses but
    // gives no value, as do blank text and "2.5".
    const qlonglong v = texto.trimmed().toLongLong(&ok);
    if (!ok || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return int32_t(v);
}

// Zero numbers show as blank cells, except the amount of a row that has a code, which shows
// "0.00".
QString TextoCelda(const LineaSolicitud& l, const ColumnaRejilla& c, int decimalesPrecio)
{
    // Levels count from 1; a level the line does not hold yet gives empty text.
    auto nivel = [&](const QStringList& v) { return c.nivel >= 1 && c.nivel <= v.size() ? v[c.nivel - 1] : QString(); };
    auto numero = [](Moneda m, int decimales) { return m == Moneda() ? QString() : TextoMiles(m, decimales); };
    switch (c.rol) {
    case RolColumna::Codigo: return l.codigo;
    case RolColumna::NivelCuenta: return nivel(l.nivelesCuenta);
    case RolColumna::NivelCCosto: return nivel(l.nivelesCCosto);
    case RolColumna::Meta: return l.meta ? QString::number(l.meta) : QString();
    case RolColumna::Actividad: return l.actividad ? QString::number(l.actividad) : QString();
    case RolColumna::Descripcion: return l.descripcion;
    case RolColumna::Cantidad: return numero(l.cantidad, 2);
    case RolColumna::Precio: return numero(l.precio, decimalesPrecio);
    case RolColumna::Importe: return l.Vacia() ? QString() : TextoMiles(l.importe, 2);
    case RolColumna::Impuesto: {
        if (l.impuesto == Moneda()) return QString();
        // The plain number without trailing zeros, from the exact amount (every digit kept).
        QString t = l.impuesto.Texto();
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        // A text such as "160.0000" is "160." by now: the point stopped the loop before it reached
        // the zero of 160, and is dropped last.
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        return t;
    }
    case RolColumna::EsPRSE: return l.Vacia() ? QString() : l.esPRSE ? QStringLiteral("True") : QStringLiteral("False");
    case RolColumna::Unidad: return l.unidad;
    case RolColumna::Estatus: return l.estatus;
    case RolColumna::NoOC: return l.noOC ? QString::number(l.noOC) : QString();
    }
    return {};
}

// Sets just the one field. A new quantity or price leaves amount and tax as they were until
// CalculaImpuestosSMS runs.
void PonTextoCelda(LineaSolicitud& l, const ColumnaRejilla& c, const QString& texto)
{
    // Lengthens the list with empty levels up to the one being set, so level 3 can be filled
    // before level 2. The level must be 1 or more, as DisponeRejillaSMS gives both level roles.
    auto nivel = [&](QStringList& v) {
        while (v.size() < c.nivel) v << QString();
        v[c.nivel - 1] = texto;
    };
    switch (c.rol) {
    case RolColumna::Codigo: l.codigo = texto; break;
    case RolColumna::NivelCuenta: nivel(l.nivelesCuenta); break;
    case RolColumna::NivelCCosto: nivel(l.nivelesCCosto); break;
    // Text that is no 32-bit integer is stored as 0, which TextoCelda shows as a blank cell.
    case RolColumna::Meta: l.meta = EnteroCelda(texto).value_or(0); break;
    case RolColumna::Actividad: l.actividad = EnteroCelda(texto).value_or(0); break;
    case RolColumna::Descripcion: l.descripcion = texto.left(250); break;
    case RolColumna::Cantidad: l.cantidad = TextoAMoneda(texto); break;
    case RolColumna::Precio: l.precio = TextoAMoneda(texto); break;
    case RolColumna::Importe: l.importe = TextoAMoneda(texto); break;
    case RolColumna::Impuesto: l.impuesto = TextoAMoneda(texto); break;
    // Accepts "true" in any case; other text, blank included, means false.
    case RolColumna::EsPRSE: l.esPRSE = texto.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; break;
    case RolColumna::Unidad: l.unidad = texto; break;
    case RolColumna::Estatus: l.estatus = texto; break;
    case RolColumna::NoOC: l.noOC = EnteroCelda(texto).value_or(0); break;
    }
}

// Adds the quantities of rows with the same code when `junta` agrees: 2 in row 1 and 3 in row 4
// leave 5 in row 1 and remove row 4. The first row keeps its other fields, so amounts and taxes
// need recomputing afterwards. Returns 0 when done; otherwise a sum did not fit.
int JuntaRenglones(ModeloLineasSMS& lineas,
                   const std::function<bool(const LineaSolicitud& primera, const LineaSolicitud& otra)>& junta)
{
    // The merging is done on a copy, so a sum that does not fit leaves `lineas` untouched, even
    // after earlier merges.
    ModeloLineasSMS juntas = lineas;
    for (int fila = 1; fila <= juntas.Filas(); ++fila) {
        if (juntas.Fila(fila).Vacia()) continue;
        const QString codigo = juntas.Fila(fila).codigo.trimmed();
        // The step is missing on purpose: after a removal the next row has moved into position
        // `otra` and must be examined too.
        for (int otra = fila + 1; otra <= juntas.Filas();) {
            const LineaSolicitud& l = juntas.Fila(otra);
            if (l.Vacia() || l.codigo.trimmed() != codigo || !junta(juntas.Fila(fila), l)) {
                ++otra;
                continue;
            }
            LineaSolicitud& destino = juntas.Fila(fila);
            // `l` refers to the row removed below, so its quantity has to be added before Elimina.
            const std::optional<Moneda> suma = Moneda::Suma(destino.cantidad, l.cantidad);
            if (!suma || !Moneda::CabeColumna(*suma)) return fila;
            destino.cantidad = *suma;
            // Only a removal within the first RenglonesSMS rows lowers the count: with 3, removing
            // row 2 leaves 2, while removing row 5 leaves 3.
            if (otra <= juntas.RenglonesSMS) juntas.RenglonesSMS--;
            juntas.Elimina(otra);
        }
    }
    lineas = std::move(juntas);
    return 0;
}

// The result is an index from 0, unlike row numbers, so absence is -1. Roles without levels are
// stored with level 0.
int DisposicionRejilla::Columna(RolColumna rol, int nivel) const
{
    for (int i = 0; i < int(columnas.size()); ++i)
        if (columnas[size_t(i)].rol == rol && columnas[size_t(i)].nivel == nivel) return i;
    return -1;
}

DisposicionRejilla DisponeRejillaSMS(bool enlaceContable, const std::vector<int>& anchosCuenta,
                                     const std::vector<int>& anchosCCosto, bool ocultaCCosto, bool usaMetas,
                                     int anchoRejilla)
{
    DisposicionRejilla d;
    // The code column comes first, but its width depends on the columns that follow, so it is
    // filled in further down.
    d.columnas.push_back({RolColumna::Codigo, 0, QString(), 0, false});
    int visibles = 0;  // summed width of the visible level and goal columns
    auto titulo = [](int nivel, int ancho) {
        // A level of width 3 or more is titled "Niv 1"; a narrower one gets the shorter "N1".
        return ancho > 2 ? QStringLiteral("Niv %1").arg(nivel) : QStringLiteral("N%1").arg(nivel);
    };
    if (enlaceContable) {
        for (size_t i = 0; i < anchosCuenta.size(); ++i) {
            const int w = anchosCuenta[i] * 180;
            d.columnas.push_back({RolColumna::NivelCuenta, int(i) + 1, titulo(int(i) + 1, anchosCuenta[i]), w, false});
            visibles += w;
        }
        for (size_t i = 0; i < anchosCCosto.size(); ++i) {
            const int w = anchosCCosto[i] * 180;
            d.columnas.push_back(
                {RolColumna::NivelCCosto, int(i) + 1, titulo(int(i) + 1, anchosCCosto[i]), w, ocultaCCosto});
            // Hidden cost-centre levels keep their own width but take no space from the visible
            // columns.
            if (!ocultaCCosto) visibles += w;
        }
        d.nivelesCuenta = int(anchosCuenta.size());
        d.nivelesCCosto = int(anchosCCosto.size());
        if (usaMetas) {
            d.columnas.push_back({RolColumna::Meta, 0, QStringLiteral("Meta"), 540, false});
            d.columnas.push_back({RolColumna::Actividad, 0, QStringLiteral("Act."), 540, false});
            visibles += 1080;
            d.metas = true;
        }
    } else {
        // Without the accounting link one hidden level of each kind remains, so Columna still
        // finds both roles at level 1.
        d.columnas.push_back({RolColumna::NivelCuenta, 1, QStringLiteral("Niv 1"), 720, true});
        d.columnas.push_back({RolColumna::NivelCCosto, 1, QStringLiteral("Niv 1"), 720, true});
        d.nivelesCuenta = 1;
        d.nivelesCCosto = 1;
    }
    const int descripcion = enlaceContable ? 4500 : 6500;
    // The space left is shared by code, quantity, price and amount. Without the link and with a
    // grid of 12005, (12005 - 1505 - 0 - 6500) / 4 = 1000 each. A grid too narrow gives 0, not a
    // negative width.
    const int otra = std::max(0, (anchoRejilla - 1505 - visibles - descripcion) / 4);
    d.columnas[0].ancho = otra;
    d.columnas.push_back({RolColumna::Descripcion, 0, QStringLiteral("Descripción del Producto"), descripcion, false});
    d.columnas.push_back({RolColumna::Cantidad, 0, QStringLiteral("Cantidad"), otra, false});
    d.columnas.push_back({RolColumna::Precio, 0, QStringLiteral("Prec.Unit."), otra, false});
    d.columnas.push_back({RolColumna::Importe, 0, QStringLiteral("Importe"), otra, false});
    // Tax, EsPRSE and status are hidden, so they are not among the four columns that share the
    // space although they receive the same width.
    d.columnas.push_back({RolColumna::Impuesto, 0, QStringLiteral("Impuesto"), otra, true});
    d.columnas.push_back({RolColumna::EsPRSE, 0, QStringLiteral("EsPRSE"), otra, true});
    d.columnas.push_back({RolColumna::Unidad, 0, QStringLiteral("Unidad"), 1500, false});
    d.columnas.push_back({RolColumna::Estatus, 0, QStringLiteral("Estatus"), otra, true});
    return d;
}

// A setting of zero or below means 20 rows; 35 stays 35.
int MaxRenglonesDe(int maxRenCapturaSMS) { return maxRenCapturaSMS > 0 ? maxRenCapturaSMS : 20; }

}  // namespace provexa::solicitudes
