#include "inventory/physical/diferencias_fisico.h"

#include "accountinglink/contexto_sesion.h"
#include "core/moneda_bd.h"
#include "core/sesion.h"
#include "inventory/kardex/regenera_kardex.h"
#include "platform/sql/procedimientos.h"
#include "platform/sql/transaccion.h"

namespace provexa::conteo {

namespace {

// A document still captured: neither applied nor cancelled.
const QString kConteoCapturado = QStringLiteral("COALESCE(TRIM(H.CIF_Estatus), '') = ''");

// The count lines of the company's captured documents in a warehouse.
const QString kLineasCapturadas = QStringLiteral(
    "FROM INV_DetalleInventarioFisico D INNER JOIN INV_CuerpoInventarioFisico H ON H.EMP_Clave = D.EMP_Clave "
    "AND H.CIF_ForClave = D.CIF_ForClave AND H.CIF_Folio = D.CIF_Folio WHERE H.EMP_Clave = ? AND H.ALM_Clave = ? AND ");

}  // namespace

bool ActualizaExiTeorica(sql::Conexion& con, int empresa)
{
    // The last kardex row of the product in the document's warehouse on or before its date.
    return con.EjecutaCambio(
               QStringLiteral(
                   "UPDATE INV_DetalleInventarioFisico SET DIF_ExiTeorica = COALESCE((SELECT K.KAR_Existencia "
                   "FROM INV_Kardex K INNER JOIN INV_CuerpoInventarioFisico H ON H.EMP_Clave = "
                   "INV_DetalleInventarioFisico.EMP_Clave AND H.CIF_ForClave = INV_DetalleInventarioFisico.CIF_ForClave "
                   "AND H.CIF_Folio = INV_DetalleInventarioFisico.CIF_Folio WHERE K.EMP_Clave = H.EMP_Clave "
                   "AND K.PRD_Codigo = INV_DetalleInventarioFisico.PRD_Codigo AND K.ALM_Clave = H.ALM_Clave "
                   "AND K.KAR_Fecha <= H.CIF_Fecha ORDER BY K.KAR_Consecutivo DESC LIMIT 1), 0) "
                   "WHERE EMP_Clave = ? AND EXISTS (SELECT 1 FROM INV_CuerpoInventarioFisico H "
                   "WHERE H.EMP_Clave = INV_DetalleInventarioFisico.EMP_Clave "
                   "AND H.CIF_ForClave = INV_DetalleInventarioFisico.CIF_ForClave "
                   "AND H.CIF_Folio = INV_DetalleInventarioFisico.CIF_Folio AND ") +
                   kConteoCapturado + QLatin1Char(')'),
               {empresa}) >= 0;
}

std::optional<QDate> FechaCaptura(sql::Conexion& con, int empresa, int almacen)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT MAX(H.CIF_Fecha) FROM INV_CuerpoInventarioFisico H "
                                               "WHERE H.EMP_Clave = ? AND (H.ALM_Clave = ? OR ? = 0) AND ") +
                                    kConteoCapturado,
                                {empresa, almacen, almacen});
    if (!rs) return std::nullopt;
    return rs->EOF_() ? QDate() : NuloAFecha(rs->Campo(0));
}

CondicionSQL ExistenciasAFechaCaptura(int empresa, int almacen, const QDate& fecha)
{
    const CondicionSQL filtro = almacen > 0 ? CondicionSQL(QStringLiteral("EMP_Clave = ? AND ALM_Clave = ?"), {empresa, almacen})
                                            : CondicionSQL(QStringLiteral("EMP_Clave = ?"), {empresa});
    const CondicionSQL e = ExistenciaAFecha(fecha, filtro);
    return CondicionSQL(QStringLiteral("SELECT X.PRD_Codigo, X.ALM_Clave, X.Existencia AS EXI_ExistenciaActual FROM (") +
                            e.texto + QStringLiteral(") X WHERE ROUND(X.Existencia, 4) <> 0"),
                        e.valores);
}

CondicionSQL ListadoInventarioFisico(int empresa, int listado, int orden, int almacen)
{
    // The unit cost: the first count line's, else the warehouse's kardex cost at the date.
    const QString costo = QStringLiteral(
        "COALESCE((SELECT D.DIF_Costo FROM INV_DetalleInventarioFisico D WHERE D.EMP_Clave = W.EMP_Clave "
        "AND D.CIF_ForClave = W.CIF_ForClave AND D.CIF_Folio = W.CIF_Folio AND D.PRD_Codigo = W.PRD_Codigo "
        "ORDER BY D.DIF_Consecutivo LIMIT 1), (SELECT K.KAR_Costo FROM INV_Kardex K WHERE K.EMP_Clave = W.EMP_Clave "
        "AND K.PRD_Codigo = W.PRD_Codigo AND K.ALM_Clave = W.ALM_Clave AND K.KAR_Fecha <= W.INF_Fecha "
        "ORDER BY K.KAR_Consecutivo DESC LIMIT 1))");
    const bool noCapturados = listado == 1;
    return CondicionSQL(
        QStringLiteral("SELECT W.PRD_Codigo, P.PRD_Descripcion, COALESCE(P.LIN_Clave, 0) AS LIN_Clave, "
                       "COALESCE(P.SLI_Clave, 0) AS SLI_Clave, ") +
            (noCapturados ? QStringLiteral("0 AS INF_ExiTeorica, W.INF_ExiTeorica AS INF_ExiFisica, ")
                          : QStringLiteral("W.INF_ExiTeorica, W.INF_ExiFisica, ")) +
            costo +
            QStringLiteral(" AS DIF_Costo FROM INV_InventarioFisico W LEFT JOIN GEN_Producto P ON P.PRD_Codigo = "
                           "W.PRD_Codigo WHERE W.EMP_Clave = ? AND W.ALM_Clave = ?") +
            (noCapturados ? QStringLiteral(" AND W.CIF_Folio IS NULL") : QString()) +
            QStringLiteral(" ORDER BY 3, 4, ") + (orden == 1 ? QStringLiteral("W.PRD_Codigo") : QStringLiteral("P.PRD_Descripcion, W.PRD_Codigo")),
        {empresa, almacen});
}

std::optional<std::vector<RenglonDiferencia>> LeeListado(sql::Conexion& con, int empresa, int listado, int orden,
                                                         int almacen)
{
    const CondicionSQL c = ListadoInventarioFisico(empresa, listado, orden, almacen);
    const auto rs = con.Ejecuta(c.texto, c.valores);
    if (!rs) return std::nullopt;
    std::vector<RenglonDiferencia> r;
    for (; !rs->EOF_(); rs->MoveNext()) {
        RenglonDiferencia f;
        f.codigo = NuloATexto(rs->Campo(QStringLiteral("PRD_Codigo"))).trimmed();
        f.descripcion = NuloATexto(rs->Campo(QStringLiteral("PRD_Descripcion"))).trimmed();
        f.linea = NuloALargo(rs->Campo(QStringLiteral("LIN_Clave")));
        f.sublinea = NuloALargo(rs->Campo(QStringLiteral("SLI_Clave")));
        f.teorica = LeeMoneda(rs->Campo(QStringLiteral("INF_ExiTeorica")));
        f.fisica = LeeMoneda(rs->Campo(QStringLiteral("INF_ExiFisica")));
        const QVariant costo = rs->Campo(QStringLiteral("DIF_Costo"));
        if (!costo.isNull()) f.costo = LeeMoneda(costo);
        r.push_back(std::move(f));
    }
    return r;
}

namespace {

bool Diferencias(sql::Conexion& con, int empresa, int almacen, OpcionDiferencias opcion, const QDateTime& momento,
                 ResultadoDiferencias& r)
{
    const auto fecha = FechaCaptura(con, empresa, almacen);
    if (!fecha) return false;
    if (fecha->isValid()) r.fechaReporte = *fecha;
    if (con.EjecutaCambio(QStringLiteral("DELETE FROM INV_InventarioFisico WHERE EMP_Clave = ? AND ALM_Clave = ?"),
                          {empresa, almacen}) < 0 ||
        !ActualizaExiTeorica(con, empresa))
        return false;
    // One row per product: the counts of every line summed; date, document and theoretical
    // existence of its first line.
    if (con.EjecutaCambio(
            QStringLiteral("INSERT INTO INV_InventarioFisico (EMP_Clave, INF_Fecha, ALM_Clave, PRD_Codigo, CIF_ForClave, "
                           "CIF_Folio, INF_ExiTeorica, INF_ExiFisica) SELECT EMP_Clave, CIF_Fecha, ALM_Clave, PRD_Codigo, "
                           "CIF_ForClave, CIF_Folio, DIF_ExiTeorica, ROUND(Fisica, 4) FROM (SELECT H.EMP_Clave, H.CIF_Fecha, "
                           "H.ALM_Clave, D.PRD_Codigo, H.CIF_ForClave, H.CIF_Folio, D.DIF_ExiTeorica, "
                           "SUM(COALESCE(D.DIF_ExiFisica, 0)) OVER (PARTITION BY D.PRD_Codigo) AS Fisica, "
                           "ROW_NUMBER() OVER (PARTITION BY D.PRD_Codigo ORDER BY H.CIF_Fecha, H.CIF_Folio, "
                           "D.DIF_Consecutivo) AS Orden ") +
                kLineasCapturadas + kConteoCapturado + QStringLiteral(") L WHERE Orden = 1"),
            {empresa, almacen}) < 0)
        return false;
    if (opcion != OpcionDiferencias::SoloCapturado) {
        const CondicionSQL e = ExistenciasAFechaCaptura(empresa, almacen, r.fechaReporte);
        if (con.EjecutaCambio(QStringLiteral("INSERT INTO INV_InventarioFisico (EMP_Clave, INF_Fecha, ALM_Clave, "
                                             "PRD_Codigo, INF_ExiTeorica, INF_ExiFisica) SELECT ?, ?, E.ALM_Clave, "
                                             "E.PRD_Codigo, E.EXI_ExistenciaActual, 0 FROM (") +
                                  e.texto +
                                  QStringLiteral(") E WHERE NOT EXISTS (SELECT 1 FROM INV_InventarioFisico W "
                                                 "WHERE W.EMP_Clave = ? AND W.ALM_Clave = E.ALM_Clave "
                                                 "AND W.PRD_Codigo = E.PRD_Codigo)"),
                              QVariantList{empresa, r.fechaReporte} + e.valores + QVariantList{empresa}) < 0)
            return false;
    }
    if (con.EjecutaCambio(QStringLiteral("UPDATE INV_CuerpoInventarioFisico SET CIF_FechaProcesada = ? WHERE "
                                         "EMP_Clave = ? AND ALM_Clave = ? AND COALESCE(TRIM(CIF_Estatus), '') = ''"),
                          {momento, empresa, almacen}) < 0)
        return false;
    const auto n = con.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM INV_InventarioFisico WHERE EMP_Clave = ? AND ALM_Clave = ?"),
                               {empresa, almacen});
    if (!n) return false;
    r.renglones = n->EOF_() ? 0 : NuloALargo(n->Campo(0));
    return true;
}

}  // namespace

ResultadoDiferencias ProcesaDiferencias(sql::Conexion& con, int empresa, int almacen, OpcionDiferencias opcion,
                                        const QDateTime& momento)
{
    ResultadoDiferencias r;
    r.fechaReporte = momento.date();
    if (almacen <= 0) return r;
    sql::Transaccion t(con);
    if (!t || !Diferencias(con, empresa, almacen, opcion, momento, r)) return r;
    r.ok = t.Confirma();
    return r;
}

void RegistraProcedimientosInvFisico()
{
    // A stored procedure is called by name with its positional values only, as the database's
    // own are: each call is where its work starts, and it works for the session's company.
    sql::RegistraProcedimiento(QStringLiteral("INV_ActualizaExiTeorica"), [](sql::LlamadaProcedimiento& p) {
        const ContextoSesion ctx;
        return ActualizaExiTeorica(p.con, ctx.claveEmpresa);
    });
    sql::RegistraProcedimiento(QStringLiteral("INV_ObtenerExistenciaFechaCapturaDeInventario"),
                               [](sql::LlamadaProcedimiento& p) {
                                   const ContextoSesion ctx;
                                   const int almacen = NuloALargo(p.Arg(0));
                                   const auto fecha = FechaCaptura(p.con, ctx.claveEmpresa, almacen);
                                   if (!fecha) return false;
                                   const CondicionSQL c = ExistenciasAFechaCaptura(
                                       ctx.claveEmpresa, almacen, fecha->isValid() ? *fecha : QDate::currentDate());
                                   auto rs = p.Ejecuta(c.texto, c.valores);
                                   if (!rs) return false;
                                   p.Devuelve(std::move(rs));
                                   return true;
                               });
    sql::RegistraProcedimiento(QStringLiteral("INV_ObtenerListadoInventarioFisico"), [](sql::LlamadaProcedimiento& p) {
        const ContextoSesion ctx;
        const CondicionSQL c = ListadoInventarioFisico(ctx.claveEmpresa, NuloALargo(p.Arg(0)), NuloALargo(p.Arg(1)),
                                                       NuloALargo(p.Arg(2)));
        auto rs = p.Ejecuta(c.texto, c.valores);
        if (!rs) return false;
        p.Devuelve(std::move(rs));
        return true;
    });
}

}  // namespace provexa::conteo
