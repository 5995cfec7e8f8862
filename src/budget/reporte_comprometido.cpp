/*
 * Prints a list of committed or exercised spending, merging two sources: receipts (kind 1) and
 * purchase orders (kind 2). One function builds a single UNION ALL query with its bound values.
 * The other runs it, walks the rows once and prints headings, detail lines, subtotals by group and
 * kind, and a grand total. The filter's order drives the selected columns, the sort, the line
 * template and the group breaks, so a change to one has to be carried to the others. Breaks are
 * detected by comparing each row with the previous one, which works only because the query sorts
 * by kind and then by group.
 */
#include "budget/reporte_comprometido.h"

#include <optional>

#include "budget/cabeza_reportes.h"
#include "accountinglink/mascaras_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "budget/presupuesto_disponible.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"

namespace provexa {
namespace {

// Left margin put before headings, detail lines, rules and totals alike; the columns line up only
// while all of them carry it.
const QString m3 = QStringLiteral("   ");

// The paid marks of the order that were not cancelled: the order is paid while it has one, and
// the newest one holds its journal entry.
const QString kMarcasVigentes = QStringLiteral(
    " FROM COM_OrdenCompraPagada M WHERE M.PAG_FolioOC = OC.SMSC_FolioORC AND COALESCE(M.PAG_Estatus, '') <> 'C'");

// A column heading and the line template printed under it. They are spaced by hand to match, so a
// column widened in one must be widened in the other.
struct Formato {
    QString encabezado;
    QString plantilla;
};

// Picks one of four layouts, by exercised or not and summary or not. The fields of the template
// are filled by position, so their order must match the order in which ImprimirComprometido
// appends its values.
Formato FormatoDe(bool ejercido, OrdenComprometido orden)
{
    const bool resumen = orden == OrdenComprometido::Resumen;
    // The first column shows what the group heading does not: grouped by account, each line names
    // its cost centre, and the other way round. The summary has no groups and drops this column.
    const QString primera = orden == OrdenComprometido::CuentaCCosto ? QStringLiteral("Centro de Costo   ")
                                                                    : QStringLiteral("Cuenta Contable   ");
    // clang-format off
    if (!ejercido) {
        if (resumen)
            return {QStringLiteral(R"(Folio    / Referencia   Fecha         Nombre                                                                           Importe        )"),
                    QStringLiteral(R"(########   \         \  \           \ \                                                      \                  ###,###,##0.00        )")};
        return {primera + QStringLiteral(R"(Folio    / Referencia   Fecha         Nombre                                                         Importe        )"),
                QStringLiteral(R"(\               \ ########   \         \  \           \ \                                    \                  ###,###,##0.00        )")};
    }
    if (resumen)
        return {QStringLiteral(R"(Folio    / Referencia   Fecha         Poliza-Fecha Pol.          Nombre                                              Importe        )"),
                QStringLiteral(R"(########   \         \  \           \ \     \ \         \  \                                            \       ###,###,##0.00        )")};
    return {primera + QStringLiteral(R"(Folio    / Referencia    Fecha       Poliza-Fecha Pol.      Nombre                                   Importe        )"),
            QStringLiteral(R"(\               \ ########   \         \ \           \ \     \ \         \ \                            \       ###,###,##0.00        )")};
    // clang-format on
}

}  // namespace

// Returns the whole statement with its values in placeholder order. Both halves of the UNION ALL
// must select the same number of columns in the same order, and the column names come from the
// first half, so each optional column is added to both under the same condition.
CondicionSQL ConsultaComprometido(const FiltroComprometido& f, const QDate& inicial, const QDate& final_)
{
    const bool resumen = f.orden == OrdenComprometido::Resumen;
    const auto niveles = [&](const QString& cuenta, const QString& ccosto) {
        CondicionSQL c = CondicionNivelesColumna(f.nivelesCuenta, gLongitudesCuenta, cuenta);
        c.Y(CondicionNivelesColumna(f.nivelesCCosto, gLongitudesCCosto, ccosto));
        return c;
    };
    const CondicionSQL nivelesRecibo = niveles(QStringLiteral("D.SPD_Cuenta"), QStringLiteral("D.SPD_CCosto"));
    const CondicionSQL nivelesOrden = niveles(QStringLiteral("OCD.SMSD_Cuenta"), QStringLiteral("OCD.SMSD_CCostos"));
    // An empty level filter adds no text at all, so no dangling AND is left in the WHERE clause.
    const auto y = [](const CondicionSQL& c) { return c.Vacia() ? QString() : QStringLiteral(" AND ") + c.texto; };

    QString sql = QStringLiteral("SELECT 1 AS Tipo, C.SPA_Folio AS Folio, C.SPA_Referencia AS Referencia,");
    if (!resumen) sql += QStringLiteral(" D.SPD_Cuenta AS Cuenta, D.SPD_CCosto AS CCosto,");
    sql += QStringLiteral(" C.SPA_FechaComprometido AS Fecha, C.SPA_Nombre AS Nombre, SUM(D.SPD_ImporteActual) AS Importe");
    if (f.ejercido) sql += QStringLiteral(", C.SPA_Poliza AS NoPoliza, C.SPA_FechaEjercido AS FecEjercido");
    sql += QStringLiteral(" FROM COM_VDReciboSolicPagoD D INNER JOIN COM_VDReciboSolicPago C ON C.SPA_Folio = D.SPA_Folio"
                          " WHERE C.SPA_Folio > 0 AND ");
    // Exercised receipts need status 'A' and a journal entry above 0; committed ones need a blank
    // status. A null status meets neither test.
    sql += f.ejercido ? QStringLiteral("(C.SPA_Estatus = 'A' AND C.SPA_Poliza > 0)")
                      : QStringLiteral("(RTRIM(C.SPA_Estatus) = '')");
    sql += QStringLiteral(" AND (C.SPA_FechaComprometido BETWEEN ? AND ?)") + y(nivelesRecibo);
    // SPD_Partida is grouped on but not selected: a receipt with amounts of 100 and 50 under two
    // partidas gives two rows, not one of 150, even in the summary.
    sql += resumen ? QStringLiteral(" GROUP BY C.SPA_Folio, C.SPA_Referencia, D.SPD_Partida, C.SPA_FechaComprometido, "
                                    "C.SPA_Nombre")
                   : QStringLiteral(" GROUP BY C.SPA_Folio, C.SPA_Referencia, D.SPD_Cuenta, D.SPD_CCosto, D.SPD_Partida, "
                                    "C.SPA_FechaComprometido, C.SPA_Nombre");
    // These columns are selected without an aggregate, so they must be grouped on as well.
    if (f.ejercido) sql += QStringLiteral(", C.SPA_Poliza, C.SPA_FechaEjercido");

    // The 0 only fills the reference column to match the first half; the printing loop puts a
    // blank in its place for orders.
    sql += QStringLiteral(" UNION ALL SELECT 2, OCD.SMSC_FolioORC, 0,");
    if (!resumen) sql += QStringLiteral(" OCD.SMSD_Cuenta, OCD.SMSD_CCostos,");
    sql += Parametros().PAR_SepararIVA ? QStringLiteral(" OC.ORDC_FechaELAB, P.PRO_Nombre, SUM(OCD.ORDC_Importe)")
                                       : QStringLiteral(" OC.ORDC_FechaELAB, P.PRO_Nombre, SUM(OCD.ORDC_Total)");
    if (f.ejercido) sql += QStringLiteral(", OCP.PAG_Poliza, OCP.PAG_Fecha");
    sql += QStringLiteral(" FROM COM_OrdenCOMPRAD OCD"
                          " INNER JOIN COM_OrdenCOMPRA OC ON OCD.SMSC_FolioORC = OC.SMSC_FolioORC"
                          " INNER JOIN COM_SolicMaterialC S ON OC.SMSC_Consecutivo = S.SMSC_Consecutivo"
                          " INNER JOIN GEN_Proveedor P ON OC.PRO_Clave = P.PRO_Clave");
    // Joining just the highest uncancelled mark keeps the sums right: an order with marks 3 and 5
    // joins 5 alone, so its lines are not added twice. An order without such a mark drops out of
    // the inner join.
    if (f.ejercido)
        sql += QStringLiteral(" INNER JOIN COM_OrdenCompraPagada OCP ON OCP.PAG_FolioOC = OC.SMSC_FolioORC"
                              " AND OCP.PAG_Consecutivo = (SELECT MAX(M.PAG_Consecutivo)") + kMarcasVigentes + QLatin1Char(')');
    sql += QStringLiteral(" WHERE OC.ORDC_EstatusC <> 'C'");
    // The reverse of the join above, built on the same condition, so an order with an uncancelled
    // mark is listed as exercised and not as committed.
    if (!f.ejercido) sql += QStringLiteral(" AND NOT EXISTS (SELECT 1") + kMarcasVigentes + QLatin1Char(')');
    sql += QStringLiteral(" AND (OC.ORDC_FechaELAB BETWEEN ? AND ?)") + y(nivelesOrden);
    sql += resumen ? QStringLiteral(" GROUP BY OCD.SMSC_FolioORC, OC.ORDC_FechaELAB, P.PRO_Nombre")
                   : QStringLiteral(" GROUP BY OCD.SMSC_FolioORC, OCD.SMSD_Cuenta, OCD.SMSD_CCostos, OC.ORDC_FechaELAB, "
                                    "P.PRO_Nombre");
    if (f.ejercido) sql += QStringLiteral(", OCP.PAG_Poliza, OCP.PAG_Fecha");
    // The kind leads every sort, and the group column follows it when there are groups. The
    // subtotals depend on this: rows of one group that were not adjacent would print as several
    // groups.
    switch (f.orden) {
    case OrdenComprometido::CuentaCCosto:
        sql += QStringLiteral(" ORDER BY Tipo, Cuenta NULLS FIRST, CCosto NULLS FIRST, Folio, Fecha");
        break;
    case OrdenComprometido::CCostoCuenta:
        sql += QStringLiteral(" ORDER BY Tipo, CCosto NULLS FIRST, Cuenta NULLS FIRST, Folio, Fecha");
        break;
    case OrdenComprometido::Resumen: sql += QStringLiteral(" ORDER BY Tipo, Folio, Fecha"); break;
    }
    // Values bind by position: the dates and level values of the receipts, then the dates and
    // level values of the orders. With one value in each level filter that makes 2 + 1 + 2 + 1 =
    // 6.
    QVariantList v{inicial, final_};
    v << nivelesRecibo.valores << inicial << final_ << nivelesOrden.valores;
    return CondicionSQL(sql, v);
}

// Falla means that the query gave no recordset or the document was not delivered; SinDatos, that
// no row matched and the user has been told.
FinComprometido ImprimirComprometido(const FiltroComprometido& f, const QString& titulo)
{
    const QDate hoy = QDate::currentDate();
    const QDate inicial = FechaPeriodo(f.fechaInicial, QDate(1900, 1, 1));
    const QDate final_ = FechaPeriodo(f.fechaFinal, hoy);
    const CondicionSQL consulta = ConsultaComprometido(f, inicial, final_);
    LiberaRecordsetGlobal();
    const RecordsetRef rs = EjecutaSP(gConexion, false, consulta.texto, consulta.valores);
    if (!rs) return FinComprometido::Falla;
    // Checked before the printer is touched, so an empty result starts no document.
    if (rs->EOF_()) {
        Mensaje(QStringLiteral("No se encontraron informacón con esos criterios, Verifique..."), Icono::Critico, titulo);
        return FinComprometido::SinDatos;
    }

    const bool resumen = f.orden == OrdenComprometido::Resumen;
    const bool porCuenta = f.orden == OrdenComprometido::CuentaCCosto;
    const Formato formato = FormatoDe(f.ejercido, f.orden);
    const QString plantilla = m3 + formato.plantilla;
    // 112 blanks, 14 dashes and 8 blanks make 134, the width of the heading rule. The total
    // template puts its amount at the same place: 87 + 24 + 1 = 112.
    const QString raya = m3 + QString(112, QLatin1Char(' ')) + QString(14, QLatin1Char('-')) + QString(8, QLatin1Char(' '));
    const QString plantillaTotal = m3 + QString(87, QLatin1Char(' ')) + CampoTexto(24) + QStringLiteral(" ###,###,##0.00        ");

    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo((f.ejercido ? QStringLiteral(" DETALLE DE EJERCIDO DEL ") : QStringLiteral(" DETALLE DE COMPROMETIDO DEL ")) +
                          TextoRangoFechas(inicial, final_),
                      2);
    AgregaFechaHoraReporte();
    gImpresora.AgregaEncabezado(QStringLiteral(" "));
    gImpresora.AgregaEncabezado(m3 + formato.encabezado);
    gImpresora.AgregaEncabezado(m3 + QString(134, QLatin1Char('=')));

    // A total whose sum leaves the money type prints blank, never short of a row; told once.
    bool excedido = false;
    const auto total = [&](const QString& rotulo, const TotalExacto& importe) {
        gImpresora.ImprimeLinea(raya);
        if (const auto valor = importe.Valor()) {
            gImpresora.ImprimeFormato(plantillaTotal, rotulo, *valor);
        } else {
            gImpresora.ImprimeFormato(plantillaTotal, rotulo);
            excedido = true;
        }
    };
    // The mode is switched back after the line, so the detail rows that follow do not inherit the
    // heading's mode.
    const auto negrita = [](const QString& linea) {
        gImpresora.ModoImpresion(11);
        gImpresora.ImprimeLinea(linea);
        gImpresora.ModoImpresion(12);
    };

    // The row counts decide whether a subtotal is worth printing inside the loop: a single row
    // already shows its own amount.
    TotalExacto totalTipo, totalGrupo, totalGeneral;
    int renglonesTipo = 0, renglonesGrupo = 0;
    int tipoAnterior = 0;
    QString grupoAnterior;
    bool primero = true;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const auto campo = [&](const char* c) { return rs->Campo(QString::fromLatin1(c)); };
        const int tipo = NuloAEntero(campo("Tipo"));
        const QString cuenta = resumen ? QString() : NuloATexto(campo("Cuenta"));
        const QString ccosto = resumen ? QString() : NuloATexto(campo("CCosto"));
        const QString grupo = porCuenta ? cuenta : ccosto;
        // A sum of the document's lines: past the money type it prints blank and leaves the totals blank.
        const std::optional<Moneda> importe = ImporteSumadoLeido(campo("Importe"));
        // Breaks are handled before the current row is added, so the closing total holds only
        // earlier rows. The starting value 0 matches neither kind, which makes the first row print
        // its heading.
        if (tipo != tipoAnterior) {
            if (!primero && renglonesTipo > 1) total(QStringLiteral("TOTAL TIPO"), totalTipo);
            totalTipo = {};
            renglonesTipo = 0;
            negrita(QStringLiteral(" ") + (tipo == 1 ? QStringLiteral("TIPO: RECIBOS OFICIALES")
                                                     : QStringLiteral("TIPO: ORDENES DE COMPRA")));
        }
        // An account (or cost centre) group may run on across the change of kind.
        if (!resumen && grupo != grupoAnterior) {
            // The group total is not reset by a change of kind: an account with 100 in the last
            // receipt and 50 in the first order closes at 150.
            if (!primero && renglonesGrupo > 1)
                total(porCuenta ? QStringLiteral("TOTAL CUENTA") : QStringLiteral("TOTAL CCOSTO"), totalGrupo);
            totalGrupo = {};
            renglonesGrupo = 0;
            negrita(m3 + (porCuenta ? QStringLiteral("CUENTA: ") + cuenta : QStringLiteral("CENTRO DE COSTO: ") + ccosto));
        }
        const QVariant referencia = tipo == 1 ? QVariant(NuloATexto(campo("Referencia"))) : QVariant(QStringLiteral(" "));
        // Filled in template order. The amount goes last, so leaving it out blanks that field
        // without shifting the others.
        QVariantList valores;
        if (!resumen) valores << (porCuenta ? ccosto : cuenta);
        valores << NuloALargo(campo("Folio")) << referencia << NuloAFecha(campo("Fecha"));
        if (f.ejercido) valores << NuloATexto(campo("NoPoliza")) << NuloAFecha(campo("FecEjercido"));
        valores << NuloATexto(campo("Nombre"));
        if (importe) valores << importe->Texto();
        else excedido = true;
        gImpresora.ImprimeFormato(plantilla, valores);

        totalTipo.Agrega(importe);
        totalGrupo.Agrega(importe);
        totalGeneral.Agrega(importe);
        if (!resumen) {
            // Updated only after the row is printed, since the break tests above compare against
            // the previous row.
            grupoAnterior = grupo;
            ++renglonesGrupo;
        }
        tipoAnterior = tipo;
        ++renglonesTipo;
        primero = false;
    }
    // No later row triggers a break for the last group and kind, so they are closed here.
    if (!resumen && renglonesGrupo > 1)
        total(porCuenta ? QStringLiteral("TOTAL CUENTA") : QStringLiteral("TOTAL CENTRO DE COSTO"), totalGrupo);
    total(QStringLiteral("TOTAL TIPO"), totalTipo);
    gImpresora.ImprimeLinea(raya);
    gImpresora.ModoImpresion(11);
    // Written out instead of using the total helper because the rule has to print before the mode
    // changes.
    if (const auto valor = totalGeneral.Valor()) {
        gImpresora.ImprimeFormato(plantillaTotal, QStringLiteral("TOTAL GENERAL"), *valor);
    } else {
        gImpresora.ImprimeFormato(plantillaTotal, QStringLiteral("TOTAL GENERAL"));
        excedido = true;
    }
    gImpresora.ModoImpresion(12);
    const bool entregado = gImpresora.TerminaDocumento();
    LiberaRecordsetGlobal();
    // The notice about blank totals is shown only when there is a delivered document for it to
    // refer to.
    if (entregado && excedido) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, titulo);
    return entregado ? FinComprometido::Impreso : FinComprometido::Falla;
}

}  // namespace provexa
