/*
 * Turns grid rows into requisition lines and writes those lines into the document's detail rows.
 * RenglonDePantalla reads one row, and RenglonesDePantalla repeats it over a range without
 * resolving accounts. PasaRenglonADocumento stores a line under the key built from its position,
 * copying header values that must already be set. Input that cannot be read is not refused here
 * but marked in the line for the caller to judge.
 */
#include "inventory/requisitions/lineas_requisicion.h"

#include <algorithm>

#include "accountinglink/mascaras_contables.h"
#include "core/codigo_segmentado.h"
#include "core/sesion.h"

namespace provexa::requisiciones {

RenglonRq RenglonDePantalla(const ConexionRef& contable, const catalogos::RejillaDatos& r, int fila, const DisenoRejilla& d, bool enlaceContable)
{
    QString codigo = r.Celda(fila, col_rq::kProducto).trimmed();
    int16_t modo = 0;
    RenglonRq l;
    l.codigo = ValidaCodigoSegmentado(codigo, modo, gSegmentosProducto);
    l.descripcion = r.Celda(fila, col_rq::kDescripcion);
    // A quantity or cost typed as no plain number is kept as typed for its refusal and holds 0.
    const auto cifra = [&](int columna, Moneda& valor, std::optional<QString>& tecleado) {
        const QString texto = r.Celda(fila, columna);
        // When the text is no number, `valor` keeps its initial 0, so a set `tecleado` is the only
        // sign that the 0 was not typed.
        if (const std::optional<Moneda> m = ImporteCapturado(texto)) valor = *m;
        else tecleado = texto;
    };
    cifra(d.colCantidad, l.cantidad, l.cantidadTecleada);
    cifra(d.colCosto, l.costo, l.costoTecleado);
    const std::optional<Moneda> importe = CifraTecleada(r.Celda(fila, d.colImporte));
    l.importe = importe.value_or(Moneda());
    // The flag covers two cases: an unreadable amount, held as 0, and a readable one too large for
    // the column, which keeps its value.
    l.importeFueraDeColumna = !importe || !Moneda::CabeColumna(*importe);
    // A negative first column means the grid has no account cells; account and cost centre then
    // stay empty. Levels sit in consecutive columns: four levels from column 5 are columns 5 to 8.
    if (enlaceContable && d.colPrimeraCuenta >= 0) {
        QStringList cuenta, ccosto;
        for (int k = 0; k < d.nivelesCuenta; ++k) cuenta << r.Celda(fila, d.colPrimeraCuenta + k);
        for (int k = 0; k < d.nivelesCCosto; ++k) ccosto << r.Celda(fila, d.colPrimeraCCosto + k);
        l.cuenta = ClaveDeNiveles(contable, cuenta, kTipoCuenta).trimmed();
        l.ccosto = ClaveDeNiveles(contable, ccosto, kTipoCCosto).trimmed();
    }
    return l;
}

std::vector<RenglonRq> RenglonesDePantalla(const catalogos::RejillaDatos& rejilla, int desde, int hasta,
                                           const DisenoRejilla& diseno)
{
    std::vector<RenglonRq> lineas;
    // The range is cut to the grid: -1 to 9 over four rows gives rows 0 to 3. The empty connection
    // is never used, as the accounting link is passed as false.
    for (int f = std::max(desde, 0); f <= hasta && f < rejilla.Renglones(); ++f)
        lineas.push_back(RenglonDePantalla({}, rejilla, f, diseno, false));
    return lineas;
}

QString ClaveRenglonRq(int posicion) { return QStringLiteral("Row%1").arg(posicion); }

void PasaRenglonADocumento(cCuerpoDetalle& documento, int posicion, const RenglonRq& r, bool enlaceContable,
                           bool insertar)
{
    const QString clave = ClaveRenglonRq(posicion);
    // The detail row must exist before its fields can be set, so it is created or found first.
    if (insertar) documento.InsertaDetalle(clave, posicion);
    else documento.AgregaDetalle(clave);  // a row already held is kept and updated
    auto pon = [&](const char* campo, const QVariant& v) { documento.SetCampoDetalle(clave, QString::fromLatin1(campo), v); };
    // Copied as they are at this moment; a header value changed later reaches the row only if the
    // line is written again.
    for (const char* campo : {"EMP_Clave", "CRQ_Fecha", "FOR_Clave", "CRQ_Folio", "ALM_Clave"})
        pon(campo, documento.Campo(QString::fromLatin1(campo))->ValorActual);
    pon("PRD_Codigo", r.codigo);
    pon("DRQ_Consecutivo", posicion);
    pon("DRQ_Cantidad", r.cantidad.Texto());
    pon("DRQ_Costo", r.costo.Texto());
    pon("DRQ_Importe", r.importe.Texto());
    // Status and the lot, expiry and serial marks are reset on each write, also when the row was
    // already held.
    pon("DRQ_Estatus", QString());
    for (const char* campo : {"DRQ_TieneLote", "DRQ_TieneCaducidad", "DRQ_TieneSerie"}) pon(campo, 0);
    const bool conCuenta = enlaceContable;
    const char* subniveles[] = {"DRQ_SubCta", "DRQ_SSubCta", "DRQ_SSSubCta"};
    // k runs 0 to 2 for account levels 2 to 4; the complete account goes into DRQ_Cuenta.
    for (int k = 0; k < 3; ++k)
        pon(subniveles[k], conCuenta ? qint64(ValorNumerico(ExtraeNivel(r.cuenta, k + 2, kTipoCuenta))) : qint64(0));
    pon("DRQ_Cuenta", conCuenta ? r.cuenta : QStringLiteral("SC"));
    pon("DRQ_CCosto", conCuenta ? r.ccosto : QStringLiteral("SC"));
}

int FilaProductoRepetido(const catalogos::RejillaDatos& rejilla, int desde, int hasta, const QString& codigo, int fila)
{
    const QString buscado = codigo.trimmed().toUpper();
    // Rows without a product are not duplicates of each other, so a blank code matches nothing.
    if (buscado.isEmpty()) return -1;
    // Compares the grid text itself, not the normalised code, so `codigo` must come in the form
    // the cells show. `desde` is used as given and must not be negative.
    for (int f = desde; f <= hasta && f < rejilla.Renglones(); ++f)
        if (f != fila && rejilla.Celda(f, 0).trimmed().toUpper() == buscado) return f;
    return -1;
}

}  // namespace provexa::requisiciones
