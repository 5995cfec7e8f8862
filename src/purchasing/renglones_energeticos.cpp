/*
 * Turns each edit or key on an energy order's grid into changes to the order's lines plus an
 * EfectoRenglon telling the grid what to do next. An edit is meant to pass through AntesDeEditar,
 * then ValidaEdicion, then CambioCelda, which stores the text and runs the product, account,
 * cost-centre, budget, goal and activity rules in that order, stopping at the first that fails.
 * The rules work on orden_.lineas, whose RenglonesSMS counts the accepted lines and whose layout
 * gives the column numbers. Purchasing data is read through con_, while the accounting catalogue
 * is read through the connection handed in by the caller. A reading that fails comes back without
 * a value and stops the rule, apart from the answer "does not exist".
 */
#include "purchasing/renglones_energeticos.h"

#include <algorithm>

#include "accountinglink/mascaras_contables.h"
#include "budget/metas.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/parametros.h"
#include "core/redondeo.h"
#include "core/teclas.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "requests/cuentas_renglones.h"
#include "requests/validaciones_solicitud.h"

namespace provexa::compras {

namespace {

namespace ts = solicitudes::textos;
using solicitudes::BusquedaRenglon;
using solicitudes::FocoRenglon;
using solicitudes::LecturaContable;

// Virtual-key numbers of the grid's keys.
constexpr int kIzquierda = 37;
constexpr int kDerecha = 39;
constexpr int kSupr = 46;
constexpr int kF3 = 114;

// Looked for by Texto as a case-sensitive part of the company name, so text before or after it
// does not matter.
const QString kEmpresaDosDecimales = QStringLiteral("Nelvaro DE Torvale");

// Pads one level's text to its mask width. Blank text stays blank, so a level not yet typed does
// not turn into zeros and pass for a real one; a width of 0 leaves the text only trimmed.
QString Rellena(const QString& texto, int ancho)
{
    const QString t = texto.trimmed();
    return t.isEmpty() || ancho <= 0 ? t : RellenaCeros(t, ancho);
}

// The width of a level counted from 1, so level 1 is anchos[0]. A level outside the mask gives 0,
// which Rellena takes as "do not pad".
int Ancho(const std::vector<int>& anchos, int nivel)
{
    return nivel >= 1 && nivel <= int(anchos.size()) ? anchos[size_t(nivel - 1)] : 0;
}

}  // namespace

DisposicionRejilla DisponeRejillaOE(const ConfiguracionOE& c, int anchoRejilla)
{
    return solicitudes::DisponeRejillaSMS(c.enlaceContable, gLongitudesCuenta, gLongitudesCCosto,
                                          c.validarSoloCuenta || c.validarCuentaYCCosto, c.enlaceContable && c.usaMetas,
                                          anchoRejilla);
}

// Keeps references to the order and the configuration, not copies: both must outlive this object,
// and a later change in either is seen by the next rule.
ReglasRenglonesOE::ReglasRenglonesOE(ConexionRef con, OrdenEnergeticos& orden, const ConfiguracionOE& config)
    : con_(std::move(con)), orden_(orden), config_(config)
{
    // Col, A and C read the layout, so one must exist before any rule runs. An order that already
    // brings a layout keeps it.
    if (orden_.lineas.disposicion.columnas.empty()) orden_.lineas.disposicion = DisponeRejillaOE(config_, 12800);
}

// Account levels fill columns 1 to A() and cost-centre levels the C() columns after them. With 4
// account levels and 2 cost-centre levels, columns 1 to 4 are the account and 5 and 6 the cost
// centre. Without the link neither kind exists.
bool ReglasRenglonesOE::EsCuenta(int columna) const { return config_.enlaceContable && columna >= 1 && columna <= A(); }
bool ReglasRenglonesOE::EsCCosto(int columna) const
{
    return config_.enlaceContable && columna > A() && columna <= A() + C();
}

// Joins the account levels as they stand in the line, so while the user is still typing the result
// may be a partial account. A row that does not exist gives an empty text.
QString ReglasRenglonesOE::CuentaDe(const ConexionRef& contable, int fila) const
{
    const LineaSolicitud* l = orden_.lineas.FilaSiExiste(fila);
    return l ? ClaveDeNiveles(contable, l->nivelesCuenta, kTipoCuenta).trimmed() : QString();
}

QString ReglasRenglonesOE::CCostoDe(const ConexionRef& contable, int fila) const
{
    const LineaSolicitud* l = orden_.lineas.FilaSiExiste(fila);
    return l ? ClaveDeNiveles(contable, l->nivelesCCosto, kTipoCCosto).trimmed() : QString();
}

// The cost centre under which the goals' quarterly progress is looked up: only its first level
// with the link, the whole header text without it.
QString ReglasRenglonesOE::PrimeraCajaCCosto() const
{
    const QString& cc = orden_.encabezado.centroCosto;
    return (config_.enlaceContable ? ExtraeNivel(cc, 1, kTipoCCosto) : cc).trimmed();
}

QString ReglasRenglonesOE::Texto(int fila, int columna) const
{
    const LineaSolicitud* l = orden_.lineas.FilaSiExiste(fila);
    if (!l || columna < 0 || columna >= Columnas()) return {};
    // A price shows two decimals for one client, four for every other.
    return solicitudes::TextoCelda(*l, orden_.lineas.disposicion.columnas[size_t(columna)],
                                   config_.nombreEmpresa.contains(kEmpresaDosDecimales) ? 2 : 4);
}

void ReglasRenglonesOE::PonTexto(int fila, int columna, const QString& texto)
{
    // The column check guards the index into the layout, since Col's result or a cursor may reach
    // here unchecked; rows count from 1.
    if (fila < 1 || columna < 0 || columna >= Columnas()) return;
    solicitudes::PonTextoCelda(orden_.lineas.Fila(fila), orden_.lineas.disposicion.columnas[size_t(columna)], texto);
}

// --- Before an edit ---

bool ReglasRenglonesOE::CantidadPermitida(const ConexionRef& contable, int fila, EfectoRenglon& e)
{
    // Without the link there is no account to complete. With it, a row that does not exist is
    // checked as an empty line.
    if (!config_.enlaceContable) return true;
    const LineaSolicitud* l = orden_.lineas.FilaSiExiste(fila);
    return solicitudes::CantidadPermitidaLinea(
        contable, l ? *l : LineaSolicitud(), {config_.validarSoloCuenta, config_.validarCuentaYCCosto, config_.validarMixto}, fila, e);
}

EfectoRenglon ReglasRenglonesOE::AntesDeEditar(const ContextoSesion& ctx, int fila, int columna)
{
    EfectoRenglon e;
    const ModeloLineasSMS& m = orden_.lineas;
    // 1. The unit is never typed.
    if (columna == Col(RolColumna::Unidad)) {
        // The cursor is sent one cell to the left, because staying would leave it on a cell that
        // cannot be edited.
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
    // 2. New lines start on the row after the last one, at the code.
    const LineaSolicitud* l = m.FilaSiExiste(fila);
    // With 3 accepted lines, an edit on an empty row 6 goes to row 4, column 0, and so does one on
    // row 4 in any column but the code. This keeps lines contiguous and makes the product come
    // first, as the other cells depend on it.
    const bool sinCodigo = !l || l->Vacia();
    if ((fila > m.RenglonesSMS + 1 && sinCodigo) || (columna != Col(RolColumna::Codigo) && sinCodigo)) {
        e.rechazada = true;
        e.cursor = CeldaRejilla{m.RenglonesSMS + 1, 0};
        return e;
    }
    if (columna == Col(RolColumna::Codigo)) {
        e.ayuda = textos::oe::kAyudaCodigo;
        e.longitudEditor = 24;
    } else if (columna == Col(RolColumna::Descripcion)) {
        // The description comes from the product (see ReglaProducto), so it is refused like the
        // unit.
        e.rechazada = true;
        e.cursor = CeldaRejilla{fila, columna - 1};
    } else if (columna == Col(RolColumna::Cantidad)) {
        e.ayuda = textos::oe::kAyudaCantidad;
        e.longitudEditor = 12;
        // The returned answer is not used here: whatever the check has to tell the grid travels in
        // e.
        CantidadPermitida(ctx.contable, fila, e);
    }
    return e;
}

// --- Validation of an edit ---

EfectoRenglon ReglasRenglonesOE::ValidaEdicion(int fila, int columna, const QString& texto)
{
    EfectoRenglon e;
    ModeloLineasSMS& m = orden_.lineas;
    // While this flag is set, edits are neither checked here nor stored or processed by
    // CambioCelda.
    if (m.SinValidarSMS) return e;
    if (columna == Col(RolColumna::Codigo)) {
        // A blank code is refused only while the order has no accepted line; after that the user
        // may leave the code cell empty.
        if (texto.trimmed().isEmpty()) {
            if (m.RenglonesSMS <= 0) {
                Mensaje(ts::kFaltaCodigo, Icono::Critico, ts::kTituloERROR);
                e.rechazada = e.cancelaEditor = true;
            }
            return e;
        }
        QString codigo = texto.toUpper();
        int16_t modo = 0;
        const QString formateado = ValidaCodigoSegmentado(codigo, modo, gSegmentosProducto);
        RecordsetRef rs;
        // A code that does not fit the segments gives a blank text and skips the query, so rs
        // stays null and the code ends in the same "does not exist" message as an unknown one.
        if (!formateado.trimmed().isEmpty()) {
            rs = LeeConReintento(con_,
                                 QStringLiteral("SELECT P.PRD_EsPRODUCTO, P.PRD_UnidadCompra, U.UNI_Descripcion FROM GEN_Producto P "
                                                "LEFT JOIN GEN_Unidad U ON U.UNI_Clave = P.PRD_UnidadCompra "
                                                "WHERE P.PRD_Codigo = ?"),
                                 {sql::ClaveBD(formateado)});
            // Null after a query means the reading failed, not that the product is missing: the
            // edit is refused without claiming so, and the line's code is not cleared.
            if (!rs) {
                e.rechazada = e.cancelaEditor = true;
                return e;
            }
        }
        if (!rs || rs->EOF_()) {
            Mensaje(ts::kNoExisteProducto.arg(texto), Icono::Critico, ts::kTituloERROR);
            m.Fila(fila).codigo.clear();
            e.rechazada = e.cancelaEditor = true;
            return e;
        }
        // Only the product flag and the unit are set here; the code, the description and the
        // account wait for ReglaProducto.
        LineaSolicitud& l = m.Fila(fila);
        l.esPRSE = NuloABooleano(rs->Campo(0));
        // The LEFT JOIN keeps products without a purchase unit, which get a blank unit instead of
        // being taken as missing. The name is cut to 8 characters.
        l.unidad = NuloALargo(rs->Campo(1)) > 0 ? NuloATexto(rs->Campo(2)).left(8) : QString();
        return e;
    }
    if ((columna == Col(RolColumna::Cantidad) || columna == Col(RolColumna::Precio)) &&
        !solicitudes::ImporteTecleadoCabe(m, fila, columna == Col(RolColumna::Cantidad), texto)) {
        // The amounts and the order's total must fit the columns they are stored in.
        Mensaje(ts::kImporteExcedido, Icono::Critico, ts::kTituloERROR);
        e.rechazada = true;
        e.cursor = CeldaRejilla{fila, columna};
        return e;
    }
    if (columna == Col(RolColumna::Cantidad)) {
        // Zero and negative quantities are refused, and the cursor stays on the cell.
        if (TextoAMoneda(texto) <= Moneda()) {
            Mensaje(ts::kFaltaCantidad, Icono::Critico, ts::kTituloERROR);
            e.rechazada = true;
            e.cursor = CeldaRejilla{fila, columna};
            return e;
        }
        // A line starts to count when its quantity is accepted, not when its code is typed. With 2
        // lines, a quantity on row 3 raises the count to 3; correcting row 1 leaves it alone.
        if (fila >= m.RenglonesSMS) m.RenglonesSMS = fila;
        return e;
    }
    // The lowest price accepted is 0.01. The same limit is applied again when Enter leaves the
    // price cell.
    if (columna == Col(RolColumna::Precio) && TextoAMoneda(texto) < Moneda::DeDoble(0.01)) {
        Mensaje(ts::kFaltaPrecio, Icono::Critico, ts::kTituloERROR);
        e.rechazada = true;
        e.cursor = CeldaRejilla{fila, columna};
    }
    return e;
}

// --- A cell changed ---

EfectoRenglon ReglasRenglonesOE::CambioCelda(const ContextoSesion& ctx, int fila, int columna, const QString& texto)
{
    EfectoRenglon e;
    ModeloLineasSMS& m = orden_.lineas;
    if (fila < 1 || m.SinValidarSMS) return e;
    // Stored before any rule runs, because the rules read the line and not the parameter: CuentaDe
    // joins the stored levels and ReglaMeta reads l.meta. A rule that refuses the value has to
    // empty the cell itself.
    PonTexto(fila, columna, texto);
    // 1. Where the cursor goes.
    const bool enlace = config_.enlaceContable;
    // Without the link the cursor simply moves right, stopping at the last column. With it, only
    // the last level of the account or of the cost centre moves it here, and the rules below may
    // replace that position.
    if (!enlace) e.cursor = CeldaRejilla{fila, std::min(columna + 1, Columnas() - 1)};
    else if ((columna == A() && (config_.validarSoloCuenta || config_.validarCuentaYCCosto)) ||
             (columna == A() + C() && config_.validarMixto))
        e.cursor = CeldaRejilla{fila, columna + 1};
    // 2. A product.
    if (columna == Col(RolColumna::Codigo) && !ReglaProducto(fila, texto, e)) return e;
    // 3. The account and cost-centre levels.
    if (EsCuenta(columna) && !ReglaCuenta(ctx.contable, fila, columna, e)) return e;
    // Cost-centre levels are checked only in the mixed validation; in the account-and-cost-centre
    // one ReglaProducto copies them from the header.
    if (EsCCosto(columna) && config_.validarMixto && !ReglaCCosto(ctx.contable, fila, columna, e)) return e;
    // 4. Emphasis.
    LineaSolicitud& l = m.Fila(fila);
    // Each column is listed once per line, however many times its cell changes.
    if (columna != Col(RolColumna::Descripcion) && !l.resaltadas.contains(columna)) l.resaltadas << columna;
    // 5. Amounts.
    if (columna == Col(RolColumna::Codigo) || columna == Col(RolColumna::Cantidad) || columna == Col(RolColumna::Precio))
        Totales(e);
    // 6. Budget, goal, activity.
    if (enlace) {
        // Runs after the level rules because it needs the levels already padded and checked, and
        // because it uses the cursor they left in e.
        if ((EsCuenta(columna) || EsCCosto(columna)) && !ReglaPresupuesto(ctx.contable, fila, columna, e)) return e;
        if (columna == Col(RolColumna::Meta) && !ReglaMeta(fila, columna, e)) return e;
        if (columna == Col(RolColumna::Actividad) && !ReglaActividad(fila, columna, e)) return e;
    }
    // 7.
    if (columna < Col(RolColumna::Impuesto)) e.guardar = true;
    return e;
}

// Recalculates the whole order instead of adding a difference, so it is also right after a line is
// removed.
void ReglasRenglonesOE::Totales(EfectoRenglon& e)
{
    e.totales = CalculaTotales(con_, orden_);
}

// Looks the product up again and fills the line from it. Returning false makes CambioCelda stop at
// once, before emphasis, totals and saving.
bool ReglasRenglonesOE::ReglaProducto(int fila, const QString& texto, EfectoRenglon& e)
{
    ModeloLineasSMS& m = orden_.lineas;
    // A blank code is accepted without a reading and leaves the line's description, unit and
    // levels as they are.
    if (texto.trimmed().isEmpty()) return true;
    QString codigo = texto.toUpper();
    int16_t modo = 0;
    const QString formateado = ValidaCodigoSegmentado(codigo, modo, gSegmentosProducto);
    RecordsetRef prd;
    if (!formateado.trimmed().isEmpty()) {
        prd = LeeConReintento(con_,
                              QStringLiteral("SELECT PRD_Descripcion, PRD_EsPRODUCTO, LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave "
                                             "FROM GEN_Producto WHERE PRD_Codigo = ?"),
                              {sql::ClaveBD(formateado)});
        // The reading failed, so the line is kept; only a product known to be missing removes it
        // below.
        if (!prd) {
            e.fallida = true;
            return false;
        }
    }
    if (!prd || prd->EOF_()) {
        Mensaje(ts::kNoExisteProducto.arg(texto), Icono::Critico, ts::kTituloERROR);
        // A row past the count was never accepted, so removing it must not lower the count. With 3
        // lines, removing row 2 leaves 2, while removing row 4 leaves 3.
        if (fila <= m.RenglonesSMS) --m.RenglonesSMS;
        m.Elimina(fila);
        e.fallida = e.cancelaEditor = true;
        e.filaEliminada = fila;
        e.cursor = CeldaRejilla{fila, 0};
        return false;
    }
    // The quarterly progress of the cost centre's goals, also without the link.
    if (config_.usaMetas) {
        // Three answers: no value means the reading failed and stops without a message, true means
        // progress is missing and is told to the user, false lets the product through. Both stops
        // clear the code.
        const std::optional<bool> falta =
            FaltaAvanceTrimestral(con_, config_.trimBlock, orden_.encabezado.fecha, PrimeraCajaCCosto());
        if (!falta || *falta) {
            if (falta) Mensaje(ts::kAvanceTrimestral, Icono::Informacion, textos::oe::kCaption);
            m.Fila(fila).codigo.clear();
            e.fallida = true;
            return false;
        }
    }
    // The line is filled only from here on, once the product exists and the goals allow it, so a
    // refused product leaves no half-filled line.
    LineaSolicitud& l = m.Fila(fila);
    l.codigo = formateado;
    l.descripcion = NuloATexto(prd->Campo(QStringLiteral("PRD_Descripcion")));
    l.esPRSE = NuloABooleano(prd->Campo(QStringLiteral("PRD_EsPRODUCTO")));
    // The level lists are first grown to the grid's number of levels; the assignments below index
    // into them and would otherwise find no place in a new line.
    if (config_.enlaceContable) {
        while (l.nivelesCuenta.size() < A()) l.nivelesCuenta << QString();
        while (l.nivelesCCosto.size() < C()) l.nivelesCCosto << QString();
        // No alternate budget item: an energy order names no destination.
        const std::array<QString, 4> niveles = {NuloATexto(prd->Campo(QStringLiteral("LIN_Clave"))),
                                                NuloATexto(prd->Campo(QStringLiteral("SLI_Clave"))),
                                                NuloATexto(prd->Campo(QStringLiteral("SSL_Clave"))),
                                                NuloATexto(prd->Campo(QStringLiteral("SSS_Clave")))};
        // The account is derived from the product's four classification keys, the order's
        // department and the company name.
        const solicitudes::ProductoCuenta pc = solicitudes::ProductoCuenta::DeEmpresa(
            niveles, orden_.encabezado.departamento, QString(), config_.nombreEmpresa);
        // Levels count from 1, and one beyond the grid's is dropped. A level the derivation does
        // not return keeps the text it had.
        for (const auto& [nivel, t] : solicitudes::CuentaDeProducto(pc, gLongitudesCuenta))
            if (nivel >= 1 && nivel <= l.nivelesCuenta.size()) l.nivelesCuenta[nivel - 1] = t;
        // In this validation the whole order is charged to the header's cost centre, so each line
        // takes its levels from there, replacing any it had.
        if (config_.validarCuentaYCCosto)
            for (int i = 0; i < l.nivelesCCosto.size(); ++i)
                l.nivelesCCosto[i] = ExtraeNivel(orden_.encabezado.centroCosto, i + 1, kTipoCCosto);
    }
    // Marks the cells filled by the rule; the code cell is added by CambioCelda when this returns
    // true.
    for (int c : {Col(RolColumna::Descripcion), A()})
        if (!l.resaltadas.contains(c)) l.resaltadas << c;
    return true;
}

bool ReglasRenglonesOE::ReglaCuenta(const ConexionRef& contable, int fila, int columna, EfectoRenglon& e)
{
    return solicitudes::PasoCuentaLinea(contable, orden_.lineas.Fila(fila), columna, config_.validarMixto, fila,
                                        Col(RolColumna::Cantidad), ts::kTituloERROR, e);
}

// Pads the level just typed, joins the levels present and checks the result by name and then by
// the user's permitted centres. Every level passes through here, not only the last.
bool ReglasRenglonesOE::ReglaCCosto(const ConexionRef& contable, int fila, int columna, EfectoRenglon& e)
{
    // Column to level within the cost centre: with 4 account levels, column 6 is level 2. The
    // padded text is stored first, because CCostoDe reads the line.
    const int nivel = columna - A();
    PonTexto(fila, columna, Rellena(Texto(fila, columna), Ancho(gLongitudesCCosto, nivel)));
    const QString cc = CCostoDe(contable, fila);
    // An empty cost centre is given an empty name without a reading, and so falls into the "not
    // registered" refusal below. No value at all means the reading failed, and then the typed text
    // is kept.
    const std::optional<QString> nombre =
        cc.isEmpty() ? std::optional<QString>(QString()) : LecturaContable([&] { return BuscaNombreCCosto(contable, cc); });
    if (!nombre) {
        e.fallida = true;
        return false;
    }
    e.nombre = *nombre;
    if (nombre->isEmpty()) {
        Mensaje(ts::kCCostoNoRegistrado.arg(cc), Icono::Critico, ts::kTituloERROR);
        // Only the refused level is emptied, but the cursor returns to the first cost-centre
        // level, so the user goes through the whole key again.
        PonTexto(fila, columna, QString());
        e.fallida = true;
        e.cursor = CeldaRejilla{fila, A() + 1};
        return false;
    }
    // A complete cost centre must be one the user may charge, as the order's own is.
    const std::optional<bool> permitido = solicitudes::CCostoRenglonPermitido(contable, cc, config_.centrosUsuario);
    if (!permitido) {
        e.fallida = true;
        return false;
    }
    if (!*permitido) {
        // Takes back the name set above, so the label does not show a centre the user may not
        // charge.
        e.nombre = QString();
        PonTexto(fila, columna, QString());
        e.fallida = true;
        e.cursor = CeldaRejilla{fila, A() + 1};
        return false;
    }
    // After the last level the cursor skips whatever lies between it and the quantity, replacing
    // the plain step to the right set by CambioCelda.
    if (columna == A() + C()) e.cursor = CeldaRejilla{fila, Col(RolColumna::Cantidad)};
    return true;
}

// Checks that a budget exists for the line, by account alone or by account and cost centre, as the
// validation in force asks.
bool ReglasRenglonesOE::ReglaPresupuesto(const ConexionRef& contable, int fila, int columna, EfectoRenglon& e)
{
    const QString cuenta = CuentaDe(contable, fila);
    if (cuenta.isEmpty()) return true;
    // A budget is looked up only for an account at its last level. An empty or partial one passes,
    // or the user could never type past the first level.
    const std::optional<bool> ultimo = LecturaContable([&] { return EsUltimoNivel(contable, cuenta, kTipoCuenta); });
    if (!ultimo) {
        e.fallida = true;
        return false;
    }
    if (!*ultimo) return true;
    // The cell under the cursor: at the last account level the cursor already went on, and the
    // account itself stays.
    const CeldaRejilla actual = e.cursor.value_or(CeldaRejilla{fila, columna});
    auto porCuenta = [&]() -> bool {
        const std::optional<bool> hay = solicitudes::ExistePresupuestoRenglon(contable, cuenta, nullptr);
        if (!hay) {
            e.fallida = true;
            return false;
        }
        if (*hay) return true;
        if (config_.sinPresupuesto) return false;
        Mensaje(ts::kSinPresupuestoCuenta.arg(cuenta), Icono::Exclamacion, ts::kTituloPresupuesto);
        // Example: with 4 account levels under validarSoloCuenta, a change in column 4 has set the
        // cursor to column 5. Unless the account step moved it again, column 5 is emptied and
        // column 4 keeps its text.
        PonTexto(actual.fila, actual.columna, QString());
        e.fallida = true;
        e.nombre = QString();
        e.foco = FocoRenglon::Rejilla;
        return false;
    };
    // Looks for the budget of the pair, where porCuenta passes no cost centre. A line still
    // without a cost centre passes, as there is no pair to look for yet.
    auto porCCosto = [&]() -> bool {
        const QString cc = CCostoDe(contable, fila);
        if (cc.isEmpty()) return true;
        const std::optional<bool> hay = solicitudes::ExistePresupuestoRenglon(contable, cuenta, &cc);
        if (!hay) {
            e.fallida = true;
            return false;
        }
        if (*hay || config_.sinPresupuesto) return true;
        Mensaje(ts::kSinPresupuestoCCosto.arg(cc, cuenta), Icono::Critico, ts::kTituloCentroCosto);
        PonTexto(actual.fila, actual.columna, QString());
        e.fallida = true;
        // Back to the first account level, since either half of the pair may be the wrong one.
        e.cursor = CeldaRejilla{fila, 1};
        e.foco = FocoRenglon::Rejilla;
        e.guardar = false;
        return false;
    };
    // The first validation set decides, in this order; with none set the budget is not checked.
    if (config_.validarSoloCuenta) return porCuenta();
    if (config_.validarCuentaYCCosto) return porCCosto();
    if (config_.validarMixto) {
        // In the mixed validation the account itself says whether it takes a cost centre, and that
        // chooses which budget is looked for.
        const std::optional<bool> usa = LecturaContable([&] { return CuentaUsaCCosto(contable, cuenta); });
        if (!usa) {
            e.fallida = true;
            return false;
        }
        if (*usa) return porCCosto();
        // An account that takes no cost centre must not carry one left from an earlier account, so
        // the levels are emptied before the check.
        for (QString& t : orden_.lineas.Fila(fila).nivelesCCosto) t.clear();
        return porCuenta();
    }
    return true;
}

// Shared refusal of the goal and activity rules. It always returns false, so a caller can return
// its result directly.
bool ReglasRenglonesOE::RechazaCelda(int fila, int columna, EfectoRenglon& e)
{
    // The cell is emptied and waits for another value; saving waits for an accepted change.
    PonTexto(fila, columna, QString());
    e.fallida = true;
    e.nombre = QString();
    e.cursor = CeldaRejilla{fila, columna};
    e.foco = FocoRenglon::Rejilla;
    e.guardar = false;
    return false;
}

// Looks for the goal under the first level of the line's cost centre. Goal 0 counts as not
// existing and costs no reading.
bool ReglasRenglonesOE::ReglaMeta(int fila, int columna, EfectoRenglon& e)
{
    const LineaSolicitud& l = orden_.lineas.Fila(fila);
    const QString cc = l.nivelesCCosto.value(0).trimmed();
    Meta meta;
    const LecturaMeta r = l.meta ? LeeMeta(con_, cc, l.meta, meta) : LecturaMeta::NoExiste;
    if (r == LecturaMeta::Fallo) {
        e.fallida = true;
        return false;
    }
    if (r == LecturaMeta::Existe) {
        e.nombre = meta.descripcion;
        return true;
    }
    // Built before RechazaCelda, which empties the cell whose text the message quotes; an empty
    // cell is quoted as 0.
    Mensaje(ts::kNoExisteMeta.arg(Texto(fila, columna).isEmpty() ? QStringLiteral("0") : Texto(fila, columna), cc),
            Icono::Critico, textos::oe::kCaption);
    return RechazaCelda(fila, columna, e);
}

// Valid activities are those of the line's goal and cost centre, so the goal has to be typed
// first. Activity 0 never matches, even if the list held it.
bool ReglasRenglonesOE::ReglaActividad(int fila, int columna, EfectoRenglon& e)
{
    const LineaSolicitud& l = orden_.lineas.Fila(fila);
    const QString cc = l.nivelesCCosto.value(0).trimmed();
    std::vector<Actividad> actividades;
    if (!LeeActividades(con_, cc, l.meta, actividades)) {
        e.fallida = true;
        return false;
    }
    for (const Actividad& a : actividades)
        if (l.actividad != 0 && a.clave == l.actividad) {
            e.nombre = a.descripcion;
            return true;
        }
    Mensaje(ts::kNoExisteActividad.arg(QString::number(l.actividad), QString::number(l.meta), cc), Icono::Critico,
            textos::oe::kCaption);
    return RechazaCelda(fila, columna, e);
}

// --- Keys ---

void ReglasRenglonesOE::SiguienteFila(int fila, EfectoRenglon& e)
{
    // The row below must exist before the cursor goes there. In a grid of 10 rows, leaving row 10
    // adds row 11 and flags it; leaving row 3 only moves to row 4.
    ModeloLineasSMS& m = orden_.lineas;
    if (fila + 1 > m.filasRejilla) {
        m.filasRejilla = fila + 1;
        e.filaAgregada = true;
    }
    e.cursor = CeldaRejilla{fila + 1, 0};
}

// Sets consumida for the keys handled here; any other key returns an empty effect.
EfectoRenglon ReglasRenglonesOE::TeclaRejilla(int fila, int columna, int tecla)
{
    EfectoRenglon e;
    ModeloLineasSMS& m = orden_.lineas;
    if (tecla == kF3) {
        e.consumida = true;
        if (columna == Col(RolColumna::Codigo)) {
            e.busqueda = BusquedaRenglon::Producto;
        } else if (EsCuenta(columna) && columna <= 5) {
            // The levels to the left narrow the search: on column 3, with 5100 and 20 before it,
            // the prefix is "5100 20". On column 1 it is empty. F3 is consumed on other cells too,
            // without opening a search.
            e.busqueda = BusquedaRenglon::Cuenta;
            e.nivelBusqueda = columna;
            QStringList superiores;
            for (int k = 1; k < columna; ++k) superiores << Texto(fila, k);
            e.prefijoBusqueda = superiores.join(QLatin1Char(' '));
        }
        return e;
    }
    if (tecla == kSupr) {
        e.consumida = true;
        const LineaSolicitud* l = m.FilaSiExiste(fila);
        // Delete removes a line only from its code cell and only when the line is not empty;
        // elsewhere it does nothing but is still consumed.
        if (columna != Col(RolColumna::Codigo) || !l || l->Vacia()) return e;
        // Set before the question, so focus returns to the grid whether the user answers yes or
        // no.
        e.foco = FocoRenglon::Rejilla;
        if (Pregunta(ts::kEliminarRenglon, ts::kTituloBorrar, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si) return e;
        if (fila <= m.RenglonesSMS) --m.RenglonesSMS;
        m.Elimina(fila);
        e.filaEliminada = fila;
        // Must follow the removal, or the totals would still include the line.
        Totales(e);
        return e;
    }
    if (tecla == tecla::kEnter) {
        e.consumida = true;
        if (columna == Col(RolColumna::Precio)) {
            const LineaSolicitud* l = m.FilaSiExiste(fila);
            // Without a valid price no cursor is set, so Enter does not go on to the next row.
            if (!l || l->precio < Moneda::DeDoble(0.01)) {
                Mensaje(ts::kFaltaPrecio, Icono::Critico, ts::kTituloERROR);
                e.foco = FocoRenglon::Rejilla;
                return e;
            }
            SiguienteFila(fila, e);
            return e;
        }
        // From the last account level on, or two columns later when goals are shown, a hidden next
        // column sends the cursor to the quantity. With 4 account levels and no goals, Enter on
        // column 4 with column 5 hidden does so.
        const int siguiente = std::min(columna + 1, Columnas() - 1);
        const bool oculta = orden_.lineas.disposicion.columnas[size_t(siguiente)].oculta;
        const int limite = A() + (orden_.lineas.disposicion.metas ? 2 : 0);
        e.cursor = CeldaRejilla{fila, oculta && columna >= limite ? Col(RolColumna::Cantidad) : siguiente};
        return e;
    }
    if (tecla == tecla::kEsc) {
        e.consumida = true;
        // Esc walks backwards: one cell left, then from the code to the price of the row above,
        // and from the first row out of the grid.
        if (columna != Col(RolColumna::Codigo)) e.cursor = CeldaRejilla{fila, columna - 1};
        else if (fila > 1) e.cursor = CeldaRejilla{fila - 1, Col(RolColumna::Precio)};
        else e.foco = FocoRenglon::Barra;  // the header's first cost-centre box
        return e;
    }
    if (tecla == kIzquierda && columna == Col(RolColumna::Codigo) && fila > 1) {
        e.consumida = true;
        e.cursor = CeldaRejilla{fila - 1, Col(RolColumna::Precio)};
        return e;
    }
    // Left and Right jump over the description, which cannot be edited: if it were column 7, Left
    // on 8 goes to 6 and Right on 6 goes to 8.
    if (tecla == kIzquierda && columna == Col(RolColumna::Descripcion) + 1) {
        e.consumida = true;
        e.cursor = CeldaRejilla{fila, columna - 2};
        return e;
    }
    if (tecla == kDerecha && columna + 1 == Col(RolColumna::Descripcion)) {
        e.consumida = true;
        e.cursor = CeldaRejilla{fila, columna + 2};
        return e;
    }
    return e;
}

EfectoRenglon ReglasRenglonesOE::TeclaEditor(int fila, int columna, int tecla)
{
    EfectoRenglon e;
    ModeloLineasSMS& m = orden_.lineas;
    if (tecla == tecla::kEnter) {
        e.consumida = true;
        // The grid grows before the cursor is set, because Enter on the price goes to the row
        // below.
        if (fila >= m.filasRejilla) {
            m.filasRejilla = fila + 1;
            e.filaAgregada = true;
        }
        if (columna == Col(RolColumna::Precio)) {
            // The price is the last cell typed in a line, so Enter there offers saving and starts
            // the next line at its code.
            e.guardar = true;
            e.cursor = CeldaRejilla{fila + 1, 0};
        } else {
            e.cursor = CeldaRejilla{fila, std::min(columna + 1, Columnas() - 1)};
        }
        return e;
    }
    // Right is consumed in every column of the editor but moves only from the price and from the
    // cell before the description.
    if (tecla == kDerecha) {
        e.consumida = true;
        if (columna == Col(RolColumna::Precio)) SiguienteFila(fila, e);
        else if (columna + 1 == Col(RolColumna::Descripcion)) e.cursor = CeldaRejilla{fila, columna + 2};
        return e;
    }
    if (tecla == kF3) return TeclaRejilla(fila, columna, tecla);
    return e;
}

// Returns the first field missing in this order, so the user is sent to one field at a time.
ReglasRenglonesOE::FaltaEncabezado ReglasRenglonesOE::EntradaRejilla() const
{
    const EncabezadoOE& h = orden_.encabezado;
    if (h.direccion < 1) return FaltaEncabezado::Direccion;
    if (h.departamento < 1) return FaltaEncabezado::Departamento;
    if (h.proveedor < 1) return FaltaEncabezado::Proveedor;
    // Asked for only when lines take their cost centre from the header. Blanks between levels are
    // removed before reading the number, so "00 00" becomes 0000 and counts as missing.
    if (config_.enlaceContable && config_.validarCuentaYCCosto && Val(h.centroCosto.simplified().remove(' ')) < 1)
        return FaltaEncabezado::CentroCosto;
    return FaltaEncabezado::Nada;
}

CeldaRejilla ReglasRenglonesOE::Clic(int fila, int columna) const
{
    // With 3 lines, a click on row 4 or on row 9 goes to row 4 at the code, the only place where a
    // new line may start.
    const int l = orden_.lineas.RenglonesSMS;
    if (fila >= l + 1) return CeldaRejilla{l + 1, 0};
    // Cells filled by the rules send the click to the line's code, and with the link so does the
    // last account level.
    if (columna == Col(RolColumna::Descripcion) || columna == Col(RolColumna::Importe) ||
        columna == Col(RolColumna::Unidad) || (config_.enlaceContable && columna == A()))
        return CeldaRejilla{fila, 0};
    return CeldaRejilla{fila, columna};
}

}  // namespace provexa::compras
