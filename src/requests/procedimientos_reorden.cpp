/*
 * Computes a reorder proposal per session and follows it through to generated requests and
 * received goods, as procedures registered by name. ProcesoGSR fills two work tables, one row per
 * product line and one per product, and the listing and ticking procedures work on the caller's
 * rows there. InsertaProdGeneradosGSR copies what a request took into the history, RemueveSR then
 * clears that part, and InsertaProdNoGeneradosGSR must record the leftovers before
 * EliminaTemporalesGSR drops them. Received quantities wait in PSR_RecibidoSR until
 * ActualizaProdSolicExC adds them to the history. A failed statement makes a procedure return
 * false.
 */
#include "requests/procedimientos_reorden.h"

#include <QDateTime>
#include <QUuid>

#include "core/sesion.h"
#include "core/valores.h"
#include "platform/sql/procedimientos.h"

namespace provexa::solicitudes {

namespace {

// A stocked active product (not a service) of the warehouse whose existence is at or below its
// reorder point: P the product, E its current balance row; values company and warehouse.
const QString kEnPuntoDeReorden = QStringLiteral(
    "E.EMP_Clave = ? AND E.EXI_AAAAMMProceso = 999999 AND E.ALM_Clave = ? "
    "AND P.PRD_Activo = 1 AND P.PRD_EsProducto = 1 AND P.PRD_Reorden >= 0.001 "
    "AND COALESCE(E.EXI_ExistenciaActual, 0) <= P.PRD_Reorden");
// ... and whose maximum is above its existence: something can be proposed.
const QString kConMaximo = QStringLiteral(" AND P.PRD_Maximo > COALESCE(E.EXI_ExistenciaActual, 0)");

}  // namespace

// Shares the reorder condition with ProcesoGSR but takes the products whose maximum leaves nothing
// to propose. With a reorder point of 10 and an existence of 4, a maximum of 4 is counted here,
// while a maximum of 20 is proposed there instead.
std::optional<long> ProductosReordenSinMaximo(sql::Conexion& con, int empresa, int32_t almacen)
{
    // The two values fill the placeholders inside kEnPuntoDeReorden, company first and warehouse
    // second; a placeholder added before that condition would shift them.
    const sql::RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT COUNT(*) FROM GEN_Producto P INNER JOIN INV_Existencias E ON E.PRD_Codigo = P.PRD_Codigo "
                       "WHERE ") +
            kEnPuntoDeReorden + QStringLiteral(" AND NOT (COALESCE(P.PRD_Maximo, 0) > COALESCE(E.EXI_ExistenciaActual, 0))"),
        {empresa, almacen});
    // Nothing means the count is unknown, which a caller must keep apart from 0, no such product.
    if (!rs) return std::nullopt;
    return rs->EOF_() ? 0 : long(NuloALargo(rs->Campo(0)));
}

// Work rows are found again only through this key, so it must give the same text for the whole
// life of a connection. The static is built once, on the first call, and shared by the connections
// of the process.
QString ClaveSesionReorden(const sql::Conexion& con)
{
    // One key per process, and within it one per connection object: the connection's name
    // stays when it reconnects.
    static const QString proceso = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return proceso + QLatin1Char('/') + con.db().connectionName();
}

}  // namespace provexa::solicitudes

namespace provexa {

using sql::LlamadaProcedimiento;
using sql::RecordsetRef;

namespace {

// Proposals older than this belong to sessions that ended without dropping them.
constexpr int kDiasPropuestaAbandonada = 7;

// Arguments may come as text or as numbers. Text is trimmed before it is converted, so " 12 "
// reads as 12.
int32_t Largo(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) return TextoALargo(v.toString().trimmed());
    return NuloALargo(v);
}

// The counterpart of Largo for quantities, which may have decimals.
double Numero(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) return Val(v.toString().trimmed());
    return NuloADoble(v);
}

// The current local time in whole seconds: 10:15:42.873 becomes 10:15:42.
QDateTime Ahora()
{
    // The clock is read once, so the date and the time belong to the same instant even around
    // midnight.
    const QDateTime t = QDateTime::currentDateTime();
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

QString Sesion(const LlamadaProcedimiento& p) { return solicitudes::ClaveSesionReorden(p.con); }

// Replaces the session's proposal in three steps: delete the old rows, insert one pre-request per
// product line, then insert the products by joining them to those pre-requests. The last step
// depends on the second, because the automatic number of each product comes from the row of its
// line.
bool ProcesoGSR(LlamadaProcedimiento& p)
{
    const int32_t almacen = Largo(p.Arg(0));
    // The company whose balances are read: the caller's (its work's context).
    const int empresa = int(Largo(p.Arg(1)));
    const QString sesion = Sesion(p);
    const QDateTime ahora = Ahora();
    // The limit for other sessions' leftovers: a run on the 20th at 10:00 drops rows dated before
    // the 13th at 10:00.
    const QDateTime vencida = ahora.addDays(-kDiasPropuestaAbandonada);
    // Received lines still waiting in PSR_RecibidoSR for this session are dropped too, so a
    // proposal must not be computed between InsertaProdSR and ActualizaProdSolicExC.
    for (const char* tabla : {"PSR_PreSolicitudProd", "PSR_PreSolicitud", "PSR_RecibidoSR"}) {
        const QString t = QString::fromLatin1(tabla);
        // A table name cannot be a bound value, so it is put into the text from the fixed list
        // above. The OR removes the session's own rows whatever their age and the expired rows of
        // any session.
        if (p.con.EjecutaCambio(QStringLiteral("DELETE FROM %1 WHERE PSR_Sesion = ? OR PSR_Fecha < ?").arg(t),
                                {sesion, vencida}) < 0)
            return false;
    }
    // The products that qualify, as one condition over the product (P) and its balance (E).
    const QString califica =
        QStringLiteral("FROM GEN_Producto P INNER JOIN INV_Existencias E ON E.PRD_Codigo = P.PRD_Codigo WHERE ") +
        solicitudes::kEnPuntoDeReorden + solicitudes::kConMaximo;
    // In the order of the placeholders of kEnPuntoDeReorden; the same pair serves the query of
    // lines, and the final insert puts the session before it.
    const QVariantList valores{empresa, almacen};
    // DISTINCT gives one row per line however many of its products qualify, and the order by key
    // decides the numbers given in the loop.
    const RecordsetRef lineas = p.Ejecuta(QStringLiteral("SELECT DISTINCT P.LIN_Clave ") + califica +
                                              QStringLiteral(" ORDER BY P.LIN_Clave"),
                                          valores);
    if (!lineas) return false;
    const RecordsetRef alm = p.Ejecuta(QStringLiteral("SELECT ALM_Nombre FROM INV_Almacen WHERE ALM_Clave = ?"), {almacen});
    if (!alm) return false;
    // A warehouse with no row leaves the text empty and the proposal goes on; a longer name is cut
    // to 50 characters.
    const QString paraUsoEn = alm->EOF_() ? QString() : NuloATexto(alm->Campo(0)).trimmed().left(50);
    int32_t numero = 0;
    for (; !lineas->EOF_(); lineas->MoveNext()) {
        const int32_t linea = NuloALargo(lineas->Campo(0));
        const RecordsetRef nombre =
            p.Ejecuta(QStringLiteral("SELECT LIN_Descripcion FROM GEN_Linea WHERE LIN_Clave = ?"), {linea});
        if (!nombre) return false;
        // A line missing from its catalogue is shown by its key, so its products are still
        // proposed under a readable heading.
        const QString textoLinea =
            nombre->EOF_() ? QString::number(linea) : NuloATexto(nombre->Campo(0)).trimmed().left(50);
        // The number is raised before it is used, so the first line gets 1. Exactly one row must
        // go in; any other answer ends the procedure as failed. The literal 1 is the initial tick.
        if (p.con.EjecutaCambio(QStringLiteral("INSERT INTO PSR_PreSolicitud (PSR_Sesion, PSR_SolAuto, ALM_Clave, "
                                               "LIN_Clave, PSR_ParaUsoEn, PSR_Linea, PSR_Generar, PSR_Fecha) "
                                               "VALUES (?, ?, ?, ?, ?, ?, 1, ?)"),
                                {sesion, ++numero, almacen, linea, paraUsoEn, textoLinea, ahora}) != 1)
            return false;
    }
    // No line qualified, so there is no product to insert; an empty proposal is a success.
    if (numero == 0) return true;
    // Each product joins the pre-request of its line, and the quantity is maximum less existence
    // to four decimals: maximum 100 with existence 12.5 proposes 87.5, and with no existence
    // recorded it proposes 100. The date is copied from the pre-request, so both rows expire
    // together. The session is bound first because its placeholder precedes the shared condition.
    return p.con.EjecutaCambio(
               QStringLiteral("INSERT INTO PSR_PreSolicitudProd (PSR_Sesion, PRD_Codigo, PSR_SolAuto, PSR_Existencia, "
                              "PSR_Cantidad, PSR_Generar, PSR_Generado, PSR_Fecha) "
                              "SELECT S.PSR_Sesion, P.PRD_Codigo, S.PSR_SolAuto, COALESCE(E.EXI_ExistenciaActual, 0), "
                              "ROUND(P.PRD_Maximo - COALESCE(E.EXI_ExistenciaActual, 0), 4), 1, 0, S.PSR_Fecha "
                              "FROM GEN_Producto P INNER JOIN INV_Existencias E ON E.PRD_Codigo = P.PRD_Codigo "
                              "INNER JOIN PSR_PreSolicitud S ON S.LIN_Clave = P.LIN_Clave "
                              "WHERE S.PSR_Sesion = ? AND ") +
                   solicitudes::kEnPuntoDeReorden + solicitudes::kConMaximo,
               {sesion, empresa, almacen}) >= 0;
}

// The aliases are the column names the caller receives, so renaming one changes the result it
// reads.
bool ObtenerListaPreSolicitudes(LlamadaProcedimiento& p)
{
    const RecordsetRef rs = p.Ejecuta(QStringLiteral("SELECT PSR_SolAuto AS SolAuto, PSR_ParaUsoEn AS ParaUsoEn, "
                                                     "PSR_Linea AS Linea, PSR_Generar AS Generar FROM PSR_PreSolicitud "
                                                     "WHERE PSR_Sesion = ? ORDER BY PSR_SolAuto"),
                                      {Sesion(p)});
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

// Answers one of two shapes for the same pre-request, and both leave out products already marked
// as generated.
bool ObtenerListaProductos(LlamadaProcedimiento& p)
{
    const QVariantList valores{Sesion(p), Largo(p.Arg(0))};
    RecordsetRef rs;
    // The short form takes only ticked products and joins the pre-request for its warehouse. Any
    // second argument other than 1 gives the display form, which keeps unticked products so they
    // can be ticked again, and uses a LEFT JOIN so that a product without a known purchase unit is
    // still listed.
    if (Largo(p.Arg(1)) == 1)
        rs = p.Ejecuta(QStringLiteral("SELECT S.ALM_Clave, W.PRD_Codigo, W.PSR_Cantidad AS PRD_Cantidad "
                                      "FROM PSR_PreSolicitudProd W INNER JOIN PSR_PreSolicitud S "
                                      "ON S.PSR_Sesion = W.PSR_Sesion AND S.PSR_SolAuto = W.PSR_SolAuto "
                                      "WHERE W.PSR_Sesion = ? AND W.PSR_SolAuto = ? AND W.PSR_Generado = 0 "
                                      "AND W.PSR_Generar = 1 ORDER BY W.PRD_Codigo"),
                       valores);
    else
        rs = p.Ejecuta(QStringLiteral("SELECT W.PRD_Codigo AS CODIGO, P.PRD_Descripcion AS DESCRIPCION, "
                                      "U.UNI_Descripcion AS Unidad, W.PSR_Cantidad AS CANTIDAD, P.PRD_Reorden AS Reorden, "
                                      "P.PRD_Minimo AS Minimo, P.PRD_Maximo AS Maximo, W.PSR_Generar AS Generar, "
                                      "W.PSR_Existencia AS Existencia FROM PSR_PreSolicitudProd W "
                                      "INNER JOIN GEN_Producto P ON P.PRD_Codigo = W.PRD_Codigo "
                                      "LEFT JOIN GEN_Unidad U ON U.UNI_Clave = P.PRD_UnidadCompra "
                                      "WHERE W.PSR_Sesion = ? AND W.PSR_SolAuto = ? AND W.PSR_Generado = 0 "
                                      "ORDER BY W.PRD_Codigo"),
                       valores);
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

// Any flag other than 0 is stored as 1. The product is looked for by code in the whole proposal of
// the session, with no pre-request number. A code that is not in the proposal changes no row and
// still counts as success.
bool GenerarProd(LlamadaProcedimiento& p)
{
    return p.con.EjecutaCambio(QStringLiteral("UPDATE PSR_PreSolicitudProd SET PSR_Generar = ? "
                                              "WHERE PSR_Sesion = ? AND PRD_Codigo = ?"),
                               {Largo(p.Arg(1)) != 0 ? 1 : 0, Sesion(p), NuloATexto(p.Arg(0)).trimmed()}) >= 0;
}

// Runs once the request is stored, since it reads the request's own lines. It records each product
// taken, marks it as generated in the proposal, and finally writes or updates the summary row of
// the request. Warehouse and texts come from the pre-request.
bool InsertaProdGeneradosGSR(LlamadaProcedimiento& p)
{
    const QString sesion = Sesion(p);
    const int32_t numero = Largo(p.Arg(0));
    const int32_t folio = Largo(p.Arg(1));
    const RecordsetRef pre = p.Ejecuta(QStringLiteral("SELECT ALM_Clave, PSR_ParaUsoEn, PSR_Linea FROM PSR_PreSolicitud "
                                                      "WHERE PSR_Sesion = ? AND PSR_SolAuto = ?"),
                                       {sesion, numero});
    if (!pre) return false;
    // Without the pre-request there is nothing to record, and that is no failure.
    if (pre->EOF_()) return true;
    // The warehouse the proposal was computed for.
    const int32_t almacen = NuloALargo(pre->Campo(0));
    QString generadaEn = NuloATexto(pre->Campo(1)).trimmed();
    const QString linea = NuloATexto(pre->Campo(2)).trimmed();
    // The separator appears only between two texts: "Central" and "Papel" give "Central - Papel",
    // while an empty name gives just "Papel".
    if (!linea.isEmpty()) generadaEn += (generadaEn.isEmpty() ? QString() : QStringLiteral(" - ")) + linea;
    const QDateTime ahora = Ahora();
    // What the stored request holds of the pre-request, with the request's quantities.
    const RecordsetRef tomados = p.Ejecuta(
        QStringLiteral("SELECT W.PRD_Codigo, SUM(D.SMSD_Cantidad) AS Cantidad FROM PSR_PreSolicitudProd W "
                       "INNER JOIN COM_SolicMaterialD D ON D.PRD_Codigo = W.PRD_Codigo "
                       "WHERE D.SMSC_Consecutivo = ? AND W.PSR_Sesion = ? AND W.PSR_SolAuto = ? AND W.PSR_Generado = 0 "
                       "GROUP BY W.PRD_Codigo ORDER BY W.PRD_Codigo"),
        {folio, sesion, numero});
    if (!tomados) return false;
    // The query above adds up the lines of a product, so a request with lines of 3 and 2 for one
    // code gives a single row of 5. Products already marked as generated are not in it, which
    // keeps a repeated call from taking them again.
    for (; !tomados->EOF_(); tomados->MoveNext()) {
        const QString codigo = NuloATexto(tomados->Campo(0));
        // The history holds one row per warehouse, request and product; this look-up keeps a
        // second one from being inserted.
        const RecordsetRef hay = p.Ejecuta(QStringLiteral("SELECT PRD_Codigo FROM PSR_ProductoGenerado "
                                                          "WHERE ALM_Clave = ? AND SMSC_Consecutivo = ? AND PRD_Codigo = ?"),
                                           {almacen, folio, codigo});
        if (!hay) return false;
        // The received quantity starts at 0 and grows in ActualizaProdSolicExC.
        if (hay->EOF_() &&
            p.con.EjecutaCambio(QStringLiteral("INSERT INTO PSR_ProductoGenerado (ALM_Clave, SMSC_Consecutivo, PRD_Codigo, "
                                               "PSR_Cantidad, PSR_CantidadRecibida, PSR_Fecha) VALUES (?, ?, ?, ?, 0, ?)"),
                                {almacen, folio, codigo, NuloADoble(tomados->Campo(1)), ahora}) != 1)
            return false;
        // Marked also when the history row was already there, because RemueveSR deletes by this
        // mark and InsertaProdNoGeneradosGSR would otherwise record the product as discarded.
        if (p.con.EjecutaCambio(QStringLiteral("UPDATE PSR_PreSolicitudProd SET PSR_Generado = 1 "
                                               "WHERE PSR_Sesion = ? AND PRD_Codigo = ?"),
                                {sesion, codigo}) < 0)
            return false;
    }
    // Counted in the history and not in the loop, so products recorded by an earlier call count
    // too: 3 from one pre-request and 2 from another in the same request give 5.
    const RecordsetRef cuenta = p.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM PSR_ProductoGenerado "
                                                         "WHERE ALM_Clave = ? AND SMSC_Consecutivo = ?"),
                                          {almacen, folio});
    if (!cuenta) return false;
    const int32_t productos = NuloALargo(cuenta->Campo(0));
    if (productos == 0) return true;
    // Update first, insert only when no row changed: a request keeps one summary row, and later
    // calls change just its count.
    const int cambiadas = p.con.EjecutaCambio(QStringLiteral("UPDATE PSR_SolicitudGenerada SET PSR_Productos = ? "
                                                             "WHERE ALM_Clave = ? AND SMSC_Consecutivo = ?"),
                                              {productos, almacen, folio});
    if (cambiadas < 0) return false;
    if (cambiadas > 0) return true;
    // The creation date is read from the stored request, so the folio is bound twice, as a value
    // and as the condition. The text is cut here because two names of 50 characters and the
    // separator can reach 103.
    return p.con.EjecutaCambio(
               QStringLiteral("INSERT INTO PSR_SolicitudGenerada (ALM_Clave, SMSC_Consecutivo, PSR_Creado, PSR_GeneradaEn, "
                              "PSR_Productos, PSR_Fecha) SELECT ?, ?, S.SMSC_FechaSolMA, ?, ?, ? "
                              "FROM COM_SolicMaterialC S WHERE S.SMSC_Consecutivo = ?"),
               {almacen, folio, generadaEn.left(60), productos, ahora, folio}) >= 0;
}

// Must follow InsertaProdGeneradosGSR, whose marks decide what is deleted. What is left includes
// unticked products.
bool RemueveSR(LlamadaProcedimiento& p)
{
    const QString sesion = Sesion(p);
    const int32_t numero = Largo(p.Arg(0));
    if (p.con.EjecutaCambio(QStringLiteral("DELETE FROM PSR_PreSolicitudProd WHERE PSR_Sesion = ? AND PSR_SolAuto = ? "
                                           "AND PSR_Generado = 1"),
                            {sesion, numero}) < 0)
        return false;
    const RecordsetRef resto = p.Ejecuta(QStringLiteral("SELECT PRD_Codigo, PSR_Cantidad FROM PSR_PreSolicitudProd "
                                                        "WHERE PSR_Sesion = ? AND PSR_SolAuto = ? ORDER BY PRD_Codigo"),
                                         {sesion, numero});
    if (!resto) return false;
    // The pre-request goes only when no product is left. While one remains its row must stay,
    // because InsertaProdNoGeneradosGSR and the short list join to it for the warehouse.
    if (resto->Vacio() && p.con.EjecutaCambio(QStringLiteral("DELETE FROM PSR_PreSolicitud WHERE PSR_Sesion = ? "
                                                             "AND PSR_SolAuto = ?"),
                                              {sesion, numero}) < 0)
        return false;
    p.Devuelve(resto);
    return true;
}

// Takes every product of the session still unmarked, ticked or not. It reads both work tables, so
// it has to run before they are emptied, and once per proposal: a second call would insert the
// same products again.
bool InsertaProdNoGeneradosGSR(LlamadaProcedimiento& p)
{
    return p.con.EjecutaCambio(QStringLiteral("INSERT INTO PSR_ProductoDescartado (ALM_Clave, PRD_Codigo, PSR_Cantidad, "
                                              "PSR_Fecha) SELECT S.ALM_Clave, W.PRD_Codigo, W.PSR_Cantidad, ? "
                                              "FROM PSR_PreSolicitudProd W INNER JOIN PSR_PreSolicitud S "
                                              "ON S.PSR_Sesion = W.PSR_Sesion AND S.PSR_SolAuto = W.PSR_SolAuto "
                                              "WHERE W.PSR_Sesion = ? AND W.PSR_Generado = 0"),
                               {Ahora(), Sesion(p)}) >= 0;
}

// Leaves PSR_RecibidoSR alone, since received lines belong to an order and not to the proposal.
bool EliminaTemporalesGSR(LlamadaProcedimiento& p)
{
    const QString sesion = Sesion(p);
    for (const char* tabla : {"PSR_PreSolicitudProd", "PSR_PreSolicitud"})
        if (p.con.EjecutaCambio(QStringLiteral("DELETE FROM %1 WHERE PSR_Sesion = ?").arg(QString::fromLatin1(tabla)),
                                {sesion}) < 0)
            return false;
    return true;
}

// Runs a history query that has exactly one placeholder, the warehouse, and hands its rows to the
// caller.
bool Reporte(LlamadaProcedimiento& p, const QString& sql)
{
    const RecordsetRef rs = p.Ejecuta(sql, {Largo(p.Arg(0))});
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

bool ReporteSR(LlamadaProcedimiento& p)
{
    return Reporte(p, QStringLiteral("SELECT SMSC_Consecutivo AS Consecutivo, PSR_Creado AS Creado, "
                                     "PSR_GeneradaEn AS GeneradaEn, PSR_Productos AS Productos, PSR_Fecha AS Fecha "
                                     "FROM PSR_SolicitudGenerada WHERE ALM_Clave = ? ORDER BY SMSC_Consecutivo"));
}

// The LEFT JOIN keeps the history of a product that is no longer in the catalogue; its description
// is then null.
bool ReporteProdSR(LlamadaProcedimiento& p)
{
    return Reporte(p, QStringLiteral("SELECT G.PRD_Codigo AS Codigo, P.PRD_Descripcion AS Descripcion, "
                                     "G.PSR_Cantidad AS Cantidad, G.SMSC_Consecutivo AS Solicitud, G.PSR_Fecha AS Fecha "
                                     "FROM PSR_ProductoGenerado G LEFT JOIN GEN_Producto P ON P.PRD_Codigo = G.PRD_Codigo "
                                     "WHERE G.ALM_Clave = ? ORDER BY G.SMSC_Consecutivo, G.PRD_Codigo"));
}

// PSR_Id settles the order of products with the same date, which is the usual case, as one call of
// InsertaProdNoGeneradosGSR gives them all one date.
bool ReporteProdDescartados(LlamadaProcedimiento& p)
{
    return Reporte(p, QStringLiteral("SELECT D.PRD_Codigo AS Codigo, P.PRD_Descripcion AS Descripcion, "
                                     "D.PSR_Cantidad AS Cantidad, D.PSR_Fecha AS Fecha "
                                     "FROM PSR_ProductoDescartado D LEFT JOIN GEN_Producto P ON P.PRD_Codigo = D.PRD_Codigo "
                                     "WHERE D.ALM_Clave = ? ORDER BY D.PSR_Fecha, D.PSR_Id"));
}

// Deletes by warehouse in the three history tables, for all sessions; proposals in progress are
// not touched.
bool LimpiarHistorialPSR(LlamadaProcedimiento& p)
{
    const int32_t almacen = Largo(p.Arg(0));
    for (const char* tabla : {"PSR_SolicitudGenerada", "PSR_ProductoGenerado", "PSR_ProductoDescartado"})
        if (p.con.EjecutaCambio(QStringLiteral("DELETE FROM %1 WHERE ALM_Clave = ?").arg(QString::fromLatin1(tabla)),
                                {almacen}) < 0)
            return false;
    return true;
}

// The condition above 0 makes a purchasing number of 0 answer no rows, so requests without a
// number are not mistaken for a match. If several requests share a number, the lowest folio comes
// first.
bool AlmacenSolicSR(LlamadaProcedimiento& p)
{
    const RecordsetRef rs = p.Ejecuta(QStringLiteral("SELECT ALM_Clave FROM COM_SolicMaterialC WHERE SMSC_ConsecCOM = ? "
                                                     "AND SMSC_ConsecCOM > 0 AND SMSC_GSR = 1 AND ALM_Clave IS NOT NULL "
                                                     "ORDER BY SMSC_Consecutivo"),
                                      {Largo(p.Arg(0))});
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

// Adds up the lines of one product within the session: 2.5 and then 1.25 leave one row of 3.75.
// The insert runs only when the update found no row.
bool InsertaProdSR(LlamadaProcedimiento& p)
{
    const QString sesion = Sesion(p);
    const QString codigo = NuloATexto(p.Arg(0)).trimmed();
    const double cantidad = Numero(p.Arg(1));
    const int cambiadas = p.con.EjecutaCambio(QStringLiteral("UPDATE PSR_RecibidoSR SET PSR_Cantidad = ROUND(PSR_Cantidad + ?, 4) "
                                                             "WHERE PSR_Sesion = ? AND PRD_Codigo = ?"),
                                              {cantidad, sesion, codigo});
    if (cambiadas < 0) return false;
    if (cambiadas > 0) return true;
    return p.con.EjecutaCambio(QStringLiteral("INSERT INTO PSR_RecibidoSR (PSR_Sesion, PRD_Codigo, PSR_Cantidad, PSR_Fecha) "
                                              "VALUES (?, ?, ?, ?)"),
                               {sesion, codigo, cantidad, Ahora()}) == 1;
}

// Applies each waiting quantity to one history request per product, then forgets the waiting rows.
// The deletion comes last because the loop needs them, and a failed update returns before it.
bool ActualizaProdSolicExC(LlamadaProcedimiento& p)
{
    const QString sesion = Sesion(p);
    const int32_t orden = Largo(p.Arg(0));
    const RecordsetRef recibidos =
        p.Ejecuta(QStringLiteral("SELECT PRD_Codigo, PSR_Cantidad FROM PSR_RecibidoSR WHERE PSR_Sesion = ?"), {sesion});
    if (!recibidos) return false;
    // The reorder requests behind the order: the one it names, the ones of its purchasing
    // number, the ones that record it as their order.
    for (; !recibidos->EOF_(); recibidos->MoveNext()) {
        const QString codigo = NuloATexto(recibidos->Campo(0));
        // The code is bound twice, for the row to change and for the inner search, and the order
        // three times, once per way of reaching a request. MIN keeps a quantity from being added
        // to several requests: with folios 40 and 45 both holding the product, 40 receives it. No
        // matching request changes nothing and is accepted, since an order may hold products that
        // no proposal generated.
        if (p.con.EjecutaCambio(
                QStringLiteral("UPDATE PSR_ProductoGenerado SET PSR_CantidadRecibida = ROUND(PSR_CantidadRecibida + ?, 4) "
                               "WHERE PRD_Codigo = ? AND SMSC_Consecutivo = (SELECT MIN(G.SMSC_Consecutivo) "
                               "FROM PSR_ProductoGenerado G INNER JOIN COM_SolicMaterialC S "
                               "ON S.SMSC_Consecutivo = G.SMSC_Consecutivo WHERE G.PRD_Codigo = ? AND S.SMSC_GSR = 1 "
                               "AND (S.SMSC_FolioORC = ? OR S.SMSC_Consecutivo IN (SELECT O.SMSC_Consecutivo "
                               "FROM COM_OrdenCOMPRA O WHERE O.SMSC_FolioORC = ?) OR S.SMSC_ConsecCOM IN "
                               "(SELECT O.SMSC_ConsecCOM FROM COM_OrdenCOMPRA O WHERE O.SMSC_FolioORC = ? "
                               "AND O.SMSC_ConsecCOM > 0)))"),
                {NuloADoble(recibidos->Campo(1)), codigo, codigo, orden, orden, orden}) < 0)
            return false;
    }
    return p.con.EjecutaCambio(QStringLiteral("DELETE FROM PSR_RecibidoSR WHERE PSR_Sesion = ?"), {sesion}) >= 0;
}

}  // namespace

// Has to run before any of these procedures is called by name.
void RegistraProcedimientosReorden()
{
    // The names are the ones callers use and differ in places from the functions, as in
    // PSR_ActualizaProdSolic_ExC; renaming a function is harmless, changing a text is not.
    const std::pair<const char*, sql::Procedimiento> procedimientos[] = {
        {"PSR_ProcesoGSR", ProcesoGSR},
        {"PSR_ObtenerListaPreSolicitudes", ObtenerListaPreSolicitudes},
        {"PSR_ObtenerListaProductos_PreSolicitud", ObtenerListaProductos},
        {"PSR_GenerarProd", GenerarProd},
        {"PSR_InsertaProdGeneradosGSR", InsertaProdGeneradosGSR},
        {"PSR_RemueveSR", RemueveSR},
        {"PSR_InsertaProdNoGeneradosGSR", InsertaProdNoGeneradosGSR},
        {"PSR_EliminaTemporalesGSR", EliminaTemporalesGSR},
        {"PSR_ReporteSR", ReporteSR},
        {"PSR_ReporteProdSR", ReporteProdSR},
        {"PSR_ReporteProdDescartados", ReporteProdDescartados},
        {"PSR_LimpiarHistorialPSR", LimpiarHistorialPSR},
        {"PSR_AlmacenSolicSR", AlmacenSolicSR},
        {"PSR_InsertaProdSR", InsertaProdSR},
        {"PSR_ActualizaProdSolic_ExC", ActualizaProdSolicExC},
    };
    for (const auto& [nombre, p] : procedimientos) sql::RegistraProcedimiento(QString::fromLatin1(nombre), p);
}

}  // namespace provexa
