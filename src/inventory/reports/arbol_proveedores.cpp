/*
 * Builds the flat list of rows of one product's purchases tree. Both reads must succeed before any
 * row is made; the other products are then filed by receipt, and a walk over the product's own
 * lines opens a supplier row when the supplier changes and copies the receipt's group under its
 * line. One flag gathers the amounts that do not fit during both passes and is settled at the end.
 */
#include "inventory/reports/arbol_proveedores.h"

#include <QHash>

#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/sesion.h"
#include "inventory/reports/textos_consulta.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::inventario {

const std::array<QString, kColumnasArbol> kEncabezadosArbol = {
    QStringLiteral("P r o v e e d o r "), QStringLiteral("Fecha"),     QStringLiteral("Folio"),
    QStringLiteral("Cantidad"),           QStringLiteral("$ TOTAL"),   QStringLiteral("Precio"),
    QStringLiteral("Importe"),            QStringLiteral("Descuento"), QStringLiteral("% Desc."),
    QStringLiteral("Devolucion"),         QStringLiteral("Gastos")};

namespace {

const QString kImporte = QStringLiteral("#,###,##0.00");
const QString kPorciento = QStringLiteral("##0.00");

// An amount's cell; blank (and `excedido` set) when it does not fit the money type, never 0.00.
QString CeldaImporteArbol(const std::optional<Moneda>& m, bool& excedido)
{
    if (m) return TextoImporte(*m, kImporte);
    excedido = true;
    return {};
}

// A receipt line's columns 3 to 10, the product's or another's.
void CeldasLinea(FilaArbol& f, Moneda cantidad, Moneda subtotal, Moneda costo, Moneda descuento, bool& excedido)
{
    // The amount is cost times quantity and the discount a percentage of it: 4 units at 12.50 with
    // 10 % give 50.00, then 50 × 10 / 100 = 5.00. Without an amount the discount cannot be worked
    // out either, so both cells stay blank.
    const std::optional<Moneda> importe = Moneda::Producto(costo, cantidad);
    std::optional<Moneda> monto;
    if (importe)
        if (const std::optional<Moneda> p = Moneda::Producto(*importe, descuento))
            monto = DivideMoneda(*p, Moneda::DeDiezmilesimos(1000000), 4);
    f.celdas[3] = TextoCantidad(cantidad);
    f.celdas[4] = TextoImporte(subtotal, kImporte);
    f.celdas[5] = TextoImporte(costo, kImporte);
    f.celdas[6] = CeldaImporteArbol(importe, excedido);
    f.celdas[7] = CeldaImporteArbol(monto, excedido);
    f.celdas[8] = TextoImporte(descuento, kPorciento);
    // Returns and expenses are not read per line, so both columns show a fixed zero; the supplier
    // row carries the accumulated ones.
    f.celdas[9] = f.celdas[10] = TextoImporte(Moneda(), kImporte);
}

QString LlaveRecibo(const QVariant& forma, const QVariant& folio)
{
    // The bar keeps the two numbers apart: 1 and 23 give "1|23", 12 and 3 give "12|3". The company
    // is not needed in the key because both statements are bound to the same one.
    return QStringLiteral("%1|%2").arg(forma.toInt()).arg(folio.toInt());
}

}  // namespace

std::optional<std::vector<FilaArbol>> ArbolProveedores(const ContextoSesion& ctx, const QString& codigo, const QString& descripcion, bool* excedidos)
{
    // PRO_Clave follows the last purchase date in the sort so that suppliers with equal dates do
    // not interleave; the loop below needs a supplier's rows together. The inner joins leave out a
    // supplier without a receipt line of the product.
    const RecordsetRef lineas = LeeConReintento(
        ctx.empresa,
        QStringLiteral(
            "SELECT A.PRO_Clave, PR.PRO_Nombre, A.ACP_CantidadComprada, A.ACP_ImporteOriginal, A.ACP_Descuentos, "
            "A.ACP_FletesyGastos, A.ACP_ImporteDevuelto, D.CEC_ForClave, D.CEC_Folio, D.CEC_Fecha, D.DEC_Cantidad, "
            "D.DEC_Subtotal, D.DEC_CostoUnitario, D.DEC_PorDesc FROM INV_AcumComprasProveedor A "
            "INNER JOIN GEN_Proveedor PR ON PR.PRO_Clave = A.PRO_Clave "
            "INNER JOIN INV_CuerpoEntradaCompra C ON C.EMP_Clave = A.EMP_Clave AND C.PRO_Clave = A.PRO_Clave "
            "INNER JOIN INV_DetalleEntradaCompra D ON D.EMP_Clave = C.EMP_Clave AND D.CEC_ForClave = C.CEC_ForClave "
            "AND D.CEC_Folio = C.CEC_Folio AND D.PRD_Codigo = A.PRD_Codigo "
            "WHERE A.PRD_Codigo = ? AND A.EMP_Clave = ? AND A.ACP_AnoMesProceso = 999999 "
            "ORDER BY A.ACP_FechaUltimaCompra DESC NULLS LAST, A.PRO_Clave, D.CEC_Fecha DESC NULLS LAST, "
            "D.CEC_ForClave, D.CEC_Folio, D.DEC_Consecutivo"),
        {codigo, ctx.claveEmpresa});
    if (!lineas) return std::nullopt;
    // EXISTS tests the receipt without joining to it, so a receipt holding the product on two
    // lines still gives each of its other lines once.
    const RecordsetRef otros = LeeConReintento(
        ctx.empresa,
        QStringLiteral("SELECT D.CEC_ForClave, D.CEC_Folio, P.PRD_Descripcion, D.DEC_Cantidad, D.DEC_Subtotal, "
                       "D.DEC_CostoUnitario, D.DEC_PorDesc FROM INV_DetalleEntradaCompra D "
                       "INNER JOIN GEN_Producto P ON P.PRD_Codigo = D.PRD_Codigo "
                       "WHERE D.EMP_Clave = ? AND D.PRD_Codigo <> ? AND EXISTS (SELECT 1 FROM INV_DetalleEntradaCompra X "
                       "WHERE X.EMP_Clave = D.EMP_Clave AND X.CEC_ForClave = D.CEC_ForClave AND X.CEC_Folio = D.CEC_Folio "
                       "AND X.PRD_Codigo = ?) ORDER BY D.CEC_ForClave, D.CEC_Folio, D.DEC_Consecutivo"),
        {ctx.claveEmpresa, codigo, codigo});
    if (!otros) return std::nullopt;
    bool excedido = false;
    QHash<QString, std::vector<FilaArbol>> porRecibo;
    for (; !otros->EOF_(); otros->MoveNext()) {
        FilaArbol f;
        f.nivel = 3;
        f.celdas[0] = NuloATexto(otros->Campo(2));
        CeldasLinea(f, LeeMoneda(otros->Campo(3)), LeeMoneda(otros->Campo(4)), LeeMoneda(otros->Campo(5)),
                    LeeMoneda(otros->Campo(6)), excedido);
        porRecibo[LlaveRecibo(otros->Campo(0), otros->Campo(1))].push_back(std::move(f));
    }

    std::vector<FilaArbol> filas;
    std::optional<int> proveedor;
    for (; !lineas->EOF_(); lineas->MoveNext()) {
        const int clave = lineas->Campo(0).toInt();
        // An empty optional differs from any number, so the first row opens a supplier even when
        // its key is 0. The accumulated figures repeat on every joined line and are therefore read
        // here, not added up.
        if (proveedor != clave) {
            proveedor = clave;
            FilaArbol p;
            p.nivel = 1;
            const Moneda cantidad = LeeMoneda(lineas->Campo(2)), original = LeeMoneda(lineas->Campo(3)),
                         descuentos = LeeMoneda(lineas->Campo(4)), gastos = LeeMoneda(lineas->Campo(5)),
                         devuelto = LeeMoneda(lineas->Campo(6));
            // Original − discounts + expenses − returns, as in 1000 − 100 + 50 − 200 = 750. A step
            // that does not fit ends the sum and leaves the cell blank.
            std::optional<Moneda> neto = Moneda::Resta(original, descuentos);
            if (neto) neto = Moneda::Suma(*neto, gastos);
            if (neto) neto = Moneda::Resta(*neto, devuelto);
            p.celdas[0] = NuloATexto(lineas->Campo(1));
            p.celdas[3] = TextoCantidad(cantidad);
            p.celdas[4] = CeldaImporteArbol(neto, excedido);
            // Without a quantity there is no price: the cell stays empty and does not count as an
            // amount that does not fit.
            if (cantidad != Moneda()) p.celdas[5] = TextoImporte(DivideMoneda(original, cantidad, 4), kImporte);
            p.celdas[6] = TextoImporte(original, kImporte);
            p.celdas[7] = TextoImporte(descuentos, kImporte);
            // Discounts of 50 on 400 give 50 × 100 / 400 = 12.50. The test avoids dividing by a
            // zero original.
            if (original != Moneda())
                p.celdas[8] = TextoImporte(
                    DivideMoneda(MultiplicaMoneda(descuentos, Moneda::DeDiezmilesimos(1000000)), original, 4), kPorciento);
            p.celdas[9] = TextoImporte(devuelto, kImporte);
            p.celdas[10] = TextoImporte(gastos, kImporte);
            filas.push_back(std::move(p));
        }
        FilaArbol l;
        l.nivel = 2;
        l.celdas[0] = descripcion;
        l.celdas[1] = FechaCorta(lineas->Campo(9));
        l.celdas[2] = QString::number(lineas->Campo(8).toLongLong());
        CeldasLinea(l, LeeMoneda(lineas->Campo(10)), LeeMoneda(lineas->Campo(11)), LeeMoneda(lineas->Campo(12)),
                    LeeMoneda(lineas->Campo(13)), excedido);
        filas.push_back(std::move(l));
        // The group is copied, not taken out, so a product on two lines of one receipt shows it
        // under both. A receipt with no other product gets no closing empty row.
        const auto it = porRecibo.constFind(LlaveRecibo(lineas->Campo(7), lineas->Campo(8)));
        if (it == porRecibo.constEnd()) continue;
        filas.insert(filas.end(), it->begin(), it->end());
        filas.push_back(FilaArbol{});  // the receipt's products end with an empty row
    }
    // The flag is only raised here, so one the caller had already set survives.
    if (excedidos) *excedidos = *excedidos || excedido;
    else if (excedido) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, kTituloConsultaInv);
    return filas;
}

}  // namespace provexa::inventario
