/*
 * Reacts to edits in the requisition grid: it validates the typed cell, fills what follows from it
 * and keeps grid, document and totals in step. ValidaCelda is the entry point; it hands the cell
 * to the check for its column and then marks the edit, unless that check removed or replaced the
 * row. The grid is written first, PasaRenglon copies the row from it into the document, and the
 * totals follow. The standard and extended windows share this path but differ in messages,
 * deletion and buttons. The flags escribiendoRejilla, cortada_ and moviendo_ tell nested steps
 * what is under way.
 */
#include "inventory/requisitions/eventos_lineas_requisicion.h"

#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/consultas_empresa.h"
#include "core/textos_moneda.h"
#include "inventory/movements/lineas_oes.h"
#include "inventory/movements/textos_oes.h"
#include "inventory/requisitions/cuentas_requisicion.h"
#include "inventory/requisitions/existencia_requisicion.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::requisiciones {

using catalogos::Validacion;

namespace {

stock::ColumnasLineasStock ColumnasLineasRq(const DisenoRejilla& d)
{
    stock::ColumnasLineasStock c;
    c.cantidad = d.colCantidad;
    c.costo = d.colCosto;
    c.importe = d.colImporte;
    // The layout locks the columns the user does not type into, with the cursor still stopping on them.
    c.protegeFijas = false;
    return c;
}

// The shared lines read no movement-type flags here: the requisition locks its own columns.
const stock::ContextoLineasStock kContextoLineasRq;

}  // namespace

// The base is built before any member, so it takes the grid and layout from the parameter ctl and
// not from ctl_. The connection is moved into the base, and the parameter con is not to be used
// after that.
EventosLineasRq::EventosLineasRq(ControladorRequisicion& ctl, AnfitrionLineasRq& anfitrion, ConexionRef con)
    : LineasStock(ctl.Rejilla(), anfitrion, kContextoLineasRq, std::move(con), ColumnasLineasRq(ctl.diseno)),
      captura(ctl.Documento, ctl.Rejilla(), ctl.diseno),
      ctl_(ctl),
      anfitrionRq_(anfitrion)
{
}

// Reads the row as it stands in the grid, so a value still being typed is not in it until PonCelda
// has written it.
RenglonRq EventosLineasRq::LeeRenglon(int fila) const
{
    return RenglonDePantalla(Contable(), ctl_.Rejilla(), fila, ctl_.diseno, ctl_.config.enlaceContable);
}

// Copies the grid row over the document line at the same position, and does nothing while the code
// or description is blank. Call it after the cells are written, since it reads them back.
void EventosLineasRq::PasaRenglon(int fila)
{
    const catalogos::RejillaDatos& r = ctl_.Rejilla();
    if (r.Celda(fila, col_rq::kProducto).trimmed().isEmpty() || r.Celda(fila, col_rq::kDescripcion).trimmed().isEmpty())
        return;
    PasaRenglonADocumento(ctl_.Documento, Posicion(fila), LeeRenglon(fila), ctl_.config.enlaceContable, insertado);
    // The pending insertion is used up by this one line; left raised, it would be passed on with
    // the next line too.
    insertado = false;
    // This text is also a working value: ValidaProducto reads it back as the limit of its search
    // for repeated products.
    ctl_.estado.renglones = QString::number(ctl_.Documento.CountDetalle());
    anfitrionRq_.Refresca();
}

// The quantity comes as an argument because ValidaCantidad asks before the typed figure has
// reached the grid. A direction other than E counts as an exit.
ConsultaCantidadRq EventosLineasRq::ConsultaLinea(int fila, Moneda cantidad) const
{
    return {ctl_.enc.tipoES != QLatin1String("E"), int(ValorNumerico(ctl_.enc.almacen)), LeeRenglon(fila).codigo,
            cantidad, anfitrionRq_.NoProcesadas(), int32_t(ValorNumerico(ctl_.enc.folio))};
}

// Collects the lines of the whole grid and has them checked in one call. Rows without a product
// are skipped, which covers the empty row kept at the end.
bool EventosLineasRq::ValidaExistenciasRenglones()
{
    std::vector<ConsultaCantidadRq> lineas;
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    for (int f = ctl_.PrimeraFila(); f < r.Renglones(); ++f)
        if (!r.Celda(f, col_rq::kProducto).trimmed().isEmpty())
            lineas.push_back(ConsultaLinea(f, TextoAMoneda(r.Celda(f, ctl_.diseno.colCantidad))));
    const RevisionLineasRq rev = RevisaLineas(con_, ctl_.config.empresa, lineas);
    if (rev.Aceptadas()) return true;
    // After a failed read no reason is shown, because there is no verdict on the quantities to
    // explain.
    if (!rev.falla) Mensaje(MensajeCantidad(rev.motivo), Icono::Informacion);
    captura.rechazada = false;
    return false;
}

// Opens the event's shared context, or joins the one already open. Only the object that opened it
// closes it, so a handler entered from within another can't take the context away from the outer
// one.
EventosLineasRq::EventoRq::EventoRq(EventosLineasRq& e) : e_(e)
{
    if (e_.ctxEvento_) return;
    propio_ = true;
    e_.ctxEvento_.emplace();
    if (e_.ctl_.config.enlaceContable) e_.ctxEvento_->AbreContable();
}

EventosLineasRq::EventoRq::~EventoRq()
{
    if (propio_) e_.ctxEvento_.reset();
}

Validacion EventosLineasRq::ValidaCelda(int fila, int columna, const QString& texto)
{
    const EventoRq evento(*this);
    // Cells the code itself is writing must not be checked as if the user had typed them, or
    // filling a row would start validations of its own.
    if (ctl_.escribiendoRejilla) return Validacion::Acepta;
    // Cleared for each edit. SuprimeFila and the repeated-product branch raise it when the row no
    // longer holds what was edited, and the colour and buttons below are then skipped.
    cortada_ = false;
    const Validacion v = ValidaCeldaVariante(fila, columna, texto);
    if (v == Validacion::Rechaza || cortada_) return v;
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    const auto& d = ctl_.diseno;
    filaEditada_ = fila;
    colEditada_ = columna;
    if (!ctl_.config.Extendida()) {
        // An accepted edit shows in its cell and puts the window in the modified state.
        if (v == Validacion::Acepta) r.PonCelda(fila, columna, texto);
        r.PonColorFondo(fila, columna, oes::kCianEditada);
        ctl_.MarcaEdicion();
        return v;
    }
    if (columna != col_rq::kDescripcion && columna != col_rq::kUnidad && columna < d.colImporte) {
        // Reads the grid and not the typed text; for an edit of the quantity column,
        // ValidaCantidad has already written the new figure there.
        const bool conCantidad = TextoAMoneda(r.Celda(fila, d.colCantidad)) > Moneda();
        // A blank product still enables the capture buttons once at least one line has been
        // completed.
        const bool sinCodigo = r.Celda(fila, col_rq::kProducto).trimmed().isEmpty() && captura.completadas > 0;
        if (conCantidad || sinCodigo) HabilitaBotonesCaptura(ctl_.estado.barra, true);
        ctl_.estado.barra.EscribeUp(ui::BotonBarra::Guardar, true);
        anfitrionRq_.Refresca();
    }
    return v;
}

Validacion EventosLineasRq::ValidaCeldaVariante(int fila, int columna, const QString& texto)
{
    const auto& d = ctl_.diseno;
    if (columna == col_rq::kProducto) return ValidaProducto(fila, texto);
    if (columna == d.colCantidad) return ValidaCantidad(fila, texto);
    if (columna == d.colCosto) return ValidaCosto(fila, texto);
    if (ctl_.config.enlaceContable && (EsNivelCuenta(columna) || EsNivelCCosto(columna)))
        return ctl_.config.Extendida() ? CambioNivelExtendida(fila, columna, texto)
                                       : ValidaNivelEstandar(fila, columna, texto);
    return Validacion::Acepta;
}

// Goes from the typed code to a filled row: find the product, refuse a repeated one, test the
// balance, then write the cells and derive the account. Nothing of the new product is written
// until those tests have passed, so a refusal on the way leaves no half-filled row.
Validacion EventosLineasRq::ValidaProducto(int fila, const QString& texto)
{
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    const bool extendida = ctl_.config.Extendida();
    const QString tecleado = texto.trimmed();
    if (tecleado.isEmpty()) {
        // The extended window lets a blank code go once a line has been completed; before that it
        // insists on one. The standard window refuses it without a message.
        if (extendida && captura.completadas == 0) {
            Mensaje(textos::kFaltaCodigoRq, Icono::Critico, textos::kTituloError);
            return Validacion::Rechaza;
        }
        return extendida ? Validacion::Acepta : Validacion::Rechaza;
    }
    QString crudo = tecleado;
    int16_t modo = 0;
    const QString codigo = ValidaCodigoSegmentado(crudo, modo, gSegmentosProducto).toUpper();
    // A null recordset has two meanings here: no query was made because the code came back empty,
    // or the read failed. The next test separates them, and only the first goes on to the message
    // that the product does not exist. The left join keeps products without a purchase unit.
    const RecordsetRef rs = codigo.isEmpty()
                                ? RecordsetRef()
                                : LeeConReintento(con_,
                                                  QStringLiteral("SELECT P.PRD_Codigo, P.PRD_Descripcion, P.LIN_Clave, "
                                                                 "P.SLI_Clave, P.SSL_Clave, P.SSS_Clave, U.UNI_Descripcion "
                                                                 "FROM GEN_Producto P LEFT JOIN GEN_Unidad U ON "
                                                                 "P.PRD_UnidadCompra = U.UNI_Clave WHERE P.PRD_Codigo = ?"),
                                                  {codigo});
    if (!codigo.isEmpty() && !rs) return Validacion::Rechaza;  // failure reported
    if (!rs || rs->EOF_()) {
        if (extendida) {
            Mensaje(QStringLiteral("No existe el producto con el código ") + tecleado + QStringLiteral("..."),
                    Icono::Critico, textos::kTituloError);
            r.PonCelda(fila, col_rq::kProducto, QString());
        } else {
            Mensaje(textos::kProductoNoExisteRq, Icono::Critico, textos::kTituloError);
        }
        // The refused code is not kept in the editor: the digits typed after the message start
        // a new code instead of being added to the wrong one.
        r.AbandonaEdicion();
        return Validacion::Rechaza;
    }
    if (extendida) {
        // moviendo_ is up only while rows may be removed, here and in SuprimeFila, and is lowered
        // before the message is shown.
        moviendo_ = true;
        const int otra = captura.QuitaSiRepetido(fila, codigo);
        moviendo_ = false;
        if (otra >= 0) {
            cortada_ = true;
            Mensaje(CapturaExtendidaRq::MensajeRepetido(codigo, otra), Icono::Critico, textos::kTituloError);
            return Validacion::Escrita;
        }
    } else {
        const int hasta = int(ValorNumerico(ctl_.estado.renglones));
        if (FilaProductoRepetido(r, 0, hasta, codigo, fila) >= 0) {
            Mensaje(textos::kProductoRepetidoRq, Icono::Critico, textos::kTituloError);
            // A row already in the document gets its stored code back; a row not yet there is left
            // blank.
            const QString guardado =
                Posicion(fila) < ctl_.Documento.CountDetalle()
                    ? NuloATexto(ctl_.Documento.GetCampoDetalle(ClaveRenglonRq(Posicion(fila)), QStringLiteral("PRD_Codigo"))
                                     ->ValorActual)
                          .trimmed()
                    : QString();
            r.PonCelda(fila, col_rq::kProducto, guardado);
            return Validacion::Rechaza;
        }
    }
    // Fields are read by position, so the order of the SELECT list and these indexes must change
    // together.
    const QString almacenado = NuloATexto(rs->Campo(0)).trimmed();
    const QString descripcion = NuloATexto(rs->Campo(1));
    const ClavesProductoRq claves{NuloATexto(rs->Campo(2)).trimmed(), NuloATexto(rs->Campo(3)).trimmed(),
                                  NuloATexto(rs->Campo(4)).trimmed(), NuloATexto(rs->Campo(5)).trimmed()};
    const QString unidad = NuloATexto(rs->Campo(6)).trimmed();
    if (extendida) anfitrionRq_.MuestraAlmacenes(PanelAlmacenesRq(con_, ctl_.config.empresa, codigo, QDate::currentDate()));
    const auto saldo = LeeSaldoActual(con_, ctl_.config.empresa, int(ValorNumerico(ctl_.enc.almacen)), codigo);
    // The balance is an optional inside another: the outer one empty means the read failed, the
    // inner one empty means there is no balance, which gives a cost of zero further down.
    if (!saldo) return Validacion::Rechaza;
    const SeleccionRq sel = ReglaSeleccion(extendida, ctl_.enc.tipoES != QLatin1String("E"), ctl_.ActualizaCosto, *saldo);
    if (sel == SeleccionRq::Rechaza) {
        Mensaje(MensajeSinExistenciaSeleccion(extendida), Icono::Informacion);
        if (extendida) anfitrionRq_.MuestraAlmacenes(std::nullopt);
        // The Delete the refusal queues reaches the grid once the edit is over.
        SuprimeFila(fila);
        return Validacion::Escrita;
    }
    const auto& d = ctl_.diseno;
    ctl_.escribiendoRejilla = true;
    r.PonCelda(fila, col_rq::kProducto, almacenado);
    r.PonCelda(fila, col_rq::kDescripcion, descripcion);
    r.PonCelda(fila, col_rq::kUnidad, unidad);
    const Moneda costo = *saldo ? (*saldo)->costo : Moneda();
    if (extendida) {
        r.PonCelda(fila, d.colCosto,
                   ImagenMoneda(costo, ctl_.config.decimalesRedondeo == 4 ? QStringLiteral("#,##0.0000")
                                                                                     : QStringLiteral("#,##0.00")));
        // A new product starts at quantity zero even if the row had one, so the figure has to be
        // typed again and pass ValidaCantidad against this product.
        r.PonCelda(fila, d.colCantidad, QStringLiteral("0"));
        r.PonCelda(fila, d.colImporte, QStringLiteral("0.00"));
    } else {
        r.PonCelda(fila, d.colCosto, TextoCeldaNumero(costo));
        r.PonCelda(fila, d.colCantidad, QStringLiteral("0"));
        r.PonCelda(fila, d.colImporte, QStringLiteral("0"));
    }
    DerivaCuentaFila(fila, claves, true);
    if (!extendida) AbreCCostoFila(fila);
    // The next line always has an empty row to go to.
    if (fila == r.Renglones() - 1) r.AgregaRenglon();
    ctl_.escribiendoRejilla = false;
    // Only a row that already has its line in the document is refreshed. This has to follow the
    // writes above, account included, because PasaRenglon reads them from the grid.
    if (Posicion(fila) < ctl_.Documento.CountDetalle()) PasaRenglon(fila);
    ctl_.RecalculaTotales();
    anfitrionRq_.Refresca();
    return Validacion::Escrita;
}

// Takes the row's current level cells, derives them anew and writes them back. It does nothing
// without the accounting link or when the layout has no account columns.
void EventosLineasRq::DerivaCuentaFila(int fila, const ClavesProductoRq& claves, bool conPartida)
{
    const auto& d = ctl_.diseno;
    if (!ctl_.config.enlaceContable || d.colPrimeraCuenta < 0) return;
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    QStringList celdas = Niveles(fila, d.colPrimeraCuenta, d.nivelesCuenta);
    const QString alterna =
        PartidaAlternaDestino(con_, ctl_.config.empresa, ValorNumerico(ctl_.enc.destino)).trimmed();
    if (conPartida && d.colPartida >= 0)
        celdas[d.colPartida - d.colPrimeraCuenta] = PartidaDeProductoRq(alterna, claves.subLinea);
    celdas = DerivaCuentaRq(ctl_.config, ctl_.AnchosNivelCuenta, celdas, claves, ctl_.enc.departamento, alterna);
    // The earlier value is put back, not plain false: ValidaProducto calls this with the flag
    // already raised and still has cells to write.
    const bool antes = ctl_.escribiendoRejilla;
    ctl_.escribiendoRejilla = true;
    for (int k = 0; k < d.nivelesCuenta; ++k) r.PonCelda(fila, d.colPrimeraCuenta + k, celdas.value(k));
    ctl_.escribiendoRejilla = antes;
    // The extended grid takes the header's cost centre into the line as its account is derived.
    if (ctl_.config.Extendida() && ctl_.config.cuentaYCCosto) CCostoDeEncabezado(fila);
}

// Tests go from cheap to costly: a product in the row, a readable figure, then the stock, then the
// amount it makes with the cost. The grid changes only after the last one.
Validacion EventosLineasRq::ValidaCantidad(int fila, const QString& texto)
{
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    if (r.Celda(fila, col_rq::kProducto).trimmed().isEmpty()) return Validacion::Rechaza;
    // A quantity with letters or below zero would issue what the clerk never meant.
    if (!RevisaCifraTecleada(Posicion(fila) + 1, texto) ||
        !RevisaCifraDeColumna(Posicion(fila) + 1, ctl_.diseno.colCantidad, texto))
        return Validacion::Rechaza;
    const Moneda cantidad = TextoAMoneda(texto);
    captura.rechazada = false;
    const auto f = RevisaCantidad(con_, ctl_.config.empresa, ConsultaLinea(fila, cantidad));
    if (!f) return Validacion::Rechaza;
    if (*f != FallaCantidadRq::Ninguna) {
        // Stays raised after the message, and the next quantity that passes the figure checks
        // lowers it. SuprimeRenglon decides by the reason whether the row goes too.
        captura.rechazada = true;
        Mensaje(MensajeCantidad(*f), Icono::Informacion);
        if (!SuprimeRenglon(*f)) return Validacion::Acepta;  // the quantity stays, nothing else changes
        SuprimeFila(fila);
        return Validacion::Escrita;
    }
    if (!RevisaImporteRenglon(Posicion(fila) + 1, cantidad, Monto(fila, ctl_.diseno.colCosto))) return Validacion::Rechaza;
    r.PonCelda(fila, ctl_.diseno.colCantidad, texto.trimmed());
    ActualizaImporte(fila);
    if (ctl_.config.Extendida()) anfitrionRq_.MuestraAlmacenes(std::nullopt);
    return Validacion::Escrita;
}

Validacion EventosLineasRq::ValidaCosto(int fila, const QString& texto)
{
    // In the extended window the cost comes from the balance read with the product and can't be
    // typed.
    if (ctl_.config.Extendida()) return Validacion::Rechaza;
    if (!RevisaCifraTecleada(Posicion(fila) + 1, texto) ||
        !RevisaCifraDeColumna(Posicion(fila) + 1, ctl_.diseno.colCosto, texto))
        return Validacion::Rechaza;
    if (!RevisaImporteRenglon(Posicion(fila) + 1, Monto(fila, ctl_.diseno.colCantidad), TextoAMoneda(texto)))
        return Validacion::Rechaza;
    ctl_.Rejilla().PonCelda(fila, ctl_.diseno.colCosto, texto.trimmed());
    ActualizaImporte(fila);
    return Validacion::Escrita;
}

// The order matters: the amount is put in the grid, the row is copied from there to the document,
// and the totals are taken last. Run the other way, document and totals would keep the old amount.
void EventosLineasRq::ActualizaImporte(int fila)
{
    RecalculaImporte(fila);
    if (Posicion(fila) < ctl_.Documento.CountDetalle()) PasaRenglon(fila);
    ctl_.RecalculaTotales();
    ctl_.estado.documentoModificado = true;
    anfitrionRq_.Refresca();
}

// Removes a row and leaves the cursor on the product cell of the same position. The extended
// window leaves the work to captura; the standard one asks the user first. cortada_ is raised in
// both cases, even if the user then says no.
void EventosLineasRq::SuprimeFila(int fila)
{
    cortada_ = true;
    moviendo_ = true;
    if (ctl_.config.Extendida()) {
        captura.Suprime(fila, ctl_.estado.barra);
    } else {
        auto confirma = [] {
            return Pregunta(oes::textos::kEliminarRenglon, oes::textos::kTituloBorrar, Botones::SiNo, Icono::Pregunta, 1) ==
                   Respuesta::Si;
        };
        // The open editor is dropped before the row goes, so its text can't end up in the row that
        // takes its place.
        ctl_.Rejilla().AbandonaEdicion();
        if (SuprimeRenglonEstandar(ctl_.Documento, ctl_.Rejilla(), fila, insertado, confirma)) ctl_.MarcaEdicion();
    }
    moviendo_ = false;
    // The count may have fallen, and the search for repeated products depends on it.
    ctl_.estado.renglones = QString::number(ctl_.Documento.CountDetalle());
    ctl_.RecalculaTotales();
    Mueve(fila, col_rq::kProducto);
    anfitrionRq_.Refresca();
}

bool EventosLineasRq::AntesBorrarRenglon()
{
    const EventoRq evento(*this);
    SuprimeFila(ctl_.Rejilla().Fila());
    // The answer is the same whether or not the user confirmed, so it does not tell that a row was
    // removed.
    return true;
}

void EventosLineasRq::KeyPress(int& caracter)
{
    const EventoRq evento(*this);
    // The extended grid takes any key.
    if (!ctl_.config.Extendida()) LineasStock::KeyPress(caracter);
}

}  // namespace provexa::requisiciones
