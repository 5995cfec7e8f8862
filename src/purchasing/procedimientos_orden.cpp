#include "purchasing/procedimientos_orden.h"

#include <QDateTime>

#include "core/moneda_bd.h"
#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "platform/sql/procedimientos.h"
#include "purchasing/reportes_proveedores.h"
#include "purchasing/totales_orden.h"

namespace provexa {
namespace {

int32_t EnteroOrden(const QVariant& v) { return int32_t(RedondeoPar(Val(TextoValor(v)))); }

bool ValidaProductoNoIncluidoEnOC(sql::LlamadaProcedimiento& p)
{
    const int32_t consec = EnteroOrden(p.Arg(0)), grupo = EnteroOrden(p.Arg(1)), numero = EnteroOrden(p.Arg(2));
    const QString codigo = sql::ClaveBD(NuloATexto(p.Arg(3)).trimmed());
    const Moneda cantidad = LeeMoneda(p.Arg(4));
    int32_t solicitud = consec;
    if (grupo > 0) {
        const auto cot = p.Ejecuta(QStringLiteral("SELECT SMSC_Consecutivo FROM COM_SolicCOTC WHERE SMSC_ConsecCOM = ? "
                                                  "AND SCOC_Grupo = ? AND SCOC_Numero = ?"),
                                   {consec, grupo, numero});
        if (!cot) return false;
        solicitud = cot->EOF_() ? 0 : NuloALargo(cot->Campo(0));
    }
    const auto rs = p.Ejecuta(
        QStringLiteral("SELECT (SELECT COALESCE(SUM(D.ORDC_Cantidad), 0) FROM COM_OrdenCOMPRAD D "
                       "INNER JOIN COM_OrdenCOMPRA C ON C.SMSC_FolioORC = D.SMSC_FolioORC "
                       "WHERE C.SMSC_Consecutivo = ? AND D.PRD_Codigo = ? AND COALESCE(C.ORDC_EstatusC, '') <> 'C') AS Pedida, "
                       "(SELECT COALESCE(SUM(SMSD_Cantidad), 0) FROM COM_SolicMaterialD "
                       "WHERE SMSC_Consecutivo = ? AND PRD_Codigo = ?) AS Solicitada"),
        {solicitud, codigo, solicitud, codigo});
    if (!rs) return false;
    const Moneda pedida = LeeMoneda(rs->Campo(0)), solicitada = LeeMoneda(rs->Campo(1));
    const Moneda exceso = compras::orden::ExcesoPedido(pedida, cantidad, solicitada);
    p.Devuelve(std::make_shared<sql::Recordset>(QStringList{QStringLiteral("CantidadExcedida")},
                                                std::vector<QVariantList>{{exceso.ADoble()}}));
    return true;
}

bool ObtenerClavePrgSPrg(sql::LlamadaProcedimiento& p)
{
    const auto sol = p.Ejecuta(QStringLiteral("SELECT SMSC_CentroCosto FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"),
                               {EnteroOrden(p.Arg(0))});
    if (!sol) return false;
    const QString clave = sol->EOF_() ? QString() : NuloATexto(sol->Campo(0)).mid(3, 2);
    const auto rs = p.Ejecuta(
        QStringLiteral("SELECT g.PRG_Clave AS PRG_Clave, COALESCE(s.SPRG_Clave, '') AS SPRG_Clave "
                       "FROM GEN_Programa g LEFT JOIN GEN_SubPrograma s ON s.PRG_Clave = g.PRG_Clave AND s.SPRG_Clave = ? "
                       "WHERE g.PRG_Clave = ?"),
        {sql::ClaveBD(clave), sql::ClaveBD(clave)});
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

bool ObtenerTextoFormaPagoOC(sql::LlamadaProcedimiento& p)
{
    const auto rs = p.Ejecuta(QStringLiteral("SELECT COALESCE(ORDC_FormaPago, '') AS R1, '' AS R2 FROM COM_OrdenCOMPRA "
                                             "WHERE SMSC_FolioORC = ?"),
                              {EnteroOrden(p.Arg(0))});
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

bool ActualizaFormaPago(sql::LlamadaProcedimiento& p)
{
    const int32_t folio = EnteroOrden(p.Arg(0));
    const auto orden = p.Ejecuta(QStringLiteral("SELECT ORDC_FechaELAB, SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero FROM "
                                                "COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"),
                                 {folio});
    if (!orden) return false;
    if (orden->EOF_()) return true;
    const QDate fecha = orden->Campo(0).toDateTime().date();
    const QVariantList llave{orden->Campo(1), orden->Campo(2), orden->Campo(3)};
    const auto terminos = p.Ejecuta(QStringLiteral("SELECT PAG_Consecutivo, COALESCE(PAG_DiasCredito, 0) FROM "
                                                   "COM_FormaPagoCotizacion WHERE SMSC_ConsecCOM = ? AND SCOC_Grupo = ? "
                                                   "AND SCOC_Numero = ?"),
                                    llave);
    if (!terminos) return false;
    // The terms' dates count their credit days from the order's date.
    for (; !terminos->EOF_(); terminos->MoveNext()) {
        QVariantList v{QDateTime(fecha.addDays(NuloALargo(terminos->Campo(1))), QTime())};
        v << llave << terminos->Campo(0);
        if (!p.Ejecuta(QStringLiteral("UPDATE COM_FormaPagoCotizacion SET PAG_FechaEstimada = ? WHERE SMSC_ConsecCOM = ? "
                                      "AND SCOC_Grupo = ? AND SCOC_Numero = ? AND PAG_Consecutivo = ?"),
                       v))
            return false;
    }
    return true;
}

// The payment schedule of an order of a contract or assigned request: one row from the first
// line of its request's assignment terms, for the order's total, due the order's date plus the
// line's credit days. An assignment without terms gives none.
bool GeneraListaPagosOC(sql::LlamadaProcedimiento& p)
{
    const int32_t folio = EnteroOrden(p.Arg(0));
    const auto orden = p.Ejecuta(QStringLiteral("SELECT ORDC_FechaELAB, SMSC_Consecutivo, SMSC_ConsecCOM, SCOC_Grupo, "
                                                "SCOC_Numero, (SELECT COALESCE(SUM(D.ORDC_Total), 0) FROM COM_OrdenCOMPRAD D "
                                                "WHERE D.SMSC_FolioORC = C.SMSC_FolioORC) FROM COM_OrdenCOMPRA C "
                                                "WHERE SMSC_FolioORC = ?"),
                                 {folio});
    if (!orden) return false;
    if (orden->EOF_()) return true;
    const auto terminos = p.Ejecuta(QStringLiteral("SELECT PAG_FormaPago, COALESCE(PAG_DiasCredito, 0) FROM "
                                                   "COM_FormaPagoCuadroAsignacion WHERE SMSC_Consecutivo = ? AND "
                                                   "PAG_Consecutivo = 1"),
                                    {orden->Campo(1)});
    if (!terminos) return false;
    if (terminos->EOF_()) return true;
    const QDate fecha = orden->Campo(0).toDateTime().date().addDays(NuloALargo(terminos->Campo(1)));
    const QString total = LeeMoneda(orden->Campo(5)).Texto();
    return p.Ejecuta(QStringLiteral("INSERT INTO COM_FormaPagoOC (SMSC_FolioORC, SMSC_Consecutivo, SMSC_ConsecCOM, "
                                    "SCOC_Grupo, SCOC_Numero, PAG_FormaPago, PAG_Consecutivo, PAG_ImportePago, "
                                    "PAG_ImporteDcto, PAG_FechaEstimada, PAG_Generada, PAG_ImportePagado, "
                                    "PAG_PermiteActualizarPago, SCH_Folio) VALUES (?, ?, ?, ?, ?, ?, 1, "
                                    "CAST(? AS NUMERIC(18,4)), CAST(? AS NUMERIC(18,4)), ?, 0, 0, 0, 0)"),
                     {folio, orden->Campo(1), orden->Campo(2), orden->Campo(3), orden->Campo(4), terminos->Campo(0), total,
                      total, QDateTime(fecha, QTime())}) != nullptr;
}

// COM_DefineOCPagada(action, folio, kind, amount, amount, amount, entry number, entry type,
// entry date[, receipt format, receipt folio]). Action 1 appends the folio's newest paid mark:
// kind 'T' (paid in full) or 'P' (partly), the amount (a text with thousands separators is read
// too) and the journal entry; a partial mark keeps the purchase receipt it settled when one is
// given, so its undo gives back that receipt's part alone. Action 0 undoes the folio's newest live
// mark of that journal entry (of kind 'P', its newest live partial mark of it): the mark is
// deleted, so the order shows unpaid again and can still be cancelled. A partial mark undone
// beneath a live payment in full is kept as 'C' instead, because what the payment in full took
// is the order less that mark's part: with its receipt, or, for a mark written before marks
// recorded their receipt, with receipt format 0 and no folio (it stands for its day's posted
// receipts, as it did while live). Undoing the payment in full then deletes the marks kept
// beneath it. A 'C' row is never live; one with no receipt format was not kept by this rule and
// counts for nothing.
bool DefineOCPagada(sql::LlamadaProcedimiento& p)
{
    const int accion = EnteroOrden(p.Arg(0));
    const int32_t folio = EnteroOrden(p.Arg(1));
    const bool parcial = NuloATexto(p.Arg(2)).trimmed().toUpper() == QLatin1String("P");
    const int32_t poliza = EnteroOrden(p.Arg(6));
    const QString tipo = sql::ClaveBD(NuloATexto(p.Arg(7)).trimmed());
    const QDate fecha = NuloAFecha(p.Arg(8));
    const QVariant dia = fecha.isValid() ? QVariant(fecha.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime));
    const QVariant nulo(QMetaType(QMetaType::Int));
    if (accion == 1) {
        const bool conEntrada = parcial && !p.Arg(9).isNull() && !p.Arg(10).isNull();
        return p.Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, "
                                        "PAG_Total, PAG_Poliza, PAG_Tipo, PAG_Fecha, PAG_ForClaveEntrada, "
                                        "PAG_FolioEntrada) SELECT ?, COALESCE(MAX(PAG_Consecutivo), 0) + 1, ?, "
                                        "CAST(? AS NUMERIC(18,4)), ?, ?, ?, ?, ? FROM COM_OrdenCompraPagada WHERE "
                                        "PAG_FolioOC = ?"),
                         {folio, parcial ? QStringLiteral("P") : QStringLiteral("T"), LeeMoneda(p.Arg(3)).Texto(),
                          poliza, tipo, dia, conEntrada ? QVariant(EnteroOrden(p.Arg(9))) : nulo,
                          conEntrada ? QVariant(EnteroOrden(p.Arg(10))) : nulo, folio}) != nullptr;
    }
    const auto marca = p.Ejecuta(
        QStringLiteral("SELECT m.PAG_Consecutivo, TRIM(COALESCE(m.PAG_Estatus, '')), (SELECT COUNT(*) FROM "
                       "COM_OrdenCompraPagada n WHERE n.PAG_FolioOC = m.PAG_FolioOC AND n.PAG_Consecutivo > "
                       "m.PAG_Consecutivo AND TRIM(COALESCE(n.PAG_Estatus, '')) = 'T') "
                       "FROM COM_OrdenCompraPagada m WHERE m.PAG_FolioOC = ? AND m.PAG_Consecutivo = (SELECT "
                       "MAX(x.PAG_Consecutivo) FROM COM_OrdenCompraPagada x WHERE x.PAG_FolioOC = ? AND x.PAG_Poliza = ? "
                       "AND x.PAG_Tipo = ? AND x.PAG_Fecha = ? AND ") +
            (parcial ? QStringLiteral("TRIM(COALESCE(x.PAG_Estatus, '')) = 'P')")
                     : QStringLiteral("COALESCE(x.PAG_Estatus, '') <> 'C')")),
        {folio, folio, poliza, tipo, dia});
    if (!marca) return false;
    if (marca->EOF_()) return true;
    const qlonglong consecutivo = marca->Campo(0).toLongLong();
    const QString estatus = NuloATexto(marca->Campo(1));
    if (estatus == QLatin1String("P") && NuloALargo(marca->Campo(2)) > 0)
        return p.Ejecuta(QStringLiteral("UPDATE COM_OrdenCompraPagada SET PAG_Estatus = 'C', PAG_ForClaveEntrada = "
                                        "COALESCE(PAG_ForClaveEntrada, 0) WHERE PAG_FolioOC = ? AND PAG_Consecutivo = ?"),
                         {folio, consecutivo}) != nullptr;
    if (!p.Ejecuta(QStringLiteral("DELETE FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ? AND PAG_Consecutivo = ?"),
                   {folio, consecutivo}))
        return false;
    if (estatus == QLatin1String("P")) return true;
    return p.Ejecuta(QStringLiteral("DELETE FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ? AND PAG_Consecutivo < ? AND "
                                    "TRIM(COALESCE(PAG_Estatus, '')) = 'C' AND PAG_ForClaveEntrada IS NOT NULL"),
                     {folio, consecutivo}) != nullptr;
}

}  // namespace

void RegistraProcedimientosOrdenCompra()
{
    sql::RegistraProcedimiento(QStringLiteral("COM_DefineOCPagada"), DefineOCPagada);
    sql::RegistraProcedimiento(QStringLiteral("COM_ValidaProductoNoIncluidoEnOC"), ValidaProductoNoIncluidoEnOC);
    sql::RegistraProcedimiento(QStringLiteral("COM_ObtenerClavePrgSPrg"), ObtenerClavePrgSPrg);
    sql::RegistraProcedimiento(QStringLiteral("COM_ObtenerTextoFormaPagoOC"), ObtenerTextoFormaPagoOC);
    sql::RegistraProcedimiento(QStringLiteral("COM_ActualizaFormaPago"), ActualizaFormaPago);
    sql::RegistraProcedimiento(QStringLiteral("COM_GeneraListaPagosOC"), GeneraListaPagosOC);
    compras::RegistraProcedimientosReportesProveedores();
}

}  // namespace provexa
