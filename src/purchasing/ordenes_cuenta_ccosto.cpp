/*
 * Builds and prints a list of purchase order lines grouped by cost centre and account, with a
 * total per group and one for the whole run. The query function turns the filter into SQL text
 * with its values and decides the row order. The print function runs it and walks the rows once,
 * breaking a group whenever a value differs from the previous printed row. It therefore depends on
 * the query's ORDER BY, and it keeps three running sums that are reset at different moments. The
 * printer is the global gImpresora, so headings, lines and totals come out strictly in the order
 * of the calls.
 */
#include "purchasing/ordenes_cuenta_ccosto.h"

#include <optional>

#include "budget/cabeza_reportes.h"
#include "budget/presupuesto_cuenta.h"
#include "budget/presupuesto_disponible.h"
#include "catalogs/impresion_comun.h"
#include "core/basedatos.h"
#include "core/lectura_campos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/cifras_reporte_compras.h"
#include "requests/condiciones_colas.h"
#include "requests/validaciones_solicitud.h"

namespace provexa::compras {

// The lines are selected in a subquery T because the level conditions filter on the aliases Cuenta
// and CCosto, which SQL does not let a WHERE use at the level that defines them. The inner joins
// drop a line whose request, product or supplier has no row.
CondicionSQL ConsultaOrdenesCuentaCCosto(const FiltroOrdenesCuentaCCosto& f)
{
    // An empty end date leaves the period empty.
    const QDate desde = FechaPeriodo(f.inicial, QDate(1900, 1, 1));
    // 1899-12-31 falls one day before the 1900-01-01 given as the start's fallback, so the range
    // holds no day.
    const QDate hasta = f.final_.isValid() ? f.final_ : QDate(1899, 12, 31);
    CondicionSQL c(QStringLiteral(
        "SELECT * FROM (SELECT OCD.SMSD_Cuenta AS Cuenta, OCD.SMSD_CCostos AS CCosto, OC.SMSC_FolioORC, "
        "OC.ORDC_FechaELAB, OC.ORDC_HoraELAB, OC.DYD_ClaveDire, OC.SDD_ClaveSubDire, OC.SMSC_Tipo1SolMA, "
        "OC.SMSC_Tipo2SolMA, OC.ORDC_TipoORDEN, OC.ORDC_EntregarEN, OC.SMSC_ConsecCOM, OC.SCOC_Grupo, OC.SCOC_Numero, "
        "OC.SMSC_Consecutivo, OC.PRO_Clave, OC.TIM_Clave, OC.ORDC_EstatusC, OCD.ORDC_Renglon, OCD.PRD_Codigo, "
        "OCD.SMSD_Descripcion, OCD.SMSD_SubCta, OCD.SMSD_SSubCta, OCD.SMSD_SSSubCta, OCD.ORDC_Total, OCD.ORDC_Cantidad, "
        "OCD.ORDC_PrecioUNITARIO, OCD.ORDC_Importe, OCD.ORDC_Impuesto, PRO.PRO_Nombre"
        " FROM COM_SolicMaterialC SC"
        " INNER JOIN COM_OrdenCOMPRA OC ON SC.SMSC_Consecutivo = OC.SMSC_Consecutivo"
        " INNER JOIN COM_OrdenCOMPRAD OCD ON OC.SMSC_FolioORC = OCD.SMSC_FolioORC"
        " INNER JOIN GEN_Producto PR ON OCD.PRD_Codigo = PR.PRD_Codigo"
        " INNER JOIN GEN_Proveedor PRO ON PRO.PRO_Clave = OC.PRO_Clave WHERE "));
    const CondicionSQL periodo = solicitudes::CondicionDiasCompletos(QStringLiteral("OC.ORDC_FechaELAB"), desde, hasta);
    // COALESCE keeps orders with a null status: a bare NULL <> 'C' is unknown in SQL and would
    // drop them.
    c.texto += periodo.texto + QStringLiteral(" AND COALESCE(OC.ORDC_EstatusC, '') <> 'C') T");
    // The values follow the order of the conditions in the text: first the period inside the
    // subquery, then the levels outside it. Moving one without the other would bind values to the
    // wrong condition.
    c.valores << periodo.valores;
    CondicionSQL niveles = CondicionNivelesColumna(f.nivelesCuenta, gLongitudesCuenta, QStringLiteral("Cuenta"));
    niveles.Y(CondicionNivelesColumna(f.nivelesCCosto, gLongitudesCCosto, QStringLiteral("CCosto")));
    // With no level chosen the WHERE word is left out too, since it would stand without a
    // condition.
    if (!niveles.Vacia()) {
        c.texto += QStringLiteral(" WHERE ") + niveles.texto;
        c.valores << niveles.valores;
    }
    // Either order keeps equal pairs of cost centre and account together, which the printing loop
    // needs; order date, folio and line number settle the sequence within a pair.
    c.texto += f.porCCosto ? QStringLiteral(" ORDER BY CCosto, Cuenta, ORDC_FechaELAB, SMSC_FolioORC, ORDC_Renglon")
                           : QStringLiteral(" ORDER BY Cuenta, CCosto, ORDC_FechaELAB, SMSC_FolioORC, ORDC_Renglon");
    return c;
}

namespace {

// One order line's stored figures.
struct RenglonCuentaCCosto {
    Moneda cantidad, importe, impuesto, total;
};

// The exact sums of a group: one that leaves the money type has no value and prints blank.
struct Sumas {
    TotalExacto cantidad, importe, impuesto, total;
    // The four columns are summed apart, so one that overflows leaves the other three with their
    // values.
    void Agrega(const RenglonCuentaCCosto& s)
    {
        cantidad.Agrega(s.cantidad);
        importe.Agrega(s.importe);
        impuesto.Agrega(s.impuesto);
        total.Agrega(s.total);
    }
};

// The texts take 86 columns with their separators (7 + 13 + 41 + 25) and the quantity ends at
// column 96; the amounts then end at 109, 121 and 135, the width of the heading's rule.
QString PlantillaDetalle()
{
    return QStringLiteral("###### ") + CampoTexto(12) + QLatin1Char(' ') + CampoTexto(40) + QLatin1Char(' ') + CampoTexto(25) +
           QStringLiteral(" #,##0.000 #,###,###.#0 #,##,###.#0 ##,###,###.#0");
}

// The label starts at column 62, under the product text. It is two characters narrower than that
// text because the quantity here is two wider: 61 + 23 + 12 is again 96, so totals line up with
// the lines.
QString PlantillaTotal()
{
    return QString(61, QLatin1Char(' ')) + CampoTexto(23) + QStringLiteral(" ###,##0.000 #,###,###.#0 #,##,###.#0 ##,###,###.#0");
}

// The dashes end at columns 96, 109, 121 and 135, like the figures; a width changed in either
// template must be changed here as well.
const QString kReglaTotal = QString(85, QLatin1Char(' ')) + QStringLiteral("----------- ------------ ----------- -------------");

void ImprimeTotal(CifrasReporteCompras& cifras, const QString& etiqueta, const Sumas& s)
{
    gImpresora.ImprimeLinea(kReglaTotal);
    cifras.Imprime(PlantillaTotal(), etiqueta, s.cantidad.Valor(), s.importe.Valor(), s.impuesto.Valor(), s.total.Valor());
}

}  // namespace

FinReporteOrdenes ImprimeOrdenesCuentaCCosto(const ConexionRef& con, const FiltroOrdenesCuentaCCosto& f)
{
    const CondicionSQL consulta = ConsultaOrdenesCuentaCCosto(f);
    const RecordsetRef rs = EjecutaSP(con, false, consulta.texto, consulta.valores);
    // Both early exits come before the document is started, so a failed query or an empty result
    // prints no page.
    if (!rs) return FinReporteOrdenes::Falla;
    if (rs->EOF_()) {
        Mensaje(QStringLiteral("No se encontraron coincidencias para mostrar"), Icono::Informacion, QStringLiteral("REPORTE"));
        return FinReporteOrdenes::SinDatos;
    }

    IniciaReporteOrdenes(QStringLiteral("RELACION DE ORD. COMPRA X CUENTA/C. DE COSTO del ") + TextoRangoFechas(f.inicial, f.final_),
                         QStringLiteral("Orden     Fecha           P r o v e e d o r                   P r o d u c t o             "
                                        "Unids.    Sub-Total    Impuesto         TOTAL"),
                         QString(135, QLatin1Char('=')));
    const QString detalle = PlantillaDetalle();
    const bool filtraCCosto = Parametros().EMP_PttosValidarCuentayCCosto;
    // Unset means no line printed yet, which an empty text could not tell apart from a line with
    // an empty account.
    std::optional<QString> ccAnterior, ctaAnterior;
    Sumas porCuenta, porCCosto, general;
    CifrasReporteCompras cifras;
    // The account total is printed when the account's summed quantity is above 1 (not by its
    // number of lines); a quantity too large to sum is above 1 too.
    const auto cierraCuenta = [&] {
        // Moneda counts ten-thousandths, so 10000 is 1.0000. Two lines of 0.5 sum to exactly 1 and
        // print no account total, while a single line of 5 does.
        const std::optional<Moneda> cantidad = porCuenta.cantidad.Valor();
        if (!cantidad || *cantidad > Moneda::DeDiezmilesimos(10000)) ImprimeTotal(cifras, QStringLiteral("Total Cuenta"), porCuenta);
        porCuenta = {};
    };
    // The fields a line reads, each by its column's place looked up once rather than by name on
    // every one of a hundred thousand lines.
    const auto columna = [&rs](const char* nombre) { return rs->IndiceColumna(QString::fromLatin1(nombre)); };
    const int cCCosto = columna("CCosto"), cCuenta = columna("Cuenta"), cCantidad = columna("ORDC_Cantidad"),
              cImporte = columna("ORDC_Importe"), cImpuesto = columna("ORDC_Impuesto"), cTotal = columna("ORDC_Total"),
              cFolio = columna("SMSC_FolioORC"), cFecha = columna("ORDC_FechaELAB"), cProveedor = columna("PRO_Nombre"),
              cDescripcion = columna("SMSD_Descripcion");
    // Each field is taken straight from the row as what the line uses it for.
    sql::CamposFila campos(*rs);
    const auto texto = [&campos](int c) { return NuloATexto(campos, c); };
    const auto moneda = [&campos](int c) { return LeeMoneda(campos, c); };
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString cc = texto(cCCosto);
        const QString cta = texto(cCuenta);
        // A refused line is skipped before any break or sum, so it opens no heading, closes no
        // group and is missing from the general total as well.
        if (filtraCCosto && solicitudes::CentroCostoPermitido(cc) != solicitudes::PermisoCCosto::Permitido) continue;
        // The account closes before its cost centre so that the inner total prints above the outer
        // one. The first line has no previous group and skips this.
        if (ccAnterior && cc != *ccAnterior) {
            cierraCuenta();
            ImprimeTotal(cifras, QStringLiteral("Total CENTRO DE COSTO"), porCCosto);
            porCCosto = {};
        }
        if (!ccAnterior || cc != *ccAnterior) {
            gImpresora.ModoImpresion(11);
            gImpresora.AvanzaLineas();
            gImpresora.ImprimeLinea(QStringLiteral("CENTRO DE COSTO :") + cc);
            gImpresora.ModoImpresion(12);
        }
        if (!ctaAnterior || cta != *ctaAnterior) {
            gImpresora.ModoImpresion(11);
            // Closes the previous account when it changes within one cost centre. After a cost
            // centre break it was already closed above, and this call works on sums just reset.
            cierraCuenta();
            gImpresora.AvanzaLineas();
            gImpresora.ImprimeLinea(QStringLiteral("    CUENTA :") + cta);
            gImpresora.ModoImpresion(12);
        }
        // The same four figures are printed and then added to the three sums, so the totals match
        // the lines shown.
        const RenglonCuentaCCosto renglon{moneda(cCantidad), moneda(cImporte), moneda(cImpuesto), moneda(cTotal)};
        gImpresora.ImprimeFormato(detalle, NuloALargo(campos, cFolio), catalogos::FechaDiaMesAnio(NuloAFecha(campos, cFecha)),
                                  texto(cProveedor), texto(cDescripcion), renglon.cantidad, renglon.importe, renglon.impuesto,
                                  renglon.total);
        // Updated after the breaks are tested, as they compare this line with the one before.
        ccAnterior = cc;
        ctaAnterior = cta;
        porCuenta.Agrega(renglon);
        porCCosto.Agrega(renglon);
        general.Agrega(renglon);
    }
    // A group closes when the next one begins, so the last account and cost centre have to be
    // closed here, ahead of the general total.
    cierraCuenta();
    ImprimeTotal(cifras, QStringLiteral("Total CENTRO DE COSTO"), porCCosto);
    ImprimeTotal(cifras, QStringLiteral("Total GENERAL"), general);
    if (!gImpresora.TerminaDocumento()) return FinReporteOrdenes::Falla;
    // Reached after the document has ended well; a print that fails returns first, without this
    // notice.
    cifras.Avisa(QStringLiteral("REPORTE"));
    return FinReporteOrdenes::Impreso;
}

}  // namespace provexa::compras
