/*
 * Takes one purchasing report from its query to the finished print job. Consulta must succeed
 * before Inicia opens the document; Termina then closes it, frees the rows and settles the result
 * in `fin_`. The query's rows also involve a global recordset, which is released before each query
 * and at each way out. The free functions build the SQL pieces and the share figure such reports
 * need.
 */
#include "purchasing/corrida_reporte_compras.h"

#include "budget/cabeza_reportes.h"
#include "core/basedatos.h"
#include "core/lineas_impresion.h"
#include "core/parametros.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/cabeza_reportes_ordenes.h"
#include "requests/condiciones_colas.h"

namespace provexa::compras {

// The statement that uses this must give the order header the alias C. COALESCE matters for orders
// without a status: in SQL, NULL <> 'C' is not true, and they would drop out as if cancelled.
CondicionSQL FiltroReporteCompras(const CriteriosReporteCompras& c, bool sinCanceladas)
{
    CondicionSQL f = solicitudes::CondicionTipos(c.tipos, QStringLiteral("C.SMSC_Tipo1SolMA"));
    f.Y(c.fechas.Condicion(QStringLiteral("C.ORDC_FechaELAB")));
    if (sinCanceladas) f.Y(CondicionSQL(QStringLiteral("COALESCE(C.ORDC_EstatusC, '') <> 'C' AND C.SMSC_FolioORC > 0")));
    return f;
}

// A subselect for the column list. Its values must be bound at the place its text takes in the
// statement, so ahead of those of a later WHERE. It filters by period only, not by request type.
CondicionSQL TotalGeneralPeriodo(const RangoFechasReporte& fechas)
{
    const CondicionSQL periodo = fechas.Condicion(QStringLiteral("TC.ORDC_FechaELAB"));
    return CondicionSQL(QStringLiteral("(SELECT SUM(TD.ORDC_Total) FROM COM_OrdenCOMPRAD TD"
                                       " INNER JOIN COM_OrdenCOMPRA TC ON TC.SMSC_FolioORC = TD.SMSC_FolioORC"
                                       " WHERE COALESCE(TC.ORDC_EstatusC, '') <> 'C' AND TC.SMSC_FolioORC > 0 AND ") +
                            periodo.texto + QStringLiteral(") AS TOTALGRAL"),
                        periodo.valores);
}

double ParteDelTotal(Moneda importe, Moneda total) { return Porcentaje(importe.ADoble(), total.ADoble()); }

CorridaReporteCompras::CorridaReporteCompras(const ConexionRef& con, const CriteriosReporteCompras& criterios)
    : con_(con), criterios_(criterios)
{
}

CorridaReporteCompras::~CorridaReporteCompras()
{
    // A job this run began and did not end (a failure half-way) is neither delivered nor left
    // open for the next one.
    if (gImpresora.EnDocumento()) gImpresora.AbandonaDocumento();
    LiberaRecordsetGlobal();
}

// False covers both a failed query and an empty result; `fin_` tells them apart. Only the empty
// result shows `sinDatos` here.
bool CorridaReporteCompras::Consulta(const CondicionSQL& sentencia, const QString& sinDatos)
{
    LiberaRecordsetGlobal();
    filas_ = EjecutaSP(con_, false, sentencia.texto, sentencia.valores);
    if (!filas_) {
        fin_ = FinReporteCompras::Falla;
        return false;
    }
    if (filas_->EOF_()) {
        fin_ = FinReporteCompras::SinDatos;
        // The rows are let go before the message, so they are not held while it is on screen.
        filas_.reset();
        LiberaRecordsetGlobal();
        if (criterios_.marcaMensaje) *criterios_.marcaMensaje = true;
        Mensaje(sinDatos, Icono::Critico, QStringLiteral("ERROR"));
        return false;
    }
    return true;
}

void CorridaReporteCompras::Inicia(const QString& titulo, const QStringList& encabezados)
{
    // Kept without the period, since Termina names its notice by the title alone.
    titulo_ = titulo;
    IniciaReporteOrdenes(titulo + criterios_.fechas.Titulo(), encabezados);
}

void CorridaReporteCompras::ImportesPorCuenta(long folio) const { ImprimeImportesPorCuenta(folio, criterios_.imprimeCuentas); }

FinReporteCompras CorridaReporteCompras::Termina()
{
    fin_ = gImpresora.TerminaDocumento() ? FinReporteCompras::Impreso : FinReporteCompras::Falla;
    filas_.reset();
    LiberaRecordsetGlobal();
    // The notice about blank totals appears only when the job was really delivered; after a
    // failure there is no printout to explain.
    if (fin_ == FinReporteCompras::Impreso && cifras_.Excedido()) {
        if (criterios_.marcaMensaje) *criterios_.marcaMensaje = true;
        // Named by the report's title, without the period's " del ".
        QString titulo = titulo_.trimmed();
        // "Compras del " is first trimmed to "Compras del", since the trailing blank would defeat
        // this test, and then loses the four characters of " del", leaving "Compras".
        if (titulo.endsWith(QLatin1String(" del"))) titulo.chop(4);
        cifras_.Avisa(titulo);
    }
    return fin_;
}

}  // namespace provexa::compras
