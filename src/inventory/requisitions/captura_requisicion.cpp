/*
 * Keeps the grid, the document's lines and the toolbar in step while a requisition's lines are
 * edited. Standard grid rows match document positions directly; in the extended grid row 1 is
 * position 0. There AntesDeEditar raises the count of completed lines as the user moves down, and
 * Suprime lowers it, so both must see the same count.
 */
#include "inventory/requisitions/captura_requisicion.h"

#include "core/valores.h"
#include "inventory/requisitions/lineas_requisicion.h"

namespace provexa::requisiciones {

using ui::BotonBarra;

void HabilitaBotonesCaptura(ui::EstadoBarra& barra, bool habilita)
{
    barra.EscribeViCANCELAR(false);
    for (BotonBarra b : {BotonBarra::Alta, BotonBarra::Cambio, BotonBarra::Otro, BotonBarra::Cerrar, BotonBarra::Guardar})
        barra.EscribeUp(b, habilita);
    for (BotonBarra b : {BotonBarra::Baja, BotonBarra::Localizar, BotonBarra::Inicio, BotonBarra::Anterior,
                         BotonBarra::Siguiente, BotonBarra::Fin})
        barra.EscribeUp(b, false);
}

bool SuprimeRenglonEstandar(cCuerpoDetalle& documento, catalogos::RejillaDatos& rejilla, int fila, bool& insertado,
                            const std::function<bool()>& confirma)
{
    // In insert mode the row is not yet a line of the document, even if its number is below the
    // line count, so it goes without a question.
    const bool guardada = fila < documento.CountDetalle() && !insertado;
    if (guardada && !confirma()) return false;
    if (guardada) documento.EliminaDetalle(ClaveRenglonRq(fila), fila);
    insertado = false;
    if (fila < rejilla.Renglones()) rejilla.QuitaRenglon(fila);
    // Makes up for the removed row, so the grid keeps its length.
    rejilla.AgregaRenglon();
    return guardada;
}

bool CapturaExtendidaRq::Completa(int fila) const
{
    const Moneda minimo = TextoAMoneda(QStringLiteral("0.001"));
    return !r_.Celda(fila, col_rq::kProducto).trimmed().isEmpty() &&
           !r_.Celda(fila, col_rq::kDescripcion).trimmed().isEmpty() &&
           TextoAMoneda(r_.Celda(fila, d_.colCantidad)) >= minimo && TextoAMoneda(r_.Celda(fila, d_.colImporte)) >= minimo;
}

bool CapturaExtendidaRq::AntesDeEditar(int fila, int columna)
{
    const int siguiente = completadas + 1;  // the extended grid's lines start at row 1
    auto rechaza = [&] {
        r_.PonCursor(siguiente, col_rq::kProducto);
        return false;
    };
    // With two completed lines row 3 is open; editing row 4 first checks row 3 and, if it passes,
    // raises the count to three.
    if (fila > siguiente) {
        if (!Completa(fila - 1) || rechazada) return rechaza();
        ++completadas;
    }
    if (columna != col_rq::kProducto && r_.Celda(fila, col_rq::kProducto).trimmed().isEmpty()) return rechaza();
    return true;
}

void CapturaExtendidaRq::QuitaFila(int fila)
{
    r_.QuitaRenglon(fila);
    r_.AgregaRenglon();
    while (r_.Renglones() < kRenglonesMinimosExtendida) r_.AgregaRenglon();
}

bool CapturaExtendidaRq::Suprime(int fila, ui::EstadoBarra& barra)
{
    if (r_.Celda(fila, col_rq::kProducto).trimmed().isEmpty()) return false;
    const int posicion = fila - 1;
    // A row typed but not yet in the document has no position there and leaves just the grid.
    if (posicion < doc_.CountDetalle()) doc_.EliminaDetalle(ClaveRenglonRq(posicion), posicion);
    // With three completed lines, deleting row 3 (position 2) leaves two; deleting row 4 leaves
    // the count alone.
    if (posicion < completadas) --completadas;
    QuitaFila(fila);
    HabilitaBotonesCaptura(barra, true);
    return true;
}

int CapturaExtendidaRq::QuitaSiRepetido(int fila, const QString& codigo)
{
    // The row being typed is excluded, or it would be found as its own duplicate.
    const int otra = FilaProductoRepetido(r_, 1, r_.Renglones() - 1, codigo, fila);
    if (otra < 0) return -1;
    QuitaFila(fila);
    r_.PonCursor(fila, col_rq::kProducto);
    return otra;
}

QString CapturaExtendidaRq::MensajeRepetido(const QString& codigo, int filaOtra)
{
    return QStringLiteral("El producto con el código ") + codigo + QStringLiteral(" ya esta capturado en el renglón ") +
           QString::number(filaOtra) + QStringLiteral(" verifique...");
}

}  // namespace provexa::requisiciones
