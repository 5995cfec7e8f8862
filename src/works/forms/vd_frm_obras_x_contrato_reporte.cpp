/*
 * Turns the works filters on screen into an Excel workbook of works by contract. Imprime copies
 * the filters into a ReporteObrasContrato, runs GeneraReporteObrasContrato on the form's
 * connection and an accounting one, and lets TerminaLibroObras finish; when that returns true the
 * filters are cleared.
 */
#include "works/forms/vd_frm_obras_x_contrato_reporte.h"

#include <QApplication>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/programa/carpeta.h"
#include "ui/forms/reloj_arena.h"
#include "works/forms/apertura_obras.h"
#include "works/forms/campos_filtro_obras.h"
#include "works/forms/filtro_cuenta_ccosto_obras.h"

namespace provexa::obras {

VDfrmObrasXContratoReporte::VDfrmObrasXContratoReporte(QWidget* padre)
    : QWidget(padre), carpeta(CarpetaPrograma()), con_(gConexion)
{
    QVBoxLayout* raiz = AbreVentanaObras(this, QStringLiteral("VDfrmObrasXContratoReporte"), textos_reporte_obras::kTitulo);
    Encabezado1 = BannerObras(this, raiz, QStringLiteral("Encabezado1"), textos_reporte_obras::kTitulo);
    const FiltrosLibroObras f = ConstruyeFiltrosLibroObras(this, raiz, true, campos_, [this] { Imprime(); });
    filtro = f.filtro;
    btnIMPRIMIR = f.imprimir;
    // These pointers name the same boxes that campos_ holds, so a text set through either is what
    // Imprime reads and Limpia clears. They must be copied after the filters are built.
    TxtContrato = campos_.TxtContrato;
    TxtContratista = campos_.TxtContratista;
    TxtOficioAutorizacion = campos_.TxtOficioAutorizacion;
    TxtNumeroObra = campos_.TxtNumeroObra;
    TxtFondo = campos_.TxtFondo;
    TxtTipoInversion = campos_.TxtTipoInversion;
}

void VDfrmObrasXContratoReporte::Limpia() { LimpiaFiltrosLibroObras(filtro, campos_); }

void VDfrmObrasXContratoReporte::Imprime()
{
    // One build at a time.
    btnIMPRIMIR->setEnabled(false);
    ReporteObrasContrato r;
    filtro->LlenaFiltro(r.filtro);
    campos_.Llena(r.filtro);
    r.carpeta = carpeta;
    r.nombreCCosto = nombreCCosto;
    LibroExcel libro;
    FinReporteObras fin;
    // The report is one piece of work: the accounting connection of its context.
    ContextoSesion ctx;
    ctx.AbreContable();
    {
        ui::RelojDeArena reloj;
        // Processing events keeps the window alive during the build; the disabled button stops a
        // click from starting a second one meanwhile.
        fin = GeneraReporteObrasContrato(*con_, ctx.contable, r, libro, [] { QApplication::processEvents(); });
    }
    btnIMPRIMIR->setEnabled(true);
    if (fin == FinReporteObras::Guardado) ultimoArchivo = r.archivo;
    // An exceeded total does not stop the save: the workbook exists by now, and the notice is
    // given before TerminaLibroObras takes over.
    if (fin == FinReporteObras::Guardado && r.excedido)
        Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, windowTitle());
    if (TerminaLibroObras(this, fin, r.error, r.archivo, abreLibro, con_)) Limpia();
}

}  // namespace provexa::obras
