/*
 * Holds the rules that run while a user fills the line grid of a request: whether a cell may be
 * opened, whether a typed value is accepted, what it changes in the line, and where the cursor
 * goes next. A cell normally passes through AntesDeEditar, then ValidaEdicion, then CambioCelda,
 * which enters Reglas and its product, account, cost-centre, budget, goal and activity rules.
 * Lines, header, totals and toolbar state live in the controller and are changed in place, while
 * cursor moves, focus, searches and refusals go back to the caller in an EfectoRenglon. Look-ups
 * have three outcomes, yes, no and could not be read, and the last one must not be treated as
 * missing data. Levels and grid rows are counted from 1, grid columns from 0.
 */
#include "requests/reglas_renglones.h"

#include <algorithm>
#include <cmath>

#include "accountinglink/consulta_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "budget/metas.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/consultas_empresa.h"
#include "core/parametros.h"
#include "core/redondeo.h"
#include "core/teclas.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "requests/codigos_solicitud.h"
#include "requests/controlador_solicitud.h"
#include "requests/solicitud_almacen.h"
#include "requests/validaciones_solicitud.h"

namespace provexa::solicitudes {

namespace {

// Virtual-key numbers of the grid's keys.
constexpr int kIzquierda = 37;
constexpr int kDerecha = 39;
constexpr int kSupr = 46;
constexpr int kF3 = 114;

constexpr int kLargoDescripcion = 54;  // longer descriptions open in the frame above the grid
// Looked for anywhere inside the company name, with case respected; a match makes CuentaDeProducto
// return a blank first level instead of a built account.
const QString kEmpresaSinCuenta = QStringLiteral("Nelvaro DE Torvale");

Moneda Dinero(double x) { return Moneda::DeDoble(x); }

// Zero-padded to the width; an empty text stays empty.
QString Rellena(const QString& texto, int ancho)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    return RellenaCeros(t, ancho);
}

}  // namespace

// Copies everything the account needs out of the global parameters and the product, so that
// CuentaDeProducto can work from this value and the level widths alone.
ProductoCuenta ProductoCuenta::DeEmpresa(const std::array<QString, 4>& niveles, int32_t departamento,
                                         const QString& partidaAlterna, const QString& nombreEmpresa)
{
    const CParametros& p = Parametros();
    ProductoCuenta c;
    c.partidaAlterna = partidaAlterna.trimmed();
    c.empresaSinCuenta = nombreEmpresa.contains(kEmpresaSinCuenta);
    c.niveles = niveles;
    // Entry k names the account level that receives product level k + 1. Zero or less means that
    // product level has no place in the account.
    c.nivelEnCuenta = {p.EMP_PttosNivelLineaenCuenta, p.EMP_PttosNivelSubLineaenCuenta,
                       p.EMP_PttosNivelSubSubLineaenCuenta, p.EMP_PttosNivelSubSubSubLineaenCuenta};
    c.departamento = departamento;
    c.nivelDepto = p.EMP_PttosNivelDeptoenCuenta;
    // This is a position among the four product levels (1 to 4), not an account level like the two
    // settings above: CuentaDeProducto compares it with k + 1.
    c.nivelPartida = p.EMP_PttosNivelPartidaenCuenta;
    return c;
}

// Returns (account level, text) pairs with no level repeated; levels not returned are for the
// caller to leave alone. Three routes exclude each other, in this order: an alternate code, a
// company without account, and the company's mapping of product levels. With widths {4, 3, 4} and
// alternate code "2110" the result is "5121", "211" and "2110".
std::vector<std::pair<int, QString>> CuentaDeProducto(const ProductoCuenta& p, const std::vector<int>& anchos)
{
    std::vector<std::pair<int, QString>> r;
    const int niveles = int(anchos.size());
    // Levels outside the configured ones get width 0 instead of reading past the vector.
    auto ancho = [&](int nivel) { return nivel >= 1 && nivel <= niveles ? anchos[size_t(nivel - 1)] : 0; };
    auto pon = [&](int nivel, const QString& texto) {
        // Level 1 is accepted even with no widths configured, because the max turns a count of 0
        // into 1. Callers must therefore check the level against their own list before writing.
        if (nivel < 1 || nivel > std::max(1, niveles)) return;
        // A level already present is overwritten, so when two sources point to the same account
        // level the later one wins.
        for (auto& [n, t] : r)
            if (n == nivel) {
                t = texto;
                return;
            }
        r.emplace_back(nivel, texto);
    };
    // Builds level 1 from "5", then "2" when the code starts with 4 or "1" otherwise, then the
    // first two characters of the code. "4410" gives "5244", "2110" gives "5121", and an empty
    // code gives just "51".
    auto primerNivel = [](const QString& partida) {
        return QStringLiteral("5") + (partida.startsWith(QLatin1Char('4')) ? QStringLiteral("2") : QStringLiteral("1")) +
               partida.left(2);
    };
    if (!p.partidaAlterna.isEmpty()) {
        pon(1, primerNivel(p.partidaAlterna));
        if (niveles >= 2) pon(2, Rellena(p.partidaAlterna.left(3), ancho(2)));
        // The third level takes the alternate code whole, neither cut nor padded to the width.
        if (niveles >= 3) pon(3, p.partidaAlterna);
        return r;
    }
    if (p.empresaSinCuenta) {
        // An explicit empty pair is returned rather than no pair, so that the caller blanks the
        // first level of the line.
        pon(1, QString());
        return r;
    }
    QString partida;
    for (int k = 0; k < 4; ++k) {
        const int nivel = p.nivelEnCuenta[size_t(k)];
        const QString clave = p.niveles[size_t(k)].trimmed();
        // A product level without a place in the account is still read, trimmed but unpadded,
        // because it may be the one that nivelPartida picks for level 1.
        const QString texto = nivel > 0 ? Rellena(clave, ancho(nivel)) : clave;
        if (nivel > 0) pon(nivel, texto);
        if (p.nivelPartida == k + 1) partida = texto;
    }
    // Written after the product levels, so the department replaces a product level mapped to the
    // same place.
    if (p.nivelDepto > 0) pon(p.nivelDepto, Rellena(QString::number(p.departamento), ancho(p.nivelDepto)));
    // Must come after the loop, which finds the code it is built from. It also replaces whatever
    // the mapping put in level 1.
    pon(1, primerNivel(partida));
    return r;
}

// Tells whether a budget row marked 'S' exists: true or false when the query ran, nullopt when it
// could not. The caller has to keep nullopt apart from false, since false leads to a "no budget"
// message.
std::optional<bool> ExistePresupuestoRenglon(const ConexionRef& contable, const QString& cuenta, const QString* centroCosto)
{
    QString sql;
    // Values are bound by position: the account first, then the cost centre if there is one, in
    // the order of the question marks.
    QVariantList v{sql::ClaveBD(cuenta)};
    // The pointer picks the table, not the text behind it: a non-null pointer to an empty text
    // still asks the table by cost centre.
    if (centroCosto) {
        sql = QStringLiteral("SELECT PCTAS FROM [Presupuestos Adicionales] WHERE PCTAS = ? AND PCONTAD = ? AND PPREG = 'S'");
        v << sql::ClaveBD(*centroCosto);
    } else {
        sql = QStringLiteral("SELECT PCTAS FROM Presupuestos WHERE PCTAS = ? AND PPREG = 'S'");
    }
    if (!contable || !contable->EstaAbierta()) {
        contable::Consulta(contable, sql, v);  // reports the closed connection
        return std::nullopt;
    }
    // Runs the query up to kMaxReintentos times. Each error goes through ManejaErrorBD, which
    // decides whether another try makes sense. The connection is reopened only when a further
    // attempt will follow, because the attempt count is tested before Reabre.
    for (int intento = 1;; ++intento) {
        contable->LimpiaErrores();
        if (const RecordsetRef rs = contable->Ejecuta(sql, v)) return !rs->EOF_();
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(contable, reintentar, nativo);
        if (!reintentar || intento >= kMaxReintentos || !contable->Reabre()) return std::nullopt;
    }
}

ValidacionContable ValidacionContable::DeEmpresa()
{
    const CParametros& p = Parametros();
    // Filled by position, so the order must match the members of ValidacionContable. The flags are
    // independent, and more than one can be on.
    return {p.EMP_PttosValidarSoloCuenta, p.EMP_PttosValidarCuentayCCosto, p.EMP_PttosValidarMixto};
}

// Decides whether a line is complete enough in its accounting data to receive a quantity. Each
// mode that is on adds its own demand: a last-level account, that plus a named cost centre, or a
// cost centre only when the account uses one. On refusal the effect carries the rejection and the
// focus.
bool CantidadPermitidaLinea(const ConexionRef& contable, const LineaSolicitud& l, const ValidacionContable& v, int fila,
                            EfectoRenglon& e)
{
    // A look-up that failed (reported) refuses the quantity without calling the data wrong.
    bool fallo = false;
    // Wraps each look-up so that the first failure stops the later ones. A false result can mean
    // "no" or "could not be read", and only fallo tells them apart, so it has to be tested before
    // blaming the data.
    auto lee = [&fallo](auto&& lectura) {
        if (fallo) return false;
        const auto r = LecturaContable(lectura);
        fallo = !r;
        return r && *r;
    };
    QString cuenta;
    // The result is ignored on purpose: the call is made for the assignment to cuenta inside the
    // lambda and for the failure mark.
    lee([&] { return !(cuenta = ClaveDeNiveles(contable, l.nivelesCuenta, kTipoCuenta).trimmed()).isEmpty(); });
    const bool ultimo = !cuenta.isEmpty() && lee([&] { return EsUltimoNivel(contable, cuenta, kTipoCuenta); });
    bool ok = true;
    // Kept as a lambda so that the cost centre is read only when a mode asks for it.
    auto ccostoConNombre = [&] {
        QString cc;
        lee([&] { return !(cc = ClaveDeNiveles(contable, l.nivelesCCosto, kTipoCCosto).trimmed()).isEmpty(); });
        return !cc.isEmpty() && lee([&] { return !BuscaNombreCCosto(contable, cc).isEmpty(); });
    };
    if (v.soloCuenta && !ultimo) ok = false;
    if (ok && v.cuentaYCCosto && (!ultimo || !ccostoConNombre())) ok = false;
    // If reading whether the account uses a cost centre fails, lee gives false and this condition
    // lets the line through; the test of fallo on the next line is what stops it.
    if (ok && v.mixto && (!ultimo || (lee([&] { return CuentaUsaCCosto(contable, cuenta); }) && !ccostoConNombre()))) ok = false;
    if (ok && !fallo) return true;
    e.rechazada = true;
    e.foco = FocoRenglon::Rejilla;
    // The failure was already reported, so no second message is shown and the cursor stays where
    // it is.
    if (fallo) return false;
    Mensaje(textos::kDatosContablesNoUltimoNivel, Icono::Critico, textos::kTituloERROR);
    e.cursor = CeldaRejilla{fila, 1};
    return false;
}

bool PasoCuentaLinea(const ConexionRef& contable, LineaSolicitud& l, int nivel, bool mixto, int fila, int columnaCantidad,
                     const QString& titulo, EfectoRenglon& e)
{
    while (l.nivelesCuenta.size() < nivel) l.nivelesCuenta << QString();
    // The level is padded in the line itself, so what is later shown and saved is the padded text:
    // with width 4, "21" becomes "0021".
    l.nivelesCuenta[nivel - 1] =
        Rellena(l.nivelesCuenta[nivel - 1], nivel <= int(gLongitudesCuenta.size()) ? gLongitudesCuenta[size_t(nivel - 1)] : 0);
    const std::optional<QString> formada = LecturaContable([&] { return ClaveDeNiveles(contable, l.nivelesCuenta, kTipoCuenta).trimmed(); });
    const QString cuenta = formada.value_or(QString());
    // Three outcomes: nullopt when the key or the name could not be read, an empty text when there
    // is no account or it has no name, and otherwise the name. An empty account is settled without
    // asking the catalogue.
    const std::optional<QString> leido =
        !formada ? std::nullopt
                 : cuenta.isEmpty() ? std::optional<QString>(QString())
                                    : LecturaContable([&] { return BuscaNombreCuenta(contable, cuenta); });
    if (!leido) {
        // The catalogue could not be read (reported): the typed level waits, nothing is missing.
        e.fallida = true;
        return false;
    }
    e.nombre = *leido;
    if (leido->isEmpty()) {
        Mensaje(textos::kCuentaNoRegistrada.arg(cuenta), Icono::Critico, titulo);
        e.fallida = true;
        // Only the cursor goes back to the first level; the typed level stays in the line for the
        // user to correct.
        e.cursor = CeldaRejilla{fila, 1};
        return false;
    }
    // With no level widths configured, level 1 counts as the last one.
    if (nivel == int(gLongitudesCuenta.size()) || (gLongitudesCuenta.empty() && nivel == 1)) {
        bool aCantidad = true;
        // In mixed mode an account that uses a cost centre leaves the cursor alone, so the capture
        // can go on to the cost-centre cells instead of jumping to the quantity.
        if (mixto) {
            const std::optional<bool> usa = LecturaContable([&] { return CuentaUsaCCosto(contable, cuenta); });
            if (!usa) {
                e.fallida = true;
                return false;
            }
            aCantidad = !*usa;
        }
        // Replaces the cursor that step 1 of Reglas may already have set for the last account
        // level.
        if (aCantidad) e.cursor = CeldaRejilla{fila, columnaCantidad};
    }
    return true;
}

// --- The rules ---

ReglasRenglonesSMS::ReglasRenglonesSMS(ControladorSolicitud& ctl) : ctl_(ctl)
{
    DisposicionRejilla& d = ctl_.lineas.disposicion;
    // The layout belongs to the controller and is built only while it is empty, so another rules
    // object on the same controller reuses it. Parameters changed afterwards do not alter an
    // existing layout.
    if (d.columnas.empty()) {
        const CParametros& p = Parametros();
        d = DisponeRejillaSMS(ctl_.config.enlaceContable, gLongitudesCuenta, gLongitudesCCosto,
                              p.EMP_PttosValidarSoloCuenta || p.EMP_PttosValidarCuentayCCosto, ctl_.config.usaMetas,
                              12800);
    }
}

ModeloLineasSMS& ReglasRenglonesSMS::Lineas() { return ctl_.lineas; }
int ReglasRenglonesSMS::FilaResaltada() const { return ctl_.estado.filaResaltada; }

bool ReglasRenglonesSMS::Enlace() const { return ctl_.config.enlaceContable; }
QString ReglasRenglonesSMS::TituloForma() const
{
    return ctl_.config.almacen ? almacen::textos::kCaptionAlmacen : ControladorSolicitud::Titulo();
}
QString ReglasRenglonesSMS::TituloContable() const
{
    return ctl_.config.almacen ? textos::kTituloERROR : ControladorSolicitud::Titulo();
}
// The rules treat columns 1 to N() as account levels and N() + 1 to N() + M() as cost-centre
// levels, so a change in the layout's column order has to be matched in those tests.
int ReglasRenglonesSMS::N() const { return ctl_.lineas.disposicion.nivelesCuenta; }
int ReglasRenglonesSMS::M() const { return ctl_.lineas.disposicion.nivelesCCosto; }
int ReglasRenglonesSMS::Col(RolColumna rol, int nivel) const { return ctl_.lineas.disposicion.Columna(rol, nivel); }
int ReglasRenglonesSMS::UltimaColumna() const { return int(ctl_.lineas.disposicion.columnas.size()) - 1; }

// Can fail while it reads the accounting side, which is why the rules call it inside
// LecturaContable. A row that does not exist gives an empty account, not a failure.
QString ReglasRenglonesSMS::CuentaDe(const ConexionRef& contable, int fila) const
{
    const LineaSolicitud* l = ctl_.lineas.FilaSiExiste(fila);
    return l ? ClaveDeNiveles(contable, l->nivelesCuenta, kTipoCuenta).trimmed() : QString();
}

QString ReglasRenglonesSMS::CCostoDe(const ConexionRef& contable, int fila) const
{
    const LineaSolicitud* l = ctl_.lineas.FilaSiExiste(fila);
    return l ? ClaveDeNiveles(contable, l->nivelesCCosto, kTipoCCosto).trimmed() : QString();
}

// The column where a row ends for the user. Leaving it with Enter or the right arrow normally
// starts the next row.
int ReglasRenglonesSMS::UltimaColumnaCaptura() const
{
    return EsContratoOAsignada(ctl_.encabezado.tipo) ? Col(RolColumna::Precio) : Col(RolColumna::Cantidad);
}

int ReglasRenglonesSMS::ColumnaSaltada() const
{
    // Ordinary and urgent requests carry no price; contract and assigned ones take quantity and
    // price.
    return EsContratoOAsignada(ctl_.encabezado.tipo) ? -1 : Col(RolColumna::Precio);
}

// True for a missing row, for a line without code and for a line with esPRSE set. A false result
// therefore guarantees that the row exists and has a code, which AntesDeEditar relies on.
bool ReglasRenglonesSMS::DescripcionFija(int fila) const
{
    const LineaSolicitud* l = ctl_.lineas.FilaSiExiste(fila);
    return !(l && !l->Vacia() && !l->esPRSE);
}

QString ReglasRenglonesSMS::Texto(int fila, int columna) const
{
    const LineaSolicitud* l = ctl_.lineas.FilaSiExiste(fila);
    if (!l || columna < 0 || columna > UltimaColumna()) return {};
    return TextoCelda(*l, ctl_.lineas.disposicion.columnas[size_t(columna)]);
}

void ReglasRenglonesSMS::PonTexto(int fila, int columna, const QString& texto)
{
    // Rows start at 1, so row 0 and columns outside the layout are ignored rather than written.
    if (fila < 1 || columna < 0 || columna > UltimaColumna()) return;
    PonTextoCelda(ctl_.lineas.Fila(fila), ctl_.lineas.disposicion.columnas[size_t(columna)], texto);
}

// --- Before an edit ---

bool ReglasRenglonesSMS::CantidadPermitida(const ConexionRef& contable, int fila, EfectoRenglon& e)
{
    if (!Enlace()) return true;
    const LineaSolicitud* l = ctl_.lineas.FilaSiExiste(fila);
    // A row that does not exist yet is checked as an empty line, so a mode that demands an account
    // refuses it.
    return CantidadPermitidaLinea(contable, l ? *l : LineaSolicitud(), ValidacionContable::DeEmpresa(), fila, e);
}

// Runs before the editor opens. The checks go in order and the first refusal returns, so later
// ones may count on earlier ones; a cell that passes receives its help text, search flag and
// maximum length.
EfectoRenglon ReglasRenglonesSMS::AntesDeEditar(const ContextoSesion& ctx, int fila, int columna)
{
    EfectoRenglon e;
    ModeloLineasSMS& m = ctl_.lineas;
    const int cCodigo = Col(RolColumna::Codigo), cDesc = Col(RolColumna::Descripcion),
              cCant = Col(RolColumna::Cantidad), cPrecio = Col(RolColumna::Precio);
    // 1. A generated request keeps its codes, descriptions and quantities.
    if (ctl_.encabezado.generada) {
        if (columna == cCodigo) {
            e.rechazada = true;
            // Column 1 is where the capture of a generated line goes on, since its code cannot
            // change.
            e.cursor = CeldaRejilla{fila, 1};
            return e;
        }
        if (columna == cDesc || columna == cCant) {
            e.rechazada = true;
            // Where the price is captured, the user is taken to it on the same row. Otherwise the
            // cursor drops to column 1 of the next row and wraps at the end: with 10 grid rows,
            // row 10 leads to row 1.
            if (UltimaColumnaCaptura() == cPrecio) e.cursor = CeldaRejilla{fila, cPrecio};
            else e.cursor = CeldaRejilla{fila < m.filasRejilla ? fila + 1 : 1, 1};
            return e;
        }
    }
    // 2. The unit is never typed.
    if (columna == Col(RolColumna::Unidad)) {
        e.rechazada = true;
        e.cursor = CeldaRejilla{fila, columna - 1};
        return e;
    }
    // Cells only the rules write.
    for (RolColumna r : {RolColumna::Importe, RolColumna::Impuesto, RolColumna::EsPRSE, RolColumna::Estatus})
        if (columna == Col(r)) {
            e.rechazada = true;
            return e;
        }
    // 3.
    e.descripcionLarga = QString();
    // 4. The row limit.
    if (fila > ctl_.MaxRenglonesSMS) {
        Mensaje(textos::kSoloRenglones.arg(ctl_.MaxRenglonesSMS), Icono::Critico, textos::kTituloRenglones);
        e.rechazada = true;
        e.cursor = CeldaRejilla{fila - 1, 0};
        e.foco = FocoRenglon::Rejilla;
        return e;
    }
    const LineaSolicitud* l = m.FilaSiExiste(fila);
    const bool sinCodigo = !l || l->Vacia();
    // 5, 6. New lines start on the row after the last one, at the code.
    if ((fila > m.RenglonesSMS + 1 && sinCodigo) || (columna != cCodigo && sinCodigo)) {
        e.rechazada = true;
        e.cursor = CeldaRejilla{m.RenglonesSMS + 1, 0};
        return e;
    }
    if (columna == cCodigo) {
        e.ayuda = textos::kAyudaCodigo;
        e.buscar = true;
        e.longitudEditor = 24;
    } else if (columna == cDesc) {
        if (DescripcionFija(fila)) {
            e.rechazada = true;
            e.cursor = CeldaRejilla{fila, columna - 1};
            return e;
        }
        e.ayuda = textos::kAyudaDescripcion;
        e.buscar = false;
        e.longitudEditor = 250;
        // The line pointer is valid here because DescripcionFija returned false, which needs an
        // existing row.
        e.descripcionLarga = l->descripcion.size() > kLargoDescripcion ? l->descripcion : QString();
    } else if (columna == cCant) {
        e.ayuda = textos::kAyudaCantidad;
        e.buscar = false;
        e.longitudEditor = 12;
        // The returned value is not needed: a refusal is already written in e.
        CantidadPermitida(ctx.contable, fila, e);
    }
    return e;
}

// --- Validation of an edit ---

bool ImportesCaben(const ModeloLineasSMS& m, int fila, const LineaSolicitud& linea)
{
    std::vector<CantidadPrecio> lineas;
    // The candidate line stands in for the stored one, so a value can be tested before it is
    // written. The loop runs to the larger of the row count and fila, so a new row past the end is
    // counted too.
    for (int f = 1; f <= std::max(m.Filas(), fila); ++f) {
        const LineaSolicitud* l = f == fila ? &linea : m.FilaSiExiste(f);
        if (l) lineas.push_back({l->cantidad, l->precio});
    }
    return ImportesCabenColumna(lineas);
}

bool ImporteTecleadoCabe(const ModeloLineasSMS& m, int fila, bool esCantidad, const QString& texto)
{
    // Works on a copy, with only the typed quantity or price replaced; the model is not touched.
    LineaSolicitud prueba = m.FilaSiExiste(fila) ? *m.FilaSiExiste(fila) : LineaSolicitud();
    (esCantidad ? prueba.cantidad : prueba.precio) = TextoAMoneda(texto);
    // Two tests: the typed number, whatever its sign, must not exceed the largest column value,
    // and the amounts of the whole grid must still fit with the trial line in place.
    return std::fabs(Val(texto)) <= Moneda::MaximoColumna().ADoble() && ImportesCaben(m, fila, prueba);
}


// Accepts or refuses a typed text before it becomes the cell's value. It does not store the text,
// but it has side effects: a valid code sets the line's product flag and unit, and an accepted
// quantity can raise the line count.
EfectoRenglon ReglasRenglonesSMS::ValidaEdicion(int fila, int columna, const QString& texto)
{
    EfectoRenglon e;
    ModeloLineasSMS& m = ctl_.lineas;
    if (m.SinValidarSMS) return e;
    if (columna == Col(RolColumna::Codigo)) {
        if (texto.trimmed().isEmpty()) {
            // An empty code is an error only while there are no lines. Once there is one, it is
            // how the user says the capture is finished.
            if (m.RenglonesSMS <= 0) {
                Mensaje(textos::kFaltaCodigo, Icono::Critico, textos::kTituloERROR);
                e.rechazada = e.cancelaEditor = true;
                return e;
            }
            // An empty code after the lines ends the capture.
            ctl_.HabilitaBarraSMS(true);
            e.barraCaptura = true;
            e.buscar = false;
            // The focus moves to the toolbar only when that button is enabled; otherwise it stays
            // as it was.
            if (ctl_.estado.barra.upOTRO) e.foco = FocoRenglon::Barra;
            return e;
        }
        QString codigo = texto;
        int16_t modo = 0;
        const QString formateado = ValidaCodigoSegmentado(codigo, modo, gSegmentosProducto);
        RecordsetRef rs;
        // The database is asked only for a well-formed code. For a malformed one rs stays null and
        // the test further down reports it as not existing.
        if (modo == 0 && !formateado.isEmpty()) {
            rs = LeeConReintento(ctl_.Conexion(),
                                 QStringLiteral("SELECT PRD_EsPRODUCTO, PRD_UnidadCompra FROM GEN_Producto WHERE PRD_Codigo = ?"),
                                 {sql::ClaveBD(formateado)});
            // Here a null recordset means that the query failed, so the edit is refused without
            // saying that the product does not exist.
            if (!rs) {
                e.rechazada = true;
                return e;
            }
        }
        if (!rs || rs->EOF_()) {
            Mensaje(textos::kNoExisteProducto.arg(texto), Icono::Critico, textos::kTituloERROR);
            // The row check avoids reaching for a row beyond the existing ones when the bad code
            // was typed on a new row.
            if (fila <= m.Filas()) m.Fila(fila).codigo.clear();
            e.rechazada = e.cancelaEditor = true;
            return e;
        }
        // Flag and unit are set here; the code, description and account follow in ReglaProducto,
        // when the cell change is processed.
        LineaSolicitud& l = m.Fila(fila);
        l.esPRSE = NuloABooleano(rs->Campo(0));
        l.unidad.clear();
        const int32_t unidad = NuloALargo(rs->Campo(1));
        if (unidad > 0) {
            const RecordsetRef u = LeeConReintento(ctl_.Conexion(),
                                                   QStringLiteral("SELECT UNI_Descripcion FROM GEN_Unidad WHERE UNI_Clave = ?"), {unidad});
            // A unit that cannot be found leaves the cell blank and does not refuse the product.
            // At most 8 characters are kept.
            if (u && !u->EOF_()) l.unidad = NuloATexto(u->Campo(0)).left(8);
        }
        return e;
    }
    if (columna == Col(RolColumna::Cantidad) || columna == Col(RolColumna::Precio)) {
        // Amounts and totals must fit the columns they are stored in, the same on every engine.
        if (!ImporteTecleadoCabe(m, fila, columna == Col(RolColumna::Cantidad), texto)) {
            Mensaje(textos::kImporteExcedido, Icono::Critico, textos::kTituloERROR);
            e.rechazada = true;
            return e;
        }
    }
    if (columna == Col(RolColumna::Cantidad)) {
        // The quantity is kept in two decimals: one that rounds to 0.00 would leave no line.
        if (Redondea2Moneda(TextoAMoneda(texto)) > Moneda()) {
            const int t = ctl_.encabezado.tipo;
            // For these two types the quantity is the last cell captured, so accepting it is the
            // moment to enable the toolbar, if saving is not enabled yet.
            if ((t == tipo::kOrdinaria || t == tipo::kUrgente) && !ctl_.estado.barra.upGUARDAR) {
                ctl_.HabilitaBarraSMS(true);
                e.barraCaptura = true;
            }
            // Only an accepted quantity counts a row.
            if (fila >= m.RenglonesSMS) m.RenglonesSMS = fila;
            return e;
        }
        Mensaje(textos::kFaltaCantidad, Icono::Critico, textos::kTituloERROR);
        e.rechazada = true;
        return e;
    }
    if (columna == Col(RolColumna::Precio)) {
        if (TextoAMoneda(texto) < Dinero(0.01)) {
            Mensaje(textos::kFaltaPrecio, Icono::Critico, textos::kTituloERROR);
            e.rechazada = true;
        }
    }
    return e;
}

// --- Cell changed ---

EfectoRenglon ReglasRenglonesSMS::CambioCelda(const ContextoSesion& ctx, int fila, int columna, const QString& texto)
{
    return Reglas(ctx.contable, fila, columna, texto);
}

// Passes the cell's stored text through the same rules as typed text, including their messages,
// cursor moves and changes to the line.
EfectoRenglon ReglasRenglonesSMS::RevalidaCelda(const ConexionRef& contable, int fila, int columna)
{
    return Reglas(contable, fila, columna, Texto(fila, columna));
}

// Applies a cell's new value in fixed order: cursor, storing the text with its own rule, emphasis,
// tax, budget, goal or activity, and last the modified mark. A rule that returns false ends the
// chain, so the steps after it do not run for that change.
EfectoRenglon ReglasRenglonesSMS::Reglas(const ConexionRef& contable, int fila, int columna, const QString& texto)
{
    EfectoRenglon e;
    ModeloLineasSMS& m = ctl_.lineas;
    const CParametros& p = Parametros();
    const int n = N(), mm = M();
    // 1. The cursor leaves the last account (or cost-centre) level.
    {
        // Counts how many columns to move right. With n = 4 and only one account mode on, leaving
        // column 4 leads to column 5; with both on, to column 6. Without the accounting link each
        // cell moves one column. Later rules may replace this cursor.
        int pasos = 0;
        if (Enlace()) {
            if (p.EMP_PttosValidarSoloCuenta && columna == n) ++pasos;
            if (p.EMP_PttosValidarCuentayCCosto && columna == n) ++pasos;
            if (p.EMP_PttosValidarMixto && columna == n + mm) ++pasos;
        } else {
            pasos = 1;
        }
        if (pasos > 0) e.cursor = CeldaRejilla{fila, std::min(columna + pasos, UltimaColumna())};
    }
    // 2.
    if (fila < 1 || m.SinValidarSMS || ctl_.LlenandoGridSMS) {
        if (fila >= 1) PonTexto(fila, columna, texto);
        return e;
    }
    const int cCodigo = Col(RolColumna::Codigo), cCant = Col(RolColumna::Cantidad), cPrecio = Col(RolColumna::Precio),
              cImporte = Col(RolColumna::Importe), cDesc = Col(RolColumna::Descripcion);
    if (columna == cCodigo) {
        ReglaProducto(fila, texto, e);
        // The line has been taken out, so there is nothing left to emphasise, total or check
        // against a budget.
        if (e.filaEliminada || e.cancelaEditor) return e;
        if (m.Fila(fila).Vacia() && !texto.trimmed().isEmpty()) return e;  // refused: the code was emptied
    } else if (Enlace() && columna >= 1 && columna <= n) {
        if (!ReglaCuenta(contable, fila, columna, texto, e)) return e;
    } else if (Enlace() && p.EMP_PttosValidarMixto && mm > 0 && columna >= n + 1 && columna <= n + mm) {
        // Reached only in mixed mode, where the cost centre is typed. In account-and-cost-centre
        // mode ReglaProducto copies it from the header, and a change in those cells is simply
        // stored.
        if (!ReglaCCosto(contable, fila, columna, texto, e)) return e;
    } else {
        PonTexto(fila, columna, texto);
    }
    // 6. Emphasis and the modified mark.
    LineaSolicitud& l = m.Fila(fila);
    if (columna != cDesc) {
        if (!l.resaltadas.contains(columna)) l.resaltadas << columna;
        // The toolbar is enabled only for a line that already has a quantity, and only for cells
        // to the left of the amount.
        if (l.cantidad > Moneda() && columna < cImporte) {
            ctl_.HayCambiosSMS = true;
            ctl_.HabilitaBarraSMS(true);
            e.barraCaptura = true;
        }
        // An emptied code below existing lines ends the capture, matching the same case in
        // ValidaEdicion.
        if (columna == cCodigo && l.Vacia() && m.RenglonesSMS > 0) {
            ctl_.HabilitaBarraSMS(true);
            e.barraCaptura = true;
        }
    }
    // 7. Amount and tax.
    if (columna == cCodigo || columna == cCant || columna == cPrecio) {
        // The old tax belongs to the previous code, quantity or price, so it is cleared before the
        // totals are worked out again.
        l.impuesto = Moneda();
        ctl_.CalculaImpuestosSMS();
        e.totales = true;
    }
    // 8. The line's budget. A warehouse delivers from its stock: its lines have no budget of
    // their own to check, and their goals are checked by the warehouse save.
    const bool almacen = ctl_.config.almacen;
    if (Enlace() && !almacen && columna >= 1 && columna <= n + mm && !ReglaPresupuesto(contable, fila, columna, e)) return e;
    // 9, 10. Goal and activity.
    if (Enlace() && !almacen && m.disposicion.metas) {
        if (columna == Col(RolColumna::Meta) && !ReglaMeta(fila, columna, texto, e)) return e;
        if (columna == Col(RolColumna::Actividad) && !ReglaActividad(fila, columna, texto, e)) return e;
    }
    // 11.
    if (columna < Col(RolColumna::Impuesto)) {
        ctl_.HayCambiosSMS = true;
        ctl_.estado.barra.upGUARDAR = true;
        e.guardar = true;
    }
    return e;
}

// Takes a line out without asking, for a product that cannot stay in the request. The effect also
// cancels the editor, which Reglas uses as a signal to stop.
void ReglasRenglonesSMS::Elimina(int fila, int columna, EfectoRenglon& e)
{
    e.fallida = true;
    ModeloLineasSMS& m = ctl_.lineas;
    // A counted line taken out is one line less, as when it is deleted.
    if (fila <= m.RenglonesSMS) m.RenglonesSMS--;
    m.Elimina(fila);
    e.filaEliminada = fila;
    e.cursor = CeldaRejilla{fila, columna};
    e.foco = FocoRenglon::Rejilla;
    e.cancelaEditor = true;
}

// Checks a typed product code and fills the line from it. Refusals come in two kinds: vaciaCodigo
// blanks the code and keeps the row, while Elimina takes the row out. The descriptive and
// accounting cells are written only after all checks pass, so a refused code never leaves them
// half filled.
void ReglasRenglonesSMS::ReglaProducto(int fila, const QString& texto, EfectoRenglon& e)
{
    ModeloLineasSMS& m = ctl_.lineas;
    const CParametros& p = Parametros();
    const ConexionRef& con = ctl_.Conexion();
    // 3.1
    QString codigo = texto;
    if (codigo.trimmed().isEmpty()) {
        m.Fila(fila).codigo.clear();
        return;
    }
    int16_t modo = 0;
    const QString formateado = ValidaCodigoSegmentado(codigo, modo, gSegmentosProducto);
    auto vaciaCodigo = [&] {
        m.Fila(fila).codigo.clear();
        e.fallida = true;
    };
    // 3.2 The same product twice, once the request went to quotation with a purchasing number.
    // Quotations belong to material requests: a warehouse folio names none.
    if (!ctl_.config.almacen && ctl_.encabezado.folio > 0) {
        const RecordsetRef rs = LeeConReintento(con,
                                                QStringLiteral("SELECT COALESCE(SMSC_ConsecCOM, 0) AS ConsecCOM FROM COM_SolicCOTC "
                                                   "WHERE SMSC_Consecutivo = ?"),
                                                {ctl_.encabezado.folio});
        // If the quotation cannot be read, the code is refused, since a repeated product could not
        // be ruled out.
        if (!rs) {
            vaciaCodigo();
            return;
        }
        if (!rs->EOF_() && NuloALargo(rs->Campo(0)) > 0) {
            const int otra = m.BuscaCodigo(formateado);
            // Finding the code on its own row is no repetition, so the same code can be typed
            // there again.
            if (otra > 0 && otra != fila) {
                Mensaje(textos::kProductoRepetido, Icono::Informacion);
                vaciaCodigo();
                return;
            }
        }
    }
    // 3.3 The product.
    RecordsetRef prd;
    if (modo == 0 && !formateado.isEmpty()) {
        prd = LeeConReintento(con,
                              QStringLiteral("SELECT PRD_Descripcion, PRD_EsPRODUCTO, LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave, "
                                 "AGP_Clave FROM GEN_Producto WHERE PRD_Codigo = ?"),
                              {sql::ClaveBD(formateado)});
        // A failed query only blanks the code; the row is taken out only when the product is known
        // not to exist.
        if (!prd) {
            vaciaCodigo();
            return;
        }
    }
    if (!prd || prd->EOF_()) {
        Mensaje(textos::kNoExisteProducto.arg(texto), Icono::Critico, textos::kTituloERROR);
        Elimina(fila, 0, e);
        return;
    }
    const bool esProducto = NuloABooleano(prd->Campo(QStringLiteral("PRD_EsPRODUCTO")));
    // 3.4 The grouper.
    if (p.PAR_AgrupadorEnSMS && !ctl_.config.almacen && ctl_.encabezado.agrupador != NuloALargo(prd->Campo(QStringLiteral("AGP_Clave")))) {
        Mensaje(textos::kOtroAgrupador, Icono::Informacion, ControladorSolicitud::Titulo());
        Elimina(fila, 0, e);
        return;
    }
    // 3.5 The quarterly progress of the cost centre's goals.
    if (ctl_.config.usaMetas) {
        const std::optional<bool> falta =
            FaltaAvanceTrimestral(con, p.PAR_TrimBlock, ctl_.encabezado.fechaCaptura,
                                  ExtraeNivel(ctl_.encabezado.centroCosto, 1, kTipoCCosto));
        // Both an unread result and missing progress refuse the code, but only the second shows
        // the message, because the first is no statement about the goals.
        if (!falta || *falta) {
            if (falta) Mensaje(textos::kAvanceTrimestral, Icono::Informacion, TituloForma());
            vaciaCodigo();
            return;
        }
    }
    // 3.6 Capture of products switched off.
    if (p.PAR_NoPermiteSMS && !ctl_.apertura.gSMSDesdeCompras && !ctl_.apertura.gSMSAutDireccion && esProducto) {
        // The company's own wording is used when there is one; a blank parameter falls back to the
        // built-in text.
        const QString t = p.PAR_NoPermiteSMSMensaje.trimmed().isEmpty() ? textos::kSMSDeshabilitada
                                                                          : p.PAR_NoPermiteSMSMensaje;
        Mensaje(t, Icono::Informacion, TituloForma());
        vaciaCodigo();
        return;
    }
    // 3.7 - 3.9 The line from the product.
    ctl_.LlenandoGridSMS = true;
    LineaSolicitud& l = m.Fila(fila);
    l.codigo = formateado;
    l.descripcion = NuloATexto(prd->Campo(QStringLiteral("PRD_Descripcion")));
    l.esPRSE = esProducto;
    if (Enlace()) {
        while (l.nivelesCuenta.size() < N()) l.nivelesCuenta << QString();
        while (l.nivelesCCosto.size() < M()) l.nivelesCCosto << QString();
        const std::array<QString, 4> niveles = {NuloATexto(prd->Campo(QStringLiteral("LIN_Clave"))),
                                                NuloATexto(prd->Campo(QStringLiteral("SLI_Clave"))),
                                                NuloATexto(prd->Campo(QStringLiteral("SSL_Clave"))),
                                                NuloATexto(prd->Campo(QStringLiteral("SSS_Clave")))};
        bool ok = true;
        // A non-empty code for the request's destination takes precedence over the company's
        // mapping of product levels in CuentaDeProducto.
        const QString alterna = PartidaAlternaDestino(con, ctl_.config.empresa, ctl_.encabezado.destino, &ok).trimmed();
        if (!ok) ManejaErrorBD(con);
        const ProductoCuenta pc = ProductoCuenta::DeEmpresa(niveles, ctl_.encabezado.departamento, alterna,
                                                            ctl_.config.nombreEmpresa);
        // Only the returned levels are written; the others keep their text. The range check is
        // needed because level 1 can come back even when no levels are configured.
        for (const auto& [nivel, t] : CuentaDeProducto(pc, gLongitudesCuenta))
            if (nivel >= 1 && nivel <= l.nivelesCuenta.size()) l.nivelesCuenta[nivel - 1] = t;
        // In this mode the cost centre is that of the header, split level by level, so all the
        // lines charge the same one.
        if (p.EMP_PttosValidarCuentayCCosto) {
            for (int i = 0; i < l.nivelesCCosto.size(); ++i)
                l.nivelesCCosto[i] = ExtraeNivel(ctl_.encabezado.centroCosto, i + 1, kTipoCCosto);
        }
    }
    ctl_.LlenandoGridSMS = false;
    // Marks the description and the last account level, without adding a column twice.
    for (int c : {Col(RolColumna::Descripcion), N()})
        if (!l.resaltadas.contains(c)) l.resaltadas << c;
}

bool ReglasRenglonesSMS::ReglaCuenta(const ConexionRef& contable, int fila, int columna, const QString& texto, EfectoRenglon& e)
{
    // Stored first because PasoCuentaLinea pads the level and builds the key from the line, not
    // from the typed text.
    PonTexto(fila, columna, texto);
    return PasoCuentaLinea(contable, ctl_.lineas.Fila(fila), columna, Parametros().EMP_PttosValidarMixto, fila,
                           Col(RolColumna::Cantidad), TituloContable(), e);
}

bool ReglasRenglonesSMS::ReglaCCosto(const ConexionRef& contable, int fila, int columna, const QString& texto, EfectoRenglon& e)
{
    const int nivel = columna - N();
    // The padded level must be in the line before CCostoDe composes the key from it. With width 3,
    // "7" is stored as "007".
    PonTexto(fila, columna, Rellena(texto, nivel >= 1 && nivel <= int(gLongitudesCCosto.size())
                                               ? gLongitudesCCosto[size_t(nivel - 1)]
                                               : 0));
    // A failed look-up (reported) leaves the typed level for the user: nothing is missing.
    auto falla = [&] {
        e.fallida = true;
        return false;
    };
    // From here there are two ways to fail: falla keeps the typed level because nothing is known
    // about it, and rechaza blanks it and returns to the first cost-centre column.
    const std::optional<QString> formado = LecturaContable([&] { return CCostoDe(contable, fila); });
    if (!formado) return falla();
    const QString cc = *formado;
    const std::optional<QString> leido =
        cc.isEmpty() ? std::optional<QString>(QString()) : LecturaContable([&] { return BuscaNombreCCosto(contable, cc); });
    if (!leido) return falla();
    const QString nombre = *leido;
    e.nombre = nombre;
    auto rechaza = [&] {
        e.fallida = true;
        PonTexto(fila, columna, QString());
        e.cursor = CeldaRejilla{fila, N() + 1};
        return false;
    };
    if (nombre.isEmpty()) {
        Mensaje(textos::kCCostoNoRegistrado.arg(cc), Icono::Critico, TituloContable());
        return rechaza();
    }
    // A complete cost centre must be one the user may charge.
    const std::optional<bool> permitido = CCostoRenglonPermitido(contable, cc, gCCostosUsuario);
    if (!permitido) return falla();
    if (!*permitido) {
        // The name had already been placed in the effect for display, so it is taken back when the
        // cost centre is not allowed.
        e.nombre = QString();
        return rechaza();
    }
    if (columna == N() + M()) e.cursor = CeldaRejilla{fila, Col(RolColumna::Cantidad)};
    return true;
}

// Checks that the line's account, alone or with its cost centre, has a budget row. A true result
// means that Reglas may go on, either because the budget exists or because there is nothing to
// check yet.
bool ReglasRenglonesSMS::ReglaPresupuesto(const ConexionRef& contable, int fila, int columna, EfectoRenglon& e)
{
    if (ctl_.encabezado.paraStock) return true;
    const CParametros& p = Parametros();
    const std::optional<QString> formada = LecturaContable([&] { return CuentaDe(contable, fila); });
    if (!formada) {
        e.fallida = true;
        return false;
    }
    const QString cuenta = *formada;
    const int anchoMayor = gLongitudesCuenta.empty() ? 0 : gLongitudesCuenta.front();
    // Padded to the width of the first level so that its length can be compared with the line's
    // account. Without a ledger account in the header it is empty, and any non-empty account goes
    // on to the check.
    const QString mayor = ctl_.encabezado.cuentaMayor > 0 ? RellenaCeros(ctl_.encabezado.cuentaMayor, anchoMayor) : QString();
    // An account no longer than the header's ledger account adds no detail of its own. With width
    // 4 and ledger account 1150, a line with "1150" passes here, while a longer key is checked.
    if (cuenta.isEmpty() || cuenta.size() <= mayor.size()) return true;
    // A look-up that failed (reported) passes nothing: the line waits for the user.
    const std::optional<bool> ultimo = LecturaContable([&] { return EsUltimoNivel(contable, cuenta, kTipoCuenta); });
    if (!ultimo) {
        e.fallida = true;
        return false;
    }
    // Intermediate levels pass, so the user can type the account level by level and is checked
    // once it is complete.
    if (!*ultimo) return true;
    const bool sinPresupuesto = p.EMP_CapturarSolicitudesSinPresupuesto;

    // Budget of the account alone. A false result does not always mean an error: only when
    // e.fallida is set was something refused or unreadable.
    auto porCuenta = [&]() -> bool {
        const std::optional<bool> hay = ExistePresupuestoRenglon(contable, cuenta, nullptr);
        if (!hay) {
            e.fallida = true;
            return false;
        }
        if (*hay) return true;
        // Capture without budget: the line stays, and the rules end here.
        if (sinPresupuesto) return false;
        Mensaje(textos::kSinPresupuestoCuenta.arg(cuenta), Icono::Exclamacion, textos::kTituloPresupuesto);
        e.fallida = true;
        // Blanks the cell just changed, which may be an account or a cost-centre level.
        PonTexto(fila, columna, QString());
        e.nombre = QString();
        e.foco = FocoRenglon::Rejilla;
        return false;
    };
    // Budget of the account within the cost centre. Unlike porCuenta, it returns true when capture
    // without budget is allowed, so the remaining steps still run.
    auto porCCosto = [&]() -> bool {
        const std::optional<QString> formado = LecturaContable([&] { return CCostoDe(contable, fila); });
        if (!formado) {
            e.fallida = true;
            return false;
        }
        const QString cc = *formado;
        // No cost centre has been typed yet, so there is nothing to look for.
        if (cc.isEmpty()) return true;
        const std::optional<bool> hay = ExistePresupuestoRenglon(contable, cuenta, &cc);
        if (!hay) {
            e.fallida = true;
            return false;
        }
        if (*hay || sinPresupuesto) return true;
        Mensaje(textos::kSinPresupuestoCCosto.arg(cc, cuenta), Icono::Critico, textos::kTituloCentroCosto);
        e.fallida = true;
        PonTexto(fila, columna, QString());
        e.cursor = CeldaRejilla{fila, 1};
        e.foco = FocoRenglon::Rejilla;
        // Saving is switched off here and the chain ends, so step 11 of Reglas does not switch it
        // on again for this change.
        ctl_.estado.barra.upGUARDAR = false;
        e.guardar = false;
        return false;
    };
    // The modes are not alternatives: each one that is on must pass, in this order.
    if (p.EMP_PttosValidarSoloCuenta && !porCuenta()) return false;
    if (p.EMP_PttosValidarCuentayCCosto && !porCCosto()) return false;
    if (p.EMP_PttosValidarMixto) {
        const std::optional<bool> usa = LecturaContable([&] { return CuentaUsaCCosto(contable, cuenta); });
        if (!usa) {
            e.fallida = true;
            return false;
        }
        if (*usa) {
            if (!porCCosto()) return false;
        } else {
            // The account takes no cost centre, so levels left from an earlier account are wiped
            // before the budget is checked by account alone.
            LineaSolicitud& l = ctl_.lineas.Fila(fila);
            for (QString& t : l.nivelesCCosto) t.clear();
            if (!porCuenta()) return false;
        }
    }
    return true;
}

bool ReglasRenglonesSMS::ReglaMeta(int fila, int columna, const QString& texto, EfectoRenglon& e)
{
    // A goal is identified by the first cost-centre level together with its number, so the same
    // number under another cost centre is a different goal.
    const QString nivel1 = ctl_.lineas.Fila(fila).nivelesCCosto.value(0).trimmed();
    const std::optional<int32_t> meta = EnteroCelda(texto);
    RecordsetRef rs;
    // Text that is not a whole number runs no query and ends in the same "does not exist" message.
    if (meta) {
        rs = LeeConReintento(ctl_.Conexion(),
                             QStringLiteral("SELECT MET_Descripcion FROM PPT_Metas WHERE MET_CCostos = ? AND MET_Clave = ?"),
                             {nivel1, *meta});
        // A query that failed leaves the typed text in place, since nothing shows that the goal is
        // wrong.
        if (!rs) return false;
    }
    if (!rs || rs->EOF_()) {
        Mensaje(textos::kNoExisteMeta.arg(texto.trimmed(), nivel1), Icono::Critico, ControladorSolicitud::Titulo());
        e.fallida = true;
        PonTexto(fila, columna, QString());
        e.nombre = QString();
        e.cursor = CeldaRejilla{fila, columna};
        e.foco = FocoRenglon::Rejilla;
        ctl_.estado.barra.upGUARDAR = false;
        e.guardar = false;
        return false;
    }
    e.nombre = NuloATexto(rs->Campo(0));
    return true;
}

bool ReglasRenglonesSMS::ReglaActividad(int fila, int columna, const QString& texto, EfectoRenglon& e)
{
    const LineaSolicitud& l = ctl_.lineas.Fila(fila);
    const QString nivel1 = l.nivelesCCosto.value(0).trimmed();
    const std::optional<int32_t> actividad = EnteroCelda(texto);
    RecordsetRef rs;
    if (actividad) {
        // The activity is searched under the goal already stored in the line, so the goal has to
        // be entered first.
        rs = LeeConReintento(ctl_.Conexion(),
                             QStringLiteral("SELECT ACT_Descripcion FROM PPT_Actividades WHERE ACT_CCostos = ? AND ACT_Meta = ? "
                                "AND ACT_Clave = ?"),
                             {nivel1, l.meta, *actividad});
        if (!rs) return false;
    }
    if (!rs || rs->EOF_()) {
        Mensaje(textos::kNoExisteActividad.arg(texto.trimmed(), QString::number(l.meta), nivel1), Icono::Critico,
                ControladorSolicitud::Titulo());
        e.fallida = true;
        PonTexto(fila, columna, QString());
        e.nombre = QString();
        e.cursor = CeldaRejilla{fila, columna};
        e.foco = FocoRenglon::Rejilla;
        ctl_.estado.barra.upGUARDAR = false;
        e.guardar = false;
        return false;
    }
    e.nombre = NuloATexto(rs->Campo(0));
    return true;
}

// --- Keys ---

void ReglasRenglonesSMS::Avanza(int fila, int columna, EfectoRenglon& e, bool agrega)
{
    ModeloLineasSMS& m = ctl_.lineas;
    // Grows the grid when the next row would fall outside it; the effect tells the caller to add
    // the row on screen.
    if (agrega && fila + 1 > m.filasRejilla) {
        m.filasRejilla = fila + 1;
        e.filaAgregada = true;
    }
    // A negative column stands for "start of the next row": row 5 with -1 gives row 6, column 0,
    // while row 5 with 3 stays on row 5, column 3.
    e.cursor = CeldaRejilla{fila + (columna < 0 ? 1 : 0), columna < 0 ? 0 : columna};
}

// Handles keys pressed while a cell's editor is open. Keys without a rule return an effect with
// consumida unset.
EfectoRenglon ReglasRenglonesSMS::TeclaEditor(int fila, int columna, int tecla)
{
    EfectoRenglon e;
    ModeloLineasSMS& m = ctl_.lineas;
    const int ultima = UltimaColumnaCaptura();
    if (tecla == tecla::kEnter) {
        // The extra row is added as soon as Enter is pressed on the last one, whatever the column,
        // so there is always a row to move to.
        if (fila >= m.filasRejilla) {
            m.filasRejilla = fila + 1;
            e.filaAgregada = true;
        }
        if (columna != ultima) {
            e.cursor = CeldaRejilla{fila, std::min(columna + 1, UltimaColumna())};
            return e;
        }
        e.consumida = true;
        if (columna == Col(RolColumna::Precio) && EsContratoOAsignada(ctl_.encabezado.tipo)) {
            // Prices are filled downwards: Enter goes to the price of the next row while that row
            // has a code. After the last line it enables saving and moves to the toolbar.
            const LineaSolicitud* siguiente = m.FilaSiExiste(fila + 1);
            if (siguiente && !siguiente->Vacia()) {
                ctl_.CalculaImpuestosSMS();
                e.totales = true;
                e.cursor = CeldaRejilla{fila + 1, Col(RolColumna::Precio)};
            } else {
                ctl_.estado.barra.upGUARDAR = true;
                e.guardar = true;
                e.foco = FocoRenglon::Barra;
            }
            return e;
        }
        Avanza(fila, -1, e, true);
        return e;
    }
    if (tecla == kDerecha) {
        e.consumida = true;
        if (columna == ultima) {
            Avanza(fila, -1, e, true);
            return e;
        }
        // Jumps over one column when it is the unused price or a description that cannot be
        // edited.
        int siguiente = columna + 1;
        if (siguiente == ColumnaSaltada() || (siguiente == Col(RolColumna::Descripcion) && DescripcionFija(fila)))
            ++siguiente;
        e.cursor = CeldaRejilla{fila, std::min(siguiente, UltimaColumna())};
        return e;
    }
    // The search key works the same with the editor open, so it is passed on to the grid's rules.
    if (tecla == kF3) return TeclaRejilla(fila, columna, tecla);
    return e;
}

// Handles keys pressed on the grid with no editor open. It moves the cursor itself only where the
// plain move would land on a skipped cell or cross to another row.
EfectoRenglon ReglasRenglonesSMS::TeclaRejilla(int fila, int columna, int tecla)
{
    EfectoRenglon e;
    ModeloLineasSMS& m = ctl_.lineas;
    const int ultima = UltimaColumnaCaptura();
    const int cCodigo = Col(RolColumna::Codigo);
    auto fija = [&](int c) { return c == ColumnaSaltada() || (c == Col(RolColumna::Descripcion) && DescripcionFija(fila)); };
    if (tecla == kF3) {
        e.consumida = true;
        if (columna == cCodigo) {
            e.busqueda = BusquedaRenglon::Producto;
        } else if (Enlace() && columna >= 1 && columna <= N()) {
            e.busqueda = BusquedaRenglon::Cuenta;
            e.nivelBusqueda = columna;
            const LineaSolicitud* l = m.FilaSiExiste(fila);
            QStringList superiores;
            // The levels above the current one narrow the search. In column 3 with levels "5121"
            // and "211" the prefix is "5121 211"; in column 1 it is empty.
            for (int k = 1; k < columna; ++k) superiores << (l ? l->nivelesCuenta.value(k - 1) : QString());
            e.prefijoBusqueda = superiores.join(QLatin1Char(' '));
        }
        return e;
    }
    if (tecla == kSupr) {
        // Delete is consumed in every column, but a line is only removed from its code cell.
        e.consumida = true;
        if (columna == cCodigo) return EliminaRenglon(fila);
        return e;
    }
    if (tecla == tecla::kEnter) {
        e.consumida = true;
        if (columna == ultima) {
            const LineaSolicitud* l = m.FilaSiExiste(fila);
            // A missing row counts as zero, so Enter on it gives the "missing" message instead of
            // adding a row.
            const Moneda v = !l ? Moneda() : columna == Col(RolColumna::Cantidad) ? l->cantidad : l->precio;
            if (columna == Col(RolColumna::Cantidad) && v < Dinero(0.001)) {
                Mensaje(textos::kFaltaCantidad, Icono::Critico, textos::kTituloERROR);
                e.foco = FocoRenglon::Rejilla;
                return e;
            }
            if (columna == Col(RolColumna::Precio) && v < Dinero(0.01)) {
                Mensaje(textos::kFaltaPrecio, Icono::Critico, textos::kTituloERROR);
                e.foco = FocoRenglon::Rejilla;
                return e;
            }
            Avanza(fila, -1, e, true);
            return e;
        }
        int siguiente = columna + 1;
        const DisposicionRejilla& d = m.disposicion;
        const int cc1 = Col(RolColumna::NivelCCosto, 1);
        // First column from which a hidden cell means "go to the quantity", two further right when
        // the layout has goals: a first cost-centre level in column 5 gives 7. Without cost-centre
        // columns it is -1 and the jump is off.
        const int primeraCC = cc1 < 0 ? -1 : cc1 + (d.metas ? 2 : 0);
        // The bound is tested first, so the layout is never indexed past its last column.
        if (siguiente <= UltimaColumna() && d.columnas[size_t(siguiente)].oculta && primeraCC >= 0 && siguiente >= primeraCC)
            siguiente = Col(RolColumna::Cantidad);
        e.cursor = CeldaRejilla{fila, std::min(siguiente, UltimaColumna())};
        return e;
    }
    if (tecla == kDerecha) {
        // Consumed only when the next cell has to be skipped; otherwise the key is left unconsumed
        // and no cursor is set.
        if (columna != ultima && fija(columna + 1)) {
            e.consumida = true;
            e.cursor = CeldaRejilla{fila, std::min(columna + 2, UltimaColumna())};
        }
        return e;
    }
    if (tecla == kIzquierda) {
        if (columna == cCodigo) {
            e.consumida = true;
            e.cursor = fila > 1 ? CeldaRejilla{fila - 1, ultima} : CeldaRejilla{fila, cCodigo};
            return e;
        }
        // Steps over the last account level, or over a cell that cannot be edited, by going two
        // columns back. With N() = 4, column 5 leads to column 3. The lower limit matters in
        // column 1, where two back would be -1.
        if (columna == N() + 1 || fija(columna - 1)) {
            e.consumida = true;
            e.cursor = CeldaRejilla{fila, std::max(0, columna - 2)};
        }
        return e;
    }
    // Walks backwards cell by cell, then to the end of the previous row, and from the first cell
    // of the grid out to the observations.
    if (tecla == tecla::kEsc) {
        e.consumida = true;
        if (columna != cCodigo) e.cursor = CeldaRejilla{fila, columna - 1};
        else if (fila == 1) e.foco = FocoRenglon::Observaciones;
        else e.cursor = CeldaRejilla{fila - 1, ultima};
        return e;
    }
    return e;
}

EfectoRenglon ReglasRenglonesSMS::EliminaRenglon(int fila)
{
    EfectoRenglon e;
    e.consumida = true;
    e.foco = FocoRenglon::Rejilla;
    ModeloLineasSMS& m = ctl_.lineas;
    const LineaSolicitud* l = m.FilaSiExiste(fila);
    // An empty row has nothing to delete, so no question is asked, but the key still counts as
    // consumed.
    if (!l || l->Vacia()) return e;
    if (Pregunta(textos::kEliminarRenglon, textos::kTituloBorrar, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si)
        return e;
    // The count is lowered only for a row within it; a line whose quantity was never accepted lies
    // beyond it and was not counted.
    if (fila <= m.RenglonesSMS) m.RenglonesSMS--;
    m.Elimina(fila);
    // The grid never shrinks below its visible rows.
    m.filasRejilla = std::max(ModeloLineasSMS::kFilasVisibles, m.filasRejilla);
    e.filaEliminada = fila;
    ctl_.HabilitaBarraSMS(true);
    e.barraCaptura = true;
    ctl_.HayCambiosSMS = true;
    // Runs after the removal so that the totals no longer include the deleted line.
    ctl_.CalculaImpuestosSMS();
    e.totales = true;
    // Stays on the same row number, but no further than the first free row: deleting row 3 of 3
    // leaves 2 lines and puts the cursor on row 3.
    e.cursor = CeldaRejilla{std::max(1, std::min(fila, m.RenglonesSMS + 1)), 0};
    return e;
}

// --- Focus and clicks ---

ReglasRenglonesSMS::FaltaEncabezado ReglasRenglonesSMS::EntradaRejilla()
{
    // Header fields the lines depend on are checked in a fixed order and only the first missing
    // one is returned, so the user is sent to one field at a time.
    const EncabezadoSolicitud& h = ctl_.encabezado;
    if (h.direccion < 1) return FaltaEncabezado::Direccion;
    if (h.departamento < 1) return FaltaEncabezado::Departamento;
    if (h.entregarEn < 1) return FaltaEncabezado::EntregarEn;
    if (Enlace()) {
        // A warehouse request has no ledger account of its own.
        if (!ctl_.config.almacen && h.cuentaMayor < 1) return FaltaEncabezado::CuentaMayor;
        // Compared by numeric value, so a cost centre made only of zeros also counts as missing.
        if (Parametros().EMP_PttosValidarCuentayCCosto && Val(h.centroCosto) == 0) return FaltaEncabezado::CentroCosto;
    }
    // Reached only with a complete header; a refused entry leaves the toolbar as it was.
    ctl_.estado.barra.upCAMBIO = false;
    return FaltaEncabezado::Nada;
}

CeldaRejilla ReglasRenglonesSMS::Clic(int fila, int columna) const
{
    const ModeloLineasSMS& m = ctl_.lineas;
    // A click below the first free row lands on that row's code: with 3 lines, row 7 becomes row
    // 4, column 0.
    if (fila > m.RenglonesSMS + 1) return {m.RenglonesSMS + 1, 0};
    // Cells that are not entered by a click send the cursor to the code of the same row. With the
    // accounting link on, that includes the last account level.
    const bool vuelve = (columna == Col(RolColumna::Descripcion) && DescripcionFija(fila)) ||
                        columna == ColumnaSaltada() || columna == Col(RolColumna::Importe) ||
                        columna == Col(RolColumna::Unidad) || (Enlace() && columna == N());
    return {fila, vuelve ? 0 : columna};
}

}  // namespace provexa::solicitudes
