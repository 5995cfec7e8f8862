/*
 * Prints a landscape-wide log of purchase orders over a date range, one row per order with its
 * date, folio, supplier and amount, followed by four groups of blanks to be filled in on paper.
 * One function builds the query, small helpers build the heading and row templates, and the
 * printing function reads the lines, adds them up by order and sends them to the shared printer
 * object. The grouping relies on the sort order of the query, and the headings and templates must
 * keep the same column positions.
 */
#include "purchasing/bitacora_ordenes.h"

#include "budget/cabeza_reportes.h"
#include "budget/presupuesto_cuenta.h"
#include "catalogs/impresion_comun.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/cifras_reporte_compras.h"

namespace provexa::compras {

// The inner joins give one row per order line, so an order without lines or without a matching
// supplier does not appear. COALESCE keeps orders whose status is null, which a bare <> 'C' would
// drop. Folios must be above 0 because the printing loop uses 0 for "no order held yet", and the
// sort keeps the lines of an order together for its subtotal.
CondicionSQL ConsultaBitacoraOrdenes(const RangoFechasReporte& fechas)
{
    // The period is the only part with bound values, so its values are passed on unchanged as
    // those of the whole query.
    const CondicionSQL periodo = fechas.Condicion(QStringLiteral("C.ORDC_FechaELAB"));
    return CondicionSQL(
        QStringLiteral("SELECT C.SMSC_FolioORC, C.ORDC_FechaELAB, P.PRO_Nombre, D.ORDC_Total"
                       " FROM COM_OrdenCOMPRA C"
                       " INNER JOIN COM_OrdenCOMPRAD D ON C.SMSC_FolioORC = D.SMSC_FolioORC"
                       " INNER JOIN GEN_Proveedor P ON C.PRO_Clave = P.PRO_Clave"
                       " WHERE ") +
            periodo.texto +
            QStringLiteral(" AND COALESCE(C.ORDC_EstatusC, '') <> 'C' AND C.SMSC_FolioORC > 0"
                           " ORDER BY C.ORDC_FechaELAB, D.SMSC_FolioORC, D.ORDC_Renglon"),
        periodo.valores);
}

namespace {

// The layout of the log, 213 columns.
QString EncabezadoGruposBitacora()
{
    const QString grupos[] = {QStringLiteral("---------PRESUPUESTO----------"), QStringLiteral("-------DIRECCION ADMVA.-------"),
                              QStringLiteral("--------DIRECCION GRAL.-------"), QStringLiteral("------------RECIBI------------")};
    // 87 blanks, four titles of 30 characters and three gaps of 2 give 87 + 120 + 6 = 213 columns,
    // with the groups starting at columns 88, 120, 152 and 184.
    QString l(87, QLatin1Char(' '));
    for (int i = 0; i < 4; ++i) l += (i ? QStringLiteral("  ") : QString()) + grupos[i];
    return l;
}

QString EncabezadoColumnasBitacora()
{
    // LineaColumnas counts from 1: a piece at position p goes at column p + 1.
    LineaColumnas l;
    l.En(4, QStringLiteral("Fecha")).En(14, QStringLiteral("Orden")).En(36, QStringLiteral("P r o v e e d o r"));
    l.En(80, QStringLiteral("Importe"));
    const int posiciones[4][3] = {{89, 101, 112}, {121, 133, 144}, {153, 164, 176}, {185, 197, 208}};
    for (const auto& g : posiciones)
        l.En(g[0] + 1, QStringLiteral("Antef.")).En(g[1] + 1, QStringLiteral("Fecha")).En(g[2] + 1, QStringLiteral("Hora"));
    // The last "Hora" ends at column 212, and the added blank completes the 213.
    return l.Texto() + QLatin1Char(' ');
}

QString PlantillaDetalleBitacora()
{
    LineaColumnas l;
    l.En(1, CampoTexto(12)).En(14, QStringLiteral("######")).En(21, CampoTexto(53)).En(75, QStringLiteral("#,###,###.#0"));
    // Each group is 10 + 1 + 12 + 1 + 6 = 30 characters, the width of its title; the last runs
    // from column 184 to 213.
    for (const int inicio : {87, 119, 151, 183})
        l.En(inicio + 1, QString(10, QLatin1Char('_')) + QLatin1Char(' ') + QString(12, QLatin1Char('_')) + QLatin1Char(' ') +
                             QString(6, QLatin1Char('_')));
    return l;
}

QString PlantillaTotalBitacora()
{
    return QString(50, QLatin1Char(' ')) + CampoTexto(16) + QStringLiteral("  #,###  #,###,###.#0");
}

}  // namespace

FinBitacora ImprimeBitacoraOrdenes(const ConexionRef& con, const RangoFechasReporte& fechas)
{
    const CondicionSQL consulta = ConsultaBitacoraOrdenes(fechas);
    LiberaRecordsetGlobal();
    const RecordsetRef rs = EjecutaSP(con, false, consulta.texto, consulta.valores);
    if (!rs) return FinBitacora::Falla;
    // Checked before the document is started, so an empty period prints nothing, and the loop
    // below has at least one row.
    if (rs->EOF_()) {
        Mensaje(textos::kSinOrdenes, Icono::Critico, QStringLiteral("ERROR"));
        return FinBitacora::SinDatos;
    }

    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.ConfiguraPagina(-1, -1, 2);
    gImpresora.Titulo(QStringLiteral("BITÁCORA DE CONTROL DE ORDENES DE COMPRA del ") + fechas.Titulo(), 2);
    AgregaFechaHoraReporte();
    gImpresora.AgregaEncabezado(QStringLiteral(" "));
    gImpresora.AgregaEncabezado(EncabezadoGruposBitacora());
    gImpresora.AgregaEncabezado(EncabezadoColumnasBitacora());
    gImpresora.AgregaEncabezado(QString(213, QLatin1Char('=')));

    const QString detalle = PlantillaDetalleBitacora();
    int ordenes = 0;
    // The order's amount (the sum of its lines) and the total are exact: one that does not fit
    // the money type prints blank and is told once.
    CifrasReporteCompras cifras;
    TotalExacto total;
    // One order is held at a time: its lines come together, in folio order within each date.
    int folio = 0;
    QDate fecha;
    QString proveedor;
    TotalExacto importe;
    // Prints the held order, adds it to the total and clears the amount for the next one.
    const auto imprimeOrden = [&] {
        ++ordenes;
        gImpresora.AvanzaLineas();
        cifras.Imprime(detalle, catalogos::FechaDiaMesAnio(fecha), folio, proveedor, importe.Valor());
        total.Agrega(importe.Valor());
        importe = TotalExacto();
    };
    for (; !rs->EOF_(); rs->MoveNext()) {
        const int folioRenglon = NuloALargo(rs->Campo(QStringLiteral("SMSC_FolioORC")));
        // A change of folio closes the previous order, before its date and supplier are
        // overwritten below. Lines of 100 and 50 for folio 12, then 30 for folio 15, print 12 with
        // 150 on the third row.
        if (folioRenglon != folio && folio > 0) imprimeOrden();
        folio = folioRenglon;
        fecha = NuloAFecha(rs->Campo(QStringLiteral("ORDC_FechaELAB")));
        proveedor = NuloATexto(rs->Campo(QStringLiteral("PRO_Nombre")));
        importe.Agrega(LeeMoneda(rs->Campo(QStringLiteral("ORDC_Total"))));
    }
    // No later row closes the last order, so it is printed here; in that example folio 15 with 30,
    // for 2 orders and a total of 180.
    imprimeOrden();

    gImpresora.ImprimeLinea(QString(74, QLatin1Char(' ')) + QString(12, QLatin1Char('-')));
    cifras.Imprime(PlantillaTotalBitacora(), QStringLiteral("TOTAL GENERAL:"), ordenes, total.Valor());
    gImpresora.AvanzaLineas();
    const bool entregado = gImpresora.TerminaDocumento();
    LiberaRecordsetGlobal();
    if (!entregado) return FinBitacora::Falla;
    cifras.Avisa(QStringLiteral("BITÁCORA DE CONTROL DE ORDENES DE COMPRA"));
    return FinBitacora::Impreso;
}

}  // namespace provexa::compras
