/*
 * Gathers a report date, a supervision-only choice and the works filters on one window and turns
 * them into an Excel workbook. The base form does all the work; its two subclasses differ only in
 * the LibroInversion value, the object name and the title they pass up. Imprime copies the screen
 * into a ReporteInversion, lets GeneraReporteInversion build from it, and gives the outcome to
 * TerminaLibroObras, whose answer decides whether the filters are cleared.
 */
#include "works/forms/vd_frm_obras_x_contrato_inversion.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/programa/carpeta.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/reloj_arena.h"
#include "works/forms/apertura_obras.h"
#include "works/forms/filtro_cuenta_ccosto_obras.h"

namespace provexa::obras {

using controles::sText;

VDfrmObrasXContratoLibroInversion::VDfrmObrasXContratoLibroInversion(LibroInversion libro, const QString& nombre,
                                                                     const QString& titulo, QWidget* padre)
    : QWidget(padre), carpeta(CarpetaPrograma()), libro_(libro), con_(gConexion)
{
    QVBoxLayout* raiz = AbreVentanaObras(this, nombre, titulo);
    Encabezado1 = BannerObras(this, raiz, QStringLiteral("Encabezado1"), titulo);
    auto* arriba = new QGridLayout;
    controles::sLabel* fecha = ui::Etiqueta(this, QString(), QStringLiteral("Fecha del Reporte:"));
    TxtFechaReporte = ui::Campo(this, QStringLiteral("TxtFechaReporte"), sText::Fecha);
    TxtFechaReporte->setMaximumWidth(130);
    TxtFechaReporte->setText(QDate::currentDate());
    CheckSupervision = new QCheckBox(QStringLiteral("Solo Supervisión"), this);
    CheckSupervision->setObjectName(QStringLiteral("CheckSupervision"));
    arriba->addWidget(fecha, 0, 0);
    arriba->addWidget(TxtFechaReporte, 0, 1);
    arriba->addWidget(CheckSupervision, 0, 2);
    arriba->setColumnStretch(3, 1);
    raiz->addLayout(arriba);
    // Fills campos and returns the filter and the print button, which Imprime uses later; the
    // lambda ties the button to this form's Imprime.
    const FiltrosLibroObras f = ConstruyeFiltrosLibroObras(this, raiz, false, campos, [this] { Imprime(); });
    filtro = f.filtro;
    btnIMPRIMIR = f.imprimir;
}

void VDfrmObrasXContratoLibroInversion::Limpia() { LimpiaFiltrosLibroObras(filtro, campos); }

void VDfrmObrasXContratoLibroInversion::Imprime()
{
    // One build at a time.
    btnIMPRIMIR->setEnabled(false);
    ReporteInversion r;
    r.libro = libro_;
    filtro->LlenaFiltro(r.filtro);
    campos.Llena(r.filtro);
    r.soloSupervision = CheckSupervision->isChecked();
    // An empty report date reads as today.
    if (!TxtFechaReporte->TextoSinFormato().trimmed().isEmpty()) {
        const QDate d = TxtFechaReporte->Text().toDate();
        // Qt gives an invalid date the year 0, so text that is no date fails this test too.
        // 31/12/1899 is ignored and 01/01/1900 is taken; an ignored date leaves fechaReporte at
        // its initial value.
        if (d.year() >= 1900) r.fechaReporte = d;
    }
    r.carpeta = carpeta;
    // Lets the build show the names of the contract it is on. It writes to this form's labels, so
    // it is only good while the form lives.
    r.alContrato = [this](const NombresContratoInversion& n) {
        filtro->lblCuenta->setText(n.cuenta);
        filtro->lblResidencia->setText(n.residencia);
        filtro->lblPrograma->setText(n.programa);
    };
    LibroExcel libro;
    FinReporteInversion fin;
    // The report is one piece of work: the accounting connection of its context.
    ContextoSesion ctx;
    ctx.AbreContable();
    {
        ui::RelojDeArena reloj;
        // Events are processed during the build so the window keeps repainting; clicks get through
        // as well, which is why the button is disabled first.
        fin = GeneraReporteInversion(*con_, ctx.contable, r, libro, [] { QApplication::processEvents(); });
    }
    btnIMPRIMIR->setEnabled(true);
    // Set only after a save, so a build that ends otherwise leaves the name of the last saved
    // workbook.
    if (fin == FinReporteInversion::Guardado) ultimoArchivo = r.archivo;
    if (TerminaLibroObras(this, fin, r.error, r.archivo, abreLibro, con_)) Limpia();
}

VDfrmObrasXContratoInversion::VDfrmObrasXContratoInversion(QWidget* padre)
    : VDfrmObrasXContratoLibroInversion(LibroInversion::Inversion, QStringLiteral("VDfrmObrasXContratoInversion"),
                                        textos_reporte_inversion::kTituloInversion, padre)
{
}

VDfrmObrasXContratoPttoAutorizado::VDfrmObrasXContratoPttoAutorizado(QWidget* padre)
    : VDfrmObrasXContratoLibroInversion(LibroInversion::PresupuestoAutorizado,
                                        QStringLiteral("VDfrmObrasXContratoPttoAutorizado"),
                                        textos_reporte_inversion::kTituloPresupuesto, padre)
{
}

}  // namespace provexa::obras
