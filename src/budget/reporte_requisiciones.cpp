/*
 * Prints the requisition amounts of one warehouse for a period, by day and account, with day
 * totals and a grand total. ConsultaRequisiciones builds the grouped statement with its bound
 * values; ImprimirRequisicionesPorCuenta runs it on the company connection and prints the rows in
 * date order on the shared gImpresora. Account names come from the accounting connection through a
 * cache that lives for one report. Sums are kept in TotalExacto, so a total too large for the
 * money type ends as a blank and a message instead of a figure.
 */
#include "budget/reporte_requisiciones.h"

#include <QHash>

#include "accountinglink/contexto_sesion.h"
#include "budget/cabeza_reportes.h"
#include "accountinglink/consulta_contable.h"
#include "accountinglink/enlace_contable.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"

namespace provexa {

// Takes the full account code with its levels separated by blanks, as the report builds it, for
// example 511 0002.
QString ObtenerNombredeCuentaLocal(const ConexionRef& contable, const QString& cuenta)
{
    bool ok = true;
    return NuloATexto(contable::Valor(contable, QStringLiteral("SELECT CNOM FROM CUENTAS WHERE CCTAS = ?"), {cuenta.trimmed()}, ok));
}

// Text and values grow side by side. The question marks are matched by position, so each condition
// must add its values in the same order as its marks.
CondicionSQL ConsultaRequisiciones(const FiltroRequisiciones& f, const QDate& inicial, const QDate& final_)
{
    // The levels are whole numbers in these tables: the lists compare as numbers.
    static const char* const kColumnas[] = {"C.CRQ_CuentaMayor", "D.DRQ_SubCta", "D.DRQ_SSubCta", "D.DRQ_SSSubCta"};
    CondicionSQL c(QStringLiteral("C.CRQ_Folio > 0 AND (C.CRQ_Estatus = 'A') AND (C.CRQ_Fecha BETWEEN ? AND ?)"),
                   {inicial, final_});
    // Box i limits column i and a blank box adds nothing: with only the third filled, just
    // DRQ_SSubCta is restricted. Boxes past the fourth are ignored.
    for (int i = 0; i < 4 && i < f.nivelesCuenta.size(); ++i)
        if (!f.nivelesCuenta[i].trimmed().isEmpty())
            CondicionLista(c, QString::fromLatin1(kColumnas[i]), f.nivelesCuenta[i], false);
    c.texto += QStringLiteral(" AND C.ALM_Clave = ?");
    c.valores << f.almacen;
    // One list serves SELECT and GROUP BY, since a column that is not summed has to be grouped.
    // Lines of different requisitions that agree in all these columns merge into one row.
    const QString columnas = QStringLiteral(
        "C.ALM_Clave, C.CRQ_Fecha, D.DRQ_CUENTA, D.DRQ_CCOSTO, C.CRQ_CuentaMayor, D.DRQ_SubCta, D.DRQ_SSubCta, "
        "D.DRQ_SSSubCta");
    // The condition fixes the warehouse, so in effect the rows come by date first; the day breaks
    // of the printing loop depend on that.
    return CondicionSQL(
        QStringLiteral("SELECT ") + columnas +
            QStringLiteral(", SUM(D.DRQ_Importe) AS Importe FROM INV_DetalleRequisicion D"
                           " INNER JOIN INV_CuerpoRequisicion C ON C.EMP_Clave = D.EMP_Clave AND C.FOR_Clave = D.FOR_Clave"
                           " AND C.CRQ_Folio = D.CRQ_Folio AND C.ALM_Clave = D.ALM_Clave WHERE ") +
            c.texto + QStringLiteral(" GROUP BY ") + columnas +
            QStringLiteral(" ORDER BY C.ALM_Clave, C.CRQ_Fecha, D.DRQ_CUENTA NULLS FIRST, D.DRQ_CCOSTO NULLS FIRST, "
                           "C.CRQ_CuentaMayor NULLS FIRST, D.DRQ_SubCta NULLS FIRST, D.DRQ_SSubCta NULLS FIRST, "
                           "D.DRQ_SSSubCta NULLS FIRST"),
        c.valores);
}

FinRequisiciones ImprimirRequisicionesPorCuenta(const ContextoSesion& ctx, const FiltroRequisiciones& f,
                                                const QString& titulo)
{
    // The completed dates go to the statement and to the title alike, so the title names the
    // period really read.
    const QDate inicial = FechaPeriodo(f.fechaInicial, QDate(1900, 1, 1));
    const QDate final_ = FechaPeriodo(f.fechaFinal, QDate::currentDate());
    const CondicionSQL consulta = ConsultaRequisiciones(f, inicial, final_);
    const RecordsetRef rs = EjecutaSP(ctx.empresa, false, consulta.texto, consulta.valores);
    if (!rs) return FinRequisiciones::Falla;
    if (rs->EOF_()) {
        Mensaje(QStringLiteral("No se encontraron informacón con esos criterios, Verifique..."), Icono::Critico, titulo);
        return FinRequisiciones::SinDatos;
    }

    const QString m3 = QStringLiteral("   ");
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(QStringLiteral(" DETALLE DE REQUISICIONES POR FECHA Y CUENTA DEL ") + TextoRangoFechas(inicial, final_),
                      2);
    AgregaFechaHoraReporte();
    gImpresora.AgregaEncabezado(QStringLiteral(" "));
    gImpresora.AgregaEncabezado(m3 + QStringLiteral("ALMACEN : ") + f.textoAlmacen);
    gImpresora.AgregaEncabezado(QStringLiteral(" "));
    gImpresora.AgregaEncabezado(m3 + QStringLiteral("      Cuenta                               Nombre(s) Cuentas(s)       "
                                                    "                                                Importe         "));
    gImpresora.AgregaEncabezado(m3 + QString(133, QLatin1Char('=')));

    // The detail amount starts at column 116 and is 16 wide, the rule at 114 with 18 and the total
    // at 115 with 17: all end in column 131, which keeps the decimals under one another.
    const QString detalle =
        LineaColumnas().Campo(4, 26).Campo(29, 52).Campo(54, 78).Campo(80, 111).En(116, QStringLiteral("#,###,###,##0.00"));
    const QString raya = LineaColumnas().En(114, QString(18, QLatin1Char('-')));
    const QString plantillaTotal = LineaColumnas().Campo(91, 113).En(115, QStringLiteral("##,###,###,##0.00"));

    // Many lines name the same accounts: each name is read once.
    QHash<QString, QString> nombres;
    // An empty name is stored too, so an account without one is not looked up again. Names are
    // returned as copies, which stay valid when the hash grows.
    const auto nombre = [&](const QString& cuenta) {
        const auto i = nombres.constFind(cuenta);
        if (i != nombres.constEnd()) return *i;
        return *nombres.insert(cuenta, ObtenerNombredeCuentaLocal(ctx.contable, cuenta));
    };

    const auto campo = [&](const char* c) { return rs->Campo(QString::fromLatin1(c)); };
    // Starts one day before the first row's date, so that the first row counts as a change of day
    // and prints its heading.
    QDate diaAnterior = NuloAFecha(campo("CRQ_Fecha")).addDays(-1);
    // A total whose exact sum leaves the money type prints blank, and the user is told once.
    bool excedido = false;
    const auto total = [&](const QString& rotulo, const TotalExacto& t) {
        if (const auto valor = t.Valor()) {
            gImpresora.ImprimeFormato(plantillaTotal, rotulo, *valor);
        } else {
            gImpresora.ImprimeFormato(plantillaTotal, rotulo);
            excedido = true;
        }
    };
    TotalExacto totalDia, totalGeneral;
    int lineasDia = 0;
    bool primero = true;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QDate dia = NuloAFecha(campo("CRQ_Fecha"));
        if (dia != diaAnterior) {
            // A day with a single line gets no total: three lines on one day and one on the next
            // give a TOTAL DIA for the first day only.
            if (!primero && lineasDia > 1) {
                gImpresora.ImprimeLinea(raya);
                total(QStringLiteral("TOTAL DIA"), totalDia);
            }
            gImpresora.ModoImpresion(11);
            gImpresora.ImprimeLinea(m3 + QStringLiteral("DIA: ") + dia.toString(QStringLiteral("dd/MM/yyyy")));
            gImpresora.ModoImpresion(12);
            // Cleared only after the total of the day just closed has been printed.
            totalDia = {};
            lineasDia = 0;
        }
        // Each code extends the one above it, with the lower levels filled to four digits: 511, 2
        // and 15 give 511, then 511 0002, then 511 0002 0015. The names are looked up by these
        // codes, so the spacing and zeros matter.
        const QString mayor = QString::number(NuloALargo(campo("CRQ_CuentaMayor")));
        const QString nivel2 = mayor + QLatin1Char(' ') + RellenaCeros(qlonglong(NuloALargo(campo("DRQ_SubCta"))), 4);
        const QString nivel3 = nivel2 + QLatin1Char(' ') + RellenaCeros(qlonglong(NuloALargo(campo("DRQ_SSubCta"))), 4);
        // A sum of the requisition lines: past the money type it prints blank and leaves the totals blank.
        const std::optional<Moneda> importe = ImporteSumadoLeido(campo("Importe"));
        // The four texts are passed for every row but the amount only when it fits, so without a
        // fifth value its field stays blank.
        QVariantList valores{NuloATexto(campo("DRQ_CUENTA")), nombre(mayor), nombre(nivel2), nombre(nivel3)};
        if (importe) valores << importe->Texto();
        else excedido = true;
        gImpresora.ImprimeFormato(detalle, valores);
        totalDia.Agrega(importe);
        totalGeneral.Agrega(importe);
        diaAnterior = dia;
        ++lineasDia;
        primero = false;
    }
    // The loop closes a day only when another one begins, so the last day has to be closed here.
    if (lineasDia > 1) {
        gImpresora.ImprimeLinea(raya);
        total(QStringLiteral("TOTAL DIA"), totalDia);
    }
    gImpresora.ImprimeLinea(raya);
    gImpresora.ModoImpresion(11);
    total(QStringLiteral("TOTAL GENERAL"), totalGeneral);
    gImpresora.ModoImpresion(12);
    const bool entregado = gImpresora.TerminaDocumento();
    // The notice about blank amounts is shown only for a report that was delivered; otherwise the
    // result is a failure.
    if (entregado && excedido) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, titulo);
    return entregado ? FinRequisiciones::Impreso : FinRequisiciones::Falla;
}

}  // namespace provexa
