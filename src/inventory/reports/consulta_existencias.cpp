/*
 * Composes one SELECT from the filter and turns its result into rows. The statement's optional
 * pieces change its joins and conditions but not the number or order of its columns, which the
 * reading loop relies on because it takes fields by position. The filter is passed by reference to
 * the helpers that build the conditions, so the caller's copy may come back changed.
 */
#include "inventory/reports/consulta_existencias.h"

#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/sesion.h"
#include "inventory/kardex/regenera_kardex.h"
#include "platform/sql/capacidades.h"

namespace provexa::inventario {

namespace {

// The statement: the product master, the supplier relation when it takes part, the balances at
// the date (of the warehouses chosen) and the purchase unit.
CondicionSQL SentenciaExistencias(const ContextoSesion& ctx, FiltroStock& filtro, const QDate& fecha,
                                  const CondicionSQL& extra)
{
    const bool proveedor = UneProveedor(filtro);
    CondicionSQL where = CondicionListas(filtro);
    // Both additions narrow the list conditions further; the class condition is skipped for forms
    // without those marks.
    if (Copia(filtro.forma).marcasExistencia) where.Y(CondicionExistencia(filtro.existencia));
    where.Y(extra);
    const CondicionSQL existencias = ExistenciaAFechaPorProducto(fecha, ctx.claveEmpresa, sql::AdmiteLateral(ctx.empresa->motor()),
                                                                 CondicionAlmacenes(filtro, ctx.claveEmpresa));

    QString texto = QStringLiteral(
        "SELECT P.PRD_Codigo, P.PRD_Descripcion, P.AGP_Clave, P.TIP_Clave, P.LIN_Clave, P.SLI_Clave, P.SSL_Clave, "
        "P.SSS_Clave, P.PRD_Ubicacion, P.PRD_Maximo, P.PRD_Minimo, P.PRD_Reorden, U.UNI_Descripcion, ");
    // The constant keeps PRO_Clave in the same position when the supplier does not take part, so
    // fields 13 to 16 mean the same in both cases.
    texto += proveedor ? QStringLiteral("COALESCE(PV.PRO_Clave, 0) AS PRO_Clave, ") : QStringLiteral("0 AS PRO_Clave, ");
    texto += QStringLiteral("COALESCE(E.ALM_Clave, 0) AS ALM_Clave, E.Existencia, E.Costo FROM GEN_Producto P ");
    // A product related to two suppliers comes out once for each, so the relation is joined only
    // when it is needed.
    if (proveedor)
        texto += QStringLiteral("LEFT JOIN INV_ProveedorProducto PV ON PV.PRD_Codigo = P.PRD_Codigo ");
    // The left join keeps products without a balance; their warehouse becomes 0 and sorts ahead of
    // the positive ones.
    texto += QStringLiteral("LEFT JOIN (") + existencias.texto + QStringLiteral(") E ON E.PRD_Codigo = P.PRD_Codigo ");
    texto += QStringLiteral("LEFT JOIN GEN_Unidad U ON U.UNI_Clave = P.PRD_UnidadCompra");
    // Values bind to the question marks in textual order: the balance subquery stands before
    // WHERE, so its values must go first.
    QVariantList valores = existencias.valores;
    if (!where.Vacia()) {
        texto += QStringLiteral(" WHERE ") + where.texto;
        valores += where.valores;
    }
    QString orden = ColumnasOrden(filtro.alfabetico);
    // Only the sort uses the Spanish collation; an order that does not name the description is
    // left as it is.
    orden.replace(QStringLiteral("P.PRD_Descripcion"), QStringLiteral("P.PRD_Descripcion COLLATE ESPANOL"));
    texto += QStringLiteral(" ORDER BY ALM_Clave, ") + ColumnasGrupo(ModoGrupoDe(filtro)) + orden;
    return CondicionSQL(texto, valores);
}

}  // namespace

std::optional<std::vector<FilaExistencia>> ConsultaExistencias(const ContextoSesion& ctx, FiltroStock& filtro,
                                                               const QDate& fecha, const CondicionSQL& extra)
{
    const CondicionSQL s = SentenciaExistencias(ctx, filtro, fecha, extra);
    const RecordsetRef rs = LeeConReintento(ctx.empresa, s.texto, s.valores);
    if (!rs) return std::nullopt;
    std::vector<FilaExistencia> filas;
    // Adding or moving a column in the SELECT means renumbering these fields.
    for (; !rs->EOF_(); rs->MoveNext()) {
        FilaExistencia f;
        f.codigo = NuloATexto(rs->Campo(0));
        f.descripcion = NuloATexto(rs->Campo(1));
        f.agrupador = rs->Campo(2).toInt();
        f.genero = rs->Campo(3).toInt();
        f.linea = rs->Campo(4).toInt();
        f.sublinea = rs->Campo(5).toInt();
        f.subsublinea = rs->Campo(6).toInt();
        f.subsubsublinea = rs->Campo(7).toInt();
        f.ubicacion = NuloATexto(rs->Campo(8));
        f.maximo = LeeMoneda(rs->Campo(9));
        f.minimo = LeeMoneda(rs->Campo(10));
        f.reorden = LeeMoneda(rs->Campo(11));
        f.unidad = NuloATexto(rs->Campo(12));
        f.proveedor = rs->Campo(13).toInt();
        f.almacen = rs->Campo(14).toInt();
        f.existencia = LeeMoneda(rs->Campo(15));
        f.costo = LeeMoneda(rs->Campo(16));
        filas.push_back(std::move(f));
    }
    return filas;
}

}  // namespace provexa::inventario
