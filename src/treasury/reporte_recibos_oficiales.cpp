/*
 * Turns the user's criteria into one SQL statement and prints its rows as a listing broken by
 * status and receipt. The layout chosen decides the columns selected, the picture strings and the
 * values given to them, so these three must change together. ImprimeRecibosOficiales runs the
 * statement, opens the document on the shared gImpresora, sets the running head and then reads the
 * rows once. Group headings and receipt totals are found by comparing each row with the one
 * before, so they depend on the statement's ORDER BY. The global recordset is released before the
 * statement runs and again once its rows are done with.
 */
#include "treasury/reporte_recibos_oficiales.h"

#include "budget/cabeza_reportes.h"
#include "budget/presupuesto_cuenta.h"
#include "budget/presupuesto_disponible.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"
#include "treasury/reportes/lineas_reportes.h"
#include "ui/busqueda.h"

#include <optional>

namespace provexa::recibos {

namespace {

// clang-format off
const QString kEncabezado1Recibos = QStringLiteral(R"(Folio /Referencia Fecha/Comp.    Unidad/Dep                             Concepto                       Fecha/Ejer.       T - Poliza  )");
const QString kEncabezado2Recibos = QStringLiteral(R"(                                 Nombre                                 Beneficiario                                                  )");
const QString kEncabezado3Recibos = QStringLiteral(R"(                Cuenta                   C. Costo            Asignado       Ejercido   Comprometido        Importe          Saldo     )");
// Fields take their values by position: a pair of backslashes bounds a text field and a run of #
// takes a number. Where two backslashes touch, one field ends and the next begins, so no blank
// separates the reference from the date. Eight values are expected, from the folio to the policy
// number.
const QString kReciboLinea1 = QStringLiteral(R"(###### \         \\           \  \                       \ \                                         \ \            \   \ \-######## )");
const QString kReciboLinea2 = QStringLiteral(R"(                                 \                                     \\                                                          \  )");
const QString kLineaDetalleRecibo = QStringLiteral(R"(               \                       \ \              \ ###,###,##0.00 ###,###,##0.00 ###,###,##0.00 ###,###,##0.00 ###,###,##0.00  )");
// Holds the label only; the amount's picture, or blanks of the same width, is appended when a
// total prints.
const QString kTotalRecibos = QStringLiteral(R"(                                                         \                                           \ )");
const QString kImagenTotalRecibos = QStringLiteral("###,###,##0.00");
const QString kEncabezado1Soporte = QStringLiteral(R"(Folio /Referencia Fecha/Comp.    Unidad/Dep                             Concepto                                                     )");
const QString kEncabezado2Soporte = QStringLiteral(R"(                                 Nombre                                 Beneficiario                                                 )");
const QString kEncabezado3Soporte = QStringLiteral(R"(                 Cuenta                    C. Costo                                                        Importe                   )");
// Six fields instead of eight: this layout has no room for the policy type and number, and the
// printing loop leaves those two values out.
const QString kReciboLinea1Soporte = QStringLiteral(R"(###### \         \\           \  \                       \ \                                         \ \            \                )");
const QString kReciboLinea2Soporte = QStringLiteral(R"(                                 \                                     \\                                                         \  )");
const QString kLineaSoporte = QStringLiteral(R"(                \                         \\              \                                            ###,###,##0.00                )");
// clang-format on

const QString kMargenRecibos = QStringLiteral("   ");
// The summary uses this same text in its SELECT and its GROUP BY, so it must stay a list of plain
// columns, with no aliases or aggregates.
const QString kColumnasEncabezadoRecibo = QStringLiteral(
    "C.SPA_Estatus, C.SPA_Folio, C.SPA_Referencia, C.SPA_FechaComprometido, C.SPA_UnidadResp, C.SPA_Concepto, "
    "C.SPA_FechaEjercido, C.SPA_TipoPol, C.SPA_Poliza, C.SPA_Nombre, C.SPA_Beneficiario");

// What one layout prints with.
struct PlantillasRecibos {
    // Without the margin, which is put before each line when it is registered.
    QStringList encabezados;
    int raya = 0;
    QString linea1, linea2, renglon;
    // The dashes printed above a total, already moved to the right with blanks.
    QString subraya;
};

// Soporte has its own set; Resumen and Detalle share every template. Resumen also receives a
// budget-line template, which stays unprinted because the loop leaves each of its rows before that
// point.
PlantillasRecibos PlantillasDe(FormatoRecibosOficiales formato)
{
    if (formato == FormatoRecibosOficiales::Soporte)
        return {{kEncabezado1Soporte, kEncabezado2Soporte, kEncabezado3Soporte},
                133,
                kReciboLinea1Soporte,
                kReciboLinea2Soporte,
                kLineaSoporte,
                QString(103, QLatin1Char(' ')) + QString(14, QLatin1Char('-'))};
    PlantillasRecibos p{{kEncabezado1Recibos, kEncabezado2Recibos},
                        134,
                        kReciboLinea1,
                        kReciboLinea2,
                        kLineaDetalleRecibo,
                        QString(105, QLatin1Char(' ')) + QString(14, QLatin1Char('-'))};
    // Only Detalle prints the five amounts, so only it needs the heading line that names their
    // columns.
    if (formato == FormatoRecibosOficiales::Detalle) p.encabezados << kEncabezado3Recibos;
    return p;
}

// Expects the status already trimmed. A status other than these three gives an empty title, so its
// group opens with a blank heading.
QString TituloGrupoRecibos(const QString& estatus)
{
    if (estatus == QLatin1String("A")) return QStringLiteral("EJERCIDOS");
    if (estatus == QLatin1String("B")) return QStringLiteral("CANCELADOS");
    return estatus.isEmpty() ? QStringLiteral("COMPROMETIDOS") : QString();
}

}  // namespace

// Both the statement and the printed title take their dates from this function and the next, so
// the range shown is the range filtered.
QDate InicioRecibosOficiales(const CriteriosRecibosOficiales& c) { return FechaPeriodo(c.fechaInicial, QDate(1900, 1, 1)); }

// The default is the current day, so the same criteria with an empty end cover more days when they
// are run later.
QDate FinRecibosOficiales(const CriteriosRecibosOficiales& c)
{
    return FechaPeriodo(c.fechaFinal, QDate::currentDate());
}

// Builds the WHERE text and its bound values side by side: each question mark must meet its value
// in the same order. The caller must have chosen a status, because with none the joined list would
// be an empty pair of brackets, which is not valid SQL.
CondicionSQL ConsultaRecibosOficiales(const CriteriosRecibosOficiales& c)
{
    // The statuses, each compared with a bound value: a committed receipt holds an empty status.
    QStringList estatus;
    // Filled in step with the texts. Exercised and cancelled together give two conditions joined
    // by OR, with the values A and B in that order.
    QVariantList valoresEstatus;
    if (c.comprometidos) {
        estatus << QStringLiteral("RTRIM(C.SPA_Estatus) = ?");
        valoresEstatus << QStringLiteral("");
    }
    if (c.ejercidos) {
        // An exercised receipt also needs a policy number above 0. One with status A and no policy
        // matches none of the three conditions, so it is left out even when every status is
        // chosen.
        estatus << QStringLiteral("(C.SPA_Estatus = ? AND C.SPA_Poliza > 0)");
        valoresEstatus << QStringLiteral("A");
    }
    if (c.cancelados) {
        estatus << QStringLiteral("C.SPA_Estatus = ?");
        valoresEstatus << QStringLiteral("B");
    }
    CondicionSQL where(QStringLiteral("C.SPA_Folio > 0"));
    where.Y(CondicionSQL(QStringLiteral("(") + estatus.join(QStringLiteral(" OR ")) + QLatin1Char(')'), valoresEstatus));
    where.Y(CondicionSQL(QStringLiteral("(C.SPA_FechaComprometido BETWEEN ? AND ?)"),
                         {InicioRecibosOficiales(c), FinRecibosOficiales(c)}));
    where.Y(CondicionNivelesColumna(c.nivelesCuenta, gLongitudesCuenta, QStringLiteral("D.SPD_Cuenta")));
    // With budgets checked by account only, cost-centre filters typed before do not count.
    if (!Parametros().EMP_PttosValidarSoloCuenta)
        where.Y(CondicionNivelesColumna(c.nivelesCCosto, gLongitudesCCosto, QStringLiteral("D.SPD_CCosto")));
    if (!c.folios.trimmed().isEmpty()) {
        CondicionSQL folios;
        CondicionLista(folios, QStringLiteral("C.SPA_Folio"), c.folios, false);
        where.Y(folios);
    }
    // The value 10 means no filter and never reaches the database; any other type is compared as
    // it is.
    if (c.tipo != kTipoReciboTodos) where.Y(CondicionSQL(QStringLiteral("C.SPA_Tipo = ?"), {c.tipo}));
    // The text is bound, not pasted into the SQL. The escape character named here has to be the
    // one the pattern builder writes before a wildcard that is meant literally.
    if (!c.beneficiario.trimmed().isEmpty())
        where.Y(CondicionSQL(QStringLiteral("C.SPA_Beneficiario LIKE ? ESCAPE '!'"),
                             {ui::PatronContiene(c.beneficiario.trimmed())}));

    // The inner join drops a receipt without budget lines, even from the summary. The account and
    // cost-centre filters act on the lines, so the detailed layouts print and add up just the
    // lines that match: a receipt with lines of 100 and 50, of which only the first matches,
    // totals 100.
    const QString base = QStringLiteral(" FROM COM_VDReciboSolicPagoD D"
                                        " INNER JOIN COM_VDReciboSolicPago C ON C.SPA_Folio = D.SPA_Folio WHERE ") +
                         where.texto;
    QString sql;
    if (c.formato == FormatoRecibosOficiales::Resumen) {
        // One row per receipt with a line that matches.
        sql = QStringLiteral("SELECT ") + kColumnasEncabezadoRecibo + base + QStringLiteral(" GROUP BY ") +
              kColumnasEncabezadoRecibo + QStringLiteral(" ORDER BY C.SPA_Estatus, C.SPA_Folio, C.SPA_FechaComprometido");
    } else {
        // Detalle and Soporte run the same statement; Soporte simply does not read the four extra
        // amounts. The line number comes last in the order, so a receipt's rows stay together.
        sql = QStringLiteral("SELECT ") + kColumnasEncabezadoRecibo +
              QStringLiteral(", D.SPD_Cuenta, D.SPD_CCosto, D.SPD_AsignadoAnual, D.SPD_Ejercido, D.SPD_Comprometido, "
                             "D.SPD_ImporteActual, D.SPD_Saldo") +
              base +
              QStringLiteral(" ORDER BY C.SPA_Estatus, C.SPA_Folio, C.SPA_FechaComprometido, D.SPD_Renglon");
    }
    // The question marks are all in the WHERE text, so its values serve the whole statement
    // unchanged.
    return CondicionSQL(sql, where.valores);
}

FinReporteRecibos ImprimeRecibosOficiales(const ConexionRef& con, const CriteriosRecibosOficiales& c)
{
    if (!c.comprometidos && !c.ejercidos && !c.cancelados) {
        Mensaje(textos::kSinEstatusRecibos, Icono::Critico, QStringLiteral("ERROR"));
        return FinReporteRecibos::SinEstatus;
    }
    const CondicionSQL consulta = ConsultaRecibosOficiales(c);
    LiberaRecordsetGlobal();
    const RecordsetRef rs = EjecutaSP(con, false, consulta.texto, consulta.valores);
    if (!rs) return FinReporteRecibos::Falla;
    // Tested before IniciaDocumento, so an empty result leaves no document open on the printer.
    if (rs->EOF_()) {
        Mensaje(textos::kSinRecibosOficiales, Icono::Critico, textos::kTituloSinRegistros);
        LiberaRecordsetGlobal();
        return FinReporteRecibos::SinDatos;
    }

    const bool conLineas = c.formato != FormatoRecibosOficiales::Resumen;
    const bool soporte = c.formato == FormatoRecibosOficiales::Soporte;
    const PlantillasRecibos p = PlantillasDe(c.formato);
    const QString m3 = kMargenRecibos;
    // The same steps as EncabezadoReporte in the shared report code, but with the closing rule as
    // wide as the layout asks: 133 for Soporte and 134 for the others.
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    // The title names the range the report covers (an empty date field stands for 01/01/1900 or today).
    gImpresora.Titulo(QStringLiteral(" REPORTE DE RECIBOS OFICIALES del ") +
                          TextoRangoFechas(InicioRecibosOficiales(c), FinRecibosOficiales(c)),
                      2);
    AgregaFechaHoraReporte();
    gImpresora.AgregaEncabezado(QStringLiteral(" "));
    for (const QString& e : p.encabezados) gImpresora.AgregaEncabezado(m3 + e);
    gImpresora.AgregaEncabezado(m3 + QString(p.raya, QLatin1Char('=')));

    // A total past the money type prints blank (told at the end), never short of a line.
    const auto total = [&](const QString& rotulo, const reportes_tesoreria::TotalReporte& importe) {
        gImpresora.ImprimeLinea(m3 + p.subraya);
        QVariantList valores{rotulo};
        // The call appends the figure to the values only when it returns the picture. A known
        // total gives label and figure for two fields; an unknown one gives the label alone,
        // followed by 14 blanks, so fields and values still agree.
        const QString imagen = reportes_tesoreria::ImagenTotalReporte(importe.Valor(), kImagenTotalRecibos, valores);
        gImpresora.ImprimeFormato(m3 + kTotalRecibos + imagen, valores);
    };

    // The first starts again at each receipt while the second runs to the end. Both remember an
    // overflow until the notice after printing.
    reportes_tesoreria::TotalReporte totalRecibo, totalGeneral;
    int lineasRecibo = 0;
    std::optional<QString> estatusAnterior;  // no group yet: the first always gets its heading
    // Empty until the first receipt, and an empty optional differs from any number, so the first
    // row always opens a receipt.
    std::optional<int32_t> folioAnterior;
    // Closes the receipt before the current row, so it must run before its total and line count
    // are reset. It does nothing before the first receipt or in the summary. A receipt with a
    // single line gets no total, which would only repeat that line, but still gets its blank line.
    const auto cierraRecibo = [&] {
        if (!folioAnterior || !conLineas) return;
        if (lineasRecibo > 1) total(QStringLiteral(" Total Recibo "), totalRecibo);
        gImpresora.AvanzaLineas();
    };
    for (; !rs->EOF_(); rs->MoveNext()) {
        const auto campo = [&](const char* n) { return rs->Campo(QString::fromLatin1(n)); };
        const int32_t folio = NuloALargo(campo("SPA_Folio"));
        // Rows with folios 12, 12 and 15 open two receipts, the first with two lines and the
        // second with one. The status is compared only here, when the folio changes.
        if (folio != folioAnterior) {
            cierraRecibo();
            // Trimmed so that trailing blanks neither split a group nor miss its title.
            const QString estatus = NuloATexto(campo("SPA_Estatus")).trimmed();
            if (estatus != estatusAnterior) {
                gImpresora.AvanzaLineas();
                gImpresora.ModoImpresion(11);
                gImpresora.ImprimeLinea(m3 + TituloGrupoRecibos(estatus));
                gImpresora.ModoImpresion(12);
                gImpresora.AvanzaLineas();
                estatusAnterior = estatus;
            }
            const QDate ejercido = NuloAFecha(campo("SPA_FechaEjercido"));
            // A date up to and including 01/01/1900 counts as no date and prints as a blank; the
            // value still has to be there, or the policy fields after it would take the wrong
            // ones.
            const QVariant fechaEjercido =
                ejercido.isValid() && ejercido > QDate(1900, 1, 1) ? QVariant(ejercido) : QVariant(QStringLiteral(" "));
            QVariantList linea1{folio,
                                NuloATexto(campo("SPA_Referencia")),
                                NuloAFecha(campo("SPA_FechaComprometido")),
                                NuloATexto(campo("SPA_UnidadResp")),
                                NuloATexto(campo("SPA_Concepto")),
                                fechaEjercido};
            if (!soporte) linea1 << NuloATexto(campo("SPA_TipoPol")) << NuloALargo(campo("SPA_Poliza"));
            gImpresora.ImprimeFormato(m3 + p.linea1, linea1);
            gImpresora.ImprimeFormato(m3 + p.linea2, QVariantList{NuloATexto(campo("SPA_Nombre")),
                                                                  NuloATexto(campo("SPA_Beneficiario"))});
            folioAnterior = folio;
            // Reset only after cierraRecibo has printed the old total. The reset empties the sum
            // but keeps the overflow mark.
            totalRecibo.Reinicia();
            lineasRecibo = 0;
        }
        // The summary must stop here, because its statement does not select any of the line
        // columns read below.
        if (!conLineas) continue;
        const Moneda importe = LeeMoneda(campo("SPD_ImporteActual"));
        QVariantList renglon{NuloATexto(campo("SPD_Cuenta")), NuloATexto(campo("SPD_CCosto"))};
        if (soporte) {
            renglon << importe.Texto();
        } else {
            // The order follows the third heading line: assigned, exercised, committed, amount and
            // balance. Only the amount is added to the totals.
            renglon << LeeMoneda(campo("SPD_AsignadoAnual")).Texto() << LeeMoneda(campo("SPD_Ejercido")).Texto()
                    << LeeMoneda(campo("SPD_Comprometido")).Texto() << importe.Texto()
                    << LeeMoneda(campo("SPD_Saldo")).Texto();
        }
        gImpresora.ImprimeFormato(m3 + p.renglon, renglon);
        totalRecibo.Suma(importe);
        totalGeneral.Suma(importe);
        ++lineasRecibo;
    }
    // The last receipt has no change of folio after it to close it, so it is closed here.
    cierraRecibo();
    if (conLineas) {
        total(QStringLiteral(" Total General "), totalGeneral);
        gImpresora.AvanzaLineas();
    }
    const bool entregado = gImpresora.TerminaDocumento();
    LiberaRecordsetGlobal();
    // The notice depends on the document having been delivered. The receipt total is asked too,
    // since a single receipt may have overflowed many rows earlier.
    reportes_tesoreria::AvisaTotalesExcedidos(entregado && (totalRecibo.Excedido() || totalGeneral.Excedido()),
                                              QStringLiteral("REPORTE DE RECIBOS OFICIALES"));
    return entregado ? FinReporteRecibos::Impreso : FinReporteRecibos::Falla;
}

}  // namespace provexa::recibos
