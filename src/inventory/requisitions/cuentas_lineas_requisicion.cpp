// The account and cost-centre cells of a requisition line as the grids' events reach them: the
// derivation when the cursor leaves the product, the header's cost centre, the copy from the
// line above, the posting-level, cost-centre and budget checks of a level left, typed or
// changed, and the check before a quantity is typed under an incomplete account.

#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "inventory/requisitions/cuentas_requisicion.h"
#include "inventory/requisitions/eventos_lineas_requisicion.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::requisiciones {

using catalogos::Validacion;

namespace {

// The product's classification keys; nothing when it cannot be read.
std::optional<ClavesProductoRq> ClavesDeProductoRq(const ConexionRef& con, const QString& codigo)
{
    // One row holds the four keys DerivaCuentaFila works from, so they are read together. The code
    // typed is bound as a parameter and is not spliced into the SQL.
    const RecordsetRef rs = LeeConReintento(
        con, QStringLiteral("SELECT LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave FROM GEN_Producto WHERE PRD_Codigo = ?"),
        {codigo});
    // A failed read and an unknown product give the same nullopt, and the caller then leaves the
    // account cells of the line as they are.
    if (!rs || rs->EOF_()) return std::nullopt;
    return ClavesProductoRq{NuloATexto(rs->Campo(0)).trimmed(), NuloATexto(rs->Campo(1)).trimmed(),
                            NuloATexto(rs->Campo(2)).trimmed(), NuloATexto(rs->Campo(3)).trimmed()};
}

// Pads one typed level to the width its mask gives it. `nivel` counts from 0, so with widths {4,
// 3} the level 1 text is padded to 3 places. An empty text, or a level outside the mask, comes
// back only trimmed, so a blank level is not turned into zeros.
QString RellenaNivelRq(const QString& texto, const std::vector<int>& anchos, int nivel)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || nivel < 0 || nivel >= int(anchos.size())) return t;
    const QString r = RellenaCeros(t, anchos[size_t(nivel)]);
    // An empty result from the padding must not wipe what the user typed, so the trimmed text is
    // kept.
    return r.isEmpty() ? t : r;
}

QString CuentaNoRegistradaRq(const QString& cuenta)
{
    return QStringLiteral("La CUENTA ") + cuenta + QStringLiteral(" no está registrada en Contabilidad, Verifique...");
}

QString CCostoNoRegistradoRq(const QString& ccosto)
{
    return QStringLiteral("El Centro de Costo ") + ccosto +
           QStringLiteral(" no está registrado en Contabilidad, Verifique...");
}

}  // namespace

// True for the half-open range of account columns: with the first at 5 and three levels, columns
// 5, 6 and 7. The test for a negative first column is needed because without it a grid laid out
// with no account columns could match column 0.
bool EventosLineasRq::EsNivelCuenta(int c) const
{
    const auto& d = ctl_.diseno;
    return ctl_.config.enlaceContable && d.colPrimeraCuenta >= 0 && c >= d.colPrimeraCuenta &&
           c < d.colPrimeraCuenta + d.nivelesCuenta;
}

// The same range rule for the cost-centre columns, which may be absent while the account ones are
// present.
bool EventosLineasRq::EsNivelCCosto(int c) const
{
    const auto& d = ctl_.diseno;
    return ctl_.config.enlaceContable && d.colPrimeraCCosto >= 0 && c >= d.colPrimeraCCosto &&
           c < d.colPrimeraCCosto + d.nivelesCCosto;
}

// Blank levels stay in the list as empty texts, so that position k is level k + 1 when the key is
// put together.
QStringList EventosLineasRq::Niveles(int fila, int primera, int cuantos) const
{
    QStringList r;
    for (int k = 0; k < cuantos; ++k) r << ctl_.Rejilla().Celda(fila, primera + k);
    return r;
}

// The line's account is not stored whole anywhere in the grid: it is composed from its level cells
// at each call. Call this again after writing a level, since a key taken earlier no longer matches
// the cells.
QString EventosLineasRq::CuentaFila(int fila) const
{
    const auto& d = ctl_.diseno;
    return ClaveDeNiveles(Contable(), Niveles(fila, d.colPrimeraCuenta, d.nivelesCuenta), kTipoCuenta).trimmed();
}

QString EventosLineasRq::CCostoFila(int fila) const
{
    const auto& d = ctl_.diseno;
    return ClaveDeNiveles(Contable(), Niveles(fila, d.colPrimeraCCosto, d.nivelesCCosto), kTipoCCosto).trimmed();
}

QString EventosLineasRq::TextoNivelesFila(int fila, int primera, int cuantos, const QString& clave) const
{
    // A key the catalogue does not know has no formatted form: its typed levels are shown, and a
    // key with none typed says so, so the message always names what it refuses.
    if (!clave.isEmpty()) return clave;
    QStringList niveles;
    // Reading stops at the first blank level, so cells "5101", "", "003" show as "5101".
    for (const QString& n : Niveles(fila, primera, cuantos)) {
        if (n.trimmed().isEmpty()) break;
        niveles << n.trimmed();
    }
    return niveles.isEmpty() ? QStringLiteral("(vacía)") : niveles.join(QLatin1Char(' '));
}

QString EventosLineasRq::TextoCCostoFila(int fila) const
{
    return TextoNivelesFila(fila, ctl_.diseno.colPrimeraCCosto, ctl_.diseno.nivelesCCosto, CCostoFila(fila));
}

QString EventosLineasRq::TextoCuentaFila(int fila) const
{
    return TextoNivelesFila(fila, ctl_.diseno.colPrimeraCuenta, ctl_.diseno.nivelesCuenta, CuentaFila(fila));
}

// The common way to refuse a level. The message comes first, while the grid still shows the
// refused value; then the cell is blanked, the cursor moved, and the window refreshed and asked
// for focus. A negative `columnaVacia` leaves the typed value in place and a negative `colCursor`
// leaves the cursor where it is. `sinGuardar` also turns off the Guardar button.
void EventosLineasRq::RehusaNivel(const QString& mensaje, const QString& titulo, int fila, int columnaVacia,
                                  int colCursor, bool sinGuardar)
{
    Mensaje(mensaje, Icono::Critico, titulo);
    if (columnaVacia >= 0) ctl_.Rejilla().PonCelda(fila, columnaVacia, QString());
    if (colCursor >= 0) Mueve(fila, colCursor);
    if (sinGuardar) ctl_.estado.barra.EscribeUp(ui::BotonBarra::Guardar, false);
    cortada_ = true;
    anfitrionRq_.Refresca();
    emit ctl_.PideFoco(FocoRequisicion::Rejilla);
}

// The header's boxes are composed into one key and split again into the line's cells, overwriting
// what the line had. In the extended variant an empty header key goes through too, and blanks
// those cells.
void EventosLineasRq::CCostoDeEncabezado(int fila)
{
    const auto& d = ctl_.diseno;
    if (d.colPrimeraCCosto < 0 || !ctl_.config.enlaceContable) return;
    const QString cc = ClaveDeNiveles(Contable(), ctl_.enc.cajasCCosto, kTipoCCosto).trimmed();
    // The standard grid keeps the line's own cost centre while the header has none.
    if (cc.isEmpty() && !ctl_.config.Extendida()) return;
    // ExtraeNivel counts levels from 1 while the columns count from 0, hence k + 1.
    for (int k = 0; k < d.nivelesCCosto; ++k)
        ctl_.Rejilla().PonCelda(fila, d.colPrimeraCCosto + k, ExtraeNivel(cc, k + 1, kTipoCCosto).trimmed());
}

// Spares retyping the account on consecutive lines. One cell is copied at a time, as the cursor
// reaches it, and only on a line still without quantity.
void EventosLineasRq::CopiaDeArriba(int fila, int columna)
{
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    // The first line row has no line above it to copy from.
    if (!EsNivelCuenta(columna) || fila <= ctl_.PrimeraFila()) return;
    if (TextoAMoneda(r.Celda(fila, ctl_.diseno.colCantidad)) >= TextoAMoneda(QStringLiteral("0.001"))) return;
    // A level reading 1 or more was already typed or derived and is kept; a blank or "000" is
    // replaced by the cell above.
    if (ValorNumerico(r.Celda(fila, columna)) >= 1) return;
    r.PonCelda(fila, columna, r.Celda(fila - 1, columna));
}

// The steps run in this order because the later ones read cells the earlier ones write: product
// derivation, header cost centre, copy from above, then the check of the level left. False means
// the level left was not accepted.
bool EventosLineasRq::SaleCeldaCuentas(int fila, int colDejada, bool esc)
{
    const ConfiguracionRequisicion& config = ctl_.config;
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    if (!config.enlaceContable || ctl_.diseno.colPrimeraCuenta < 0) return true;
    if ((colDejada == col_rq::kProducto || colDejada == col_rq::kDescripcion) &&
        !r.Celda(fila, col_rq::kProducto).trimmed().isEmpty()) {
        if (const auto claves = ClavesDeProductoRq(con_, LeeRenglon(fila).codigo)) DerivaCuentaFila(fila, *claves, false);
    }
    if (config.cuentaYCCosto) CCostoDeEncabezado(fila);
    // The copy goes to the cell where the cursor is now, not to the one just left, which is why it
    // takes the grid's own row and column and not `fila` and `colDejada`.
    if (!esc) CopiaDeArriba(r.Fila(), r.Col());
    if (config.RevisaCuentasAlSalir() && (EsNivelCuenta(colDejada) || EsNivelCCosto(colDejada)))
        return RevisaNivelDejado(fila, colDejada);
    return true;
}

// Checks in widening steps: the account level itself, then the account against the header's cost
// centre if there is one, otherwise the line's own cost centre and its budget. It relies on the
// cells being already filled by SaleCeldaCuentas.
bool EventosLineasRq::RevisaNivelDejado(int fila, int colDejada)
{
    const ConfiguracionRequisicion& config = ctl_.config;
    const auto& d = ctl_.diseno;
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    const QString cuenta = CuentaFila(fila);
    if (EsNivelCuenta(colDejada)) {
        ctl_.enc.nombreCuentas.clear();
        // A blank or zero level is accepted when the levels before it already form a last-level
        // account; it is refused only when the account still needs more levels.
        if (ValorNumerico(r.Celda(fila, colDejada)) == 0 && !EsUltimoNivel(Contable(), cuenta, kTipoCuenta)) {
            // The cursor goes back to the level left when the user may type there; where the
            // product derives the account (read-only levels) it goes to the product, so the
            // refusal does not come back on every move.
            RehusaNivel(QStringLiteral("La cuenta ") + TextoCuentaFila(fila) +
                            QStringLiteral(" NO es de ultimo NIVEL debe captura otro nivel, verifique...."),
                        textos::kTituloError, fila, -1, r.Bloqueada(colDejada) ? col_rq::kProducto : colDejada, false);
            return false;
        }
    }
    // An account no longer than the header's major account, or not yet at its last level, is let
    // through without cost-centre or budget checks. With major account "5101", a line holding just
    // "5101" stops here.
    if (!EsUltimoNivel(Contable(), cuenta, kTipoCuenta) || cuenta.size() <= ctl_.enc.cuentaMayor.trimmed().size()) return true;
    // A first box above 0 means the header carries a cost centre. This branch then decides by
    // itself, and the line's cost-centre cells are neither unlocked nor checked one by one.
    if (config.cuentaYCCosto && ValorNumerico(ctl_.enc.cajasCCosto.value(0)) > 0) {
        const PresupuestoRq p = RevisaCCostoEstandar(Contable(), config, con_, cuenta, CCostoFila(fila), ctl_.enc.cuentaMayor);
        if (p == PresupuestoRq::Falla) return false;
        if (p == PresupuestoRq::Acepta) return true;
        // Refusing the first account level also blanks the second, which hung from it; RehusaNivel
        // blanks the level left.
        if (colDejada == d.colPrimeraCuenta && d.nivelesCuenta > 1) r.PonCelda(fila, colDejada + 1, QString());
        RehusaNivel(MensajePresupuesto(p, false, cuenta, QString()), TituloPresupuesto(p), fila, colDejada,
                    col_rq::kProducto, true);
        return false;
    }
    const bool usa = CuentaUsaCCosto(Contable(), cuenta);
    // The lock belongs to the whole column, not to a row, so it has to be set again for the
    // account of the line at hand.
    for (int k = 0; k < d.nivelesCCosto; ++k) r.BloqueaColumna(d.colPrimeraCCosto + k, !usa);
    if (!usa || !EsNivelCCosto(colDejada) || ValorNumerico(r.Celda(fila, colDejada)) <= 0) return true;
    // The level is padded before the key is composed, because the catalogue look-up below uses the
    // cell's text.
    r.PonCelda(fila, colDejada, RellenaNivelRq(r.Celda(fila, colDejada), ctl_.anchosCCosto, colDejada - d.colPrimeraCCosto));
    const QString cc = CCostoFila(fila);
    if (BuscaNombreCCosto(Contable(), cc).isEmpty()) {
        RehusaNivel(CCostoNoRegistradoRq(TextoCCostoFila(fila)), textos::kTituloError, fila, colDejada,
                    d.colPrimeraCCosto, true);
        return false;
    }
    // The budget is asked for only on leaving the last cost-centre level, when the key is
    // complete: with the first column at 8 and two levels, on leaving column 9.
    if (!config.validarRequisiciones || colDejada != d.colPrimeraCCosto + d.nivelesCCosto - 1) return true;
    const auto hay = HayPresupuestoCCosto(Contable(), cuenta, cc);
    // No answer is not the same as no budget: without one the level is not accepted, and no
    // message is given here.
    if (!hay) return false;
    if (*hay) return true;
    // A missing budget blocks the line only if its major account is among those subject to
    // validation.
    const auto seValida = CuentaMayorSeValida(con_, ctl_.enc.cuentaMayor);
    if (!seValida) return false;
    if (!*seValida) return true;
    RehusaNivel(QStringLiteral("No existe el presupuesto para este CENTRO DE COSTO  ") + cc + QStringLiteral(" y cuenta ") +
                    cuenta + QStringLiteral(", Verifique..."),
                textos::kTituloCentroCosto, fila, colDejada, d.colPrimeraCCosto, true);
    return false;
}

// Brings the column locks into line with the row given, since they are shared by the whole grid. A
// row whose account is empty, or no longer than the major account, gets its cost-centre cells
// locked.
void EventosLineasRq::AbreCCostoFila(int fila)
{
    const auto& d = ctl_.diseno;
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    if (!ctl_.config.RevisaCuentasAlSalir() || d.colPrimeraCCosto < 0 || fila < 0 || fila >= r.Renglones()) return;
    // The header's cost centre goes into the lines: their cells stay as laid out.
    if (ctl_.config.cuentaYCCosto && ValorNumerico(ctl_.enc.cajasCCosto.value(0)) > 0) return;
    const QString cuenta = CuentaFila(fila);
    bool usa = false;
    if (!cuenta.isEmpty() && cuenta.size() > ctl_.enc.cuentaMayor.trimmed().size()) {
        // Asked of the accounting database once per account, not on every move of the cursor.
        if (cuenta != cuentaCCosto_) {
            usaCCosto_ = EsUltimoNivel(Contable(), cuenta, kTipoCuenta) && CuentaUsaCCosto(Contable(), cuenta);
            cuentaCCosto_ = cuenta;
        }
        usa = usaCCosto_;
    }
    for (int k = 0; k < d.nivelesCCosto; ++k) r.BloqueaColumna(d.colPrimeraCCosto + k, !usa);
}

// Takes over the writing of the cell so that it holds the padded level, and answers Escrita even
// when the account is not registered. In that case the typed level stays, and the levels to its
// right are blanked because they belonged to another account: after level 1 of four, levels 2 and
// 3, counting from 0.
Validacion EventosLineasRq::ValidaNivelEstandar(int fila, int columna, const QString& texto)
{
    const auto& d = ctl_.diseno;
    if (!EsNivelCuenta(columna)) return Validacion::Acepta;
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    const int nivel = columna - d.colPrimeraCuenta;
    r.PonCelda(fila, columna, RellenaNivelRq(texto, ctl_.AnchosNivelCuenta, nivel));
    const QString cuenta = CuentaFila(fila);
    // The name found serves both as the text the header shows and as the test that the account
    // exists.
    ctl_.enc.nombreCuentas = BuscaNombreCuenta(Contable(), cuenta);
    if (ctl_.enc.nombreCuentas.isEmpty()) {
        Mensaje(CuentaNoRegistradaRq(cuenta), Icono::Critico, textos::kTituloError);
        for (int k = nivel + 1; k < d.nivelesCuenta; ++k) r.PonCelda(fila, d.colPrimeraCuenta + k, QString());
        emit ctl_.PideFoco(FocoRequisicion::Rejilla);
    }
    anfitrionRq_.Refresca();
    return Validacion::Escrita;
}

// Writes the level, checks that the key exists, then weighs the budget once the account is
// complete. Each refusal returns at once, so the final jump to the quantity happens only after the
// checks that apply have passed.
Validacion EventosLineasRq::CambioNivelExtendida(int fila, int columna, const QString& texto)
{
    const ConfiguracionRequisicion& config = ctl_.config;
    const auto& d = ctl_.diseno;
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    const bool esCuenta = EsNivelCuenta(columna);
    bool aCantidad = false;
    if (esCuenta) {
        r.PonCelda(fila, columna, RellenaNivelRq(texto, ctl_.AnchosNivelCuenta, columna - d.colPrimeraCuenta));
        const QString cuenta = CuentaFila(fila);
        ctl_.enc.nombreCuentas = BuscaNombreCuenta(Contable(), cuenta);
        if (ctl_.enc.nombreCuentas.isEmpty()) {
            // The typed text is left in the cell and Guardar is not touched; only the cursor goes
            // back to the first account level.
            RehusaNivel(CuentaNoRegistradaRq(cuenta), textos::kTituloError, fila, -1, d.colPrimeraCuenta, false);
            return Validacion::Escrita;
        }
        // The last account level leads on to the quantity unless the line still needs its own cost
        // centre, which happens only in the mixed layout with an account that uses one.
        aCantidad = columna == d.colPrimeraCuenta + d.nivelesCuenta - 1 &&
                    (config.soloCuenta || config.cuentaYCCosto || !config.mixto || !CuentaUsaCCosto(Contable(), cuenta));
    } else {
        r.PonCelda(fila, columna, texto.trimmed());
        if (config.mixto) {
            r.PonCelda(fila, columna, RellenaNivelRq(texto, ctl_.anchosCCosto, columna - d.colPrimeraCCosto));
            const QString cc = CCostoFila(fila);
            ctl_.enc.nombreCuentas = BuscaNombreCCosto(Contable(), cc);
            if (ctl_.enc.nombreCuentas.isEmpty()) {
                RehusaNivel(CCostoNoRegistradoRq(TextoCCostoFila(fila)), textos::kTituloError, fila, columna,
                            d.colPrimeraCCosto, false);
                return Validacion::Escrita;
            }
            aCantidad = columna == d.colPrimeraCCosto + d.nivelesCCosto - 1;
        }
    }
    // Composed again here because the cell was written above, and because a change of cost centre
    // also needs the account.
    const QString cuenta = CuentaFila(fila);
    if (EsUltimoNivel(Contable(), cuenta, kTipoCuenta) && cuenta.size() > ctl_.enc.cuentaMayor.trimmed().size()) {
        const bool usa = CuentaUsaCCosto(Contable(), cuenta);
        // An account that takes no cost centre must not keep one from before, and the cells are
        // blanked before the budget check reads them.
        if (config.mixto && !usa)
            for (int k = 0; k < d.nivelesCCosto; ++k) r.PonCelda(fila, d.colPrimeraCCosto + k, QString());
        const PresupuestoRq p = RevisaPresupuestoExtendida(Contable(), config, cuenta, CCostoFila(fila), usa);
        if (p == PresupuestoRq::Falla) {
            cortada_ = true;
            return Validacion::Escrita;
        }
        // Handled apart from RehusaNivel: a warning icon, the name cleared, the cursor left where
        // it is and Guardar unchanged. The cost-centre case below blanks the cell as well, but
        // returns the cursor to the first account level and turns Guardar off.
        if (p == PresupuestoRq::SinPresupuestoCuenta) {
            Mensaje(MensajePresupuesto(p, true, cuenta, QString()), Icono::Exclamacion, TituloPresupuesto(p));
            r.PonCelda(fila, columna, QString());
            ctl_.enc.nombreCuentas.clear();
            cortada_ = true;
            anfitrionRq_.Refresca();
            emit ctl_.PideFoco(FocoRequisicion::Rejilla);
            return Validacion::Escrita;
        }
        if (p == PresupuestoRq::SinPresupuestoCCosto) {
            RehusaNivel(MensajePresupuesto(p, true, cuenta, CCostoFila(fila)), TituloPresupuesto(p), fila, columna,
                        d.colPrimeraCuenta, true);
            return Validacion::Escrita;
        }
    }
    anfitrionRq_.Refresca();
    // Past the last level the cursor goes on to the quantity (the user's own move gives way).
    if (aCantidad) r.PonCursor(fila, d.colCantidad);
    return Validacion::Escrita;
}

// What counts as complete depends on the layout. Account only asks for a last-level account;
// account with cost centre also asks for a registered cost centre on every line; the mixed one
// asks for it only when the account uses one. With none of the three set, nothing is demanded.
bool EventosLineasRq::CuentaCompletaParaCantidad(int fila)
{
    const ConfiguracionRequisicion& config = ctl_.config;
    if (!config.enlaceContable || ctl_.diseno.colPrimeraCuenta < 0) return true;
    const QString cuenta = CuentaFila(fila);
    const bool ultimo = EsUltimoNivel(Contable(), cuenta, kTipoCuenta);
    bool incompleta = false;
    if (config.soloCuenta) incompleta = !ultimo;
    else if (config.cuentaYCCosto) incompleta = !ultimo || BuscaNombreCCosto(Contable(), CCostoFila(fila)).isEmpty();
    else if (config.mixto)
        incompleta = !ultimo || (CuentaUsaCCosto(Contable(), cuenta) && BuscaNombreCCosto(Contable(), CCostoFila(fila)).isEmpty());
    if (!incompleta) return true;
    // Nothing is blanked, so the user goes on from the levels already typed, starting at the first
    // one.
    RehusaNivel(textos::kNoUltimoNivelDatos, textos::kTituloError, fila, -1, ctl_.diseno.colPrimeraCuenta, false);
    return false;
}

}  // namespace provexa::requisiciones
